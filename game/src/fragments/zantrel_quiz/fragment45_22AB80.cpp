// The academy's written tests (modes 1..3) and the all-questions mode 0: a ready prompt, the start
// countdown, then questions answered with controller 1's C buttons. A test asks ten and tallies
// them: eight right pass it and store the course's quiz result with a celebration; fewer leave the
// wrong questions' numbers for the retest. Mode 0 asks without end until B breaks it off.
//
//   1. layout 224 (shared with the retest)
//   2. pieces the steps share with the retest
//   3. the test's steps
//   4. drawing

#include "game/fragments/zantrel_quiz/QuizAcademy.h"

#include "QuizAcademyInternal.h"
#include "QuizInternal.h"

#include "../../core/BigEndian.h"
#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyMarkers.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Messages.h"
#include "game/graphics/SceneDraw.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "port/runtime/GameLibrary.h"

#include <cstdint>
#include <cstring>

// The written test runs on gQuizAcademy. The helpers of the first two sections take the state as a
// parameter, so the retest can run the same code on a state of its own. gQuizAcademyData supplies
// the tally marks' positions and the firework colours.
QuizAcademyState gQuizAcademy;
QuizAcademyState gQuizRetest;
QuizAcademyData gQuizAcademyData;

namespace Quiz::Academy {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kChosen = 0xFFFF00FFu;
constexpr std::uint32_t kCorrectColour = 0x800050FFu;
constexpr std::uint32_t kWrongColour = 0x80FF821Eu;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kPaperColour = 0xFFDCFFFFu;
constexpr std::uint32_t kScoreColour = 0xFF0000C8u;
// The answers' buttons in the order they are tried: C-up, C-right, C-down, C-left.
constexpr std::uint16_t kAnswerButtons[QUIZ_ANSWERS] = {PAD_BUTTON_C_UP, PAD_BUTTON_C_RIGHT,
                                                        PAD_BUTTON_C_DOWN, PAD_BUTTON_C_LEFT};

// The colours are written big-endian into the image node itself, the first to prim and the second
// to env. ImageNodeAt gets the source name and a line for each of the two lookups, and a lookup
// that yields null leaves that colour as the layout has it.
void SetImageColours(UiNode* node, std::uint32_t first, std::uint32_t second, const char* source,
                     const std::int32_t lines[2]) {
    if (UiImageNode* image = ImageNodeAt(node, source, lines[0])) {
        Game::WriteBe32(image->prim, first);
    }
    if (UiImageNode* image = ImageNodeAt(node, source, lines[1])) {
        Game::WriteBe32(image->env, second);
    }
}

// The node keeps a pointer to the buffer as its callback argument, so the buffer must live as long
// as the node. That holds here because the buffers passed in belong to global states. The text
// starts hidden until a step activates it.
void SetTextNode(UiNode* node, void* buffer) {
    SetCallback(node, &Quiz_TextNodeCallback, buffer);
    Quiz_SetTextColour(node, kWhite);
    SetActive(node, false);
}

} // namespace

// ---- 1. layout 224 (shared with the retest) -------------------------------------------------------

