#pragma once
// A fresh database in a temporary folder for tests: every table of the
// schema, no rows, opened as the shared connection.

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

namespace db {

class BancoTemporario {
public:
    // demo = true fills the demonstration data.
    explicit BancoTemporario(bool demo = false);
    ~BancoTemporario();
    bool ok() const { return ok_; }
    QString erro() const { return erro_; }
    QString arquivo() const { return arquivo_; }
    QString pasta() const { return dir_.path(); }
    QSqlDatabase banco() const;

private:
    QTemporaryDir dir_;
    QString arquivo_;
    QString erro_;
    bool ok_ = false;
};

} // namespace db
