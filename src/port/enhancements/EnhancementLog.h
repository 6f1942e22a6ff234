#pragma once

// The enhancements' diagnostic lines, written to stderr only while PORT_ENH_LOG is on.

#include "port/enhancements/EnhancementSettings.h"

#include <cstdarg>
#include <cstdio>

namespace Port::Enhancements {

inline void EnhLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void EnhLog(const char* format, ...) {
    if (Enh_LogEnabled() == 0) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

} // namespace Port::Enhancements
