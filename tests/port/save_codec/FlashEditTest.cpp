/*
 * Checks that encoding an edited flash document against its base changes the image just where the
 * edit reaches. The tests decode an image to a base document, copy it, change the copy and pass
 * both to EncodeEdit, then compare the resulting bytes with the image they started from. Base and
 * edited copy must stay as they were, whether the call succeeds or fails. Failures are compared as
 * text: SaveCodecTest::Result yields the hex of the bytes on success and the error message
 * otherwise.
 */
#include "port/save_codec/FlashEdit.h"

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
using velodra_save::FlashRecord;

// RecordValue hands back a const reference into the document. Casting the const away is allowed
// because this parameter is itself a mutable document, so writes through the result land in the
// caller's copy.
json& At(json& document, const FlashRecord& record) {
    return const_cast<json&>(velodra_save::RecordValue(document, record));
}

// The offsets at which two images differ.
std::vector<std::size_t> ChangedOffsets(const Bytes& a, const Bytes& b) {
    // The walk covers the common length of the two images, and the offsets come out in ascending
    // order.
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            at.push_back(i);
        }
    }
    return at;
}

// Both ranges are half open: the byte at start plus size already belongs to whatever follows the
// record.
bool InCopies(std::size_t at, const FlashRecord& record) {
    const std::size_t size = record.type->size;
    return (at >= record.PrimaryAt() && at < record.PrimaryAt() + size) ||
           (at >= record.BackupAt() && at < record.BackupAt() + size);
}

// Takes the raw bytes of one copy, footer included, so comparing two results also compares their
// checksums.
Bytes Copy(const Bytes& image, const FlashRecord& record, bool backup) {
    const std::size_t at = backup ? record.BackupAt() : record.PrimaryAt();
    return Bytes(image.begin() + static_cast<std::ptrdiff_t>(at),
                 image.begin() + static_cast<std::ptrdiff_t>(at + record.type->size));
}

// A footer counts as sound when the value is an object whose "_footer" is the text "valid". Other
// fields beside it do not matter, while a missing, pending or raw footer fails. The bare string,
// the array holding the same two words and null show that a value of another JSON type gives false
// instead of an error.
TEST(FlashEdit, FooterValidOnlyForASoundFooter) {
    const std::vector<std::pair<json, bool>> cases = {
        {{{"_footer", "valid"}, {"flags", 1}}, true},
        {{{"_footer", "pending"}}, false},
        {{{"_footer", {{"raw", "335030760000"}}}}, false},
        {{{"flags", 1}}, false},
        {"valid", false},
        {json::array({"_footer", "valid"}), false},
        {nullptr, false},
    };
    for (const auto& [value, valid] : cases) {
        EXPECT_EQ(velodra_save::FooterValid(value), valid) << value;
    }
}

TEST(FlashEdit, AnUnchangedDocumentGivesBackItsImage) {
    // Damaged images hold differing backups, pending and broken footers, spare entries and tails,
    // which an unchanged document must keep byte for byte.
    for (std::uint64_t seed = 0; seed < 6; ++seed) {
        KorvaneTest::FlashImageGenerator generator(0xED170000 + seed);
        Bytes image = generator.Image();
        generator.Damage(image);
        const json base = velodra_save::DecodeFlash(image);
        // The two documents are equal but separate, so the encoder has to find by value that
        // nothing changed.
        const json edited = base;
        EXPECT_EQ(velodra_save::EncodeEdit(base, edited), image) << "seed " << seed;
        EXPECT_EQ(edited, base);
    }
}

