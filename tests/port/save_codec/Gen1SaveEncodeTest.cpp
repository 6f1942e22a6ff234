/*
 * Checks that an edited document is written back into a 32768-byte save image without disturbing
 * anything else. Most tests decode an image into a base document, edit a copy, and hand image,
 * base and edited copy to the encoder, which writes the parts where the two documents differ and
 * then renews the checksums. Results are compared as bytes at fixed offsets, as error messages, or
 * by decoding the new image again. Tests that need to know which box banks were resealed drive
 * Gen1Save directly, and a seeded random test at the end repeats the round trip on many images.
 */
#include "port/save_codec/Gen1Save.h"

#include "CodecResults.h"
#include "LumoSaveEdits.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen1Creatures.h"
#include "port/save_codec/Gen1Tables.h"
#include "port/save_codec/LumoText.h"

#include "support/CaseCount.h"
#include "support/Gen1Saves.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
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

json Decode(const Bytes& image) {
    return DecodeGen1Save(Gen1Save(image));
}

// The image with one edit of its own document written, the document passed through JSON text as the
// editor's files pass it.
Bytes Encoded(const Bytes& image, const Edit& edit) {
    const json base = json::parse(Decode(image).dump());
    // The untouched base goes along with the edited copy because the encoder decides what to write
    // by comparing the two.
    json edited = base;
    edit(edited);
    return EncodeGen1Save(image, base, edited);
}

// Holds for an empty list as well, so an image that did not change at all passes.
bool Within(const std::vector<std::size_t>& offsets, std::size_t start, std::size_t size) {
    return std::all_of(offsets.begin(), offsets.end(),
                       [&](std::size_t at) { return at >= start && at < start + size; });
}

// An empty box is a count of 0 followed by the 0xFF that ends the species list, with zeros behind
// it.
Bytes EmptyBox() {
    Bytes box(1122, 0);
    box[1] = 0xFF;
    return box;
}

// Monster lists with each name as its text: a name written into a list keeps the field's old bytes
// behind its terminator, so its kept bytes may differ from those of the document it came from.
json NameTexts(json lists) {
    // The lists are taken by value, so the caller's document keeps its full names.
    for (json& list : lists) {
        for (json& mon : list) {
            for (const char* key : {"nickname", "ot_name"}) {
                mon[key] = velodra_save::TextOf(mon[key]);
            }
        }
    }
    return lists;
}

// A bank holds six boxes of 1122 bytes, 0x1A4C in all. The byte behind them is the sum over the
// whole bank, and the six after that are the sums of the single boxes.
bool BankSealed(const Bytes& image, int bank) {
    const std::size_t base = Gen1At::kBank[static_cast<std::size_t>(bank)];
    for (std::size_t slot = 0; slot < 6; ++slot) {
        if (image[base + 0x1A4D + slot] != Gen1ComplementSum(&image[base + slot * 1122], 1122)) {
            return false;
        }
    }
    return image[base + 0x1A4C] == Gen1ComplementSum(&image[base], 0x1A4C);
}

// A save without any checksum right, so that a reseal shows.
Bytes UnsealedFullSave() {
    Bytes image = FullGen1Save();
    // These are the main checksum, then the bank sum and first box sum of bank 0, then the bank
    // sum and last box sum of bank 1. XOR with a value other than zero changes the byte whatever
    // it was.
    for (const std::size_t at : {std::size_t{0x3523}, std::size_t{0x5A4C}, std::size_t{0x5A4D},
                                 std::size_t{0x7A4C}, std::size_t{0x7A52}}) {
        image[at] ^= 0x5A;
    }
    return image;
}

// The main checksum is renewed on every write, but a bank is resealed only when one of its boxes
// is written, so both banks keep their wrong sums here.
TEST(EncodeGen1Save, UneditedChangesOnlyTheMainChecksum) {
    const Bytes image = UnsealedFullSave();
    const Bytes out = Encoded(image, [](json&) {});
    EXPECT_EQ(Differences(image, out), std::vector<std::size_t>{0x3523});
    EXPECT_TRUE(Gen1Save(out).ChecksumValid());
    EXPECT_FALSE(BankSealed(out, 0));
    EXPECT_FALSE(BankSealed(out, 1));
}

// The image must come back byte for byte, which also relies on the main checksum of the starting
// save being right, since the encoder writes it anyway.
TEST(EncodeGen1Save, NeverWritesTheReadOnlyMembers) {
    const Bytes image = FullGen1Save();
    const Bytes out = Encoded(image, [](json& doc) {
        doc["format"] = "other";
        doc["valid"] = false;
        doc["current_box"] = 7;
        doc["trainer"]["playtime"] = {{"hours", 1}, {"minutes", 2}, {"seconds", 3}};
    });
    EXPECT_EQ(out, image);
}

