// The series mode. Sections: 1. data and helpers; 2. score helpers; 3. player helpers; 4. entry and
// the frame; 5. the goal chooser and the board's sub-scenes; 6. the board turn; 7. the tally; 8. the
// winner: award, show, store, closing wait and leaving; 9. drawing.

#include "game/fragments/minigame_front_end/MgSeries.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/core/Heap.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_front_end/MgGuide.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_front_end/MgUnlock.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"

#include "FrontEndPanels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// ---- 1. data and helpers ----------------------------------------------------------------------------

namespace {

using namespace MgPanels;

// Regions nest: the series region is pushed first, and the chooser's or the board's goes on top of
// it. The inner one has to be popped before MgSeries_SetResult pops this one.
constexpr std::int32_t kSeriesTag = GAME_TAG('M', 'G', 'C', 'M');
constexpr std::int32_t kChooserTag = GAME_TAG('C', 'M', 'T', 'V');
constexpr std::int32_t kBoardTag = GAME_TAG('C', 'M', 'L', 'B');
constexpr std::int32_t kSongBoard = 77, kSongAward = 57, kSongWinner = 79, kSongShow = 80;
constexpr std::int32_t kEffectFanfare = 51727, kFanfareArgument = 36;
constexpr std::uint8_t kWinner = MG_FLAG_LEADER, kTop = MG_SCORE_TOP, kAtGoal = MG_SCORE_GOAL_REACHED;
constexpr std::int32_t kLeaveFadeFrames = 15;
// A friendship value below 200 can rise in any series with a goal above 6. From 200 up the strict
// conditions in MgSeries_RewardCreatures apply, and 255 is the top of the byte, so it is never
// raised.
constexpr std::uint8_t kRewardedTop = 255, kRewardLimit = 200;
constexpr std::int32_t kCounterMost = 9999;
// The guide's panels of the series.
constexpr std::int32_t kPanelTurn = 10, kPanelFirstTurn = 42, kPanelCardBase = 16, kPanelAward = 36;
constexpr std::int32_t kPanelRoulette = 35, kPanelStore = 48, kPanelEnd = 41;
// By SEL_outcome; none for 4 (a human without a cartridge roster), who keeps the award's panel.
constexpr std::int32_t kPanelWinner[6] = {37, 38, 39, 40, -1, 41};

// The entries are matched by position, so their order must follow the fields of MgSeriesCartlink.
// The flag getter fills the place that the code calls as counterWritable.
const MgSeriesCartlink kProgramCartlink = {Cartlink_GetPortStatus, Cartlink_GetGameId, Cartlink_GetSlotFlag14,
                                           Cartlink_GetSaveCounter, Cartlink_SetSaveCounter};
const MgSeriesCartlink* sCartlink = &kProgramCartlink;

MgScore& Score(MgSession* s, std::int32_t p) {
    return s->entries[p];
}

// True only if every bit in the mask is set. MgSeries_MarkTopCheck relies on this when it passes
// kTop and kWinner together to find a leader who also won.
bool Has(const MgSession* s, std::int32_t p, std::uint8_t bits) {
    return (s->entries[p].flags & bits) == bits;
}

void SetFlag(MgSession* s, std::int32_t p, std::uint8_t bit, bool on) {
    std::uint8_t& flags = s->entries[p].flags;
    flags = static_cast<std::uint8_t>(on ? flags | bit : flags & ~bit);
}

// A player number out of range counts as not human, so callers may pass -1 without reading a wrong
// bit of the mask.
bool IsHuman(const MgSession* s, std::int32_t p) {
    return p >= 0 && p < MG_PLAYERS && ((s->humans >> p) & 1) != 0;
}

bool PressedA(std::int32_t p) {
    return p >= 0 && p < MG_PLAYERS && (PadStatePtrs[p]->pressed & kA) != 0;
}

// Reads the menu's shared input instead of one player's pad. It serves the moments when no
// particular human has to answer.
bool MenuA() {
    return (MgInput_GetPressed(MgSelect_GetInput(), MG_IDLE_NEVER) & kA) != 0;
}

// The turn player, the token board's pick.
std::int32_t TurnPlayer(const MgSeries& series) {
    // A pick outside the player range falls back to player 0, so the result can index the pads and
    // the entries.
    const std::uint8_t p = series.tokenBoard.selected;
    return p < MG_PLAYERS ? p : 0;
}

// Gives player 0 when nobody has reached the goal. Code that must tell that case apart calls
// MgSeries_FirstAtGoal itself and checks for -1.
std::int32_t GoalWinner(const MgSeries& series) {
    return std::max(MgSeries_FirstAtGoal(series.session), 0);
}

void ClearGuide() {
    MgGuide_SetPlayerBox(-1);
    HideGuide();
}

void GuidePanel(std::int32_t panel, std::int32_t frame) {
    MgGuide_SetPanel(panel);
    MgGuide_SetFrame(frame);
}

// The game's winner confirms what the tally did: the cards leave and the next turn follows.
void ConfirmTally(MgSeries& series, float computerSeconds) {
    // Called on each idle frame until the player is ready. At 60 frames per second, 0.5 seconds is
    // 30 frames, so a computer player confirms on frame 31. Mode 5 then waits for the board to
    // come to rest before the next turn starts.
    if (MgSeries_IsPlayerReady(&series, series.player, MgSeries_SecondsToFrames(computerSeconds)) != 0) {
        MgEventCards_Leave(&series.eventCards);
        ClearGuide();
        series.mode = 5;
        Sound_PlayEffect(kEffectConfirm);
    } else {
        MgGuide_SetPlayer(series.player);
        MgGuide_SetPlayerBox(0);
    }
}

} // namespace

