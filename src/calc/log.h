#pragma once
// The logging category of the calculation engine ("korvald.calc").
// Steps that continue on error log what they skipped here; a password never
// reaches a log.

#include <QLoggingCategory>

namespace calc {
Q_DECLARE_LOGGING_CATEGORY(lcCalc)
} // namespace calc
