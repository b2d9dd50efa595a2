#pragma once
// Dinheiro: a fixed-point decimal with exactly four places, for money (job
// totals, cost detail, bar orders, price updates) and the weights of the job
// totals. Header-only and below the store, so every floor that handles money
// uses the same type. Sums and differences are exact; products and
// quotients are rounded to four places, ties to the even neighbour.
//
// Values are held as a count of ten-thousandths in 64 bits (about
// +-9.2e14); intermediate products use 128 bits. Results beyond that range
// saturate. A NaN converts to 0.

#include <QString>
#include <QStringView>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

namespace db {

// The largest magnitude, in currency units, that a Dinheiro holds without
// saturating (its range is +-922337203685477,5807).
inline constexpr double kMaiorDinheiro = 922337203685477.0;
// True when `v` is a finite number a Dinheiro holds as it is.
inline bool cabeEmDinheiro(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kMaiorDinheiro;
}

// 128-bit intermediate for products and quotients (a GCC/Clang extension).
__extension__ typedef __int128 Int128;

class Dinheiro {
public:
    static constexpr std::int64_t kEscala = 10000;

    constexpr Dinheiro() = default;

    // A value from its count of ten-thousandths.
    static constexpr Dinheiro deUnidades(std::int64_t u) { return Dinheiro(u); }
    // A whole number.
    static constexpr Dinheiro deInteiro(std::int64_t v)
    {
        return Dinheiro(saturar(static_cast<Int128>(v) * kEscala));
    }

    // The four-place value nearest to the decimal that `v` stands for (its
    // shortest round-trip decimal form), ties to even: 1.23455 -> 1.2346,
    // 1.23465 -> 1.2346, 0.00005 -> 0.0000.
    static Dinheiro deDouble(double v)
    {
        if (std::isnan(v))
            return {};
        if (std::isinf(v))
            return Dinheiro(v > 0 ? kMax : -kMax);
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
        // Shortest form "-d.ddddde+XX": collect the digits and the exponent.
        bool negativo = false;
        std::uint64_t digitos = 0;
        int casas = 0; // digits after the first one
        int expoente = 0;
        const char* p = buf;
        if (p < r.ptr && *p == '-') {
            negativo = true;
            ++p;
        }
        bool aposPonto = false;
        for (; p < r.ptr && *p != 'e'; ++p) {
            if (*p == '.') {
                aposPonto = true;
                continue;
            }
            digitos = digitos * 10 + static_cast<std::uint64_t>(*p - '0');
            if (aposPonto)
                ++casas;
        }
        if (p < r.ptr && *p == 'e')
            std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, expoente);
        // value = digitos * 10^(expoente - casas); units = value * 10^4
        const int deslocamento = expoente - casas + 4;
        Int128 unidades = 0;
        if (deslocamento >= 0) {
            if (deslocamento > 20)
                return Dinheiro(negativo ? -kMax : kMax);
            unidades = digitos;
            for (int i = 0; i < deslocamento; ++i) {
                unidades *= 10;
                if (unidades > kMax)
                    return Dinheiro(negativo ? -kMax : kMax);
            }
        } else {
            if (-deslocamento > 19)
                return {}; // below a tenth of a unit: rounds to 0
            std::uint64_t divisor = 1;
            for (int i = 0; i < -deslocamento; ++i)
                divisor *= 10;
            unidades = dividirPar(static_cast<Int128>(digitos), divisor);
        }
        return Dinheiro(saturar(negativo ? -unidades : unidades));
    }

    // The value num / den (den != 0) rounded to four places, ties to even;
    // 0 when den is 0.
    static constexpr Dinheiro deFracao(Int128 num, Int128 den)
    {
        if (den == 0)
            return {};
        return Dinheiro(saturar(dividirPar(num * kEscala, den)));
    }

    // The value num / den (den != 0) rounded to the centavo (two places),
    // ties to even; 0 when den is 0.
    static constexpr Dinheiro centavosDeFracao(Int128 num, Int128 den)
    {
        if (den == 0)
            return {};
        return Dinheiro(saturar(dividirPar(num * 100, den) * (kEscala / 100)));
    }
    // This value rounded to the centavo, ties to even (2,0050 -> 2,00;
    // 2,0150 -> 2,02; 2,0051 -> 2,01).
    constexpr Dinheiro centavos() const { return centavosDeFracao(u_, kEscala); }

    // How a value exactly halfway between its two neighbours is rounded: to the
    // even one (the rule of the job totals) or away from zero (the rule of the
    // cost detail's figures: 2,665 -> 2,67; -2,665 -> -2,67).
    enum class Desempate { par, longeDoZero };