void BuildLayout(QuizAcademyState& s, bool retest) {
    std::memset(&s, 0, sizeof s);
    // No step has the number -1, so the first QuizAcademy_Update sees a change of step and runs
    // Enter.
    s.current = -1;
    gQuiz.playerCount = 1;
    void* layout = UiLayout_Get(QUIZ_ACADEMY_LAYOUT);
    if (layout == nullptr) {
        Quiz_Cancel(retest ? "the academy retest's layout is missing from the cartridge image"
                           : "the academy quiz's layout is missing from the cartridge image");
        return;
    }
    UiLayout_Prepare(layout, nullptr);
    // The tree's size is not known beforehand, so the arena first takes the whole free heap and is
    // cut down to what was used. The node tree and the countdown model must both be built before
    // Arena_ShrinkToFit.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        gQuiz.root = UiNode_BuildTree(arena, layout);
        // Without a geo list there is no countdown model. The pointer stays null and
        // QuizAcademy_Draw skips the drawing, while the countdown step itself still runs.
        s.countdown =
            gQuizData.countdownGeoList != 0 ? Geo_Build(arena, gQuizData.countdownGeoList) : nullptr;
        Arena_ShrinkToFit(arena);
    }
    UiNode* root = gQuiz.root;
    if (root == nullptr) {
        Quiz_Cancel(retest ? "the academy retest's layout builds no screen"
                           : "the academy quiz's layout builds no screen");
        return;
    }
    AcademyLib_ListNodeIds(root);
    AcademyLib_CollectPanels(root);
    const char* source = retest ? kRetestSource : kTestSource;

    SetCallback(FindNode(Id("eye_")), &AcademyLib_AnimNodeCallback, nullptr);
    s.revealNode = FindNode(Id("mond"));
    SetTextNode(s.revealNode, s.reveal);
    gQuiz.questionNode = FindNode(Id("mess"));
    SetTextNode(gQuiz.questionNode, gQuiz.questionBuffer);
    for (std::int32_t i = 0; i < QUIZ_ANSWERS; ++i) {
        SetShown(FindNode(IdAt("pic1", i)), false);
        SetShown(FindNode(IdAt("pcn1", i)), false);
    }
    s.countdownNode = FindNode(Id("gooo"));
    s.timeFrame = FindNode(Id("fki1"));
    SetCallback(FindNode(Id("cdnb")),
                retest ? &QuizRetest_TimeNumberCallback : &QuizAcademy_TimeNumberCallback, s.timeFrame);
    SetShown(s.timeFrame, false);

    // The first row holds the test's two lines and the second the retest's, matching the source
    // name chosen above. They go to ImageNodeAt as the places of the prim and env lookups.
    static constexpr std::int32_t kPaperLines[2][2] = {{169, 170}, {136, 137}};
    UiNode* paper = FindNode(Id("papp"));
    SetCallback(paper, &AcademyLib_TiledImageCallback, nullptr);
    SetImageColours(paper, kPaperColour, kBlack, source, kPaperLines[retest ? 1 : 0]);
    s.promptNode = BindCopy(Id("abu1"), &s.promptCopy);
    s.scoreNode = BindCopy(Id("scor"), &s.scoreCopy);
    SetActive(s.scoreNode, false);
    // The positions go in after the memset above, which has also cleared each entry's result.
    // StepTally only uncovers entries; their places stay fixed from here on.
    for (std::int32_t i = 0; i < QUIZ_TEST_QUESTIONS; ++i) {
        s.results[i].x = gQuizAcademyData.resultPositions[i][0];
        s.results[i].y = gQuizAcademyData.resultPositions[i][1];
    }
    if (retest) {
        for (const char* name : {"sen2", "sen3", "sen4", "moj0", "moj1"}) {
            SetActive(FindNode(UI_NAME(name[0], name[1], name[2], name[3])), false);
        }
        // The retest stops here, so its idlePieces and questionFrame stay null from the memset.
        // Code that relies on them belongs to the test alone.
        return;
    }

    // The test's own: the pieces shown while no question is answered, the question's frame, the
    // lines, the course's title and the score banner's colour.
    s.idlePieces[0] = FindNode(Id("fki2"));
    s.idlePieces[1] = FindNode(Id("WP01"));
    s.idlePieces[2] = FindNode(Id("WP02"));
    SetShown(s.idlePieces[0], true);
    s.questionFrame = FindNode(Id("qusn"));
    SetShown(s.questionFrame, false);
    SetCallback(FindNode(Id("sen1")), &AcademyLib_LineNodeCallback, nullptr);
    for (std::int32_t i = 0; i < 3; ++i) {
        SetCallback(FindNode(IdAt("sen2", i)), &AcademyLib_BoxNodeCallback, nullptr);
    }
    static constexpr std::int32_t kTitleLines[2][2] = {{147, 148}, {150, 151}};
    UiNode* title = FindNode(Id("moj1"));
    SetImageColours(FindNode(Id("moj0")), kBlack, kBlack, source, kTitleLines[0]);
    SetImageColours(title, kBlack, kBlack, source, kTitleLines[1]);
    const std::int32_t mode = gQuiz.mode;
    if (mode >= QUIZ_MODE_KENTEI_1 && mode <= QUIZ_MODE_KENTEI_3) {
        // The line passed to ImageNodeAt moves on by three for each course: 154 for the first, 157
        // for the second, 160 for the third. Mode 0 fails the range check above and keeps the
        // title image the layout came with.
        if (UiImageNode* image = ImageNodeAt(title, source, 154 + 3 * (mode - QUIZ_MODE_KENTEI_1))) {
            image->index = static_cast<std::uint16_t>(mode);
        }
    }
    s.scoreCopy.colour = kScoreColour;
}