extern "C" {

// Keeps the pointer, not a copy, so the table must live as long as it is in use. Passing null
// brings back the program's own calls.
void MgSeries_UseCartlink(const MgSeriesCartlink* calls) {
    sCartlink = calls != nullptr ? calls : &kProgramCartlink;
}

// ---- 2. score helpers -------------------------------------------------------------------------------

int32_t MgSeries_FirstWinner(const MgSession* session) {
    // Gives the lowest-numbered winner when several share the game, and -1 when nobody won.
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        if (Has(session, p, kWinner)) {
            return p;
        }
    }
    return -1;
}

int32_t MgSeries_CountWinners(const MgSession* session) {
    std::int32_t n = 0;
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        n += Has(session, p, kWinner) ? 1 : 0;
    }
    return n;
}

// Players are tried in order, so if two have reached the goal the lower number takes the series.
int32_t MgSeries_FirstAtGoal(const MgSession* session) {
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        if (session->entries[p].tokens >= session->goal) {
            return p;
        }
    }
    return -1;
}

int32_t MgSeries_MaxTokens(const MgSession* session) {
    std::int32_t most = session->entries[0].tokens;
    for (std::int32_t p = 1; p < MG_PLAYERS; ++p) {
        most = std::max(most, session->entries[p].tokens);
    }
    return most;
}

void MgSeries_MarkTop(MgSession* session) {
    MgSeries_MarkTopCheck(session);
}

// Sets the leader flag anew for each player and returns 1 if any leader also won the game. Ties
// all lead, but zero tokens never do: 3, 1, 3, 0 marks players 0 and 2, while 0, 0, 0, 0 marks
// nobody.
int32_t MgSeries_MarkTopCheck(MgSession* session) {
    const std::int32_t most = MgSeries_MaxTokens(session);
    bool topWinner = false;
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        const std::int32_t tokens = session->entries[p].tokens;
        SetFlag(session, p, kTop, tokens == most && tokens > 0);
        topWinner = topWinner || Has(session, p, kTop | kWinner);
    }
    return topWinner ? 1 : 0;
}

// Flags the players whom the drawn card could bring to the goal. It reads the card from round and
// the leader flags from the last MgSeries_MarkTop, so both must be current. With goal 5 and count
// 2, a player on 3 tokens is flagged, unless the card is a steal or share and that player leads.
void MgSeries_MarkGoal(MgSession* session) {
    const std::uint8_t kind = session->round[2];
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        const bool leaderGainsNothing = (kind == MG_CARD_STEAL || kind == MG_CARD_SHARE) && Has(session, p, kTop);
        const std::int32_t reach = session->entries[p].tokens + (leaderGainsNothing ? 0 : session->round[1]);
        SetFlag(session, p, kAtGoal, reach >= session->goal);
    }
}

void MgSeries_ClearGoalFlags(MgSession* session) {
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        SetFlag(session, p, kAtGoal, false);
    }
}

// Clears just the three flag bits this mode owns, so other bits in the same byte survive. The
// leader flag goes too, which is why MgSeries_Init marks the leaders again after the chooser is
// set up.
void MgSeries_ResetScores(MgSession* session) {
    for (MgScore& score : session->entries) {
        score.tokens = 0;
        std::fill(std::begin(score.winsByCreature), std::end(score.winsByCreature), std::uint8_t{0});
        score.flags = static_cast<std::uint8_t>(score.flags & ~(kAtGoal | kTop | kWinner));
    }
}

// ---- 3. player helpers ------------------------------------------------------------------------------

int32_t MgSeries_SecondsToFrames(float seconds) {
    // Rounds to the nearest frame instead of cutting off, because a float such as 1.4333333 times
    // 60 lands a hair under 86 and would otherwise become 85. Callers compare some of these values
    // for equality with the frame counter.
    return static_cast<std::int32_t>(std::lround(static_cast<double>(seconds) * Video_GetFramesPerSecond()));
}

// Needs an id from 5 to 7, both included. Port status 1 rules the port out whatever the id is.
int32_t MgSeries_IsNewerCartridge(int32_t port) {
    const std::int32_t id = sCartlink->gameId(port);
    return sCartlink->portStatus(port) != 1 && id >= 5 && id <= 7 ? 1 : 0;
}

// Adds the series goal to the cartridge's counter and stops at the limit: 9996 with a goal of 5
// becomes 9999, not 10001. Returns 0 and writes nothing when the counter cannot be written.
int32_t MgSeries_AddCartridgeCounter(MgSeries* series, int32_t port) {
    if (sCartlink->counterWritable(port) == 0) {
        return 0;
    }
    sCartlink->setCounter(port, std::min(sCartlink->getCounter(port) + series->session->goal, kCounterMost));
    return 1;
}

// Ends the mode for good. With seriesStarted back at 0 the next MgSeries_Init opens the goal
// chooser, and with the scores wiped nobody can be looked up as the goal's winner any more. Leave
// the chooser or the board first, since their regions lie above the one popped here.
void MgSeries_SetResult(MgSeries* series, int32_t result) {
    series->result = result;
    MgSeries_ResetScores(series->session);
    series->session->seriesStarted = 0;
    MgSelect_ClearSceneGroups();
    Heap_PopTag(kSeriesTag);
}

// A human is ready only on the frame A is pressed, and t plays no part. A computer player is ready
// once the frame counter has gone past t, so the caller must have restarted the counter at the
// right moment.
int32_t MgSeries_IsPlayerReady(const MgSeries* series, int32_t player, int32_t t) {
    if (IsHuman(series->session, player)) {
        return PressedA(player) ? 1 : 0;
    }
    return t < static_cast<std::int32_t>(series->frames) ? 1 : 0;
}

int32_t MgSeries_IsGoalWinnerReady(const MgSeries* series, int32_t t) {
    return MgSeries_IsPlayerReady(series, GoalWinner(*series), t);
}

// ---- 4. entry and the frame -------------------------------------------------------------------------

