// The event selection's panel pool: the kinds' homes, sizes, entries and exits, the panels'
// entering, moving and leaving with their one-cue-a-side sounds, the message bar's fade, the list
// of panels a state waits for, and the redraw list.

#include "game/fragments/event_select/EventSelect.h"

#include "game/audio/SoundCues.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" {

// Keeps the selection screen's panels, its waiting list and its redraw regions in one shared
// structure. EventSelect_InitPanels clears it and prepares the names that EventSelect_BuildPanels
// then measures and lays out, so they run in that order. The start functions put a resting panel
// in motion and add it to the waiting list, EventPanel_Step advances it, and EventPanels_Settled
// or EventPanels_Gone tells when the listed panels have come to rest or left.
EventPanelSystem gEventPanels;

} // extern "C"

namespace {

constexpr std::int32_t kGroup = 27;
constexpr std::int32_t kImageGroups[] = {66, 65, 79, 27, 342, 246, 261, 262, 154, 333, 80, 71};
constexpr std::int32_t kListFont = 8;

EventPanelSystem& P() { return gEventPanels; }

// Packs four characters with the first in the top byte: "FULL" becomes 0x46554C4C. The unsigned
// casts stop a character above 127 from spreading sign bits over the others.
std::uint32_t Id(const char* s) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[2])) << 8 | static_cast<std::uint8_t>(s[3]);
}

// Offsets from a panel's home. Create gives direction 1 the second entry and exit, and directions
// 0, 2 and 3 the first.
struct Motion {
    EventPoint entry0, entry1, exit0, exit1;
};

std::int32_t Widest(std::int32_t count, const char* const* texts) {
    std::int32_t widest = 0;
    for (std::int32_t i = 0; i < count; ++i) widest = std::max(widest, Text_Measure(kListFont, 0, texts[i]));
    return widest;
}

// Takes the first pool slot whose kind is 0, so a real panel needs a nonzero kind. Returns null
// when the pool is full, which callers that keep the pointer must allow for.
EventPanel* Create(std::int32_t kind, std::int32_t index, std::uint32_t id, std::int32_t x, std::int32_t y,
                   std::int32_t w, std::int32_t h, const Motion& m, const std::uint8_t* colour) {
    for (EventPanel& p : P().pool) {
        if (p.kind != 0) continue;
        std::memset(&p, 0, sizeof p);
        p.kind = static_cast<std::int16_t>(kind);
        p.index = static_cast<std::int16_t>(index);
        p.flags = EVENT_PANEL_ENABLED | EVENT_PANEL_AVAILABLE;
        p.home = p.pos = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        p.width = static_cast<std::int16_t>(w);
        p.height = static_cast<std::int16_t>(h);
        for (std::int32_t d = 0; d < 4; ++d) {
            p.entries[d] = d == 1 ? m.entry1 : m.entry0;
            p.exits[d] = d == 1 ? m.exit1 : m.exit0;
        }
        p.offset = p.entryFrom = p.entries[0];
        if (colour != nullptr) std::memcpy(p.colour, colour, 3);
        // The region reaches 7 past the panel's size: a cell at 98, 82 of 141 by 130 ends at 246,
        // 219. If the region list is full, the panel still exists with region -1.
        p.region = static_cast<std::int16_t>(EventRedraw_Add(id, 0, x, y, x + w + 7, y + h + 7));
        return &p;
    }
    return nullptr;
}

// Adds a panel once, however often it is started before the list is cleared. A panel beyond the
// list's capacity is left out, so nothing waits for it.
void Listen(EventPanel* panel) {
    EventPanelSystem& g = P();
    for (std::int32_t i = 0; i < g.waitingCount; ++i) {
        if (g.waiting[i] == panel) return;
    }
    if (g.waitingCount < EVENT_PANELS) g.waiting[g.waitingCount++] = panel;
}

// One cue of each pair a frame: the left one (165, 167) or the right one (166, 168).
void SideCue(bool left, std::int32_t cue) {
    // The entering and leaving cues of a side share one flag, so 165 also silences 167 until the
    // flag is cleared.
    std::uint8_t& played = left ? gEventSelect.leftCuePlayed : gEventSelect.rightCuePlayed;
    if (played != 0) return;
    played = 1;
    Sound_PlayCue(cue);
}

