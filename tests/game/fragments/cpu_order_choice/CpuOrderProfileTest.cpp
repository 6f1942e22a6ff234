/*
 * Runs CpuOrder_Choose against a profile record placed in the test ROM, and checks that a numbered
 * profile is read once from its table entry while CPU_PROFILE_KEEP works from the copy in the
 * side.
 */
#include "../../LoaderFixture.h"

#include "game/core/BattleRules.h"
#include "game/fragments/cpu_order_choice/CpuOrderChoice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using KorvaneTest::Bytes;
using KorvaneTest::LoaderTest;
using KorvaneTest::RomRead;

class CpuOrderProfileTest : public LoaderTest {
  protected:
    CpuOrderProfileTest() : mSetup(std::make_unique<BattleSetup>()) {
        std::memset(mSetup.get(), 0, sizeof(BattleSetup));
        BattleSide& s = mSetup->sides[0];
        s.rosterCount = 2;
        s.memberCount = 2;
        s.roster[0].species = 1;
        s.roster[1].species = 2;
    }
    std::unique_ptr<BattleSetup> mSetup;
};

TEST_F(CpuOrderProfileTest, ReadsTheNumberedProfileAndSwapsItsFlagWord) {
    // Profile 2: random values, lead kept; byte 8 marks the record.
    Bytes record(CPU_PROFILE_SIZE, 0);
    record[2] = 0x01; // bit 8, most significant byte first
    record[3] = 0x08; // bit 3
    record[8] = 0x5A;
    record[67] = 0xC3;
    // Profile numbers start at 1, so profile 2 lies one record past the start of the table.
    mRom.Put(CPU_PROFILE_TABLE_ROM + CPU_PROFILE_SIZE, record);
    mSetup->sides[0].computer = 2;
    RunOnGameThread([&] {
        CpuOrder_Seed(mSetup.get(), nullptr);
        // Throws away the reads recorded so far, so the list below holds only those of the choice.
        TakeRomReads();
        CpuOrder_Choose(0);
        EXPECT_EQ(TakeRomReads(), (std::vector<RomRead>{{CPU_PROFILE_TABLE_ROM + CPU_PROFILE_SIZE, CPU_PROFILE_SIZE}}));
        // Profile 255 keeps the side's copy and reads nothing.
        mSetup->sides[0].computer = CPU_PROFILE_KEEP;
        CpuOrder_Choose(0);
        EXPECT_TRUE(TakeRomReads().empty());
    });
    CpuProfile held;
    // Copied after both choices, so it also shows that the second one left the side's profile as
    // the first had stored it.
    std::memcpy(&held, mSetup->sides[0].profile, sizeof held);
    EXPECT_EQ(held.flags, CPU_FLAG_KEEP_LEAD | CPU_FLAG_RANDOM_VALUES);
    // The flag word takes up the first four bytes, so record byte 8 is bytes[4].
    EXPECT_EQ(held.bytes[8 - 4], 0x5A);
    EXPECT_EQ(held.bytes[67 - 4], 0xC3);
    EXPECT_EQ(CpuOrder_WorkingProfile()->flags, held.flags);
    EXPECT_EQ(mSetup->sides[0].roster[0].species, 1);
}

} // namespace
