// The quiz race (mode 4): up to four people answer the same questions at once, each with the C
// buttons of their own controller; the first right answer scores, a wrong one locks its player out
// for the question and the next, and the first to ten points wins. Then the after-game menu: retry,
// quit or back.
//
//   1. nodes and small steps
//   2. the layout
//   3. the steps
//   4. answering and the winner

#include "game/fragments/zantrel_quiz/Quiz.h"

#include "QuizInternal.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/SceneDraw.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// Runs the race as a state machine: QuizRace_Update takes the current step number, does that
// step's entry work once, advances it by a frame and returns the step for the next call, 0 meaning
// done. QuizRace_BuildLayout has to run first, because it clears gQuizRace and looks up the nodes
// that the steps then show, hide and recolour. While a question is open, the answer pass rebuilds
// the counts of answerers and the closed flag every frame, and the steps decide from those two
// when to move on. The helpers in namespace Quiz take step numbers, check lines and callbacks as
// arguments, so the time attack drives the same layout and state through them.
QuizRaceState gQuizRace;

namespace {

using namespace Quiz;

// These numbers travel in and out of QuizRace_Update. One without a case in Step, such as 21 or
// 28, falls to its default and returns 0, which ends the race.
enum RaceStep : std::int32_t {
    kRules = 19,
    kLeaving = 20,
    kPrompt = 22,
    kCountdown = 23,
    kInterlude = 24,
    kQuestion = 25,
    kAnswering = 26,
    kClosed = 27,
    kNext = 29,
    kWinner = 30,
    kMenu = 31,
    kWinnerShown = 32,
    kAfterWinner = 33,
};

// The song that goes on playing when the players leave.
constexpr std::int32_t kLeavingSong = 72;
// The song the countdown's last number starts.
constexpr std::int32_t kRaceSong = 76;
// A player above this many points has reached the goal's eve.
constexpr std::int16_t kReach = 8;
constexpr std::uint16_t kWrongReaction = 6;
constexpr std::uint16_t kReachReaction = 5;
// The cursor runs over 0 retry, 1 quit and 2 back. The menu's texts sit one place higher, at
// menuItems[1] to menuItems[3], since menuItems[0] cannot be chosen.
constexpr std::int32_t kMenuItems = 3;

bool Controller1Pressed(std::uint16_t button) {
    return (PadStatePtrs[0]->pressed & button) != 0;
}

} // namespace

// ---- 1. nodes and small steps ---------------------------------------------------------------------

