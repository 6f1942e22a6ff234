// The castle screen's cards in cup format: a selected cup shows its eight battles as cards coloured
// by the room and rank each trainer comes from, its leaders' panels move into their card places,
// and the unfold and fold sequences run on the castle's own panels. Every function does nothing
// (and answers 0) unless cup format is on and the cursor's room is in a cup.
//
//   1. Room colours      2. Card information      3. Leaders and portraits
//   4. Unfolding         5. Unfold and fold steps

#include "port/enhancements/WdcCupCards.h"

#include "game/core/Heap.h"
#include "game/fragments/warden_castle/Castle.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/UiNodes.h"
#include "game/audio/SoundCues.h"
#include "game/core/Segments.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/enhancements/WdcCastle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Layout id for each castle area, in the same order as gCastleAreaTables.
constexpr std::int32_t kLayouts[CASTLE_AREAS] = {203, 209, 212};
constexpr std::int32_t kColourRooms = 32;
// Bounds the walk through a layout that holds no end code.
constexpr std::int32_t kMaxNodes = 4096;
constexpr std::uint16_t kColourNode = 19;
constexpr std::int32_t kCards = 8;
// At this width the left card spans 8 to 316 and the right card 324 to 632, which leaves 8 pixels
// at both edges of the 640 wide screen and between the cards.
constexpr std::int32_t kCardMaxWidth = 308;
constexpr std::int32_t kScreenWidth = 640;
constexpr std::int32_t kRaise = 25;
constexpr std::int32_t kPortraitRoom = 14;
constexpr std::int32_t kCardsOpenCue = 273;
constexpr std::int32_t kCardsClosedCue = 274;
constexpr std::int16_t kClassMessages = 41;

// ---- 1. Room colours ------------------------------------------------------------------------------

struct RoomColour {
    std::uint8_t rgba[4];
    // False until a layout supplied the colour, so that an unread room is not mistaken for a black
    // one.
    bool known;
};

std::array<RoomColour, kColourRooms> sColours{};
// Kept per area, so an area whose layout was not available is tried again without reading the
// others twice.
std::array<bool, CASTLE_AREAS> sLayoutRead{};
bool sColoursDone = false;

// Colours for battles whose room is negative: the first for -1, the second for other negative
// values.
constexpr std::uint8_t kExtraColours[2][3] = {{82, 138, 109}, {227, 227, 154}};

// Layout data is stored high byte first; reading it by bytes works on any host and at any
// alignment.
std::uint16_t LayoutWord(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}
std::uint32_t LayoutLong(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(LayoutWord(p)) << 16 | LayoutWord(p + 2);
}

// The size of a layout command (0 for a code that ends the walk).
std::uint32_t LayoutCommandSize(std::uint16_t code) {
    switch (code) {
    case 1:
    case 2:
        return 4;
    case 15:
    case 16:
        return 16;
    case 17:
        return 52;
    case 18:
        return 24;
    case 19:
        return 36;
    default:
        return 0;
    }
}

// Walks one area's layout and stores the colour of each node that a leader of that area names.
// False means that the layout could not be reached, which makes Enh_WdcCupLoadColours try again on
// a later call; a layout without matching nodes still counts as read.
bool ReadLayoutColours(std::int32_t area) {
    const CastleAreaTable& table = gCastleAreaTables[area];
    const void* layout = UiLayout_Get(kLayouts[area]);
    if (layout == nullptr) {
        return false;
    }
    const auto* p = reinterpret_cast<const std::uint8_t*>(Addr_ToHost(reinterpret_cast<std::uintptr_t>(layout)));
    if (p == nullptr) {
        return false;
    }
    for (std::int32_t n = 0; n < kMaxNodes; ++n) {
        const std::uint16_t type = LayoutWord(p);
        // The size includes the code itself, so adding it to p lands on the next command. An
        // unknown code has size 0 and must end the walk, because the position of what follows it
        // cannot be known.
        const std::uint32_t size = LayoutCommandSize(type);
        if (type == 0 || type > kColourNode || size == 0) {
            break;
        }
        if (type == kColourNode && table.leaders != nullptr) {
            const std::uint32_t id = LayoutLong(p + 4);
            for (std::int32_t i = 0; i < table.count; ++i) {
                const CastleLeader& entry = table.leaders[i];
                // Several leaders can name the same node, so the search does not stop at the first
                // match. The room is checked against the array before it is used as an index.
                if (entry.colourNode == id && entry.room >= 0 && entry.room < kColourRooms) {
                    RoomColour& c = sColours[static_cast<std::size_t>(entry.room)];
                    std::memcpy(c.rgba, p + 20, 4);
                    c.known = true;
                }
            }
        }
        p += size;
    }
    return true;
}

