// The academy's hall (page 36): the board of classes, its cursor and the medal's award.

#include "game/fragments/vevov_zantrel_academy/AcademyHall.h"

#include "../../core/BigEndian.h"
#include "AcademyAccess.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/LessonReader.h"
#include "game/graphics/Images.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <cstdint>
#include <cstring>

// Shows a board of three levels by four columns, moves a cursor over it and plays the award of a
// medal. AcademyHall_Init binds the nodes, brings the marks up to date from the save and picks the
// start state; each update then runs one state of the sequence, of which only the cursor state can
// leave the page. The Preset functions belong before Init: they choose its first cell and note a
// medal that has become due. Marks are refreshed before the cursor, whose help text depends on the
// results they store.
AcademyHallState gAcademyHall = {};

namespace {

using AcademyDetail::Name;
using AcademyDetail::ShowNode;

constexpr std::uint16_t kBoardLayout = 206, kButtonLayout = 155;
constexpr std::int32_t kInlineGroups[2][2] = {{190, 0}, {187, 1}};
constexpr std::int16_t kRedrawFrame = 16;
constexpr std::uint16_t kTexts = 54;
constexpr std::uint16_t kCellText = 49, kCellDoneText = 61, kRowText = 80, kRowDoneText = 83;
constexpr std::int16_t kNoteWait = 30, kAwardWait = 22, kFlyFrames = 15;
// Fifteen steps of 0.06 on top of 0.1 bring the medal to its full scale of 1.0, so these two
// values and kFlyFrames have to change together.
constexpr float kFlyScale = 0.1f, kFlyScaleStep = 0.06f;
constexpr std::int32_t kMoveCue = 1, kBackCue = 3, kOpenCue = 191, kButtonCue = 194, kAwardCue = 236,
                       kLandCue = 237;
constexpr std::int32_t kMusicFade = 15, kMedalSong = 73, kAcademySong = 7;
constexpr std::uint8_t kLastMedal = 2;

// Sequence states after the cursor's.
enum : std::uint16_t {
    kNoted = 1,
    kAwarding = 2,
    kFlying = 3,
    kLanded = 4,
    kLevelDone = 5,
    kAllDone1 = 6,
    kAllDone2 = 7,
    kAllDone3 = 8,
};

// Cell colours by row: normal, under the cursor.
constexpr std::uint32_t kCellColours[ACADEMY_HALL_ROWS][2] = {
    {0xBE8C28FFu, 0xF0E66EFFu},
    {0x3CB45AFFu, 0x8CFF8CFFu},
    {0x3C78B4FFu, 0x1EFFFFFFu},
};

// The class result of a cell of columns 0..2.
constexpr int ClassOf(int column, int row) {
    // Battle results start at 0, so a battle's class is simply its row, while lessons and quizzes
    // add their own base. The order differs from that of the columns, so done flags have to be
    // looked up through this function.
    return column == ACADEMY_HALL_LESSON ? ACADEMY_RESULT_LESSONS + row
           : column == ACADEMY_HALL_QUIZ ? ACADEMY_RESULT_QUIZ + row
                                         : row;
}

const AcademyHallSound kDriverSound = {&Sound_GetActiveVoiceCount, &Sound_PlayMusic, &Sound_StopMusic};
// Never null: AcademyHall_SetSoundForTests puts the driver's table back when given null, so the
// sequence calls through it without a check.
const AcademyHallSound* sSound = &kDriverSound;

AcademyHallState& S() {
    return gAcademyHall;
}

bool Pressed(std::uint16_t button) {
    return (gAcademyPad.pressed & button) != 0;
}

// Sets the level, seals its record and writes the bank in that order, so an award is handed to the
// save at once and doesn't wait for some later save.
void WriteLevel(std::uint8_t level) {
    Save_SetAcademyLevel(level);
    Save_SealRecord(ACADEMY_SAVE_KIND, 0);
    Save_WriteBankReported(ACADEMY_SAVE_BANK);
}

// Notes a medal for the next Init if the level's course is mastered and its bit isn't set yet. The
// save stays untouched until the award plays. With bits 1 and level 1, newLevel becomes 3. Any
// other case clears an earlier note.
void NoteMedal(std::int32_t level) {
    AcademyHallState& s = S();
    const std::uint8_t bits = Save_GetAcademyLevel();
    // The range is tested first because shifting by a negative or too large level would be
    // undefined.
    if (level >= 0 && level < ACADEMY_HALL_ROWS && (bits & 1u << level) == 0 &&
        AcademyLib_IsCourseMastered(level) != 0) {
        s.medalNoted = 1;
        s.newLevel = static_cast<std::uint8_t>(bits | 1u << level);
        s.medal = static_cast<std::uint8_t>(level);
    } else {
        s.medalNoted = 0;
    }
}

// The preset stays in force for later Inits until ResetHall clears it. Negative values turn into
// large ones here, -1 into 65535, and Init's range check then turns them down.
void Preset(std::int32_t column, std::int32_t row) {
    S().usePreset = 1;
    S().presetColumn = static_cast<std::uint16_t>(column);
    S().presetRow = static_cast<std::uint16_t>(row);
}

UiNode* Find(UiNode* root, const char (&name)[5]) {
    return AcademyLib_FindNode(root, Name(name));
}

void SetCallback(UiNode* node, UiNodeCallback callback, std::uint64_t value = 0) {
    UiNode_SetCallback(node, reinterpret_cast<std::uintptr_t>(callback), value);
}

void BindBoard(UiNode* root) {
    AcademyHallState& s = S();
    AcademyLib_BindGrowBox(&s.helpBox.text, root, Name("win_"), Name("msg_"));
    // The help node is the one the grow box has just bound, so this can't move above the call.
    s.help = s.helpBox.text;
    for (int row = 0; row < ACADEMY_HALL_ROWS; ++row) {
        for (int column = 0; column < ACADEMY_HALL_COLUMNS; ++column) {
            // Cursor names count through the first three columns row by row, then down the summary
            // column. Row 1, column 2 gives 6 and "te_6"; the summary of row 2 gives 12 and
            // "te12".
            const int n = column < ACADEMY_HALL_SUMMARY ? 3 * row + column + 1 : 10 + row;
            const std::uint32_t name =
                n < 10 ? UI_NAME('t', 'e', '_', '0' + n) : UI_NAME('t', 'e', '1', '0' + n - 10);
            s.cursors[row][column] = AcademyLib_FindNode(root, name);
            SetCallback(s.cursors[row][column], &Academy_SwayCursorCallback);
        }
        const char digit = static_cast<char>('1' + row);
        s.cells[row][ACADEMY_HALL_LESSON] = AcademyLib_FindNode(root, UI_NAME('o', 'h', 'a', digit));
        s.cells[row][ACADEMY_HALL_QUIZ] = AcademyLib_FindNode(root, UI_NAME('q', 'i', 'z', digit));
        s.cells[row][ACADEMY_HALL_BATTLE] = AcademyLib_FindNode(root, UI_NAME('b', 't', 'l', digit));
        // Battles "str2", "str4", "str6", quizzes "str1", "str3", "str5", lessons "ads1".."ads3".
        s.doneMarks[row] = AcademyLib_FindNode(root, UI_NAME('s', 't', 'r', '2' + 2 * row));
        s.doneMarks[ACADEMY_RESULT_QUIZ + row] = AcademyLib_FindNode(root, UI_NAME('s', 't', 'r', '1' + 2 * row));
        s.doneMarks[ACADEMY_RESULT_LESSONS + row] = AcademyLib_FindNode(root, UI_NAME('a', 'd', 's', digit));
    }
    const std::uint32_t medals[ACADEMY_HALL_ROWS] = {Name("copr"), Name("argo"), Name("auri")};
    for (int i = 0; i < ACADEMY_HALL_ROWS; ++i) {
        s.medalNodes[i] = AcademyLib_FindNode(root, medals[i]);
        AcademyLib_BindNodeCopy(root, medals[i], &s.medals[i]);
        AcademyLib_ResetNodeTransform(&s.medals[i], s.medalNodes[i]);
    }
    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &s.pairs[0]);
    AcademyLib_BindNodePair(root, Name("sanl"), Name("sanr"), &s.pairs[1]);
    for (const std::uint32_t line : {Name("hlc0"), Name("hlc1"), Name("hlc2"), Name("vlc0"), Name("vlc1"),
                                     Name("vlc2"), Name("vlc3")}) {
        SetCallback(AcademyLib_FindNode(root, line), &AcademyLib_ShadeNodeCallback);
    }
    // The decorative pictures' names are the overlay's data.
    if (const auto* names = static_cast<const std::uint8_t*>(AcademyDetail::LiftedData(gAcademyData.hallPictures))) {
        // Each record is eight bytes, two big-endian names: the picture first, then the node whose
        // colour it follows. A picture whose colour node isn't found gets no callback, as there
        // would be nothing to pass to it.
        for (int i = 0; i < 3; ++i) {
            UiNode* colours = AcademyLib_FindNode(root, Game::ReadBe32(names + 8 * i + 4));
            if (colours != nullptr) {
                SetCallback(AcademyLib_FindNode(root, Game::ReadBe32(names + 8 * i)), &AcademyLib_SyncColorCallback,
                            reinterpret_cast<std::uintptr_t>(colours));
            }
        }
    }
    SetCallback(Find(root, "eye_"), &AcademyLib_AnimNodeCallback);
}