void MgSeries_Init(MgSeries* series, MgSession* session) {
    // Two ways in: seriesStarted 1 means a minigame has just been played and the board is built
    // again from the session, while 0 starts afresh with the goal chooser. The session is what
    // carries the card, tokens and winners across the minigame, because the board is freed before
    // it.
    Heap_PushTag(kSeriesTag);
    series->game = 0;
    series->session = session;
    MgSeries_ClearGoalFlags(session);
    MgSeries_MarkTop(session);
    if (session->seriesStarted == 1) {
        MgSeries_EnterBoard(series);
        MgSelect_SetBackground(MG_SELECT_BG_PANEL);
        Sound_PlayMusic(kSongBoard);
        // Without a winner there is nothing to settle, so the mode goes straight to a new turn.
        // Step 0 of that turn waits for a press of A before the next player is picked.
        if (MgSeries_CountWinners(session) > 0) {
            MgSeries_BeginTally(series);
        } else {
            MgSeries_StartTurn(series, 0);
            // Must follow MgSeries_StartTurn, which resets the token board.
            MgTokenBoard_ArrangeRanking(&series->tokenBoard);
        }
    } else if (session->seriesStarted == 0) {
        MgSeries_ResetScores(session);
        session->played = 0;
        series->state = MG_SERIES_GOAL;
        MgSeries_EnterGoalChooser(series);
        MgSeries_MarkTop(session);
    }
}

int32_t MgSeries_Update(MgSeries* series) {
    // The result is set back on every frame, so an outcome written by a handler shows in the
    // return value of that one call.
    series->result = MG_SERIES_RUNNING;
    // Counts before the handler runs. A handler that sets the counter to 0 therefore sees 1 on its
    // next call, which MgSeries_UpdateAward uses to start its music exactly once.
    series->frames += 1;
    MgBoardPieces_Update(&series->boardPieces);
    MgMarker_Update(&series->markers);
    switch (series->state) {
    case MG_SERIES_GOAL: MgSeries_UpdateGoalChooser(series); break;
    case MG_SERIES_TURN: MgSeries_UpdateTurn(series); break;
    case MG_SERIES_GAME_SELECT: MgSeries_UpdateGameSelect(series); break;
    case MG_SERIES_TALLY: MgSeries_UpdateTally(series); break;
    case MG_SERIES_AWARD: MgSeries_UpdateAward(series); break;
    case MG_SERIES_SHOW: MgSeries_UpdateShow(series); break;
    case MG_SERIES_STORE: MgSeries_UpdateStore(series); break;
    case MG_SERIES_END: MgSeries_UpdateEnd(series); break;
    case MG_SERIES_LEAVE: MgSeries_UpdateLeave(series); break;
    case MG_SERIES_START_GAME:
        series->result = MG_SERIES_PLAY;
        series->session->seriesStarted = 1;
        break;
    default: break;
    }
    return series->result;
}

void MgSeries_UpdateGameSelect(MgSeries* series) {
    if (MgGameSelect_Update(&series->gameSelect) == MG_GAME_SELECT_CHOSEN) {
        series->state = MG_SERIES_START_GAME;
    }
}

// ---- 5. the goal chooser and the board's sub-scenes --------------------------------------------------

void MgSeries_UpdateGoalChooser(MgSeries* series) {
    const std::int32_t r = MgGoalChooser_Update(&series->goalChooser);
    if (r == MG_GOAL_BUSY) {
        return;
    }
    // The chooser's region has to be popped before the board pushes its own or MgSeries_SetResult
    // pops the series region, so this comes first in both cases.
    MgSeries_LeaveGoalChooser(series);
    if (r == MG_GOAL_CONFIRMED) {
        MgSeries_EnterBoard(series);
        MgSeries_StartTurn(series, 1);
        MgSelect_SetBackground(MG_SELECT_BG_PANEL);
        Sound_PlayMusic(kSongBoard);
    } else {
        MgSeries_SetResult(series, MG_SERIES_BACK);
        MgSelect_SetBackground(MG_SELECT_BG_PICTURE);
    }
}

void MgSeries_EnterGoalChooser(MgSeries* series) {
    Heap_PushTag(kChooserTag);
    // The chooser gets the address of the session's goal, so the session field is what it works
    // on. The upper limit is passed before the lower one.
    MgGoalChooser_Init(&series->goalChooser, 0, &series->session->goal, MG_GOAL_MOST, MG_GOAL_LEAST);
    MgGoalChooser_Enter(&series->goalChooser);
}

void MgSeries_LeaveGoalChooser(MgSeries* series) {
    MgGoalChooser_Leave(&series->goalChooser);
    MgSelect_ClearSceneGroups();
    Heap_PopTag(kChooserTag);
}

// Builds all the board's parts inside one region. MgSeries_StartTurn and MgSeries_BeginTally use
// these parts, so this has to run before either of them.
void MgSeries_EnterBoard(MgSeries* series) {
    Heap_PushTag(kBoardTag);
    MgEventCards_Init(&series->eventCards, series->session);
    MgTokenBoard_Init(&series->tokenBoard, series->session);
    MgBoardPieces_Init(&series->boardPieces, series->session);
    MgStage_Init(&series->stage, series->session);
    MgDie8_Init(&series->die, series->session);
    MgMarker_Init(&series->markers, series->session, nullptr);
}

void MgSeries_LeaveBoard(MgSeries* series) {
    MgEventCards_Free(&series->eventCards);
    MgTokenBoard_Free(&series->tokenBoard);
    MgBoardPieces_Free(&series->boardPieces);
    MgStage_Free(&series->stage);
    MgSelect_ClearSceneGroups();
    // The board's own groups too: their nodes go with the region, and the front end's scene may
    // still name these groups.
    for (SceneNode* group : {&gMgBoardPiecesGroup, &gMgStageGroups[0], &gMgStageGroups[1], &gMgDie8Group}) {
        MgObj_ClearGroup(group);
    }
    // The global is cleared before the region is popped, so that it does not outlast the board.
    gMgDie8 = nullptr;
    Heap_PopTag(kBoardTag);
}

// ---- 6. the board turn ------------------------------------------------------------------------------

