#pragma once
// The logging category of the database layer ("korvald.db").
// Steps that continue on error log what they skipped here; a password never
// reaches a log.

#include <QLoggingCategory>

namespace db {
Q_DECLARE_LOGGING_CATEGORY(lcDb)
} // namespace db
