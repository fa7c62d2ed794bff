#include <gtest/gtest.h>

#include "vinca/host_answers.hpp"

namespace {

using vinca::ScriptDialogKind;

TEST(HostAnswers, DialogsAreNeverShown)
{
    struct Case {
        ScriptDialogKind kind;
        bool confirmed;
    };
    // alert returns, confirm is false, prompt is null, leaving a page is not held up.
    const Case cases[] = {
        {ScriptDialogKind::Alert, false},
        {ScriptDialogKind::Confirm, false},
        {ScriptDialogKind::Prompt, false},
        {ScriptDialogKind::BeforeUnload, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto answer = vinca::answer_script_dialog(c.kind);
        EXPECT_EQ(answer.confirmed, c.confirmed);
        EXPECT_FALSE(answer.text.has_value());
    }
}

TEST(HostAnswers, OnlyCameraAndMicrophoneAreGranted)
{
    EXPECT_EQ(vinca::answer_permission(vinca::PermissionKind::MediaCapture), vinca::PermissionAnswer::Grant);
    EXPECT_EQ(vinca::answer_permission(vinca::PermissionKind::ScreenCapture), vinca::PermissionAnswer::Deny);
    EXPECT_EQ(vinca::answer_permission(vinca::PermissionKind::Other), vinca::PermissionAnswer::Deny);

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
