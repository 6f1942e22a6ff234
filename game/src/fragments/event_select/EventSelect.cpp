// The event selection's entry, set-up, frame loop, result, cartridges and party check.

#include "game/fragments/event_select/EventSelect.h"

#include "game/audio/Sound.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/BattleMode.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/caption_library/CaptionLib.h"
#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/Monsters.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Runs the event selection from opening its screen to returning the packed choice.
// EventSelect_Main repeats set-up, frame loop and packing until a run ends with a choice or a
// cancel; a run that asks for the rules viewer shows it and then builds the screen again. Each
// set-up clears gEventSelect apart from the request, so what must survive is carried in
// EventSelect_Main's locals and sSavedState. Cartridge parties are read at each set-up and written
// to the request's work block at the end.
EventSelectData gEventSelectData = EventSelect_EmptyData();
EventSelectScreen gEventSelect;

const FragmentRegistryEntry gEventSelectFragment = {EVENT_SELECT_ROM_START, EVENT_SELECT_CONSOLE_BASE,
                                                    EventSelect_Main, EVENT_SELECT_NAME, 0};

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('E', 'V', 'S', 'L');
constexpr std::int32_t kLoopTag = GAME_TAG('l', 'o', 'o', 'p');
constexpr std::uint32_t kSegmentRomStart = 0x446E30u;
constexpr std::uint32_t kSegmentRomEnd = 0x447D00u;
constexpr std::int32_t kGroup = 27;
constexpr std::int32_t kNameGroup = 42;
constexpr std::int32_t kPartyKind = 0x20;
constexpr std::int32_t kRegisteredKind = 24;
constexpr std::int32_t kModelBytes = 3200;
constexpr std::int32_t kRegisteredCode = 0x110;

EventSelectScreen& S() { return gEventSelect; }

// The state the viewer was asked from, kept over the viewer's pass.
std::int16_t sSavedState = -1;

// Cuts long texts, always terminates, and treats null as empty. The size must be at least 1.
void CopyName(char* out, std::size_t size, const char* text) {
    if (text == nullptr) text = "";
    std::strncpy(out, text, size - 1);
    out[size - 1] = '\0';
}

void ReadRegistered() {
    EventSelectScreen& s = S();
    s.registeredCount = 0;
    if (RecordStream* stream = RecordStream_Open(kRegisteredKind, 0, 0, 0)) {
        // The limit is tested before the read, so no record lands past the array. The first read
        // that fails ends the list, and the count covers complete records only.
        while (s.registeredCount < EVENT_REGISTERED_MAX &&
               RecordStream_Read(&s.registered[s.registeredCount], 1, stream) == 1) {
            ++s.registeredCount;
        }
        RecordStream_Close(stream);
    }
}

std::int32_t TitleFor(std::int32_t state) {
    switch (state) {
    case EVENT_STATE_OPTIONS:
        return 65;
    case EVENT_STATE_LEVEL_CLASS:
        return 63;
    case EVENT_STATE_REGISTERED:
        return 64;
    case EVENT_STATE_PARTY_CHECK:
        // The cursor picks the title, so cells 0 to 2 give messages 60 to 62.
        return 60 + S().cursor;
    default:
        return 59;
    }
}

// Fills both sides of the request's work block from the cartridges' parties. Without a request or
// a block it does nothing.
void WriteSides() {
    EventSelectScreen& s = S();
    EventRecord* request = s.request;
    if (request == nullptr || request->workBlock == nullptr) return;
    auto* sides = reinterpret_cast<TeamBlockSide*>(request->workBlock);
    for (std::int32_t p = 0; p < 2; ++p) {
        const EventSide& side = s.sides[p];
        TeamBlockSide& out = sides[p];
        std::memset(&out, 0, sizeof out);
        // A side that is not ready is written with a count of 0, and its members are still zero
        // from EventSelect_ReadCartridges.
        out.count = static_cast<std::uint8_t>(side.status == 0 ? side.partyCount : 0);
        out.edition = side.edition;
        out.trainerId = side.trainerId;
        std::memcpy(out.name, side.name, sizeof out.name);
        std::memcpy(out.members, side.members, sizeof out.members);
        // Flag 26 allows held items; rules without it have them removed from the copies, not from
        // the parties read. With no rules chosen the items stay.
        if (s.chosenRules != nullptr && (s.chosenRules->flags >> 26 & 1u) == 0) {
            for (MonRecord& m : out.members) m.heldItem = 0;
        }
    }
    // A registered rule set is copied into the request, since the array it comes from belongs to
    // the screen.
    if (s.chosenCell == 4 && s.chosenLow >= 0 && s.chosenLow < s.registeredCount) {
        request->rules = s.registered[s.chosenLow];
    }
}

} // namespace

