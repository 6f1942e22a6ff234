// The HUD's set-up at the battle start and its per-frame draw. The frame is drawn in passes, one
// texture each, so that every texture loads once a frame; each pass walks the 52 elements in record
// order and draws the kinds it serves, then the port's extra elements with the same routine.
//
// A part of an element sits at one of the four (x, y) offset pairs of its layout words, or at a
// fixed distance from one (the spots below): the panel's name, bar, label and status icon at pairs
// 0..3 and its numbers under its bar; the move list's four moves at pairs 0..3; the move
// highlight's icon, marks, PP and power at pairs 0..3; a party page's icons, status icons, numbers
// and names at pairs 0..3, its bars under the names; the member highlight's two types at pairs 0
// and 1, its moves from pair 2 and its own parts around pair 3.
//
// Index: 1. text and members / 2. set-up and the move-text cache / 3. the passes / 4. the frame

#include "game/fragments/battle/BattleHud.h"

#include "BattleInternal.h"

#include "game/core/Application.h"
#include "game/core/BattleVisuals.h"
#include "game/core/Handles.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Draws the battle HUD from the records of gBattleElements into the display list at gDlCursor.
// BattleHud_DrawFrame calls a set-up list, loads a texture and hands a routine to RunPass, which
// runs it over the records and then, through BattleHud_DrawExtraElements, over the extra elements.
// A routine picks its own kinds and reads the values to show from gBattle, so the order of the
// passes is the order of painting. Two flags, sTextPass and sAlphaPass, tell the extras loop how
// to apply an element's alpha. Move texts must be cached by BattleHud_LoadMessages beforehand,
// because drawing only looks them up.
DisplayCommand gBattleHudSetupList[BATTLE_HUD_LIST_CAPACITY] = {{0xDF000000u, 0}};
DisplayCommand gBattleHudWindowSetupList[BATTLE_HUD_LIST_CAPACITY] = {{0xDF000000u, 0}};
DisplayCommand gBattleHudHighlightSetupList[BATTLE_HUD_LIST_CAPACITY] = {{0xDF000000u, 0}};
DisplayCommand gBattleHudAdditiveSetupList[BATTLE_HUD_LIST_CAPACITY] = {{0xDF000000u, 0}};

namespace Game::Battle {
void ResetHudDrawForTests();
}