void DrawLayout() {
    // The panels go first so that the node tree is drawn over them.
    AcademyLib_RestorePanels(gQuiz.background);
    UiNode_Draw(gQuiz.root);
}

// ---- 2. pieces the steps share with the retest ----------------------------------------------------

std::int32_t CountFrame(QuizAcademyState& s) {
    // QuizAcademy_Update zeroes the counter when the step changes, so the first call within a step
    // returns 1. A step must call this once per frame, or its waits run short. A test such as "<
    // 30" holds for 29 frames and lets go on the 30th.
    return ++s.frames;
}

bool Pressed(std::uint16_t button) {
    return (PadStatePtrs[0]->pressed & button) != 0;
}

void SetPromptShown(QuizAcademyState& s, bool shown) {
    if (shown) {
        // PulsePrompt keeps changing the copy's scale, so a prompt that is shown again starts from
        // its plain transform. Hiding needs no reset.
        AcademyLib_ResetNodeTransform(&s.promptCopy, s.promptNode);
    }
    SetActive(s.promptNode, shown);
}

void PulsePrompt(QuizAcademyState& s) {
    AcademyLib_PulseNodeScale(&s.promptCopy, gQuiz.frame);
}

// Returns true only on the frame A is pressed, when the fade-out has just been started. The caller
// must then move to a step that waits for the screen to be covered, as kLeaving does, and must not
// call this again, since that would pulse a hidden prompt.
bool ConfirmLeaving(QuizAcademyState& s) {
    PulsePrompt(s);
    if (!Pressed(PAD_BUTTON_A)) {
        return false;
    }
    SetActive(s.promptNode, false);
    Screen_StartFadeOut(5);
    Sound_PlayCue(194);
    return true;
}

void EnterInterlude(QuizAcademyState& s) {
    Quiz_Cue(0x10006, 0);
    // The first question is not announced. Later ones are, by their number counted from one:
    // position 4 sets the argument to 5 and picks one of the nine texts from 377 on, while
    // position 9, the tenth question, gets text 386. The argument is set before the text that may
    // use it.
    if (gQuiz.position <= 0) {
        SetActive(gQuiz.questionNode, false);
    } else {
        SetActive(gQuiz.questionNode, true);
        Message_SetArgNumber(2, gQuiz.position + 1);
        Quiz_SetQuestionText(57,
                             gQuiz.position > 8 ? 386 : 377 + static_cast<std::int32_t>(Quiz_RandomBelow(9)));
    }
    Quiz_HideAnswers();
    SetActive(s.revealNode, false);
}

void StartQuestion(QuizAcademyState& s) {
    // The question has to be built before its answers can be shuffled. The reveal text is then
    // emptied and its count restarted, so that nothing of the previous question shows while
    // Quiz_RevealQuestion fills the buffer.
    Quiz_BuildQuestion();
    Quiz_ShuffleAnswers();
    s.reveal[0] = '\0';
    gQuiz.revealCount = 1;
    s.answerFrames = 0;
    for (UiNode* background : gQuiz.answerBackgrounds) {
        SetActive(background, true);
    }
    SetActive(s.revealNode, true);
    // The question itself appears in revealNode, while questionNode carries the announcements, so
    // the two change places here.
    SetActive(gQuiz.questionNode, false);
}

