/*
 * Builds the sale lists of a job from its catalogue: profile cuts, glass pieces and accessories
 * per item, then the quote's accessories to buy, the glass labels and the removal of counter-frame
 * and trim rows. Each list step walks the product's composition lines in order. It evaluates each
 * formula through avaliar and checks the derived figures with finitos and dinheiros. The first
 * failure appends one warning to t.mensagens and returns false. Rows are appended to the Trabalho
 * lists only after their checks pass, so earlier rows stay and the failing line adds none.
 * GerarEtiquetasVidro reads t.vidrosVendas, and RemoverContramarcoEArremate filters
 * t.produtosVendas and t.acessoriosVendas, so both act on whatever those lists already hold.
 */
#include "calc/listas.h"

#include "calc/dinheiro.h"
#include "calc/log.h"
#include "platform/ui/numeros.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace calc {

// The message text is e.mensagem in both cases; the error type only decides the presentation. A
// zeroed group variable gets no icon and the default title. Any other formula error gets the error
// icon and its own title.
Mensagem mensagemDeFormula(const ErroFormula& e)
{
    if (e.tipo == ErroFormula::Tipo::VariavelDeGrupoZerada)
        return {e.mensagem, Icone::Nenhum, {}};
    return {e.mensagem, Icone::Erro, u"Erro na expressão"_s};
}

