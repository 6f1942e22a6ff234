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
#include <cstring>

QuizRaceState gQuizRace;

namespace {

using namespace Quiz;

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

// The answers' buttons in the order they are tried: C-up, C-right, C-down, C-left.
constexpr std::uint16_t kAnswerButtons[QUIZ_ANSWERS] = {PAD_BUTTON_C_UP, PAD_BUTTON_C_RIGHT, PAD_BUTTON_C_DOWN,
                                                       PAD_BUTTON_C_LEFT};
// The song that goes on playing when the players leave.
constexpr std::int32_t kLeavingSong = 72;
// A player above this many points has reached the goal's eve.
constexpr std::int16_t kReach = 8;
constexpr std::uint16_t kWrongReaction = 6;
constexpr std::uint16_t kReachReaction = 5;
constexpr std::uint16_t kClaimImage = 6;
constexpr std::int32_t kMenuItems = 3;

// ---- 1. nodes and small steps ---------------------------------------------------------------------

bool Controller1Pressed(std::uint16_t button) {
    return (PadStatePtrs[0]->pressed & button) != 0;
}

void SetImage(UiNode* node, std::uint16_t image, std::int32_t line) {
    if (UiImageNode* picture = ImageNodeAt(node, kRaceSource, line)) {
        picture->index = image;
    }
}

void ShowReaction(std::int32_t player, std::uint16_t image, std::int32_t line) {
    UiNode* node = gQuizRace.reactionNodes[player];
    SetShown(node, true);
    SetImage(node, image, line);
}

void HideReactions() {
    for (UiNode* node : gQuizRace.reactionNodes) {
        SetShown(node, false);
    }
}

void HideClaims() {
    gQuizRace.claimed = 0;
    for (UiNode* node : gQuizRace.claimNodes) {
        SetShown(node, false);
    }
}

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

void FadeOutLeaving() {
    Screen_StartFadeOut(5);
    if (Sound_GetCurrentSong() != kLeavingSong) {
        Sound_StopMusic(5);
    }
}

// The rules prompt of the first step and of a retry.
void ShowRules() {
    QuizRaceState& r = gQuizRace;
    Quiz_SetQuestionText(58, 3);
    SetActive(gQuiz.questionNode, true);
    ExpandMessage(gQuiz.rulesBuffer, {57, 8});
    SetActive(r.rulesNode, true);
    Quiz_SetTextColour(r.rulesNode, kWhite);
    Quiz_HideAnswers();
    AcademyLib_ResetNodeTransform(&r.promptCopy, r.promptNode);
    SetActive(r.promptNode, true);
    for (QuizPlayer& p : gQuiz.players) {
        p.otetuki_flg = 0;
        p.otetuki_cnt = 0;
    }
    r.reachMusic = 0;
    Quiz_ResetTimeBar();
    Quiz_SetWindowStyle3();
}

void StartCountdown() {
    const UiNode* at = gQuizRace.countdownNode;
    if (at != nullptr) {
        MgCount_StartAt(static_cast<float>(at->x - 320), static_cast<float>(240 - at->y));
    } else {
        MgCount_Start();
    }
}

// The question has closed: the locks counted down, and a lifted lock's reaction hidden unless the
// player stands at nine points.
void PassLocks() {
    QuizRaceState& r = gQuizRace;
    std::uint32_t unlocked = 0;
    r.all_miss_flg = static_cast<std::int16_t>(Quiz_PassLocks(&unlocked));
    for (std::int32_t p = 0; p < QUIZ_PLAYERS; ++p) {
        if ((unlocked >> p & 1) != 0 && gQuiz.players[p].score <= kReach) {
            SetShown(r.reactionNodes[p], false);
        }
    }
    r.locksPassed = 1;
}

void Retry() {
    QuizRaceState& r = gQuizRace;
    Sound_PlayEffect(52994);
    ShowMenu(false);
    r.cursor = -1;
    Quiz_ResetPosition();
    HideReactions();
    for (QuizPlayer& p : gQuiz.players) {
        p.score = 0;
        p.result = QUIZ_RESULT_NONE;
        p.announced = 0;
        p.otetuki_flg = 0;
        p.otetuki_cnt = 0;
    }
    r.wrapped = 0;
    Quiz_InitQuestionPool();
    ShowRules();
}

// The arrow of the chosen item and its text in yellow, the others' white.
void HighlightMenu() {
    QuizRaceState& r = gQuizRace;
    for (std::int32_t i = 0; i < kMenuItems; ++i) {
        SetActive(r.arrows[i], false);
        Quiz_SetTextColour(r.menuItems[i + 1], kWhite);
    }
    if (r.cursor >= 0 && r.cursor < kMenuItems) {
        SetActive(r.arrows[r.cursor], true);
        Quiz_SetTextColour(r.menuItems[r.cursor + 1], kChosen);
    }
}

} // namespace

