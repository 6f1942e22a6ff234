// The order selection's entry, its set-up of cards and columns, the frame loop with its fade phases,
// the footer line and the hand-over of the picks into the battle set-up and the record.
//
//   1. the registry row and the state / 2. entry / 3. set-up / 4. loop and update / 5. drawing the
//   frame and the footer / 6. hand-over

#include "game/fragments/order_select/OrderSelect.h"

#include "../main_menu/MainMenuArena.h"
#include "../ui_library/UiDrawWords.h"
#include "../ui_library/UiLibraryHooks.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Application.h"
#include "game/core/BattleMode.h"
#include "game/core/BattleRules.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/cpu_order_choice/CpuOrderChoice.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

// ---- 1. The registry row and the state ----------------------------------------------------------

extern "C" {
// Runs the screen on which the players pick the order of their teams for a battle. OrderSel_Run
// makes the screen, loads what it shows, sets up cards and columns and stays in OrderSel_Loop
// until the fade-out has covered everything. In a frame, OrderSel_Update advances the cards and
// columns with the rectangle list, the list is resolved, and OrderSel_DrawFrame draws from it. A
// completed choice gives result 1 and goes through OrderSel_HandOver into the battle set-up; a
// quit gives 0 and skips that step. gOrderSelectState holds the cards and columns, sScreen the
// screen's own pieces.
const FragmentRegistryEntry gOrderSelectFragment = {ORDER_SELECT_ROM_START, 0, OrderSel_Entry, ORDER_SELECT_NAME,
                                                    ORDER_SELECT_ROM_END};
OrderSelectState gOrderSelectState;
OrderSelectImages gOrderSelectImages;
}

