// The lesson reader's layouts brought to life: what each layout of a course binds, and the node
// callbacks that scroll the menu and the lessons, move the sliders, mark the lessons and colour the
// boxes.

#include "game/fragments/vevov_zantrel_academy/LessonReader.h"

#include "../../core/BigEndian.h"
#include "AcademyAccess.h"
#include "game/audio/LumoSound.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// Attaches callbacks to the named nodes of each loaded layout and then runs the lesson reader from
// their bound and draw events. BindLessonLayout picks the bindings by layout id; on the bound
// event most callbacks save a base position or set an image, and on draw they apply the current
// state. The scroll position is the shared centre: the end node measures the range, the lesson
// root moves within it, the sliders mirror it, and the current marker pushes the menu's scroll
// when it leaves the window. Markers and labels carry the address of their link record as the
// callback value, so the link table must stay in place while they are bound.
LessonReaderParts gLessonReaderParts = {};

namespace {

using AcademyDetail::Name;

// One entry per course, packed as red, green, blue, alpha from the highest byte down, the order in
// which WriteRgba unpacks them.
constexpr std::uint32_t kFirstColours[ACADEMY_COURSE_COUNT] = {0xA07819FFu, 0x147D32FFu, 0x143C82FFu};
constexpr std::uint32_t kSecondColours[ACADEMY_COURSE_COUNT] = {0xE6DC64FFu, 0x64DB64FFu, 0x00A5C8FFu};
constexpr std::int32_t kMarkGroup = 284, kUnreadGroup = 181, kReadGroup = 182;
constexpr std::int32_t kTexts = 55, kTitleText = 494, kTitleFont = 8;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kHighlight = 0xFFFF00FFu, kTested = 0xDC0000FFu;
constexpr std::int32_t kStep = 19, kListStep = 10, kArrowOffset = 45, kPageCue = 196;
constexpr std::int32_t kSliderEnds = 30, kMenuSliderEnds = 40;
// The hand-off record's tested lessons (bytes 4..13) and their course (byte 22).
constexpr std::size_t kTestedFirst = 4, kTestedEnd = 14, kTestedCourse = 22;

// Indexes into the paired arrays of LessonReaderParts, so that the two overlays keep separate
// sliders, arrows, masks and bands.
enum : int { kReading = 0, kMenu = 1 };
// Word positions within one link record, for LessonReader_LinkWord. A zero label word ends the
// table, and a zero above or below word marks the first or last lesson.
enum : int { kLesson = 0, kLabel = 1, kSecond = 2, kAbove = 3, kBelow = 4, kMarker = 5, kMarkerAbove = 6,
             kMarkerBelow = 7, kTarget = 8, kReturn = 9, kCategory = 10, kItem = 11 };

LessonReader& R() {
    return gLessonReader;
}
LessonReaderGlobals& G() {
    return gLessonReaderGlobals;
}
LessonReaderParts& P() {
    return gLessonReaderParts;
}

void SetCallback(UiNode* node, UiNodeCallback callback, std::uint64_t value = 0) {
    UiNode_SetCallback(node, reinterpret_cast<std::uintptr_t>(callback), value);
}

UiNode* Find(UiNode* root, const char (&name)[5]) {
    return AcademyLib_FindNode(root, Name(name));
}

struct Pos {
    std::int32_t x, y;
};
// The draw position is asked for without naming a node, so it belongs to whatever is being drawn.
// The callbacks here use this only on draw events.
Pos ScreenPos(const UiNode* node) {
    std::int32_t draw[2];
    UiNode_GetDrawPos(draw);
    return {node->x + draw[0], node->y + draw[1]};
}

// Goes from the highest byte down whatever the machine's byte order: 0xA07819FF is written as A0,
// 78, 19, FF.
void WriteRgba(std::uint8_t* out, std::uint32_t rgba) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(rgba >> (24 - 8 * i));
    }
}

