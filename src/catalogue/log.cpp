/*
 * Defines the catalogue logging category that log.h declares for other files.
 */
#include "catalogue/log.h"

namespace catalogue {
Q_LOGGING_CATEGORY(lcCatalogue, "korvald.catalogue")
} // namespace catalogue
