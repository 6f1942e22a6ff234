/*
 * Pins down the flash layout, the blank contents of the records, the footer rules and the image
 * built from them. Records are looked up by path and compared with offsets and bytes written out
 * here, so the expected values do not come from the code under test. Expected blanks are sealed by
 * the test helper, which checks the library's checksum against a second one. The last test relies
 * on the earlier ones: it compares a new image with BlankRecord and the layout table, whose own
 * values are checked before it.
 */
#include "port/save_codec/FlashLayout.h"

#include "CodecResults.h"
#include "port/save_codec/FlashDocument.h"

#include "support/FlashImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using velodra_save::FlashLayout;
using velodra_save::FlashRecord;

// Where the game keeps its records (primary copies; the mirror is 0x10000 further on).
TEST(FlashLayout, PlacesTheGameRecordsInImageOrder) {
    struct Place {
        json path;
        std::size_t at;
        std::size_t size;
    };
    // Repeated records are mostly given by their first and last, which fixes the stride between
    // them: box 13 lies at 0x8000 + 12 * 1240 = 0x0BA20. Team groups take 10 * 384 = 0xF00 bytes,
    // so four of them end at 0x3C00, yet group 4 starts at 0x4000, in the next bank.
    const std::vector<Place> places = {
        {{"teams", 0, 0}, 0x00000, 384},   {{"teams", 3, 9}, 0x02D00 + 9 * 384, 384},
        {{"teams", 4, 0}, 0x04000, 384},   {{"teams", 5, 9}, 0x04F00 + 9 * 384, 384},
        {{"boxes", 0}, 0x05E00, 1240},     {{"mail"}, 0x062D8, 2358},
        {{"mail_slots"}, 0x06C0E, 1418},   {{"boxes", 1}, 0x08000, 1240},
        {{"boxes", 13}, 0x0BA20, 1240},    {{"continue"}, 0x0C000, 416},
        {{"progress"}, 0x0C1A0, 96},       {{"item_boxes", 0}, 0x0C200, 524},
        {{"item_boxes", 1}, 0x0C40C, 524}, {{"academy"}, 0x0C618, 84},
        {{"rules"}, 0x0C66C, 592},         {{"matches"}, 0x0C8BC, 6928},
        {{"match"}, 0x0E3CC, 1168},        {{"named_teams"}, 0x0E85C, 3024},
        {{"gift_list_a"}, 0x0F42C, 1008},  {{"gift_list_b"}, 0x0F81C, 1608},
        {{"gift_flags"}, 0x0FE64, 80},
    };
    for (const Place& place : places) {
        const FlashRecord& record = velodra_save::FindFlashRecord(place.path);
        EXPECT_EQ(record.PrimaryAt(), place.at) << place.path;
        EXPECT_EQ(record.BackupAt(), place.at + 0x10000) << place.path;
        EXPECT_EQ(velodra_save::FlashRecordSize(record), place.size) << place.path;
    }

    // Every bank filled from 0 without gaps up to its tail, records in image order.
    ASSERT_EQ(FlashLayout().size(), velodra_save::kFlashRecordCount);
    // Holds the next free offset of each bank. A record must start exactly there and then moves it
    // on by its size, so both a gap and an overlap fail.
    std::vector<std::size_t> end(velodra_save::kFlashBankCount, 0);
    std::size_t last = 0;
    for (const FlashRecord& record : FlashLayout()) {
        EXPECT_GE(record.PrimaryAt(), last) << record.path;
        EXPECT_EQ(record.offset, end[record.bank]) << record.path;
        end[record.bank] = record.offset + record.type->size;
        last = record.PrimaryAt();
    }
    for (std::size_t bank = 0; bank < end.size(); ++bank) {
        // After the last record the running end must meet the start of the bank's tail, or the
        // tail would cover record bytes or leave some unclaimed.
        EXPECT_EQ(end[bank], velodra_save::kFlashTailStart[bank]) << "bank " << bank;
    }
    // Team slots come first, ten to a group, so a slot's index is 10 * group + slot; here that is
    // 59.
    EXPECT_EQ(FlashLayout()[10 * 5 + 9].path, json::array({"teams", 5, 9}));

    const std::vector<std::pair<json, std::string>> texts = {
        {{"teams", 5, 9}, "teams/5/9"}, {{"item_boxes", 1}, "item_boxes/1"}, {{"progress"}, "progress"}};
    for (const auto& [path, text] : texts) {
        EXPECT_EQ(velodra_save::FlashRecordPath(velodra_save::FindFlashRecord(path)), text);
    }
}