void MgSeries_StartTurn(MgSeries* series, int32_t first) {
    series->frames = 0;
    series->state = MG_SERIES_TURN;
    // The argument is the step to begin with: 0 shows a panel and waits for A, 1 goes straight to
    // picking the turn player. Step 0 makes that same pick itself once A is pressed, so either way
    // it happens once per turn.
    series->sub = first;
    MgEventCards_Reset(&series->eventCards);
    MgTokenBoard_Reset(&series->tokenBoard);
    if (series->sub == 1) {
        MgTokenBoard_PickBottom(&series->tokenBoard);
    }
    MgBoardPieces_ShowGoalSign(&series->boardPieces);
    MgGuide_SetSpeaker(0);
    ClearGuide();
    MgSelect_StartDissolve(3, kDissolveAlpha, 20);
}

void MgSeries_UpdateTurn(MgSeries* series) {
    // Cards, board and die move on every frame, even when the step below does not run. The busy
    // values are taken before the switch, so a move begun by one step is first seen by the next
    // step a frame later.
    const bool cardsBusy = MgEventCards_Update(&series->eventCards) != 0;
    const bool boardBusy = MgTokenBoard_Update(&series->tokenBoard) != 0;
    MgDie8_Update(&series->die);
    // While the cards move no step runs, but the frame counter goes on. Step 7 checks nothing of
    // its own, so this return is all that can hold it back after the cards are told to leave.
    if (cardsBusy) {
        return;
    }
    const std::int32_t turn = TurnPlayer(*series);
    const std::int32_t second = MgSeries_SecondsToFrames(1.0f);
    switch (series->sub) {
    case 0:
        GuidePanel(kPanelFirstTurn, 0);
        // Presses in the first 30 frames are ignored, so a press left over from the screen before
        // does not skip the panel.
        if (series->frames >= 31 && MenuA()) {
            Sound_PlayEffect(kEffectConfirm);
            MgTokenBoard_PickBottom(&series->tokenBoard);
            series->sub = 1;
        }
        break;
    case 1:
        if (boardBusy) {
            GuidePanel(kPanelTurn, 0);
            MgGuide_SetPlayer(turn);
            break;
        }
        // The board has come to rest, so the pick is final, and the turn player's pad can be kept
        // for the steps that follow.
        series->sub = 2;
        series->pad = PadStatePtrs[turn];
        MgEventCards_Gather(&series->eventCards);
        MgTokenBoard_ArrangeHome(&series->tokenBoard);
        series->frames = 0;
        ClearGuide();
        MgSelect_StartDissolve(3, kDissolveAlpha, 20);
        break;
    case 2:
        GuidePanel(series->eventCards.guidePanel, 0);
        // The minimum of 16 frames applies to humans too. A computer player waits longer, until
        // the counter has passed one second.
        if (series->frames >= 16 && MgSeries_IsPlayerReady(series, turn, second) != 0) {
            series->sub = 3;
            series->frames = 0;
            ClearGuide();
            Sound_PlayEffect(kEffectConfirm);
            MgDie8_Start(&series->die, turn);
            MgSelect_SetGuideBelow();
        } else {
            MgGuide_SetPlayerBox(0);
        }
        break;
    case 3:
        // The prompt box appears only while the die is held and at least 10 frames have passed. On
        // other frames it is taken away again.
        MgGuide_SetPlayerBox(MgDie8_GetState(&series->die) == MG_DIE8_HELD && series->frames >= 10 ? 0 : -1);
        if (MgDie8_IsDone(&series->die) != 0) {
            series->sub = 4;
            series->frames = 0;
            // Keeps the die's result within the card table, because it is used as an index there.
            series->game = std::min<std::int32_t>(series->die.result, MG_CARDS - 1);
            MgEventCards_Pick(&series->eventCards, series->game);
            // The order matters: MgSeries_ApplyCard writes the card into round, and
            // MgSeries_MarkGoal and the panel choice below read it from there.
            MgSeries_ApplyCard(series);
            MgSeries_MarkGoal(series->session);
            const std::uint8_t* round = series->session->round;
            if (round[2] <= MG_CARD_SHARE) {
                // Each kind has three panels in a row, picked by the count: kind 1 with count 2
                // gives 1 * 3 + 2 + 16 = 21. Counts from 1 to 3 keep the kinds apart. A kind above
                // the last known one keeps the panel already shown.
                GuidePanel(round[2] * 3 + round[1] + kPanelCardBase, 2);
            }
            MgSelect_StartDissolve(1, kDissolveAlpha, 20);
        }
        break;
    case 4:
        if (series->frames >= 21) {
            series->sub = 5;
            MgEventCards_Settle(&series->eventCards, series->game);
            MgTokenBoard_ShowRanking(&series->tokenBoard);
        }
        break;
    case 5:
        if (!boardBusy) {
            MgTokenBoard_PopGoalPanels(&series->tokenBoard);
            for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
                // Drops a piece on the panel of each player who could reach the goal with this
                // card, as flagged in step 3.
                if (Has(series->session, p, kAtGoal)) {
                    MgBoardPieces_DropPlayerPiece(&series->boardPieces, p, MgTokenBoard_GetPanel(&series->tokenBoard, p));
                }
            }
            series->sub = 6;
            series->frames = 0;
            MgSelect_StartDissolve(3, kDissolveAlpha, 10);
        }
        break;
    case 6:
        // The frame test gives everyone time to read the ranking, even if the turn player presses
        // A at once.
        if (boardBusy || series->frames <= 45) {
            break;
        }
        MgGuide_SetPlayerBox(0);
        if (MgSeries_IsPlayerReady(series, turn, second) != 0) {
            MgEventCards_Leave(&series->eventCards);
            MgTokenBoard_ArrangeHome(&series->tokenBoard);
            MgBoardPieces_AllHome(&series->boardPieces);
            MgBoardPieces_LiftPlayerPieces(&series->boardPieces);
            series->sub = 7;
            ClearGuide();
            Sound_PlayEffect(kEffectConfirm);
            MgSelect_StartDissolve(3, kDissolveAlpha, 10);
        }
        break;
    case 7:
        // The turn player was read at the top of this method, so the number is still good after
        // the token board is freed here. The state changes in the same step, so MgSeries_Draw no
        // longer takes the branch that draws the board.
        MgSeries_LeaveBoard(series);
        series->state = MG_SERIES_GAME_SELECT;
        MgGameSelect_Init(&series->gameSelect, series->session);
        MgGameSelect_Start(&series->gameSelect, turn);
        MgSelect_SetGuideOnTop();
        break;
    default: break;
    }
}

