#include "calc/log.h"

namespace calc {
Q_LOGGING_CATEGORY(lcCalc, "korvald.calc")
} // namespace calc
