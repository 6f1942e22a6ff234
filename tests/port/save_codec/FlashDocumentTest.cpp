/*
 * Checks the conversion between a 131072-byte FlashRAM image and its JSON document in both
 * directions. Most tests start from a blank image, patch a record's primary copy, seal it and
 * bring the backup in line, then compare the decoded values and encode them again to get the same
 * image. Sealing comes after the patches, so that the footer is made for the final bytes. Edits go
 * through EditFlash, which passes the decoded document to a callback and writes the result back
 * into the image.
 */
#include "port/save_codec/FlashDocument.h"

#include "CodecResults.h"
#include "port/save_codec/LumoText.h"
#include "port/save_codec/SaveMonEntry.h"

#include "support/FlashImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using KorvaneTest::FlashCopy;
using json = velodra_save::Document;
using SaveCodecTest::Result;
using velodra_save::Bytes;
using velodra_save::FindFlashRecord;
using velodra_save::FlashRecord;

// Each copy gets a footer of its own and the contents are left alone, so copies that differ still
// differ afterwards. With `valid` false the footers are made as pending ones.
void Seal(Bytes& image, const FlashRecord& record, bool valid = true) {
    KorvaneTest::SealFlashCopy(FlashCopy(image, record, false), record.type->size, valid);
    KorvaneTest::SealFlashCopy(FlashCopy(image, record, true), record.type->size, valid);
}

// RecordValue hands out a const reference into the document it is given. Casting the const away is
// allowed because the document passed in here is not const itself.
json& At(json& document, const FlashRecord& record) {
    return const_cast<json&>(velodra_save::RecordValue(document, record));
}

TEST(FlashDocument, BlankImageDecodesToEmptyRecords) {
    const json document = velodra_save::DecodeFlash(velodra_save::NewFlashImage());
    EXPECT_EQ(document.at("format"), "zantvelodra-us-flashram");
    EXPECT_EQ(document.at("version"), 2);
    // The sizes of the lists are checked before single places such as teams/2/7 are read further
    // down.
    ASSERT_EQ(document.at("teams").size(), 6u);
    for (const json& mode : document.at("teams")) {
        EXPECT_EQ(mode.size(), 10u);
    }
    EXPECT_EQ(document.at("boxes").size(), 14u);
    EXPECT_EQ(document.at("item_boxes").size(), 2u);
    // Going through the layout covers the primary footer of each record it lists. A missing
    // "_backup" means that the backup brought nothing of its own.
    for (const FlashRecord& record : velodra_save::FlashLayout()) {
        const json& value = velodra_save::RecordValue(document, record);
        EXPECT_EQ(value.at("_footer"), "valid") << record.path;
        EXPECT_FALSE(value.contains("_backup")) << record.path;
    }
    EXPECT_EQ(
        document.at("teams").at(2).at(7),
        json({{"flags", 0}, {"value", 0}, {"name", ""}, {"entries", json::array()}, {"_footer", "valid"}}));
    EXPECT_EQ(document.at("boxes").at(13).at("box_name"), "");
    const json& progress = document.at("progress");
    EXPECT_EQ(progress.at("announcer"), 1);
    EXPECT_EQ(progress.at("free_battle_stages"), 0x1F800000);
    const json& session = document.at("continue").at("session");
    EXPECT_EQ(session.at("mode_code"), 0xFFFF);
    // With no entries counted, the six places stay raw: 60 zero bytes each, written in the "fill:"
    // shorthand.
    EXPECT_EQ(document.at("continue").at("zantrel"), json(std::vector<std::string>(6, "fill:00*60")));
    // A tail is what follows the records in a bank of 16384 bytes. Bank 0 keeps 1024 bytes, so its
    // tail starts at 15360, and bank 1 keeps 3688, from 12696 on.
    const json banks = {
        {{"bank", 0}, {"tail", "fill:ff*1024"}},
        {{"bank", 1}, {"tail", "fill:ff*3688"}},
        {{"bank", 2}, {"tail", "fill:ff*264"}},
        {{"bank", 3}, {"tail", "fill:ff*332"}},
    };
    EXPECT_EQ(document.at("_banks"), banks);
    EXPECT_EQ(velodra_save::EncodeFlash(document), velodra_save::NewFlashImage());
}