TEST(EncodeGen1Save, ChangedBoxResealsItsBankOnly) {
    const Bytes image = UnsealedFullSave();
    const json base = Decode(image);
    json edited = base;
    // Box 7 is the second box of bank 1, as each bank holds six.
    edited["boxes"][7].erase(3);
    Gen1Save save(image);
    save.ApplyEdit(base, edited);
    const Bytes& out = save.Image();
    EXPECT_EQ(save.TouchedBanks(), std::vector<int>{1});
    EXPECT_TRUE(BankSealed(out, 1));
    EXPECT_FALSE(BankSealed(out, 0));
    // The bytes of box 7 itself are filtered out, so that the checksums remain: 0x3523 for the
    // main data, 0x7A4C for the bank and 0x7A4E for the box, the second of the six box sums that
    // begin at 0x7A4D.
    const auto changed = Differences(image, out);
    std::vector<std::size_t> outsideBox;
    std::copy_if(changed.begin(), changed.end(), std::back_inserter(outsideBox),
                 [](std::size_t at) { return at < Gen1At::BankSlot(7) || at >= Gen1At::BankSlot(7) + 1122; });
    // The box checksum of slot 5 was wrong before: the whole bank is resealed.
    EXPECT_EQ(outsideBox, (std::vector<std::size_t>{0x3523, 0x7A4C, 0x7A4E, 0x7A52}));
    EXPECT_EQ(Decode(out).at("boxes"), edited.at("boxes"));
}

// The top bit of the box state tells whether the banks have been filled, and the low bits give the
// box in use. It is clear in both rounds, with box 0 in use in the first and box 2 in the second.
// The first write to a box must then put empty boxes into both banks and set the bit, or leftover
// bytes would be read as monsters.
TEST(EncodeGen1Save, FirstBoxWriteFillsBothBanks) {
    for (const std::uint8_t state : {std::uint8_t{0x00}, std::uint8_t{0x02}}) {
        Gen1SaveBuilder builder;
        builder.Byte(Gen1At::kBoxState, state).CurrentBox({Gen1Monster(1, 5, 0, false)}, 0xCC);
        // Fills both banks with junk, so a slot that was not overwritten shows up in the
        // comparison with an empty box below.
        for (std::size_t at = 0x4000; at < 0x8000; ++at) {
            builder.Byte(at, 0xAB);
        }
        const Bytes image = builder.Seal().Image();
        const json base = Decode(image);
        json edited = base;
        // The added monster comes from another save, so it brings its own name bytes along.
        edited["boxes"][2].push_back(Decode(FullGen1Save()).at("boxes").at(0).at(4));
        Gen1Save save(image);
        save.ApplyEdit(base, edited);
        const Bytes& out = save.Image();

        EXPECT_EQ(out[Gen1At::kBoxState], state | 0x80);
        // Both banks are written once when they are filled with empty boxes, and bank 0 again for
        // box 2.
        EXPECT_EQ(save.TouchedBanks(), (std::vector<int>{0, 1, 0}));
        EXPECT_TRUE(BankSealed(out, 0));
        EXPECT_TRUE(BankSealed(out, 1));
        for (int n = 0; n < 12; ++n) {
            const Bytes slot = Slice(out, Gen1At::BankSlot(n), 1122);
            if (n == 2) {
                EXPECT_EQ(NameTexts({DecodeGen1MonList(kGen1BoxLayout, slot)}),
                          NameTexts({edited["boxes"][2]}));
            } else {
                EXPECT_EQ(slot, EmptyBox()) << n;
            }
        }
        // The box in use keeps its place; it gets the new box only when that is the one in use.
        const Bytes current = Slice(out, Gen1At::kCurrentBox, 1122);
        EXPECT_EQ(current == Slice(image, Gen1At::kCurrentBox, 1122), state == 0x00);
        EXPECT_EQ(current == Slice(out, Gen1At::BankSlot(2), 1122), state == 0x02);
        // With box 0 in use, its slot in the bank is empty although the document lists a monster
        // there. The boxes still match because the box in use is decoded from its own area and not
        // from the bank.
        EXPECT_EQ(NameTexts(Decode(out).at("boxes")), NameTexts(edited.at("boxes")));
    }
}

