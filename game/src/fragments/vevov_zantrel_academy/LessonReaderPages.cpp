// The lesson reader's pages: the course's menu, reading a lesson page by page with its sound
// examples and voices, the confirmation that turns its last page into the quiz, and where the
// reader resumes after the quiz or after a class battle's lesson.

#include "game/fragments/vevov_zantrel_academy/LessonReader.h"

#include "../../core/BigEndian.h"
#include "AcademyAccess.h"
#include "game/audio/LumoSound.h"
#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/audio/SoundVoices.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyHall.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Runs the lesson reader as a machine with three states: the course's menu, an open lesson, and
// the confirmation before the quiz. Init rebuilds the reader's state and applies a resume point;
// after that each Update calls Run, which hands the frame to one handler by state and turns a
// negative result into an exit or another page. Opening a lesson pushes the menu's scroll and a
// heap tag, and returning to the menu pops both. Drawing sets a flag that the menu and reading
// handlers wait for before they take input. The resume point is a separate global, since Init
// clears the rest of the reader's state.
LessonReaderResume gLessonReaderResume = {};

namespace {

using AcademyDetail::Name;
using AcademyDetail::ShowNode;

constexpr std::uint32_t kRscZTag = GAME_TAG('R', 's', 'c', 'Z');
constexpr std::uint32_t kQxseTag = GAME_TAG('Q', 'X', 'S', 'E');
constexpr std::int32_t kCourseMode = 4;
// Layout ids by course, used when a link names no menu of its own to return to.
constexpr std::int32_t kMenus[ACADEMY_COURSE_COUNT] = {89, 66, 77};
constexpr std::int32_t kMenuTotals[ACADEMY_COURSE_COUNT] = {20, 11, 11};
constexpr std::int32_t kMaskGroup = 171, kMaskImage = 2;
constexpr std::int32_t kAcademySong = 7, kLessonSong = 103;
constexpr std::int32_t kMoveCue = 1, kBackCue = 3, kOpenCue = 192, kTestCue = 193, kConfirmCue = 194,
                       kFirstVoiceCue = 220;
// Results of the state handlers. They are all negative so that 0 can mean staying in the reader;
// Run passes any other value straight on to Update.
constexpr std::int32_t kToQuiz = -3, kToClass = -2, kToHall = -1;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kHighlight = 0xFFFF00FFu;
// Byte offsets into the quiz buffer. The scroll takes two bytes, 24 and 25, written before the
// quiz and read back by Init.
constexpr std::size_t kHandOffLesson = 21, kHandOffScroll = 24;
constexpr std::int16_t kQuizRequested = 11;
constexpr std::int16_t kNoPageCount = 99, kBandFrames = 9, kBandLimit = 1000;
// An eighth of the 65536 steps of a full turn, so the button's pulse repeats every eight frames.
constexpr std::uint16_t kPhaseStep = 8192;
constexpr std::int32_t kPageCountTable = 10, kSoundTable = 11, kSoundRowWords = 4;
// The effect is played once the example's countdown is down to this value, not in the frame that
// starts the engine.
constexpr std::int16_t kCueAt = 25;
constexpr std::uint16_t kDpad = 0x0F00, kUpDown = PAD_BUTTON_D_UP | PAD_BUTTON_D_DOWN;

enum : int { kReading = 0, kMenu = 1 };
// Word indexes into a link record. The label word also marks the table's end: a record whose label
// is 0 stops the search in LinkOfLesson.
enum : int { kLesson = 0, kLabel = 1, kAbove = 3, kBelow = 4, kMarker = 5, kMarkerAbove = 6, kMarkerBelow = 7,
             kTarget = 8, kReturn = 9 };
enum : std::uint16_t { kMenuState = 0, kReadingState = 1, kConfirmState = 2 };
// An example goes from idle to started to done and stays there until ResetSounds or a new binding,
// so it sounds once per opening of the lesson.
enum : std::int16_t { kIdle = 0, kStarted = 1, kDone = 2 };

LessonReader& R() {
    return gLessonReader;
}
LessonReaderGlobals& G() {
    return gLessonReaderGlobals;
}
LessonReaderParts& P() {
    return gLessonReaderParts;
}

// The clamp keeps the course a valid index for the menu tables whatever the reader holds.
std::int32_t Course() {
    return std::clamp(R().course, 0, ACADEMY_COURSE_COUNT - 1);
}

bool Pressed(std::uint16_t button) {
    return (gAcademyPad.pressed & button) != 0;
}

// The signed reading lets a word of all ones compare equal to -1, the mark for no target and no
// return menu.
std::int32_t Word(const std::uint8_t* record, int word) {
    return static_cast<std::int32_t>(LessonReader_LinkWord(record, word));
}

UiNode* RootOf(std::int32_t id) {
    const LessonLayoutSlot* slot = LessonReader_SlotOf(&R(), id);
    return slot != nullptr ? slot->root : nullptr;
}

// Active and shown are changed together, the other flags are kept, and an id without a loaded slot
// is passed over.
void ShowRoot(std::int32_t id, bool shown) {
    if (UiNode* root = RootOf(id)) {
        root->flags = static_cast<std::uint16_t>(shown ? root->flags | UI_NODE_ACTIVE | UI_NODE_SHOWN
                                                       : root->flags & ~(UI_NODE_ACTIVE | UI_NODE_SHOWN));
    }
}

// The link of a lesson number in a course's table.
const std::uint8_t* LinkOfLesson(std::int32_t course, std::int32_t lesson) {
    // The course can come from a byte of the quiz buffer, so it is checked before it indexes the
    // table of links.
    if (course < 0 || course >= ACADEMY_COURSE_COUNT) {
        return nullptr;
    }
    // The table has no count; the walk goes record by record until it meets a label of 0.
    for (auto* r = static_cast<const std::uint8_t*>(AcademyDetail::LiftedData(gAcademyData.lessonLinks[course]));
         r != nullptr && LessonReader_LinkWord(r, kLabel) != 0; r += LESSON_LINK_BYTES) {
        if (Word(r, kLesson) == lesson) {
            return r;
        }
    }
    return nullptr;
}

// The old resume point is cleared first, so a lesson that is not found leaves none at all. A link
// of 0 is what Init takes as no resume point.
void Resume(std::int32_t course, std::int32_t lesson, bool intoLesson) {
    gLessonReaderResume = LessonReaderResume{};
    if (const std::uint8_t* r = LinkOfLesson(course, lesson)) {
        // The stored link is the record's label, not its lesson number, because Init copies it
        // straight into the reader's current link.
        gLessonReaderResume = LessonReaderResume{course, Word(r, kLabel), Word(r, kMarker), intoLesson ? 1 : 0};
    }
}

// Null when the visit has no link, so callers test the result before they read or write the
// hand-off.
std::uint8_t* HandOff() {
    return gAcademy.link != nullptr ? gAcademy.link->quizBuffer : nullptr;
}

// Makes every example and voice ready to sound again. It leaves the effect engine alone;
// ReturnToMenu stops that itself.
void ResetSounds() {
    LessonReaderGlobals& g = G();
    std::fill(std::begin(g.exampleState), std::end(g.exampleState), kIdle);
    std::fill(std::begin(g.exampleCountdown), std::end(g.exampleCountdown), LESSON_EXAMPLE_COUNTDOWN);
    std::fill(std::begin(g.voicePlayed), std::end(g.voicePlayed), 0);
    Sound_StopCry();
}

bool ExamplePlaying() {
    const LessonReaderGlobals& g = G();
    return std::find(std::begin(g.exampleState), std::end(g.exampleState), kStarted) != std::end(g.exampleState);
}

// The engine's work area goes with its tag.
void ReleaseSoundBuffer() {
    // The pointer doubles as a flag: RunReading ignores the pad while it is set. It must therefore
    // be cleared together with the tag, or the lesson would stay deaf to the buttons.
    if (G().soundBuffer != nullptr) {
        AcademyLib_PopTag(kQxseTag);
        G().soundBuffer = nullptr;
    }
}

// The pulse's strength is a big-endian float in the overlay's data. Without that data it is 0 and
// the button keeps its plain size.
float ButtonPulse() {
    const void* data = AcademyDetail::LiftedData(gAcademyData.lessonButtonPulse);
    return data != nullptr ? std::bit_cast<float>(Game::ReadBe32(static_cast<const std::uint8_t*>(data))) : 0.0f;
}

// Adds the current drawing position to the node's own, so it only gives a useful answer from a
// draw callback. The lower edge is excluded: with a top of 40 and a height of 160, y from 40 to
// 199 counts as in view.
bool InView(const UiNode* node) {
    std::int32_t draw[2];
    UiNode_GetDrawPos(draw);
    const std::int32_t y = node->y + draw[1];
    return y >= G().viewTop && y < G().viewTop + G().viewHeight;
}

// The open lesson's row of table 11: its layout, then one sound per example node.
const std::uint16_t* SoundRow(std::int32_t lesson) {
    const std::uint16_t* table = gAcademyTables[kSoundTable];
    // The bound asks for a whole row of four words. A table of ten words would give the rows at 0
    // and 4, and its last two words would not be read.
    for (std::uint32_t w = 0; table != nullptr && w + kSoundRowWords <= gAcademyTableWords[kSoundTable];
         w += kSoundRowWords) {
        if (table[w] == static_cast<std::uint16_t>(lesson)) {
            return table + w;
        }
    }
    return nullptr;
}

// Choice 0 is the left answer, which starts the quiz; choice 1 is the right one, which goes back.
// Exactly one label is highlighted and has its cursor.
void ConfirmColours() {
    LessonReaderParts& p = P();
    const bool back = G().choice == 1;
    AcademyDetail::SetTextColours(p.confirmLabels[0], back ? kWhite : kHighlight, back ? kWhite : kHighlight);
    AcademyDetail::SetTextColours(p.confirmLabels[1], back ? kHighlight : kWhite, back ? kHighlight : kWhite);
    ShowNode(p.confirmCursors[0], !back);
    ShowNode(p.confirmCursors[1], back);
}

void Bands() {
    LessonReaderGlobals& g = G();
    // The counter starts at 0 in Init, so values 0 to 9 show the bands for ten frames. After that
    // they return only in frames that redraw everything.
    const bool shown = AcademyLib_WasFullRedraw() != 0 || g.bandCounter <= kBandFrames;
    for (UiNode* band : P().bands) {
        ShowNode(band, shown);
    }
    // The count stops at 1000, so a long stay in the reader cannot overflow it and bring the bands
    // back.
    if (g.bandCounter < kBandLimit) {
        ++g.bandCounter;
    }
}

// The link's menu to go back to; a link naming none goes back to the course's own.
std::int32_t ReturnMenu(const std::uint8_t* link) {
    const std::int32_t menu = link != nullptr ? Word(link, kReturn) : -1;
    return menu == -1 || LessonReader_SlotOf(&R(), menu) == nullptr ? kMenus[Course()] : menu;
}

// Also undoes what the confirmation did to the screen: its node is hidden and the box content
// hidden by RunConfirmation is shown again.
void BackToMenu(const std::uint8_t* link) {
    Academy_PlaySound(kBackCue);
    LessonReader_ReturnToMenu(ReturnMenu(link));
    AcademyLib_ClearPanelRedraw();
    ShowNode(P().confirmation, false);
    if (P().box != nullptr) {
        AcademyLibDetail::ShowContent(P().box);
    }
}

std::int32_t RunConfirmation(const std::uint8_t* link) {
    LessonReaderGlobals& g = G();
    // The box content is hidden on the third frame of the confirmation. The count then rests at 3,
    // so this happens once per opening.
    if (g.confirmFrames < 3 && ++g.confirmFrames == 3 && P().box != nullptr) {
        AcademyLibDetail::HideContent(P().box);
    }
    if (Pressed(PAD_BUTTON_A) && g.choice == 0) {
        // Brings back the menu's scroll that OpenLesson pushed. It has to come before the scroll
        // is stored below, or the hand-off would carry the lesson's position and the menu would
        // reopen in the wrong place.
        LessonReader_PopScroll(&R());
        if (std::uint8_t* handOff = HandOff()) {
            handOff[kHandOffLesson] = static_cast<std::uint8_t>(Word(link, kLesson));
            const auto scroll = static_cast<std::int16_t>(R().scrollY);
            std::memcpy(handOff + kHandOffScroll, &scroll, sizeof scroll);
            handOff[ACADEMY_QUIZ_COURSE] = static_cast<std::uint8_t>(Course());
        }
        Academy_PlaySound(kTestCue);
        return kToQuiz;
    }
    // A with choice 0 has already returned above, so an A that gets here means the answer to go
    // back.
    if (Pressed(PAD_BUTTON_A) || Pressed(PAD_BUTTON_B)) {
        BackToMenu(link);
        return 0;
    }
    if (Pressed(PAD_BUTTON_D_LEFT)) {
        // The cue sounds only when the choice really changes, so pressing towards the chosen side
        // is silent.
        if (g.choice == 1) {
            Academy_PlaySound(kMoveCue);
        }
        g.choice = 0;
    } else if (Pressed(PAD_BUTTON_D_RIGHT)) {
        if (g.choice == 0) {
            Academy_PlaySound(kMoveCue);
        }
        g.choice = 1;
    }
    ConfirmColours();
    return 0;
}

// Handles the quiz button and the ways out of a lesson. The page number is only read here, and the
// lesson reached from a class battle leaves by other exits than one opened from the menu.
std::int32_t RunReading(const std::uint8_t* link) {
    LessonReaderGlobals& g = G();
    LessonReaderParts& p = P();
    // The lock must be off as well as the page number at its end, so the button neither shows nor
    // answers while the lock is set.
    const bool lastPage = g.pageNumber == g.pageCount && g.lock == 0;
    ShowNode(p.buttonNode, lastPage);
    if (lastPage) {
        p.button.scaleX = p.button.scaleY = 1.0f + ButtonPulse() * Math_SinS(g.buttonPhase);
        g.buttonPhase = static_cast<std::uint16_t>(g.buttonPhase + kPhaseStep);
    }
    // A and B are ignored until the lesson has been drawn once, while the effect engine holds its
    // buffer, and while a direction is held or repeating. This keeps a press from leaving the
    // lesson in the middle of a sound or a page turn.
    if (g.drawn == 0 || g.soundBuffer != nullptr || (gAcademyPad.held & kDpad) != 0 ||
        (gAcademyPad.repeated & kUpDown) != 0) {
        return 0;
    }
    // A lesson opened for a class battle skips both the quiz and the menu: A on its last page and
    // B both lead back to the class.
    const bool resumed = gLessonReaderResume.intoLesson != 0;
    if (Pressed(PAD_BUTTON_A) && lastPage) {
        if (resumed) {
            Academy_PlaySound(kBackCue);
            Sound_PlayMusic(kAcademySong);
            return kToClass;
        }
        g.state = kConfirmState;
        // With this at 0 the next draw leaves out the page arrows, which is how the confirmation's
        // first frame comes up without them.
        g.drawn = 0;
        g.choice = 0;
        g.confirmFrames = 0;
        ShowNode(p.confirmation, true);
        ShowNode(p.confirmCursors[0], false);
        ShowNode(p.confirmCursors[1], false);
        ShowNode(p.buttonNode, false);
        Academy_PlaySound(kConfirmCue);
    } else if (Pressed(PAD_BUTTON_B) && !ExamplePlaying()) {
        Academy_PlaySound(kBackCue);
        if (resumed) {
            Sound_PlayMusic(kAcademySong);
            return kToClass;
        }
        const std::int32_t menu = link != nullptr ? Word(link, kReturn) : -1;
        // A link without a return menu, or one that names the layout already open, has no menu to
        // show, so B leaves for the hall.
        if (menu == -1 || menu == R().currentLayout) {
            return kToHall;
        }
        LessonReader_ReturnToMenu(ReturnMenu(link));
        AcademyLib_ClearPanelRedraw();
    }
    return 0;
}

// Moves along the links or opens the current one. The neighbours are stored in each link record,
// so the order of the menu comes from the data and not from positions on screen.
std::int32_t RunMenu(const std::uint8_t* link) {
    LessonReader& r = R();
    const LessonReaderGlobals& g = G();
    // Run clears the marker flag after each frame, so input waits until the marker has been drawn
    // for the link now chosen and the list has stopped moving. Moving on earlier could run the
    // cursor ahead of the picture.
    if (g.drawn == 0 || r.listMoving != 0 || g.markerDrawn == 0 || link == nullptr) {
        return 0;
    }
    const std::uint16_t repeated = gAcademyPad.repeated;
    if ((repeated & PAD_BUTTON_D_UP) != 0 && Word(link, kAbove) != 0) {
        Academy_PlaySound(kMoveCue);
        // Link and marker are changed as a pair, taken from the same record. A neighbour of 0
        // means the end of the list, and the press does nothing.
        r.currentLink = Word(link, kAbove);
        r.currentMarker = Word(link, kMarkerAbove);
    } else if ((repeated & PAD_BUTTON_D_DOWN) != 0 && Word(link, kBelow) != 0) {
        Academy_PlaySound(kMoveCue);
        r.currentLink = Word(link, kBelow);
        r.currentMarker = Word(link, kMarkerBelow);
    } else if (Pressed(PAD_BUTTON_A)) {
        const std::int32_t target = Word(link, kTarget);
        // Links without a target, or with the open menu itself as target, cannot be opened and
        // stay silent.
        if (target != -1 && target != r.currentLayout) {
            Academy_PlaySound(kOpenCue);
            LessonReader_OpenLesson();
        }
    } else if (Pressed(PAD_BUTTON_B)) {
        Academy_PlaySound(kBackCue);
        // Set before the hall opens, so that its cursor stands on the course just left.
        AcademyHall_PresetCursor(0, Course());
        return kToHall;
    }
    return 0;
}

// Both arrows of a set follow the academy's frame count, so they stay in step with each other.
void SquashArrows(int which) {
    const auto step = static_cast<std::uint16_t>(gAcademy.frameCount);
    AcademyLib_SquashNodeUp(&P().arrows[which][0], step);
    AcademyLib_SquashNodeDown(&P().arrows[which][1], step);
}

} // namespace

