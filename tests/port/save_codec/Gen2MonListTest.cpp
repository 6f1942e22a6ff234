/*
 * Checks that party and box lists survive decoding to JSON and encoding back, and pins the bytes
 * written once a monster was changed. Fixtures are hex strings, which MakeList turns into a list
 * and RecordOf and NameOf cut out of the result again. Decoding keeps the source bytes as "_raw";
 * the encoder copies those while they still agree with the members, and otherwise builds the
 * record from the members. Tests drop "_raw" or change a member to reach the second path. The
 * encoder writes into an existing list, so filler bytes show what it leaves alone.
 */
#include "port/save_codec/Gen2MonList.h"

#include "CodecResults.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/Gen2MonEdit.h"
#include "port/save_codec/Gen2Tables.h"

#include "support/Gen2Lists.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using namespace velodra_save::zantrel;

using SaveCodecTest::Hex;
using SaveCodecTest::HexOf;

std::string Species(int number) {
    return std::string(Gen2SpeciesNames[number]);
}

std::string Move(int number) {
    return std::string(Gen2MoveNames[number]);
}

// A box record that shows every quirk: an empty slot with PP left in it (0x23), a move number
// without a name (252), raises on two slots. The party form adds status 8, a stray byte 0x99, HP 100
// of 200 and made-up stats.
const std::string kQuirkyBox = "19"
                               "07"
                               "010200fc"
                               "1234"
                               "012345"
                               "00010002000300040005"
                               "abcd"
                               "c50a2341"
                               "46"
                               "02"
                               "0304"
                               "32";
// The 32 box bytes hold the species at 0, item 1, moves 2, trainer id 6, experience 8, stat
// experience 11, DVs 21, PP 23, happiness 27, "zantrus" 28, "caught" 29 and level 31. The party
// form goes on with status at 32, the stray byte at 33, HP at 34, maximum HP at 36 and five more
// stats from 38, 48 bytes in all. Numbers wider than a byte are stored high byte first. Offsets in
// the tests below follow this table.
const std::string kQuirkyParty = kQuirkyBox + "08"
                                              "99"
                                              "0064"
                                              "00c8"
                                              "00110012001300140015";
// A record every member describes: named species and moves, empty slots with PP 0.
const std::string kPlainBox = "03"
                              "00"
                              "05060000"
                              "0102"
                              "000400"
                              "00000000000000000000"
                              "f0f0"
                              "23050000"
                              "46"
                              "00"
                              "0000"
                              "0a";
// HP is 0x0010, or 16, which is below the maximum a rebuild computes for this monster, so it comes
// through a rebuild uncut.
const std::string kPlainParty = kPlainBox + "00"
                                            "00"
                                            "0010"
                                            "0020"
                                            "00300030003000300030";

// "ZED" with other bytes behind its terminator, and "ABC" with zeros.
const std::string kTrainerZed = "99848350eeeeeeeeeeeeee";
const std::string kNicknameAbc = "8081825000000000000000";

// The order of the members is fixed by the braces in the tests: {{kPlainBox}} is a list of one
// entry that gives its record and takes the defaults for the rest.
struct Entry {
    std::string record;
    std::string trainer = kTrainerZed;
    std::string nickname = kNicknameAbc;
    bool egg = false;
};

// A list filled with 0xEE, so that bytes the encoder must not touch stand out, holding the entries.
Bytes MakeList(const Gen2ListLayout& layout, const std::vector<Entry>& entries) {
    std::vector<KorvaneTest::Gen2ListEntry> built;
    for (const Entry& entry : entries) {
        // A box record has 64 digits and a party record 96, so one put into the wrong kind of list
        // is noticed here. ASSERT_EQ cannot be used, because it returns without a value and this
        // function returns Bytes.
        EXPECT_EQ(entry.record.size(), 2 * layout.recordSize);
        built.push_back({Hex(entry.record), Hex(entry.trainer), Hex(entry.nickname), entry.egg});
    }
    return KorvaneTest::MakeGen2List(layout, built, 0xEE);
}

// Two digits stand for each byte, so byte n of the record begins at character 2 * n of the result.
std::string RecordOf(const Gen2ListLayout& layout, const Bytes& list, std::size_t i) {
    return velodra_save::ToHex(list.data() + layout.recordsOffset + i * layout.recordSize, layout.recordSize);
}

