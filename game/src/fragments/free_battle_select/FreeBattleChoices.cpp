// The free battle selection's choices: the arena list, the rule set of each rules choice, the
// commit into the free-battle block, the menus' disabled items, the roulette, the arena list's
// scrolling, the rules viewer's requests and what each menu's A and B lead to.

#include "game/fragments/free_battle_select/FreeBattleSelect.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/save/SaveProgress.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" {

// Turns the widget menus' values into a free-battle request. FreeBattle_OnMenuChoice is the state
// machine: from the menu being drawn it requests the next one, or calls FreeBattle_Commit, which
// packs the values into the request block and sets done. The menus meet in context->values, where
// the arena list's cursor is split into a scroll top (values[7]) and a row counted from 1
// (values[4]). Item 0 of that list is the random one, which starts the roulette, and item n is
// entry n - 1 of arenaList. That list holds slots, which this table turns into arena numbers.
const uint8_t gFreeBattleArenaOfSlot[FREE_BATTLE_ARENA_SLOTS] = {28, 25, 24, 23, 26, 27, 0,  1,  2,  3,
                                                                 5,  4,  8,  6,  7,  9,  10, 11, 12, 13,
                                                                 14, 15, 18, 16, 17, 19, 20, 21, 22, 29};
FreeBattleContext gFreeBattle;
// An item of the arena list, not a slot or an arena number. It is set when an arena is chosen by
// hand; the roulette leaves it alone.
int32_t gFreeBattleRememberedItem = 0;

} // extern "C"

namespace {

// Bit n disables item n + 1.
constexpr std::uint32_t Item(std::int32_t n) { return 1u << (n - 1); }

// Indexed by the rules choice. Entries 1..4 must name the same rule sets as
// FreeBattle_RulesOfChoice, or the viewer would show other rules than the commit stores.
constexpr std::int32_t kViewerRules[7] = {0, 5, 12, 7, 0, 1, 0};

// Depends on the WidgetScreen lying at the very start of FreeBattleContext.
FreeBattleContext* Of(WidgetScreen* screen) { return reinterpret_cast<FreeBattleContext*>(screen); }

void Request(FreeBattleContext* c, std::int32_t state, std::int32_t cue) {
    c->screen.requested = static_cast<std::uint8_t>(state);
    Sound_PlayCue(cue);
}

// The extra-player items that need controller port (1..3).
std::uint32_t ExtrasOfController(std::int32_t port) {
    // Items 2..4 each need one controller, 5 needs ports 1 and 2, 6 needs 1 and 3, and 7 needs 2
    // and 3. This must agree with the two player tables in FreeBattle_Commit.
    switch (port) {
    case 1:
        return Item(2) | Item(5) | Item(6);
    case 2:
        return Item(3) | Item(5) | Item(7);
    case 3:
        return Item(4) | Item(6) | Item(7);
    default:
        return 0;
    }
}

} // namespace