void BindButton(UiNode* root) {
    AcademyHallState& s = S();
    s.buttonNode = Find(root, "abtn");
    AcademyLib_BindNodeCopy(root, Name("abtn"), &s.button);
    AcademyLib_ResetNodeTransform(&s.button, s.buttonNode);
    // Hidden until a state of the award sequence asks for A.
    ShowNode(s.buttonNode, false);
    s.flightStart = Find(root, "medl");
}

void SetCellColour(UiNode* cell, std::uint32_t rgba) {
    // Only an image node may be viewed as UiImageNode; the type is checked before the cast, and a
    // cell that wasn't found is passed over.
    if (cell == nullptr || cell->type != UI_NODE_IMAGE) {
        return;
    }
    std::uint8_t* prim = reinterpret_cast<UiImageNode*>(cell)->prim;
    for (int i = 0; i < 4; ++i) {
        // Writes the highest byte first whatever the host's byte order: 0xBE8C28FF is stored as
        // BE, 8C, 28, FF.
        prim[i] = static_cast<std::uint8_t>(rgba >> (24 - 8 * i));
    }
}

void HideCursors() {
    for (auto& row : S().cursors) {
        for (UiNode* mark : row) {
            ShowNode(mark, false);
        }
    }
}

// Hides the medals, the done marks and the cells of the lower rows, then shows what the save
// allows. The first row's cells are never hidden here, so there is always a level to play. It also
// fills s.done, which RefreshCursor reads.
void RefreshMarks() {
    AcademyHallState& s = S();
    for (UiNode* medal : s.medalNodes) {
        ShowNode(medal, false);
    }
    for (int row = 1; row < ACADEMY_HALL_ROWS; ++row) {
        for (UiNode* cell : s.cells[row]) {
            ShowNode(cell, false);
        }
    }
    for (int k = 0; k < ACADEMY_HALL_CLASSES; ++k) {
        ShowNode(s.doneMarks[k], false);
    }
    for (int k = 0; k < ACADEMY_HALL_CLASSES; ++k) {
        // Only a result of exactly 1 counts as done.
        s.done[k] = Save_GetAcademyClassResult(k) == 1 ? 1 : 0;
        if (s.done[k] != 0) {
            ShowNode(s.doneMarks[k], true);
        }
    }
    const std::uint8_t bits = Save_GetAcademyLevel();
    for (int i = 0; i < ACADEMY_HALL_ROWS; ++i) {
        if ((bits & 1u << i) != 0) {
            ShowNode(s.medalNodes[i], true);
        }
    }
    // A level's cells show once the level above is mastered.
    for (int row = 1; row < ACADEMY_HALL_ROWS; ++row) {
        if (AcademyLib_IsCourseMastered(row - 1) != 0) {
            for (UiNode* cell : s.cells[row]) {
                ShowNode(cell, true);
            }
        }
    }
}