// The type test must come before the cast, because only an image node has these fields. A missing
// node or one of another type is left alone.
void SetImage(UiNode* node, std::int32_t group, std::int32_t index, std::uint32_t colour) {
    if (node == nullptr || node->type != UI_NODE_IMAGE) {
        return;
    }
    auto* image = reinterpret_cast<UiImageNode*>(node);
    image->group = static_cast<std::uint16_t>(group);
    image->index = static_cast<std::uint16_t>(index);
    WriteRgba(image->prim, colour);
}

void SetBoxColours(UiNode* node, std::uint32_t first, std::uint32_t second) {
    if (node == nullptr || node->type != UI_NODE_BOX) {
        return;
    }
    auto* box = reinterpret_cast<UiBoxNode*>(node);
    WriteRgba(box->fill1, first);
    WriteRgba(box->fill2, second);
}

// Clamped on each use, so the colour, title and link tables can be indexed with it directly.
std::int32_t Course() {
    return std::clamp(R().course, 0, ACADEMY_COURSE_COUNT - 1);
}

const UiImageAnimSequence* Sequence(std::uint32_t address) {
    return static_cast<const UiImageAnimSequence*>(AcademyDetail::LiftedData(address));
}

// The animation state is attached to the node by pointer, so it has to outlive the call; callers
// pass fields of the global parts.
void Animate(UiNode* node, UiImageAnim* state, std::uint32_t sequence) {
    if (node == nullptr || node->type != UI_NODE_IMAGE) {
        return;
    }
    UiNode_AttachImageAnim(node, state);
    UiNode_SetImageAnim(node, Sequence(sequence));
}

// The distance between the slider's upper and lower end nodes, or 0 when either is absent from the
// layout.
std::int32_t SliderTrack(UiNode* root) {
    const UiNode* up = Find(root, "s_u_");
    const UiNode* down = Find(root, "s_d_");
    return up != nullptr && down != nullptr ? down->y - up->y : 0;
}

// The reading and menu overlays: band, slider, bubble, mark, arrows, masks and the pair.
void BindOverlay(UiNode* root, int which) {
    LessonReaderParts& p = P();
    const std::int32_t g = kMarkGroup + ACADEMY_PAGE_LESSONS_0 + Course();
    Image_LoadGroup(g);
    p.bands[which] = Find(root, "obi_");
    // One track length serves both overlays, so the value in use comes from the overlay bound
    // last.
    G().sliderTrack = SliderTrack(root);
    SetCallback(root, &LessonReader_ResetScissorCallback);
    UiNode* slider = Find(root, "slid");
    SetCallback(slider, which == kReading ? &LessonReader_SliderCallback : &LessonReader_MenuSliderCallback);
    Animate(slider, &p.sliderAnims[which], gAcademyData.sliderSequence);
    SetCallback(Find(root, "fuki"), &LessonReader_BubbleColorCallback);
    SetImage(Find(root, "mark"), g, 0, kWhite);
    AcademyLib_BindNodeCopyDeferred(root, Name("yaj1"), &p.arrows[which][0]);
    AcademyLib_BindNodeCopyDeferred(root, Name("yaj2"), &p.arrows[which][1]);
    const std::uint32_t masks[4] = {Name("Mas1"), Name("Mas2"), Name("Mas3"), Name("Mas4")};
    for (int i = 0; i < 4; ++i) {
        // The first two masks take the course's second colour and the last two its first.
        AcademyLib_BindFxTint(root, masks[i], &p.masks[which][i], i < 2 ? kSecondColours[Course()] : kFirstColours[Course()]);
    }
    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &p.pairs[which]);
}

// Fills the parts that only the reading overlay has, on top of the shared overlay binding. The
// button and the confirmation box both start hidden.
void BindReading(UiNode* root) {
    LessonReaderParts& p = P();
    BindOverlay(root, kReading);
    UiNode* button = Find(root, "abtn");
    p.buttonNode = button;
    AcademyLib_BindNodeCopy(root, Name("abtn"), &p.button);
    AcademyLib_ResetNodeTransform(&p.button, button);
    AcademyDetail::ShowNode(button, false);
    SetCallback(Find(root, "cate"), &LessonReader_CategoryCallback);
    SetCallback(Find(root, "koum"), &LessonReader_ItemCallback);
    p.confirmation = Find(root, "oya1");
    AcademyDetail::ShowNode(p.confirmation, false);
    p.choiceBox = Find(root, "winc");
    p.confirmCursors[0] = Find(root, "hida");
    p.confirmCursors[1] = Find(root, "migi");
    for (UiNode* cursor : p.confirmCursors) {
        SetCallback(cursor, &Academy_SwayCursorCallback);
    }
    p.confirmLabels[0] = Find(root, "tag1");
    p.confirmLabels[1] = Find(root, "tag2");
    SetBoxColours(p.choiceBox, kFirstColours[Course()], kSecondColours[Course()]);
}