// Names take 11 bytes in both kinds of list. The offset chooses between the trainer names and the
// nicknames.
std::string NameOf(const Bytes& list, std::size_t offset, std::size_t i) {
    return velodra_save::ToHex(list.data() + offset + i * 11, 11);
}

// The outcome of encoding into a copy of the list: its bytes in hex, or the failure.
std::string EncodeResult(const Gen2ListLayout& layout, const Bytes& list, const json& monsters) {
    return SaveCodecTest::Result([&] {
        Bytes out = list;
        EncodeGen2MonList(layout, out, monsters);
        return out;
    });
}

// Works on its own copy, so the caller's list stays as it was. Bytes the encoder skips keep the
// values of the list passed in, which makes the choice of that list part of each expectation. A
// failure is thrown on to the test, unlike in EncodeResult.
Bytes Encoded(const Gen2ListLayout& layout, Bytes list, const json& monsters) {
    EncodeGen2MonList(layout, list, monsters);
    return list;
}

// Absent keys are ignored. Taking out "_raw" leaves the encoder nothing to copy and so forces a
// build from the members.
json Without(json value, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        value.erase(key);
    }
    return value;
}

TEST(Gen2Names, DecodeAsTextWhenTheTextGivesTheBytesThroughItsTerminator) {
    // Plain text is given when encoding it again would produce the same bytes up to and including
    // the 0x50 terminator. Eleven letters without a terminator fail that test, since their text
    // would need 12 bytes, so the raw bytes are kept beside the text. A byte without a character
    // of its own, such as 00, appears as "<00>" and can still be encoded.
    const struct {
        std::string field;
        json value;
    } cases[] = {
        {"8081825000000000000000", "ABC"},
        {"8081825050505050505050", "ABC"},
        {"8050810000000000000000", "A"}, // what follows the terminator is never written
        {"5de7500000000000000000", "<PLAYER>!"},
        {"00815000000000000000ff", "<00>B"},
        {"80818283848586878889"
         "50",
         "ABCDEFGHIJ"},
        {"808182838485868788898a", {{"text", "ABCDEFGHIJK"}, {"raw", "808182838485868788898a"}}}, // too long
        {"50000000000000000000ff", ""},
    };
    for (const auto& c : cases) {
        const Bytes field = Hex(c.field);
        // DecodeGen2Name gets a pointer and no length, so the field must have its full 11 bytes
        // before the call.
        ASSERT_EQ(field.size(), 11u);
        EXPECT_EQ(DecodeGen2Name(field.data()), c.value) << c.field;
    }
}

TEST(Gen2Names, EncodeTextFilledWithTerminatorsOrRawAsItStands) {
    // An object counts as unchanged when its raw bytes decode to its text: "ABC" with 808182 gives
    // back those three bytes without filling. With the text "AB" the same raw bytes are passed
    // over, and the text is encoded and filled to the width. For the same reason twelve raw bytes
    // are refused when the text agrees with them but are ignored beside the text "A". Raw bytes
    // may stand without a text, but an object with a text needs "raw".
    const struct {
        json value;
        std::size_t width;
        std::string result;
    } cases[] = {
        {"ABC", 11, "8081825050505050505050"},
        {"ABC", 8, "8081825050505050"},
        {{{"text", "ABC"}, {"raw", "808182"}}, 11, "808182"}, // unchanged text: the raw bytes
        {{{"raw", "80818250ffff"}}, 11, "80818250ffff"},
        {{{"text", "AB"}, {"raw", "808182"}}, 11, "8081505050505050505050"}, // changed text
        {{{"text", "ABCDEFGHIJKL"}, {"raw", "808182838485868788898a8b"}},
         11,
         "raw field must be 11 bytes, got 12"},
        {{{"text", "A"}, {"raw", "808182838485868788898a8b"}}, 11, "8050505050505050505050"},
        {"ABCDEFGHIJK", 11, "text 'ABCDEFGHIJK' needs 12 bytes, field has 11"},
        {"ABCDEFGH", 8, "text 'ABCDEFGH' needs 9 bytes, field has 8"},
        {{{"raw", "8g"}}, 11, "non-hexadecimal number found in fromhex() arg at position 0"},
        {{{"text", "A"}}, 11, "raw is missing"},
        {{{"raw", 80}}, 11, "raw must be a string, not a number"},
        {{{"raw", "80"}, {"text", 1}}, 11, "text must be a string, not a number"},
        {5, 11, "the value must be a string, not a number"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveCodecTest::Result([&] { return EncodeGen2Name(c.value, c.width); }), c.result)
            << c.value.dump();
    }
}