TEST(FlashDocument, ContinueDecodesItsFirstCountEntries) {
    // The counts include one above the six places and one below zero. Decoding must limit them,
    // while encoding must still give back the stored number.
    const FlashRecord& record = FindFlashRecord(json::array({"continue"}));
    for (const int count : {9, 6, 2, 0, -1}) {
        Bytes image = velodra_save::NewFlashImage();
        std::uint8_t* copy = FlashCopy(image, record, false);
        // The count is a signed 16-bit number with its low byte first: 9 is stored as 09 00 and -1
        // as ff ff.
        copy[34] = static_cast<std::uint8_t>(count);
        copy[35] = static_cast<std::uint8_t>(count < 0 ? 0xFF : 0);
        for (std::size_t i = 0; i < 6; ++i) {
            // All six places get content, whatever the count says. An entry is thus decoded or
            // left raw because of the count and not because it is blank.
            copy[36 + 60 * i] = static_cast<std::uint8_t>(1 + i); // a species
        }
        Seal(image, record);
        std::copy(copy, copy + record.type->size, FlashCopy(image, record, true));
        const json value = velodra_save::DecodeRecord(image, record, false);
        const json& entries = value.at("zantrel");
        // 9 is limited to 6 and -1 to 0, while 2 decodes entries 0 and 1 and leaves the other four
        // as raw text.
        const int decoded = std::clamp(count, 0, 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(entries.at(i).is_object(), i < decoded) << "count " << count << ", entry " << i;
        }
        // The round trip covers what decoding did not interpret: the count as stored and the bytes
        // of the places beyond it.
        EXPECT_EQ(velodra_save::EncodeFlash(velodra_save::DecodeFlash(image)), image) << "count " << count;
    }
}