extern "C" {

void LessonReader_SetResumeMenu(int32_t course, int32_t lesson) {
    Resume(course, lesson, false);
}

// Trainers count from 0 and lessons from 1: trainer 0 resumes in lesson 1. The flag makes Init
// open the lesson at once instead of stopping at the menu.
void LessonReader_SetResumeLesson(int32_t course, int32_t trainer) {
    Resume(course, trainer + 1, true);
}

void LessonReader_ClearResume(void) {
    gLessonReaderResume = LessonReaderResume{};
}

int32_t LessonReader_IsResumingLesson(void) {
    return gLessonReaderResume.intoLesson;
}

// The table holds pairs of lesson and page count. With the words 5, 3, 6, 4, lesson 6 matches at
// word 2 and gives 4. A lesson not listed gets 99, so the quiz button does not appear before page
// 99.
int16_t LessonReader_PageCount(int32_t lesson) {
    const std::uint16_t* table = gAcademyTables[kPageCountTable];
    for (std::uint32_t w = 0; table != nullptr && w + 2 <= gAcademyTableWords[kPageCountTable]; w += 2) {
        if (table[w] == static_cast<std::uint16_t>(lesson)) {
            return static_cast<std::int16_t>(table[w + 1]);
        }
    }
    return kNoPageCount;
}

void LessonReader_BindSounds(UiNode* root) {
    for (int i = 0; i < LESSON_EXAMPLES; ++i) {
        // The index travels with the callback and comes back as the node's value, which is how one
        // function serves all the examples.
        UiNode_SetCallback(AcademyLib_FindNode(root, UI_NAME('S', 'E', '0', '1' + i)),
                           reinterpret_cast<std::uintptr_t>(&LessonReader_SoundExampleCallback), static_cast<std::uint64_t>(i));
    }
    constexpr char kKinds[4] = {'S', 'D', 'C', 'E'};
    for (int i = 0; i < LESSON_VOICES; ++i) {
        // The names run through four letters with three numbers each: voice 4 takes letter 4 / 3 =
        // 1, a D, and number 1 + 4 % 3 = 2, so its node is JVD2.
        UiNode_SetCallback(AcademyLib_FindNode(root, UI_NAME('J', 'V', kKinds[i / 3], '1' + i % 3)),
                           reinterpret_cast<std::uintptr_t>(&LessonReader_VoiceCallback), static_cast<std::uint64_t>(i));
    }
}

// Drives one example from its node's draw events, so its timing advances only while the node is
// drawn. Cries play directly, while effects share one engine that a single example owns at a time.
void LessonReader_SoundExampleCallback(int32_t event, UiNode* node) {
    const auto n = node != nullptr ? static_cast<std::int32_t>(node->value) : -1;
    if (n < 0 || n >= LESSON_EXAMPLES) {
        return;
    }
    LessonReaderGlobals& g = G();
    if (event == UI_EVENT_BOUND) {
        g.exampleState[n] = kIdle;
        g.exampleCountdown[n] = LESSON_EXAMPLE_COUNTDOWN;
        // A node bound anew gives up the engine if it held it, so no example is left waiting for
        // an owner that has been reset.
        if (g.soundOwner == n) {
            g.soundOwner = -1;
        }
        g.soundPending = -1;
        return;
    }
    if (event != UI_EVENT_DRAW) {
        return;
    }
    // The engine is stopped once this node's sound has had its time and no channel still sounds.
    if (g.soundOwner == n && g.exampleState[n] == kDone && (LumoSound_GetActiveChannels() & 0xFF) == 0) {
        // The engine is stopped before its work area is freed, since it would otherwise run on
        // released memory. Clearing the owner last lets the next waiting example take over on its
        // own draw.
        LumoSound_Stop();
        ReleaseSoundBuffer();
        Sound_StopCry();
        g.soundOwner = -1;
    }
    if (g.exampleState[n] == kIdle && g.lock == 0 && InView(node)) {
        const std::uint16_t* row = SoundRow(g.openLesson);
        if (row == nullptr) {
            return;
        }
        const std::uint16_t code = row[1 + n];
        // Bit 0x100 tells a cry from an effect: code 0x119 plays cry 0x19. A cry needs no engine,
        // so it does not wait for the owner.
        if ((code & 0x100) != 0) {
            Sound_PlayCry(code & 0xFF, 1, 0, 2 * n, 0);
        } else if (g.soundOwner < 0) {
            g.soundPending = code;
            g.soundOwner = n;
            // The work area gets a tag of its own, so that ReleaseSoundBuffer can free it with one
            // pop.
            if (g.soundBuffer == nullptr) {
                AcademyLib_PushTag(kQxseTag);
                g.soundBuffer = Heap_Alloc(LESSON_SOUND_BUFFER_BYTES, 0);
            }
            LumoSound_Start(g.soundBuffer);
        } else {
            // Another example holds the engine: this one waits for it.
            return;
        }
        g.exampleState[n] = kStarted;
    }
    if (g.exampleState[n] == kStarted) {
        --g.exampleCountdown[n];
        // Clearing the pending sound after it is played keeps the later frames of the countdown
        // from starting it again.
        if (g.exampleCountdown[n] <= kCueAt && g.soundOwner == n && g.soundPending >= 0) {
            LumoSound_PlayEffect(g.soundPending);
            g.soundPending = -1;
        }
        // The example is done when its time is up, but an effect may still be sounding. The owner
        // keeps the engine until a later draw finds all channels silent.
        if (g.exampleCountdown[n] <= 0) {
            Sound_StopCry();
            g.exampleState[n] = kDone;
        }
    }
}

void LessonReader_VoiceCallback(int32_t event, UiNode* node) {
    const auto n = node != nullptr ? static_cast<std::int32_t>(node->value) : -1;
    if (n < 0 || n >= LESSON_VOICES) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        G().voicePlayed[n] = 0;
    } else if (event == UI_EVENT_DRAW && G().voicePlayed[n] == 0 && G().lock == 0 && InView(node)) {
        // Marked before the cue is played, so a voice sounds once per opening however long it
        // stays in view. Voice 4 plays cue 224.
        G().voicePlayed[n] = 1;
        Sound_PlayCue(kFirstVoiceCue + n);
    }
}