namespace {

constexpr std::int32_t kTag = GAME_TAG('O', 'G', 'N', 'Z');
constexpr std::uint32_t kDisplayListBytes = 0x50000;
constexpr std::uint16_t kAssets = 79;
constexpr std::int32_t kFonts = 28;
constexpr std::int32_t kInlineImageGroup = 121;
constexpr std::uint32_t kSegment = 1;
constexpr std::uint32_t kSegmentRomStart = 0x446E30u;
constexpr std::uint32_t kSegmentRomEnd = 0x447D00u;
constexpr std::int32_t kDirtyRects = 18;
constexpr std::int32_t kSong = 28;
constexpr std::int32_t kOpenCue = 165;
constexpr std::int32_t kMessages = 17;
// Bit 31 of the rule flags: set, a card asks for six picks instead of three and the footer uses
// its other hint.
constexpr std::uint32_t kSixPicks = 1u << 31;
// These two values share the players array with the controller numbers 0 to 3: 0xFE marks a place
// without a card, 0xFF one that has a card but no controller of its own.
constexpr std::uint8_t kNobody = 0xFE;
constexpr std::uint8_t kComputer = 0xFF;
// Footer.
constexpr std::int32_t kFooterY = 417;
constexpr std::int32_t kFooterFont = 8;
constexpr std::int32_t kHintX = 261;
constexpr std::int32_t kHintY = 425;
constexpr std::int32_t kHintWidth = 286;
constexpr std::int32_t kHintHeight = 20;
// Must stay equal to kHintX + kHintWidth (261 + 286 = 547), the right edge of the clipped hint
// area; otherwise the hint would appear in mid-window or start late.
constexpr std::int32_t kHintEntry = 547;

// OrderSel_Run resets all of this on entry, so a second visit starts with result 0, no picture and
// the footer text unscrolled.
struct Screen {
    GameScreen* screen = nullptr;
    UiDirtyRectList* list = nullptr;
    const UiBackgroundImage* picture = nullptr;
    // 1 when the picks were completed, 0 after a quit or when the screen could not be made; it
    // becomes OrderSel_Run's return value.
    std::int32_t result = 0;
    std::int32_t footerScroll = 0;
};
Screen sScreen;

// Gives the background a key in the dirty-rectangle list. Without a picture the address of sScreen
// stands in, so the key is never zero. The footer strip uses this key plus one, which still points
// inside the same object and so cannot equal another object's address.
std::uintptr_t PictureKey() {
    return sScreen.picture != nullptr ? reinterpret_cast<std::uintptr_t>(sScreen.picture)
                                      : reinterpret_cast<std::uintptr_t>(&sScreen);
}

// A missing record or missing rules count as no flags, which means three picks.
std::uint32_t RuleFlags(const OrderRecord* r) {
    return r != nullptr && r->rules != nullptr ? r->rules->flags : 0;
}

// The range test relies on the states from picking to waiting being consecutive in the
// enumeration. A card in one of them starts its closing with the full ORDER_OPEN_TIME, while one
// that is still opening keeps the timer it has reached.
void CloseCard(OrderCard* card) {
    if (card->state >= ORDER_CARD_PICKING && card->state <= ORDER_CARD_WAITING) {
        card->timer = ORDER_OPEN_TIME;
        card->state = ORDER_CARD_CLOSING;
    } else if (card->state == ORDER_CARD_OPENING) {
        card->state = ORDER_CARD_CLOSING;
    }
}

// Never returns null, so the result can go straight into snprintf's %s and the text calls.
const char* Text(std::int32_t index) {
    const char* text = Message_Get(kMessages, index);
    return text != nullptr ? text : "";
}

// ---- 6. Hand-over ---------------------------------------------------------------------------------

std::uint8_t PlayerNumber(const OrderCard* card) {
    // The card keeps the player as a signed byte, so 0xFF was stored as -1; the cast back to
    // unsigned is what lets the comparison with kComputer succeed. A computer's card reports the
    // controller that OrderSel_Init lent it.
    const auto player = static_cast<std::uint8_t>(card->player);
    return player == kComputer ? card->controller : player;
}

// Appends the picked members in pick order. count is shared by all calls for one side, so a second
// card continues where the first stopped. Picks of -1 and members with species 0 are skipped
// without leaving a gap, so fewer members than picksNeeded can arrive.
void CopyPicks(const OrderCard* card, BattleSide& side, std::int32_t& count) {
    for (std::int32_t k = 0; k < ORDER_MEMBERS; ++k) {
        const std::int32_t member = card->picks[k];
        if (member >= 0 && member < ORDER_MEMBERS && card->members[member].species != 0 &&
            count < BATTLE_SIDE_SLOTS) {
            *BattleSide_Slot(&side, count++) = card->members[member];
        }
    }
}

void CopyRest(const OrderCard* card, BattleSide& side, std::int32_t& count) {
    // Appends in team order what CopyPicks left out. Both functions must see the same picks array,
    // or a member would appear twice or not at all.
    for (std::int32_t m = 0; m < ORDER_MEMBERS; ++m) {
        bool picked = false;
        for (const std::int8_t pick : card->picks) {
            picked = picked || pick == m;
        }
        if (!picked && card->members[m].species != 0 && count < BATTLE_SIDE_SLOTS) {
            *BattleSide_Slot(&side, count++) = card->members[m];
        }
    }
}

// A recorded line-up holds three picks; a card that needs more takes its other members in team
// order after them, so that no member is picked twice.
void TakeRecordedPicks(OrderCard* card, const std::uint8_t* chosen) {
    // Builds the whole line-up aside and copies it at the end, so unneeded places hold -1 and no
    // older pick survives. With members 4, 1, 1 recorded and six picks needed, the repeated 1 is
    // dropped and the result is 4, 1, 0, 2, 3, 5; with three needed it is 4, 1, 0.
    std::int8_t picks[ORDER_MEMBERS];
    std::fill(std::begin(picks), std::end(picks), static_cast<std::int8_t>(-1));
    std::int32_t n = 0;
    bool used[ORDER_MEMBERS] = {};
    for (std::int32_t k = 0; k < 3 && n < card->picksNeeded; ++k) {
        // The recorded numbers are unsigned, so the upper bound alone keeps the index into used
        // within the array.
        if (chosen[k] < ORDER_MEMBERS && !used[chosen[k]]) {
            used[chosen[k]] = true;
            picks[n++] = static_cast<std::int8_t>(chosen[k]);
        }
    }
    for (std::int32_t m = 0; m < ORDER_MEMBERS && n < card->picksNeeded; ++m) {
        if (!used[m]) {
            used[m] = true;
            picks[n++] = static_cast<std::int8_t>(m);
        }
    }
    std::memcpy(card->picks, picks, sizeof picks);
}

} // namespace

