/*
 * Writes a trace of a run for comparison with a reference run, and can force random values, battle
 * records, effect clocks and retrace counts so that both follow the same course. The trace and
 * override entry points start with Port_XcheckInit, which reads the environment once into one
 * shared state; that state has no lock, so calls must not overlap. Port_XcheckBattleStart clears
 * the battle part, and the later phase calls build on what earlier ones stored. Overrides work
 * without a trace file, in which case Line writes nothing.
 */
#include "port/runtime/CrossCheck.h"

#include "port/runtime/GameLibrary.h"
#include "port/runtime/InputAutomation.h"
#include "port/runtime/Overlays.h"
#include "port/runtime/RetraceManager.h"

#include "kit/utils/filesystemtools/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

// Index: 1. switches and state / 2. random overrides / 3. marks and retrace segments / 4. battle
// overrides and battle state / 5. battle phases / 6. visuals and drawing

namespace {

// ---- 1. Switches and state ----------------------------------------------------------------------

// A reference recording of retraces is a few megabytes; a larger file is none.
constexpr std::uint64_t kLargestRetraces = 256ull << 20;

// The upper fields come from the environment and hold for the whole run, with -1 or an empty list
// meaning no override. The fields under "Per battle" are cleared at battle start, except sides,
// which is set when the overrides are applied.
struct CrossCheckState {
    bool initialised = false;
    std::FILE* trace = nullptr;
    bool seedSet = false;
    std::uint64_t seed = 0;
    bool hit = false;
    bool camera = false;
    bool mesh = false;
    bool load = false;
    bool visual = false;
    int hpPercent[2] = {-1, -1};
    int status[2] = {-1, -1};
    int item[2] = {-1, -1};
    std::vector<std::uint32_t> moves[2];
    std::vector<std::uint32_t> species[2];
    const char* effectClock = nullptr;      // PORT_XCHECK_EFFECT_CLOCK, as given
    const char* effectClockReady = nullptr; // PORT_XCHECK_EFFECT_CLOCK_READY, as given
    // How many values each stream has given so far, which is also the index of its next value.
    std::uint32_t streams[16] = {};
    // Per battle.
    bool executed = false;
    int partyState = 0;
    std::uint32_t currentMove = 0;
    std::uint32_t visualSide = 0;
    std::uint32_t actorFlags = 0;
    bool visualBusy = false;
    bool visualEndWritten = false;
    bool readyOverride = false;
    bool probeWritten = false;
    std::uint32_t lastProbe[7] = {};
    BattleSide* sides[2] = {};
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
XcheckBattleHooks sHooks{};

// Off when unset, empty or starting with 0; other text, even "no", turns the switch on.
bool On(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' && value[0] != '0';
}

// Prefers the game's own counter when it is hooked in, so frame numbers in the trace can follow
// the game rather than the port.
std::uint64_t GameFrame() {
    return sGameFrame != nullptr ? sGameFrame() : Port_GetGameFrame();
}

// Decimal only, with -1 for unset, which readers of the field take as no override.
int IntSwitch(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? static_cast<int>(std::strtol(value, nullptr, 10)) : -1;
}

// Like IntSwitch, but the base follows the prefix, so 0x10 gives 16.
int NumberSwitch(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? static_cast<int>(std::strtol(value, nullptr, 0)) : -1;
}

// Comma-separated numbers, base auto-detected, at most `limit`.
std::vector<std::uint32_t> ListSwitch(const char* name, std::size_t limit) {
    std::vector<std::uint32_t> values;
    const char* text = std::getenv(name);
    while (text != nullptr && *text != '\0' && values.size() < limit) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(text, &end, 0);
        // Text that is not a number ends the list and keeps what came before: "33,0x2D,x" gives 33
        // and 45.
        if (end == text) {
            break;
        }
        values.push_back(static_cast<std::uint32_t>(value));
        text = *end == ',' ? end + 1 : end;
        if (*end != ',') {
            break;
        }
    }
    return values;
}

std::uint32_t Hook(std::uint32_t (*hook)(void)) {
    return hook != nullptr ? hook() : 0;
}

void Line(bool flush, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Flushing keeps a line in the file even if the run dies right after it. Frequent lines pass false
// and reach the file with a later flush or when the buffer fills.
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

// Puts the library's generator and, when hooked, the game's into a fixed state, so that later
// draws no longer depend on how many came before.
void Reseed() {
    Random_LibSetSeed(174823885u);
    if (sSetGameSeed != nullptr) {
        // The run's seed fills the upper half of the input. The constant in the lower half keeps
        // it apart from stream values, which have a small draw count there.
        sSetGameSeed(Port_XcheckMix((sState.seed << 32) + 0xFF000000u));
    }
}

} // namespace

extern "C" {

void Port_XcheckSetGameHooks(XcheckGameFrameFn gameFrame, XcheckSetGameSeedFn setGameSeed) {
    sGameFrame = gameFrame;
    sSetGameSeed = setGameSeed;
}

// Keeps a copy, so the caller's structure need not live on. Null removes all hooks, and hook users
// then fall back to 0 or skip the call.
void Port_XcheckSetBattleHooks(const XcheckBattleHooks* hooks) {
    sHooks = hooks != nullptr ? *hooks : XcheckBattleHooks{};
}

void Port_XcheckInit(void) {
    if (sState.initialised) {
        return;
    }
    // Set before the work, so a file that cannot be opened is reported once and not tried again at
    // each call.
    sState.initialised = true;
    if (const char* path = std::getenv("PORT_XCHECK"); path != nullptr && path[0] != '\0') {
        // Never waited on (a FIFO) nor written into a device or a folder named by mistake.
        Kit::RegularFileRead found;
        const int fd = Kit::OpenRegularFileForWriting(path, /*truncate=*/true, found);
        // On success the stream owns the descriptor and fclose will close it; on failure it is
        // still ours to close.
        sState.trace = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
        if (sState.trace == nullptr) {
            if (fd >= 0) {
                found.status = Kit::RegularFileStatus::CannotOpen;
                // Saved before close, which may overwrite errno.
                found.error = errno;
                ::close(fd);
            }
            std::fprintf(stderr, "[xcheck] PORT_XCHECK: cannot write %s: it %s; going on without the trace\n",
                         path, found.Clause().c_str());
        }
    }
    if (const char* seed = std::getenv("PORT_XCHECK_RNG"); seed != nullptr) {
        // Presence alone switches the random overrides on, so an empty value means seed 0.
        sState.seedSet = true;
        sState.seed = std::strtoul(seed, nullptr, 0);
    }
    sState.hit = On("PORT_XCHECK_HIT");
    sState.camera = On("PORT_XCHECK_CAMERA");
    sState.mesh = On("PORT_XCHECK_MESH");
    sState.load = On("PORT_XCHECK_LOAD");
    sState.visual = On("PORT_XCHECK_VISUAL");
    sState.hpPercent[0] = IntSwitch("PORT_XCHECK_HP1");
    sState.hpPercent[1] = IntSwitch("PORT_XCHECK_HP2");
    sState.status[0] = IntSwitch("PORT_XCHECK_STATUS1");
    sState.status[1] = IntSwitch("PORT_XCHECK_STATUS2");
    sState.item[0] = NumberSwitch("PORT_XCHECK_ITEM1");
    sState.item[1] = NumberSwitch("PORT_XCHECK_ITEM2");
    // The limits bound the indices that Port_XcheckApplyOverrides later writes in a member's moves
    // and pp.
    sState.moves[0] = ListSwitch("PORT_XCHECK_MOVES1", 4);
    sState.moves[1] = ListSwitch("PORT_XCHECK_MOVES2", 4);
    sState.species[0] = ListSwitch("PORT_XCHECK_SPECIES1", 6);
    sState.species[1] = ListSwitch("PORT_XCHECK_SPECIES2", 6);
    // These point into the environment itself, so the variables must not be changed afterwards.
    // The text is kept because the K lines print it as given.
    sState.effectClock = std::getenv("PORT_XCHECK_EFFECT_CLOCK");
    sState.effectClockReady = std::getenv("PORT_XCHECK_EFFECT_CLOCK_READY");
    if (const char* path = std::getenv("PORT_RETRACES"); path != nullptr && path[0] != '\0') {
        // A FIFO or a device named by mistake is refused rather than waited on or read without end.
        const Kit::RegularFileRead read = Kit::ReadRegularFile(path, kLargestRetraces, sState.retraces);
        if (read.status == Kit::RegularFileStatus::Missing) {
            std::fprintf(stderr, "[xcheck] PORT_RETRACES: cannot read %s\n", path);
        } else if (!read.Read()) {
            std::fprintf(stderr, "[xcheck] PORT_RETRACES: cannot read %s: it %s\n", path, read.Clause().c_str());
        } else {
            sState.retracesLoaded = true;
        }
    }
}

int32_t Port_XcheckRngEnabled(void) {
    Port_XcheckInit();
    return sState.seedSet ? 1 : 0;
}

// One SplitMix64 step cut to its low 32 bits. It keeps no state, so equal inputs give equal
// results in any run and at any time.
uint32_t Port_XcheckMix(uint64_t x) {
    std::uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

// The value depends on seed, stream and count alone, so an extra draw on one stream leaves the
// others in step. Seed 1, stream 2 and count 3 mix the input 0x0000020100000003.
uint32_t Port_XcheckStreamValue(uint32_t stream, uint32_t count) {
    return Port_XcheckMix(((sState.seed << 32) ^ (std::uint64_t{stream} << 40)) | count);
}

// ---- 2. Random overrides ------------------------------------------------------------------------
void Port_XcheckBattleStart(void) {
    Port_XcheckInit();
    // With the counts back at zero, each battle of a seeded run draws the same values from the
    // start.
    std::memset(sState.streams, 0, sizeof(sState.streams));
    sState.executed = false;
    sState.partyState = 0;
    sState.currentMove = 0;
    sState.visualSide = 0;
    sState.actorFlags = 0;
    sState.visualBusy = false;
    sState.visualEndWritten = false;
    sState.readyOverride = false;
    sState.probeWritten = false;
    std::memset(sState.lastProbe, 0, sizeof(sState.lastProbe));
    if (sState.seedSet) {
        Reseed();
    }
    Line(true, "B\n");
}

// When switched on, traces the real value and gives the game 0 instead, whether or not a trace
// file is open.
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
    // Streams above 7 and runs without a seed keep the game's own value.
    if (!sState.seedSet || stream > 7) {
        return value;
    }
    // Streams 1 to 7 also reset the generators, which affects later draws but not this result,
    // since that comes from the mix. Stream 0 leaves them alone.
    if (stream >= 1) {
        Reseed();
    }
    const std::uint32_t count = sState.streams[stream];
    const std::uint32_t result = Port_XcheckStreamValue(stream, count);
    Line(true, "R %s %u 0 %u\n", name != nullptr ? name : "", count, result);
    sState.streams[stream] = count + 1;
    // Streams 5 to 7 additionally mark the "seed" phase.
    if (stream >= 5) {
        Port_MarkPhase("seed");
    }
    return result;
}

// Does not ask for PORT_XCHECK_RNG: without it the seed is simply 0. Indexes below 16 have a
// stream of their own number, and larger ones share stream 8.
uint32_t Port_XcheckCreditsRandom(uint32_t index, uint32_t range) {
    Port_XcheckInit();
    const std::uint32_t stream = index < 16 ? index : 8;
    const std::uint32_t count = sState.streams[stream];
    const std::uint32_t value = Port_XcheckStreamValue(stream, count);
    Line(true, "R Credits_RandomRange%s %u 0 %u\n", index == 9 ? "_face" : "", count, value);
    sState.streams[stream] = count + 1;
    // The result lies in 0 to range - 1; a range of 0 is answered with 0, as the remainder would
    // divide by zero.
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

// Moves to the next "G <number>" line of the recording and opens the value,count pairs after it.
// In "G 49" followed by "2,3 1,5", reading then starts at the 2. When no such line is left, or it
// has no line end, the segment stays closed and live values are used.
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
    // Still active means the previous segment's pairs were not used up; the search above has
    // already passed over the rest.
    if (sState.segmentActive) {
        std::fputs("[xcheck] PORT_RETRACES: another mini-game mapped before the recording ran out\n", stderr);
    }
    sState.segmentActive = false;
    if (at == std::string::npos) {
        return;
    }
    const unsigned long number = std::strtoul(text.c_str() + at + 2, nullptr, 10);
    // A different number is reported, but the segment is used all the same, so recording and run
    // are matched by order rather than by number.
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

// Fragment 49 just opens its retrace segment. Fragments 80 to 91 also mark the "load" phase and,
// in a seeded run, reset the generators and write a G line.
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

// Replaces a live value with the next recorded one. The pair "2,3" returns 2 and adds 3 to the
// frames covered so far.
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
        // From here on live values pass through, until another segment opens.
        sState.segmentActive = false;
        std::fputs("[xcheck] PORT_RETRACES: recording ran out\n", stderr);
        return value;
    }
    // Skips to the next pair or G line, so that the following call can judge by its first
    // character.
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') {
        ++end;
    }
    sState.position = static_cast<std::size_t>(end - sState.retraces.c_str());
    sState.elapsed += count;
    return static_cast<std::uint32_t>(recorded);
}

