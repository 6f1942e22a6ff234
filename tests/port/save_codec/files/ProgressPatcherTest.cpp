/*
 * Checks how the launcher patches the progress record of a 128 KiB flash save: Load takes the
 * image, GetProgress and SetProgress read and change values in memory, and Save writes the image
 * out. The helpers build images and sealed 96-byte records by hand and cut them out again, so
 * expected bytes are compared without asking the patcher. The fixture gives a test its own folder
 * and resets the save writer around it. The last test sets the patcher against the codec, which
 * decodes and encodes the same record.
 */
#include "port/save_codec/ProgressPatcher.h"

#include "port/runtime/SaveFileWriter.h"
#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashEdit.h"

#include "support/FlashImages.h"
#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Image = std::vector<std::uint8_t>;
using json = velodra_save::Document;
using Port::ProgressPatcher;
using Port::ProgressValues;

// The record is kept twice, 0x10000 bytes apart. The offset arithmetic further down relies on that
// distance to map a byte of either copy to its place in the record.
constexpr std::size_t kPrimary = 0xC1A0;
constexpr std::size_t kBackup = 0x1C1A0;
constexpr std::size_t kSize = 96;

Image ImageBytes(const std::string& text) {
    return Image(text.begin(), text.end());
}

std::string Text(const Image& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A record copy sealed by hand: "3P0v" and the byte sum, low byte first.
std::vector<std::uint8_t> SealedRecord(std::uint8_t fill) {
    std::vector<std::uint8_t> record(kSize, fill);
    KorvaneTest::SealFlashCopy(record.data(), record.size());
    return record;
}

// Overwrites bytes in place and never grows the image, so the image must already reach past the
// record's end. The backup copy ends at 0x1C200, inside the 0x20000 bytes of a full image.
void Put(Image& image, std::size_t at, const std::vector<std::uint8_t>& record) {
    std::copy(record.begin(), record.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
}

// Takes kSize bytes without a bounds check, so callers first make sure that the image has its full
// size.
Image Slice(const Image& image, std::size_t at) {
    return Image(image.begin() + static_cast<std::ptrdiff_t>(at),
                 image.begin() + static_cast<std::ptrdiff_t>(at + kSize));
}

// Values that differ from a new game's. 0x0102 has two unlike bytes and the four cups four unlike
// values, so swapped bytes or a mixed-up order would show in a comparison.
ProgressValues Edited() {
    ProgressValues values;
    values.roundEntries[0] = Port::CompletedRoundPreset();
    values.roundEntries[1].castleRoomsFirst = 0x0102;
    values.roundEntries[1].cupCleared = {1, 2, 4, 8};
    values.roundEntries[1].rivalWaiting = 1;
    values.secondRoundPlayed = 1;
    // Sets bits 0 to 29, which include bits 23 to 28 of a new game.
    values.freeBattleStages = 0x3FFFFFFF;
    return values;
}

class ProgressPatcherTest : public ::testing::Test {
  protected:
    // The writer has state outside the patcher, so it is reset on both sides of a test and the
    // order of the tests does not matter.
    void SetUp() override { Port::ResetSaveFileWriterForTests(); }
    void TearDown() override { Port::ResetSaveFileWriterForTests(); }

    std::string PathOf(const std::string& name) const { return (mDir / name).string(); }
    // Writes the image into the test's folder and returns its path, so a call can stand directly
    // inside Load or a table of cases.
    std::string Store(const std::string& name, const Image& image) const {
        mDir.Write(name, Text(image));
        return PathOf(name);
    }

    KorvaneTest::TempDir mDir;
};

TEST_F(ProgressPatcherTest, AMissingSaveStartsErasedAndIsCreatedWithOnlyTheRecord) {
    ProgressPatcher patcher;
    // Neither the file nor its "saves" folder exists yet. Load still succeeds, and Save has to
    // create both.
    const std::string path = PathOf("saves/korvane.flash");
    ASSERT_TRUE(patcher.Load(path));
    EXPECT_FALSE(patcher.HasRecord());
    ProgressValues fresh;
    fresh.freeBattleStages = 0x1F800000; // stages 23..28, a new game's
    EXPECT_EQ(patcher.GetProgress(), fresh);

    patcher.SetProgress(Edited());
    ASSERT_TRUE(patcher.Save(path));
    const Image file = ImageBytes(mDir.Read("saves/korvane.flash"));
    ASSERT_EQ(file.size(), ProgressPatcher::kImageSize);
    // Erased flash reads as 0xFF, so apart from the two copies, 192 bytes in all, the new file
    // must hold that value and nothing else.
    for (std::size_t i = 0; i < file.size(); ++i) {
        const bool inRecord =
            (i >= kPrimary && i < kPrimary + kSize) || (i >= kBackup && i < kBackup + kSize);
        if (!inRecord) {
            ASSERT_EQ(file[i], 0xFF) << "byte " << i;
        }
    }
    const Image record = Slice(file, kPrimary);
    EXPECT_EQ(record, Slice(file, kBackup));
    // The first round entry as stored, 13 bytes from record byte 28. Numbers lie low byte first:
    // the third and fourth bytes, 0xFF 0x01, are the 0x01FF that the codec reads as
    // castle_rooms_second.
    const Image preset = {0xFF, 0xFF, 0xFF, 0x01, 0xFF, 0xFF, 0x0F, 0x0F, 0x0F, 0x0F, 0x00, 0x00, 0xFF};
    EXPECT_EQ(Image(record.begin() + 28, record.begin() + 41), preset);
    EXPECT_EQ(record[0], 1) << "byte 0 keeps the default record's value";
    EXPECT_EQ(record[5], 1);
    EXPECT_EQ(velodra_save::FooterState(record.data(), record.size()), "valid");

    // A second patcher reads the file back, so the values are shown to have come through the disk
    // and not from the first one's memory.
    ProgressPatcher again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_TRUE(again.HasRecord());
    EXPECT_EQ(again.GetProgress(), Edited());
}

TEST_F(ProgressPatcherTest, RefusesWhatIsNotASaveAndNeverSavesAfterAFailedLoad) {
    fs::create_directories(mDir / "folder.flash");
    // Opening or reading a FIFO can wait for a writer, and a device can deliver bytes without end.
    // Both have to be refused by their kind, before a read.
    KorvaneTest::MakeHostile(KorvaneTest::Hostile::Fifo, mDir / "fifo.flash", 0);
    KorvaneTest::MakeHostile(KorvaneTest::Hostile::LinkToDevice, mDir / "zero.flash", 0);
    // The messages give the file's real size: 131072 * 3 + 5 is 393221, not the point where a
    // bounded read would have stopped. One byte too few is refused just like an empty file.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Store("short.flash", Image(131071, 0xFF)),
         "Not a Velodra 2 save: it must be 128 KiB (this file is 131071 bytes)"},
        {Store("long.flash", Image(131072 * 3 + 5, 0)),
         "Not a Velodra 2 save: it must be 128 KiB (this file is 393221 bytes)"},
        {Store("empty.flash", {}), "Not a Velodra 2 save: it must be 128 KiB (this file is 0 bytes)"},
        {PathOf("folder.flash"), "Could not read " + PathOf("folder.flash") + " (a folder)"},
        {PathOf("fifo.flash"), "Could not read " + PathOf("fifo.flash") + " (not a regular file)"},
        {PathOf("zero.flash"), "Could not read " + PathOf("zero.flash") + " (not a regular file)"},
    };
    for (const auto& [path, message] : cases) {
        ProgressPatcher patcher;
        std::string error;
        EXPECT_FALSE(patcher.Load(path, &error)) << path;
        EXPECT_EQ(error, message);
        EXPECT_FALSE(patcher.Load(path)) << "no error text wanted";
        // Values may be set after a failed Load, but they do not make the patcher savable: Save
        // still refuses and gives its own message.
        patcher.SetProgress(Edited());
        std::string saveError;
        EXPECT_FALSE(patcher.Save(path, &saveError));
        EXPECT_EQ(saveError, "Nothing to save: the save file was not loaded.");
    }
    EXPECT_EQ(mDir.Read("short.flash"), std::string(131071, '\xFF')) << "the file was left alone";
    // The refusal comes before the writer is reached, so not even its folder for old copies
    // appears.
    EXPECT_FALSE(fs::exists(mDir / "short.flash.backups"));

    // A patcher that never called Load is held to the same rule as one whose Load failed.
    ProgressPatcher unloaded;
    EXPECT_FALSE(unloaded.Save(PathOf("never.flash")));
    EXPECT_FALSE(fs::exists(mDir / "never.flash"));
}