extern "C" {

// ---- 2. Entry -----------------------------------------------------------------------------------

uint32_t OrderSel_Entry(uint32_t /*argument*/, void* pointer) {
    return static_cast<std::uint32_t>(OrderSel_Run(static_cast<OrderRecord*>(pointer)));
}

// The request must not be null, since OrderSel_SelectBackground reads it before anything is
// checked. Everything between Heap_PushTag and Heap_PopTag is set up and torn down here, on the
// failing path as well.
int32_t OrderSel_Run(OrderRecord* request) {
    OrderSelectState* state = &gOrderSelectState;
    sScreen = Screen{};
    Heap_PushTag(kTag);
    sScreen.screen = Screen_OpenWithBuffers(
        kDisplayListBytes + Game::Ask(&GameApplication::Enh_GetSummaryBarsHeapExtra, 0u), 1, 0, 2, 0, 2);
    Assets_Init(kAssets);
    sScreen.picture = static_cast<const UiBackgroundImage*>(Assets_GetEntry8(OrderSel_SelectBackground(request)));
    Text_Init(kFonts, 0);
    Image_LoadGroup(kInlineImageGroup);
    UiLib_LoadImageSet();
    OrderSel_LoadAssets();
    Segment_LoadRom(kSegment, kSegmentRomStart, kSegmentRomEnd, 0);
    // The list is created before the arena is shrunk, because shrinking cuts the arena to what is
    // in use. A missing arena leaves sScreen.list null, which the test below catches.
    if (Arena* arena = MainMenuDetail::FreeHeapArena(); arena != nullptr) {
        sScreen.list = UiLib_CreateDirtyRects(arena, 1, kDirtyRects);
        Arena_ShrinkToFit(arena);
    }
    if (sScreen.screen != nullptr && sScreen.list != nullptr) {
        OrderSel_Init(state, request);
        OrderSel_OpenAll(state);
        Screen_Activate(sScreen.screen);
        OrderSel_Loop(state);
        Game::Tell(&GameApplication::Enh_EndOrderSelect);
        Screen_ShowBlankFrames(3);
        // The hand-over runs before the tear-down, while the cards and the things they refer to
        // are still in place. After a quit the battle set-up is not written.
        if (sScreen.result == 1) {
            OrderSel_HandOver(state);
        }
    } else {
        // Without the screen, its buffers or the list no frame could be drawn: the players go back as
        // if one had quit.
        std::fprintf(stderr, "[order] no room for the order selection's screen\n");
        sScreen.result = 0;
    }
    Screen_Close();
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kTag);
    const std::int32_t result = sScreen.result;
    // The globals outlive the screen, so the pointers into its memory are dropped here.
    // footerScroll stays readable until the next entry.
    sScreen.list = nullptr;
    sScreen.picture = nullptr;
    gOrderSelectImages = OrderSelectImages{};
    return result;
}

int32_t OrderSel_SelectBackground(const OrderRecord* request) {
    return BattleRules_SelectBackground(request->rules, request->room, request->mode);
}

// ---- 3. Set-up --------------------------------------------------------------------------------------

int32_t OrderSel_AutoController(const uint8_t* players) {
    // Finds the lowest controller from 0 to 3 that none of the four places uses. For players 0,
    // 0xFE, 0xFF, 0xFE the answer is 1. When all four are taken it falls back to 0. The array must
    // hold four entries.
    for (std::int32_t c = 0; c < 4; ++c) {
        if (std::find(players, players + 4, c) == players + 4) {
            return c;
        }
    }
    return 0;
}

