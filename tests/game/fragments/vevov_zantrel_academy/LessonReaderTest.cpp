// The lesson reader's course over layouts and a course list of the test's own: which layouts load
// and show, the limit of a hundred, and the menu's scroll kept on its stack while a lesson is open.

#include "AcademyPageFixture.h"

#include "game/core/Heap.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/core/Pads.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/LessonReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace LessonReaderCases {
namespace {

// Course and Menu install their layout list here; Reader declares a kList of its own, which hides
// this one inside that class.
constexpr std::uint32_t kList = 0x81E72000u;

// Provides the layouts and the list, but opens no page: a test writes its list with List and then
// calls LessonReader_LoadCourse itself. Menu and Lesson build on it and replace or add the layouts
// they need.
class Course : public AcademyPageTest {
  protected:
    Course() {
        for (const std::uint32_t id : {4u, 48u, 49u, 88u, 89u, 66u}) {
            AddLayout(id, Layout(id));
        }
    }
    static Bytes Layout(std::uint32_t id) {
        LayoutWriter w;
        // The three spaces keep even "L4" at four characters or more, the length of a node name.
        // The endl text gives each layout an end node for its slot to find.
        w.Group(("L" + std::to_string(id)).append("   ").c_str()).Down().Group("WP00", 0, 0, 8, 8);
        // Layout 4 alone carries waku, the 400 by 300 node that becomes the reader's viewFrame.
        if (id == 4) {
            w.Group("waku", 20, 30, 400, 300);
        }
        return w.Text("endl").Up().Done();
    }
    // The course's list, ended by -1.
    void List(const std::vector<std::int16_t>& ids) {
        // The buffer starts as all 0xFF with room for one extra id, so the two bytes left after
        // the last id already read as -1, the end of the list.
        mList.assign(2 * ids.size() + 2, 0xFF);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Ids are stored high byte first whatever the host's order: 250 becomes 0x00, 0xFA.
            // The cast to unsigned comes before the shift so that the shift never works on a
            // negative value.
            mList[2 * i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(ids[i]) >> 8);
            mList[2 * i + 1] = static_cast<std::uint8_t>(ids[i]);
        }
        InstallData({{kList, 0, mList.data()}});
        gAcademyData.lessonLayouts[0] = kList;
    }
    // Asks for both flags at once, so a root that is only active or only shown counts as not
    // shown. A missing slot or root gives false too, which is why the test for hidden layouts
    // asserts slot and root first.
    static bool RootShown(std::int32_t id) {
        const LessonLayoutSlot* slot = LessonReader_SlotOf(&gLessonReader, id);
        return slot != nullptr && slot->root != nullptr &&
               (slot->root->flags & (UI_NODE_ACTIVE | UI_NODE_SHOWN)) == (UI_NODE_ACTIVE | UI_NODE_SHOWN);
    }
    // Undoes what a course load leaves open: the tagged region and the flag that records it. The
    // two must go together, because a load with the flag still set keeps the region it finds and
    // opens no new one.
    void Close() {
        AcademyLib_PopTag(GAME_TAG('O', 'G', 'S', 'C'));
        gAcademy.ogscOpen = 0;
    }

    std::vector<std::uint8_t> mList;
};

// The list holds two menus, 89 and 66, so the load must pick course 0's own, 89, and leave the
// other hidden along with the lesson and layout 48.
TEST_F(Course, ACoursesLayoutsLoadWithTheFrameOverlaysDecorationAndItsOwnMenuShown) {
    List({4, 48, 49, 88, 89, 66, 250});
    AddLayout(250, Layout(250));
    // A stale count, so that the zero expected below shows that the load empties the scroll stack.
    gLessonReaderGlobals.stackCount = 3;
    LessonReader_LoadCourse(&gLessonReader);
    EXPECT_EQ(gAcademy.ogscOpen, 1);
    EXPECT_EQ(gLessonReader.layoutCount, 7);
    EXPECT_EQ(gLessonReader.currentLayout, 89);
    for (const std::int32_t id : {4, 49, 88, 89}) {
        EXPECT_TRUE(RootShown(id)) << id;
    }
    // These three are loaded in full, with a slot and a root, and wait with both flags clear until
    // the reader shows them.
    for (const std::int32_t id : {48, 66, 250}) {
        const LessonLayoutSlot* slot = LessonReader_SlotOf(&gLessonReader, id);
        ASSERT_NE(slot, nullptr) << id;
        ASSERT_NE(slot->root, nullptr) << id;
        EXPECT_EQ(slot->root->flags & (UI_NODE_ACTIVE | UI_NODE_SHOWN), 0) << id;
    }
    const LessonLayoutSlot* lesson = LessonReader_SlotOf(&gLessonReader, 250);
    EXPECT_EQ(lesson->end, UiNode_FindByName(lesson->root, UI_NAME('e', 'n', 'd', 'l')));
    EXPECT_NE(lesson->end, nullptr);
    // Slots follow the order of the list: 250 is its seventh entry and so lands in slot 6.
    EXPECT_EQ(lesson, &gLessonReader.slots[6]);
    ASSERT_NE(gLessonReader.viewFrame, nullptr);
    EXPECT_EQ(gLessonReader.viewFrame->width, 400);
    EXPECT_EQ(LessonReader_SlotOf(&gLessonReader, 77), nullptr) << "not in the list";
    EXPECT_EQ(gLessonReaderGlobals.stackCount, 0);
    EXPECT_EQ(gAcademyPanels.count, 7);

    // A second load of the course keeps the one region.
    const std::int16_t depth = gAcademyTagDepth;
    LessonReader_LoadCourse(&gLessonReader);
    EXPECT_EQ(gAcademyTagDepth, depth);
}

