#pragma once
// The logging category of the costing windows ("korvald.costing").
// Steps that continue on error log what they skipped here; a password never
// reaches a log.

#include <QLoggingCategory>

namespace costing {
Q_DECLARE_LOGGING_CATEGORY(lcCosting)
} // namespace costing
