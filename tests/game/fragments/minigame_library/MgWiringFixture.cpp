#include "MgWiringFixture.h"

#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"

#include <gtest/gtest.h>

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

} // namespace KorvaneTest