// Free heap is compared between the two list lengths, because layouts 101 and 102 could be loaded
// and leak without the slot count showing it.
TEST_F(Course, NoMoreThanAHundredLayoutsLoad) {
    // The same heap is left after a list of a hundred and one of a hundred and two.
    for (std::uint32_t n = 0; n < 102; ++n) {
        // The ids run from 180 to 281. A hundred slots hold 180 to 279, so 280 is the first one
        // left out.
        AddLayout(180 + n, Layout(180 + n));
    }
    std::vector<std::int32_t> freeAfter;
    for (const int length : {100, 102}) {
        std::vector<std::int16_t> ids;
        for (int n = 0; n < length; ++n) {
            ids.push_back(static_cast<std::int16_t>(180 + n));
        }
        List(ids);
        // Starts the second length from an empty reader, so that none of the first round's slots
        // can satisfy the checks.
        gLessonReader = LessonReader{};
        LessonReader_LoadCourse(&gLessonReader);
        EXPECT_EQ(gLessonReader.layoutCount, 100);
        EXPECT_NE(gLessonReader.slots[99].root, nullptr);
        EXPECT_EQ(LessonReader_SlotOf(&gLessonReader, 280), nullptr);
        // Measured before Close, while the course's layouts still take up their memory.
        freeAfter.push_back(Heap_GetFreeBytes());
        Close();
    }
    EXPECT_EQ(freeAfter[0], freeAfter[1]);
    // Loading by hand past the hundredth does nothing either.
    gLessonReader.layoutCount = 100;
    const std::int32_t before = Heap_GetFreeBytes();
    // Layout 180 exists and would load, so only the full count can stop it here.
    LessonReader_LoadLayout(&gLessonReader, 180, 1);
    EXPECT_EQ(Heap_GetFreeBytes(), before);
}

// The count goes on rising past the ten stored entries, so pushes and pops stay paired even when a
// push had no room to store its scroll.
TEST_F(Course, TheScrollStackKeepsTenEntriesAndNeverReadsOneItDidNotStore) {
    LessonReader& r = gLessonReader;
    // Rounds 0 to 9 fill the stack; rounds 10 and 11 raise the count to 12 and store nothing.
    for (int i = 0; i < 12; ++i) {
        r.scrollX = i;
        r.scrollY = -10 * i;
        LessonReader_PushScroll(&r);
    }
    EXPECT_EQ(gLessonReaderGlobals.stackCount, 12);
    // Values that no push used. The first two pops match the pushes without an entry and must
    // leave these in place.
    r.scrollX = 77;
    r.scrollY = 88;
    std::vector<std::pair<int, int>> popped;
    // Two pops without an entry, ten with one, and one on the empty stack. The last stored pair is
    // (0, 0), so the pop on the empty stack shows the same pair.
    for (int i = 0; i < 13; ++i) {
        LessonReader_PopScroll(&r);
        popped.emplace_back(r.scrollX, r.scrollY);
    }
    // Pushes 11 and 12 were not stored; then the ten in reverse; the empty stack gives nothing.
    std::vector<std::pair<int, int>> expected = {{77, 88}, {77, 88}};
    for (int i = 9; i >= 0; --i) {
        expected.emplace_back(i, -10 * i);
    }
    expected.emplace_back(0, 0);
    EXPECT_EQ(popped, expected);
    // The count stops at 0. Were it to fall to -1, the next push would not go to the first entry
    // and its scroll would be lost.
    EXPECT_EQ(gLessonReaderGlobals.stackCount, 0);
    r.scrollY = -5;
    LessonReader_PushScroll(&r);
    r.scrollY = 0;
    LessonReader_PopScroll(&r);
    EXPECT_EQ(r.scrollY, -5) << "a push after the empty pop is kept";
}

// A link record: lesson, label, second value, labels above and below, marker, markers above and
// below, target, return menu, category, item; big-endian words.
void PutLink(std::vector<std::uint8_t>& table, std::size_t n, const std::vector<std::uint32_t>& words) {
    // A record is 14 words, 56 bytes; the callers give twelve words and the rest stay zero. Room
    // for n + 2 records leaves a zeroed one after the record being written: with n = 2 the table
    // has 224 bytes and record 3 is blank. The max keeps a table that is already longer.
    table.resize(std::max(table.size(), 56 * (n + 2)), 0);
    for (std::size_t w = 0; w < words.size(); ++w) {
        for (int b = 0; b < 4; ++b) {
            // Writes the highest byte first. The target is word 8, so a target of 250 in record 0
            // fills bytes 32 to 35 with 0, 0, 0, 250.
            table[56 * n + 4 * w + b] = static_cast<std::uint8_t>(words[w] >> (24 - 8 * b));
        }
    }
}

