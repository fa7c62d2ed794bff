/*
 * Plug-ins without commands share one empty table that lives for the whole program.
 */
#include "vinca/plugin.hpp"

namespace vinca {

const CommandTable& Plugin::commands() const
{
    static const CommandTable none;
    return none;
}

} // namespace vinca
