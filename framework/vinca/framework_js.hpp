/*
 * Accessors returning the framework's embedded page scripts as string views, one function per
 * script; the event_listen, event_unlisten and event_emit texts serve as templates filled by
 * event_scripts.cpp.
 */
#pragma once

#include <string_view>

// The framework's page scripts (js/), embedded at build time.
namespace vinca::framework_js {

std::string_view page_ipc();
std::string_view relay();
std::string_view world_event();
std::string_view sender();
std::string_view bootstrap();
std::string_view transport();
std::string_view serializer();
std::string_view metadata();
std::string_view core_script();
std::string_view freeze_prototype();
std::string_view pattern();
std::string_view ipc();
std::string_view core();
std::string_view event();
// Templates with placeholders event, listener_id and handler_id; event_unlisten uses event and
// listener_id, and event_emit uses event, payload and listener_ids.
std::string_view event_listen();
std::string_view event_unlisten();
std::string_view event_emit();
std::string_view channel_message();
std::string_view channel_fetch();

} // namespace vinca::framework_js
