// The academy library's place in the game flow, over scripted overlays whose registry names the
// library's own entry: the academy, its quiz and the creature book's area map run with it mapped.

#include "../../ModeFixture.h"

#include "game/core/Fragments.h"
#include "game/core/GameFlow.h"
#include "game/core/ModeHandlers.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"

#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace WiringCases {
namespace {

class AcademyWiring : public ModeTest {
  protected:
    AcademyWiring() { mOverlays.Link("fragment43", &AcademyLib_Main); }
    ~AcademyWiring() override { AcademyLib_ResetForTests(); }

    // Notes whether the caller finds the library mapped under its own entry, and calls it.
    void NoteLibrary(const std::string& caller) {
        FragmentLocation at{};
        const bool mapped = Fragment_Find("fragment43", &at) == 1 && mOverlays.Loaded("fragment43") &&
                            Port_FragmentEntryForRom(at.romStart) == &AcademyLib_Main;
        AcademyLib_ClearPanelRedraw();
        const bool answers = AcademyLib_ChooseRedraw() == 1;
        mOverlays.Note(caller + (mapped && answers ? " with the library" : " without the library"));
    }
};

TEST_F(AcademyWiring, TheAcademyItsQuizAndTheAreaMapRunWithTheLibraryMapped) {
    int academyRuns = 0;
    mOverlays.OnRun("fragment44", [&](std::uint32_t, void*) -> std::uint32_t {
        NoteLibrary("academy");
        return ++academyRuns == 1 ? 2 : 0; // the quiz, then leave
    });
    mOverlays.OnRun("fragment45", [&](std::uint32_t, void*) -> std::uint32_t {
        NoteLibrary("quiz");
        return 0;
    });
    EXPECT_EQ(Turn(GAME_STATE_ACADEMY), GAME_STATE_HUB);

    // The Lab: the book on port 1 leaves for its area map, then for the front, which leaves.
    mOverlays.Script("fragment10", {1});
    mOverlays.Script("fragment30", {1, 8});
    std::vector<std::int32_t> bookScreens = {3, 7};
    mOverlays.OnRun("fragment32", [&](std::uint32_t, void*) -> std::uint32_t {
        GameFlow_SetLabScreen(bookScreens.front());
        bookScreens.erase(bookScreens.begin());
        return 0;
    });
    mOverlays.OnRun("fragment46", [&](std::uint32_t, void*) -> std::uint32_t {
        NoteLibrary("area map");
        return 0;
    });
    EXPECT_EQ(Turn(GAME_STATE_LAB), GAME_STATE_HUB);

    EXPECT_EQ(Log(),
              (std::vector<std::string>{"fragment44 0", "academy with the library", "fragment45 0",
                                        "quiz with the library", "fragment44 2", "academy with the library",
                                        "fragment10 -1", "fragment30 8", "fragment32 0", "fragment46 0",
                                        "area map with the library", "fragment32 2", "fragment30 1"}));
}

} // namespace
} // namespace WiringCases
} // namespace KorvaneTest