namespace {

const QString kLegendaPerfis = u"(Calculando medidas e quatidades)"_s;

// The texts that only a message shows are made when one is shown: a job has
// hundreds of thousands of lines. A text is given as itself or as a function
// that makes it.
template <typename T> QString texto(const T& t)
{
    // The branch is chosen at compile time. A lambda passed as the text is called only here, and
    // only on an error path, so a line that succeeds never pays for building its label.
    if constexpr (std::is_invocable_v<const T&>)
        return t();
    else
        return QString(t);
}

void parar(Mensagens& avisos, const QString& texto)
{
    // Every stop message has the warning icon and an empty title, which shows the program's name.
    avisos.append({texto, Icone::Aviso, {}});
}

// Evaluates `formula`; on rejection shows the stop message and returns nullopt.
template <typename Onde>
std::optional<double> avaliar(Mensagens& avisos, const QString& formula,
                              const LetrasFormula& letras, const QString& produto, const Onde& onde)
{
    // On rejection, texto(onde) is evaluated only here, so the location lambdas of the callers run
    // only for a failing formula.
    const expr::Resultado r = CalcularFormula(formula, letras);
    if (!r.ok()) {
        avisos.append(mensagemDeFormula(ErroDeFormula(produto, texto(onde), formula, *r.erro)));
        return std::nullopt;
    }
    return r.valor;
}

const QString kNaoFinito = u"o resultado não é um número finito"_s;
const QString kDinheiroDemais = u"um valor em dinheiro passa do limite do sistema"_s;

QString linhaNumero(const QString& oque, qsizetype indice)
{
    // The index is zero-based and shown one-based: index 0 of profile X reads "perfil X (linha
    // 1)".
    return oque + u" (linha "_s + QString::number(indice + 1) + u')';
}

// Stops (message, false) unless every figure is a finite number.
template <typename Linha, typename Formula>
bool finitos(Mensagens& avisos, std::initializer_list<double> valores, const QString& produto,
             const Linha& linha, const Formula& formula)
{
    // The check stops at the first non-finite value, so one call appends at most one message.
    for (double v : valores)
        if (!std::isfinite(v)) {
            parar(avisos,
                  mensagemResultadoInvalido(kNaoFinito, produto, texto(linha), texto(formula)));
            return false;
        }
    return true;
}

// Stops (message, false) unless every money figure fits the fixed-point range.
template <typename Linha, typename Formula>
bool dinheiros(Mensagens& avisos, std::initializer_list<double> valores, const QString& produto,
               const Linha& linha, const Formula& formula)
{
    for (double v : valores)
        if (!cabeEmDinheiro(v)) {
            // cabeEmDinheiro rejects both non-finite values and finite values outside the money
            // range. The isfinite test picks the reason to name: NaN names kNaoFinito, while a
            // huge finite price names kDinheiroDemais.
            parar(avisos, mensagemResultadoInvalido(std::isfinite(v) ? kDinheiroDemais : kNaoFinito,
                                                    produto, texto(linha), texto(formula)));
            return false;
        }
    return true;
}

void vincular(LetrasFormula& letras, const Item& item)
{
    // Width, height, quantity and bandeira 1 and 2 are bound; bandeira3 is not among them. The
    // callers bind again before each evaluation of a line.
    letras.vincularItem(item.largura, item.altura, item.qtde, item.bandeira1, item.bandeira2);
}

// x raised to the next whole number when it has a fraction (binary noise of
// decimal quotients removed first).
double arredondarParaCima(double x)
{
    // Example: 12 / 6 stays 2, while 12.5 / 6 ≈ 2.083 becomes 3.
    return std::ceil(aparar(x));
}

// The divisor of a profile line: the stored number, or the item cell A, B or C
// for the codes 11111, 22222, 33333. nullopt (after the message) when it is
// empty or 0.
std::optional<double> divisorDaLinha(Mensagens& avisos, const LinhaPerfil& linha, const Item& item)
{
    const auto onde = [&linha]() -> QString {
        return u"O perfil "_s + linha.perfil + u" do produto "_s + linha.produto;
    };
    // An empty, zero or non-finite divisor stops with the same message. Only a usable stored
    // number reaches the code comparison below.
    if (!linha.divisao || *linha.divisao == 0 || !std::isfinite(*linha.divisao)) {
        parar(
            avisos,
            onde() +
                u" está com a divisão vazia ou zerada. Corrija o cadastro do produto antes de calcular."_s);
        return std::nullopt;
    }
    const double d = *linha.divisao;
    struct Celula {
        double codigo;
        double valor;
        const char16_t* nome;
    };
    // The stored divisor selects the cell by exact equality. A stored 22222 divides by bandeira2
    // instead, so bandeira2 = 2 makes a 3 m length 1.5 m. Any other number, such as 2, is used as
    // it is.
    const Celula celulas[] = {{11111, item.bandeira1, u"A"},
                              {22222, item.bandeira2, u"B"},
                              {33333, item.bandeira3, u"C"}};
    for (const Celula& c : celulas) {
        if (d != c.codigo)
            continue;
        if (c.valor == 0 || !std::isfinite(c.valor)) {
            parar(avisos, onde() + u" é dividido pela medida "_s + QString::fromUtf16(c.nome) +
                              u" do item, que está zerada. Preencha a medida "_s +
                              QString::fromUtf16(c.nome) + u" do item antes de calcular."_s);
            return std::nullopt;
        }
        return c.valor;
    }
    // No code matched, so the stored number is the divisor.
    return d;
}

// An accessory's sale line for `qtde` units: whole packages, each at cost
// plus IPI.
AcessorioVenda acessorioVendido(const Acessorio& a, const QString& codigo, double qtde)
{
    AcessorioVenda av;
    av.codigo = codigo;
    av.descricao = a.descricao;
    av.unidade = a.unidade;
    av.descricaoUn = a.embalagem;
    av.qtdeEmbalagemVend = a.qtdeEmbalagem;
    av.qtdeAcessorio = qtde;
    // Packages are rounded up: 25 units at 10 per package gives 3 packages. The division needs
    // qtdeEmbalagem > 0, which semEmbalagem checks before every call here.
    av.qtdeEmbalagem = arredondarParaCima(qtde / a.qtdeEmbalagem);
    // IPI is a percentage added to cost. A cost of 50 with ipi 10 gives 55 per package, so 3
    // packages total 165.
    av.precoEmbalagem = a.precoCusto * a.ipi / 100 + a.precoCusto;
    av.totalPrecoEmbalagem = av.qtdeEmbalagem * av.precoEmbalagem;
    return av;
}

// Stops the job on an accessory without a package size (no package count
// can be made of it).
bool semEmbalagem(Mensagens& avisos, const Acessorio& a, const QString& codigo)
{
    // The test is written so that NaN fails it. Zero, negative, NaN and infinite package sizes all
    // stop the job.
    if (a.qtdeEmbalagem > 0 && std::isfinite(a.qtdeEmbalagem))
        return false;
    parar(
        avisos,
        u"O acessório "_s + codigo +
            u" está com a quantidade por embalagem vazia ou zerada. Corrija o cadastro do acessório antes de calcular."_s);
    return true;
}

} // namespace

