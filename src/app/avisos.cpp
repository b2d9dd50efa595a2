/*
 * Serves the message-of-the-day tips. Free functions read the first line of the messages file and
 * a one-line marker file; proximaMensagem picks the marker's number, wraps it to 0 and writes it
 * back. Avisos calls proximaMensagem once on construction and again on each arrow click, so every
 * tip it shows moves the stored number. OpcaoAbertura turns a click into marcada(true) and a
 * double click into marcada(false). Avisos::marcar stores that as the marker's "Nao" or "Iniciar"
 * mark, which mostrarNaAbertura and the option's starting state both read back.
 */
#include "app/avisos.h"

#include "platform/files/atualizacao.h"
#include "platform/files/pastas.h"
#include "platform/ui/dialogos.h"

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStyle>
#include <QToolButton>

namespace app {

QStringList lerMensagens(const QString& arquivo)
{
    QFile f(arquivo);
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    QByteArray linha = f.readLine();
    // Every trailing \n and \r is chopped, so "a;b\r\n" becomes "a;b".
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(linha);
    // One invalid UTF-8 sequence makes the whole line Latin-1; the two are never mixed.
    if (utf8.hasError())
        texto = QString::fromLatin1(linha);
    // A UTF-8 byte order mark decodes to U+FEFF and would otherwise stay glued to the first
    // message.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    QStringList r;
    // Example: " A ; ;B;" gives ["A", "B"], because fields are trimmed and empty ones are skipped.
    const QStringList campos = texto.split(u';');
    for (const QString& c : campos) {
        const QString m = c.trimmed();
        if (!m.isEmpty())
            r << m;
        // The cap counts kept messages, not fields, so empty fields never use up any of the
        // kMaxMensagens places.
        if (r.size() == kMaxMensagens)
            break;
    }
    return r;
}

Marcador lerMarcador(const QString& arquivo)
{
    Marcador m;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return m;
    const QString linha = QString::fromUtf8(f.readLine()).trimmed();
    const QStringList partes = linha.split(u';');
    bool ok = false;
    // A missing, non-numeric or negative number reads as 0: "x;Nao" gives {0, "Nao"} and "-3"
    // gives {0, ""}.
    const int n = partes.value(0).trimmed().toInt(&ok);
    m.proxima = ok && n >= 0 ? n : 0;
    // value(1) is empty when the line has no ';', so "5" leaves the mark empty.
    m.marca = partes.value(1).trimmed();
    return m;
}

bool gravarMarcador(const QString& arquivo, const Marcador& m)
{
    // The folder is made first so that the first write into a data folder that does not exist yet
    // can open.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    // QSaveFile writes to a temporary file and replaces the marker only on commit, so a failed
    // write leaves the old line as it was.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QString linha = QString::number(m.proxima);
    if (!m.marca.isEmpty())
        linha += u';' + m.marca;
    f.write(linha.toUtf8() + "\n");
    return f.commit();
}

QString arquivoMensagens()
{
    // The data folder is searched only when the program folder gives nothing.
    const QString nome = QString::fromUtf16(files::nomes::kMensagem);
    QString p = files::acharArquivo(files::pastaPrograma(), nome);
    if (p.isEmpty())
        p = files::acharArquivo(files::pastaDados(), nome);
    return p;
}

QString proximaMensagem(const QString& mensagens, const QString& marcador)
{
    const QStringList lista = lerMensagens(mensagens);
    if (lista.isEmpty())
        return {};
    Marcador m = lerMarcador(marcador);
    // Example with 3 messages: stored 1 shows index 1 and stores 2; stored 2 shows index 2 and
    // stores 0; stored 7 (the file now shorter) is read as 0, shows index 0 and stores 1.
    const int k = m.proxima < lista.size() ? m.proxima : 0;
    m.proxima = k + 1 < lista.size() ? k + 1 : 0;
    // The mark is written back unchanged; only the number moves.
    gravarMarcador(marcador, m);
    return lista.at(k);
}

bool mostrarNaAbertura()
{
    // "Nao" matches in any letter case. Any other mark, the empty one included, lets the tips open
    // when there are messages.
    if (lerMarcador(files::arquivoMarcador()).marca.compare(u"Nao", Qt::CaseInsensitive) == 0)
        return false;
    return !lerMensagens(arquivoMensagens()).isEmpty();
}

void OpcaoAbertura::mouseReleaseEvent(QMouseEvent* e)
{
    // The base handler runs first and may toggle the button. setChecked(true) after it makes every
    // plain click end checked, so a click never clears the mark.
    QRadioButton::mouseReleaseEvent(e);
    // The release that ends a double click belongs to it: the mark stays off.
    if (soltarDoDuplo_) {
        soltarDoDuplo_ = false;
        return;
    }
    setChecked(true);
    Q_EMIT marcada(true);
}

void OpcaoAbertura::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
    // The flag is set before the release that follows arrives, so that release skips the re-check.
    soltarDoDuplo_ = true;
    setChecked(false);
    Q_EMIT marcada(false);
}