// Gives layout 89 real labels and markers and adds a link table of three lessons, so that loading
// course 0 has a menu to bind. The hand-off bytes stand behind gAcademy.link, where the load looks
// for test results.
class Menu : public Course {
  protected:
    static constexpr std::uint32_t kLinks = 0x81E73000u;
    Menu() {
        // The marker heights are out of order on purpose: against limits of 120 and 300, mrk1 at
        // 100 is too high, mrk2 at 400 too low and mrk3 at 150 inside.
        AddLayout(89, LayoutWriter()
                          .Group("MENU")
                          .Down()
                          .Texts({"lab1", "lab2", "lab3"})
                          .Image("mrk1", 10, 100)
                          .Image("mrk2", 10, 400)
                          .Image("mrk3", 10, 150)
                          .Images({"icn0", "icn1"})
                          .Text("icnc")
                          .Text("endl")
                          .Up()
                          .Done());
        // Repeats the names lab1 and mrk1 in the other menu, so a binding that went by name over
        // all loaded layouts would show up here.
        AddLayout(66, LayoutWriter().Group("OTHR").Down().Texts({"lab1"}).Image("mrk1").Up().Done());
        const std::uint32_t lab1 = UI_NAME('l', 'a', 'b', '1'), lab2 = UI_NAME('l', 'a', 'b', '2'),
                            lab3 = UI_NAME('l', 'a', 'b', '3');
        const std::uint32_t mrk1 = UI_NAME('m', 'r', 'k', '1'), mrk2 = UI_NAME('m', 'r', 'k', '2'),
                            mrk3 = UI_NAME('m', 'r', 'k', '3');
        // The records chain lab1, lab2 and lab3 through their labels above and below, with 0 at
        // both ends. The first alone has a second value, 77, to tell it apart.
        PutLink(mLinks, 0, {1, lab1, 77, 0, lab2, mrk1, 0, mrk2, 250, 89, 5, 6});
        PutLink(mLinks, 1, {2, lab2, 0, lab1, lab3, mrk2, mrk1, mrk3, 251, 89, 7, 8});
        // An all-ones target is -1: this lesson has no layout to open.
        PutLink(mLinks, 2, {3, lab3, 0, lab2, 0, mrk3, mrk2, 0, 0xFFFFFFFFu, 89, 9, 10});
        mList = {0, 4, 0, 89, 0, 66, 0xFF, 0xFF};
        InstallData({{kList, 0, mList.data()}, {kLinks, 0, mLinks.data()}});
        gAcademyData.lessonLayouts[0] = kList;
        gAcademyData.lessonLinks[0] = kLinks;
        gAcademy.link = &mLink;
        mLink.quizBuffer = mHandOff;
    }
    // Works only after the course is loaded, since neither the slot nor the found node is checked
    // for null, and only for names of image nodes in layout 89.
    UiImageNode* Marker(const char* name) {
        return reinterpret_cast<UiImageNode*>(
            UiNode_FindByName(LessonReader_SlotOf(&gLessonReader, 89)->root, UI_NAME(name[0], name[1], name[2], name[3])));
    }

    std::vector<std::uint8_t> mLinks;
    AcademyLink mLink{};
    std::uint8_t mHandOff[36] = {};
};

TEST_F(Menu, TheCoursesMenuBindsItsLinksAndMarksReadAndTestedLessons) {
    // Progress and hand-off bytes must be set before the load, which is when each marker gets its
    // picture.
    AcademyLib_SetProgressBit(0, 1, 1);
    mHandOff[22] = 0;
    mHandOff[7] = 3;
    LessonReader_LoadCourse(&gLessonReader);
    // With nothing to resume, the first record supplies the current link, its second value and the
    // current marker.
    EXPECT_EQ(gLessonReader.currentLink, static_cast<std::int32_t>(UI_NAME('l', 'a', 'b', '1')));
    EXPECT_EQ(gLessonReader.secondValue, 77);
    EXPECT_EQ(gLessonReader.currentMarker, static_cast<std::int32_t>(UI_NAME('m', 'r', 'k', '1')));
    // Lesson 1 unread, 2 read, 3 tested.
    EXPECT_EQ(Marker("mrk1")->group, 181);
    // Unread is group 181 with picture 1, read is group 182 with picture 0, and tested is group
    // 181 with picture 0, coloured through prim.
    EXPECT_EQ(Marker("mrk1")->index, 1);
    EXPECT_EQ(Marker("mrk2")->group, 182);
    EXPECT_EQ(Marker("mrk2")->index, 0);
    EXPECT_EQ(Marker("mrk3")->group, 181);
    EXPECT_EQ(Marker("mrk3")->index, 0);
    EXPECT_EQ(Marker("mrk3")->prim[0], 220);
    EXPECT_EQ(Marker("mrk3")->prim[1], 0);
    // The other course's menu, loaded hidden, binds nothing.
    const UiNode* other = UiNode_FindByName(LessonReader_SlotOf(&gLessonReader, 66)->root, UI_NAME('m', 'r', 'k', '1'));
    EXPECT_EQ(other->callback, nullptr);
    EXPECT_EQ(UiNode_FindByName(LessonReader_SlotOf(&gLessonReader, 89)->root, UI_NAME('i', 'c', 'n', '1'))->callback,
              &AcademyLib_SyncColorCallback);

    // Drawn: the labels lit by the current link, the first and last entries' tops noted, and the
    // current marker pulling the list while it is outside the limits.
    UiNode* root = LessonReader_SlotOf(&gLessonReader, 89)->root;
    // The limits are set by hand because no page is open to derive them from a view frame.
    gLessonReader.limitTop = 120;
    gLessonReader.limitBottom = 300;
    gLessonReader.currentMarker = static_cast<std::int32_t>(UI_NAME('m', 'r', 'k', '2'));
    gLessonReader.currentLink = static_cast<std::int32_t>(UI_NAME('l', 'a', 'b', '2'));
    gLessonReader.scrollY = 0;
    UiNode_Draw(root);
    EXPECT_EQ(gLessonReaderGlobals.markerDrawn, 1);
    // First and last mean the ends of the link chain, not the highest and lowest markers: the last
    // top is mrk3's 150, although mrk2 lies at 400.
    EXPECT_EQ(gLessonReaderGlobals.firstTop, 100);
    EXPECT_EQ(gLessonReaderGlobals.lastTop, 150);
    // mrk2 is 100 pixels past the limit, yet one draw moves the list by 10; the rest is left to
    // later frames.
    EXPECT_EQ(gLessonReader.scrollY, -10) << "below the bottom limit: the list moves up";
    EXPECT_EQ(gLessonReader.listMoving, 1);
    const auto* label2 = reinterpret_cast<const UiTextNode*>(UiNode_FindByName(root, UI_NAME('l', 'a', 'b', '2')));
    const auto* label1 = reinterpret_cast<const UiTextNode*>(UiNode_FindByName(root, UI_NAME('l', 'a', 'b', '1')));
    // Blue is the channel that tells the two apart: it drops to 0 in the lit colour and is 255 in
    // white.
    EXPECT_EQ(label2->colour1[2], 0) << "lit";
    EXPECT_EQ(label1->colour1[2], 255) << "white";
    gLessonReader.currentMarker = static_cast<std::int32_t>(UI_NAME('m', 'r', 'k', '1'));
    // Clears the step of the first draw, so that the 10 below comes from mrk1 alone, 20 pixels
    // above the top limit.
    gLessonReader.scrollY = 0;
    UiNode_Draw(root);
    EXPECT_EQ(gLessonReader.scrollY, 10) << "above the top limit: down";
    EXPECT_EQ(gLessonReader.listMoving, -1);
    EXPECT_EQ(Marker("mrk1")->prim[2], 0) << "the current unread marker lit";
}