namespace Quiz {

// A positive line goes through ImageNodeAt with the caller's source position. A line of 0 or less
// takes the silent path, which ignores a null node or one of another type; the time attack's
// reaction lines are all 0 for this.
void SetNodeImage(UiNode* node, std::uint16_t image, const char* source, std::int32_t line) {
    if (line <= 0) {
        // No check reports here: only an image node takes the picture.
        if (node != nullptr && node->type == UI_NODE_IMAGE) {
            // The cast is valid only because the type tag was tested just above.
            reinterpret_cast<UiImageNode*>(node)->index = image;
        }
    } else if (UiImageNode* picture = ImageNodeAt(node, source, line)) {
        picture->index = image;
    }
}

void ShowReaction(std::int32_t player, std::uint16_t image, const char* source, std::int32_t line) {
    UiNode* node = gQuizRace.reactionNodes[player];
    SetShown(node, true);
    SetNodeImage(node, image, source, line);
}

void HideReactions() {
    for (UiNode* node : gQuizRace.reactionNodes) {
        SetShown(node, false);
    }
}

// Clears the bit mask together with the markers. TakeAnswer skips any answer whose bit is set, so
// a stale bit would leave that button dead in the next question.
void HideClaims() {
    gQuizRace.claimed = 0;
    for (UiNode* node : gQuizRace.claimNodes) {
        SetShown(node, false);
    }
}

// Hiding also switches the arrows off, but showing does not switch one on: HighlightMenu does
// that, as it depends on the cursor.
void ShowMenu(bool shown) {
    for (UiNode* item : gQuizRace.menuItems) {
        SetShown(item, shown);
    }
    if (!shown) {
        for (UiNode* arrow : gQuizRace.arrows) {
            SetActive(arrow, false);
        }
    }
}

// The leaving step returns 0 only once the screen is covered, so a path into that step must start
// this fade or the step would wait on.
void FadeOutLeaving() {
    Screen_StartFadeOut(5);
    if (Sound_GetCurrentSong() != kLeavingSong) {
        Sound_StopMusic(5);
    }
}

// Turns the node's layout position into one measured from the screen's centre with y upwards: a
// node at (320, 240) gives (0, 0), one at (100, 60) gives (-220, 180). Without a node the
// countdown uses its own default place.
void StartCountdown(const UiNode* at, std::int16_t& number) {
    if (at != nullptr) {
        MgCount_StartAt(static_cast<float>(at->x - 320), static_cast<float>(240 - at->y));
    } else {
        MgCount_Start();
    }
    number = 3;
    Sound_StopMusic(90);
}

// Cues the current number before lowering it, so the first step announces 3. The last step both
// cues its number and starts the song; true comes later, when the countdown reports itself
// finished.
bool StepCountdown(std::int16_t& number, std::int32_t song) {
    const std::int32_t state = MgCount_Update();
    if (state == MG_COUNT_STEP || state == MG_COUNT_LAST_STEP) {
        Quiz_Cue(100, number);
        --number;
    }
    if (state == MG_COUNT_LAST_STEP) {
        Sound_PlayMusic(song);
    }
    return state == MG_COUNT_FINISHED;
}

void StartRaceCountdown() {
    StartCountdown(gQuizRace.countdownNode, gQuizRace.countdownNumber);
    Quiz_SetQuestionText(58, 387);
}

bool StepRaceCountdown() {
    return StepCountdown(gQuizRace.countdownNumber, kRaceSong);
}

// The countdown after a prompt's A: the A-button prompt and the rules away, the start sound, the
// countdown text and number.
void StartCountdownAfterPrompt() {
    QuizRaceState& r = gQuizRace;
    SetActive(r.promptNode, false);
    SetActive(r.rulesNode, false);
    Sound_PlayEffect(53003);
    StartRaceCountdown();
}

// The step numbers come from the caller, so both modes can use this. A is tested before B, so
// pressing both on one frame starts the game.
std::int32_t StepRulesPrompt(std::uint16_t pressed, const PromptSteps& steps) {
    AcademyLib_PulseNodeScale(&gQuizRace.promptCopy, gQuiz.frame);
    if ((pressed & PAD_BUTTON_A) != 0) {
        StartCountdownAfterPrompt();
        return steps.countdown;
    }
    if ((pressed & PAD_BUTTON_B) != 0) {
        FadeOutLeaving();
        Sound_PlayCue(3);
        return steps.leaving;
    }
    return steps.prompt;
}

// Calls serve for each player who may answer and counts them. Both results are rebuilt from zero
// on each call, so a caller has to act on closed in the same frame. The loop does not stop when
// serve sets closed. gQuiz.frame must not be negative, or the remainder could index before the
// array.
void ServeAnswerers(void (*serve)(std::int32_t player, QuizPlayer& p)) {
    QuizRaceState& r = gQuizRace;
    r.answerers = 0;
    r.closed = 0;
    for (std::int32_t i = 0; i < QUIZ_PLAYERS; ++i) {
        // Who is served first turns every frame.
        const std::int32_t b = (gQuiz.frame + i) % QUIZ_PLAYERS;
        QuizPlayer& p = gQuiz.players[b];
        if (MayAnswer(p)) {
            ++r.answerers;
            serve(b, p);
        }
    }
}

// The rules prompt: the prompt text, the rules, the A-button prompt, every player free, the time
// bar full.
void ShowRulesPrompt(QuizMessageRef prompt, QuizMessageRef rules) {
    QuizRaceState& r = gQuizRace;
    Quiz_SetQuestionText(prompt.group, prompt.index);
    SetActive(gQuiz.questionNode, true);
    ExpandMessage(gQuiz.rulesBuffer, rules);
    SetActive(r.rulesNode, true);
    Quiz_SetTextColour(r.rulesNode, kWhite);
    Quiz_HideAnswers();
    // StepRulesPrompt pulses the scale of this copy, so it is put back to the node's own transform
    // before the prompt is shown again.
    AcademyLib_ResetNodeTransform(&r.promptCopy, r.promptNode);
    SetActive(r.promptNode, true);
    for (QuizPlayer& p : gQuiz.players) {
        p.otetuki_flg = 0;
        p.otetuki_cnt = 0;
    }
    Quiz_ResetTimeBar();
    Quiz_SetWindowStyle3();
}

// Ends a question's locks and hides the reactions of the players set free. The return value of
// Quiz_PassLocks is kept as all_miss_flg, which the next interlude reads for its text and length.
void PassLocks(bool keepReach) {
    QuizRaceState& r = gQuizRace;
    std::uint32_t unlocked = 0;
    r.all_miss_flg = static_cast<std::int16_t>(Quiz_PassLocks(&unlocked));
    for (std::int32_t p = 0; p < QUIZ_PLAYERS; ++p) {
        // With unlocked 0b0101, players 0 and 2 are free. If keepReach is set and player 2 has 9
        // points, only player 0's reaction is hidden, since player 2's node goes on to show the
        // reach picture.
        if ((unlocked >> p & 1) != 0 && !(keepReach && gQuiz.players[p].score > kReach)) {
            SetShown(r.reactionNodes[p], false);
        }
    }
    // Tells the entry of the closed step that this question is already done, so its locks are not
    // passed a second time.
    r.locksPassed = 1;
}

// Clearing announced lets the reach cue sound again in the new game. operatorKind is left alone,
// so the same people play on.
void ResetPlayersForRetry() {
    for (QuizPlayer& p : gQuiz.players) {
        p.score = 0;
        p.result = QUIZ_RESULT_NONE;
        p.announced = 0;
        p.otetuki_flg = 0;
        p.otetuki_cnt = 0;
    }
}

// Takes at most one answer per call, the lowest-numbered pressed one that nobody has claimed. With
// claimed 0b0010 and the buttons of answers 1 and 3 pressed, 1 is skipped, 3 is taken and claimed
// becomes 0b1010. Returns QUIZ_RESULT_NONE when nothing was taken. Only a right answer sets closed
// here; the time attack closes on a wrong one itself, from the returned result.
std::int32_t TakeAnswer(std::int32_t player, std::uint16_t pressed, std::uint16_t claimImage,
                        const AnswerCheckLines& lines) {
    QuizRaceState& r = gQuizRace;
    QuizPlayer& p = gQuiz.players[player];
    for (std::int32_t a = 0; a < QUIZ_ANSWERS; ++a) {
        if ((pressed & kAnswerButtons[a]) == 0 || (r.claimed >> a & 1) != 0) {
            continue;
        }
        std::int32_t result = QUIZ_RESULT_CORRECT;
        if (a == gQuiz.correct) {
            Quiz_MarkCorrect(player);
            Quiz_StartIconAnimation(player, QUIZ_ICON_CORRECT);
            r.closed = 1;
        } else {
            Quiz_MarkWrong(player, a);
            Quiz_StartIconAnimation(player, QUIZ_ICON_WRONG);
            // The lock takes hold at once: ServeRacer reads this flag right after the call, so the
            // reach picture does not replace the wrong reaction shown below.
            p.otetuki_flg = 1;
            p.otetuki_cnt = 1;
            ShowReaction(player, kWrongReaction, lines.source, lines.reaction[a]);
            result = QUIZ_RESULT_WRONG;
        }
        p.button = static_cast<std::int16_t>(kAnswerButtons[a]);
        r.claimed = static_cast<std::uint8_t>(r.claimed | 1u << a);
        SetShown(r.claimNodes[a], true);
        SetNodeImage(r.claimNodes[a], claimImage, lines.source, lines.claim[a]);
        Quiz_SetTextColour(gQuiz.answerNodes[a], kChosen);
        return result;
    }
    return QUIZ_RESULT_NONE;
}

void MoveMenuCursor() {
    QuizRaceState& r = gQuizRace;
    const std::uint16_t pressed = gQuiz.pad.pressed;
    if ((pressed & PAD_BUTTON_D_UP) != 0) {
        // Adding kMenuItems before the remainder keeps it from going negative: up from 0 gives (0
        // + 3 - 1) % 3 = 2.
        r.cursor = static_cast<std::int16_t>((r.cursor + kMenuItems - 1) % kMenuItems);
        Sound_PlayEffect(52993);
    } else if ((pressed & PAD_BUTTON_D_DOWN) != 0) {
        r.cursor = static_cast<std::int16_t>((r.cursor + 1) % kMenuItems);
        Sound_PlayEffect(52993);
    }
}

// Quit and back both fade out into the same leaving step; info->quit is what tells them apart
// afterwards.
void LeaveByMenu(bool quit) {
    if (quit) {
        Sound_PlayEffect(52994);
        gQuiz.info->quit = 1;
    } else {
        Sound_PlayCue(3);
    }
    FadeOutLeaving();
}

void StartRetry() {
    Sound_PlayEffect(52994);
    ShowMenu(false);
    // StepAfterGameMenu still calls HighlightMenu on this frame. With the cursor left at 0 that
    // call would switch the first arrow back on after ShowMenu(false) hid it.
    gQuizRace.cursor = -1;
    Quiz_ResetPosition();
    HideReactions();
    ResetPlayersForRetry();
}

// The arrow of the chosen item and its text in yellow, the others' white.
void HighlightMenu() {
    QuizRaceState& r = gQuizRace;
    for (std::int32_t i = 0; i < kMenuItems; ++i) {
        SetActive(r.arrows[i], false);
        Quiz_SetTextColour(r.menuItems[i + 1], kWhite);
    }
    // A cursor of -1, as after a retry, leaves all three arrows off.
    if (r.cursor >= 0 && r.cursor < kMenuItems) {
        SetActive(r.arrows[r.cursor], true);
        Quiz_SetTextColour(r.menuItems[r.cursor + 1], kChosen);
    }
}

// The menu can be entered by START in the middle of a question as well as after a finished game,
// so everything a question may have left on screen is cleared here.
void EnterAfterGameMenu() {
    QuizRaceState& r = gQuizRace;
    r.cursor = 0;
    SetActive(r.revealNode, false);
    // After a shown winner, the winner's text and window stay behind the menu.
    if (r.winnerShown == 0) {
        SetActive(gQuiz.questionNode, false);
        Quiz_SetWindowStyle4();
    }
    ShowMenu(true);
    HideClaims();
    HideReactions();
    Quiz_HideAnswers();
    gQuiz.modelViewState = QUIZ_MODEL_IDLE;
    Quiz_Cue(102, 0);
    Sound_PlayMusic(80);
    Quiz_ResetTimeBar();
}

void EnterQuestionOfRaceLayout() {
    QuizRaceState& r = gQuizRace;
    Quiz_BuildQuestion();
    Quiz_ShuffleAnswers();
    gQuiz.revealCount = 1;
    r.revealDone = 0;
    // The reveal node displays this buffer, so it is emptied before the node is switched on;
    // otherwise the previous question's text would still be in it.
    r.reveal[0] = '\0';
    SetActive(r.revealNode, true);
    SetActive(gQuiz.questionNode, false);
    Quiz_ShowAnswers();
    for (UiNode* answer : gQuiz.answerNodes) {
        Quiz_SetTextColour(answer, kWhite);
    }
    // Cleared only now, because the interlude just before still needed it to choose its text and
    // its length.
    r.all_miss_flg = 0;
    r.locksPassed = 0;
}

void EnterInterludeOfRaceLayout() {
    Quiz_HideAnswers();
    SetActive(gQuizRace.revealNode, false);
    HideClaims();
    Quiz_SetWindowStyle1();
}

// Counts the entry frame too: EnteringStep zeroes frames and the same update raises it to 1, so a
// wait of 45 returns next on the step's 45th update.
std::int32_t WaitFrames(std::int32_t step, std::int32_t frames, std::int32_t next) {
    return ++gQuizRace.frames >= frames ? next : step;
}

// True once per change of step. BuildRaceLayout sets current to -1, so the very first step also
// counts as entered. It must run before the step's own work, which relies on frames starting at 0.
bool EnteringStep(std::int32_t step) {
    QuizRaceState& r = gQuizRace;
    if (step == r.current) {
        return false;
    }
    r.current = step;
    r.frames = 0;
    return true;
}

void AnimateIcons() {
    for (std::int32_t i = 0; i < QUIZ_PLAYERS; ++i) {
        Quiz_AnimateIconSlot(i);
    }
}

// Players may answer while the text is still being revealed, so the answers are served first. A
// closed question wins over a reveal that finishes on the same frame.
QuestionFrame StepRevealedQuestion(void (*answer)(), const char* pause, const RevealCheckLines& lines,
                                   void (*passLocks)()) {
    QuizRaceState& r = gQuizRace;
    answer();
    QuestionFrame frame = QuestionFrame::kRevealing;
    if (r.revealDone == 0 && Quiz_RevealQuestion(r.reveal, pause, lines.source, lines.reveal) != 0) {
        r.revealDone = 1;
        Quiz_ResetTimeBar();
        r.answerFrames = 0;
        frame = QuestionFrame::kRevealed;
    }
    // The locks are passed here, not on entering the closed step. If the text was cut short, the
    // whole question is put up so the players can read what was answered.
    if (r.closed != 0) {
        passLocks();
        if (r.revealDone == 0) {
            Quiz_ShowWholeQuestion(r.reveal, lines.source, lines.whole[0]);
            // A second line of 0, as in kRevealLines, skips this check.
            if (lines.whole[1] > 0) {
                TextNodeAt(gQuiz.questionNode, lines.source, lines.whole[1]);
            }
        }
        frame = QuestionFrame::kClosed;
    }
    return frame;
}

// Ends the question when someone is right, when the time bar runs out or when nobody is left who
// may answer. The answer callback resets closed on each frame, so a time-out has to be returned on
// the frame it happens.
bool StepAnswerTime(void (*answer)()) {
    QuizRaceState& r = gQuizRace;
    Quiz_StepCryRepeat();
    answer();
    if (Quiz_TickTimeBar(r.answerFrames++, r.closed) != 0) {
        r.closed = 1;
    }
    return r.closed != 0 || r.answerers == 0;
}

std::int32_t StepQuestionClosed(std::int32_t step, std::int32_t next) {
    // WaitFrames has not counted this frame yet, hence the + 1. At 60 frames a second the cue
    // falls on frame 15, at 30 on frame 7, both before the wait of 31 ends; the equality makes it
    // sound once.
    if (gQuizRace.frames + 1 == Video_GetFramesPerSecond() / 4) {
        Quiz_Cue(102, 0);
    }
    if (WaitFrames(step, 31, next) == next) {
        gQuiz.modelViewState = QUIZ_MODEL_IDLE;
        return next;
    }
    return step;
}

bool StepBeforeNextQuestion() {
    if (++gQuizRace.frames < 10) {
        return false;
    }
    // Runs once, on the tenth frame, since returning true leaves the step. The interlude that
    // follows reads the new position.
    Quiz_AdvancePosition();
    return true;
}

// The cursor moves before the confirmation is read, so a direction and A on one frame choose the
// item moved to. On a retry the callback has to put up the rules itself, because the prompt step
// has no entry work.
std::int32_t StepAfterGameMenu(bool confirmed, const MenuSteps& steps) {
    MoveMenuCursor();
    std::int32_t next = steps.menu;
    if (confirmed) {
        if (gQuizRace.cursor == 0) {
            StartRetry();
            Quiz_InitQuestionPool();
            steps.retry();
            next = steps.prompt;
        } else {
            LeaveByMenu(gQuizRace.cursor == 1);
            next = steps.leaving;
        }
    }
    HighlightMenu();
    return next;
}

void EnterWinnerOfRaceLayout() {
    // QuizRace_CheckWinner has to have stored the winner by now; the initial -1 would become 255
    // in this byte.
    gQuiz.info->winner = static_cast<std::uint8_t>(gQuizRace.winner);
    SetActive(gQuiz.questionNode, true);
    Quiz_SetQuestionText(57, 389);
    SetActive(gQuizRace.revealNode, false);
    Quiz_Cue(102, 0);
    Sound_PlayEffect(52998);
    Sound_StopMusic(40);
}

void DrawRaceLayout(std::int32_t step, std::int32_t countdownStep) {
    UiNode_Draw(gQuiz.root);
    // The countdown tree is drawn after the layout so that it lies on top, and only in its own
    // step. It is null when there is no geometry list to build it from.
    if (step == countdownStep && gQuizRace.countdown != nullptr) {
        Obj_DrawTree(gQuizRace.countdown);
    }
}

} // namespace Quiz

