/*
 * Tests how damaged flash images are judged and mended: which of a record's two copies is chosen,
 * what a repair writes and when an image is refused. Damage is made by hand in a new image through
 * FlashCopy and SealFlashCopy, whose last argument false leaves a copy pending. FlashHealth and
 * ChooseFlashCopy report on the image, while RepairFlash and SealFlashFooters change it and return
 * what they touched. Repairing makes both copies equal, whereas sealing mends footers one by one
 * and leaves the bodies alone.
 */
#include "port/save_codec/FlashRepair.h"

#include "CodecResults.h"
#include "port/save_codec/FlashDocument.h"

#include "support/FlashImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KorvaneTest::FlashCopy;
using json = velodra_save::Document;
using velodra_save::Bytes;
using velodra_save::FindFlashRecord;
using velodra_save::FlashLayout;
using velodra_save::FlashRecord;

TEST(FlashRepair, BlankAndErasedImages) {
    Bytes blank = velodra_save::NewFlashImage();
    for (const velodra_save::FlashHealthEntry& entry : velodra_save::FlashHealth(blank)) {
        // Joining the three fields checks them in one comparison and shows them together when it
        // fails.
        EXPECT_EQ(entry.primary + entry.backup + entry.choice, "validvalidprimary") << entry.path;
    }
    EXPECT_TRUE(velodra_save::RepairFlash(blank).empty());
    // The second argument also admits pending copies; a blank image has none, so nothing is
    // sealed.
    EXPECT_TRUE(velodra_save::SealFlashFooters(blank, true).empty());
    EXPECT_EQ(blank, velodra_save::NewFlashImage());

    // The game formats erased flash, and so does the repair.
    Bytes erased(velodra_save::kFlashImageSize, 0xFF);
    for (const velodra_save::FlashHealthEntry& entry : velodra_save::FlashHealth(erased)) {
        EXPECT_EQ(entry.primary + entry.backup + entry.choice, "invalidinvalidreset") << entry.path;
    }
    // Both copies of every record are unusable, so the returned list has one entry per record.
    EXPECT_EQ(velodra_save::RepairFlash(erased).size(), velodra_save::kFlashRecordCount);
    EXPECT_EQ(erased, velodra_save::NewFlashImage());
}

TEST(FlashRepair, ChoosesTheSoundCopy) {
    const FlashRecord& record = FindFlashRecord(json::array({"boxes", 2}));
    const std::size_t size = record.type->size;
    // What each copy becomes: 's' a sound copy with its own content, 'p' pending, 'x' a broken sum.
    struct Case {
        std::string copies;
        std::string choice;
        std::string result; // what both copies hold afterwards: the primary, the backup or blank
    };
    const std::vector<Case> cases = {
        {"ss", "primary", "primary"}, {"sx", "primary", "primary"}, {"xs", "backup", "backup"},
        {"ps", "backup", "backup"},   {"sp", "primary", "primary"}, {"pp", "reset", "blank"},
        {"xx", "reset", "blank"},     {"px", "reset", "blank"},
    };
    for (const Case& c : cases) {
        Bytes image = velodra_save::NewFlashImage();
        for (const bool backup : {false, true}) {
            std::uint8_t* copy = FlashCopy(image, record, backup);
            // The copies get different bytes at the same offset, so the result shows which one
            // survived.
            copy[40] = backup ? 0xBB : 0xAA;
            const char state = c.copies[backup ? 1 : 0];
            // Sealing follows the change to the body, so the checksum fits the new content. The
            // broken state is made afterwards, by flipping a checksum bit.
            KorvaneTest::SealFlashCopy(copy, size, state != 'p');
            if (state == 'x') {
                copy[size - 1] ^= 1;
            }
        }
        // Both copies are saved before the repair, which overwrites at least one of them.
        const Bytes primary(FlashCopy(image, record, false), FlashCopy(image, record, false) + size);
        const Bytes backup(FlashCopy(image, record, true), FlashCopy(image, record, true) + size);
        EXPECT_EQ(velodra_save::ChooseFlashCopy(image, record), c.choice) << c.copies;
        // The record is reported in the "ss" case too: both copies are sound but differ, so the
        // backup is replaced by the primary. Untouched records stay out of the list.
        EXPECT_EQ(velodra_save::RepairFlash(image), std::vector<json>{record.path}) << c.copies;
        const Bytes expected = c.result == "primary"  ? primary
                               : c.result == "backup" ? backup
                                                      : velodra_save::BlankRecord(*record.type);
        EXPECT_EQ(velodra_save::ReadRecordCopy(image, record, false), expected) << c.copies;
        EXPECT_EQ(velodra_save::ReadRecordCopy(image, record, true), expected) << c.copies;
    }
}

