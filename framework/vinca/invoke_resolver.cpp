/*
 * All copies of a resolver share one State, so the first answer from any copy reaches respond, and
 * destroying the last copy rejects a call that is still unanswered.
 */
#include "vinca/invoke_resolver.hpp"

namespace vinca {

InvokeResolver::InvokeResolver(std::string command, Respond respond)
    : m_state(std::make_shared<State>())
{
    m_state->command = std::move(command);
    m_state->respond = std::move(respond);
}

void InvokeResolver::resolve(nlohmann::json value) const
{
    m_state->answer({InvokeResponse::Outcome::Ok, std::move(value)});
}

void InvokeResolver::resolve_bytes(std::vector<std::uint8_t> bytes) const
{
    m_state->answer({InvokeResponse::Outcome::Ok, std::move(bytes)});
}

void InvokeResolver::reject(nlohmann::json error) const
{
    m_state->answer({InvokeResponse::Outcome::Error, std::move(error)});
}

void InvokeResolver::State::answer(InvokeResponse response)
{
    // The atomic exchange lets exactly one caller see false; every later answer, from any thread,
    // is dropped.
    if (!answered.exchange(true))
        respond(std::move(response));
}

InvokeResolver::State::~State()
{
    // Does nothing when the call was already answered.
    answer({InvokeResponse::Outcome::Error, "Command " + command + " ended without an answer"});
}

} // namespace vinca