// True while fewer frames have passed since the segment began than the used pairs cover. After
// "2,3" and "1,5" that is 8 frames, 0 to 7.
int32_t Port_XcheckInRetraceWindow(void) {
    Port_XcheckInit();
    return sState.segmentActive && GameFrame() - sState.segmentStart < sState.elapsed ? 1 : 0;
}

// ---- 4. Battle overrides and battle state -------------------------------------------------------
void Port_XcheckApplyOverrides(BattleSide** sides) {
    Port_XcheckInit();
    if (sides == nullptr) {
        return;
    }
    for (int s = 0; s < 2; ++s) {
        BattleSide* side = sides[s];
        // Stored before the checks that may skip a side, because Port_XcheckBattleState reads it
        // later even when nothing is overridden. The side must therefore outlive those calls.
        sState.sides[s] = side;
        const bool any = !sState.moves[s].empty() || sState.hpPercent[s] != -1 || sState.status[s] != -1 ||
                         !sState.species[s].empty() || sState.item[s] != -1;
        if (side == nullptr || side->memberCount == 0 || !any) {
            continue;
        }
        // The member count comes from the game's data and is capped at the roster's length before
        // it serves as an index.
        const std::uint32_t count = std::min<std::uint32_t>(side->memberCount, BATTLE_ROSTER_MEMBERS);
        for (std::uint32_t i = 0; i < count; ++i) {
            MonRecord& mon = side->roster[i];
            for (std::size_t m = 0; m < sState.moves[s].size(); ++m) {
                mon.moves[m] = static_cast<std::uint8_t>(sState.moves[s][m]);
                // A forced move starts with 5 pp and an empty one with 0. Positions beyond the
                // given list keep their old moves and pp.
                mon.pp[m] = mon.moves[m] != 0 ? 5 : 0;
            }
            if (const int percent = sState.hpPercent[s]; percent >= 1 && percent <= 100) {
                // Rounds down but never to zero while maxHp is not zero: 50 percent of 201 gives
                // 100, and 1 percent of 40 gives 1 instead of 0.
                const std::uint32_t hp = static_cast<std::uint32_t>(percent) * mon.maxHp / 100;
                mon.hp = static_cast<std::uint16_t>(hp == 0 && mon.maxHp != 0 ? 1 : hp);
            }
            if (const int status = sState.status[s]; status >= 0 && status <= 255) {
                mon.status = static_cast<std::uint8_t>(status);
            }
            // Species are given per member, in roster order; a 0 in the list leaves that member as
            // it is.
            if (i < sState.species[s].size() && sState.species[s][i] != 0) {
                mon.species = static_cast<std::uint8_t>(sState.species[s][i]);
            }
            if (const int item = sState.item[s]; item >= 0 && item <= 255) {
                mon.heldItem = static_cast<std::uint8_t>(item);
            }
        }
        // Written whenever an override was given for the side, even if its value was out of range
        // and changed nothing.
        Line(true, "M side=%d count=%u\n", s + 1, count);
    }
}

