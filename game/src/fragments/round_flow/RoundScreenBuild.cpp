// The two round screens built over the round state: the line-up before the battle (both teams, the
// line-up's pages between the banners, the trainer's quote) and the result after it (the members
// that fought with their HP, the emblems, the record and, by mode group and outcome, the pages,
// banners, menu and title).

#include "RoundInternal.h"

#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"
#include "game/fragments/round_flow/RoundScreen.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <initializer_list>

namespace Game::Round {

namespace {

// Fills the cleared global screen record with what one round screen needs, then creates its
// panels. Both builders load the image groups, then the faces, then link each portrait to a
// monster, and give up with 0 if a side's face is missing. After that they set the flags and the
// page count, and the line-up also its stacking, since the panel set-up reads these values.
// Monsters are held by pointer into the round state or its block, which must outlive the screen.
constexpr std::uint8_t kComputer = 0xFF;
// Ends the list in the block's battle data. It has the same value as kComputer but is tested on
// other bytes.
constexpr std::uint8_t kEndOfOrder = 0xFF;

void LoadGroups(std::initializer_list<std::int32_t> groups) {
    for (const std::int32_t group : groups) {
        Image_LoadGroup(group);
    }
}

ImageRecord* LoadFace(std::int32_t face, std::int32_t variant) {
    return static_cast<ImageRecord*>(Picture_Load(nullptr, face, variant));
}

// The sides' faces (the mode's own, else the players' common ones), then, with both, the line-up's.
bool LoadFaces(RoundScreen& screen) {
    const RoundState& state = *screen.state;
    for (std::int32_t s = 0; s < 2; ++s) {
        const auto face = static_cast<std::int8_t>(state.block->faceOverride[s]);
        const RoundSide& side = state.side[s];
        // The mode's own face wins; otherwise a side of two players has one common picture, and a
        // single player's depends on the variant bit.
        screen.sideFace[s] = face != -1                ? LoadFace(face, static_cast<std::int8_t>(state.block->variantOverride[s]))
                             : side.players == 2       ? LoadFace(65, 0)
                             : side.faceVariantBit == 0 ? LoadFace(64, 1)
                                                        : LoadFace(64, 0);
    }
    // One missing side face fails the whole screen. A missing line-up face does not: its entry is
    // simply null.
    if (screen.sideFace[0] == nullptr || screen.sideFace[1] == nullptr) {
        return false;
    }
    for (std::int32_t j = 0; j < state.lineupCount && j < ROUND_LINEUP_CAPACITY; ++j) {
        screen.lineupFace[j] = Round_GetLineupFace(&state, j);
    }
    return true;
}

// Portrait i for its monster, unless an earlier one shows the same creature.
void QueuePortraits(RoundScreen& screen, std::int32_t count) {
    const RoundState& state = *screen.state;
    for (std::int32_t i = 0; i < count; ++i) {
        // Each portrait starts as its own source, and empty places keep that value with no
        // creature set.
        screen.portraitSource[i] = static_cast<std::int16_t>(i);
        const MonRecord* mon = screen.portraitMon[i];
        if (mon == nullptr || mon->species == 0) {
            continue;
        }
        // Searches only the portraits before i, so every repeat points at the first of its kind:
        // if 1, 4 and 7 match, both 4 and 7 get source 1, never 4.
        const std::int32_t same = Round_FindSamePortrait(mon, screen.portraitMon, i);
        if (same != -1) {
            screen.portraitSource[i] = static_cast<std::int16_t>(same);
            continue;
        }
        PortraitSet_SetCreature(state.portraits, i, mon);
        PortraitSet_SetFromTable(state.portraits, i, state.speciesDisplay, mon->species);
        PortraitSet_SetDrawCallback(state.portraits, i, Round_DrawPortraitBackground);
    }
}

void Create(RoundScreen& screen, std::int32_t type, std::int32_t index = 0) {
    RoundScreen_CreatePanel(&screen, type, index);
}

// The entry takes y as it stands, then y moves on by the panel's height, so the order of calls is
// the order from top to bottom.
void AddLayout(RoundScreen& screen, std::int32_t type, std::int32_t index, std::int32_t& y) {
    RoundLayoutEntry& entry = screen.layout[screen.layoutCount++];
    entry.type = static_cast<std::int16_t>(type);
    entry.index = static_cast<std::int16_t>(index);
    entry.y = static_cast<std::int16_t>(y);
    y += gRoundPanelHeights[type];
}

// The line-up's middle column: page 0, the banners, page 1, centred on the room two pages and both
// banners take.
void StackLayout(RoundScreen& screen, bool roundBanner) {
    std::int32_t y = 0;
    if (screen.pageCount > 0) {
        AddLayout(screen, ROUND_PANEL_PAGE, 0, y);
    }
    AddLayout(screen, ROUND_PANEL_MODE_BANNER, 0, y);
    if (roundBanner) {
        AddLayout(screen, ROUND_PANEL_ROUND_BANNER, 0, y);
    }
    if (screen.pageCount > 1) {
        AddLayout(screen, ROUND_PANEL_PAGE, 1, y);
    }
    // Half of the room left unused goes above the stack. With one page and both banners the unused
    // room is one page height, so the top is half of that; with two pages and both banners it is
    // 0.
    const std::int32_t full = 2 * gRoundPanelHeights[ROUND_PANEL_PAGE] + gRoundPanelHeights[ROUND_PANEL_MODE_BANNER] +
                              gRoundPanelHeights[ROUND_PANEL_ROUND_BANNER];
    screen.layoutTop = static_cast<std::int16_t>((full - y) / 2);
}

bool Won(const RoundRecord* block) {
    return block->outcome == 0 || block->outcome == 4;
}

// MatchSession_IsRoundLast over the block: the line-up's final round.
bool Last(const RoundRecord* block) {
    // Rounds count from 0: in a line-up of 8, round 7 is the last.
    return block->round + 1 == block->roundCount;
}

// Picks the optional panels and the way to leave by mode group and outcome. The active flag is not
// among them; RoundScreen_BuildResult adds it.
std::uint16_t ResultFlags(const RoundState& state) {
    const RoundRecord* block = state.block;
    const bool won = Won(block);
    const bool flawless = state.flawless != 0;
    const bool computerSide1 = state.side[1].slot[0] == kComputer;
    std::uint32_t flags = 0;
    switch (Group(block)) {
    case 0:
        flags = ROUND_FLAG_TITLE | (flawless ? ROUND_FLAG_FLAWLESS : 0);
        if (won) {
            // The last win gets no menu, as there is no next round to choose.
            flags |= ROUND_FLAG_EMBLEM | (Last(block) ? 0 : ROUND_FLAG_MENU);
        } else {
            flags |= ROUND_FLAG_MENU;
        }
        break;
    case 1:
        flags = ROUND_FLAG_HOLD_FOR_A;
        break;
    case 2:
        // Leaving together applies only when side 1 is not the computer.
        flags = ROUND_FLAG_RECORD | ROUND_FLAG_MENU | (computerSide1 ? 0 : ROUND_FLAG_LEAVE_TOGETHER);
        break;
    case 3:
        if (Game::Ask(&GameApplication::Enh_GetWdcContinues, 0) != 0 && flawless) {
            flags |= ROUND_FLAG_FLAWLESS;
        }
        // A cup win before the last round shows the emblem, menu and title. Otherwise a loss gets
        // title and menu, a win title, pages and menu, and the last win title, pages and banners
        // without a menu.
        if (CastleCupFormat() && won && !Last(block)) {
            flags |= ROUND_FLAG_EMBLEM | ROUND_FLAG_MENU | ROUND_FLAG_TITLE;
        } else {
            flags |= ROUND_FLAG_TITLE;
            if (won) {
                flags |= ROUND_FLAG_PAGES | (Last(block) ? ROUND_FLAG_BANNERS : 0);
            }
            if ((flags & ROUND_FLAG_BANNERS) == 0) {
                flags |= ROUND_FLAG_MENU;
            }
        }
        break;
    case 4:
    case 7:
        break;
    case 5:
        flags = ROUND_FLAG_MENU | ROUND_FLAG_HOLD_FOR_A | (computerSide1 ? 0 : ROUND_FLAG_LEAVE_TOGETHER);
        break;
    case 6:
        flags = won ? ROUND_FLAG_BANNERS : ROUND_FLAG_MENU;
        break;
    default:
        flags = ROUND_FLAG_MENU;
        break;
    }
    return static_cast<std::uint16_t>(flags);
}

} // namespace

} // namespace Game::Round

