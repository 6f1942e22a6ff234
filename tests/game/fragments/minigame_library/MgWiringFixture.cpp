#include "MgWiringFixture.h"

#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace KorvaneTest {

MgWiringTest::MgWiringTest(const char* overlay, FragmentEntryFunction entry) {
    std::memset(&gMgSession, 0, sizeof gMgSession);
    mOverlays.Link(overlay, entry);
}

MgWiringTest::~MgWiringTest() {
    MgSession_SetDemoIndex(0);
    Pad_ResetForTests();
}

void MgWiringTest::Dispatch(std::int32_t start, int maxRetraces) {
    OnGameThread(
        [this, start] {
            Pad_Init();
            const std::int32_t before = Heap_GetFreeBytes();
            MgSession_Dispatch(start);
            mHeapChange = Heap_GetFreeBytes() - before;
        },
        maxRetraces);
    EXPECT_EQ(mHeapChange, 0);
}

void MgWiringTest::ChooseGameOfComputers(std::int32_t game, std::uint8_t kind, std::uint8_t level) {
    mOverlays.OnRun("fragment63", [this, game, kind, level](std::uint32_t, void* pointer) -> std::uint32_t {
        auto* session = static_cast<MgSession*>(pointer);
        if (mChosen++ != 0) {
            return MG_NUMBER_END;
        }
        session->kind = kind;
        session->humans = 0;
        session->level = level;
        session->seriesMode = kind == 1 ? 2 : 0;
        return static_cast<std::uint32_t>(game);
    });
}

void ExpectCallbacksReached(const MgCallbackTable& game, std::uint32_t slot, std::uint32_t romStart,
                            const std::vector<std::uint32_t>& addresses, const std::vector<GameFunction>& callbacks,
                            std::uint32_t between) {
    ASSERT_EQ(addresses.size(), static_cast<std::size_t>(game.count));
    ASSERT_EQ(callbacks.size(), addresses.size());
    *game.romStart = romStart;
    std::copy(addresses.begin(), addresses.end(), game.addresses);
    game.bind();
    GameTables tables{};
    tables.codeAddresses = game.table;
    tables.codeAddressCount = static_cast<std::uint32_t>(game.count);
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    Port_FragmentAssignSlot(slot, romStart);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        EXPECT_EQ(Port_CodeAddressToHost(addresses[i]), reinterpret_cast<std::uintptr_t>(callbacks[i])) << i;
    }
    EXPECT_EQ(Port_CodeAddressToHost(between), 0u) << "no callback there";
    Port_InstallGameTables(nullptr);
    *game.romStart = 0;
    std::fill(game.addresses, game.addresses + game.count, 0u);
}

} // namespace KorvaneTest
