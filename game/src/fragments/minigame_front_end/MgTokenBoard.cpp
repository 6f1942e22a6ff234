// The series' token board. Sections: 1. data and small helpers; 2. set-up and freeing; 3. slots and
// arrangements; 4. picks and the roulette; 5. give and steal; 6. the frame update; 7. drawing; 8. the
// flying tokens' pool.

#include "game/fragments/minigame_front_end/MgTokenBoard.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/TexturedRects.h"

#include "../minigame_library/MgDrawWords.h"
#include "FrontEndPanels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

// ---- 1. data and small helpers ----------------------------------------------------------------------

uint32_t gMgTokenBoardPanelList;
// Seven picture numbers of the token group. The filled slots on a panel step through them, and
// entry 5 doubles as the still picture for empty goal slots and for slots marked as a gain.
int32_t gMgTokenImageCycle[7];
Vec3f gMgTokenBoardHomePlaces[MG_PLAYERS];
Vec3f gMgTokenBoardRankingPlaces[MG_PLAYERS];
uint32_t gMgTokenModelList;
// The cycle for the flying tokens, which move on one entry per frame; the panel slots hold each of
// their pictures for two.
int32_t gMgTokenModelCycle[7];

namespace {

using namespace MgPanels;

constexpr float kPanelScale = 0.7f;
// Counted by the board's counter, which keeps running while panels move, so a pause set together
// with an arrangement has partly elapsed by the time the panels rest.
constexpr std::int32_t kPauseFrames = 41;
// Slot i has its left edge at 43 + 27 * i in panel pixels, so slot 2 starts at 97. With a size of
// 24 this leaves 3 pixels between neighbours.
constexpr std::int32_t kSlotStep = 27, kSlotLeft = 43, kSlotTop = 6, kSlotSize = 24;
// The panel's half width, and the centre of a slot from its left edge.
constexpr float kHalfWidth = 160.0f, kSlotCentre = 12.0f;
constexpr std::int32_t kEffectFlight = 52750, kEffectLanded = 53004, kEffectPop = 53014;
constexpr float kPointerX = -123.0f, kPointerY = -2.0f;
constexpr std::int32_t kOneTexel = 1024;

// The first member is the packed colour handed to the panel's box; r, g and b tint the end piece
// that DrawPanel draws behind the count.
struct PlayerColours {
    std::uint32_t frame;
    std::uint8_t r, g, b;
};
constexpr PlayerColours kColours[MG_PLAYERS] = {
    {0xC8D2FFFFu, 50, 50, 90}, {0xC3FFC3FFu, 50, 70, 50}, {0xFFCDCDFFu, 90, 50, 50}, {0xFFF5A5FFu, 90, 60, 40}};

// The tinting mode takes its colour from the environment colour, so it is put together with one.
// The plain mode below has to be put again before pictures that should keep their own colours.
constexpr std::uint64_t kTintCombine0 = MgDraw::kSetCombine | 0x50FFFFu;
constexpr std::uint64_t kTintCombine1 = 0xFFFFF238u;
constexpr std::uint64_t kPlainCombine0 = MgDraw::kSetCombine | 0xFFFFFFu;
constexpr std::uint64_t kPlainCombine1 = 0xFFFCF238u;

// A reference into the session itself: writing through it changes the series score. The index is
// not checked, so p must be 0 to MG_PLAYERS - 1.
MgScore& Score(const MgTokenBoard& board, std::int32_t p) {
    return board.session->entries[p];
}

std::int32_t Tokens(const MgTokenBoard& board, std::int32_t p) {
    return Score(board, p).tokens;
}

bool IsWinner(const MgTokenBoard& board, std::int32_t p) {
    return (Score(board, p).flags & MG_FLAG_LEADER) != 0;
}

// With several winners the lowest player number counts, and -1 means there is none. The steal
// depends on this choice for its limit, its target and its credit.
std::int32_t FirstWinner(const MgTokenBoard& board) {
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        if (IsWinner(board, p)) {
            return p;
        }
    }
    return -1;
}

// The user pointer is the panel that CreatePanels passed to MgRtt_Spawn; null when the object
// carries no extra data.
MgTokenPanel* PanelOf(const MgObj* obj) {
    const auto* extra = static_cast<const MgRttExtra*>(obj->extra);
    return extra != nullptr ? static_cast<MgTokenPanel*>(extra->user) : nullptr;
}

// The board whose token pool this is.
MgTokenBoard* BoardOf(MgTokenPool* pool) {
    // Steps back from the member to the structure around it, so it holds only for a pool that is
    // the tokenPool member of an MgTokenBoard. AddToken and StealTokenUpdate rely on it and must
    // not be used with a pool that stands alone.
    return reinterpret_cast<MgTokenBoard*>(reinterpret_cast<std::uint8_t*>(pool) - offsetof(MgTokenBoard, tokenPool));
}

// Each panel object in list order with its panel.
template <typename Visit>
void ForEachPanel(MgTokenBoard& board, Visit visit) {
    // k is the place among the panels in the list, not the player number; objects without a panel
    // do not advance it. A visitor that needs the player reads panel.player.
    std::int32_t k = 0;
    for (MgObj* obj = board.panelPool.pool.head; obj != nullptr; obj = obj->next) {
        if (MgTokenPanel* panel = PanelOf(obj)) {
            visit(obj, *panel, k++);
        }
    }
}