using namespace Game::Round;

extern "C" {

int32_t Round_FindSamePortrait(const MonRecord* mon, const MonRecord* const* list, int32_t count) {
    if (mon == nullptr || list == nullptr) {
        return -1;
    }
    // Compares what the picture depends on, not the records, so two different monsters of the same
    // look share one portrait.
    const std::int32_t icon = Mon_GetIconSpecies(mon);
    const std::int32_t shiny = Mon_IsShiny(mon->dvWord);
    const std::int32_t variant = Species_GetVariant(mon->species, mon->dvWord);
    for (std::int32_t i = 0; i < count; ++i) {
        const MonRecord* other = list[i];
        if (other != nullptr && Mon_GetIconSpecies(other) == icon && Mon_IsShiny(other->dvWord) == shiny &&
            Species_GetVariant(other->species, other->dvWord) == variant) {
            return i;
        }
    }
    return -1;
}

void Round_DrawPortraitBackground(PortraitEntry* entry) {
    const ImageRecord* background = Image_Get(104, 0);
    if (entry == nullptr || entry->image == nullptr || background == nullptr || background->width == 0) {
        return;
    }
    const std::int32_t width = entry->image->width;
    const std::int32_t height = entry->image->height;
    // The height is the divisor in the texture step below, so 0 has to stop here.
    if (height == 0) {
        return;
    }
    Gfx_Put(&gDlCursor, 0xFB000000u, 0x9B9BFFFFu);
    Gfx_Put(&gDlCursor, 0xFA000000u, 0x000000FFu);
    Image_LoadTexture(background);
    Gfx_DrawTexRect(0, 0, width, height, 0, 0, background->width * 1024 / height, 1024, 0);
}

void Round_BuildBattleOrder(RoundScreen* screen, int32_t perSide) {
    // Keeps the indexes within the marks array, whatever perSide is.
    const std::int32_t count = std::min(2 * perSide, ROUND_SIDE_MEMBERS);
    bool marked[ROUND_SIDE_MEMBERS] = {};
    std::int32_t n = 0;
    for (const std::uint8_t b : screen->state->block->battleData) {
        if (b == kEndOfOrder) {
            break;
        }
        // A byte naming no portrait of the battle, or one already placed, would run past the list.
        const std::int32_t side = b / 16;
        // The upper four bits name the side and the lower four the member. With three per side,
        // 0x12 is side 1, member 2, index 1 * 3 + 2 = 5.
        const std::int32_t member = b % 16;
        const std::int32_t index = side * perSide + member;
        // The member needs its own test: with three per side, 0x03 would otherwise give index 3,
        // which is side 1's first member.
        if (side > 1 || member >= perSide || index >= count || marked[index]) {
            continue;
        }
        marked[index] = true;
        screen->order[n++] = static_cast<std::int16_t>(index);
    }
    // Taken before the rest is appended, so it counts only those named in the battle data. With
    // three per side, the bytes 0x00, 0x11, 0xFF give the order 0, 4, 1, 2, 3, 5 and a count of 2.
    screen->orderCount = static_cast<std::int16_t>(n);
    for (std::int32_t i = 0; i < count; ++i) {
        if (!marked[i]) {
            screen->order[n++] = static_cast<std::int16_t>(i);
        }
    }
}

int32_t RoundScreen_BuildLineup(RoundState* state) {
    RoundScreen& screen = gRoundScreen;
    const RoundRecord* block = state->block;
    LoadGroups({81, 82, 83});
    Round_LoadRoundBannerGroup(block->modeCode, block->room);
    LoadGroups({101, 102});
    Round_LoadModeBannerGroup(block->modeCode, block->room);
    LoadGroups({109, 104, 113});
    const bool faces = LoadFaces(screen);
    const std::int32_t portraits = state->largeLayout != 0 ? ROUND_SCREEN_PORTRAITS : 2 * kTeamSize;
    for (std::int32_t i = 0; i < portraits; ++i) {
        screen.portraitMon[i] = &block->team[i / kTeamSize][i % kTeamSize];
    }
    QueuePortraits(screen, portraits);
    // Returns before the active flag is set, so RoundScreen_Start will refuse this screen.
    if (!faces) {
        return 0;
    }
    screen.step = 0;
    screen.flags |= ROUND_FLAG_ACTIVE;
    EmblemFlight_Init(&screen.flight, block->round);
    screen.pageCount = static_cast<std::int16_t>(Round_GetPageCount(block->slot[1], state->lineupCount));
    const std::int32_t group = Group(block);
    // Groups 3 and 4 show their pages uncovered from the start; the others uncover the entries up
    // to the current round.
    if (group != 3 && group != 4) {
        screen.flags |= ROUND_FLAG_REVEAL;
    }
    // Mode groups 4, 5 and 6 have no round banner. The same value steers the stacking and the
    // creation, so the panel exists exactly when the layout holds a place for it.
    const bool roundBanner = group < 4 || group > 6;
    // Must run before the pages and banners are created, because they read their y from the
    // layout.
    StackLayout(screen, roundBanner);
    for (std::int32_t p = 0; p < screen.pageCount; ++p) {
        Create(screen, ROUND_PANEL_PAGE, p);
    }
    Create(screen, ROUND_PANEL_MODE_BANNER);
    if (roundBanner) {
        Create(screen, ROUND_PANEL_ROUND_BANNER);
    }
    Create(screen, ROUND_PANEL_TEAM, 0);
    Create(screen, ROUND_PANEL_TEAM, 1);
    // The message panel takes its text from the trainer's row, so there is none without a table.
    if (state->table != nullptr) {
        Create(screen, ROUND_PANEL_MESSAGE);
    }
    return screen.flags & ROUND_FLAG_ACTIVE;
}

int32_t RoundScreen_BuildResult(RoundState* state) {
    RoundScreen& screen = gRoundScreen;
    const RoundRecord* block = state->block;
    LoadGroups({81, 82, 83, 109, 97, 95, 103, 85, 84, 86, 88, 121, 104, 284, 102});
    Round_LoadModeBannerGroup(block->modeCode, block->room);
    LoadGroups({89, 113, 285});
    const bool faces = LoadFaces(screen);
    const std::int32_t perSide = state->largeLayout != 0 ? 6 : 3;
    for (std::int32_t i = 0; i < 2 * perSide; ++i) {
        // Uses the members gathered per side in the state, whereas the line-up reads the block's
        // full teams.
        screen.portraitMon[i] = &state->side[i / perSide].team[i % perSide];
    }
    QueuePortraits(screen, 2 * perSide);
    if (!faces) {
        return 0;
    }
    screen.step = 0;
    screen.flags = static_cast<std::uint16_t>(ROUND_FLAG_ACTIVE | ResultFlags(*state));
    EmblemFlight_Init(&screen.flight, block->round);
    // Needs the flags from the line above: only a screen with the pages flag counts any pages.
    screen.pageCount = static_cast<std::int16_t>(
        (screen.flags & ROUND_FLAG_PAGES) != 0 ? Round_GetPageCount(block->slot[1], state->lineupCount) : 0);
    // With an empty layout the panels get layout slot -1 and are placed by the rules for the
    // result screen instead.
    screen.layoutCount = 0;
    screen.layoutTop = 0;
    screen.reserved = 0;
    screen.orderCount = 0;
    Round_BuildBattleOrder(&screen, perSide);
    for (std::int32_t p = 0; p < screen.pageCount; ++p) {
        Create(screen, ROUND_PANEL_PAGE, p);
    }
    if ((screen.flags & ROUND_FLAG_BANNERS) != 0) {
        Create(screen, ROUND_PANEL_MODE_BANNER);
        Create(screen, ROUND_PANEL_ROUND_BANNER);
    }
    Create(screen, ROUND_PANEL_RESULT_TEAM, 0);
    Create(screen, ROUND_PANEL_RESULT_TEAM, 1);
    if (state->table != nullptr) {
        Create(screen, ROUND_PANEL_MESSAGE);
    }
    // The emblems, the record and the continue panel are created whatever the flags say; the
    // banners, menu and title only with theirs.
    Create(screen, ROUND_PANEL_EMBLEMS, 0);
    Create(screen, ROUND_PANEL_EMBLEMS, 1);
    Create(screen, ROUND_PANEL_RECORD);
    if ((screen.flags & ROUND_FLAG_MENU) != 0) {
        Create(screen, ROUND_PANEL_MENU);
    }
    if ((screen.flags & ROUND_FLAG_TITLE) != 0) {
        Create(screen, ROUND_PANEL_TITLE);
    }
    Create(screen, ROUND_PANEL_CONTINUE);
    return screen.flags & ROUND_FLAG_ACTIVE;
}

} // extern "C"