// Loads one lesson and sets by hand the globals that opening it through the menu would set, so the
// scroll callback can be driven frame by frame without a page.
class Lesson : public Course {
  protected:
    Lesson() {
        AddLayout(250, LayoutWriter().Group("LESN").Down().Text("endl", 0, 600).Up().Done());
        List({250});
        LessonReader_LoadCourse(&gLessonReader);
        root = LessonReader_SlotOf(&gLessonReader, 250)->root;
        // A lesson loads with both flags clear and has to be shown by hand here.
        root->flags |= UI_NODE_ACTIVE | UI_NODE_SHOWN;
        gLessonReaderGlobals.state = 1;
        gLessonReaderGlobals.drawn = 1;
        gLessonReaderGlobals.viewHeight = 200;
        // The end node at 600 less the view of 200 leaves a range of 400, which makes three pages,
        // at scroll 0, -200 and -400.
        gLessonReaderGlobals.range = 400;
    }
    // One frame of the lesson's scroll with these buttons pressed.
    void Frame(std::uint16_t buttons) {
        gAcademyPad.pressed = buttons;
        // Calls the root's callback directly, so a frame is exactly one scroll step. The buttons
        // are cleared afterwards, so that a press lasts one frame.
        root->callback(UI_EVENT_DRAW, root);
        gAcademyPad.pressed = 0;
    }
    UiNode* root = nullptr;
};