// ---- 2. Card information --------------------------------------------------------------------------

const CastleLeader* Entry(std::int32_t i) {
    const CastleState& s = gCastleState;
    if (s.areaTable == nullptr || s.areaTable->leaders == nullptr || i < 0 || i >= s.count ||
        i >= CASTLE_MAX_LEADERS) {
        return nullptr;
    }
    return &s.areaTable->leaders[i];
}

// The cup of the cursor's entry, -1 when there is none or it is in no cup.
std::int32_t SelectedCup() {
    const CastleLeader* entry = Entry(gCastleState.cursor);
    return entry != nullptr ? Enh_GetWdcCupOfTable(entry->room) : -1;
}

CastlePanelManager& Manager() {
    return gCastlePanelManager;
}

std::int16_t CardWidth() {
    return static_cast<std::int16_t>(std::min<std::int32_t>(Manager().cardPanelWidth, kCardMaxWidth));
}

// Even battles go to the left column and odd ones to the right, two per row. Below the panel, rows
// count down from panelY; otherwise the last row sits at panelY and the others above it. With
// panelY 300 and height 40, battle 5 is in row 2 and gets y = 380 below, or 260 above.
void CardPlace(std::int32_t battle, std::int16_t out[2]) {
    const CastlePanelManager& m = Manager();
    out[0] = static_cast<std::int16_t>((battle & 1) != 0 ? 324 : 316 - CardWidth());
    const bool below = (m.flags & CASTLE_PANELS_BELOW_CARDS) != 0;
    out[1] = static_cast<std::int16_t>((below ? battle / 2 : battle / 2 - 3) * m.panelHeight + m.panelY);
}

// ---- 3. Leaders and portraits ---------------------------------------------------------------------

std::int32_t sLeaderCount = 0;
std::int32_t sLeaders[3] = {};

// Leader k's panel: ids 2 and 3, the third the castle's own name panel.
std::int32_t LeaderPanelId(std::int32_t k) {
    return k < 2 ? k + 2 : 0;
}

// A panel on its way out already counts as gone, although it can still be found.
bool Active(const CastlePanel* p) {
    return p != nullptr && p->state != CASTLE_PANEL_HIDDEN && p->state != CASTLE_PANEL_SLIDING_OUT;
}

// A missing panel counts as idle, so a leader whose panel could not be allocated does not hold up
// a sequence for ever.
bool Idle(const CastlePanel* p) {
    return p == nullptr || p->state == CASTLE_PANEL_HIDDEN || p->state == CASTLE_PANEL_RESTING;
}

void GiveLeaderContent(CastlePanel* panel, const CupCard& card) {
    Castle_SetPanelContent(panel->id, card.colour, panel->argText, kClassMessages, card.numbers[0], card.numbers[1],
                           card.picture);
}

