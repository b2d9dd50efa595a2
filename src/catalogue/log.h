#pragma once
// The logging category of the catalogue windows ("korvald.catalogue").
// Steps that continue on error log what they skipped here; a password never
// reaches a log.

#include <QLoggingCategory>

namespace catalogue {
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue)
} // namespace catalogue
