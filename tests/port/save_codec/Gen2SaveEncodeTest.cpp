/*
 * Checks which bytes of a save image change when an edited document is written back, for both
 * layouts the quartzel flag selects. The usual path decodes an image to a document, edits a copy,
 * and hands both documents to ApplyEdit, which writes what differs between them; Encoded wraps
 * this and RunCases repeats it over tables of edits. Fixed tests pin exact bytes and failure
 * messages, while the last test sends random edits through and compares the decoded result. Nearly
 * all expectations allow for the reseal, the checksum and backup bytes that may change with no
 * edit at all.
 */
#include "port/save_codec/Gen2Save.h"

#include "CodecResults.h"
#include "LumoSaveEdits.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen2MonList.h"
#include "port/save_codec/LumoText.h"

#include "support/CaseCount.h"
#include "support/Gen2Saves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using namespace velodra_save::zantrel;
using namespace KorvaneTest;
using SaveCodecTest::Differences;
using SaveCodecTest::HexOf;
using SaveCodecTest::Items;
using SaveCodecTest::RandomName;
using SaveCodecTest::Slice;

using Edit = std::function<void(json&)>;

json Decode(const Bytes& image, bool quartzel) {
    return DecodeGen2Save(Gen2Save(image, quartzel));
}

// The document as the editor's files pass it, through JSON text.
json Unedited(const Bytes& image, bool quartzel) {
    return json::parse(Decode(image, quartzel).dump());
}

// The image with one edit of its own document written.
Bytes Encoded(const Bytes& image, bool quartzel, const Edit& edit, const json& unedited) {
    // The edit works on a copy because ApplyEdit needs the old document beside the new one. It
    // also leaves `unedited` intact, so RunCases can pass the same one to case after case.
    json edited = unedited;
    edit(edited);
    Gen2Save save(image, quartzel);
    return save.ApplyEdit(unedited, edited).Image();
}

// Decodes the image again on each call. For a table of edits on one image, decode once and use the
// overload above.
Bytes Encoded(const Bytes& image, bool quartzel, const Edit& edit) {
    return Encoded(image, quartzel, edit, Unedited(image, quartzel));
}

// The bytes a reseal may write: the checksum, and while the backup exists its copies and checksum.
std::set<std::size_t> ResealBytes(bool quartzel, bool backup) {
    // Offsets only, not values: a test compares them with the offsets that really changed. `end`
    // is exclusive, so a segment with source 100, end 110 and destination 300 would allow 300 to
    // 309.
    const Gen2Offsets& at = Gen2At(quartzel);
    std::set<std::size_t> bytes = {at.checksum, at.checksum + 1};
    if (backup) {
        for (const auto& [source, end, destination] : at.backup) {
            for (std::size_t i = 0; i < end - source; ++i) {
                bytes.insert(destination + i);
            }
        }
        bytes.insert({at.backupChecksum, at.backupChecksum + 1});
    }
    return bytes;
}

bool Within(const std::vector<std::size_t>& offsets, const std::set<std::size_t>& allowed) {
    // An empty list of offsets passes, so this only bounds where changes fall. It does not show
    // that anything was written; callers need a second check for that.
    return std::all_of(offsets.begin(), offsets.end(),
                       [&](std::size_t at) { return allowed.count(at) != 0; });
}

// The backup holds the main area's segments and its checksum.
bool BackupSealed(const Bytes& image, bool quartzel) {
    // Compares the two areas with each other and computes no checksum, so a wrong main checksum
    // that was copied faithfully still counts as sealed. Pair it with ChecksumValid where the sum
    // itself matters.
    const Gen2Offsets& at = Gen2At(quartzel);
    for (const auto& [source, end, destination] : at.backup) {
        if (Slice(image, source, end - source) != Slice(image, destination, end - source)) {
            return false;
        }
    }
    return Slice(image, at.backupChecksum, 2) == Slice(image, at.checksum, 2);
}

const char* Layout(bool quartzel) {
    return quartzel ? "quartzel" : "aurix/argolin";
}