void LessonReader_Init(int32_t argument) {
    // Works on a copy of the resume point and leaves the global set, because RunReading still asks
    // it later where the lesson should lead back to.
    const LessonReaderResume resume = gLessonReaderResume;
    LessonReader& r = R();
    r = LessonReader{};
    G() = LessonReaderGlobals{};
    // These start at -1 because 0 is a real example and a real sound; left at zero, example 0
    // would seem to own the engine.
    G().soundOwner = -1;
    G().soundPending = -1;
    G().openLesson = -1;
    P() = LessonReaderParts{};
    // The page table passes 2, 3 or 4 for the three courses, so the argument less two is the
    // course.
    r.course = std::clamp(argument - 2, 0, ACADEMY_COURSE_COUNT - 1);
    LessonReader_LoadCourse(&r);
    r.mode = kCourseMode;
    Image_LoadGroup(kMaskGroup);
    G().maskImage = Image_Get(kMaskGroup, kMaskImage);
    // A resume point of another course is not this page's.
    if (resume.link != 0 && resume.course == r.course) {
        // Set before OpenLesson is called, which finds its target through the current link.
        r.currentLink = resume.link;
        r.currentMarker = resume.marker;
        if (resume.intoLesson != 0) {
            const std::int32_t target = Word(LessonReader_CurrentLinkRecord(&r), kTarget);
            if (LessonReader_CurrentLinkRecord(&r) != nullptr && target != -1 && target != r.currentLayout &&
                LessonReader_SlotOf(&r, target) != nullptr) {
                LessonReader_OpenLesson();
            }
        } else if (const std::uint8_t* handOff = HandOff()) {
            std::int16_t scroll = 0;
            std::memcpy(&scroll, handOff + kHandOffScroll, sizeof scroll);
            // Position and target get the same value, so the menu stands where it was left and
            // does not scroll to it.
            r.scrollY = r.scrollTarget = scroll;
        }
    }
    G().pageFrames = 0;
}

