#pragma once

#include <string>
#include <string_view>

namespace vinca {

// Stored labels mark their mnemonic with "&" and write a literal "&" as "&&".

// The label as shown: a single "&" dropped, "&&" shown as "&".
std::string display_label(std::string_view stored);

// The label for toolkits that mark mnemonics with "_" (GTK): "&" becomes "_",
// "&&" a literal "&", and a literal "_" is doubled so it stays one.
std::string underscore_mnemonics(std::string_view stored);

// Text to insert into a stored label so that it shows as written: every "&"
// doubled.
std::string escape_mnemonics(std::string_view text);

} // namespace vinca