TEST(Gen2SaveEncode, UneditedWritesOnlyTheReseal) {
    for (const bool quartzel : {true, false}) {
        const Gen2Offsets& at = Gen2At(quartzel);
        for (const bool backup : {true, false}) {
            SCOPED_TRACE(std::string(Layout(quartzel)) + (backup ? " with backup" : " without backup"));
            Bytes image = FullGen2Save(quartzel);
            if (!backup) {
                // The backup counts as existing while this byte is 127. With 126 the stale copies
                // set up below must be left as they are.
                image[at.backupCheck2] = 126;
            }
            // A wrong checksum and a stale backup, so that the reseal shows.
            image[at.checksum] ^= 0x5A;
            for (const auto& segment : at.backup) {
                // segment[2] is where the copy starts, so one byte goes stale in each copy. This
                // relies on segments longer than seven bytes; in a shorter one the flip would land
                // behind the copy and make nothing stale.
                image[segment[2] + 7] ^= 0xA5;
            }
            image[at.backupChecksum + 1] ^= 0x01;
            const Bytes out = Encoded(image, quartzel, [](json&) {});
            const auto changed = Differences(image, out);
            EXPECT_TRUE(Within(changed, ResealBytes(quartzel, backup)));
            // The bound above would also hold if nothing had been written. This line and the next
            // show that the reseal took place, and that a backup which does not exist stays stale.
            EXPECT_TRUE(Gen2Save(out, quartzel).ChecksumValid());
            EXPECT_EQ(BackupSealed(out, quartzel), backup);
            // The check bytes are never written.
            EXPECT_EQ(out[at.backupCheck2], backup ? 127 : 126);
        }
        // A save the game never checked stays unchecked.
        const Bytes zeros(32768, 0);
        const Bytes out = Encoded(zeros, quartzel, [](json&) {});
        // An all-zero image must come back untouched, without even a checksum, when the document
        // has no edit. RefusesListsBeyondTheirLimits shows the other side: one real edit to the
        // same image does write a checksum byte.
        EXPECT_EQ(Differences(zeros, out), std::vector<std::size_t>{});
        EXPECT_FALSE(Gen2Save(out, quartzel).ChecksumValid());
    }
}

TEST(Gen2SaveEncode, NeverWritesTheReadOnlyMembers) {
    for (const bool quartzel : {true, false}) {
        Bytes image = FullGen2Save(quartzel);
        // The broken checksum makes the plain reseal change something, so the comparison is
        // between two written images and not with the input. Editing these members must give
        // exactly what no edit gives, and must raise no error although `format` and `quartzel` no
        // longer match the image.
        image[Gen2At(quartzel).checksum] ^= 1;
        const Bytes resealed = Encoded(image, quartzel, [](json&) {});
        const Bytes out = Encoded(image, quartzel, [quartzel](json& doc) {
            doc["format"] = "other";
            doc["quartzel"] = !quartzel;
            doc["valid"] = false;
            doc["current_box"] = 7;
            doc["trainer"]["playtime"] = {{"hours", 1}, {"minutes", 2}, {"seconds", 3}};
        });
        EXPECT_EQ(out, resealed) << Layout(quartzel);
    }
}

// What an edit gives: the bytes at `at`, or the failure's message.
struct EditCase {
    const char* name;
    Edit edit;
    std::size_t at;
    std::size_t size;
    // Either hex digits of the slice or the text of the error, as SaveCodecTest::Result turns both
    // into one string. When an error is expected the offset and size go unused, so those cases
    // carry any valid pair.
    std::string expected;
};

void RunCases(const Bytes& image, bool quartzel, const std::vector<EditCase>& cases) {
    // Decoded once for the whole table. Each case still starts from the untouched image, so cases
    // do not build on one another and their order is free.
    const json unedited = Unedited(image, quartzel);
    for (const EditCase& c : cases) {
        EXPECT_EQ(SaveCodecTest::Result(
                      [&] { return Slice(Encoded(image, quartzel, c.edit, unedited), c.at, c.size); }),
                  c.expected)
            << Layout(quartzel) << ": " << c.name;
    }
}