// ---- 2. the layout --------------------------------------------------------------------------------

void QuizRace_BuildLayout(void) {
    QuizRaceState& r = gQuizRace;
    std::memset(&r, 0, sizeof r);
    r.current = -1;
    r.winner = -1;
    r.cursor = -1;
    QuizInfo* info = gQuiz.info;
    info->quit = 0;
    Image_LoadGroup(QUIZ_WINDOW_IMAGES);
    gQuiz.playerCount = 0;
    for (std::int32_t p = 0; p < QUIZ_PLAYERS; ++p) {
        if ((info->players >> p & 1) != 0) {
            gQuiz.players[p].operatorKind = QUIZ_OPERATOR_HUMAN;
            ++gQuiz.playerCount;
        }
    }
    void* layout = UiLayout_Get(QUIZ_RACE_LAYOUT);
    if (layout == nullptr) {
        Quiz_Cancel("the quiz race's layout is missing from the cartridge image");
        return;
    }
    UiLayout_Prepare(layout, nullptr);
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        gQuiz.root = UiNode_BuildTree(arena, layout);
        r.countdown = gQuizData.countdownGeoList != 0 ? Geo_Build(arena, gQuizData.countdownGeoList) : nullptr;
        Arena_ShrinkToFit(arena);
    }
    UiNode* root = gQuiz.root;
    if (root == nullptr) {
        Quiz_Cancel("the quiz race's layout builds no screen");
        return;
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
        SetActive(slot.node, gQuiz.players[i].operatorKind != QUIZ_OPERATOR_ABSENT);
        r.claimNodes[i] = FindNode(IdAt("who1", i));
        SetShown(r.claimNodes[i], false);
        r.reactionNodes[i] = FindNode(IdAt("rea1", i));
        SetShown(r.reactionNodes[i], false);
        SetShown(FindNode(IdAt("pic1", i)), false);
        r.menuItems[i] = FindNode(IdAt("qit1", i));
        SetShown(r.menuItems[i], false);
        UiNode* score = FindNode(IdAt("nok1", i));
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
}

void QuizRace_Draw(int32_t step) {
    UiNode_Draw(gQuiz.root);
    if (step == kCountdown && gQuizRace.countdown != nullptr) {
        Obj_DrawTree(gQuizRace.countdown);
    }
}

// ---- 3. the steps ---------------------------------------------------------------------------------

namespace {

void EnterInterlude() {
    QuizRaceState& r = gQuizRace;
    Quiz_Cue(0x10006, 0);
    r.winnerShown = 0;
    if (gQuiz.position + gQuiz.wrapTotal <= 0) {
        SetActive(gQuiz.questionNode, false);
    } else {
        SetActive(gQuiz.questionNode, true);
        Message_SetArgNumber(2, gQuiz.position + 1);
        if (r.all_miss_flg != 0) {
            Quiz_SetQuestionText(58, 398);
        } else if (r.reachMusic != 0) {
            Quiz_SetQuestionText(58, 397);
        } else if (r.wrapped != 0) {
            Quiz_SetQuestionText(57, 754);
        } else {
            Quiz_SetQuestionText(58, 388 + static_cast<std::int32_t>(Quiz_RandomBelow(9)));
        }
    }
    Quiz_HideAnswers();
    SetActive(r.revealNode, false);
    HideClaims();
    Quiz_SetWindowStyle1();
}

void EnterQuestion() {
    QuizRaceState& r = gQuizRace;
    Quiz_BuildQuestion();
    Quiz_ShuffleAnswers();
    gQuiz.revealCount = 1;
    r.revealDone = 0;
    r.reveal[0] = '\0';
    SetActive(r.revealNode, true);
    SetActive(gQuiz.questionNode, false);
    Quiz_ShowAnswers();
    for (UiNode* answer : gQuiz.answerNodes) {
        Quiz_SetTextColour(answer, kWhite);
    }
    Message_SetArgNumber(2, gQuiz.position + 1);
    r.all_miss_flg = 0;
    r.locksPassed = 0;
    Quiz_SetWindowStyle3();
}

void EnterWinner() {
    QuizRaceState& r = gQuizRace;
    gQuiz.info->winner = static_cast<std::uint8_t>(r.winner);
    SetActive(gQuiz.questionNode, true);
    HideReactions();
    Quiz_SetQuestionText(57, 389);
    SetActive(r.revealNode, false);
    Quiz_Cue(102, 0);
    Sound_PlayEffect(52998);
    Sound_StopMusic(40);
}

void EnterWinnerShown() {
    QuizRaceState& r = gQuizRace;
    SetActive(r.revealNode, false);
    Quiz_HideAnswers();
    HideClaims();
    Message_SetArgString(15, "");
    Quiz_SetQuestionText(57, 548 + r.winner);
    SetActive(gQuiz.questionNode, true);
    r.winnerShown = 1;
    Sound_PlayMusic(55);
    Sound_PlayEffectWithArg(51727, 36);
    Quiz_SetWindowStyle5();
    gQuiz.modelViewState = QUIZ_MODEL_IDLE;
    HideReactions();
}

void EnterMenu() {
    QuizRaceState& r = gQuizRace;
    r.cursor = 0;
    SetActive(r.revealNode, false);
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
            PassLocks();
        }
        break;
    case kWinner:
        EnterWinner();
        break;
    case kWinnerShown:
        EnterWinnerShown();
        break;
    case kMenu:
        EnterMenu();
        break;
    default:
        break;
    }
}

