#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "vinca/app.hpp"
#include "vinca/context.hpp"
#include "vinca/platform.hpp"
#include "vinca/plugin.hpp"
#include "vinca/result.hpp"

namespace vinca {

// Collects what the client registers, then builds and runs the application.
class Builder {
public:
    // Plug-ins are initialised, and their page scripts run, in registration order.
    Builder& plugin(std::unique_ptr<Plugin> plugin);
    Builder& plugins(std::vector<std::unique_ptr<Plugin>> plugins);
    Builder& setup(SetupStep step);

    // Makes the web engine accept one certificate for one host. Test builds use
    // it to load a local HTTPS stand-in of the site.
    Builder& trust_certificate(TrustedCertificate certificate);

    // Builds the application on the default backend and runs it.
    Result<void, RunError> run(Context context);
    Result<void, RunError> run(Context context, std::unique_ptr<Platform> platform);

private:
    std::vector<std::unique_ptr<Plugin>> m_plugins;
    SetupStep m_setup;
    std::optional<TrustedCertificate> m_trusted_certificate;
};

} // namespace vinca
