#include "platform/files/log.h"

namespace arquivos {
Q_LOGGING_CATEGORY(lcFiles, "korvald.files")
} // namespace arquivos