// Stores the card as index, count, kind and rule in round, where the tally finds it after the
// minigame. It then marks what each player stands to get. With tokens 4, 2, 4, 1 and a steal of 1,
// players 0 and 2 are marked to lose 1 and players 1 and 3 to gain 1. On a share the leaders get
// no mark.
void MgSeries_ApplyCard(MgSeries* series) {
    MgSession* s = series->session;
    const MgCardTriple& card = series->eventCards.set->cards[series->game];
    s->round[0] = static_cast<std::uint8_t>(series->game);
    s->round[1] = card.count;
    s->round[2] = card.kind;
    s->round[3] = card.rule;
    const std::int32_t most = MgSeries_MaxTokens(s);
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        const bool leads = s->entries[p].tokens == most;
        if (leads && card.kind == MG_CARD_STEAL) {
            MgTokenBoard_MarkLoss(&series->tokenBoard, p, card.count);
        } else if (!leads || card.kind != MG_CARD_SHARE) {
            MgTokenBoard_MarkGain(&series->tokenBoard, p, card.count);
        }
    }
}

// ---- 7. the tally -----------------------------------------------------------------------------------

void MgSeries_BeginTally(MgSeries* series) {
    MgSession* s = series->session;
    // This is the player who confirms the tally. With several winners it is the lowest-numbered
    // one.
    series->player = std::max(MgSeries_FirstWinner(s), 0);
    MgGuide_SetPlayer(series->player);
    // Has to come before the switch: a share card below may turn further players into winners, and
    // they would then be counted as candidates.
    MgSeries_RecheckGoalCandidate(series);
    MgGuide_SetSpeaker(0);
    HideGuide();
    MgSelect_SetGuideBelow();
    MgEventCards_Reset(&series->eventCards);
    MgEventCards_Deal(&series->eventCards, s->round[0]);
    MgTokenBoard_Reset(&series->tokenBoard);
    MgTokenBoard_ShowRanking(&series->tokenBoard);
    MgBoardPieces_ShowGoalSign(&series->boardPieces);
    series->state = MG_SERIES_TALLY;
    const std::int32_t n = s->round[1];
    std::int32_t panel = -1;
    switch (s->round[2]) {
    case MG_CARD_SHARE:
        series->mode = 4;
        // Mode 4 shows the sign and then moves to the mode kept in next: 0 for a steal, 2 when
        // nothing is paid, 3 when tokens are given out.
        series->next = 3;
        // If a leader is among the winners the share pays nothing. Otherwise every player who does
        // not lead is made a winner, whether they won the game or not, and gets the tokens.
        if (MgSeries_MarkTopCheck(s) != 0) {
            series->next = 2;
            MgBoardPieces_ShowSign1(&series->boardPieces);
            panel = 34;
        } else {
            for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
                if (!Has(s, p, kTop)) {
                    SetFlag(s, p, kWinner, true);
                }
            }
            MgBoardPieces_ShowSign2(&series->boardPieces);
            panel = n + 31;
        }
        break;
    case MG_CARD_STEAL:
        series->mode = 4;
        // A steal fails in the same way when a leader is among the winners, but here the winners
        // stay as they were.
        if (MgSeries_MarkTopCheck(s) != 0) {
            series->next = 2;
            MgBoardPieces_ShowSign1(&series->boardPieces);
            panel = 31;
        } else {
            series->next = 0;
            MgBoardPieces_ShowSign3(&series->boardPieces);
            panel = n + 27;
        }
        break;
    case MG_CARD_GIVE:
        series->mode = 4;
        series->next = 3;
        MgBoardPieces_ShowSign2(&series->boardPieces);
        panel = n + 24;
        break;
    default:
        // A card of no known kind (the cartridge's data) settles as one that gives nobody anything.
        series->mode = 2;
        MgSelect_StartDissolve(3, 200, 40);
        return;
    }
    GuidePanel(panel, 2);
    MgSelect_StartDissolve(3, 200, 40);
}

// Finds the first winner whom the card's count would bring to the goal, or -1. With a give card of
// 2 and a goal of 5, a winner on 3 tokens is returned. It only reads the flags, so the leaders
// must already be marked.
int32_t MgSeries_FindGoalCandidate(const MgSeries* series) {
    const MgSession* s = series->session;
    const std::int32_t n = s->round[1];
    const std::int32_t k = s->round[2];
    const bool takeOrShare = k == MG_CARD_STEAL || k == MG_CARD_SHARE;
    // True while the last winner looked at was checked and fell short. It decides whether a later
    // leader is checked on a steal or share card.
    bool checked = false;
    // A check that finds the player reaching the goal gives that player.
    const auto reaches = [&](std::int32_t p) {
        if (s->entries[p].tokens + n >= s->goal) {
            return true;
        }
        checked = true;
        return false;
    };
    // Becomes 0 once player 0 has been checked and fell short. A leading player 1 is then checked
    // as well, and is skipped otherwise.
    std::int32_t last = 1;
    if (Has(s, 0, kWinner) && ((takeOrShare && !Has(s, 0, kTop)) || k == MG_CARD_GIVE)) {
        if (reaches(0)) {
            return 0;
        }
        last = 0;
    }
    if (Has(s, 1, kWinner)) {
        bool check = true;
        if (takeOrShare) {
            check = !(Has(s, 1, kTop) && last != 0);
        } else if (checked) {
            check = last == 0;
        }
        if (!check) {
            checked = false;
        } else if (reaches(1)) {
            return 1;
        } else {
            last = 1;
        }
    }
    for (std::int32_t p = 2; p < MG_PLAYERS; ++p) {
        if (!Has(s, p, kWinner)) {
            continue;
        }
        // On a steal or share, a leader is checked only if the winner before was checked and
        // missed. Skipping one clears the mark, so a second leader right after is skipped too.
        const bool check = takeOrShare ? (!Has(s, p, kTop) || checked) : (k == MG_CARD_GIVE || checked);
        if (!check) {
            checked = false;
            if (p == 3) {
                return -1;
            }
        } else if (reaches(p)) {
            return p;
        } else if (p == 3) {
            return -1;
        }
    }
    return -1;
}

