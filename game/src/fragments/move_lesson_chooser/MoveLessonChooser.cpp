// The move lesson's chooser: the entry and its screen, the team copied from the caller's buffer,
// the candidate moves of the creature under the cursor, the menus' callbacks and the answer.

#include "MoveLessonChooserInternal.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include "port/runtime/PlayerNotices.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

extern "C" {

MoveLessonChooserScreen gMoveLessonChooser;
// The extra entry keeps the list ended by a null pointer, which MarkDrawnBy relies on. A null
// first entry means that there is no table, and MoveLessonChooser_Main then gives up.
Widget* gMoveLessonChooserWidgets[MOVE_LESSON_CHOOSER_WIDGETS + 1];
// Zero or less means that there is no extra image group to load.
int32_t gMoveLessonChooserImageGroup;
char gMoveLessonChooserSpeciesMark[MOVE_LESSON_MARK_BYTES];

} // extern "C"

namespace {

using MoveLessonChooser::Monster;
using MoveLessonChooser::Of;

constexpr std::int32_t kTag = GAME_TAG('T', 'M', 'C', 'N');
constexpr std::uint32_t kSegment = 1;
constexpr std::uint32_t kSegmentRomStart = 0x446E30;
constexpr std::uint32_t kSegmentRomEnd = 0x447D00;
constexpr std::uint32_t kDisplayListBytes = 0x10000;
constexpr std::uint16_t kAssets = 271;
constexpr std::int32_t kFonts = 12;
constexpr std::int32_t kTypeIconGroup = 332;
constexpr std::int32_t kMessageGroups[] = {73, 6, 7, 12, 13};
constexpr std::int32_t kDirtyRectCount = 15;
constexpr std::int32_t kSceneFadeFrames = 16;
constexpr std::int32_t kSong = 94;
// Machine moves above this number cannot be forgotten.
constexpr std::int32_t kLastForgettableMachine = 50;

// Message arguments: the creature's name, the move under each cursor.
constexpr std::int32_t kArgName = 25;
constexpr std::int32_t kArgListedMove = 65;
constexpr std::int32_t kArgKnownMove = 66;

// Cues.
constexpr std::int32_t kCueConfirm = 2;
constexpr std::int32_t kCueBack = 3;
constexpr std::int32_t kCueRefused = 5;
constexpr std::int32_t kCueChosen = 17;
constexpr std::int32_t kCueLeave = 20;
constexpr std::int32_t kCueList = 144;

// Changes no state itself. It leaves the wanted state for the widget library to take up, and a
// pending request also keeps MoveLessonChooser_Update from starting the exit. The state has to fit
// in a byte.
void Request(MoveLessonChooserScreen& c, std::int32_t state, std::int32_t cue) {
    c.screen.requested = static_cast<std::uint8_t>(state);
    Sound_PlayCue(cue);
}

// The cursors count from 1, so cursor 1 is candidate 0. A cursor of 0 or past the list gives move
// 0, which stands for no move.
std::int32_t ListedMove(const MoveLessonChooserScreen& c) {
    const std::int32_t i = c.moveCursor - 1;
    return i >= 0 && i < MOVE_LESSON_CANDIDATES ? c.candidates[i] : 0;
}

// Gives 0 when there is no creature under the cursor, when the cursor is outside the four slots or
// when the slot is empty.
std::int32_t KnownMove(const MoveLessonChooserScreen& c) {
    const MonRecord* m = Monster(c);
    const std::int32_t i = c.forgetCursor - 1;
    return m != nullptr && i >= 0 && i < 4 ? m->moves[i] : 0;
}

// Writes the three answer bytes into the caller's buffer: the team entry, the slot to replace and
// the new move. It reads the cursors as they stand, so it has to run while they still point at the
// player's choice.
void Store(MoveLessonChooserScreen& c, std::uint8_t slot) {
    const std::int32_t i = c.teamCursor - 1;
    if (c.buffer == nullptr || i < 0 || i >= MOVE_LESSON_TEAM_ENTRIES) {
        return;
    }
    c.buffer[MOVE_LESSON_ANSWER_ENTRY] = c.eligible[i];
    c.buffer[MOVE_LESSON_ANSWER_SLOT] = slot;
    c.buffer[MOVE_LESSON_ANSWER_MOVE] = static_cast<std::uint8_t>(ListedMove(c));
}

// The widgets whose records name the draw callback: their rectangles are drawn again this frame.
void MarkDrawnBy(MoveLessonChooserScreen& c, WidgetDrawCallback draw) {
    // The dirty list is null when its arena could not be made, and there is then nothing to mark.
    if (c.screen.dirtyList == nullptr || c.screen.widgets == nullptr) {
        return;
    }
    for (Widget** w = c.screen.widgets; *w != nullptr; ++w) {
        // A widget may name the callback in its default state or in one of its extra states, so
        // both are searched. The extra states end at a negative id, and the search stops at the
        // first match.
        bool names = (*w)->defaultState.draw == draw;
        for (const WidgetStateEntry* e = (*w)->states; !names && e != nullptr && e->id >= 0; ++e) {
            names = e->state != nullptr && e->state->draw == draw;
        }
        if (names) {
            UiLib_SetDirtyRectAlways(c.screen.dirtyList, reinterpret_cast<std::uintptr_t>(*w), 1);
        }
    }
}

// Brings callbacks of different signatures to the one pointer type the table holds. Each has to be
// converted back to its real type before it is called.
template <typename Function>
GameFunction Code(Function f) {
    return reinterpret_cast<GameFunction>(f);
}

// The cursors of the last frame, to redraw what follows them.
std::uint8_t sLastMoveCursor;
std::uint8_t sLastForgetCursor;
// One byte longer than the nickname field, so there is always room for the ending zero.
char sName[sizeof(MonRecord::nickname) + 1];

} // namespace

