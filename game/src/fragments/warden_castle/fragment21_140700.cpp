// The castle's area screen: its set-up (table, layout, leader slots, cursor, song, node bindings,
// caption) and the frame state machine with the map's and the cards' input.
//
//   1. leader flags and slots / 2. the area set-up / 3. frame states / 4. input

#include "CastleInternal.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/AssetArchive.h"
#include "game/core/BattleMode.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/caption_library/CaptionLib.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstring>

using namespace Game::Castle;

namespace {

constexpr std::int32_t kFaceTag = GAME_TAG('t', 'm', 's', 'g');
// Added to a trainer's textGroup to get the message group that names the face picture: textGroup 4
// reads group 80.
constexpr std::int32_t kFaceGroupBase = 76;
// This table and the three below are indexed by area minus 1, since areas count from 1.
constexpr std::int32_t kAreaBackgrounds[CASTLE_AREAS] = {26, 27, 13};
constexpr std::int32_t kAreaLayouts[CASTLE_AREAS] = {203, 209, 212};
constexpr std::int32_t kAreaCaptions[CASTLE_AREAS] = {13, 14, 15};
constexpr std::int32_t kAreaSongs[CASTLE_AREAS] = {62, 102, 71};
constexpr std::int32_t kArea1OpenSong = 69;
constexpr std::int32_t kCaptionY = 48;
constexpr std::int32_t kCaptionFont = 16;
constexpr std::int32_t kDoorRoomChoose = 5;
constexpr std::int32_t kFinalRoom = 24;
constexpr std::int32_t kLeaderRoom = 14;
// The cup format's cups, and the neighbour byte that marks a way out through the area's jump.
constexpr std::int32_t kCups = 5;
constexpr std::uint8_t kLeaveNeighbour = 254;
// Node callback values of the jump hints.
constexpr std::uint64_t kHintPlain = 0;
constexpr std::uint64_t kHintJump = 1;

enum : std::int32_t { kFadeClear = 0, kFadeCovered = 1 };

// Cues.
constexpr std::int32_t kMoveCue = 1;
constexpr std::int32_t kBackCue = 3;
constexpr std::int32_t kJumpCue = 18;
constexpr std::int32_t kCardsCue = 140;
constexpr std::int32_t kBattleCue = 141;
constexpr std::int32_t kRulesCue = 210;
constexpr std::int32_t kWalkCue = 270;

CastleArgs& Session() {
    static CastleArgs none{0, -1, 0, {0, 0}, 0, -1, -1, -1};
    return gCastleSession != nullptr ? *gCastleSession : none;
}

// Gives the index of the first leader with this room, or -1 when none matches or the table is
// null. Callers either clamp the -1 to leader 0 or test for it.
std::int32_t FindRoom(const CastleLeader* leaders, std::int32_t count, std::int32_t room) {
    for (std::int32_t i = 0; leaders != nullptr && i < count; ++i) {
        if (leaders[i].room == room) {
            return i;
        }
    }
    return -1;
}

// Turns a room into a table row for the current series and loads that row. The result is null when
// the room has no row or nothing could be loaded, so the slot's trainers may be null.
RoundTable* LoadTrainers(std::int32_t room) {
    const std::int32_t row = BattleMode_GetTable(kModeCode, room, Series());
    if (row < 0) {
        return nullptr;
    }
    RoundTable* table = nullptr;
    // A set hook replaces the archive altogether: if it returns null, the archive is not tried.
    if (const auto load = Game_Application()->PortDebug_LoadTrainerTable) {
        table = load(gCastleScreen.trainerArchive, row);
    } else if (gCastleScreen.trainerArchive != nullptr) {
        table = static_cast<RoundTable*>(AssetArchive_LoadEntry(gCastleScreen.trainerArchive, static_cast<std::uint32_t>(row)));
    }
    // The extra-trainer hook gets the table before LoadFaces reads it, so the faces follow what
    // the hook leaves there.
    if (table != nullptr) {
        Game::Tell(&GameApplication::Enh_TestWdcExtraTrainer, table, row);
    }
    return table;
}

// Finds each trainer's face through text: message 0 of the trainer's group carries tags,
// Text_ScanTags takes two numbers from them, and those numbers select the picture. Entries without
// a trainer, a message or both numbers stay null.
void LoadFaces(CastleLeaderSlot& slot) {
    const std::int32_t n = TrainerCount(slot.trainers);
    for (std::int32_t j = 0; j < CASTLE_FACES; ++j) {
        slot.faces[j] = nullptr;
        if (j >= n) {
            continue;
        }
        Heap_PushTag(kFaceTag);
        const std::int32_t group = slot.trainers->rows[j].textGroup + kFaceGroupBase;
        Message_LoadGroup(group);
        std::int32_t a = -1;
        std::int32_t b = -1;
        if (const char* text = Message_Get(group, 0); text != nullptr) {
            Text_ScanTags(&a, &b, text);
        }
        // The message text is not used past this pop. The two numbers are already in locals, and
        // the picture is loaded outside the tagged stretch.
        Heap_PopTag(kFaceTag);
        if (a >= 0 && b >= 0) {
            slot.faces[j] = Picture_Load(nullptr, a, b);
        }
    }
}

// Name 0 stands for "no node" in the leader table, so it gives null just as a missing tree does.
UiNode* Find(std::uint32_t name) {
    return name != 0 && gCastleScreen.tree != nullptr ? UiNode_Find(gCastleScreen.tree, name) : nullptr;
}

// A node that the layout lacks, or a name without a callback, is skipped silently. That lets one
// list of names serve the layouts of all areas.
void Bind(std::uint32_t name, std::uint64_t value, std::int32_t kind = CASTLE_NODE_NAMED) {
    UiNode* node = Find(name);
    const UiNodeCallback callback = Castle_GetNodeCallback(name, kind);
    if (node != nullptr && callback != nullptr) {
        UiNode_SetCallback(node, reinterpret_cast<std::uintptr_t>(callback), value);
    }
}

// Sound_StopMusic is given frames, so the seconds are scaled by the frame rate: 1 second at 60
// frames per second is 60.
void StopMusicOverSeconds(std::int32_t seconds) {
    Sound_StopMusic(Video_GetFramesPerSecond() * seconds);
}

// A soundFrames of 0 leaves the sound alone. The battle path passes 0 because its music stop has
// already begun.
void FadeToWhite(std::int32_t soundFrames) {
    Screen_SetFillColor(kWhite);
    Screen_StartFadeOut(kFadeFrames);
    if (soundFrames > 0) {
        Sound_FadeOutAllScaled(soundFrames);
    }
}

void OpenMap(std::int32_t backFromRules) {
    Castle_ShowPanels();
    // On the way back from the rules, Castle_SetupArea has already put the caption up with
    // CaptionLib_ShowNow, so it is not opened again.
    if (backFromRules == 0) {
        CaptionLib_Open(0);
    }
    gCastleState.inputLive = 1;
}

// Area 1 after a won battle: the pause, when the leader after the cursor did not open.
bool PauseDue() {
    const CastleState& s = gCastleState;
    if (s.area != 1 || Session().forcedIndex == -1) {
        return false;
    }
    // With the cursor on leader 5 the pause comes when leader 6 is closed. Past leader 8 the test
    // is bit 0 of area 2's cleared word instead.
    return s.cursor <= 8 ? !SlotOpen(s.cursor + 1) : (Castle_GetClearedWord(2) & 1u) == 0;
}

// This case is exempt from two rules: the pause ends without opening the panels, and
// Castle_HandleMapInput runs although the panels are not resting.
bool CursorOnLeaderRoom() {
    const CastleLeader* leader = CursorLeader();
    return gCastleState.area == 1 && leader != nullptr && leader->room == kLeaderRoom;
}

// Records where to go and starts hiding the panels, but changes no area itself. Castle_StepArea
// waits in the door state until the panels are idle, then reports done.
std::int32_t Walk(std::int32_t next) {
    gCastleState.next = static_cast<std::int16_t>(next);
    Castle_HidePanels(0);
    Sound_PlayCue(kWalkCue);
    return CASTLE_INPUT_WALK;
}

// A negative answer means the room belongs to no cup, which CupWalkTarget takes as no way to walk.
std::int32_t CupOf(std::int32_t room) {
    return Game::Ask(&GameApplication::Enh_GetWdcCupOfTable, -1, room);
}

// The cup format's direction d (0 up .. 3 right) from the cursor's leader: the first open leader of
// the next cup this way that has one in the area (the one of its first room before the others);
// with no cup left that way, leaveThroughJump when a leader of the cursor's cup is marked to leave
// that way. -1 for no target.
std::int32_t CupWalkTarget(const CastleLeader& from, std::int32_t d, bool& leaveThroughJump) {
    const CastleState& s = gCastleState;
    const CastleLeader* leaders = s.areaTable->leaders;
    const std::int32_t cup = CupOf(from.room);
    if (cup < 0) {
        return -1;
    }
    // Up and right go to higher cups, down and left to lower ones. From cup 2, up tries cup 3 and
    // then cup 4.
    const std::int32_t step = d == 0 || d == 3 ? 1 : -1;
    for (std::int32_t c = cup + step; c >= 0 && c < kCups; c += step) {
        // The cup's first room may lie outside this area. FindRoom then gives -1, and the search
        // goes on to the cup's other leaders.
        const std::int32_t first = FindRoom(leaders, s.count, Game::Ask(&GameApplication::Enh_WdcCupFirstRoom, -1, c));
        if (SlotOpen(first)) {
            return first;
        }
        for (std::int32_t i = 0; i < s.count; ++i) {
            if (CupOf(leaders[i].room) == c && SlotOpen(i)) {
                return i;
            }
        }
    }
    // Reached when no further cup has an open leader. The whole cup is scanned because the leave
    // mark may sit on a different leader from the one under the cursor.
    for (std::int32_t i = 0; i < s.count; ++i) {
        if (CupOf(leaders[i].room) == cup && leaders[i].neighbours[d] == kLeaveNeighbour) {
            leaveThroughJump = true;
        }
    }
    return -1;
}

// The cup format's C-button jump between the areas, 0 for none.
std::int32_t CupJump(std::uint16_t pressed) {
    // Area 2 lies between the others: up leads to it from 1 and 3, and from it left leads to 1 and
    // right to 3. Castle_HandleMapInput asks only once the hook reports all cups cleared.
    const std::int32_t area = gCastleState.area;
    if ((pressed & PAD_BUTTON_C_UP) != 0 && (area == 1 || area == 3)) {
        return 2;
    }
    if ((pressed & PAD_BUTTON_C_LEFT) != 0 && area == 2) {
        return 1;
    }
    if ((pressed & PAD_BUTTON_C_RIGHT) != 0 && area == 2) {
        return 3;
    }
    return 0;
}

} // namespace