// Each composition line gets one entry, null included, so perfis[n] and acessorios[n] line up with
// produto.perfis[n] and produto.acessorios[n]. The list functions index them by that same n.
LinhasDoCatalogo linhasDoCatalogo(const Catalogo& catalogo, const Produto& produto)
{
    LinhasDoCatalogo r;
    r.perfis.reserve(produto.perfis.size());
    for (const LinhaPerfil& l : produto.perfis)
        r.perfis.append(catalogo.perfil(l.perfil));
    r.acessorios.reserve(produto.acessorios.size());
    for (const LinhaAcessorio& l : produto.acessorios)
        r.acessorios.append(catalogo.acessorio(l.codigo));
    return r;
}

bool CalcularPerfis(Trabalho& t, const Item& item, LetrasFormula& letras,
                    const LinhasDoCatalogo* linhas)
{
    Mensagens& avisos = t.mensagens;
    // An item whose product is not in the catalogue adds no rows and does not stop the job.
    const Produto* produto = t.catalogo.produto(item.produto);
    if (!produto)
        return true;
    for (qsizetype n = 0; n < produto->perfis.size(); ++n) {
        const LinhaPerfil& linha = produto->perfis[n];
        const auto nomeLinha = [&linha, n]() -> QString {
            return linhaNumero(u"perfil "_s + linha.perfil, n);
        };
        ProdutoVenda pv;
        pv.perfil = linha.perfil;
        t.legenda(kLegendaPerfis);
        t.avancar(0.1);

        // Length.
        vincular(letras, item);
        const auto v =
            avaliar(avisos, linha.medida1, letras, produto->produto, [&linha]() -> QString {
                return u"perfil "_s + linha.perfil + u", comprimento"_s;
            });
        if (!v)
            return false;
        // A discount larger than the length gives 0; a length formula that
        // is itself negative makes no sense and stops.
        if (*v < 0) {
            parar(avisos, mensagemResultadoInvalido(
                              u"a peça de perfil tem comprimento negativo ("_s +
                                  ui::numeroBrLivre(*v) + u')',
                              produto->produto, nomeLinha() + u", comprimento"_s, linha.medida1));
            return false;
        }
        // The divisor is read only after the length is known to be non-negative, so a negative
        // length is reported first.
        const auto divisor = divisorDaLinha(avisos, linha, item);
        if (!divisor)
            return false;
        // The discount medida2 is subtracted before dividing. For example, length 2.5, medida2 0.1
        // and divisor 2 give 1.2 m.
        pv.medida = (*v - linha.medida2) / *divisor;
        if (pv.medida < 0)
            pv.medida = 0;
        if (!finitos(
                avisos, {pv.medida}, produto->produto,
                [&nomeLinha]() -> QString { return nomeLinha() + u", comprimento"_s; },
                linha.medida1))
            return false;
        t.avancar(0.1);

        // Count.
        vincular(letras, item);
        const auto q = avaliar(avisos, linha.qtde, letras, produto->produto, [&linha]() -> QString {
            return u"perfil "_s + linha.perfil + u", quantidade"_s;
        });
        if (!q)
            return false;
        // The line's count is per unit of the item: 2 per unit times 5 units gives 10 pieces.
        pv.qtde = *q * item.qtde;
        pv.grau = linha.grau;
        if (!finitos(
                avisos, {pv.qtde}, produto->produto,
                [&nomeLinha]() -> QString { return nomeLinha() + u", quantidade"_s; }, linha.qtde))
            return false;

        // With linhas, the lookup done once by linhasDoCatalogo is reused at index n; otherwise
        // the catalogue is searched here. A profile not in the catalogue still gets a row, but
        // only perfil, medida, qtde, grau and produto are set, and noCatalogo is not set true.
        if (const Perfil* p = linhas ? linhas->perfis[n] : t.catalogo.perfil(linha.perfil)) {
            // Cuts longer than 6 m are made in n equal pieces (binary noise of
            // the subtraction does not make a 6 m cut longer).
            if (aparar(pv.medida) > 6) {
                // Example: a 14 m cut with quantity 2 gives n = ceil(14 / 6) = 3, so the result is
                // 6 pieces of about 4.667 m.
                const double n = arredondarParaCima(pv.medida / 6);
                pv.qtde = n * pv.qtde;
                pv.medida = pv.medida / n;
            }
            pv.noCatalogo = true;
            // The weight and price are taken after the split, from the split length and count.
            // Their product equals the unsplit one up to rounding.
            pv.totalQuilo = p->grama * pv.medida * pv.qtde;
            pv.codigoPerfil = p->codigo;
            pv.sequencia = item.sequencia;
            pv.especie = p->especie;
            pv.tmbarra = linha.tmbarra;
            pv.cm = linha.tipo;
            pv.largura = item.largura;
            pv.altura = item.altura;
            pv.qtdeItem = item.qtde;
            pv.localizacao = item.localizacao;
            // The profile by length only: the finish is charged once, by
            // weight, in the job's totals (only on the kinds that take one).
            pv.precoPerfil = p->peso * pv.qtde * pv.medida;
            const auto formulas = [&linha]() -> QString {
                return linha.medida1 + u" | "_s + linha.qtde;
            };
            if (!finitos(avisos, {pv.medida, pv.qtde, pv.totalQuilo}, produto->produto, nomeLinha,
                         formulas) ||
                !dinheiros(avisos, {pv.precoPerfil}, produto->produto, nomeLinha, formulas))
                return false;
        }
        pv.produto = linha.produto;
        // The row is appended only after every check, so a stop on this line leaves no partial row
        // of it.
        t.produtosVendas.append(std::move(pv));
    }
    return true;
}