// Writes two lines for one event: S from the roster record of the member in play, and Q from the
// side's battler. A side not known yet is written as none, so both lines keep a part for each
// side.
void Port_XcheckBattleState(const char* event, uint32_t side, uint32_t move) {
    Port_XcheckInit();
    if (sState.trace == nullptr) {
        return;
    }
    const char* name = event != nullptr ? event : "";
    std::string line(256, '\0');
    // Formats into 96 bytes before appending, so a longer piece would be cut; the per-side values
    // are added in small pieces for that reason.
    const auto append = [&line](const char* format, auto... values) {
        char piece[96];
        std::snprintf(piece, sizeof(piece), format, values...);
        line += piece;
    };
    line.clear();
    append("S event=%s side=%u move=%u frame=%llu", name, side, move, static_cast<unsigned long long>(GameFrame()));
    for (std::uint32_t s = 0; s < 2; ++s) {
        const BattleSide* battleSide = sState.sides[s];
        // An index of 12 or more is not used on the roster and is written as none.
        if (battleSide == nullptr || battleSide->inPlay >= 12) {
            append(" p%u=none", s + 1);
            continue;
        }
        const MonRecord& mon = battleSide->roster[battleSide->inPlay];
        append(" p%u=%u,%u,%u,%u", s + 1, mon.species, mon.hp, mon.maxHp, mon.status);
        for (const std::uint8_t value : mon.moves) {
            append(",%u", value);
        }
        for (const std::uint8_t value : mon.pp) {
            append(",%u", value);
        }
    }
    Line(true, "%s\n", line.c_str());
    line.clear();
    append("Q event=%s side=%u move=%u", name, side, move);
    for (std::uint32_t s = 0; s < 2; ++s) {
        if (sState.sides[s] == nullptr) {
            append(" b%u=none", s + 1);
            continue;
        }
        const Battler& b = sState.sides[s]->battler;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&b);
        append(" b%u=%u,%u,%u", s + 1, b.species, b.types[0], b.types[1]);
        // These bytes, the words at 50 to 68 and the flags at 13 to 17 are read by raw offset, so
        // a change in Battler's layout changes the trace.
        for (int i = 5; i <= 12; ++i) {
            append(",%u", bytes[i]);
        }
        for (const std::uint8_t stage : b.statStages) {
            append(",%u", stage);
        }
        append(",%u", b.displaySpecies);
        for (int offset = 50; offset <= 68; offset += 2) {
            std::uint16_t value = 0;
            // Ten 16-bit values in host order, copied out so that their alignment does not matter.
            std::memcpy(&value, bytes + offset, sizeof(value));
            append(",%u", value);
        }
        append(" flags%u=%u,%u,%u,%u,%u", s + 1, bytes[13], bytes[14], bytes[15], bytes[16], bytes[17]);
    }
    Line(true, "%s\n", line.c_str());
}