// The game's empty state of each kind: the bytes that are not zero, then its sealed footer.
TEST(FlashLayout, BlankRecordsAreTheGamesEmptyStatesSealed) {
    // Lists offset and value of the bytes that are not zero, leaving out the footer, which is
    // computed when the expected copy is built.
    struct Blank {
        json path;
        std::vector<std::pair<std::size_t, std::uint8_t>> set;
    };
    // The marks repeat once per team at a stride of 376 bytes, from offset 4 to 4 + 376 * 7 =
    // 2636. The two gift lists below follow the same scheme with their own strides.
    std::vector<std::pair<std::size_t, std::uint8_t>> namedTeams = {{0, 1}};
    for (std::size_t k = 0; k < 8; ++k) {
        namedTeams.push_back({4 + 376 * k, 0x50});
    }
    std::vector<std::pair<std::size_t, std::uint8_t>> giftsA = {{0, 1}};
    for (std::size_t k = 0; k < 50; ++k) {
        giftsA.push_back({10 + 20 * k, 0x50});
    }
    std::vector<std::pair<std::size_t, std::uint8_t>> giftsB = {{0, 1}};
    for (std::size_t k = 0; k < 100; ++k) {
        giftsB.push_back({6 + 16 * k, 0x50});
    }
    const std::vector<Blank> blanks = {
        {{"teams", 0, 0}, {{4, 0x50}}},
        {{"boxes", 0}, {{0, 1}, {4, 0x50}, {16, 0x50}}},
        {{"item_boxes", 0}, {{4, 0x50}}},
        {{"academy"}, {{0, 1}, {72, 25}, {73, 15}, {74, 5}}},
        {{"progress"}, {{0, 1}, {5, 1}, {14, 0x80}, {15, 0x1F}}},
        {{"continue"}, {{0, 1}, {2, 0xFF}, {3, 0xFF}}},
        {{"mail"}, {{0, 1}}},
        {{"mail_slots"}, {{0, 1}}},
        {{"rules"}, {{0, 1}}},
        {{"matches"}, {{0, 1}}},
        {{"match"}, {{0, 1}}},
        {{"named_teams"}, namedTeams},
        {{"gift_list_a"}, giftsA},
        {{"gift_list_b"}, giftsB},
        {{"gift_flags"}, {{0, 1}}},
    };
    for (const Blank& blank : blanks) {
        const FlashRecord& record = velodra_save::FindFlashRecord(blank.path);
        const std::size_t size = record.type->size;
        Bytes expected(size, 0);
        for (const auto& [at, value] : blank.set) {
            expected[at] = value;
        }
        // Must come after the body bytes are set, because the checksum covers them.
        KorvaneTest::SealFlashCopy(expected.data(), size);
        EXPECT_EQ(velodra_save::BlankRecord(*record.type), expected) << blank.path;
    }
    // The game's own example: a cleared team slot sums to 0x0179.
    const Bytes team = velodra_save::BlankRecord(*FlashLayout()[0].type);
    // The body adds 0x50 and the magic 0x33 + 0x50 + 0x30 + 0x76, together 0x0179. The checksum is
    // stored low byte first, hence 79 01 at the end.
    EXPECT_EQ(SaveCodecTest::HexOf(Bytes(team.end() - 6, team.end())), "33503076"
                                                                       "7901");
}