bool CalcularVidros(Trabalho& t, const Item& item, const LetrasFormula& letras)
{
    Mensagens& avisos = t.mensagens;
    const Produto* produto = t.catalogo.produto(item.produto);
    if (!produto)
        return true;
    // A glass kind with no price gives a total and a cost of 0; it does not stop the job.
    const PrecoVidro* preco = t.catalogo.precoVidro(item.vidro);
    for (qsizetype n = 0; n < produto->vidros.size(); ++n) {
        const LinhaVidro& linha = produto->vidros[n];
        // No letters are bound here. The glass formulas see the letters exactly as the caller
        // passes them, since letras is const.
        const auto w =
            avaliar(avisos, linha.medida1, letras, produto->produto, u"vidro, largura"_s);
        if (!w)
            return false;
        const auto h = avaliar(avisos, linha.medida2, letras, produto->produto, u"vidro, altura"_s);
        if (!h)
            return false;
        const auto q0 =
            avaliar(avisos, linha.qtde, letras, produto->produto, u"vidro, quantidade"_s);
        if (!q0)
            return false;
        VidroVenda v;
        v.sequencia = item.sequencia;
        v.produto = item.produto;
        v.localizacao = item.localizacao;
        v.vidro = item.vidro;
        v.largura = *w;
        v.altura = *h;
        v.qtde = *q0 * item.qtde;
        // The area covers the whole count: 1.2 × 1.5 with 4 pieces gives 7.2 m².
        v.m2 = *w * *h * v.qtde;
        v.vidroVendas = linha.tela;
        v.total = preco ? v.qtde * *h * *w * preco->preco : 0;
        v.custo = preco ? v.qtde * *h * *w * preco->custo : 0;
        const auto nomeLinha = [n]() -> QString { return linhaNumero(u"vidro"_s, n); };
        const auto formulas = [&linha]() -> QString {
            return linha.medida1 + u" × "_s + linha.medida2 + u" × "_s + linha.qtde;
        };
        if (!finitos(avisos, {v.qtde, v.m2}, produto->produto, nomeLinha, formulas))
            return false;
        // This runs after finitos, so a NaN area has already stopped the job as non-finite. Only a
        // finite negative area reaches this message.
        if (v.m2 < 0) {
            parar(avisos, mensagemResultadoInvalido(u"o vidro tem área negativa ("_s +
                                                        ui::numeroBrLivre(v.m2) + u" m²)"_s,
                                                    produto->produto, nomeLinha(), formulas()));
            return false;
        }
        if (!dinheiros(avisos, {v.total, v.custo}, produto->produto, nomeLinha, formulas))
            return false;
        t.vidrosVendas.append(std::move(v));
    }
    return true;
}