void MgSeries_RecheckGoalCandidate(MgSeries* series) {
    const std::int32_t c = MgSeries_FindGoalCandidate(series);
    if (c != -1) {
        MgSession_RecheckPlayer(series->session, c);
    }
}

void MgSeries_UpdateTally(MgSeries* series) {
    MgSession* s = series->session;
    const bool cardsBusy = MgEventCards_Update(&series->eventCards) != 0;
    const bool boardBusy = MgTokenBoard_Update(&series->tokenBoard) != 0;
    // Restarting the counter here makes the waits below run from the moment the cards are at rest.
    if (cardsBusy) {
        series->frames = 0;
        MgSeries_MarkTop(s);
        return;
    }
    switch (series->mode) {
    case 0:
        // Reached when several leaders are possible targets and the board is picking one. The
        // steal starts once that pick has come to rest.
        if (!boardBusy) {
            MgTokenBoard_StartSteal(&series->tokenBoard);
            series->mode = 1;
        }
        break;
    // Nothing was paid in this mode, so nobody can have newly reached the goal and no check for it
    // is made.
    case 2: ConfirmTally(*series, 0.5f); break;
    case 4: {
        const std::int32_t fps = Video_GetFramesPerSecond();
        const auto frames = static_cast<std::int32_t>(series->frames);
        // The shortest time the sign stays up. At 60 frames per second it is 20 + 10 = 30, so a
        // press counts from frame 31, and without one the sign goes on frame 61.
        const std::int32_t wait = static_cast<std::int32_t>(std::lround(fps / 3.0) + std::lround(fps / 6.0));
        // Never longer than a second, even for a human who does not press A.
        if (frames <= wait ||
            !((IsHuman(s, series->player) && PressedA(series->player)) || frames > MgSeries_SecondsToFrames(1.0f))) {
            break;
        }
        series->frames = 0;
        // All three signs are hidden because this step does not record which one
        // MgSeries_BeginTally showed.
        MgBoardPieces_HideSign2(&series->boardPieces);
        MgBoardPieces_HideSign3(&series->boardPieces);
        MgBoardPieces_HideSign1(&series->boardPieces);
        series->mode = series->next;
        if (series->next == 2) {
            // Counts cards in a row that paid nothing, and stops at 255 so that the byte does not
            // wrap to 0. Any card that pays sets it back.
            s->steadyCount = static_cast<std::uint8_t>(std::min(s->steadyCount + 1, 255));
            MgTokenBoard_StartIdle(&series->tokenBoard);
        } else {
            s->steadyCount = 0;
            if (series->next == 0) {
                // A result other than 0 leaves the mode at 0, which waits for the pick. With 0
                // there is nothing to wait for and the steal starts at once.
                if (MgTokenBoard_PickTop(&series->tokenBoard) != 0) {
                    GuidePanel(kPanelRoulette, 2);
                } else {
                    MgTokenBoard_StartSteal(&series->tokenBoard);
                    series->mode = 1;
                }
            } else if (series->next == 3) {
                series->mode = 3;
                MgTokenBoard_StartGive(&series->tokenBoard);
            }
        }
        MgSelect_StartDissolve(3, 200, 20);
        break;
    }
    case 5:
        if (!boardBusy) {
            MgSeries_StartTurn(series, 1);
            MgSeries_MarkTop(s);
        }
        break;
    case 1:
    case 3:
        // Tokens are judged only after the board has finished moving, and the confirming wait is
        // counted from that point.
        if (boardBusy) {
            series->frames = 0;
        } else {
            MgSeries_CheckGoal(series);
        }
        break;
    default: break;
    }
    // Runs at the end of each tally frame, so the leader flags follow the tokens as these change.
    MgSeries_MarkTop(s);
}

void MgSeries_CheckGoal(MgSeries* series) {
    const std::int32_t winner = MgSeries_FirstAtGoal(series->session);
    if (winner >= 0) {
        MgSeries_AwardWinner(series, winner);
    } else {
        ConfirmTally(*series, 0.5f);
    }
}

// ---- 8. the winner ------------------------------------------------------------------------------------

