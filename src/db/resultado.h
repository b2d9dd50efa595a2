#pragma once
// The outcome of an operation that can fail: ok, or a Portuguese message fit
// to show the user. Both types are [[nodiscard]], so a caller that ignores a
// failure gets a compiler warning.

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

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Empty on success.
    const QString& mensagem() const { return mensagem_; }

private:
    bool ok_ = true;
    QString mensagem_;
};

// A value, or the failure that kept it from being made.
template <class T> class [[nodiscard]] ResultadoDe {
public:
    ResultadoDe(T valor) : valor_(std::move(valor)) {}
    // From a failed Resultado; a successful one here is a programming error
    // and reads as a failure.
    ResultadoDe(const Resultado& falha)
        : mensagem_(falha.ok() ? QStringLiteral("falha") : falha.mensagem())
    {
    }

    bool ok() const { return valor_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Preconditions: ok().
    const T& valor() const { return *valor_; }
    T& valor() { return *valor_; }
    const T& operator*() const { return *valor_; }
    const T* operator->() const { return &*valor_; }
    const QString& mensagem() const { return mensagem_; }
    // The outcome without the value.
    Resultado estado() const { return ok() ? Resultado() : Resultado::falha(mensagem_); }

private:
    std::optional<T> valor_;
    QString mensagem_;
};

} // namespace db