// Where a token in slot i of the panel sits, in the scene.
float SlotX(const MgObj* panel, std::int32_t slotLeft) {
    // Turns a left edge in panel pixels into the slot's centre, measured from the panel's middle,
    // then scales and shifts it. Slot 0 on a panel at x 0 with scale 0.7 gives (43 - 160 + 12) *
    // 0.7 = -73.5.
    return (static_cast<float>(slotLeft) - kHalfWidth + kSlotCentre) * panel->node.scale.x + panel->node.position.x;
}

void PointAt(MgObj* panel) {
    MgPointer_PointAt(panel, 1, kPointerX, kPointerY, 0.0f);
}

// One frame more than a stolen token's flight time. A launch aims at a slot worked out from the
// current count, so the token before it needs time to land and be counted, or both would aim at
// the same slot.
std::int32_t LaunchDelay() {
    return AtFrameRate(20) + 1;
}

} // namespace

extern "C" {

// ---- 2. set-up and freeing ----------------------------------------------------------------------------

void MgTokenBoard_Init(MgTokenBoard* board, MgSession* session) {
    board->idle = 1;
    // The session has to be in place before CreatePanels, which reads scores, goal and the humans
    // bits through it, and the panel model has to be built before it is attached there.
    board->session = session;
    board->mode = MG_TOKEN_IDLE;
    board->counter = 0;
    board->selected = MG_TOKEN_NOBODY;
    MgBox_LoadImages();
    MgTokenBoard_LoadImages();
    MgTokenBoard_BuildModel(board);
    MgTokenBoard_CreatePanels(board);
}

void MgTokenBoard_LoadImages(void) {
    for (std::int32_t group :
         {MG_TOKEN_BADGE_GROUP, MG_TOKEN_GROUP, MG_TOKEN_TOP_GROUP, MG_TOKEN_END_GROUP, MG_TOKEN_COUNT_GROUP}) {
        Image_LoadGroup(group);
    }
}

void MgTokenBoard_BuildModel(MgTokenBoard* board) {
    board->panelModel = MgScene_BuildList(gMgTokenBoardPanelList);
}

void MgTokenBoard_InitPanel(MgTokenBoard* board, int32_t player) {
    MgTokenPanel& panel = board->panels[player];
    panel.player = static_cast<std::uint8_t>(player);
    // Points into the session, so the panel draws the live count and flags, and the session must
    // outlive the panels.
    panel.score = &board->session->entries[player];
    // The player's bit in humans picks between two runs of pictures: player 3 gets 3 + 2 = 5 with
    // the bit clear and 9 with it set.
    panel.badge = player + 2 + (((board->session->humans >> player) & 1) != 0 ? 4 : 0);
    panel.frames = 0;
    // Drops just the roulette mark; other bits in flags keep their values.
    panel.flags = static_cast<std::uint8_t>(panel.flags & ~MG_TOKEN_PANEL_MARKED);
    const PlayerColours& c = kColours[player];
    panel.r = c.r;
    panel.g = c.g;
    panel.b = c.b;
    panel.a = 255;
    MgBox_Set(&panel.frame, MG_TOKEN_PANEL_WIDTH, MG_TOKEN_PANEL_HEIGHT, c.frame);
    MgTokenBoard_RefreshSlots(board, player);
}

void MgTokenBoard_CreatePanels(MgTokenBoard* board) {
    MgRtt_InitPool(&board->panelPool, MG_PLAYERS);
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        MgTokenBoard_InitPanel(board, p);
        MgObj* obj = MgRtt_Spawn(&board->panelPool, &MgTokenBoard_UpdatePanelObject, MG_SPRITE_SEGMENT_TEXTURE,
                                 MG_TOKEN_PANEL_WIDTH, MG_TOKEN_PANEL_HEIGHT, &MgTokenBoard_DrawPanel,
                                 &board->panels[p]);
        // Without an object the panel's data stays valid but nothing shows it. GetPanel then
        // returns null for this player, which its callers test for.
        if (obj == nullptr) {
            continue;
        }
        AttachModel(obj, board->panelModel);
        obj->node.scale = Vec3f{kPanelScale, kPanelScale, kPanelScale};
        obj->node.position = gMgTokenBoardHomePlaces[p];
        InitTween(&board->panels[p].tween, obj);
        // Panels start hidden; MgTokenBoard_Reset shows them.
        SetShown(obj, false);
    }
    MgTokenPool_InitMain(&board->tokenPool, MG_TOKEN_FLIGHTS);
}

void MgTokenBoard_Free(MgTokenBoard* board) {
    MgObj_FreeAll(&board->panelPool.pool);
    MgPointer_Hide();
}

void MgTokenBoard_Reset(MgTokenBoard* board) {
    board->mode = MG_TOKEN_IDLE;
    ForEachPanel(*board, [](MgObj* obj, MgTokenPanel&, std::int32_t) { SetShown(obj, true); });
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        // Rebuilding the slots also removes gain and loss marks left from an earlier preview.
        MgTokenBoard_RefreshSlots(board, p);
    }
    MgPointer_Hide();
    MgPointer_Show();
    MgPointer_SetMode(0);
    MgPointer_StopClock();
}

void MgTokenBoard_HidePanels(MgTokenBoard* board) {
    ForEachPanel(*board, [](MgObj* obj, MgTokenPanel&, std::int32_t) { SetShown(obj, false); });
}

// ---- 3. slots and arrangements -------------------------------------------------------------------------

