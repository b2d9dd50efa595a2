#pragma once
// The logging category of the program folder, settings and file services ("korvald.files").
// Steps that continue on error log what they skipped here; a password never
// reaches a log.

#include <QLoggingCategory>

namespace files {
Q_DECLARE_LOGGING_CATEGORY(lcFiles)
} // namespace files