TEST(EncodeGen1Save, CurrentBoxIsWrittenInBothPlaces) {
    Bytes image = FullGen1Save();
    // 0x85 sets the bit for filled banks and makes box 5 the one in use.
    image[Gen1At::kBoxState] = 0x85;
    const Bytes out = Encoded(image, [](json& doc) { doc["boxes"][5].erase(0); });
    EXPECT_EQ(Slice(out, Gen1At::kCurrentBox, 1122), Slice(out, Gen1At::BankSlot(5), 1122));
    EXPECT_EQ(Decode(out).at("boxes").at(5).size(), 19u);
    // Guards against both places being equal only because neither was written.
    EXPECT_NE(Slice(out, Gen1At::kCurrentBox, 1122), Slice(image, Gen1At::kCurrentBox, 1122));
}

// What an edit gives: the bytes at `at`, or the failure's message.
struct EditCase {
    const char* name;
    Edit edit;
    std::size_t at;
    std::size_t size;
    // Holds the bytes in hex when the edit succeeds, otherwise the error message. In the second
    // case the offset and size are not used.
    std::string expected;
};

// Every case starts again from the same image, so no edit can lean on an earlier one.
void RunCases(const Bytes& image, const std::vector<EditCase>& cases) {
    for (const EditCase& c : cases) {
        EXPECT_EQ(SaveCodecTest::Result([&] { return Slice(Encoded(image, c.edit), c.at, c.size); }),
                  c.expected)
            << c.name;
    }
}

// Fields treat values that do not fit in three ways. The id and item numbers are refused, money,
// happiness and quantities are held to their range, and badges keep their low byte, so 257 becomes
// 1. A change between these ways alters what users' edited files do without any error, so each has
// its own cases.
TEST(EncodeGen1Save, HoldsValuesToTheirFields) {
    auto trainer = [](const char* key, json value) {
        // The key and value are captured by copy because the returned edit runs after this call
        // has ended.
        return [key, value](json& doc) { doc["trainer"][key] = value; };
    };
    auto member = [](const char* key, json value) { return [key, value](json& doc) { doc[key] = value; }; };
    // The id is stored high byte first, so the text "4660" gives 1234 in hex. Money holds two
    // decimal digits per byte, so 42.9 loses its fraction and gives 000042. A bag is a count,
    // pairs of item and quantity, and a closing ff: the quantities 0 and 150 are stored as 01 and
    // 63, which is 99. With 20 items the last pair lies at 1 + 19 * 2 = 39. An emptied bag keeps
    // the old byte behind its ff.
    RunCases(
        FullGen1Save(),
        {
            {"id top", trainer("id", 65535), Gen1At::kId, 2, "ffff"},
            {"id over", trainer("id", 65536), Gen1At::kId, 2, "int too big to convert"},
            {"id negative", trainer("id", -1), Gen1At::kId, 2, "int too big to convert"},
            {"id as text", trainer("id", "4660"), Gen1At::kId, 2, "1234"},
            {"money", trainer("money", 654321), Gen1At::kMoney, 3, "654321"},
            {"money negative", trainer("money", -5), Gen1At::kMoney, 3, "000000"},
            {"money over", trainer("money", 1234567), Gen1At::kMoney, 3, "999999"},
            {"money small", trainer("money", 42.9), Gen1At::kMoney, 3, "000042"},
            {"badges wrap", trainer("badges", 257), Gen1At::kBadges, 1, "01"},
            {"badges negative", trainer("badges", -1), Gen1At::kBadges, 1, "ff"},
            {"happiness over", trainer("voltikin_happiness", 300), Gen1At::kHappiness, 1, "ff"},
            {"happiness under", trainer("voltikin_happiness", -3), Gen1At::kHappiness, 1, "00"},
            {"happiness removed", [](json& doc) { doc["trainer"].erase("voltikin_happiness"); },
             Gen1At::kHappiness, 1, "trainer/voltikin_happiness is missing"},
            {"quantities",
             member("bag", {{{"item", 4}, {"quantity", 0}}, {{"item", 255}, {"quantity", 150}}}),
             Gen1At::kBag, 6, "020401ff63ff"},
            {"bag full", member("bag", Items(20)), Gen1At::kBag + 39, 3, "0405ff"},
            {"bag over", member("bag", Items(21)), Gen1At::kBag, 1, "there is room for 20 items at most"},
            {"pc over", member("pc_items", Items(51)), Gen1At::kPcItems, 1,
             "there is room for 50 items at most"},
            {"item over", member("bag", Items(1, 256)), Gen1At::kBag, 1, "byte must be in range(0, 256)"},
            {"item negative", member("pc_items", Items(1, -1)), Gen1At::kPcItems, 1,
             "byte must be in range(0, 256)"},
            {"bag emptied", member("bag", nullptr), Gen1At::kBag, 3, "00ff05"},
            {"bag as object", member("bag", {{"a", 1}}), Gen1At::kBag, 1,
             "bag must be an array, not an object"},
            {"item without quantity", member("bag", {{{"item", 4}}}), Gen1At::kBag, 1,
             "bag/0/quantity is missing"},
            {"player name as object", trainer("name", {{"text", "AB"}}), Gen1At::kPlayer, 1,
             "trainer/name/raw is missing"},
            {"rival name as number", trainer("rival", 5), Gen1At::kRival, 1,
             "trainer/rival must be a string, not a number"},
            {"player name", trainer("name", "AB"), Gen1At::kPlayer, 11,
             "80815000000000000000"
             "00"},
            {"name raw short", trainer("name", {{"raw", "8081"}}), Gen1At::kPlayer, 11,
             "raw field must be 11 bytes, got 2"},
            {"name no character", trainer("rival", "A~"), Gen1At::kRival, 11,
             "character '~' has no Lumetta encoding"},
        });
}