// Numbers are held to their field, not refused. The id stops at 0 and 65535 and money at 0 and
// 999999 (0f423f), both high byte first; text such as "4660" is read as a number (1234 in hex) and
// other kinds become 0. Badges differ: they wrap at 65536 and are stored low byte first, so 65539
// leaves 3 and gives 0300, and -2 is fffe and gives feff.
TEST(Gen2SaveEncode, HoldsValuesToTheirFields) {
    auto trainer = [](const char* key, json value) {
        return [key, value](json& doc) { doc["trainer"][key] = value; };
    };
    auto member = [](const char* key, json value) { return [key, value](json& doc) { doc[key] = value; }; };
    // One byte for each of 57 slots, 0 to 56, held to 0..99: 150 in the last slot gives 63 in hex.
    // The array has to keep its length, as a slot is known only by its position.
    auto tmhm = [](std::size_t slot, json value) {
        return [slot, value](json& doc) { doc["tmhm"][slot] = value; };
    };
    for (const bool quartzel : {true, false}) {
        const Gen2Offsets& at = Gen2At(quartzel);
        // A name is written only through its 50 terminator, so "AB" gives 808150 and the old bytes
        // behind it stay; a raw name may fill all 11 bytes. An item list is a count, its entries
        // and an ff. Twenty bag items thus take 1 + 20 * 2 = 41 bytes and the ff sits at offset
        // 41, which the slice from 39 reaches. Bag items are held to 1..255 and quantities to
        // 1..99, with 1 for a missing quantity. Key items take one byte each, without a quantity.
        RunCases(
            FullGen2Save(quartzel), quartzel,
            {
                // The old rival is "SILVER", 0x50 and 0xEE behind it.
                {"rival of seven", trainer("rival", "ABCDEFG"), at.rival, 11,
                 "80818283848586"
                 "50"
                 "eeeeee"},
                {"rival of eight", trainer("rival", "ABCDEFGH"), at.rival, 11,
                 "text 'ABCDEFGH' needs 9 bytes, field has 8"},
                {"name short", trainer("name", "AB"), at.player, 11,
                 "808150"
                 "9250505050505050"},
                {"name raw kept whole", trainer("name", {{"raw", "8081828384858687888990"}}), at.player, 11,
                 "8081828384858687888990"},
                {"name raw through its terminator", trainer("name", {{"raw", "9950"}}), at.player, 11,
                 "9950"
                 "889250505050505050"},
                {"name raw too long", trainer("name", {{"raw", "808182838485868788899091"}}), at.player, 11,
                 "raw field must be 11 bytes, got 12"},
                {"name no character", trainer("name", "A~"), at.player, 11,
                 "character '~' has no Lumetta encoding"},
                {"id top", trainer("id", 65535), at.id, 2, "ffff"},
                {"id over", trainer("id", 70000), at.id, 2, "ffff"},
                {"id negative", trainer("id", -1), at.id, 2, "0000"},
                {"id as text", trainer("id", "4660"), at.id, 2, "1234"},
                {"id no number", trainer("id", json::array()), at.id, 2, "0000"},
                {"money over", trainer("money", 1234567), at.money, 3, "0f423f"},
                {"money negative", trainer("money", -5), at.money, 3, "000000"},
                {"money as text", trainer("money", "12"), at.money, 3, "00000c"},
                {"money no number", trainer("money", "x"), at.money, 3, "000000"},
                {"badges wrap", trainer("badges", 65539), at.badges, 2, "0300"},
                {"badges negative", trainer("badges", -2), at.badges, 2, "feff"},
                {"badges low first", trainer("badges", 0x1234), at.badges, 2, "3412"},
                {"tmhm over", tmhm(56, 150), at.tmhm + 55, 2, "0363"},
                {"tmhm no number", tmhm(0, "x"), at.tmhm, 2, "0001"},
                {"tmhm negative", tmhm(1, -4), at.tmhm, 2, "0000"},
                {"tmhm short", [](json& doc) { doc["tmhm"].erase(56); }, at.tmhm, 1,
                 "expected 57 entries, got 56"},
                {"tmhm long", [](json& doc) { doc["tmhm"].push_back(1); }, at.tmhm, 1,
                 "expected 57 entries, got 58"},
                {"tmhm missing", [](json& doc) { doc.erase("tmhm"); }, at.tmhm, 1, "tmhm is missing"},
                {"bag full", member("bag", Items(20)), at.bag + 39, 3, "0405ff"},
                {"bag over", member("bag", Items(21)), at.bag, 1, "there is room for 20 items at most"},
                {"bag clamps",
                 member("bag", {{{"item", 0}, {"quantity", 0}},
                                {{"item", 300}, {"quantity", 500}},
                                {{"item", "x"}, {"quantity", "x"}},
                                {{"item", 2}}}),
                 at.bag, 10,
                 "04"
                 "0101"
                 "ff63"
                 "0101"
                 "0201"
                 "ff"},
                {"bag emptied", member("bag", nullptr), at.bag, 3, "00ff05"},
                {"bag entry without item", member("bag", {{{"quantity", 3}}}), at.bag, 1,
                 "bag/0/item is missing"},
                {"bag as object", member("bag", {{"a", 1}}), at.bag, 1,
                 "bag must be an array, not an object"},
                {"balls entry of the wrong kind", member("balls", {3}), at.balls, 1,
                 "balls/0 must be an object, not a number"},
                {"trainer name as array", trainer("name", json::array()), at.player, 1,
                 "trainer/name must be a string, not an array"},
                {"trainer as text", [](json& doc) { doc["trainer"] = "x"; }, at.id, 1,
                 "trainer must be an object, not a string"},
                {"key items", member("key_items", Items(3, 8, 40)), at.keyItems, 6,
                 "03080808ff" + HexOf({0x00})},
                {"key items over", member("key_items", Items(26)), at.keyItems, 1,
                 "there is room for 25 items at most"},
                {"balls over", member("balls", Items(13)), at.balls, 1, "there is room for 12 items at most"},
                {"pc items over", member("pc_items", Items(51)), at.pcItems, 1,
                 "there is room for 50 items at most"},
                {"trainer without id", [](json& doc) { doc["trainer"].erase("id"); }, at.id, 2,
                 "trainer/id is missing"},
            });
    }
}