uint16_t LessonReader_Update(void) {
    LessonReaderGlobals& g = G();
    // The first five updates, with counts 0 to 4, leave the panels alone. Later ones set the count
    // back to 5 before it is raised, so it never passes 6.
    if (g.pageFrames > 4) {
        g.pageFrames = 5;
        AcademyLib_AllowPanelRedraw();
    }
    // Returning the page's own id means staying, so this is the answer unless Run asks for another
    // page.
    auto page = static_cast<std::uint16_t>(ACADEMY_PAGE_LESSONS_0 + Course());
    switch (LessonReader_Run()) {
    case kToQuiz:
        if (std::uint8_t* handOff = HandOff()) {
            // If the field is still 11 when the visit resumes, it is not below the limit of 4 in
            // OpenFirstPage, so the lesson fields of the buffer are used and not a quiz row of the
            // hall.
            std::memcpy(handOff + ACADEMY_QUIZ_KIND, &kQuizRequested, sizeof kQuizRequested);
        }
        gAcademy.exitCode = ACADEMY_EXIT_QUIZ;
        break;
    case kToClass:
        page = ACADEMY_PAGE_CLASS_BATTLE;
        break;
    case kToHall:
        // A link of 0 voids the resume point, so entering the lessons again from the hall starts
        // without it.
        gLessonReaderResume.link = 0;
        page = ACADEMY_PAGE_HALL;
        break;
    default:
        break;
    }
    ++g.pageFrames;
    return page;
}