Avisos::Avisos(QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("Avisos"));
    setWindowTitle(QStringLiteral("Mensagem do dia. KORVALD"));
    // Only the minimise and maximise hints are removed; the other flags stay as they were.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setFixedSize(476, 270); // 7140 x 4050 twips

    auto* raiz = new QVBoxLayout(this);
    auto* painel = new QHBoxLayout;
    Text1_ = new QPlainTextEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setReadOnly(true);
    Text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fonte(QStringLiteral("Times New Roman"), 12);
    fonte.setStyleHint(QFont::Serif);
    Text1_->setFont(fonte);
    QPalette p = Text1_->palette();
    p.setColor(QPalette::Text, QColor(0x40, 0x50, 0x80)); // blue-grey
    Text1_->setPalette(p);
    painel->addWidget(Text1_, 1);
    Image5_ = new QToolButton(this);
    Image5_->setObjectName(QStringLiteral("Image5"));
    Image5_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    Image5_->setIconSize(QSize(32, 32));
    Image5_->setAutoRaise(true);
    Image5_->setToolTip(QStringLiteral("Próxima mensagem"));
    // Each arrow click reads both files again and advances the stored number.
    connect(Image5_, &QToolButton::clicked, this, &Avisos::ProximaMensagem);
    painel->addWidget(Image5_, 0, Qt::AlignBottom);
    raiz->addLayout(painel, 1);

    Option1_ = new OpcaoAbertura(QStringLiteral("Não mostrar mais na abertura"), this);
    Option1_->setObjectName(QStringLiteral("Option1"));
    // An auto-exclusive radio button that is checked cannot be unchecked, and the double click
    // needs to clear this one.
    Option1_->setAutoExclusive(false);
    // The same "Nao" test as mostrarNaAbertura decides the starting state.
    Option1_->setChecked(
        lerMarcador(files::arquivoMarcador()).marca.compare(u"Nao", Qt::CaseInsensitive) == 0);
    connect(Option1_, &OpcaoAbertura::marcada, this, &Avisos::marcar);
    raiz->addWidget(Option1_);

    // The text is filled at once. This already advances the stored number, so opening the window
    // uses up one message.
    ProximaMensagem();
}

void Avisos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The property is set on the subwindow rather than on a member here, so later shows of the
    // same frame skip the setup.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || sub->property("avisosPreparada").toBool())
        return;
    sub->setProperty("avisosPreparada", true);
    // A fixed window: no minimise or maximise button, and it comes back to
    // its normal size when the other child windows are maximised.
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    sub->show(); // new flags hide a window until it is shown again
    // The subwindow is the context, so the connection ends with it. showNormal is queued so the
    // state change that triggered it finishes first.
    connect(sub, &QMdiSubWindow::windowStateChanged, sub,
            [sub](Qt::WindowStates, Qt::WindowStates novo) {
                if (novo & (Qt::WindowMaximized | Qt::WindowMinimized))
                    QMetaObject::invokeMethod(sub, "showNormal", Qt::QueuedConnection);
            });
    // A subwindow opened while the others are maximised starts out maximised, so it is brought
    // back to normal here too.
    if (sub->isMaximized())
        QMetaObject::invokeMethod(sub, "showNormal", Qt::QueuedConnection);
}

QString Avisos::texto() const
{
    return Text1_->toPlainText();
}

void Avisos::ProximaMensagem()
{
    const QString m = proximaMensagem(arquivoMensagens(), files::arquivoMarcador());
    // With no messages the previous text stays.
    if (!m.isEmpty())
        Text1_->setPlainText(m);
}

void Avisos::marcar(bool marcada)
{
    const QString arquivo = files::arquivoMarcador();
    // The current marker is read first, so its number is kept and only the mark is replaced.
    Marcador m = lerMarcador(arquivo);
    m.marca = marcada ? QStringLiteral("Nao") : QStringLiteral("Iniciar");
    // The choice holds only when written: otherwise the user is told, or the
    // tips would come back at the next start-up against what was asked.
    if (!gravarMarcador(arquivo, m))
        ui::dialogos().mensagem(QStringLiteral("Não foi possível gravar a escolha em ") +
                                    QDir::toNativeSeparators(arquivo) + u'.',
                                ui::Icone::Aviso, QStringLiteral("Mensagem do dia"),
                                ui::Botoes::Ok);
}

} // namespace app
