// The round screen's record and its panels: opening over the round state, the panel set-up of each
// type, the line-up's stacking, the start that reveals the first panels, and the idle test.

#include "RoundInternal.h"

#include "game/fragments/round_flow/RoundScreen.h"

#include "game/core/Application.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstring>

// Keeps the one global screen record and turns the round state into placed panels on it.
// RoundScreen_Open clears the record, stores the state and calls the line-up or the result
// builder, which creates panels one by one; RoundPanel_Init fills each by its type. The set-up
// functions read the kind, flags, page count, faces and layout from the record, so a builder must
// settle these before it creates a panel that uses them. Panels begin hidden, and
// RoundScreen_Start lists the first ones for drawing and sets them entering.
RoundScreen gRoundScreen;

namespace Game::Round {

namespace {

constexpr std::int32_t kScreenHeight = 480;
// Equals a full page of four entries: 134 * 4 + 18 = 554. Narrower pages are centred within this
// width from kLeft.
constexpr std::int32_t kWideWidth = 554;
constexpr std::int32_t kLeft = 44;
constexpr std::int32_t kTop = 41;
constexpr std::int32_t kLowerTop = 242;
constexpr std::int32_t kFont = 8;
constexpr std::int32_t kMessageGroup = 72;
constexpr std::int32_t kUnnamedMessage = 41;

std::int32_t Height(std::int32_t type) {
    // A type outside the table gets height 0 instead of a read past its end.
    return type >= 0 && type < ROUND_PANEL_TYPES ? gRoundPanelHeights[type] : 0;
}

// A text's width in the screens' font.
std::int32_t Width(const char* text) {
    // The text goes in as an argument of "%s", so a percent sign in it is measured as a plain
    // character. No text has width 0.
    return text != nullptr ? Text_MeasureF(kFont, 0, "%s", text) : 0;
}

// The slide-in offset: from above for the upper panels, from below for the lower ones.
std::int16_t FromAbove(bool above) {
    return static_cast<std::int16_t>(above ? -kScreenHeight : kScreenHeight);
}

// Page p covers the rounds from ROUND_PAGE_ENTRIES * p on. The panel's height must already be set,
// since the result screen places the pages by it.
void SetPage(RoundScreen& screen, RoundPanel& panel, std::int32_t p) {
    const RoundState& state = *screen.state;
    RoundPagePart& page = panel.part.page;
    const std::int32_t current = state.block->round;
    const std::int32_t currentPage = current / ROUND_PAGE_ENTRIES;
    // The last page may be short, and a page past the line-up gets 0 entries. With four to a page,
    // a line-up of 7 gives page 1 three entries, so its width is 134 * 3 + 18 = 420 and its x is
    // 44 + (554 - 420) / 2 = 111.
    const std::int32_t entries = std::clamp(state.lineupCount - ROUND_PAGE_ENTRIES * p, 0, ROUND_PAGE_ENTRIES);
    page.entries = static_cast<std::int16_t>(entries);
    panel.width = static_cast<std::int16_t>(134 * entries + 18);
    panel.x = static_cast<std::int16_t>(kLeft + (kWideWidth - panel.width) / 2);
    panel.offsetDy = FromAbove(p == 0);
    if (screen.kind == ROUND_SCREEN_RESULT) {
        panel.y = static_cast<std::int16_t>(240 - panel.height * screen.pageCount / 2 + p * panel.height);
    } else {
        panel.y = static_cast<std::int16_t>(screen.layoutTop +
                                            Round_GetLayoutY(screen.layout, screen.layoutCount, ROUND_PANEL_PAGE, p));
    }
    // On a page without the current round the position is -1, and then no entry of it is marked
    // upcoming or beaten.
    const std::int32_t position = p == currentPage ? current % ROUND_PAGE_ENTRIES : -1;
    page.currentPosition = static_cast<std::int16_t>(position);
    const bool reveal = (screen.flags & ROUND_FLAG_REVEAL) != 0;
    page.reveal = reveal ? 1 : 0;
    // Without the reveal the whole page counts. With it, earlier pages count in full, the current
    // page up to and including the current round, later pages not at all. Round 5 with four
    // entries a page gives page 0 four and page 1 two.
    page.toReveal = static_cast<std::int16_t>(!reveal || p < currentPage ? entries
                                              : p == currentPage     ? position + 1
                                                                     : 0);
    for (std::int32_t i = 0; i < entries; ++i) {
        const std::int32_t round = ROUND_PAGE_ENTRIES * p + i;
        page.cover[i] = reveal ? 255 : 0;
        page.upcoming[i] = position != -1 && i >= position ? 1 : 0;
        page.face[i] = screen.lineupFace[round];
        // Rounds past the name table keep the zero name count and null images left by the clearing
        // in RoundPanel_Init.
        if (round < ROUND_NAME_ROWS) {
            page.nameCount[i] = gRoundNameRows[round][0];
            page.names[i][0] = Image_Get(102, gRoundNameRows[round][2]);
            page.names[i][1] = Image_Get(102, gRoundNameRows[round][3]);
        }
        page.beaten[i] = screen.kind == ROUND_SCREEN_RESULT && i < position ? 1 : 0;
    }
}

void AddImage(RoundBannerPart& banner, RoundImageRef ref) {
    // Images beyond the panel's capacity are dropped. The count starts at 0 because
    // RoundPanel_Init clears the panel first.
    if (banner.imageCount < ROUND_BANNER_IMAGES) {
        banner.images[banner.imageCount++] = Image_Get(ref.group, ref.index);
    }
}

void SetBanner(RoundScreen& screen, RoundPanel& panel) {
    const RoundState& state = *screen.state;
    const RoundRecord* block = state.block;
    const bool result = screen.kind == ROUND_SCREEN_RESULT;
    RoundBannerPart& banner = panel.part.banner;
    panel.width = kWideWidth;
    panel.x = kLeft;
    RoundImageRef refs[ROUND_BANNER_IMAGES];
    if (panel.type == ROUND_PANEL_MODE_BANNER) {
        // In a line-up of exactly one page that page stands above the banner, so the banner slides
        // in from below. With no page or two pages it comes from above, as on the result screen.
        panel.offsetDy = FromAbove(result || screen.pageCount != 1);
        if (block->series != 0) {
            AddImage(banner, {113, 0});
        }
        // The lookup fills an array of references, but only its first image is used for the mode
        // banner.
        if (Round_GetModeBanner(block->modeCode, block->room, refs) != 0) {
            AddImage(banner, refs[0]);
        }
    } else {
        panel.offsetDy = FromAbove(false);
        if (result) {
            AddImage(banner, {89, 0});
        } else {
            const std::int32_t n = Round_GetRoundBanner(block->modeCode, block->room, block->round, state.lineupCount, refs);
            for (std::int32_t i = 0; i < n; ++i) {
                AddImage(banner, refs[i]);
            }
        }
    }
    if (result) {
        panel.y = static_cast<std::int16_t>(panel.type == ROUND_PANEL_MODE_BANNER ? 240 - panel.height : 240);
    } else {
        panel.y = static_cast<std::int16_t>(screen.layoutTop +
                                            Round_GetLayoutY(screen.layout, screen.layoutCount, panel.type, 0));
    }
}

// The side's name: its text of the mode, else the computer's class or the common title.
const char* SideName(const RoundScreen& screen, std::int32_t s) {
    const RoundState& state = *screen.state;
    const auto* info = reinterpret_cast<const char*>(state.block->playerInfo[s]);
    if (info[0] != 0) {
        return info;
    }
    // Comes after the side's own text, so the flag suppresses just the substitutes below. The
    // panel's name is then null.
    if ((screen.flags & ROUND_FLAG_NO_EMPTY_NAME) != 0) {
        return nullptr;
    }
    if (IsComputer(state.side[s].slot[0]) && state.table != nullptr) {
        if (const RoundTrainer* row = Row(state.table, CurrentRow(state))) {
            // The trainer's class number counts from 1 and the message group from 0, hence the -
            // 1. If no row is found, the common title below is used.
            return Message_Get(kMessageGroup, row->classText - 1);
        }
    }
    return Message_Get(kMessageGroup, kUnnamedMessage);
}

// Side panels: the face, the layout, the two texts and the place of the side.
template <typename Part>
void SetSide(RoundScreen& screen, RoundPanel& panel, Part& part, std::int32_t s) {
    const RoundState& state = *screen.state;
    part.face = screen.sideFace[s & 1];
    // A computer side that the mode gives no face shows the current round's trainer.
    const std::int32_t round = state.block->round;
    // Read as signed, so a stored byte of 0xFF counts as -1, no face of the mode's own. The range
    // test on the round guards the read of lineupFace, whose entry can itself be null.
    if (static_cast<std::int8_t>(state.block->faceOverride[s & 1]) == -1 && (state.side[s & 1].slot[0] & 0x80) != 0 &&
        round >= 0 && round < ROUND_LINEUP_CAPACITY) {
        part.face = screen.lineupFace[round];
    }
    part.largeLayout = state.largeLayout;
    part.name = SideName(screen, s & 1);
    // Points at the text inside the block instead of copying it, so the block must outlive the
    // panel.
    part.second = reinterpret_cast<const char*>(state.block->name[s & 1]);
    panel.width = kWideWidth;
    panel.x = kLeft;
    panel.y = static_cast<std::int16_t>(s == 0 ? kTop : kLowerTop);
    panel.offsetDy = FromAbove(s == 0);
}

void SetTeam(RoundScreen& screen, RoundPanel& panel, std::int32_t s) {
    const RoundState& state = *screen.state;
    RoundTeamPart& team = panel.part.team;
    SetSide(screen, panel, team, s);
    const std::int32_t count = state.largeLayout != 0 ? 12 : 6;
    team.count = static_cast<std::int16_t>(count);
    // Index of the side's first portrait in the screen's shared portrait list: side 1 starts at 12
    // in the large layout and at 6 in the small one. This must match the order in which
    // RoundScreen_BuildLineup fills portraitMon.
    team.first = static_cast<std::int16_t>((s & 1) * count);
    const std::int16_t* order = count == 12 ? gRoundTeamOrder12[s & 1] : gRoundTeamOrder6[s & 1];
    for (std::int32_t i = 0; i < count; ++i) {
        team.cover[i] = 255;
        team.order[i] = order[i];
    }
}

void SetMessage(RoundScreen& screen, RoundPanel& panel) {
    const RoundState& state = *screen.state;
    RoundMessagePart& message = panel.part.message;
    const std::int32_t round = state.block->round;
    // Without a trainer row the text stays null from the clearing in RoundPanel_Init, and the
    // sizes below allow for that. The quote must have been picked before the panel is made.
    if (const RoundTrainer* row = Row(state.table, CurrentRow(state)); row != nullptr && round < ROUND_LINEUP_CAPACITY) {
        message.text = Message_Get(kTrainerGroupBase + row->textGroup, state.quote[round]);
    }
    message.insetX = 16;
    message.insetY = 24;
    message.startWidth = 128;
    message.startHeight = 16;
    // The box adds the inset on both sides: 2 * 16 to the width and 2 * 24 to the height, with 20
    // for each line. Two lines give a height of 88; a null text gives 32 by 68.
    message.finalWidth = static_cast<std::int16_t>(Width(message.text) + 32);
    const std::int32_t lines = message.text != nullptr ? Text_CountLines(message.text) : 1;
    message.finalHeight = static_cast<std::int16_t>(20 * lines + 48);
}

void SetResultTeam(RoundScreen& screen, RoundPanel& panel, std::int32_t s) {
    const RoundState& state = *screen.state;
    RoundResultTeamPart& team = panel.part.result;
    SetSide(screen, panel, team, s);
    const RoundSide& side = state.side[s & 1];
    const std::int32_t count = state.largeLayout != 0 ? 6 : 3;
    team.count = static_cast<std::int16_t>(count);
    team.first = static_cast<std::int16_t>((s & 1) * count);
    // Counts the members of both players of the side, which can differ from the number of places
    // the panel has.
    team.brought = static_cast<std::int16_t>(side.members[0] + side.members[1]);
    team.winner = static_cast<std::int16_t>(Round_GetWinner(state.block->outcome));
    team.flawless = s == 0 && (screen.flags & ROUND_FLAG_FLAWLESS) != 0 ? 1 : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        team.cover[i] = 255;
        team.coverTimer[i] = -1;
        // The small layout mirrors side 1: side 0 runs 0, 1, 2 and side 1 runs 2, 1, 0. The large
        // layout takes its order from the table.
        team.order[i] = static_cast<std::int16_t>(count == 6 ? gRoundResultOrder[s & 1][i] : s == 0 ? i : count - 1 - i);
        // Target and shown HP start equal, so the panel opens with no HP change pending.
        team.targetHp[i] = static_cast<std::int16_t>(side.team[i].hp);
        team.shownHp[i] = static_cast<std::int16_t>(side.team[i].hp);
        team.maxHp[i] = static_cast<std::int16_t>(side.team[i].maxHp);
    }
}

void SetEmblems(const RoundScreen& screen, RoundPanel& panel, std::int32_t r) {
    const std::int32_t current = screen.state->block->round;
    const std::int32_t row = current / 4;
    RoundEmblemPart& emblems = panel.part.emblems;
    // Each of the two panels holds four emblems. In round 5 (counted from 0) the row is 1, so
    // panel 0 has 4 filled, and panel 1 has 5 % 4 + 1 = 2 filled with emblem 1 being awarded.
    // Panel 0 then has -1, none being awarded.
    emblems.filled = static_cast<std::int16_t>(r < row ? 4 : r > row ? 0 : current % 4 + 1);
    emblems.awarding = static_cast<std::int16_t>(r == row ? current % 4 : -1);
    panel.width = kWideWidth;
    panel.x = kLeft;
    panel.y = static_cast<std::int16_t>(r == 0 ? kTop : kLowerTop);
    panel.offsetDy = FromAbove(r == 0);
}

void SetRecord(const RoundScreen& screen, RoundPanel& panel) {
    const RoundState& state = *screen.state;
    RoundRecordPart& record = panel.part.record;
    for (std::int32_t s = 0; s < 2; ++s) {
        record.players[s] = state.side[s].players;
        record.slots[s][0] = state.side[s].slot[0];
        record.slots[s][1] = state.side[s].slot[1];
        // Round_PrepareAfter adds the new win before it opens the screen, so this figure includes
        // the battle just fought.
        record.wins[s] = Round_GetWins(state.block, s);
    }
    panel.width = 305;
    panel.x = 169;
    panel.y = 92;
    panel.offsetDy = FromAbove(true);
}

// One menu's set-up: its kind, which selects the options, their number, the flag for the continues
// line, and the panel's place and height.
struct MenuRow {
    std::int16_t kind, options, continuesLine, y, height;
};

MenuRow MenuOf(const RoundRecord* block) {
    // Must agree with Won in RoundScreenBuild.cpp, because ResultFlags decides by that test
    // whether this menu is created.
    const bool won = block->outcome == 0 || block->outcome == 4;
    static constexpr MenuRow kWon{1, 2, 1, 232, 129};
    static constexpr MenuRow kLost{2, 4, 1, 232, 149};
    switch (Group(block)) {
    case 0:
        return won ? kWon : Variant(block) == 2 ? MenuRow{3, 3, 1, 232, 129} : kLost;
    case 2:
        return {0, 3, 0, 303, 88};
    case 3:
        // With this setting on, mode group 3 gets the same menus as group 0, continues line
        // included. Without it, it gets two-option menus that have no such line.
        if (Game::Ask(&GameApplication::Enh_GetWdcContinues, 0) != 0) {
            return won ? kWon : kLost;
        }
        return won ? MenuRow{4, 2, 0, 232, 112} : MenuRow{5, 2, 0, 232, 92};
    case 5:
        return {7, 3, 0, 303, 88};
    case 6:
        return {6, 2, 0, 303, 68};
    default:
        // Groups 1, 4 and 7 end here too, but ResultFlags gives them no menu flag, so their result
        // screens create no menu.
        return kWon;
    }
}

void SetMenu(const RoundScreen& screen, RoundPanel& panel) {
    const RoundRecord* block = screen.state->block;
    const MenuRow row = MenuOf(block);
    RoundMenuPart& menu = panel.part.menu;
    menu.kind = row.kind;
    menu.optionCount = row.options;
    menu.continuesLine = row.continuesLine;
    menu.options = Round_GetMenuOptions(row.kind);
    panel.width = 305;
    panel.x = 169;
    panel.y = row.y;
    // Replaces the height from the table that RoundPanel_Init set, since menus differ in their
    // number of lines.
    panel.height = row.height;
    panel.offsetDy = FromAbove(false);
    bool found = false;
    for (std::int32_t i = 0; i < row.options && menu.options != nullptr; ++i) {
        RoundMenuOption& option = menu.options[i];
        // Written through the pointer into the options themselves, so each set-up must work the
        // mark out again. An option that needs a continue is off at 0 left; a continue earned by a
        // flawless win already counts, as Round_PrepareAfter adds it first.
        option.enabled = option.needsContinue != 0 && block->continuesLeft <= 0 ? 0 : 1;
        // The cursor starts on the first enabled option and stays 0 if none is enabled.
        if (option.enabled != 0 && !found) {
            menu.cursor = static_cast<std::int16_t>(i);
            found = true;
        }
    }
}

void SetTitle(const RoundScreen& screen, RoundPanel& panel) {
    const RoundState& state = *screen.state;
    const RoundRecord* block = state.block;
    std::int32_t title = Width(Message_Get(18, Round_GetTitleTextId(block->modeCode, block->room)));
    if (block->series != 0) {
        title += Image_GetWidth(Image_Get(284, 0)) + 4;
    }
    char line[256];
    Round_FormatRoundLine(line, sizeof line, block->modeCode, block->room, block->round, state.lineupCount);
    // The wider of the two lines decides, plus 80 of margin. A title of 200 with a series image of
    // 20 makes 224; against a round line of 180 the panel is 304 wide and stands at x = (640 -
    // 304) / 2 = 168.
    panel.width = static_cast<std::int16_t>(std::max(title, Width(line)) + 80);
    panel.x = static_cast<std::int16_t>((640 - panel.width) / 2);
    panel.y = static_cast<std::int16_t>(Group(block) == 0 || Group(block) == 3 ? 129 : 0);
    panel.offsetDy = FromAbove(true);
}

} // namespace

} // namespace Game::Round

