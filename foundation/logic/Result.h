#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// What a caller may branch on; most errors are only shown and stay General.
enum class ErrorKind {
    General,
    Busy,         // another program holds the database; trying again later may work
    NotFound,     // the row or file the action names is not there (any more)
    Refused,      // a rule refused the action (a duplicate, a wrong password, a missing right)
    Invalid,      // the input is incomplete or malformed
    Driver,       // the database driver failed
    Disconnected, // the connection to the database server was lost
};

// What the user sees (message, in words) and why (detail: the driver's reason, never SQL text). The failed
// statement is kept apart for developers and tests, and is never shown. `logged` is the text an engine, a library,
// a tool or the system gave for the failure: it goes to the program's log, never before a person.
struct AppError {
    QString message;
    QString detail;
    ErrorKind kind = ErrorKind::General;
    QString statement = {};
    QString logged = {};
};

// Either a value or an AppError; logic reports expected failures through it instead of throwing.
template <typename T> class [[nodiscard]] Result {
  public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(AppError error) : m_state(std::in_place_index<1>, std::move(error)) {}

    explicit operator bool() const { return m_state.index() == 0; }
    bool ok() const { return m_state.index() == 0; }
    const T &value() const & { return std::get<0>(m_state); }
    T &value() & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const T &operator*() const & { return value(); }
    const T *operator->() const { return &value(); }
    const AppError &error() const { return std::get<1>(m_state); }
    T valueOr(T fallback) const { return ok() ? value() : fallback; }

  private:
    std::variant<T, AppError> m_state;
};

template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(AppError error) : m_error(std::move(error)) {}

    explicit operator bool() const { return !m_error.has_value(); }
    bool ok() const { return !m_error.has_value(); }
    const AppError &error() const { return *m_error; }

  private:
    std::optional<AppError> m_error;
};

inline AppError makeError(const QString &message, const QString &detail = {}, ErrorKind kind = ErrorKind::General)
{
    return AppError{message, detail, kind};
}

// An error in our words whose engine's, library's or system's own text (`logged`) goes to the log alone.
inline AppError makeLoggedError(const QString &message, const QString &detail, const QString &logged,
                                ErrorKind kind = ErrorKind::General)
{
    AppError error{message, detail, kind};
    error.logged = logged;
    return error;
}

// Whether the error's detail is the engine's own reason, kept hidden: a failed statement's, another program's lock's.
inline bool detailIsEngines(const AppError &error)
{
    return error.kind == ErrorKind::Busy || error.kind == ErrorKind::Driver;
}

// The engine's, library's or system's own text an error carries for the log: the hidden detail of a failed
// statement or a lock, and what it keeps as `logged`.
inline QString engineReason(const AppError &error)
{
    QString reason = detailIsEngines(error) ? error.detail : QString();
    if (!reason.isEmpty() && !error.logged.isEmpty()) reason += QLatin1Char('\n');
    return reason + error.logged;
}

// `cause` said under our own words `message`: what failed in words as the detail (shown), the engine's, library's or
// system's text of it kept as `logged` (the log alone), its kind kept for callers to branch on. A failed statement's
// words are ours, so it becomes a General error; another program's lock stays the busy sentence (kind Busy); a lost
// connection keeps its words and what to do.
inline AppError withWords(const QString &message, const AppError &cause)
{
    AppError said;
    if (cause.kind == ErrorKind::Busy) {
        said = makeLoggedError(cause.message, {}, engineReason(cause), ErrorKind::Busy);
    } else {
        QString detail = cause.message == message ? QString() : cause.message;
        if (!detailIsEngines(cause) && !cause.detail.isEmpty())
            detail += (detail.isEmpty() ? QString() : QStringLiteral("\n")) + cause.detail;
        said = makeLoggedError(message, detail, engineReason(cause),
                               cause.kind == ErrorKind::Driver ? ErrorKind::General : cause.kind);
    }
    said.statement = cause.statement;
    return said;
}

// The same error with a kind a caller can branch on.
inline AppError withKind(AppError error, ErrorKind kind)
{
    error.kind = kind;
    return error;
}
