#pragma once

// A mini-game reached by the mode's dispatcher on the running engine core, every other overlay a
// scripted test function: the game's registry entry linked under its overlay name, true sine and
// arctangent tables, served controllers (two ports), the session cleared, and a dispatch whose heap
// must end as it began.

#include "../../GameFixtures.h"
#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "port/runtime/GameTables.h"

#include <cstdint>
#include <vector>

namespace KorvaneTest {

class MgWiringTest : public ModeTest {
  protected:
    MgWiringTest(const char* overlay, FragmentEntryFunction entry);
    ~MgWiringTest() override;

    // The dispatcher's run from the start given; the heap's free bytes are the same after it.
    void Dispatch(std::int32_t start, int maxRetraces = 2000);
    // The front end chooses the game for four computer players once (a series in kind 1), then
    // leaves the mode.
    void ChooseGameOfComputers(std::int32_t game, std::uint8_t kind, std::uint8_t level);

    SyntheticSineTable mSines;
    SyntheticAtanTable mAtans;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
    std::int32_t mHeapChange = -1;
    // The front end's runs so far.
    int mChosen = 0;
};

// A game's own table of its geo lists' callbacks: bound by the game's routine from the console
// addresses given (its data) and installed as the code-address table with the overlay in its
// slot, each address reaches its callback and an address between them none; everything is put
// back afterwards.
struct MgCallbackTable {
    void (*bind)(void);
    CodeAddressEntry* table;
    std::uint32_t* romStart;
    std::uint32_t* addresses;
    std::int32_t count;
};
void ExpectCallbacksReached(const MgCallbackTable& game, std::uint32_t slot, std::uint32_t romStart,
                            const std::vector<std::uint32_t>& addresses, const std::vector<GameFunction>& callbacks,
                            std::uint32_t between);

} // namespace KorvaneTest
