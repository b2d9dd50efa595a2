/*
 * Defines the lcFiles logging category, named "korvald.files", that log.h declares.
 */
#include "platform/files/log.h"

namespace files {
Q_LOGGING_CATEGORY(lcFiles, "korvald.files")
} // namespace files