json Species(int dex) {
    return std::string(SpeciesNames[static_cast<std::size_t>(dex)]);
}

// A part is written when it differs as the JSON library compares values: a number of another kind
// with the same value is no change.
TEST(EncodeGen1Save, ValuesEqualAsJsonAreNoChange) {
    const Bytes full = FullGen1Save();
    const json base = Decode(full);
    json edited = base;
    // Turning the number into a double changes its JSON type but not its value, and neither this
    // nor the two changes below may count as an edit.
    edited["trainer"]["money"] = edited["trainer"]["money"].get<double>();
    edited["boxes"][3][0]["level"] = edited["boxes"][3][0]["level"].get<double>();
    edited["party"][0]["exp"] = edited["party"][0]["exp"].get<std::int64_t>();
    EXPECT_EQ(EncodeGen1Save(full, base, edited), EncodeGen1Save(full, base, base));
    // The counterpart to the check above: a double whose value does differ must be written, or the
    // test would also pass if doubles were ignored.
    edited["boxes"][3][0]["level"] = edited["boxes"][3][0]["level"].get<double>() + 1;
    EXPECT_NE(EncodeGen1Save(full, base, edited), EncodeGen1Save(full, base, base));
}

// One document passed as both the decoded and the edited one comes out as it does against its own
// copy: a NaN equals nothing, not even itself, and every value is still read and checked.
TEST(EncodeGen1Save, DocumentAgainstItselfActsAsAgainstItsCopy) {
    const Bytes full = FullGen1Save();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Covers documents that encode, documents that fail, and values that differ from themselves.
    // An encoder that skips equal parts could take a shortcut when both arguments are the same
    // object, and these are the cases where that would show.
    const std::vector<std::pair<const char*, Edit>> cases = {
        {"unedited", [](json&) {}},
        {"NaN money", [&](json& doc) { doc["trainer"]["money"] = nan; }},
        {"NaN deep in a box", [&](json& doc) { doc["boxes"][4][2]["dvs"]["atk"] = nan; }},
        {"nested too deep in a box", [](json& doc) { doc["boxes"][2][0]["x"] = SaveCodecTest::Nested(64); }},
        {"nested too deep outside", [](json& doc) { doc["_note"] = SaveCodecTest::Nested(64); }},
        {"unknown species", [](json& doc) { doc["boxes"][7][1]["species"] = "NOBODY"; }},
        {"a seen species no number", [](json& doc) { doc["zantdex"]["seen"][0] = "x"; }},
    };
    for (const auto& [name, edit] : cases) {
        SCOPED_TRACE(name);
        json document = Decode(full);
        edit(document);
        // The copy lives at another address, so the encoder cannot recognise it as the same
        // document and has to compare values. The two results are checked against each other,
        // error messages included.
        const json copy = document;
        EXPECT_EQ(SaveCodecTest::Result([&] { return EncodeGen1Save(full, document, document); }),
                  SaveCodecTest::Result([&] { return EncodeGen1Save(full, document, copy); }));
    }
}

TEST(EncodeGen1Save, RefusesDocumentsNestedTooDeep) {
    const Bytes full = FullGen1Save();
    // The note is a member the save has no field for. Its depth is checked nonetheless, because
    // comparing the documents has to walk through it.
    const auto note = [](std::size_t depth) {
        return [depth](json& doc) { doc["_note"] = SaveCodecTest::Nested(depth); };
    };
    // The limit lies exactly between the first two cases: 63 levels below the document are
    // accepted and the party count 06 is read back, while 64 are refused.
    RunCases(full,
             {
                 {"63 below the document", note(63), Gen1At::kParty, 1, "06"},
                 {"64 below the document", note(64), Gen1At::kParty, 1, SaveCodecTest::kTooDeep},
                 {"20000 in a box", [](json& doc) { doc["boxes"][2][0]["x"] = SaveCodecTest::Nested(20000); },
                  Gen1At::kParty, 1, SaveCodecTest::kTooDeep},
             });
    const json document = Decode(full);
    json deep = document;
    deep["_note"] = SaveCodecTest::Nested(20000);
    // Here the deep value sits in the decoded document and not in the edited one, as both have to
    // be checked.
    EXPECT_EQ(SaveCodecTest::Result([&] { return EncodeGen1Save(full, deep, document); }),
              SaveCodecTest::kTooDeep);
}