std::int32_t StepPrompt() {
    QuizRaceState& r = gQuizRace;
    AcademyLib_PulseNodeScale(&r.promptCopy, gQuiz.frame);
    if (Controller1Pressed(PAD_BUTTON_A)) {
        SetActive(r.promptNode, false);
        SetActive(r.rulesNode, false);
        Sound_PlayEffect(53003);
        StartCountdown();
        Quiz_SetQuestionText(58, 387);
        r.countdownNumber = 3;
        Sound_StopMusic(90);
        return kCountdown;
    }
    if (Controller1Pressed(PAD_BUTTON_B)) {
        FadeOutLeaving();
        Sound_PlayCue(3);
        return kLeaving;
    }
    return kPrompt;
}

std::int32_t StepCountdown() {
    QuizRaceState& r = gQuizRace;
    const std::int32_t state = MgCount_Update();
    if (state == MG_COUNT_STEP || state == MG_COUNT_LAST_STEP) {
        Quiz_Cue(100, r.countdownNumber);
        --r.countdownNumber;
    }
    if (state == MG_COUNT_LAST_STEP) {
        Sound_PlayMusic(76);
    }
    return state == MG_COUNT_FINISHED ? kInterlude : kCountdown;
}

std::int32_t StepQuestion() {
    QuizRaceState& r = gQuizRace;
    QuizRace_Answer();
    std::int32_t next = kQuestion;
    if (r.revealDone == 0 && Quiz_RevealQuestion(r.reveal, gQuizPauseChars.race, kRaceSource, 504) != 0) {
        r.revealDone = 1;
        Quiz_ResetTimeBar();
        r.answerFrames = 0;
        next = kAnswering;
    }
    if (r.closed != 0) {
        PassLocks();
        if (r.revealDone == 0) {
            Quiz_ShowWholeQuestion(r.reveal, kRaceSource, 736);
        }
        next = kClosed;
    }
    return QuizRace_CheckWinner(next);
}

std::int32_t StepAnswering() {
    QuizRaceState& r = gQuizRace;
    Quiz_StepCryRepeat();
    QuizRace_Answer();
    if (Quiz_TickTimeBar(r.answerFrames++, r.closed) != 0) {
        r.closed = 1;
    }
    const std::int32_t next = r.closed != 0 || r.answerers == 0 ? kClosed : kAnswering;
    return QuizRace_CheckWinner(next);
}

std::int32_t StepMenu() {
    QuizRaceState& r = gQuizRace;
    const std::uint16_t pressed = gQuiz.pad.pressed;
    if ((pressed & PAD_BUTTON_D_UP) != 0) {
        r.cursor = static_cast<std::int16_t>((r.cursor + kMenuItems - 1) % kMenuItems);
        Sound_PlayEffect(52993);
    } else if ((pressed & PAD_BUTTON_D_DOWN) != 0) {
        r.cursor = static_cast<std::int16_t>((r.cursor + 1) % kMenuItems);
        Sound_PlayEffect(52993);
    }
    std::int32_t next = kMenu;
    if (Controller1Pressed(PAD_BUTTON_A)) {
        switch (r.cursor) {
        case 0:
            Retry();
            next = kPrompt;
            break;
        case 1:
            Sound_PlayEffect(52994);
            gQuiz.info->quit = 1;
            FadeOutLeaving();
            next = kLeaving;
            break;
        default:
            Sound_PlayCue(3);
            FadeOutLeaving();
            next = kLeaving;
            break;
        }
    }
    HighlightMenu();
    return next;
}

