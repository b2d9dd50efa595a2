/*
 * Provides the single definition of the costing logging category.
 */
#include "costing/log.h"

namespace costing {
Q_LOGGING_CATEGORY(lcCosting, "korvald.costing")
} // namespace costing
