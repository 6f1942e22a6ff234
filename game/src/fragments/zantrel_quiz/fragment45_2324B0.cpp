// The tie-break quiz (mode 8): the players tied at the end of a series, people and computer
// players, answer until one of them is right; that player wins the series. No after-game menu: the
// winner is announced and the quiz fades out.
//
//   1. the computer players
//   2. the layout
//   3. the steps
//   4. answering and the winner

#include "game/fragments/zantrel_quiz/QuizTieBreak.h"

#include "QuizInternal.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/graphics/Messages.h"

#include <cstdint>

// Runs a sudden-death quiz as a step machine: the step each update returns is the one to pass in
// next. QuizTieBreak_BuildLayout has to come first, as it clears the state and fills absent
// contenders with computer players. After the countdown the steps circle from the interlude
// through question, answering, closed and next, back to the interlude. QuizTieBreak_CheckWinner
// breaks that circle from the two steps that take answers, as soon as a player has a point. Scores
// live in gQuiz, the winner and the layout in gQuizRace.
QuizTieBreakState gQuizTieBreak;

namespace {

using namespace Quiz;

// 0 is not a step: Step returns it once the closing fade has covered the screen, and for a number
// not listed here.
enum TieBreakStep : std::int32_t {
    kStart = 34,
    kLeaving = 35,
    kCountdown = 38,
    kInterlude = 39,
    kQuestion = 40,
    kAnswering = 41,
    kClosed = 42,
    kNext = 43,
    kWinner = 44,
    kWinnerShown = 45,
};

constexpr AnswerCheckLines kTieBreakLines{kTieBreakSource, {661, 676, 691, 706}, {665, 680, 695, 710}};
constexpr RevealCheckLines kRevealLines{kTieBreakSource, 581, {771, 772}};
constexpr std::uint16_t kComputerPlate = 4;
constexpr std::uint16_t kWrongReaction = 6;
constexpr std::uint16_t kCalmReaction = 5;
// The strength of computer players when no person plays.
constexpr std::uint8_t kStrongest = 3;

bool IsComputer(std::int32_t player) {
    return gQuiz.players[player].operatorKind == QUIZ_OPERATOR_COMPUTER;
}

// The tie's name (message 57/(617 + context)) as string argument 15.
void NameTheTie() {
    Message_SetArgString(15, MessageText({57, static_cast<std::uint16_t>(617 + gQuiz.info->context)}));
}

// ---- 1. the computer players ----------------------------------------------------------------------

// The buttons a computer player presses this frame: none before its delay, then each frame the
// right answer's by its accuracy, else one of the three wrong ones.
std::uint16_t ComputerButtons(const QuizPlayer& p) {
    // questionFrames is 0 on a question's first call, so with a delay of 120 the first 120 calls
    // press nothing and the next one may.
    if (gQuizTieBreak.questionFrames < p.comDelay) {
        return 0;
    }
    // Rolls run from 0 to 99, so an accuracy of 65 lets 0 to 64 through.
    if (static_cast<std::int32_t>(Quiz_RandomBelow(100)) < p.comAccuracy) {
        return kAnswerButtons[gQuiz.correct & 3];
    }
    // Adding 1 to 3 and wrapping never lands on the right answer: with correct at 2 the choices
    // are 3, 0 and 1.
    const std::int32_t wrong =
        (gQuiz.correct + 1 + static_cast<std::int32_t>(Quiz_RandomBelow(3))) % QUIZ_ANSWERS;
    return kAnswerButtons[wrong];
}

} // namespace

// AskQuestion calls this for each question, so the strengths are drawn anew and the frame count
// that the delays are compared with restarts. People get values too, but ServeTieBreaker reads
// their pads instead.
void QuizTieBreak_InitComPlayers(void) {
    // Level 0 wraps to 255 and, as any level above 4, gives the fixed middle strength.
    const std::uint8_t b = gQuiz.noHuman != 0 ? kStrongest : static_cast<std::uint8_t>(gQuiz.info->level - 1);
    // With these values both rolls below have a range of 1 and can only give 0: the delay is five
    // half-seconds and the accuracy 50.
    std::int32_t c = 5, span = 6, lowest = 50, highest = 50;
    // For these b, b ^ 7 is 7 - b, and the OR adds 65 because no bits overlap. Strength 0 waits 7
    // to 10 half-seconds with an accuracy of 15 to 65; strength 3 waits 4 to 7 with 45 to 95. span
    // - c stays 4, so the delay roll never gets an empty range.
    if (b <= 3) {
        c = b ^ 7;
        span = 11 - b;
        lowest = 10 * b + 15;
        highest = (10 * b) | 0x41;
    }
    // Delays are whole half-seconds held in frames: at 60 frames a second, strength 3 gets 120,
    // 150, 180 or 210.
    const std::int32_t half = Video_GetFramesPerSecond() / 2;
    for (QuizPlayer& p : gQuiz.players) {
        const auto delay =
            c + static_cast<std::int32_t>(Quiz_RandomBelow(static_cast<std::uint32_t>(span - c)));
        p.comDelay = static_cast<std::int16_t>(delay * half);
        p.comAccuracy = static_cast<std::int16_t>(
            lowest +
            static_cast<std::int32_t>(Quiz_RandomBelow(static_cast<std::uint32_t>(highest - lowest + 1))));
    }
    gQuizTieBreak.questionFrames = 0;
}

