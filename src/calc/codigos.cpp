/*
 * Rewrites the job's working lists in place. Accessory codes are mapped through the supplier
 * column picked by the catalogue's brand, and profile names through their alternative names. Each
 * pass keeps a per-call hash, so each distinct code or profile is looked up in the catalogue only
 * once.
 */
#include "calc/codigos.h"

#include <QHash>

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
    // The empty accessory only tests whether the brand names a supplier column; for any other
    // brand nothing is rewritten.
    if (!codigoDoFornecedor(vazio, cat.marca))
        return;
    // A job repeats few codes: each is looked up once.
    QHash<QString, const QString*> vistos;
    // A miss (no catalogue entry, or a blank supplier code) is cached as nullptr, so it is
    // remembered and the row keeps its code.
    const auto novoCodigo = [&](const QString& codigo) -> const QString* {
        if (const auto it = vistos.constFind(codigo); it != vistos.cend())
            return *it;
        const Acessorio* a = cat.acessorio(codigo);
        const QString* c = a ? codigoDoFornecedor(*a, cat.marca) : nullptr;
        c = c && preenchido(*c) ? c : nullptr;
        vistos.insert(codigo, c);
        return c;
    };
    for (AcessorioVenda& a : t.acessoriosVendas)
        if (const QString* c = novoCodigo(a.codigo))
            a.codigo = *c;
    // Purchase rows keep the code in their first value; empty rows are skipped rather than
    // indexed.
    for (QVariantList& l : t.pedidoAcessorios)
        if (!l.isEmpty())
            if (const QString* c = novoCodigo(l[0].toString()))
                l[0] = *c;
}

void TrocaPerfil(Trabalho& t)
{
    const Catalogo& cat = t.catalogo;
    // Without the catalogue's usarAntigo flag, profile names stay as they are.
    if (!cat.usarAntigo)
        return;
    QHash<QString, const QString*> vistos;
    const auto novoNome = [&](const QString& perfil) -> const QString* {
        if (const auto it = vistos.constFind(perfil); it != vistos.cend())
            return *it;
        const Perfil* p = cat.perfil(perfil);
        const QString* n = p && preenchido(p->perfilAntigo) ? &p->perfilAntigo : nullptr;
        vistos.insert(perfil, n);
        return n;
    };
    for (ProdutoVenda& p : t.produtosVendas)
        if (const QString* n = novoNome(p.perfil))
            p.perfil = *n;
    // Bar purchase rows keep the profile in their second value, so rows with fewer than two values
    // are left alone.
    for (QVariantList& l : t.pedidoProdutos)
        if (l.size() > 1)
            if (const QString* n = novoNome(l[1].toString()))
                l[1] = *n;
}

} // namespace calc
