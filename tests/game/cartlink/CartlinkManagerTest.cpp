// The scan at game start, the removal and swap checks, the identity refresh, and the summary the
// scan leaves in the slot and the game's save.

#include "CartlinkFixture.h"

#include "game/core/Heap.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using KorvaneTest::CartlinkGameTest;
using KorvaneTest::HandheldGeneration;
using KorvaneTest::HandheldSave;

// These tests start from Scan and then look at gCartlinkSlots, the slots that the scan fills.
// Cartridges are swapped or changed through PokeRam and the pull fault, and the outcome is read
// from the slot, the save file and the recorded errors.
class CartlinkManager : public CartlinkGameTest {
  protected:
    // Returns a copy, because a later stamp overwrites the token in the slot and the tests compare
    // the one before with the one after.
    std::vector<std::uint8_t> Token(int port) const {
        return {gCartlinkSlots[port].token, gCartlinkSlots[port].token + 32};
    }
};

TEST_F(CartlinkManager, WithoutCartridgesTheScanFindsNothingAndPollsNothing) {
    // Starts with ports 0 and 2 in the poll mask, so that the 0 below has to come from the scan.
    Cartlink_SetPollMask(0x5);
    EXPECT_EQ(Scan(), 0u);
    EXPECT_EQ(Cartlink_GetPollMask(), 0);
    for (int port = 0; port < 4; ++port) {
        EXPECT_EQ(Cartlink_GetPortStatus(port), 1);
        EXPECT_EQ(Cartlink_GetLoadState(port), 1) << "reset";
    }
    EXPECT_TRUE(Fatals().empty());
}

TEST_F(CartlinkManager, TheScanStampsKnownCartridgesReadsTheirSummaryAndSwitchesThemOff) {
    HandheldSave save(HandheldGeneration::Second);
    // The trainer number is stored high byte first: 0x12 and 0x34 are read as 0x1234.
    save.Main(9) = 0x12;
    save.Main(10) = 0x34;
    // Sealing comes after the last change, since it brings the stored checksum in line with the
    // data.
    save.Seal();
    Plug(0, save);
    // A title that belongs to no known game: the accessory and the cartridge are seen, but port 2
    // stays out of the result, the poll mask and the game ids.
    Plug(2, "SYNTHETIC", std::vector<std::uint8_t>(0x8000, 0));
    EXPECT_EQ(Scan(), 1u);
    EXPECT_EQ(Cartlink_GetPollMask(), 1);
    EXPECT_EQ(Cartlink_GetGameId(0), 5);
    EXPECT_EQ(Cartlink_GetLoadState(0), 0);
    EXPECT_EQ(gCartlinkSlots[0].trainerId, 0x1234);
    EXPECT_STREQ(gCartlinkSlots[0].trainerName, "AB");
    const std::vector<std::uint8_t> file = SaveFile(0);
    // The token is checked in the file on disk, so the stamp must have been written out by the
    // time the scan returns.
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 32, gCartlinkSlots[0].token));
    EXPECT_EQ(Cartlink_IsPowered(0), 0);

    EXPECT_EQ(Cartlink_GetPortStatus(2), 0) << "an accessory with a cartridge";
    EXPECT_EQ(Cartlink_GetGameId(2), 0);
    EXPECT_EQ(Cartlink_GetLoadState(2), 2) << "present, never read";
    EXPECT_EQ(Cartlink_LoadMainData(2), 0);
    EXPECT_EQ(Cartlink_IsPowered(2), 0);
    EXPECT_TRUE(Fatals().empty());
}

TEST_F(CartlinkManager, CartridgesStampedInOneScanGetTokensOfTheirOwn) {
    // The two saves are alike, so the tokens alone can tell the cartridges apart.
    Plug(0, HandheldSave(HandheldGeneration::First));
    Plug(1, HandheldSave(HandheldGeneration::First));
    ASSERT_EQ(Scan(), 3u);
    EXPECT_NE(Token(0), Token(1));
}