void MgSeries_AwardWinner(MgSeries* series, int32_t winner) {
    // Works out the outcome once, and the later states only read it to choose panels, the show and
    // whether to store. The friendship and counter changes are made here, before the cartridge is
    // written in the store state.
    MgSession* s = series->session;
    series->state = MG_SERIES_AWARD;
    MgSelect_SetGuideOnTop();
    const bool human = IsHuman(s, winner);
    // Needs a human winner who was the only human playing, a goal of at least 7 and level 2
    // exactly.
    if (human && MgSelect_CountHumans(s) == 1 && s->goal > 6 && s->level == 2) {
        MgUnlock_SetBit2();
    }
    if (!human) {
        series->outcome = MG_SERIES_COMPUTER;
    } else if ((s->players[winner].flags & MG_PLAYER_FROM_CARTRIDGE) == 0) {
        // The creatures are rewarded here as well, but the return value is not used: without a
        // cartridge roster the outcome is the same either way.
        MgSeries_RewardCreatures(series, winner);
        series->outcome = MG_SERIES_NO_CARTRIDGE;
    } else {
        const bool rewarded = MgSeries_RewardCreatures(series, winner) != 0;
        const bool counted = sCartlink->counterWritable(winner) != 0;
        if (counted) {
            MgSeries_AddCartridgeCounter(series, winner);
        }
        // The reward shows in the outcome only for a newer cartridge. On another one the
        // friendship still rises, but the outcome depends on the counter alone.
        if (MgSeries_IsNewerCartridge(winner) != 0 && rewarded) {
            series->outcome = counted ? MG_SERIES_REWARD_COUNTED : MG_SERIES_REWARD;
        } else {
            series->outcome = counted ? MG_SERIES_COUNTED : MG_SERIES_NOTHING;
        }
    }
    MgTokenBoard_ArrangeGoal(&series->tokenBoard);
    MgEventCards_ArrangeAll(&series->eventCards);
    GuidePanel(kPanelAward, 0);
    MgGuide_SetPlayer(winner);
    MgBoardPieces_HideGoalSign(&series->boardPieces);
    MgStage_Reset(&series->stage);
    series->frames = 0;
    MgSelect_StartDissolve(3, kDissolveAlpha, 20);
}

// Raises the friendship of each creature that won a game, by 1 however many it won, and hands
// every roster entry to the stage. The entries are changed in place in the session, which is what
// MgSession_StoreRoster later works from.
int32_t MgSeries_RewardCreatures(MgSeries* series, int32_t winner) {
    MgSession* s = series->session;
    const bool alone = MgSelect_CountHumans(s) == 1;
    bool any = false;
    for (std::int32_t j = 0; j < MG_ROSTER_ENTRIES; ++j) {
        MgRosterEntry& entry = s->players[winner].roster[j];
        const std::uint8_t wins = s->entries[winner].winsByCreature[j];
        std::uint8_t& bond = entry.mon.friendship;
        // With a goal of 7, a value of 199 rises to 200 and then stays there. From 200 to 254 it
        // takes a lone human, level 3 and a goal of 9.
        const bool raised = bond < kRewardLimit ? s->goal > 6
                                                : alone && s->level == 3 && s->goal == 9 && bond < kRewardedTop;
        const bool rewarded = wins != 0 && entry.slot != 0 && raised;
        if (rewarded) {
            bond = static_cast<std::uint8_t>(bond + 1);
            any = true;
        }
        MgStage_SetSlot(&series->stage, winner, j, &entry, rewarded ? 1 : 0, wins != 0 ? 1 : 0);
    }
    return any ? 1 : 0;
}

void MgSeries_UpdateAward(MgSeries* series) {
    MgStage_Update(&series->stage);
    // The cards' and panels' moves of the award run here, as in the closing wait.
    const bool cardsBusy = MgEventCards_Update(&series->eventCards) != 0;
    const bool boardBusy = MgTokenBoard_Update(&series->tokenBoard) != 0;
    if (cardsBusy || boardBusy) {
        series->frames = 0;
        return;
    }
    const auto frames = static_cast<std::int32_t>(series->frames);
    // Moves hold the counter at 0, so 1 is the first frame on which cards and board are both at
    // rest.
    if (frames == 1) {
        Sound_PlayMusic(kSongAward);
        Sound_PlayEffectWithArg(kEffectFanfare, kFanfareArgument);
    }
    // An equality test, so that the star drops once. It works because the counter goes up by
    // exactly one per frame.
    if (frames == MgSeries_SecondsToFrames(1.4333333f)) {
        MgStage_DropStar(&series->stage);
        MgSelect_StartDissolve(3, 250, 30);
    }
    if (frames <= MgSeries_SecondsToFrames(2.8f)) {
        return;
    }
    series->frames = 0;
    // A computer winner has no creatures to show and nothing to store, so the show and store
    // states are skipped.
    if (series->outcome == MG_SERIES_COMPUTER) {
        series->state = MG_SERIES_END;
        MgStage_SpawnFlaggedConfetti(&series->stage);
    } else {
        MgBoardPieces_ShowGoalSign(&series->boardPieces);
        MgTokenBoard_RaiseAll(&series->tokenBoard);
        series->state = MG_SERIES_SHOW;
        MgSelect_SetBackground(MG_SELECT_BG_BLACK);
    }
    MgGuide_SetPlayerBox(-1);
    if (series->outcome != MG_SERIES_NO_CARTRIDGE) {
        // The clamp keeps the index inside the six panels. The entry of -1 is never used, as the
        // test above leaves that outcome out.
        MgGuide_SetPanel(kPanelWinner[std::clamp(series->outcome, 0, 5)]);
    }
    MgGuide_SetFrame(0);
    Sound_PlayEffect(kEffectConfirm);
    Sound_PlayMusic(kSongWinner);
}

void MgSeries_UpdateShow(MgSeries* series) {
    const auto frames = static_cast<std::int32_t>(series->frames);
    if (frames == 120) {
        Sound_PlayMusic(kSongShow);
    }
    if (frames == 20) {
        const std::int32_t o = series->outcome;
        // In these outcomes the cartridge's counter was not raised, so the stage is started with 0
        // instead of the goal.
        const bool bare = o == MG_SERIES_REWARD || o == MG_SERIES_NOTHING || o == MG_SERIES_NO_CARTRIDGE;
        MgStage_Start(&series->stage, bare ? 0 : series->session->goal);
    }
    // The stage, cards and board stand still for the first 20 frames. The stage is started on
    // frame 20 and first updated on frame 21.
    if (frames < 21) {
        return;
    }
    MgUnlock_CheckCodes();
    MgStage_Update(&series->stage);
    const bool cardsBusy = MgEventCards_Update(&series->eventCards) != 0;
    const bool boardBusy = MgTokenBoard_Update(&series->tokenBoard) != 0;
    if (cardsBusy || boardBusy || frames < 121) {
        return;
    }
    MgGuide_SetPlayerBox(0);
    // Three seconds in all, which matter only for a computer winner. A human has to press A.
    const std::int32_t wait = MgSeries_SecondsToFrames(2.0f) + 2 * MgSeries_SecondsToFrames(0.5f);
    if (MgSeries_IsGoalWinnerReady(series, wait) == 0) {
        return;
    }
    series->frames = 0;
    MgGuide_SetPlayerBox(-1);
    // Neither outcome has anything to write to a cartridge, so the store state is passed over.
    if (series->outcome == MG_SERIES_NOTHING || series->outcome == MG_SERIES_NO_CARTRIDGE) {
        series->state = MG_SERIES_END;
        GuidePanel(kPanelEnd, 0);
    } else {
        series->state = MG_SERIES_STORE;
        MgStage_RequestExit(&series->stage);
        MgGuide_SetFrame(-1);
    }
    Sound_PlayEffect(kEffectConfirm);
}