// Frames counted in the step, the next step once they reach the count.
std::int32_t Wait(std::int32_t step, std::int32_t frames, std::int32_t next) {
    return ++gQuizRace.frames >= frames ? next : step;
}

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
        return StepPrompt();
    case kCountdown:
        return StepCountdown();
    case kInterlude:
        return Wait(step, r.all_miss_flg != 0 ? 60 : 45, kQuestion);
    case kQuestion:
        return StepQuestion();
    case kAnswering:
        return StepAnswering();
    case kClosed:
        if (r.frames + 1 == Video_GetFramesPerSecond() / 4) {
            Quiz_Cue(102, 0);
        }
        if (Wait(step, 31, kNext) == kNext) {
            gQuiz.modelViewState = QUIZ_MODEL_IDLE;
            return kNext;
        }
        return kClosed;
    case kNext:
        if (Wait(step, 10, kInterlude) == kInterlude) {
            Quiz_AdvancePosition();
            if (gQuiz.wrapTotal > 0) {
                r.wrapped = 1;
            }
            return kInterlude;
        }
        return kNext;
    case kWinner:
        return Wait(step, 60, kWinnerShown);
    case kWinnerShown:
        Quiz_StepColourCycle();
        return Wait(step, 120, kAfterWinner);
    case kAfterWinner:
        return Wait(step, 31, kMenu);
    case kMenu:
        return StepMenu();
    default:
        return 0;
    }
}

} // namespace

int32_t QuizRace_Update(int32_t step) {
    QuizRaceState& r = gQuizRace;
    if (step != r.current) {
        r.current = step;
        r.frames = 0;
        Enter(step);
    }
    std::int32_t next = step;
    if ((step == kInterlude || step == kQuestion || step == kAnswering) && Controller1Pressed(PAD_BUTTON_START)) {
        Sound_PlayEffect(52999);
        next = kMenu;
    } else {
        next = Step(step);
    }
    for (std::int32_t i = 0; i < QUIZ_PLAYERS; ++i) {
        Quiz_AnimateIconSlot(i);
    }
    return next;
}

// ---- 4. answering and the winner -----------------------------------------------------------------

void QuizRace_Answer(void) {
    QuizRaceState& r = gQuizRace;
    r.answerers = 0;
    r.closed = 0;
    for (std::int32_t i = 0; i < QUIZ_PLAYERS; ++i) {
        // Who is served first turns every frame.
        const std::int32_t b = (gQuiz.frame + i) % QUIZ_PLAYERS;
        QuizPlayer& p = gQuiz.players[b];
        if (p.result != QUIZ_RESULT_NONE || p.otetuki_flg != 0 || p.operatorKind == QUIZ_OPERATOR_ABSENT) {
            continue;
        }
        ++r.answerers;
        const std::uint16_t pressed = PadStatePtrs[b]->pressed;
        for (std::int32_t a = 0; a < QUIZ_ANSWERS; ++a) {
            if ((pressed & kAnswerButtons[a]) == 0 || (r.claimed >> a & 1) != 0) {
                continue;
            }
            if (a == gQuiz.correct) {
                Quiz_MarkCorrect(b);
                Quiz_StartIconAnimation(b, QUIZ_ICON_CORRECT);
                r.closed = 1;
            } else {
                Quiz_MarkWrong(b, a);
                Quiz_StartIconAnimation(b, QUIZ_ICON_WRONG);
                p.otetuki_flg = 1;
                p.otetuki_cnt = 1;
                ShowReaction(b, kWrongReaction, 586 + 16 * a);
            }
            p.button = static_cast<std::int16_t>(kAnswerButtons[a]);
            r.claimed = static_cast<std::uint8_t>(r.claimed | 1u << a);
            SetShown(r.claimNodes[a], true);
            SetImage(r.claimNodes[a], static_cast<std::uint16_t>(b + kClaimImage), 590 + 16 * a);
            Quiz_SetTextColour(gQuiz.answerNodes[a], kChosen);
            break;
        }
        if (p.otetuki_flg == 0 && p.score > kReach) {
            if (r.reachMusic == 0) {
                Sound_PlayMusic(104);
                r.reachMusic = 1;
            }
            if (p.announced == 0) {
                Quiz_Cue(0x10012, 0);
                p.announced = 1;
            }
            ShowReaction(b, kReachReaction, 652);
        }
    }
    Quiz_PulseMarkers();
}

int32_t QuizRace_CheckWinner(int32_t step) {
    for (std::int16_t p = 0; p < QUIZ_PLAYERS; ++p) {
        if (gQuiz.players[p].score >= QUIZ_RACE_GOAL) {
            gQuizRace.winner = p;
            return kWinner;
        }
    }
    return step;
}