TEST_F(Lesson, PagesTurnByTheViewsHeightNineteenPixelsAFrameAndStopAtBothEnds) {
    EXPECT_EQ(root->callback, &LessonReader_ScrollCallback);
    struct Case {
        const char* what;
        std::int32_t scrollY;
        std::int16_t page;
        std::uint16_t buttons;
        std::int32_t target;
        std::int16_t pageAfter;
        bool cue;
    };
    // Scroll is negative going down. Targets are held within the range: Up from -150 would reach
    // 50 and stops at 0, and A at -400 stays there, silent and on page 3.
    const Case cases[] = {
        {"Up on the first page", 0, 1, PAD_BUTTON_D_UP, 0, 1, false},
        {"Up on the second page", -200, 2, PAD_BUTTON_D_UP, 0, 1, true},
        {"Up on the third", -400, 3, PAD_BUTTON_D_UP, -200, 2, true},
        {"Up short of a page from the top", -150, 2, PAD_BUTTON_D_UP, 0, 1, true},
        {"A on the first page", 0, 1, PAD_BUTTON_A, -200, 2, true},
        {"Down on the second", -200, 2, PAD_BUTTON_D_DOWN, -400, 3, true},
        {"A on the last page", -400, 3, PAD_BUTTON_A, -400, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Position and target start equal and the lock is open, because a lesson still moving
        // would ignore the button.
        gLessonReader.scrollY = gLessonReader.scrollTarget = c.scrollY;
        gLessonReaderGlobals.pageNumber = c.page;
        gLessonReaderGlobals.lock = 0;
        TakeCues();
        Frame(c.buttons);
        EXPECT_EQ(gLessonReader.scrollTarget, c.target);
        EXPECT_EQ(gLessonReaderGlobals.pageNumber, c.pageAfter);
        EXPECT_EQ(TakeCues(), c.cue ? std::vector<std::int32_t>{196} : std::vector<std::int32_t>{});
        // The press and the first step fall in the same frame: from -200 towards 0 the scroll is
        // already at -181.
        EXPECT_EQ(gLessonReader.scrollY, c.scrollY + std::clamp(c.target - c.scrollY, -19, 19));
    }
    // A page down: 19 a frame, no input heard until it arrives.
    gLessonReader.scrollY = gLessonReader.scrollTarget = 0;
    gLessonReaderGlobals.pageNumber = 1;
    gLessonReaderGlobals.lock = 0;
    Frame(PAD_BUTTON_A);
    int frames = 1;
    // A is pressed in each frame, yet the page ends at 2, so presses during the move are dropped
    // and not saved up. The limit of 50 ends the loop if the lock never opens.
    while (gLessonReaderGlobals.lock != 0 && frames < 50) {
        Frame(PAD_BUTTON_A);
        ++frames;
        EXPECT_EQ(gLessonReader.moving, gLessonReaderGlobals.lock != 0 ? 1 : 0);
    }
    // Ten frames cover 190 pixels and the eleventh the last 10, in which the lock opens as well.
    EXPECT_EQ(frames, 11) << "200 pixels at 19 a frame";
    EXPECT_EQ(gLessonReader.scrollY, -200);
    EXPECT_EQ(gLessonReaderGlobals.pageNumber, 2);
    EXPECT_EQ(root->y, -200);
    // In the menu state the lesson hears nothing.
    gLessonReaderGlobals.state = 0;
    // The lesson is on page 2 of 3, so in the reading state this A would set the target to -400.
    Frame(PAD_BUTTON_A);
    EXPECT_EQ(gLessonReader.scrollTarget, -200);
}


// The reader's pages over a course of the test's own: every course lists the same layouts, the
// frame's view is 300 high from y 30, lesson 250 has two pages, a sound example below the view and
// a voice inside it, lesson 251 one page.
class Reader : public AcademyPageTest {
  protected:
    static constexpr std::uint32_t kList = 0x81E74000u, kLinks = 0x81E75000u;
    static constexpr std::uint16_t kA = PAD_BUTTON_A, kB = PAD_BUTTON_B, kUp = PAD_BUTTON_D_UP,
                                   kDown = PAD_BUTTON_D_DOWN, kLeft = PAD_BUTTON_D_LEFT, kRight = PAD_BUTTON_D_RIGHT;
    Reader() {
        // The waku node spans y 30 to 330, which is the view that decides whether sounds and
        // voices are heard. The kok1 box is the content that the confirmation hides.
        AddLayout(4, LayoutWriter().Group("FRAM").Down().Group("waku", 20, 30, 400, 300).Box("kok1").Up().Done());
        // The slider starts at y 60, between s_u_ at 50 and s_d_ at 250; those two give the track
        // of 200. Layout 49 repeats the three heights, so the menu's slider can be checked with
        // the same numbers.
        AddLayout(48, LayoutWriter()
                          .Group("READ")
                          .Down()
                          .Images({"abtn", "obi_", "yaj1", "yaj2", "hida", "migi", "fuki"})
                          .Image("slid", 0, 60)
                          .Image("s_u_", 0, 50)
                          .Image("s_d_", 0, 250)
                          .Group("oya1")
                          .Texts({"tag1", "tag2"})
                          .Up()
                          .Done());
        AddLayout(49, LayoutWriter()
                          .Group("MOVL")
                          .Down()
                          .Images({"obi_", "yaj1", "yaj2", "Mas1", "Mas2", "Mas3", "Mas4", "fuki"})
                          .Image("slid", 0, 60)
                          .Image("s_u_", 0, 50)
                          .Image("s_d_", 0, 250)
                          .Text("titl")
                          .Up()
                          .Done());
        AddLayout(88, LayoutWriter().Group("DECO").Down().Images({"eye_", "joba"}).Up().Done());
        // The three menus have the same labels and markers, so one link table serves each course.
        for (const std::uint32_t menu : {89u, 66u, 77u}) {
            AddLayout(menu, LayoutWriter()
                                .Group("MENU")
                                .Down()
                                .Text("lab1", 0, 270)
                                .Text("lab2", 0, 300)
                                .Text("lab3", 0, 330)
                                .Text("lab4", 0, 360)
                                .Image("mrk1", 10, 270)
                                .Image("mrk2", 10, 300)
                                .Image("mrk3", 10, 330)
                                .Image("mrk4", 10, 360)
                                .Up()
                                .Done());
        }
        // SE01 and SE02 start below the view's end at 330 and are moved into it by the sound test.
        // JVS1 at 100 is in view at once, JVE3 at 900 is not. The end at 600 is two views of 300.
        AddLayout(250, LayoutWriter()
                           .Group("LES0")
                           .Down()
                           .Image("SE01", 0, 500)
                           .Image("SE02", 0, 400)
                           .Text("JVS1", 0, 100)
                           .Text("JVE3", 0, 900)
                           .Text("endl", 0, 600)
                           .Up()
                           .Done());
        AddLayout(251, LayoutWriter().Group("LES1").Down().Text("tca2").Text("endl", 0, 200).Up().Done());
        const std::vector<std::uint32_t> labels = {Id("lab1"), Id("lab2"), Id("lab3"), Id("lab4")};
        const std::vector<std::uint32_t> marks = {Id("mrk1"), Id("mrk2"), Id("mrk3"), Id("mrk4")};
        // Lessons 1..4: 250, 251, none, the menu itself; each back to menu 89.
        const std::uint32_t targets[4] = {250, 251, 0xFFFFFFFFu, 89};
        for (std::size_t n = 0; n < 4; ++n) {
            // Each record points to its neighbours, with 0 above the first and below the last, so
            // Up and Down stop at the ends. Lesson numbers count from 1 while n counts from 0.
            PutLink(mLinks, n,
                    {static_cast<std::uint32_t>(n + 1), labels[n], 0, n > 0 ? labels[n - 1] : 0, n < 3 ? labels[n + 1] : 0,
                     marks[n], n > 0 ? marks[n - 1] : 0, n < 3 ? marks[n + 1] : 0, targets[n], 89, 0, 0});
        }
        for (const std::int16_t id : {4, 48, 49, 88, 89, 66, 77, 250, 251}) {
            mList.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(id) >> 8));
            mList.push_back(static_cast<std::uint8_t>(id));
        }
        // Ends the list with -1, as List does in the Course fixture.
        mList.insert(mList.end(), {0xFF, 0xFF});
        InstallData({{kList, 0, mList.data()}, {kLinks, 0, mLinks.data()}});
        for (int c = 0; c < 3; ++c) {
            gAcademyData.lessonLayouts[c] = kList;
            gAcademyData.lessonLinks[c] = kLinks;
        }
        gAcademy.link = &mLink;
        mLink.quizBuffer = mHandOff;
        // Empty pages stand in for the hall and the class battles, so that a switch there runs
        // none of their code and a test sees the page number alone.
        gAcademyPages[ACADEMY_PAGE_HALL] = AcademyPage{};
        gAcademyPages[ACADEMY_PAGE_CLASS_BATTLE] = AcademyPage{};
    }
    static std::uint32_t Id(const char* name) {
        return UI_NAME(name[0], name[1], name[2], name[3]);
    }
    // The academy's tables 10 (page counts) and 11 (sound examples), as the frame loads them.
    void Tables() {
        gAcademyTables[10] = mPages;
        gAcademyTableWords[10] = 4;
        gAcademyTables[11] = mSounds;
        gAcademyTableWords[11] = 4;
    }
    // The course's page (3 + course) opened afresh.
    void OpenCourse(int course) {
        // Going to the hall first leaves a lessons page that may still be open, so that Open
        // enters the course afresh. The tables come before Open, because a resumed lesson is
        // opened during that call and needs its page count.
        Academy_SetPage(ACADEMY_PAGE_HALL);
        Tables();
        Open(static_cast<std::uint16_t>(ACADEMY_PAGE_LESSONS_0 + course));
    }
    // A frame as the academy runs it after the first: the page drawn, then updated.
    std::uint16_t Frame(std::uint16_t buttons = 0) {
        // Draw comes first: the reader hears no button until it has been drawn, and cues raised by
        // drawing come before those of the button.
        LessonReader_Draw();
        return Press(buttons);
    }
    // Looks at the shown flag alone, unlike the function of the same name in Course, which asks
    // for the active flag too.
    static bool RootShown(std::int32_t id) {
        const LessonLayoutSlot* slot = LessonReader_SlotOf(&gLessonReader, id);
        return slot != nullptr && slot->root != nullptr && (slot->root->flags & UI_NODE_SHOWN) != 0;
    }
    // The layout must be in the loaded course: a missing slot is not checked for. The name must
    // have four characters.
    static UiNode* In(std::int32_t layout, const char* name) {
        return UiNode_FindByName(LessonReader_SlotOf(&gLessonReader, layout)->root, Id(name));
    }
    static bool Active(std::int32_t layout, const char* name) {
        return (In(layout, name)->flags & UI_NODE_ACTIVE) != 0;
    }
    std::int16_t HandOff16(std::size_t at) const {
        std::int16_t v = 0;
        // Copies the two bytes in the host's own order, and needs no alignment from the byte
        // buffer.
        std::memcpy(&v, mHandOff + at, sizeof v);
        return v;
    }

    std::vector<std::uint8_t> mLinks, mList;
    AcademyLink mLink{};
    std::uint8_t mHandOff[36] = {};
    // Pairs of lesson layout and page count: 250 has two pages, 251 has one.
    std::uint16_t mPages[4] = {250, 2, 251, 1};
    std::uint16_t mSounds[4] = {250, 5, 0x105, 0};
};

