#include "catalogue/log.h"

namespace cadastro {
Q_LOGGING_CATEGORY(lcCatalogue, "korvald.catalogue")
} // namespace cadastro