TEST(Gen2SaveEncode, RefusesDocumentsNestedTooDeep) {
    for (const bool quartzel : {true, false}) {
        const Bytes full = FullGen2Save(quartzel);
        const Gen2Offsets& at = Gen2At(quartzel);
        // The depth limit holds even for a member the codec has no use for: `_note` is ignored at
        // 63 levels and refused at 64. The party count of 06 shows that the accepted document was
        // still written normally.
        const auto note = [](std::size_t depth) {
            return [depth](json& doc) { doc["_note"] = SaveCodecTest::Nested(depth); };
        };
        RunCases(
            full, quartzel,
            {
                {"63 below the document", note(63), at.party, 1, "06"},
                {"64 below the document", note(64), at.party, 1, SaveCodecTest::kTooDeep},
                {"20000 in the party", [](json& doc) { doc["party"][0]["x"] = SaveCodecTest::Nested(20000); },
                 at.party, 1, SaveCodecTest::kTooDeep},
            });
    }
}

TEST(Gen2SaveEncode, RefusesListsBeyondTheirLimits) {
    for (const bool quartzel : {true, false}) {
        const Bytes full = FullGen2Save(quartzel);
        const Gen2Offsets& at = Gen2At(quartzel);
        // One valid party entry stands in wherever a test needs a monster, also in a box, so that
        // a case fails for its list's length or shape and not for the monster's contents.
        const json someone = Decode(full, quartzel).at("party").at(0);
        auto party = [](json value) { return [value](json& doc) { doc["party"] = value; }; };
        RunCases(
            full, quartzel,
            {
                {"party emptied", party(json::array()), at.party, 1, "the party needs at least one Zantrel"},
                {"party null", party(nullptr), at.party, 1, "the party needs at least one Zantrel"},
                {"party object", party(json::object()), at.party, 1, "the party needs at least one Zantrel"},
                {"party of seven", party(std::vector<json>(7, someone)), at.party, 1, "at most 6 Zantrel"},
                {"party unknown species", party({{{"species", 0}}}), at.party, 1, "unknown species"},
                {"party of one", party({someone}), at.party, 3, "0101ff"},
                {"box of 21", [&](json& doc) { doc["boxes"][4].push_back(someone); }, Gen2Slot(4), 1,
                 "at most 20 Zantrel"},
                {"thirteen boxes", [](json& doc) { doc["boxes"].erase(13); }, 0, 1,
                 "expected 14 entries, got 13"},
                {"fifteen boxes", [](json& doc) { doc["boxes"].push_back(json::array()); }, 0, 1,
                 "expected 14 entries, got 15"},
                {"boxes missing", [](json& doc) { doc.erase("boxes"); }, 0, 1, "boxes is missing"},
                {"box as object",
                 [](json& doc) {
                     // A monster or box of the wrong shape is reported with its path in the edited
                     // document, here boxes/3, counted from 0.
                     doc["boxes"][3] = {{"a", 1}};
                 },
                 Gen2Slot(3), 1, "boxes/3 must be an array, not an object"},
                {"box monster without species",
                 [&](json& doc) {
                     json nameless = someone;
                     nameless.erase("species");
                     // `_raw` goes as well, so the record's bytes cannot supply the species in
                     // place of the missing member.
                     nameless.erase("_raw");
                     doc["boxes"][4] = {nameless};
                 },
                 Gen2Slot(4), 1, "boxes/4/0/species is missing"},
                {"party monster with a raw name",
                 [&](json& doc) {
                     doc["party"][0].erase("_raw");
                     doc["party"][0]["nickname"] = {{"raw", true}};
                 },
                 at.party, 1, "party/0/nickname/raw must be a string, not a boolean"},
            });
        // The unedited document is read by position too.
        json unedited = Decode(full, quartzel);
        const json edited = unedited;
        // Thirteen old boxes against fourteen new ones would pair each old box with the wrong new
        // one, so the edit must be refused although the edited document itself is in order.
        unedited["boxes"].erase(0);
        Gen2Save save(full, quartzel);
        EXPECT_THROW(save.ApplyEdit(unedited, edited), velodra_save::Error);
        // A refused edit leaves the image as it was, without even a reseal, so a caller can catch
        // the error and go on using the object.
        EXPECT_EQ(save.Image(), full);
    }
    // An empty party that stays empty is not written.
    const Bytes zeros(32768, 0);
    const Bytes out = Encoded(zeros, false, [](json& doc) { doc["trainer"]["id"] = 1; });
    // The id 1 is stored as 0001, so only its second byte, at 0x200A, differs from zero. The sum
    // is then 1 as well, which changes just the one checksum byte at 0x2D69. Writing the empty
    // party's end byte would add further offsets here.
    EXPECT_EQ(Differences(zeros, out), (std::vector<std::size_t>{0x200A, 0x2D69}));
}