void RefreshCursor() {
    AcademyHallState& s = S();
    HideCursors();
    for (int row = 0; row < ACADEMY_HALL_ROWS; ++row) {
        for (UiNode* cell : s.cells[row]) {
            // Every cell gets its normal colour first, so the one the cursor has just left doesn't
            // stay bright.
            SetCellColour(cell, kCellColours[row][0]);
        }
    }
    const int column = s.column, row = s.row;
    ShowNode(s.cursors[row][column], true);
    std::uint16_t text = 0;
    if (column < ACADEMY_HALL_SUMMARY) {
        SetCellColour(s.cells[row][column], kCellColours[row][1]);
        const bool done = s.done[ClassOf(column, row)] != 0;
        // The lines run column by column, three rows to each: column 2, row 1 gives 49 + 6 + 1 =
        // 56, or 61 + 7 = 68 once done.
        text = static_cast<std::uint16_t>((done ? kCellDoneText : kCellText) + 3 * column + row);
    } else {
        const bool done = s.done[ClassOf(ACADEMY_HALL_LESSON, row)] != 0 && s.done[ClassOf(ACADEMY_HALL_QUIZ, row)] != 0 &&
                          s.done[ClassOf(ACADEMY_HALL_BATTLE, row)] != 0;
        text = static_cast<std::uint16_t>((done ? kRowDoneText : kRowText) + row);
    }
    AcademyDetail::SetTextIndex(s.help, text);
}

