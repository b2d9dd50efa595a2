#include "calc/calculo.h"

#include "calc/barras.h"
#include "calc/codigos.h"
#include "calc/compras.h"
#include "calc/dinheiro.h"
#include "calc/finalizacao.h"
#include "calc/limites.h"
#include "calc/listas.h"
#include "calc/log.h"
#include "calc/planocorte.h"
#include "calc/totais.h"
#include "calc/trabalho.h"
#include "calc/variaveis.h"
#include "db/conexao.h"
#include "db/esquema.h"
#include "platform/ui/numeros.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace calc {

namespace {

const QString kSalveAntes = u"Salve o registro antes de Calcular."_s;
Mensagem avisoGravacao(const QString& texto)
{
    return {texto, Icone::Aviso, QString::fromUtf16(kTituloGravacao)};
}

// The customer as the job's report rows name it: "00012 - Maria".
QString textoCliente(qint64 codigo, const QString& nome)
{
    return QStringLiteral("%1").arg(codigo, 5, 10, QChar(u'0')) + u" - "_s + nome;
}

// The finish as the job's report rows name it: "seq - cor - ral - tipo".
QString textoCor(const Acabamento& a)
{
    return QString::number(a.seq) + u" - "_s + a.cor + u" - "_s + a.ral + u" - "_s + a.tipo;
}

// Labour as the quote window shows it and the calculation has always taken
// it: two places, halves away from zero; 0 when not a finite number.
double duasCasas(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double r = std::round(v * 100) / 100;
    return std::isfinite(r) && r != 0 ? r : 0.0;
}

// Finish `seq` of the quote into the header; false after the message when
// there is none or it is missing from the finish prices.
bool lerAcabamento(Trabalho& t, std::optional<qint64> seq)
{
    Cabecalho& c = t.cabecalho;
    if (!seq) {
        t.mensagens.append(
            {u"Escolha a cor do alumínio da obra antes de calcular."_s, Icone::Aviso, {}});
        return false;
    }
    const auto it = t.catalogo.acabamentos.constFind(*seq);
    if (it == t.catalogo.acabamentos.cend()) {
        t.mensagens.append(
            {u"A cor do alumínio \""_s + QString::number(*seq) +
                 u"\" não está cadastrada nos preços de anodização. Escolha outra cor antes de calcular."_s,
             Icone::Aviso,
             {}});
        return false;
    }
    c.cor = textoCor(*it);
    c.seqAcabamento = *seq;
    c.precoAcabamento = it->preco;
    return true;
}

// Every item names a product of the catalogue, or the job cannot be priced:
// false after a message naming the first item that does not (its place in
// the quote, its product and location). Composition lines whose product code
// is empty belong to no product: some product of the catalogue lost them, so
// an item's price would come out short; they stop the job too, named by
// their profile, glass or accessory. An item must never drop out of the
// job's price silently.
bool itensComProduto(Trabalho& t)
{
    for (const Produto& p : t.catalogo.produtos) {
        if (!p.produto.trimmed().isEmpty())
            continue;
        QStringList linhas;
        for (const LinhaPerfil& l : p.perfis)
            linhas << u"perfil "_s + l.perfil.trimmed();
        if (!p.vidros.isEmpty())
            linhas << QString::number(p.vidros.size()) +
                          (p.vidros.size() == 1 ? u" linha de vidro"_s : u" linhas de vidro"_s);
        for (const LinhaAcessorio& l : p.acessorios)
            linhas << u"acessório "_s + l.codigo.trimmed();
        if (linhas.isEmpty())
            continue;
        linhas.removeDuplicates();
        t.mensagens.append(
            {u"Não foi possível calcular: o cadastro de produtos tem linhas sem código de produto ("_s +
                 linhas.join(u", "_s) +
                 u"). Elas não pertencem a nenhum produto e o preço de algum item ficaria "
                 u"incompleto. Corrija o cadastro do produto e calcule de novo. Nada foi gravado."_s,
             Icone::Aviso,
             {}});
        return false;
    }
    if (const QString fora = obraForaDosLimites(t.itens); !fora.isEmpty()) {
        t.mensagens.append({fora, Icone::Aviso, {}});
        return false;
    }
    for (qsizetype n = 0; n < t.itens.size(); ++n) {
        const Item& item = t.itens[n];
        const QString produto = item.produto.trimmed();
        QString motivo;
        if (produto.isEmpty())
            motivo = u"o item não tem produto"_s;
        else if (!t.catalogo.produto(item.produto))
            motivo = u"o produto \""_s + produto + u"\" não está cadastrado"_s;
        else if (const QString fora = itemForaDosLimites(item); !fora.isEmpty())
            motivo = fora;
        else
            continue;
        const QString local = item.localizacao.trimmed();
        t.mensagens.append(
            {u"Não foi possível calcular o item "_s + QString::number(n + 1) +
                 (produto.isEmpty() ? QString() : u" ("_s + produto + u')') +
                 (local.isEmpty() ? QString() : u", local \""_s + local + u'"') + u": "_s + motivo +
                 u". Corrija o item no orçamento ou o cadastro de produtos e calcule de novo. Nada foi gravado."_s,
             Icone::Aviso,
             {}});
        return false;
    }
    return true;
}

// The main calculation over the loaded job (items, lists, bar plan, report
// copies, per-product totals). False after the message of a stop.
bool calculoPrincipal(Trabalho& t)
{
    t.definirProgresso(5);
    t.legenda(u"(Verificando registros)"_s);
    t.avancar(2);
    if (!itensComProduto(t))
        return false;

    // The sale's variable rows, moved out of the job, by item; let go after
    // the items.
    QHash<qint64, QList<ItemVariavel>> variaveisPorItem;
    for (ItemVariavel& v : t.itensVariavel)
        variaveisPorItem[v.codigoItem].append(std::move(v));
    t.itensVariavel = {};

    // Room for the rows of the items: at most one per composition line.
    qsizetype perfis = 0, vidros = 0, acessorios = 0;
    for (const Item& item : std::as_const(t.itens))
        if (const Produto* p = t.catalogo.produto(item.produto)) {
            perfis += p->perfis.size();
            vidros += p->vidros.size();
            acessorios += p->acessorios.size();
        }
    t.produtosVendas.reserve(t.produtosVendas.size() + perfis);
    t.vidrosVendas.reserve(t.vidrosVendas.size() + vidros);
    t.acessoriosVendas.reserve(t.acessoriosVendas.size() + acessorios);

    LetrasFormula letras;
    letras.zerar();
    ProgressoVariaveis progressoVariaveis;
    progressoVariaveis.mostrar = [&t](double v) {
        if (t.aoProgredir)
            t.aoProgredir(v, t.legendaAtual);
    };

    // The catalogue entries of each product's lines, looked up once.
    QHash<const Produto*, LinhasDoCatalogo> linhasDosProdutos;
    for (const Item& item : std::as_const(t.itens)) {
        const LinhasDoCatalogo* doCatalogo = nullptr;
        if (const Produto* p = t.catalogo.produto(item.produto)) {
            auto it = linhasDosProdutos.find(p);
            if (it == linhasDosProdutos.end())
                it = linhasDosProdutos.insert(p, linhasDoCatalogo(t.catalogo, *p));
            doCatalogo = &*it;
        }
        letras.vincularItem(item.largura, item.altura, item.qtde, item.bandeira1, item.bandeira2);
        const QList<ItemVariavel> linhas = variaveisPorItem.value(item.sequencia);
        QList<VariavelVenda> saida;
        if (const auto erro =
                ResolverVariaveisDoItem(item, linhas, letras, saida, &progressoVariaveis)) {
            t.mensagens.append(mensagemDeFormula(*erro));
            return false;
        }
        if (!CalcularVidros(t, item, letras))
            return false;
        if (const auto erro = ConferirVariaveisZeradas(item, linhas, letras, saida)) {
            t.mensagens.append(mensagemDeFormula(*erro));
            return false;
        }
        t.variaveisVenda.append(saida);
        GravarFiguraDoItem(t, item);
        if (!CalcularAcessorios(t, item, letras, doCatalogo))
            return false;
        t.legenda(u"(Calculando medidas e quatidades)"_s);
        if (!CalcularPerfis(t, item, letras, doCatalogo))
            return false;
    }
    variaveisPorItem = {};

    t.legenda(u"(Calculando acessórios)"_s);
    t.definirProgresso(50);
    t.legenda(u"Calculando Vidros"_s);
    t.definirProgresso(70);

    t.vidrosVendas.removeIf([](const VidroVenda& v) { return v.qtde == 0; });
    RemoverContramarcoEArremate(t);

    // Bar plan. A piece longer than its bar has shown its message and ended
    // the cutting: a partial plan is never stored, the calculation stops.
    t.legenda(u"(Calculando Barras)"_s);
    if (!CalcularPlanoDeCorte(t))
        return false;
    t.legenda(u"(Calculando Sobras)"_s);
    AcrescentarBarrasAComprar(t);
    if (!AcrescentarAcessoriosAComprar(t))
        return false;
    t.legenda(u"(Otimizando)"_s);
    RemoverPerfisVazios(t);

    RemoverSobrasMarcadas(t);
    t.definirProgresso(100);
    TotaisPorProduto(t);
    return true;
}

// The totals saturate at the fixed-point range instead of overflowing; a
// saturated or non-finite figure in the rows to be written stops the job.
bool conferirTotais(Trabalho& t)
{
    const struct {
        const char16_t* tabela;
        const LinhasPorPosicao* linhas;
    } listas[] = {{u"reltotal", &t.relTotal},
                  {u"pedidoacessoriosvendas", &t.pedidoAcessorios},
                  {u"pedidoprodutosvendas", &t.pedidoProdutos}};
    for (const auto& lista : listas) {
        const db::Tabela* tb = db::tabela(QStringView(lista.tabela));
        for (const QVariantList& l : *lista.linhas)
            for (qsizetype i = 0; i < l.size(); ++i) {
                const QVariant& v = l[i];
                if (v.typeId() != QMetaType::Double || cabeEmDinheiro(v.toDouble()))
                    continue;
                const QString coluna =
                    tb && i < tb->colunas.size() ? tb->colunas[i].nome : QString::number(i + 1);
                t.mensagens.append(
                    {u"O cálculo foi interrompido: o valor da coluna \""_s + coluna +
                         u"\" da tabela "_s + QString::fromUtf16(lista.tabela) +
                         (std::isfinite(v.toDouble())
                              ? u" passa do limite de valores em dinheiro do sistema."_s
                              : u" não é um número finito."_s),
                     Icone::Aviso,
                     {}});
                return false;
            }
    }
    return true;
}

// After the main calculation, on success: purchase lists, totals, supplier
// codes and the cost registration (the impressao flags are the writer's).
void etapasFinais(Trabalho& t)
{
    GerarPedidoAcessorios(t);
    CalculaAlgumaCoisa(t);
    CalcularTotais(t);
    TrocaAcessorio(t);
    TrocaPerfil(t);
    RegistrarGastos(t);
}

// Column `nome` of a row written by position in the schema order of `tabela`.
QVariant colunaDe(const QVariantList& linha, QStringView tabela, QStringView nome)
{
    if (const db::Tabela* tb = db::tabela(tabela))
        for (qsizetype i = 0; i < tb->colunas.size() && i < linha.size(); ++i)
            if (tb->colunas[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
                return linha[i];
    return {};
}

ResumoCalculo resumoDoTrabalho(const Trabalho& t)
{
    ResumoCalculo r;
    r.itens = t.itens.size();
    r.linhasCorte = t.produtosVendas.size();
    for (const QVariantList& l : t.pedidoProdutos)
        r.barrasAComprar.append({colunaDe(l, u"pedidoprodutosvendas", u"perfil").toString(),
                                 colunaDe(l, u"pedidoprodutosvendas", u"tm barras").toDouble(),
                                 colunaDe(l, u"pedidoprodutosvendas", u"barras").toDouble()});
    std::stable_sort(
        r.barrasAComprar.begin(), r.barrasAComprar.end(),
        [](const ResumoCalculo::BarraAComprar& a, const ResumoCalculo::BarraAComprar& b) {
            const int c = a.perfil.compare(b.perfil, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a.tamanho < b.tamanho;
        });
    for (const VidroVenda& v : t.vidrosVendas)
        r.m2Vidros += v.m2;
    for (const QVariantList& l : t.pedidoAcessorios)
        r.embalagens += colunaDe(l, u"pedidoacessoriosvendas", u"qtde embalagem").toDouble();
    if (!t.relTotal.isEmpty() && t.relTotal.first().size() > reltotal::TotGeralObra)
        r.totalGeral = t.relTotal.first().at(reltotal::TotGeralObra).toDouble();
    return r;
}

} // namespace

db::ResultadoDe<PedidoCalculo> pedidoDaVenda(QSqlDatabase banco, qint64 venda)
{
    if (!banco.isValid())
        banco = db::ConexaoBanco::banco();
    db::ResultadoDe<QSqlQuery> lida =
        db::consultar(banco,
                      u"SELECT "_s + db::id(u"cliente vendas") + u", "_s + db::id(u"nome cliente") +
                          u", "_s + db::id(u"obra") + u", "_s + db::id(u"txtnvenda") + u", "_s +
                          db::id(u"tipo pintura") + u", "_s + db::id(u"mao obra porcent") +
                          u", "_s + db::id(u"mao obra reais") + u" FROM "_s + db::id(u"vendas") +
                          u" WHERE "_s + db::id(u"sequencia vendas") + u" = ?"_s,
                      {venda});
    if (!lida)
        return lida.estado();
    QSqlQuery& q = *lida;
    if (!q.next())
        return db::Resultado::falha(u"Orçamento "_s + QString::number(venda) +
                                    u" não encontrado."_s);
    PedidoCalculo p;
    p.numeroVenda = venda;
    p.chaveVenda = venda;
    p.codigoCliente = q.value(0).toLongLong();
    p.nomeCliente = q.value(1).toString();
    p.obra = q.value(2).toString();
    p.numeroPedido = q.value(3).toLongLong();
    p.maoObraPorcento = duasCasas(q.value(5).toDouble());
    p.maoObraReais = Dinheiro::deDouble(duasCasas(q.value(6).toDouble()));
    if (!q.value(4).isNull()) {
        // A finish that is not in the finish prices is no finish chosen.
        db::ResultadoDe<QSqlQuery> c = db::consultar(banco,
                                                     u"SELECT "_s + db::id(u"seq") + u" FROM "_s +
                                                         db::id(u"precos anodizacao") +
                                                         u" WHERE "_s + db::id(u"seq") + u" = ?"_s,
                                                     {q.value(4)});
        if (!c)
            return c.estado();
        if (c->next())
            p.acabamento = c->value(0).toLongLong();
    }
    return p;
}

QList<BarraPedida> lerBarrasDigitadas(const QList<BarraDigitada>& barras)
{
    QList<BarraPedida> r;
    r.reserve(barras.size());
    for (const BarraDigitada& b : barras)
        r.append({b.comprar, b.perfil, ui::lerNumeroBr(b.tamanho), ui::lerNumeroBr(b.qtde)});
    return r;
}

db::Resultado VerSobras(const QList<BarraPedida>& barras)
{
    for (const BarraPedida& b : barras) {
        if (b.perfil.trimmed().isEmpty())
            continue;
        if (!b.tamanho)
            return db::Resultado::falha(
                u"Perfil "_s + b.perfil +
                u" está com a Medida incorreta. Preencha corretamente antes de salvar."_s);
        if (!b.qtde)
            return db::Resultado::falha(
                u"Perfil "_s + b.perfil +
                u" está com a Qtde incorreta. Preencha corretamente antes de salvar."_s);
    }
    return {};
}

ResultadoCalculo calcularObra(const PedidoCalculo& pedido, const Progresso& progresso,
                              QSqlDatabase banco, int esperaMs)
{
    ResultadoCalculo r;
    if (!banco.isValid())
        banco = db::ConexaoBanco::banco();

    // Header checks of the calculate button.
    r.numeroPedido = pedido.numeroPedido;
    if (!pedido.codigoCliente) {
        r.mensagens.append(avisoGravacao(kSalveAntes));
        r.foco = Campo::Cliente;
        return r;
    }
    if (pedido.obra.trimmed().isEmpty()) {
        r.mensagens.append(avisoGravacao(kSalveAntes));
        r.foco = Campo::Obra;
        return r;
    }
    if (const db::Resultado barras = VerSobras(pedido.barrasAdicionais); !barras) {
        r.mensagens.append(avisoGravacao(barras.mensagem()));
        r.mensagens.append(avisoGravacao(kSalveAntes));
        return r;
    }

    // From here to the commit the job holds the database's write lock: no
    // other calculation can change the leftover stock between the reads and
    // the writes. A stop rolls everything back.
    db::Transacao tr(banco, db::Transacao::Exclusiva{esperaMs});
    if (!tr.ativa()) {
        if (tr.ocupado()) {
            qCInfo(lcCalc) << "calculation refused, database busy:" << tr.erro();
            r.mensagens.append({QString::fromUtf16(kMensagemOcupado), Icone::Aviso, {}});
        } else {
            qCWarning(lcCalc) << "calculation transaction not started:" << tr.erro();
            r.mensagens.append({u"Não foi possível iniciar o cálculo da obra."_s, Icone::Erro, {}});
        }
        return r;
    }
    {
        const db::ResultadoDe<QVariant> n =
            db::escalar(banco,
                        u"SELECT COUNT(*) FROM "_s + db::id(u"vendas") + u" WHERE "_s +
                            db::id(u"sequencia vendas") + u" = ?"_s,
                        {pedido.chaveVenda});
        if (!n) {
            r.mensagens.append(
                {u"Não foi possível ler o orçamento: "_s + n.mensagem(), Icone::Erro, {}});
            return r;
        }
        if (n->toLongLong() == 0)
            return r; // no quote row: ends without a message
    }

    Cabecalho cab;
    cab.numeroVenda = pedido.numeroVenda;
    cab.chaveVenda = pedido.chaveVenda;
    cab.cliente = textoCliente(*pedido.codigoCliente, pedido.nomeCliente);
    cab.obra = pedido.obra;
    cab.nvenda = QString::number(pedido.numeroPedido);
    cab.cor = u" "_s; // the finish's text once it is found
    cab.porcent = std::isfinite(pedido.maoObraPorcento) ? pedido.maoObraPorcento : 0.0;
    cab.reais = pedido.maoObraReais.paraDouble();

    Trabalho t;
    t.aoProgredir = progresso;
    // Whatever the job said, in order, ahead of what ends it here.
    const auto parou = [&r, &t] {
        r.mensagens.append(t.mensagens);
        return std::move(r);
    };
    if (const db::Resultado lido = carregarTrabalho(banco, cab, t); !lido) {
        t.mensagens.append({lido.mensagem(), Icone::Erro, {}});
        return parou();
    }
    // produto2 of every item is refreshed from produto (stored by the writer).
    for (Item& i : t.itens)
        i.produto2 = i.produto;
    if (t.itens.isEmpty()) {
        t.mensagens.append(
            {u"Não é possível calcular uma obra sem produtos!"_s, Icone::Nenhum, {}});
        return parou();
    }
    if (!lerAcabamento(t, pedido.acabamento))
        return parou();
    if (!calculoPrincipal(t))
        return parou();

    // Finishing phase after the main calculation.
    t.legenda(u"(Finalizando...)"_s);
    etapasFinais(t);
    if (!conferirTotais(t))
        return parou();
    if (!GerarEtiquetasVidro(t))
        return parou();

    // Made before the writing, which lets the lists go.
    ResumoCalculo resumo = resumoDoTrabalho(t);
    db::Resultado gravado = gravarTrabalho(banco, t);
    if (gravado)
        gravado = tr.confirmar();
    if (!gravado) {
        const QString erro = gravado.mensagem();
        qCWarning(lcCalc) << "calculation not written:" << erro;
        t.mensagens.append(
            {u"Não foi possível gravar o cálculo da obra. Nada foi alterado.\n"_s + erro,
             Icone::Erro,
             {}});
        return parou();
    }
    r.mensagens.append(t.mensagens);
    r.resumo = std::move(resumo);
    r.sucesso = true;
    return r;
}

} // namespace calc