void BindMenuOverlay(UiNode* root) {
    // The marker callback picks its images from these two groups.
    Image_LoadGroup(kUnreadGroup);
    Image_LoadGroup(kReadGroup);
    BindOverlay(root, kMenu);
    SetCallback(Find(root, "titl"), &LessonReader_TitleCallback);
    Sound_PlayMusic(7);
}

void BindMenu(LessonReader* reader, std::int32_t id, UiNode* root) {
    // Markers go first: BindMarkers sets reader->links, and BindLabels walks that table without
    // looking it up itself.
    LessonReader_BindMarkers(reader, root);
    LessonReader_BindLabels(reader, root);
    SetCallback(root, &LessonReader_MenuPosCallback);
    SetCallback(Find(root, "endl"), &LessonReader_EndCallback);
    // The number of tab pairs differs by menu. Menu 77, for example, gets four, named t0_l and
    // t0_r up to t3_l and t3_r.
    const int pairs = id == 89 ? 6 : id == 66 ? 5 : 4;
    for (int i = 0; i < pairs; ++i) {
        const char d = static_cast<char>('0' + i);
        AcademyLib_BindNodePairBottom(root, UI_NAME('t', d, '_', 'l'), UI_NAME('t', d, '_', 'r'), &P().tabs[i]);
    }
    LessonReader_BindIcons(root);
}

bool IsMenu(std::int32_t id) {
    return id == 89 || id == 66 || id == 77;
}

// Whether a lesson was read: bit course of academy byte (lesson number - 1).
bool Read(std::uint32_t lesson) {
    // Lesson numbers start at 1 and the stored index at 0. Without the first test, lesson 0 would
    // wrap round to index 65535.
    return lesson >= 1 && AcademyLib_TestProgressBit(static_cast<std::uint16_t>(Course()), static_cast<std::uint16_t>(lesson - 1)) != 0;
}

// The record holds the lessons of one course only, so it says nothing about a lesson when its
// course byte differs from the current one. With no link or no buffer, no lesson counts as tested.
bool Tested(std::uint32_t lesson) {
    const std::uint8_t* handOff = gAcademy.link != nullptr ? gAcademy.link->quizBuffer : nullptr;
    if (handOff == nullptr || handOff[kTestedCourse] != Course()) {
        return false;
    }
    return std::find(handOff + kTestedFirst, handOff + kTestedEnd, static_cast<std::uint8_t>(lesson)) != handOff + kTestedEnd;
}

// Reverses the cast made when the callback was bound. A node bound without a record has value 0
// and gives null, which the callers test.
const std::uint8_t* RecordOf(const UiNode* node) {
    return reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(node->value));
}

// Scroll runs from 0 down to minus the range, so subtracting it moves the slider down. With a
// track of 130, ends of 30, a range of 400 and a scroll of -200, the slider sits 50 below its
// base, halfway along the 100 it can travel.
void MoveSlider(UiNode* node, int which, std::int32_t ends) {
    const std::int32_t range = G().range - (which == kMenu ? kMenuSliderEnds : 0);
    // Both values are tested because the menu's range is shortened first: a range of 40 would
    // leave 0 as the divisor.
    if (G().range == 0 || range == 0) {
        return;
    }
    node->y = static_cast<std::int16_t>(P().sliderBase[which] - R().scrollY * (G().sliderTrack - ends) / range);
    if (node->type == UI_NODE_IMAGE) {
        WriteRgba(reinterpret_cast<UiImageNode*>(node)->prim, kWhite);
    }
}

