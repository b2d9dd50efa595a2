#include "db/orcamentos.h"

#include "db/conexao.h"
#include "db/leituralogada.h"

#include <QSqlQuery>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace db {
namespace {

void definir(QString* erro, const QString& texto)
{
    if (erro)
        *erro = texto;
}

QString colunas(std::initializer_list<QStringView> nomes)
{
    QStringList cs;
    for (QStringView n : nomes)
        cs << id(n);
    return cs.join(u", "_s);
}

const auto kColunasVenda = {QStringView(u"sequencia vendas"),
                            QStringView(u"data venda"),
                            QStringView(u"cliente vendas"),
                            QStringView(u"nome cliente"),
                            QStringView(u"obra"),
                            QStringView(u"txtnvenda"),
                            QStringView(u"Vidro"),
                            QStringView(u"tipo pintura"),
                            QStringView(u"mao obra porcent"),
                            QStringView(u"mao obra reais"),
                            QStringView(u"ajuda produto")};

QDate lerData(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(s, u"dd/MM/yyyy"_s);
    return d;
}

CabecalhoVenda lerCabecalho(const QSqlQuery& q)
{
    CabecalhoVenda c;
    c.numero = q.value(0).toLongLong();
    c.data = lerData(q.value(1));
    c.cliente = q.value(2).toLongLong();
    c.nomeCliente = q.value(3).toString();
    c.obra = q.value(4).toString();
    c.nvenda = q.value(5).toLongLong();
    c.vidro = q.value(6).toString();
    if (!q.value(7).isNull())
        c.pintura = q.value(7).toLongLong();
    c.porcent = q.value(8).toDouble();
    c.reais = q.value(9).toDouble();
    c.ajuda = q.value(10).toString();
    return c;
}

QString selectVenda()
{
    return u"SELECT "_s + colunas(kColunasVenda) + u" FROM "_s + id(u"vendas");
}

QVariantHash valoresCabecalho(const CabecalhoVenda& c)
{
    QVariantHash v;
    v.insert(u"data venda"_s, c.data.isValid() ? QVariant(c.data) : QVariant());
    v.insert(u"cliente vendas"_s, c.cliente);
    v.insert(u"nome cliente"_s, c.nomeCliente);
    v.insert(u"obra"_s, c.obra);
    v.insert(u"txtnvenda"_s, c.nvenda);
    v.insert(u"Vidro"_s, c.vidro);
    v.insert(u"tipo pintura"_s, c.pintura ? QVariant(*c.pintura) : QVariant());
    v.insert(u"mao obra porcent"_s, c.porcent);
    v.insert(u"mao obra reais"_s, c.reais);
    v.insert(u"ajuda produto"_s, c.ajuda);
    return v;
}

bool atualizar(QSqlDatabase banco, const QString& tabela, const QVariantHash& valores,
               const QString& condicao, const QVariantList& paramsCondicao, QString* erro)
{
    QStringList sets;
    QVariantList params;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        sets << id(it.key()) + u" = ?"_s;
        params << it.value();
    }
    params << paramsCondicao;
    return executar(banco,
                    u"UPDATE "_s + id(tabela) + u" SET "_s + sets.join(u", "_s) + u" WHERE "_s +
                        condicao,
                    params, erro);
}

QVariantHash valoresItem(const ItemVenda& i, qint64 venda)
{
    QVariantHash v;
    v.insert(u"codigo venda"_s, venda);
    v.insert(u"produto"_s, i.produto);
    v.insert(u"largura produto"_s, i.largura);
    v.insert(u"altura produto"_s, i.altura);
    v.insert(u"qtde produto"_s, i.qtde);
    v.insert(u"bandeira 1"_s, i.bandeira1);
    v.insert(u"bandeira 2"_s, i.bandeira2);
    v.insert(u"bandeira 3"_s, 0);
    v.insert(u"localizacao"_s, i.localizacao);
    v.insert(u"cm"_s, i.cm);
    v.insert(u"arr"_s, i.arr.left(49));
    v.insert(u"produto2"_s, u" "_s);
    v.insert(u"vidro"_s, i.vidro);
    return v;
}