bool StepAnswering(QuizAcademyState& s) {
    Quiz_StepCryRepeat();
    bool answered = false;
    // The first button found pressed wins and the loop stops, so one question never gets two
    // answers. With C-up and C-left pressed on the same frame, only C-up counts.
    for (std::int32_t a = 0; a < QUIZ_ANSWERS && !answered; ++a) {
        if (!Pressed(kAnswerButtons[a])) {
            continue;
        }
        if (a == gQuiz.correct) {
            Quiz_MarkCorrect(0);
        } else {
            Quiz_MarkWrong(0, a);
        }
        Quiz_SetTextColour(gQuiz.answerNodes[a], kChosen);
        answered = true;
    }
    Quiz_PulseMarkers();
    // The time bar is ticked on the answering frame too, with 1 to tell it so. An answer given on
    // the very frame the time runs out still counts, because the timeout branch needs answered to
    // be false. The first tick of a question passes 0.
    if (Quiz_TickTimeBar(s.answerFrames++, answered ? 1 : 0) != 0 && !answered) {
        // Time ran out: each player without a result gets a wrong one, so the result step and the
        // tally have something to show.
        for (QuizPlayer& p : gQuiz.players) {
            if (p.result == QUIZ_RESULT_NONE) {
                p.result = QUIZ_RESULT_WRONG;
            }
        }
        return true;
    }
    return answered;
}

// The markers of all players are activated, but only the first player's gets its picture and
// colour: mark 0 for a right answer, mark 1 for anything else.
void ShowResultMarker() {
    for (QuizPlayer& p : gQuiz.players) {
        SetActive(p.marker, true);
    }
    QuizPlayer& p = gQuiz.players[0];
    const bool right = p.result == QUIZ_RESULT_CORRECT;
    SetMark(p.marker, p.markerCopy, right ? 0 : 1, right ? kCorrectColour : kWrongColour);
}

// Takes back the kChosen colour that StepAnswering gave the picked answer. Without it the next
// question would come up with one answer already highlighted.
void SetAnswerTextsWhite() {
    for (UiNode* answer : gQuiz.answerNodes) {
        Quiz_SetTextColour(answer, kWhite);
    }
}

void ShowEndOfQuestions(QuizAcademyState& s) {
    Quiz_SetQuestionText(57, 389);
    SetActive(gQuiz.questionNode, true);
    // Hiding the answers puts their backgrounds away too.
    Quiz_HideAnswers();
    SetActive(s.revealNode, false);
    SetShown(s.questionFrame, false);
    Quiz_Cue(0x1000E, 0);
    Sound_StopMusic(40);
}

// Called once a frame, it returns false until the whole question is written out. Only then do the
// answers appear and the time bar start afresh, so reading the question costs none of the
// answering time.
bool RevealQuestion(QuizAcademyState& s, const char* pause, const char* source, std::int32_t line) {
    if (Quiz_RevealQuestion(s.reveal, pause, source, line) == 0) {
        return false;
    }
    Quiz_ShowAnswers();
    Quiz_ResetTimeBar();
    return true;
}

// Returns true on the 31st frame of the step. The cue sounds on the one frame that equals
// cueFrame, so a value outside 1 to 31 would leave it silent. The model view goes idle only as the
// step ends.
bool StepResultShown(QuizAcademyState& s, std::int32_t cueFrame) {
    Quiz_PulseMarkers();
    const std::int32_t n = CountFrame(s);
    if (n == cueFrame) {
        Quiz_Cue(102, 0);
    }
    if (n < 31) {
        return false;
    }
    gQuiz.modelViewState = QUIZ_MODEL_IDLE;
    return true;
}

} // namespace Quiz::Academy