void MgTokenBoard_RefreshSlots(MgTokenBoard* board, int32_t player) {
    // Rebuilds each slot from the score and the goal. With 3 tokens and a goal of 5, slots 0 to 2
    // get both bits, slots 3 and 4 the goal bit alone, and later slots nothing. The state is
    // assigned, not merged, so gain and loss marks vanish; call this after any change to a
    // player's tokens.
    MgTokenPanel& panel = board->panels[player];
    const std::int32_t tokens = Tokens(*board, player);
    for (std::int32_t i = 0; i < MG_TOKEN_SLOTS; ++i) {
        MgTokenSlot& slot = panel.slots[i];
        slot.state = static_cast<std::uint8_t>((tokens > i ? MG_TOKEN_SLOT_FILLED : 0) |
                                               (board->session->goal > i ? MG_TOKEN_SLOT_GOAL : 0));
        slot.r = slot.g = slot.b = slot.a = 255;
    }
}

} // extern "C"

namespace {

// The slots from..to - 1 within the goal get the bits.
void MarkSlots(MgTokenBoard& board, std::int32_t player, std::int32_t from, std::int32_t to, std::uint8_t bits) {
    MgTokenPanel& panel = board.panels[player];
    // Restarts the panel's animation clock, so that a gain's pulse begins at its faintest point.
    panel.frames = 0;
    // Both ends are clipped to real slots within the goal. With 4 tokens and a goal of 5, a gain
    // of 3 asks for slots 4 to 6 and marks slot 4; with 1 token, a loss of 3 asks from -2 and
    // marks slot 0.
    const std::int32_t last = std::min({to, board.session->goal, MG_TOKEN_SLOTS});
    for (std::int32_t i = std::max(from, 0); i < last; ++i) {
        panel.slots[i].state |= bits;
    }
}

void ArrangeRankingOver(MgTokenBoard& board, std::int32_t base) {
    ForEachPanel(board, [base](MgObj* obj, MgTokenPanel& panel, std::int32_t k) {
        // Each panel in the list takes 5 frames longer than the one before, so they arrive one
        // after another: 10, 15, 20 and 25 frames for a base of 10. The place follows the list
        // order as well, not the token count.
        const std::int32_t frames = base + 5 * k;
        MoveTo(&panel.tween, obj, frames, MG_TWEEN_SOUND_HALF | MG_TWEEN_SOUND_END,
               gMgTokenBoardRankingPlaces[k % MG_PLAYERS]);
        RotateTo(&panel.tween, obj, frames, MG_TWEEN_SOUND_SPIN, 0.0f, 0.0f, 0.0f);
        ScaleTo(&panel.tween, obj, frames, 0, kPanelScale);
    });
}

std::int32_t MostTokens(const MgTokenBoard& board) {
    std::int32_t most = Tokens(board, 0);
    for (std::int32_t p = 1; p < MG_PLAYERS; ++p) {
        most = std::max(most, Tokens(board, p));
    }
    return most;
}

// The panels of the players with that many tokens marked (the others' marks cleared when asked), the
// first of them selected; how many there are.
std::int32_t MarkPlayersWith(MgTokenBoard& board, std::int32_t tokens, bool clearOthers) {
    // Stays at nobody if no player matches. Both picks pass a count taken from one of the players,
    // so for them at least one does.
    board.selected = MG_TOKEN_NOBODY;
    std::int32_t n = 0;
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        std::uint8_t& flags = board.panels[p].flags;
        if (Tokens(board, p) != tokens) {
            if (clearOthers) {
                flags = static_cast<std::uint8_t>(flags & ~MG_TOKEN_PANEL_MARKED);
            }
            continue;
        }
        flags |= MG_TOKEN_PANEL_MARKED;
        if (n++ == 0) {
            board.selected = static_cast<std::uint8_t>(p);
        }
    }
    return n;
}

// One frame of a flying token: true while it moves, its sound following it on the screen.
bool Fly(MgObj* token, MgTokenRecord& record) {
    // The tween is advanced before the test, so the frame in which it arrives already returns
    // false and the caller can land the token at once.
    Update(&record.tween, token);
    if ((record.tween.flags & MG_TWEEN_MOVING) == 0) {
        return false;
    }
    std::int8_t screen[2];
    ScreenBytes(token, screen);
    Sound_PlayEffectAt(kEffectFlight, record.value, screen);
    return true;
}

void Land(MgObj* token, MgTokenRecord& record) {
    // Gives the token back to its pool, which the give and steal steps watch to see when the last
    // one is down. Do this last in an update: the record goes with the token and may be reused by
    // the next spawn.
    MgObj_Free(&record.owner->pool, token);
    Sound_PlayEffect(kEffectLanded);
}

void SendHome(MgObj* obj, MgTokenPanel& panel, std::int32_t k) {
    // Even places in the list take 10 frames and turn one way, odd places take 15 and turn the
    // other, so neighbours spin in opposite directions.
    const std::int32_t frames = k % 2 == 0 ? 10 : 15;
    MoveTo(&panel.tween, obj, frames, MG_TWEEN_SOUND_FRACTION, gMgTokenBoardHomePlaces[k % MG_PLAYERS]);
    RotateTo(&panel.tween, obj, frames, 0, 0.0f, k % 2 == 0 ? 360.0f : -360.0f, 0.0f);
}

} // namespace

