// The library screens' menu input, the colour variation of the creature a player uses and the
// cycling colours.

#include "game/fragments/minigame_library/MgInput.h"

#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"

#include "../../graphics/ModelViewing.h"

#include <cmath>
#include <cstdint>

// Reads pads for the library's screens, works out creature hues and blends cycling colours. The
// input calls start from port 0, add the human players' ports and remember who pressed; with no
// human players, an idle counter eventually reports every button so that a screen can move on.
// Hues come from the creature itself or, for a default creature, from the player number, and are
// passed on when models are built. The two colour functions share one blend and differ in where
// their table and time come from.
uint8_t gMgColourPalette[MG_PALETTE_ENTRIES][4];

namespace {

constexpr std::uint16_t kEveryButton = 0xFFFF;
// The low four bits of the session's mask stand for the players, bit 0 for player 0.
constexpr std::uint8_t kHumanBits = 0x0F;

std::uint16_t ButtonsOf(std::int32_t port, std::int32_t kind) {
    // The port is used as an index without a check, so callers must pass a valid one.
    const PadState* pad = PadStatePtrs[port];
    switch (kind) {
    case MG_BUTTONS_HELD: return pad->held;
    case MG_BUTTONS_PRESSED: return pad->pressed;
    case MG_BUTTONS_REPEATED: return pad->repeated;
    default: return 0;
    }
}

std::uint8_t Humans(const MgInput* input) {
    return static_cast<std::uint8_t>(input->session->humans & kHumanBits);
}

// With nobody playing, every button once the idle counter reaches the limit, so that the screen
// moves on by itself.
std::uint16_t IdleButtons(MgInput* input, std::int32_t limit, std::uint16_t buttons) {
    if (limit == MG_IDLE_NEVER) {
        return buttons;
    }
    // The counter rises once per call. With a limit of 120, the first 120 calls return the real
    // buttons, and the next one returns every button and starts again from zero.
    if (input->idleFrames < limit) {
        input->idleFrames += 1;
        return buttons;
    }
    input->idleFrames = 0;
    return kEveryButton;
}

std::uint16_t FirstPortButtons(MgInput* input, std::int32_t kind) {
    const std::uint16_t b = ButtonsOf(0, kind);
    // Each call through here forgets the previous presser, so the last player describes only the
    // latest read.
    input->lastPlayer = b != 0 ? 0 : MG_NO_PLAYER;
    return b;
}

std::uint8_t Channel(float value) {
    return static_cast<std::uint8_t>(std::lround(value));
}

// R, G, B of a blended f of the way from one entry to the next, opaque.
void Blend(std::uint8_t* out, const std::uint8_t* from, const std::uint8_t* to, float f) {
    for (int c = 0; c < 3; ++c) {
        // At f = 0 the result is the first colour; f = 1 would give the second.
        out[c] = Channel(to[c] * f + from[c] * (1.0f - f));
    }
    out[3] = 255;
}

} // namespace