// Page input waits until no example is in state 1, no page turn holds the lock, the reader is in
// state 1 and has been drawn, and no sound is playing or owned.
bool InputFree() {
    const LessonReaderGlobals& g = G();
    for (const std::int16_t state : g.exampleState) {
        if (state == 1) {
            return false;
        }
    }
    return g.lock == 0 && g.state == 1 && g.drawn != 0 && (LumoSound_GetActiveChannels() & 0xFF) == 0 &&
           g.soundOwner < 0;
}

} // namespace

namespace AcademyDetail {

// Runs once per layout from LessonReader_LoadLayout, before the root's active and shown flags are
// set, which is why shown is passed in. The root may be null when the layout could not be built.
void BindLessonLayout(LessonReader* reader, std::int32_t id, UiNode* root, const void* layout, bool shown) {
    switch (id) {
    case LESSON_FRAME_LAYOUT:
        UiLayout_Prepare(layout, nullptr);
        // Kept for the marker callback, which works out the menu's scroll limits from this frame.
        reader->viewFrame = Find(root, "waku");
        SetCallback(reader->viewFrame, &LessonReader_ViewCallback, reinterpret_cast<std::uintptr_t>(reader->viewFrame));
        SetCallback(Find(root, "kok1"), &LessonReader_BoxColorCallback);
        P().box = Find(root, "kok1");
        break;
    case LESSON_READING_LAYOUT:
        UiLayout_Prepare(layout, nullptr);
        BindReading(root);
        break;
    case LESSON_MENU_LAYOUT:
        UiLayout_Prepare(layout, nullptr);
        BindMenuOverlay(root);
        break;
    case LESSON_DECORATION_LAYOUT:
        UiLayout_Prepare(layout, nullptr);
        SetCallback(Find(root, "eye_"), &LessonReader_EyeCallback);
        SetCallback(root, &LessonReader_ResetScissorCallback);
        break;
    default:
        if (IsMenu(id)) {
            // A menu loaded hidden is another course's: it binds nothing.
            if (shown) {
                UiLayout_Prepare(layout, nullptr);
                BindMenu(reader, id, root);
            }
            break;
        }
        // Any id not matched above is treated as a lesson page: its root scrolls, and its endl
        // node measures how far.
        SetCallback(root, &LessonReader_ScrollCallback);
        SetCallback(Find(root, "endl"), &LessonReader_EndCallback);
        break;
    }
}

} // namespace AcademyDetail