TEST(FlashEdit, AChangedTeamSlotRewritesOnlyItsTwoCopies) {
    KorvaneTest::FlashImageGenerator generator(0xED171000);
    Bytes image = generator.Image();
    generator.Damage(image);
    const FlashRecord& slot = FindFlashRecord(json::array({"teams", 2, 5}));
    const FlashRecord& other = FindFlashRecord(json::array({"teams", 2, 6}));
    // The slot was set aside by the game and its neighbour's backup differs: only the edit may
    // change either.
    KorvaneTest::SealFlashCopy(FlashCopy(image, slot, false), slot.type->size, false);
    // Flipping one body bit leaves the neighbour's backup at odds with its primary and its own
    // checksum. An encoder that rewrote this record as well would even the copies out, and the
    // offset check below would catch it.
    FlashCopy(image, other, true)[20] ^= 0x40;
    const json base = velodra_save::DecodeFlash(image);
    const json baseCopy = base;
    json edited = base;
    At(edited, slot)["name"] = "EDITED";
    // 3 sets bits 0 and 1. Sealing drops bit 1, so the value read back at the end is 1.
    At(edited, slot)["flags"] = 3;

    const Bytes result = velodra_save::EncodeEdit(base, edited);
    EXPECT_EQ(base, baseCopy);
    const std::vector<std::size_t> changed = ChangedOffsets(image, result);
    // Without this the loop below would pass on an edit that wrote nothing.
    ASSERT_FALSE(changed.empty());
    for (const std::size_t at : changed) {
        ASSERT_TRUE(InCopies(at, slot)) << "byte " << at << " changed";
    }
    // The slot was set aside in its primary copy alone, so equal copies show that the edit wrote
    // both and did not patch one.
    EXPECT_EQ(Copy(result, slot, false), Copy(result, slot, true));
    const json value = velodra_save::DecodeRecord(result, slot, false);
    EXPECT_EQ(value.at("_footer"), "valid");
    EXPECT_EQ(value.at("name"), "EDITED");
    EXPECT_EQ(value.at("flags"), 1) << "sealing clears bit 1";
}

// Three monsters in box 4, then the last removed: a sound box keeps the removed monster's bytes in
// the freed slot, a broken one is written with zeros there, and a box that names its spare bytes
// gets those.
TEST(FlashEdit, RemovedBoxEntriesKeepTheirBytesOnlyInASoundBox) {
    const FlashRecord& box = FindFlashRecord(json::array({"boxes", 4}));
    // Offset of the third entry inside the box: 32 bytes come before the entries and each takes
    // 60, so 32 + 120 = 152.
    constexpr std::size_t kThirdSlot = 32 + 2 * 60;
    // A null unusedEntries means the edited document is left without spare bytes of its own, and
    // the encoder decides what the freed slot holds.
    struct Case {
        const char* name;
        bool breakFooter;
        json unusedEntries;
        std::string thirdSlot; // hex of the freed slot's first bytes in the new image
    };
    json document = velodra_save::DecodeFlash(velodra_save::NewFlashImage());
    for (int i = 0; i < 3; ++i) {
        At(document, box)["entries"].push_back({{"species", 10 + i}, {"exp", 500 + i}, {"nickname", "M"}});
    }
    const Bytes full = velodra_save::EncodeFlash(document);
    // Read before the removal, as the sound box must still show these four bytes in the slot
    // afterwards.
    const std::string removed = SaveCodecTest::HexOf(
        Bytes(full.begin() + box.PrimaryAt() + kThirdSlot, full.begin() + box.PrimaryAt() + kThirdSlot + 4));
    // The third monster has species 10 + 2 = 12, which is 0c in the first byte of its entry. This
    // proves that kThirdSlot points at the right place before the cases rely on it.
    ASSERT_EQ(removed.substr(0, 2), "0c") << "the third monster's species";

    const std::vector<Case> cases = {
        {"sound box", false, nullptr, removed},
        {"broken footer", true, nullptr, "00000000"},
        {"own spare bytes", false, "abcd", "abcd0000"},
    };
    for (const Case& c : cases) {
        Bytes image = full;
        // The last byte belongs to the checksum. Both copies are broken, because a sound one left
        // behind could still serve as the source of the old bytes.
        if (c.breakFooter) {
            FlashCopy(image, box, false)[box.type->size - 1] ^= 1;
            FlashCopy(image, box, true)[box.type->size - 1] ^= 1;
        }
        const json base = velodra_save::DecodeFlash(image);
        json edited = base;
        // Entries are indexed from 0, so this removes the third and leaves the first two in place.
        At(edited, box)["entries"].erase(2);
        if (!c.unusedEntries.is_null()) {
            At(edited, box)["_unused_entries"] = c.unusedEntries;
        }
        const json editedCopy = edited;
        const Bytes result = velodra_save::EncodeEdit(base, edited);
        EXPECT_EQ(edited, editedCopy) << c.name;
        const std::uint8_t* copy = result.data() + box.PrimaryAt();
        // Byte 1 of a box holds its number of entries, which must follow the shortened list from 3
        // to 2.
        EXPECT_EQ(copy[1], 2) << c.name;
        // Spare bytes named by the document start at the freed slot and are filled up with zeros:
        // "abcd" gives two bytes, then 0000.
        EXPECT_EQ(SaveCodecTest::HexOf(Bytes(copy + kThirdSlot, copy + kThirdSlot + 4)), c.thirdSlot)
            << c.name;
        EXPECT_EQ(Copy(result, box, false), Copy(result, box, true)) << c.name;
        EXPECT_EQ(velodra_save::DecodeRecord(result, box, false).at("_footer"), "valid") << c.name;
    }
}

