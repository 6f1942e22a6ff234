// The academy's class battles (pages 31 and 32).

#include "game/fragments/vevov_zantrel_academy/AcademyClass.h"

#include "../../core/BigEndian.h"
#include "../../graphics/DisplayWords.h"
#include "AcademyAccess.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyMarkers.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyHall.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/LessonReader.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include "port/runtime/GameLibrary.h"

#include <cstdint>
#include <cstring>

// Runs the page where the player picks a course's trainer, battles them and sees the result, as a
// state machine numbered 0 to 10 over one shared state struct. AcademyClass_Init binds the
// layout's nodes and trainer records, then scores the battle if the page was entered from one.
// Each frame AcademyClass_Update lets RunState handle input for the current state and returns the
// page to go to. State changes go through AcademyClass_SetState, which applies a visibility row
// and starts the texts, bursts or music of the new state. Portraits are drawn apart from this, by
// a node callback that reads the same state.
AcademyClassState gAcademyClass = {};

namespace {

using AcademyDetail::Name;
using AcademyDetail::SetTextIndex;
using AcademyDetail::ShowNode;

// Scores of all courses lie in one run, so firstScore is the sum of the trainer counts before it:
// 0, then 7, then 7 + 5 = 12. Changing a trainer count means shifting every later firstScore, and
// with it the text indices built on it.
struct Course {
    std::int16_t trainers;
    std::uint16_t layout;
    std::int16_t firstScore;
};
constexpr Course kCourses[ACADEMY_COURSE_COUNT] = {{7, 81, 0}, {5, 71, 7}, {4, 60, 12}};

constexpr std::int32_t kMarkerGroup = 147;
// Pairs of image group and index within the group. The first two share group 187, which is why
// AcademyClass_Init loads only the groups of entries 0 and 2.
constexpr std::int32_t kInlineImages[3][2] = {{187, 0}, {187, 1}, {50, 1}};
constexpr std::uint16_t kTexts = 56, kNameText = 186, kCompletedText = 226, kEndText = 242;
constexpr std::int32_t kNameArgument = 12;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kClearedName = 0xC8C8C8FFu;
constexpr std::uint8_t kWonBit = 0x04;
// Byte offsets into the battle record. The three party records are 88 bytes apart, and kHpInRecord
// counts from the start of each, so the second one's HP is at 112 + 38 = 150.
constexpr std::size_t kOutcome = 2502, kPartyRecords[3] = {24, 112, 200}, kHpInRecord = 38;
// Added to a 16-bit phase each frame, so a phase wraps after 65536 / 8192 = 8 frames.
constexpr std::uint16_t kPhaseStep = 8192;
constexpr float kPulse = 0.3f;
// Both are compared with the same frame counter: bursts can start while it is at most 134, and the
// celebration can't end before it passes 180.
constexpr std::int16_t kCelebrationBursts = 134, kCelebrationFrames = 180;
constexpr std::int32_t kMoveCue = 1, kBackCue = 3, kOpenCue = 192, kConfirmCue = 193, kNextCue = 194,
                       kWinBurstCue = 206, kBurstCue = 207;
constexpr std::int32_t kAcademySong = 7, kFanfareSong = 73, kCelebrationSong = 74;
constexpr std::uint64_t kOtherModeL = 0xE200001C, kPortraitMode = 0x0F0A4000;

// Pulsed A marks by state.
constexpr int kStateMark[ACADEMY_CLASS_STATES] = {-1,
                                                  ACADEMY_CLASS_MARK_EXPLAIN,
                                                  ACADEMY_CLASS_MARK_EXPLAIN,
                                                  ACADEMY_CLASS_MARK_NEXT,
                                                  ACADEMY_CLASS_MARK_RESULT,
                                                  ACADEMY_CLASS_MARK_NEXT,
                                                  ACADEMY_CLASS_MARK_RESULT,
                                                  ACADEMY_CLASS_MARK_NEXT,
                                                  ACADEMY_CLASS_MARK_NEXT,
                                                  -1,
                                                  ACADEMY_CLASS_MARK_NEXT};

// What each state shows, '.' leaving a node as it was. Content (bit 1) of "msg1", "msg2", "name",
// "endd", "shob", "true", the menu's choices ("yes1", "no01", "no02"), "mes0", "mes1", "mes2" and
// the ranks ("nmST", "nmRV"); then shown (bit 0) "stme", "strt", "swin", "joba", "wind", "abtn",
// "Abtn", "AAAA", "aaaa".
constexpr const char* kVisibility[ACADEMY_CLASS_STATES] = {
    "+-+----....-+--+----", // 0 the trainers
    "----...+--.+--+--+-.", // 1 explanations
    "----...-++.+-----+-.", // 2
    "+-+-+-+....--+++----", // 3 the menu
    "+-+----....----+---.", // 4 won
    "+++----....--+++---+", // 5
    "+-+----....----+---.", // 6 lost
    "+++----....--+++---+", // 7
    "+++----....--++----+", // 8 the course done
    "-+-+---...-----+---.", // 9 the celebration
    "-+-----...---++----+", // 10
};

AcademyClassState& S() {
    return gAcademyClass;
}

void Content(UiNode* node, bool on) {
    if (node != nullptr) {
        on ? AcademyLibDetail::ShowContent(node) : AcademyLibDetail::HideContent(node);
    }
}

bool Pressed(std::uint16_t button) {
    return (gAcademyPad.pressed & button) != 0;
}

// Turns a trainer's place in the course into the index used for scores, names and message blocks.
// Trainer 2 of course 1 gives 7 + 2 = 9.
std::int32_t Pos(int trainer) {
    return S().firstScore + trainer;
}

std::uint8_t ScoreOf(int trainer) {
    return Save_GetAcademyScore(Pos(trainer));
}

void WriteRecord() {
    Save_SealRecord(ACADEMY_SAVE_KIND, 0);
    Save_WriteBankReported(ACADEMY_SAVE_BANK);
}

void ResetScissorTwice() {
    AcademyLib_ResetScissor();
    AcademyLib_ResetScissor();
}

// Shows at most one of the two rank nodes; a score that is neither value hides both. It reads the
// saved score, not the outcome of the last battle.
void ShowRanks(int trainer) {
    const std::uint8_t score = ScoreOf(trainer);
    Content(S().cleared, score == ACADEMY_SCORE_CLEARED);
    Content(S().otherParty, score == ACADEMY_SCORE_OTHER_PARTY);
}

// "msg2": the second message of the result just seen.
void RefreshSecondMessage() {
    // Each trainer owns a block of ten texts. The kinds 4, 5 and 6 come from CheckResult and pick
    // texts 4, 5 and 7, and anything else picks 9. For position 9 and kind 6 the index is 10 * 9 +
    // 7 = 97.
    const std::uint16_t kind = S().secondMessage;
    const int k = kind == 4 ? 4 : kind == 5 ? 5 : kind == 6 ? 7 : 9;
    SetTextIndex(S().msg2, static_cast<std::uint16_t>(10 * Pos(S().cursor) + k));
}

// "msg2" after the celebration, by the courses done.
std::uint16_t CoursesText() {
    const auto done = [](int r) { return Save_GetAcademyClassResult(r) == 1; };
    // The tests run from the most specific down, and result 2 outranks the lower pairs. With 0, 2
    // and 3 done the answer is 229, because the 228 test is not reached.
    if (done(2) && done(5)) {
        return 230;
    }
    if (done(2)) {
        return 229;
    }
    if ((done(1) && done(4)) || (done(0) && done(3))) {
        return 228;
    }
    return 227;
}

// Entries are three bytes each, so entry 2 starts at byte 6. Gives null when the table can't be
// resolved, which Burst accepts.
const std::uint8_t* Colour(std::uint32_t address, int entry) {
    const auto* colours = static_cast<const std::uint8_t*>(AcademyDetail::LiftedData(address));
    return colours != nullptr ? colours + 3 * entry : nullptr;
}

int32_t Burst(std::int16_t x, std::int16_t y, const std::uint8_t* first, const std::uint8_t* second) {
    // Stands in for a missing colour, so a burst still appears, in black, when its colour table is
    // absent. The marker's result is passed on because callers play the burst sound only when it
    // is not 0.
    static const std::uint8_t kNone[3] = {0, 0, 0};
    return AcademyLib_AddMarker(x, y, first != nullptr ? first : kNone, second != nullptr ? second : kNone);
}

// Decodes one big-endian record field by field, so the struct's layout need not match the data.
// Bytes 16 to 23 are skipped. The reset first clears the node and picture pointers, which
// BindTrainers fills in afterwards.
void ReadTrainer(AcademyClassTrainer& t, const std::uint8_t* p) {
    t = AcademyClassTrainer{};
    t.pictureGroup = Game::ReadBe32(p);
    t.clearedMarkId = Game::ReadBe32(p + 4);
    t.otherMarkId = Game::ReadBe32(p + 8);
    t.portraitId = Game::ReadBe32(p + 12);
    t.portrait = p[24];
    t.beatenPortrait = p[25];
    std::memcpy(t.party, p + 26, sizeof t.party);
}

void BindTrainers(UiNode* root) {
    AcademyClassState& s = S();
    // An unknown course is looked up with address 0 instead of reading past the table. Its trainer
    // count is 0 as well, so the loop below does not run.
    const auto* records = static_cast<const std::uint8_t*>(
        AcademyDetail::LiftedData(s.course < ACADEMY_COURSE_COUNT ? gAcademyData.classTrainers[s.course] : 0));
    for (int i = 0; i < s.trainerCount; ++i) {
        AcademyClassTrainer& t = s.trainers[i];
        // Without records the slots are emptied rather than left with the pointers of an earlier
        // layout.
        if (records == nullptr) {
            t = AcademyClassTrainer{};
            continue;
        }
        ReadTrainer(t, records + ACADEMY_CLASS_TRAINER_BYTES * i);
        t.clearedMark = AcademyLib_FindNode(root, t.clearedMarkId);
        t.otherMark = AcademyLib_FindNode(root, t.otherMarkId);
        t.portraitNode = AcademyLib_FindNode(root, t.portraitId);
        // Node names count from 1 while trainers count from 0. A single digit is enough, as the
        // longest course has seven trainers.
        const char digit = static_cast<char>('1' + i);
        t.front = AcademyLib_FindNode(root, UI_NAME('f', 'f', '_', digit));
        t.frame = AcademyLib_FindNode(root, UI_NAME('f', 'b', '_', digit));
        for (int k = 0; k < 3; ++k) {
            t.portraits[k] = static_cast<const ImageRecord*>(Picture_Load(nullptr, static_cast<std::int32_t>(t.pictureGroup), k));
        }
        // The trainer's index travels as the node's value, and the callback uses it to find this
        // slot. The frame is bound before this call because the callback's bound event writes to
        // it.
        UiNode_SetCallback(t.portraitNode, reinterpret_cast<std::uintptr_t>(&AcademyClass_PortraitCallback),
                           static_cast<std::uint64_t>(i));
    }
}

void BindNodes(UiNode* root) {
    AcademyClassState& s = S();
    const auto find = [root](const char (&name)[5]) { return AcademyLib_FindNode(root, Name(name)); };
    s.msg1 = find("msg1");
    s.msg2 = find("msg2");
    s.name = find("name");
    s.endd = find("endd");
    // Entries 0 and 1 are switched one by one by the visibility rows, while entries 2 to 4 are the
    // menu's choices and share a single character. AcademyClass_SetState relies on this order.
    const std::uint32_t menu[5] = {Name("shob"), Name("true"), Name("yes1"), Name("no01"), Name("no02")};
    for (int i = 0; i < 5; ++i) {
        s.menu[i] = AcademyLib_FindNode(root, menu[i]);
    }
    s.explanations[0] = find("mes0");
    s.explanations[1] = find("mes1");
    s.explanations[2] = find("mes2");
    // Must follow the order of the ACADEMY_CLASS_MARK_ constants, since both the nodes and their
    // scaled copies are looked up by them.
    const std::uint32_t marks[ACADEMY_CLASS_MARKS] = {Name("Abtn"), Name("AAAA"), Name("aaaa"), Name("abtn")};
    for (int i = 0; i < ACADEMY_CLASS_MARKS; ++i) {
        s.markNodes[i] = AcademyLib_FindNode(root, marks[i]);
        AcademyLib_BindNodeCopy(root, marks[i], &s.marks[i]);
        AcademyLib_ResetNodeTransform(&s.marks[i], s.markNodes[i]);
    }
    s.cleared = find("nmST");
    s.otherParty = find("nmRV");
    s.swin = find("swin");
    s.stme = find("stme");
    s.strt = find("strt");
    s.joba = find("joba");
    s.wind = find("wind");
    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &s.pairs[0]);
    AcademyLib_BindNodePair(root, Name("sanl"), Name("sanr"), &s.pairs[1]);
    const std::uint32_t cursors[3] = {Name("yub1"), Name("yub2"), Name("yub3")};
    for (int i = 0; i < 3; ++i) {
        s.cursors[i] = AcademyLib_FindNode(root, cursors[i]);
        UiNode_SetCallback(s.cursors[i], reinterpret_cast<std::uintptr_t>(&Academy_SwayCursorCallback), 0);
    }
}