// ---- 2. the layout --------------------------------------------------------------------------------

void QuizTieBreak_BuildLayout(void) {
    // Cleared before the layout can fail, so nothing of an earlier tie-break survives either way.
    gQuizTieBreak = QuizTieBreakState{};
    if (!BuildRaceLayout("the tie-break quiz")) {
        return;
    }
    // Bit 4 + p marks player p as a contender: 0x30 means players 0 and 1. A contender still
    // absent after BuildRaceLayout is handed to the computer and has to be counted here.
    const std::uint8_t players = gQuiz.info->players;
    for (std::int32_t p = 0; p < QUIZ_PLAYERS; ++p) {
        // A player with both bits is the person.
        if ((players >> (4 + p) & 1) != 0 && gQuiz.players[p].operatorKind == QUIZ_OPERATOR_ABSENT) {
            gQuiz.players[p].operatorKind = QUIZ_OPERATOR_COMPUTER;
            ++gQuiz.playerCount;
            SetNodeImage(FindNode(IdAt("pln1", p)), kComputerPlate, kTieBreakSource, 203);
        }
    }
    ShowPlayerIcons();
    QuizRaceState& r = gQuizRace;
    ExpandMessage(gQuiz.rulesBuffer, {57, 5});
    SetActive(r.rulesNode, false);
    Quiz_SetTextColour(r.rulesNode, kWhite);
    SetActive(r.promptNode, false);
    Quiz_SetWindowStyle2();
}

void QuizTieBreak_Draw(int32_t step) {
    DrawRaceLayout(step, kCountdown);
}

// ---- 3. the steps ---------------------------------------------------------------------------------

