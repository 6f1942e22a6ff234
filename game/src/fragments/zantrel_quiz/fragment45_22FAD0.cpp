// The quiz time attack (mode 6): as many questions as the players can answer before the shared
// clock runs out; the first answer closes a question, an all-miss question costs clock units, and
// the controlling player's score may become the level's best score, written to flash at once.
//
//   1. the clock
//   2. the layout
//   3. the steps
//   4. answering

#include "game/fragments/zantrel_quiz/QuizTimeAttack.h"

#include "QuizInternal.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/graphics/Messages.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cstdint>

QuizTimeAttackState gQuizTimeAttack;

namespace {

using namespace Quiz;

enum TimeAttackStep : std::int32_t {
    kRules = 46,
    kLeaving = 47,
    kPrompt = 49,
    kCountdown = 50,
    kInterlude = 51,
    kQuestion = 52,
    kAnswering = 53,
    kClosed = 54,
    kNext = 56,
    kGameOver = 57,
    kMenu = 58,
    kScore = 59,
    kNewBest = 60,
};

constexpr AnswerCheckLines kTimeAttackLines{kTimeAttackSource, {0, 0, 0, 0}, {317, 332, 351, 368}};
constexpr RevealCheckLines kRevealLines{kTimeAttackSource, 593, {439, 0}};
constexpr std::int16_t kWarningClock = 3;
// The interlude after an all-miss question takes its penalty from this frame on (1-based).
constexpr std::int32_t kPenaltyFrom = 20;
// The academy record's kind and the bank it lives in.
constexpr std::int32_t kAcademyRecord = 19;
constexpr std::int32_t kAcademyBank = 3;
// Best scores are kept for levels 1..3, one byte each.
constexpr std::int32_t kBestLevels = 3;

// The presses the prompts and menus read: the controlling player's pad copy, or controller 1's when
// no person plays (the copy is then never taken).
std::uint16_t PadCopyPressed() {
    return gQuiz.noHuman != 0 ? PadStatePtrs[0]->pressed : gQuiz.pad.pressed;
}

std::int16_t ControllingScore() {
    return gQuiz.players[gQuiz.padNumber & 3].score;
}

// ---- 1. the clock ---------------------------------------------------------------------------------

// The warning beep at 3 or less, once for each value.
void AnnounceClock() {
    QuizTimeAttackState& t = gQuizTimeAttack;
    if (t.clock <= kWarningClock && t.clock != t.announced) {
        Sound_PlayEffect(52992);
    }
    t.announced = t.clock;
}

// The clock has run out: the game is over.
std::int32_t ClockOut() {
    gQuizTimeAttack.clock = 0;
    gQuiz.info->winner = 0;
    return kGameOver;
}

// One frame of the interlude's penalty: a unit off the clock a frame.
std::int32_t DrainPenalty(std::int32_t step) {
    QuizTimeAttackState& t = gQuizTimeAttack;
    if (t.penalty == 0 || gQuizRace.frames + 1 < kPenaltyFrom) {
        return step;
    }
    --t.clock;
    if (--t.penaltyUnits <= 0) {
        t.penaltyUnits = 0;
        t.penalty = 0;
    }
    if (t.clock <= 0) {
        return ClockOut();
    }
    AnnounceClock();
    return step;
}

void PassLocksAndPenalty() {
    PassLocks(false);
    if (gQuizRace.all_miss_flg != 0) {
        gQuizTimeAttack.penalty = 1;
        gQuizTimeAttack.penaltyUnits = QUIZ_TIME_ATTACK_PENALTY;
    }
}

} // namespace

int32_t QuizTimeAttack_ClockTick(int32_t step) {
    QuizTimeAttackState& t = gQuizTimeAttack;
    const std::int32_t half = std::max(Video_GetFramesPerSecond() / 2, 1);
    if (t.clock < 0 || gQuiz.frame % half != 0) {
        return step;
    }
    if (--t.clock <= 0) {
        return ClockOut();
    }
    AnnounceClock();
    return step;
}

// ---- 2. the layout --------------------------------------------------------------------------------