extern "C" {

int32_t FreeBattle_BuildArenaList(uint8_t list[FREE_BATTLE_ARENA_SLOTS]) {
    std::memset(list, 255, FREE_BATTLE_ARENA_SLOTS);
    std::int32_t n = 0;
    for (std::int32_t slot = 0; slot < FREE_BATTLE_ARENA_SLOTS; ++slot) {
        // The first three slots are listed whatever the save holds; the rest need their arena's
        // progress bit. Entries past the returned count stay 255.
        if (slot < 3 || Save_TestProgressBit(gFreeBattleArenaOfSlot[slot]) != 0) {
            list[n++] = static_cast<std::uint8_t>(slot);
        }
    }
    return n;
}

void FreeBattle_PlaceItem(FreeBattleContext* context, int32_t item) {
    // A remembered item may name an arena a save reset took away.
    if (item < 0 || item > context->arenaCount) item = 0;
    // Keeps the item on the fifth row where the list allows. With 30 arenas, item 12 gives top 8
    // and row 5, item 2 gives top 0 and row 3, and item 30 stops at top 21 on row 10.
    const std::int32_t top = std::max(0, std::min(context->arenaCount - 9, item - 4));
    context->values[7] = static_cast<std::uint8_t>(top);
    context->values[4] = static_cast<std::uint8_t>(item - top + 1);
}

const BattleRules* FreeBattle_RulesOfChoice(const FreeBattleContext* context, int32_t choice) {
    switch (choice) {
    case 1:
        return BattleRules_Get(5);
    case 2:
        return BattleRules_Get(12);
    case 3:
        return BattleRules_Get(7);
    case 4:
        return BattleRules_Get(0);
    case 5:
        return BattleRules_Get(context->values[1]);
    case 6: {
        const std::int32_t entry = context->values[3] - 1;
        // Registered entries count from 1 in the menu. One outside the registered range gives
        // null, which FreeBattle_Commit takes as leaving the request's rules as they were.
        return entry >= 0 && entry < context->registeredCount ? &context->registered[entry] : nullptr;
    }
    default:
        return nullptr;
    }
}

void FreeBattle_Commit(FreeBattleContext* context, int32_t cancelled) {
    FreeBattleChoice* r = context->request;
    const std::uint8_t* s = context->values;
    if (r != nullptr) {
        const std::int32_t s5 = s[5], s6 = s[6];
        r->players[0] = 0;
        // Item 1 is stored as 254; items 2..4 become controller ports 1..3.
        r->players[1] = static_cast<std::uint8_t>(s5 == 1 ? 254 : s5 - 1);
        static constexpr std::uint8_t kFirstExtra[8] = {0, 255, 1, 2, 3, 1, 1, 2};
        static constexpr std::uint8_t kSecondExtra[8] = {0, 254, 254, 254, 254, 2, 3, 3};
        r->players[2] = kFirstExtra[std::clamp(s6, 0, 7)];
        r->players[3] = kSecondExtra[std::clamp(s6, 0, 7)];
        // Replaces the top bit alone and keeps the lower seven. It is set when the opponent is a
        // controller or the extra players are two controllers.
        r->byte89 = static_cast<std::uint8_t>((r->byte89 & 0x7F) | (s5 > 1 || s6 >= 5 ? 0x80 : 0));
        if (const BattleRules* rules = FreeBattle_RulesOfChoice(context, s[2])) r->rules = *rules;
        // The list entry under the cursor; the random item itself names no arena.
        const std::int32_t index = std::clamp(s[7] + s[4] - 2, 0, std::max(context->arenaCount - 1, 0));
        // The 255 that fills unused entries must not index the arena table, so it falls back to
        // slot 0.
        const std::int32_t slot = context->arenaList[index] < FREE_BATTLE_ARENA_SLOTS ? context->arenaList[index] : 0;
        // Bit 0 is the cancel mark, bits 1..2 hold 3 - s[0] and bits 3..7 the arena. With s[0] at
        // 1 and arena 28, not cancelled, that is 4 + 224 = 228.
        r->word88 = static_cast<std::uint8_t>((cancelled != 0 ? 1 : 0) | ((3 - s[0]) & 3) << 1 |
                                              (gFreeBattleArenaOfSlot[slot] & 0x1F) << 3);
        std::memcpy(r->values, s, sizeof r->values);
        const std::uint8_t state = context->screen.requested;
        // The roulette's state 8 is stored as 7, the arena list it was started from.
        r->flag = static_cast<std::uint8_t>(state == 8 ? 7 : state);
    }
    context->done = 1;
}

int16_t FreeBattle_IdlePeriod(void) {
    const std::int32_t a = Random_NextU16() % 12;
    const std::int32_t b = Random_NextU16() % 12;
    const std::int32_t c = Random_NextU16() % 12;
    // Ranges from 8 to 8 + 11 * 11 * 11 = 1339 and leans to short waits, since a single zero
    // factor gives 8.
    return static_cast<std::int16_t>(8 + a * b * c);
}

int32_t FreeBattle_ControllerAbsent(int32_t port) {
    const PadState* pad = PadStatePtrs[port];
    return pad == nullptr || pad->status == nullptr || pad->status->error != 0 ? 1 : 0;
}

void FreeBattle_UpdateMasks(FreeBattleContext* context) {
    const std::uint8_t* s = context->values;
    const WidgetScreen& screen = context->screen;
    std::uint32_t* m = context->masks;
    // Counts the arenas from the scroll top down. Row 0 here is the first visible row, so with 3
    // arenas and top 0, rows 0..3 are enabled: the random item and three arenas.
    const std::int32_t remaining = context->arenaCount - s[7];
    m[FREE_MASK_ARENA] = ~0u;
    for (std::int32_t row = 0; row < FREE_BATTLE_ROWS; ++row) {
        if (row <= remaining && (row > 1 || remaining > 0)) m[FREE_MASK_ARENA] &= ~(1u << row);
    }
    std::uint32_t opponent = 0, extra = 0;
    // Once its menu has been passed, a choice leaves just its own item enabled; absent controllers
    // may still disable more below.
    if (screen.drawn >= 2 && s[5] >= 1) opponent = ~Item(s[5]);
    if (screen.drawn >= 3 && s[6] >= 1) extra = ~Item(s[6]);
    if (FreeBattle_ControllerAbsent(0) != 0) opponent |= Item(1) | Item(2) | Item(3) | Item(4);
    for (std::int32_t port = 1; port <= 3; ++port) {
        if (FreeBattle_ControllerAbsent(port) == 0) continue;
        opponent |= Item(port + 1);
        extra |= ExtrasOfController(port);
    }
    // A controller taken by the opponent cannot be an extra player too: opponent item 3 is port 2,
    // which disables extra items 3, 5 and 7.
    if (screen.target != 0 && s[5] >= 2) extra |= ExtrasOfController(s[5] - 1);
    m[FREE_MASK_OPPONENT] = opponent;
    m[FREE_MASK_EXTRA] = extra;
    std::uint32_t rules = 0;
    const std::uint32_t onlyFirst = ~Item(1);
    const std::uint32_t small = Item(1) | Item(2) | Item(3) | Item(4);
    const std::uint32_t large = Item(5) | Item(6) | Item(7);
    if (screen.target <= 1) {
        // A lone opponent of item 1 goes with extra items 1..4, a controller opponent with the
        // pairs 5..7. When every item of the matching group is disabled, only the first item here
        // stays.
        if ((s[5] == 1 && (extra & small) == small) || (s[5] >= 2 && (extra & large) == large)) rules = onlyFirst;
    } else if (screen.target <= 4) {
        // The same pairing tested on the choices made: opponent item 2 with extra item 3 does not
        // match, so only the first item stays enabled.
        if ((s[6] > 4) != (s[5] > 1)) rules = onlyFirst;
    } else if (s[2] >= 1) {
        rules = ~Item(s[2]);
    }
    m[FREE_MASK_RULES] = rules;
    std::uint32_t registered = 0;
    // Starts at 2 at the lowest, so item 1 stays enabled with nothing registered; choosing it then
    // gets the refusal cue in FreeBattle_OnMenuChoice.
    for (std::int32_t item = std::max(context->registeredCount + 1, 2); item <= 32; ++item) registered |= Item(item);
    m[FREE_MASK_REGISTERED] = registered;
}

void FreeBattle_StepRoulette(FreeBattleContext* context) {
    const std::int16_t old = context->roulette--;
    if (old <= 1) {
        FreeBattle_Commit(context, 0);
        Sound_PlayCue(141);
        return;
    }
    // Picks on every second step and stops early to let the last one stand. From 30, the old
    // counts 29, 27 down to 13 pick, nine times in all; the twelve steps after that change nothing
    // until the last one commits.
    if (context->roulette > 10 && (old & 1) != 0 && context->arenaCount > 0) {
        const std::int32_t d = Random_NextU16() % context->arenaCount;
        // The same placing as FreeBattle_PlaceItem for item d + 1, since d counts arenas without
        // the random item.
        const std::int32_t top = std::max(0, std::min(context->arenaCount - 9, d - 3));
        context->values[7] = static_cast<std::uint8_t>(top);
        context->values[4] = static_cast<std::uint8_t>(d - top + 2);
        Sound_PlayCue(1);
    }
}

int32_t FreeBattle_ScrollArenaList(FreeBattleContext* context) {
    std::uint8_t* s = context->values;
    const std::uint16_t repeated = context->screen.repeated;
    // The window moves only when the cursor is already on the edge row, which it keeps. With 30
    // arenas the top can reach 21, as 20 + 10 still fits and 21 + 10 does not.
    if (s[4] == FREE_BATTLE_ROWS && (repeated & PAD_BUTTON_D_DOWN) != 0 && s[7] + 10 <= context->arenaCount) {
        ++s[7];
    } else if (s[4] == 1 && (repeated & PAD_BUTTON_D_UP) != 0 && s[7] > 0) {
        --s[7];
    } else {
        return 0;
    }
    Sound_PlayCue(1);
    return 1;
}

void FreeBattle_RequestViewer(FreeBattleContext* context) {
    const std::uint8_t* s = context->values;
    const std::uint8_t state = context->screen.drawn;
    if (state == 4 && s[2] >= 1 && s[2] <= 6) {
        const std::int32_t index = s[2] == 5 ? s[1] : kViewerRules[s[2]];
        if (const BattleRules* rules = s[2] == 6 ? FreeBattle_RulesOfChoice(context, 6) : BattleRules_Get(index)) {
            context->viewerRules = *rules;
        }
        context->viewerRequested = 1;
        Sound_PlayCue(210);
    } else if (state == 6) {
        if (s[3] >= 1 && s[3] <= context->registeredCount) {
            // Copied, so the viewer does not depend on the registered list afterwards.
            context->viewerRules = context->registered[s[3] - 1];
            context->viewerRequested = 1;
            Sound_PlayCue(210);
        } else {
            Sound_PlayCue(5);
        }
    }
}

void FreeBattle_OnMenuChoice(WidgetScreen* screen, int32_t value) {
    FreeBattleContext* c = Of(screen);
    const bool back = value < 0;
    switch (screen->drawn) {
    case 1:
        if (!back) {
            Request(c, 2, 2);
        } else {
            FreeBattle_Commit(c, 1);
            // Has to follow FreeBattle_Commit, which writes the flag from the requested state.
            if (c->request != nullptr) c->request->flag = 0;
            Sound_PlayCue(3);
        }
        break;
    case 2:
        back ? Request(c, 1, 3) : Request(c, value == 1 ? 3 : 4, 2);
        break;
    case 3:
        back ? Request(c, 2, 3) : Request(c, 4, 144);
        break;
    case 4:
        // Choices 1..4 name fixed rules and go straight to the arena list; 5 and 6 first open
        // their own menus in states 5 and 6.
        back ? Request(c, 2, 3) : Request(c, value <= 4 ? 7 : (value == 5 ? 5 : 6), 140);
        break;
    case 5:
        back ? Request(c, 4, 3) : Request(c, 7, 141);
        break;
    case 6:
        if (back) {
            Request(c, 4, 3);
        } else if (value > c->registeredCount) {
            Sound_PlayCue(5);
        } else {
            Request(c, 7, 144);
        }
        break;
    case 7:
        if (back) {
            // Top 0 with row 1 is the random item. The countdown is set before state 8 is
            // requested, and FreeBattle_StepRoulette commits when it runs out.
            Request(c, 4, 3);
        } else if (c->values[7] + c->values[4] - 1 == 0) {
            c->roulette = 30;
            Request(c, 8, 2);
        } else {
            gFreeBattleRememberedItem = c->values[7] + c->values[4] - 1;
            FreeBattle_Commit(c, 0);
            Sound_PlayCue(141);
        }
        break;
    default:
        break;
    }
}

void FreeBattle_ResetForTests(void) {
    std::memset(&gFreeBattle, 0, sizeof gFreeBattle);
    gFreeBattleRememberedItem = 0;
}

} // extern "C"
