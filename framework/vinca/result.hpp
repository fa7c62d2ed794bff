#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vinca {

// A failure with a human-readable description; the exact texts the user or the
// page sees are chosen by whoever reports the error at the system's edge.
struct Error {
    std::string message;
};

// The outcome of an operation that can fail: either a value or an error.
template <typename T, typename E = Error> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    Result(E error)
        : m_state(std::in_place_index<1>, std::move(error))
    {
    }

    bool has_value() const { return m_state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const E& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, E> m_state;
};

template <typename E> class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error)
        : m_error(std::move(error))
    {
    }

    bool has_value() const { return !m_error.has_value(); }
    explicit operator bool() const { return has_value(); }
    const E& error() const { return *m_error; }

private:
    std::optional<E> m_error;
};

} // namespace vinca

// Forwards a failed Result to the caller of the enclosing function, which
// returns a Result with the same error type.
//
//   VINCA_TRY(auto script, fill_template(text, values)); // script is the value
//   VINCA_TRY_VOID(window.set_menu(menu));
#define VINCA_TRY(declaration, ...)                                                                                    \
    VINCA_TRY_INTO(VINCA_TRY_NAME(vinca_try_result_, __LINE__), declaration, __VA_ARGS__)
#define VINCA_TRY_VOID(...)                                                                                            \
    do {                                                                                                               \
        if (auto vinca_try_outcome = (__VA_ARGS__); !vinca_try_outcome)                                                \
            return vinca_try_outcome.error();                                                                          \
    } while (false)

#define VINCA_TRY_INTO(result, declaration, ...)                                                                       \
    auto result = (__VA_ARGS__);                                                                                       \
    if (!result)                                                                                                       \
        return result.error();                                                                                         \
    declaration = std::move(result).value()
#define VINCA_TRY_NAME(stem, line) VINCA_TRY_PASTE(stem, line)
#define VINCA_TRY_PASTE(stem, line) stem##line