// Shows the faces of the cup's battles from room 14 on main panel 1. It reads the slot at the
// cursor, so it may only be called once a selected cup is known, as SetLeaders does.
void PlacePortraits(std::int32_t cup) {
    CastlePanel* list = Castle_FindPanel(CASTLE_PANEL_MAIN, 1);
    if (list == nullptr || list->style != 1) {
        return;
    }
    const CastleLeaderSlot& slot = gCastleSlots[gCastleState.cursor];
    void* found[4] = {};
    std::int32_t n = 0;
    for (std::int32_t b = 0; b < kCards && n < 4; ++b) {
        std::int32_t room = 0;
        std::int32_t row = 0;
        std::int32_t count = 0;
        // Only a result of exactly 1 counts here, while Enh_WdcCupCardInfo accepts everything that
        // is not negative.
        if (Enh_WdcCupBattle(cup, b, &room, &row, &count) == 1 && room == kPortraitRoom) {
            found[n++] = slot.faces[b];
        }
    }
    for (std::int32_t k = 0; k < n; ++k) {
        // The first three faces fill the pictures array and the fourth has its own field. Fields
        // without a found face keep their previous picture.
        if (k < 3) {
            list->pictures[k] = found[k];
        } else {
            list->extraPicture = found[k];
        }
    }
    if (n == 4) {
        list->picture = list->extraPicture;
    }
}

// Brings the main panels in line with the cup at the cursor. A cup with three leaders gets three
// stacked panels; for another count the extra panels leave and the name panel shows the last
// battle. With immediate the panels jump to their places, otherwise they travel there.
void SetLeaders(bool immediate) {
    const std::int32_t cup = SelectedCup();
    if (cup < 0) {
        return;
    }
    CastlePanelManager& m = Manager();
    std::int32_t leaders[3] = {};
    const std::int32_t count = Enh_WdcCupLeaders(cup, leaders);
    if (count == 3) {
        for (std::int32_t k = 0; k < 3; ++k) {
            const std::int32_t id = LeaderPanelId(k);
            CastlePanel* panel = Castle_FindPanel(CASTLE_PANEL_MAIN, id);
            // Only ids 2 and 3 are created here. Panel 0 belongs to the castle, so it is used when
            // present and skipped when not.
            if (panel == nullptr && id != 0) {
                panel = Castle_AllocPanel();
                if (panel == nullptr) {
                    // When no panel is free this leader is left out, but the remaining ones are
                    // still placed.
                    continue;
                }
                std::memset(panel, 0, sizeof *panel);
                panel->group = CASTLE_PANEL_MAIN;
                panel->id = static_cast<std::int16_t>(id);
                // Gives 70 for id 2 and 80 for id 3; the third leader uses the existing panel and
                // keeps its order.
                panel->order = static_cast<std::int16_t>(70 + 10 * k);
                panel->contentTimer = -1;
                panel->alpha = 255;
                panel->x = m.panelX;
                panel->y = m.panelY;
                panel->width = m.panelWidth;
                panel->height = m.panelHeight;
                panel->textGroup = kClassMessages;
                panel->text2 = -1;
            }
            if (panel == nullptr) {
                continue;
            }
            CupCard card{};
            if (Enh_WdcCupCardInfo(cup, leaders[k], &card) != 0) {
                GiveLeaderContent(panel, card);
            }
            // Leader k rests k panel heights below panelY. Enh_WdcCupFoldStep computes the same
            // places when it sends the panels home, so the two must be changed together.
            const std::int16_t to[2] = {m.panelX, static_cast<std::int16_t>(m.panelY + k * m.panelHeight)};
            if (immediate) {
                panel->x = to[0];
                // A panel that already stands in its place gets no move order.
                panel->y = to[1];
            } else if (panel->x != to[0] || panel->y != to[1]) {
                Castle_PanelMoveTo(panel, to);
            }
        }
    } else {
        for (std::int32_t id : {2, 3}) {
            Castle_PanelSlideOut(Castle_FindPanel(CASTLE_PANEL_MAIN, id), 2);
        }
        CupCard card{};
        if (CastlePanel* panel = Castle_FindPanel(CASTLE_PANEL_MAIN, 0);
            panel != nullptr && Enh_WdcCupCardInfo(cup, kCards - 1, &card) != 0) {
            GiveLeaderContent(panel, card);
        }
    }
    // Looks at whether the panels exist, not at their state, so panels still sliding out keep the
    // count at 4. The count covers ids from 0 upwards: 4 with an extra panel, 2 with only panel 1,
    // else 1.
    const bool extra = Castle_FindPanel(CASTLE_PANEL_MAIN, 2) != nullptr || Castle_FindPanel(CASTLE_PANEL_MAIN, 3) != nullptr;
    m.mainCount = static_cast<std::int16_t>(extra ? 4 : Castle_FindPanel(CASTLE_PANEL_MAIN, 1) != nullptr ? 2 : 1);
    PlacePortraits(cup);
}

