#include "db/bancoteste.h"

#include "db/conexao.h"
#include "db/criacao.h"

#include <QDir>

namespace db {

BancoTemporario::BancoTemporario(bool demo)
{
    if (!dir_.isValid()) {
        erro_ = QStringLiteral("pasta temporária indisponível");
        return;
    }
    arquivo_ = QDir(dir_.path()).filePath(QStringLiteral("teste.db"));
    ok_ = criarArquivoBanco(arquivo_, demo, &erro_) && ConexaoBanco::abrir(arquivo_, &erro_);
}

BancoTemporario::~BancoTemporario()
{
    ConexaoBanco::fechar();
}

QSqlDatabase BancoTemporario::banco() const
{
    return ConexaoBanco::banco();
}

} // namespace db
