#include "db/log.h"

namespace db {
Q_LOGGING_CATEGORY(lcDb, "korvald.db")
} // namespace db
