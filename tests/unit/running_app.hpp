#pragma once

// Runs the application on the fake backend and calls plug-in commands as the
// bridge would, for tests of the built-in plug-ins.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "builtin/builtin_plugins.hpp"
#include "config/app_context.hpp"
#include "tests/unit/fake_platform.hpp"
#include "vinca/builder.hpp"

namespace vinca::testing {

struct Outcome {
    bool ok = false;
    nlohmann::json value;
};

// Calls a command's handler as the bridge would for the webview's local page.
inline Outcome call(AppHandle& app, std::string_view plugin, const std::string& command, nlohmann::json args,
    const std::string& label = "main")
{
    auto outcome = std::make_shared<std::optional<Outcome>>();
    InvokeResolver resolver("plugin:" + std::string(plugin) + "|" + command, [outcome](InvokeResponse response) {
        if (auto* json = std::get_if<nlohmann::json>(&response.value))
            *outcome = Outcome{response.outcome == InvokeResponse::Outcome::Ok, *json};
        else
            *outcome = Outcome{response.outcome == InvokeResponse::Outcome::Ok, "(bytes)"};
    });
    Invoke invoke{{.cmd = "plugin:" + std::string(plugin) + "|" + command, .body = std::move(args)},
        {label, label, PageOrigin::local()}, {}, resolver};
    app.plugin(plugin)->commands().at(command)(app, std::move(invoke));
    EXPECT_TRUE(outcome->has_value()) << command << " answered at once";
    return outcome->value_or(Outcome{});
}

// Runs the client's application with windows "main" and "other"; drive runs
// in the loop.
inline void run_app(std::shared_ptr<FakeRecord> record, std::function<void(AppHandle&)> drive)
{
    auto context = lumora::config::build_context(lumora::config::embedded_assets());
    ASSERT_TRUE(context);
    Builder builder;
    builder.plugins(builtin::make_builtin_plugins());
    builder.setup([drive](AppHandle& app) -> Result<void> {
        for (const char* label : {"main", "other"}) {
            if (auto window = app.create_window({.label = label, .url = WebviewUrl::app("/")}); !window)
                return window.error();
        }
        drive(app);
        return {};
    });
    EXPECT_TRUE(builder.run(std::move(context).value(), std::make_unique<FakePlatform>(record)));
}

} // namespace vinca::testing
