// The record forms against a model of what their user expects stored.
//
// Random sequences of real user actions (move, F8 and grid clicks by mouse
// and keyboard, typing into fields, Gravar, Cancelar, Incluir, Excluir,
// Pesquisar, closing the window, "Acrescer em %", every question answered
// Sim, Não or Cancelar) are driven through the widgets of the customer,
// leftover, profile and accessory forms. After every action the table is
// compared, row by row, with the model; the fields on screen with the record
// the window calls current; and the window's state (insert pending, view)
// with the user's. Fixed seeds; KORVALD_MODELO_ACOES sets the number of
// actions per form family (split over the seeds), KORVALD_MODELO_SEMENTES a
// list of seeds to run instead of the fixed ones. A difference fails with
// the seed, the actions so far and what differs.

#include "catalogue/frmacessorios.h"
#include "catalogue/frmclientes.h"
#include "catalogue/frmperfis.h"
#include "catalogue/frmsobras.h"
#include "db/bancoteste.h"
#include "forms/apoio.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numeros.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;
using forms::FormularioRegistro;

namespace {

// How the model reads and writes a field: Texto and Numero are line edits that get typed into,
// SimNao is a check box shown as "1" or "0", Combo is a combo box whose blank entry is a single
// space, and Opcao is a row of buttons named objeto plus an index, one button per entry of
// valores.
enum class Tipo { Texto, Numero, SimNao, Combo, Opcao };

// A field the user types into: its control, its column and what is typed.
struct Campo {
    // Object name looked up with findChild. For Opcao it is only the prefix of the button names
    // (objeto + "0", objeto + "1", and so on).
    QString objeto;
    // Column in the family's table that lerBanco selects and comparar checks for this field.
    QString coluna;
    Tipo tipo;
    // What digitar picks from at random. An empty entry means clearing the field. For Opcao the
    // index of a value is also the number of its button.
    QStringList valores;
    // When true, digitar upper-cases the typed value before recording it and comparing it with the
    // screen, so the window must show "su-02" as "SU-02".
    bool maiusculas = false;
};

using Linha = QMap<QString, QVariant>; // column -> value as stored
using Tabela = QMap<qint64, Linha>;    // key -> row
using Tela = QMap<QString, QString>;   // control -> text as shown
using Resposta = ui::Resposta;

// What a save does in the model.
struct Gravacao {
    // Recusada leaves the model as it was. Gravada stores row chave and makes it current.
    // Abandonada drops the pending insert, and gravarModelo handles it through abandonar, as a
    // Cancelar would.
    enum Estado { Recusada, Gravada, Abandonada } estado = Recusada;
    // Only meaningful when estado is Gravada.
    qint64 chave = 0;
};

// The answers the user gives: one per kind of question, chosen before each
// action, so a question asked in another order than expected still gets the
// user's answer to it.
class Usuario : public ui::DialogosRoteiro {
public:
    Resposta salvar = Resposta::Sim;  // "Deseja gravar as alterações?"
    Resposta excluir = Resposta::Sim; // the delete question
    Resposta outra = Resposta::Sim;   // any other question
    // Returned by entrada. rodar resets it before each action, and only the Pesquisar action sets
    // it.
    std::optional<QString> pesquisa;

