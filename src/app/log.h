#pragma once
// The logging category of the start-up, main window and command routing ("korvald.app").
// Steps that continue on error log what they skipped here; a password never
// reaches a log.

#include <QLoggingCategory>

namespace app {
Q_DECLARE_LOGGING_CATEGORY(lcApp)
} // namespace app