// A box that changes goes to its bank slot; the box in use (3 here) also to its own area.
TEST(Gen2SaveEncode, WritesBoxesToTheirSlots) {
    for (const bool quartzel : {true, false}) {
        const Gen2Offsets& at = Gen2At(quartzel);
        const Bytes image = FullGen2Save(quartzel);
        for (const int box : {3, 4}) {
            SCOPED_TRACE(std::string(Layout(quartzel)) + " box " + std::to_string(box));
            // The box falls from 20 entries to 19, and those behind the removed one move up by a
            // place.
            const Bytes out = Encoded(image, quartzel, [box](json& doc) { doc["boxes"][box].erase(2); });
            const Bytes slot = Slice(out, Gen2Slot(box), 1102);
            // The count is followed by one species byte per entry and then ff, so 19 entries put
            // the ff at offset 20.
            EXPECT_EQ(slot[0], 19);
            EXPECT_EQ(slot[20], 0xFF);
            // The last entry's record and names are behind the count now and keep their bytes.
            const Bytes old = Slice(image, Gen2Slot(box), 1102);
            // A slot has room for 20 entries: records of 32 bytes from offset 22, then two tables
            // of 11-byte names from 662 (22 + 20 * 32) and 882 (662 + 20 * 11), ending at 1102.
            // Index 19 is the place the shorter list no longer uses.
            for (const auto& [from, size] :
                 {std::pair{22 + 19 * 32, 32}, std::pair{662 + 19 * 11, 11}, std::pair{882 + 19 * 11, 11}}) {
                EXPECT_EQ(Slice(slot, from, size), Slice(old, from, size));
            }
            std::set<std::size_t> allowed;
            for (std::size_t i = 0; i < 1102; ++i) {
                allowed.insert(Gen2Slot(box) + i);
                if (box == 3) {
                    allowed.insert(at.currentBox + i);
                }
            }
            // No reseal bytes are in this set: the image must already be sealed correctly and the
            // box areas must lie outside what the checksum covers, or this check fails.
            EXPECT_TRUE(Within(Differences(image, out), allowed));
            // Checks both directions: box 3 must reach the two places with equal bytes, and box 4
            // must not spill into the area of the box in use.
            EXPECT_EQ(Slice(out, at.currentBox, 1102) == slot, box == 3);
            EXPECT_EQ(Decode(out, quartzel).at("boxes").at(box).size(), 19u);
        }
    }
}

// Species flags as the document lists them; the field's five unused last bits show whether it was
// rewritten.
TEST(Gen2SaveEncode, WritesSpeciesFlagsOnlyWhenTheyChange) {
    for (const bool quartzel : {true, false}) {
        Gen2SaveBuilder builder(quartzel);
        const Gen2Offsets& at = builder.At();
        // Species s is bit (s - 1) % 8 of byte (s - 1) / 8, so 3 gives 04 in byte 0 and 9 gives 01
        // in byte 1. The last byte uses bits 0 to 2 for species 249 to 251, which leaves f8 for
        // the unused five.
        builder.Flags(at.owned, {3, 9}).Flags(at.seen, {3}).Byte(at.owned + 31, 0xF8);
        builder.Party({Gen2Monster(1, 5, 0, true)}).CurrentBox({Gen2Monster(4, 5, 1, false)});
        const Bytes image = builder.Image();
        auto owned = [](json list) { return [list](json& doc) { doc["zantdex"]["owned"] = list; }; };
        // The 29 zero bytes between the first two flag bytes and the last one, making 32 in all.
        const std::string middle(58, '0');
        // Lists are compared as sets, so another order or repeats write nothing and f8 survives.
        // The stray "x" counts as a change even though it sets no flag, hence 00 at the end. For
        // 300 and 0 the slice starts one byte early, to show that 0 does not reach the byte before
        // the field. An object gives its values, a lone number counts as one species, and null as
        // none.
        RunCases(image, quartzel,
                 {
                     {"reordered", owned({9, 3}), at.owned, 32, "0401" + middle + "f8"},
                     {"repeated", owned({3, 3, 9, 9}), at.owned, 32, "0401" + middle + "f8"},
                     {"outside", owned({1, 300, 0}), at.owned - 1, 33, "0001" + std::string(62, '0')},
                     {"every one", owned({251, 250}), at.owned + 31, 1, "06"},
                     {"as object", owned({{"a", 3}, {"b", 9}, {"c", 10}}), at.owned, 2, "0403"},
                     {"no number is 0", owned({"x", 3, 9}), at.owned, 32, "0401" + middle + "00"},
                     {"seen as number", [](json& doc) { doc["zantdex"]["seen"] = 2; }, at.seen, 1, "02"},
                     {"seen null", [](json& doc) { doc["zantdex"]["seen"] = nullptr; }, at.seen, 1, "00"},
                 });
    }
}