extern "C" {

// A course out of range gets the nearest entry: -1 gives the first course's colour, and a number
// too high gives the last's.
uint32_t LessonReader_FirstColour(int32_t course) {
    return kFirstColours[std::clamp(course, 0, ACADEMY_COURSE_COUNT - 1)];
}

uint32_t LessonReader_SecondColour(int32_t course) {
    return kSecondColours[std::clamp(course, 0, ACADEMY_COURSE_COUNT - 1)];
}

// Words are big-endian and four bytes each, so word 5 starts at byte 20. A null record or a word
// out of range reads as 0, the same value that ends the table.
uint32_t LessonReader_LinkWord(const uint8_t* record, int32_t word) {
    return record != nullptr && word >= 0 && word < LESSON_LINK_WORDS ? Game::ReadBe32(record + 4 * word) : 0;
}

// Walks the table from its start and compares label words with currentLink. It returns null when
// the table is missing or no record matches, and LinkWord then turns that null into 0.
const uint8_t* LessonReader_CurrentLinkRecord(const LessonReader* reader) {
    for (const std::uint8_t* r = reader != nullptr ? reader->links : nullptr;
         r != nullptr && LessonReader_LinkWord(r, kLabel) != 0; r += LESSON_LINK_BYTES) {
        if (static_cast<std::int32_t>(LessonReader_LinkWord(r, kLabel)) == reader->currentLink) {
            return r;
        }
    }
    return nullptr;
}

// The marker word of a record is itself a node name, so it goes straight to the node search. The
// first record becomes the selection; with an empty table the earlier selection stays.
void LessonReader_BindMarkers(LessonReader* reader, UiNode* root) {
    if (reader == nullptr) {
        return;
    }
    reader->links = static_cast<const std::uint8_t*>(AcademyDetail::LiftedData(gAcademyData.lessonLinks[Course()]));
    for (const std::uint8_t* r = reader->links; r != nullptr && LessonReader_LinkWord(r, kLabel) != 0; r += LESSON_LINK_BYTES) {
        SetCallback(AcademyLib_FindNode(root, LessonReader_LinkWord(r, kMarker)), &LessonReader_MarkerCallback,
                    reinterpret_cast<std::uintptr_t>(r));
    }
    if (reader->links != nullptr && LessonReader_LinkWord(reader->links, kLabel) != 0) {
        reader->currentLink = static_cast<std::int32_t>(LessonReader_LinkWord(reader->links, kLabel));
        reader->secondValue = static_cast<std::int32_t>(LessonReader_LinkWord(reader->links, kSecond));
        reader->currentMarker = static_cast<std::int32_t>(LessonReader_LinkWord(reader->links, kMarker));
    }
}

// Needs reader->links to be set already. Each label gets the same record address as its marker, so
// both describe one lesson.
void LessonReader_BindLabels(LessonReader* reader, UiNode* root) {
    for (const std::uint8_t* r = reader != nullptr ? reader->links : nullptr;
         r != nullptr && LessonReader_LinkWord(r, kLabel) != 0; r += LESSON_LINK_BYTES) {
        SetCallback(AcademyLib_FindNode(root, LessonReader_LinkWord(r, kLabel)), &LessonReader_LabelCallback,
                    reinterpret_cast<std::uintptr_t>(r));
    }
}

// The six nodes icn0 to icn5 receive the icnc node's address as their callback value, so icnc must
// live as long as they do. Without icnc, none of them is bound.
void LessonReader_BindIcons(UiNode* root) {
    UiNode* colour = Find(root, "icnc");
    if (colour == nullptr) {
        return;
    }
    for (int i = 0; i < 6; ++i) {
        SetCallback(AcademyLib_FindNode(root, UI_NAME('i', 'c', 'n', '0' + i)), &AcademyLib_SyncColorCallback,
                    reinterpret_cast<std::uintptr_t>(colour));
    }
}

// Names count from 1 and values from 0: tca1 gets 0 and tca6 gets 5. It is called for every layout
// loaded, whichever kind it is.
void LessonReader_BindTabs(UiNode* root) {
    for (int i = 0; i < 6; ++i) {
        SetCallback(AcademyLib_FindNode(root, UI_NAME('t', 'c', 'a', '1' + i)), &AcademyLib_HighlightTextCallback,
                    static_cast<std::uint64_t>(i));
    }
}

// Publishes the window's height and top for the scrolling and range code, then clips drawing to
// the window until the scissor is next changed.
void LessonReader_ViewCallback(int32_t event, UiNode* node) {
    if (event != UI_EVENT_DRAW || node == nullptr) {
        return;
    }
    LessonReaderGlobals& g = G();
    const Pos at = ScreenPos(node);
    g.viewHeight = node->height;
    g.viewTop = at.y;
    AcademyLib_SetScissor(at.x, at.y, at.x + node->width, at.y + node->height);
    // Compares against the marker positions that the marker callback last recorded. With the
    // window top at 60, the first flag is set once the first marker lies below 115.
    g.firstInView = g.viewTop + 55 < g.firstTop ? 1 : 0;
    g.lastInView = g.lastTop < g.viewTop + g.viewHeight ? 1 : 0;
}

// The bound position is saved so that each draw adds the scroll to a fixed base rather than to the
// last result. Binding clears the sideways scroll and the target but leaves scrollY as it is.
void LessonReader_MenuPosCallback(int32_t event, UiNode* node) {
    if (node == nullptr) {
        return;
    }
    LessonReaderParts& p = P();
    if (event == UI_EVENT_BOUND) {
        p.menuBase[0] = node->x;
        p.menuBase[1] = node->y;
        R().scrollX = 0;
        R().scrollTarget = 0;
    } else if (event == UI_EVENT_DRAW) {
        node->x = static_cast<std::int16_t>(p.menuBase[0] + R().scrollX);
        node->y = static_cast<std::int16_t>(p.menuBase[1] + R().scrollY);
    }
}

// Turns a button press into a target, then moves towards it a little on each draw. Presses are
// ignored while a page turn holds the lock, so the page number and the position change together.
void LessonReader_ScrollCallback(int32_t event, UiNode* node) {
    if (node == nullptr) {
        return;
    }
    LessonReader& r = R();
    LessonReaderGlobals& g = G();
    LessonReaderParts& p = P();
    if (event == UI_EVENT_BOUND) {
        p.lessonBase[0] = node->x;
        p.lessonBase[1] = node->y;
        r.scrollX = r.scrollY = r.scrollTarget = 0;
        return;
    }
    if (event != UI_EVENT_DRAW) {
        return;
    }
    if (InputFree()) {
        const std::uint16_t pressed = gAcademyPad.pressed;
        if ((pressed & PAD_BUTTON_D_UP) != 0) {
            // Up is the position one window higher. With a window of 150, a scroll of -300 goes to
            // -150 and the page number drops by one; a scroll of -100 would give 50, past the top,
            // so it goes to 0 and page 1 instead.
            const std::int32_t up = g.viewHeight + r.scrollY;
            if (up <= 0) {
                r.scrollTarget = up;
                Academy_PlaySound(kPageCue);
                g.lock = 1;
                --g.pageNumber;
            } else {
                r.scrollTarget = 0;
                // On the first page there is nothing to turn back to, so the cue stays silent.
                if (g.pageNumber > 1) {
                    Academy_PlaySound(kPageCue);
                }
                g.pageNumber = 1;
            }
            Message_SetArgNumber(2, g.pageNumber);
        } else if ((pressed & (PAD_BUTTON_A | PAD_BUTTON_D_DOWN)) != 0) {
            // The window height cancels out in the test below, leaving range plus scroll, which is
            // 0 only when the scroll is already at minus the range.
            const std::int32_t down = r.scrollY - g.viewHeight;
            // At the end a further page would go past the lesson's range.
            if (g.viewHeight + g.range + down != 0) {
                r.scrollTarget = down;
                Academy_PlaySound(kPageCue);
                // A lock of 2 marks a turn down and 1 a turn up; either one shuts out further
                // input until the scroll arrives.
                g.lock = 2;
                ++g.pageNumber;
                Message_SetArgNumber(2, g.pageNumber);
            }
        }
    }
    // Cuts a last page short: with a range of 400 and a window of 150, a turn from -300 aims at
    // -450 and stops at -400. The bounds are in order only while the range is not negative.
    r.scrollTarget = std::clamp(r.scrollTarget, -g.range, 0);
    // Moves by at most 19 per draw and by the remainder at the end, so it lands exactly on the
    // target. A turn of 150 takes seven full steps and one of 17.
    const std::int32_t d = std::clamp(r.scrollTarget - r.scrollY, -kStep, kStep);
    r.scrollY += d;
    if (r.scrollY == r.scrollTarget) {
        g.lock = 0;
        r.moving = 0;
    } else {
        r.moving = 1;
    }
    // The end node measures the range again on each draw, so the position is held within the
    // current value as well as the target.
    r.scrollY = std::clamp(r.scrollY, -g.range, 0);
    node->x = static_cast<std::int16_t>(p.lessonBase[0] + r.scrollX);
    node->y = static_cast<std::int16_t>(p.lessonBase[1] + r.scrollY);
}

// Sets the one range shared by the lesson pages and the menus, starting from a default until the
// endl text node is first drawn.
void LessonReader_EndCallback(int32_t event, UiNode* node) {
    LessonReaderGlobals& g = G();
    if (event == UI_EVENT_BOUND) {
        g.range = LESSON_DEFAULT_RANGE;
        return;
    }
    if (event != UI_EVENT_DRAW || node == nullptr || node->type != UI_NODE_TEXT) {
        return;
    }
    const auto* label = reinterpret_cast<const UiTextNode*>(node);
    const char* text = Message_Get(label->group, label->index);
    const std::int32_t lines = text != nullptr ? Text_CountLines(text) : 1;
    // The range is how far the last text line lies below one window's height. A node at 500 with
    // five lines of 18 and a window of 150 gives 500 + 72 - 150 = 422. The minimum of 1 covers
    // short texts, which would otherwise give a zero or negative range.
    g.range = std::max(node->y + label->lineHeight * (lines - 1) - g.viewHeight, 1);
}

void LessonReader_SliderCallback(int32_t event, UiNode* node) {
    if (node == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        P().sliderBase[kReading] = node->y;
    } else if (event == UI_EVENT_DRAW) {
        MoveSlider(node, kReading, kSliderEnds);
    }
}

void LessonReader_MenuSliderCallback(int32_t event, UiNode* node) {
    if (node == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        P().sliderBase[kMenu] = node->y;
    } else if (event == UI_EVENT_DRAW) {
        // Passes the same ends as the reading slider; the menu's own allowance is taken from the
        // range inside MoveSlider.
        MoveSlider(node, kMenu, kSliderEnds);
    }
}

// On the bound event it picks the marker's image from the lesson's progress. On draw it records
// the marker's place on screen and, for the selected lesson, scrolls the menu to keep that marker
// in view.
void LessonReader_MarkerCallback(int32_t event, UiNode* node) {
    const std::uint8_t* record = node != nullptr ? RecordOf(node) : nullptr;
    if (record == nullptr) {
        return;
    }
    LessonReader& r = R();
    LessonReaderGlobals& g = G();
    const std::uint32_t lesson = LessonReader_LinkWord(record, kLesson);
    if (event == UI_EVENT_BOUND) {
        // The limits are updated only when the frame layout has already been bound; otherwise they
        // keep their earlier values.
        if (const UiNode* frame = r.viewFrame) {
            r.limitLeft = frame->x + 5;
            r.limitRight = frame->x + frame->width - 5;
            r.limitTop = frame->y + 190;
            r.limitBottom = frame->y + frame->height + 45;
        }
        if (Read(lesson)) {
            SetImage(node, kReadGroup, 0, kWhite);
        } else {
            SetImage(node, kUnreadGroup, 1, kWhite);
        }
        // Comes last so that a tested lesson overrides both the read and the unread image.
        if (Tested(lesson)) {
            SetImage(node, kUnreadGroup, 0, kTested);
        }
        return;
    }
    if (event != UI_EVENT_DRAW) {
        return;
    }
    g.markerDrawn = 1;
    const Pos at = ScreenPos(node);
    // A record with no neighbour above is the first lesson, and one with none below is the last.
    // Their tops feed the in-view flags of the view callback.
    if (LessonReader_LinkWord(record, kAbove) == 0) {
        g.firstTop = at.y;
    }
    if (LessonReader_LinkWord(record, kBelow) == 0) {
        g.lastTop = at.y;
    }
    const bool current = static_cast<std::int32_t>(LessonReader_LinkWord(record, kMarker)) == r.currentMarker;
    if (current) {
        r.markerX = at.x;
        r.markerY = at.y;
        // Shifts the menu by 10 per draw until the marker is back within the limits. With a lower
        // limit of 220, a marker at 245 is drawn next at 235, 225 and 215, where it stops. The gap
        // between the limits, the frame height less 145, has to stay wider than one step or the
        // list would swing to and fro.
        if (at.y > r.limitBottom) {
            r.scrollY -= kListStep;
            r.listMoving = 1;
        } else if (at.y < r.limitTop) {
            r.scrollY += kListStep;
            r.listMoving = -1;
        } else {
            r.listMoving = 0;
        }
        Academy_DrawSwayArrow(at.x - kArrowOffset, at.y);
    }
    // Image index 0 belongs to the read and the tested markers, so only unread, untested ones
    // change colour with the selection. A tested marker keeps its red.
    if (!Read(lesson) && node->type == UI_NODE_IMAGE && reinterpret_cast<UiImageNode*>(node)->index != 0) {
        WriteRgba(reinterpret_cast<UiImageNode*>(node)->prim, current ? kHighlight : kWhite);
    }
}

void LessonReader_LabelCallback(int32_t event, UiNode* node) {
    const std::uint8_t* record = node != nullptr ? RecordOf(node) : nullptr;
    if (record == nullptr || event != UI_EVENT_DRAW) {
        return;
    }
    // Labels compare with currentLink and markers with currentMarker, so code that moves the
    // selection has to change both fields together.
    const bool current = static_cast<std::int32_t>(LessonReader_LinkWord(record, kLabel)) == R().currentLink;
    AcademyDetail::SetTextColours(node, current ? kHighlight : kWhite, current ? kHighlight : kWhite);
}

// Hides the node's own content and prints the course title at its place. The titles are fetched
// once, on the bound event, which relies on LoadCourse loading the text group before any layout.
void LessonReader_TitleCallback(int32_t event, UiNode* node) {
    if (node == nullptr) {
        return;
    }
    LessonReaderParts& p = P();
    if (event == UI_EVENT_BOUND) {
        AcademyLibDetail::HideContent(node);
        for (int i = 0; i < ACADEMY_COURSE_COUNT; ++i) {
            p.titles[i] = Message_Get(kTexts, kTitleText + i);
        }
        return;
    }
    const char* title = p.titles[Course()];
    if (event != UI_EVENT_DRAW || title == nullptr) {
        return;
    }
    const Pos at = ScreenPos(node);
    Text_SetFont(kTitleFont, 0);
    Text_SetColor(255, 255, 5, 255);
    Text_PrintAligned(at.x, at.y, 1, "%s", title);
}

void LessonReader_BoxColorCallback(int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND || event == UI_EVENT_DRAW) {
        // Applied again on each draw, so the box follows a change of course without being bound
        // again.
        SetBoxColours(node, kFirstColours[Course()], kSecondColours[Course()]);
    }
}