void Quiz_ClearRetest(void) {
    // Without a QuizInfo there is nothing to clear. The memset fills bytes, so QUIZ_NO_ITEM has to
    // be a value that reads the same when repeated over every byte of an entry.
    if (QuizInfo* info = gQuiz.info) {
        std::memset(info->ReTest_koumoku, QUIZ_NO_ITEM, sizeof info->ReTest_koumoku);
        info->retestCourse = QUIZ_NO_ITEM;
    }
}

void QuizAcademy_BuildLayout(void) {
    Quiz::Academy::BuildLayout(gQuizAcademy, false);
}

// ---- 3. the test's steps ----------------------------------------------------------------------------

namespace {

using namespace Quiz;
using namespace Quiz::Academy;

// The song the countdown's last number starts.
constexpr std::int32_t kAcademySong = 20;

// These numbers go in and out through QuizAcademy_Update. A test runs from kReady through kPrompt
// and kCountdown, then loops from kInterlude to kNext for each question, and goes on by kEnd and
// kTally to kPassed or kFailed and their closing steps. Every way out passes through kLeaving,
// which returns 0 once the screen is covered, so 0 must not become a step.
enum TestStep : std::int32_t {
    kReady = 2,
    kLeaving = 3,
    kPrompt = 4,
    kCountdown = 5,
    kInterlude = 6,
    kQuestion = 7,
    kAnswering = 8,
    kResult = 9,
    kNext = 11,
    kEnd = 12,
    kTally = 13,
    kPassed = 14,
    kClosing = 15,
    kFailed = 16,
    kFailedClosing = 17,
    kBrokenOff = 18,
};

constexpr std::int32_t kFireworkFrames = 120;

bool IsTest() {
    return gQuiz.mode >= QUIZ_MODE_KENTEI_1 && gQuiz.mode <= QUIZ_MODE_KENTEI_3;
}

void SetIdlePiecesShown(bool shown) {
    for (UiNode* piece : gQuizAcademy.idlePieces) {
        SetShown(piece, shown);
    }
}

// B at the prompt: the test is not taken, and nothing is left to retest.
std::int32_t BackOut() {
    Quiz_ClearRetest();
    Screen_StartFadeOut(5);
    Sound_PlayCue(3);
    return kLeaving;
}

std::int32_t CorrectCount() {
    return gQuiz.players[0].score;
}

// The closing text by how far the academy's classes have got.
std::int32_t ClosingText() {
    // The furthest progress is tested first, since a later check would also hold for it. With
    // results 1 and 4 set but not 5 the text is 12; with 5 but not 2 it is 13. A pass just stored
    // by Enter(kPassed) already counts here, because kClosing comes after it.
    const auto done = [](std::int32_t r) { return Save_GetAcademyClassResult(r) == 1; };
    if (done(2) && done(5)) {
        return 14;
    }
    if (done(5)) {
        return 13;
    }
    if (done(1) && done(4)) {
        return 12;
    }
    return 11;
}

// A failed test keeps the numbers of the wrong questions for the retest; a passed one keeps none.
void LeaveRetestItems() {
    QuizInfo* info = gQuiz.info;
    if (CorrectCount() >= QUIZ_TEST_PASS) {
        std::memset(info->ReTest_koumoku, QUIZ_NO_ITEM, sizeof info->ReTest_koumoku);
        return;
    }
    // The loop below only erases the questions answered right, so the numbers of all ten must
    // already stand in ReTest_koumoku, in the order they were asked. With seven right, three
    // numbers remain. An entry without a correct result, a timeout included, is kept.
    info->retestCourse = info->course;
    for (std::int32_t j = 0; j < QUIZ_TEST_QUESTIONS; ++j) {
        if (gQuizAcademy.results[j].result == QUIZ_RESULT_CORRECT) {
            info->ReTest_koumoku[j] = QUIZ_NO_ITEM;
        }
    }
}

// Runs once when the step changes, after the frame counter is zeroed and before the step's first
// Step call. Steps without a case were prepared by the step before them: StepReady sets up the
// prompt and EnterCountdown the countdown.
void Enter(std::int32_t step) {
    QuizAcademyState& s = gQuizAcademy;
    switch (step) {
    case kInterlude:
        EnterInterlude(s);
        break;
    case kQuestion:
        StartQuestion(s);
        SetShown(s.questionFrame, true);
        // The idle pieces stay up while the question is being written out. StepQuestion hides them
        // when the answers appear, and kResult brings them back.
        SetIdlePiecesShown(true);
        // EnterInterlude sets this argument only after the first question, so at position 0 it
        // gets its 1 here.
        Message_SetArgNumber(2, gQuiz.position + 1);
        break;
    case kResult:
        ShowResultMarker();
        // During a test the position runs from 0 to 9 and is the index itself. In mode 0 the
        // position does not move on, so the same entry is overwritten each time.
        s.results[gQuiz.position % QUIZ_TEST_QUESTIONS].result = gQuiz.players[0].result;
        SetIdlePiecesShown(true);
        break;
    case kTally:
        Quiz_Cue(0x1000F, 0);
        Quiz_SetQuestionText(57, 388);
        LeaveRetestItems();
        break;
    case kPassed:
        Quiz_SetQuestionText(57, 9);
        Sound_PlayMusic(74);
        // A pass the save cannot take is told; the quiz goes on all the same.
        if (Save_LoadBankToRecord(3, "This test's pass", "Pass the test again to record it.") != 0) {
            // The class results of the tests start at 3: mode 1 stores result 3 and mode 3 stores
            // result 5, one of those ClosingText asks for. The bank has to be loaded first, so the
            // result is set only after a successful load.
            Save_SetAcademyClassResult(gQuiz.mode + 2, 1);
        }
        break;
    case kClosing:
        Quiz_SetQuestionText(57, ClosingText());
        // The prompt is still hidden and appears only after StepClosing's wait. The reset makes
        // its pulse begin from the plain transform.
        AcademyLib_ResetNodeTransform(&s.promptCopy, s.promptNode);
        Sound_PlayMusic(7);
        break;
    case kFailed:
        Quiz_SetQuestionText(57, 387);
        Sound_PlayMusic(75);
        break;
    case kFailedClosing:
        Quiz_SetQuestionText(57, 6);
        AcademyLib_ResetNodeTransform(&s.promptCopy, s.promptNode);
        Sound_PlayMusic(7);
        break;
    case kBrokenOff:
        Quiz_ClearRetest();
        // Undoes StartQuestion's exchange: the half-read question goes away and questionNode
        // returns with the closing message.
        SetActive(s.revealNode, false);
        Quiz_SetQuestionText(58, 36);
        SetActive(gQuiz.questionNode, true);
        Quiz_HideAnswers();
        SetIdlePiecesShown(true);
        Quiz_Cue(102, 0);
        Sound_PlayMusic(7);
        Sound_PlayCue(3);
        break;
    default:
        break;
    }
}

std::int32_t StepReady() {
    QuizAcademyState& s = gQuizAcademy;
    // Nothing is shown and no button is read until the fade-in is finished.
    if (Screen_GetFadeState() != SCREEN_FADE_CLEAR) {
        return kReady;
    }
    Quiz_SetQuestionText(57, 361);
    SetActive(gQuiz.questionNode, true);
    AcademyLib_ResetNodeTransform(&s.scoreCopy, s.scoreNode);
    SetPromptShown(s, true);
    // B already works on the frame the prompt appears, while A is first read in kPrompt.
    return Pressed(PAD_BUTTON_B) ? BackOut() : kPrompt;
}

std::int32_t EnterCountdown() {
    QuizAcademyState& s = gQuizAcademy;
    SetActive(s.promptNode, false);
    // The countdown is started here, before the step changes, so StepAcademyCountdown finds its
    // number ready on its first frame.
    StartCountdown(s.countdownNode, s.countdownNumber);
    Quiz_SetQuestionText(57, 358);
    Sound_PlayCue(194);
    return kCountdown;
}

std::int32_t StepPrompt() {
    PulsePrompt(gQuizAcademy);
    if (Pressed(PAD_BUTTON_A)) {
        return EnterCountdown();
    }
    return Pressed(PAD_BUTTON_B) ? BackOut() : kPrompt;
}

std::int32_t StepAcademyCountdown() {
    return StepCountdown(gQuizAcademy.countdownNumber, kAcademySong) ? kInterlude : kCountdown;
}

std::int32_t StepQuestion() {
    if (!RevealQuestion(gQuizAcademy, gQuizPauseChars.academy, kTestSource, 461)) {
        return kQuestion;
    }
    SetIdlePiecesShown(false);
    return kAnswering;
}

std::int32_t StepNext() {
    // The marker and the chosen answer stay on view for ten frames before the screen is made ready
    // for what follows.
    if (CountFrame(gQuizAcademy) < 10) {
        return kNext;
    }
    SetAnswerTextsWhite();
    // Mode 0 asks again and again from the same place.
    if (!IsTest()) {
        return kInterlude;
    }
    // The position counts finished questions. After the tenth it goes from 9 to 10, which fails
    // the check below and ends the asking.
    ++gQuiz.position;
    if (gQuiz.position < QUIZ_TEST_QUESTIONS) {
        return kInterlude;
    }
    ShowEndOfQuestions(gQuizAcademy);
    return kEnd;
}

// A mark every 15 frames, the last one with the score banner.
std::int32_t StepTally() {
    QuizAcademyState& s = gQuizAcademy;
    const std::int32_t n = CountFrame(s);
    // Marks come at frames 15, 30 and so on to 150, where the tenth brings the banner and its own
    // cue. The step lasts until frame 180, which leaves the full tally on view for another 30
    // frames. The count starts from the 0 that BuildLayout set, and QuizAcademy_Draw reads it to
    // know how many marks to draw.
    if (n % 15 == 0 && s.shown < QUIZ_TEST_QUESTIONS) {
        ++s.shown;
        if (s.shown < QUIZ_TEST_QUESTIONS) {
            Quiz_Cue(0x10011, 0);
        } else {
            Quiz_Cue(0x10010, 0);
            SetActive(s.scoreNode, true);
        }
    }
    if (n < 180) {
        return kTally;
    }
    return CorrectCount() >= QUIZ_TEST_PASS ? kPassed : kFailed;
}

std::int32_t StepPassed() {
    const std::int32_t n = CountFrame(gQuizAcademy);
    // Fireworks are tried at frames 5, 10 and so on to 115, 23 in all. The step ends at frame 150,
    // so the last ones have 35 frames to play out.
    if (n % 5 == 0 && n < kFireworkFrames) {
        const auto x = static_cast<std::int16_t>(250 + Quiz_RandomBelow(80));
        const auto y = static_cast<std::int16_t>(180 + Quiz_RandomBelow(60));
        const std::uint8_t(&colours)[2][3] =
            gQuizAcademyData.fireworkColours[Random_LibNext() % QUIZ_FIREWORK_COLOURS];
        // The cue sounds only when a marker was really added, so a refused firework makes no
        // noise.
        if (AcademyLib_AddMarker(x, y, colours[0], colours[1]) != 0) {
            Sound_PlayCue(207);
        }
    }
    return n >= 150 ? kClosing : kPassed;
}

// The last text waits half a second for its A prompt.
std::int32_t StepClosing(std::int32_t step) {
    QuizAcademyState& s = gQuizAcademy;
    if (CountFrame(s) < 30) {
        return step;
    }
    // Repeating this each frame does no harm, but it must come before ConfirmLeaving, which hides
    // the prompt when A is pressed. The other order would show it again on the frame the fade
    // starts.
    SetActive(s.promptNode, true);
    return ConfirmLeaving(s) ? kLeaving : step;
}

// A handler returns its own step to stay in it, another to move on, or 0 when the quiz is over. A
// number without a case also gives 0.
std::int32_t Step(std::int32_t step) {
    QuizAcademyState& s = gQuizAcademy;
    switch (step) {
    case kReady:
        return StepReady();
    case kLeaving:
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? 0 : kLeaving;
    case kPrompt:
        return StepPrompt();
    case kCountdown:
        return StepAcademyCountdown();
    case kInterlude:
        return CountFrame(s) >= 45 ? kQuestion : kInterlude;
    case kQuestion:
        return StepQuestion();
    case kAnswering:
        return StepAnswering(s) ? kResult : kAnswering;
    case kResult:
        return StepResultShown(s, 15) ? kNext : kResult;
    case kNext:
        return StepNext();
    case kEnd:
        Quiz_PulseMarkers();
        return CountFrame(s) >= 60 ? kTally : kEnd;
    case kTally:
        return StepTally();
    case kPassed:
        return StepPassed();
    case kClosing:
    case kFailedClosing:
        return StepClosing(step);
    case kFailed:
        // The count stands on the left of the && so that it advances on every frame. The step ends
        // from frame 61 on, once at most one voice is still sounding, so the wait stretches until
        // the failure music and cues have died down.
        return CountFrame(s) > 60 && Sound_GetActiveVoiceCount() <= 1 ? kFailedClosing : kFailed;
    case kBrokenOff:
        if (CountFrame(s) < 30) {
            return kBrokenOff;
        }
        Screen_StartFadeOut(5);
        return kLeaving;
    default:
        return 0;
    }
}

} // namespace