// No flags are set at the start, although the save holds species 1, 2 and 4. That makes visible
// what counts as new: a species the old document has in no party or box, not one whose flag is
// missing.
TEST(Gen2SaveEncode, MarksSpeciesNewToTheSave) {
    for (const bool quartzel : {true, false}) {
        Gen2SaveBuilder builder(quartzel);
        builder.Party({Gen2Monster(1, 5, 0, true), Gen2Monster(2, 5, 1, true)});
        builder.CurrentBox({Gen2Monster(4, 5, 2, false)});
        const Bytes image = builder.Image();
        const json unedited = Decode(image, quartzel);
        auto newcomer = [&](json species, bool egg) {
            // Copies the species 4 monster together with its `_raw`, so the changed species and
            // egg members have to win over the record's bytes for the expected flags to appear.
            json mon = unedited.at("boxes").at(0).at(0);
            mon["species"] = species;
            mon["egg"] = egg;
            return mon;
        };
        auto flags = [quartzel](const Bytes& out) {
            const json doc = Decode(out, quartzel).at("zantdex");
            return doc.at("owned").dump() + " " + doc.at("seen").dump();
        };
        const struct {
            const char* name;
            Edit edit;
            std::string flags;
        } cases[] = {
            {"added to box 0", [&](json& doc) { doc["boxes"][0].push_back(newcomer(152, false)); },
             "[152] [152]"},
            {"added by name", [&](json& doc) { doc["boxes"][5].push_back(newcomer("mon 200", false)); },
             "[200] [200]"},
            {"added to the party", [&](json& doc) { doc["party"].push_back(newcomer(251, false)); },
             "[251] [251]"},
            {"an egg", [&](json& doc) { doc["boxes"][1].push_back(newcomer(152, true)); }, "[] []"},
            {"moved into a box",
             [](json& doc) {
                 // Species 2 is already in the save, so the move sets no flag, even though its
                 // flags were never set. The same holds for species 4 moving from box 0 to box 13
                 // below.
                 doc["boxes"][2].push_back(doc["party"][1]);
                 doc["party"].erase(1);
             },
             "[] []"},
            {"moved between boxes",
             [](json& doc) {
                 doc["boxes"][13].push_back(doc["boxes"][0][0]);
                 doc["boxes"][0].erase(0);
             },
             "[] []"},
            {"with owned edited",
             [&](json& doc) {
                 doc["boxes"][1].push_back(newcomer(152, false));
                 // The mark is added to the edited list and does not replace it: owned becomes 5
                 // and 152, while seen, which was not edited, gains just 152.
                 doc["zantdex"]["owned"] = {5};
             },
             "[5,152] [152]"},
        };
        for (const auto& c : cases) {
            const Bytes out = Encoded(image, quartzel, c.edit);
            EXPECT_EQ(flags(out), c.flags) << Layout(quartzel) << ": " << c.name;
        }
        // Species 152 is bit 7 of byte 18.
        const Bytes out =
            Encoded(image, quartzel, [&](json& doc) { doc["boxes"][0].push_back(newcomer(152, false)); });
        EXPECT_EQ(out[builder.At().owned + 18], 0x80);
        EXPECT_EQ(out[builder.At().seen + 18], 0x80);
    }
}

// A party monster put into a box keeps its bytes but those only the party holds.
TEST(Gen2SaveEncode, MovesAPartyMonsterIntoABox) {
    const Bytes image = FullGen2Save(false);
    const json unedited = Decode(image, false);
    const Bytes out = Encoded(image, false, [](json& doc) {
        // Box 6 is full with 20 entries, so one must go first or the push would be refused. The
        // newcomer then sits at index 19, where it is read back below.
        doc["boxes"][6].erase(0);
        doc["boxes"][6].push_back(doc["party"][5]);
    });
    const json& member = unedited.at("party").at(5);
    const json moved = Decode(out, false).at("boxes").at(6).at(19);
    // 64 hex digits are the 32 bytes a boxed monster's record has; what a party record holds
    // beyond them is lost in the move, as the missing `hp` shows.
    EXPECT_EQ(moved.at("_raw").get<std::string>().substr(0, 64),
              member.at("_raw").get<std::string>().substr(0, 64));
    EXPECT_EQ(velodra_save::TextOf(moved.at("nickname")), velodra_save::TextOf(member.at("nickname")));
    EXPECT_FALSE(moved.contains("hp"));
}

// ---- property ----

