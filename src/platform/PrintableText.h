#pragma once

#include <string>
#include <string_view>

namespace pap {

// Text from outside (a file's name, a key read from a file) as it may stand in
// a line of the log: control characters, line separators, bidirectional
// overrides and bytes that are no UTF-8 become visible escapes (\n, \x1B,
// \u202E), so that a name can neither drive the terminal nor break a line in
// two. Escaping again changes nothing.
std::string printable(std::string_view text);

} // namespace pap
