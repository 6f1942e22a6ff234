// The seeded Trial Cup: a division's random teams drawn from one 32-bit seed, typed as eight
// hexadecimal digits on the division screen or derived from the console clock; and the window
// that shows the entry panel and its hint.
//
// Index: the seed state | the hooks | the window

#include "port/enhancements/SeededCup.h"

#include "port/enhancements/OverlayCanvas.h"
#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/enhancements/Exchange.h"
#include "port/enhancements/OverlayWindows.h"
#include "port/language/PortText.h"
#include "port/runtime/GameRecords.h"
#include "port/runtime/Timers.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdio>

namespace {

// ---- The seed state ------------------------------------------------------------------------------

struct SeedState {
    // Keeps the seed of a Trial Cup division and replaces the game's rolls with values computed
    // from it. Enh_SeededCupTyped edits a seed with the pad and leaves an accepted one pending;
    // Enh_SeededCupStartDivision takes that one or makes one from the clock, and Enh_SeededCupRoll
    // uses it until Enh_SeededCupEndDivision. All of them share sSeed. The window does not read
    // sSeed: Enh_PublishSeedEntryState publishes a snapshot, and DrawSeedEntryOverlay draws from
    // what it reads back.
    std::uint8_t editing;
    std::int32_t cursor;
    std::uint32_t editSeed;
    // While set, typedSeed waits for the next division; starting a division clears it, so a typed
    // seed serves once.
    std::uint8_t pending;
    std::uint32_t typedSeed;
    std::uint8_t divisionActive;
    // Kept after the division ends, so it can be shown as the last seed and used as the starting
    // point for editing.
    std::uint32_t divisionSeed;
    // How far the panel is open, from 0 to 8.
    std::int32_t openSteps;
    std::uint8_t lastKnown;
    std::uint8_t dirty;
};

SeedState sSeed{};


bool On() {
    return Enh_GetSeededTrialCup() != 0;
}

bool Logging() {
    return Enh_LogEnabled() != 0;
}

// Digit c (0 the most significant) changed by delta, modulo 16, its neighbours untouched.
std::uint32_t StepDigit(std::uint32_t seed, std::int32_t cursor, std::int32_t delta) {
    const int shift = 28 - 4 * cursor;
    const std::uint32_t digit = (seed >> shift) & 0xF;
    // Adding 16 keeps the sum from going negative and the mask wraps it: 0 with -1 gives F, and F
    // with +1 gives 0.
    const std::uint32_t next = (digit + static_cast<std::uint32_t>(delta + 16)) & 0xF;
    return (seed & ~(0xFu << shift)) | next << shift;
}

} // namespace

// ---- The hooks -----------------------------------------------------------------------------------

