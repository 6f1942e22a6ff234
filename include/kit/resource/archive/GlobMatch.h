#pragma once

namespace Kit {

// Whether the whole text matches the whole file-name mask. '*' matches any run of bytes and '?'
// any one byte, '/' included; "[...]" is a set of bytes and ranges ("[!...]" negated, a first ']'
// is a member, an unclosed '[' is an ordinary byte); a backslash makes the next byte literal.
// Case matters.
bool GlobMatch(const char* pattern, const char* text);

} // namespace Kit