bool CalcularAcessorios(Trabalho& t, const Item& item, LetrasFormula& letras,
                        const LinhasDoCatalogo* linhas)
{
    Mensagens& avisos = t.mensagens;
    const Produto* produto = t.catalogo.produto(item.produto);
    if (!produto)
        return true;
    for (qsizetype n = 0; n < produto->acessorios.size(); ++n) {
        const LinhaAcessorio& linha = produto->acessorios[n];
        // This uses the same index alignment as the profiles: linhas->acessorios[n] belongs to
        // produto->acessorios[n].
        const Acessorio* a = linhas ? linhas->acessorios[n] : t.catalogo.acessorio(linha.codigo);
        if (!a) {
            // A warning: the calculation goes on.
            avisos.append({u"o acessório "_s + linha.codigo +
                               u" não está cadastrado. Cadastre-o antes de calcular o produto "_s +
                               item.produto,
                           Icone::Nenhum,
                           {}});
            qCInfo(lcCalc) << "skipped: accessory lines of item" << item.sequencia
                           << "from unknown code" << linha.codigo;
            // break leaves this item's later accessory lines unprocessed, known codes included.
            // The function still returns true.
            break;
        }
        if (semEmbalagem(avisos, *a, linha.codigo))
            return false;
        vincular(letras, item);
        const auto u = avaliar(avisos, linha.qtde, letras, produto->produto, [&linha]() -> QString {
            return u"acessório "_s + linha.codigo + u", quantidade"_s;
        });
        if (!u)
            return false;
        // A negative result is clamped to 0 units. The row is still appended if its figures pass
        // the checks below.
        AcessorioVenda av = acessorioVendido(*a, linha.codigo, std::max(*u * item.qtde, 0.0));
        av.produto = item.produto;
        t.avancar(0.1);
        const auto nomeLinha = [&linha, n]() -> QString {
            return linhaNumero(u"acessório "_s + linha.codigo, n);
        };
        if (!finitos(avisos, {av.qtdeAcessorio, av.qtdeEmbalagem}, produto->produto, nomeLinha,
                     linha.qtde) ||
            !dinheiros(avisos, {av.precoEmbalagem, av.totalPrecoEmbalagem}, produto->produto,
                       nomeLinha, linha.qtde))
            return false;
        av.sequencia = item.sequencia;
        av.tipo = linha.tipo;
        t.acessoriosVendas.append(std::move(av));
    }
    return true;
}

bool AcrescentarAcessoriosAComprar(Trabalho& t)
{
    Mensagens& avisos = t.mensagens;
    for (const AcessorioAdicional& ad : std::as_const(t.acessoriosAdicionais)) {
        // Rows not flagged to buy are skipped silently. So are rows whose quantity is 0, negative
        // or NaN, since NaN fails > 0.
        if (!ad.comprar || !(ad.qtde > 0))
            continue;
        // Unlike a composition line, an unknown code here stops the whole calculation.
        const Acessorio* a = t.catalogo.acessorio(ad.codigo);
        if (!a) {
            parar(
                avisos,
                u"Não foi possível calcular: o acessório adicional \""_s + ad.codigo +
                    u"\" deste orçamento não está cadastrado. Corrija os acessórios adicionais do "
                    u"orçamento ou o cadastro de acessórios e calcule de novo. Nada foi gravado."_s);
            return false;
        }
        if (semEmbalagem(avisos, *a, ad.codigo))
            return false;
        AcessorioVenda av = acessorioVendido(*a, ad.codigo, ad.qtde);
        // These rows carry the header's sale number in sequencia, not an item's sequence.
        av.sequencia = t.cabecalho.numeroVenda;
        av.acessorioAComprar = true;
        const bool finito = std::isfinite(av.qtdeAcessorio) && std::isfinite(av.qtdeEmbalagem);
        if (!finito || !cabeEmDinheiro(av.precoEmbalagem) ||
            !cabeEmDinheiro(av.totalPrecoEmbalagem)) {
            parar(avisos, u"O cálculo foi interrompido: "_s +
                              (finito ? kDinheiroDemais : kNaoFinito) +
                              u" (acessório adicional "_s + ad.codigo + u", quantidade "_s +
                              ui::numeroBrLivre(ad.qtde) + u")."_s);
            return false;
        }
        t.acessoriosVendas.append(std::move(av));
    }
    return true;
}

