#include <gtest/gtest.h>

#include "vinca/host_answers.hpp"

namespace {

// What the engine asks is answered in the engine (tests/e2e/test_host_answers.py);
// here only the reading of a permission query's name.
TEST(HostAnswers, PermissionQueriesAreGrantedForCameraAndMicrophoneOnly)
{
    struct Case {
        const char* name;
        vinca::PermissionState state;
    };
    const Case queries[] = {
        {"camera", vinca::PermissionState::Granted},
        {"microphone", vinca::PermissionState::Granted},
        {"geolocation", vinca::PermissionState::Prompt},
        {"notifications", vinca::PermissionState::Prompt},
        {"Camera", vinca::PermissionState::Prompt},
    };
    for (const auto& c : queries) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vinca::answer_permission_query(c.name), c.state);
    }
}

} // namespace
