// Mini-game 10's reading of its drop patterns and tuning words, which come from the cartridge: the
// data check, then the throw-in and a round of play as the frame runs it (the creatures' callbacks
// with their humans' buttons or computer steps, then the play step) over a table of the pattern (cut
// short, lane bytes past 2, any kind and delay, bombs only) in either order, and the end animations.
// Play has to end within the frames the data allows (rows, their waits, the fall, thrown-out fruits
// and the quiet wait) and never read past a pattern's length; a round the data allows more frames
// than the cap is played to the cap.
// Input: byte 0 the order (bit 0), the pattern kind of every level (bits 1..3), the fall law, lane
// strictness, transitions and catch return (bits 4..7); byte 1 the human seats (bits 0..3), the
// computers' level (bits 4..5) and 50 frames a second (bit 6); bytes 2 and 3 the erase and avoid
// rates; byte 4 the humans' buttons, two bits a frame in turn (none, R, L, both); then fifteen
// big-endian words: the fall interval, its sentinel, the transition speed, the throw step, the
// thrown fruits' step, the fall time step and the basket depth (floats), the creature height, catch
// range, bomb-guard time, pattern interval, clock start, every accuracy, the celebration frame and
// the fruit rows (integers); missing bytes are 0. The rest is the pattern every slot of the table
// holds, in a block of its own size.
#include "FuzzSeeds.h"

#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_10/Minigame10.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kHeader = 5;
constexpr std::size_t kWords = 15;
constexpr std::size_t kRowsWord = 14;
// The most frames one input plays; a round the data allows more is not judged.
constexpr double kCap = 10000.0;

std::vector<std::uint8_t> Input(std::uint8_t flags, std::uint8_t seats, std::uint32_t rows, std::int8_t erase,
                                std::int8_t avoid, std::uint8_t buttons, const std::vector<std::uint32_t>& words,
                                const std::vector<std::uint8_t>& pattern) {
    std::vector<std::uint8_t> in = {flags, seats, static_cast<std::uint8_t>(erase), static_cast<std::uint8_t>(avoid),
                                    buttons};
    for (std::size_t i = 0; i < kWords; ++i) {
        const std::uint32_t w = i == kRowsWord ? rows : i < words.size() ? words[i] : 0;
        for (int b = 3; b >= 0; --b) {
            in.push_back(static_cast<std::uint8_t>(w >> (8 * b)));
        }
    }
    in.insert(in.end(), pattern.begin(), pattern.end());
    return in;
}