TEST(FlashRepair, SealsBrokenAndOptionallyPendingCopies) {
    Bytes image = velodra_save::NewFlashImage();
    const FlashRecord& pending = FindFlashRecord(json::array({"mail"}));
    const FlashRecord& broken = FindFlashRecord(json::array({"teams", 3, 4}));
    KorvaneTest::SealFlashCopy(FlashCopy(image, pending, true), pending.type->size, false);
    FlashCopy(image, broken, false)[10] = 0x42; // changed under its old footer
    // Leaves out the six footer bytes, the part that sealing is meant to change.
    const Bytes body(FlashCopy(image, broken, false),
                     FlashCopy(image, broken, false) + broken.type->size - 6);

    // The first run works on a copy, so the pending footer in the image is still there for the
    // second run.
    Bytes withoutPending = image;
    const auto sealed = velodra_save::SealFlashFooters(withoutPending, false);
    ASSERT_EQ(sealed.size(), 1u);
    EXPECT_EQ(sealed[0].path, broken.path);
    EXPECT_EQ(sealed[0].copy, "primary");
    EXPECT_EQ(velodra_save::FooterState(FlashCopy(withoutPending, broken, false), broken.type->size),
              "valid");
    // The changed byte 0x42 stays: sealing accepts the body as it is and fits the footer to it,
    // where a repair would have taken the sound backup.
    EXPECT_TRUE(std::equal(body.begin(), body.end(), FlashCopy(withoutPending, broken, false)));
    EXPECT_EQ(velodra_save::FooterState(FlashCopy(withoutPending, pending, true), pending.type->size),
              "pending");

    const auto all = velodra_save::SealFlashFooters(image, true);
    ASSERT_EQ(all.size(), 2u);
    // Results follow the image order, not the order of the damage above: the team slot lies before
    // the mail.
    EXPECT_EQ(all[0].path, broken.path);
    EXPECT_EQ(all[1].path, pending.path);
    EXPECT_EQ(all[1].copy, "backup");
    EXPECT_EQ(velodra_save::FooterState(FlashCopy(image, pending, true), pending.type->size), "valid");
}

// An image that is not the game's save is left alone instead of being blanked.
TEST(FlashRepair, RefusesWhatIsNotAGameSave) {
    Bytes image(velodra_save::kFlashImageSize, 0);
    for (std::size_t i = 0; i < image.size(); ++i) {
        // A varying pattern, unlike zeros or 0xFF, stands for foreign data and leaves the records
        // without valid footers.
        image[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    }
    // Keep 43 records sound: one short of half.
    for (std::size_t i = 0; i < 43; ++i) {
        // Takes the even indices 0 to 84, so record 1 stays unreadable until the end of the test.
        const FlashRecord& record = FlashLayout()[i * 2];
        // Sound copies alternate between primary and backup, as one of the two is enough for a
        // record to count as readable.
        KorvaneTest::SealFlashCopy(FlashCopy(image, record, i % 2 == 1), record.type->size);
    }
    const Bytes before = image;
    const std::string message =
        "not a flash save of the game: 43 of 88 records readable; nothing was changed";
    // Result expects bytes, so the lambda returns an empty value, reached just when the repair did
    // not throw.
    EXPECT_EQ(SaveCodecTest::Result([&] {
                  velodra_save::RepairFlash(image);
                  return Bytes();
              }),
              message);
    EXPECT_EQ(SaveCodecTest::Result([&] {
                  velodra_save::SealFlashFooters(image, true);
                  return Bytes();
              }),
              message);
    EXPECT_EQ(image, before);
    // Health and documents still work on it.
    EXPECT_EQ(velodra_save::FlashHealth(image).size(), velodra_save::kFlashRecordCount);
    // Reading has no such threshold: even this image goes through a document and back without
    // losing a byte.
    EXPECT_EQ(velodra_save::EncodeFlash(velodra_save::DecodeFlash(image)), image);

    // One more sound record, or an erased one, makes it half: the repair goes ahead.
    const FlashRecord& erased = FlashLayout()[1];
    // One erased copy makes the record count, although its backup still holds the pattern. That
    // gives 43 + 1 = 44 of 88, exactly half, which is enough.
    std::fill(FlashCopy(image, erased, false), FlashCopy(image, erased, false) + erased.type->size, 0xFF);
    EXPECT_EQ(velodra_save::RecognisedFlashRecords(image), 44u);
    EXPECT_FALSE(velodra_save::RepairFlash(image).empty());
}

} // namespace