TEST(Gen2MonList, DecodesEveryMemberOfBothForms) {
    const Bytes party = MakeList(kGen2PartyLayout, {{kQuirkyParty}});
    // A PP byte holds the raises in its top two bits and the PP in the other six: c5 is 3 * 64 +
    // 5, and 41 is 1 * 64 + 1. The DV bytes abcd give one digit to each DV, 10 to 13. Byte 33 and
    // the stored stats have no member of their own and survive through "_raw" alone.
    const json expected = {
        {"species", Species(25)},
        {"egg", false},
        {"item", 7},
        {"moves",
         {{{"move", Move(1)}, {"pp", 5}, {"pp_up", 3}},
          {{"move", Move(2)}, {"pp", 10}, {"pp_up", 0}},
          nullptr, // move 0, whatever its PP byte
          {{"move", 252}, {"pp", 1}, {"pp_up", 1}}}},
        {"ot_id", 0x1234},
        {"exp", 0x012345},
        {"stat_exp", {{"hp", 1}, {"atk", 2}, {"def", 3}, {"spd", 4}, {"spc", 5}}},
        {"dvs", {{"atk", 10}, {"def", 11}, {"spd", 12}, {"spc", 13}}},
        {"happiness", 70},
        {"zantrus", 2},
        {"caught", 0x0304},
        {"level", 50},
        {"status", 8},
        {"hp", 100},
        {"nickname", "ABC"},
        {"ot_name", "ZED"},
        {"_raw", kQuirkyParty + kTrainerZed + kNicknameAbc},
    };
    EXPECT_EQ(DecodeGen2MonList(kGen2PartyLayout, party), json::array({expected}));

    const Bytes box = MakeList(kGen2BoxLayout, {{kPlainBox}, {kQuirkyBox, kTrainerZed, kNicknameAbc, true}});
    const json decoded = DecodeGen2MonList(kGen2BoxLayout, box);
    ASSERT_EQ(decoded.size(), 2u);
    // A box record ends with the level at byte 31, so it has no status or HP to decode.
    json boxExpected = Without(expected, {"status", "hp"});
    boxExpected["egg"] = true; // from the species list; "species" still comes from the record
    boxExpected["_raw"] = kQuirkyBox + kTrainerZed + kNicknameAbc;
    EXPECT_EQ(decoded[1], boxExpected);
    // 32 record bytes and two names of 11 make 54 bytes, or 108 digits.
    EXPECT_EQ(decoded[0].at("_raw").get<std::string>().size(), 108u);
}

TEST(Gen2MonList, DecodesCountsAboveCapacityAndOddSpeciesAsTheyStand) {
    Bytes party = MakeList(kGen2PartyLayout, {{kPlainParty}});
    // One more than the six a party holds. Such a count decodes as an empty list, not as an error,
    // and so does 21 for a box of 20.
    party[0] = 7;
    EXPECT_EQ(DecodeGen2MonList(kGen2PartyLayout, party), json::array());
    Bytes box = MakeList(kGen2BoxLayout, {{kPlainBox}});
    box[0] = 21;
    EXPECT_EQ(DecodeGen2MonList(kGen2BoxLayout, box), json::array());
    box[0] = 0;
    EXPECT_EQ(DecodeGen2MonList(kGen2BoxLayout, box), json::array());

    Bytes record = Hex(kPlainBox);
    // None of these numbers has a species name, so the number itself comes back in place of a
    // name.
    for (const int species : {0, 252, 255}) {
        record[0] = static_cast<std::uint8_t>(species);
        const Bytes names = Hex(kTrainerZed + kNicknameAbc);
        EXPECT_EQ(DecodeGen2Mon(record.data(), false, names.data(), names.data() + 11, false).at("species"),
                  species);
    }
    // A count, 20 species, the end mark, 20 records of 32 bytes and 40 names of 11 need at least
    // 1102 bytes, so a buffer of 1101 is refused.
    EXPECT_THROW(DecodeGen2MonList(kGen2BoxLayout, Bytes(1101)), std::invalid_argument);
}