// The state block as the match code writes it: mode code, room, round, next battle, continues,
// battles, trainer id, the player's name in game text ending at a zero byte, trainer flags.
TEST(FlashDocument, TheSavedRunsStateBlockReadsAndWritesTheGamesFields) {
    const FlashRecord& record = FindFlashRecord(json::array({"continue"}));
    Bytes image = velodra_save::NewFlashImage();
    std::uint8_t* copy = FlashCopy(image, record, false);
    // Words have their low byte first: 00 03 is 0x300 and 40 9C is 0x9C40 = 40000. The name takes
    // the 12 bytes from index 10, and the last byte is the flag at index 22. The 0xEE behind the
    // name's end is there to show that such leftovers survive.
    const std::uint8_t block[23] = {0x00, 0x03, 17,  0, 1,    2, 5, 4, 0x40, 0x9C, 'R', 'O',
                                    'W',  'A',  'N', 0, 0xEE, 0, 0, 0, 0,    0,    1};
    std::copy(std::begin(block), std::end(block), copy + 2);
    Seal(image, record);
    // The whole primary, footer included, replaces the backup, which was sealed while it still
    // held the blank record.
    std::copy(copy, copy + record.type->size, FlashCopy(image, record, true));
    json document = velodra_save::DecodeFlash(image);
    json& session = document["continue"]["session"];
    EXPECT_EQ(session["mode_code"], 0x300);
    EXPECT_EQ(session["room"], 17);
    EXPECT_EQ(session["round2"], 1);
    EXPECT_EQ(session["row"], 2);
    EXPECT_EQ(session["continues_left"], 5);
    EXPECT_EQ(session["row_count"], 4);
    EXPECT_EQ(session["trainer_id"], 40000);
    // A byte after the end of the name is kept beside its text.
    EXPECT_EQ(velodra_save::TextOf(session["player_name"]), "ROWAN");
    // A plain string could not carry the stray 0xEE, so the name is an object here, and TextOf
    // gives its text.
    EXPECT_TRUE(session["player_name"].is_object());
    EXPECT_EQ(session["taking_part_mask"], 1);
    EXPECT_EQ(velodra_save::EncodeFlash(document), image);

    velodra_save::EditFlash(image, [](json& edited) {
        json& at = edited["continue"]["session"];
        // A plain string replaces the whole object, so the old leftover goes too. The new name
        // must fill the field with zeros after its text.
        at["player_name"] = "\u00C9LO\u2642";
        at["trainer_id"] = 65535;
        at["round2"] = 0;
    });
    // An edit writes both copies, so each must be valid and hold the new values.
    for (const bool backup : {false, true}) {
        const std::uint8_t* stored = FlashCopy(image, record, backup);
        EXPECT_EQ(velodra_save::FooterState(stored, record.type->size), "valid") << backup;
        // The 2 in these offsets is where the block starts in the record, and the second number is
        // the index in the block: 4 is the round, 8 and 9 the trainer id, 10 the name and 22 the
        // flag, which the edit left alone.
        EXPECT_EQ(stored[2 + 4], 0);
        EXPECT_EQ(stored[2 + 8], 0xFF);
        EXPECT_EQ(stored[2 + 9], 0xFF);
        // The game's text has one byte per character: É is stored as C9 and the male sign as 169.
        // The comparison runs over all 12 bytes, so a remainder of ROWAN would be noticed.
        const std::uint8_t name[12] = {0xC9, 'L', 'O', 169, 0, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_TRUE(std::equal(std::begin(name), std::end(name), stored + 2 + 10)) << backup;
        EXPECT_EQ(stored[2 + 22], 1);
    }
}

// An item list's places are (item, quantity) byte pairs, whichever numbering the list uses.
TEST(FlashDocument, ItemPlacesAreItemAndQuantity) {
    const FlashRecord& record = FindFlashRecord(json::array({"item_boxes", 1}));
    Bytes image = velodra_save::NewFlashImage();
    std::uint8_t* copy = FlashCopy(image, record, false);
    // This is the number of places written below; they start at byte 16 with 2 bytes each.
    copy[1] = 2;
    const std::uint8_t places[] = {40, 3, 255, 99};
    std::copy(std::begin(places), std::end(places), copy + 16);
    Seal(image, record);
    std::copy(copy, copy + record.type->size, FlashCopy(image, record, true));
    json document = velodra_save::DecodeFlash(image);
    json& entries = document["item_boxes"][1]["entries"];
    // The comparison is exact, so it also shows that these entries carry no "_name", unlike those
    // of the ItemCodec.
    EXPECT_EQ(entries, json::parse(R"([{"item": 40, "quantity": 3}, {"item": 255, "quantity": 99}])"));
    EXPECT_EQ(velodra_save::EncodeFlash(document), image);

    entries.push_back({{"item", 7}, {"quantity", 1}});
    const Bytes edited = velodra_save::EncodeFlash(document);
    // Two places of 2 bytes stand before the new one, so it lies at 16 + 4 from the start of the
    // record.
    const std::uint8_t* place = edited.data() + record.PrimaryAt() + 16 + 4;
    EXPECT_EQ(place[0], 7);
    EXPECT_EQ(place[1], 1);
    // `entries` still refers into the document, so this changes the third place. 256 does not fit
    // its byte and must be refused, not cut to 0.
    entries[2]["quantity"] = 256;
    EXPECT_THROW(velodra_save::EncodeFlash(document), velodra_save::Error);
}

TEST(FlashDocument, FooterOfAValueDecidesTheSeal) {
    const FlashRecord& record = FindFlashRecord(json::array({"progress"}));
    const json blank = velodra_save::DecodeRecord(velodra_save::NewFlashImage(), record, false);
    // Gives the footer's state and its 6 bytes in hex as one text. A null argument stands for a
    // value without "_footer", which is why the key is erased first and set again only for other
    // arguments.
    const auto footerWith = [&](const json& footer) {
        json value = blank;
        value.erase("_footer");
        if (!footer.is_null()) {
            value["_footer"] = footer;
        }
        const Bytes bytes = velodra_save::EncodeRecord(record, value);
        return std::string(velodra_save::FooterState(bytes)) + " " +
               SaveCodecTest::HexOf(Bytes(bytes.end() - 6, bytes.end()));
    };
    const std::string sealed = footerWith("valid");
    EXPECT_EQ(sealed.substr(0, 6), "valid ");
    // A value that says nothing about its footer is sealed as valid, so a record written by hand
    // needs no "_footer".
    EXPECT_EQ(footerWith(nullptr), sealed);
    // Anything but the exact text "valid" or an object makes a pending footer, even the same word
    // in capitals. The 16 characters compared cover the state and the first 4 footer bytes; the
    // last 2 are left out.
    for (const json& other : {json("pending"), json(false), json("VALID")}) {
        EXPECT_EQ(footerWith(other).substr(0, 16), "pending 58585858") << other;
    }
    // Raw footer bytes are written as given, even though they do not fit the record. This lets a
    // damaged record pass through a document unchanged.
    EXPECT_EQ(footerWith({{"raw", "aabbccddeeff"}}), "invalid aabbccddeeff");
    EXPECT_EQ(Result([&] {
                  return velodra_save::EncodeRecord(record, {{"_footer", {{"raw", "aabb"}}}});
              }),
              "footer must be 6 bytes");

    // A broken footer decodes to its bytes and is written back as it was, not corrected.
    Bytes image = velodra_save::NewFlashImage();
    // Flipping a bit always changes the byte, so the footer cannot stay right by chance. The
    // backup keeps its good footer, and the round trip must preserve both.
    FlashCopy(image, record, false)[95] ^= 0x40;
    const json value = velodra_save::DecodeRecord(image, record, false);
    EXPECT_TRUE(value.at("_footer").is_object());
    EXPECT_EQ(velodra_save::EncodeFlash(velodra_save::DecodeFlash(image)), image);
}

TEST(FlashDocument, BanksAndDocumentErrors) {
    const json blank = velodra_save::DecodeFlash(velodra_save::NewFlashImage());

    // Entries belong to banks by their place in the list, and no "bank" key is needed. Only two
    // are given, so banks 2 and 3 must get their default ff.
    json twoBanks = blank;
    twoBanks["_banks"] = {{{"tail", "fill:00*1024"}},
                          {{"tail", "fill:01*3688"}, {"backup_tail", "fill:02*3688"}}};
    const Bytes image = velodra_save::EncodeFlash(twoBanks);
    EXPECT_EQ(image[15360], 0x00);
    EXPECT_EQ(image[16384 + 12696], 0x01);
    // The backups' half of the image starts at 65536, so the tail of bank 1 appears there at the
    // same offset within its bank.
    EXPECT_EQ(image[65536 + 16384 + 12696], 0x02);
    EXPECT_EQ(image[2 * 16384 + 16120], 0xFF);
    EXPECT_EQ(image[3 * 16384 + 16052], 0xFF);
    json fiveBanks = blank;
    // A fifth entry has no bank and is not even read: its tail is not hex, yet the encoding
    // succeeds.
    fiveBanks["_banks"].push_back({{"tail", "nonsense"}});
    EXPECT_EQ(velodra_save::EncodeFlash(fiveBanks), velodra_save::NewFlashImage());

    const auto encode = [](json document) {
        // The encoding is wrapped in a callable holding its own copy of the document, because
        // Result can catch a refusal only if the call runs inside it.
        return [document] { return velodra_save::EncodeFlash(document); };
    };
    json shortTail = blank;
    shortTail["_banks"][1]["tail"] = "ff";
    json wrongBackup = blank;
    wrongBackup["boxes"][3]["_backup"] = "00";
    json noBanks = blank;
    noBanks.erase("_banks");
    json noBox = blank;
    noBox["boxes"].erase(13);
    json badFlags = blank;
    badFlags["academy"]["flags"] = 256;
    // Values of the wrong kind, and missing ones, are named by their path in the document.
    const auto with = [&](const std::function<void(json&)>& change) {
        // Each change is made on a fresh copy of the blank document, so no case sees the damage of
        // another.
        json document = blank;
        change(document);
        return Result(encode(document));
    };
    const json mon = {{"species", 1}, {"level", 5}};
    // The changed monster stands second, behind a good one, so the expected path must count
    // entries and say entries/1.
    const auto monWith = [&](const char* key, const json& value) {
        json changed = mon;
        changed[key] = value;
        return with([&](json& d) { d["boxes"][2]["entries"] = {mon, changed}; });
    };
    // The results are computed while the list is built; the loop below only compares them. Besides
    // the exact message, the cases check that the path names the innermost value at fault, such as
    // boxes/2/entries/1/nickname/raw.
    const std::vector<std::pair<std::string, std::string>> failures = {
        {Result(encode(shortTail)), "raw field must be 3688 bytes, got 1"},
        {Result(encode(wrongBackup)), "_backup of boxes/3 has the wrong size"},
        {Result(encode(noBanks)), "_banks is missing"},
        {Result(encode(noBox)), "boxes/13 is missing"},
        {monWith("nickname", json::object()), "boxes/2/entries/1/nickname/raw is missing"},
        {monWith("nickname", {{"raw", "50"}, {"text", json::array()}}),
         "boxes/2/entries/1/nickname/text must be a string, not an array"},
        {monWith("ot_name", 7), "boxes/2/entries/1/ot_name must be a string, not a number"},
        {monWith("moves", {{{"move", 1}}, {{"pp", 3}}}), "boxes/2/entries/1/moves/1/move is missing"},
        {monWith("moves", {{"a", {{"move", 1}}}}), "boxes/2/entries/1/moves must be an array, not an object"},
        {with([](json& d) { d["boxes"][2]["entries"] = {"a monster"}; }),
         "boxes/2/entries/0 must be an object, not a string"},
        {with([](json& d) {
             // A brace list of pairs that start with a string becomes an object, so this is {"x":
             // 1} and not an array holding it.
             d["boxes"][2]["entries"] = {{"x", 1}};
         }),
         "boxes/2/entries must be an array, not an object"},
        {with([](json& d) {
             d["boxes"][2]["name"] = {{"raw", 5}};
         }),
         "boxes/2/name/raw must be a string, not a number"},
        {with([](json& d) { d["boxes"][2]["_tail"] = nullptr; }), "boxes/2/_tail must be a string, not null"},
        {with([](json& d) {
             d["boxes"][2]["_footer"] = {{"raw", true}};
         }),
         "boxes/2/_footer/raw must be a string, not a boolean"},
        {with([](json& d) { d["boxes"][2]["_backup"] = 0; }),
         "boxes/2/_backup must be a string, not a number"},
        {with([](json& d) { d["_banks"][1]["tail"] = json::object(); }),
         "_banks/1/tail must be a string, not an object"},
        {with([](json& d) { d["_banks"][1].erase("tail"); }), "_banks/1/tail is missing"},
        {with([](json& d) {
             d["_banks"] = {{"tail", "00"}};
         }),
         "_banks must be an array, not an object"},
        {with([](json& d) { d["teams"] = json::object(); }), "teams must be an array, not an object"},
        {with([](json& d) { d["teams"][0].erase(9); }), "teams/0/9 is missing"},
        {with([](json& d) { d = json::array(); }), "the value must be an object, not an array"},
        {Result(encode(badFlags)), "argument out of range"},
        {Result([] { return velodra_save::CheckFlashSize(Bytes(131071)); }),
         "a Zantrel Velodra FlashRAM image is 131072 bytes, got 131071"},
        {Result([] { return velodra_save::DecodeFlash(Bytes(5)); }),
         "a Zantrel Velodra FlashRAM image is 131072 bytes, got 5"},
    };
    for (const auto& [result, expected] : failures) {
        EXPECT_EQ(result, expected);
    }
    try {
        // There are 14 boxes, so 14 is the first index past them. Result cannot be used because
        // the call returns a record and not bytes.
        FindFlashRecord(json::array({"boxes", 14}));
        ADD_FAILURE() << "boxes/14 was found";
    } catch (const velodra_save::Error& error) {
        EXPECT_STREQ(error.what(), "no record [\"boxes\",14]");
    }
}

TEST(FlashDocument, EditRewritesOnlyTheChangedRecord) {
    Bytes image = velodra_save::NewFlashImage();
    const FlashRecord& box = FindFlashRecord(json::array({"boxes", 5}));
    const FlashRecord& team = FindFlashRecord(json::array({"teams", 1, 1}));
    const FlashRecord& rules = FindFlashRecord(json::array({"rules"}));
    // A box edited since its seal with a different backup, a team slot whose copies differ and a
    // pending record: all of them must survive an edit elsewhere as they are.
    FlashCopy(image, box, false)[0] = 3;
    // The 3 sets bits 0 and 1, the 1 announces one entry, and byte 32 starts that entry. Only the
    // primary is changed and sealed, so the backup still holds a blank box.
    FlashCopy(image, box, false)[1] = 1;
    FlashCopy(image, box, false)[32] = 25;
    KorvaneTest::SealFlashCopy(FlashCopy(image, box, false), box.type->size);
    FlashCopy(image, team, true)[5] = 0x80;
    KorvaneTest::SealFlashCopy(FlashCopy(image, team, true), team.type->size);
    Seal(image, rules, false);

    Bytes unchanged = image;
    // A callback that changes nothing must leave the image as it is, differing copies and pending
    // footers included.
    velodra_save::EditFlash(unchanged, [](json&) {});
    EXPECT_EQ(unchanged, image);

    Bytes edited = image;
    velodra_save::EditFlash(edited, [&](json& document) { At(document, box)["name"] = "LAB"; });
    for (std::size_t i = 0; i < image.size(); ++i) {
        // Both copies of the box may change, each from its start up to but not including its end.
        // The first other byte that differs ends the loop, so one fault does not flood the output.
        const bool inBox = (i >= box.PrimaryAt() && i < box.PrimaryAt() + box.type->size) ||
                           (i >= box.BackupAt() && i < box.BackupAt() + box.type->size);
        if (!inBox && edited[i] != image[i]) {
            ADD_FAILURE() << "byte " << i << " outside the box changed";
            break;
        }
    }
    const std::size_t size = box.type->size;
    // The edit replaces the different backup, so the two copies agree again.
    EXPECT_TRUE(std::equal(FlashCopy(edited, box, false), FlashCopy(edited, box, false) + size,
                           FlashCopy(edited, box, true)));
    EXPECT_EQ(velodra_save::FooterState(FlashCopy(edited, box, false), size), "valid");
    EXPECT_EQ(FlashCopy(edited, box, false)[0], 1); // sealed: bit 1 cleared
    const json value = velodra_save::RecordValue(velodra_save::DecodeFlash(edited), box);
    EXPECT_EQ(value.at("name"), "LAB");
    EXPECT_FALSE(value.contains("_backup"));
    // The entry came from the primary. Had the blank backup been taken as the source, the list
    // would be empty.
    EXPECT_EQ(value.at("entries").size(), 1u);
}

} // namespace