void LessonReader_Draw(void) {
    LessonReader_DrawLayouts(&R());
}

void LessonReader_DrawLayouts(LessonReader* reader) {
    if (reader == nullptr) {
        return;
    }
    LessonReaderGlobals& g = G();
    LessonReaderParts& p = P();
    const LessonLayoutSlot* menuOverlay = LessonReader_SlotOf(reader, LESSON_MENU_LAYOUT);
    const std::uint32_t first = LessonReader_FirstColour(reader->course);
    const std::uint32_t second = LessonReader_SecondColour(reader->course);
    for (std::int32_t n = 0; n < reader->layoutCount && n < LESSON_LAYOUT_SLOTS; ++n) {
        // The masks get their images and the course's two colours just before the menu overlay is
        // drawn, in time for this frame.
        if (&reader->slots[n] == menuOverlay) {
            AcademyNodeFx* masks = p.masks[kMenu];
            AcademyLib_FxSetImage(&masks[1], &masks[0], 0, 0, 8, 0, 0, 15, second, second, g.maskImage);
            AcademyLib_FxSetImageMirror(&masks[3], &masks[2], 0, 0, 8, 0, 0, 15, first, first, g.maskImage);
        }
        if (reader->slots[n].root != nullptr) {
            UiNode_Draw(reader->slots[n].root);
        }
    }
    // The arrows come after all layouts so that they lie on top. Menu arrows show while the first
    // or last entry is out of view; on page 1 of 3 in a lesson only the lower arrow shows.
    if (g.drawn != 0) {
        const bool menu = g.state == kMenuState;
        const int which = menu ? kMenu : kReading;
        if (menu ? g.firstInView == 0 : g.pageNumber > 1) {
            AcademyLib_DrawDeferredStrip(&p.arrows[which][0]);
        }
        if (menu ? g.lastInView == 0 : g.pageNumber < g.pageCount) {
            AcademyLib_DrawDeferredStrip(&p.arrows[which][1]);
        }
    }
    g.drawn = 1;
}

