// The academy's retest (mode 11): one question that a failed test left, asked on the test's layout.
// A right answer sets the question's progress bit, may complete the course, and clears every copy of
// the question from ReTest_koumoku when the retest course is this course.

#include "game/fragments/zantrel_quiz/QuizAcademy.h"

#include "QuizAcademyInternal.h"
#include "QuizInternal.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/graphics/Messages.h"

#include <cstdint>

namespace {

using namespace Quiz;
using namespace Quiz::Academy;

enum RetestStep : std::int32_t {
    kReady = 61,
    kLeaving = 62,
    kPrompt = 63,
    kInterlude = 65,
    kQuestion = 66,
    kAnswering = 67,
    kResult = 68,
    kEnd = 70,
    kVerdict = 71,
    kClosing = 73,
};

// The position past which the retest's count starts again.
constexpr std::int16_t kLastPosition = 268;

// A right answer: the question's lesson is read, the course perhaps complete, and the question no
// longer waits for a retest of this course.
void RecordRightAnswer() {
    QuizInfo* info = gQuiz.info;
    const std::uint8_t course = info->course;
    const std::uint8_t question = info->question;
    AcademyLib_SetProgressBit(course, static_cast<std::uint16_t>(question - 1), 1);
    info->courseDone = 0;
    if (AcademyLib_MarkCourseComplete(course) != 0) {
        info->courseDone = 1;
    }
    if (info->retestCourse == course) {
        for (std::uint8_t& item : info->ReTest_koumoku) {
            if (item == question) {
                item = 0;
            }
        }
    }
}

void Enter(std::int32_t step) {
    if (step == kInterlude) {
        EnterInterlude(gQuizRetest);
    } else if (step == kResult) {
        ShowResultMarker();
        if (gQuiz.players[0].result == QUIZ_RESULT_CORRECT) {
            RecordRightAnswer();
        }
    }
}

std::int32_t Leave() {
    Screen_StartFadeOut(5);
    Sound_PlayCue(3);
    return kLeaving;
}

// Without its question in the bank the retest has nothing to ask.
bool HasQuestion() {
    return gQuiz.poolCount > 0 && gQuiz.pool[0] >= 0 && gQuiz.pool[0] < QUIZ_BANK_ENTRIES &&
           gQuiz.bank[gQuiz.pool[0]] != nullptr;
}

std::int32_t StepReady() {
    QuizAcademyState& s = gQuizRetest;
    if (!HasQuestion()) {
        Quiz_Cancel("the academy retest's question is missing from the question bank");
        return 0;
    }
    if (Screen_GetFadeState() != SCREEN_FADE_CLEAR) {
        return kReady;
    }
    Quiz_SetQuestionText(57, 652);
    SetActive(gQuiz.questionNode, true);
    SetPromptShown(s, true);
    return Pressed(PAD_BUTTON_B) ? Leave() : kPrompt;
}

std::int32_t StepPrompt() {
    QuizAcademyState& s = gQuizRetest;
    PulsePrompt(s);
    if (Pressed(PAD_BUTTON_A)) {
        SetActive(s.promptNode, false);
        Sound_PlayMusic(20);
        return kInterlude;
    }
    return Pressed(PAD_BUTTON_B) ? Leave() : kPrompt;
}

std::int32_t StepInterlude() {
    if (CountFrame(gQuizRetest) < 45) {
        return kInterlude;
    }
    StartQuestion(gQuizRetest);
    ++gQuiz.position;
    if (gQuiz.position > kLastPosition) {
        gQuiz.position = 0;
    }
    Message_SetArgNumber(2, gQuiz.position);
    return kQuestion;
}

std::int32_t StepQuestion() {
    return RevealQuestion(gQuizRetest, gQuizPauseChars.retest, kRetestSource, 429) ? kAnswering : kQuestion;
}

std::int32_t StepEnd() {
    if (CountFrame(gQuizRetest) < 10) {
        return kEnd;
    }
    SetAnswerTextsWhite();
    ShowEndOfQuestions(gQuizRetest);
    return kVerdict;
}

std::int32_t StepVerdict() {
    QuizAcademyState& s = gQuizRetest;
    if (CountFrame(s) < 60) {
        return kVerdict;
    }
    SetActive(s.revealNode, false);
    Quiz_SetQuestionText(57, gQuiz.players[0].result == QUIZ_RESULT_CORRECT ? 16 : 17);
    SetActive(gQuiz.questionNode, true);
    Quiz_HideAnswers();
    Sound_PlayMusic(7);
    SetPromptShown(s, true);
    return kClosing;
}

std::int32_t Step(std::int32_t step) {
    switch (step) {
    case kReady:
        return StepReady();
    case kLeaving:
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? 0 : kLeaving;
    case kPrompt:
        return StepPrompt();
    case kInterlude:
        return StepInterlude();
    case kQuestion:
        return StepQuestion();
    case kAnswering:
        return StepAnswering(gQuizRetest) ? kResult : kAnswering;
    case kResult:
        return StepResultShown(gQuizRetest, Video_GetFramesPerSecond() / 4) ? kEnd : kResult;
    case kEnd:
        return StepEnd();
    case kVerdict:
        return StepVerdict();
    case kClosing:
        return ConfirmLeaving(gQuizRetest) ? kLeaving : kClosing;
    default:
        return 0;
    }
}

} // namespace

void QuizRetest_BuildLayout(void) {
    // The academy keeps its buffer from one quiz to the next: an earlier retest's completed course
    // must not be read as this one's.
    gQuiz.info->courseDone = 0;
    BuildLayout(gQuizRetest, true);
}

int32_t QuizRetest_Update(int32_t step) {
    QuizAcademyState& s = gQuizRetest;
    if (step != s.current) {
        s.current = step;
        s.frames = 0;
        Enter(step);
    }
    return Step(step);
}

void QuizRetest_Draw(int32_t /*step*/) {
    DrawLayout();
}
