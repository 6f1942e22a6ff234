// The lesson reader's course over layouts and a course list of the test's own: which layouts load
// and show, the limit of a hundred, and the menu's scroll kept on its stack while a lesson is open.

#include "AcademyPageFixture.h"

#include "game/core/Heap.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/LessonReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace LessonReaderCases {
namespace {

constexpr std::uint32_t kList = 0x81E72000u;

class Course : public AcademyPageTest {
  protected:
    Course() {
        for (const std::uint32_t id : {4u, 48u, 49u, 88u, 89u, 66u}) {
            AddLayout(id, Layout(id));
        }
    }
    static Bytes Layout(std::uint32_t id) {
        LayoutWriter w;
        w.Group(("L" + std::to_string(id)).append("   ").c_str()).Down().Group("WP00", 0, 0, 8, 8);
        if (id == 4) {
            w.Group("waku", 20, 30, 400, 300);
        }
        return w.Text("endl").Up().Done();
    }
    // The course's list, ended by -1.
    void List(const std::vector<std::int16_t>& ids) {
        mList.assign(2 * ids.size() + 2, 0xFF);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            mList[2 * i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(ids[i]) >> 8);
            mList[2 * i + 1] = static_cast<std::uint8_t>(ids[i]);
        }
        InstallData({{kList, 0, mList.data()}});
        gAcademyData.lessonLayouts[0] = kList;
    }
    static bool RootShown(std::int32_t id) {
        const LessonLayoutSlot* slot = LessonReader_SlotOf(&gLessonReader, id);
        return slot != nullptr && slot->root != nullptr &&
               (slot->root->flags & (UI_NODE_ACTIVE | UI_NODE_SHOWN)) == (UI_NODE_ACTIVE | UI_NODE_SHOWN);
    }
    void Close() {
        AcademyLib_PopTag(GAME_TAG('O', 'G', 'S', 'C'));
        gAcademy.ogscOpen = 0;
    }

    std::vector<std::uint8_t> mList;
};

TEST_F(Course, ACoursesLayoutsLoadWithTheFrameOverlaysDecorationAndItsOwnMenuShown) {
    List({4, 48, 49, 88, 89, 66, 250});
    AddLayout(250, Layout(250));
    gLessonReaderGlobals.stackCount = 3;
    LessonReader_LoadCourse(&gLessonReader);
    EXPECT_EQ(gAcademy.ogscOpen, 1);
    EXPECT_EQ(gLessonReader.layoutCount, 7);
    EXPECT_EQ(gLessonReader.currentLayout, 89);
    for (const std::int32_t id : {4, 49, 88, 89}) {
        EXPECT_TRUE(RootShown(id)) << id;
    }
    for (const std::int32_t id : {48, 66, 250}) {
        const LessonLayoutSlot* slot = LessonReader_SlotOf(&gLessonReader, id);
        ASSERT_NE(slot, nullptr) << id;
        ASSERT_NE(slot->root, nullptr) << id;
        EXPECT_EQ(slot->root->flags & (UI_NODE_ACTIVE | UI_NODE_SHOWN), 0) << id;
    }
    const LessonLayoutSlot* lesson = LessonReader_SlotOf(&gLessonReader, 250);
    EXPECT_EQ(lesson->end, UiNode_FindByName(lesson->root, UI_NAME('e', 'n', 'd', 'l')));
    EXPECT_NE(lesson->end, nullptr);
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

TEST_F(Course, NoMoreThanAHundredLayoutsLoad) {
    // The same heap is left after a list of a hundred and one of a hundred and two.
    for (std::uint32_t n = 0; n < 102; ++n) {
        AddLayout(180 + n, Layout(180 + n));
    }
    std::vector<std::int32_t> freeAfter;
    for (const int length : {100, 102}) {
        std::vector<std::int16_t> ids;
        for (int n = 0; n < length; ++n) {
            ids.push_back(static_cast<std::int16_t>(180 + n));
        }
        List(ids);
        gLessonReader = LessonReader{};
        LessonReader_LoadCourse(&gLessonReader);
        EXPECT_EQ(gLessonReader.layoutCount, 100);
        EXPECT_NE(gLessonReader.slots[99].root, nullptr);
        EXPECT_EQ(LessonReader_SlotOf(&gLessonReader, 280), nullptr);
        freeAfter.push_back(Heap_GetFreeBytes());
        Close();
    }
    EXPECT_EQ(freeAfter[0], freeAfter[1]);
    // Loading by hand past the hundredth does nothing either.
    gLessonReader.layoutCount = 100;
    const std::int32_t before = Heap_GetFreeBytes();
    LessonReader_LoadLayout(&gLessonReader, 180, 1);
    EXPECT_EQ(Heap_GetFreeBytes(), before);
}

TEST_F(Course, TheScrollStackKeepsTenEntriesAndNeverReadsOneItDidNotStore) {
    LessonReader& r = gLessonReader;
    for (int i = 0; i < 12; ++i) {
        r.scrollX = i;
        r.scrollY = -10 * i;
        LessonReader_PushScroll(&r);
    }
    EXPECT_EQ(gLessonReaderGlobals.stackCount, 12);
    r.scrollX = 77;
    r.scrollY = 88;
    std::vector<std::pair<int, int>> popped;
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
    EXPECT_EQ(gLessonReaderGlobals.stackCount, 0);
    r.scrollY = -5;
    LessonReader_PushScroll(&r);
    r.scrollY = 0;
    LessonReader_PopScroll(&r);
    EXPECT_EQ(r.scrollY, -5) << "a push after the empty pop is kept";
}

} // namespace
} // namespace LessonReaderCases
} // namespace KorvaneTest