void LessonReader_BubbleColorCallback(int32_t event, UiNode* node) {
    if ((event != UI_EVENT_BOUND && event != UI_EVENT_DRAW) || node == nullptr || node->type != UI_NODE_IMAGE) {
        return;
    }
    auto* image = reinterpret_cast<UiImageNode*>(node);
    image->combine = 0x22;
    const std::uint32_t first = kFirstColours[Course()], second = kSecondColours[Course()];
    std::uint32_t mixed = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const std::uint32_t a = first >> shift & 0xFF, b = second >> shift & 0xFF;
        // Weights the second colour by 217 and the first by 75, out of their sum of 292, so two
        // equal channels come out unchanged. For course 0 the red channel is (230 * 217 + 160 *
        // 75) / 292 = 212.
        mixed |= ((b * 217 + a * 75) / 292) << shift;
    }
    WriteRgba(image->prim, mixed);
    WriteRgba(image->env, mixed);
}

// Looks up the selected record on each draw, so the text follows the selection. With no matching
// record the message index is 0.
void LessonReader_CategoryCallback(int32_t event, UiNode* node) {
    if (event == UI_EVENT_DRAW) {
        AcademyDetail::SetText(node, kTexts,
                               static_cast<std::uint16_t>(LessonReader_LinkWord(LessonReader_CurrentLinkRecord(&R()), kCategory)));
    }
}

void LessonReader_ItemCallback(int32_t event, UiNode* node) {
    if (event == UI_EVENT_DRAW) {
        AcademyDetail::SetText(node, kTexts,
                               static_cast<std::uint16_t>(LessonReader_LinkWord(LessonReader_CurrentLinkRecord(&R()), kItem)));
    }
}

// Acts only when bound; later draws leave the attached animation untouched.
void LessonReader_EyeCallback(int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        Animate(node, &P().eyeAnim, gAcademyData.eyeSequence);
    }
}

// Lifts the clip set by the view callback, for the overlay and decoration roots that carry it.
void LessonReader_ResetScissorCallback(int32_t event, UiNode* /*node*/) {
    if (event == UI_EVENT_DRAW) {
        AcademyLib_ResetScissor();
    }
}

} // extern "C"
