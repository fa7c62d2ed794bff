#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "vinca/dmabuf_guard.hpp"

namespace {

// A stand-in for /sys/module: the module "nvidia" is loaded, "nouveau" is not.
class DmabufGuardTest : public testing::Test {
protected:
    void SetUp() override
    {
        char directory[] = "/tmp/lumora-modules-XXXXXX";
        ASSERT_NE(::mkdtemp(directory), nullptr);
        m_modules = directory;
        std::filesystem::create_directory(m_modules / "nvidia");
    }
    void TearDown() override { std::filesystem::remove_all(m_modules); }

    std::filesystem::path m_modules;
};

TEST_F(DmabufGuardTest, SwitchesTheRendererOffOnlyWithTheModuleLoadedAndNoChoiceOfTheUsers)
{
    struct Case {
        const char* module;
        std::optional<std::string_view> user_value;
        bool disable;
    };
    const Case cases[] = {
        {"nvidia", std::nullopt, true},
        {"nvidia", "0", false}, // the user wants the renderer on
        {"nvidia", "", false},
        {"nvidia", "1", false}, // already off
        {"nouveau", std::nullopt, false},
        {"nouveau", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.module << " " << (c.user_value ? *c.user_value : "(unset)"));
        EXPECT_EQ(vinca::should_disable_dmabuf_renderer(m_modules / c.module, c.user_value), c.disable);
    }
}

TEST_F(DmabufGuardTest, APathThatCannotBeLookedAtCountsAsNoModule)
{
    // Every lookup below a regular file fails with "not a directory".
    std::filesystem::path file = m_modules / "file";
    std::ofstream(file).put('\n');
    EXPECT_FALSE(vinca::should_disable_dmabuf_renderer(file / "nvidia", std::nullopt));
}

} // namespace