// ---- 5. Battle phases ---------------------------------------------------------------------------
void Port_XcheckMoveExecute(uint32_t move) {
    Port_XcheckInit();
    if (move == 0) {
        return;
    }
    // The first move after a command phase marks "exec1". The flag also opens the party and visual
    // traces, until the next command phase or battle start clears it.
    if (!sState.executed) {
        sState.executed = true;
        Port_MarkPhase("exec1");
    }
    // The hook counts sides from 0 and the trace from 1; without a hook this is side 1.
    const std::uint32_t side = Hook(sHooks.actingSide) + 1;
    // Needs no flush of its own, since the state lines written next are flushed.
    Line(false, "E side=%u move=%u\n", side, move);
    Port_XcheckBattleState("execute", side, move);
}

// The move is counted from 0 here and written from 1, so 0 becomes 1 and 250 becomes 251; higher
// values are ignored. A nonzero flag stands for side 1.
void Port_XcheckMoveChoice(uint32_t flag, uint32_t move) {
    Port_XcheckInit();
    if (move > 250) {
        return;
    }
    if (flag != 0) {
        Port_MarkPhase("record1");
    }
    Line(true, "V side=%u move=%d\n", flag != 0 ? 1u : 2u, static_cast<int>(move) + 1);
}

void Port_XcheckCommandPhase(void) {
    Port_XcheckInit();
    Port_XcheckBattleState("cmd", 1, 0);
    // Readies the "exec1" mark for the next turn, and closes the visual trace until a move is
    // executed again.
    sState.executed = false;
    Port_MarkPhase("cmd");
}