TEST(Gen2MonList, UnchangedMonstersComeBackByteForByte) {
    // The third box entry has the hardest names: a trainer name that starts with its terminator
    // and a nickname of ff bytes with no terminator at all.
    const struct {
        const Gen2ListLayout& layout;
        std::vector<Entry> entries;
    } lists[] = {
        {kGen2PartyLayout, {{kQuirkyParty}, {kPlainParty, kNicknameAbc, kTrainerZed, true}}},
        {kGen2BoxLayout,
         {{kQuirkyBox}, {kPlainBox}, {kQuirkyBox, "5000000000000000000000", "ffffffffffffffffffffff"}}},
    };
    for (const auto& l : lists) {
        const Bytes list = MakeList(l.layout, l.entries);
        // Goes through text, so the values must also survive being written and parsed as JSON, not
        // just being held in memory.
        const json monsters = json::parse(DecodeGen2MonList(l.layout, list).dump());
        EXPECT_EQ(Encoded(l.layout, list, monsters), list);

        // Into another list: records and names through their terminators, nothing behind them.
        const Bytes other(l.layout.totalSize, 0x00);
        const Bytes out = Encoded(l.layout, other, monsters);
        for (std::size_t i = 0; i < l.entries.size(); ++i) {
            EXPECT_EQ(RecordOf(l.layout, out, i), l.entries[i].record);
        }
        // The end mark follows the last species: with two entries the count is at 0, the species
        // at 1 and 2, and the mark at 3.
        EXPECT_EQ(out[1 + l.entries.size()], kGen2ListEnd);
        // Entry 0 has the default names in both lists. The ee bytes behind the terminator of "ZED"
        // are not carried over, so the zeros of the new list show there.
        EXPECT_EQ(NameOf(out, l.layout.trainerNamesOffset, 0), "9984835000000000000000");
        EXPECT_EQ(NameOf(out, l.layout.nicknamesOffset, 0), kNicknameAbc);
    }
}

TEST(Gen2MonList, ChangedMonstersAreBuiltFromTheirMembers) {
    const Bytes list = MakeList(kGen2PartyLayout, {{kQuirkyParty}});
    json monsters = DecodeGen2MonList(kGen2PartyLayout, list);

    // A level change: the stats are computed again, HP is cut to the new maximum, byte 33 cleared.
    monsters[0]["level"] = 5;
    const Bytes out = Encoded(kGen2PartyLayout, list, monsters);
    const auto stats = Gen2Stats(25, 5, {{"atk", 10}, {"def", 11}, {"spd", 12}, {"spc", 13}},
                                 {{"hp", 1}, {"atk", 2}, {"def", 3}, {"spd", 4}, {"spc", 5}});
    std::string statsHex;
    // Each stat becomes two bytes, high byte first, so the six of them give 24 digits with the
    // maximum HP in the first four.
    for (const auto stat : stats) {
        statsHex += HexOf({static_cast<std::uint8_t>(stat >> 8), static_cast<std::uint8_t>(stat)});
    }
    // Without this the test would prove nothing about the cut: the stored HP of 100 has to be
    // above the new maximum. The expected record then holds that maximum twice, once as HP and
    // once as the first stat.
    ASSERT_LT(stats[0], 100);
    // The empty slot's PP byte is cleared and move 252, which has no name, leaves its slot empty.
    EXPECT_EQ(RecordOf(kGen2PartyLayout, out, 0), "19"
                                                  "07"
                                                  "01020000"
                                                  "1234"
                                                  "012345"
                                                  "00010002000300040005"
                                                  "abcd"
                                                  "c50a0000"
                                                  "46"
                                                  "02"
                                                  "0304"
                                                  "05"
                                                  "08"
                                                  "00" +
                                                      statsHex.substr(0, 4) + statsHex);
    // The ee bytes were in this list before the call; the encoder rewrites "ZED" and its
    // terminator and leaves the rest.
    EXPECT_EQ(NameOf(out, kGen2PartyLayout.trainerNamesOffset, 0), kTrainerZed); // through its terminator

    // "_raw" in upper case no longer matches what it decodes to.
    json upper = DecodeGen2MonList(kGen2PartyLayout, list);
    std::string raw = upper[0]["_raw"];
    // The cast to unsigned char is needed because toupper is undefined for a negative char value.
    for (char& c : raw) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    upper[0]["_raw"] = raw;
    // Digits 66 and 67 are byte 33, which tells the two paths apart: a copied record would keep 99
    // there, a built one has 00.
    EXPECT_EQ(RecordOf(kGen2PartyLayout, Encoded(kGen2PartyLayout, list, upper), 0).substr(66, 2), "00");
}