// A document may nest 64 levels, itself the first; a deeper one, which the JSON library's recursive
// comparisons would carry past the end of the stack, is refused before anything reads it.
TEST(FlashEdit, RefusesDocumentsNestedTooDeep) {
    using SaveCodecTest::Nested;
    const Bytes image = velodra_save::NewFlashImage();
    const json base = velodra_save::DecodeFlash(image);
    // Moved into place: a copy of a deep value recurses as deep as the value.
    const auto encodeWith = [&](json note, const char* where) {
        json edited = base;
        if (std::string(where) == "top") {
            edited["_note"] = std::move(note);
        } else {
            // A blank box has no entries, so indexing entry 0 creates it, and the species makes it
            // a monster that carries the note.
            json& mon = edited["boxes"][0]["entries"][0];
            mon["species"] = 1;
            mon["_info"] = std::move(note);
        }
        return SaveCodecTest::Result([&] { return velodra_save::EncodeEdit(base, edited); });
    };
    // The document is level 1 and the note adds 63, which makes exactly 64. The unknown "_note"
    // has no place in the image, so the bytes come back unchanged.
    EXPECT_EQ(encodeWith(Nested(63), "top"), SaveCodecTest::HexOf(image));
    EXPECT_EQ(encodeWith(Nested(64), "top"), SaveCodecTest::kTooDeep);
    // document, "boxes", the box, "entries", the monster: five levels above its "_info".
    EXPECT_NE(encodeWith(Nested(59), "box"), SaveCodecTest::kTooDeep);
    // 5 + 60 = 65 levels, one past the limit.
    EXPECT_EQ(encodeWith(Nested(60), "box"), SaveCodecTest::kTooDeep);
    EXPECT_EQ(encodeWith(Nested(20000), "box"), SaveCodecTest::kTooDeep);
    // The base is checked as well as the edited document, since the encoder compares the two.
    json deepBase = base;
    deepBase["_note"] = Nested(20000);
    EXPECT_EQ(SaveCodecTest::Result([&] { return velodra_save::EncodeEdit(deepBase, base); }),
              SaveCodecTest::kTooDeep);
    // Here the depth arises inside the callback, after EditFlash has decoded the image. The
    // refusal must come before anything is written back, which the last comparison confirms.
    Bytes edited = image;
    EXPECT_EQ(SaveCodecTest::Result([&] {
                  velodra_save::EditFlash(edited,
                                          [](json& document) { document["boxes"][3]["x"] = Nested(20000); });
                  return edited;
              }),
              SaveCodecTest::kTooDeep);
    EXPECT_EQ(edited, image);
}

TEST(FlashEdit, FailuresLeaveBothDocumentsAlone) {
    const json base = velodra_save::DecodeFlash(velodra_save::NewFlashImage());
    json tooMany = base;
    // Seven copies of the same small monster, one more than a team holds.
    tooMany["teams"][0][0]["entries"] = json(std::vector<json>(7, {{"species", 1}}));
    json noBoxes = base;
    noBoxes.erase("boxes");
    json noProgress = base;
    noProgress.erase("progress");
    json namedByObject = base;
    // The type is wrong deep inside a record, so the message has to give the whole path down to
    // "raw".
    namedByObject["boxes"][4]["box_name"] = {{"raw", json::object()}};
    json boxesByName = base;
    boxesByName["boxes"] = json::object();
    const std::vector<std::pair<json, std::string>> cases = {
        {tooMany, "at most 6 entries"},
        {noBoxes, "boxes is missing"},
        {noProgress, "progress is missing"},
        {namedByObject, "boxes/4/box_name/raw must be a string, not an object"},
        {boxesByName, "boxes must be an array, not an object"},
    };
    for (const auto& [edited, message] : cases) {
        // Taken before the call, so a change made by the encoder on its way to the error would
        // show.
        const json before = edited;
        EXPECT_EQ(SaveCodecTest::Result([&] { return velodra_save::EncodeEdit(base, edited); }), message);
        EXPECT_EQ(edited, before);
    }
    // A base without its boxes is refused with the same message, even when the edited document is
    // complete.
    EXPECT_EQ(SaveCodecTest::Result([&] { return velodra_save::EncodeEdit(noBoxes, base); }),
              "boxes is missing");
}

} // namespace