// Missing panels are passed over, and with no leaders the answer is true.
bool LeadersAtWidth(std::int32_t width) {
    for (std::int32_t k = 0; k < sLeaderCount; ++k) {
        const CastlePanel* p = Castle_FindPanel(CASTLE_PANEL_MAIN, LeaderPanelId(k));
        if (p != nullptr && p->width != width) {
            return false;
        }
    }
    return true;
}

bool LeadersIdle() {
    for (std::int32_t k = 0; k < sLeaderCount; ++k) {
        if (!Idle(Castle_FindPanel(CASTLE_PANEL_MAIN, LeaderPanelId(k)))) {
            return false;
        }
    }
    return true;
}

// Searches only the first sLeaderCount entries, so numbers left from an earlier cup do not count.
bool IsLeader(std::int32_t battle) {
    return std::find(sLeaders, sLeaders + sLeaderCount, battle) != sLeaders + sLeaderCount;
}

void SlideInCards() {
    for (std::int32_t id = 0; id < kCards; ++id) {
        Castle_PanelSlideIn(Castle_FindPanel(CASTLE_PANEL_CARD, id), 0);
    }
}

// Ends a sequence by entering its final state. Only the clip flag, set when unfolding starts, is
// cleared; other flags, such as the one that places cards below, must survive for the next
// sequence.
void Finish(std::uint16_t state) {
    CastlePanelManager& m = Manager();
    m.state = state;
    m.timer = 0;
    m.flags &= static_cast<std::uint16_t>(~CASTLE_PANELS_CLIP_SECOND);
}

} // namespace