QVariantHash valoresVariavel(const VariavelItem& l, const QString& produto)
{
    QVariantHash v;
    v.insert(u"produto"_s, produto);
    v.insert(u"variavel"_s, l.variavel);
    v.insert(u"ligacao"_s, l.ligacao);
    v.insert(u"observacao"_s, l.observacao);
    v.insert(u"lminimo"_s, l.lminimo);
    v.insert(u"lmaximo"_s, l.lmaximo);
    v.insert(u"formula"_s, l.formula);
    return v;
}

const QString kCondicaoItem = u"\"codigo venda\" = ? AND \"codigo item venda\" = ?"_s;

bool gravarVariaveis(QSqlDatabase banco, qint64 venda, qint64 item, const VariaveisPendentes& vp,
                     QString* erro)
{
    if (vp.armazenadas) {
        for (const VariavelItem& l : vp.linhas) {
            if (l.sequencia <= 0)
                continue;
            if (!atualizar(banco, u"itens variavel"_s, valoresVariavel(l, vp.produto),
                           id(u"sequencia") + u" = ? AND "_s + kCondicaoItem,
                           {l.sequencia, venda, item}, erro))
                return false;
        }
        return true;
    }
    if (!executar(banco, u"DELETE FROM "_s + id(u"itens variavel") + u" WHERE "_s + kCondicaoItem,
                  {venda, item}, erro))
        return false;
    for (const VariavelItem& l : vp.linhas) {
        QVariantHash v = valoresVariavel(l, vp.produto);
        v.insert(u"codigo venda"_s, venda);
        v.insert(u"codigo item venda"_s, item);
        if (!inserir(banco, u"itens variavel"_s, v, erro))
            return false;
    }
    return true;
}

// LIKE pattern of a prefix: the user's % and _ literal (escape "!"), a typed
// "*" a wildcard.
QString padraoPrefixo(const QString& prefixo)
{
    QString p;
    for (QChar c : prefixo) {
        if (c == u'!' || c == u'%' || c == u'_')
            p += u'!';
        p += c == u'*' ? u'%' : c;
    }
    return p + u'%';
}

} // namespace

// ------------------------------------------------------------ headers

QList<qint64> listarVendas(QSqlDatabase banco, ListaVendas lista, QString* erro)
{
    QList<qint64> r;
    QSqlQuery q = consultar(banco,
                            u"SELECT "_s + id(u"sequencia vendas") + u" FROM "_s + id(u"vendas") +
                                u" WHERE "_s + id(u"ajuda produto") + u" LIKE ? ORDER BY "_s +
                                id(u"sequencia vendas"),
                            {lista == ListaVendas::Ativas ? u"0%"_s : u"1%"_s}, erro);
    while (q.next())
        r << q.value(0).toLongLong();
    return r;
}

QList<CabecalhoVenda> cabecalhosVendas(QSqlDatabase banco, const QList<qint64>& numeros)
{
    QList<CabecalhoVenda> r;
    for (qint64 n : numeros)
        if (auto c = lerVenda(banco, n))
            r << *c;
    return r;
}

std::optional<CabecalhoVenda> lerVenda(QSqlDatabase banco, qint64 numero)
{
    QSqlQuery q = consultarLogando(
        "orcamentos", banco, selectVenda() + u" WHERE "_s + id(u"sequencia vendas") + u" = ?"_s,
        {numero});
    if (!q.next())
        return std::nullopt;
    return lerCabecalho(q);
}

bool vendaExiste(QSqlDatabase banco, qint64 numero)
{
    return lerVenda(banco, numero).has_value();
}

qint64 proximaVenda(QSqlDatabase banco)
{
    return ProximaChave(banco, u"vendas"_s, u"sequencia vendas"_s);
}

qint64 proximoItem(QSqlDatabase banco)
{
    return ProximaChave(banco, u"itens vendas calculo"_s, u"sequencia item venda"_s);
}