// Fades the message bar from shownEvent to the event under the cursor. With 10 frames, the alpha
// climbs from 25 to 229 over nine steps, and the tenth ends the fade and makes the new event the
// shown one. A fade length of 0 finishes on the first step, before any division.
void StepMessage(EventPanel& p) {
    auto& m = p.data.message;
    // Follows the cursor during a fade too, so a move halfway through changes the target without
    // restarting the counter.
    m.currentEvent = gEventSelect.cursor;
    const std::int32_t frames = gEventSelectData.fadeFrames;
    if (m.fading == 0 && m.shownEvent != m.currentEvent) {
        m.fading = 1;
        m.fadeCounter = 0;
        m.fadeAlpha = 0;
    }
    if (m.fading == 0) return;
    if (++m.fadeCounter >= frames) {
        m.fading = 0;
        m.fadeAlpha = 0;
        m.shownEvent = m.currentEvent;
    } else {
        m.fadeAlpha = static_cast<std::int16_t>(m.fadeCounter * 255 / frames);
    }
}

} // namespace

extern "C" {

// Returns the region's index, or -1 when the list is full.
int32_t EventRedraw_Add(uint32_t id, int16_t frames, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    EventPanelSystem& g = P();
    if (g.regionCount >= EVENT_REDRAW_REGIONS) return -1;
    // The record stores both x values first and then the bottom before the top, unlike the
    // parameters.
    g.regions[g.regionCount] = RedrawRegion{id, frames, static_cast<std::int16_t>(x0), static_cast<std::int16_t>(x1),
                                            static_cast<std::int16_t>(y1), static_cast<std::int16_t>(y0)};
    return g.regionCount++;
}

void EventRedraw_SetFull(int16_t frames) {
    // Region 0 is the full-screen one, because EventSelect_BuildPanels adds it before creating any
    // panel.
    if (P().regionCount > 0) P().regions[0].frames = frames;
}

int32_t EventSelect_InitPanels(EventRecord* /*request*/, uint32_t /*previous*/, int32_t registeredCount,
                               const BattleRules* registered, int32_t /*levelClass*/, int32_t /*registeredIndex*/) {
    std::memset(&gEventPanels, 0, sizeof gEventPanels);
    for (const std::int32_t group : kImageGroups) {
        // A missing picture group ends the set-up with active still 0, and the caller must not go
        // on to build panels.
        if (Image_LoadGroup(group) == 0) return 0;
    }
    EventSelectScreen& s = gEventSelect;
    for (std::int32_t i = 0; i < EVENT_REGISTERED_MAX; ++i) {
        char* row = s.registeredNames[i];
        if (i < registeredCount) {
            // A stored name need not end within its field.
            std::memcpy(row, registered[i].name, sizeof registered[i].name);
            row[sizeof registered[i].name] = '\0';
        } else {
            const char* text = Message_Get(kGroup, 57);
            std::strncpy(row, text != nullptr ? text : "", 63);
            // strncpy leaves no terminator when the text fills the 63 characters.
            row[63] = '\0';
        }
    }
    P().active = 1;
    return 1;
}

void EventSelect_BuildPanels(void) {
    EventPanelSystem& g = P();
    const EventSelectData& d = gEventSelectData;
    EventSelectScreen& s = gEventSelect;
    EventRedraw_Add(Id("FULL"), -1, 0, 0, 639, 479);
    // Each offset is a full 640 by 480 screen in one direction, which puts a panel out of view
    // wherever its home is.
    const EventPoint left{-640, 0}, right{640, 0}, up{0, -480}, down{0, 480};
    Create(EVENT_PANEL_MESSAGE, 0, Id("MSSG"), 76, 358, 491, 88, {down, down, down, down}, d.messageColour);
    Create(EVENT_PANEL_OPTIONS_TITLE, 0, Id("SPC1"), 97, 139, 449, 46, {up, up, up, up}, d.optionsColour);
    Create(EVENT_PANEL_OPTIONS_BODY, 0, Id("SPC2"), 97, 180, 449, 166, {up, up, up, up}, d.optionsColour);
    const char cellIds[5][5] = {"CUP0", "CUP1", "CUP2", "CUP3", "CUP4"};
    // Cells sit three to a row: cell 4 is at x 98 + 153 = 251 and y 82 + 138 = 220. For direction
    // 0 the top row enters from the right and leaves to the left, and the bottom row does the
    // opposite. Direction 1 swaps the entry side and sends both rows out at the top.
    for (std::int32_t i = 0; i < EVENT_EVENTS; ++i) {
        const bool top = i < 3;
        g.cells[i] = Create(EVENT_PANEL_CELL, i, Id(cellIds[i]), 98 + 153 * (i % 3), 82 + 138 * (i / 3), 141, 130,
                            {top ? right : left, top ? left : right, top ? left : right, up}, nullptr);
    }
    // Stands in the sixth grid place, 404, 220, but is smaller than a cell, so it is moved in by
    // 19 and 20 to be centred there.
    g.cells[5] = Create(EVENT_PANEL_OPTIONS_CELL, 0, Id("CNFG"), 423, 240, 103, 90, {left, right, right, right},
                        d.optionsColour);
    const char* levels[4];
    for (std::int32_t i = 0; i < 4; ++i) levels[i] = Message_Get(kGroup, 34 + i);
    // Missing messages become empty texts before they are measured.
    for (const char*& t : levels) t = t != nullptr ? t : "";
    // The width follows the longest text plus 22.
    Create(EVENT_PANEL_LEVELS, 0, Id("CHLG"), 255, 154, Widest(4, levels) + 22, 124, {up, up, down, up}, nullptr);
    const char* names[EVENT_REGISTERED_MAX];
    for (std::int32_t i = 0; i < EVENT_REGISTERED_MAX; ++i) names[i] = s.registeredNames[i];
    EventPanel* list = Create(EVENT_PANEL_REGISTERED, 0, Id("EDIT"), 255, 102, Widest(EVENT_REGISTERED_MAX, names) + 22,
                              228, {up, up, down, up}, nullptr);
    // With nothing registered the list stays in the pool but is marked unavailable.
    if (list != nullptr && s.registeredCount == 0) list->flags &= static_cast<std::uint16_t>(~EVENT_PANEL_AVAILABLE);
    const char buttonIds[3][5] = {"BTP0", "BTP1", "BTP2"};
    for (std::int32_t i = 0; i < 3; ++i) {
        Create(EVENT_PANEL_BUTTON, i, Id(buttonIds[i]), 70 + 171 * i, 383, 161, 54, {down, down, down, down}, d.buttonColour);
    }
    // The two party panels mirror each other: for direction 0, side 0 comes in from the right and
    // side 1 from the left.
    for (std::int32_t side = 0; side < 2; ++side) {
        const EventPoint from = side == 0 ? right : left;
        const EventPoint other = side == 0 ? left : right;
        Create(EVENT_PANEL_PARTY, side, side == 0 ? Id("PLR0") : Id("PLR1"), 64, side == 0 ? 87 : 239, 515, 106,
               {from, other, other, from}, d.partyColours[side]);
    }
    Create(EVENT_PANEL_ERROR, 0, Id("EROR"), 120, 180, 404, 160, {up, up, up, up}, d.errorColour);
    // A cell a side cannot play is drawn dim.
    for (std::int32_t i = 0; i < EVENT_EVENTS; ++i) {
        EventPanel* cell = g.cells[i];
        if (cell == nullptr) continue;
        bool available = true;
        // Cells 0 to 2 need both sides ready and both parties within the cell's rules. Cell 4
        // needs a registered rule set, and cell 3 stays available. The per-member results are
        // thrown away here, since only the verdict counts.
        if (i <= 2) {
            for (const EventSide& side : s.sides) {
                std::int16_t flags[MATCH_TEAM_SIZE], levelSum = 0;
                available = available && side.status == 0 &&
                            EventSelect_CheckParty(flags, &levelSum, EventSelect_CellRules(i), side.partyCount,
                                                   side.members) != 0;
            }
        } else if (i == 4) {
            available = s.registeredCount > 0;
        }
        if (!available) cell->flags &= static_cast<std::uint16_t>(~EVENT_PANEL_AVAILABLE);
    }
}

// Returns the first match or null; the start functions accept that null.
EventPanel* EventPanel_Find(int32_t kind, int32_t index) {
    for (EventPanel& p : P().pool) {
        if (p.kind == kind && p.index == index) return &p;
    }
    return nullptr;
}

// Acts only on a panel that is away, so a repeated call cannot restart an entry or sound its cue
// again. The direction is masked to 0 to 3.
void EventPanel_StartEnter(EventPanel* panel, int32_t direction) {
    if (panel == nullptr || panel->state != EVENT_AWAY) return;
    panel->state = EVENT_ENTERING;
    panel->step = 0;
    // A panel may have left from the focus point, so it is put back at its home before coming in.
    panel->pos = panel->home;
    panel->entryFrom = panel->entries[direction & 3];
    panel->offset = panel->entryFrom;
    // Only sideways motion has a cue; panels coming from above or below enter silently.
    if (panel->entryFrom.y == 0 && panel->entryFrom.x != 0) {
        SideCue(panel->entryFrom.x < 0, panel->entryFrom.x < 0 ? 165 : 166);
    }
    Listen(panel);
}

// Acts only on a shown panel: one still entering or moving ignores the request and has to be asked
// again once it rests.
void EventPanel_StartLeave(EventPanel* panel, int32_t direction) {
    if (panel == nullptr || panel->state != EVENT_SHOWN) return;
    panel->state = EVENT_LEAVING;
    panel->step = 0;
    panel->exitTo = panel->exits[direction & 3];
    if (panel->exitTo.y == 0 && panel->exitTo.x != 0) SideCue(panel->exitTo.x < 0, panel->exitTo.x < 0 ? 167 : 168);
    Listen(panel);
}

void EventPanel_StartMove(EventPanel* panel, int32_t back) {
    if (panel == nullptr || panel->state != EVENT_SHOWN) return;
    panel->state = EVENT_MOVING;
    panel->step = 0;
    const EventPoint focus{gEventSelectData.focusX, gEventSelectData.focusY};
    // The way back starts from the focus point itself, and the way there from wherever the panel
    // stands.
    panel->moveFrom = back != 0 ? focus : panel->pos;
    panel->moveTo = back != 0 ? panel->home : focus;
    Listen(panel);
}

// Moves one panel one frame on. Entering and leaving change the offset, moving changes the
// position. With 10 frames, an entry from -640 is at -576 after the first step, and the tenth sets
// the end point exactly, so no rounding is left over. A length of 0 lands at once without
// dividing.
void EventPanel_Step(EventPanel* panel) {
    EventPanel& p = *panel;
    const EventSelectData& d = gEventSelectData;
    switch (p.state) {
    case EVENT_ENTERING:
        if (++p.step < d.enterFrames) {
            p.offset.x = static_cast<std::int16_t>(p.entryFrom.x - p.entryFrom.x * p.step / d.enterFrames);
            p.offset.y = static_cast<std::int16_t>(p.entryFrom.y - p.entryFrom.y * p.step / d.enterFrames);
        } else {
            p.state = EVENT_SHOWN;
            p.offset = {0, 0};
        }
        break;
    case EVENT_MOVING:
        if (++p.step < d.moveFrames) {
            p.pos.x = static_cast<std::int16_t>(p.moveFrom.x + (p.moveTo.x - p.moveFrom.x) * p.step / d.moveFrames);
            p.pos.y = static_cast<std::int16_t>(p.moveFrom.y + (p.moveTo.y - p.moveFrom.y) * p.step / d.moveFrames);
        } else {
            p.state = EVENT_SHOWN;
            p.pos = p.moveTo;
        }
        break;
    case EVENT_LEAVING:
        if (++p.step < d.leaveFrames) {
            p.offset.x = static_cast<std::int16_t>(p.exitTo.x * p.step / d.leaveFrames);
            p.offset.y = static_cast<std::int16_t>(p.exitTo.y * p.step / d.leaveFrames);
        } else {
            p.state = EVENT_AWAY;
            // Parks the panel at its last entry point instead of where it went out.
            p.offset = p.entryFrom;
        }
        break;
    default:
        break;
    }
    // Runs whatever the panel's own state is, so the text can fade while the bar stands still.
    if (p.kind == EVENT_PANEL_MESSAGE) StepMessage(p);
}

// Sends out the panels at rest by their first exit; those in motion are passed over.
void EventPanels_LeaveAll(void) {
    for (EventPanel& p : P().pool) {
        if (p.kind != 0 && p.state == EVENT_SHOWN) EventPanel_StartLeave(&p, 0);
    }
}

// Forgets the listed panels without stopping them. Clear before starting a new group, or panels
// from the last one still count in the two tests below.
void EventPanels_ClearWaiting(void) { P().waitingCount = 0; }

// An empty list counts as settled. Shown and away both count as rest.
int32_t EventPanels_Settled(void) {
    const EventPanelSystem& g = P();
    for (std::int32_t i = 0; i < g.waitingCount; ++i) {
        const std::int16_t state = g.waiting[i]->state;
        if (state != EVENT_SHOWN && state != EVENT_AWAY) return 0;
    }
    return 1;
}

// Stricter than EventPanels_Settled: a listed panel that is still shown also holds this at 0, so
// the list should hold just the panels meant to leave.
int32_t EventPanels_Gone(void) {
    const EventPanelSystem& g = P();
    for (std::int32_t i = 0; i < g.waitingCount; ++i) {
        if (g.waiting[i]->state != EVENT_AWAY) return 0;
    }
    return 1;
}

} // extern "C"