TEST_F(CartlinkManager, ADroppedPortLoadsNothingWithoutTouchingTheAccessory) {
    Plug(0, HandheldSave(HandheldGeneration::First));
    ASSERT_EQ(Scan(), 1u);
    EXPECT_EQ(Cartlink_VerifyOrRemove(0), 1) << "still the same";
    EXPECT_EQ(Cartlink_GetPresentMask(), 1u);
    // The 32 bytes at address 0 are the token, so overwriting them makes the cartridge look like
    // another one while the rest of its save stays the same.
    PokeRam(0, 0, std::vector<std::uint8_t>(32, 0x77));
    EXPECT_EQ(Cartlink_VerifyOrRemove(0), 0) << "another token";
    EXPECT_EQ(Cartlink_GetPresentMask(), 0u);
    // Status 2 means that the accessory still answers but its cartridge was dropped; a failed
    // status call gives 1 instead, as the driver's polling test shows.
    EXPECT_EQ(Cartlink_GetPortStatus(0), 2);
    EXPECT_EQ(Cartlink_GetGameId(0), 0);
    // Cleared after the poke and the check, so that an empty list proves the load gave up before
    // asking the accessory anything.
    Faults().transfers[0].clear();
    EXPECT_EQ(Cartlink_LoadMainData(0), 0);
    EXPECT_TRUE(Faults().transfers[0].empty());
    EXPECT_TRUE(Fatals().empty());
}

TEST_F(CartlinkManager, ACartridgeChangedBehindTheGamesBackEndsInTheCartridgeError) {
    Plug(0, HandheldSave(HandheldGeneration::Quartzel));
    ASSERT_EQ(Scan(), 1u);
    PokeRam(0, 0, std::vector<std::uint8_t>(32, 0x77));
    // No VerifyOrRemove comes first, so the port still counts as present and the load itself meets
    // the foreign token. That raises the error with port 0 and code 1, where the checked removal
    // above stays silent.
    EXPECT_EQ(Cartlink_LoadMainData(0), 0);
    ASSERT_EQ(Fatals().size(), 1u);
    EXPECT_EQ(Fatals()[0], std::make_pair(0, 1));
}

TEST_F(CartlinkManager, TheSwapCheckTellsTheSameCartridgeFromAnother) {
    // One call of the check: whether the cartridge is in at that moment, whether its token is
    // replaced just before, and the answer expected.
    struct Step {
        bool in;
        bool otherToken;
        int result;
    };
    // A change counts only when two calls in a row see it. In, out, out gives 0, 0, 1; the first
    // call with the cartridge back still gives 1, and the second gives 2 for the same token or 3
    // for another.
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"the same one back", {{true, false, 0}, {false, false, 0}, {false, false, 1}, {true, false, 1}, {true, false, 2}}},
        {"another one", {{true, false, 0}, {false, false, 0}, {false, true, 1}, {true, false, 1}, {true, false, 3}}},
        {"never pulled", {{true, false, 0}, {true, false, 0}, {true, false, 0}}},
    };
    for (const auto& c : cases) {
        // Every case needs a fresh start, because the check keeps its progress between calls and
        // the case before may have left another token or a pulled cartridge.
        ResetPorts();
        Plug(0, HandheldSave(HandheldGeneration::Second));
        ASSERT_EQ(Scan(), 1u);
        std::vector<int> results;
        std::vector<int> expected;
        for (const Step& step : c.steps) {
            Faults().out[0] = !step.in;
            if (step.otherToken) {
                // The cartridge is put in for the poke and pulled again before the check runs, so
                // the game never sees it present in between.
                Faults().out[0] = false;
                PokeRam(0, 0, std::vector<std::uint8_t>(32, 0x77));
                Faults().out[0] = true;
            }
            results.push_back(Cartlink_StepCheckSame(0));
            expected.push_back(step.result);
        }
        // Whole sequences are compared, so a failure shows at which step the answers part.
        EXPECT_EQ(results, expected) << c.what;
        EXPECT_TRUE(Fatals().empty()) << c.what;
    }
}