extern "C" {

// ---- 1. Room colours ------------------------------------------------------------------------------

void Enh_WdcCupLoadColours(void) {
    // Cheap to call repeatedly: once every area has been read it returns here.
    if (Enh_IsWdcCupMode() == 0 || sColoursDone) {
        return;
    }
    bool all = true;
    for (std::int32_t area = 0; area < CASTLE_AREAS; ++area) {
        if (!sLayoutRead[static_cast<std::size_t>(area)]) {
            // The tag is pushed and popped around each read, so the two calls must stay paired.
            Heap_PushTag(GAME_TAG('g', 'c', 'c', 'c'));
            sLayoutRead[static_cast<std::size_t>(area)] = ReadLayoutColours(area);
            Heap_PopTag(GAME_TAG('g', 'c', 'c', 'c'));
        }
        all = all && sLayoutRead[static_cast<std::size_t>(area)];
    }
    sColoursDone = all;
}

// ---- 2. Card information --------------------------------------------------------------------------

int32_t Enh_WdcCupCardInfo(int32_t cup, int32_t battle, CupCard* card) {
    // Fills card for one battle, or returns 0 and leaves it untouched. The trainers come from the
    // slot at the cursor, so cup has to be the cup selected there.
    if (card == nullptr || SelectedCup() < 0 || battle < 0 || battle >= kCards) {
        return 0;
    }
    const CastleLeaderSlot& slot = gCastleSlots[gCastleState.cursor];
    const RoundTable* table = slot.trainers;
    std::int32_t room = 0;
    std::int32_t row = 0;
    std::int32_t count = 0;
    if (table == nullptr || battle >= table->rowCount || Enh_WdcCupBattle(cup, battle, &room, &row, &count) < 0) {
        return 0;
    }
    card->room = room;
    // Colour sources in order of preference: a fixed colour for a negative room, the colour read
    // from the layout, the slot's own text node, and at last opaque white.
    if (room < 0) {
        const std::uint8_t* rgb = kExtraColours[room == -1 ? 0 : 1];
        std::memcpy(card->colour, rgb, 3);
        // The fixed colours have no alpha of their own and borrow the one of room 14, which is
        // only filled once layout 1 has been read; until then 255 is used.
        card->colour[3] = sLayoutRead[1] ? sColours[kPortraitRoom].rgba[3] : 255;
    } else if (room < kColourRooms && sColours[static_cast<std::size_t>(room)].known) {
        std::memcpy(card->colour, sColours[static_cast<std::size_t>(room)].rgba, 4);
    } else if (slot.colourNode != nullptr && slot.colourNode->type == UI_NODE_TEXT) {
        std::memcpy(card->colour, reinterpret_cast<const UiTextNode*>(slot.colourNode)->colour1, 4);
    } else {
        std::memset(card->colour, 255, 4);
    }
    // A room's earlier trainers are lighter; its last row keeps the room's colour.
    const std::int32_t raise = kRaise * (count - row - 1);
    for (int c = 0; c < 3; ++c) {
        card->colour[c] = static_cast<std::uint8_t>(std::clamp(card->colour[c] + raise, 0, 255));
    }
    const RoundTrainer& trainer = table->rows[battle];
    // The rows store numbers one higher than the message index: 200 becomes 199.
    card->numbers[0] = trainer.classText - 1;
    card->numbers[1] = trainer.nameText - 1;
    // The slot has only CASTLE_FACES faces; later battles get a card without a picture.
    card->picture = battle < CASTLE_FACES ? slot.faces[battle] : nullptr;
    return 1;
}

// Maps any entry of a cup to the entry of the cup's first room, so the whole cup shares one place
// in the list. An entry in no cup, or one whose first room is not listed, maps to itself.
int32_t Enh_WdcCupListEntry(int32_t entry) {
    const CastleLeader* leader = Entry(entry);
    const std::int32_t cup = leader != nullptr ? Enh_GetWdcCupOfTable(leader->room) : -1;
    if (cup < 0) {
        return entry;
    }
    const std::int32_t first = Enh_WdcCupFirstRoomIndex(cup);
    for (std::int32_t i = 0; i < gCastleState.count; ++i) {
        if (const CastleLeader* l = Entry(i); l != nullptr && l->room == first) {
            return i;
        }
    }
    return entry;
}

// ---- 3. Leaders and portraits ---------------------------------------------------------------------

void Enh_WdcCupShowSelection(void) {
    SetLeaders(true);
}

void Enh_WdcCupSelectionChanged(void) {
    SetLeaders(false);
}

void Enh_WdcCupSlideInPanels(void) {
    if (SelectedCup() < 0) {
        return;
    }
    // Only the two extra panels are brought in; panels 0 and 1 are not touched here.
    for (std::int32_t id : {2, 3}) {
        Castle_PanelSlideIn(Castle_FindPanel(CASTLE_PANEL_MAIN, id), 0);
    }
}

// ---- 4. Unfolding ---------------------------------------------------------------------------------

int32_t Enh_WdcCupCardsUnfold(int32_t entry) {
    const std::int32_t cup = SelectedCup();
    // Cards can only be built for the entry under the cursor, because the card data is read from
    // that slot.
    if (cup < 0 || entry != gCastleState.cursor) {
        return 0;
    }
    // Leaders take part only if the first extra panel is on screen. This has to be settled before
    // the loop, which leaves out the leaders' battles.
    sLeaderCount = Active(Castle_FindPanel(CASTLE_PANEL_MAIN, 2)) ? Enh_WdcCupLeaders(cup, sLeaders) : 0;
    CastlePanelManager& m = Manager();
    for (std::int32_t i = 0; i < kCards; ++i) {
        CupCard card{};
        // A leader gets no card, since its main panel will move into that place.
        if (IsLeader(i) || Enh_WdcCupCardInfo(cup, i, &card) == 0) {
            continue;
        }
        CastlePanel* p = Castle_AllocPanel();
        if (p == nullptr) {
            // Running out of panels ends the loop, yet the function still returns 1 and the
            // sequence runs with the cards made so far.
            break;
        }
        std::memset(p, 0, sizeof *p);
        p->group = CASTLE_PANEL_CARD;
        p->id = static_cast<std::int16_t>(i);
        p->order = static_cast<std::int16_t>(i + 1);
        p->contentTimer = -1;
        p->alpha = 255;
        std::int16_t at[2];
        CardPlace(i, at);
        p->x = at[0];
        p->y = at[1];
        p->width = CardWidth();
        p->height = m.panelHeight;
        // All three colours start out equal, so the card has no colour change pending when it
        // appears.
        std::memcpy(p->colour, card.colour, 4);
        std::memcpy(p->fromColour, card.colour, 4);
        std::memcpy(p->toColour, card.colour, 4);
        p->textGroup = kClassMessages;
        p->text = p->argText = static_cast<std::int16_t>(card.numbers[0]);
        p->text2 = static_cast<std::int16_t>(card.numbers[1]);
        p->picture = card.picture;
        // Counts only cards really created; leaders and battles without data are not included.
        ++m.cardCount;
    }
    if (Enh_LogEnabled() != 0) {
        std::fprintf(stderr, "[enh] wdc cup cards: cup %d unfolds, %d leaders move\n", cup + 1, sLeaderCount);
    }
    return 1;
}

// ---- 5. Unfold and fold steps ---------------------------------------------------------------------

int32_t Enh_WdcCupUnfoldStep(uint16_t* step) {
    // Runs one tick of the unfolding. Step 0 starts it, step 1 waits for the leaders to reach card
    // width and then sends them off, and step 2 waits for everything to rest. It returns 1 on
    // waiting ticks too, meaning that the cup sequence is in charge.
    const std::int32_t cup = SelectedCup();
    if (cup < 0 || step == nullptr) {
        return 0;
    }
    CastlePanelManager& m = Manager();
    switch (*step) {
    case 0:
        // The castle's own opening: its second panel leaves.
        Castle_PanelSlideOut(Castle_FindPanel(CASTLE_PANEL_MAIN, 1), 1);
        m.flags |= CASTLE_PANELS_CLIP_SECOND;
        // Leaders must be resized before they move, so their cards wait for step 1. Without
        // leaders there is nothing to wait for: the name panel leaves, the cards come in at once
        // and step 1 is skipped.
        if (sLeaderCount > 0) {
            for (std::int32_t k = 0; k < sLeaderCount; ++k) {
                Castle_PanelResize(Castle_FindPanel(CASTLE_PANEL_MAIN, LeaderPanelId(k)), CardWidth());
            }
            *step = 1;
        } else {
            Castle_PanelSlideOut(Castle_FindPanel(CASTLE_PANEL_MAIN, 0), 2);
            SlideInCards();
            *step = 2;
        }
        return 1;
    case 1:
        // Both tests are needed: a panel can be idle before its width is right, or have the width
        // while still in motion.
        if (!LeadersAtWidth(CardWidth()) || !LeadersIdle()) {
            return 1;
        }
        for (std::int32_t k = 0; k < sLeaderCount; ++k) {
            CastlePanel* panel = Castle_FindPanel(CASTLE_PANEL_MAIN, LeaderPanelId(k));
            CupCard card{};
            if (panel == nullptr || Enh_WdcCupCardInfo(cup, sLeaders[k], &card) == 0) {
                continue;
            }
            // The content is replaced before the move, so the panel travels already showing the
            // battle whose place it takes.
            GiveLeaderContent(panel, card);
            std::int16_t to[2];
            CardPlace(sLeaders[k], to);
            Castle_PanelMoveTo(panel, to);
        }
        SlideInCards();
        *step = 2;
        return 1;
    default: {
        bool shown = true;
        for (std::int32_t id = 0; id < kCards; ++id) {
            const CastlePanel* card = Castle_FindPanel(CASTLE_PANEL_CARD, id);
            // Card ids without a panel, such as those of the leaders, do not delay the end.
            shown = shown && (card == nullptr || card->state == CASTLE_PANEL_RESTING);
        }
        const CastlePanel* name = Castle_FindPanel(CASTLE_PANEL_MAIN, 0);
        const bool leadersDone =
            sLeaderCount > 0 ? LeadersIdle() : name == nullptr || name->state == CASTLE_PANEL_HIDDEN;
        if (shown && leadersDone) {
            // The step stays at 2 after this. The caller has to stop once the manager's state has
            // changed, or the cue would play again on the next call.
            Finish(CASTLE_PANELS_CARDS);
            Sound_PlayCue(kCardsOpenCue);
        }
        return 1;
    }
    }
}

// Reverses the unfolding: cards leave and leaders go home in step 0, leaders widen again and the
// cards are removed in step 1, and step 2 waits for the main panels to settle. It relies on the
// leader count recorded when the cup unfolded.
int32_t Enh_WdcCupFoldStep(uint16_t* step) {
    const std::int32_t cup = SelectedCup();
    if (cup < 0 || step == nullptr) {
        return 0;
    }
    CastlePanelManager& m = Manager();
    switch (*step) {
    case 0:
        for (CastlePanel& p : gCastlePanels) {
            if (p.group == CASTLE_PANEL_CARD && p.state == CASTLE_PANEL_RESTING) {
                Castle_PanelSlideOut(&p, 0);
                // Set after the slide has been started, so that these targets stand: left cards,
                // with even ids, go to -640 and right cards to 640, so both columns leave
                // sideways.
                p.awayX = static_cast<std::int16_t>((p.id & 1) != 0 ? kScreenWidth : -kScreenWidth);
                p.awayY = 0;
            }
        }
        if (sLeaderCount > 0) {
            for (std::int32_t k = 0; k < sLeaderCount; ++k) {
                const std::int16_t home[2] = {m.panelX, static_cast<std::int16_t>(m.panelY + k * m.panelHeight)};
                Castle_PanelMoveTo(Castle_FindPanel(CASTLE_PANEL_MAIN, LeaderPanelId(k)), home);
            }
        } else {
            Castle_PanelSlideIn(Castle_FindPanel(CASTLE_PANEL_MAIN, 0), 0);
        }
        Sound_PlayCue(kCardsClosedCue);
        *step = 1;
        return 1;
    case 1: {
        // The idle test holds the widening back until the move home has ended, and the width test
        // stops it from being ordered again once done.
        if (sLeaderCount > 0 && LeadersIdle() && !LeadersAtWidth(m.panelWidth)) {
            for (std::int32_t k = 0; k < sLeaderCount; ++k) {
                Castle_PanelResize(Castle_FindPanel(CASTLE_PANEL_MAIN, LeaderPanelId(k)), m.panelWidth);
            }
        }
        bool anyActive = false;
        for (const CastlePanel& p : gCastlePanels) {
            anyActive = anyActive || (p.group == CASTLE_PANEL_CARD && p.state != CASTLE_PANEL_HIDDEN);
        }
        if (!anyActive) {
            // The panels are released only when no card is visible any more; removing them earlier
            // would cut the slide short.
            for (std::int32_t id = 0; id < kCards; ++id) {
                Castle_RemoveCard(id);
            }
            *step = 2;
        }
        return 1;
    }
    default: {
        const CastlePanel* name = Castle_FindPanel(CASTLE_PANEL_MAIN, 0);
        // With leaders, width and rest are both required, since the widening may still be running
        // when the last card is gone. Without them the name panel has to be back at rest.
        const bool settled = sLeaderCount > 0 ? LeadersAtWidth(m.panelWidth) && LeadersIdle()
                                              : name == nullptr || name->state == CASTLE_PANEL_RESTING;
        if (settled) {
            Finish(CASTLE_PANELS_RESTING);
        }
        return 1;
    }
    }
}

} // extern "C"

namespace Port::Enhancements {

// Forgets the colours and the leader count, so the next load reads all layouts again. sLeaders may
// keep old numbers, because a count of 0 hides them.
void ResetWdcCupCardsForTests() {
    sColours = {};
    sLayoutRead = {};
    sColoursDone = false;
    sLeaderCount = 0;
}

} // namespace Port::Enhancements
