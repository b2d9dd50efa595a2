#pragma once
// The one definition of every table, column and index of a KORVALD database.
// Names are spelled exactly as the system knows them (blanks, slashes and
// accents included); SQL text quotes them with db::id().

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

enum class Tipo {
    Texto,   // text with a size; compared without regard to case
    Memo,    // long text
    Byte,    // 0..255
    Inteiro, // 16-bit integer
    Longo,   // 32-bit integer
    Simples, // single-precision float
    Duplo,   // double-precision float
    Moeda,   // currency (stored as a real with 4 decimals)
    Data,    // date/time
    SimNao,  // yes/no: -1 or 0
    Binario, // picture or other binary content (BLOB)
};

enum class Chave {
    Nenhuma,
    Automatica,   // automatic key: a row added without it receives the next number
    MaximoMaisUm, // key given by ProximaChave (largest + 1)
};

struct Coluna {
    QString nome;
    Tipo tipo = Tipo::Texto;
    int tamanho = 0;              // text size; 0 for other types
    Chave chave = Chave::Nenhuma; // how the key is produced, when this is the key column
    int versao = 1;               // schema version that introduced the column
};

struct Indice {
    QString nome;
    QStringList colunas;
    bool unico = false;
    bool primario = false;
};

struct Tabela {
    QString nome;
    QList<Coluna> colunas;
    QList<Indice> indices;

    const Coluna* coluna(QStringView nome) const; // case-insensitive; nullptr if absent
};

// Every table of the schema, in creation order.
const QList<Tabela>& tabelas();
// The table of that name (case-insensitive); nullptr if absent.
const Tabela* tabela(QStringView nome);
// Version of the schema this build writes; stored in the version table.
int versaoEsquema();
// Name of the version table (not a table of the system's own).
inline constexpr char16_t kTabelaVersao[] = u"korvald_versao";

} // namespace db