TEST(EncodeGen1Save, RefusesListsBeyondTheirLimits) {
    const Bytes full = FullGen1Save();
    const json someone = Decode(full).at("party").at(0);
    // Replaces the whole party. Null, an empty array and an empty object are all refused as an
    // empty party in the cases below.
    auto party = [](json value) { return [value](json& doc) { doc["party"] = value; }; };
    // Box 4 of the full save already holds 20 monsters, so a single added one exceeds the limit.
    // The last case shows the least a party member needs: a species and a level give a count of 1,
    // the species index and the closing ff.
    RunCases(
        full,
        {
            {"party of seven", party(std::vector<json>(7, someone)), Gen1At::kParty, 1, "at most 6 Zantrel"},
            {"party emptied", party(json::array()), Gen1At::kParty, 1,
             "the party needs at least one Zantrel"},
            {"party null", party(nullptr), Gen1At::kParty, 1, "the party needs at least one Zantrel"},
            {"party object", party(json::object()), Gen1At::kParty, 1,
             "the party needs at least one Zantrel"},
            {"unknown species index", party({{{"species_index", 0}}}), Gen1At::kParty, 1,
             "'NoneType' object is not subscriptable"},
            {"party level over", party({{{"species", Species(1)}, {"level", 256}}}), Gen1At::kParty, 1,
             "byte must be in range(0, 256)"},
            {"box of 21", [&](json& doc) { doc["boxes"][4].push_back(someone); }, Gen1At::BankSlot(4), 1,
             "at most 20 Zantrel"},
            {"box as text", [](json& doc) { doc["boxes"][4] = "x"; }, Gen1At::BankSlot(4), 1,
             "boxes/4 must be an array, not a string"},
            {"nickname as array", [](json& doc) { doc["boxes"][4][1]["nickname"] = json::array(); },
             Gen1At::BankSlot(4), 1, "boxes/4/1/nickname must be a string, not an array"},
            {"party move without its move", party({{{"species", Species(1)}, {"moves", {{{"pp", 5}}}}}}),
             Gen1At::kParty, 1, "party/0/moves/0/move is missing"},
            {"eleven boxes", [](json& doc) { doc["boxes"].erase(11); }, 0, 1, "expected 12 entries, got 11"},
            {"thirteen boxes", [](json& doc) { doc["boxes"].push_back(json::array()); }, 0, 1,
             "expected 12 entries, got 13"},
            {"boxes missing", [](json& doc) { doc.erase("boxes"); }, 0, 1, "boxes is missing"},
            {"party of one typed", party({{{"species", Species(4)}, {"level", 9}}}), Gen1At::kParty, 3,
             "01" + HexOf({DexToIndex[4]}) + "ff"},
        });
    // An empty party that stays empty is not written.
    const Bytes zeros(32768, 0);
    // With the high byte stored first, an id of 1 changes only the second of its two bytes, at
    // 0x2606, besides the main checksum.
    EXPECT_EQ(Differences(zeros, Encoded(zeros, [](json& doc) { doc["trainer"]["id"] = 1; })),
              (std::vector<std::size_t>{0x2606, 0x3523}));
}