namespace {

void EnterInterlude() {
    QuizRaceState& r = gQuizRace;
    Quiz_Cue(0x10006, 0);
    // Before the first question there is no outcome to report, so the text stays hidden.
    if (gQuiz.asked <= 0) {
        SetActive(gQuiz.questionNode, false);
    } else {
        SetActive(gQuiz.questionNode, true);
        Message_SetArgNumber(2, gQuiz.position + 1);
        // all_miss_flg is tested first and wins over someoneRight; it also lengthens this
        // interlude from 45 frames to 60.
        if (r.all_miss_flg != 0) {
            Quiz_SetQuestionText(58, 398);
        } else if (gQuizTieBreak.someoneRight != 0) {
            Quiz_SetQuestionText(58, 397);
        } else {
            Quiz_SetQuestionText(57, 753);
        }
    }
    EnterInterludeOfRaceLayout();
    for (std::int32_t p = 0; p < QUIZ_PLAYERS; ++p) {
        if (gQuiz.players[p].otetuki_flg != 0) {
            ShowReaction(p, kWrongReaction, kTieBreakSource, 548);
        } else {
            SetNodeImage(r.reactionNodes[p], kCalmReaction, kTieBreakSource, 550);
            SetShown(r.reactionNodes[p], false);
        }
    }
}

// Runs as the interlude ends. someoneRight may only be cleared here, since EnterInterlude still
// reads it to report on the previous question.
void AskQuestion() {
    EnterQuestionOfRaceLayout();
    QuizTieBreak_InitComPlayers();
    Message_SetArgNumber(2, gQuiz.position + 1);
    gQuizTieBreak.someoneRight = 0;
    Quiz_SetWindowStyle2();
}

void ShowWinner() {
    QuizRaceState& r = gQuizRace;
    SetActive(r.revealNode, false);
    NameTheTie();
    // Messages 548 onwards are for people and 552 onwards for computer players: player 2 gets 550
    // as a person and 554 as a computer.
    Quiz_SetQuestionText(57, 548 + r.winner + (IsComputer(r.winner) ? 4 : 0));
    SetActive(gQuiz.questionNode, true);
    Sound_PlayMusic(55);
    Sound_PlayEffectWithArg(51727, 36);
    Quiz_SetWindowStyle5();
    gQuiz.modelViewState = QUIZ_MODEL_IDLE;
}

void CloseQuestion() {
    PassLocks(false);
}

std::int32_t StepQuestion() {
    const QuestionFrame frame =
        StepRevealedQuestion(&QuizTieBreak_Answer, gQuizPauseChars.tieBreak, kRevealLines, &CloseQuestion);
    // The winner check comes last, so a point overrides whichever step the question itself would
    // go to.
    return QuizTieBreak_CheckWinner(StepAfter(frame, kQuestion, kAnswering, kClosed));
}

std::int32_t StepAnswering() {
    std::int32_t next = kAnswering;
    if (StepAnswerTime(&QuizTieBreak_Answer)) {
        CloseQuestion();
        next = kClosed;
    }
    return QuizTieBreak_CheckWinner(next);
}

// Returning the same step means staying in it for another frame. Work for a new step is done
// either here, on leaving the old one, or in QuizTieBreak_Update on the new one's first frame.
std::int32_t Step(std::int32_t step) {
    QuizRaceState& r = gQuizRace;
    switch (step) {
    case kStart:
        if (Screen_GetFadeState() != SCREEN_FADE_CLEAR) {
            return kStart;
        }
        StartRaceCountdown();
        NameTheTie();
        Quiz_SetQuestionText(57, 370);
        SetActive(gQuiz.questionNode, true);
        return kCountdown;
    case kLeaving:
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? 0 : kLeaving;
    case kCountdown:
        if (StepRaceCountdown()) {
            SetActive(gQuiz.questionNode, false);
            return kInterlude;
        }
        return kCountdown;
    case kInterlude:
        if (WaitFrames(step, r.all_miss_flg != 0 ? 60 : 45, kQuestion) == kQuestion) {
            AskQuestion();
            return kQuestion;
        }
        return kInterlude;
    case kQuestion:
        return StepQuestion();
    case kAnswering:
        return StepAnswering();
    case kClosed:
        return StepQuestionClosed(step, kNext);
    case kNext:
        return StepBeforeNextQuestion() ? kInterlude : kNext;
    case kWinner:
        if (WaitFrames(step, 60, kWinnerShown) == kWinnerShown) {
            ShowWinner();
            return kWinnerShown;
        }
        return kWinner;
    case kWinnerShown:
        Quiz_StepColourCycle();
        if (WaitFrames(step, 120, kLeaving) == kLeaving) {
            Sound_PlayCue(3);
            Screen_StartFadeOut(5);
            return kLeaving;
        }
        return kWinnerShown;
    default:
        return 0;
    }
}

} // namespace

// Entry work runs before Step in the same call, so the interlude's texts and reactions are set
// before its first frame is counted.
int32_t QuizTieBreak_Update(int32_t step) {
    if (EnteringStep(step)) {
        if (step == kInterlude) {
            EnterInterlude();
        } else if (step == kWinner) {
            EnterWinnerOfRaceLayout();
        }
    }
    const std::int32_t next = Step(step);
    AnimateIcons();
    return next;
}

// ---- 4. answering and the winner -----------------------------------------------------------------

namespace {

// A computer player's made-up buttons go through the same TakeAnswer as a pad's, so both follow
// the same rules; only the claim image differs.
void ServeTieBreaker(std::int32_t b, QuizPlayer& p) {
    const bool computer = p.operatorKind == QUIZ_OPERATOR_COMPUTER;
    const std::uint16_t pressed = computer ? ComputerButtons(p) : PadStatePtrs[b]->pressed;
    const auto claim = static_cast<std::uint16_t>(b + (computer ? kComputerClaimImage : kHumanClaimImage));
    TakeAnswer(b, pressed, claim, kTieBreakLines);
    QuizRaceState& r = gQuizRace;
    if (r.closed != 0) {
        gQuizTieBreak.someoneRight = 1;
        SetNodeImage(r.reactionNodes[b], kCalmReaction, kTieBreakSource, 716);
        SetShown(r.reactionNodes[b], false);
    }
}

} // namespace

void QuizTieBreak_Answer(void) {
    ServeAnswerers(&ServeTieBreaker);
    Quiz_PulseMarkers();
    // Counted once per call and after all players were served, so every computer player sees the
    // same frame number.
    ++gQuizTieBreak.questionFrames;
}

// One point is enough, so the scores must start at zero. If several players had one, the lowest
// index would win. The winner is stored before kWinner is returned because ShowWinner picks its
// message by it.
int32_t QuizTieBreak_CheckWinner(int32_t step) {
    for (std::int16_t p = 0; p < QUIZ_PLAYERS; ++p) {
        if (gQuiz.players[p].score >= 1) {
            gQuizRace.winner = p;
            return kWinner;
        }
    }
    return step;
}