// Each sound copy is filled with its own byte, so the values read tell which copy was taken: 0x11
// for the primary, 0x22 for the backup. The primary wins while it is sound, even though the backup
// differs.
TEST_F(ProgressPatcherTest, TakesTheFirstSoundCopy) {
    const std::vector<std::uint8_t> primary = SealedRecord(0x11);
    const std::vector<std::uint8_t> backup = SealedRecord(0x22);
    std::vector<std::uint8_t> offByOne = primary;
    // Byte 94 is the low byte of the sum, so the contents stay as they were and only the sum is
    // wrong.
    ++offByOne[94];
    std::vector<std::uint8_t> pending = primary;
    KorvaneTest::SealFlashCopy(pending.data(), pending.size(), false);
    std::vector<std::uint8_t> bigEndianSum = primary;
    std::swap(bigEndianSum[94], bigEndianSum[95]);
    // If both bytes of the sum were equal, the swap would change nothing and the case would test a
    // sound copy.
    ASSERT_NE(bigEndianSum, primary);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> primary;
        std::vector<std::uint8_t> backup;
        std::uint8_t expectedFill; // 0 for the default record
    };
    const std::vector<Case> cases = {
        {"both sound", primary, backup, 0x11},
        {"sum off by one", offByOne, backup, 0x22},
        {"set aside by the game", pending, backup, 0x22},
        {"sum stored high byte first", bigEndianSum, backup, 0x22},
        {"neither sound", offByOne, pending, 0},
    };
    for (const Case& c : cases) {
        Image image(ProgressPatcher::kImageSize, 0xFF);
        Put(image, kPrimary, c.primary);
        Put(image, kBackup, c.backup);
        ProgressPatcher patcher;
        ASSERT_TRUE(patcher.Load(Store("copies.flash", image))) << c.name;
        EXPECT_EQ(patcher.HasRecord(), c.expectedFill != 0) << c.name;
        const std::uint32_t fill = c.expectedFill;
        // Four equal bytes make the number the same in either byte order: fill 0x11 gives
        // 0x11111111. The default record gives the stages of a new game instead.
        const std::uint32_t stages = c.expectedFill != 0 ? fill * 0x01010101u : 0x1F800000u;
        EXPECT_EQ(patcher.GetProgress().freeBattleStages, stages) << c.name;
        // Two equal bytes again, 0x1111 for fill 0x11. For the default record the product is 0,
        // which is also the value expected there.
        EXPECT_EQ(patcher.GetProgress().roundEntries[1].zizarEvor, fill * 0x0101u) << c.name;

        // Setting the values just read changes none of them, yet both copies are written anew, so
        // a damaged copy is replaced by the one that was taken.
        patcher.SetProgress(patcher.GetProgress());
        const Image stored = Slice(patcher.Image(), kPrimary);
        EXPECT_EQ(stored, Slice(patcher.Image(), kBackup)) << c.name << ": both copies rewritten alike";
        // A default record is not one repeated byte, so it is left out of this comparison.
        if (c.expectedFill != 0) {
            std::vector<std::uint8_t> expected(kSize, c.expectedFill);
            KorvaneTest::SealFlashCopy(expected.data(), expected.size());
            EXPECT_EQ(stored, expected) << c.name << ": stored back unchanged";
        }
    }
}