using namespace Game::Round;

namespace {
// Replacements for opening, starting and the idle test. Each of those functions looks here first
// and runs its own code when the entry is empty.
Game::Round::ScreenFakes sScreenFakes;
} // namespace

namespace Game::Round {

void SetScreenFakesForTests(const ScreenFakes* fakes) {
    // Copies the caller's set; null puts back the empty set and with it the real screen.
    sScreenFakes = fakes != nullptr ? *fakes : ScreenFakes{};
}

const ScreenFakes& ScreenFakesForTests() {
    return sScreenFakes;
}

} // namespace Game::Round

extern "C" {

// Does not reserve the slot: it stays free until RoundPanel_Init writes its type, so a second call
// before that returns the same slot. Returns null when all slots are taken.
RoundPanel* RoundScreen_AllocPanel(RoundPanel* slots, int32_t count) {
    for (std::int32_t i = 0; slots != nullptr && i < count; ++i) {
        if (slots[i].type == ROUND_PANEL_FREE) {
            return &slots[i];
        }
    }
    return nullptr;
}

RoundPanel* RoundScreen_FindPanel(int32_t type, int32_t index, RoundPanel* slots, int32_t count) {
    for (std::int32_t i = 0; slots != nullptr && i < count; ++i) {
        if (slots[i].type == type && slots[i].index == index) {
            return &slots[i];
        }
    }
    return nullptr;
}

int32_t Round_FindLayoutSlot(const RoundLayoutEntry* list, int32_t count, int32_t type, int32_t index) {
    for (std::int32_t i = 0; list != nullptr && i < count; ++i) {
        if (list[i].type == type && list[i].index == index) {
            return i;
        }
    }
    return -1;
}

int32_t Round_GetLayoutY(const RoundLayoutEntry* list, int32_t count, int32_t type, int32_t index) {
    const std::int32_t slot = Round_FindLayoutSlot(list, count, type, index);
    // The result lacks the screen's layoutTop, which callers add themselves. An entry at 100 gives
    // 141, and a panel that is not in the list gives kTop alone.
    return slot >= 0 ? list[slot].y + kTop : kTop;
}

void RoundPanel_Init(RoundScreen* screen, RoundPanel* panel, int32_t type, int32_t index) {
    // The null panel is a real case: RoundScreen_CreatePanel passes on whatever
    // RoundScreen_AllocPanel returned, null included when the slots have run out.
    if (screen == nullptr || panel == nullptr || screen->state == nullptr) {
        return;
    }
    // The set-up functions rely on this clearing: they leave counts, texts and images alone where
    // they have nothing to set.
    std::memset(panel, 0, sizeof *panel);
    panel->type = static_cast<std::int16_t>(type);
    panel->index = static_cast<std::int16_t>(index);
    panel->life = ROUND_LIFE_HIDDEN;
    const bool series = screen->state->block->series != 0;
    panel->flags = ROUND_PANEL_FLASH | ROUND_PANEL_PHASE_A | ROUND_PANEL_PHASE_B | (series ? ROUND_PANEL_SERIES : 0);
    panel->layoutSlot = static_cast<std::int16_t>(Round_FindLayoutSlot(screen->layout, screen->layoutCount, type, index));
    // Must come before the switch, as the page and banner set-up compute their y from it.
    panel->height = static_cast<std::int16_t>(Height(type));
    switch (type) {
    case ROUND_PANEL_PAGE:
        SetPage(*screen, *panel, index);
        break;
    case ROUND_PANEL_MODE_BANNER:
    case ROUND_PANEL_ROUND_BANNER:
        SetBanner(*screen, *panel);
        break;
    case ROUND_PANEL_TEAM:
        SetTeam(*screen, *panel, index);
        break;
    case ROUND_PANEL_MESSAGE:
        SetMessage(*screen, *panel);
        break;
    case ROUND_PANEL_RESULT_TEAM:
        SetResultTeam(*screen, *panel, index);
        break;
    case ROUND_PANEL_EMBLEMS:
        SetEmblems(*screen, *panel, index);
        break;
    case ROUND_PANEL_RECORD:
        SetRecord(*screen, *panel);
        break;
    case ROUND_PANEL_MENU:
        SetMenu(*screen, *panel);
        break;
    case ROUND_PANEL_TITLE:
        SetTitle(*screen, *panel);
        break;
    case ROUND_PANEL_CONTINUE:
        panel->width = 407;
        panel->x = 116;
        panel->y = 75;
        panel->offsetDy = FromAbove(true);
        break;
    default:
        break;
    }
    // Relies on the numbering of the types: the record panel and every type numbered after it lose
    // the flash, as does the message.
    if (type == ROUND_PANEL_MESSAGE || type >= ROUND_PANEL_RECORD) {
        panel->flags &= ~ROUND_PANEL_FLASH;
    }
}

RoundPanel* RoundScreen_CreatePanel(RoundScreen* screen, int32_t type, int32_t index) {
    RoundPanel* panel = RoundScreen_AllocPanel(screen->panels, ROUND_SCREEN_PANELS);
    RoundPanel_Init(screen, panel, type, index);
    return panel;
}

int32_t Round_GetPageCount(int32_t slot, int32_t lineupCount) {
    // Just a slot value of 0xFF has pages. The division rounds up, so 5 rounds take (5 + 3) / 4 =
    // 2 pages and 0 rounds take none; more than 8 still give 2.
    return slot == 0xFF ? std::min(2, (lineupCount + 3) / 4) : 0;
}

ImageRecord* Round_GetLineupFace(const RoundState* state, int32_t j) {
    if (state == nullptr || j < 0 || j >= ROUND_LINEUP_CAPACITY || state->faceOf[j].face == -1) {
        return nullptr;
    }
    return static_cast<ImageRecord*>(Picture_Load(nullptr, state->faceOf[j].face, state->faceOf[j].variant));
}

void EmblemFlight_Init(EmblemFlight* flight, int32_t emblem) {
    std::memset(flight, 0, sizeof *flight);
    flight->state = 0;
    flight->spinSpeed = 4 << 16;
    // Start, end and present position are the same point, so the flight covers no distance until
    // an end is set.
    flight->x = flight->fromX = flight->toX = 272;
    flight->y = flight->fromY = flight->toY = 192;
    flight->emblem = static_cast<std::int16_t>(emblem);
}

int32_t RoundScreen_Open(RoundState* state, int32_t kind) {
    if (const auto& open = ScreenFakesForTests().open) {
        return open(state, kind);
    }
    // Clears before the null test, so a failed opening also removes the previous screen's active
    // flag and panels.
    std::memset(&gRoundScreen, 0, sizeof gRoundScreen);
    gRoundScreen.state = state;
    gRoundScreen.kind = static_cast<std::uint16_t>(kind);
    if (state == nullptr || state->block == nullptr) {
        return 0;
    }
    if (kind == ROUND_SCREEN_LINEUP) {
        RoundScreen_BuildLineup(state);
    } else if (kind == ROUND_SCREEN_RESULT) {
        RoundScreen_BuildResult(state);
    } else {
        return 1;
    }
    // Gives the flag's bit, not a plain 1. It is 0 when the builder stopped because a side's face
    // did not load.
    return gRoundScreen.flags & ROUND_FLAG_ACTIVE;
}

int32_t RoundScreen_Start(void) {
    if (const auto& start = ScreenFakesForTests().start) {
        return start();
    }
    RoundScreen& screen = gRoundScreen;
    // Works once per opening: the step is 1 afterwards, so a second call returns 0 and leaves the
    // draw list as it is.
    if ((screen.flags & ROUND_FLAG_ACTIVE) == 0 || screen.step != 0) {
        return 0;
    }
    screen.step = 1;
    screen.stepFrames = 0;
    screen.drawCount = 0;
    const auto list = [&screen](std::int32_t type, std::int32_t index) {
        // A panel that was not created is skipped, such as the round banner in mode groups 4 to 6.
        // Panels enter the list in the order of the calls below.
        if (RoundPanel* panel = RoundScreen_FindPanel(type, index, screen.panels, ROUND_SCREEN_PANELS)) {
            screen.drawList[screen.drawCount++] = panel;
        }
    };
    if (screen.kind == ROUND_SCREEN_LINEUP) {
        for (std::int32_t p = 0; p < screen.pageCount; ++p) {
            list(ROUND_PANEL_PAGE, p);
        }
        list(ROUND_PANEL_MODE_BANNER, 0);
        list(ROUND_PANEL_ROUND_BANNER, 0);
    } else {
        list(ROUND_PANEL_RESULT_TEAM, 0);
        list(ROUND_PANEL_RESULT_TEAM, 1);
    }
    for (std::int32_t i = 0; i < screen.drawCount; ++i) {
        // Panels already past the hidden stage keep their stage and frame count.
        if (screen.drawList[i]->life == ROUND_LIFE_HIDDEN) {
            screen.drawList[i]->life = ROUND_LIFE_ENTERING;
            screen.drawList[i]->stepFrames = 0;
        }
    }
    return 1;
}

int32_t RoundScreen_IsIdle(void) {
    if (const auto& isIdle = ScreenFakesForTests().isIdle) {
        return isIdle();
    }
    // A screen that was never opened, or failed to open, is not idle: the active flag must be set
    // as well as the step being 0.
    return (gRoundScreen.flags & ROUND_FLAG_ACTIVE) != 0 && gRoundScreen.step == 0 ? 1 : 0;
}

} // extern "C"