namespace {

using namespace Game::Battle;

// Elements by record number.
constexpr std::int32_t kPortraitRecords[] = {2, 3};
constexpr std::int32_t kBallRecords[] = {6, 7};
constexpr std::int32_t kFaceRecord = 36;
constexpr std::int32_t kWindowRecord = 44;
constexpr std::int32_t kFrameRecord = 45;
constexpr std::int32_t kReplayRecord = 46;
constexpr std::int32_t kDemoMarkerRecord = 47;
constexpr std::int32_t kDemoNoticeRecord = 48;

constexpr std::int32_t kFont = 2;
// Used for the move's name in the move highlight alone. Texts goes back to kFont straight after
// it, since the description that follows is drawn in whatever font was set last.
constexpr std::int32_t kNameFont = 1;
// Loaded only while BattleHud_CacheMoveTexts fills the cache and freed again before drawing
// starts; the passes read the cached copies.
constexpr std::int32_t kMoveTextGroup = 7;
constexpr std::int32_t kDemoGroup = 22;
// Added to a side's trainerClass to get its message group: class 3 loads group 79.
constexpr std::int32_t kTrainerBankBase = 76;
// Distance between two columns of a party page. Separators uses it too, so changing it moves the
// members and the lines between them together.
constexpr std::int32_t kColumn = 67;
constexpr std::int32_t kRow = 46;
constexpr std::int32_t kMoveRow = 23;
// The last row of the type colour and icon tables. It is the upper limit for a type index and also
// the colour of an empty move slot.
constexpr std::int32_t kNoType = 18;
// What BattleHud_MapRosterIndex gives for a place without a member. PartMembers skips it, and
// Member turns it into null because it lies outside the roster.
constexpr std::int32_t kNone = 255;
constexpr std::int32_t kStep = 1024;

// ---- 1. text and members ----

void GameFont(std::int32_t font, std::int32_t spacing) {
    Text_SetFont(font, spacing);
}
void GameAlpha(std::uint8_t alpha) {
    Text_SetAlpha(alpha);
}
// Supplies the current text state and the fixed last argument, so that the call fits the draw
// entry of HudTextCalls.
void GameDraw(std::int32_t x, std::int32_t y, const char* text) {
    Text_DrawString(Text_GetState(), x, y, text, 1);
}
void GameGlyph(std::int32_t x, std::int32_t y, std::uint32_t code) {
    Text_DrawGlyphAt(x, y, code);
}
// The text goes in as an argument of "%s", so a percent sign inside it is measured as a character
// and not read as a format.
std::int32_t GameMeasure(std::int32_t font, std::int32_t spacing, const char* text) {
    return Text_MeasureF(font, spacing, "%s", text);
}
// The entries are matched to the fields of HudTextCalls by position, so their order here must
// follow the order of the fields.
constexpr HudTextCalls kGameText{Text_Begin, Text_End, GameFont,  Text_SetPrimColor,
                                 GameAlpha,  GameDraw, GameGlyph, GameMeasure};
// All text drawing and measuring in the passes goes through this copy, which lets
// SetHudTextCallsForTests swap the calls without touching the drawing code.
HudTextCalls sText = kGameText;

// Filled from the front without gaps: the first entry whose move is 0 marks the end of the used
// part. Entries stay until ResetHudForTests clears the table.
BattleHudMoveText sMoveTexts[BATTLE_HUD_MOVE_TEXTS];
// The face picture loaded last (class << 8 | picture), -1 none.
std::int32_t sFaceKey = -1;
// Holds the loaded picture between frames, so SpeakerFace need not load it each time. It is read
// in place as an ImageRecord, and sFaceKey tells which picture it contains.
alignas(16) std::uint8_t sFace[PICTURE_BYTES];
// How far the demonstration notice has moved left, in pixels. It stays from 0 to one less than the
// notice's width and grows by one each time the notice is drawn.
std::int32_t sNoticeScroll = 0;

// What the extras of the current pass take over from their element.
bool sTextPass = false;
// While set, the extras loop puts an element's alpha into gBattleHudAlpha before calling the
// routine. BattleHud_DrawFrame turns it on and off around single passes, so a new pass has to be
// placed on the right side of those switches.
bool sAlphaPass = false;

// Null and empty strings draw nothing, so callers can pass the result of a lookup directly, such
// as BattleHud_FindMoveText, which gives null for a move that is not cached.
void Print(std::int32_t x, std::int32_t y, const char* text) {
    if (text != nullptr && *text != '\0') {
        sText.draw(x, y, text);
    }
}

void TextColour(const std::uint8_t* c, std::uint8_t a) {
    sText.colour(c[0], c[1], c[2], a);
}

// Gives null for a side number other than 0 and 1, and also when the side's pointer itself is not
// set, so callers need only the one null check.
BattleSide* Side(std::int32_t s) {
    return s >= 0 && s < 2 ? gBattle.sides[s] : nullptr;
}

// The index is checked against the size of the roster array and not against rosterCount, so a slot
// beyond the side's last member still gives a record.
const MonRecord* Member(std::int32_t s, std::int32_t rosterIndex) {
    const BattleSide* side = Side(s);
    return side != nullptr && rosterIndex >= 0 && rosterIndex < BATTLE_ROSTER_MEMBERS
               ? &side->roster[rosterIndex]
               : nullptr;
}

// True only when the side's battler exists as well. The routines rely on this: once it holds they
// read moves, types and PP from the battler without another null check.
bool InPlay(std::int32_t s, std::int32_t rosterIndex) {
    const BattleSide* side = Side(s);
    return side != nullptr && side->inPlay == rosterIndex && gBattle.battlers[s] != nullptr;
}

// The member a kind-13 element shows: its value is the member's place in the element's part.
std::int32_t HighlightMember(const ScreenElement& e) {
    return BattleHud_MapRosterIndex(e.side, e.value, e.sub);
}

// Pairs 0..3 of the layout words.
std::int32_t WordX(const ScreenElement& e, std::int32_t pair) {
    // Pair k takes words 2k and 2k + 1, and the clamp keeps the index within words 0..7. With x =
    // 10 and words[4] = 30, pair 2 lies at 40.
    return e.x + e.words[2 * std::clamp(pair, 0, 3)];
}
std::int32_t WordY(const ScreenElement& e, std::int32_t pair) {
    return e.y + e.words[2 * std::clamp(pair, 0, 3) + 1];
}

// A layout pair and a fixed distance from it.
struct Spot {
    std::int32_t pair;
    std::int32_t dx;
    std::int32_t dy;
};
std::int32_t SpotX(const ScreenElement& e, Spot spot) {
    return WordX(e, spot.pair) + spot.dx;
}
std::int32_t SpotY(const ScreenElement& e, Spot spot) {
    return WordY(e, spot.pair) + spot.dy;
}

// Panel (kind 1).
constexpr Spot kPanelName{0, 0, 0};
constexpr Spot kPanelBar{1, 0, 0};
constexpr Spot kPanelLabel{2, 0, 0};
constexpr Spot kPanelStatus{3, 0, 0};
constexpr Spot kPanelNumbers{1, 0, 8};
// Move highlight (kind 10).
constexpr Spot kMoveName{0, 20, 0};
constexpr Spot kMoveAccuracy{3, 30, 0};
constexpr Spot kMoveText{2, 0, 14};
// Party pages (kinds 11 and 12): the place of their first member.
constexpr Spot kPageIcon{0, 0, 0};
constexpr Spot kPageStatus{1, 0, 0};
constexpr Spot kPageNumbers{2, 0, 0};
constexpr Spot kPageName{3, 0, 0};
constexpr Spot kPageBar{3, 0, 12};
// Member highlight (kind 13): its moves one under the other from pair 2.
constexpr Spot kMemberMoveName{2, 20, 0};
constexpr Spot kMemberMovePp{2, 80, 4};
constexpr Spot kMemberIcon{3, 0, 0};
constexpr Spot kMemberName{3, 20, 0};
constexpr Spot kMemberLabel{3, 0, 14};
constexpr Spot kMemberBar{3, 18, 14};
constexpr Spot kMemberStatus{3, 72, 14};
constexpr Spot kMemberNumbers{3, 0, 22};
// Its species and held item, in the column of layout word 8.
constexpr std::int32_t kMemberColumnWord = 8;

bool Drawn(const ScreenElement& e) {
    return (e.flags & ELEMENT_HIDDEN) == 0;
}
// Stricter than Drawn: an element flagged ELEMENT_NO_CONTENTS still gets its background and frame,
// which test other flags, but the routines that fill it in leave it empty.
bool Contents(const ScreenElement& e) {
    return (e.flags & (ELEMENT_HIDDEN | ELEMENT_NO_CONTENTS)) == 0;
}
// Builds a set with one bit for each kind, so a kind must lie in 0..31. Kinds({4, 10}) gives
// 0x410.
constexpr std::uint32_t Kinds(std::initializer_list<std::int32_t> kinds) {
    std::uint32_t mask = 0;
    for (const std::int32_t k : kinds) {
        mask |= 1u << k;
    }
    return mask;
}
// Whether the element is drawn and of a kind the pass serves.
bool Serves(const ScreenElement& e, std::uint32_t kinds) {
    // The range test has to come first, because shifting a 32-bit value by 32 or more is
    // undefined.
    return e.type < 32 && ((kinds >> e.type) & 1) != 0 && (e.flags & ELEMENT_HIDDEN) == 0;
}
// The kinds that get a box with a background. The portrait is left out because Background runs
// after Portraits and would paint over the picture; Frame adds the portrait itself, so it still
// gets its border.
bool PanelKind(std::int32_t kind) {
    return kind <= kElementPanel || (kind >= kElementMoveHighlight && kind <= kElementLine) ||
           (kind >= kElementMoveInfo2 && kind <= kElementCommandClock) || kind == kElementSideMarker;
}

void Prim(const std::uint8_t* c, std::uint8_t a) {
    BattleHud_SetPrimColour(c[0], c[1], c[2], a);
}

// The clamp makes the result a valid row of typeColours and typeIcons, 0..18, whatever type the
// move reports.
std::int32_t MoveTypeIndex(std::int32_t move) {
    return std::clamp(Type_ToIndex(Move_GetType(move)), 0, kNoType);
}

// The hit points and status a party row shows for a roster member.
std::int32_t MemberHp(const ScreenElement& e, std::int32_t member) {
    const MonRecord* m = Member(e.side, member);
    // The record's own hit points, or 0 without a record, go in twice: as the second argument of
    // Ask and as the last argument of the query. Both must be the same value, and MemberStatus
    // below follows the same pattern.
    return Game::Ask(&GameApplication::OrderQueue_GetMemberHp, m != nullptr ? m->hp : 0, &e, member,
                     m != nullptr ? static_cast<std::int32_t>(m->hp) : 0);
}
std::int32_t MemberStatus(const ScreenElement& e, std::int32_t member) {
    const MonRecord* m = Member(e.side, member);
    return Game::Ask(&GameApplication::OrderQueue_GetMemberStatus, m != nullptr ? m->status : 0, &e, member,
                     m != nullptr ? static_cast<std::int32_t>(m->status) : 0);
}

// The shown hit points as the panel draws them: whole above 1, 1 for any part of the first one.
std::int32_t ShownHp(std::int32_t s) {
    // The shown value is a float: 12.7 gives 12, 0.2 gives 1, and 0 or less gives 0, so a bar that
    // still has something left does not read as zero. The side is not checked here; callers make
    // sure that it is 0 or 1.
    const float hp = gBattle.shown[s].hp;
    if (hp > 1.0f) {
        return static_cast<std::int32_t>(hp);
    }
    return hp > 0.0f ? 1 : 0;
}

// The part's members in order (roster indices), at most `limit`.
std::int32_t PartMembers(const ScreenElement& e, std::int32_t limit, std::int32_t* out) {
    // The result is packed: if the three places map to 0, 255 and 2, out becomes {0, 2} and the
    // count is 2, so later members move up on the page. out needs room for `limit` entries.
    std::int32_t count = 0;
    for (std::int32_t n = 0; n < limit; ++n) {
        const std::int32_t member = BattleHud_MapRosterIndex(e.side, n, e.sub);
        if (member != kNone) {
            out[count++] = member;
        }
    }
    return count;
}

// A party page's place of its n-th member: rows of three.
std::int32_t PageX(const ScreenElement& e, Spot spot, std::int32_t n) {
    // Member 4 (n counts from 0) stands in column 1 of row 1, so it is 67 to the right of the
    // first member and, through PageY, 46 below it.
    return SpotX(e, spot) + kColumn * (n % 3);
}
std::int32_t PageY(const ScreenElement& e, Spot spot, std::int32_t n) {
    return SpotY(e, spot) + kRow * (n / 3);
}

// Calls draw(x, y, member) for each member of a party page, at its place of the layout pair.
template <typename Draw>
void EachPageMember(const ScreenElement& e, Spot spot, const Draw& draw) {
    // A large page shows up to the whole roster and a small one up to three members. The callback
    // gets the roster index and not the place on the page, so it can look the record up directly.
    std::int32_t members[BATTLE_ROSTER_MEMBERS];
    const std::int32_t count =
        PartMembers(e, e.type == kElementPartyLarge ? BATTLE_ROSTER_MEMBERS : 3, members);
    for (std::int32_t n = 0; n < count; ++n) {
        draw(PageX(e, spot, n), PageY(e, spot, n), members[n]);
    }
}

// Draws a name and, for gender 1 or 2, a mark with it. At most 28 bytes are copied into the zeroed
// 32-byte buffer, which leaves room for a two-byte mark and the terminator (28 + 2 + 1 = 31). A
// null name counts as empty, and a smaller limit cuts the name earlier.
void DrawNameWithGender(std::int32_t x, std::int32_t y, const char* name, std::int32_t species,
                        std::uint16_t dv, std::int32_t limit) {
    char text[32] = {};
    if (name != nullptr) {
        std::strncpy(text, name, static_cast<std::size_t>(std::min(limit, 28)));
    }
    const std::int32_t gender = Species_GetGender(species, dv);
    const bool mark = gender == 1 || gender == 2;
    // With two-byte text the mark is appended as a character and so follows the end of the name.
    // Otherwise it is a separate glyph at a fixed place below the name, whatever the name's
    // length.
    if (mark && Game::Ask(&GameApplication::Lang_UsesTwoByteText, 0) != 0) {
        const std::size_t end = std::strlen(text);
        text[end] = static_cast<char>(0xA1);
        text[end + 1] = static_cast<char>(gender == 1 ? 0xE9 : 0xEA);
        Print(x, y, text);
        return;
    }
    Print(x, y, text);
    if (mark) {
        sText.glyph(x + 21, y + 10, gender == 1 ? 169u : 190u);
    }
}

// ---- 2. set-up and the move-text cache ----

void CacheRosterMoves() {
    // Walks the rosters of both sides and hands each move to the cache, which drops duplicates
    // itself. The move-text group must be loaded while this runs, since the cache expands its
    // texts from it.
    for (std::int32_t s = 0; s < 2; ++s) {
        const BattleSide* side = Side(s);
        if (side == nullptr) {
            continue;
        }
        for (std::int32_t m = 0; m < side->rosterCount && m < BATTLE_ROSTER_MEMBERS; ++m) {
            for (const std::uint8_t move : side->roster[m].moves) {
                // An empty slot ends a member's move list; slots after it are not looked at. The
                // drawing routines stop at the first empty slot in the same way.
                if (move == 0) {
                    break;
                }
                BattleHud_CacheMoveText(move);
            }
        }
    }
}

// ---- 3. the passes ----

using Routine = void (*)(ScreenElement* e);

// The routine is called for every record, whatever its kind, so it must test kind and flags
// itself. Extras come second and therefore paint over the records. The anchor is cleared at the
// end so that the last element's anchor does not carry over to what is drawn next.
void RunPass(Routine routine, bool withExtras = true) {
    for (ScreenElement& e : gBattleElements) {
        routine(&e);
    }
    if (withExtras) {
        BattleHud_DrawExtraElements(routine);
    }
    BattleHud_SetAnchor(HUD_ANCHOR_NONE);
}

// Not a RunPass routine, because each portrait brings its own pixels: only the two fixed records
// are drawn and extras are not offered. The 32 by 32 picture sits 2 pixels inside the element. A
// dimmed portrait is skipped here, and Highlight fills its place.
void Portraits() {
    for (std::size_t i = 0; i < 2; ++i) {
        const ScreenElement& e = gBattleElements[kPortraitRecords[i]];
        if (e.type != kElementPortrait || (e.flags & (ELEMENT_HIDDEN | ELEMENT_DIMMED)) != 0) {
            continue;
        }
        const FrameImage* portrait = BattleScene_GetPortrait(static_cast<std::int32_t>(e.side));
        if (portrait == nullptr || portrait->pixels == nullptr) {
            continue;
        }
        BattleHud_SetAnchor(BattleHud_GetAnchor(&e));
        Gfx_DrawImage16(e.x + 2, e.y + 2, 32, 32, portrait->pixels, 32, 0);
    }
    BattleHud_SetAnchor(HUD_ANCHOR_NONE);
}

// Fills dimmed panels and portraits with a flat plate in the element's colour, at a fixed alpha
// instead of colour[3]. It needs gBattleHudHighlightSetupList called before it, and
// BattleHud_DrawFrame returns to the ordinary list afterwards. An element 40 wide gets a plate
// from x + 2 to x + 36.
void Highlight(ScreenElement* e) {
    if ((e->type == kElementPanel || e->type == kElementPortrait) && (e->flags & ELEMENT_DIMMED) != 0 &&
        Drawn(*e)) {
        Prim(e->colour, 168);
        Gfx_DrawTexRect(e->x + 2, e->y + 2, e->width - 6, e->height - 6, 0, 0, 0, 0, 0);
    }
}

// Dimmed elements are skipped, as Highlight has already painted their inside and a background
// would cover it.
void Background(ScreenElement* e) {
    if (PanelKind(e->type) && (e->flags & (ELEMENT_HIDDEN | ELEMENT_DIMMED)) == 0) {
        BattleHud_SetAnchor(BattleHud_GetAnchor(e));
        Prim(e->colour, e->colour[3]);
        BattleHud_DrawBoxBackground(e->x, e->y, e->width, e->height);
    }
}

// Unlike Background this does not test ELEMENT_DIMMED, so a dimmed element keeps its border around
// the plate.
void Frame(ScreenElement* e) {
    if ((PanelKind(e->type) || e->type == kElementPortrait) && Drawn(*e)) {
        BattleHud_SetAnchor(BattleHud_GetAnchor(e));
        Prim(e->colour, e->colour[3]);
        BattleHud_DrawBox(e->x, e->y, e->width, e->height);
    }
}

// The size is fixed at 64 by 14 and the element's width and height are not used. Outlines draws
// its lines above and below for this same size, so the two must change together.
void Button(ScreenElement* e) {
    if (e->type >= kElementMovesButton && e->type <= kElementSubFrame && Drawn(*e)) {
        BattleHud_SetAnchor(BattleHud_GetAnchor(e));
        Prim(e->colour, e->colour[3]);
        Gfx_DrawTexRect(e->x, e->y, 64, 14, 0, 0, kStep, kStep, 0);
    }
}

// Draws all four move frames, even for empty slots, with the colour taken from the move's type and
// the alpha from the element.
void MoveFrames(ScreenElement* e) {
    const Battler* b = e->side < 2 ? gBattle.battlers[e->side] : nullptr;
    if (e->type != kElementMoveInfo || !Drawn(*e) || b == nullptr) {
        return;
    }
    BattleHud_SetAnchor(BattleHud_GetAnchor(e));
    bool empty = false;
    for (std::int32_t k = 0; k < 4; ++k) {
        // Once one slot is empty, all later ones count as empty too. Moves {33, 45, 0, 10} give
        // two frames in type colours and two in the colour of kNoType, which matches TypeIcons and
        // Texts, where the list also ends at the third slot.
        empty = empty || b->moves[k] == 0;
        const std::uint8_t* c = gBattleHudData.typeColours[empty ? kNoType : MoveTypeIndex(b->moves[k])];
        Prim(c, e->colour[3]);
        Gfx_DrawTexRect(WordX(*e, k), WordY(*e, k), 94, 17, 0, 0, kStep, kStep, 0);
    }
}

// Leaves the drawing colour at the type's colour. TypeIcons sets white again at its end, which
// matters because Icons draws several kinds without setting a colour first.
void TypeIcon(std::int32_t x, std::int32_t y, std::int32_t typeIndex) {
    const std::uint8_t* c = gBattleHudData.typeColours[typeIndex];
    Prim(c, 255);
    BattleHud_DrawImage(x, y, 36, gBattleHudData.typeIcons[typeIndex]);
}

void TypeIcons(ScreenElement* e) {
    if (!Serves(*e, Kinds({kElementMoveInfo, kElementMoveHighlight, kElementMemberHighlight}))) {
        return;
    }
    const std::int32_t s = e->side;
    const Battler* b = s < 2 ? gBattle.battlers[s] : nullptr;
    if (e->type == kElementMoveInfo && b != nullptr) {
        BattleHud_SetAnchor(BattleHud_GetAnchor(e));
        for (std::int32_t k = 0; k < 4 && b->moves[k] != 0; ++k) {
            TypeIcon(WordX(*e, k), WordY(*e, k), MoveTypeIndex(b->moves[k]));
        }
    } else if (e->type == kElementMoveHighlight && b != nullptr && e->value >= 0 && e->value < 4) {
        BattleHud_SetAnchor(BattleHud_GetAnchor(e));
        if (b->moves[e->value] != 0) {
            TypeIcon(WordX(*e, 0), WordY(*e, 0), MoveTypeIndex(b->moves[e->value]));
        }
    } else if (e->type == kElementMemberHighlight) {
        const std::int32_t member = HighlightMember(*e);
        const MonRecord* m = Member(s, member);
        if (m == nullptr) {
            return;
        }
        BattleHud_SetAnchor(BattleHud_GetAnchor(e));
        // For the member in play, types and moves come from the battler, which holds the state of
        // the current battle; for the others they come from the roster record. Numbers and Texts
        // make the same choice, so icon, name and PP of a row belong to the same move.
        const bool inPlay = InPlay(s, member);
        const std::int32_t t1 = inPlay ? b->types[0] : Species_GetType1(m->species);
        const std::int32_t t2 = inPlay ? b->types[1] : Species_GetType2(m->species);
        TypeIcon(WordX(*e, 0), WordY(*e, 0), std::clamp(Type_ToIndex(t1), 0, kNoType));
        // A member with one type has the same value in both places and gets a single icon.
        if (t2 != t1) {
            TypeIcon(WordX(*e, 1), WordY(*e, 1), std::clamp(Type_ToIndex(t2), 0, kNoType));
        }
        for (std::int32_t k = 0; k < 4; ++k) {
            const std::int32_t move = inPlay ? b->moves[k] : m->moves[k];
            if (move == 0) {
                break;
            }
            TypeIcon(WordX(*e, 2), WordY(*e, 2) + kMoveRow * k, MoveTypeIndex(move));
        }
    }
    BattleHud_SetPrimColour(255, 255, 255, 255);
}

constexpr std::int32_t kPositionIcons[BATTLE_ROSTER_MEMBERS] = {1, 3, 5, 0, 2, 4};
// Image for each place on a page of three: place 1 shows image 5. The page and the member
// highlight both read these tables, so the icon beside a highlighted member matches the one on its
// page.
constexpr std::int32_t kPartIcons[3] = {3, 5, 4};
constexpr std::int32_t kMoveIcons[4] = {5, 4, 2, 3};

void PartyIcon(std::int32_t x, std::int32_t y, std::int32_t icon) {
    BattleHud_DrawImage(x, y, 30, icon);
}

// Draws the icon that belongs to each button, move slot or party place. The large page goes by
// place up to memberCount, without the mapping that PartMembers does, so its icons mark positions
// and not particular members.
void Icons(ScreenElement* e) {
    if (!Serves(*e, Kinds({4, 5, 6, 7, 8, 9, 10, 11, 12, 13}))) {
        return;
    }
    const std::int32_t kind = e->type;
    const BattleSide* side = Side(e->side);
    BattleHud_SetAnchor(BattleHud_GetAnchor(e));
    if (kind >= kElementMovesButton && kind <= kElementSubFrame) {
        constexpr std::int32_t kButtonIcons[5] = {0, 1, 8, 6, 7};
        Prim(e->colour, e->colour[3]);
        PartyIcon(WordX(*e, 0), WordY(*e, 0), kButtonIcons[kind - kElementMovesButton]);
    } else if (kind == kElementMoveInfo) {
        for (std::int32_t k = 0; k < 4; ++k) {
            PartyIcon(WordX(*e, k), WordY(*e, k), kMoveIcons[k]);
        }
    } else if (kind == kElementMoveHighlight && Contents(*e) && e->value >= 0 && e->value < 4) {
        PartyIcon(WordX(*e, 0), WordY(*e, 0), kMoveIcons[e->value]);
    } else if (kind == kElementPartySmall) {
        std::int32_t members[3];
        const std::int32_t count = PartMembers(*e, 3, members);
        for (std::int32_t n = 0; n < count; ++n) {
            PartyIcon(PageX(*e, kPageIcon, n), PageY(*e, kPageIcon, n), kPartIcons[n]);
        }
    } else if (kind == kElementPartyLarge && side != nullptr) {
        for (std::int32_t p = 0; p < std::min<std::int32_t>(side->memberCount, BATTLE_ROSTER_MEMBERS); ++p) {
            // With controlMode 2 the places from splitIndex on belong to the second controller.
            // For six members and splitIndex 3, places 0..2 take the colour of ports[0] and places
            // 3..5 that of ports[1]. The mask keeps the colour index in 0..3.
            const std::int32_t controller = side->controlMode == 2 && p >= side->splitIndex ? 1 : 0;
            Prim(gBattleHudData.controllerColours[side->ports[controller] & 3], 255);
            PartyIcon(PageX(*e, kPageIcon, p), PageY(*e, kPageIcon, p), kPositionIcons[p]);
        }
    } else if (kind == kElementMemberHighlight && side != nullptr) {
        // Six different icons are used only for an undivided side with more than three members.
        // There, value 4 gives kPositionIcons[4], which is 2; with controlMode 2, value 1 gives
        // kPartIcons[1], which is 5. The clamp keeps place inside the table that was chosen.
        const bool bySix = side->controlMode != 2 && side->memberCount > 3;
        const std::int32_t place = std::clamp(e->value, 0, bySix ? 5 : 2);
        PartyIcon(SpotX(*e, kMemberIcon), SpotY(*e, kMemberIcon),
                  bySix ? kPositionIcons[place] : kPartIcons[place]);
    }
    // The controller and button colours set above must not tint the next element, since some kinds
    // here are drawn without a colour of their own.
    BattleHud_SetPrimColour(255, 255, 255, 255);
}

// Expects the bar's texture to be loaded already. The colour is set first, from the same hit
// points that decide the filled length, so the two agree.
void Bar(std::int32_t x, std::int32_t y, std::int32_t hp, std::int32_t maxHp) {
    const std::int32_t length = gBattleHudData.barLength;
    BattleHud_SetHpColour(hp, maxHp);
    BattleHud_DrawHpBar(x, y, length, BattleHud_GetBarFill(length, hp, maxHp));
}

constexpr std::uint32_t kMemberKinds =
    Kinds({kElementPanel, kElementPartySmall, kElementPartyLarge, kElementMemberHighlight});

// Calls draw(x, y, member) for each member a member element shows, at its layout pair: the panel's
// shown member (member -1), a page's members in rows of three, the highlighted member.
template <typename Draw>
void EachShownMember(ScreenElement* e, Spot panel, Spot page, Spot highlight, const Draw& draw) {
    // The panel gets member -1 because it shows the values in gBattle.shown and not a roster
    // record; callbacks must test for that before using member as an index.
    if (!Serves(*e, kMemberKinds) || !Contents(*e)) {
        return;
    }
    BattleHud_SetAnchor(BattleHud_GetAnchor(e));
    // The callbacks index gBattle.shown with the side, so any other side number has to stop here.
    if (e->type == kElementPanel && e->side < 2) {
        draw(SpotX(*e, panel), SpotY(*e, panel), -1);
    } else if (e->type == kElementPartySmall || e->type == kElementPartyLarge) {
        EachPageMember(*e, page, draw);
    } else if (e->type == kElementMemberHighlight) {
        const std::int32_t member = HighlightMember(*e);
        // A highlight whose place maps to no member draws nothing, which lets the callbacks use
        // the record without a check.
        if (Member(e->side, member) != nullptr) {
            draw(SpotX(*e, highlight), SpotY(*e, highlight), member);
        }
    }
}

void HpBars(ScreenElement* e) {
    EachShownMember(e, kPanelBar, kPageBar, kMemberBar,
                    [e](std::int32_t x, std::int32_t y, std::int32_t member) {
                        if (member < 0) {
                            Bar(x, y, ShownHp(e->side), gBattle.shown[e->side].maxHp);
                        } else {
                            Bar(x, y, MemberHp(*e, member), Member(e->side, member)->maxHp);
                        }
                    });
}

// Only the panel and the member highlight have a label, and it is left out while they are dimmed,
// although the bar itself is still drawn.
void HpLabels(ScreenElement* e) {
    if ((e->type == kElementPanel || e->type == kElementMemberHighlight) &&
        (e->flags & (ELEMENT_HIDDEN | ELEMENT_NO_CONTENTS | ELEMENT_DIMMED)) == 0) {
        BattleHud_SetAnchor(BattleHud_GetAnchor(e));
        const Spot spot = e->type == kElementPanel ? kPanelLabel : kMemberLabel;
        Gfx_DrawTexRect(SpotX(*e, spot), SpotY(*e, spot), 16, 7, 0, 0, kStep, kStep, 0);
    }
}

// The class depends on hit points and status together, so both must come from the same source: the
// shown values for a panel, the queries for a party member. The clamp keeps the index inside the
// seven icons.
void StatusIcon(std::int32_t x, std::int32_t y, std::int32_t hp, std::int32_t status) {
    const std::int32_t iconClass =
        Mon_GetStatusIconClass(static_cast<std::uint16_t>(hp), static_cast<std::uint8_t>(status));
    BattleHud_DrawImage(x, y, 35, gBattleHudData.statusIcons[std::clamp(iconClass, 0, 6)]);
}

void StatusIcons(ScreenElement* e) {
    EachShownMember(e, kPanelStatus, kPageStatus, kMemberStatus,
                    [e](std::int32_t x, std::int32_t y, std::int32_t member) {
                        if (member < 0) {
                            StatusIcon(x, y, ShownHp(e->side), gBattle.shown[e->side].status);
                        } else {
                            StatusIcon(x, y, MemberHp(*e, member), MemberStatus(*e, member));
                        }
                    });
}

// The images are drawn one by one with BattleHud_DrawImage, so this pass needs no texture loaded
// before it. White is restored at the end because the element's colour was set for the marks.
void Marks(ScreenElement* e) {
    if (!Serves(*e,
                Kinds({kElementMoveHighlight, kElementMoveInfo2, kElementMemberInfo, kElementBattleClock}))) {
        return;
    }
    const std::int32_t kind = e->type;
    BattleHud_SetAnchor(BattleHud_GetAnchor(e));
    Prim(e->colour, e->colour[3]);
    if (kind == kElementMoveHighlight && Contents(*e)) {
        BattleHud_DrawImage(WordX(*e, 1), WordY(*e, 1), 32, 8);
        BattleHud_DrawImage(WordX(*e, 1), WordY(*e, 1) + 11, 32, 0);
    } else if (kind == kElementMoveInfo2 || kind == kElementMemberInfo) {
        BattleHud_DrawImage(WordX(*e, 0), WordY(*e, 0), 32, 2);
        BattleHud_DrawImage(WordX(*e, 1), WordY(*e, 1), 32, kind == kElementMoveInfo2 ? 3 : 4);
    } else if (kind == kElementBattleClock) {
        BattleHud_DrawImage(WordX(*e, 0), WordY(*e, 0), 32, 9);
        BattleHud_DrawImage(WordX(*e, 1), WordY(*e, 1), 32, 1);
    }
    BattleHud_SetPrimColour(255, 255, 255, 255);
}

// Value 0 is the first answer and 1 the second; anything else is clamped to the nearer one. Their
// places are the pairs that BattleHud_LayoutPrompt computes, and the cursor's width of 24 fits
// before the answer text, which Texts starts 26 to the right.
void Cursor(ScreenElement* e) {
    if (e->type == kElementGiveUp && Drawn(*e)) {
        const std::int32_t answer = std::clamp(e->value, 0, 1);
        Gfx_DrawTexRect(WordX(*e, answer), WordY(*e, answer), 24, 14, 0, 0, kStep, kStep, 0);
    }
}

// Level, then hit points / maximum.
void MemberNumbers(std::int32_t x, std::int32_t y, std::int32_t level, std::int32_t hp, std::int32_t maxHp) {
    BattleHud_DrawDigitCell(x, y, 11);
    BattleHud_DrawNumber(x + 8, y, level, 1, 0);
    BattleHud_DrawNumber(x + 48, y, hp, 1, 1);
    BattleHud_DrawDigitCell(x + 48, y, 10);
    BattleHud_DrawNumber(x + 54, y, maxHp, 1, 0);
}

// The low six bits of the byte are the PP left: 0x4F shows 15. Move_GetMaxPP gets the whole byte,
// because the two upper bits take part in the maximum.
void PpNumbers(std::int32_t x, std::int32_t y, std::int32_t move, std::uint8_t ppByte) {
    BattleHud_DrawNumber(x, y, ppByte & 0x3F, 1, 1);
    BattleHud_DrawDigitCell(x, y, 10);
    BattleHud_DrawNumber(x + 6, y, Move_GetMaxPP(move, ppByte), 1, 0);
}

void Numbers(ScreenElement* e) {
    if (!Serves(*e, kMemberKinds | Kinds({kElementMoveInfo, kElementMoveHighlight, kElementBattleClock,
                                          kElementCommandClock})) ||
        !Contents(*e)) {
        return;
    }
    const std::int32_t s = e->side;
    const Battler* b = s < 2 ? gBattle.battlers[s] : nullptr;
    BattleHud_SetAnchor(BattleHud_GetAnchor(e));
    switch (e->type) {
    case kElementPanel:
        if (s < 2) {
            const BattleShownMon& shown = gBattle.shown[s];
            MemberNumbers(SpotX(*e, kPanelNumbers), SpotY(*e, kPanelNumbers), shown.level, ShownHp(s),
                          shown.maxHp);
        }
        break;
    case kElementMoveInfo:
        if (b != nullptr) {
            // Only the move list sets the number colour, with the element's alpha; white is
            // restored after the switch so that it does not spread to the next element.
            Prim(gBattleHudData.numberColour, e->colour[3]);
            for (std::int32_t k = 0; k < 4 && b->moves[k] != 0; ++k) {
                PpNumbers(WordX(*e, k) + 70, WordY(*e, k) + 6, b->moves[k], b->pp[k]);
            }
        }
        break;
    case kElementMoveHighlight:
        if (b != nullptr && e->value >= 0 && e->value < 4 && b->moves[e->value] != 0) {
            const std::int32_t move = b->moves[e->value];
            PpNumbers(WordX(*e, 2), WordY(*e, 2), move, b->pp[e->value]);
            const std::int32_t power = Move_GetPower(move);
            // A power of 0 or 1 is not shown as a number; three copies of cell 12, 6 pixels apart,
            // take its place.
            if (power <= 1) {
                for (std::int32_t d = 0; d < 3; ++d) {
                    BattleHud_DrawDigitCell(WordX(*e, 3) + 6 * d, WordY(*e, 3), 12);
                }
            } else {
                BattleHud_DrawNumber(WordX(*e, 3), WordY(*e, 3), power, 1, 0);
            }
            // Accuracy is stored on a scale of 0..255 and shown in percent. Adding 127 rounds to
            // the nearest whole number: 242 gives 24327 / 255 = 95, and 255 gives 100.
            BattleHud_DrawNumber(SpotX(*e, kMoveAccuracy), SpotY(*e, kMoveAccuracy),
                                 (Move_GetAccuracy(move) * 100 + 127) / 255, 1, 0);
        }
        break;
    case kElementPartySmall:
    case kElementPartyLarge:
        EachPageMember(*e, kPageNumbers, [e, s](std::int32_t x, std::int32_t y, std::int32_t member) {
            const MonRecord* m = Member(s, member);
            MemberNumbers(x, y, m->level, MemberHp(*e, member), m->maxHp);
        });
        break;
    case kElementMemberHighlight: {
        const std::int32_t member = HighlightMember(*e);
        const MonRecord* m = Member(s, member);
        if (m == nullptr) {
            break;
        }
        MemberNumbers(SpotX(*e, kMemberNumbers), SpotY(*e, kMemberNumbers), m->level, MemberHp(*e, member),
                      m->maxHp);
        const bool inPlay = InPlay(s, member);
        for (std::int32_t k = 0; k < 4; ++k) {
            const std::int32_t move = inPlay ? b->moves[k] : m->moves[k];
            if (move == 0) {
                break;
            }
            PpNumbers(SpotX(*e, kMemberMovePp), SpotY(*e, kMemberMovePp) + kMoveRow * k, move,
                      inPlay ? b->pp[k] : m->pp[k]);
        }
        break;
    }
    case kElementBattleClock: {
        // The value counts hundredths of a second, and a negative one is shown as zero. 12345
        // gives 123 seconds, drawn as 2 minutes and 3 seconds.
        const std::int32_t seconds = std::max(e->value, 0) / 100;
        Prim(e->colour, e->colour[3]);
        BattleHud_DrawNumber(WordX(*e, 2), WordY(*e, 2), seconds / 60, 2, 0);
        BattleHud_DrawNumber(WordX(*e, 3), WordY(*e, 3), seconds % 60, 2, 0);
        break;
    }
    case kElementCommandClock:
        Prim(e->colour, e->colour[3]);
        // Whole seconds, rounded down: 199 shows 1 and 99 already shows 0.
        BattleHud_DrawNumber(WordX(*e, 0), WordY(*e, 0), std::max(e->value, 0) / 100, 2, 0);
        break;
    default:
        break;
    }
    BattleHud_SetPrimColour(255, 255, 255, 255);
}

// Writes one fill-rectangle command in the fill colour set last. Coordinates are stored in quarter
// pixels in 12-bit fields, lower right corner first: x = 10 with w = 64 gives 40 for the left edge
// and 296 for the right. A width or height of zero or less writes nothing, so callers may subtract
// margins without checking.
void FillLine(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (w > 0 && h > 0) {
        Gfx_Put(
            &gDlCursor,
            static_cast<std::uint64_t>(0xF6) << 24 | static_cast<std::uint64_t>(((x + w) * 4) & 0xFFF) << 12 |
                static_cast<std::uint64_t>(((y + h) * 4) & 0xFFF),
            static_cast<std::uint64_t>((x * 4) & 0xFFF) << 12 | static_cast<std::uint64_t>((y * 4) & 0xFFF));
    }
}

// Draws a border one pixel wide just outside the rectangle. For (10, 20) to (50, 40) the
// horizontal lines run from x = 9 for 42 pixels at y = 19 and y = 40, and the vertical ones fill y
// = 20..39 at x = 9 and x = 50. The corners belong to the horizontal lines, so no pixel is drawn
// twice.
void Outline(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    FillLine(x0 - 1, y0 - 1, x1 - x0 + 2, 1);
    FillLine(x0 - 1, y1, x1 - x0 + 2, 1);
    FillLine(x0 - 1, y0, 1, y1 - y0);
    FillLine(x1, y0, 1, y1 - y0);
}

// Sets no colour of its own; BattleHud_DrawFrame sets black before the pass. Buttons get lines
// above and below only, and the move list gets a fixed rectangle around its four frames instead of
// its own width and height.
void Outlines(ScreenElement* e) {
    if (!Serves(*e, Kinds({0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}))) {
        return;
    }
    const std::int32_t kind = e->type;
    BattleHud_SetAnchor(BattleHud_GetAnchor(e));
    if (kind <= kElementPortrait || (kind >= kElementMoveHighlight && kind <= kElementFace)) {
        Outline(e->x, e->y, e->x + e->width, e->y + e->height);
    } else if (kind >= kElementMovesButton && kind <= kElementSubFrame) {
        FillLine(e->x, e->y - 1, 64, 1);
        FillLine(e->x, e->y + 14, 64, 2);
    } else if (kind == kElementMoveInfo) {
        Outline(e->x - 20, e->y - 10, e->x + 220, e->y + 60);
    }
}

// Draws a black line and beside it a line in the element's colour, between columns: on a page at
// 65 and 132 from the left edge, in the member highlight at 65 only. The fill colour changes twice
// for each line, so black is set again at the end for whatever fills next.
void Separators(ScreenElement* e) {
    if ((e->type != kElementPartySmall && e->type != kElementPartyLarge &&
         e->type != kElementMemberHighlight) ||
        !Contents(*e)) {
        return;
    }
    BattleHud_SetAnchor(BattleHud_GetAnchor(e));
    const std::int32_t columns = e->type == kElementMemberHighlight ? 1 : 2;
    for (std::int32_t c = 1; c <= columns; ++c) {
        const std::int32_t x = e->x + kColumn * c - 2;
        BattleHud_SetFillColour(0, 0, 0, 255);
        FillLine(x, e->y + 2, 1, e->height - 4);
        BattleHud_SetFillColour(e->colour[0], e->colour[1], e->colour[2], 255);
        FillLine(x + 1, e->y + 2, 1, e->height - 4);
    }
    BattleHud_SetFillColour(0, 0, 0, 255);
}

// Draws one ball for each roster member from two fixed records, outside RunPass, so extras are not
// offered. It reads the roster records directly and not the shown values.
void PartyBalls() {
    for (const std::int32_t record : kBallRecords) {
        const ScreenElement& e = gBattleElements[record];
        const BattleSide* side = Side(e.side);
        if (e.type != kElementPartyBalls || !Drawn(e) || side == nullptr) {
            continue;
        }
        BattleHud_SetAnchor(BattleHud_GetAnchor(&e));
        const std::int32_t members = std::min<std::int32_t>(side->rosterCount, BATTLE_ROSTER_MEMBERS);
        // Side 1 is aligned to the right: with four members and six places it starts two spacings
        // further in, so its last ball stays where it would be with a full roster.
        std::int32_t x =
            e.x + (e.side == 1 ? (BATTLE_ROSTER_MEMBERS - members) * gBattleHudData.ballSpacing : 0);
        for (std::int32_t m = 0; m < members; ++m, x += gBattleHudData.ballSpacing) {
            const MonRecord& r = side->roster[m];
            // Tested before the status, so a member without hit points gets the other image
            // untinted even if a status is still recorded.
            if (r.hp == 0) {
                BattleHud_SetPrimColour(255, 255, 255, 255);
                BattleHud_DrawImage(x, e.y, 34, 1);
                continue;
            }
            if (r.status != 0) {
                Prim(gBattleHudData.statusTint, 255);
            } else {
                BattleHud_SetPrimColour(255, 255, 255, 255);
            }
            BattleHud_DrawImage(x, e.y, 34, 0);
        }
    }
    BattleHud_SetAnchor(HUD_ANCHOR_NONE);
    BattleHud_SetPrimColour(255, 255, 255, 255);
}

void SpeakerFace() {
    const ScreenElement& e = gBattleElements[kFaceRecord];
    const BattleEvent& shown = gBattle.events.shown;
    if (e.type != kElementFace || !Drawn(e) || shown.face == 255) {
        return;
    }
    // Face and variant share one number, so a single comparison finds a change: face 3 with
    // variant 1 gives 769. The variant must stay below 256 or it would run into the face's bits.
    const std::int32_t key = shown.face << 8 | shown.faceVariant;
    if (key != sFaceKey) {
        if (Picture_Load(sFace, shown.face, shown.faceVariant) == nullptr) {
            return;
        }
        // Stored only after the load has succeeded. After a failure the old key stays, nothing is
        // drawn, and the next frame tries again.
        sFaceKey = key;
    }
    Prim(e.colour, e.colour[3]);
    BattleHud_DrawScaledImage(e.x, e.y, e.width, e.height, reinterpret_cast<const ImageRecord*>(sFace));
}

const char* GroupText(std::int32_t group, std::int32_t index) {
    return Message_Get(group, index);
}

// Draws the text of every kind that has some. Font and white are set again for each element,
// because branches below change them for tints, shadows and the move name.
void Texts(ScreenElement* e) {
    if (!Serves(*e, Kinds({0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, kElementDemoNotice})) ||
        !Contents(*e)) {
        return;
    }
    const std::int32_t s = e->side;
    const BattleSide* side = Side(s);
    const Battler* b = s < 2 ? gBattle.battlers[s] : nullptr;
    BattleHud_SetAnchor(BattleHud_GetAnchor(e));
    sText.font(kFont, 0);
    const std::uint8_t white[3] = {255, 255, 255};
    TextColour(white, 255);
    switch (e->type) {
    case kElementNameBlock:
        if (side != nullptr) {
            // Eight bytes are copied as they are and need not include a terminator; the ninth byte
            // of the zeroed buffer ends the string.
            char name[9] = {};
            std::memcpy(name, side->identity, 8);
            if (s < 2 && gBattle.shown[s].moveChecks[0] != 0) {
                TextColour(gBattleHudData.unlearnedTint, 255);
            }
            // Centres the name in the element: a width of 80 and a name of 30 start the text 25
            // from the left edge.
            Print(e->x + (e->width - sText.measure(kFont, 0, name)) / 2, WordY(*e, 0), name);
        }
        break;
    case kElementPanel:
        if (s < 2) {
            const BattleShownMon& shown = gBattle.shown[s];
            DrawNameWithGender(SpotX(*e, kPanelName), SpotY(*e, kPanelName),
                               static_cast<const char*>(Handle_Get(shown.nameHandle)), shown.species,
                               shown.dvWord, 12);
        }
        break;
    case kElementMovesButton:
    case kElementPartyButton:
    case kElementGiveUpButton:
    case kElementTopFrame:
    case kElementSubFrame: {
        // Message number for each button, in the order of the kinds starting at
        // kElementMovesButton. The table must stay in step with that order, like kButtonIcons in
        // Icons.
        constexpr std::int32_t kLabels[5] = {0, 4, 3, 1, 2};
        Print(WordX(*e, 1), WordY(*e, 1),
              GroupText(BATTLE_MESSAGE_GROUP, kLabels[e->type - kElementMovesButton]));
        break;
    }
    case kElementMoveInfo:
        if (b != nullptr && side != nullptr) {
            for (std::int32_t k = 0; k < 4 && b->moves[k] != 0; ++k) {
                // After its first entry, moveChecks holds two members in each entry, four bits for
                // each member. For member 3 and move 2 this is entry 1 + 1 = 2 and bit 4 * 1 + 2 =
                // 6.
                const std::int32_t bit = 4 * (side->inPlay % 2) + k;
                const bool marked = ((gBattle.shown[s].moveChecks[1 + side->inPlay / 2] >> bit) & 1) != 0;
                TextColour(marked ? gBattleHudData.unlearnedTint : white, 255);
                Print(WordX(*e, k) + 20, WordY(*e, k) + 3, Move_GetName(b->moves[k]));
            }
        }
        break;
    case kElementMoveHighlight:
        if (b != nullptr && e->value >= 0 && e->value < 4 && b->moves[e->value] != 0) {
            const std::int32_t move = b->moves[e->value];
            sText.font(kNameFont, 0);
            Print(SpotX(*e, kMoveName), SpotY(*e, kMoveName), Move_GetName(move));
            sText.font(kFont, 0);
            // The dark copy goes first, one pixel right and down, so that the white text lands on
            // top of it.
            const std::uint8_t shadow[3] = {20, 20, 20};
            TextColour(shadow, 255);
            Print(SpotX(*e, kMoveText) + 1, SpotY(*e, kMoveText) + 1, BattleHud_FindMoveText(move));
            TextColour(white, 255);
            Print(SpotX(*e, kMoveText), SpotY(*e, kMoveText), BattleHud_FindMoveText(move));
        }
        break;
    case kElementPartySmall:
    case kElementPartyLarge:
        EachPageMember(*e, kPageName, [s](std::int32_t x, std::int32_t y, std::int32_t member) {
            const MonRecord* m = Member(s, member);
            DrawNameWithGender(x, y, reinterpret_cast<const char*>(m->nickname), m->species, m->dvWord, 12);
        });
        break;
    case kElementMemberHighlight: {
        const std::int32_t member = HighlightMember(*e);
        const MonRecord* m = Member(s, member);
        if (m == nullptr) {
            break;
        }
        DrawNameWithGender(SpotX(*e, kMemberName), SpotY(*e, kMemberName),
                           reinterpret_cast<const char*>(m->nickname), m->species, m->dvWord, 12);
        const bool inPlay = InPlay(s, member);
        for (std::int32_t k = 0; k < 4; ++k) {
            const std::int32_t move = inPlay ? b->moves[k] : m->moves[k];
            if (move == 0) {
                break;
            }
            Print(SpotX(*e, kMemberMoveName), SpotY(*e, kMemberMoveName) + kMoveRow * k, Move_GetName(move));
        }
        const std::uint8_t shadow[3] = {20, 20, 20};
        // Two rounds over the same two texts, shadow first. Comparing the pointer with shadow
        // tells the rounds apart and gives the shadow its offset of one pixel.
        for (const std::uint8_t* c : {shadow, white}) {
            const std::int32_t d = c == shadow ? 1 : 0;
            TextColour(c, 255);
            const std::int32_t x = e->x + e->words[kMemberColumnWord] + d;
            Print(x, e->y + 4 + d, Species_GetName(m->species));
            Print(x, e->y + 18 + d, Item_GetName(m->heldItem));
        }
        break;
    }
    case kElementGiveUp:
        Print(e->x + 8, e->y + 4, GroupText(BATTLE_MESSAGE_GROUP, 7));
        Print(WordX(*e, 0) + 26, WordY(*e, 0), GroupText(BATTLE_MESSAGE_GROUP, 5));
        Print(WordX(*e, 1) + 26, WordY(*e, 1), GroupText(BATTLE_MESSAGE_GROUP, 6));
        break;
    case kElementNotice: {
        const MonRecord* active = s < 2 ? gBattle.active[s] : nullptr;
        // Must be set before Message_Expand, which puts it into the text. Without an active member
        // an empty string is set, so that a name from an earlier message does not appear.
        Message_SetArgString(26, active != nullptr ? reinterpret_cast<const char*>(active->nickname) : "");
        char text[128];
        Message_Expand(text, sizeof text, BATTLE_MESSAGE_GROUP, e->value);
        Print(WordX(*e, 0), WordY(*e, 0), text);
        break;
    }
    case kElementMessageBox: {
        const BattleEvent& shown = gBattle.events.shown;
        std::int32_t lines = 0;
        for (std::int32_t i = 0; i < shown.messageCount && i < BATTLE_EVENT_MESSAGES; ++i) {
            const std::int32_t above = lines;
            lines += Text_CountLines(shown.messages[i]);
            if (lines > 3) {
                break;
            }
            Print(WordX(*e, 0), WordY(*e, 0) + gBattleHudData.lineHeight * above, shown.messages[i]);
        }
        break;
    }
    case kElementLine:
        Print(WordX(*e, 0), WordY(*e, 0), gBattle.events.shown.lineText);
        break;
    case kElementDemoNotice: {
        const char* notice = GroupText(kDemoGroup, 0);
        const std::int32_t width = sText.measure(kFont, -1, notice != nullptr ? notice : "");
        // The offset wraps at the text's width, and the test keeps an empty notice from dividing
        // by zero. The second copy below starts one width further right, so when the first has
        // moved out fully the second is exactly in its place and the text runs on without a jump.
        sNoticeScroll = width > 0 ? (sNoticeScroll + 1) % width : 0;
        Print(e->x - sNoticeScroll, e->y, notice);
        Print(e->x - sNoticeScroll + width, e->y, notice);
        break;
    }
    default:
        break;
    }
}

} // namespace