namespace {

constexpr AnswerCheckLines kRaceLines{kRaceSource, {586, 602, 618, 634}, {590, 606, 622, 638}};
constexpr RevealCheckLines kRevealLines{kRaceSource, 504, {736, 0}};

// The rules prompt of the first step and of a retry.
void ShowRules() {
    ShowRulesPrompt({58, 3}, {57, 8});
    // Lets the reach song start again in a new game; ServeRacer starts it only while this is 0.
    gQuizRace.reachMusic = 0;
}

void Retry() {
    gQuizRace.wrapped = 0;
    ShowRules();
}

// Fixes keepReach to true, because StepRevealedQuestion takes a callback without arguments.
void PassRaceLocks() {
    PassLocks(true);
}

} // namespace

// ---- 2. the layout --------------------------------------------------------------------------------

bool Quiz::BuildRaceLayout(const char* name) {
    QuizRaceState& r = gQuizRace;
    // Drops the node pointers of an earlier layout. The three fields below then need -1, since 0
    // is a real player and a real menu item.
    std::memset(&r, 0, sizeof r);
    r.current = -1;
    r.winner = -1;
    r.cursor = -1;
    QuizInfo* info = gQuiz.info;
    info->quit = 0;
    Image_LoadGroup(QUIZ_WINDOW_IMAGES);
    gQuiz.playerCount = 0;
    for (std::int32_t p = 0; p < QUIZ_PLAYERS; ++p) {
        // One bit per player: 0b0101 makes players 0 and 2 human and the count 2. The operatorKind
        // of the others is not touched here.
        if ((info->players >> p & 1) != 0) {
            gQuiz.players[p].operatorKind = QUIZ_OPERATOR_HUMAN;
            ++gQuiz.playerCount;
        }
    }
    char why[96];
    void* layout = UiLayout_Get(QUIZ_RACE_LAYOUT);
    if (layout == nullptr) {
        std::snprintf(why, sizeof why, "%s's layout is missing from the cartridge image", name);
        Quiz_Cancel(why);
        return false;
    }
    UiLayout_Prepare(layout, nullptr);
    // The arena starts with all of the free heap and is then cut down to what was used, so both
    // trees must be built before it shrinks.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        gQuiz.root = UiNode_BuildTree(arena, layout);
        r.countdown =
            gQuizData.countdownGeoList != 0 ? Geo_Build(arena, gQuizData.countdownGeoList) : nullptr;
        Arena_ShrinkToFit(arena);
    }
    UiNode* root = gQuiz.root;
    if (root == nullptr) {
        std::snprintf(why, sizeof why, "%s's layout builds no screen", name);
        Quiz_Cancel(why);
        return false;
    }
    AcademyLib_ListNodeIds(root);
    AcademyLib_CollectPanels(root);
    for (std::int32_t i = 0; i < QUIZ_PLAYERS; ++i) {
        QuizIconSlot& slot = gQuiz.iconSlots[i];
        slot.node = BindCopy(IdAt("pli1", i), &slot.copy);
        // The icon's picture follows the node as it bounces and shakes.
        slot.copy.follow = 1;
        slot.scale = 1.0f;
        if (slot.node != nullptr) {
            slot.baseX = slot.node->x;
            slot.baseY = slot.y = slot.node->y;
        }
        r.claimNodes[i] = FindNode(IdAt("who1", i));
        SetShown(r.claimNodes[i], false);
        r.reactionNodes[i] = FindNode(IdAt("rea1", i));
        SetShown(r.reactionNodes[i], false);
        SetShown(FindNode(IdAt("pic1", i)), false);
        r.menuItems[i] = FindNode(IdAt("qit1", i));
        SetShown(r.menuItems[i], false);
        UiNode* score = FindNode(IdAt("nok1", i));
        // The callback gets the address of the score, not its value, so the players' array has to
        // outlive the layout.
        SetCallback(score, &Quiz_NumberNodeCallback, &gQuiz.players[i].score);
        SetShown(score, false);
    }
    SetActive(FindNode(Id("qwfi")), false);
    SetActive(FindNode(Id("timw")), false);
    SetCallback(FindNode(Id("efct")), &AcademyLib_WindowCallback, &gQuiz.windowStyle);
    r.revealNode = FindNode(Id("mond"));
    SetCallback(r.revealNode, &Quiz_TextNodeCallback, r.reveal);
    gQuiz.questionNode = FindNode(Id("mess"));
    SetCallback(gQuiz.questionNode, &Quiz_TextNodeCallback, gQuiz.questionBuffer);
    SetActive(gQuiz.questionNode, false);
    r.rulesNode = FindNode(Id("rule"));
    SetCallback(r.rulesNode, &Quiz_TextNodeCallback, gQuiz.rulesBuffer);
    SetActive(r.rulesNode, false);
    AcademyLib_BindNodePair(root, Id("qwu1"), Id("qwu2"), &r.framePairs[0]);
    AcademyLib_BindNodePair(root, Id("qws1"), Id("qws2"), &r.framePairs[1]);
    for (std::int32_t i = 0; i < 3; ++i) {
        r.arrows[i] = FindNode(IdAt("fin1", i));
        SetCallback(r.arrows[i], &Quiz_PulseImageCallback, nullptr);
        SetActive(r.arrows[i], false);
    }
    r.countdownNode = FindNode(Id("gooo"));
    r.promptNode = BindCopy(Id("abu1"), &r.promptCopy);
    return true;
}