// A save of made-up but well-formed contents: named monsters in a party of 1..6, boxes of 0..20,
// the box in use anywhere, with or without a backup.
Bytes BuiltSave(bool quartzel, std::mt19937& random) {
    Gen2SaveBuilder builder(quartzel);
    const Gen2Offsets& at = builder.At();
    builder.Put(at.player, Gen1Name(RandomName(random), static_cast<std::uint8_t>(random())))
        .Put(at.rival, Gen1Name(RandomName(random), 0));
    auto monster = [&](bool party) {
        Gen2ListEntry entry =
            Gen2Monster(static_cast<int>(1 + random() % 251), static_cast<std::uint8_t>(1 + random() % 100),
                        random(), party, random() % 10 == 0);
        entry.nickname = Gen1Name(RandomName(random), static_cast<std::uint8_t>(random()));
        return entry;
    };
    std::vector<Gen2ListEntry> party(1 + random() % 6);
    std::generate(party.begin(), party.end(), [&] { return monster(true); });
    builder.Party(party, static_cast<std::uint8_t>(random()));
    // The values 14 and 15 can come up too, and no bank slot has such a number, so the codec must
    // cope with a box number out of range.
    builder.Byte(at.boxNumber, static_cast<std::uint8_t>(random() % 16));
    // Fifteen lists: 0 to 13 fill the bank slots and the last fills the area of the box in use.
    // Its contents are drawn separately, so they generally differ from the slot with the same box
    // number.
    for (int n = 0; n <= 14; ++n) {
        std::vector<Gen2ListEntry> box(random() % 21);
        std::generate(box.begin(), box.end(), [&] { return monster(false); });
        if (n < 14) {
            builder.BankBox(n, box, static_cast<std::uint8_t>(random()));
        } else {
            builder.CurrentBox(box);
        }
    }
    builder.Items(at.bag, std::vector<std::pair<std::uint8_t, std::uint8_t>>(random() % 21, {7, 3}));
    builder.Flags(at.owned, {1, 2, 251}).Checked();
    if (random() % 2 != 0) {
        builder.WithBackup();
    }
    return builder.Seal().Image();
}

Bytes RandomSave(bool quartzel, std::mt19937& random) {
    Bytes image(32768);
    std::generate(image.begin(), image.end(), [&] { return static_cast<std::uint8_t>(random()); });
    if (random() % 2 != 0) {
        const Gen2Offsets& at = Gen2At(quartzel);
        // Random bytes would almost never give this pair, one chance in 65536, so it is set in
        // half of the images to have the backup path tested as well.
        image[at.backupCheck1] = 99;
        image[at.backupCheck2] = 127;
    }
    return image;
}

// Monster lists with the bytes behind names left out: a list written anew copies each name only
// through its terminator, so those bytes may differ from the document it came from.
json WithoutNameBytes(json lists) {
    for (json& list : lists) {
        for (json& mon : list) {
            mon.erase("_raw");
            for (const char* key : {"nickname", "ot_name"}) {
                // A name may be text or an object with raw bytes; reducing both to text lets the
                // two forms compare as equal.
                mon[key] = velodra_save::TextOf(mon[key]);
            }
        }
    }
    return lists;
}

json ForComparison(json doc, bool lists) {
    // A random image seldom has a correct checksum, yet is resealed by the edit, so `valid` may
    // rightly differ before and after.
    doc.erase("valid");
    if (lists) {
        // WithoutNameBytes expects a list of lists, so the party is wrapped into a list of one and
        // taken out again.
        doc["party"] = WithoutNameBytes(json::array({doc["party"]}))[0];
        doc["boxes"] = WithoutNameBytes(doc["boxes"]);
    }
    return doc;
}

struct RandomEdit {
    json edited;
    // Set only for edits of monsters, so that for other fields the comparison stays exact and also
    // catches monsters changed by accident.
    bool lists = false; // a monster list was written
};

