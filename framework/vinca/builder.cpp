/*
 * Gathers the plug-ins, a setup step and an optional trusted certificate. run then moves all of
 * them into one App and runs it, so the collected state is handed over by that call and nothing
 * reliable is left for a later run.
 */
#include "vinca/builder.hpp"

#include "vinca/app.hpp"

namespace vinca {

Builder& Builder::plugin(std::unique_ptr<Plugin> plugin)
{
    m_plugins.push_back(std::move(plugin));
    return *this;
}

Builder& Builder::plugins(std::vector<std::unique_ptr<Plugin>> plugins)
{
    // Appends in the given order, so calls to plugin and plugins interleave into one registration
    // order.
    for (auto& plugin : plugins)
        m_plugins.push_back(std::move(plugin));
    return *this;
}

Builder& Builder::setup(SetupStep step)
{
    // A later setup call replaces the earlier step.
    m_setup = std::move(step);
    return *this;
}

Builder& Builder::trust_certificate(TrustedCertificate certificate)
{
    m_trusted_certificate = std::move(certificate);
    return *this;
}

Result<void, RunError> Builder::run(Context context)
{
    return run(std::move(context), make_default_platform());
}

Result<void, RunError> Builder::run(Context context, std::unique_ptr<Platform> platform)
{
    App app(std::move(context), std::move(platform), std::move(m_plugins), std::move(m_setup),
        std::move(m_trusted_certificate));
    return app.run();
}

} // namespace vinca
