// Temporary: replaced by the demonstration data (demo*.cpp) when it lands.
#include "db/criacao.h"
namespace db {
bool preencherDemo(QSqlDatabase, QString* erro)
{
    if (erro)
        *erro = QStringLiteral("dados de demonstração indisponíveis");
    return false;
}
}  // namespace db