    // Every message is recorded before it is answered, so rodar can fail on any error icon and
    // Excluir can read the text of the first question. The answer depends on the kind of box:
    // Ok-only boxes always get Ok, the save question is matched by its exact text, the delete
    // question by its title, and everything else gets outra.
    Resposta mensagem(const QString& texto, ui::Icone icone, const QString& titulo,
                      ui::Botoes botoes) override
    {
        mensagens.append({texto, icone, titulo, botoes, std::nullopt});
        if (botoes == ui::Botoes::Ok)
            return Resposta::Ok;
        if (texto == u"Deseja gravar as alterações?"_s)
            return salvar;
        if (titulo == u"Exclusão"_s)
            return excluir;
        return outra;
    }
    // The question is recorded, but the answer is pesquisa whatever the question says.
    std::optional<QString> entrada(const QString& pergunta, const QString&, const QString&) override
    {
        perguntas.append(pergunta);
        return pesquisa;
    }
};

// Text a number field is expected to show for a stored value. Null or invalid gives an empty
// field. A whole value under 1e15 prints with no decimals, so 2.0 becomes "2". Any other value
// prints with up to 15 significant digits and then goes through ui::pontoParaVirgula.
QString mostrarNumero(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    const double d = v.toDouble();
    // The 1e15 bound keeps the cast to qint64 well inside its range.
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    return ui::pontoParaVirgula(QString::number(d, 'g', 15));
}

// A stored value in a form comparable across engines.
QString normalizar(const QVariant& v, Tipo t)
{
    // Numbers and check values are rounded to four decimals before comparing. This way float
    // residue, such as that left by the raise in acrescer, compares equal. For example,
    // 2.2500000001 and 2.25 both become "2.25". Null prints as "∅", so it never equals a stored 0.
    if (t == Tipo::Numero || t == Tipo::SimNao) {
        if (!v.isValid() || v.isNull())
            return u"∅"_s;
        const double d = std::round(v.toDouble() * 1e4) / 1e4;
        return QString::number(d, 'g', 15);
    }
    // Text columns compare as strings, and null becomes an empty string, so a null and a "" in the
    // database count as the same.
    return v.isNull() ? QString() : v.toString();
}

// Describes one form under test: its table and key column, the fields a user changes, how to open
// and seed it, and the rules for order, save, delete and search. Execucao applies those rules to
// its Tabela in step with the real window.
struct Familia {
    QString nome;
    QString tabela;
    QString chave;
    QList<Campo> campos;
    // Returns a new window. Execucao owns it and deletes it when it closes or at the end.
    std::function<FormularioRegistro*()> abrir;
    // Inserts rows into the temporary database before Execucao reads the model. With vazia the
    // family's own rows are skipped; sobras still seeds the profiles its saves are checked
    // against.
    std::function<void(bool vazia)> semear;
    // True when row a comes before row b in the window's record set.
    std::function<bool(const Linha&, qint64, const Linha&, qint64)> antes;
    // A save of `tela`: changes `t` and says what happened.
    std::function<Gravacao(Tabela& t, const Tela& tela, bool inclusao, std::optional<qint64> atual,
                           Resposta outra)>
        gravar;
    // Deletes the record `k` (and what goes with it).
    std::function<void(Tabela& t, qint64 k)> excluir;
    // What the delete question must name.
    std::function<QString(const Linha&, qint64)> identidade;
    // Search: the answers a user may type, and the first match.
    std::function<QStringList(const Tabela&)> respostas;
    // True when a row matches a search answer. Pesquisar moves to the first matching key in
    // ordem(), not the lowest key.
    std::function<bool(const Linha&, qint64, const QString&)> corresponde;
    bool excluirSoNosCampos = false; // Excluir refused while the grid is shown
    bool acrescer = false;           // the form has "Acrescer em %"
};

QString sn(bool b)
{
    return b ? u"sim"_s : u"não"_s;
}
// A field holding only spaces counts as empty.
bool preenchido(const QString& s)
{
    return !s.trimmed().isEmpty();
}
// True when ui::lerNumeroBr accepts the text. Blank text is handled by callers through preenchido
// where it is allowed.
bool numero(const QString& s)
{
    return ui::lerNumeroBr(s).has_value();
}
// Key the model expects an insert to get: one more than the largest key, or 1 on an empty table.
// Keys freed by deletes are not reused, so with keys {1, 3} the next is 4.
qint64 proxima(const Tabela& t)
{
    return t.isEmpty() ? 1 : t.lastKey() + 1;
}

// Types `texto` key by key as a keyboard does (accents too, which
// QTest::keyClicks does not take).
void teclar(QWidget* w, const QString& texto)
{
    for (const QChar ch : texto) {
        // Key code 0 carries no Qt::Key, so the line edit takes the character from the event's
        // text. That is how accented letters such as "ç" or "ã" get through.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent solta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &solta);
    }
}

// ---- the families ----

Familia clientes()
{
    Familia f;
    f.nome = u"clientes"_s;
    f.tabela = u"clientes"_s;
    f.chave = u"sequencia cliente"_s;
    // One list serves both phone and fax. Its empty entry lets a save be refused for a missing
    // phone.
    const QStringList telefones{u"(11) 5555-0000"_s, u"(19) 99876-5432"_s, u""_s,
                                u"(19) 3232-1234 ramal 21"_s};
    f.campos = {
        {u"txtEmpresa"_s,
         u"empresa cliente"_s,
         Tipo::Texto,
         {u"Vidraçaria Norte"_s, u"Box & Cia"_s, u""_s, u"Esquadrias D'Ávila"_s}},
        {u"txtNome"_s,
         u"nome cliente"_s,
         Tipo::Texto,
         {u"Ana Souza"_s, u"marcos Lima"_s, u""_s, u"João"_s}},
        {u"txtTelefone"_s, u"telefone cliente"_s, Tipo::Texto, telefones},
        {u"txtFAX"_s, u"fax cliente"_s, Tipo::Texto, telefones},
        {u"txtCidade"_s, u"cidade cliente"_s, Tipo::Texto, {u"Campinas"_s, u"Niterói"_s, u""_s}},
    };
    f.abrir = [] { return new catalogue::frmClientes; };
    f.semear = [](bool vazia) {
        if (vazia)
            return;
        // Three customers with keys 1 to 3; the third has no company and only a name and phone.
        apoio::cliente(1, u"Ana Souza"_s, u"Vidraçaria Norte"_s);
        apoio::cliente(2, u"marcos Lima"_s, u"Box & Cia"_s);
        apoio::cliente(3, u"Maria Silva"_s, u""_s, u"(19) 99876-5432"_s);
    };
    // Customers are shown in key order.
    f.antes = [](const Linha&, qint64 a, const Linha&, qint64 b) { return a < b; };
    f.gravar = [](Tabela& t, const Tela& tela, bool inclusao, std::optional<qint64> atual,
                  Resposta) {
        // A private customer has no company: the name serves.
        const bool nome = preenchido(tela[u"txtNome"_s]);
        // The phone is always required. An insert needs a name, while an edit is accepted with
        // either a name or a company. So clearing the name of customer 3, which has no company, is
        // refused, but clearing it on customer 1 is not.
        if (!preenchido(tela[u"txtTelefone"_s]) ||
            (inclusao ? !nome : !nome && !preenchido(tela[u"txtEmpresa"_s])))
            return Gravacao{};
        // An edit overwrites the current row in place, and an insert takes the next key.
        const qint64 k = inclusao ? proxima(t) : *atual;
        Linha& l = t[k];
        l[u"empresa cliente"_s] = tela[u"txtEmpresa"_s];
        l[u"nome cliente"_s] = tela[u"txtNome"_s];
        l[u"telefone cliente"_s] = tela[u"txtTelefone"_s];
        l[u"fax cliente"_s] = tela[u"txtFAX"_s];
        l[u"cidade cliente"_s] = tela[u"txtCidade"_s];
        return Gravacao{Gravacao::Gravada, k};
    };
    f.excluir = [](Tabela& t, qint64 k) { t.remove(k); };
    f.identidade = [](const Linha&, qint64 k) -> QString {
        return u"código "_s + QString::number(k) + u"?"_s;
    };
    // The answers are two that normally match nothing ("99" matches only a key 99), plus every key
    // and the first two letters of every name.
    f.respostas = [](const Tabela& t) {
        QStringList r{u"Zé Ninguém"_s, u"99"_s};
        for (auto it = t.cbegin(); it != t.cend(); ++it) {
            r << QString::number(it.key());
            r << it->value(u"nome cliente"_s).toString().left(2);
        }
        return r;
    };
    // An answer that parses as an integer after trimming matches only by key, never by name.
    // Anything else is a case-insensitive prefix of the name. With the seeded rows, "ma" matches
    // keys 2 and 3, and Pesquisar moves to 2, the first in order.
    f.corresponde = [](const Linha& l, qint64 k, const QString& r) {
        bool ok = false;
        const qint64 n = r.trimmed().toLongLong(&ok);
        if (ok)
            return n == k;
        return l.value(u"nome cliente"_s).toString().startsWith(r, Qt::CaseInsensitive);
    };
    return f;
}

// Profile codes that sobras seeds into the perfil table. A leftover is accepted only for one of
// these codes.
const QStringList kPerfisCadastrados{u"SU-01"_s, u"SU-02"_s, u"TB-10"_s};

Familia sobras()
{
    Familia f;
    f.nome = u"sobras"_s;
    f.tabela = u"sobras"_s;
    f.chave = u"sequencia sobras"_s;
    // "su-02" checks that lower case is upper-cased, and "XX-99" is a code with no profile, so a
    // save with it must be refused.
    f.campos = {
        {u"txtPerfil"_s,
         u"perfil sobras"_s,
         Tipo::Texto,
         {u"SU-01"_s, u"su-02"_s, u"TB-10"_s, u"XX-99"_s, u""_s},
         true},
        {u"txtMedida"_s,
         u"medida sobra"_s,
         Tipo::Numero,
         {u"1,25"_s, u"0,8"_s, u"2"_s, u"0"_s, u"abc"_s, u""_s}},
        {u"txtQtde"_s, u"Qtde sobras"_s, Tipo::Numero, {u"1"_s, u"3"_s, u"0"_s, u""_s}},
        {u"chkUsar"_s, u"usado"_s, Tipo::SimNao, {}},
    };
    f.abrir = [] { return new catalogue::frmSobras; };
    f.semear = [](bool vazia) {
        // The profiles are inserted even for an empty run, because the save rule below needs them
        // to exist.
        qint64 k = 1;
        for (const QString& p : kPerfisCadastrados)
            apoio::inserir(u"perfil"_s, {{u"codigo perfil"_s, k++},
                                         {u"perfil"_s, p},
                                         {u"grama"_s, 1.0},
                                         {u"medida"_s, 6.0},
                                         {u"especie"_s, u"SOL"_s}});
        if (vazia)
            return;
        // Three leftovers with keys 1 to 3; two of them share profile SU-01.
        const std::tuple<const char16_t*, double, double> linhas[] = {
            {u"SU-01", 1.5, 2}, {u"TB-10", 0.8, 1}, {u"SU-01", 2.25, 4}};
        qint64 s = 1;
        for (const auto& [p, m, q] : linhas)
            apoio::inserir(u"sobras"_s, {{u"sequencia sobras"_s, s++},
                                         {u"perfil sobras"_s, QString::fromUtf16(p)},
                                         {u"medida sobra"_s, m},
                                         {u"Qtde sobras"_s, q},
                                         {u"usado"_s, 0}});
    };
    f.antes = [](const Linha&, qint64 a, const Linha&, qint64 b) { return a < b; };
    f.gravar = [](Tabela& t, const Tela& tela, bool inclusao, std::optional<qint64> atual,
                  Resposta) {
        // The profile is trimmed and upper-cased, then must be one of the registered codes.
        // Measure and quantity must parse and be above zero. For example "su-02" is accepted as
        // SU-02, while quantity "0" or measure "abc" makes the save Recusada.
        const QString perfil = tela[u"txtPerfil"_s].trimmed().toUpper();
        const auto medida = ui::lerNumeroBr(tela[u"txtMedida"_s]);
        const auto qtde = ui::lerNumeroBr(tela[u"txtQtde"_s]);
        if (!kPerfisCadastrados.contains(perfil) || !medida || *medida <= 0 || !qtde || *qtde <= 0)
            return Gravacao{};
        const qint64 k = inclusao ? proxima(t) : *atual;
        Linha& l = t[k];
        // The stored profile is upper-cased but, unlike the check above, not trimmed.
        l[u"perfil sobras"_s] = tela[u"txtPerfil"_s].toUpper();
        l[u"medida sobra"_s] = *medida;
        l[u"Qtde sobras"_s] = *qtde;
        // A checked box is stored as -1 and an unchecked one as 0. mostrar shows any nonzero value
        // as "1".
        l[u"usado"_s] = tela[u"chkUsar"_s] == u"1"_s ? -1 : 0;
        return Gravacao{Gravacao::Gravada, k};
    };
    f.excluir = [](Tabela& t, qint64 k) { t.remove(k); };
    // The delete question for leftovers names the profile, for example it must end in "perfil
    // SU-01?".
    f.identidade = [](const Linha& l, qint64) -> QString {
        return u"perfil "_s + l.value(u"perfil sobras"_s).toString() + u"?"_s;
    };
    // A fixed list of answers: "tb-10" tests case, and "ZZ-00" matches nothing, so the record
    // stays put.
    f.respostas = [](const Tabela&) {
        return QStringList{u"SU-01"_s, u"tb-10"_s, u"SU-02"_s, u"ZZ-00"_s};
    };
    // An exact code match, ignoring case and the spaces around the answer.
    f.corresponde = [](const Linha& l, qint64, const QString& r) {
        return l.value(u"perfil sobras"_s).toString().compare(r.trimmed(), Qt::CaseInsensitive) ==
               0;
    };
    return f;
}

Familia perfis()
{
    Familia f;
    f.nome = u"perfis"_s;
    f.tabela = u"perfil"_s;
    f.chave = u"codigo perfil"_s;
    f.campos = {
        {u"txtPerfil"_s,
         u"perfil"_s,
         Tipo::Texto,
         {u"SU-01"_s, u"TB-10"_s, u"nv-05"_s, u""_s},
         true},
        {u"cboEspecie"_s, u"especie"_s, Tipo::Combo, {u"SOL"_s, u"TUB"_s, u" "_s}},
        {u"txtGrama"_s, u"grama"_s, Tipo::Numero, {u"1,5"_s, u"0,8"_s, u""_s, u"x"_s}},
        {u"txtmedida"_s, u"medida"_s, Tipo::Numero, {u"6"_s, u"3"_s, u"6,5"_s, u""_s}},
        {u"txtAntigo"_s, u"perfilantigo"_s, Tipo::Texto, {u""_s, u"PERFIL U"_s}, true},
        {u"txtQtde"_s, u"qtatual"_s, Tipo::Numero, {u"2"_s, u""_s, u"10"_s}},
        {u"txtprcmtbarra"_s, u"peso"_s, Tipo::Numero, {u""_s, u"12,5"_s, u"3"_s}},
    };
    f.abrir = [] { return new catalogue::frmPerfis; };
    f.semear = [](bool vazia) {
        if (vazia)
            return;
        // Three rows: two share code SU-01, with measures 6 and 3, and one is TB-10.
        const std::tuple<qint64, const char16_t*, double, double> linhas[] = {
            {1, u"SU-01", 6, 4}, {2, u"SU-01", 3, 1}, {3, u"TB-10", 6, 2}};
        for (const auto& [k, p, m, q] : linhas)
            apoio::inserir(u"perfil"_s, {{u"codigo perfil"_s, k},
                                         {u"perfil"_s, QString::fromUtf16(p)},
                                         {u"grama"_s, 1.25},
                                         {u"peso"_s, 10.0},
                                         {u"perfilantigo"_s, QString::fromUtf16(p)},
                                         {u"especie"_s, u"SOL"_s},
                                         {u"medida"_s, m},
                                         {u"qtatual"_s, q}});
    };
    // Order is by code, ignoring case, then by key. A new "NV-05" inserted as key 4 therefore
    // sorts before both SU-01 rows and becomes index 0.
    f.antes = [](const Linha& a, qint64 ka, const Linha& b, qint64 kb) {
        const int c = a.value(u"perfil"_s)
                          .toString()
                          .compare(b.value(u"perfil"_s).toString(), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : ka < kb;
    };
    f.gravar = [](Tabela& t, const Tela& tela, bool inclusao, std::optional<qint64> atual,
                  Resposta outra) {
        const QString codigo = tela[u"txtPerfil"_s].trimmed().toUpper();
        const QString qtdeTexto = tela[u"txtQtde"_s];
        const QString preco = tela[u"txtprcmtbarra"_s];
        // A save needs a code, a grama and a measure that parse, and a species that is not blank.
        // A species of " " trims to empty and is refused. Quantity and price may be blank, but if
        // filled they must parse.
        if (codigo.isEmpty() || !numero(tela[u"txtGrama"_s]) ||
            !preenchido(tela[u"cboEspecie"_s]) || !numero(tela[u"txtmedida"_s]) ||
            (preenchido(qtdeTexto) && !numero(qtdeTexto)) || (preenchido(preco) && !numero(preco)))
            return Gravacao{};
        const double medida = *ui::lerNumeroBr(tela[u"txtmedida"_s]);
        const double qtde = ui::lerNumeroBr(qtdeTexto).value_or(0);
        // Keys of every row with the same code, ignoring case. The descriptive columns are
        // rewritten on all of them.
        QList<qint64> doCodigo;
        for (auto it = t.cbegin(); it != t.cend(); ++it)
            if (it->value(u"perfil"_s).toString().compare(codigo, Qt::CaseInsensitive) == 0)
                doCodigo << it.key();
        // What describes the profile belongs to every row of its code.
        auto descrever = [&](Linha& l) {
            l[u"grama"_s] = *ui::lerNumeroBr(tela[u"txtGrama"_s]);
            l[u"peso"_s] = ui::lerNumeroBr(preco).value_or(0);
            l[u"perfilantigo"_s] =
                preenchido(tela[u"txtAntigo"_s]) ? tela[u"txtAntigo"_s].toUpper() : codigo;
            l[u"especie"_s] = tela[u"cboEspecie"_s];
        };
        qint64 k = 0;
        if (!inclusao) {
            // An edit never moves the row to another code.
            if (t.value(*atual)
                    .value(u"perfil"_s)
                    .toString()
                    .compare(codigo, Qt::CaseInsensitive) != 0)
                return Gravacao{};
            k = *atual;
            // Measure and stock are per row, so an edit changes them only on the current row.
            t[k][u"medida"_s] = medida;
            t[k][u"qtatual"_s] = qtde;
        } else {
            // An insert looks for an existing row with the same code and measure. If several
            // match, the last key found wins.
            for (qint64 c : std::as_const(doCodigo))
                if (t.value(c).value(u"medida"_s).toDouble() == medida)
                    k = c;
            if (k != 0) {
                // That row exists, so the window asks another question, answered by outra. With
                // Sim the stock is added: inserting SU-01, measure 6, quantity 2 over seeded row 1
                // (stock 4) leaves row 1 at 6 and current. Any other answer abandons the insert.
                if (outra != Resposta::Sim)
                    return Gravacao{Gravacao::Abandonada, 0};
                t[k][u"qtatual"_s] = t[k].value(u"qtatual"_s).toDouble() + qtde;
            } else {
                k = proxima(t);
                Linha& l = t[k];
                l[u"perfil"_s] = codigo;
                l[u"medida"_s] = medida;
                l[u"qtatual"_s] = qtde;
                // Added so the descrever loop below also fills the new row.
                doCodigo << k;
            }
        }
        for (qint64 c : std::as_const(doCodigo))
            descrever(t[c]);
        descrever(t[k]);
        return Gravacao{Gravacao::Gravada, k};
    };
    f.excluir = [](Tabela& t, qint64 k) {
        // Deleting a profile removes every row with its code, ignoring case. Deleting row 1 of the
        // seed also removes row 2.
        const QString codigo = t.value(k).value(u"perfil"_s).toString();
        for (auto it = t.begin(); it != t.end();)
            it = it->value(u"perfil"_s).toString().compare(codigo, Qt::CaseInsensitive) == 0
                     ? t.erase(it)
                     : std::next(it);
    };
    f.identidade = [](const Linha& l, qint64) -> QString {
        return u"perfil "_s + l.value(u"perfil"_s).toString() + u"?"_s;
    };
    f.respostas = [](const Tabela&) {
        return QStringList{u"SU-01"_s, u"tb-10"_s, u"NV-05"_s, u"ZZ-00"_s};
    };
    f.corresponde = [](const Linha& l, qint64, const QString& r) {
        return l.value(u"perfil"_s).toString().compare(r.trimmed(), Qt::CaseInsensitive) == 0;
    };
    f.excluirSoNosCampos = true;
    return f;
}

Familia acessorios()
{
    Familia f;
    f.nome = u"acessorios"_s;
    f.tabela = u"acessorios"_s;
    f.chave = u"código acessorio"_s;
    // The supplier's values come from the form class itself, and button optMarcaN stands for value
    // N.
    f.campos = {
        {u"txtAlcan"_s, u"alcan"_s, Tipo::Texto, {u"K-100"_s, u"K-200"_s, u""_s, u"k-300"_s}},
        {u"txtDescricao"_s, u"descrição"_s, Tipo::Texto, {u"Fechadura"_s, u"Puxador"_s, u""_s}},
        {u"cboUN"_s, u"un/pç/pr/Mt"_s, Tipo::Combo, {u"UN"_s, u"PÇ"_s, u" "_s}},
        {u"cboPC"_s, u"pç/rolo/embg/pr"_s, Tipo::Combo, {u"PÇ"_s, u"ROLO"_s, u" "_s}},
        {u"txtQtd"_s,
         u"quantidade final emb/rolo"_s,
         Tipo::Numero,
         {u"10"_s, u"1"_s, u""_s, u"x"_s}},
        {u"txtPrcCusto"_s, u"precocusto"_s, Tipo::Numero, {u"2"_s, u"12,5"_s, u""_s, u"abc"_s}},
        {u"txtIPI"_s, u"ipi"_s, Tipo::Numero, {u"5"_s, u""_s, u"x"_s}},
        {u"optMarca"_s, u"marca"_s, Tipo::Opcao, catalogue::frmAcessorios::valoresMarca()},
    };
    f.abrir = [] { return new catalogue::frmAcessorios; };
    f.semear = [](bool vazia) {
        if (vazia)
            return;
        // Three accessories with keys 1 to 3 and costs 2.0, 7.5 and 0.4, which acrescer raises.
        const std::tuple<qint64, const char16_t*, double> linhas[] = {
            {1, u"K-100", 2.0}, {2, u"K-150", 7.5}, {3, u"K-200", 0.4}};
        for (const auto& [k, a, p] : linhas)
            apoio::inserir(u"acessorios"_s, {{u"código acessorio"_s, k},
                                             {u"alcan"_s, QString::fromUtf16(a)},
                                             {u"descrição"_s, u"Puxador"_s},
                                             {u"un/pç/pr/Mt"_s, u"UN"_s},
                                             {u"pç/rolo/embg/pr"_s, u"PÇ"_s},
                                             {u"quantidade final emb/rolo"_s, 1},
                                             {u"precocusto"_s, p},
                                             {u"ipi"_s, 5},
                                             {u"marca"_s, u"Alcan"_s}});
    };
    f.antes = [](const Linha&, qint64 a, const Linha&, qint64 b) { return a < b; };
    f.gravar = [](Tabela& t, const Tela& tela, bool inclusao, std::optional<qint64> atual,
                  Resposta) {
        const QString preco = tela[u"txtPrcCusto"_s];
        const QString ipi = tela[u"txtIPI"_s];
        // The code is required only on insert. Description and both combos must be filled, and the
        // quantity must parse. Cost and IPI may be blank, which stores 0, but if filled they must
        // parse.
        if ((inclusao && !preenchido(tela[u"txtAlcan"_s])) ||
            !preenchido(tela[u"txtDescricao"_s]) || !preenchido(tela[u"cboUN"_s]) ||
            !preenchido(tela[u"cboPC"_s]) || !numero(tela[u"txtQtd"_s]) ||
            (preenchido(preco) && !numero(preco)) || (preenchido(ipi) && !numero(ipi)))
            return Gravacao{};
        const qint64 k = inclusao ? proxima(t) : *atual;
        Linha& l = t[k];
        l[u"alcan"_s] = tela[u"txtAlcan"_s];
        l[u"descrição"_s] = tela[u"txtDescricao"_s];
        l[u"un/pç/pr/Mt"_s] = tela[u"cboUN"_s];
        l[u"pç/rolo/embg/pr"_s] = tela[u"cboPC"_s];
        l[u"quantidade final emb/rolo"_s] = *ui::lerNumeroBr(tela[u"txtQtd"_s]);
        l[u"precocusto"_s] = ui::lerNumeroBr(preco).value_or(0);
        l[u"ipi"_s] = ui::lerNumeroBr(ipi).value_or(0);
        // One supplier for the whole catalogue.
        for (Linha& x : t)
            x[u"marca"_s] = tela[u"optMarca"_s];
        return Gravacao{Gravacao::Gravada, k};
    };
    f.excluir = [](Tabela& t, qint64 k) { t.remove(k); };
    // The delete question names the code typed in alcan, not the key.
    f.identidade = [](const Linha& l, qint64) -> QString {
        return u"código "_s + l.value(u"alcan"_s).toString() + u"?"_s;
    };
    f.respostas = [](const Tabela&) {
        return QStringList{u"K-100"_s, u"k-200"_s, u"K-300"_s, u"ZZZ"_s};
    };
    f.corresponde = [](const Linha& l, qint64, const QString& r) {
        return l.value(u"alcan"_s).toString().compare(r.trimmed(), Qt::CaseInsensitive) == 0;
    };
    f.acrescer = true;
    return f;
}

// ---- one run: a family, a seed, a number of actions ----

class Execucao {
public:
    // The database is seeded first and the model is read back from it, so both start equal; only
    // then does the window open. rnd_ is seeded with the seed, so a seed always replays the same
    // actions.
    Execucao(Familia familia, quint32 semente, bool vazia)
        : f_(std::move(familia)), semente_(semente), rnd_(semente)
    {
        f_.semear(vazia);
        modelo_ = lerBanco();
        abrir();
    }
    // The window belongs to the run.
    ~Execucao() { delete form_; }

    // Runs `n` actions; the first difference, or empty.
    QString rodar(int n)
    {
        // Each action gets fresh answers and a cleared message list, then runs, then comparar
        // checks it, and finally any error-icon message fails the run. Every sortear call consumes
        // the generator, so adding or removing a draw changes every later action of a seed.
        for (int i = 0; i < n; ++i) {
            usuario_.limpar();
            usuario_.salvar = sortear({Resposta::Sim, Resposta::Nao, Resposta::Cancelar});
            usuario_.excluir = sortear({Resposta::Sim, Resposta::Nao});
            usuario_.outra = sortear({Resposta::Sim, Resposta::Nao});
            usuario_.pesquisa.reset();
            QString d = acao();
            if (d.isEmpty())
                d = comparar();
            if (d.isEmpty())
                for (const auto& m : std::as_const(usuario_.mensagens))
                    if (m.icone == ui::Icone::Erro)
                        d = u"mensagem de erro: "_s + m.texto;
            // familia splits this report at "\ndiferença: " to build its short failure line, so
            // that label must stay as it is.
            if (!d.isEmpty())
                return u"semente %1, ação %2 de %3\nações:\n  %4\ndiferença: %5\nmensagens: %6"_s
                    .arg(semente_)
                    .arg(i + 1)
                    .arg(n)
                    .arg(acoes_.join(u"\n  "_s), d, usuario_.textos().join(u" | "_s));
        }
        return {};
    }

private:
    // Picks one of the listed values uniformly.
    template <class T> T sortear(std::initializer_list<T> l)
    {
        return *(l.begin() + rnd_.bounded(int(l.size())));
    }
    int sortear(int n) { return int(rnd_.bounded(n)); }
    static QString nomeResposta(Resposta r)
    {
        switch (r) {
        case Resposta::Sim:
            return u"Sim"_s;
        case Resposta::Nao:
            return u"Não"_s;
        case Resposta::Cancelar:
            return u"Cancelar"_s;
        case Resposta::Ok:
            break;
        }
        return u"Ok"_s;
    }

    // Opens a new window and resets the view the user expects: the fields shown, no insert, no
    // pending edits, and the first record in order current, or none. anterior_ and marcaAoIncluir_
    // are kept.
    void abrir()
    {
        form_ = f_.abrir();
        form_->resize(1100, 900);
        form_->show();
        grade_ = false;
        inclusao_ = false;
        edicao_.clear();
        digitado_.clear();
        const QList<qint64> o = ordem();
        atual_ = o.isEmpty() ? std::nullopt : std::optional(o.first());
    }

    // Selects the key followed by each field's column, so query column i + 1 holds field i. A
    // failed query aborts the whole test with the query text.
    Tabela lerBanco() const
    {
        QStringList cols{db::id(f_.chave)};
        for (const Campo& c : f_.campos)
            cols << db::id(c.coluna);
        QSqlQuery q(db::ConexaoBanco::banco());
        if (!q.exec(u"SELECT "_s + cols.join(u", "_s) + u" FROM "_s + db::id(f_.tabela)))
            qFatal("harness: %s", qPrintable(q.lastQuery()));
        Tabela t;
        while (q.next()) {
            Linha l;
            for (int i = 0; i < f_.campos.size(); ++i)
                l[f_.campos.at(i).coluna] = q.value(i + 1);
            t[q.value(0).toLongLong()] = l;
        }
        return t;
    }

    // Keys sorted by the family's rule. QMap keys come out ascending, and the stable sort keeps
    // that order for rows the rule ties.
    QList<qint64> ordem() const
    {
        QList<qint64> k = modelo_.keys();
        std::stable_sort(k.begin(), k.end(), [this](qint64 a, qint64 b) {
            return f_.antes(modelo_.value(a), a, modelo_.value(b), b);
        });
        return k;
    }

    // What the field shows for a stored value.
    static QString mostrar(const Campo& c, const QVariant& v)
    {
        switch (c.tipo) {
        case Tipo::Numero:
            return mostrarNumero(v);
        case Tipo::SimNao:
            return !v.isNull() && v.toDouble() != 0 ? u"1"_s : u"0"_s;
        case Tipo::Combo:
            return v.isNull() || v.toString().isEmpty() ? u" "_s : v.toString();
        case Tipo::Texto:
        case Tipo::Opcao:
            break;
        }
        return v.isNull() ? QString() : v.toString();
    }
    // What a field shows right after Incluir, before any typing: blank, an unchecked box, the
    // blank combo entry, or the supplier captured when Incluir ran.
    QString padrao(const Campo& c) const
    {
        switch (c.tipo) {
        case Tipo::SimNao:
            return u"0"_s;
        case Tipo::Combo:
            return u" "_s;
        case Tipo::Opcao:
            return marcaAoIncluir_;
        default:
            return {};
        }
    }

    // For Opcao the first button stands for the group, and it may be null. Any other missing
    // control aborts the test.
    QWidget* controle(const Campo& c) const
    {
        if (c.tipo == Tipo::Opcao)
            return form_->findChild<QWidget*>(c.objeto + u"0"_s);
        auto* w = form_->findChild<QWidget*>(c.objeto);
        if (!w)
            qFatal("harness: control %s missing", qPrintable(c.objeto));
        return w;
    }
    // An Opcao group reads as the value of its first checked button, or empty if none is checked.
    // Other controls read by widget type: text, "1"/"0", or the combo's current text.
    QString lerTela(const Campo& c) const
    {
        if (c.tipo == Tipo::Opcao) {
            for (int i = 0; i < c.valores.size(); ++i)
                if (auto* b = form_->findChild<QAbstractButton*>(c.objeto + QString::number(i));
                    b && b->isChecked())
                    return c.valores.at(i);
            return {};
        }
        QWidget* w = controle(c);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        if (auto* k = qobject_cast<QCheckBox*>(w))
            return k->isChecked() ? u"1"_s : u"0"_s;
        if (auto* b = qobject_cast<QComboBox*>(w))
            return b->currentText();
        return {};
    }

    // The fields as the user expects to see them.
    Tela telaEsperada() const
    {
        Tela t;
        for (const Campo& c : f_.campos) {
            if (inclusao_)
                t[c.objeto] = digitado_.value(c.objeto, padrao(c));
            else
                t[c.objeto] = edicao_.value(
                    c.objeto,
                    atual_ ? mostrar(c, modelo_.value(*atual_).value(c.coluna)) : QString());
        }
        return t;
    }

    // The model's save of what the user sees; true when it stored.
    bool gravarModelo()
    {
        // Saves what the user sees, not what the widgets hold, so a field the window failed to
        // take shows up as a difference in comparar. outra answers any question the save asks.
        const Gravacao g = f_.gravar(modelo_, telaEsperada(), inclusao_, atual_, usuario_.outra);
        switch (g.estado) {
        case Gravacao::Recusada:
            return false;
        case Gravacao::Gravada:
            inclusao_ = false;
            digitado_.clear();
            edicao_.clear();
            atual_ = g.chave;
            return true;
        case Gravacao::Abandonada:
            abandonar();
            return false;
        }
        return false;
    }
    // Leaves the insert and goes back to the record that was current before Incluir if it still
    // exists, otherwise to the last in order.
    void abandonar()
    {
        inclusao_ = false;
        digitado_.clear();
        const QList<qint64> o = ordem();
        if (anterior_ && modelo_.contains(*anterior_))
            atual_ = anterior_;
        else
            atual_ = o.isEmpty() ? std::nullopt : std::optional(o.last());
    }
    // "Deseja gravar as alterações?" before leaving edited fields; true when
    // the user may go on.
    bool confirmar()
    {
        if (inclusao_ || edicao_.isEmpty())
            return true;
        switch (usuario_.salvar) {
        case Resposta::Sim:
            return gravarModelo();
        case Resposta::Nao:
            edicao_.clear();
            return true;
        default:
            return false;
        }
    }

    // The destination is clamped into range, so -1 means the first row and 1 << 20 the last. With
    // an empty model nothing moves.
    void mover(int destino)
    {
        const QList<qint64> o = ordem();
        if (o.isEmpty())
            return;
        atual_ = o.at(std::clamp(destino, 0, int(o.size()) - 1));
    }
    // Position of the current record in ordem(), or -1 when there is none.
    int indiceAtual() const { return atual_ ? int(ordem().indexOf(*atual_)) : -1; }

    // One random action: run it on the window and in the model. Returns a
    // difference found while doing it.
    QString acao()
    {
        enum {
            Primeiro,
            Anterior,
            Proximo,
            Ultimo,
            Alternar,
            CliqueGrade,
            TeclaGrade,
            Digitar,
            Gravar,
            Cancelar,
            Incluir,
            Excluir,
            Pesquisar,
            Fechar,
            Acrescer,
            Total
        };
        // Weights in enum order, summing to 72. Digitar has 24 of them, so about one action in
        // three is typing.
        static const int pesos[Total] = {2, 2, 3, 2, 4, 5, 4, 24, 8, 3, 5, 3, 3, 2, 2};
        int soma = 0;
        for (int p : pesos)
            soma += p;
        int r = sortear(soma);
        int a = 0;
        // Walks the weights until r falls inside one. For r = 10, taking off 2, 2, 3 and 2 leaves
        // 1, which is below Alternar's 4, so the action is Alternar.
        while (r >= pesos[a])
            r -= pesos[a++];
        // Forms without the raise type instead, which gives Digitar 26 of the 72 there.
        if (a == Acrescer && !f_.acrescer)
            a = Digitar;
        // The answers drawn for this action are logged with it, so a failure report shows what the
        // user replied.
        const QString respostas = u" [gravar? "_s + nomeResposta(usuario_.salvar) +
                                  u", excluir? "_s + nomeResposta(usuario_.excluir) +
                                  u", outra? "_s + nomeResposta(usuario_.outra) + u"]"_s;

        switch (a) {
        case Primeiro:
        case Anterior:
        case Proximo:
        case Ultimo: {
            // These are method names passed to invokeMethod, indexed by the action's enum value
            // from 0 to 3.
            static const char* nomes[] = {"Primeiro", "Anterior", "Proximo", "ultimo"};
            acoes_ << QString::fromLatin1(nomes[a]) + respostas;
            // The window acts first and the model follows. The model moves only outside an insert,
            // with rows present, and once confirmar lets the user leave.
            QMetaObject::invokeMethod(form_, nomes[a]);
            if (inclusao_ || modelo_.isEmpty() || !confirmar())
                break;
            const int i = indiceAtual();
            // Primeiro goes to 0, Anterior and Proximo step one from the current index, and Ultimo
            // asks for a huge index that mover clamps to the last row.
            mover(a == Primeiro ? 0 : a == Anterior ? i - 1 : a == Proximo ? i + 1 : 1 << 20);
            break;
        }
        case Alternar:
            acoes_ << u"Alternar (F8)"_s + respostas;
            // The model switches between fields and grid only outside an insert and when confirmar
            // allows it.
            form_->Alternar();
            if (inclusao_ || !confirmar())
                break;
            grade_ = !grade_;
            break;
        case CliqueGrade: {
            if (!grade_ || modelo_.isEmpty())
                return acaoNula();
            QTableView* g = form_->grade();
            // Grid row n is taken to be the nth key of ordem(), so mover(linha) picks the record
            // the click should select.
            const int linha = sortear(int(modelo_.size()));
            acoes_ << u"clique na linha %1 da grade"_s.arg(linha + 1);
            const QModelIndex i = g->model()->index(linha, 1);
            g->scrollTo(i);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
            mover(linha);
            break;
        }
        case TeclaGrade: {
            if (!grade_ || modelo_.isEmpty())
                return acaoNula();
            QTableView* g = form_->grade();
            g->setFocus();
            const int i = indiceAtual();
            // Each key has a model counterpart: down and up step one, and Ctrl+Home and Ctrl+End
            // go to the ends, clamped by mover.
            switch (sortear(4)) {
            case 0:
                acoes_ << u"seta para baixo na grade"_s;
                QTest::keyClick(g, Qt::Key_Down);
                mover(i + 1);
                break;
            case 1:
                acoes_ << u"seta para cima na grade"_s;
                QTest::keyClick(g, Qt::Key_Up);
                mover(i - 1);
                break;
            case 2:
                acoes_ << u"Ctrl+Home na grade"_s;
                QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
                mover(0);
                break;
            default:
                acoes_ << u"Ctrl+End na grade"_s;
                QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
                mover(1 << 20);
                break;
            }
            break;
        }
        case Digitar:
            return digitar();
        case Gravar: {
            acoes_ << u"Gravar (Ctrl+S)"_s + respostas;
            const bool gravou = form_->Gravar();
            bool esperado = false;
            // With no insert and no current record, a save is expected to be refused without
            // touching the model.
            if (inclusao_ || atual_) {
                esperado = gravarModelo();
            }
            if (gravou != esperado)
                return u"Gravar devolveu %1, esperado %2"_s.arg(sn(gravou), sn(esperado));
            // A refused save must always tell the user why.
            if (!gravou && usuario_.mensagens.isEmpty())
                return u"Gravar não gravou e não disse por quê"_s;
            break;
        }
        case Cancelar:
            acoes_ << u"Cancelar"_s;
            form_->Cancelar();
            // Outside an insert the model changes nothing, and pending edits stay pending.
            if (inclusao_)
                abandonar();
            break;
        case Incluir: {
            acoes_ << u"Incluir"_s + respostas;
            // The supplier on screen is read before the window handles Incluir.
            const QString naTela = marcaNaTela();
            form_->Incluir();
            // Incluir starts nothing when the grid is shown, during an insert, or when confirmar
            // stops it.
            if (grade_ || inclusao_ || !confirmar())
                break;
            // The catalogue's supplier as shown (changes refused are gone).
            marcaAoIncluir_ = naTela;
            // With a current record, the expected supplier is the model's, taken after confirmar
            // saved or dropped the edits. That overrides what was on screen.
            for (const Campo& c : f_.campos)
                if (c.tipo == Tipo::Opcao && atual_)
                    marcaAoIncluir_ = telaEsperada().value(c.objeto);
            // Remembered so that Cancelar or an abandoned save returns to it.
            anterior_ = atual_;
            inclusao_ = true;
            digitado_.clear();
            break;
        }
        case Excluir: {
            acoes_ << u"Excluir"_s + respostas;
            form_->Excluir();
            // No delete question is expected during an insert, on an empty table, or from the grid
            // of a form whose delete works only on the fields.
            if (inclusao_ || modelo_.isEmpty() || (f_.excluirSoNosCampos && grade_))
                break;
            const QString esperado = f_.identidade(modelo_.value(*atual_), *atual_);
            const auto& ms = usuario_.mensagens;
            // The first message shown must be the delete question, ending with the record's
            // identity.
            if (ms.isEmpty() || !ms.first().texto.endsWith(esperado))
                return u"a pergunta de exclusão devia terminar em \"%1\""_s.arg(esperado);
            if (usuario_.excluir != Resposta::Sim)
                break;
            // After a delete, the first record in order becomes current, and any pending edits are
            // gone with the record.
            f_.excluir(modelo_, *atual_);
            edicao_.clear();
            const QList<qint64> o = ordem();
            atual_ = o.isEmpty() ? std::nullopt : std::optional(o.first());
            break;
        }
        case Pesquisar: {
            // An empty answer is always among the choices; it searches for nothing and leaves the
            // current record alone.
            QStringList rs = f_.respostas(modelo_);
            rs << u""_s;
            const QString resposta = rs.at(sortear(int(rs.size())));
            usuario_.pesquisa = resposta;
            acoes_ << u"Pesquisar \"%1\""_s.arg(resposta) + respostas;
            form_->Pesquisar();
            // The model moves only on a non-blank answer that matches. An answer matching no row
            // also leaves the current record unchanged.
            if (inclusao_ || modelo_.isEmpty() || !confirmar() || resposta.trimmed().isEmpty())
                break;
            for (qint64 k : ordem()) {
                if (f_.corresponde(modelo_.value(k), k, resposta)) {
                    atual_ = k;
                    break;
                }
            }
            break;
        }
        case Fechar: {
            acoes_ << u"fechar a janela"_s + respostas;
            const bool fechou = form_->close();
            // The window may close only outside an insert and once confirmar lets go. confirmar
            // may save into the model here.
            const bool esperado = !inclusao_ && confirmar();
            if (fechou != esperado)
                return u"fechar: fechou=%1, esperado %2"_s.arg(sn(fechou), sn(esperado));
            if (fechou) {
                // A reopened window is expected to start as a fresh one: first record, fields
                // shown.
                delete form_;
                form_ = nullptr;
                acoes_ << u"abrir a janela"_s;
                abrir();
            }
            break;
        }
        case Acrescer:
            return acrescer(respostas);
        }
        return {};
    }

    QString acaoNula()
    {
        acoes_ << u"(nada)"_s;
        return {};
    }

    QString marcaNaTela() const
    {
        for (const Campo& c : f_.campos)
            if (c.tipo == Tipo::Opcao)
                return lerTela(c);
        return {};
    }

    // Picks a random field and changes it as a user would. From the grid nothing happens. With no
    // record and no insert, the control must refuse input by being disabled, hidden or read-only.
    QString digitar()
    {
        if (grade_)
            return acaoNula();
        const Campo& c = f_.campos.at(sortear(int(f_.campos.size())));
        QWidget* w = controle(c);
        if (!inclusao_ && !atual_) {
            // No record and no insert: nothing to type into.
            acoes_ << u"tentar digitar em %1 sem registro"_s.arg(c.objeto);
            auto* e = qobject_cast<QLineEdit*>(w);
            if (w->isEnabled() && w->isVisibleTo(form_) && (!e || !e->isReadOnly()))
                return u"o campo %1 aceita digitação sem registro atual nem inclusão"_s.arg(
                    c.objeto);
            return {};
        }
        QString valor;
        switch (c.tipo) {
        case Tipo::SimNao: {
            acoes_ << u"clicar em %1"_s.arg(c.objeto);
            static_cast<QAbstractButton*>(w)->click();
            // A click flips whatever the model expected the box to show.
            valor = telaEsperada().value(c.objeto) == u"1"_s ? u"0"_s : u"1"_s;
            break;
        }
        case Tipo::Opcao: {
            const int i = sortear(int(c.valores.size()));
            acoes_ << u"escolher a opção %1 (%2)"_s.arg(i).arg(c.valores.at(i));
            form_->findChild<QAbstractButton*>(c.objeto + QString::number(i))->click();
            valor = c.valores.at(i);
            break;
        }
        case Tipo::Combo: {
            valor = c.valores.at(sortear(int(c.valores.size())));
            acoes_ << u"escolher \"%1\" em %2"_s.arg(valor, c.objeto);
            auto* b = static_cast<QComboBox*>(w);
            // An editable combo gets the text itself; any other selects the entry by text.
            if (b->isEditable())
                b->setEditText(valor);
            else
                b->setCurrentIndex(b->findText(valor));
            break;
        }
        case Tipo::Texto:
        case Tipo::Numero: {
            valor = c.valores.at(sortear(int(c.valores.size())));
            acoes_ << u"digitar \"%1\" em %2"_s.arg(valor, c.objeto);
            auto* e = static_cast<QLineEdit*>(w);
            e->setFocus();
            // Selecting everything first makes typing replace the old text, and Delete clears it
            // for an empty value.
            e->selectAll();
            if (valor.isEmpty())
                QTest::keyClick(e, Qt::Key_Delete);
            else
                teclar(e, valor);
            if (c.maiusculas)
                valor = valor.toUpper();
            break;
        }
        }
        // During an insert the value goes to digitado_, otherwise to edicao_. An edit equal to
        // what is stored is removed again, so typing "Ana Souza" back into customer 1 makes
        // confirmar ask nothing.
        if (inclusao_) {
            digitado_[c.objeto] = valor;
        } else {
            edicao_[c.objeto] = valor;
            // Typing back what is stored is no change.
            if (valor == mostrar(c, modelo_.value(*atual_).value(c.coluna)))
                edicao_.remove(c.objeto);
        }
        // Right after typing, the field must show exactly the value, upper-cased for maiusculas
        // fields.
        const QString visto = lerTela(c);
        if (visto != valor)
            return u"%1 mostra \"%2\" depois de digitado \"%3\""_s.arg(c.objeto, visto, valor);
        return {};
    }

    // Types a percentage into the raise box and clicks its button, then applies the raise to the
    // model when the window is expected to do so.
    QString acrescer(const QString& respostas)
    {
        const QString p = sortear({u"10"_s, u"5,5"_s, u""_s});
        acoes_ << u"Acrescer em % \"%1\""_s.arg(p) + respostas;
        auto* caixa = form_->findChild<QLineEdit*>(u"txtAlterar"_s);
        caixa->setText(p);
        auto* botao = form_->findChild<QAbstractButton*>(u"AlteraP"_s);
        botao->click();
        // Without a record the raise waits for one.
        if (!inclusao_ && !atual_)
            return {};
        // Unsaved fields are saved or dropped before the raise.
        if (inclusao_ || !confirmar())
            return {};
        // The model raises prices only when the user answers Sim to the question and a percentage
        // was typed.
        if (usuario_.outra != Resposta::Sim || p.isEmpty())
            return {};
        // Every row's cost becomes cost * x / 100 + cost, so cost 2.0 with "5,5" becomes 2.11.
        // normalizar's rounding absorbs the float residue.
        const double x = *ui::lerNumeroBr(p);
        for (Linha& l : modelo_) {
            const double preco = l.value(u"precocusto"_s).toDouble();
            l[u"precocusto"_s] = preco * x / 100 + preco;
        }
        // The window closes after the raise.
        if (form_->isVisible())
            return u"a janela não fechou depois de acrescer os preços"_s;
        delete form_;
        form_ = nullptr;
        acoes_ << u"abrir a janela"_s;
        abrir();
        return {};
    }

    // The database, the window's state and its fields against the model.
    QString comparar() const
    {
        const Tabela banco = lerBanco();
        QStringList dif;
        QList<qint64> chaves = banco.keys();
        for (qint64 k : modelo_.keys())
            if (!chaves.contains(k))
                chaves << k;
        std::sort(chaves.begin(), chaves.end());
        for (qint64 k : std::as_const(chaves)) {
            if (!banco.contains(k)) {
                dif << u"linha %1 falta no banco"_s.arg(k);
                continue;
            }
            if (!modelo_.contains(k)) {
                dif << u"linha %1 no banco não esperada"_s.arg(k);
                continue;
            }
            for (const Campo& c : f_.campos) {
                const QString b = normalizar(banco.value(k).value(c.coluna), c.tipo);
                const QString m = normalizar(modelo_.value(k).value(c.coluna), c.tipo);
                if (b != m)
                    dif << u"linha %1, %2: banco \"%3\", esperado \"%4\""_s.arg(k).arg(c.coluna, b,
                                                                                       m);
            }
        }
        if (!dif.isEmpty())
            return dif.join(u"; "_s);
        if (form_->inclusaoPendente() != inclusao_)
            return u"inclusão pendente: janela %1, esperado %2"_s.arg(sn(form_->inclusaoPendente()),
                                                                      sn(inclusao_));
        // fraGrid hidden means the fields are shown, which must match grade_ being false.
        if (form_->fraGrid()->isHidden() == grade_)
            return u"a janela mostra %1"_s.arg(grade_ ? u"os campos, esperada a grade"_s
                                                      : u"a grade, esperados os campos"_s);
        if (!inclusao_) {
            // During an insert there is no stored current record to compare, so the key check is
            // skipped.
            const QVariant k = form_->chaveAtual();
            const QString janela = k.isNull() ? u"nenhum"_s : QString::number(k.toLongLong());
            const QString esperado = atual_ ? QString::number(*atual_) : u"nenhum"_s;
            if (janela != esperado)
                return u"registro atual: janela %1, esperado %2"_s.arg(janela, esperado);
            // With no record and no insert the fields are not compared.
            if (!atual_)
                return {};
        }
        const Tela t = telaEsperada();
        for (const Campo& c : f_.campos) {
            const QString visto = lerTela(c);
            if (visto != t.value(c.objeto))
                return u"%1 mostra \"%2\", esperado \"%3\""_s.arg(c.objeto, visto,
                                                                  t.value(c.objeto));
        }
        return {};
    }

    Familia f_;
    quint32 semente_;
    QRandomGenerator rnd_;
    Usuario usuario_;
    // Members initialise in declaration order, so this is built after usuario_ exists and
    // destroyed before it.
    ui::DialogosNoEscopo escopo_{&usuario_};
    FormularioRegistro* form_ = nullptr;
    Tabela modelo_;
    std::optional<qint64> atual_;
    // Record that was current when Incluir ran.
    std::optional<qint64> anterior_;
    bool inclusao_ = false;
    bool grade_ = false;
    Tela edicao_;   // fields changed on the current record
    Tela digitado_; // fields typed during an insert
    // Supplier an insert is expected to show before the user picks one.
    QString marcaAoIncluir_;
    // Log of every action, printed in a failure report.
    QStringList acoes_;
};

// Total actions per family, 400 unless the variable holds a positive integer.
int acoesPorFamilia()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KORVALD_MODELO_ACOES", &ok);
    return ok && n > 0 ? n : 400;
}

// Seeds come from a comma-separated list, with empty items skipped; an item that is not a number
// becomes 0 through toUInt. The default seeds are 11, 23, 37 and 41.
QList<quint32> sementes()
{
    const QString lista = qEnvironmentVariable("KORVALD_MODELO_SEMENTES");
    QList<quint32> s;
    for (const QString& x : lista.split(u',', Qt::SkipEmptyParts))
        s << x.trimmed().toUInt();
    if (s.isEmpty())
        s = {11, 23, 37, 41};
    return s;
}

} // namespace