// ------------------------------------------------------------- items

QList<ItemVenda> itensDaVenda(QSqlDatabase banco, qint64 venda)
{
    QList<ItemVenda> r;
    QSqlQuery q = consultarLogando(
        "orcamentos", banco,
        u"SELECT "_s +
            colunas({u"sequencia item venda", u"codigo venda", u"produto", u"largura produto",
                     u"altura produto", u"qtde produto", u"bandeira 1", u"bandeira 2",
                     u"localizacao", u"cm", u"arr", u"vidro"}) +
            u" FROM "_s + id(u"itens vendas calculo") + u" WHERE "_s + id(u"codigo venda") +
            u" = ? ORDER BY "_s + id(u"sequencia item venda"),
        {venda});
    while (q.next()) {
        ItemVenda i;
        i.sequencia = q.value(0).toLongLong();
        i.venda = q.value(1).toLongLong();
        i.produto = q.value(2).toString();
        i.largura = q.value(3).toDouble();
        i.altura = q.value(4).toDouble();
        i.qtde = q.value(5).toLongLong();
        i.bandeira1 = q.value(6).toDouble();
        i.bandeira2 = q.value(7).toDouble();
        i.localizacao = q.value(8).toString();
        i.cm = q.value(9).toString();
        i.arr = q.value(10).toString();
        i.vidro = q.value(11).toString();
        r << i;
    }
    return r;
}

QList<VariavelItem> variaveisDoItem(QSqlDatabase banco, qint64 venda, qint64 item, QString* produto)
{
    QList<VariavelItem> r;
    if (produto)
        produto->clear();
    QSqlQuery q =
        consultarLogando("orcamentos", banco,
                         u"SELECT "_s +
                             colunas({u"sequencia", u"variavel", u"ligacao", u"observacao",
                                      u"lminimo", u"lmaximo", u"formula", u"produto"}) +
                             u" FROM "_s + id(u"itens variavel") + u" WHERE "_s + kCondicaoItem +
                             u" ORDER BY "_s + id(u"sequencia"),
                         {venda, item});
    while (q.next()) {
        VariavelItem v;
        v.sequencia = q.value(0).toLongLong();
        v.variavel = q.value(1).toString();
        v.ligacao = q.value(2).toString();
        v.observacao = q.value(3).toString();
        v.lminimo = q.value(4).toDouble();
        v.lmaximo = q.value(5).toDouble();
        v.formula = q.value(6).toString();
        if (produto && r.isEmpty())
            *produto = q.value(7).toString();
        r << v;
    }
    return r;
}

QList<VariavelItem> variaveisDoItemDoProduto(QSqlDatabase banco, const QString& produto)
{
    QList<VariavelItem> r;
    QSqlQuery q = consultarLogando(
        "orcamentos", banco,
        u"SELECT "_s +
            colunas({u"variavel", u"ligacao", u"observacao", u"lminimo", u"lmaximo", u"formulav"}) +
            u" FROM "_s + id(u"variaveis") + u" WHERE "_s + id(u"produto") + u" = ? ORDER BY "_s +
            id(u"codigo"),
        {produto});
    while (q.next()) {
        VariavelItem v;
        v.variavel = q.value(0).toString();
        v.ligacao = q.value(1).toString();
        v.observacao = q.value(2).toString();
        v.lminimo = q.value(3).toDouble();
        v.lmaximo = q.value(4).toDouble();
        v.formula = q.value(5).toString();
        r << v;
    }
    return r;
}

// -------------------------------------------------------------- save