// Counts when flag is 0 and a move has been executed. The phase is marked at each such call, but
// the state is written once per battle, as partyState returns to 0 only at battle start.
void Port_XcheckPartyPhase(uint32_t flag) {
    Port_XcheckInit();
    if (flag != 0 || !sState.executed) {
        return;
    }
    if (sState.partyState == 0) {
        Port_XcheckBattleState("party", 1, 0);
        sState.partyState = 1;
    }
    Port_MarkPhase("party1");
}

// Takes partyState from 1 to 2, so a choice is written once and only after Port_XcheckPartyPhase
// has written its state.
void Port_XcheckPartyChoice(uint32_t flag) {
    Port_XcheckInit();
    if (flag != 0 || !sState.executed || sState.partyState != 1) {
        return;
    }
    Port_XcheckBattleState("party_choice", 1, 0);
    sState.partyState = 2;
}

// Begins the visuals of a move: remembers move and side for the later lines, forgets which actors
// were seen, and sets the clocks if asked. The flag is nonzero for side 1.
void Port_XcheckEffectClock(uint32_t flag) {
    Port_XcheckInit();
    sState.currentMove = Hook(sHooks.visualsMove);
    sState.visualSide = flag != 0 ? 1 : 2;
    sState.actorFlags = 0;
    sState.visualEndWritten = false;
    // Arms one clock change for the moment Port_XcheckMoveLoad reports ready; without a seed
    // neither clock override takes effect.
    sState.readyOverride = sState.seedSet && sState.effectClockReady != nullptr;
    const bool reset = sState.seedSet && sState.effectClock != nullptr;
    // Written before the clock is changed, so the line shows the value the run reached by itself.
    Line(false, "K effect_clock=%u reset=%s\n", Hook(sHooks.effectClock), reset ? sState.effectClock : "none");
    if (reset) {
        const auto value = static_cast<std::uint32_t>(std::strtoul(sState.effectClock, nullptr, 0));
        if (sHooks.setEffectClock != nullptr) {
            sHooks.setEffectClock(value);
        }
        if (sHooks.setVisualsClock != nullptr) {
            sHooks.setVisualsClock(value);
        }
    }
    // Lets random draws in the move's visuals start from the same state in both runs.
    if (sState.seedSet) {
        Reseed();
    }
    Port_MarkPhase("move");
    if (flag != 0) {
        Port_MarkPhase("anim1");
    }
    Line(true, "A side=%d move=%u\n", static_cast<int>(sState.visualSide), sState.currentMove);
    Port_XcheckBattleState("present", sState.visualSide, sState.currentMove);
}

