// How field values print: numbers with a decimal comma, dates as
// dd/mm/aaaa, and the formats of docs/report-files.md.
#include "report/valores.h"

#include "platform/ui/numeros.h"
#include "report/relatorio.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace report {

// Only the listed integer and floating types count. Bool, strings, dates and byte arrays give
// false.
bool ehNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

std::optional<double> comoNumero(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    if (ehNumero(v))
        return v.toDouble();
    // true becomes -1 and false 0, so a yes/no value sums and compares as a number.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    if (v.typeId() == QMetaType::QString)
        return ui::lerNumeroBr(v.toString());
    return std::nullopt;
}

namespace {

// Accepts dates, date-times and ISO-shaped text: a date, optionally followed by T or a space and
// hours:minutes, with optional seconds and fraction. Any other text gives nothing, even if a QDate
// could read it.
std::optional<QDateTime> comoData(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QString) {
        static const QRegularExpression iso(
            u"^\\d{4}-\\d{2}-\\d{2}([T ]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"_s);
        const QString s = v.toString().trimmed();
        if (!iso.match(s).hasMatch())
            return std::nullopt;
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (!d.isValid())
            return std::nullopt;
        QTime t(0, 0);
        // Only the hours and minutes are kept, so seconds and fractions are dropped. A text of
        // exactly ten characters stays at midnight.
        if (s.size() >= 16)
            t = QTime::fromString(s.mid(11, 5), u"HH:mm"_s);
        return QDateTime(d, t.isValid() ? t : QTime(0, 0));
    }
    return std::nullopt;
}

// Only text with a decimal comma is trimmed, so "100" keeps its zeros. "12,3400" becomes "12,34",
// "5,0000" becomes "5", and "-0,0000" becomes "0".
QString semZerosFinais(QString s)
{
    if (!s.contains(u','))
        return s;
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u','))
        s.chop(1);
    if (s == u"-0")
        s = u"0"_s;
    return s;
}

} // namespace

// Dots go every three digits of the integer part, counting from its end. For "-1234567,5" the loop
// inserts at 4 and then at 1, giving "-1.234.567,5".
QString comMilhar(const QString& numero)
{
    const bool negativo = numero.startsWith(u'-');
    QString inteira = numero.mid(negativo ? 1 : 0).section(u',', 0, 0);
    const QString resto = numero.contains(u',') ? u"," + numero.section(u',', 1) : QString();
    for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
        inteira.insert(i, u'.');
    return (negativo ? u"-"_s : QString()) + inteira + resto;
}

// Null, invalid and byte-array values print empty. With no format, dates come first, then number
// types, then plain text. A format is matched in lower case, and a value it cannot convert prints
// as its plain text.
QString formatarValor(const QVariant& v, const QString& formato)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return {};
    if (formato.isEmpty()) {
        if (const auto d = comoData(v))
            return d->toString(u"dd/MM/yyyy"_s);
        if (ehNumero(v)) {
            const double x = v.toDouble();
            // Integer types print whole through toLongLong, and only Double and Float get up to
            // four decimals.
            if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float)
                return QString::number(v.toLongLong());
            return semZerosFinais(ui::numeroBr(x, 4));
        }
        return v.toString();
    }
    const QString f = formato.toLower();
    if (f.startsWith(u'0') || f.startsWith(u'#')) {
        const auto x = comoNumero(v);
        if (!x)
            return v.toString();
        const qsizetype ponto = f.indexOf(u'.');
        // The decimal places are the characters after the first dot of the format, so "0.00" gives
        // 2 and "#" gives 0. A leading '#' also adds thousands dots.
        const int casas = ponto < 0 ? 0 : int(f.size() - ponto - 1);
        const QString s = ui::numeroBr(*x, casas);
        return f.startsWith(u'#') ? comMilhar(s) : s;
    }
    if (f == u"dd/mm/aaaa" || f == u"dd/mm/aa" || f == u"hh:mm") {
        const auto d = comoData(v);
        if (!d)
            return v.toString();
        return d->toString(f == u"dd/mm/aaaa" ? u"dd/MM/yyyy"_s
                           : f == u"dd/mm/aa" ? u"dd/MM/yy"_s
                                              : u"HH:mm"_s);
    }
    if (f == u"maiusculas" || f == u"maiúsculas")
        return v.toString().toUpper();
    if (f == u"simnao" || f == u"simnão") {
        const auto x = comoNumero(v);
        // A value read as a number is yes when it is non-zero. Otherwise only the text "true", in
        // any case, is yes.
        const bool sim = x ? *x != 0 : (v.toString().compare(u"true"_s, Qt::CaseInsensitive) == 0);
        return sim ? u"Sim"_s : u"Não"_s;
    }
    return v.toString();
}

} // namespace report