// Walks through states 0, 1 and 2: the menu, the lesson and the confirmation, then the exit to the
// quiz. Each step relies on the one before, and the cues are taken along the way so that each
// check sees the latest ones alone.
TEST_F(Reader, AMenuLinkOpensItsLessonWhoseLastPageTurnsIntoTheQuiz) {
    OpenCourse(0);
    EXPECT_EQ(gLessonReader.mode, 4);
    EXPECT_EQ(gLessonReader.currentLink, static_cast<std::int32_t>(Id("lab1")));
    EXPECT_EQ(In(251, "tca2")->callback, &AcademyLib_HighlightTextCallback);
    EXPECT_EQ(In(251, "tca2")->value, 1u) << "the tab's highlight slot";
    // Press without a draw: A is on lab1, which has a lesson, and still opens nothing.
    EXPECT_EQ(Press(kA), 3) << "nothing heard before the page is drawn";
    EXPECT_EQ(gLessonReaderGlobals.state, 0);
    Frame(kDown);
    EXPECT_EQ(gLessonReader.currentMarker, static_cast<std::int32_t>(Id("mrk2")));
    Frame(kUp);
    EXPECT_EQ(gLessonReader.currentLink, static_cast<std::int32_t>(Id("lab1")));
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{1, 1}));

    // A scroll other than 0, so that the value handed to the quiz at the end can be told from a
    // default.
    gLessonReader.scrollY = -20;
    Frame(kA);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{192});
    EXPECT_EQ(gLessonReaderGlobals.state, 1);
    EXPECT_EQ(gLessonReader.currentLayout, 250);
    EXPECT_TRUE(RootShown(250));
    // The reading overlay 48 takes the place of the menu's overlay 49, just as the lesson takes
    // the place of menu 89.
    EXPECT_TRUE(RootShown(48));
    EXPECT_FALSE(RootShown(89));
    EXPECT_FALSE(RootShown(49));
    EXPECT_EQ(gLessonReaderGlobals.pageNumber, 1);
    EXPECT_EQ(gLessonReaderGlobals.pageCount, 2);
    EXPECT_EQ(gAcademy.rscZOpen, 1);
    Frame();
    EXPECT_FALSE(Active(48, "abtn")) << "not the last page";
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{220}) << "the lesson's voice in view";

    // Jumps to the last page by number, without scrolling. The reader goes by the page number
    // here: abtn appears and A asks for the quiz where it would otherwise turn the page.
    gLessonReaderGlobals.pageNumber = 2;
    Frame();
    EXPECT_TRUE(Active(48, "abtn"));
    Frame(kA);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{194});
    EXPECT_EQ(gLessonReaderGlobals.state, 2);
    EXPECT_TRUE(Active(48, "oya1"));
    EXPECT_FALSE(Active(48, "abtn"));
    Frame(kRight);
    EXPECT_EQ(gLessonReaderGlobals.choice, 1);
    EXPECT_EQ(reinterpret_cast<const UiTextNode*>(In(48, "tag2"))->colour1[2], 0) << "lit";
    EXPECT_TRUE(Active(48, "migi"));
    EXPECT_FALSE(Active(48, "hida"));
    // The choice is already 1, so this Right is silent. Three presses give two cues, one for the
    // first Right and one for the Left.
    Frame(kRight);
    Frame(kLeft);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{1, 1})) << "a move to where it is is silent";
    EXPECT_EQ(reinterpret_cast<const UiTextNode*>(In(48, "tag1"))->colour1[2], 0);

    // Cleared so that the 1 found afterwards must have been written on the way out.
    mHandOff[21] = 0;
    // The page number stays at 3, course 0's own page: the quiz is reached through the exit code,
    // not through a page change.
    EXPECT_EQ(Frame(kA), 3);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{193});
    EXPECT_EQ(gAcademy.exitCode, ACADEMY_EXIT_QUIZ);
    EXPECT_EQ(HandOff16(0), 11);
    EXPECT_EQ(mHandOff[3], 0);
    EXPECT_EQ(mHandOff[21], 1);
    // Bytes 24 and 25 are where the menu's scroll waits during the quiz; the resume test below
    // puts its own scroll in the same place.
    EXPECT_EQ(HandOff16(24), -20) << "the menu's scroll as it was";
}