// Switches from the menu to the current link's lesson. If the target has no loaded slot, it
// returns with the menu's state and scroll untouched.
void LessonReader_OpenLesson(void) {
    LessonReader& r = R();
    LessonReaderGlobals& g = G();
    LessonReaderParts& p = P();
    ResetSounds();
    const std::uint8_t* link = LessonReader_CurrentLinkRecord(&r);
    const std::int32_t target = link != nullptr ? Word(link, kTarget) : -1;
    const LessonLayoutSlot* slot = target != -1 ? LessonReader_SlotOf(&r, target) : nullptr;
    // A lesson the course did not load has nothing to show.
    if (slot == nullptr) {
        g.openLesson = -1;
        return;
    }
    // Kept because the current layout is overwritten next, and the menu still has to be hidden
    // below.
    const std::int32_t menu = r.currentLayout;
    g.openLesson = target;
    r.currentLayout = target;
    g.state = kReadingState;
    g.drawn = 0;
    LessonReader_BindSounds(slot->root);
    // The menu's scroll is pushed before the lesson's is set up. Each push is matched by one pop,
    // in ReturnToMenu or on the way to the quiz.
    LessonReader_PushScroll(&r);
    r.scrollX = 0;
    r.scrollTarget = 0;
    ShowNode(p.buttonNode, false);
    ShowNode(p.confirmation, false);
    g.pageNumber = 1;
    Message_SetArgNumber(2, g.pageNumber);
    g.pageCount = LessonReader_PageCount(target);
    Message_SetArgNumber(3, g.pageCount);
    // The flag keeps the tag from being pushed twice. It lives in the academy's state because
    // Academy_SetPage also pops the tag when a page is left with a lesson open.
    if (gAcademy.rscZOpen == 0) {
        AcademyLib_PushTag(kRscZTag);
        gAcademy.rscZOpen = 1;
    }
    if (slot->layout != nullptr) {
        UiLayout_Prepare(slot->layout, nullptr);
    }
    ShowRoot(target, true);
    ShowRoot(menu, false);
    ShowRoot(LESSON_MENU_LAYOUT, false);
    ShowRoot(LESSON_READING_LAYOUT, true);
    Sound_PlayMusic(kLessonSong);
}