void Port_XcheckMoveLoad(uint32_t ready) {
    Port_XcheckInit();
    if (ready != 0 && sState.readyOverride) {
        Line(false, "K effect_clock_ready=%u reset=%s\n", Hook(sHooks.effectClock), sState.effectClockReady);
        const auto value = static_cast<std::uint32_t>(std::strtoul(sState.effectClockReady, nullptr, 0));
        if (sHooks.setEffectClock != nullptr) {
            sHooks.setEffectClock(value);
        }
        if (sHooks.setVisualsClock != nullptr) {
            sHooks.setVisualsClock(value);
        }
        // Called after both clocks hold the new value, so the update can already see it.
        if (sHooks.updateEffectPhases != nullptr) {
            sHooks.updateEffectPhases();
        }
        // Disarmed after one use, so further ready calls of the same move leave the clocks
        // running.
        sState.readyOverride = false;
    }
    if (sState.load) {
        // Shows the low 16 bits of the clock and both generators' seeds, which helps to find the
        // load frame where two runs part.
        Line(true, "LOAD frame=%llu side=%u move=%u ready=%d clock=%u gu=%08x lcg=%08x\n",
             static_cast<unsigned long long>(GameFrame()), Hook(sHooks.actingSide) + 1, sState.currentMove,
             static_cast<int>(ready), Hook(sHooks.effectClock) & 0xFFFFu, Random_LibGetSeed(), Hook(sHooks.gameSeed));
    }
}