extern "C" {

// A preview: the slots after the player's last token pulse, but the score is untouched. The filled
// bit is needed because DrawSlot skips the token picture without it.
void MgTokenBoard_MarkGain(MgTokenBoard* board, int32_t player, int32_t n) {
    const std::int32_t tokens = Tokens(*board, player);
    MarkSlots(*board, player, tokens, tokens + n, MG_TOKEN_SLOT_FILLED | MG_TOKEN_SLOT_GAIN);
}

// The matching preview for a loss: the last n filled slots turn dark while the score stays as it
// is.
void MgTokenBoard_MarkLoss(MgTokenBoard* board, int32_t player, int32_t n) {
    const std::int32_t tokens = Tokens(*board, player);
    MarkSlots(*board, player, tokens - n, tokens, MG_TOKEN_SLOT_FILLED | MG_TOKEN_SLOT_LOSS);
}

void MgTokenBoard_ArrangeHome(MgTokenBoard* board) {
    ForEachPanel(*board, SendHome);
}

void MgTokenBoard_ArrangeRanking(MgTokenBoard* board) {
    ArrangeRankingOver(*board, 10);
}

void MgTokenBoard_ArrangeRankingFast(MgTokenBoard* board) {
    ArrangeRankingOver(*board, 5);
}

void MgTokenBoard_ShowRanking(MgTokenBoard* board) {
    MgTokenBoard_ArrangeRankingFast(board);
}

void MgTokenBoard_ArrangeGoal(MgTokenBoard* board) {
    const std::int32_t goal = board->session->goal;
    ForEachPanel(*board, [board, goal](MgObj* obj, MgTokenPanel& panel, std::int32_t k) {
        // Players at or above the goal move to x 0, y 90 and keep their own depth; the others go
        // home with the usual spin.
        if (Tokens(*board, panel.player) < goal) {
            SendHome(obj, panel, k);
        } else {
            MoveTo(&panel.tween, obj, 20, MG_TWEEN_SOUND_END, Vec3f{0.0f, 90.0f, obj->node.position.z});
        }
    });
}

void MgTokenBoard_PopGoalPanels(MgTokenBoard* board) {
    bool moved = false;
    ForEachPanel(*board, [board, &moved](MgObj* obj, MgTokenPanel& panel, std::int32_t) {
        // Goes by the score's flag, not by comparing tokens with the goal as ArrangeGoal does.
        if ((Score(*board, panel.player).flags & MG_SCORE_GOAL_REACHED) != 0) {
            const Vec3f at = obj->node.position;
            // Relative to where the panel is now, so a second call moves it a further 20 forward.
            MoveTo(&panel.tween, obj, 10, MG_TWEEN_SOUND_HALF, Vec3f{at.x, at.y, at.z + 20.0f});
            moved = true;
        }
    });
    // One sound however many panels move, and none when no panel does.
    if (moved) {
        Sound_PlayEffect(kEffectPop);
    }
}

void MgTokenBoard_RaiseAll(MgTokenBoard* board) {
    ForEachPanel(*board, [](MgObj* obj, MgTokenPanel& panel, std::int32_t) {
        const Vec3f at = obj->node.position;
        // Also relative: calling this twice, each time with the panels at rest, lifts them by 240.
        MoveTo(&panel.tween, obj, 30, MG_TWEEN_SOUND_HALF | MG_TWEEN_SOUND_FRACTION, Vec3f{at.x, at.y + 120.0f, at.z});
    });
}

// ---- 4. picks and the roulette -------------------------------------------------------------------------

int32_t MgTokenBoard_PickTop(MgTokenBoard* board) {
    MgTokenBoard_ArrangeRankingFast(board);
    // A single leader needs no roulette, so the mode goes straight to the pause. Otherwise the
    // marked panels are the ones the pointer hops between, and the return value of 1 tells the
    // caller that there is a tie.
    const std::int32_t leaders = MarkPlayersWith(*board, MostTokens(*board), false);
    board->mode = leaders == 1 ? MG_TOKEN_PAUSE : MG_TOKEN_ROULETTE;
    board->counter = 0;
    board->hops = 0;
    // Between 8 and 16, which sets how long the roulette runs.
    board->hopLimit = static_cast<std::int32_t>(Random_Next() % 9 + 8);
    return leaders > 1 ? 1 : 0;
}

void MgTokenBoard_PickBottom(MgTokenBoard* board) {
    MgTokenBoard_ArrangeRanking(board);
    std::int32_t fewest = Tokens(*board, 0);
    for (std::int32_t p = 1; p < MG_PLAYERS; ++p) {
        fewest = std::min(fewest, Tokens(*board, p));
    }
    const std::int32_t last = MarkPlayersWith(*board, fewest, true);
    board->mode = MG_TOKEN_ROULETTE;
    board->counter = 0;
    board->hops = 0;
    // The value 60 lies above the highest limit drawn below, 12, so RouletteStep finds its end
    // condition met without making a hop. The pointer is therefore placed here.
    if (last == 1) {
        // Nobody to choose among: the pointer goes there and the roulette ends on its first step.
        board->hops = 60;
        if (MgObj* panel = MgTokenBoard_GetPanel(board, board->selected)) {
            PointAt(panel);
        }
    }
    board->hopLimit = static_cast<std::int32_t>(Random_Next() % 9 + 4);
}

// Makes a hop when enough frames have passed. The wait grows with the number of hops made: after
// hop 3 the next comes 4 frames later, so the roulette slows down until hops passes hopLimit. The
// player selected then is the result.
void MgTokenBoard_RouletteStep(MgTokenBoard* board) {
    if (board->counter > board->hops) {
        const std::uint8_t from = board->selected;
        // Looks for the next marked player after the current one, wrapping round. With players 0
        // and 2 marked and 2 selected, step 1 tries 3 and step 2 finds 0. The last step returns to
        // the start, so a lone marked player stays selected.
        for (std::int32_t step = 1; from < MG_PLAYERS && step <= MG_PLAYERS; ++step) {
            const std::int32_t p = (from + step) % MG_PLAYERS;
            if ((board->panels[p].flags & MG_TOKEN_PANEL_MARKED) != 0) {
                board->selected = static_cast<std::uint8_t>(p);
                break;
            }
        }
        board->counter = 0;
        board->hops += 1;
        if (MgObj* panel = MgTokenBoard_GetPanel(board, board->selected)) {
            PointAt(panel);
        }
        // If the pointer had nowhere else to go, hops jumps to the limit so that one more step
        // finishes the roulette instead of repeating silent hops on the same panel.
        if (board->selected != from || board->hops > board->hopLimit) {
            Sound_PlayEffect(kEffectCursor);
        } else {
            board->hops = board->hopLimit;
        }
    }
    // Checked in the same call as the last hop. The counter restarts, so the pause after a
    // roulette runs its full length.
    if (board->hopLimit < board->hops) {
        board->mode = MG_TOKEN_PAUSE;
        board->counter = 0;
        MgPointer_StartClock();
        Sound_PlayEffect(kEffectConfirm);
    }
}

// ---- 5. give and steal ---------------------------------------------------------------------------------

void MgTokenBoard_StartGive(MgTokenBoard* board) {
    board->mode = MG_TOKEN_GIVE;
    board->counter = 0;
    // The number of rounds of tokens still to launch. The give counts this down to 0, while the
    // steal counts the same field up to the stake.
    board->tokenCount = board->session->round[1];
    MgTokenBoard_ArrangeRankingFast(board);
}

void MgTokenBoard_LaunchGiveTokens(MgTokenBoard* board) {
    for (std::int32_t j = 0; j < MG_PLAYERS; ++j) {
        // Each round sends one token to every winner still below the goal. Winners already there
        // are passed over, though the round still counts.
        if (!IsWinner(*board, j) || Tokens(*board, j) >= board->session->goal) {
            continue;
        }
        MgObj* panel = MgTokenBoard_GetPanel(board, j);
        // The player number travels in the record's value, where AddToken reads it on landing.
        MgObj* token = MgTokenPool_Spawn(&board->tokenPool, &MgTokenBoard_GiveTokenUpdate, j);
        if (panel == nullptr || token == nullptr) {
            continue;
        }
        MgTokenRecord* record = MgTokenPool_Record(token);
        const Vec3f at = panel->node.position;
        token->node.position = Vec3f{at.x + kHalfWidth, at.y, at.z};
        token->node.scale = panel->node.scale;
        InitTween(&record->tween, token);
        // The token count is also the index of the first empty slot: with 2 tokens the left edge
        // is 2 * 27 + 43 = 97, slot 2.
        const float x = SlotX(panel, Tokens(*board, j) * kSlotStep + kSlotLeft);
        // Higher player numbers get a shorter flight, so tokens launched together land one after
        // another.
        MoveTo(&record->tween, token, AtFrameRate(20) - AtFrameRate(2 * j), 0, Vec3f{x, at.y, at.z});
    }
}

int32_t MgTokenBoard_GiveStep(MgTokenBoard* board) {
    // Finished only when nothing is left to launch and the last token has landed, since the score
    // changes on landing.
    if (board->tokenCount == 0 && board->tokenPool.pool.used == 0) {
        return 1;
    }
    if (board->counter > LaunchDelay() && board->tokenCount > 0) {
        board->tokenCount -= 1;
        MgTokenBoard_LaunchGiveTokens(board);
        board->counter = 0;
    }
    return 0;
}

void MgTokenBoard_StartSteal(MgTokenBoard* board) {
    board->mode = MG_TOKEN_STEAL;
    board->tokenCount = 0;
    board->counter = 0;
    // A reference, so the limit set here goes back into the session. If the winner has 3 tokens,
    // the goal is 5 and the stake is 3, it becomes 2. Without a winner it becomes 0 and StealStep
    // ends at once.
    std::uint8_t& stake = board->session->round[1];
    const std::int32_t winner = FirstWinner(*board);
    if (winner < 0) {
        stake = 0;
    } else {
        const std::int32_t room = board->session->goal - Tokens(*board, winner);
        if (static_cast<std::int8_t>(stake) > room) {
            stake = static_cast<std::uint8_t>(std::max(room, 0));
        }
    }
}

int32_t MgTokenBoard_StealStep(MgTokenBoard* board) {
    std::uint8_t& stake = board->session->round[1];
    if (board->tokenCount == static_cast<std::int8_t>(stake) && board->tokenPool.pool.used == 0) {
        return 1;
    }
    if (board->counter <= LaunchDelay()) {
        return 0;
    }
    // The player who pays is the one in selected, so a pick has to come before the steal.
    const std::int32_t from = board->selected;
    if (from < MG_PLAYERS && Tokens(*board, from) > 0) {
        if (board->tokenCount < static_cast<std::int8_t>(stake)) {
            // Launch before lowering the count: the token starts from the last filled slot, which
            // is worked out from the count before the loss. The source pays at take-off and the
            // winner is credited on landing, so a token in the air is in neither score.
            MgTokenBoard_LaunchStealToken(board);
            board->counter = 0;
            Score(*board, from).tokens -= 1;
            MgTokenBoard_RefreshSlots(board, from);
            board->tokenCount += 1;
        }
    } else {
        // The series gives only what there was.
        stake = static_cast<std::uint8_t>(board->tokenCount);
    }
    return 0;
}

void MgTokenBoard_LaunchStealToken(MgTokenBoard* board) {
    const std::int32_t from = board->selected;
    const std::int32_t winner = FirstWinner(*board);
    // Without a winner the token flies back to its source panel.
    const std::int32_t to = winner >= 0 ? winner : from;
    MgObj* source = MgTokenBoard_GetPanel(board, from);
    MgObj* target = MgTokenBoard_GetPanel(board, to);
    MgObj* token = MgTokenPool_Spawn(&board->tokenPool, &MgTokenBoard_StealTokenUpdate, 0);
    if (source == nullptr || target == nullptr || token == nullptr) {
        return;
    }
    MgTokenRecord* record = MgTokenPool_Record(token);
    // The offset 16 used below is kSlotLeft less one kSlotStep, so n tokens lead to slot n - 1: 3
    // * 27 + 16 = 97, the left edge of slot 2.
    const Vec3f at = source->node.position;
    // From its last filled slot.
    token->node.position = Vec3f{SlotX(source, Tokens(*board, from) * kSlotStep + 16), at.y, at.z};
    token->node.scale = source->node.scale;
    InitTween(&record->tween, token);
    const Vec3f dest = target->node.position;
    MoveTo(&record->tween, token, AtFrameRate(20), 0,
           Vec3f{SlotX(target, Tokens(*board, to) * kSlotStep + kSlotLeft), dest.y, dest.z});
}

void MgTokenBoard_StartIdle(MgTokenBoard* board) {
    board->mode = MG_TOKEN_IDLE;
    board->counter = 0;
    MgTokenBoard_ArrangeRankingFast(board);
}

void MgTokenBoard_AddToken(MgTokenRecord* token) {
    MgTokenBoard* board = BoardOf(token->owner);
    const std::int32_t p = token->value;
    if (p < 0 || p >= MG_PLAYERS) {
        return;
    }
    // Tested again on landing, although the launch did so too, so that a give cannot carry the
    // count past the goal.
    if (Tokens(*board, p) < board->session->goal) {
        Score(*board, p).tokens += 1;
        MgTokenBoard_RefreshSlots(board, p);
    }
}

void MgTokenBoard_GiveTokenUpdate(void) {
    MgObj* token = MgCurrentObj;
    MgTokenRecord* record = token != nullptr ? MgTokenPool_Record(token) : nullptr;
    if (record == nullptr || Fly(token, *record)) {
        return;
    }
    // The record must be read before Land gives the token back.
    MgTokenBoard_AddToken(record);
    Land(token, *record);
}

void MgTokenBoard_StealTokenUpdate(void) {
    MgObj* token = MgCurrentObj;
    MgTokenRecord* record = token != nullptr ? MgTokenPool_Record(token) : nullptr;
    if (record == nullptr) {
        return;
    }
    if (Fly(token, *record)) {
        const MgTween& tween = record->tween;
        // The share of the flight covered, taken as complete when the tween has no length, which
        // avoids dividing by zero.
        const float done = tween.posFrames > 0 ? static_cast<float>(tween.posCounter) / tween.posFrames : 1.0f;
        // Half a sine wave over the flight: the scale goes from 1 up to 1.5 halfway and back to 1,
        // replacing the scale copied from the source panel.
        const float s = 0.5f * MgDraw::SinDegrees(180.0f * done) + 1.0f;
        token->node.scale = Vec3f{s, s, s};
        return;
    }
    // StartSteal limited the count already: no goal test here.
    MgTokenBoard* board = BoardOf(record->owner);
    // The winner is looked up afresh, so the leader flags must not change while tokens are in the
    // air, or the credit would go to a different panel than the one the token flew to.
    const std::int32_t winner = FirstWinner(*board);
    if (winner >= 0) {
        Score(*board, winner).tokens += 1;
        MgTokenBoard_RefreshSlots(board, winner);
    }
    Land(token, *record);
}

// ---- 6. the frame update -------------------------------------------------------------------------------

int32_t MgTokenBoard_Update(MgTokenBoard* board) {
    // While any panel moves, the mode's step is held back and the board reports busy whatever the
    // mode. The counter still advances, so waits measured by it include the panels' travel.
    board->idle = MgTokenBoard_PanelsIdle(board);
    bool busy = true;
    if (board->idle != 0) {
        switch (board->mode) {
        case MG_TOKEN_ROULETTE: MgTokenBoard_RouletteStep(board); break;
        // The mode stays at pause afterwards; the caller has to start the next one.
        case MG_TOKEN_PAUSE: busy = board->counter < kPauseFrames; break;
        case MG_TOKEN_STEAL: busy = MgTokenBoard_StealStep(board) == 0; break;
        case MG_TOKEN_GIVE: busy = MgTokenBoard_GiveStep(board) == 0; break;
        case MG_TOKEN_IDLE: busy = false; break;
        default: break;
        }
    }
    for (MgTokenPanel& panel : board->panels) {
        panel.frames += 1;
    }
    // The step above runs first, so a token launched in this frame is already in the pool here.
    // Landings refresh the slots before the panels are next rendered.
    MgTokenPool_Update(&board->tokenPool);
    MgObj_UpdateAll(&board->panelPool.pool);
    board->counter += 1;
    return busy ? 1 : 0;
}

int32_t MgTokenBoard_PauseOver(const MgTokenBoard* board) {
    // Looks at the counter alone, not at the mode, so the answer is only meaningful while the
    // board is pausing.
    return board->counter >= kPauseFrames ? 1 : 0;
}

int32_t MgTokenBoard_PanelsIdle(const MgTokenBoard* board) {
    for (const MgObj* obj = board->panelPool.pool.head; obj != nullptr; obj = obj->next) {
        const MgTokenPanel* panel = PanelOf(obj);
        // One moving panel is enough to hold the board back; an empty list counts as idle.
        if (panel != nullptr && Busy(panel->tween)) {
            return 0;
        }
    }
    return 1;
}

MgObj* MgTokenBoard_GetPanel(MgTokenBoard* board, int32_t player) {
    // Lets callers pass selected without testing it first: a value out of range gives null.
    if (player < 0 || player >= MG_PLAYERS) {
        return nullptr;
    }
    for (MgObj* obj = board->panelPool.pool.head; obj != nullptr; obj = obj->next) {
        // Matched by the panel's address, so the order of the list does not matter.
        if (PanelOf(obj) == &board->panels[player]) {
            return obj;
        }
    }
    return nullptr;
}

void MgTokenBoard_UpdatePanelObject(void) {
    MgObj* obj = MgCurrentObj;
    if (MgTokenPanel* panel = obj != nullptr ? PanelOf(obj) : nullptr) {
        Update(&panel->tween, obj);
    }
}

// ---- 7. drawing ----------------------------------------------------------------------------------------

void MgTokenBoard_RenderPanels(MgTokenBoard* board) {
    MgRtt_RenderAll(&board->panelPool);
}

} // extern "C"

