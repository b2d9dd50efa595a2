#include "calc/codigos.h"

namespace calc {

namespace {

bool preenchido(const QString& s)
{
    return !s.trimmed().isEmpty();
}

} // namespace

const QString* codigoDoFornecedor(const Acessorio& a, const QString& marca)
{
    const QString m = marca.trimmed();
    if (m.compare(u"Alcoa", Qt::CaseInsensitive) == 0)
        return &a.alcoa;
    if (m.compare(u"Udineze", Qt::CaseInsensitive) == 0)
        return &a.udineze;
    if (m.compare(u"Fermax", Qt::CaseInsensitive) == 0)
        return &a.fermax;
    return nullptr;
}

void TrocaAcessorio(Trabalho& t)
{
    const Catalogo& cat = t.catalogo;
    Acessorio vazio;
    if (!codigoDoFornecedor(vazio, cat.marca))
        return;
    const auto novoCodigo = [&](const QString& codigo) -> const QString* {
        const Acessorio* a = cat.acessorio(codigo);
        if (!a)
            return nullptr;
        const QString* c = codigoDoFornecedor(*a, cat.marca);
        return c && preenchido(*c) ? c : nullptr;
    };
    for (AcessorioVenda& a : t.acessoriosVendas)
        if (const QString* c = novoCodigo(a.codigo))
            a.codigo = *c;
    for (QVariantList& l : t.pedidoAcessorios)
        if (!l.isEmpty())
            if (const QString* c = novoCodigo(l[0].toString()))
                l[0] = *c;
}

void TrocaPerfil(Trabalho& t)
{
    const Catalogo& cat = t.catalogo;
    if (!cat.usarAntigo)
        return;
    const auto novoNome = [&](const QString& perfil) -> const QString* {
        const Perfil* p = cat.perfil(perfil);
        return p && preenchido(p->perfilAntigo) ? &p->perfilAntigo : nullptr;
    };
    for (ProdutoVenda& p : t.produtosVendas)
        if (const QString* n = novoNome(p.perfil))
            p.perfil = *n;
    for (QVariantList& l : t.pedidoProdutos)
        if (l.size() > 1)
            if (const QString* n = novoNome(l[1].toString()))
                l[1] = *n;
}

} // namespace calc