extern "C" {

// The order of the tests decides which status is reported. With a game recognised: 3 if its load
// state is not 0, 5 for fewer than six members, 0 when ready. Without one: 4 for load state 2,
// otherwise 1 or 2 by whether the port is connected.
int32_t EventSelect_SideStatus(int32_t gameId, int32_t loadState, int32_t partyCount, int32_t connected) {
    if (gameId != 0) {
        if (loadState != 0) return 3;
        return partyCount >= 6 ? 0 : 5;
    }
    if (loadState == 2) return 4;
    return connected != 0 ? 1 : 2;
}

// Returns 1 when the party meets the rules, and always when there are none. Each member's flags
// collect its reasons: 1 for a species not allowed, 2 for a level out of range, 4 for a repeated
// species and 8 for a repeated held item. The level sum is reported apart, as it belongs to no
// single member.
int32_t EventSelect_CheckParty(int16_t flags[MATCH_TEAM_SIZE], int16_t* levelSumFailed, const BattleRules* rules,
                               int32_t count, const MonRecord* members) {
    for (std::int32_t j = 0; j < MATCH_TEAM_SIZE; ++j) flags[j] = 0;
    *levelSumFailed = 0;
    if (rules == nullptr) return 1;
    count = std::clamp(count, 0, static_cast<std::int32_t>(MATCH_TEAM_SIZE));
    const bool duplicatesAllowed = BattleRules_HasFlag30(rules) != 0;
    const bool itemCheck = (rules->flags >> 26 & 1u) != 0 && BattleRules_HasFlag29(rules) == 0;
    bool passed = true;
    std::int32_t lowest[3] = {999, 999, 999};
    for (std::int32_t j = 0; j < count; ++j) {
        const MonRecord& m = members[j];
        // Empty places are skipped, which also keeps the species - 1 below from going negative.
        if (m.species == 0) continue;
        std::int16_t bits = 0;
        if ((m.flags & 1) != 0 || Bitset_Test(rules->allowedSpecies, m.species - 1) == 0) bits |= 1;
        if (m.level < rules->minLevel || m.level > rules->maxLevel) bits |= 2;
        // Each member is compared with all the others, so both halves of a repeated pair are
        // flagged.
        for (std::int32_t k = 0; k < count; ++k) {
            const MonRecord& o = members[k];
            if (k == j || o.species == 0) continue;
            if (!duplicatesAllowed && o.species == m.species) bits |= 4;
            if (itemCheck && m.heldItem != 0 && o.heldItem == m.heldItem &&
                UiLib_IsHeldItemEffective(m.heldItem, m.species) != 0) {
                bits |= 8;
            }
        }
        flags[j] = bits;
        passed = passed && bits == 0;
        // The three lowest levels.
        std::int32_t level = m.level;
        // Inserts the level into a sorted list of three by passing the larger value on: 50 into
        // 40, 60, 999 gives 40, 50, 60.
        for (std::int32_t& l : lowest) {
            if (level < l) std::swap(level, l);
        }
    }
    // Places not filled stay at 999, so two members at level 50 sum to 1099 and exceed a cap of
    // 155. A cap of 0 turns the test off.
    const std::int32_t sum = lowest[0] + lowest[1] + lowest[2];
    if (rules->levelSumCap != 0 && sum > rules->levelSumCap) {
        *levelSumFailed = 1;
        passed = false;
    }
    return passed ? 1 : 0;
}

// Undoes the upper half of EventSelect_PackResult: codes 2 to 5 give cells 1 to 4. Code 1 and
// anything else put the cursor on cell 0.
int32_t EventSelect_CursorFromResult(uint32_t previous) {
    const std::uint32_t high = previous >> 16;
    return high >= 2 && high <= 5 ? static_cast<std::int32_t>(high - 1) : 0;
}

// The upper half holds the cell plus one, so 0 is free to mean no choice. Cell 4 with registered
// set 2 gives 0x50002.
uint32_t EventSelect_PackResult(int32_t cell, int32_t levelClass, int32_t registeredIndex) {
    if (cell < 0) return 0;
    const std::uint32_t code = cell == 0 ? 1u : static_cast<std::uint32_t>(cell + 1);
    std::uint32_t low = 0;
    // The mask keeps a negative value from spilling into the code above it.
    if (cell == 3) low = static_cast<std::uint32_t>(levelClass) & 0xFFFFu;
    if (cell == 4) low = static_cast<std::uint32_t>(registeredIndex) & 0xFFFFu;
    return code << 16 | low;
}

// Cell 3 has no rule set here and gives null. For cell 4 the pointer leads into gEventSelect, so
// it holds only until the next set-up.
const BattleRules* EventSelect_CellRules(int32_t cell) {
    switch (cell) {
    case 0:
        return BattleRules_Get(12);
    case 1:
        return BattleRules_Get(10);
    case 2:
        return BattleRules_Get(0);
    case 4: {
        const EventSelectScreen& s = S();
        return s.registeredIndex >= 0 && s.registeredIndex < s.registeredCount ? &s.registered[s.registeredIndex]
                                                                              : nullptr;
    }
    default:
        return nullptr;
    }
}

// Picks rules by the cell's mode code instead of its number; the registered code goes through cell
// 4 of EventSelect_CellRules.
const BattleRules* EventSelect_ViewerRules(int32_t cell) {
    if (cell < 0 || cell >= EVENT_EVENTS) return nullptr;
    const std::uint16_t code = gEventSelectData.eventModeCodes[cell];
    if (code == kRegisteredCode) return EventSelect_CellRules(4);
    return BattleRules_Get(BattleMode_GetKind(code, 1, 0));
}

void EventSelect_ReadCartridges(void) {
    EventSelectScreen& s = S();
    const std::uint8_t connected = Pad_GetConnectedMask();
    for (std::int32_t p = 0; p < 2; ++p) {
        EventSide& side = s.sides[p];
        // Starts each side from zero, so a port without a usable party leaves no members from an
        // earlier read.
        std::memset(&side, 0, sizeof side);
        Cartlink_RequirePort(p);
        std::uint8_t card[16] = {};
        Cartlink_GetTrainerCard(p, card);
        // The card starts with a two-byte trainer id, followed by twelve bytes of name.
        std::memcpy(&side.trainerId, card, 2);
        std::memcpy(side.name, card + 2, 12);
        side.loadState = Cartlink_GetLoadState(p);
        side.gameId = Cartlink_GetGameId(p);
        // The loaded party's own count: the driver's count byte is written by nothing.
        side.partyCount = std::clamp(Cartlink_GetAreaEntryCount(kPartyKind, p, 0), 0,
                                     static_cast<std::int32_t>(MATCH_TEAM_SIZE));
        side.connected = static_cast<std::uint8_t>(connected >> p & 1);
        side.status = static_cast<std::uint8_t>(
            EventSelect_SideStatus(side.gameId, side.loadState, side.partyCount, side.connected));
        side.edition = Cartlink_GetQuartzelByte(p);
        // The party is read only for status 0, when it has at least six members; the clamp above
        // keeps it within the array.
        if (side.status == 0) {
            if (RecordStream* stream = RecordStream_Open(kPartyKind, p, 0, 0)) {
                RecordStream_Read(side.members, side.partyCount, stream);
                RecordStream_Close(stream);
            }
            for (std::int32_t j = 0; j < side.partyCount; ++j) {
                // Members are healed before their model data is loaded. A failed allocation leaves
                // a null model and the rest carry on.
                Mon_HealFully(&side.members[j]);
                side.models[j] = Heap_Alloc(kModelBytes, 0);
                if (side.models[j] != nullptr) Species_LoadModelData(side.models[j], side.members[j].species, &side.members[j]);
            }
        } else if (side.status <= 4) {
            CopyName(side.name, sizeof side.name, Message_Get(kNameGroup, 84 + p));
        }
    }
}

void EventSelect_Setup(uint32_t previous, int32_t first, int32_t levelClass, int32_t registeredIndex) {
    EventSelectScreen& s = S();
    // Saved across the memset below, as EventSelect_Main sets it only once.
    EventRecord* request = s.request;
    Assets_Init(11);
    Message_LoadGroup(kGroup);
    Message_LoadGroup(kNameGroup);
    Image_LoadGroup(338);
    std::memset(&s, 0, sizeof s);
    s.request = request;
    s.resultValue = EVENT_RESULT_NONE;
    s.chosenCell = -1;
    s.cursor = static_cast<std::int16_t>(EventSelect_CursorFromResult(previous));
    s.levelClass = static_cast<std::int16_t>(levelClass);
    s.registeredIndex = static_cast<std::int16_t>(registeredIndex);
    s.savedState = sSavedState;
    // Parties and registered rules must be read before the panels are built: the names set the
    // list's width, and both decide which cells are available.
    EventSelect_ReadCartridges();
    ReadRegistered();
    CaptionLib_Init();
    const std::uint8_t* edge = gEventSelectData.captionEdge;
    const std::uint8_t* body = gEventSelectData.captionBody;
    CaptionLib_Setup(0, 0, 48, 16, Message_Get(kGroup, 58), edge, body, 0);
    // The first time, the second caption has the plain title; after the viewer it gets the title
    // of the state returned to.
    CaptionLib_Setup(1, 640, 48, 16, Message_Get(kGroup, first != 0 ? 59 : TitleFor(s.savedState)), edge, body, 0);
    if (first == 0) {
        CaptionLib_ShowNow(0);
        CaptionLib_ShowNow(1);
    }
    if (EventSelect_InitPanels(request, previous, s.registeredCount, s.registered, levelClass, registeredIndex) == 0) {
        // Without the panels' pictures nothing could be shown or chosen: the screen leaves as cancelled.
        s.state = EVENT_STATE_DONE;
        s.resultValue = EVENT_RESULT_CANCEL;
        return;
    }
    EventSelect_BuildPanels();
    // After the viewer the party check or the grid is brought back without waiting for
    // EventSelect_Run, which opens the grid only on the first pass.
    if (first == 0 && s.savedState == EVENT_STATE_PARTY_CHECK) {
        EventSelect_ShowPartyCheck(0);
    } else if (first == 0 && s.savedState == EVENT_STATE_GRID) {
        EventSelect_ShowGrid(1);
    }
}

// Returns 0 until the screen is done, then splits resultValue: the low four bits are the cell, and
// a flag asks for the viewer. A negative value is a cancel, with cell -1.
int32_t EventSelect_TakeResult(void) {
    EventSelectScreen& s = S();
    if (s.state != EVENT_STATE_DONE) return 0;
    if (s.resultValue < 0) {
        s.chosenCell = -1;
        return 1;
    }
    const std::int32_t cell = s.resultValue & 0xF;
    s.chosenCell = static_cast<std::int16_t>(cell);
    s.chosenLow = cell == 3 ? s.levelClass : (cell == 4 ? s.registeredIndex : 0);
    const bool viewer = (s.resultValue & EVENT_RESULT_VIEWER) != 0;
    s.chosenRules = viewer ? EventSelect_ViewerRules(cell) : EventSelect_CellRules(cell);
    // Kept outside gEventSelect because the next set-up clears that structure.
    if (viewer) sSavedState = s.savedState;
    return 1;
}

// Runs the frame loop in steps: 0 waits for the fade-in, 1 for a result, 2 draws on before the
// viewer and 3 fades out. Returns 1 for the viewer and 2 when the selection is over, whether
// chosen or cancelled.
int32_t EventSelect_Run(int32_t first) {
    EventSelectScreen& s = S();
    if (Screen_GetFadeState() != 0) {
        Screen_ShowBlankFrames(2);
        Screen_StartFadeIn(5);
    }
    std::int32_t step = 0;
    std::int32_t delay = 0;
    std::int32_t counter = 0;
    bool soundFaded = false;
    bool viewer = false;
    for (;;) {
        Pad_Update();
        CaptionLib_Update();
        EventSelect_Update();
        Screen_BeginFrame();
        EventSelect_Draw();
        Screen_EndFrame();
        if (step == 0) {
            if (Screen_GetFadeState() == 0) {
                // Panels and captions open only once the fade-in has ended; on later passes
                // EventSelect_Setup has already shown them.
                if (first != 0) {
                    EventSelect_ShowGrid(0);
                    CaptionLib_Open(0);
                    CaptionLib_Open(1);
                }
                step = 1;
            }
        } else if (step == 1) {
            if (EventSelect_TakeResult() == 0) continue;
            if (s.chosenCell < 0) {
                delay = 0;
                Screen_StartFadeOut(5);
                step = 3;
            } else if ((s.resultValue & EVENT_RESULT_VIEWER) != 0) {
                counter = 0;
                viewer = true;
                step = 2;
            } else {
                delay = 15;
                Screen_StartFadeOut(5);
                step = 3;
            }
        } else if (step == 2) {
            // Leaves on the third pass, after three more frames have been drawn; there is no fade
            // on this way out.
            if (++counter >= 3) break;
        } else {
            if (delay > 0) --delay;
            // After a choice the count runs from 15, so the sound starts to fade on the fourteenth
            // pass of this step; after a cancel it does so on the first. The flag keeps it to one
            // request.
            if (delay <= 1 && !soundFaded) {
                Sound_FadeOutAllScaled(10);
                soundFaded = true;
            }
            if (Screen_GetFadeState() == 1) break;
        }
    }
    // The viewer is only a detour, so the work block is left alone until the selection ends.
    if (viewer) return 1;
    WriteSides();
    return 2;
}

uint32_t EventSelect_Main(uint32_t previous, void* request) {
    Heap_PushTag(kTag);
    S().request = static_cast<EventRecord*>(request);
    GameScreen* screen = Screen_OpenWithBuffers(0x10000, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        // Nothing could be chosen: back to the main menu as with B.
        std::fputs("[event] no room for its screen: back to the main menu\n", stderr);
        Heap_PopTag(kTag);
        return 0;
    }
    Text_Init(28, 0);
    Segment_LoadRom(1, kSegmentRomStart, kSegmentRomEnd, 0);
    Save_EnsureBankLoaded(3);
    // Both ports' data must be loaded before EventSelect_Setup reads the cartridges.
    Cartlink_LoadMainData(0);
    Cartlink_LoadMainData(1);
    // Drops the state left by an earlier visit, since the variable outlives the screen.
    sSavedState = -1;
    if (screen != nullptr) Screen_Activate(screen);
    std::int32_t first = 1;
    std::int32_t levelClass = 0;
    std::int32_t registeredIndex = 0;
    std::int32_t ran = 0;
    std::uint32_t result = 0;
    std::uint32_t last = previous;
    const BattleRules* viewerRules = nullptr;
    // ran is 0 when the screen has to be built, 1 after a viewer request and 2 at the end.
    while (ran != 2) {
        Heap_PushTag(kLoopTag);
        // Runs before the next set-up, because the rules may point into gEventSelect. Clearing the
        // pointer while ran stays 1 sends the next pass to the other branch.
        if (ran == 1 && viewerRules != nullptr) {
            Fragment_RunNamed("fragment83", 256, const_cast<BattleRules*>(viewerRules));
            viewerRules = nullptr;
        } else {
            Gfx_WriteSegments();
            EventSelect_Setup(last, first, levelClass, registeredIndex);
            ran = EventSelect_Run(first);
            Video_WaitUntilReady();
            Assets_Forget();
            const EventSelectScreen& s = S();
            result = EventSelect_PackResult(s.chosenCell, s.levelClass, s.registeredIndex);
            // Only the cell goes back in as the cursor's place, without class or index. Cell 3
            // with class 2 returns 0x40002 but is remembered as 0x40000; after a cancel 0x10000
            // stands for cell 0.
            last = s.chosenCell >= 0 ? EventSelect_PackResult(s.chosenCell, 0, 0) : 0x10000u;
            viewerRules = ran == 1 ? s.chosenRules : nullptr;
            first = 0;
            // Carried in locals, because the next set-up wipes the structure they come from.
            levelClass = s.levelClass;
            registeredIndex = s.registeredIndex;
            // A viewer request without a rule set builds the screen again at once.
            if (ran == 1 && viewerRules == nullptr) ran = 0;
        }
        Heap_PopTag(kLoopTag);
    }
    Screen_Close();
    Text_Free();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kTag);
    return result;
}

EventSelectData EventSelect_EmptyData(void) {
    EventSelectData data{};
    // The list's first entry and the one at EVENT_FILL_LIST_COMMANDS get the same command; the
    // rest of the data is zero.
    data.fillList[0] = data.fillList[EVENT_FILL_LIST_COMMANDS] = {0xDF000000u, 0};
    return data;
}

// Also resets sSavedState, which clearing the two structures would miss.
void EventSelect_ResetForTests(void) {
    gEventSelectData = EventSelect_EmptyData();
    std::memset(&gEventSelect, 0, sizeof gEventSelect);
    std::memset(&gEventPanels, 0, sizeof gEventPanels);
    sSavedState = -1;
}

} // extern "C"