void Quiz::ShowPlayerIcons() {
    for (std::int32_t i = 0; i < QUIZ_PLAYERS; ++i) {
        SetActive(gQuiz.iconSlots[i].node, gQuiz.players[i].operatorKind != QUIZ_OPERATOR_ABSENT);
    }
}

void QuizRace_BuildLayout(void) {
    if (BuildRaceLayout("the quiz race")) {
        ShowPlayerIcons();
    }
}

void QuizRace_Draw(int32_t step) {
    DrawRaceLayout(step, kCountdown);
}

// ---- 3. the steps ---------------------------------------------------------------------------------

namespace {

void EnterInterlude() {
    QuizRaceState& r = gQuizRace;
    Quiz_Cue(0x10006, 0);
    r.winnerShown = 0;
    // Before the first question there is nothing to comment on, so no text is shown. Adding
    // wrapTotal keeps a position of 0 after a wrap from being taken for that first question.
    if (gQuiz.position + gQuiz.wrapTotal <= 0) {
        SetActive(gQuiz.questionNode, false);
    } else {
        SetActive(gQuiz.questionNode, true);
        Message_SetArgNumber(2, gQuiz.position + 1);
        // The order is a ranking: a question everyone missed comes before the reach text, and that
        // before the text for a wrapped question list.
        if (r.all_miss_flg != 0) {
            Quiz_SetQuestionText(58, 398);
        } else if (r.reachMusic != 0) {
            Quiz_SetQuestionText(58, 397);
        } else if (r.wrapped != 0) {
            Quiz_SetQuestionText(57, 754);
        } else {
            // Draws one of the nine messages 388 to 396. The next two, 397 and 398, are the reach
            // and all-miss texts used above, so the range cannot simply be widened.
            Quiz_SetQuestionText(58, 388 + static_cast<std::int32_t>(Quiz_RandomBelow(9)));
        }
    }
    EnterInterludeOfRaceLayout();
}

void EnterQuestion() {
    EnterQuestionOfRaceLayout();
    Message_SetArgNumber(2, gQuiz.position + 1);
    Quiz_SetWindowStyle3();
}

void EnterWinner() {
    EnterWinnerOfRaceLayout();
    HideReactions();
}

void EnterWinnerShown() {
    QuizRaceState& r = gQuizRace;
    SetActive(r.revealNode, false);
    Quiz_HideAnswers();
    HideClaims();
    Message_SetArgString(15, "");
    // One message per winner: player 0 gets 548, player 3 gets 551.
    Quiz_SetQuestionText(57, 548 + r.winner);
    SetActive(gQuiz.questionNode, true);
    r.winnerShown = 1;
    Sound_PlayMusic(55);
    Sound_PlayEffectWithArg(51727, 36);
    Quiz_SetWindowStyle5();
    gQuiz.modelViewState = QUIZ_MODEL_IDLE;
    HideReactions();
}

// Steps without a case, such as kAnswering and kNext, need no more than the frame counter that
// EnteringStep has already reset.
void Enter(std::int32_t step) {
    switch (step) {
    case kInterlude:
        EnterInterlude();
        break;
    case kQuestion:
        EnterQuestion();
        break;
    case kClosed:
        // A question closed while its text was still shown had its locks passed then.
        if (gQuizRace.locksPassed == 0) {
            // Reached when the question closed in kAnswering, where nothing passes the locks.
            PassLocks(true);
        }
        break;
    case kWinner:
        EnterWinner();
        break;
    case kWinnerShown:
        EnterWinnerShown();
        break;
    case kMenu:
        EnterAfterGameMenu();
        break;
    default:
        break;
    }
}


std::int32_t StepQuestion() {
    const QuestionFrame frame =
        StepRevealedQuestion(&QuizRace_Answer, gQuizPauseChars.race, kRevealLines, &PassRaceLocks);
    // The winner check comes last and overrides the chosen step, so the tenth point leads straight
    // to kWinner and skips the closed step.
    return QuizRace_CheckWinner(StepAfter(frame, kQuestion, kAnswering, kClosed));
}

constexpr MenuSteps kMenuSteps{kMenu, kPrompt, kLeaving, &Retry};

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
        return StepRulesPrompt(PadStatePtrs[0]->pressed, {kPrompt, kCountdown, kLeaving});
    case kCountdown:
        return StepRaceCountdown() ? kInterlude : kCountdown;
    case kInterlude:
        // A question everyone missed gets 60 frames instead of 45.
        return WaitFrames(step, r.all_miss_flg != 0 ? 60 : 45, kQuestion);
    case kQuestion:
        return StepQuestion();
    case kAnswering:
        return QuizRace_CheckWinner(StepAnswerTime(&QuizRace_Answer) ? kClosed : kAnswering);
    case kClosed:
        return StepQuestionClosed(step, kNext);
    case kNext:
        if (!StepBeforeNextQuestion()) {
            return kNext;
        }
        if (gQuiz.wrapTotal > 0) {
            // Stays set through the following questions until a retry or a new layout clears it.
            r.wrapped = 1;
        }
        return kInterlude;
    case kWinner:
        return WaitFrames(step, 60, kWinnerShown);
    case kWinnerShown:
        Quiz_StepColourCycle();
        return WaitFrames(step, 120, kAfterWinner);
    case kAfterWinner:
        // Together with the two waits before it, the menu comes 60 + 120 + 31 = 211 frames after
        // the win.
        return WaitFrames(step, 31, kMenu);
    case kMenu:
        return StepAfterGameMenu(Controller1Pressed(PAD_BUTTON_A), kMenuSteps);
    default:
        return 0;
    }
}

} // namespace