TEST_F(ProgressPatcherTest, SetProgressChangesOnlyTheGroupsTheStagesAndTheRoundBit) {
    // The generated image fills the space around the record with other data, so a stray write has
    // something to damage.
    Image image = KorvaneTest::FlashImageGenerator(0x9A7C0000).Image();
    std::vector<std::uint8_t> record(kSize);
    for (std::size_t i = 0; i < kSize; ++i) {
        // The bytes run from 0x30 to 0x8F without a repeat, so a byte that moved inside the record
        // is noticed too.
        record[i] = static_cast<std::uint8_t>(0x30 + i);
    }
    // The two values test bit 0 in both directions. 0xFE with the second round played becomes
    // 0xFF, and 0x01 without it becomes 0x00, while the other seven bits stay.
    for (const std::uint8_t roundByte : {0xFE, 0x01}) {
        record[6] = roundByte;
        KorvaneTest::SealFlashCopy(record.data(), record.size());
        Put(image, kPrimary, record);
        Put(image, kBackup, record);
        ProgressPatcher patcher;
        ASSERT_TRUE(patcher.Load(Store("progress.flash", image)));
        ASSERT_TRUE(patcher.HasRecord());
        ProgressValues values = Edited();
        values.secondRoundPlayed = roundByte == 0xFE ? 1 : 0;
        patcher.SetProgress(values);
        EXPECT_EQ(patcher.GetProgress(), values);

        const Image& after = patcher.Image();
        for (std::size_t i = 0; i < image.size(); ++i) {
            const bool inCopy =
                (i >= kPrimary && i < kPrimary + kSize) || (i >= kBackup && i < kBackup + kSize);
            if (!inCopy) {
                ASSERT_EQ(after[i], image[i]) << "byte " << i << " outside the record";
                continue;
            }
            // Maps either copy to a record offset: byte 6 of the backup, 0x1C1A6, gives 0x10006
            // and then 6.
            const std::size_t at = (i - kPrimary) % 0x10000;
            // The bytes a patch may change: the stages at 12 to 15, 13 bytes of each round entry
            // at 28 and 52, and from 90 on the footer, whose sum follows the contents. Their
            // values are checked through GetProgress above.
            const bool edited =
                (at >= 12 && at < 16) || (at >= 28 && at < 41) || (at >= 52 && at < 65) || at >= 90;
            if (at == 6) {
                EXPECT_EQ(after[i], roundByte == 0xFE ? 0xFF : 0x00) << "only bit 0 of byte 6 changes";
            } else if (!edited) {
                ASSERT_EQ(after[i], image[i]) << "record byte " << at;
            }
        }
        EXPECT_EQ(velodra_save::FooterState(after.data() + kPrimary, kSize), "valid");
    }
}

