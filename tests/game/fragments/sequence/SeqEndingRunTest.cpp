// The parade run on the engine core over a script of the test's own in the overlay's segment
// image: the first cut's script ends it at once, after which only the closing frames follow.

#include "../../EngineFixture.h"
#include "../../PadFixtures.h"

#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/sequence/SeqEnding.h"
#include "game/fragments/sequence/Sequence.h"

#include "port/runtime/GameTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Console addresses as a script stores them. The function table below maps them to the real
// SeqEnding_Finish and SeqEnding_Empty.
constexpr std::uint32_t kFinish = 0x8290D72Cu;
constexpr std::uint32_t kEmpty = 0x8290DF64u;

class ParadeRun : public EngineTest {
  protected:
    ParadeRun() {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        Bytes image(0x17600, 0);
        // Stores a word in the console's big-endian order whatever the host's order is: kFinish
        // becomes the bytes 82 90 D7 2C.
        const auto put32 = [&](std::uint32_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) image[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
        };
        // Cut 0 runs script rows A 0 and B 0; A 0 finishes the parade.
        put32(SEQ_ENDING_SCRIPT_A, kFinish);
        // Starts at 1 because entry 0 of row A already holds the finish; row B has no such entry
        // and is filled from 0.
        for (int i = 1; i < 4; ++i) put32(SEQ_ENDING_SCRIPT_A + 4 * i, kEmpty);
        for (int i = 0; i < 4; ++i) put32(SEQ_ENDING_SCRIPT_B + 4 * i, kEmpty);
        mRom.Put(SEQ_ROM_START, image);
        mFunctions = {{kFinish, 0, reinterpret_cast<void*>(&SeqEnding_Finish)},
                      {kEmpty, 0, reinterpret_cast<void*>(&SeqEnding_Empty)}};
        mTables.segments = mSegments;
        mTables.segmentCount = 3;
        mTables.functions = mFunctions.data();
        mTables.functionCount = static_cast<std::uint32_t>(mFunctions.size());
        mTables.displayCommandType = -1;
    }
    // The installed tables point into this fixture's own arrays, so they are taken out before the
    // members are destroyed.
    ~ParadeRun() override {
        Pad_ResetForTests();
        Port_InstallGameTables(nullptr);
        Port::ResetSegmentImagesForTests();
        gSeqEnding = SeqEnding{};
    }

    ControllerServer mControllers;
    // Set while the fixture is built, so the variable is already in place when Pad_Init runs
    // inside the game.
    ScopedEnv mPads{"PORT_PADS", "2"};
    SegmentTableEntry mSegments[3] = {{"resident", 0x80000400, 0}, {"absolute", 0, 0}, {SEQ_NAME, SEQ_CONSOLE_BASE, SEQ_ROM_START}};
    std::vector<GameAddressEntry> mFunctions;
    GameTables mTables{};
};

TEST_F(ParadeRun, TheScriptsFinishEndsTheMainLoopBeforeTheSixteenClosingFrames) {
    // Buttons held all along change nothing.
    ScriptedPads pads(std::vector<PadFrame>(100, Port1(PAD_BUTTON_A | PAD_BUTTON_START)));
    // The tables have to be installed before Seq_Entry, since the script's addresses are resolved
    // through them. The hundred scripted pad frames outlast the 17 frames of the run, so the
    // buttons stay down to the end.
    RunGame([this] {
        Pad_Init();
        Port::ResetSegmentImagesForTests();
        Port_InstallGameTables(&mTables);
        Heap_PushTag(GAME_TAG('G', 'A', 'M', 'E'));
        // Measured after the tag is pushed and compared before it is popped, so a difference could
        // only come from what Seq_Entry left allocated.
        const std::int32_t before = Heap_GetFreeBytes();
        EXPECT_EQ(Seq_Entry(SEQ_MODE_ENDING, nullptr), 0u);
        EXPECT_EQ(Heap_GetFreeBytes(), before) << "the region is gone";
        Heap_PopTag(GAME_TAG('G', 'A', 'M', 'E'));
    });
    EXPECT_EQ(gSeqEnding.running, 0);
    EXPECT_EQ(gSeqEnding.frame, 1 + 16) << "one main frame, then the closing";
    const std::vector<std::string> events = Events();
    // rfind with position 0 can match only at the start of the string, so this counts the events
    // that begin with "list". The check below is a lower bound, which leaves room for lists beyond
    // one per frame.
    const auto lists = std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("list", 0) == 0; });
    EXPECT_GE(lists, 1 + 16);
}

} // namespace
} // namespace KorvaneTest