void OrderSel_Init(OrderSelectState* state, OrderRecord* request) {
    state->finished = 0;
    state->cancelled = 0;
    OrderColumn_Init(&state->column[0], 0);
    OrderColumn_Init(&state->column[1], 1);
    // Cards without a player are not initialised and may hold data from an earlier visit, which is
    // why the loops over the cards test active first.
    std::memset(state->active, 0, sizeof state->active);
    const BattleRules* rules = request->rules;
    const std::int32_t cap = rules != nullptr ? rules->levelSumCap : 0;
    const std::int32_t quit = request->isAcademy;
    const std::int32_t replay = request->fromTeamPair;
    const std::uint8_t* players = request->players;
    // With flagWord set there are up to four players: places 0 and 1 belong to the first column, 2
    // and 3 to the second. Otherwise there are two, and the second one's data sits at index 1
    // although the card is number 3.
    if (request->flagWord != 0) {
        const std::int32_t automatic = OrderSel_AutoController(players);
        for (std::int32_t p = 0; p < ORDER_CARDS; ++p) {
            if (players[p] == kNobody) {
                continue;
            }
            std::int32_t picks = 3;
            std::int32_t position = p;
            // A player without a partner picks for the whole side, in the side's outer place.
            if (p % 2 == 0 && players[p + 1] == kNobody) {
                picks = 6;
                position = p == 0 ? 0 : 3;
            }
            const std::int32_t controller = players[p] == kComputer ? automatic : players[p];
            OrderCard_Init(&state->card[p], static_cast<std::int8_t>(players[p]), position, controller, picks,
                           request->teams[p], &state->column[p / 2], 0, quit, cap, request->names[p], nullptr,
                           replay);
            state->active[p] = 1;
        }
    } else {
        void* pictures[2];
        for (std::int32_t s = 0; s < 2; ++s) {
            // Each side's picture is named by two consecutive round values: 0 and 1 for the first
            // side, 2 and 3 for the second.
            pictures[s] = Picture_Load(state->picture[s], request->roundValues[2 * s], request->roundValues[2 * s + 1]);
        }
        const std::int32_t picks = (RuleFlags(request) & kSixPicks) != 0 ? 6 : 3;
        OrderCard_Init(&state->card[0], static_cast<std::int8_t>(players[0]), 0, 0, picks, request->teams[0],
                       &state->column[0], 1, quit, cap, request->names[0], pictures[0], replay);
        OrderCard_Init(&state->card[3], static_cast<std::int8_t>(players[1]), 3, 1, picks, request->teams[1],
                       &state->column[1], 1, quit, cap, request->names[1], pictures[1], replay);
        state->active[0] = 1;
        state->active[3] = 1;
    }
    // OrderSel_DrawFrame and OrderSel_HandOver read the request from here, so it has to stay valid
    // until OrderSel_Run returns.
    state->request = request;
}

// Only closed or closing cards are turned to opening; a card in another state keeps it. The cue
// sounds once for the whole screen, not once for a card.
void OrderSel_OpenAll(OrderSelectState* state) {
    for (std::int32_t p = 0; p < ORDER_CARDS; ++p) {
        OrderCard& card = state->card[p];
        if (state->active[p] != 0 && (card.state == ORDER_CARD_CLOSED || card.state == ORDER_CARD_CLOSING)) {
            card.state = ORDER_CARD_OPENING;
        }
    }
    Sound_PlayCue(kOpenCue);
    OrderColumn_Open(&state->column[0]);
    OrderColumn_Open(&state->column[1]);
}

// ---- 4. Loop and update ----------------------------------------------------------------------------