extern "C" {

const FragmentRegistryEntry gMoveLessonChooserFragment = {MOVE_LESSON_CHOOSER_ROM_START, 0, MoveLessonChooser_Main,
                                                          MOVE_LESSON_CHOOSER_NAME, MOVE_LESSON_CHOOSER_ROM_END};

// MoveLessonChooser_OnNotice stands three times because three separate table positions lead to the
// same behaviour, a return to the team. The number of entries has to match
// MOVE_LESSON_CHOOSER_CODE_ADDRESSES.
CodeAddressEntry gMoveLessonChooserCodeAddresses[MOVE_LESSON_CHOOSER_CODE_ADDRESSES] = {
    {0, 0, Code(&MoveLessonChooser_OnTeamPick)},        {0, 0, Code(&MoveLessonChooser_OnMovePick)},
    {0, 0, Code(&MoveLessonChooser_OnForgetPick)},      {0, 0, Code(&MoveLessonChooser_OnNotice)},
    {0, 0, Code(&MoveLessonChooser_OnNotice)},          {0, 0, Code(&MoveLessonChooser_OnNotice)},
    {0, 0, Code(&MoveLessonChooser_OnMachineNotice)},   {0, 0, Code(&MoveLessonChooser_OnConfirmReplace)},
    {0, 0, Code(&MoveLessonChooser_OnConfirmLearn)},    {0, 0, Code(&MoveLessonChooser_OnQuit)},
    {0, 0, Code(&MoveLessonChooser_DrawTeam)},          {0, 0, Code(&MoveLessonChooser_DrawSummary)},
    {0, 0, Code(&MoveLessonChooser_DrawMoveGrid)},      {0, 0, Code(&MoveLessonChooser_DrawListedMoveDetail)},
    {0, 0, Code(&MoveLessonChooser_DrawKnownMoveDetail)}, {0, 0, Code(&MoveLessonChooser_ClearScreen)},
};

// Runs the whole chooser and always returns 0; the choice goes back through the buffer. Once the
// heap tag is pushed, every way out has to pop it again.
uint32_t MoveLessonChooser_Main(uint32_t /*argument*/, void* pointer) {
    auto* buffer = static_cast<std::uint8_t*>(pointer);
    if (buffer == nullptr) {
        return 0;
    }
    Heap_PushTag(kTag);
    UiDirtyRectList* dirty = nullptr;
    // The arena first takes all free memory, because the size of the dirty list is not worked out
    // here, and is then cut down to what was used. This has to happen before the screen and its
    // assets need the heap.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        dirty = UiLib_CreateDirtyRects(arena, 1, kDirtyRectCount);
        Arena_ShrinkToFit(arena);
    }
    MoveLessonChooserScreen& c = gMoveLessonChooser;
    std::memset(static_cast<void*>(&c), 0, sizeof c);
    c.buffer = buffer;
    // Set before anything can fail, so each early return, and a player who backs out, leaves
    // "nothing chosen" in the buffer. Only Store overwrites it.
    buffer[MOVE_LESSON_ANSWER_ENTRY] = MOVE_LESSON_NONE;
    // Without its widget table the screen has nothing to choose with and could never be left.
    if (gMoveLessonChooserWidgets[0] == nullptr) {
        std::fputs("[move lesson] the chooser's widget table is missing; nothing is chosen\n", stderr);
        Port::NoticeMissingPart("the move lesson's chooser", "no move can be taught");
        Heap_PopTag(kTag);
        return 0;
    }
    if (MoveLessonChooser_Setup(&c, buffer) == 0) {
        Heap_PopTag(kTag);
        return 0;
    }
    WidgetLib_InitScreen(&c.screen, buffer[MOVE_LESSON_BUFFER_SCREEN_BYTE], MOVE_LESSON_CHOOSER_WIDGETS,
                         gMoveLessonChooserWidgets, dirty);
    c.screen.requested = MOVE_LESSON_STATE_TEAM;
    // The remembered cursors start equal to the real ones, so the first update does not mark
    // widgets for a change that never happened.
    sLastMoveCursor = c.moveCursor;
    sLastForgetCursor = c.forgetCursor;
    if (MoveLessonChooser_OpenScreen(&c) == 0) {
        // Nothing could be chosen: back to the lesson as when the chooser is backed out of.
        std::fputs("[move lesson] no room for the chooser's screen: nothing is chosen\n", stderr);
        Heap_PopTag(kTag);
        return 0;
    }
    // The update reads the pads and decides whether to go on before a frame is begun, so no frame
    // is left half drawn when it returns 1.
    while (MoveLessonChooser_Update(&c, 0) != 1) {
        Screen_BeginFrame();
        WidgetLib_ApplyViewport();
        WidgetLib_UpdateScreen(&c.screen);
        Screen_EndFrame();
    }
    Screen_Close();
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kTag);
    return 0;
}