class TestModeloFormularios : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One data row per family and seed, named like "perfis/37".
    void familia_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<quint32>("semente");
        const QList<quint32> s = sementes();
        for (const char* n : {"clientes", "sobras", "perfis", "acessorios"})
            for (quint32 x : s)
                QTest::addRow("%s/%u", n, x) << QString::fromLatin1(n) << x;
    }
    void familia()
    {
        QFETCH(QString, nome);
        QFETCH(quint32, semente);
        // Each row gets its own temporary database. The run is declared after it, so the window is
        // deleted before the database goes away.
        db::BancoTemporario banco;
        QVERIFY2(banco.ok(), qPrintable(banco.erro()));
        const Familia f = nome == u"clientes"_s ? clientes()
                          : nome == u"sobras"_s ? sobras()
                          : nome == u"perfis"_s ? perfis()
                                                : acessorios();
        // Actions are split over the seeds, at least one each: the default 400 over 4 seeds gives
        // 100.
        const int n = std::max(1, acoesPorFamilia() / int(sementes().size()));
        // Some seeds start from an empty table.
        Execucao e(f, semente, semente % 4 == 3);
        const QString d = e.rodar(n);
        if (!d.isEmpty()) {
            // The whole report (Qt Test cuts long failure messages).
            std::fputs(qPrintable(u"\n"_s + nome + u": "_s + d + u"\n"_s), stderr);
            // The short failure message keeps only the first line after "diferença: ".
            QFAIL(
                qPrintable(nome + u": "_s + d.section(u"\ndiferença: "_s, 1).section(u'\n', 0, 0)));
        }
    }
};

QTEST_MAIN(TestModeloFormularios)
#include "tst_modelo_formularios.moc"
