// The academy's progress over a save of the test's own (bank 3 loaded from a flash of its own):
// lesson bits, course completion and what it writes, mastery; the colour table over base colours
// lifted at an address of the test's own; the end of a species' chain.

#include "../../save/CreatureFixture.h"
#include "../../save/SaveFixture.h"

#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include "port/runtime/GameTables.h"
#include "port/runtime/Lifting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace KorvaneTest {
namespace ProgressCases {
namespace {

// Where the academy record lies within bank 3, and its size. InFlashRecord and WorkingRecord cut
// out the same span so that they can be compared.
constexpr std::uint32_t kAcademyRecordOffset = 1560;
constexpr std::uint32_t kAcademyRecordBytes = 84;

class AcademyProgress : public SaveTest {
  protected:
    // The flash has to be formatted before bank 3 can be loaded from it. EXPECT is used because
    // googletest's ASSERT macros cannot stand in a constructor.
    AcademyProgress() {
        Format();
        EXPECT_EQ(Save_EnsureBankLoaded(3), 1);
    }
    // The colour test leaves the library pointing at an address of its own, which must not reach
    // the next test.
    ~AcademyProgress() override { AcademyLib_ResetForTests(); }

    // The academy record as bank 3's primary area in flash holds it.
    std::vector<std::uint8_t> InFlashRecord() {
        // Copied out, so that a state kept from before a write isn't changed by it.
        const std::uint8_t* p = InFlash(3, kAcademyRecordOffset);
        return {p, p + kAcademyRecordBytes};
    }
    static std::vector<std::uint8_t> WorkingRecord() {
        const std::uint8_t* p = Save_AcademyAddress(0);
        return {p, p + kAcademyRecordBytes};
    }
    static std::vector<int> Results() {
        std::vector<int> r;
        for (int i = 0; i < 9; ++i) {
            r.push_back(Save_GetAcademyClassResult(i));
        }
        return r;
    }
};

// The first argument is the bit and the second the byte, so bit 2 of byte 10 gives 0x04. Clearing
// is not offered: the call with flag 0 leaves the byte alone. Bit numbers from 8 up are ignored
// when setting and read as 0 when testing.
TEST_F(AcademyProgress, LessonBitsAreSetOnlyWithTheFlagAndNothingIsWritten) {
    // The count of program runs shows whether the flash was touched at all.
    const int runs = mFlash.programRuns;
    AcademyLib_SetProgressBit(2, 10, 1);
    AcademyLib_SetProgressBit(0, 10, 0);
    AcademyLib_SetProgressBit(8, 11, 1);
    EXPECT_EQ(Save_GetAcademyByte(10), 0x04);
    EXPECT_EQ(Save_GetAcademyByte(11), 0) << "no bit 8 in a byte";
    EXPECT_EQ(AcademyLib_TestProgressBit(2, 10), 1);
    EXPECT_EQ(AcademyLib_TestProgressBit(1, 10), 0);
    EXPECT_EQ(AcademyLib_TestProgressBit(9, 10), 0);
    EXPECT_NE(Save_AcademyAddress(0)[0] & SAVE_RECORD_DIRTY, 0) << "the record is marked for sealing";
    EXPECT_EQ(mFlash.programRuns, runs);
}

// The steps build on one another, since lesson bits and results stay in the save, so their order
// matters. Course 1 is complete after 11 lessons, course 0 after 20.
TEST_F(AcademyProgress, ACourseCompletesOnceWhenAllItsLessonsAreRead) {
    struct Step {
        const char* what;
        std::function<void()> read;
        std::uint16_t course;
        int answer;
        std::vector<int> results;
        bool written;
    };
    const auto readLessons = [](std::uint16_t course, int first, int end) {
        // Captures by value, because the returned function runs after the parameters are gone.
        return [=] {
            for (int w = first; w < end; ++w) {
                AcademyLib_SetProgressBit(course, static_cast<std::uint16_t>(w), 1);
            }
        };
    };
    // Completion is noted in result 6 + course, so course 1 sets index 7 and course 0 index 6. A
    // course already noted answers 0 and writes nothing. Course 3 has no result to set and answers
    // 1.
    const Step steps[] = {
        {"course 1 with lessons 0..9 read", readLessons(1, 0, 10), 1, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"course 1 with lessons 0..10 read, 11..19 not",
         readLessons(1, 10, 11),
         1,
         1,
         {0, 0, 0, 0, 0, 0, 0, 1, 0},
         true},
        {"course 1 again", [] {}, 1, 0, {0, 0, 0, 0, 0, 0, 0, 1, 0}, false},
        {"course 0 with lesson 19 unread", readLessons(0, 0, 19), 0, 0, {0, 0, 0, 0, 0, 0, 0, 1, 0}, false},
        {"course 0 with all 20 read", readLessons(0, 19, 20), 0, 1, {0, 0, 0, 0, 0, 0, 1, 1, 0}, true},
        {"course 3 only seals and writes",
         [] { Save_SetAcademyByte(44, 9); },
         3,
         1,
         {0, 0, 0, 0, 0, 0, 1, 1, 0},
         true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.read();
        // Counted after the lessons are read, so that what follows measures the completion call
        // alone.
        const int runs = mFlash.programRuns;
        const std::vector<std::uint8_t> before = InFlashRecord();
        EXPECT_EQ(AcademyLib_MarkCourseComplete(s.course), s.answer);
        EXPECT_EQ(Results(), s.results);
        if (s.written) {
            EXPECT_GT(mFlash.programRuns, runs);
            EXPECT_EQ(Save_AcademyAddress(0)[0] & SAVE_RECORD_DIRTY, 0) << "sealed";
            // The write takes the whole record along, so the lesson bits set earlier without a
            // write reach the flash here.
            EXPECT_EQ(InFlashRecord(), WorkingRecord());
        } else {
            EXPECT_EQ(mFlash.programRuns, runs);
            EXPECT_EQ(InFlashRecord(), before);
        }
    }
}

// Course c looks at results c, c + 3 and c + 6, so course 1 needs a 1 at indices 1, 4 and 7. A 2
// doesn't count, and courses outside 0..2 are refused even when all nine results are 1.
TEST_F(AcademyProgress, ACourseIsMasteredWhenItsThreeResultsAreExactlyOne) {
    struct Case {
        std::int32_t course;
        std::vector<std::uint8_t> results;
        int mastered;
    };
    const Case cases[] = {
        {1, {0, 1, 0, 0, 1, 0, 0, 1, 0}, 1}, {1, {0, 1, 0, 0, 1, 0, 0, 2, 0}, 0},
        {1, {0, 1, 0, 0, 0, 0, 0, 1, 0}, 0}, {0, {1, 0, 0, 1, 0, 0, 1, 0, 0}, 1},
        {2, {0, 0, 1, 0, 0, 1, 0, 0, 1}, 1}, {2, {1, 1, 0, 1, 1, 0, 1, 1, 0}, 0},
        {3, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0}, {-1, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 9; ++i) {
            Save_SetAcademyClassResult(i, c.results[i]);
        }
        EXPECT_EQ(AcademyLib_IsCourseMastered(c.course), c.mastered)
            << "course " << c.course << " result " << int{c.results[7]};
    }
}

TEST_F(AcademyProgress, TheColourTableIsTheBaseTintedWithoutOverflow) {
    constexpr std::uint32_t kBase = 0x81E60300u;
    // Eighteen colours of four bytes each.
    std::vector<std::uint8_t> base(72);
    for (std::size_t i = 0; i < base.size(); ++i) {
        base[i] = static_cast<std::uint8_t>(i * 7);
    }
    // Three bytes are set apart: one that overflows when tinted, one alpha, and the table's very
    // last byte.
    base[0] = 250;
    base[3] = 128;
    base[71] = 255;
    // Before the library's data is there the base reads as zero.
    const std::uint8_t offset[4] = {20, 20, 20, 0};
    // With zeros as the base, the table simply shows the offset: 20 in the colours and 0 in the
    // alpha.
    AcademyLib_TintColorTable(offset);
    EXPECT_EQ(gAcademyColorTable.rgba[5][0], 20);
    EXPECT_EQ(gAcademyColorTable.rgba[5][3], 0);

    const GameAddressEntry data[] = {{kBase, 0, base.data()}};
    GameTables tables{};
    tables.data = data;
    tables.dataCount = 1;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The library holds the lifted address and not a pointer, so the table entry installed above
    // is what leads it to the bytes in base.
    gAcademyLibData.baseColors = kBase;
    AcademyLib_TintColorTable(offset);
    EXPECT_EQ(gAcademyColorTable.rgba[0][0], 255) << "250 + 20";
    EXPECT_EQ(gAcademyColorTable.rgba[0][1], 27);
    EXPECT_EQ(gAcademyColorTable.rgba[0][3], 128) << "alpha unchanged";
    EXPECT_EQ(gAcademyColorTable.rgba[17][3], 255);
    AcademyLib_ResetColorTable();
    EXPECT_EQ(std::memcmp(gAcademyColorTable.rgba, base.data(), base.size()), 0);
    // The installed tables point at locals of this test and have to be taken out before those go.
    Port::ResetLiftingForTests();
    Port_InstallGameTables(nullptr);
}

TEST_F(AcademyProgress, AChainEndsWhereTheEvolutionByteIsZero) {
    CreatureData creatures;
    // Makes the chain 3 to 2 to 1; species 1 has no entry and so ends it.
    creatures.Lines(3, 2, 3);
    creatures.Lines(2, 1, 2);
    creatures.Lines(9, 9, 9); // data that loops
    creatures.Lift();
    EXPECT_EQ(AcademyLib_GetChainEnd(3), 1);
    EXPECT_EQ(AcademyLib_GetChainEnd(1), 1) << "its own byte is 0";
    // Species 9 leads to itself and never reaches a zero, so the walk needs an end of its own.
    EXPECT_EQ(AcademyLib_GetChainEnd(9), 9) << "ends instead of hanging";
    EXPECT_EQ(AcademyLib_GetChainEnd(0), 0);
}

} // namespace
} // namespace ProgressCases
} // namespace KorvaneTest