// Copies the team and marks the entries that may be taught. It returns 0, which ends the chooser,
// as soon as one entry's cartridge port reports a non-zero status.
int32_t MoveLessonChooser_Setup(MoveLessonChooserScreen* chooser, uint8_t* buffer) {
    MoveLessonChooserScreen& c = *chooser;
    std::memset(c.head.team, 0, sizeof c.head.team);
    std::memset(c.eligible, MOVE_LESSON_NONE, sizeof c.eligible);
    for (std::int32_t i = 0; i < MOVE_LESSON_TEAM_ENTRIES; ++i) {
        const std::uint8_t* entry = buffer + i * MOVE_LESSON_TEAM_ENTRY_BYTES;
        // The first empty entry ends the team; anything after it is not read.
        if (entry[0] == 0) {
            break;
        }
        std::memcpy(&c.head.team[i], entry, sizeof(MonRecord));
        // The port byte counts from 1, so 1 means port 0. A 0 becomes -1: the creature is still
        // copied and shown, but its eligible mark stays at MOVE_LESSON_NONE and OnTeamPick refuses
        // it.
        const std::int32_t port = entry[MOVE_LESSON_ENTRY_PORT] - 1;
        if (port < 0 || port > 3) {
            continue;
        }
        if (Cartlink_GetPortStatus(port) != 0) {
            return 0;
        }
        Cartlink_RequirePort(port);
        // One game id and one slot flag serve the whole team. Each eligible entry writes them, so
        // those of the last one stand.
        c.head.gameId = Cartlink_GetGameId(port);
        c.slotFlag18 = Cartlink_GetSlotFlag18(port);
        c.eligible[i] = static_cast<std::uint8_t>(i);
    }
    return 1;
}

// Returns 0 when no screen could be opened, before any assets, messages or fonts are loaded, so
// the caller then has only its heap tag to pop.
int32_t MoveLessonChooser_OpenScreen(MoveLessonChooserScreen* chooser) {
    Segment_LoadRom(kSegment, kSegmentRomStart, kSegmentRomEnd, 0);
    GameScreen* screen = Screen_OpenWithBuffers(kDisplayListBytes, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        return 0;
    }
    Assets_Init(kAssets);
    Image_LoadGroup(kTypeIconGroup);
    for (const std::int32_t group : kMessageGroups) {
        Message_LoadGroup(group);
    }
    WidgetLib_LoadScreenAssets(&chooser->screen);
    if (gMoveLessonChooserImageGroup > 0) {
        Image_LoadGroup(gMoveLessonChooserImageGroup);
    }
    Text_Init(kFonts, 0);
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(1);
    WidgetLib_UseDefaultViewport();
    Sound_PlayMusic(kSong);
    return 1;
}

