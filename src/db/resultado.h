#pragma once
// The outcome of an operation that can fail: ok, or a Portuguese message fit
// to show the user. Both types are [[nodiscard]], so a caller that ignores a
// failure gets a compiler warning. This is the one shape of failure from the
// store up: a write answers Resultado, a read ResultadoDe<its value>, and a
// failed read is never an empty value.
//
// A failure may carry a motivo: a small number the module that made it
// defines (e.g. "the row is gone"), for callers that act differently on it;
// 0 is a plain failure.

#include <QString>

#include <optional>
#include <utility>

namespace db {

class [[nodiscard]] Resultado {
public:
    // Success.
    Resultado() = default;
    // Failure with its message (never empty: an empty text reads "falha").
    static Resultado falha(QString mensagem)
    {
        Resultado r;
        r.ok_ = false;
        r.mensagem_ = mensagem.isEmpty() ? QStringLiteral("falha") : std::move(mensagem);
        return r;
    }
    // Failure with its message and motivo.
    static Resultado falha(QString mensagem, int motivo)
    {
        Resultado r = falha(std::move(mensagem));
        r.motivo_ = motivo;
        return r;
    }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Empty on success.
    const QString& mensagem() const { return mensagem_; }
    // 0 on success and for a plain failure.
    int motivo() const { return motivo_; }

private:
    bool ok_ = true;
    QString mensagem_;
    int motivo_ = 0;
};

// A value, or the failure that kept it from being made.
template <class T> class [[nodiscard]] ResultadoDe {
public:
    ResultadoDe(T valor) : valor_(std::move(valor)) {}
    // From a failed Resultado; a successful one here is a programming error
    // and reads as a failure.
    ResultadoDe(const Resultado& falha)
        : mensagem_(falha.ok() ? QStringLiteral("falha") : falha.mensagem()),
          motivo_(falha.motivo())
    {
    }

    bool ok() const { return valor_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Preconditions: ok() (a failure throws std::bad_optional_access).
    const T& valor() const { return valor_.value(); }
    T& valor() { return valor_.value(); }
    const T& operator*() const { return *valor_; }
    T& operator*() { return *valor_; }
    const T* operator->() const { return &*valor_; }
    T* operator->() { return &*valor_; }
    const QString& mensagem() const { return mensagem_; }
    int motivo() const { return motivo_; }
    // The outcome without the value.
    Resultado estado() const { return ok() ? Resultado() : Resultado::falha(mensagem_, motivo_); }

private:
    std::optional<T> valor_;
    QString mensagem_;
    int motivo_ = 0;
};

} // namespace db
