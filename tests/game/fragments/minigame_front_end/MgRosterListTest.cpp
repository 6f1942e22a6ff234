// The developers' roster listing: the short names (four characters, a two-byte one counting as one),
// nothing drawn while hidden, and formats of the data that would convert something else shown as
// plain text; Start on the debug controller shows it.

#include "../minigame_library/MgScreenFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/minigame_front_end/MgSelect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

TEST(MgRosterShortName, FourCharactersATwoByteOneCountingAsOne) {
    struct Case {
        std::vector<std::uint8_t> nickname;
        std::string shown;
    };
    const Case cases[] = {
        {{'P', 'I', 'K', 'A', 'C', 'H'}, "PIKA"},
        {{0xA4, 0xD4, 0xA4, 0xAB, 0xA4, 0xC1}, "\xA4\xD4\xA4\xAB\xA4\xC1"},
        {{'A', 0xA4, 0xD4, 'B', 'C', 'D'}, "A\xA4\xD4" "BC"},
        {{'A', 'B', 0}, "AB"},
        // A lead byte the twelve bytes cut short, or followed by the end, ends the name.
        {{'A', 'B', 'C', 0xA4, 0}, "ABC"},
        {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 0xA4}, "ABCD"},
        {{'A', 'B', 'C', 0, 0, 0, 0, 0, 0, 0, 0, 0xA4}, "ABC"},
    };
    for (const Case& c : cases) {
        std::uint8_t field[12] = {};
        std::memcpy(field, c.nickname.data(), c.nickname.size());
        char out[9];
        MgSelect_ShortName(out, field, sizeof field);
        EXPECT_EQ(std::string(out), c.shown);
    }
    char out[9];
    const std::uint8_t cut[3] = {'A', 'B', 0xA4};
    MgSelect_ShortName(out, cut, sizeof cut);
    EXPECT_STREQ(out, "AB") << "a character the field cuts";
}

class MgRosterListTest : public MgScreenTest {
  protected:
    MgRosterListTest() {
        EXPECT_TRUE(InstallTestFont(mFont, 1));
        mListing.session = mSession.get();
        for (int k = 0; k < MG_ROSTER_ENTRIES; ++k) {
            MgRosterEntry& e = mSession->players[0].roster[k];
            e.slot = static_cast<std::uint8_t>(k % 2);
            std::memcpy(e.mon.nickname, "WIWIWIWIWIWI", 12);
            e.mon.friendship = static_cast<std::uint8_t>(k);
        }
    }
    ~MgRosterListTest() override {
        std::memset(gMgRosterTitleA, 0, sizeof gMgRosterTitleA);
        std::memset(gMgRosterHeaderText, 0, sizeof gMgRosterHeaderText);
        std::memset(gMgRosterNameFormat, 0, sizeof gMgRosterNameFormat);
        std::memset(gMgRosterNoNumber, 0, sizeof gMgRosterNoNumber);
        std::memset(gMgRosterNumberFormat, 0, sizeof gMgRosterNumberFormat);
        gPadStates[2] = PadState{};
    }

    TestFont mFont;
    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
    MgRosterListing mListing{};
};

TEST_F(MgRosterListTest, HiddenItDrawsNothingAndStartShowsIt) {
    Mark();
    MgSelect_DrawRosterList(&mListing);
    EXPECT_TRUE(Written().empty());
    gPadStates[2].pressed = 0x1000;
    MgSelect_ToggleOnStart(&mListing);
    EXPECT_EQ(mListing.flags & MG_ROSTER_LISTING_SHOWN, MG_ROSTER_LISTING_SHOWN);
    mListing.flags |= MG_ROSTER_LISTING_MARK;
    MgSelect_SetValueClearMark(&mListing, 12);
    EXPECT_EQ(mListing.value, 12);
    EXPECT_EQ(mListing.flags, MG_ROSTER_LISTING_SHOWN);
}

// Formats whose conversions are not the one value the listing hands them are drawn as text, so a
// field of the data never reads arguments that are not there; the texts fill their whole fields.
TEST_F(MgRosterListTest, FormatsOfTheDataConvertOnlyWhatTheyAreGiven) {
    std::memcpy(gMgRosterTitleA, "WWWWWWWWWWWWWWWWWWWWWWWWWWWW", sizeof gMgRosterTitleA);
    std::memcpy(gMgRosterNameFormat, "%s%s", 4);
    std::memcpy(gMgRosterNumberFormat, "%n", 3);
    std::memcpy(gMgRosterHeaderText, "%s%s%s%s", 8);
    std::memcpy(gMgRosterNoNumber, "--", 3);
    mListing.flags = MG_ROSTER_LISTING_SHOWN;
    Mark();
    MgSelect_DrawRosterList(&mListing);
    EXPECT_FALSE(Written().empty());
    std::memcpy(gMgRosterNameFormat, "%4s", 4);
    std::memcpy(gMgRosterNumberFormat, "%3d", 4);
    Mark();
    MgSelect_DrawRosterList(&mListing);
    EXPECT_FALSE(Written().empty());
}

} // namespace
} // namespace KorvaneTest