int32_t QuizAcademy_Update(int32_t step) {
    QuizAcademyState& s = gQuizAcademy;
    // The change of step is noticed on the call after it was returned, so Enter and the first Step
    // of a new step run in the same frame.
    if (step != s.current) {
        s.current = step;
        s.frames = 0;
        Enter(step);
    }
    // B during a question breaks the test off.
    const bool breakOff = (step == kQuestion || step == kAnswering) && Pressed(PAD_BUTTON_B);
    // Breaking off replaces the step's own work for this frame, so a C button pressed together
    // with B is not marked as an answer.
    const std::int32_t next = breakOff ? kBrokenOff : Step(step);
    // The low four bits of the frame, shifted by 12, make a full turn of the 16-bit angle every 16
    // frames. Frame 4 gives 0x4000, a quarter turn, and a scale of 1.5; frame 12 gives 0xC000 and
    // 1.3. The banner's scale is kept up in every step, even while the banner is hidden.
    const float pulse = 1.4f + 0.1f * Math_SinS(static_cast<std::uint16_t>((gQuiz.frame & 15u) << 12));
    s.scoreCopy.scaleX = s.scoreCopy.scaleY = pulse;
    return next;
}

// ---- 4. drawing ---------------------------------------------------------------------------------------

void QuizAcademy_Draw(int32_t step) {
    QuizAcademyState& s = gQuizAcademy;
    // The layout is drawn in every step and comes first, so the countdown, the marks and the
    // fireworks lie over it.
    DrawLayout();
    switch (step) {
    case kCountdown:
        if (s.countdown != nullptr) {
            Obj_DrawTree(s.countdown);
        }
        break;
    case kTally:
        for (std::int32_t i = 0; i < s.shown && i < QUIZ_TEST_QUESTIONS; ++i) {
            const QuizResultEntry& e = s.results[i];
            // Whatever is not a correct result gets the wrong mark, including a question that ran
            // out of time.
            if (e.result == QUIZ_RESULT_CORRECT) {
                Quiz_DrawCorrectMark(e.x, e.y);
            } else {
                Quiz_DrawWrongMark(e.x, e.y);
            }
        }
        break;
    case kPassed:
        AcademyLib_DrawMarkers();
        break;
    default:
        break;
    }
}

// Puts both states and the data back to their zeroed start. The node and model pointers are only
// forgotten, not released, and gQuiz is left as it is.
void QuizAcademy_ResetForTests(void) {
    std::memset(&gQuizAcademy, 0, sizeof gQuizAcademy);
    std::memset(&gQuizRetest, 0, sizeof gQuizRetest);
    gQuizAcademyData = QuizAcademyData{};
}
