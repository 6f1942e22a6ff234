// The JPEG decoder is not part of this build yet: every picture fails to decode, and the loader
// reports it as such. The decoder replaces this file.

#include "game/Jpeg.h"

#include <atomic>
#include <cstdio>

extern "C" uint32_t Jpeg_Decode(void*, uint32_t, const void*) {
    static std::atomic<bool> sTold{false};
    if (!sTold.exchange(true)) {
        std::fprintf(stderr, "[jpeg] this build has no JPEG decoder yet; pictures are not loaded\n");
    }
    return 0;
}