    // The value num / den rounded to `casas` places (0 to 4); 0 when den is 0.
    static constexpr Dinheiro deFracao(Int128 num, Int128 den, int casas, Desempate desempate)
    {
        if (den == 0)
            return {};
        Int128 fator = 1; // 10^casas
        for (int i = 0; i < casas; ++i)
            fator *= 10;
        const Int128 q = desempate == Desempate::par ? dividirPar(num * fator, den)
                                                     : dividirLonge(num * fator, den);
        return Dinheiro(saturar(q * (kEscala / fator)));
    }
    // This value rounded to `casas` places (0 to 4).
    constexpr Dinheiro arredondado(int casas, Desempate desempate) const
    {
        return deFracao(u_, kEscala, casas, desempate);
    }
    // The exact product a x b rounded once to `casas` places (0 to 4).
    static constexpr Dinheiro produto(Dinheiro a, Dinheiro b, int casas, Desempate desempate)
    {
        return deFracao(static_cast<Int128>(a.u_) * b.u_, static_cast<Int128>(kEscala) * kEscala,
                        casas, desempate);
    }

    // Reads a number typed with a decimal comma or point ("12,5", "-3.25",
    // " 7 "). Empty or invalid text gives nullopt.
    static std::optional<Dinheiro> deTexto(QStringView texto)
    {
        QString t = texto.trimmed().toString();
        t.replace(u',', u'.');
        if (t.isEmpty())
            return std::nullopt;
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return std::nullopt;
        return deDouble(v);
    }

    constexpr std::int64_t unidades() const { return u_; }
    constexpr double paraDouble() const { return static_cast<double>(u_) / kEscala; }
    constexpr bool zero() const { return u_ == 0; }

    // "-1234,5600": all four places, the given decimal separator.
    QString texto(QChar separador = u',') const
    {
        const std::uint64_t a =
            u_ < 0 ? static_cast<std::uint64_t>(-(u_ + 1)) + 1 : static_cast<std::uint64_t>(u_);
        QString s = QString::number(a / kEscala) + separador +
                    QStringLiteral("%1").arg(a % kEscala, 4, 10, QChar(u'0'));
        return u_ < 0 ? u'-' + s : s;
    }

    friend constexpr Dinheiro operator+(Dinheiro a, Dinheiro b)
    {
        return Dinheiro(saturar(static_cast<Int128>(a.u_) + b.u_));
    }
    friend constexpr Dinheiro operator-(Dinheiro a, Dinheiro b)
    {
        return Dinheiro(saturar(static_cast<Int128>(a.u_) - b.u_));
    }
    friend constexpr Dinheiro operator-(Dinheiro a)
    {
        return Dinheiro(saturar(-static_cast<Int128>(a.u_)));
    }
    Dinheiro& operator+=(Dinheiro b) { return *this = *this + b; }
    Dinheiro& operator-=(Dinheiro b) { return *this = *this - b; }

    // Product rounded to four places, ties to even.
    friend constexpr Dinheiro operator*(Dinheiro a, Dinheiro b)
    {
        return Dinheiro(saturar(dividirPar(static_cast<Int128>(a.u_) * b.u_, kEscala)));
    }
    // Quotient rounded to four places, ties to even; nullopt when b is 0.
    static constexpr std::optional<Dinheiro> dividir(Dinheiro a, Dinheiro b)
    {
        if (b.u_ == 0)
            return std::nullopt;
        return Dinheiro(saturar(dividirPar(static_cast<Int128>(a.u_) * kEscala, b.u_)));
    }
    // Quotient as above; 0 when b is 0 (callers that care test b first).
    friend constexpr Dinheiro operator/(Dinheiro a, Dinheiro b)
    {
        return dividir(a, b).value_or(Dinheiro());
    }

    friend constexpr bool operator==(Dinheiro a, Dinheiro b) = default;
    // clang-tidy 14 takes the 0 of the defaulted comparison for a null pointer.
    // NOLINTNEXTLINE(modernize-use-nullptr)
    friend constexpr auto operator<=>(Dinheiro a, Dinheiro b) = default;

private:
    static constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

    constexpr explicit Dinheiro(std::int64_t u) : u_(u) {}

    static constexpr std::int64_t saturar(Int128 v)
    {
        if (v > kMax)
            return kMax;
        if (v < -kMax)
            return -kMax;
        return static_cast<std::int64_t>(v);
    }

    // n / d rounded to the nearest whole number, ties to even. d != 0.
    static constexpr Int128 dividirPar(Int128 n, Int128 d)
    {
        if (d < 0) {
            n = -n;
            d = -d;
        }
        Int128 q = n / d;
        Int128 r = n % d; // same sign as n
        const Int128 r2 = (r < 0 ? -r : r) * 2;
        if (r2 > d || (r2 == d && (q % 2 != 0)))
            q += (n < 0) ? -1 : 1;
        return q;
    }

    // n / d rounded to the nearest whole number, halves away from zero. d != 0.
    static constexpr Int128 dividirLonge(Int128 n, Int128 d)
    {
        if (d < 0) {
            n = -n;
            d = -d;
        }
        Int128 q = n / d;
        const Int128 r = n % d;
        if ((r < 0 ? -r : r) * 2 >= d)
            q += (n < 0) ? -1 : 1;
        return q;
    }

    std::int64_t u_ = 0;
};

} // namespace db