TEST(Gen2MonList, MonstersMoveBetweenPartyAndBox) {
    const Bytes party = MakeList(kGen2PartyLayout, {{kQuirkyParty}});
    json fromParty = DecodeGen2MonList(kGen2PartyLayout, party);
    // A box record has no room for HP and status, so changing them does not count as a change when
    // the monster goes into a box, and its first 32 bytes are still copied.
    fromParty[0]["hp"] = 1;
    fromParty[0]["status"] = 0;
    // Kept with its first 32 bytes, quirks and all, and its names.
    const Bytes box = Encoded(kGen2BoxLayout, Bytes(kGen2BoxLayout.totalSize, 0xEE), fromParty);
    EXPECT_EQ(RecordOf(kGen2BoxLayout, box, 0), kQuirkyBox);
    EXPECT_EQ(NameOf(box, kGen2BoxLayout.trainerNamesOffset, 0), kTrainerZed);
    // The ee bytes are the filler of the new box; the zeros behind "ABC" in the party were not
    // copied.
    EXPECT_EQ(NameOf(box, kGen2BoxLayout.nicknamesOffset, 0), "80818250eeeeeeeeeeeeee");
    // Changed elsewhere, it is built from its members.
    fromParty[0]["level"] = 51;
    // Digits 4 to 11 are the four move bytes. Move 252 has turned into 00, which shows that the
    // record was built and not copied.
    EXPECT_EQ(RecordOf(kGen2BoxLayout, Encoded(kGen2BoxLayout, box, fromParty), 0).substr(4, 8), "01020000");

    // A box monster in the party is built, with full HP.
    const json fromBox = DecodeGen2MonList(kGen2BoxLayout, MakeList(kGen2BoxLayout, {{kPlainBox}}));
    const Bytes out = Encoded(kGen2PartyLayout, party, fromBox);
    const std::string record = RecordOf(kGen2PartyLayout, out, 0);
    // The built bytes equal the original ones because each byte of this record is described by a
    // member; with kQuirkyBox they would differ.
    EXPECT_EQ(record.substr(0, 64), kPlainBox);
    const auto stats = Gen2Stats(3, 10, fromBox[0]["dvs"], fromBox[0]["stat_exp"]);
    // Digits 64 to 71 are status, byte 33 and HP, and the next four are the maximum HP. The box
    // monster brings no "hp", so HP takes the maximum.
    EXPECT_EQ(record.substr(64, 8), "0000" + record.substr(72, 4));
    EXPECT_EQ(std::stoi(record.substr(72, 4), nullptr, 16), stats[0]);
}