// ---- 6. Visuals and drawing ---------------------------------------------------------------------
extern "C++" {
namespace {

// Floats are traced by bit pattern, so decimal rounding cannot hide a difference in the last bit.
std::uint32_t FloatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// A null pointer is written as zeros, which keeps the number of columns the same.
void Words(std::string& line, const std::uint32_t* words, std::size_t count) {
    char piece[16];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(piece, sizeof(piece), " %08x", words != nullptr ? words[i] : 0u);
        line += piece;
    }
}

std::string FrameLine(const char* tag) {
    char head[64];
    std::snprintf(head, sizeof(head), "%s frame=%llu", tag, static_cast<unsigned long long>(GameFrame()));
    return head;
}

// Besides the switch and an open trace, a move must have been executed since the last command
// phase.
bool VisualOn() {
    return sState.visual && sState.trace != nullptr && sState.executed;
}

} // namespace
} // extern "C++"

// Writes up to three lines: C with 5 + 3 + 6 words, then the scene's look and the water state
// where they apply. None is flushed singly; one flush at the end covers them.
void Port_XcheckVisualState(uint32_t side, const uint32_t* a, const uint32_t* b, const uint32_t* c) {
    Port_XcheckInit();
    if (!sState.camera) {
        return;
    }
    char head[64];
    std::snprintf(head, sizeof(head), "C side=%u frame=%llu", side, static_cast<unsigned long long>(GameFrame()));
    std::string line = head;
    Words(line, a, 5);
    Words(line, b, 3);
    Words(line, c, 6);
    Line(false, "%s\n", line.c_str());
    std::uint8_t rgba[4] = {};
    std::uint8_t light[12] = {};
    float scale = 0.0f;
    // Tied to side 1, so calls for both sides in a frame do not write the scene twice.
    if (side == 1 && sHooks.sceneLook != nullptr && sHooks.sceneLook(rgba, light, &scale) != 0) {
        line = FrameLine("BGT") + " rgba=";
        char piece[16];
        for (const std::uint8_t byte : rgba) {
            std::snprintf(piece, sizeof(piece), "%02x", byte);
            line += piece;
        }
        line += " light=";
        for (const std::uint8_t byte : light) {
            std::snprintf(piece, sizeof(piece), "%02x", byte);
            line += piece;
        }
        std::snprintf(piece, sizeof(piece), " scale=%08x", FloatBits(scale));
        line += piece;
        Line(false, "%s\n", line.c_str());
    }
    XcheckWaterState water{};
    // Asked for only while move 57 is current, and skipped when the hook is absent or returns 0.
    if (sState.currentMove == 57 && sHooks.waterState != nullptr && sHooks.waterState(&water) != 0) {
        char piece[96];
        std::snprintf(piece, sizeof(piece), " counter=%u limit=%u wave=%08x", water.counter, water.limit, water.wave);
        line = FrameLine("WATER") + piece;
        for (unsigned i = 0; i < 9; ++i) {
            std::snprintf(piece, sizeof(piece), " b%u=%08x", i, water.b[i]);
            line += piece;
        }
        for (unsigned i = 0; i < 3; ++i) {
            std::snprintf(piece, sizeof(piece), " h%u=%08x", i, water.h[i]);
            line += piece;
        }
        Line(false, "%s\n", line.c_str());
    }
    if (sState.trace != nullptr) {
        std::fflush(sState.trace);
    }
}

void Port_XcheckMatrices(const uint32_t* a, const uint32_t* b) {
    Port_XcheckInit();
    if (!sState.camera) {
        return;
    }
    std::string line = FrameLine("T");
    Words(line, a, 16);
    Words(line, b, 16);
    Line(true, "%s\n", line.c_str());
}

void Port_XcheckWorldMatrix(const uint32_t* matrix, const XcheckVertex* quad) {
    Port_XcheckInit();
    if (!sState.camera) {
        return;
    }
    std::string line = FrameLine("WMTX");
    Words(line, matrix, 16);
    Line(false, "%s\n", line.c_str());
    line = FrameLine("WQUAD");
    char piece[16];
    for (int v = 0; v < 4; ++v) {
        // A missing quad is written as zero vertices, so the line keeps its twelve numbers.
        const XcheckVertex vertex = quad != nullptr ? quad[v] : XcheckVertex{};
        for (const int value : {int{vertex.x}, int{vertex.y}, int{vertex.z}}) {
            std::snprintf(piece, sizeof(piece), " %d", value);
            line += piece;
        }
    }
    Line(false, "%s\n", line.c_str());
}