// The player's three species are the lesson's party, in any order, duplicates counted.
bool UsedLessonParty(const std::uint8_t* battle, const AcademyClassTrainer& t) {
    // Each lesson slot can be matched only once, which is what makes duplicates count. With a
    // lesson of 1, 1, 4 and a party of 1, 4, 4, the second 4 finds its slot taken and the result
    // is false.
    bool taken[3] = {};
    for (const std::size_t at : kPartyRecords) {
        const std::uint8_t species = battle[at];
        bool found = false;
        for (int k = 0; k < 3 && !found; ++k) {
            if (!taken[k] && t.party[k] == species) {
                taken[k] = found = true;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

bool AllStanding(const std::uint8_t* battle) {
    for (const std::size_t at : kPartyRecords) {
        std::uint16_t hp = 0;
        // Copied out in the machine's own byte order, unlike the trainer records, which are
        // big-endian. memcpy avoids an unaligned or wrongly typed read.
        std::memcpy(&hp, battle + at + kHpInRecord, sizeof hp);
        if (hp == 0) {
            return false;
        }
    }
    return true;
}

// Turns the finished battle into an outcome, the first result state and a saved score. It needs
// s.cursor to be the trainer who was fought, so AcademyClass_Init restores that first.
void CheckResult() {
    AcademyClassState& s = S();
    const AcademyLink* link = gAcademy.link;
    const auto* battle = link != nullptr ? reinterpret_cast<const std::uint8_t*>(link->setup) : nullptr;
    // Without a battle record there is nothing to score either.
    if (link == nullptr || link->lastOrderResult != 0 || battle == nullptr) {
        // Dropping the entry value makes AcademyClass_RefreshTrainer choose the message by saved
        // score instead of by an outcome that was not set here. The page then stays in state 0.
        gAcademy.entryArg = 0;
        return;
    }
    const AcademyClassTrainer& t = s.trainers[s.cursor];
    // Starts from a loss, and the test below replaces all three values on a win. State 6 leads
    // through the loss screens and state 4 through the win screens.
    s.outcome = ACADEMY_SCORE_LOST;
    s.secondMessage = 7;
    std::uint16_t next = 6;
    // Ignores bit 0x04 and needs every other bit clear: 0x00 and 0x04 take the winning branch,
    // while 0x05 leaves 0x01 and counts as a loss.
    if ((battle[kOutcome] & ~kWonBit) == 0) {
        if (UsedLessonParty(battle, t)) {
            s.outcome = ACADEMY_SCORE_CLEARED;
            s.secondMessage = AllStanding(battle) ? 4 : 5;
        } else {
            s.outcome = ACADEMY_SCORE_OTHER_PARTY;
            s.secondMessage = 6;
        }
        next = 4;
    }
    // The outcome has to be set by now, because entering state 4 reads it to decide on the burst
    // and fanfare, and the trainer's message depends on it too.
    AcademyClass_SetState(next);
    const std::uint8_t score = ScoreOf(s.cursor);
    // A cleared score is final, so losing a rematch does not take it away and nothing is written.
    // Any other score is replaced by the latest outcome.
    if (score != ACADEMY_SCORE_CLEARED) {
        // Compares with the score from before this battle. Only a step straight to cleared holds
        // the trainer's mark back until the fanfare ends; one already beaten with another party
        // switches marks at once.
        if (score != ACADEMY_SCORE_OTHER_PARTY && s.outcome == ACADEMY_SCORE_CLEARED) {
            s.newlyBeaten = 1;
            s.newlyBeatenPos = static_cast<std::int16_t>(Pos(s.cursor));
        }
        Save_SetAcademyScore(Pos(s.cursor), static_cast<std::uint8_t>(s.outcome));
        WriteRecord();
    }
}

std::uint16_t LeaveResults() {
    AcademyClass_SetState(0);
    gAcademy.entryArg = 0;
    AcademyLib_ForceFullRedraw(4);
    ResetScissorTwice();
    return ACADEMY_PAGE_CLASS_BATTLE;
}

void Celebrate() {
    AcademyClassState& s = S();
    if (s.celebration <= kCelebrationBursts) {
        const std::uint32_t r1 = Random_LibNext();
        const std::uint32_t r2 = Random_LibNext();
        const auto r3 = static_cast<std::int32_t>(Random_LibNext());
        const auto r4 = static_cast<std::int32_t>(Random_LibNext());
        // The divisor is drawn anew each frame, from 5 to 10, so bursts come irregularly. At frame
        // count 40 the divisors 5, 8 and 10 start one, while 6, 7 and 9 do not.
        if (gAcademy.frameCount % static_cast<std::int32_t>(5 + r1 % 6) == 0) {
            const auto x = static_cast<std::int16_t>(220 + r3 % 200);
            const auto y = static_cast<std::int16_t>(150 + r4 % 100);
            if (Burst(x, y, Colour(gAcademyData.burstColour, 0),
                      Colour(gAcademyData.celebrationColours, static_cast<int>(r2 % 3))) != 0) {
                Academy_PlaySound(kBurstCue);
            }
        }
    }
    // Waits for both the frame count and the sound, so a long song holds the celebration open
    // after frame 180.
    if (s.celebration <= kCelebrationFrames || Sound_GetActiveVoiceCount() > 1) {
        ++s.celebration;
        return;
    }
    AcademyClass_SetState(10);
    AcademyLib_ForceFullRedraw(4);
    // Makes state 10 return to the academy song once the remaining sound has died away.
    s.fanfare = 1;
}

std::uint16_t UpdateChoice() {
    AcademyClassState& s = S();
    if (Pressed(PAD_BUTTON_B)) {
        Academy_PlaySound(kBackCue);
        gAcademy.entryArg = 0;
        return ACADEMY_PAGE_HALL;
    }
    if (Pressed(PAD_BUTTON_R) || Pressed(PAD_BUTTON_A)) {
        Academy_PlaySound(kOpenCue);
        // R wins when both buttons are pressed in the same frame, opening the explanations instead
        // of the menu.
        AcademyClass_SetState(Pressed(PAD_BUTTON_R) ? 1 : 3);
        return ACADEMY_PAGE_CLASS_BATTLE;
    }
    const std::uint16_t repeated = gAcademyPad.repeated;
    const std::int16_t cursor = s.cursor;
    if ((repeated & PAD_BUTTON_D_LEFT) != 0 && s.cursor > 0) {
        --s.cursor;
    } else if ((repeated & PAD_BUTTON_D_RIGHT) != 0 && s.cursor + 1 < s.trainerCount) {
        ++s.cursor;
    }
    if (s.cursor != cursor) {
        Academy_PlaySound(kMoveCue);
        // Must come before the refresh: moving to another trainer ends the battle's result, so the
        // message is now chosen by that trainer's saved score. It also stops AcademyClass_Draw
        // from drawing the markers.
        gAcademy.entryArg = 0;
        AcademyClass_RefreshTrainer();
    }
    return ACADEMY_PAGE_CLASS_BATTLE;
}

std::uint16_t UpdateMenu() {
    AcademyClassState& s = S();
    // The choice stops at both ends and is moved before the buttons are tested, so pressing down
    // and A together confirms the new choice. Choice 0 starts the battle, 1 opens the lesson and 2
    // goes back.
    if (Pressed(PAD_BUTTON_D_UP) && s.choice > 0) {
        --s.choice;
        Academy_PlaySound(kMoveCue);
    } else if (Pressed(PAD_BUTTON_D_DOWN) && s.choice < 2) {
        ++s.choice;
        Academy_PlaySound(kMoveCue);
    }
    if (Pressed(PAD_BUTTON_B) || (Pressed(PAD_BUTTON_A) && s.choice == 2)) {
        Academy_PlaySound(kBackCue);
        AcademyClass_SetState(0);
    } else if (Pressed(PAD_BUTTON_A) && s.choice == 0) {
        Academy_PlaySound(kConfirmCue);
        if (gAcademy.link != nullptr) {
            gAcademy.link->row = static_cast<std::uint8_t>(s.cursor);
        }
        // Leaves through the exit code rather than a page change. From the next frame
        // AcademyClass_Update returns early on it, so no further input is handled.
        gAcademy.exitCode = ACADEMY_EXIT_BATTLE;
        ResetScissorTwice();
    } else if (Pressed(PAD_BUTTON_A)) {
        Academy_PlaySound(kNextCue);
        gAcademy.entryArg = 0;
        LessonReader_SetResumeLesson(s.course, s.cursor);
        // Kept so that AcademyClass_Init can select the same trainer when the player comes back
        // from the lesson.
        s.savedCursor = s.cursor;
        AcademyLib_ForceFullRedraw(4);
        ResetScissorTwice();
        // The lesson pages are addressed by adding the course to the first one's number.
        return static_cast<std::uint16_t>(ACADEMY_PAGE_LESSONS_0 + s.course);
    }
    return ACADEMY_PAGE_CLASS_BATTLE;
}

// Handles one frame of the current state and returns the next page; the class battle page's own
// number means staying. Results run 4, 5 or 6, 7 and back to 0, and the first completion of a
// course goes on from 5 through 8, 9 and 10 to the hall.
std::uint16_t RunState() {
    AcademyClassState& s = S();
    switch (s.state) {
    case 0:
        return UpdateChoice();
    case 1:
        if (Pressed(PAD_BUTTON_B)) {
            Academy_PlaySound(kBackCue);
            AcademyClass_SetState(0);
            AcademyLib_ClearPanelRedraw();
        } else if (Pressed(PAD_BUTTON_A)) {
            Academy_PlaySound(kConfirmCue);
            AcademyClass_SetState(2);
        }
        break;
    case 2:
        if (Pressed(PAD_BUTTON_B)) {
            Academy_PlaySound(kBackCue);
            AcademyClass_SetState(1);
        } else if (Pressed(PAD_BUTTON_A)) {
            Academy_PlaySound(kBackCue);
            AcademyClass_SetState(0);
            AcademyLib_ClearPanelRedraw();
        }
        break;
    case 3:
        return UpdateMenu();
    case 4:
        // Input is ignored until the fanfare is silent. Entering state 4 starts one only for a
        // cleared outcome, so a win with another party normally goes straight on to the A mark.
        if (s.fanfare != 0) {
            if (Sound_GetActiveVoiceCount() == 0) {
                Sound_PlayMusic(kAcademySong);
                s.fanfare = 0;
                if (s.newlyBeaten != 0) {
                    // Cleared before the refresh, since AcademyClass_RefreshMarks hides this
                    // trainer's mark for as long as it is set.
                    s.newlyBeaten = 0;
                    AcademyClass_RefreshMarks();
                    ShowRanks(s.cursor);
                }
            }
            break;
        }
        // The visibility rows of states 4 and 6 hide this mark on entry, so it has to be shown
        // here once A is accepted.
        ShowNode(s.markNodes[ACADEMY_CLASS_MARK_RESULT], true);
        if (Pressed(PAD_BUTTON_A)) {
            AcademyClass_SetState(5);
            Academy_PlaySound(kNextCue);
        }
        break;
    case 5:
        if (Pressed(PAD_BUTTON_A)) {
            Academy_PlaySound(kNextCue);
            // True only for the win that completed the course: the result was 0 when
            // AcademyClass_Init read it and is 1 now. Clearing someone again in a finished course
            // leaves through LeaveResults.
            if (s.previousResult == 0 && Save_GetAcademyClassResult(s.course) == 1 &&
                s.outcome == ACADEMY_SCORE_CLEARED) {
                AcademyClass_SetState(8);
                AcademyLib_ForceFullRedraw(4);
            } else {
                return LeaveResults();
            }
        }
        break;
    case 6:
        ShowNode(s.markNodes[ACADEMY_CLASS_MARK_RESULT], true);
        if (Pressed(PAD_BUTTON_A)) {
            Academy_PlaySound(kNextCue);
            AcademyClass_SetState(7);
            AcademyLib_ForceFullRedraw(4);
        }
        break;
    case 7:
        if (Pressed(PAD_BUTTON_A)) {
            Academy_PlaySound(kNextCue);
            return LeaveResults();
        }
        break;
    case 8:
        if (Pressed(PAD_BUTTON_A)) {
            AcademyClass_SetState(9);
            Sound_PlayMusic(kCelebrationSong);
        }
        break;
    case 9:
        Celebrate();
        break;
    case 10:
        // A is accepted whether or not the song has changed yet, so the player can leave before
        // the celebration's sound ends.
        if (s.fanfare != 0 && Sound_GetActiveVoiceCount() == 0) {
            Sound_PlayMusic(kAcademySong);
            s.fanfare = 0;
        }
        if (Pressed(PAD_BUTTON_A)) {
            Academy_PlaySound(kNextCue);
            AcademyClass_SetState(0);
            gAcademy.entryArg = 0;
            AcademyLib_ForceFullRedraw(4);
            ResetScissorTwice();
            return ACADEMY_PAGE_HALL;
        }
        break;
    default:
        break;
    }
    return ACADEMY_PAGE_CLASS_BATTLE;
}

} // namespace

namespace AcademyDetail {

void ResetClass() {
    gAcademyClass = AcademyClassState{};
}

} // namespace AcademyDetail

extern "C" {

void AcademyClass_Init(void) {
    AcademyClassState& s = S();
    Image_LoadGroup(kMarkerGroup);
    AcademyLib_InitMarkers();
    // One load covers the first two inline images, which share a group.
    Image_LoadGroup(kInlineImages[0][0]);
    Image_LoadGroup(kInlineImages[2][0]);
    Text_ClearInlineImages(s.inlineImages, 3);
    Text_SetInlineImages(s.inlineImages, 3);
    for (int i = 0; i < 3; ++i) {
        Text_SetInlineImage(i, Image_Get(kInlineImages[i][0], kInlineImages[i][1]), nullptr, 0);
    }

    s.course = gAcademy.link != nullptr ? gAcademy.link->roomIndex : 0;
    // A course beyond the three has no trainers to show.
    const Course course = s.course < ACADEMY_COURSE_COUNT ? kCourses[s.course] : Course{0, 0, 0};
    s.trainerCount = course.trainers;
    s.firstScore = course.firstScore;
    UiNode* root = nullptr;
    if (course.layout != 0) {
        Academy_OpenLayout(course.layout);
        root = Academy_GetLayoutRoot(course.layout);
    }
    // The portraits' bound event copies colours from s.wind, so the shared nodes are bound before
    // the trainers.
    BindNodes(root);
    BindTrainers(root);

    s.cursor = 0;
    if (gAcademy.entryArg == ACADEMY_ENTRY_FROM_BATTLE) {
        // Reads back the row that AcademyClass_RefreshTrainer or the menu stored before the
        // battle. This must precede the SetState call below, which stores the cursor into that row
        // again.
        s.cursor = gAcademy.link != nullptr ? gAcademy.link->row : 0;
        AcademyLib_ForceFullRedraw(8);
    } else if (LessonReader_IsResumingLesson() != 0) {
        s.cursor = s.savedCursor;
        AcademyLib_ForceFullRedraw(4);
        ResetScissorTwice();
    }
    // A trainer the course does not have is shown as its first.
    if (s.cursor < 0 || s.cursor >= s.trainerCount) {
        s.cursor = 0;
    }
    s.savedCursor = 0;
    AcademyClass_SetState(0);

    if (gAcademy.entryArg == ACADEMY_ENTRY_FROM_BATTLE && s.trainerCount > 0) {
        CheckResult();
    }
    // Counts after CheckResult has saved the new score, so the win that completes a course is
    // included. The old result is read before it is overwritten with 1, because state 5 needs it
    // to tell a first completion from a later visit.
    if (AcademyClass_RefreshMarks() == s.trainerCount && s.trainerCount > 0) {
        s.previousResult = Save_GetAcademyClassResult(s.course);
        Save_SetAcademyClassResult(s.course, 1);
        WriteRecord();
    }
    AcademyClass_RefreshTrainer();
    RefreshSecondMessage();
}

void AcademyClass_SetState(uint16_t state) {
    AcademyClassState& s = S();
    s.state = state;
    // Reset on every entry, so the menu opens on its first choice and the celebration counts from
    // 0.
    s.choice = 0;
    s.celebration = 0;
    // Runs before the visibility row is applied. It sets the rank nodes from the score, and the
    // rows of these three states have '.' in the rank column so as not to undo that.
    if (state == 0 || state == 4 || state == 6) {
        AcademyClass_RefreshTrainer();
    }
    if (state < ACADEMY_CLASS_STATES) {
        const char* row = kVisibility[state];
        // Each call consumes one character of the row, so the order of the calls below is the
        // column order of kVisibility. A node added or moved here needs the same change in all
        // eleven rows of 20 characters.
        const auto apply = [&row](char c, auto&& act) {
            if (c != '.') {
                act(c == '+');
            }
        };
        UiNode* const contents[] = {s.msg1, s.msg2, s.name, s.endd, s.menu[0], s.menu[1]};
        for (UiNode* node : contents) {
            apply(*row++, [node](bool on) { Content(node, on); });
        }
        // One character switches all three choices of the menu together.
        apply(*row++, [&s](bool on) {
            for (int i = 2; i < 5; ++i) {
                Content(s.menu[i], on);
            }
        });
        for (UiNode* node : s.explanations) {
            apply(*row++, [node](bool on) { Content(node, on); });
        }
        apply(*row++, [&s](bool on) {
            Content(s.cleared, on);
            Content(s.otherParty, on);
        });
        UiNode* const shown[] = {s.stme, s.strt, s.swin, s.joba, s.wind,
                                 s.markNodes[ACADEMY_CLASS_MARK_RESULT], s.markNodes[ACADEMY_CLASS_MARK_EXPLAIN],
                                 s.markNodes[ACADEMY_CLASS_MARK_SPARE], s.markNodes[ACADEMY_CLASS_MARK_NEXT]};
        for (UiNode* node : shown) {
            apply(*row++, [node](bool on) { ShowNode(node, on); });
        }
    }
    switch (state) {
    case 3:
        RefreshSecondMessage();
        if (s.cursor < s.trainerCount) {
            // Puts the trainer's name into the message argument. Names run on across the courses,
            // so position 9 uses text 186 + 9 = 195.
            Message_SetArgString(kNameArgument, Message_Get(kTexts, kNameText + Pos(s.cursor)));
        }
        break;
    case 4:
        if (s.outcome == ACADEMY_SCORE_CLEARED) {
            if (Burst(320, 200, Colour(gAcademyData.winColours, 0), Colour(gAcademyData.winColours, 1)) != 0) {
                Academy_PlaySound(kWinBurstCue);
            }
            Sound_PlayMusic(kFanfareSong);
            s.fanfare = 1;
        }
        break;
    case 8:
        SetTextIndex(s.msg2, kCompletedText);
        SetTextIndex(s.endd, kEndText);
        break;
    case 10:
        SetTextIndex(s.msg2, CoursesText());
        SetTextIndex(s.endd, kEndText);
        break;
    default:
        break;
    }
}

void AcademyClass_RefreshTrainer(void) {
    AcademyClassState& s = S();
    // A course without trainers has cursor 0 and count 0, and stops here before a score or text is
    // looked up.
    if (s.cursor >= s.trainerCount) {
        return;
    }
    if (gAcademy.link != nullptr) {
        // Keeps the selected trainer in the link, from where AcademyClass_Init takes it after a
        // battle.
        gAcademy.link->row = static_cast<std::uint8_t>(s.cursor);
    }
    const std::uint8_t score = ScoreOf(s.cursor);
    SetTextIndex(s.name, static_cast<std::uint16_t>(kNameText + Pos(s.cursor)));
    const std::uint32_t colour = score == ACADEMY_SCORE_CLEARED ? kClearedName : kWhite;
    AcademyDetail::SetTextColours(s.name, colour, colour);
    // Picks a text from the trainer's block of ten. Saved scores use 0 to 2; after a battle a
    // clear uses 3, another party 6 and a loss 8, each followed by the matching text that
    // RefreshSecondMessage picks for the next screen.
    int k = score == ACADEMY_SCORE_CLEARED ? 1 : score == ACADEMY_SCORE_OTHER_PARTY ? 2 : 0;
    if (gAcademy.entryArg == ACADEMY_ENTRY_FROM_BATTLE) {
        k = s.outcome == ACADEMY_SCORE_CLEARED ? 3 : s.outcome == ACADEMY_SCORE_OTHER_PARTY ? 6 : 8;
    }
    SetTextIndex(s.msg1, static_cast<std::uint16_t>(10 * Pos(s.cursor) + k));
    ShowRanks(s.cursor);
}

int32_t AcademyClass_RefreshMarks(void) {
    AcademyClassState& s = S();
    std::int32_t cleared = 0;
    for (int i = 0; i < s.trainerCount; ++i) {
        AcademyClassTrainer& t = s.trainers[i];
        t.score = ScoreOf(i);
        // Holds back the mark just won until the fanfare is over. The trainer is still counted as
        // cleared below, so the course can be completed while the mark is hidden.
        const bool waiting = s.newlyBeaten != 0 && s.newlyBeatenPos == Pos(i);
        Content(t.otherMark, !waiting && t.score == ACADEMY_SCORE_OTHER_PARTY);
        Content(t.clearedMark, !waiting && t.score == ACADEMY_SCORE_CLEARED);
        cleared += t.score == ACADEMY_SCORE_CLEARED ? 1 : 0;
    }
    return cleared;
}

uint16_t AcademyClass_Update(void) {
    AcademyClassState& s = S();
    if (gAcademy.pageFrames > 1) {
        AcademyLib_AllowPanelRedraw();
    }
    if (gAcademy.exitCode == ACADEMY_EXIT_BATTLE) {
        return ACADEMY_PAGE_CLASS_BATTLE;
    }
    for (int i = 0; i < 3; ++i) {
        // Uses the state and choice from before this frame's input, so a move of the menu's cursor
        // shows on the next update.
        ShowNode(s.cursors[i], s.state == 3 && s.choice == i);
    }
    const std::uint16_t next = RunState();
    // Tested after RunState, so a state entered in this frame pulses its own mark at once. Every
    // state keeps its own phase, and the scale swings around 1 between 0.7 and 1.3.
    if (s.state < ACADEMY_CLASS_STATES && kStateMark[s.state] >= 0) {
        s.phases[s.state] = static_cast<std::uint16_t>(s.phases[s.state] + kPhaseStep);
        AcademyStripImage& mark = s.marks[kStateMark[s.state]];
        mark.scaleX = mark.scaleY = 1.0f + kPulse * Math_CosS(s.phases[s.state]);
    }
    return next;
}

void AcademyClass_Draw(void) {
    // The markers hold the win and celebration bursts, which occur only after a battle, and are no
    // longer drawn once a handler clears the entry value.
    if (gAcademy.entryArg == ACADEMY_ENTRY_FROM_BATTLE) {
        AcademyLib_SetScissor(56, 26, 584, 454);
        AcademyLib_ReapplyScissor();
        AcademyLib_DrawMarkers();
    }
    Text_Begin();
    Text_End();
}

void AcademyClass_PortraitCallback(int32_t event, UiNode* node) {
    AcademyClassState& s = S();
    // The value indexes the trainers, so a node bound for a larger course than the current one is
    // ignored.
    if (node == nullptr || node->value >= static_cast<std::uint64_t>(s.trainerCount)) {
        return;
    }
    const int i = static_cast<int>(node->value);
    AcademyClassTrainer& t = s.trainers[i];
    if (event == UI_EVENT_BOUND) {
        ShowNode(t.frame, false);
        // The frame takes the box's colours.
        if (t.frame != nullptr && t.frame->type == UI_NODE_BOX && s.wind != nullptr && s.wind->type == UI_NODE_BOX) {
            auto* to = reinterpret_cast<UiBoxNode*>(t.frame);
            const auto* from = reinterpret_cast<const UiBoxNode*>(s.wind);
            std::memcpy(to->fill1, from->fill1, sizeof to->fill1);
            std::memcpy(to->fill2, from->fill2, sizeof to->fill2);
            std::memcpy(to->frame, from->frame, sizeof to->frame);
        }
        return;
    }
    if (event != UI_EVENT_DRAW) {
        return;
    }
    std::int32_t draw[2];
    UiNode_GetDrawPos(draw);
    const std::int32_t x = node->x + draw[0], y = node->y + draw[1];
    const bool current = i == s.cursor;
    // Only the selected trainer changes to the beaten portrait; others who are cleared keep the
    // normal one.
    const bool beaten = current && ScoreOf(i) == ACADEMY_SCORE_CLEARED;
    const std::uint8_t which = beaten ? t.beatenPortrait : t.portrait;
    // A portrait the picture archive could not give is not drawn.
    if (which < 3 && t.portraits[which] != nullptr) {
        Gfx_CallList(g2dSetupList);
        Game::Put(kOtherModeL, kPortraitMode);
        Image_Draw(x, y, t.portraits[which], 0, 0);
    }
    // Frames follow the state: the selected trainer's while choosing, in the menu and through the
    // results, everyone's during the celebration, and none in states 1, 2, 8 and 10.
    switch (s.state) {
    case 0:
        ShowNode(t.frame, current);
        if (current) {
            UiHighlight_DrawColored(x, y, 64, 64, 255, 255, 0, 1);
        }
        break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        ShowNode(t.frame, current);
        break;
    case 9:
        ShowNode(t.frame, true);
        break;
    default:
        ShowNode(t.frame, false);
        break;
    }
}

} // extern "C"