extern "C" {

// Returns 1 from the Z press that opens the panel through the press that closes it, and 0
// otherwise.
int32_t Enh_SeededCupTyped(int32_t seededCup, uint32_t pressed, uint32_t repeated) {
    SeedState& s = sSeed;
    if (seededCup == 0 || !On()) {
        s.editing = 0;
        s.openSteps = 0;
        return 0;
    }
    s.dirty = 1;
    if (s.editing == 0) {
        // While not editing, each call closes the panel by one step.
        if (s.openSteps > 0) {
            --s.openSteps;
        }
        if ((pressed & PAD_BUTTON_Z) == 0) {
            return 0;
        }
        s.editing = 1;
        s.cursor = 0;
        // Editing starts from the waiting seed, or else from the last division's, and works on a
        // copy so that B can discard it.
        s.editSeed = s.pending != 0 ? s.typedSeed : s.divisionSeed;
        Sound_PlayMenuCue(1);
        return 1;
    }
    if (s.openSteps <= 7) {
        ++s.openSteps;
    }
    if ((repeated & PAD_BUTTON_D_LEFT) != 0) {
        // Adding 7 modulo 8 is one step left without a negative number: 0 goes to 7.
        s.cursor = (s.cursor + 7) % 8;
        Sound_PlayMenuCue(1);
    } else if ((repeated & PAD_BUTTON_D_RIGHT) != 0) {
        s.cursor = (s.cursor + 1) % 8;
        Sound_PlayMenuCue(1);
    } else if ((repeated & PAD_BUTTON_D_UP) != 0) {
        s.editSeed = StepDigit(s.editSeed, s.cursor, 1);
        Sound_PlayMenuCue(1);
    } else if ((repeated & PAD_BUTTON_D_DOWN) != 0) {
        s.editSeed = StepDigit(s.editSeed, s.cursor, -1);
        Sound_PlayMenuCue(1);
    }
    // Tested after the digit step, so a digit changed in the same call is included. A accepts, B
    // leaves an earlier typed seed waiting, and Z drops it so the next seed comes from the clock.
    if ((pressed & PAD_BUTTON_A) != 0) {
        s.pending = 1;
        s.typedSeed = s.editSeed;
        s.editing = 0;
        Sound_PlayMenuCue(141);
        if (Logging()) {
            std::fprintf(stderr, "[enh] seeded cup: seed %08X typed\n", s.typedSeed);
        }
    } else if ((pressed & PAD_BUTTON_B) != 0) {
        s.editing = 0;
        Sound_PlayMenuCue(3);
    } else if ((pressed & PAD_BUTTON_Z) != 0) {
        s.pending = 0;
        s.editing = 0;
        Sound_PlayMenuCue(3);
    }
    return 1;
}

void Enh_PublishSeedEntryState(void) {
    SeedState& s = sSeed;
    if (s.dirty == 0) {
        return;
    }
    s.dirty = 0;
    SeedEntryState state{};
    state.editing = s.editing != 0 ? 1 : 0;
    // An eighth per step: 3 steps give 0.375 and 8 give exactly 1, which the window requires
    // before it draws the contents.
    state.openFraction = static_cast<float>(s.openSteps) * 0.125f;
    state.cursor = s.cursor;
    state.shownSeed = s.editing != 0 ? s.editSeed : s.pending != 0 ? s.typedSeed : s.divisionSeed;
    state.noPending = s.pending == 0 ? 1 : 0;
    state.showLast = s.pending == 0 && s.lastKnown != 0 ? 1 : 0;
    Enh_PublishSeedEntry(&state);
}

void Enh_SeededCupStartDivision(int32_t seededCup) {
    SeedState& s = sSeed;
    s.editing = 0;
    s.divisionActive = 0;
    // With the cup off a waiting seed is dropped and divisionActive stays 0, so rolls pass through
    // unchanged.
    if (seededCup == 0 || !On()) {
        s.pending = 0;
        return;
    }
    s.divisionActive = 1;
    if (s.pending != 0) {
        s.divisionSeed = s.typedSeed;
    } else {
        const auto count = static_cast<std::uint32_t>(port_osGetCount());
        // Spreads nearby clock counts over all 32 bits. The multiplier is odd, so two different
        // counts cannot give the same seed.
        s.divisionSeed = (count ^ 0xA5A5A5A5u) * 1664525u + 1013904223u;
    }
    s.pending = 0;
    s.lastKnown = 1;
    if (Logging()) {
        std::fprintf(stderr, "[enh] seeded cup: division started with seed %08X\n", s.divisionSeed);
    }
}

void Enh_SeededCupEndDivision(void) {
    sSeed.divisionActive = 0;
}

uint32_t Enh_SeededCupRoll(uint32_t value, int32_t round, int32_t computer) {
    if (sSeed.divisionActive == 0 || !On()) {
        return value;
    }
    // A separate number for each round and side: round 3 gives 6 for the player and 7 for the
    // computer. Only the low 8 bits of the round count.
    const std::uint32_t k = (static_cast<std::uint32_t>(round) & 0xFF) * 2 + (computer != 0 ? 1 : 0);
    // The + 1 keeps round 0 from multiplying by zero. The steps that follow are the MurmurHash3
    // finalizer. The incoming value is not used, so a roll depends on seed, round and side alone
    // and not on how many rolls came before.
    std::uint32_t h = sSeed.divisionSeed ^ ((k + 1) * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    if (Logging()) {
        std::fprintf(stderr, "[enh] seeded cup: roll round %u %s -> %08X\n", static_cast<unsigned>(round),
                     computer != 0 ? "trainer" : "yours", h);
    }
    return h;
}

void Enh_SeededCupLogTeam(const MonRecord* team) {
    if (team == nullptr || !Logging() || !On()) {
        return;
    }
    std::fprintf(stderr, "[enh] seeded cup: team");
    // The pointer must lead to six records, as no count is passed.
    for (int i = 0; i < 6; ++i) {
        const MonRecord& m = team[i];
        std::fprintf(stderr, " %u(L%u i%u %u/%u/%u/%u)", m.species, m.level, m.heldItem, m.moves[0], m.moves[1],
                     m.moves[2], m.moves[3]);
    }
    std::fprintf(stderr, "\n");
}

} // extern "C"

// ---- The window ----------------------------------------------------------------------------------

namespace Port::Enhancements {

namespace {

ImU32 Colour(int r, int g, int b, int a) {
    return IM_COL32(r, g, b, a);
}

// Centred in the panel, at most 336 wide.
void Centred(const OverlayCanvas& c, const char* text, float y, float size, ImU32 colour) {
    // The cap leaves 12 units on either side of the 360-wide panel. A text 100 wide starts at 270.
    const float width = std::min(c.Width(text, size), 336.0f);
    c.Text(text, 140.0f + (360.0f - width) / 2.0f, y, size, colour, 336.0f);
}

const char* PortText(const char* id) {
    return PortText_Get(id, nullptr);
}

} // namespace

void DrawSeedEntryOverlay(OverlayCanvas& c) {
    SeedEntryState state{};
    if (Enh_GetSeededTrialCup() == 0 || !Enh_ReadSeedEntry(&state)) {
        return;
    }
    if (state.editing == 0 && state.openFraction <= 0.0f) {
        char hint[64];
        if (state.noPending != 0) {
            std::snprintf(hint, sizeof hint, "%s", PortText("PORT_SEED_HINT"));
        } else {
            // Not editing and with a seed waiting, shownSeed is the typed one.
            std::snprintf(hint, sizeof hint, "%s %08X", PortText("PORT_SEED_HINT_SET"), state.shownSeed);
        }
        c.Hint(hint);
        return;
    }
    c.GrowingPanel(state.openFraction, 360.0f, 168.0f, 320.0f, 240.0f);
    // While the panel grows or shrinks only its frame is drawn.
    if (state.openFraction < 1.0f || state.editing == 0) {
        return;
    }
    const ImU32 gold = Colour(248, 216, 48, 255);
    c.Box(140.0f, 156.0f, 500.0f, 158.0f, gold, 0.0f);
    Centred(c, PortText("PORT_SEED_TITLE"), 168.0f, 18.0f, Colour(255, 255, 255, 255));
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 0; i < 8; ++i) {
        // Eight boxes, 30 wide and 36 apart, run from 179 to 461 and so are centred on the panel's
        // middle at 320.
        const float x0 = 179.0f + 36.0f * static_cast<float>(i);
        const bool under = i == state.cursor;
        c.Box(x0, 218.0f, x0 + 30.0f, 250.0f, under ? Colour(48, 80, 144, 255) : Colour(32, 40, 64, 255), 4.0f);
        // Takes the digits in StepDigit's order, highest first, so box i matches cursor i.
        const char digit[2] = {kDigits[(state.shownSeed >> (28 - 4 * i)) & 0xF], '\0'};
        c.Text(digit, x0 + (30.0f - c.Width(digit, 26.0f)) / 2.0f, 218.0f, 26.0f, Colour(255, 255, 255, 255));
        if (under) {
            const float x = x0 + 15.0f;
            c.drawList->AddTriangleFilled(c.Map(x, 202.0f), c.Map(x - 6.0f, 210.0f), c.Map(x + 6.0f, 210.0f), gold);
            c.drawList->AddTriangleFilled(c.Map(x, 262.0f), c.Map(x - 6.0f, 254.0f), c.Map(x + 6.0f, 254.0f), gold);
        }
    }
    if (state.showLast != 0) {
        Centred(c, PortText("PORT_SEED_LAST"), 266.0f, 12.0f, Colour(160, 160, 160, 255));
    }
    Centred(c, PortText("PORT_SEED_KEYS"), 282.0f, 13.0f, Colour(192, 192, 192, 255));
    Centred(c, PortText("PORT_SEED_BUTTONS"), 300.0f, 13.0f, Colour(192, 192, 192, 255));
}

void ResetSeededCupForTests() {
    sSeed = {};
}

} // namespace Port::Enhancements