TEST(FlashLayout, FooterStates) {
    // A 16-byte copy: ten body bytes, then the footer.
    const auto copy = [](const char* magic, int checksum) {
        Bytes bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xF0};
        bytes.insert(bytes.end(), magic, magic + 4);
        // The checksum goes in low byte first and is cut to 16 bits by the two casts.
        bytes.push_back(static_cast<std::uint8_t>(checksum));
        bytes.push_back(static_cast<std::uint8_t>(checksum >> 8));
        return bytes;
    };
    // Body and magic are summed, but not the checksum itself: 285 + 297 = 582, or 0x0246. The
    // variants below then store 0x0247, 0x02B9 and, with the bytes swapped, 0x4602.
    const int sum = 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 0xF0 + '3' + 'P' + '0' + 'v';
    // A copy that was set aside stores its sum with the low byte inverted: 285 + 352 = 637 is
    // 0x027D, kept as 0x0282. The plain sum under this magic is therefore invalid, just as the
    // inverted one is under the sealed magic.
    const int voidSum = 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 0xF0 + 4 * 'X';
    struct Case {
        std::string name;
        Bytes bytes;
        std::string state;
    };
    // The case with another magic carries a correct sum, so it fails by its magic alone. The
    // five-byte case has no room for a footer and must be reported as invalid without reading past
    // its end.
    const std::vector<Case> cases = {
        {"sealed", copy("3P0v", sum), "valid"},
        {"sealed, sum one off", copy("3P0v", sum + 1), "invalid"},
        {"sealed, sum XOR 0x00FF", copy("3P0v", sum ^ 0xFF), "invalid"},
        {"sealed, sum high byte first", copy("3P0v", (sum & 0xFF) << 8 | sum >> 8), "invalid"},
        {"set aside", copy("XXXX", voidSum ^ 0xFF), "pending"},
        {"set aside with the plain sum", copy("XXXX", voidSum), "invalid"},
        {"another magic", copy("ZANT", 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 0xF0 + 'Z' + 'A' + 'N' + 'T'),
         "invalid"},
        {"erased", Bytes(16, 0xFF), "invalid"},
        {"shorter than a footer", Bytes(5, 0), "invalid"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velodra_save::FooterState(c.bytes), c.state) << c.name;
    }
    // The sum wraps at 16 bits.
    Bytes large(1240, 0xFF);
    // Six of the 1240 bytes are footer, so the body alone adds up to 1234 * 255 = 314670, far
    // beyond 65535. Sealing and checking must drop the same high bits to agree.
    KorvaneTest::SealFlashCopy(large.data(), large.size());
    EXPECT_EQ(velodra_save::FooterState(large), "valid");
}

TEST(FlashLayout, NewImageHoldsBlankRecordsInBothHalves) {
    const Bytes image = velodra_save::NewFlashImage();
    ASSERT_EQ(image.size(), velodra_save::kFlashImageSize);
    for (const FlashRecord& record : FlashLayout()) {
        const Bytes blank = velodra_save::BlankRecord(*record.type);
        EXPECT_TRUE(std::equal(blank.begin(), blank.end(), image.begin() + record.PrimaryAt()))
            << record.path;
        EXPECT_TRUE(std::equal(blank.begin(), blank.end(), image.begin() + record.BackupAt())) << record.path;
    }
    // The backup half repeats the bank structure, so the same tail offsets apply once the half's
    // start is added.
    for (std::size_t half : {std::size_t{0}, velodra_save::kFlashBackupOffset}) {
        for (std::size_t bank = 0; bank < velodra_save::kFlashBankCount; ++bank) {
            // The tail runs from the end of the bank's last record to the start of the next bank.
            // It holds no record and keeps 0xFF, the value of erased flash.
            const auto from = image.begin() + half + bank * velodra_save::kFlashBankSize +
                              velodra_save::kFlashTailStart[bank];
            const auto to = image.begin() + half + (bank + 1) * velodra_save::kFlashBankSize;
            EXPECT_TRUE(std::all_of(from, to, [](std::uint8_t b) { return b == 0xFF; })) << "bank " << bank;
        }
    }
}

} // namespace