// Species flags as the document lists them; the field's unused last bit shows whether it was
// rewritten.
TEST(EncodeGen1Save, WritesSpeciesFlagsOnlyWhenTheyChange) {
    Gen1SaveBuilder builder;
    // Species n is bit (n - 1) % 8 of byte (n - 1) / 8: 3 gives 04 in the first byte, 9 gives 01
    // in the second, and 152 is the top bit of byte 18. The decoded document does not list 152, so
    // that bit survives only while the field is left alone.
    builder.Flags(Gen1At::kOwned, {3, 9, 152}).Flags(Gen1At::kSeen, {3});
    builder.Party({Gen1Monster(1, 5, 0, true)}).CurrentBox({Gen1Monster(4, 5, 1, false)});
    const Bytes image = builder.Byte(Gen1At::kBoxState, 0x80).Seal().Image();
    auto owned = [](json list) { return [list](json& doc) { doc["zantdex"]["owned"] = list; }; };
    // Stands for 16 zero bytes, the flags of species 17 to 144.
    const std::string middle(32, '0');
    // Another order of the same species is no change and keeps the 80 at the end, but a repeated
    // one causes a rewrite that clears it. The case with outside numbers also reads one byte
    // before the field and one behind it, where the 04 is the start of the seen flags, to show
    // that nothing spills over. An object counts by its values, and a single number as one
    // species.
    RunCases(image,
             {
                 {"reordered", owned({9, 3}), Gen1At::kOwned, 19, "0401" + middle + "80"},
                 {"repeated", owned({3, 3, 9}), Gen1At::kOwned, 19, "0401" + middle + "00"},
                 // 2^32 + 10 is no species 10.
                 {"outside", owned({0, 3, 9, 152, 200, -1, 4294967306}), Gen1At::kOwned - 1, 21,
                  "000401" + middle + "0004"},
                 {"as object", owned({{"a", 3}, {"b", 9}, {"c", 10}}), Gen1At::kOwned, 2, "0403"},
                 {"seen as number", [](json& doc) { doc["zantdex"]["seen"] = 2; }, Gen1At::kSeen, 1, "02"},
                 {"bad member", owned({"x"}), Gen1At::kOwned, 1, "invalid literal for int(): 'x'"},
             });
}