void MgSeries_UpdateStore(MgSeries* series) {
    MgStage_Update(&series->stage);
    const std::int32_t winner = MgSeries_FirstAtGoal(series->session);
    if (series->frames == 30) {
        // Happens once. Afterwards the counter is set back to 30 on each call and raised to 31
        // before the next, so this test does not match again.
        MgSession_PollCartridges(series->session);
        if (winner >= 0 && (series->session->players[winner].flags & MG_PLAYER_FROM_CARTRIDGE) != 0) {
            GuidePanel(kPanelStore, 0);
        }
    } else if (series->frames > 30) {
        series->frames = 30;
    }
    if (MgStage_GetPhase(&series->stage) != MG_STAGE_GONE) {
        return;
    }
    // The store ends once the cartridge is written, or once the save dialog has given it up.
    if (winner >= 0 && MgSession_StoreRoster(series->session, winner) == 0) {
        return;
    }
    series->frames = 0;
    series->state = MG_SERIES_END;
    MgGuide_SetPlayerBox(0);
    GuidePanel(kPanelEnd, 0);
    MgSession_InitCartridges(series->session);
}

void MgSeries_UpdateEnd(MgSeries* series) {
    MgStage_Update(&series->stage);
    MgEventCards_Update(&series->eventCards);
    MgTokenBoard_Update(&series->tokenBoard);
    const auto frames = static_cast<std::int32_t>(series->frames);
    // Only a computer winner needs this song started here. The others already got it in the show
    // state.
    if (series->outcome == MG_SERIES_COMPUTER && frames == MgSeries_SecondsToFrames(2.0f)) {
        Sound_PlayMusic(kSongShow);
    }
    if (frames < MgSeries_SecondsToFrames(0.5f)) {
        return;
    }
    const std::int32_t winner = GoalWinner(*series);
    // A human winner alone can close the scene with their own pad. After a computer's win the menu
    // input decides.
    const bool ends = IsHuman(series->session, winner) ? PressedA(winner) : MenuA();
    if (!ends) {
        MgGuide_SetPlayerBox(0);
        return;
    }
    series->state = MG_SERIES_LEAVE;
    Sound_PlayEffect(kEffectConfirm);
    Sound_PlayMusic(MG_SELECT_SONG);
    ClearGuide();
    Screen_StartFadeOut(kLeaveFadeFrames);
}

void MgSeries_UpdateLeave(MgSeries* series) {
    if (Screen_GetFadeState() != SCREEN_FADE_COVERED) {
        // Holds the counter at 0 until the screen is fully covered. The board is then freed on the
        // sixth counted frame, so its scene does not vanish in view.
        series->frames = 0;
        return;
    }
    if (series->frames <= 5) {
        return;
    }
    // The board's region lies above the series region, so it has to go first. The fade back in
    // starts only after both are gone.
    MgSeries_LeaveBoard(series);
    MgSeries_SetResult(series, MG_SERIES_OVER);
    Screen_StartFadeIn(kLeaveFadeFrames);
}

// ---- 9. drawing ---------------------------------------------------------------------------------------

void MgSeries_Draw(MgSeries* series) {
    switch (series->state) {
    case MG_SERIES_GOAL:
        MgGoalChooser_Draw(&series->goalChooser);
        MgSelect_DrawScene();
        break;
    case MG_SERIES_TURN: MgSeries_DrawTurn(series); break;
    case MG_SERIES_GAME_SELECT: MgSeries_DrawGameSelect(series); break;
    case MG_SERIES_TALLY: MgSeries_DrawTally(series); break;
    case MG_SERIES_AWARD:
    case MG_SERIES_SHOW:
    case MG_SERIES_STORE:
    case MG_SERIES_END:
    case MG_SERIES_LEAVE: MgSeries_DrawStage(series); break;
    case MG_SERIES_START_GAME: MgSelect_DrawScene(); break;
    default: break;
    }
}

void MgSeries_DrawTurn(MgSeries* series) {
    MgSeries_DrawTally(series);
    // The die is drawn from the step that waits for the roll up to the one that shows the ranking,
    // and after the scene.
    if (series->sub >= 2 && series->sub <= 6) {
        MgDie8_Draw(&series->die);
    }
}

void MgSeries_DrawGameSelect(MgSeries* series) {
    MgGameSelect_Draw(&series->gameSelect);
    MgSelect_DrawScene();
}

void MgSeries_DrawTally(MgSeries* series) {
    MgEventCards_Draw(&series->eventCards);
    MgTokenBoard_RenderPanels(&series->tokenBoard);
    MgSelect_DrawScene();
}

// The event cards are not drawn in these states, although they are still updated. The stage comes
// last, after the panels and the scene.
void MgSeries_DrawStage(MgSeries* series) {
    MgTokenBoard_RenderPanels(&series->tokenBoard);
    MgSelect_DrawScene();
    MgStage_Draw(&series->stage);
}

} // extern "C"
