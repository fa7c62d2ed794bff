// Test build only: a context builder that fails, to check how start-up reports it.
#include "config/app_context.hpp"

namespace lumora::config {

vinca::Result<vinca::Context> build_context(vinca::AssetTable)
{
    return vinca::Error{"injected context failure"};
}

} // namespace lumora::config