TEST(Gen2MonList, BuiltRecordsLimitTheirMembers) {
    const Bytes list = MakeList(kGen2PartyLayout, {{kPlainParty}});
    const json plain = Without(DecodeGen2MonList(kGen2PartyLayout, list)[0], {"_raw"});
    // The record's bytes at an offset after one change to the plain monster.
    const auto bytesAt = [&](json changes, std::size_t offset, std::size_t count) {
        json mon = plain;
        // A changed member replaces the old one whole. Giving "dvs" with just "atk" 20 and "def" 3
        // leaves the other two absent, and they are stored as 0: f300. In the same way one given
        // move empties the other three slots.
        mon.update(changes);
        const Bytes out = Encoded(kGen2PartyLayout, list, json::array({mon}));
        return RecordOf(kGen2PartyLayout, out, 0).substr(2 * offset, 2 * count);
    };
    // The PP byte of a full slot: the raises go into the top two bits, so 3 raises add 192 to the
    // PP.
    const auto pp = [](int move, int raises) {
        return HexOf({static_cast<std::uint8_t>(raises * 64 + Gen2MaxPp(move, raises))});
    };
    // Every member of the plain record describes its bytes; the party bytes are status, a cleared
    // byte and its HP, which is below the maximum.
    EXPECT_EQ(bytesAt(json::object(), 0, 36), kPlainBox + "00000010");
    // Values too large stop at what their field can hold: PP 80 at 63 (3f), experience at ffffff,
    // a status of 999 at ff. A move without "pp" gets the maximum for its raises. Unlike the edit
    // form, which closes gaps, the encoder keeps positions, so a null or unknown move leaves its
    // own slot empty and the next move stays in the second.
    const struct {
        const char* name;
        json changes;
        std::size_t offset;
        std::size_t count;
        std::string bytes;
    } cases[] = {
        {"pp above 63", {{"moves", {{{"move", 5}, {"pp", 80}}}}}, 23, 1, "3f"},
        {"raises above 3", {{"moves", {{{"move", 5}, {"pp_up", 5}}}}}, 23, 1, pp(5, 3)},
        {"pp not a number", {{"moves", {{{"move", 5}, {"pp", "x"}}}}}, 23, 1, "00"},
        {"null slot kept", {{"moves", {nullptr, {{"move", 1}}}}}, 2, 4, "00010000"},
        {"its pp", {{"moves", {nullptr, {{"move", 1}}}}}, 23, 4, "00" + pp(1, 0) + "0000"},
        {"fifth move ignored",
         {{"moves", {{{"move", 1}}, {{"move", 2}}, {{"move", 3}}, {{"move", 4}}, {{"move", 5}}}}},
         2,
         4,
         "01020304"},
        {"unknown move leaves its slot",
         {{"moves", {{{"move", "NO SUCH MOVE"}}, {{"move", 2}}}}},
         2,
         4,
         "00020000"},
        {"move by name", {{"moves", {{{"move", "move 9"}}}}}, 2, 1, "09"},
        {"level 0", {{"level", 0}}, 31, 1, "01"},
        {"level 150", {{"level", 150}}, 31, 1, "64"},
        {"level no number", {{"level", "x"}}, 31, 1, "01"},
        {"happiness absent", json::object(), 27, 1, "46"},
        {"item above a byte", {{"item", 300}}, 1, 1, "ff"},
        {"trainer id below 0", {{"ot_id", -5}}, 6, 2, "0000"},
        {"experience above 24 bits", {{"exp", std::int64_t{1} << 30}}, 8, 3, "ffffff"},
        {"stat experience above 16 bits", {{"stat_exp", {{"hp", 70000}}}}, 11, 4, "ffff0000"},
        {"dv above 15", {{"dvs", {{"atk", 20}, {"def", 3}}}}, 21, 2, "f300"},
        {"dv no number", {{"dvs", {{"atk", "x"}, {"def", -1}, {"spd", 7}, {"spc", 7}}}}, 21, 2, "0077"},
        {"status", {{"status", 999}}, 32, 2, "ff00"},
        {"hp below 0", {{"hp", -4}}, 34, 2, "0000"},
        {"species by name", {{"species", "mon 9"}}, 0, 1, "09"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bytesAt(c.changes, c.offset, c.count), c.bytes) << c.name;
    }
}

// A record's stats are ones its own DVs give: a DV above 15 is stored as 15 and counted as 15.
TEST(Gen2MonList, BuiltStatsComeFromTheStoredDvs) {
    const json mon =
        velodra_save::ValidateGen2MonEdit({{"species", 3}, {"level", 50}, {"dvs", {{"atk", 20}}}}).at("mon");
    // The edit result has no "_raw", so the record is built. The checks below tie the stats shown
    // for the edit to the bytes that are then stored.
    const Bytes out = Encoded(kGen2PartyLayout, Bytes(kGen2PartyLayout.totalSize, 0), json::array({mon}));
    const json back = DecodeGen2MonList(kGen2PartyLayout, out)[0];
    EXPECT_EQ(back.at("dvs").at("atk"), 15);
    EXPECT_EQ(back.at("hp"), mon.at("/_info/stats/hp"_json_pointer));
    const std::string record = RecordOf(kGen2PartyLayout, out, 0);
    // Reads a two-byte stat, high byte first. The six stats start at byte 36, so the last one,
    // "sdf", is at 36 + 5 * 2 = 46.
    const auto statAt = [&](std::size_t offset) {
        return std::stoi(record.substr(2 * offset, 4), nullptr, 16);
    };
    EXPECT_EQ(statAt(36), mon.at("/_info/stats/hp"_json_pointer));
    EXPECT_EQ(statAt(38), mon.at("/_info/stats/atk"_json_pointer));
    EXPECT_EQ(statAt(46), mon.at("/_info/stats/sdf"_json_pointer));
    EXPECT_EQ(back.at("nickname"), Species(3));
    EXPECT_EQ(back.at("ot_name"), "AURIX");
}