namespace Game::Battle {

// The table is copied, so the caller's need not stay alive. Null puts the game's own calls back.
void SetHudTextCallsForTests(const HudTextCalls* calls) {
    sText = calls != nullptr ? *calls : kGameText;
}

// The bytes in sFace stay, but with sFaceKey at -1 they no longer count as loaded and the next
// face is fetched anew.
void ResetHudForTests() {
    ResetHudDrawForTests();
    std::memset(sMoveTexts, 0, sizeof sMoveTexts);
    sFaceKey = -1;
    sNoticeScroll = 0;
}

BattleHudMoveText* HudMoveTextsForTests() {
    return sMoveTexts;
}

} // namespace Game::Battle

extern "C" {

// ---- 2. set-up and the move-text cache ----

void BattleHud_LoadImages(int32_t demonstration) {
    Image_LoadGroup(343);
    if (demonstration != 0) {
        Image_LoadGroup(313);
        return;
    }
    for (const std::int32_t group : {36, 30, 35, 32, 33, 31, 34, 122}) {
        Image_LoadGroup(group);
    }
}

// The move texts are cached first: their group is loaded and freed before the others come in, so
// it does not take up memory together with them. A side that is not set up is skipped.
void BattleHud_LoadMessages(int32_t demonstration) {
    BattleHud_CacheMoveTexts();
    for (const std::int32_t group : {14, 16, 6, 8, 12}) {
        Message_LoadGroup(group);
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        if (const BattleSide* side = Side(s)) {
            Message_LoadGroup(kTrainerBankBase + side->trainerClass);
        }
    }
    if (demonstration != 0) {
        Message_LoadGroup(kDemoGroup);
    }
}

// The order matters: caching expands each text from this group, and once the texts are copied the
// group can go.
void BattleHud_CacheMoveTexts(void) {
    Message_LoadGroup(kMoveTextGroup);
    CacheRosterMoves();
    Message_FreeGroup(kMoveTextGroup);
}

// Searches and inserts in one walk. A known move returns early, and otherwise the first free entry
// takes it. Move 0 matches a free entry and so stores nothing. When the table is full a new move
// is dropped, and its lookup later gives null. The move must fit in a byte, and its text is
// message move - 1, so move 33 takes message 32.
void BattleHud_CacheMoveText(int32_t move) {
    for (BattleHudMoveText& entry : sMoveTexts) {
        if (entry.move == move) {
            return;
        }
        if (entry.move == 0) {
            entry.move = static_cast<std::uint8_t>(move);
            Message_Expand(entry.text, BATTLE_HUD_MOVE_TEXT_BYTES, kMoveTextGroup, move - 1);
            return;
        }
    }
}

const char* BattleHud_FindMoveText(int32_t move) {
    for (const BattleHudMoveText& entry : sMoveTexts) {
        // The test against 0 keeps a request for move 0 from matching a free entry. The returned
        // pointer leads into the cache and must not be freed.
        if (entry.move != 0 && entry.move == move) {
            return entry.text;
        }
    }
    return nullptr;
}

// Centres the two answers on the screen by their measured widths. The battle message group has to
// be loaded first; a missing text counts as width 0. It writes to the layout table and not to the
// live elements, so it has to run before an element is given its words from there.
void BattleHud_LayoutPrompt(void) {
    constexpr std::int32_t kSpacing = -2;
    const char* yes = Message_Get(BATTLE_MESSAGE_GROUP, 5);
    const char* no = Message_Get(BATTLE_MESSAGE_GROUP, 6);
    const std::int32_t first = yes != nullptr ? sText.measure(kFont, kSpacing, yes) : 0;
    const std::int32_t second = no != nullptr ? sText.measure(kFont, kSpacing, no) : 0;
    // The answers' places are words 0 and 2 of the question's rows, its two gaps words 4 and 5.
    for (BattleElementLayout& row : gBattleElementData.layouts[kElementGiveUp]) {
        // With a screen 320 wide, answers of 24 and 16 and gaps of 30 and 10, the first answer
        // starts at 160 - 80 / 2 = 120 and the second at 120 + 24 + 40 = 184. The gap words are
        // not changed, so running this again gives the same places.
        const std::int32_t gaps = row.words[4] + row.words[5];
        const std::int32_t x = gBattleElementData.screenWidth / 2 - (first + second + gaps) / 2;
        row.words[0] = static_cast<std::int16_t>(x);
        row.words[2] = static_cast<std::int16_t>(x + first + gaps);
    }
}

// ---- 4. the frame ----

void BattleHud_DrawExtraElements(void (*routine)(ScreenElement* element)) {
    std::int32_t count = 0;
    ScreenElement* extras =
        Game::Ask(&GameApplication::OrderQueue_GetElements, static_cast<ScreenElement*>(nullptr), &count);
    if (extras == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        ScreenElement* e = &extras[i];
        const std::uint8_t alpha =
            Game::Ask(&GameApplication::OrderQueue_GetElementAlpha, std::uint8_t{255}, e);
        BattleHud_SetAnchor(BattleHud_GetAnchor(e));
        if (sTextPass) {
            sText.alpha(alpha);
        }
        // Kinds up to kElementSubFrame keep full alpha in these passes. White is set again after
        // the change for the routines that draw without setting a colour first.
        if (sAlphaPass && e->type > kElementSubFrame) {
            gBattleHudAlpha = alpha;
            BattleHud_SetPrimColour(255, 255, 255, 255);
        }
        routine(e);
        // The application's own glyph or name follows right after the element's, so it lies on top
        // and still uses the element's alpha and anchor. Moving this below the resets would lose
        // the alpha.
        if (routine == Icons) {
            Game::Tell(&GameApplication::OrderQueue_DrawGlyph, static_cast<const ScreenElement*>(e));
        } else if (routine == Texts) {
            Game::Tell(&GameApplication::OrderQueue_DrawName, static_cast<const ScreenElement*>(e));
        }
        // Reset after each element, so that neither the next extra nor the next pass over the
        // records inherits a faded alpha.
        gBattleHudAlpha = 255;
        BattleHud_SetPrimColour(255, 255, 255, 255);
        sText.alpha(255);
    }
    BattleHud_SetAnchor(HUD_ANCHOR_NONE);
}

// Draws just the window, the replay marker and the frame element, without any pass. A record's
// kind is checked before use, since its number alone does not say that the element is set up.
void BattleHud_DrawMinimal(void) {
    // A battle without a screen (its tests) has no display list to draw into.
    if (gDlCursor == nullptr) {
        return;
    }
    BattleHud_ForgetAnchor();
    ScreenElement& window = gBattleElements[kWindowRecord];
    if (window.type == kElementTurnBanner && Drawn(window)) {
        BattleHud_DrawWindow(&window);
    }
    ScreenElement& replay = gBattleElements[kReplayRecord];
    if (replay.type == kElementReplayMarker && Drawn(replay)) {
        Prim(replay.colour, replay.colour[3]);
        BattleHud_DrawImage(replay.x, replay.y, 33, 2);
    }
    ScreenElement& frame = gBattleElements[kFrameRecord];
    if (frame.type == kElementFrame && Drawn(frame)) {
        BattleHud_DrawFrameElement(&frame);
    }
}

// Draws the whole HUD, or for a demonstration only the window, the marker and the scrolling
// notice. Loads, colours and flags set between the passes hold for the passes that follow, so a
// pass cannot be moved without the lines before it.
void BattleHud_DrawFrame(int32_t demonstration) {
    if (gDlCursor == nullptr) {
        return;
    }
    BattleHud_ForgetAnchor();
    ScreenElement& window = gBattleElements[kWindowRecord];
    const bool withWindow = window.type == kElementTurnBanner && Drawn(window);
    if (demonstration != 0) {
        if (withWindow) {
            BattleHud_DrawWindow(&window);
        }
        // Called after the window so that the passes start from the list's state and not from what
        // drawing the window left behind.
        Gfx_CallList(gBattleHudSetupList);
        ScreenElement& marker = gBattleElements[kDemoMarkerRecord];
        if (marker.type == kElementDemoMarker && Drawn(marker)) {
            Prim(marker.colour, marker.colour[3]);
            BattleHud_DrawImage(marker.x, marker.y, 313, 0);
        }
        sText.begin();
        sText.font(kFont, -1);
        ScreenElement& notice = gBattleElements[kDemoNoticeRecord];
        // No test for hidden here, because Texts makes it itself.
        if (notice.type == kElementDemoNotice) {
            Texts(&notice);
        }
        sText.end();
        return;
    }
    if (withWindow) {
        BattleHud_DrawWindow(&window);
    }
    Gfx_CallList(gBattleHudSetupList);
    Portraits();
    Gfx_CallList(gBattleHudHighlightSetupList);
    RunPass(Highlight);
    // Brings back the ordinary state after the plates; the passes from here on draw with textures.
    Gfx_CallList(gBattleHudSetupList);
    BattleHud_LoadImageTexture(31, 0);
    RunPass(Background);
    BattleHud_LoadImageTexture(33, 3);
    RunPass(Frame);
    BattleHud_LoadImageTexture(33, 0);
    RunPass(Button);
    BattleHud_LoadImageTexture(33, 1);
    RunPass(MoveFrames);
    // MoveFrames ends with the colour of the last move's type, which would otherwise tint what is
    // drawn next.
    BattleHud_SetPrimColour(255, 255, 255, 255);
    sAlphaPass = true;
    RunPass(TypeIcons);
    RunPass(Icons);
    sAlphaPass = false;
    BattleHud_LoadImageTexture(32, 5);
    RunPass(HpBars);
    sAlphaPass = true;
    BattleHud_LoadImageTexture(32, 6);
    RunPass(HpLabels);
    RunPass(StatusIcons);
    sAlphaPass = false;
    RunPass(Marks);
    BattleHud_LoadImageTexture(122, 0);
    // Cursor sets no colour itself and takes this white.
    BattleHud_SetPrimColour(255, 255, 255, 255);
    RunPass(Cursor);
    ScreenElement& replay = gBattleElements[kReplayRecord];
    if (replay.type == kElementReplayMarker && Drawn(replay)) {
        Prim(replay.colour, replay.colour[3]);
        BattleHud_DrawImage(replay.x, replay.y, 33, 2);
    }
    sAlphaPass = true;
    BattleHud_LoadImageTexture(32, 7);
    RunPass(Numbers);
    sAlphaPass = false;
    // Outlines relies on this black. Separators, which runs next, sets its own colours.
    BattleHud_SetFillColour(0, 0, 0, 255);
    RunPass(Outlines);
    sAlphaPass = true;
    RunPass(Separators);
    sAlphaPass = false;
    PartyBalls();
    SpeakerFace();
    sText.begin();
    // Only between these two lines does the extras loop pass an element's alpha on to the text
    // calls. The pass has to stay between begin and end, like the notice in the demonstration
    // branch.
    sTextPass = true;
    RunPass(Texts);
    sTextPass = false;
    sText.end();
    BattleHud_SetAnchor(HUD_ANCHOR_NONE);
}

} // extern "C"