// One step of logic per frame. It returns 1 when the closing fade is done and otherwise passes
// value through, so Main has to call it with something other than 1.
int32_t MoveLessonChooser_Update(MoveLessonChooserScreen* chooser, int32_t value) {
    MoveLessonChooserScreen& c = *chooser;
    Pad_Update();
    WidgetLib_UpdateFade(&c.screen);
    if (MoveLessonChooser_RefreshMonster(&c) != 0) {
        MarkDrawnBy(c, MoveLessonChooser_DrawMoveGrid);
        MarkDrawnBy(c, MoveLessonChooser_DrawSummary);
    }
    // Only the widgets that show something of the changed cursor are marked, so an unmoved cursor
    // costs no redraw.
    if (c.moveCursor != sLastMoveCursor) {
        sLastMoveCursor = c.moveCursor;
        MarkDrawnBy(c, MoveLessonChooser_DrawMoveGrid);
        MarkDrawnBy(c, MoveLessonChooser_DrawListedMoveDetail);
    }
    if (c.forgetCursor != sLastForgetCursor) {
        sLastForgetCursor = c.forgetCursor;
        MarkDrawnBy(c, MoveLessonChooser_DrawSummary);
        MarkDrawnBy(c, MoveLessonChooser_DrawKnownMoveDetail);
    }
    // Set again on every call, so the confirmation texts name the moves under the cursors at that
    // moment.
    Message_SetArgString(kArgListedMove, Move_GetName(ListedMove(c)));
    Message_SetArgString(kArgKnownMove, Move_GetName(KnownMove(c)));
    // The screen counts as open while a state is shown, being moved to or requested. Only when all
    // three are 0 does the exit fade run, and 1 is returned once it has finished.
    if (c.screen.shown != 0 || c.screen.target != 0 || c.screen.requested != 0) {
        WidgetLib_StartSceneFadeIn(kSceneFadeFrames);
        return value;
    }
    return WidgetLib_StepSceneExit(kSceneFadeFrames, 1) != 0 ? 1 : value;
}

// listCursor records which team entry the candidate list, the name and the picture belong to, so
// the loading is done once per change of cursor. It starts at 0 and the cursor counts from 1, so
// the first creature is loaded too. Returns 1 only when new data was loaded.
int32_t MoveLessonChooser_RefreshMonster(MoveLessonChooserScreen* chooser) {
    MoveLessonChooserScreen& c = *chooser;
    if (c.teamCursor == c.listCursor) {
        return 0;
    }
    const MonRecord* m = Monster(c);
    MoveLessonChooser_ListMoves(c.candidates, m, c.head.gameId);
    // With no creature under the cursor the list has been emptied, but listCursor stays as it was,
    // so the next call tries again.
    if (m == nullptr) {
        return 0;
    }
    // A name read from a cartridge need not end inside its field; the argument keeps the pointer.
    std::memset(sName, 0, sizeof sName);
    std::memcpy(sName, m->nickname, sizeof m->nickname);
    Message_SetArgString(kArgName, sName);
    Species_LoadModelData(c.head.picture, m->species, m);
    // Decides in OnMovePick whether a move has to be forgotten first.
    c.allSlotsTaken = m->moves[0] != 0 && m->moves[1] != 0 && m->moves[2] != 0 && m->moves[3] != 0 ? 1 : 0;
    c.listCursor = c.teamCursor;
    return 1;
}