TEST(Gen2MonList, NamesGivenAsRawBytesAreCopiedThroughTheirTerminator) {
    const Bytes list = MakeList(kGen2BoxLayout, {{kPlainBox}});
    json mon = Without(DecodeGen2MonList(kGen2BoxLayout, list)[0], {"_raw"});
    // These raw bytes agree with the text but have no terminator, so the encoder adds 50 behind
    // them. The eleven raw bytes of the trainer name below fill their field and get none.
    mon["nickname"] = {{"text", "ABC"}, {"raw", "808182"}};
    mon["ot_name"] = {{"raw", "8b8b8b8b8b8b8b8b8b8b8b"}};
    Bytes target = list;
    // The nicknames are the last part of the list, so this reaches its end. The value 0x11 differs
    // from MakeList's filler, which shows that the bytes behind the terminator belong to the
    // target.
    std::fill(target.begin() + kGen2BoxLayout.nicknamesOffset, target.end(), 0x11);
    const Bytes out = Encoded(kGen2BoxLayout, target, json::array({mon}));
    EXPECT_EQ(NameOf(out, kGen2BoxLayout.nicknamesOffset, 0), "8081825011111111111111");
    EXPECT_EQ(NameOf(out, kGen2BoxLayout.trainerNamesOffset, 0), "8b8b8b8b8b8b8b8b8b8b8b");

    // Twelve raw bytes are refused, not cut to the 11 of the field.
    mon["nickname"] = {{"raw", "8b8b8b8b8b8b8b8b8b8b8b8b"}};
    EXPECT_EQ(EncodeResult(kGen2BoxLayout, list, json::array({mon})), "raw field must be 11 bytes, got 12");
}

TEST(Gen2MonList, EmptyListsWriteOnlyTheCountAndTheEnd) {
    const Bytes list = MakeList(kGen2BoxLayout, {{kPlainBox}, {kQuirkyBox}});
    // Null and an empty object count as no monsters, although an object with members is refused in
    // the next test. The old records and names stay in the list behind the new end mark.
    for (const json& none : {json(nullptr), json::array(), json::object()}) {
        Bytes expected = list;
        expected[0] = 0;
        expected[1] = kGen2ListEnd;
        EXPECT_EQ(Encoded(kGen2BoxLayout, list, none), expected) << none.dump();
    }
}

