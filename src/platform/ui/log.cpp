#include "platform/ui/log.h"

namespace ui {
Q_LOGGING_CATEGORY(lcUi, "korvald.ui")
} // namespace ui