void Port_XcheckHeightSample(uint32_t index, float x, float z, float height) {
    Port_XcheckInit();
    if (sState.camera) {
        Line(false, "HGT frame=%llu sample=%u x=%08x z=%08x height=%08x\n",
             static_cast<unsigned long long>(GameFrame()), index, FloatBits(x), FloatBits(z), FloatBits(height));
    }
}

void Port_XcheckMesh(uint32_t id, uint32_t flags, uint32_t anim, const int16_t* rotation, const uint32_t* f,
                     const uint32_t* g) {
    Port_XcheckInit();
    if (!sState.mesh) {
        return;
    }
    char piece[128];
    std::snprintf(piece, sizeof(piece), "MESH frame=%llu id=%u flags=%u anim=%u clock=%u",
                  static_cast<unsigned long long>(GameFrame()), id & 0xFFFFu, flags, anim, Hook(sHooks.effectClock));
    std::string line = piece;
    for (int i = 0; i < 3; ++i) {
        std::snprintf(piece, sizeof(piece), " r%d=%d", i, rotation != nullptr ? int{rotation[i]} : 0);
        line += piece;
    }
    for (int i = 0; i < 6; ++i) {
        // f0 to f2 come from f and f3 to f5 from g, as i % 3 starts again at i = 3.
        const std::uint32_t* words = i < 3 ? f : g;
        std::snprintf(piece, sizeof(piece), " f%d=%08x", i, words != nullptr ? words[i % 3] : 0u);
        line += piece;
    }
    Line(false, "%s\n", line.c_str());
}

void Port_XcheckActor(uint32_t side) {
    Port_XcheckInit();
    if ((side != 1 && side != 2) || !VisualOn()) {
        return;
    }
    const std::uint32_t move = Hook(sHooks.visualsMove);
    // Sides 1 and 2 serve as bits, so actorFlags reaches 3 once both have been seen with the
    // current move. An actor still on another move is traced but not counted.
    if (move == sState.currentMove) {
        sState.actorFlags |= side;
    }
    Line(true, "VACTOR frame=%llu side=%u move=%u\n", static_cast<unsigned long long>(GameFrame()), side, move);
}

// Watches six activity values to find the end of a move's visuals, and traces them when they
// change.
void Port_XcheckVisualProbe(uint32_t update, uint32_t draw, uint32_t script, uint32_t pending, uint32_t particles,
                            uint32_t spawns) {
    Port_XcheckInit();
    if (!VisualOn()) {
        return;
    }
    const std::uint32_t values[7] = {sState.currentMove, update, draw, script, pending, particles, spawns};
    const bool busy = (update | draw | script | pending | particles | spawns) != 0;
    // The end is the first idle probe after a busy one, with both actors seen, and is written once
    // per move. A probe that is idle before anything has started does not count.
    if (!busy && sState.visualBusy && sState.actorFlags == 3 && !sState.visualEndWritten) {
        Port_XcheckBattleState("visual_end", sState.visualSide, sState.currentMove);
        sState.visualEndWritten = true;
    }
    // Updated after the test above and kept once set, so a later idle probe still knows that there
    // was activity.
    sState.visualBusy = sState.visualBusy || busy;
    // The frame number is left out of the comparison; otherwise every probe would count as a
    // change.
    if (!sState.probeWritten || std::memcmp(values, sState.lastProbe, sizeof(values)) != 0) {
        Line(true, "VPROBE frame=%llu move=%u update=%u draw=%u script=%u pending=%u particles=%u spawns=%u\n",
             static_cast<unsigned long long>(GameFrame()), values[0], update, draw, script, pending, particles,
             spawns);
        std::memcpy(sState.lastProbe, values, sizeof(values));
        sState.probeWritten = true;
    }
}

int32_t Port_XcheckVisualOn(void) {
    Port_XcheckInit();
    return VisualOn() ? 1 : 0;
}

} // extern "C"

namespace Port {

// Closes the trace before the state that holds it is replaced. Since initialised is false again,
// the next entry point reads the environment afresh.
void ResetCrossCheckForTests() {
    if (sState.trace != nullptr) {
        std::fclose(sState.trace);
    }
    sState = CrossCheckState{};
    sGameFrame = nullptr;
    sSetGameSeed = nullptr;
    sHooks = XcheckBattleHooks{};
}

} // namespace Port