// The quiz request the quiz overlay reads: its kind, the level + 1 and the level.
void WriteQuizRequest(int row) {
    std::uint8_t* quiz = gAcademy.link != nullptr ? gAcademy.link->quizBuffer : nullptr;
    if (quiz == nullptr) {
        return;
    }
    const auto kind = static_cast<std::uint16_t>(row + 1);
    // Copied as bytes, so the two-byte kind needs no alignment in the buffer. Row 2 writes kind 3,
    // then 3 and 2 as single bytes.
    std::memcpy(quiz + ACADEMY_QUIZ_KIND, &kind, sizeof kind);
    quiz[2] = static_cast<std::uint8_t>(row + 1);
    quiz[ACADEMY_QUIZ_COURSE] = static_cast<std::uint8_t>(row);
}

// Moves at most one cell along each axis per update, then handles A or B on the cell reached. The
// position before the move is kept so that a diagonal step sounds one cue and a blocked step none.
std::uint16_t UpdateCursor() {
    AcademyHallState& s = S();
    const std::uint16_t repeated = gAcademyPad.repeated;
    const std::uint16_t column = s.column, row = s.row;
    if ((repeated & PAD_BUTTON_D_RIGHT) != 0 && s.column < ACADEMY_HALL_SUMMARY) {
        ++s.column;
    } else if ((repeated & PAD_BUTTON_D_LEFT) != 0 && s.column > ACADEMY_HALL_LESSON) {
        --s.column;
    }
    if ((repeated & PAD_BUTTON_D_UP) != 0 && s.row > 0) {
        --s.row;
    } else if ((repeated & PAD_BUTTON_D_DOWN) != 0 && s.row + 1 < ACADEMY_HALL_ROWS &&
               AcademyLib_IsCourseMastered(s.row) != 0) {
        ++s.row;
    }
    if (s.column != column || s.row != row) {
        Academy_PlaySound(kMoveCue);
    }

    std::uint16_t next = ACADEMY_PAGE_HALL;
    if (Pressed(PAD_BUTTON_A)) {
        // Stores the cell on A so that the next Init puts the cursor back there. It does this for
        // the summary column too, which opens nothing.
        Preset(s.column, s.row);
        switch (s.column) {
        case ACADEMY_HALL_BATTLE:
            Academy_PlaySound(kOpenCue);
            if (gAcademy.link != nullptr) {
                gAcademy.link->roomIndex = static_cast<std::uint8_t>(s.row);
            }
            next = ACADEMY_PAGE_CLASS_BATTLE;
            break;
        case ACADEMY_HALL_QUIZ:
            Academy_PlaySound(kOpenCue);
            WriteQuizRequest(s.row);
            // The quiz is entered through the exit code and not through a page number, so the page
            // returned is still the hall.
            gAcademy.exitCode = ACADEMY_EXIT_QUIZ;
            break;
        case ACADEMY_HALL_LESSON:
            LessonReader_ClearResume();
            Academy_PlaySound(kOpenCue);
            next = static_cast<std::uint16_t>(ACADEMY_PAGE_LESSONS_0 + s.row);
            break;
        default:
            break;
        }
    } else if (Pressed(PAD_BUTTON_B)) {
        Academy_PlaySound(kBackCue);
        // Keeps the entrance from playing its first-visit slide on the way back.
        gAcademy.firstVisit = 0;
        next = ACADEMY_PAGE_ENTRANCE;
    }
    RefreshCursor();
    return next;
}

void ShowButton(bool shown) {
    ShowNode(S().buttonNode, shown);
}

