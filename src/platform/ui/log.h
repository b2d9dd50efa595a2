#pragma once
// The logging category of the dialog service and number helpers ("korvald.ui").
// Steps that continue on error log what they skipped here; a password never
// reaches a log.

#include <QLoggingCategory>

namespace ui {
Q_DECLARE_LOGGING_CATEGORY(lcUi)
} // namespace ui