TEST_F(Reader, BGoesBackALevelAndLinksWithoutALessonOpenNothing) {
    OpenCourse(0);
    Frame();
    gLessonReader.scrollY = -20;
    Frame(kA);
    ASSERT_EQ(gLessonReaderGlobals.state, 1);
    TakeCues();
    Frame(kB);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{220, 3})) << "the voice, drawn before B is heard";
    EXPECT_EQ(gLessonReaderGlobals.state, 0);
    EXPECT_EQ(gLessonReader.currentLayout, 89) << "the link's return menu";
    EXPECT_EQ(gLessonReader.scrollY, -20);
    // The target is put back along with the position, otherwise the menu would start to glide as
    // soon as it is shown.
    EXPECT_EQ(gLessonReader.scrollTarget, -20);
    EXPECT_EQ(gAcademy.rscZOpen, 0);
    EXPECT_TRUE(RootShown(49));
    EXPECT_FALSE(RootShown(48));
    EXPECT_FALSE(RootShown(250));

    // The confirmation's B, and A on its second choice, go back to the menu too.
    for (const std::vector<std::uint16_t>& keys : {std::vector<std::uint16_t>{kB}, std::vector<std::uint16_t>{kRight, kA}}) {
        Frame(kA);
        gLessonReaderGlobals.pageNumber = gLessonReaderGlobals.pageCount;
        Frame();
        Frame(kA);
        ASSERT_EQ(gLessonReaderGlobals.state, 2);
        Idle(3);
        EXPECT_EQ(In(4, "kok1")->flags & UI_NODE_SHOWN, 0) << "the box's content goes on the third frame";
        for (const std::uint16_t key : keys) {
            Frame(key);
        }
        EXPECT_EQ(gLessonReaderGlobals.state, 0);
        EXPECT_FALSE(Active(48, "oya1"));
        EXPECT_NE(In(4, "kok1")->flags & UI_NODE_SHOWN, 0);
        EXPECT_EQ(gAcademy.exitCode, ACADEMY_EXIT_STAY);
    }

    // Lesson 3 has none, lesson 4 names the menu itself.
    Frame(kDown);
    Frame(kDown);
    for (int i = 0; i < 2; ++i) {
        // Drops the cue of the move before it, so that the empty list below speaks for A alone.
        TakeCues();
        Frame(kA);
        EXPECT_EQ(gLessonReaderGlobals.state, 0) << i;
        EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{}) << i;
        Frame(kDown);
    }
    // Any value but 0 will do: leaving for the hall must wipe the resume point.
    gLessonReaderResume.link = 7;
    EXPECT_EQ(Frame(kB), ACADEMY_PAGE_HALL);
    EXPECT_EQ(gLessonReaderResume.link, 0);
}