namespace {

// Writes one item of quote `numero` and its variables; the caller holds the
// transaction. Returns the item number, -1 with *erro.
qint64 gravarItem(QSqlDatabase banco, qint64 numero, const ItemGravacao& ig, QString* erro)
{
    const QVariantHash v = valoresItem(ig.item, numero);
    bool existe = false;
    if (ig.item.sequencia > 0) {
        existe = !escalarLogando("orcamentos", banco,
                                 u"SELECT 1 FROM "_s + id(u"itens vendas calculo") + u" WHERE "_s +
                                     id(u"sequencia item venda") + u" = ? AND "_s +
                                     id(u"codigo venda") + u" = ?"_s,
                                 {ig.item.sequencia, numero})
                      .isNull();
    }
    qint64 item = 0;
    if (existe) {
        item = ig.item.sequencia;
        if (!atualizar(banco, u"itens vendas calculo"_s, v,
                       id(u"sequencia item venda") + u" = ? AND "_s + id(u"codigo venda") +
                           u" = ?"_s,
                       {item, numero}, erro))
            return -1;
    } else {
        item = inserirComChave(banco, u"itens vendas calculo"_s, u"sequencia item venda"_s,
                               qMax<qint64>(1, proximoItem(banco)), v, erro);
        if (item < 0)
            return -1;
    }
    if (ig.variaveis && !gravarVariaveis(banco, numero, item, *ig.variaveis, erro))
        return -1;
    return item;
}

} // namespace

bool gravarVenda(QSqlDatabase banco, const GravacaoVenda& g, ResultadoGravacao* resultado,
                 QString* erro)
{
    Transacao t(banco);
    if (!t.ativa()) {
        definir(erro, u"Não foi possível iniciar a transação."_s);
        return false;
    }
    qint64 numero = g.cabecalho.numero;
    if (g.nova) {
        CabecalhoVenda c = g.cabecalho;
        c.ajuda = u"0"_s;
        numero = inserirComChave(banco, u"vendas"_s, u"sequencia vendas"_s,
                                 qMax<qint64>(1, proximaVenda(banco)), valoresCabecalho(c), erro);
        if (numero < 0)
            return false;
    } else {
        // The stored flag is kept: an edit of a stored-away quote stays stored.
        const auto atual = lerVenda(banco, numero);
        if (!atual) {
            definir(erro, u"O orçamento "_s + QString::number(numero) + u" não existe mais."_s);
            return false;
        }
        QVariantHash v = valoresCabecalho(g.cabecalho);
        v.insert(u"ajuda produto"_s, atual->ajuda == u"1"_s ? u"1"_s : u"0"_s);
        if (!atualizar(banco, u"vendas"_s, v, id(u"sequencia vendas") + u" = ?"_s, {numero}, erro))
            return false;
    }

    QList<ItemGravacao> itens;
    if (g.item)
        itens << ItemGravacao{*g.item, g.variaveis};
    itens << g.itens;
    QList<qint64> gravados;
    for (const ItemGravacao& ig : std::as_const(itens)) {
        const qint64 item = gravarItem(banco, numero, ig, erro);
        if (item < 0)
            return false;
        gravados << item;
    }
    if (!t.confirmar(erro))
        return false;
    if (resultado) {
        resultado->numero = numero;
        resultado->item = gravados.isEmpty() ? 0 : gravados.last();
        resultado->itens = gravados;
    }
    return true;
}

bool excluirItem(QSqlDatabase banco, qint64 venda, qint64 item, QString* erro)
{
    Transacao t(banco);
    if (!t.ativa()) {
        definir(erro, u"Não foi possível iniciar a transação."_s);
        return false;
    }
    if (!executar(banco,
                  u"DELETE FROM "_s + id(u"itens vendas calculo") + u" WHERE "_s +
                      id(u"sequencia item venda") + u" = ? AND "_s + id(u"codigo venda") +
                      u" = ?"_s,
                  {item, venda}, erro))
        return false;
    if (!executar(banco, u"DELETE FROM "_s + id(u"itens variavel") + u" WHERE "_s + kCondicaoItem,
                  {venda, item}, erro))
        return false;
    return t.confirmar(erro);
}