TEST_F(CartlinkManager, TheIdentityRefreshStampsAnewAndTakesTheNewChecksum) {
    HandheldSave save(HandheldGeneration::Second);
    Plug(0, save);
    ASSERT_EQ(Scan(), 1u);
    // Taken before the refresh, which replaces the token in the slot.
    const std::vector<std::uint8_t> before = Token(0);
    Heap_Free(gCartlinkSlots[0].mainData);
    // The handheld's own change: accepted, since the refresh takes the checksum again.
    save.Main(300) ^= 0x33;
    save.Seal();
    // Only the main data from 0x2000 on is written. The token at address 0 stays as the scan
    // stamped it, so this is still the same cartridge with a newer save.
    PokeRam(0, 0x2000, {save.Bytes().begin() + 0x2000, save.Bytes().begin() + 0x2000 + save.MainSize()});
    EXPECT_EQ(Cartlink_StoreCartridgeIdentity(0), 0) << "bank 3 written";
    EXPECT_NE(Token(0), before);
    const std::vector<std::uint8_t> file = SaveFile(0);
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 32, gCartlinkSlots[0].token));
    EXPECT_EQ(Cartlink_GetLoadState(0), 0);
    // The slot must hold the checksum of the changed save, not the one from the scan; otherwise
    // the handheld's own progress would look like a foreign change.
    EXPECT_EQ(gCartlinkSlots[0].checksum, save.StoredChecksum());
    EXPECT_EQ(Cartlink_StoreCartridgeIdentity(1), 1) << "not known: the mask";
    EXPECT_TRUE(Fatals().empty());
}