// Puts the medal, small, at the start node and divides the way to its own place into fifteen equal
// steps. From x 20 to x 170 that is 10 per step. Without a start node the flight begins at 0, 0.
void StartFlight() {
    AcademyHallState& s = S();
    AcademyStripImage& medal = s.medals[s.medal];
    const float startX = s.flightStart != nullptr ? s.flightStart->x : 0.0f;
    const float startY = s.flightStart != nullptr ? s.flightStart->y : 0.0f;
    s.flyStepX = (medal.baseX - startX) / kFlyFrames;
    s.flyStepY = (medal.baseY - startY) / kFlyFrames;
    medal.scaleX = medal.scaleY = kFlyScale;
    medal.centreX = startX;
    medal.centreY = startY;
    s.scaleStep = kFlyScaleStep;
    s.flySteps = 0;
}

// One frame of the flight; true on the frame it lands.
bool Fly() {
    AcademyHallState& s = S();
    AcademyStripImage& medal = s.medals[s.medal];
    if (s.flySteps < kFlyFrames) {
        ++s.flySteps;
        medal.scaleX += s.scaleStep;
        medal.scaleY += s.scaleStep;
        medal.centreX += s.flyStepX;
        medal.centreY += s.flyStepY;
        return false;
    }
    // The sixteenth call sets the exact end values, so rounding errors added up over fifteen float
    // steps don't remain.
    medal.scaleX = medal.scaleY = 1.0f;
    medal.centreX = medal.baseX;
    medal.centreY = medal.baseY;
    return true;
}

// A note shown with the A mark; A goes on to the next state.
void AwaitButton(std::uint16_t text, std::uint16_t next, bool hideAfter) {
    // The text is set on every update, so a note appears as soon as its state is entered. Between
    // two notes in a row the A mark stays up; hideAfter takes it away after the last.
    AcademyDetail::SetText(S().help, kTexts, text);
    ShowButton(true);
    if (Pressed(PAD_BUTTON_A)) {
        Academy_PlaySound(kButtonCue);
        if (hideAfter) {
            ShowButton(false);
        }
        S().sequence = next;
    }
}

std::uint16_t RunSequence() {
    AcademyHallState& s = S();
    switch (s.sequence) {
    case ACADEMY_HALL_CURSOR:
        return UpdateCursor();
    case kNoted:
        AcademyDetail::SetText(s.help, kTexts, 74);
        // A is ignored for the first thirty updates, so a press left over from the previous page
        // can't skip the note.
        if (s.noteWait < kNoteWait) {
            ++s.noteWait;
            break;
        }
        ShowButton(true);
        if (Pressed(PAD_BUTTON_A)) {
            Academy_PlaySound(kButtonCue);
            ShowButton(false);
            s.awardWait = 0;
            s.sequence = kAwarding;
        }
        break;
    case kAwarding:
        AcademyDetail::SetText(s.help, kTexts, 75);
        if (++s.awardWait >= kAwardWait) {
            // The award is saved before the flight starts, so the medal counts even if the
            // animation is never finished. RefreshMarks needs the new bits to show the medal, and
            // StartFlight shrinks it in the same update.
            WriteLevel(s.newLevel);
            RefreshMarks();
            StartFlight();
            sSound->stopMusic(kMusicFade);
            Academy_PlaySound(kAwardCue);
            Academy_PlaySound(kButtonCue);
            s.sequence = kFlying;
        }
        break;
    case kFlying:
        AcademyDetail::SetText(s.help, kTexts, 75);
        if (Fly()) {
            sSound->playMusic(kMedalSong);
            Academy_PlaySound(kLandCue);
            s.sequence = kLanded;
        }
        break;
    case kLanded:
        AcademyDetail::SetText(s.help, kTexts, 75);
        // Waits for the medal's music to fall silent before the academy's song returns.
        if (sSound->activeVoices() == 0) {
            ShowButton(true);
            sSound->playMusic(kAcademySong);
            s.sequence = s.medal == kLastMedal ? kAllDone1 : kLevelDone;
        }
        break;
    case kLevelDone:
        AcademyDetail::SetText(s.help, kTexts, 76);
        if (Pressed(PAD_BUTTON_A)) {
            Academy_PlaySound(kButtonCue);
            ShowButton(false);
            s.sequence = ACADEMY_HALL_CURSOR;
        }
        break;
    case kAllDone1:
        AwaitButton(77, kAllDone2, false);
        break;
    case kAllDone2:
        AwaitButton(78, kAllDone3, false);
        break;
    case kAllDone3:
        AwaitButton(79, ACADEMY_HALL_CURSOR, true);
        break;
    default:
        s.sequence = ACADEMY_HALL_CURSOR;
        break;
    }
    return ACADEMY_PAGE_HALL;
}

} // namespace