// Fills the list with the moves the creature could have learnt by level in the given game but does
// not know, lowest level first, and returns their number. Unused places stay 0, which the
// callbacks read as no move. A missing creature or move table gives an empty list.
int32_t MoveLessonChooser_ListMoves(uint8_t list[MOVE_LESSON_CANDIDATES], const MonRecord* monster,
                                    int32_t gameId) {
    std::memset(list, 0, MOVE_LESSON_CANDIDATES);
    const std::uint8_t* entry = monster != nullptr ? Species_GetLevelUpMoves(monster->species) : nullptr;
    if (entry == nullptr) {
        return 0;
    }
    std::uint8_t levels[MOVE_LESSON_CANDIDATES] = {};
    std::int32_t n = 0;
    // The table is read in groups of three bytes and ends at a group whose first byte is 0. The
    // second byte is the move.
    for (; entry[0] != 0 && n < MOVE_LESSON_CANDIDATES; entry += 3) {
        const std::uint8_t move = entry[1];
        const std::int32_t level = Species_GetLearnLevelInGame(gameId, monster->species, move, monster->level);
        bool known = std::memchr(monster->moves, move, sizeof monster->moves) != nullptr;
        // The same move can appear in the table more than once. Searching the n moves already
        // listed keeps it to one place; with n at 0 nothing is searched.
        known = known || std::memchr(list, move, static_cast<std::size_t>(n)) != nullptr;
        if (level > 0 && !known) {
            list[n] = move;
            levels[n] = static_cast<std::uint8_t>(level);
            ++n;
        }
    }
    // By level, lowest first; an insertion keeps equal levels in the order they were found.
    for (std::int32_t i = 1; i < n; ++i) {
        // Levels and moves are swapped together so that they stay paired. Moves found at levels
        // 20, 5 and 5 end as 5, 5, 20, and the two at level 5 keep their order because equal
        // levels are not swapped.
        for (std::int32_t j = i; j > 0 && levels[j] < levels[j - 1]; --j) {
            std::swap(levels[j], levels[j - 1]);
            std::swap(list[j], list[j - 1]);
        }
    }
    return n;
}

void MoveLessonChooser_StoreReplace(MoveLessonChooserScreen* chooser) {
    // The cursor counts from 1 and the answer's slot from 0, so the third move is stored as slot
    // 2.
    Store(*chooser, static_cast<std::uint8_t>(chooser->forgetCursor - 1));
}

void MoveLessonChooser_StoreLearn(MoveLessonChooserScreen* chooser) {
    // MOVE_LESSON_NONE as the slot tells the caller that no known move is given up.
    Store(*chooser, MOVE_LESSON_NONE);
}

// ---- Callbacks --------------------------------------------------------------------------------------

void MoveLessonChooser_OnTeamPick(WidgetScreen* screen, int32_t value) {
    MoveLessonChooserScreen& c = Of(screen);
    // In the pick callbacks a negative value means back, 0 means nothing was picked, and a
    // positive one is the picked place counted from 1.
    if (value < 0) {
        Request(c, MOVE_LESSON_STATE_CONFIRM_QUIT, kCueBack);
        return;
    }
    if (value == 0) {
        return;
    }
    // The cursor may have moved since the last update, so the list is brought up to date before
    // the checks below use it.
    MoveLessonChooser_RefreshMonster(&c);
    const std::int32_t i = value - 1;
    // The order of the checks decides which refusal the player sees: an empty place only sounds,
    // then comes the cartridge, then the slot flag, and the empty move list last.
    if (i >= MOVE_LESSON_TEAM_ENTRIES || c.head.team[i].species == 0) {
        Sound_PlayCue(kCueRefused);
    } else if (c.eligible[i] == MOVE_LESSON_NONE) {
        Request(c, MOVE_LESSON_STATE_NOT_FROM_CARTRIDGE, kCueRefused);
    } else if (c.slotFlag18 != 0) {
        Request(c, MOVE_LESSON_STATE_CANNOT_LEARN, kCueRefused);
    } else if (c.listCursor != value || c.candidates[0] == 0) {
        // A list that belongs to another entry counts as nothing to learn, so another creature's
        // moves are never offered.
        Request(c, MOVE_LESSON_STATE_NOTHING_TO_LEARN, kCueRefused);
    } else {
        Request(c, MOVE_LESSON_STATE_MOVES, kCueList);
    }
}

void MoveLessonChooser_OnMovePick(WidgetScreen* screen, int32_t value) {
    MoveLessonChooserScreen& c = Of(screen);
    if (value < 0) {
        Request(c, MOVE_LESSON_STATE_TEAM, kCueBack);
    } else if (value > 0 && value <= MOVE_LESSON_CANDIDATES && c.candidates[value - 1] != 0) {
        // With all four slots in use the player first picks a move to forget; with a free slot the
        // confirmation follows at once.
        Request(c, c.allSlotsTaken != 0 ? MOVE_LESSON_STATE_FORGET : MOVE_LESSON_STATE_CONFIRM_LEARN, kCueList);
    } else if (value > 0) {
        Sound_PlayCue(kCueRefused);
    }
}