// The content flags and the academy and unlock bits of the summary.
TEST_F(CartlinkManager, TheSummarySetsItsFlagsFromTheListsItLooksAt) {
    // Small made-up tables with one entry per list, so each case can hit or miss a place on
    // purpose.
    CartlinkDataTables tables{};
    tables.gen1PlaceCount = 1;
    tables.gen1Places[0] = 0x2A;
    tables.gen2PlaceCount = 1;
    tables.gen2Places[0][0] = 3;
    tables.gen2Places[0][1] = 4;
    tables.hasPlaceA = 1;
    tables.placeA[0] = 5;
    tables.placeA[1] = 6;
    tables.hasPlaceB = 1;
    tables.placeB[0] = 7;
    tables.placeB[1] = 8;
    // The expected flags are compared exactly, so anything the synthetic save sets by itself has
    // to go first.
    const auto none = [](HandheldSave& s) {
        // Empty lists and flags, so that only what a case sets shows.
        for (std::uint32_t at : {985u, 986u, 1143u, 1309u, 1640u}) {
            s.Main(at) = 0;
        }
        const auto clear = [&s](std::uint32_t first, std::uint32_t size) { std::fill(&s.Main(first), &s.Main(first + size), 0); };
        clear(73, 42);     // first generation's bag
        clear(614, 101);   // and PC items
        clear(1055, 200);  // the later generations' bag, key items and PC items
        clear(2149, 340);  // their parties
        clear(2476, 1);
        std::fill(&s.Main(1536), &s.Main(1536 + 40), 0);
        std::fill(&s.Main(1567), &s.Main(1567 + 40), 0);
        s.Main(138) = 0;
        std::fill(&s.Main(2115), &s.Main(2117), 0);
        std::fill(&s.Main(2152), &s.Main(2154), 0);
        // Filled with 0xFF, not 0: the mobile case below makes its change by writing 0 to 0x0BE5
        // and 1 to 0x0BE4.
        std::fill(&s.Ram(0x0BE0), &s.Ram(0x0C00), 0xFF);
    };
    // Each case gives a change to an emptied save, the expected flags in bits 8 to 23 and the
    // expected academy bits.
    const struct {
        const char* what;
        HandheldGeneration generation;
        std::function<void(HandheldSave&)> change;
        std::uint32_t flags;
        std::uint8_t academy;
    } cases[] = {
        {"first: nothing", HandheldGeneration::First, [](HandheldSave&) {}, 0, 0},
        {"first: place, facts",
         HandheldGeneration::First,
         [](HandheldSave& s) {
             // Matches the only first-generation place in the tables, 0x2A; the two facts after it
             // add a flag each.
             s.Main(138) = 0x2A;
             s.Main(1143) = 0x20;
             s.Main(1309) = 0x01;
         },
         1u << 8 | 1u << 9 | 1u << 10, 0},
        {"first: item 69 as the 20th bag entry",
         HandheldGeneration::First,
         [](HandheldSave& s) {
             s.Main(73) = 21;
             // The count is at 73 and each entry takes two bytes from 74 on, so the 20th begins at
             // 74 + 38 = 112.
             s.Main(74 + 2 * 19) = 69;
         },
         1u << 14, 0},
        {"first: item 69 as the 21st bag entry",
         HandheldGeneration::First,
         [](HandheldSave& s) {
             s.Main(73) = 21;
             // The entry at 114 is within the stored count of 21 but past the 20 that are looked
             // at, so the same item gives no flag.
             s.Main(74 + 2 * 20) = 69;
         },
         0, 0},
        {"second: place A", HandheldGeneration::Second,
         [](HandheldSave& s) {
             // The pair 5, 6 is place A and gives bit 16 alone, while place B in the next case
             // gives bit 8 besides its own bit 17.
             s.Main(2152) = 5;
             s.Main(2153) = 6;
         },
         1u << 16, 0},
        {"second: place B", HandheldGeneration::Second,
         [](HandheldSave& s) {
             s.Main(2152) = 7;
             s.Main(2153) = 8;
         },
         1u << 17 | 1u << 8, 0},
        {"second: a listed place, mobile bytes, event flags", HandheldGeneration::Second,
         [](HandheldSave& s) {
             // The pair 3, 4 is in the list of places but is neither A nor B, so it gives bit 8
             // without bits 16 and 17.
             s.Main(2152) = 3;
             s.Main(2153) = 4;
             s.Ram(0x0BE5) = 0;
             s.Ram(0x0BE4) = 1;
             s.Main(1575) = 0x10;
             s.Main(1570) = 0x80;
             s.Main(985) = 0x43;
         },
         1u << 8 | 1u << 12 | 1u << 13 | 1u << 11 | 1u << 20 | 1u << 9 | 1u << 21 | 1u << 19, 0},
        {"second: items seen", HandheldGeneration::Second,
         [](HandheldSave& s) {
             // The item lists need their counts set as well as the item numbers, because the
             // clearing above left every count at 0.
             s.Main(1097) = 1;
             s.Main(1098) = 54;
             s.Main(2186) = 1;
             s.Main(2195) = 187;
             s.Main(1150) = 1;
             s.Main(1151) = 189;
         },
         1u << 14, 0x03},
        {"third: key items and the unlock", HandheldGeneration::Quartzel,
         [](HandheldSave& s) {
             // Offset 1098 holds the count of the key items here, while the second-generation case
             // above has an item number there: the two layouts differ and cannot share offsets.
             s.Main(1098) = 2;
             s.Main(1099) = 116;
             s.Main(1100) = 70;
             s.Main(1640) = 1;
         },
         0, 0x1C},
    };
    for (const auto& c : cases) {
        ResetPorts();
        // Has to stand before the scan, since the scan is what builds the summary from these
        // tables.
        gCartlinkDataTables = &tables;
        // The academy bits live in the game's save, which ResetPorts does not touch, so bits from
        // the case before would otherwise remain.
        Save_SetAcademyState(0);
        HandheldSave save(c.generation);
        none(save);
        c.change(save);
        // Sealed after both the clearing and the change; with an old checksum the load state
        // checked below could not be relied on to be 0.
        save.Seal();
        Plug(0, save);
        ASSERT_EQ(Scan(), 1u) << c.what;
        ASSERT_EQ(Cartlink_GetLoadState(0), 0) << c.what;
        // The mask keeps bits 8 to 23, so the lowest and the highest byte of the flags are not
        // part of this comparison.
        EXPECT_EQ(gCartlinkSlots[0].flags & 0x00FFFF00u, c.flags) << c.what;
        EXPECT_EQ(Save_GetAcademyState(), c.academy) << c.what;
    }
}

TEST_F(CartlinkManager, TheThirdEditionUnlocksItsBitOnce) {
    Plug(0, HandheldSave(HandheldGeneration::Quartzel));
    std::uint8_t unlock[SAVE_UNLOCK_FLAGS_SIZE] = {};
    Save_GetUnlockFlags(unlock);
    // Checked before the scan, so that the bit found afterwards can only have come from it. It is
    // bit 0 of byte 3.
    ASSERT_EQ(unlock[3] & 1, 0);
    ASSERT_EQ(Scan(), 1u);
    Save_GetUnlockFlags(unlock);
    EXPECT_EQ(unlock[3] & 1, 1);
    // The refresh reads the cartridge again and must leave the bit set, not toggle or clear it.
    EXPECT_EQ(Cartlink_StoreCartridgeIdentity(0), 0);
    Save_GetUnlockFlags(unlock);
    EXPECT_EQ(unlock[3] & 1, 1);
}

} // namespace