// Species 1 and 4 are in the save from the start, yet neither is flagged. Only a species found
// nowhere in the old party and boxes is marked as owned and seen, so moving a monster about leaves
// the empty lists as they are.
TEST(EncodeGen1Save, MarksSpeciesNewToTheSave) {
    Gen1SaveBuilder builder;
    builder.Party({Gen1Monster(1, 5, 0, true)}).CurrentBox({Gen1Monster(4, 5, 1, false)});
    const Bytes image = builder.Byte(Gen1At::kBoxState, 0x80).Seal().Image();
    const json base = Decode(image);
    const json newcomer = [&] {
        json mon = base.at("boxes").at(0).at(0);
        // Species 10 occurs nowhere in the save, which makes the copy a newcomer.
        mon["species"] = Species(10);
        return mon;
    }();
    auto flags = [](const Bytes& out) {
        const json doc = Decode(out).at("zantdex");
        return doc.at("owned").dump() + " " + doc.at("seen").dump();
    };
    const struct {
        const char* name;
        Edit edit;
        std::string flags;
    } cases[] = {
        {"added to a box", [&](json& doc) { doc["boxes"][1].push_back(newcomer); }, "[10] [10]"},
        {"added to the party", [&](json& doc) { doc["party"].push_back(newcomer); }, "[10] [10]"},
        {"moved between boxes",
         [](json& doc) {
             // The monster has to be copied before it is erased from box 0, as it is the only one
             // there.
             doc["boxes"][3].push_back(doc["boxes"][0][0]);
             doc["boxes"][0].erase(0);
         },
         "[] []"},
        {"moved into the party", [](json& doc) { doc["party"].push_back(doc["boxes"][0][0]); }, "[] []"},
        {"with owned edited",
         [&](json& doc) {
             doc["boxes"][1].push_back(newcomer);
             // The mark for the newcomer is added to the list the user edited, so 10 joins the 5
             // instead of being lost.
             doc["zantdex"]["owned"] = {5};
         },
         "[5,10] [10]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(flags(Encoded(image, c.edit)), c.flags) << c.name;
    }
}

// A party of three with 0xEE behind every field, cut to two and then given a new nickname.
TEST(EncodeGen1Save, WritesListsOverTheirOldBytes) {
    // A party list takes 404 bytes: the count, seven bytes for the species and their closing FF,
    // six records of 44 bytes from 8, six trainer names of 11 bytes from 272 and six nicknames
    // from 338.
    Gen1SaveBuilder builder;
    std::vector<Gen1Entry> three;
    for (unsigned i = 0; i < 3; ++i) {
        Gen1Entry entry = Gen1Monster(static_cast<int>(5 + i), static_cast<std::uint8_t>(20 + i), i, true);
        // Nine letters and the terminator leave one filler byte in the field of 11.
        entry.nickname = Gen1Name("ZZZZZZZZZ", 0xEE);
        three.push_back(entry);
    }
    const Bytes image = builder.Party(three, 0xEE).Seal().Image();
    const Bytes shrunk = Encoded(image, [](json& doc) { doc["party"].erase(2); });
    const Bytes list = Slice(shrunk, Gen1At::kParty, 404);
    const Bytes old = Slice(image, Gen1At::kParty, 404);
    EXPECT_EQ(list[0], 2);
    EXPECT_EQ(list[3], 0xFF);
    // The bytes behind the shorter species list and the third monster's record and names must stay
    // as they were. The encoder writes only what the new list needs.
    EXPECT_EQ(Slice(list, 4, 4), Slice(old, 4, 4));
    EXPECT_EQ(Slice(list, 8 + 2 * 44, 44), Slice(old, 8 + 2 * 44, 44));
    EXPECT_EQ(Slice(list, 272 + 22, 11), Slice(old, 272 + 22, 11));
    EXPECT_EQ(Slice(list, 338 + 22, 11), Slice(old, 338 + 22, 11));
    // The level and stats behind each record follow what it stores.
    const json party = Decode(shrunk).at("party");
    for (std::size_t i = 0; i < 2; ++i) {
        const std::uint8_t* record = &list[8 + i * 44];
        // A party record is the 33 bytes that a box stores, followed by the level and five stats
        // of two bytes each, high byte first.
        EXPECT_EQ(record[33], party[i].at("level"));
        const json& stats = party[i].at("_info").at("stats");
        for (std::size_t stat = 0; stat < 5; ++stat) {
            EXPECT_EQ(record[34 + 2 * stat] << 8 | record[35 + 2 * stat], stats.at(StatNames[stat])) << i;
        }
    }

    const Bytes renamed = Encoded(image, [](json& doc) { doc["party"][1]["nickname"] = "ABCD"; });
    // The new name and its terminator take five bytes. Behind them four old Z, the old terminator
    // and the filler remain, and reading stops at the first 50.
    EXPECT_EQ(HexOf(Slice(renamed, Gen1At::kParty + 338 + 11, 11)), "8081828350"
                                                                    "99999999"
                                                                    "50"
                                                                    "ee");
    EXPECT_EQ(velodra_save::TextOf(Decode(renamed).at("party").at(1).at("nickname")), "ABCD");
    // A name that fills the field is written whole.
    const Bytes longName = Encoded(image, [](json& doc) { doc["party"][0]["ot_name"] = "ABCDEFGHIJ"; });
    EXPECT_EQ(HexOf(Slice(longName, Gen1At::kParty + 272, 11)), "80818283848586878889"
                                                                "50");
}

// ---- property ----

// A sealed save of made-up but well-formed contents: named monsters in a party of 1..6, boxes of
// 0..20 in the banks or not, the box in use anywhere.
Bytes BuiltSave(std::mt19937& random) {
    // Values are drawn from ranges the fields can hold, so the encoder has no cause to refuse what
    // is decoded from this save.
    Gen1SaveBuilder builder;
    builder.Put(Gen1At::kPlayer, Gen1Name(RandomName(random)))
        .Put(Gen1At::kRival, Gen1Name(RandomName(random), 0));
    auto monster = [&](bool party) {
        Gen1Entry entry = Gen1Monster(static_cast<int>(1 + random() % 151),
                                      static_cast<std::uint8_t>(1 + random() % 100), random(), party);
        entry.nickname = Gen1Name(RandomName(random), static_cast<std::uint8_t>(random()));
        return entry;
    };
    std::vector<Gen1Entry> party(1 + random() % 6);
    std::generate(party.begin(), party.end(), [&] { return monster(true); });
    builder.Party(party, static_cast<std::uint8_t>(random()));
    // The top bit is set half the time, so the saves cover both filled banks and banks that have
    // yet to be filled. The rest picks one of the 12 boxes as the one in use.
    builder.Byte(Gen1At::kBoxState, static_cast<std::uint8_t>(random() % 2 * 0x80 + random() % 12));
    // Rounds 0 to 11 fill the boxes in the banks, and the extra round 12 fills the separate area
    // of the box in use.
    for (int n = 0; n <= 12; ++n) {
        std::vector<Gen1Entry> box(random() % 21);
        std::generate(box.begin(), box.end(), [&] { return monster(false); });
        if (n < 12) {
            builder.BankBox(n, box, static_cast<std::uint8_t>(random()));
        } else {
            builder.CurrentBox(box);
        }
    }
    // The parentheses make this a count and a value, giving 0 to 20 copies of the same pair.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> bag(random() % 21, {7, 3});
    builder.Items(Gen1At::kBag, bag).Flags(Gen1At::kOwned, {1, 2, 151});
    return builder.Seal().Image();
}

// Nothing is sealed and counts may be out of range, so this tests that whatever the decoder makes
// of such bytes can be written back.
Bytes RandomSave(std::mt19937& random) {
    Bytes image(32768);
    std::generate(image.begin(), image.end(), [&] { return static_cast<std::uint8_t>(random()); });
    return image;
}

// One field of the document changed to a value it can hold; the names of `where` are compared by
// text, since a list name is written only through its terminator.
struct RandomEdit {
    // The pointer stays empty unless a monster's name was edited, which is how the caller knows to
    // compare that name by its text.
    json edited;
    json::json_pointer name;
};

RandomEdit EditOneField(const json& base, std::mt19937& random, bool partyWritable) {
    json edited = base;
    json::json_pointer name;
    std::vector<json> items;
    // Nine outcomes share seven kinds of edit: item lists take two of them, and 7 and 8 both fall
    // to the monster names.
    switch (random() % 9) {
    case 0:
        edited["trainer"][random() % 2 ? "name" : "rival"] = RandomName(random);
        break;
    case 1:
        edited["trainer"]["id"] = random() % 65536;
        break;
    case 2:
        // Stays below 1000000, since a larger amount would be held to 999999 and would not come
        // back equal.
        edited["trainer"]["money"] = random() % 1000000;
        break;
    case 3:
        edited["trainer"][random() % 2 ? "badges" : "voltikin_happiness"] = random() % 256;
        break;
    case 4: {
        json species = json::array();
        // Counting upward gives an ascending list without repeats, the form in which the decoder
        // lists the flags.
        for (int s = 1; s <= 151; ++s) {
            if (random() % 4 == 0) {
                species.push_back(s);
            }
        }
        edited["zantdex"][random() % 2 ? "owned" : "seen"] = species;
        break;
    }
    case 5:
    case 6: {
        const bool bag = random() % 2 != 0;
        json list = json::array();
        for (std::size_t i = random() % (bag ? 21 : 51); i > 0; --i) {
            // A quantity of 0 would be stored as 1 and would not match on the way back, hence the
            // range 1 to 99.
            list.push_back({{"item", random() % 256}, {"quantity", 1 + random() % 99}});
        }
        edited[bag ? "bag" : "pc_items"] = list;
        break;
    }
    default: {
        // A name of a monster in a box, or in the party where every member has a species.
        std::vector<json::json_pointer> monsters;
        for (std::size_t i = 0; partyWritable && i < base["party"].size(); ++i) {
            monsters.push_back(json::json_pointer("/party/" + std::to_string(i)));
        }
        for (std::size_t n = 0; n < 12; ++n) {
            for (std::size_t i = 0; i < base["boxes"][n].size(); ++i) {
                monsters.push_back(
                    json::json_pointer("/boxes/" + std::to_string(n) + "/" + std::to_string(i)));
            }
        }
        // A random save may have no monster to rename, so a money edit takes its place.
        if (monsters.empty()) {
            edited["trainer"]["money"] = 1;
            break;
        }
        name = monsters[random() % monsters.size()] / (random() % 2 ? "nickname" : "ot_name");
        edited[name] = RandomName(random);
    }
    }
    return {edited, name};
}

TEST(EncodeGen1Save, PropertyEditsComeBack) {
    // The fixed seed gives the same sequence of random numbers in every run.
    std::mt19937 random(78);
    const int rounds = KorvaneTest::CaseCount(30);
    for (int round = 0; round < rounds; ++round) {
        const bool built = round % 2 == 0;
        const Bytes image = built ? BuiltSave(random) : RandomSave(random);
        const json base = json::parse(Decode(image).dump());

        const Bytes unedited = EncodeGen1Save(image, base, base);
        const auto changed = Differences(image, unedited);
        // Without an edit the main checksum is the one byte that may differ. In a sealed save even
        // that stays the same.
        EXPECT_TRUE(Within(changed, 0x3523, 1)) << round;

        // Every edit starts from the same base, so a failure comes from that single change and not
        // from a series.
        for (int edit = 0; edit < 3; ++edit) {
            const RandomEdit change = EditOneField(base, random, built);
            const Bytes out = EncodeGen1Save(image, base, change.edited);
            json again = Decode(out);
            json expected = change.edited;
            if (!change.name.empty()) {
                EXPECT_EQ(velodra_save::TextOf(again[change.name]), expected[change.name]) << round;
                // Once the texts agree, the name is replaced by the expected one, so that the
                // leftover bytes it may carry do not upset the comparison of the whole document.
                again[change.name] = expected[change.name];
            }
            // A random save usually starts with a wrong checksum, but a written one is sealed. The
            // flag is therefore checked by itself and removed from both sides before they are
            // compared.
            EXPECT_EQ(again.at("valid"), true);
            again.erase("valid");
            expected.erase("valid");
            EXPECT_EQ(again, expected) << "round " << round << " edit " << edit;
        }
    }
}

} // namespace