TEST(Gen2MonList, RefusesWhatItCannotStoreAndLeavesTheListAlone) {
    const Bytes list = MakeList(kGen2PartyLayout, {{kPlainParty}});
    const Bytes boxList = MakeList(kGen2BoxLayout, {{kPlainBox}});
    const json plain = DecodeGen2MonList(kGen2PartyLayout, list)[0];
    const json built = Without(plain, {"_raw"});
    const auto with = [&](json changes) {
        json mon = built;
        mon.update(changes);
        return mon;
    };
    // Messages about a missing or wrong member begin with the path to it: "0/moves/1" is the
    // second move of the first monster. A "_raw" that is not hex is an error and does not fall
    // back to building from the members. The capacity is the layout's own, so seven monsters are
    // too many for a party but not for a box.
    const struct {
        const char* name;
        const Gen2ListLayout& layout;
        json monsters;
        std::string error;
    } cases[] = {
        {"seven in the party", kGen2PartyLayout,
         json::array({plain, plain, plain, plain, plain, plain, plain}), "at most 6 Zantrel"},
        {"21 in a box", kGen2BoxLayout, json(std::vector<json>(21, plain)), "at most 20 Zantrel"},
        {"unknown species", kGen2PartyLayout, json::array({with({{"species", "NO SUCH MON"}})}),
         "unknown species"},
        {"species 252", kGen2PartyLayout, json::array({with({{"species", 252}})}), "unknown species"},
        {"second one fails", kGen2PartyLayout, json::array({plain, with({{"species", 0}})}),
         "unknown species"},
        {"raw not hex", kGen2PartyLayout, json::array({with({{"_raw", "zz"}})}),
         "non-hexadecimal number found in fromhex() arg at position 0"},
        {"nickname too long", kGen2PartyLayout, json::array({with({{"nickname", "ABCDEFGHIJK"}})}),
         "text 'ABCDEFGHIJK' needs 12 bytes, field has 11"},
        {"no moves", kGen2PartyLayout, json::array({Without(built, {"moves"})}), "0/moves is missing"},
        {"no level", kGen2PartyLayout, json::array({plain, Without(built, {"level"})}), "1/level is missing"},
        {"no ot_name", kGen2PartyLayout, json::array({Without(built, {"ot_name"})}), "0/ot_name is missing"},
        {"an object of monsters", kGen2PartyLayout, json{{"a", plain}},
         "the value must be an array, not an object"},
        {"a monster that is none", kGen2PartyLayout, json::array({nullptr}), "0 must be an object, not null"},
        {"stat experience of the wrong kind", kGen2PartyLayout, json::array({with({{"stat_exp", 5}})}),
         "0/stat_exp must be an object, not a number"},
        {"egg of the wrong kind", kGen2PartyLayout, json::array({with({{"egg", 1}})}),
         "0/egg must be a boolean, not a number"},
        {"raw of the wrong kind", kGen2PartyLayout, json::array({with({{"_raw", 5}})}),
         "0/_raw must be a string, not a number"},
        {"move of the wrong kind", kGen2PartyLayout, json::array({with({{"moves", {nullptr, 7}}})}),
         "0/moves/1 must be an object, not a number"},
    };
    for (const auto& c : cases) {
        // The cases hold references to the layouts, so comparing addresses is enough to tell which
        // list fits.
        const Bytes& before = &c.layout == &kGen2BoxLayout ? boxList : list;
        Bytes out = before;
        // The list is captured by reference and stays in view after a failure, which EncodeResult
        // would not allow because its copy is lost. If the call succeeds, the empty result does
        // not match the error.
        EXPECT_EQ(SaveCodecTest::Result([&]() -> Bytes {
                      EncodeGen2MonList(c.layout, out, c.monsters);
                      return {};
                  }),
                  c.error)
            << c.name;
        // "second one fails" depends on this most: its first monster is valid, so an encoder that
        // wrote each entry as soon as it was ready would already have changed the list.
        EXPECT_EQ(out, before) << c.name;
    }
}

// Random lists, their counts within capacity and their species lists consistent with their records,
// decode and encode again through JSON text to the very same bytes.
TEST(Gen2MonList, RandomListsComeBackThroughJsonText) {
    constexpr std::uint64_t kSeed = 0x6E2'115;
    // A fixed seed repeats the same lists on each run. The values are taken with % and not through
    // the standard distributions, whose results may differ between library implementations.
    std::mt19937_64 random(kSeed);
    // Three in ten bytes are terminators, five are letters from 80 to 99 and two can have any
    // value. This gives names of varied length, some without a terminator and some with bytes that
    // have no character.
    const auto nameByte = [&]() -> std::uint8_t {
        const unsigned pick = random() % 10;
        return pick < 3   ? 0x50
               : pick < 8 ? static_cast<std::uint8_t>(0x80 + random() % 26)
                          : static_cast<std::uint8_t>(random());
    };
    for (const Gen2ListLayout* layout : {&kGen2PartyLayout, &kGen2BoxLayout}) {
        for (int round = 0; round < 300; ++round) {
            Bytes list(layout->totalSize);
            for (auto& byte : list) {
                byte = static_cast<std::uint8_t>(random());
            }
            // Replaces the purely random bytes of both name tables, which run from here to the end
            // of the list.
            for (std::size_t at = layout->trainerNamesOffset; at < layout->totalSize; ++at) {
                list[at] = nameByte();
            }
            // The + 1 makes a full list possible as well as an empty one.
            const std::size_t count = random() % (layout->capacity + 1);
            list[0] = static_cast<std::uint8_t>(count);
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t species = list[layout->recordsOffset + i * layout->recordSize];
                // The encoder writes this byte from the record's species or the egg mark, so any
                // other value here could not come back unchanged.
                list[1 + i] = random() % 5 == 0 ? kGen2EggMark : species;
            }
            list[1 + count] = kGen2ListEnd;
            const std::string text = DecodeGen2MonList(*layout, list).dump();
            // The slots behind the counted entries hold random bytes too, so equality also shows
            // that the encoder leaves unused slots alone.
            ASSERT_EQ(Encoded(*layout, list, json::parse(text)), list)
                << layout->capacity << " round " << round << " of seed " << kSeed << ": " << text;
        }
    }
}

} // namespace