namespace Game::Castle {

// The layout's tree in an arena of all free heap bytes, shrunk to what it used.
UiNode* BuildTree(const void* layout) {
    if (layout == nullptr) {
        return nullptr;
    }
    UiLayout_Prepare(layout, nullptr);
    // 64 bytes are held back and the rest is rounded down to a multiple of 16: 1000 free bytes
    // give 936, then 928. The sign is tested before the cast, as a negative count would turn into
    // a huge unsigned size.
    const std::int32_t free = Heap_GetFreeBytes() - 64;
    Arena* arena = free > 0 ? Arena_Create(static_cast<std::uint32_t>(free) & ~15u, 0) : nullptr;
    if (arena == nullptr) {
        return nullptr;
    }
    UiNode* tree = UiNode_BuildTree(arena, layout);
    // Until this call the arena holds nearly the whole heap. The trainer tables, faces and later
    // trees need the room it gives back.
    Arena_ShrinkToFit(arena);
    return tree;
}

// Fills the first panel from the cursor's slot and then sets the second panel to match the leader.
// It must run after the cursor and the slots are up to date. A leader without a panel colour node
// leaves the first panel's content as it was.
void GiveCursorContent() {
    const CastleLeader* leader = CursorLeader();
    if (leader == nullptr) {
        return;
    }
    const CastleLeaderSlot& slot = gCastleSlots[gCastleState.cursor];
    if (slot.panelColourNode != nullptr) {
        const RoundTrainer* last = LastTrainer(slot.trainers);
        const std::int32_t n = TrainerCount(slot.trainers);
        const auto* colour = reinterpret_cast<const UiTextNode*>(slot.panelColourNode)->colour1;
        // The trainer's nameText counts from 1, so 5 selects message 4, and -1 stands for no
        // trainer. The name and the face both come from the last trainer in the table.
        Castle_SetPanelContent(0, colour, leader->nameText, kMessages, leader->nameText,
                               last != nullptr ? last->nameText - 1 : -1, n > 0 ? slot.faces[n - 1] : nullptr);
    }
    if (leader->secondPanel != 0) {
        Castle_ShowSecondPanel();
    } else {
        Castle_HideSecondPanel();
    }
    if (CupMode()) {
        Game::Tell(&GameApplication::Enh_WdcCupRefreshPanels);
    }
}

} // namespace Game::Castle