bool armazenarVenda(QSqlDatabase banco, qint64 numero, bool armazenar, QString* erro)
{
    const auto c = lerVenda(banco, numero);
    if (!c) {
        definir(erro, u"O orçamento "_s + QString::number(numero) + u" não existe mais."_s);
        return false;
    }
    QString ajuda = c->ajuda;
    const QString primeiro = armazenar ? u"1"_s : u"0"_s;
    ajuda = ajuda.isEmpty() ? primeiro : primeiro + ajuda.mid(1);
    return executar(banco,
                    u"UPDATE "_s + id(u"vendas") + u" SET "_s + id(u"ajuda produto") +
                        u" = ? WHERE "_s + id(u"sequencia vendas") + u" = ?"_s,
                    {ajuda, numero}, erro);
}

QList<CabecalhoVenda> localizarVendas(QSqlDatabase banco, const QString& prefixo)
{
    QList<CabecalhoVenda> r;
    QSqlQuery q = consultarLogando("orcamentos", banco,
                                   selectVenda() + u" WHERE "_s + id(u"nome cliente") +
                                       u" LIKE ? ESCAPE '!' ORDER BY "_s + id(u"sequencia vendas"),
                                   {padraoPrefixo(prefixo)});
    while (q.next())
        r << lerCabecalho(q);
    return r;
}

// -------------------------------------------------------------- lists

QList<ClienteLista> listarClientes(QSqlDatabase banco)
{
    QList<ClienteLista> r;
    QSqlQuery q = consultarLogando(
        "orcamentos", banco,
        u"SELECT "_s + colunas({u"sequencia cliente", u"nome cliente", u"empresa cliente"}) +
            u" FROM "_s + id(u"clientes") + u" ORDER BY "_s + id(u"sequencia cliente"));
    while (q.next())
        r << ClienteLista{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()};
    return r;
}

QString Acabamento::texto() const
{
    return QString::number(seq) + u" - "_s + cor + u" - "_s + ral + u" - "_s + tipo;
}

QList<Acabamento> listarAcabamentos(QSqlDatabase banco)
{
    QList<Acabamento> r;
    QSqlQuery q =
        consultarLogando("orcamentos", banco,
                         u"SELECT "_s + colunas({u"seq", u"cor", u"ral", u"Anodização/Pintura"}) +
                             u" FROM "_s + id(u"precos anodizacao") + u" ORDER BY "_s + id(u"seq"));
    while (q.next())
        r << Acabamento{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString()};
    return r;
}

std::optional<Acabamento> acabamento(QSqlDatabase banco, qint64 seq)
{
    for (const Acabamento& a : listarAcabamentos(banco))
        if (a.seq == seq)
            return a;
    return std::nullopt;
}

QStringList listarVidros(QSqlDatabase banco)
{
    QStringList r;
    QSqlQuery q = consultarLogando(
        "orcamentos", banco, u"SELECT "_s + id(u"vidro") + u" FROM "_s + id(u"precos vidros"));
    while (q.next())
        r << q.value(0).toString();
    return r;
}

namespace {
const QString kSelectProduto =
    u"SELECT \"produto\", \"descricao produto\", \"descricao2 produto\" FROM \"produtos\""_s;

ProdutoLista lerProduto(const QSqlQuery& q)
{
    ProdutoLista p;
    p.produto = q.value(0).toString();
    p.descricao = q.value(1).toString();
    p.temDescricao2 = !q.value(2).isNull();
    p.descricao2 = q.value(2).toString();
    return p;
}
} // namespace

QList<ProdutoLista> listarProdutos(QSqlDatabase banco)
{
    QList<ProdutoLista> r;
    QSqlQuery q = consultarLogando("orcamentos", banco,
                                   kSelectProduto + u" ORDER BY "_s + id(u"sequencia produto"));
    while (q.next())
        r << lerProduto(q);
    return r;
}

std::optional<ProdutoLista> acharProduto(QSqlDatabase banco, const QString& codigo)
{
    QSqlQuery q = consultarLogando(
        "orcamentos", banco, kSelectProduto + u" WHERE "_s + id(u"produto") + u" = ?"_s, {codigo});
    if (!q.next())
        return std::nullopt;
    return lerProduto(q);
}