std::uint32_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The tuning words of a sound table: interval 0.5 (sentinel 0), transitions at 1.5, throw step 0.125,
// thrown fruits at 1.0, fall step 0.25, basket 10; height 40, range 20, guard 30, pattern gap 20,
// clock start 10, accuracy 50, celebration at frame 0.
std::vector<std::uint32_t> SoundWords() {
    return {Bits(0.5f), Bits(0.0f), Bits(1.5f), Bits(0.125f), Bits(1.0f), Bits(0.25f), Bits(10.0f),
            40,         20,         30,         20,           10,         50,          0};
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    const std::vector<std::vector<std::uint8_t>> patterns = {
        {0, 0, 0, 1, 1, 0, 2, 0, 1, 3, 0, 0},
        {0, 2, 0, 0, 0, 0, 6, 1, 0, 1, 3, 0, 0},
        {13, 0, 0, 0, 1, 0, 200, 2},
        {15, 7, 0, 0, 0, 1, 6, 0, 1, 0},
        {1, 0, 1, 0, 0, 1, 0, 3, 0, 0},
    };
    int n = 0;
    for (const auto& p : patterns) {
        // The first byte of each old case was its order and kind; the rest its pattern.
        seeds.Add("case-" + std::to_string(n++),
                  Input(static_cast<std::uint8_t>(p[0] | 0xD0), 0x20, 12, 0, 50, 0, SoundWords(),
                        std::vector<std::uint8_t>(p.begin() + 1, p.end())));
    }
    // Computers that never step aside from a bomb, every bomb spawned: bombs in the lane of the
    // fruits before them cost fruits, which are thrown out.
    const std::vector<std::uint8_t> fruitsThenBombs = {1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 3, 0, 0};
    seeds.Add("bomb-hit", Input(0xD1, 0x30, 6, -1, 0, 0, SoundWords(), fruitsThenBombs));
    // The same with the data's unfit steps and interval: none for the thrown fruits, a NaN interval,
    // a transition speed past its bound and a throw step of 0.
    std::vector<std::uint32_t> unfit = SoundWords();
    unfit[0] = 0x7FC00000u;
    unfit[2] = Bits(1e10f);
    unfit[3] = 0;
    unfit[4] = 0;
    seeds.Add("unfit-steps", Input(0xD1, 0x30, 6, -1, 0, 0, unfit, fruitsThenBombs));
    // Four humans holding both, L, R and nothing in turn, at 50 frames a second.
    seeds.Add("humans", Input(0xD1, 0x4F, 8, -1, 0, 0x1B, SoundWords(), fruitsThenBombs));
    // Row counts the remaining counter cannot show, and none: the data is refused.
    seeds.Add("a-million-rows", Input(0xD1, 0x30, 1000000, -1, 0, 0, SoundWords(), fruitsThenBombs));
    seeds.Add("no-rows", Input(0xD1, 0x30, 0, -1, 0, 0, SoundWords(), fruitsThenBombs));
    seeds.Add("most-rows", Input(0xD1, 0x30, 999, -1, 0, 0, SoundWords(), fruitsThenBombs));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input in(data, size);
    std::uint8_t head[kHeader];
    for (std::uint8_t& b : head) {
        b = in.Byte();
    }
    std::uint32_t words[kWords];
    for (std::uint32_t& w : words) {
        w = in.Word();
    }
    auto real = [&words](std::size_t i) {
        float f = 0.0f;
        std::memcpy(&f, &words[i], sizeof f);
        return f;
    };
    auto integer = [&words](std::size_t i) { return static_cast<std::int32_t>(words[i]); };
    // Its own block, so that a read past its end is caught.
    const std::string_view rest = in.Rest();
    const std::vector<std::uint8_t> pattern(rest.begin(), rest.end());
    const std::uint8_t flags = head[0], seats = head[1];

    Mg10Data& d = gMg10Data;
    d = Mg10Data{};
    d.fruitRows = integer(kRowsWord);
    d.modelScale = 0.17f;
    d.basicSpacing = 1.7f;
    d.randomPatterns = flags & 1;
    d.fallLaw = (flags >> 4) & 1;
    d.laneStrictness = (flags >> 5) & 1;
    d.transitions = (flags >> 6) & 1;
    d.catchReturn = (flags >> 7) & 1;
    d.fallInterval = real(0);
    d.fallIntervalSentinel = real(1);
    d.transitionSpeed = real(2);
    d.throwStep = real(3);
    d.scatterTimeStep = real(4);
    d.fallTimeStep = real(5);
    d.basketDepth = real(6);
    d.creatureHeight = integer(7);
    d.catchRange = integer(8);
    d.bombGuardTime = integer(9);
    d.patternInterval = integer(10);
    d.clockStart = integer(11);
    d.celebrationFrame = integer(13);
    d.rotationFactor = 1;
    d.marginUnit = 10.0f;
    std::fill(std::begin(d.eraseRates), std::end(d.eraseRates), static_cast<std::int8_t>(head[2]));
    std::fill(std::begin(d.avoidRates), std::end(d.avoidRates), static_cast<std::int8_t>(head[3]));
    for (auto& row : d.accuracy) {
        std::fill(std::begin(row), std::end(row), integer(12));
    }
    for (std::int32_t level = 0; level < MG10_LEVELS; ++level) {
        std::fill(std::begin(d.patternKinds[level]), std::end(d.patternKinds[level]), (flags >> 1) & 7);
        std::fill(std::begin(d.gapDivisors[level]), std::end(d.gapDivisors[level]), level);
        for (std::int32_t k = 0; k < MG10_TIERS; ++k) {
            d.tierThresholds[level][k] = 12 - 2 * k;
        }
    }
    for (std::int32_t i = 0; i < MG10_PATTERN_SLOTS; ++i) {
        gMg10Patterns[i] = pattern.empty() ? nullptr : pattern.data();
        gMg10PatternBytes[i] = static_cast<std::uint32_t>(pattern.size());
    }
    Video_SetFramesPerSecondForTests((seats & 0x40) != 0 ? 50 : 60);
    static MgSession session;
    session = MgSession{};
    session.kind = MG_KIND_DEMO;
    session.humans = seats & 0x0F;
    Minigame10_InitState(&session);
    if (Minigame10_HasGameData() != 0) {
        Mg10Game& g = gMg10;
        const Mg10Data& t = g.tune;
        // The set-up's geometry, seats and levels.
        g.laneSpacing = t.basicSpacing / t.modelScale;
        g.catchLine = 7.0f * g.laneSpacing + static_cast<float>(t.creatureHeight);
        const std::int32_t level = ((seats >> 4) & 3) + 1;
        g.allHuman = session.humans == 0x0F ? 3 : 0;
        g.roundLevel = g.allHuman != 0 ? 3 : level;
        g.bombEraseRate = t.eraseRates[0];
        g.bombAvoidRate = t.avoidRates[0];
        for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
            const bool human = (session.humans >> p & 1) != 0;
            g.players[p].level = human ? 0 : level;
            if (!human && g.ace < 0) {
                g.ace = p;
            }
            g.creatures[p].node.callbackArg = static_cast<std::uint64_t>(p);
        }
        Mg10_ResetRound();
        Mg10_IntroThrowSetup();
        for (int f = 0; f < 40; ++f) {
            Mg10_IntroThrow();
        }

        // The frames the round may take, by what the data can soundly ask: up to a pattern a fruit
        // row, each row's wait of up to the pattern's longest delay in intervals (the data's when
        // finite and at most ten times the slowest level's, else or after a speed-up a level's, up to
        // 8 frame steps) and the pattern's gap, then the slowest drop's fall (1020 / 80 of fall
        // time), a thrown-out fruit's flight of at most ten seconds and the quiet wait.
        const double own = t.fallInterval;
        const bool ownFits = own != t.fallIntervalSentinel && own >= 0.0 && own <= 80.0 * g.dt;
        const double interval = std::max(ownFits ? own : 0.0, 8.0 * g.dt);
        const double entries = static_cast<double>(pattern.size() / 3 + 1);
        std::uint8_t delay = 0;
        for (std::size_t at = 2; at < pattern.size(); at += 3) {
            delay = std::max(delay, pattern[at]);
        }
        const bool ownGap = t.patternInterval >= 0 && t.patternInterval <= g.longestWait;
        const double gap = std::max(2.0 * interval, ownGap ? static_cast<double>(t.patternInterval) : 0.0) + 2.0;
        const double fall = 1020.0 / 80.0 / t.fallTimeStep + 2.0;
        const double budget = g.waitFrames + t.fruitRows * (entries * (delay * interval + 2.0) + gap) + fall +
                              g.longestWait + 100.0;
        g.state = MG10_STATE_PLAY;
        int frames = 0;
        for (bool over = false; !over;) {
            const std::uint8_t pair = (head[4] >> (2 * (frames & 3))) & 3;
            const auto held = static_cast<std::uint16_t>(((pair & 1) != 0 ? PAD_BUTTON_R : 0) |
                                                         ((pair & 2) != 0 ? PAD_BUTTON_L : 0));
            for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
                gPadStates[p].held = held;
                Mg10_UpdatePlayer(2, &g.creatures[p].node);
            }
            over = Mg10_PlayStep() != 0;
            ++frames;
            if (!over && budget <= kCap && frames > budget) {
                std::fprintf(stderr, "lane catch: the round has not ended after %d frames (%.0f allowed)\n", frames,
                             budget);
                __builtin_trap();
            }
            if (frames >= kCap) {
                break;
            }
        }
        for (int f = 0; f < 200; ++f) {
            Mg10_UpdateEndAnims();
        }
    }
    std::memset(&gMg10, 0, sizeof gMg10);
    gMg10Data = Mg10Data{};
    std::fill(std::begin(gMg10Patterns), std::end(gMg10Patterns), nullptr);
    std::fill(std::begin(gMg10PatternBytes), std::end(gMg10PatternBytes), 0u);
    for (PadState& pad : gPadStates) {
        pad.held = 0;
    }
    Video_SetFramesPerSecondForTests(0);
    return 0;
}
