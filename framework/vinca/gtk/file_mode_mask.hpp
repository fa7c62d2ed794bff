#pragma once

namespace vinca::gtk {

// From here on, files and directories this process and the web engine's
// processes create are for this user alone (umask 077): cookies, local
// storage and caches hold the session. Call before the engine starts.
void make_new_files_private();

// Gives a child about to run another program the user's own mask back, so
// that what it starts (a browser, a file manager) creates files as the user
// expects. Safe between fork and exec.
void restore_user_file_mask();

} // namespace vinca::gtk
