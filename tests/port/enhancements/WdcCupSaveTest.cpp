// The castle cleared in cup format on the running engine core, with a save of the test's own: no
// screen keeps the save in memory when the castle marks it, so it reads the save itself, or tells
// the player it could not.

#include "port/enhancements/WdcCastle.h"

#include "../../game/ModeFixture.h"

#include "game/core/Heap.h"
#include "game/fragments/warden_castle/Castle.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"
#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace KorvaneTest {
namespace {

class WdcCupSave : public ModeTest {
  protected:
    WdcCupSave() {
        Port::ResetEnhancementSettingsForTests();
        CVarBridgeSetConsoleVariable(std::make_shared<Kit::ConsoleVariable>(nullptr));
    }
    ~WdcCupSave() override {
        CVarBridgeSetConsoleVariable(nullptr);
        Port::ResetEnhancementSettingsForTests();
    }

    ScopedEnv mContinues{"PORT_WDC_CONTINUES", "2"};
};

// The mark reaches the save whatever the heap holds before it, and with too little room for the save
// the player is told.
TEST_F(WdcCupSave, TheCastleClearedIsInTheSaveOrThePlayerIsTold) {
    for (const std::int32_t room : {-1, 0x4000}) {
        SCOPED_TRACE(room);
        Port::ResetSaveFileWriterForTests();
        std::uint16_t word = 0;
        std::string said;
        OnGameThread([&] {
            Heap_PushTag(GAME_TAG('C', 'L', 'E', 'R'));
            ASSERT_EQ(Save_EnsureBankLoaded(SAVE_BANK_OPTIONS), 1);
            Save_ResetRecord(SAVE_KIND_PROGRESS, 0);
            Save_WriteAllBanks();
            Heap_PopTag(GAME_TAG('C', 'L', 'E', 'R'));
            void* filler = LeaveRoom(room);
            testing::internal::CaptureStderr();
            Enh_MarkWdcExtraTrainerSeen(0);
            said = testing::internal::GetCapturedStderr();
            Heap_Free(filler);
            Heap_PushTag(GAME_TAG('R', 'E', 'A', 'D'));
            Save_EnsureBankLoaded(SAVE_BANK_OPTIONS);
            std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
            Save_GetPlayerEntry(entry, 0);
            std::memcpy(&word, entry + CASTLE_PROGRESS_AREA3, sizeof word);
            Heap_PopTag(GAME_TAG('R', 'E', 'A', 'D'));
        });
        const std::string failure = Port::TakeSaveFailure();
        if (room < 0) {
            EXPECT_EQ(word & 0x100, 0x100) << said;
            EXPECT_EQ(failure, "");
        } else {
            EXPECT_EQ(word & 0x100, 0) << said;
            EXPECT_EQ(failure,
                      "The castle cleared was not recorded in the game's save: the game's memory had "
                      "no room left to read the save.");
        }
    }
}

} // namespace
} // namespace KorvaneTest
