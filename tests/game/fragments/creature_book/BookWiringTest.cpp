// The book in the Lab's flow: the front screen's choice of the book runs the registry's entry of
// the book's overlay, the program's own Book_Main, which hands the Lab back its next screen.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/fragments/book_library/BookLibrary.h"
#include "game/fragments/creature_book/CreatureBook.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/ModelLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class BookWiring : public ModeTest {
  protected:
    BookWiring() { mOverlays.Link(CREATURE_BOOK_NAME, gCreatureBookFragment.entry); }
    ~BookWiring() override {
        Book_ResetForTests();
        BookLib_ResetForTests();
        LabLib_ResetForTests();
        Menu_ResetForTests();
    }
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(BookWiring, TheFrontScreensBookChoiceRunsTheBookUntilBAtItsList) {
    mOverlays.Script("fragment10", {1});
    // The front screen chooses the book, then leaves the Lab.
    mOverlays.Script("fragment30", {1, 8});
    // B every fourth frame: the book's list leaves for the front screen once at rest.
    std::vector<PadFrame> frames;
    for (int i = 0; i < 200; ++i) {
        frames.push_back(Port1(i % 4 == 3 ? 0x4000 : 0));
    }
    ScriptedPads pads(frames);
    std::int32_t after = 0;
    // The model loader's thread runs from the boot on; the book's first model is asked of it.
    OnGameThread([&] {
        Pad_Init();
        ModelLoader_StartThread();
        GameState_Set(0);
        GameState_Set(GAME_STATE_LAB);
        GameMain_Step();
        after = GameState_Get();
        ModelLoader_StopThreadForTests();
    });
    EXPECT_EQ(after, GAME_STATE_HUB);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment10 -1", "fragment30 8", "fragment30 1"}));
    EXPECT_EQ(gBookRecord, nullptr) << "the record went with the visit";
    EXPECT_EQ(gLabNextScreen, BOOK_TO_LAB_FRONT);
    EXPECT_EQ(gLabModelLoader, nullptr);
    EXPECT_LT(pads.Reads(), frames.size()) << "the book ended on its own";
}

} // namespace
} // namespace KorvaneTest
