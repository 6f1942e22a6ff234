#include "port/runtime/CrossCheck.h"

#include "port/runtime/GameLibrary.h"
#include "port/runtime/InputAutomation.h"
#include "port/runtime/Overlays.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

// Index: 1. switches and state / 2. random overrides / 3. marks and retrace segments / 4. snapshot

namespace {

// ---- 1. Switches and state ----------------------------------------------------------------------
struct CrossCheckState {
    bool initialised = false;
    std::FILE* trace = nullptr;
    bool seedSet = false;
    std::uint64_t seed = 0;
    bool hit = false;
    std::uint32_t streams[16] = {};
    // PORT_RETRACES: the whole text, the read position and the active segment.
    bool retracesLoaded = false;
    std::string retraces;
    std::size_t position = 0;
    bool segmentActive = false;
    std::uint64_t segmentStart = 0;
    std::uint64_t elapsed = 0;
};

CrossCheckState sState;
XcheckGameFrameFn sGameFrame = nullptr;
XcheckSetGameSeedFn sSetGameSeed = nullptr;

bool On(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' && value[0] != '0';
}

std::uint64_t GameFrame() {
    return sGameFrame != nullptr ? sGameFrame() : 0;
}

void Line(bool flush, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(bool flush, const char* format, ...) {
    if (sState.trace == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(sState.trace, format, args);
    va_end(args);
    if (flush) {
        std::fflush(sState.trace);
    }
}

void Reseed() {
    Random_LibSetSeed(174823885u);
    if (sSetGameSeed != nullptr) {
        sSetGameSeed(Port_XcheckMix((sState.seed << 32) + 0xFF000000u));
    }
}

} // namespace

extern "C" {

void Port_XcheckSetGameHooks(XcheckGameFrameFn gameFrame, XcheckSetGameSeedFn setGameSeed) {
    sGameFrame = gameFrame;
    sSetGameSeed = setGameSeed;
}

void Port_XcheckInit(void) {
    if (sState.initialised) {
        return;
    }
    sState.initialised = true;
    if (const char* path = std::getenv("PORT_XCHECK"); path != nullptr && path[0] != '\0') {
        sState.trace = std::fopen(path, "w");
    }
    if (const char* seed = std::getenv("PORT_XCHECK_RNG"); seed != nullptr) {
        sState.seedSet = true;
        sState.seed = std::strtoul(seed, nullptr, 0);
    }
    sState.hit = On("PORT_XCHECK_HIT");
    if (const char* path = std::getenv("PORT_RETRACES"); path != nullptr && path[0] != '\0') {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "[xcheck] PORT_RETRACES: cannot read %s\n", path);
        } else {
            std::ostringstream text;
            text << in.rdbuf();
            sState.retraces = text.str();
            sState.retracesLoaded = true;
        }
    }
}

int32_t Port_XcheckRngEnabled(void) {
    Port_XcheckInit();
    return sState.seedSet ? 1 : 0;
}

uint32_t Port_XcheckMix(uint64_t x) {
    std::uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

uint32_t Port_XcheckStreamValue(uint32_t stream, uint32_t count) {
    return Port_XcheckMix(((sState.seed << 32) ^ (std::uint64_t{stream} << 40)) | count);
}

// ---- 2. Random overrides ------------------------------------------------------------------------
void Port_XcheckBattleStart(void) {
    Port_XcheckInit();
    std::memset(sState.streams, 0, sizeof(sState.streams));
    if (sState.seedSet) {
        Reseed();
    }
    Line(true, "B\n");
}

uint32_t Port_XcheckHit(uint32_t value) {
    Port_XcheckInit();
    if (!sState.hit) {
        return value;
    }
    Line(true, "H %u\n", value);
    return 0;
}

uint32_t Port_XcheckRandom(uint32_t stream, const char* name, uint32_t value) {
    Port_XcheckInit();
    if (!sState.seedSet || stream > 7) {
        return value;
    }
    if (stream >= 1) {
        Reseed();
    }
    const std::uint32_t count = sState.streams[stream];
    const std::uint32_t result = Port_XcheckStreamValue(stream, count);
    Line(true, "R %s %u 0 %u\n", name != nullptr ? name : "", count, result);
    sState.streams[stream] = count + 1;
    if (stream >= 5) {
        Port_MarkPhase("seed");
    }
    return result;
}

uint32_t Port_XcheckCreditsRandom(uint32_t index, uint32_t range) {
    Port_XcheckInit();
    const std::uint32_t stream = index < 16 ? index : 8;
    const std::uint32_t count = sState.streams[stream];
    const std::uint32_t value = Port_XcheckStreamValue(stream, count);
    Line(true, "R Credits_RandomRange%s %u 0 %u\n", index == 9 ? "_face" : "", count, value);
    sState.streams[stream] = count + 1;
    return range == 0 ? 0 : value % range;
}

// ---- 3. Marks and retrace segments --------------------------------------------------------------
void Port_XcheckMarkC(void) {
    Port_XcheckInit();
    if (sState.seedSet) {
        Reseed();
        Line(true, "C\n");
    }
}

void Port_XcheckMarkP(void) {
    Port_XcheckInit();
    if (sState.seedSet) {
        Reseed();
        Line(true, "P\n");
    }
}

void Port_XcheckRetraceSegment(uint32_t fragment) {
    Port_XcheckInit();
    if (!sState.retracesLoaded) {
        return;
    }
    const std::string& text = sState.retraces;
    std::size_t at = sState.position;
    // A "G " that begins a line.
    while ((at = text.find("G ", at)) != std::string::npos && at != 0 && text[at - 1] != '\n') {
        at += 2;
    }
    if (sState.segmentActive) {
        std::fputs("[xcheck] PORT_RETRACES: another mini-game mapped before the recording ran out\n", stderr);
    }
    sState.segmentActive = false;
    if (at == std::string::npos) {
        return;
    }
    const unsigned long number = std::strtoul(text.c_str() + at + 2, nullptr, 10);
    if (number != fragment) {
        std::fprintf(stderr, "[xcheck] PORT_RETRACES: fragment %u mapped, the reference's next was %lu\n", fragment,
                     number);
    }
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) {
        sState.position = text.size();
        return;
    }
    sState.position = end + 1;
    sState.segmentStart = GameFrame();
    sState.elapsed = 0;
    sState.segmentActive = true;
}

void Port_XcheckFragmentLoad(uint32_t fragment) {
    Port_XcheckInit();
    if (fragment == 49) {
        Port_XcheckRetraceSegment(fragment);
    } else if (fragment >= 80 && fragment <= 91) {
        Port_MarkPhase("load");
        Port_XcheckRetraceSegment(fragment);
        if (sState.seedSet) {
            Reseed();
            Line(true, "G %u\n", fragment);
        }
    }
}

uint32_t Port_XcheckRetraceValue(uint32_t value) {
    Port_XcheckInit();
    if (!sState.segmentActive) {
        return value;
    }
    const char* start = sState.retraces.c_str() + sState.position;
    char* end = nullptr;
    const unsigned long recorded = std::strtoul(start, &end, 10);
    bool parsed = end != start && *end == ',';
    unsigned long count = 0;
    if (parsed) {
        const char* countStart = end + 1;
        count = std::strtoul(countStart, &end, 10);
        parsed = end != countStart;
    }
    // A "G " line or the end of the text ends the segment's values.
    if (!parsed || start[0] == 'G') {
        sState.segmentActive = false;
        std::fputs("[xcheck] PORT_RETRACES: recording ran out\n", stderr);
        return value;
    }
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') {
        ++end;
    }
    sState.position = static_cast<std::size_t>(end - sState.retraces.c_str());
    sState.elapsed += count;
    return static_cast<std::uint32_t>(recorded);
}

int32_t Port_XcheckInRetraceWindow(void) {
    Port_XcheckInit();
    return sState.segmentActive && GameFrame() - sState.segmentStart < sState.elapsed ? 1 : 0;
}

} // extern "C"

namespace Port {

void ResetCrossCheckForTests() {
    if (sState.trace != nullptr) {
        std::fclose(sState.trace);
    }
    sState = CrossCheckState{};
    sGameFrame = nullptr;
    sSetGameSeed = nullptr;
}

} // namespace Port