namespace AcademyDetail {

// A fresh load of the overlay holds no preset: the first init of a run awards what is due silently.
void ResetHall() {
    gAcademyHall = AcademyHallState{};
}

} // namespace AcademyDetail

extern "C" {

void AcademyHall_Init(void) {
    AcademyHallState& s = S();
    for (const auto& [group, index] : kInlineGroups) {
        // The groups have to be loaded before Image_Get asks for their pictures below.
        Image_LoadGroup(group);
    }
    Text_ClearInlineImages(s.inlineImages, 2);
    Text_SetInlineImages(s.inlineImages, 2);
    for (int i = 0; i < 2; ++i) {
        Text_SetInlineImage(i, Image_Get(kInlineGroups[i][0], kInlineGroups[i][1]), nullptr, 0);
    }

    Academy_OpenLayout(kBoardLayout);
    Academy_OpenLayout(kButtonLayout);
    BindBoard(Academy_GetLayoutRoot(kBoardLayout));
    BindButton(Academy_GetLayoutRoot(kButtonLayout));

    // Comes before the mastery questions below, which decide awards, visible rows and the way
    // down.
    for (std::uint16_t course = 0; course < ACADEMY_COURSE_COUNT; ++course) {
        AcademyLib_MarkCourseComplete(course);
    }

    s.column = 0;
    s.row = 0;
    if (s.usePreset == 1) {
        // A preset from outside the board keeps the cursor at its first cell.
        if (s.presetColumn < ACADEMY_HALL_COLUMNS && s.presetRow < ACADEMY_HALL_ROWS) {
            s.column = s.presetColumn;
            s.row = s.presetRow;
        }
    } else {
        for (int n = 0; n < ACADEMY_HALL_ROWS; ++n) {
            // Read again in each pass, since WriteLevel may have changed it. With levels 0 and 1
            // both due, the bits go from 0 to 1 to 3; a value read once before the loop would lose
            // the first medal.
            const std::uint8_t bits = Save_GetAcademyLevel();
            if ((bits & 1u << n) == 0 && AcademyLib_IsCourseMastered(n) != 0) {
                WriteLevel(static_cast<std::uint8_t>(bits | 1u << n));
            }
        }
    }

    RefreshMarks();
    RefreshCursor();

    s.frameCounter = 0;
    s.sequence = ACADEMY_HALL_CURSOR;
    // The note is used up here, so the award plays once. The cursors are hidden again because
    // RefreshCursor has just shown one.
    if (s.medalNoted != 0) {
        s.sequence = kNoted;
        HideCursors();
        s.medalNoted = 0;
        s.noteWait = 0;
    }
}

uint16_t AcademyHall_Update(void) {
    AcademyHallState& s = S();
    // The panel's redraw isn't allowed during the first sixteen updates; from the seventeenth on
    // it is allowed in each.
    if (s.frameCounter < kRedrawFrame) {
        ++s.frameCounter;
    } else {
        AcademyLib_AllowPanelRedraw();
    }
    const std::uint16_t next = RunSequence();
    AcademyLib_PulseNodeScale(&s.button, static_cast<std::uint16_t>(gAcademy.frameCount));
    return next;
}

void AcademyHall_PresetLesson(int32_t row) {
    Preset(ACADEMY_HALL_LESSON, row);
    NoteMedal(row);
}

void AcademyHall_PresetCursor(int32_t column, int32_t row) {
    Preset(column, row);
    NoteMedal(row);
}

void AcademyHall_PresetBattle(void) {
    // The row comes back from the room index that UpdateCursor stored when the battle was opened;
    // without a link it is the first row.
    const std::int32_t row = gAcademy.link != nullptr ? gAcademy.link->roomIndex : 0;
    S().row = static_cast<std::uint16_t>(row);
    S().column = ACADEMY_HALL_BATTLE;
    Preset(ACADEMY_HALL_BATTLE, row);
    NoteMedal(row);
}

void AcademyHall_SetSoundForTests(const AcademyHallSound* sound) {
    // Keeps the pointer and doesn't copy the table, so a table passed in has to live as long as it
    // is set.
    sSound = sound != nullptr ? sound : &kDriverSound;
}

} // extern "C"