void LessonReader_ReturnToMenu(int32_t menu) {
    LessonReader& r = R();
    LessonReaderGlobals& g = G();
    ResetSounds();
    g.state = kMenuState;
    g.drawn = 0;
    // The lesson's id is saved before the menu replaces it, since the lesson's root is hidden
    // further down.
    const std::int32_t lesson = r.currentLayout;
    r.currentLayout = menu;
    LessonReader_PopScroll(&r);
    r.scrollTarget = r.scrollY;
    // The current link is brought back into view when the kept scroll has lost it.
    if (const UiNode* label = AcademyLib_FindNode(RootOf(menu), static_cast<std::uint32_t>(r.currentLink))) {
        // With a view height of 160 and a label at y 400, d is -240. A kept scroll of -200 is 40
        // away, within half the view, and stays; a scroll of 0 is 240 away and becomes -240. The
        // cap at 0 keeps a label near the top from scrolling the list past its start.
        const std::int32_t d = g.viewHeight - label->y;
        if (std::abs(d - r.scrollY) > g.viewHeight / 2) {
            r.scrollX = 0;
            r.scrollY = r.scrollTarget = std::min(d, 0);
        }
    }
    // Here too the engine stops before its buffer goes. Owner and pending sound are reset with it,
    // or the next lesson's effects would wait for an owner that no longer exists.
    LumoSound_Stop();
    ReleaseSoundBuffer();
    g.soundOwner = -1;
    g.soundPending = -1;
    if (gAcademy.rscZOpen != 0) {
        AcademyLib_PopTag(kRscZTag);
        gAcademy.rscZOpen = 0;
    }
    g.openLesson = -1;
    ShowRoot(menu, true);
    // When both ids are the same, hiding the lesson would hide the menu that was just shown.
    if (lesson != menu) {
        ShowRoot(lesson, false);
    }
    ShowRoot(LESSON_READING_LAYOUT, false);
    ShowRoot(LESSON_MENU_LAYOUT, true);
    ShowNode(P().bands[kMenu], true);
    ShowRoot(LESSON_DECORATION_LAYOUT, true);
    ShowNode(AcademyLib_FindNode(RootOf(LESSON_DECORATION_LAYOUT), Name("joba")), true);
    Sound_PlayMusic(kAcademySong);
}

// The state is looked at once per frame, so a handler that changes it takes effect from the next
// frame on.
int32_t LessonReader_Run(void) {
    LessonReader& r = R();
    LessonReaderGlobals& g = G();
    Bands();
    if (r.mode != kCourseMode) {
        return 0;
    }
    const std::uint8_t* link = LessonReader_CurrentLinkRecord(&r);
    std::int32_t result = 0;
    // The menu's numbers; a lesson's arguments are its page number and count.
    if (g.state == kMenuState && link != nullptr) {
        Message_SetArgNumber(2, Word(link, kLesson));
        Message_SetArgNumber(3, kMenuTotals[Course()]);
    }
    if (g.state == kMenuState) {
        SquashArrows(kMenu);
    } else if (g.state == kReadingState) {
        SquashArrows(kReading);
    }
    if (g.state == kConfirmState) {
        result = RunConfirmation(link);
    } else if (g.state == kReadingState) {
        result = RunReading(link);
    } else {
        result = RunMenu(link);
    }
    // A result that leaves the page returns before the marker flag is cleared, as no further menu
    // frame is coming.
    if (result != 0) {
        return result;
    }
    g.markerDrawn = 0;
    return 0;
}

} // extern "C"