TEST_F(ProgressPatcherTest, SaveKeepsTheOldFileAndPassesOnTheWritersMessage) {
    const Image image = velodra_save::NewFlashImage();
    const std::string path = Store("saves/korvane.flash", image);
    ProgressPatcher patcher;
    ASSERT_TRUE(patcher.Load(path));
    patcher.SetProgress(Edited());
    ASSERT_TRUE(patcher.Save(path));
    EXPECT_EQ(ImageBytes(mDir.Read("saves/korvane.flash")), patcher.Image());
    // Counts the entries of the folder beside the save. One Save over one existing file leaves one
    // copy there.
    const auto copies =
        std::distance(fs::directory_iterator(mDir / "saves/korvane.flash.backups"), fs::directory_iterator{});
    EXPECT_EQ(copies, 1);

    // A regular file cannot hold a folder entry, so creating the save's parent folder has to fail.
    mDir.Write("blocker", "a file where a folder should be");
    std::string error = "untouched";
    EXPECT_FALSE(patcher.Save(PathOf("blocker/korvane.flash"), &error));
    // Only the start is compared, since what follows the colon is the reason and may differ
    // between systems.
    EXPECT_EQ(error.rfind("Cannot create the save folder " + PathOf("blocker") + ": ", 0), 0u) << error;
}

// The codec and the patcher share the record: an editor's edit keeps what the launcher set, the
// launcher's patch keeps every other record, and the codec reads the patched record back.
TEST_F(ProgressPatcherTest, CodecAndPatcherKeepEachOthersRecords) {
    KorvaneTest::FlashImageGenerator generator(0x9A7C1000);
    const Image original = generator.Image();
    ProgressPatcher patcher;
    ASSERT_TRUE(patcher.Load(Store("shared.flash", original)));
    patcher.SetProgress(Edited());
    const Image patched = patcher.Image();

    const json progress =
        velodra_save::DecodeRecord(patched, velodra_save::FindFlashRecord(json::array({"progress"})), false);
    EXPECT_EQ(progress.at("_footer"), "valid");
    EXPECT_EQ(progress.at("free_battle_stages"), Edited().freeBattleStages);
    // Only bit 0 belongs to the patcher. The generated record's other bits are kept, so the whole
    // number is not known here.
    EXPECT_EQ(progress.at("round_flag").get<int>() & 1, 1);
    const json& first = progress.at("round_entries").at(0);
    EXPECT_EQ(first.at("castle_rooms_first"), 0xFFFF);
    EXPECT_EQ(first.at("castle_rooms_second"), 0x01FF);
    EXPECT_EQ(first.at("zizar_evor"), 0xFFFF);
    EXPECT_EQ(first.at("castle_intros_seen"), 0xFF);
    EXPECT_EQ(progress.at("round_entries").at(1).at("rival_waiting"), 1);

    const json before = velodra_save::DecodeFlash(original);
    json after = velodra_save::DecodeFlash(patched);
    // The old progress goes back into the decoded patched save, so the comparison covers
    // everything except the record that was meant to change.
    after["progress"] = before.at("progress");
    EXPECT_EQ(after, before) << "the patch changed another record";

    const json base = velodra_save::DecodeFlash(patched);
    json edited = base;
    // Both edits lie outside the progress record, so encoding them must leave its two copies equal
    // byte for byte, footers included.
    edited["boxes"][3]["box_name"] = "EDITED";
    edited["teams"][0][1]["name"] = "TEAM";
    const Image reencoded = velodra_save::EncodeEdit(base, edited);
    EXPECT_EQ(Slice(reencoded, kPrimary), Slice(patched, kPrimary));
    EXPECT_EQ(Slice(reencoded, kBackup), Slice(patched, kBackup));
    // The patcher also accepts an image that the codec has written, and finds its own values in
    // it.
    ProgressPatcher reread;
    ASSERT_TRUE(reread.Load(Store("edited.flash", reencoded)));
    EXPECT_EQ(reread.GetProgress(), Edited());
}

} // namespace