// One field of the document changed to a value it can hold. A monster is renamed only in a built
// save, whose monsters can all be rebuilt from their members.
RandomEdit EditOneField(const json& unedited, std::mt19937& random, bool built) {
    RandomEdit change{unedited};
    json& edited = change.edited;
    auto randomItems = [&](std::size_t capacity, bool quantities) {
        json list = json::array();
        for (std::size_t i = random() % (capacity + 1); i > 0; --i) {
            // Items run 1..255 and quantities 1..99, the ranges the codec keeps unchanged, or the
            // comparison would fail on clamping. An item may be 255, the value of the end byte, so
            // reading has to go by the count. Key items store no quantity and must therefore say
            // 1.
            list.push_back({{"item", 1 + random() % 255}, {"quantity", quantities ? 1 + random() % 99 : 1}});
        }
        return list;
    };
    switch (random() % 10) {
    case 0:
        edited["trainer"][random() % 2 ? "name" : "rival"] = RandomName(random);
        break;
    case 1:
        edited["trainer"]["id"] = random() % 65536;
        break;
    case 2:
        edited["trainer"]["money"] = random() % 1000000;
        break;
    case 3:
        edited["trainer"]["badges"] = random() % 65536;
        break;
    case 4: {
        // Built in ascending order without repeats, because decoding lists the flags that way and
        // the comparison is sensitive to order.
        json species = json::array();
        for (int s = 1; s <= 251; ++s) {
            if (random() % 4 == 0) {
                species.push_back(s);
            }
        }
        edited["zantdex"][random() % 2 ? "owned" : "seen"] = species;
        break;
    }
    case 5: {
        const std::pair<const char*, std::size_t> lists[] = {{"bag", 20}, {"balls", 12}, {"pc_items", 50}};
        const auto& [key, capacity] = lists[random() % 3];
        edited[key] = randomItems(capacity, true);
        break;
    }
    case 6:
        edited["key_items"] = randomItems(25, false);
        break;
    case 7:
        // Every slot is written once the array changes, each held to 0..99.
        for (json& quantity : edited["tmhm"]) {
            quantity = random() % 100;
        }
        break;
    case 8: {
        // A monster moved from one box to another, or the party reordered.
        change.lists = true;
        json& boxes = edited["boxes"];
        const std::size_t from = random() % 14;
        const std::size_t to = random() % 14;
        if (!boxes[from].empty() && boxes[to].size() < 20) {
            const std::size_t i = random() % boxes[from].size();
            // Copied before the erase, which would destroy the entry. If both indexes name the
            // same box, the monster moves to its end. Moves bring in no new species, so no flags
            // change and the rest of the document can still be compared.
            const json mon = boxes[from][i];
            boxes[from].erase(i);
            boxes[to].push_back(mon);
        } else if (edited["party"].size() > 1) {
            std::reverse(edited["party"].begin(), edited["party"].end());
        }
        break;
    }
    default: {
        change.lists = true;
        std::vector<json::json_pointer> monsters;
        for (std::size_t i = 0; built && i < unedited["party"].size(); ++i) {
            monsters.push_back(json::json_pointer("/party/" + std::to_string(i)));
        }
        for (std::size_t n = 0; built && n < 14; ++n) {
            for (std::size_t i = 0; i < unedited["boxes"][n].size(); ++i) {
                monsters.push_back(
                    json::json_pointer("/boxes/" + std::to_string(n) + "/" + std::to_string(i)));
            }
        }
        // Random images, and so any save with `built` false, end up here and get a plain money
        // edit instead. `lists` stays true, which only makes the comparison looser.
        if (monsters.empty()) {
            edited["trainer"]["money"] = 1;
            break;
        }
        edited[monsters[random() % monsters.size()] / (random() % 2 ? "nickname" : "ot_name")] =
            RandomName(random);
    }
    }
    return change;
}

TEST(Gen2SaveEncode, PropertyEditsComeBack) {
    std::mt19937 random(79);
    // Every fourth round meets each of the four kinds (layout, built or random) again.
    const int rounds = KorvaneTest::CaseCount(24);
    for (int round = 0; round < rounds; ++round) {
        // Rounds 0 to 3 are quartzel built, quartzel random, other built and other random, so 24
        // rounds give six of each. The generator has a fixed seed and is shared by all rounds, so
        // an added draw changes every later case.
        const bool quartzel = round % 4 < 2;
        const bool built = round % 2 == 0;
        const Bytes image = built ? BuiltSave(quartzel, random) : RandomSave(quartzel, random);
        const json unedited = json::parse(Decode(image, quartzel).dump());
        SCOPED_TRACE(std::string(Layout(quartzel)) + " round " + std::to_string(round));

        Gen2Save same(image, quartzel);
        const bool backup = same.BackupExists();
        // The same document on both sides is the empty edit: even in a random image, whose lists
        // may be malformed, nothing but the reseal may be written.
        same.ApplyEdit(unedited, unedited);
        EXPECT_TRUE(Within(Differences(image, same.Image()), ResealBytes(quartzel, backup)));
        EXPECT_EQ(Decode(same.Image(), quartzel).at("boxes"), unedited.at("boxes"));

        for (int edit = 0; edit < 4; ++edit) {
            const RandomEdit change = EditOneField(unedited, random, built);
            // A fresh save for each edit, so the four edits of a round do not add up and a failure
            // comes from one change alone.
            Gen2Save save(image, quartzel);
            save.ApplyEdit(unedited, change.edited);
            const json again = Decode(save.Image(), quartzel);
            if (built) {
                EXPECT_EQ(again.at("valid"), true);
            }
            EXPECT_EQ(BackupSealed(save.Image(), quartzel), backup);
            // Comparing whole documents checks both that the edited field took its value and that
            // the other fields kept theirs.
            EXPECT_EQ(ForComparison(again, change.lists), ForComparison(change.edited, change.lists)) << edit;
        }
    }
}

} // namespace