void MoveLessonChooser_OnForgetPick(WidgetScreen* screen, int32_t value) {
    MoveLessonChooserScreen& c = Of(screen);
    if (value < 0) {
        Request(c, MOVE_LESSON_STATE_MOVES, kCueBack);
        return;
    }
    const MonRecord* m = Monster(c);
    if (value == 0 || m == nullptr) {
        return;
    }
    // Places past the fourth become move 0 and are refused like an empty slot.
    const std::int32_t move = value <= 4 ? m->moves[value - 1] : 0;
    if (move == 0) {
        Sound_PlayCue(kCueRefused);
        return;
    }
    // Games 1 to 4 and 5 to 7 number their machines differently, so the game id picks the lookup.
    // Any other id gives 0, which lets the move be forgotten. Machine 50 still passes the test
    // below and 51 does not.
    const std::int32_t machine = c.head.gameId >= 5 && c.head.gameId <= 7 ? Move_ToMachineGen2(move)
                                 : c.head.gameId >= 1 && c.head.gameId <= 4 ? Move_ToMachineGen1(move)
                                                                  : 0;
    if (machine > kLastForgettableMachine) {
        Request(c, MOVE_LESSON_STATE_MACHINE_MOVE, kCueRefused);
    } else {
        Request(c, MOVE_LESSON_STATE_CONFIRM_REPLACE, kCueConfirm);
    }
}

// Any value closes the notice and goes back to the team.
void MoveLessonChooser_OnNotice(WidgetScreen* screen, int32_t /*value*/) {
    Request(Of(screen), MOVE_LESSON_STATE_TEAM, kCueBack);
}

// Goes back to the list of known moves and not to the team, so the player can pick another move to
// forget.
void MoveLessonChooser_OnMachineNotice(WidgetScreen* screen, int32_t /*value*/) {
    Request(Of(screen), MOVE_LESSON_STATE_FORGET, kCueBack);
}

void MoveLessonChooser_OnConfirmReplace(WidgetScreen* screen, int32_t value) {
    MoveLessonChooserScreen& c = Of(screen);
    // 1 accepts, 0 means no answer yet, and anything else goes back one step. The other
    // confirmations read their value the same way.
    if (value == 1) {
        Request(c, MOVE_LESSON_STATE_LEAVE, kCueChosen);
        MoveLessonChooser_StoreReplace(&c);
    } else if (value != 0) {
        Request(c, MOVE_LESSON_STATE_FORGET, kCueBack);
    }
}

void MoveLessonChooser_OnConfirmLearn(WidgetScreen* screen, int32_t value) {
    MoveLessonChooserScreen& c = Of(screen);
    if (value == 1) {
        Request(c, MOVE_LESSON_STATE_LEAVE, kCueChosen);
        // No slot is stored here, because this state is reached only when the creature has a free
        // one.
        MoveLessonChooser_StoreLearn(&c);
    } else if (value != 0) {
        Request(c, MOVE_LESSON_STATE_MOVES, kCueBack);
    }
}

void MoveLessonChooser_OnQuit(WidgetScreen* screen, int32_t value) {
    MoveLessonChooserScreen& c = Of(screen);
    if (value == 1) {
        // Nothing is stored, so the buffer still holds the MOVE_LESSON_NONE that Main wrote at the
        // start.
        Request(c, MOVE_LESSON_STATE_LEAVE, kCueLeave);
    } else if (value != 0) {
        Request(c, MOVE_LESSON_STATE_TEAM, kCueBack);
    }
}

// Clears the file's own remembered cursors and name along with the public state, so one test's
// choices cannot affect the next. The widget table is emptied too and has to be filled again
// before Main can run.
void MoveLessonChooser_ResetForTests(void) {
    std::memset(static_cast<void*>(&gMoveLessonChooser), 0, sizeof gMoveLessonChooser);
    std::memset(gMoveLessonChooserWidgets, 0, sizeof gMoveLessonChooserWidgets);
    gMoveLessonChooserImageGroup = 0;
    std::memset(gMoveLessonChooserSpeciesMark, 0, sizeof gMoveLessonChooserSpeciesMark);
    sLastMoveCursor = 0;
    sLastForgetCursor = 0;
    std::memset(sName, 0, sizeof sName);
}

} // extern "C"
