#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace vinca {

// The answer to one call.
struct InvokeResponse {
    enum class Outcome { Ok, Error };
    Outcome outcome;
    std::variant<nlohmann::json, std::vector<std::uint8_t>> value; // raw bytes only for Ok
};

// Settles one page call. It may be copied and used from any thread; only the
// first answer counts. A call whose resolvers are all gone without an answer
// is rejected, so that no page promise waits for ever on a handler's mistake.
// Resolvers must not outlive the application: handlers keep them only in
// their own tasks and plug-ins, which the application ends first.
class InvokeResolver {
public:
    using Respond = std::function<void(InvokeResponse)>;

    InvokeResolver(std::string command, Respond respond);

    void resolve(nlohmann::json value) const;
    void resolve_bytes(std::vector<std::uint8_t> bytes) const;
    void reject(nlohmann::json error) const;

private:
    struct State {
        std::string command;
        Respond respond;
        std::atomic<bool> answered = false;
        ~State();
        void answer(InvokeResponse response);
    };

    std::shared_ptr<State> m_state;
};

} // namespace vinca