void OrderSel_Loop(OrderSelectState* state) {
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(3);
    Sound_PlayMusic(kSong);
    // Phase 0 waits for the fade-in, 1 for the cards to be done, 2 for the fade-out. Cards are
    // updated in all three, so a quit during the fade-in is remembered in cancelled and acted on
    // in phase 1.
    std::int32_t phase = 0;
    UiDirtyRectList* list = sScreen.list;
    for (;;) {
        Pad_Update();
        UiLib_CaptureScreen(1);
        // The order matters: the frame is begun, the background and then OrderSel_Update's parts
        // are given the list, and only the resolved list can tell OrderSel_DrawFrame what to
        // repaint.
        UiLib_BeginDirtyFrame(list);
        UiLib_AddDirtyRect(list, PictureKey(), 0, 0, 0, 640, 480);
        // The strip reaches the bottom of the screen (417 + 63 = 480) and has its own key, apart
        // from the full picture's.
        UiLib_AddDirtyRect(list, PictureKey() + 1, 1, 0, kFooterY, 560, 63);
        OrderSel_Update(state, list);
        UiLib_ResolveDirtyRects(list);
        OrderSel_DrawFrame(state, list);
        if (phase == 0) {
            if (Screen_GetFadeState() == SCREEN_FADE_CLEAR) {
                phase = 1;
            }
        } else if (phase == 1) {
            // The value is negative for a quit and positive for a completed choice. The result is
            // fixed here, but the loop goes on drawing until the fade has covered the screen.
            const std::int32_t r = OrderSel_CheckFinished(state);
            if (r != 0) {
                Screen_StartFadeOut(5);
                if (r < 0) {
                    Sound_FadeOutAllScaled(5);
                    sScreen.result = 0;
                } else {
                    sScreen.result = 1;
                }
                phase = 2;
            }
        } else if (Screen_GetFadeState() == SCREEN_FADE_COVERED) {
            break;
        }
    }
}

void OrderSel_Update(OrderSelectState* state, UiDirtyRectList* list) {
    // finished was set at the end of an earlier update, so the waiting cards are drawn once more
    // before they start to close. This runs again in every later frame.
    if (state->finished != 0) {
        OrderSel_CloseAll(state);
    }
    // One player's quit closes every active card, and it is taken only once. If a quit comes after
    // finished was set, cancelled still decides the result in OrderSel_CheckFinished.
    if (state->cancelled == 0) {
        for (std::int32_t p = 0; p < ORDER_CARDS; ++p) {
            if (state->active[p] != 0 && state->card[p].quitRequest != 0) {
                state->cancelled = 1;
            }
        }
        if (state->cancelled != 0) {
            for (std::int32_t p = 0; p < ORDER_CARDS; ++p) {
                if (state->active[p] != 0) {
                    CloseCard(&state->card[p]);
                }
            }
        }
    }
    for (std::int32_t p = 0; p < ORDER_CARDS; ++p) {
        if (state->active[p] != 0) {
            OrderCard_Update(&state->card[p], list);
        }
    }
    // Tested after the cards have been updated. Waiting alone is not enough: each active card must
    // also have its prompt open. The finished test below makes the music stop once, not in each
    // frame.
    bool allWaiting = true;
    for (std::int32_t p = 0; p < ORDER_CARDS; ++p) {
        const OrderCard& card = state->card[p];
        if (state->active[p] != 0 &&
            (card.state != ORDER_CARD_WAITING || card.prompt.state != ORDER_PROMPT_OPEN)) {
            allWaiting = false;
        }
    }
    if (allWaiting && state->finished == 0) {
        Sound_StopMusic(16);
        state->finished = 1;
    }
    OrderColumn_Update(&state->column[0], list);
    OrderColumn_Update(&state->column[1], list);
}

void OrderSel_CloseAll(OrderSelectState* state) {
    for (std::int32_t p = 0; p < ORDER_CARDS; ++p) {
        if (state->active[p] != 0) {
            CloseCard(&state->card[p]);
        }
    }
    OrderColumn_Close(&state->column[0]);
    OrderColumn_Close(&state->column[1]);
}