namespace {

// The tint stays in force for later pictures until another combine mode is put.
void Tint(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Game::Put(kTintCombine0, kTintCombine1);
    Game::Put(MgDraw::kSetEnvColor, Game::Rgba(r, g, b, a));
}

void DrawSlotPicture(std::int32_t picture, std::int32_t x) {
    const ImageRecord* image = Image_Get(MG_TOKEN_GROUP, picture);
    if (image != nullptr) {
        Image_LoadTexture(image);
        Gfx_DrawTexRect(x, kSlotTop, kSlotSize, kSlotSize, 0, 0, kOneTexel, kOneTexel, 0);
    }
}

void DrawSlot(MgTokenSlot& slot, std::int32_t frames, std::int32_t x) {
    const std::int32_t emptyPicture = gMgTokenImageCycle[5];
    // A faint dark token marks every slot up to the goal. It is drawn first so that a filled
    // slot's token lies over it.
    if ((slot.state & MG_TOKEN_SLOT_GOAL) != 0) {
        Tint(0, 0, 0, 64);
        DrawSlotPicture(emptyPicture, x);
    }
    // Two frames per picture: frames 0 and 1 use entry 0, frames 12 and 13 entry 6, then the cycle
    // repeats.
    std::int32_t picture = gMgTokenImageCycle[(frames % 14) / 2];
    if ((slot.state & MG_TOKEN_SLOT_GAIN) != 0) {
        // At 15 degrees a frame one pulse lasts 24 frames. The wave runs from 0 to 2, so alpha
        // goes from 0 to 128, the latter at frame 12. Wrapping at 360 frames causes no jump,
        // because that is exactly 15 whole turns.
        const float wave = 1.0f - MgDraw::CosDegrees(static_cast<float>(frames % 360) * 15.0f);
        slot.a = static_cast<std::uint8_t>(std::clamp(static_cast<std::int32_t>(64.0f * wave), 0, 255));
        slot.r = slot.g = slot.b = 255;
        picture = emptyPicture;
    } else if ((slot.state & MG_TOKEN_SLOT_LOSS) != 0) {
        slot.r = slot.g = slot.b = 64;
    } else {
        slot.r = slot.g = slot.b = 255;
    }
    if ((slot.state & MG_TOKEN_SLOT_FILLED) != 0) {
        // The sum is made as an int before the limit, so 255 + 10 becomes 255 instead of wrapping.
        // It also keeps a pulsing slot at 10 or more, never quite invisible.
        Tint(slot.r, slot.g, slot.b, static_cast<std::uint8_t>(std::min(slot.a + 10, 255)));
        DrawSlotPicture(picture, x);
    }
}

} // namespace

