/*
 * Walks a printf format beside a list of expected argument kinds and accepts it only if both end
 * together.
 */
#include "FormatCheck.h"

#include <cctype>
#include <cstring>

namespace Game {

bool FormatTakes(const char* format, const char* kinds) {
    if (format == nullptr) {
        return false;
    }
    const char* want = kinds;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            continue;
        }
        ++p;
        if (*p == '%') {
            continue;
        }
        // The terminator test comes first because strchr also finds the closing zero.
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) {
            ++p;
        }
        while (std::isdigit(static_cast<unsigned char>(*p)) != 0) {
            ++p;
        }
        if (*p == '.') {
            ++p;
            while (std::isdigit(static_cast<unsigned char>(*p)) != 0) {
                ++p;
            }
        }
        char kind = 0;
        switch (*p) {
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c':
            kind = 'i';
            break;
        case 's':
            kind = 's';
            break;
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G':
            kind = 'f';
            break;
        default:
            // Refuses '*', 'n', length modifiers such as 'l', and a lone '%' at the end.
            return false;
        }
        // A surplus conversion meets the list's closing zero and fails here; "%-5.2f %s" matches
        // "fs".
        if (*want != kind) {
            return false;
        }
        ++want;
    }
    return *want == '\0';
}

} // namespace Game