TEST_F(Reader, TheReaderResumesOnTheQuizzedLessonOrInsideAClassBattlesLesson) {
    // Back from lesson 2's quiz: its link current and the menu scrolled as it was.
    std::int16_t scroll = -40;
    std::memcpy(mHandOff + 24, &scroll, sizeof scroll);
    // The two setters count differently: 2 here and 1 in LessonReader_SetResumeLesson below both
    // lead to lesson 2.
    LessonReader_SetResumeMenu(0, 2);
    OpenCourse(0);
    EXPECT_EQ(gLessonReader.currentLink, static_cast<std::int32_t>(Id("lab2")));
    EXPECT_EQ(gLessonReader.currentMarker, static_cast<std::int32_t>(Id("mrk2")));
    EXPECT_EQ(gLessonReader.scrollY, -40);
    EXPECT_EQ(gLessonReaderGlobals.state, 0);
    EXPECT_EQ(LessonReader_IsResumingLesson(), 0);

    // Trainer 1's lesson (lesson 2, one page) opened from the class battles: B or A on its last
    // page goes back there.
    for (const std::uint16_t key : {kB, kA}) {
        LessonReader_SetResumeLesson(0, 1);
        OpenCourse(0);
        EXPECT_EQ(LessonReader_IsResumingLesson(), 1);
        EXPECT_EQ(gLessonReader.currentLayout, 251);
        EXPECT_EQ(gLessonReaderGlobals.state, 1);
        // The resumed lesson also has to be drawn once before it hears B or A.
        Frame();
        // Lesson 251 has a single page, so it opens on its last page, where A would normally ask
        // for the quiz. Coming from a class battle, it goes straight back.
        EXPECT_EQ(Frame(key), ACADEMY_PAGE_CLASS_BATTLE) << key;
        EXPECT_EQ(gLessonReaderGlobals.state, 1) << "no confirmation";
    }

    // Nothing to resume: a lesson the table lacks, another course's point, or a cleared one.
    struct Case {
        const char* what;
        void (*set)();
        int course;
    };
    const Case cases[] = {
        {"no such lesson", [] { LessonReader_SetResumeLesson(0, 9); }, 0},
        {"another course", [] { LessonReader_SetResumeLesson(2, 1); }, 1},
        {"cleared",
         [] {
             LessonReader_SetResumeLesson(0, 1);
             LessonReader_ClearResume();
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        OpenCourse(c.course);
        EXPECT_EQ(gLessonReaderGlobals.state, 0);
        EXPECT_EQ(gLessonReader.currentLink, static_cast<std::int32_t>(Id("lab1")));
    }
}

TEST_F(Reader, SoundExamplesPlayOnceInViewAndHoldTheLessonWhileTheySound) {
    OpenCourse(0);
    Frame();
    Frame(kA);
    // The region depth inside the open lesson; the sound engine adds one region while it runs and
    // must give it back.
    const std::int16_t depth = gAcademyTagDepth;
    TakeCues();
    Frame();
    Frame();
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{220}) << "the voice in view, once";
    EXPECT_EQ(gLessonReaderGlobals.exampleState[0], 0) << "below the view";
    EXPECT_EQ(gLessonReaderGlobals.soundBuffer, nullptr);

    // Moves the node into the view of 30 to 330 instead of scrolling, so that one example can
    // start without the other.
    In(250, "SE02")->y = 100;
    Frame();
    EXPECT_EQ(gLessonReaderGlobals.exampleState[1], 1) << "a cry";
    EXPECT_EQ(gLessonReaderGlobals.soundBuffer, nullptr) << "a cry needs no engine";

    In(250, "SE01")->y = 120;
    Frame();
    EXPECT_EQ(gLessonReaderGlobals.exampleState[0], 1);
    EXPECT_EQ(gLessonReaderGlobals.soundOwner, 0);
    EXPECT_NE(gLessonReaderGlobals.soundBuffer, nullptr);
    EXPECT_EQ(gAcademyTagDepth, depth + 1);
    Frame(kB);
    EXPECT_EQ(gLessonReaderGlobals.state, 1) << "B waits while the example sounds";
    int frames = 0;
    // The limit of 60 frames ends the loop if the engine is never let go.
    while (gLessonReaderGlobals.soundBuffer != nullptr && frames < 60) {
        Frame();
        ++frames;
    }
    // The frame that started the example and the one with B used up two of the thirty; 28 more and
    // one to release the engine make 29.
    EXPECT_EQ(frames, 29) << "the countdown of thirty, two frames of it above, then the engine let go";
    // States run from 0, not yet played, through 1, sounding, to 2, finished. A finished example
    // stays at 2 although its node is still in view.
    EXPECT_EQ(gLessonReaderGlobals.exampleState[0], 2);
    EXPECT_EQ(gAcademyTagDepth, depth);
    Frame();
    EXPECT_EQ(gLessonReaderGlobals.exampleState[0], 2) << "once per opening";
    Frame(kB);
    EXPECT_EQ(gLessonReaderGlobals.state, 0);

    // Opened again, it plays again.
    TakeCues();
    Frame(kA);
    Frame();
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{192, 220}));
    // Opening the lesson resets the states, and SE01 still lies at 120 in the loaded layout, so it
    // starts in the first frame.
    EXPECT_EQ(gLessonReaderGlobals.exampleState[0], 1);
}

TEST_F(Reader, SlidersFollowTheScrollAndBubblesMixTheCoursesColours) {
    struct Case {
        int course;
        std::uint8_t bubble[4];
    };
    // (second x 217 + first x 75) / 292 per channel.
    const Case cases[] = {{0, {212, 194, 80, 255}}, {1, {79, 194, 87, 255}}, {2, {5, 138, 182, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.course);
        OpenCourse(c.course);
        for (const std::int32_t layout : {48, 49}) {
            const auto* bubble = reinterpret_cast<const UiImageNode*>(In(layout, "fuki"));
            EXPECT_EQ(bubble->combine, 0x22);
            EXPECT_EQ(std::vector<std::uint8_t>(bubble->prim, bubble->prim + 4), std::vector<std::uint8_t>(c.bubble, c.bubble + 4));
            EXPECT_EQ(std::vector<std::uint8_t>(bubble->env, bubble->env + 4), std::vector<std::uint8_t>(c.bubble, c.bubble + 4));
        }
    }
    // Track 200 less 30; the reading slider over the range, the menu's over the range less 40.
    EXPECT_EQ(gLessonReaderGlobals.sliderTrack, 200);
    gLessonReaderGlobals.range = 300;
    gLessonReader.scrollY = -150;
    UiNode* reading = In(48, "slid");
    UiNode* menu = In(49, "slid");
    reading->callback(UI_EVENT_DRAW, reading);
    menu->callback(UI_EVENT_DRAW, menu);
    // The reading slider moves 25500 / 300 = 85 pixels, to 145. The menu divides by 260 and moves
    // 98, the fraction dropped, to 158.
    EXPECT_EQ(reading->y, 60 + 150 * 170 / 300);
    EXPECT_EQ(menu->y, 60 + 150 * 170 / 260);
    gLessonReaderGlobals.range = 0;
    // A mark to show that the callback leaves y alone; with a range of 0 the division above has no
    // result.
    reading->y = 1;
    reading->callback(UI_EVENT_DRAW, reading);
    EXPECT_EQ(reading->y, 1) << "no range, no move";
    // The title's own text is not drawn: the course's title is printed in its place.
    EXPECT_EQ(In(49, "titl")->flags & UI_NODE_SHOWN, 0);
}

} // namespace
} // namespace LessonReaderCases
} // namespace KorvaneTest