extern "C" {

// Draws one panel into its own texture, in panel pixels with the origin at the top left; the scale
// and place in the scene come from the object. Later pictures lie over earlier ones, so the order
// matters.
void MgTokenBoard_DrawPanel(MgRttExtra* extra) {
    auto* panel = static_cast<MgTokenPanel*>(extra->user);
    if (panel == nullptr) {
        return;
    }
    Gfx_FillRect(&gDlCursor, 0, 0, MG_TOKEN_PANEL_WIDTH, MG_TOKEN_PANEL_HEIGHT, kPictureClear);
    MgBox_Draw(&panel->frame);
    Gfx_CallList(gMgSpriteModeList);
    Game::Put(kPlainCombine0, kPlainCombine1);
    Image_Draw(5, 5, Image_Get(MG_TOKEN_BADGE_GROUP, panel->badge), 0, 0);
    MgMarker_Draw(MgSelect_GetMarkers(), panel->player, 5, 5, 1.0f, 1.0f);
    // Put again after the marker, so that the next picture does not depend on the drawing mode the
    // marker leaves behind.
    Game::Put(kPlainCombine0, kPlainCombine1);
    const MgScore* score = panel->score;
    if (score != nullptr && (score->flags & MG_SCORE_TOP) != 0) {
        Image_Draw(13, 0, Image_Get(MG_TOKEN_TOP_GROUP, 0), 0, 0);
    }
    for (std::int32_t i = 0; i < MG_TOKEN_SLOTS; ++i) {
        DrawSlot(panel->slots[i], panel->frames, kSlotLeft + kSlotStep * i);
    }
    Tint(panel->r, panel->g, panel->b, panel->a);
    Image_Draw(286, 6, Image_Get(MG_TOKEN_END_GROUP, 0), 0, 0);
    // Ends the player's tint, so the count is drawn in its own colours.
    Game::Put(kPlainCombine0, kPlainCombine1);
    if (score != nullptr) {
        // The token count itself is the picture number, so the group needs a picture for each
        // count a player can reach.
        Image_Draw(294, 10, Image_Get(MG_TOKEN_COUNT_GROUP, score->tokens), 0, 0);
    }
    Gfx_CallList(gMgRestoreList);
}

int32_t MgTokenBoard_DrawPanelModel(int32_t event, SceneNode* /*node*/) {
    DrawRttObject(event);
    return 0;
}

// ---- 8. the flying tokens' pool ------------------------------------------------------------------------

void MgTokenPool_Init(SceneNode* group, MgTokenPool* pool, int32_t n) {
    Image_LoadGroup(MG_TOKEN_GROUP);
    MgObj* slots = nullptr;
    MgTokenRecord* records = nullptr;
    // The arena first takes all the free heap, because the size of the built model is not known
    // beforehand, and is cut down to what was used afterwards.
    if (Arena* arena = n > 0 ? Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0) : nullptr) {
        const auto count = static_cast<std::uint32_t>(n);
        slots = static_cast<MgObj*>(Arena_Alloc(arena, count * sizeof(MgObj), alignof(MgObj)));
        records = static_cast<MgTokenRecord*>(Arena_Alloc(arena, count * sizeof(MgTokenRecord), alignof(MgTokenRecord)));
        pool->model = Geo_Build(arena, gMgTokenModelList);
        Arena_ShrinkToFit(arena);
    }
    // If either array is missing the pool is set up empty.
    if (slots == nullptr || records == nullptr) {
        n = 0;
    }
    // Built once from the first picture of the cycle. DrawModel swaps only the pixels, so the
    // cycle's pictures must share that one's size and format.
    pool->sprite = MgSprite_BuildDisplayList(Image_Get(MG_TOKEN_GROUP, gMgTokenImageCycle[0]), MG_SPRITE_SEGMENT_TEXTURE);
    pool->records = records;
    MgObj_InitPoolFrom(group, &pool->pool, slots, n);
    for (std::int32_t i = 0; i < n; ++i) {
        records[i] = MgTokenRecord{};
        // The way back from a token to its pool, used by Land to free it and by BoardOf to find
        // the board.
        records[i].owner = pool;
        // Each object is tied to its record once, here; MgTokenPool_Spawn reads the link and does
        // not set it.
        slots[i].extra = &records[i];
    }
}

