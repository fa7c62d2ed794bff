#pragma once

#include <memory>

#include "vinca/permission_set.hpp"
#include "vinca/plugin.hpp"

namespace vinca::testing {

// "plugin:test|...": commands that show what the bridge delivers.
//   echo    -> {cmd, json | bytes, contentType, headers (lower-case names)}
//   bytes   -> the raw bytes 0, 1, 2, 255
//   later   -> {ms}: answers "later" after that many milliseconds, from the runtime
//   listen  -> {event, listener, handler}: enters a listener in the page's table
//   unlisten-> {event, listener}
//   emit    -> {event, payload, listeners}: delivers an event to those listeners
//   send    -> {handler, messages, bytes}: sends the JSON messages, then that
//              many raw bytes when not 0, on the page's channel from a
//              runtime thread
//   raise   -> {event, window, payload}: a framework event, as a backend raises it
//   page_state -> {resources, listeners}: what the caller's webview holds
std::unique_ptr<Plugin> make_test_plugin();

// A stand-in for the opener: every command prints "opener <command> <body>"
// to standard output and answers null.
std::unique_ptr<Plugin> make_recording_opener();

// Grants the test plug-in's commands to the local pages of window "main",
// as the client's own set grants the core commands.
void grant_test_commands(PermissionSet& permissions);

// Admits "plugin:opener|open_url" from every page of window "main", remote
// ones included, so that a page of the stand-in site reaches the plug-in.
void grant_open_url_everywhere(PermissionSet& permissions);

} // namespace vinca::testing