qint64 etiquetasDaQuantidade(double qtde)
{
    // NaN fails > 0, so it also returns 0 here.
    if (!(qtde > 0))
        return 0; // also NaN
    // Only positive infinity reaches this line.
    if (!std::isfinite(qtde))
        return std::numeric_limits<qint64>::max();
    // Example: 2.3 pieces gives 3 labels. The 9.0e18 guard keeps the cast below qint64's maximum,
    // about 9.22e18.
    const double n = std::ceil(aparar(qtde));
    return n >= 9.0e18 ? std::numeric_limits<qint64>::max() : static_cast<qint64>(n);
}

bool GerarEtiquetasVidro(Trabalho& t)
{
    Mensagens& avisos = t.mensagens;
    QHash<qint64, const Item*> itens;
    for (const Item& i : std::as_const(t.itens))
        itens.insert(i.sequencia, &i);
    t.etiquetas.clear();
    // Room for every label (none reserved when a quantity stops the job).
    qint64 total = 0;
    for (const VidroVenda& v : std::as_const(t.vidrosVendas)) {
        const qint64 n = etiquetasDaQuantidade(v.qtde);
        if (n > kMaximoEtiquetas) {
            total = 0;
            break;
        }
        total += n;
    }
    t.etiquetas.reserve(total);
    QHash<qint64, int> linhas; // glass rows of each item so far
    for (const VidroVenda& v : std::as_const(t.vidrosVendas)) {
        const qint64 n = etiquetasDaQuantidade(v.qtde);
        if (n > kMaximoEtiquetas) {
            parar(
                avisos,
                u"A quantidade de vidros ("_s + ui::numeroBrLivre(v.qtde) + u") do produto "_s +
                    v.produto +
                    u" é grande demais para gerar etiquetas. Corrija a quantidade antes de calcular."_s);
            return false;
        }
        VidroVenda e = v;
        // Items are found by sequence number. A glass row whose item is absent gets 0 for both the
        // height and the width.
        const Item* item = itens.value(v.sequencia, nullptr);
        e.m2 = item ? item->altura : 0;
        e.total = item ? item->largura : 0;
        e.custo = 0;
        // linha numbers each item's glass rows from 1, in vidrosVendas order. The second row of
        // item 7 gets linha 2, and its pieces are numbered peca 1 to n.
        e.linha = ++linhas[v.sequencia];
        for (qint64 k = 0; k < n; ++k) {
            e.peca = static_cast<int>(k + 1);
            t.etiquetas.append(e);
        }
    }
    return true;
}

bool ehValorSim(const QString& texto)
{
    const QString s = texto.trimmed();
    // Only these three forms count, after trimming and ignoring case: " TRUE " is a yes value,
    // while "1" or "sim" are not. "-1" must match exactly.
    return s == u"-1" || s.compare(u"true", Qt::CaseInsensitive) == 0 ||
           s.compare(u"verdadeiro", Qt::CaseInsensitive) == 0;
}

void RemoverContramarcoEArremate(Trabalho& t)
{
    QSet<qint64> semCm, semArr;
    for (const Item& i : std::as_const(t.itens)) {
        if (ehValorSim(i.cm))
            semCm.insert(i.sequencia);
        if (ehValorSim(i.arr))
            semArr.insert(i.sequencia);
    }
    // When no item asks for removal, the lists are not scanned at all.
    if (semCm.isEmpty() && semArr.isEmpty())
        return;
    const auto remover = [&](qint64 seq, const QString& tipo) {
        return (tipo.compare(u"CM", Qt::CaseInsensitive) == 0 && semCm.contains(seq)) ||
               (tipo.compare(u"Arr", Qt::CaseInsensitive) == 0 && semArr.contains(seq));
    };
    t.produtosVendas.removeIf(
        [&](const ProdutoVenda& p) { return p.noCatalogo && remover(p.sequencia, p.cm); });
    t.acessoriosVendas.removeIf(
        [&](const AcessorioVenda& a) { return remover(a.sequencia, a.tipo); });
}

} // namespace calc