void MgTokenPool_InitMain(MgTokenPool* pool, int32_t n) {
    MgTokenPool_Init(&gSceneRoot, pool, n);
}

MgObj* MgTokenPool_Spawn(MgTokenPool* pool, MgObjUpdate update, int32_t value) {
    MgObj* token = Spawn(&pool->pool, &MgTokenPool_DispatchUpdate, pool->model);
    if (token == nullptr) {
        return nullptr;
    }
    token->node.node.byteA |= OBJ_FLAG_BILLBOARD;
    // The record is reused between flights and only update and value are set here. The launching
    // function must initialise the tween before the token's first update.
    MgTokenRecord* record = MgTokenPool_Record(token);
    record->update = update;
    record->value = value;
    return token;
}

void MgTokenPool_Update(MgTokenPool* pool) {
    MgObj_UpdateAll(&pool->pool);
}

void MgTokenPool_DispatchUpdate(void) {
    MgObj* token = MgCurrentObj;
    MgTokenRecord* record = token != nullptr ? MgTokenPool_Record(token) : nullptr;
    if (record == nullptr) {
        return;
    }
    // Counted before the token's own update, which may free the token.
    record->frames += 1;
    if (record->update != nullptr) {
        record->update();
    }
}

int32_t MgTokenPool_DrawModel(int32_t event, SceneNode* /*node*/) {
    const MgObj* token = event == 5 ? DrawnObject() : nullptr;
    const MgTokenRecord* record = token != nullptr ? MgTokenPool_Record(token) : nullptr;
    if (record == nullptr || record->owner == nullptr) {
        return 0;
    }
    // One picture per frame, repeating after 7.
    const ImageRecord* image = Image_Get(MG_TOKEN_GROUP, gMgTokenModelCycle[record->frames % 7]);
    Game::Put(kTintCombine0, kTintCombine1);
    Game::Put(MgDraw::kSetEnvColor, Game::Rgba(255, 255, 255, token->node.alpha));
    if (image != nullptr) {
        // The shared sprite list takes its texture through a segment, so pointing the segment at
        // this picture's pixels is what animates the token.
        Game::Put(MgDraw::kSegment15, Game::PointerWord(Image_GetPixels(image)));
        if (record->owner->sprite != nullptr) {
            Gfx_CallList(record->owner->sprite);
        }
    }
    Render_ResetState();
    return 0;
}

// An unchecked cast, so it is only for objects of a token pool; the extra data of a panel object
// has another type.
MgTokenRecord* MgTokenPool_Record(const MgObj* token) {
    return static_cast<MgTokenRecord*>(token->extra);
}

} // extern "C"