// Returns 0 while an active card is still short of done, so the closing always plays out before
// the screen fades.
int32_t OrderSel_CheckFinished(const OrderSelectState* state) {
    for (std::int32_t p = 0; p < ORDER_CARDS; ++p) {
        if (state->active[p] != 0 && state->card[p].state != ORDER_CARD_DONE) {
            return 0;
        }
    }
    return state->cancelled != 0 ? -1 : 1;
}

// ---- 5. Drawing the frame and the footer ---------------------------------------------------------------

void OrderSel_DrawFrame(OrderSelectState* state, UiDirtyRectList* list) {
    Screen_BeginFrame();
    // Either branch repaints the picture beneath the footer, which is needed because the hint
    // moves in each frame and would otherwise smear over its last position. The cards are drawn
    // after the background.
    if (UiLib_IsDirty(list, PictureKey()) != 0) {
        UiLib_DrawBackgroundRect(sScreen.picture, 0, 0, 640, 480);
    } else {
        UiLib_DrawBackgroundRect(sScreen.picture, 0, kFooterY, 560, 63);
    }
    const OrderRecord* request = state->request;
    OrderSel_DrawFooter((RuleFlags(request) & kSixPicks) != 0 ? 1 : 0, request != nullptr ? request->isAcademy : 0);
    OrderSel_Draw(state, list);
    Game::Tell(&GameApplication::Enh_OnOrderSelect);
    Screen_EndFrame();
}

void OrderSel_Draw(OrderSelectState* state, UiDirtyRectList* list) {
    for (std::int32_t p = 0; p < ORDER_CARDS; ++p) {
        if (state->active[p] != 0) {
            OrderCard_Draw(&state->card[p], list);
        }
    }
    OrderColumn_Draw(&state->column[0], list);
    OrderColumn_Draw(&state->column[1], list);
}

// Moves the hint two pixels for each drawn frame, so its speed follows the frame rate.
void OrderSel_DrawFooter(int32_t sixPicks, int32_t quit) {
    using namespace Game::UiLib;
    char hint[512];
    std::snprintf(hint, sizeof hint, "%s%s", Text(sixPicks != 0 ? 1 : 0), quit != 0 ? Text(9) : "");
    sScreen.footerScroll += 2;
    const std::int32_t w = TextMeasure(kFooterFont, 1, hint);
    // A hint shown once must cross the whole area and its own length: at w = 400 it wraps after
    // 686, where it starts at 547 - 686 = -139 and ends at 261, just out of sight. The doubled
    // hint wraps after 400, when the second copy stands exactly where the first began, so no jump
    // shows.
    const std::int32_t wrap = sixPicks != 0 ? w + kHintWidth : w;
    if (sScreen.footerScroll > wrap) {
        sScreen.footerScroll -= wrap;
    }
    UiLib_DrawWindow(38, kFooterY, 219, 36, 1.0f);
    UiLib_DrawWindow(253, kFooterY, 302, 36, 1.0f);
    DrawTintedImage(gOrderSelectImages.footerButtons[0], 54, 423, 255, 255, 255, 1.0f);
    DrawTintedImage(gOrderSelectImages.footerButtons[1], 146, 423, 255, 255, 255, 1.0f);
    TextBegin();
    TextFont(kFooterFont, 1);
    TextColor(255, 255, 255, 255);
    // These labels lie left of the hint area and must be printed before the scissor is set, or
    // they would be clipped away.
    TextPrint(80, kHintY, 0, Text(2));
    TextPrint(172, kHintY, 0, Text(3));
    UiLib_SetScissorClamped(kHintX, kHintY, kHintWidth, kHintHeight);
    if (sixPicks != 0) {
        // Once, entering from the window's right edge.
        TextPrint(kHintEntry - sScreen.footerScroll, kHintY, 0, hint);
    } else {
        // Two copies back to back.
        TextPrint(kHintX - sScreen.footerScroll, kHintY, 0, hint);
        // The second copy fills the area behind the first; that works without a gap only for a
        // hint at least kHintWidth wide.
        TextPrint(kHintX - sScreen.footerScroll + w, kHintY, 0, hint);
    }
    TextEnd();
    // The cards and columns are drawn after the footer and would be cut to the hint area if the
    // scissor stayed.
    UiLib_ResetScissor();
}