// START takes the place of Step on its frame, so no answer is served and no timer moves; the
// menu's entry work follows on the next call. The icons are animated in every step, even while the
// menu is open.
int32_t QuizRace_Update(int32_t step) {
    if (EnteringStep(step)) {
        Enter(step);
    }
    std::int32_t next = step;
    if ((step == kInterlude || step == kQuestion || step == kAnswering) &&
        Controller1Pressed(PAD_BUTTON_START)) {
        Sound_PlayEffect(52999);
        next = kMenu;
    } else {
        next = Step(step);
    }
    AnimateIcons();
    return next;
}

// ---- 4. answering and the winner -----------------------------------------------------------------

namespace {

void ServeRacer(std::int32_t b, QuizPlayer& p) {
    QuizRaceState& r = gQuizRace;
    TakeAnswer(b, PadStatePtrs[b]->pressed, static_cast<std::uint16_t>(b + kHumanClaimImage), kRaceLines);
    // Tested after TakeAnswer, so a wrong answer on this very frame already counts as a lock. The
    // song starts once per game through reachMusic, the cue once per player through announced,
    // while the picture is set again on each frame.
    if (p.otetuki_flg == 0 && p.score > kReach) {
        if (r.reachMusic == 0) {
            Sound_PlayMusic(104);
            r.reachMusic = 1;
        }
        if (p.announced == 0) {
            Quiz_Cue(0x10012, 0);
            p.announced = 1;
        }
        ShowReaction(b, kReachReaction, kRaceSource, 652);
    }
}

} // namespace

void QuizRace_Answer(void) {
    ServeAnswerers(&ServeRacer);
    Quiz_PulseMarkers();
}

// Passes step through unless a player has reached the goal, so callers can wrap it around
// whichever step they chose. If several had reached it, the lowest number would win.
int32_t QuizRace_CheckWinner(int32_t step) {
    for (std::int16_t p = 0; p < QUIZ_PLAYERS; ++p) {
        if (gQuiz.players[p].score >= QUIZ_RACE_GOAL) {
            gQuizRace.winner = p;
            return kWinner;
        }
    }
    return step;
}
