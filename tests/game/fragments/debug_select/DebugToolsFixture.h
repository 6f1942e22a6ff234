#pragma once

// State 11 on the running engine core with the debug menu on: the debug tools' overlays at the
// ROM ranges and slots of the game's tool table (each a scripted test function until a test links
// the program's own entry), the host's three debug entries noted in the log, and a Cartlink of the
// test's own whose port 1 holds a cartridge while `present` says so.

#include "../../DebugToolOverlays.h"
#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/fragments/debug_select/DebugSelect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Kit {
class ConsoleVariable;
}

namespace KorvaneTest {

class DebugToolTest : public ModeTest {
  protected:
    DebugToolTest();
    ~DebugToolTest() override;

    // One turn of state 11 after the boot's pads, asset table and model-loader thread (stopped
    // again after); `before` runs on the game thread first. The state after the turn.
    std::int32_t RunState11(const std::function<void()>& before = {});

  public:
    // What the fakes reach: a line of the log, the cartridge's presence.
    void NoteCall(std::string line) { mOverlays.Note(std::move(line)); }
    static DebugToolTest* sCurrent;
    std::uint32_t mPresent = 0;

  private:
    std::shared_ptr<Kit::ConsoleVariable> mVariables;
};

// A tool reached from the debug select on two scripted controllers: the select's entry and the
// tool's own linked.
class DebugToolRun : public DebugToolTest {
  protected:
    DebugToolRun(const char* tool, FragmentEntryFunction entry) {
        mOverlays.Link(DEBUG_SELECT_NAME, gDebugSelectFragment.entry);
        mOverlays.Link(tool, entry);
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

} // namespace KorvaneTest