void QuizTimeAttack_BuildLayout(void) {
    QuizTimeAttackState& t = gQuizTimeAttack;
    t = QuizTimeAttackState{};
    t.clock = t.announced = QUIZ_TIME_ATTACK_CLOCK;
    if (!BuildRaceLayout("the quiz time attack")) {
        return;
    }
    ShowPlayerIcons();
    SetCallback(FindNode(Id("atim")), &Quiz_NumberNodeCallback, &t.clock);
    SetActive(FindNode(Id("timw")), true);
}

void QuizTimeAttack_Draw(int32_t step) {
    DrawRaceLayout(step, kCountdown);
}

// ---- 3. the steps ---------------------------------------------------------------------------------

namespace {

void ShowRules() {
    ShowRulesPrompt({57, 630}, {57, 631});
    gQuizTimeAttack.clock = gQuizTimeAttack.announced = QUIZ_TIME_ATTACK_CLOCK;
}

// The interlude's text by the controlling player's score.
std::int32_t ScoreText(std::int16_t score) {
    switch (score) {
    case 5:
        return 645;
    case 10:
        return 646;
    case 15:
        return 647;
    case 20:
        return 648;
    case 30:
        return 649;
    case 40:
        return 650;
    case 50:
        return 651;
    default:
        return -1;
    }
}

void EnterInterlude() {
    Quiz_Cue(0x10006, 0);
    if (gQuiz.asked <= 0) {
        SetActive(gQuiz.questionNode, false);
    } else {
        SetActive(gQuiz.questionNode, true);
        Message_SetArgNumber(2, gQuiz.asked + 1);
        const std::int32_t byScore = ScoreText(ControllingScore());
        if (gQuizRace.all_miss_flg != 0) {
            Quiz_SetQuestionText(57, 643);
        } else if (byScore >= 0) {
            Quiz_SetQuestionText(57, byScore);
        } else {
            Quiz_SetQuestionText(58, 388 + static_cast<std::int32_t>(Quiz_RandomBelow(9)));
        }
    }
    EnterInterludeOfRaceLayout();
}

void EnterQuestion() {
    EnterQuestionOfRaceLayout();
    // One past the questions asked, this one's build included.
    Message_SetArgNumber(2, gQuiz.asked + 1);
    Quiz_SetWindowStyle3();
}

void EnterGameOver() {
    SetActive(gQuiz.questionNode, true);
    Quiz_SetQuestionText(57, 389);
    Quiz_HideAnswers();
    SetActive(gQuizRace.revealNode, false);
    for (UiNode* background : gQuiz.answerBackgrounds) {
        SetActive(background, false);
    }
    Quiz_Cue(102, 0);
    Sound_PlayEffect(52998);
    Sound_StopMusic(40);
    gQuizTimeAttack.penalty = 0;
}

// The score, beside the level's best in the academy record; a new best is written at once.
void EnterNewBest() {
    const std::int32_t slot = gQuiz.info->level - 1;
    if (Save_LoadBankToRecord(kAcademyBank, "This best score", nullptr) != 0) {
        Save_SetAcademyExtra(slot,
                             static_cast<std::uint8_t>(std::clamp<std::int16_t>(ControllingScore(), 0, 255)));
        Save_SealRecord(kAcademyRecord, 0);
        Save_WriteBankReported(kAcademyBank);
    }
    Quiz_SetQuestionText(57, 7);
    SetActive(gQuiz.questionNode, true);
    Quiz_SetWindowStyle5();
    Sound_PlayMusic(57);
    Sound_PlayEffectWithArg(51727, 36);
}

void Enter(std::int32_t step) {
    switch (step) {
    case kInterlude:
        EnterInterlude();
        break;
    case kQuestion:
        EnterQuestion();
        break;
    case kClosed:
        if (gQuizRace.locksPassed == 0) {
            PassLocksAndPenalty();
        }
        break;
    case kGameOver:
        EnterGameOver();
        break;
    case kNewBest:
        EnterNewBest();
        break;
    case kMenu:
        EnterAfterGameMenu();
        gQuizTimeAttack.penalty = 0;
        break;
    default:
        break;
    }
}

std::int32_t StepQuestion() {
    const QuestionFrame frame = StepRevealedQuestion(&QuizTimeAttack_Answer, gQuizPauseChars.timeAttack,
                                                     kRevealLines, &PassLocksAndPenalty);
    return QuizTimeAttack_ClockTick(StepAfter(frame, kQuestion, kAnswering, kClosed));
}

std::int32_t StepScore() {
    if (++gQuizRace.frames <= 60 || Sound_GetActiveVoiceCount() > 1) {
        return kScore;
    }
    // A level without a best-score slot has nothing to beat.
    const std::int32_t level = gQuiz.info->level;
    if (level < 1 || level > kBestLevels) {
        return kMenu;
    }
    return ControllingScore() > Save_GetAcademyExtra(level - 1) ? kNewBest : kMenu;
}

constexpr MenuSteps kMenuSteps{kMenu, kPrompt, kLeaving, &ShowRules};

std::int32_t Step(std::int32_t step) {
    QuizRaceState& r = gQuizRace;
    switch (step) {
    case kRules:
        if (Screen_GetFadeState() != SCREEN_FADE_CLEAR) {
            return kRules;
        }
        ShowRules();
        return kPrompt;
    case kLeaving:
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? 0 : kLeaving;
    case kPrompt:
        return StepRulesPrompt(PadCopyPressed(), {kPrompt, kCountdown, kLeaving});
    case kCountdown:
        return StepRaceCountdown() ? kInterlude : kCountdown;
    case kInterlude: {
        if (r.all_miss_flg == 0) {
            return WaitFrames(step, 45, kQuestion);
        }
        const std::int32_t next = DrainPenalty(step);
        return next == kGameOver ? next : WaitFrames(step, 60, kQuestion);
    }
    case kQuestion:
        return StepQuestion();
    case kAnswering:
        return QuizTimeAttack_ClockTick(StepAnswerTime(&QuizTimeAttack_Answer) ? kClosed : kAnswering);
    case kClosed:
        return gQuizTimeAttack.clock <= 0 ? ClockOut() : StepQuestionClosed(step, kNext);
    case kNext:
        return QuizTimeAttack_ClockTick(StepBeforeNextQuestion() ? kInterlude : kNext);
    case kGameOver:
        if (WaitFrames(step, 60, kScore) == kScore) {
            SetActive(r.revealNode, false);
            Quiz_HideAnswers();
            Message_SetArgNumber(3, ControllingScore());
            Quiz_SetQuestionText(57, 4);
            SetActive(gQuiz.questionNode, true);
            Sound_PlayMusic(55);
            Sound_PlayEffectWithArg(51727, 36);
            gQuiz.modelViewState = QUIZ_MODEL_IDLE;
            return kScore;
        }
        return kGameOver;
    case kScore:
        return StepScore();
    case kNewBest:
        Quiz_StepColourCycle();
        return WaitFrames(step, 150, kMenu);
    case kMenu:
        return StepAfterGameMenu((PadCopyPressed() & PAD_BUTTON_A) != 0, kMenuSteps);
    default:
        return 0;
    }
}

} // namespace

int32_t QuizTimeAttack_Update(int32_t step) {
    if (EnteringStep(step)) {
        Enter(step);
    }
    std::int32_t next = step;
    if ((step == kInterlude || step == kQuestion || step == kAnswering) &&
        (PadCopyPressed() & PAD_BUTTON_START) != 0) {
        Sound_PlayEffect(52999);
        next = kMenu;
    } else {
        next = Step(step);
    }
    AnimateIcons();
    return next;
}

// ---- 4. answering ---------------------------------------------------------------------------------

void QuizTimeAttack_Answer(void) {
    QuizRaceState& r = gQuizRace;
    r.answerers = 0;
    r.closed = 0;
    for (std::int32_t b = 0; b < QUIZ_PLAYERS && r.closed == 0; ++b) {
        const QuizPlayer& p = gQuiz.players[b];
        if (!MayAnswer(p)) {
            continue;
        }
        ++r.answerers;
        // Right or wrong, the first answer taken closes the question.
        if (TakeAnswer(b, PadStatePtrs[b]->pressed, static_cast<std::uint16_t>(b + kHumanClaimImage),
                       kTimeAttackLines) != QUIZ_RESULT_NONE) {
            r.closed = 1;
        }
    }
    Quiz_PulseMarkers();
}