extern "C" {

// ---- 1. Leader flags and slots ------------------------------------------------------------------

int32_t Castle_LeaderFlags(int32_t area, uint16_t w, int32_t d, int32_t room, int16_t* outLit) {
    std::int32_t open = 0;
    std::int32_t lit = 0;
    switch (area) {
    case 1:
        // Leader 0 is open from the start, and leader d needs bit d - 1. With w = 0x3, leaders 0,
        // 1 and 2 are open and leader 3 is closed.
        open = d == 0 || (d >= 1 && d <= 16 && ((w >> (d - 1)) & 1u) != 0) ? 1 : 0;
        lit = open;
        break;
    case 2:
        // Past leader 0, area 2 opens only while the session's forcedIndex is room 14. Room 14
        // itself is lit even when it is closed.
        open = d == 0 || Session().forcedIndex == kLeaderRoom ? 1 : 0;
        lit = open != 0 || room == kLeaderRoom ? 1 : 0;
        break;
    case 3:
        // The final room needs all eight low bits, so 0x7F keeps it closed and 0xFF opens it. Here
        // lit is separate from open and follows the leader's own bit d.
        open = room != kFinalRoom || (w & 0xFFu) == 0xFFu ? 1 : 0;
        lit = d >= 0 && d < 16 && ((w >> d) & 1u) != 0 ? 1 : 0;
        break;
    default:
        break;
    }
    // The hook comes last so that a hidden room overrides whatever the area's rule decided.
    if (Game::Ask(&GameApplication::Enh_WdcCupHidesRoom, 0, area, room) == 1) {
        open = 0;
        lit = 0;
    }
    if (outLit != nullptr) {
        *outLit = static_cast<std::int16_t>(lit);
    }
    return open;
}

// Fills each slot from its table row. LoadFaces reads slot.trainers, so the trainers have to be
// loaded first. The tree may be null, in which case the node pointers are null and the rest is
// still filled.
void Castle_InitLeaderSlots(int32_t area, uint16_t w, UiNode* tree, const CastleLeader* leaders, int32_t count) {
    Game::Tell(&GameApplication::Enh_WdcCupLoadColours);
    for (std::int32_t d = 0; d < count && d < CASTLE_MAX_LEADERS; ++d) {
        const CastleLeader& leader = leaders[d];
        CastleLeaderSlot& slot = gCastleSlots[d];
        slot.open = static_cast<std::int16_t>(Castle_LeaderFlags(area, w, d, leader.room, &slot.lit));
        slot.colourNode = leader.colourNode != 0 && tree != nullptr ? UiNode_Find(tree, leader.colourNode) : nullptr;
        slot.panelColourNode =
            leader.panelColourNode != 0 && tree != nullptr ? UiNode_Find(tree, leader.panelColourNode) : nullptr;
        slot.trainers = LoadTrainers(leader.room);
        LoadFaces(slot);
    }
}

// Works out only open and lit again, keeping the nodes, trainers and faces already loaded.
// StepOpen calls it while the map is covered, after the announcement has been marked as seen.
void Castle_RefreshLeaderSlots(void) {
    const CastleState& s = gCastleState;
    for (std::int32_t d = 0; d < s.count && d < CASTLE_MAX_LEADERS; ++d) {
        const CastleLeader* leader = LeaderAt(d);
        gCastleSlots[d].open = static_cast<std::int16_t>(
            Castle_LeaderFlags(s.area, Castle_GetClearedWord(s.area), d, leader->room, &gCastleSlots[d].lit));
    }
}

// ---- 2. The area set-up -------------------------------------------------------------------------

void Castle_SetupArea(int32_t area, int32_t backFromRules) {
    CastleState& s = gCastleState;
    CastleArgs& session = Session();
    s.area = static_cast<std::int16_t>(area);
    s.colourNode = nullptr;
    s.inputLive = 0;
    // An area outside the range uses the nearest table, so 4 picks index 2, while s.area keeps the
    // number as given.
    const std::int32_t a = std::clamp(area, 1, CASTLE_AREAS) - 1;
    const CastleAreaTable* table = &gCastleAreaTables[a];
    gCastleScreen.background = Assets_GetEntry8(kAreaBackgrounds[a]);
    std::int32_t song = kAreaSongs[a];
    if (area == 1) {
        // The third part of area 1 open and not yet won; in the cup format, its third cup.
        const std::int32_t open = (Castle_GetSeen() & 1u) != 0 && (Castle_GetClearedWord(1) & 0x40u) == 0 ? 1 : 0;
        // With seen bit 0 set, a cleared word of 0x3F picks song 69 and 0x7F keeps song 62. In the
        // cup format that result is only the default handed to the hook.
        if ((CupMode() ? Game::Ask(&GameApplication::Enh_WdcCupFirstCupsCleared, open, Series()) : open) != 0) {
            song = kArea1OpenSong;
        }
    }
    // Enables the table's jump buttons in Castle_HandleMapInput. Area 1 needs bit 1 of area 2's
    // cleared word, area 3 has the jump at once, and area 2 does not have it.
    s.jumped = static_cast<std::int16_t>(area == 1 ? (Castle_GetClearedWord(2) >> 1) & 1u : area == 3 ? 1 : 0);
    Sound_PlayCue(static_cast<std::int32_t>(table->openCue));
    gCastleScreen.tree = BuildTree(UiLayout_Get(kAreaLayouts[a]));
    // Cleared before filling, so slots past this area's count hold nothing from the previous area.
    // The tree has to exist by now because filling the slots looks up nodes in it.
    std::memset(gCastleSlots, 0, sizeof gCastleSlots);
    const std::int32_t count = std::clamp<std::int32_t>(table->count, 0, CASTLE_MAX_LEADERS);
    s.areaTable = table;
    s.count = static_cast<std::int16_t>(count);
    Castle_InitLeaderSlots(area, Castle_GetClearedWord(area), gCastleScreen.tree, table->leaders, count);

    // 6. The cursor.
    const CastleLeader* leaders = table->leaders;
    // A room missing from this area falls back to leader 0.
    const auto atRoom = [&](std::int32_t room) { return std::max(FindRoom(leaders, count, room), 0); };
    std::int32_t cursor = 0;
    if (area == 3) {
        // Each area keeps its cursor in its own session field: k1 for area 1, k3 for area 2 and k2
        // for area 3. In each, -1 asks for the default start, -2 asks for the leader of
        // session.room, and other values are the cursor itself. The resolved cursor is written
        // back.
        cursor = session.k2 == -1 ? kDoorRoomChoose : session.k2 == -2 ? atRoom(session.room) : session.k2;
        session.k2 = static_cast<std::int16_t>(cursor);
        session.k3 = 0;
    } else if (area == 2) {
        cursor = session.k3 == -1 ? 0 : session.k3 == -2 ? atRoom(session.room) : session.k3;
        // Castle_CheckEvent reports code 512 only with the cursor on 3 and room 14 there, so this
        // start puts the cursor where that announcement can begin.
        if (cursor == 0 && session.forcedIndex == kLeaderRoom) {
            cursor = 3;
        }
        session.k3 = static_cast<std::int16_t>(cursor);
        const CastleAreaTable& first = gCastleAreaTables[0];
        // Prepares area 1's cursor for the way back. A door at leader 9 stores 8, beside the door
        // and not on it, because a cursor resting on a door walks out at once. With several doors
        // the last one counts.
        for (std::int32_t i = 0; first.leaders != nullptr && i < std::min<std::int32_t>(first.count, CASTLE_MAX_LEADERS); ++i) {
            if (first.leaders[i].door != -1) {
                session.k1 = static_cast<std::int16_t>(std::max(i - 1, 0));
            }
        }
    } else {
        cursor = session.k1;
        if (cursor == -2) {
            cursor = atRoom(session.room);
        } else if (cursor == -1) {
            cursor = 0;
            // The default start is the furthest open leader from 8 down to 1, or leader 0 when
            // none of them is open.
            for (std::int32_t i = 8; i >= 1; --i) {
                if (SlotOpen(i)) {
                    cursor = i;
                    break;
                }
            }
        }
        session.k1 = static_cast<std::int16_t>(cursor);
        // A return from the rules keeps the cursor where it was. The moves below are for other
        // entries into the area.
        if (backFromRules == 0) {
            const std::int32_t cupRoom = Game::Ask(&GameApplication::Enh_WdcCupNextCupRoom, -1,
                                                   static_cast<std::int32_t>(session.forcedIndex));
            const std::int32_t cupLeader = cupRoom >= 0 ? FindRoom(leaders, count, cupRoom) : -1;
            if (cupLeader >= 0 && SlotOpen(cupLeader)) {
                cursor = cupLeader;
            } else if (session.forcedIndex != -1) {
                const std::int32_t h = cursor;
                // With the cursor on 4 and leader 6 closed, the cursor moves to the leader after
                // forcedIndex's room. If that room is leader 4 the cursor becomes 5, and PauseDue
                // then tests the same leader 6. A room not found gives -1 + 1, so leader 0.
                const bool stay = h <= 7 ? !SlotOpen(h + 2) : (Castle_GetClearedWord(2) & 1u) == 0;
                if (stay) {
                    // The leader after the one just beaten.
                    cursor = FindRoom(leaders, count, session.forcedIndex) + 1;
                }
            }
            session.k1 = static_cast<std::int16_t>(cursor);
        }
    }
    // Keeps the cursor inside the table. An empty table leaves it at 0.
    s.cursor = static_cast<std::int16_t>(std::clamp(cursor, 0, std::max(count - 1, 0)));

    // 7. Flags.
    s.showMarkers = 1;
    s.frozen = 0;
    s.next = -1;
    Image_LoadGroup(table->litIconGroup);

    // 8. The song, unless an announcement brings its own.
    const bool eventDue = (area == 2 || area == 3) &&
                          Castle_CheckEvent(area, s.cursor, CursorLeader(), Castle_GetSeen(), 1) != 0;
    // The check above is a dry run, so code 513 does not use up forcedIndex before
    // Castle_HandleMapInput makes the real check. Castle_StartEvent then sets the announcement's
    // song. After the rules the music is left as it is.
    if (!eventDue && backFromRules == 0) {
        Sound_ChangeMusic(song);
    }

    // 9. Node callbacks.
    Bind(UI_NAME('r', '_', 'b', 't'), 0);
    Bind(UI_NAME('r', 'u', 'l', 'e'), 0);
    Bind(UI_NAME('b', 'g', '_', 'c'), 0);
    Bind(UI_NAME('y', 'a', 'j', 'i'), 0);
    Bind(UI_NAME('m', 'd', 'o', 'l'), 0);
    Bind(UI_NAME('c', '_', 'b', 't'), kHintPlain);
    Bind(UI_NAME('k', 'a', 'n', 't'), kHintJump);
    for (std::int32_t i = 0; i < count; ++i) {
        const CastleLeader& leader = leaders[i];
        const auto value = static_cast<std::uint64_t>(i);
        Bind(leader.iconNode, value, CASTLE_NODE_ICON);
        Bind(leader.badgeNode, value, CASTLE_NODE_BADGE);
        // The added 256 tells a leader's second badge from its first under the same callback kind:
        // leader 3 has 3 and 259.
        Bind(leader.badgeNode2, value + 256, CASTLE_NODE_BADGE);
        Bind(leader.markerNode, value, CASTLE_NODE_MARKER);
    }

    // 10. The caption.
    CaptionLib_Init();
    CaptionLib_Setup(0, 0, kCaptionY, kCaptionFont, Message_Get(kMessages, kAreaCaptions[a]),
                     gCastleCaptionColours[0], gCastleCaptionColours[1], session.flag0 != 0 ? 1 : 0);
    if (backFromRules != 0) {
        CaptionLib_ShowNow(0);
    }

    // 11. Panels and announcement windows.
    Blot_Reset();
    Castle_SetupPanels();
    // Reads the window layouts from s.areaTable, so it has to follow that assignment.
    Castle_BuildEventWindows();
}

// ---- 3. Frame states ----------------------------------------------------------------------------

int32_t Castle_StepArea(int32_t state, int32_t backFromRules) {
    // Returns the state for the next call, and returning the same state means waiting. Paths that
    // end the screen set gCastleScreen.result first: -1 for leaving, walking or the rules, -2
    // after announcement 513, otherwise the chosen battle.
    CastleState& s = gCastleState;
    switch (state) {
    case CASTLE_STATE_FADE_IN:
        if (Screen_GetFadeState() != kFadeClear) {
            return state;
        }
        // An area without leaders (its table missing from this build) has nothing to choose or
        // walk to: the castle is left rather than waiting for good.
        if (CursorLeader() == nullptr) {
            gCastleScreen.result = -1;
            FadeToWhite(15);
            return CASTLE_STATE_FADE_OUT;
        }
        if (PauseDue()) {
            s.pauseTimer = 0;
            s.pingCount = 0;
            return CASTLE_STATE_PAUSE;
        }
        OpenMap(backFromRules);
        return CASTLE_STATE_MAP;
    case CASTLE_STATE_PAUSE:
        ++s.pauseTimer;
        // Half a second plus 10 frames, so 40 frames at 60 frames per second.
        if (s.pauseTimer < Video_GetFramesPerSecond() / 2 + 10) {
            return state;
        }
        s.pauseTimer = 0;
        s.pingCount = 0;
        // On room 14's leader only the input goes live. The panels and the caption stay unopened,
        // and the map input can start the announcement without them.
        if (CursorOnLeaderRoom()) {
            s.inputLive = 1;
        } else {
            OpenMap(backFromRules);
        }
        return CASTLE_STATE_MAP;
    case CASTLE_STATE_MAP: {
        // The named codes are handled first. Whatever remains is the chosen leader's index plus 1.
        const std::int32_t k = Castle_HandleMapInput();
        switch (k) {
        case CASTLE_INPUT_NONE:
            return state;
        case CASTLE_INPUT_EVENT:
            return CASTLE_STATE_EVENT;
        case CASTLE_INPUT_WALK:
            gCastleScreen.result = -1;
            return CASTLE_STATE_DOOR;
        case CASTLE_INPUT_RULES:
            gCastleScreen.result = -1;
            s.frozen = 1;
            return CASTLE_STATE_RULES;
        case CASTLE_INPUT_LEAVE:
            gCastleScreen.result = -1;
            FadeToWhite(15);
            return CASTLE_STATE_FADE_OUT;
        default:
            break;
        }
        const std::int32_t i = k - 1;
        const CastleLeader* leader = LeaderAt(i);
        if (leader == nullptr) {
            return state;
        }
        // The table's battle number counts from 1 and the result from 0, so battle 7 gives 6.
        gCastleScreen.result = static_cast<std::int16_t>(static_cast<std::int32_t>(leader->battle) - 1);
        const RoundTable* trainers = gCastleSlots[i].trainers;
        // A single trainer needs no confirmation, so the cards are skipped unless the area's table
        // demands them.
        if (s.areaTable->alwaysShowCards == 0 && TrainerCount(trainers) == 1) {
            Castle_HidePanels(0);
            Sound_PlayCue(kBattleCue);
            StopMusicOverSeconds(1);
            return CASTLE_STATE_BATTLE;
        }
        Castle_MakeCards();
        const RoundTrainer* last = LastTrainer(trainers);
        // A battleText of -1 means the leader has no text of its own. The cards then show the last
        // trainer's class, whose number also counts from 1.
        if (leader->battleText != -1) {
            Castle_UnfoldCards(kMessages, leader->battleText);
        } else {
            Castle_UnfoldCards(kClassMessages, last != nullptr ? last->classText - 1 : -1);
        }
        Sound_PlayCue(kCardsCue);
        // The markers stay off while the cards are up. Backing out of the cards turns them on
        // again.
        s.showMarkers = 0;
        return CASTLE_STATE_CARDS;
    }
    case CASTLE_STATE_RULES:
    case CASTLE_STATE_DOOR:
        // Neither way out fades here: the screen is done as soon as the panels have finished
        // hiding.
        return Castle_PanelsIdle() != 0 ? CASTLE_STATE_DONE : state;
    case CASTLE_STATE_CARDS:
        switch (Castle_HandleConfirmInput()) {
        case -1:
            s.showMarkers = 1;
            return CASTLE_STATE_MAP;
        case 1:
            Castle_HidePanels(0);
            Sound_PlayCue(kBattleCue);
            StopMusicOverSeconds(1);
            return CASTLE_STATE_BATTLE;
        default:
            return state;
        }
    case CASTLE_STATE_EVENT:
        if (Castle_IsEventIdle() == 0) {
            return state;
        }
        // Announcement 513 ends the screen, while every other one returns to the map. The code can
        // still be read here because closing an announcement does not clear it.
        if (Castle_GetEventCode() == 513) {
            gCastleScreen.result = -2;
            FadeToWhite(5);
            return CASTLE_STATE_FADE_OUT;
        }
        return CASTLE_STATE_MAP;
    case CASTLE_STATE_BATTLE:
        if (Castle_PanelsIdle() == 0) {
            return state;
        }
        // The fade waits for the panels to finish hiding.
        FadeToWhite(0);
        return CASTLE_STATE_FADE_OUT;
    case CASTLE_STATE_FADE_OUT:
        return Screen_GetFadeState() == kFadeCovered ? CASTLE_STATE_DONE : state;
    default:
        return state;
    }
}

// ---- 4. Input -----------------------------------------------------------------------------------

int32_t Castle_HandleMapInput(void) {
    // The order of the tests decides which input wins: a move first, then an announcement, a door,
    // the cup jump, A, B, the area jump and last the rules. A move can therefore lead to an
    // announcement or a door within the same call.
    CastleState& s = gCastleState;
    if (Castle_PanelsResting() == 0 && !CursorOnLeaderRoom()) {
        return CASTLE_INPUT_NONE;
    }
    const CastleLeader* leader = CursorLeader();
    if (leader == nullptr) {
        return CASTLE_INPUT_NONE;
    }
    // Up, down, left, right: the first held direction.
    constexpr std::uint16_t kDirections[4] = {PAD_BUTTON_D_UP, PAD_BUTTON_D_DOWN, PAD_BUTTON_D_LEFT,
                                              PAD_BUTTON_D_RIGHT};
    const std::uint16_t repeated = Repeated();
    const bool cupMode = CupMode();
    std::int32_t target = -1;
    bool walkOut = false;
    // One direction counts per call, in table order, so up wins over left when both are held. The
    // loop ends there even if that way is blocked.
    for (std::int32_t d = 0; d < 4; ++d) {
        if ((repeated & kDirections[d]) != 0) {
            if (cupMode) {
                target = CupWalkTarget(*leader, d, walkOut);
                break;
            }
            const std::int32_t n = leader->neighbours[d];
            // Neighbour bytes from 128 up name no leader; 254, for one, is the leave mark. Lower
            // values must still lie in the table and be open.
            if (n < 128 && n < s.count && SlotOpen(n)) {
                target = n;
            }
            break;
        }
    }
    const bool moved = target >= 0;
    if (moved) {
        s.cursor = static_cast<std::int16_t>(target);
        // Read again because the checks below have to judge the leader just reached.
        leader = CursorLeader();
    }
    // Asked on every call, not just after a move, so an announcement due where the cursor starts
    // also begins. This is the real check, which may reset forcedIndex.
    const std::int32_t due = Castle_CheckEvent(s.area, s.cursor, leader, Castle_GetSeen(), 0);
    if (moved) {
        // With an announcement due, the first panel is left alone. StepOpen refreshes it under the
        // blot for codes that carry the refresh flag.
        if (due == 0 && gCastleSlots[s.cursor].panelColourNode != nullptr) {
            GiveCursorContent();
        } else if (leader->secondPanel != 0) {
            Castle_ShowSecondPanel();
        } else {
            Castle_HideSecondPanel();
        }
        Sound_PlayCue(kMoveCue);
    }
    if (due != 0) {
        Castle_StartEvent(due);
        return CASTLE_INPUT_EVENT;
    }
    // A door needs no button. forcedIndex is reset first because a left-over value would steer the
    // next area's cursor and, for room 14, open all of area 2's leaders.
    if (leader->door != -1) {
        Session().forcedIndex = -1;
        return Walk(leader->door);
    }
    const std::uint16_t pressed = Pressed();
    if (cupMode && Game::Ask(&GameApplication::Enh_WdcCupAllCleared, 0, Series()) != 0) {
        if (const std::int32_t next = CupJump(pressed); next != 0) {
            return Walk(next);
        }
    }
    if ((pressed & PAD_BUTTON_A) != 0) {
        // Counted from 1; Castle_StepArea takes the 1 off again.
        return s.cursor + 1;
    }
    // B works only on leaders marked with leaveEntry. The area's table decides whether it leaves
    // the castle or walks back to another area.
    if ((pressed & PAD_BUTTON_B) != 0 && leader->leaveEntry != 0) {
        if (s.areaTable->backToArea != 1) {
            Sound_PlayCue(kBackCue);
            return CASTLE_INPUT_LEAVE;
        }
        return Walk(s.areaTable->jumpArea);
    }
    // walkOut comes from CupWalkTarget when a direction leads past the last cup, and it needs
    // neither s.jumped nor a jump button.
    if (walkOut || (s.jumped != 0 && (pressed & s.areaTable->jumpButtons) != 0)) {
        Walk(s.areaTable->jumpArea);
        // The cup format's walk out of the area keeps the music.
        if (!walkOut) {
            Sound_PlayCue(kJumpCue);
            StopMusicOverSeconds(1);
        }
        return CASTLE_INPUT_WALK;
    }
    if (s.areaTable->rulesAllowed != 0 && (pressed & PAD_BUTTON_R) != 0) {
        Castle_HidePanels(1);
        // The rules share the next field with the walks between areas, so whatever reads it has to
        // tell this value from an area number.
        s.next = CASTLE_NEXT_RULES;
        Sound_PlayCue(kRulesCue);
        return CASTLE_INPUT_RULES;
    }
    return CASTLE_INPUT_NONE;
}

int32_t Castle_HandleConfirmInput(void) {
    // Presses are ignored until the cards are fully shown, so the A that chose the leader cannot
    // also confirm the battle while they unfold.
    if (Castle_CardsShown() == 0) {
        return 0;
    }
    const std::uint16_t pressed = Pressed();
    if ((pressed & PAD_BUTTON_A) != 0) {
        return 1;
    }
    if ((pressed & PAD_BUTTON_B) != 0) {
        Castle_FoldCards();
        Sound_PlayCue(kBackCue);
        return -1;
    }
    return 0;
}

} // extern "C"