int32_t OrderSel_GetFooterScroll(void) {
    return sScreen.footerScroll;
}

// ---- 6. Hand-over -------------------------------------------------------------------------------------

void OrderSel_HandOver(OrderSelectState* state) {
    // Fills each side in a fixed order: first card's picks, second card's picks, then the unpicked
    // members of both. Two full teams of six with three picks each give splitIndex 3, memberCount
    // 6 and rosterCount 12, if the side has that many slots.
    OrderRecord* request = state->request;
    BattleSetup* setup = request->setup;
    TeamPairRecord* record = request->teamPair;
    const bool replay = request->fromTeamPair != 0;
    if (setup == nullptr) {
        return;
    }
    if (!replay) {
        // Seeding comes before the side loop because CpuOrder_Choose is called inside it. A replay
        // does neither and takes its picks from the record instead, which must happen before
        // CopyPicks reads them.
        CpuOrder_Seed(setup, request->rules);
    } else if (record != nullptr) {
        for (std::int32_t s = 0; s < 2; ++s) {
            if (OrderCard* first = state->column[s].card[0]; first != nullptr) {
                TakeRecordedPicks(first, record->sides[s].chosen);
            }
        }
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        OrderColumn& column = state->column[s];
        BattleSide& side = setup->sides[s];
        std::int32_t count = 0;
        // Counts the cards of the side, so it ends as 1 or 2, or as 0 for a column without cards.
        side.controlMode = 0;
        side.inPlay = 0;
        const std::int16_t firstOwner = column.token[0].owner;
        for (std::int32_t c = 0; c < 2; ++c) {
            const OrderCard* card = column.card[c];
            if (card == nullptr) {
                continue;
            }
            ++side.controlMode;
            side.ports[c] = PlayerNumber(card);
            if (c == 0) {
                // Only the first card's first three picks go to the record, and never during a
                // replay, when the record is the source.
                if (!replay && record != nullptr) {
                    TeamPair_SetChoice(record, s, card->picks[0], card->picks[1], card->picks[2]);
                }
                // The name runs over the 8 identity bytes into the 4 after them.
                std::memcpy(side.identity, card->name, 12);
            }
            // Must be read before CopyPicks raises count: inPlay is the slot of this card's first
            // pick. If the first token belongs to the second card and the first card gave three
            // members, it becomes 3; with no match it stays 0.
            if (firstOwner == card->controller) {
                side.inPlay = static_cast<std::uint8_t>(count);
            }
            CopyPicks(card, side, count);
            if (c == 0) {
                side.splitIndex = static_cast<std::uint8_t>(count);
            }
        }
        side.memberCount = static_cast<std::uint8_t>(count);
        side.membersAble = static_cast<std::uint8_t>(count);
        // Runs after both cards' picks are in, so that the slots below memberCount hold picked
        // members only.
        for (const OrderCard* card : column.card) {
            if (card != nullptr) {
                CopyRest(card, side, count);
            }
        }
        side.rosterCount = static_cast<std::uint8_t>(count);
        // The set-up may still hold members from before; species 0 marks the remaining slots as
        // empty.
        for (std::int32_t m = count; m < BATTLE_SIDE_SLOTS; ++m) {
            BattleSide_Slot(&side, m)->species = 0;
        }
        if (!replay) {
            CpuOrder_Choose(s);
        }
    }
    if (!replay && record != nullptr) {
        TeamPair_FromOrder(record, request);
    }
}

} // extern "C"

// Stops the build if the layout changes, since the 12-byte copy in OrderSel_HandOver would then
// overwrite some other field.
static_assert(offsetof(BattleSide, reserved1172) == offsetof(BattleSide, identity) + 8,
              "a side's 12-byte name runs over the identity into the bytes after it");
