// The academy's progress in the save's academy record, its colour table and the end of a species'
// chain.

#include "game/fragments/academy_shared_library/AcademyProgress.h"

#include "AcademyLibAccess.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/save/CreatureTables.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Lesson flags are kept in the save's academy bytes, and a course counts as complete once all its
// lesson flags are set. Completing one records a class result, seals the academy record and writes
// the bank, and the mastery test later reads that result with two others. The colour table is
// separate state, refilled from the library's base colours. The chain walk touches neither.
AcademyColorTable gAcademyColorTable = {};

namespace {

constexpr std::int32_t kLessonCounts[ACADEMY_COURSE_COUNT] = {20, 11, 11};
constexpr std::int32_t kSpeciesCount = 251;

std::uint8_t BitOf(std::uint16_t bit) {
    // A bit number of 8 or more gives an empty mask, so setting it leaves the byte as it was and
    // testing it returns 0.
    return bit < 8 ? static_cast<std::uint8_t>(1u << bit) : 0;
}

bool IsCourse(std::int32_t course) {
    return course >= 0 && course < ACADEMY_COURSE_COUNT;
}

// The base colours of the library's data; null while they are not there (they read as zero).
const std::uint8_t* BaseColors() {
    return static_cast<const std::uint8_t*>(AcademyLibDetail::LiftedData(gAcademyLibData.baseColors));
}

} // namespace

namespace AcademyLibDetail {

void ResetProgress() {
    gAcademyColorTable = AcademyColorTable{};
}

} // namespace AcademyLibDetail

extern "C" {

void AcademyLib_SetProgressBit(uint16_t bit, uint16_t byte, int32_t flag) {
    // A zero flag does not clear the bit; progress is only ever added here.
    if (flag != 0) {
        Save_SetAcademyByte(byte, static_cast<std::uint8_t>(Save_GetAcademyByte(byte) | BitOf(bit)));
    }
}

int32_t AcademyLib_TestProgressBit(uint16_t bit, uint16_t byte) {
    return (Save_GetAcademyByte(byte) & BitOf(bit)) != 0 ? 1 : 0;
}

int32_t AcademyLib_MarkCourseComplete(uint16_t course) {
    if (IsCourse(course)) {
        for (std::int32_t lesson = 0; lesson < kLessonCounts[course]; ++lesson) {
            // The byte is the lesson and the bit is the course, so lesson 3 of course 1 is bit 1
            // of byte 3.
            if (AcademyLib_TestProgressBit(course, static_cast<std::uint16_t>(lesson)) == 0) {
                return 0;
            }
        }
        const std::int32_t result = ACADEMY_RESULT_LESSONS + course;
        // A result already recorded returns 0 before the bank is written again. A number that is
        // no course skips these checks, saves at once and returns 1.
        if (Save_GetAcademyClassResult(result) != 0) {
            return 0;
        }
        Save_SetAcademyClassResult(result, 1);
    }
    Save_SealRecord(ACADEMY_SAVE_KIND, 0);
    Save_WriteBankReported(ACADEMY_SAVE_BANK);
    return 1;
}

int32_t AcademyLib_IsCourseMastered(int32_t course) {
    if (!IsCourse(course)) {
        return 0;
    }
    return Save_GetAcademyClassResult(course) == 1 &&
                   Save_GetAcademyClassResult(ACADEMY_RESULT_QUIZ + course) == 1 &&
                   Save_GetAcademyClassResult(ACADEMY_RESULT_LESSONS + course) == 1
               ? 1
               : 0;
}

void AcademyLib_ResetColorTable(void) {
    const std::uint8_t* base = BaseColors();
    if (base == nullptr) {
        gAcademyColorTable = AcademyColorTable{};
        return;
    }
    std::memcpy(gAcademyColorTable.rgba, base, sizeof gAcademyColorTable.rgba);
}

void AcademyLib_TintColorTable(const uint8_t offset[4]) {
    const std::uint8_t* base = BaseColors();
    for (std::int32_t i = 0; i < ACADEMY_COLOR_COUNT; ++i) {
        for (std::int32_t c = 0; c < 4; ++c) {
            const std::int32_t value = base != nullptr ? base[4 * i + c] : 0;
            // The sum starts from the base colour, not the current table, so repeated tints don't
            // add up. It stops at 255: 200 + 100 gives 255.
            gAcademyColorTable.rgba[i][c] = static_cast<std::uint8_t>(std::min(value + offset[c], 255));
        }
    }
}

uint8_t AcademyLib_GetChainEnd(uint8_t species) {
    // A chain is never longer than the species count; data that loops ends there instead of hanging.
    for (std::int32_t step = 0; step < kSpeciesCount; ++step) {
        const std::uint8_t next = Species_GetPreEvolution(species);
        if (next == 0) {
            break;
        }
        species = next;
    }
    return species;
}

} // extern "C"
