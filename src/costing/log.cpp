#include "costing/log.h"

namespace custos {
Q_LOGGING_CATEGORY(lcCosting, "korvald.costing")
} // namespace custos