std::optional<ProdutoLista> produtoPorDescricao(QSqlDatabase banco, const QString& descricao)
{
    QSqlQuery q = consultarLogando("orcamentos", banco,
                                   kSelectProduto + u" WHERE "_s + id(u"descricao produto") +
                                       u" = ? ORDER BY "_s + id(u"sequencia produto"),
                                   {descricao});
    if (!q.next())
        return std::nullopt;
    return lerProduto(q);
}

QByteArray figuraProduto(QSqlDatabase banco, const QString& codigo)
{
    return escalarLogando("orcamentos", banco,
                          u"SELECT "_s + id(u"Figura") + u" FROM "_s + id(u"produtos") +
                              u" WHERE "_s + id(u"produto") + u" = ?"_s,
                          {codigo})
        .toByteArray();
}

std::optional<QString> observacaoVariavel(QSqlDatabase banco, const QString& produto,
                                          const QString& variavel)
{
    QSqlQuery q = consultarLogando("orcamentos", banco,
                                   u"SELECT "_s + id(u"observacao") + u" FROM "_s +
                                       id(u"variaveis") + u" WHERE "_s + id(u"produto") +
                                       u" = ? AND "_s + id(u"variavel") + u" = ?"_s,
                                   {produto, variavel});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// ------------------------------------------------------ additional bars

QList<BarraAdicional> barrasDaVenda(QSqlDatabase banco, qint64 venda)
{
    QList<BarraAdicional> r;
    QSqlQuery q =
        consultarLogando("orcamentos", banco,
                         u"SELECT "_s +
                             colunas({u"Sequencia sobras2", u"perfil sobras2", u"medida sobras2",
                                      u"qtde sobras2", u"usado"}) +
                             u" FROM "_s + id(u"sobras2") + u" WHERE "_s + id(u"codigo venda") +
                             u" = ? ORDER BY "_s + id(u"Sequencia sobras2"),
                         {venda});
    while (q.next())
        r << BarraAdicional{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDouble(),
                            q.value(3).toDouble(), q.value(4).toInt() != 0};
    return r;
}

qint64 incluirBarra(QSqlDatabase banco, qint64 venda, const BarraAdicional& b, QString* erro)
{
    Transacao t(banco);
    if (!t.ativa()) {
        definir(erro, u"Não foi possível iniciar a transação."_s);
        return -1;
    }
    QSqlQuery q = consultar(banco,
                            u"INSERT INTO "_s + id(u"sobras2") + u" ("_s +
                                colunas({u"perfil sobras2", u"medida sobras2", u"qtde sobras2",
                                         u"codigo venda", u"usado"}) +
                                u") VALUES (?, ?, ?, ?, ?)"_s,
                            {b.perfil, b.medida, b.qtde, venda, b.comprar ? -1 : 0}, erro);
    if (!q.isActive())
        return -1;
    qint64 chave = q.lastInsertId().toLongLong();
    if (chave <= 0) {
        // Inside the transaction the row just written is this sale's newest.
        chave = escalarLogando("orcamentos", banco,
                               u"SELECT MAX("_s + id(u"Sequencia sobras2") + u") FROM "_s +
                                   id(u"sobras2") + u" WHERE "_s + id(u"codigo venda") + u" = ?"_s,
                               {venda})
                    .toLongLong();
    }
    if (!t.confirmar(erro))
        return -1;
    return chave;
}

bool alterarBarra(QSqlDatabase banco, qint64 venda, const BarraAdicional& b, QString* erro)
{
    return executar(banco,
                    u"UPDATE "_s + id(u"sobras2") + u" SET "_s + id(u"perfil sobras2") +
                        u" = ?, "_s + id(u"medida sobras2") + u" = ?, "_s + id(u"qtde sobras2") +
                        u" = ?, "_s + id(u"usado") + u" = ? WHERE "_s + id(u"Sequencia sobras2") +
                        u" = ? AND "_s + id(u"codigo venda") + u" = ?"_s,
                    {b.perfil, b.medida, b.qtde, b.comprar ? -1 : 0, b.sequencia, venda}, erro);
}

bool excluirBarra(QSqlDatabase banco, qint64 venda, qint64 sequencia, QString* erro)
{
    return executar(banco,
                    u"DELETE FROM "_s + id(u"sobras2") + u" WHERE "_s + id(u"Sequencia sobras2") +
                        u" = ? AND "_s + id(u"codigo venda") + u" = ?"_s,
                    {sequencia, venda}, erro);
}

// ------------------------------------------------ additional accessories

QList<AcessorioAdicional> acessoriosDaVenda(QSqlDatabase banco, qint64 venda)
{
    QList<AcessorioAdicional> r;
    QSqlQuery q = consultarLogando(
        "orcamentos", banco,
        u"SELECT "_s + colunas({u"Sequencia Ace2", u"perfil Ace2", u"qtde Ace2", u"Usado"}) +
            u" FROM "_s + id(u"Ace2") + u" WHERE "_s + id(u"codigo venda") + u" = ? ORDER BY "_s +
            id(u"Sequencia Ace2"),
        {venda});
    while (q.next())
        r << AcessorioAdicional{q.value(0).toLongLong(), q.value(1).toString(),
                                q.value(2).toDouble(), q.value(3).toInt() != 0};
    return r;
}

bool acessorioExiste(QSqlDatabase banco, const QString& codigo)
{
    return !escalarLogando("orcamentos", banco,
                           u"SELECT 1 FROM "_s + id(u"acessorios") + u" WHERE "_s + id(u"alcan") +
                               u" = ?"_s,
                           {codigo})
                .isNull();
}

qint64 incluirAcessorio(QSqlDatabase banco, qint64 venda, const AcessorioAdicional& a,
                        QString* erro)
{
    Transacao t(banco);
    if (!t.ativa()) {
        definir(erro, u"Não foi possível iniciar a transação."_s);
        return -1;
    }
    QSqlQuery q = consultar(
        banco,
        u"INSERT INTO "_s + id(u"Ace2") + u" ("_s +
            colunas({u"perfil Ace2", u"medida Ace2", u"qtde Ace2", u"codigo venda", u"Usado"}) +
            u") VALUES (?, 0, ?, ?, ?)"_s,
        {a.acessorio, a.qtde, venda, a.comprar ? -1 : 0}, erro);
    if (!q.isActive())
        return -1;
    qint64 chave = q.lastInsertId().toLongLong();
    if (chave <= 0) {
        chave = escalarLogando("orcamentos", banco,
                               u"SELECT MAX("_s + id(u"Sequencia Ace2") + u") FROM "_s +
                                   id(u"Ace2") + u" WHERE "_s + id(u"codigo venda") + u" = ?"_s,
                               {venda})
                    .toLongLong();
    }
    if (!t.confirmar(erro))
        return -1;
    return chave;
}

bool alterarAcessorio(QSqlDatabase banco, qint64 venda, const AcessorioAdicional& a, QString* erro)
{
    return executar(banco,
                    u"UPDATE "_s + id(u"Ace2") + u" SET "_s + id(u"perfil Ace2") + u" = ?, "_s +
                        id(u"qtde Ace2") + u" = ?, "_s + id(u"Usado") + u" = ? WHERE "_s +
                        id(u"Sequencia Ace2") + u" = ? AND "_s + id(u"codigo venda") + u" = ?"_s,
                    {a.acessorio, a.qtde, a.comprar ? -1 : 0, a.sequencia, venda}, erro);
}

bool excluirAcessorio(QSqlDatabase banco, qint64 venda, qint64 sequencia, QString* erro)
{
    return executar(banco,
                    u"DELETE FROM "_s + id(u"Ace2") + u" WHERE "_s + id(u"Sequencia Ace2") +
                        u" = ? AND "_s + id(u"codigo venda") + u" = ?"_s,
                    {sequencia, venda}, erro);
}

} // namespace db