extern "C" {

// ---- Menu input ---------------------------------------------------------------------------------

void MgInput_Init(MgInput* input, MgSession* session) {
    input->idleFrames = 0;
    // Only the pointer is kept, and the player mask is read from it on every call, so the session
    // must outlive this record.
    input->session = session;
    input->lastPlayer = MG_NO_PLAYER;
}

uint16_t MgInput_GetButtons(MgInput* input, int32_t limit, int32_t kind) {
    const std::uint16_t b = FirstPortButtons(input, kind);
    const std::uint8_t humans = Humans(input);
    if (humans == 0) {
        return IdleButtons(input, limit, b);
    }
    // The lowest set bit picks one human: a mask of 0110 gives player 1. The zero case has to
    // return earlier, because the count of trailing zeros is undefined for 0.
    const std::int32_t h = __builtin_ctz(humans);
    const std::uint16_t d = ButtonsOf(h, kind);
    if (d != 0) {
        // Replaces player 0 as the presser when both ports are active, though the returned buttons
        // combine the two.
        input->lastPlayer = static_cast<std::uint8_t>(h);
    }
    return static_cast<std::uint16_t>(b | d);
}

uint16_t MgInput_GetPressed(MgInput* input, int32_t limit) {
    return MgInput_GetButtons(input, limit, MG_BUTTONS_PRESSED);
}

uint16_t MgInput_GetHeld(MgInput* input, int32_t limit) {
    return MgInput_GetButtons(input, limit, MG_BUTTONS_HELD);
}

uint16_t MgInput_GetRepeated(MgInput* input, int32_t limit) {
    return MgInput_GetButtons(input, limit, MG_BUTTONS_REPEATED);
}

uint16_t MgInput_GetAllButtons(MgInput* input, int32_t limit, int32_t kind) {
    std::uint16_t b = FirstPortButtons(input, kind);
    const std::uint8_t humans = Humans(input);
    if (humans == 0) {
        return IdleButtons(input, limit, b);
    }
    // Port 0 is already in b even if player 0 is not human. When several humans press at once, the
    // highest-numbered one is remembered.
    for (std::int32_t n = 0; n < MG_PLAYERS; ++n) {
        if ((humans & (1u << n)) == 0) {
            continue;
        }
        const std::uint16_t d = ButtonsOf(n, kind);
        if (d != 0) {
            input->lastPlayer = static_cast<std::uint8_t>(n);
        }
        b = static_cast<std::uint16_t>(b | d);
    }
    return b;
}

void MgInput_TrackPresser(MgInput* input, int32_t limit) {
    const std::uint16_t b = FirstPortButtons(input, MG_BUTTONS_PRESSED);
    const std::uint8_t humans = Humans(input);
    if (humans == 0) {
        // The buttons are dropped here, but the call still advances or resets the idle counter.
        IdleButtons(input, limit, b);
        return;
    }
    for (std::int32_t n = 0; n < MG_PLAYERS; ++n) {
        if ((humans & (1u << n)) != 0 && ButtonsOf(n, MG_BUTTONS_PRESSED) != 0) {
            input->lastPlayer = static_cast<std::uint8_t>(n);
        }
    }
}

uint16_t MgInput_GetPlayerButtons(MgInput* input, int32_t player, int32_t kind) {
    const std::uint16_t d = ButtonsOf(player, kind);
    // Unlike the other readers, this one leaves the remembered player alone when nothing is
    // pressed, and it does not check that the player is human.
    if (d != 0) {
        input->lastPlayer = static_cast<std::uint8_t>(player);
    }
    return d;
}

uint8_t MgInput_GetLastPlayer(const MgInput* input) {
    return input->lastPlayer;
}

// ---- Creature hue -------------------------------------------------------------------------------

int32_t MgPlayer_HueOf(const MgRosterEntry* entry, int32_t player) {
    const MonRecord* creature = &entry->mon;
    const std::int32_t species = creature->species;
    // A nonzero slot means the creature's own data decides its colour; slot 0 is a default
    // creature, coloured by player number.
    if (entry->slot != 0) {
        // The palette id replaces the hue only if the creature is shiny and its species has
        // alternate kind 2; other creatures get the computed hue.
        if (Game::HueIsShiny(creature) != 0 && Species_GetAltKind(species) == 2) {
            return Species_GetAltPaletteId(species);
        }
        return Species_ComputeHue(creature);
    }
    // The four players' default creatures differ in colour: a third of the species' range apart.
    static constexpr std::int32_t kFactors[MG_PLAYERS] = {0, 2, 1, 3};
    // A player outside 1 to 3 gets factor 0, the low end of the range.
    const std::int32_t factor = player >= 1 && player < MG_PLAYERS ? kFactors[player] : 0;
    const std::int32_t low = Species_GetHueBound(species, 0);
    const std::int32_t high = Species_GetHueBound(species, 1);
    // With bounds 0 and 30, players 0 to 3 get 0, 20, 10 and 30. The division truncates before
    // multiplying, so a width of 10 gives steps of 3 and stops at 9.
    const std::int32_t hue = low + (high - low) / 3 * factor;
    // The hue moves up to bit 22; shifting it unsigned avoids signed overflow.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(hue) << 22);
}

int32_t MgPlayer_GetCreatureHue(MgSession* session, int32_t game, int32_t player) {
    const MgRosterEntry* entry = MgSession_GetCreatureEntry(session, game, player);
    return entry != nullptr ? MgPlayer_HueOf(entry, player) : 0;
}

void MgPlayer_GetRosterHue(int32_t* out, int32_t position, MgSession* session, int32_t player) {
    *out = MgPlayer_HueOf(&session->players[player].roster[position], player);
}

int32_t MgPlayer_IsCreatureShiny(MgSession* session, int32_t game, int32_t player) {
    const MgRosterEntry* entry = MgSession_GetCreatureEntry(session, game, player);
    return entry != nullptr ? Game::HueIsShiny(&entry->mon) : 0;
}

void MgPlayer_BuildModelPairs(MgSession* session, int32_t game, int32_t bank, SceneNode* first[4],
                              SceneNode* second[4]) {
    ModelBank_Load(bank);
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        const auto hue = static_cast<std::uint32_t>(MgPlayer_GetCreatureHue(session, game, p));
        // Both pointers start as null, and stay so for a player whose arena cannot be created, so
        // callers must allow for null models.
        first[p] = second[p] = nullptr;
        // Each player's models in an arena of their own, shrunk so that the next finds room.
        if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
            first[p] = Model_CreateColouredAt(arena, bank, 0, hue);
            second[p] = Model_CreateColouredAt(arena, bank, 1, hue);
            Arena_ShrinkToFit(arena);
        }
    }
}

// ---- Colours ------------------------------------------------------------------------------------

void MgColour_Gradient(uint8_t* out, const uint8_t (*table)[4], int32_t n, int32_t t, int32_t p) {
    // With no entries or no period there is nothing to divide by, and the output is left
    // unchanged.
    if (n < 1 || p < 1) {
        return;
    }
    // A negative time counts back from the end of the cycle.
    std::int32_t cycle = t % (n * p);
    if (cycle < 0) {
        cycle += n * p;
    }
    // With 4 entries of 30 frames, a time of -10 becomes 110: entry 3, blended 20/30 of the way
    // towards entry 0.
    const std::int32_t i = cycle / p;
    const std::int32_t next = i + 1 == n ? 0 : i + 1;
    const float f = static_cast<float>(cycle % p) / static_cast<float>(p);
    Blend(out, table[i], table[next], f);
}

void MgColour_CyclePalette(MgColourCycle* cycle) {
    const std::uint32_t n = static_cast<std::uint32_t>(cycle->counter);
    // The counter wraps every 256 steps, 8 for each of 32 entries. A count of 20 gives entry 2,
    // halfway to entry 3. This function does not advance the counter.
    const std::uint32_t i = (n % 256) / 8;
    const float f = static_cast<float>(n % 8) * 0.125f;
    Blend(cycle->colour, gMgColourPalette[i], gMgColourPalette[(i + 1) % MG_PALETTE_ENTRIES], f);
}

uint8_t* MgColour_Address(MgColourCycle* cycle) {
    return cycle->colour;
}

} // extern "C"
