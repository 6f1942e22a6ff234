// '#NN' placeholders filled from the current set's arguments, the buffer's length, and the
// argument setters.

#include "game/graphics/AssetSet.h"
#include "game/graphics/Messages.h"
#include "../GameFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Gives a test a heap, a current asset set without archives and a plain number format. The heap is
// a member and so exists before the constructor body creates the set.
class MessageExpansion : public ::testing::Test {
  protected:
    MessageExpansion() {
        std::strcpy(gMessageNumberFormat, "%d");
        mSet = Assets_Init(0);
    }
    // The format is a global shared with other tests, so it is emptied here, and the set is
    // dropped while mHeap still stands.
    ~MessageExpansion() override {
        std::memset(gMessageNumberFormat, 0, sizeof gMessageNumberFormat);
        Assets_ResetForTests();
    }

    // The buffer is filled with '?' first and measured with strnlen, so a missing terminator shows
    // as trailing '?' and does not read past the end. length may be at most 64.
    std::string Expand(const char* text, int length = 64) {
        char buffer[64];
        std::memset(buffer, '?', sizeof buffer);
        Message_ExpandPlaceholders(buffer, length, text);
        return std::string(buffer, strnlen(buffer, sizeof buffer));
    }

    KorvaneTest::TestHeap mHeap;
    AssetSet* mSet = nullptr;
};

// The slot is 10 times the first character's distance from '0' plus the second's. "#<7" gives 10 *
// 12 + 7 = 127, and "#/3" gives -10 + 3 = -7, which expands to nothing but still uses up its three
// characters.
TEST_F(MessageExpansion, PlaceholdersTakeThreeCharactersAndShowTheirSlot) {
    ASSERT_NE(mSet, nullptr);
    mSet->arguments[3].number = 7;
    mSet->arguments[9].number = 1234;
    mSet->arguments[12].text = "AB";
    mSet->arguments[127].text = "last";
    struct Case {
        const char* text;
        const char* expanded;
    };
    const Case cases[] = {
        {"#03 of #12", "7 of AB"},
        {"#09#<7", "1234last"}, // '<' is '0' + 12: slot 127
        {"#00x#99y", "xy"},
        {"#13.", "."},        // a text slot without a text
        {"a#1", "a"},         // the text ends inside the placeholder
        {"#0", ""},
        {"#/3z", "z"},        // any characters: 10 * ('/' - '0') + 3 is no slot
        {"#128", "AB8"},      // slot 12, then the 8
        {"100%", "100%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Expand(c.text), c.expanded) << c.text;
    }
}

// The length includes the terminator: 4 leaves three characters, 1 leaves an empty string, and 0
// leaves the buffer untouched.
TEST_F(MessageExpansion, TheBufferKeepsItsLastByteForTheTerminator) {
    mSet->arguments[12].text = "ABCDEF";
    EXPECT_EQ(Expand("#12", 4), "ABC");
    EXPECT_EQ(Expand("xyzw", 4), "xyz");
    EXPECT_EQ(Expand("xyzw", 1), "");
    char untouched = '?';
    Message_ExpandPlaceholders(&untouched, 0, "xyz");
    EXPECT_EQ(untouched, '?');
}

// The format ends up steering how an argument is read, so one that does not take exactly one int
// makes the number vanish from the text.
TEST_F(MessageExpansion, NumbersNeedAFormatThatTakesOneInteger) {
    mSet->arguments[3].number = 7;
    for (const char* format : {"%s", "%d%d", "%n", "%ld", ""}) {
        std::strcpy(gMessageNumberFormat, format);
        EXPECT_EQ(Expand("[#03]"), "[]") << format;
    }
    std::strcpy(gMessageNumberFormat, "%03d");
    EXPECT_EQ(Expand("[#03]"), "[007]");
    // Fills the whole array, leaving no zero byte to end the string.
    std::memset(gMessageNumberFormat, 'd', sizeof gMessageNumberFormat);
    EXPECT_EQ(Expand("[#03]"), "[]") << "not terminated";
}

TEST_F(MessageExpansion, WithoutASetEveryPlaceholderIsEmpty) {
    // Stored before the set is forgotten, so an empty result shows that the old set is no longer
    // consulted.
    mSet->arguments[12].text = "AB";
    Assets_Forget();
    EXPECT_EQ(Expand("x#12y#03z"), "xyz");
}

TEST_F(MessageExpansion, TheSettersCheckTheirSlotsAndValues) {
    EXPECT_EQ(Message_SetArgString(12, "AB"), 1);
    EXPECT_EQ(Message_SetArgString(127, "AB"), 1);
    EXPECT_EQ(mSet->arguments[12].text, std::string("AB"));
    for (int slot : {0, 9, 128, -1}) {
        EXPECT_EQ(Message_SetArgString(slot, "AB"), 0) << slot;
    }
    EXPECT_EQ(Message_SetArgNumber(3, 7), 0) << "a set without messages";
    // A zeroed archive is enough, since the pointer being set is what makes the setter accept
    // numbers.
    alignas(AssetArchive) std::uint8_t messages[sizeof(AssetArchive)] = {};
    mSet->archives[ASSET_ARCHIVE_MESSAGES] = reinterpret_cast<AssetArchive*>(messages);
    EXPECT_EQ(Message_SetArgNumber(3, 7), 1);
    EXPECT_EQ(mSet->arguments[3].number, 7u);
    EXPECT_EQ(Message_SetArgNumber(0, 7), 0);
    EXPECT_EQ(Message_SetArgNumber(10, 7), 0);
    // A negative value is refused and leaves the 7 stored earlier in place.
    EXPECT_EQ(Message_SetArgNumber(3, -1), 0);
    EXPECT_EQ(mSet->arguments[3].number, 7u);
    // The archive is a local array, so the set must let go of it before being forgotten.
    mSet->archives[ASSET_ARCHIVE_MESSAGES] = nullptr;
    Assets_Forget();
    EXPECT_EQ(Message_SetArgString(12, "AB"), 0);
}

} // namespace
