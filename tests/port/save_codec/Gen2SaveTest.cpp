/*
 * Checks how a 32 KiB second-generation save image becomes a JSON document, and how a ROM file is
 * matched to its edition. Most tests build an image with Gen2SaveBuilder or FullGen2Save, decode
 * it through Gen2Save and DecodeGen2Save, and compare single members of the result. The image
 * carries no mark of its edition, so the `quartzel` flag travels with it from the builder to the
 * decoder, and most cases run once for each of the two offset layouts. The list and flag decoders
 * are also called directly with buffers one byte short or with counts one too high.
 */
#include "port/save_codec/Gen2Save.h"

#include "LumoSaveEdits.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen2MonList.h"
#include "port/save_codec/LumoText.h"

#include "support/Gen2Saves.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using namespace velodra_save::zantrel;
using namespace KorvaneTest;
using SaveCodecTest::Slice;

// The caller has to pass the flag the image was built with; a wrong one raises no error by itself
// but reads other offsets. The size check happens in the Gen2Save constructor, before any
// decoding.
json Decode(const Bytes& image, bool quartzel) {
    return DecodeGen2Save(Gen2Save(image, quartzel));
}

// Aurix and Argolin share one set of offsets, so a failure message can name no more than the pair.
std::string Layout(bool quartzel) {
    return quartzel ? "quartzel" : "aurix/argolin";
}

// The sizes are nothing, half an image, and one byte to either side of 32768, so both a "too
// small" and a "too large" comparison that is off by one would show.
TEST(Gen2Save, TakesExactly32KiB) {
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{16384}, std::size_t{32767}, std::size_t{32769}}) {
        // A try block instead of EXPECT_THROW, because the text of the error is compared too and
        // has to quote the size that was given.
        try {
            Gen2Save save(Bytes(size, 0), true);
            // ADD_FAILURE lets the loop go on, so one accepted size doesn't hide the result for
            // the next.
            ADD_FAILURE() << size << " bytes were taken";
        } catch (const velodra_save::Error& error) {
            EXPECT_EQ(error.what(),
                      "a Aurix/Argolin/Quartzel save is 32768 bytes, got " + std::to_string(size));
        }
    }
}

TEST(Gen2Save, ZerosDecodeInBothLayouts) {
    // Eleven characters and a terminator need 12 bytes: a field of zeros is kept raw.
    const std::uint8_t zero = 0;
    std::string zeroText;
    // A zero byte has no glyph and decodes to an escape of its own, so the expected text is that
    // escape eleven times, once for each byte of the name field.
    for (int i = 0; i < 11; ++i) {
        zeroText += velodra_save::DecodeLumoText(&zero, 1);
    }
    // The 22 digits of "raw" are the same eleven zero bytes in hex, two digits to a byte.
    const json zeroName = {{"text", zeroText}, {"raw", std::string(22, '0')}};
    for (const bool quartzel : {true, false}) {
        const json doc = Decode(Bytes(32768, 0), quartzel);
        // The whole document is compared, so a member that is added, renamed or dropped fails here
        // as well. An image of zeros is decoded in spite of "valid" being false: the checksum
        // result is reported and doesn't stop the decoding. Lists with a count of zero come out as
        // empty arrays, while the 57 "tmhm" slots and the 14 boxes keep their fixed number.
        const json expected = {
            {"format", "zantrel-gen2-sav"},
            {"quartzel", quartzel},
            {"valid", false},
            {"trainer",
             {{"name", zeroName},
              {"rival", zeroName},
              {"id", 0},
              {"money", 0},
              {"badges", 0},
              {"playtime", {{"hours", 0}, {"minutes", 0}, {"seconds", 0}}}}},
            {"zantdex", {{"owned", json::array()}, {"seen", json::array()}}},
            {"bag", json::array()},
            {"key_items", json::array()},
            {"balls", json::array()},
            {"pc_items", json::array()},
            {"tmhm", std::vector<int>(57, 0)},
            {"party", json::array()},
            {"current_box", 0},
            {"boxes", std::vector<json>(14, json::array())},
        };
        EXPECT_EQ(doc, expected) << Layout(quartzel);
    }
}

// Every member of a full save from the place each edition keeps it.
TEST(Gen2Save, DecodesEveryMember) {
    for (const bool quartzel : {true, false}) {
        const Bytes image = FullGen2Save(quartzel);
        const Gen2Offsets& at = Gen2At(quartzel);
        const json doc = Decode(image, quartzel);
        SCOPED_TRACE(Layout(quartzel));
        EXPECT_EQ(doc.at("quartzel"), quartzel);
        EXPECT_EQ(doc.at("valid"), true);
        // The numbers are wide enough to show a field read too narrowly: 258 hours is 0x0102 and
        // needs both bytes, 123456 is 0x01E240 and needs three, and 0x3FFF reaches into the second
        // badge byte.
        EXPECT_EQ(doc.at("trainer"),
                  (json{{"name", "KRIS"},
                        {"rival", "SILVER"},
                        {"id", 12345},
                        {"money", 123456},
                        {"badges", 0x3FFF},
                        {"playtime", {{"hours", 258}, {"minutes", 30}, {"seconds", 15}}}}));
        json tmhm = json::array();
        // The counts run 0, 1, 2, 3, 0 and so on, so neighbouring slots differ and a list shifted
        // by one slot can't pass.
        for (int slot = 0; slot < 57; ++slot) {
            tmhm.push_back(slot % 4);
        }
        EXPECT_EQ(doc.at("tmhm"), tmhm);
        // The items stand in the order of the save, 4, 20, 11, and must not be sorted on the way.
        EXPECT_EQ(doc.at("bag"), (json{{{"item", 4}, {"quantity", 5}},
                                       {{"item", 20}, {"quantity", 1}},
                                       {{"item", 11}, {"quantity", 99}}}));
        EXPECT_EQ(doc.at("balls"), (json{{{"item", 1}, {"quantity", 10}}, {{"item", 2}, {"quantity", 3}}}));
        EXPECT_EQ(doc.at("pc_items"),
                  (json{{{"item", 30}, {"quantity", 1}}, {{"item", 31}, {"quantity", 2}}}));
        // Key items are stored without a quantity; the decoder supplies 1, so that the entries
        // have the same shape as those of the other pockets.
        EXPECT_EQ(doc.at("key_items"), (json{{{"item", 7}, {"quantity", 1}},
                                             {{"item", 9}, {"quantity", 1}},
                                             {{"item", 12}, {"quantity", 1}}}));
        EXPECT_EQ(doc.at("current_box"), 3);
        // What a monster list decodes to is taken from DecodeGen2MonList itself. This comparison
        // therefore checks the place and the 428 bytes of the party, not the contents of the
        // monsters.
        EXPECT_EQ(doc.at("party"), DecodeGen2MonList(kGen2PartyLayout, Slice(image, at.party, 428)));
        EXPECT_EQ(doc.at("party").size(), 6u);
        // An ASSERT, since the loop below indexes fourteen boxes and would throw on a shorter
        // array.
        ASSERT_EQ(doc.at("boxes").size(), 14u);
        for (int n = 0; n < 14; ++n) {
            // Box 3 is the box in use and is decoded from its own area instead of its bank slot.
            // It can be compared with the slot here because the full save holds the same monsters
            // in both places.
            EXPECT_EQ(doc.at("boxes").at(n),
                      DecodeGen2MonList(kGen2BoxLayout, Slice(image, Gen2Slot(n), 1102)))
                << n;
        }
        // 251 is prime, so steps of 7 meet 251 different remainders before one repeats, and the
        // 280 monsters of 14 boxes with 20 each are more than enough.
        const json& owned = doc.at("zantdex").at("owned");
        EXPECT_EQ(owned, doc.at("zantdex").at("seen"));
        EXPECT_TRUE(std::is_sorted(owned.begin(), owned.end()));
        EXPECT_EQ(owned.size(), 251u); // 280 boxed monsters of species 7s mod 251 cover them all
    }
}

// The checksum covers the main area and needs both check bytes; the boxes and the area of the box in
// use lie outside it.
TEST(Gen2Save, ValidFollowsTheMainAreaOnly) {
    for (const bool quartzel : {true, false}) {
        const Gen2Offsets& at = Gen2At(quartzel);
        const Bytes sealed = FullGen2Save(quartzel);
        // The offsets sit on the borders of the checked area: 0x2009 is the first byte that
        // counts, right behind the check byte at 0x2008, and `mainEnd` is exclusive, so the last
        // one is `mainEnd - 1`. A border moved by one byte turns one of these cases around.
        const struct {
            const char* name;
            std::size_t offset;
            bool valid;
        } cases[] = {
            {"box bank byte", Gen2Slot(9) + 700, true},
            {"byte between slots", Gen2Slot(1) - 1, true},
            {"current box area byte", at.currentBox + 500, true},
            {"backup byte", at.backup[0][2] + 3, true},
            {"first main byte", 0x2009, false},
            {"last main byte", at.mainEnd - 1, false},
            {"party byte", at.party + 100, false},
            {"checksum", at.checksum + 1, false},
            {"check byte 0x2008", 0x2008, false},
            {"check byte behind the checksum", at.checksum + 2, false},
        };
        for (const auto& c : cases) {
            // A fresh copy for each case, so that damage from one doesn't carry over to the next.
            Bytes image = sealed;
            // Flipping a bit changes the byte whatever it held; writing a fixed value could leave
            // it as it was.
            image[c.offset] ^= 0x01;
            EXPECT_EQ(Gen2Save(image, quartzel).ChecksumValid(), c.valid)
                << Layout(quartzel) << ": " << c.name;
        }
    }
}

// Nothing in the image tells the editions apart: the same bytes read at other offsets.
TEST(Gen2Save, QuartzelAndAurixReadTheSameBytesApart) {
    // The builder lays out a Quartzel save, and each field gets one extra byte next to it, so that
    // Aurix, whose offsets are one lower or higher, finds a different but definite value.
    Gen2SaveBuilder builder(true);
    // Quartzel reads the hours from 00 05, then minutes 6 and seconds 7. Aurix starts one byte
    // later with 05 06, then 7 and 8. The high byte of the hours comes first.
    builder.Put(0x2052, {0x00, 0x05, 0x06, 0x07, 0x08});
    // Money is three bytes, highest first: Aurix starts at the 09 and Quartzel one byte later. The
    // badges in the next line are read lowest byte first, so 11 22 gives Aurix 0x2211 and 22 33
    // gives Quartzel 0x3322.
    builder.Put(0x23DB, {0x09, 0x01, 0x02, 0x03});
    builder.Put(0x23E4, {0x11, 0x22, 0x33});
    // The 1 in front of the Quartzel bag is the count of the Aurix bag. Aurix then takes
    // Quartzel's count 2 for an item and its first item 3 for the quantity, which is the single
    // entry expected below.
    builder.Items(0x2420, {{3, 4}, {5, 6}}).Byte(0x241F, 1);
    builder.Party({Gen2Monster(9, 10, 1, true)});
    const Bytes image = builder.Image();
    const json quartzel = Decode(image, true);
    const json aurix = Decode(image, false);
    EXPECT_EQ(quartzel.at("trainer").at("playtime"), (json{{"hours", 5}, {"minutes", 6}, {"seconds", 7}}));
    EXPECT_EQ(aurix.at("trainer").at("playtime"), (json{{"hours", 0x0506}, {"minutes", 7}, {"seconds", 8}}));
    EXPECT_EQ(quartzel.at("trainer").at("money"), 0x010203);
    EXPECT_EQ(aurix.at("trainer").at("money"), 0x090102);
    EXPECT_EQ(quartzel.at("trainer").at("badges"), 0x3322);
    EXPECT_EQ(aurix.at("trainer").at("badges"), 0x2211);
    EXPECT_EQ(quartzel.at("bag").size(), 2u);
    EXPECT_EQ(aurix.at("bag"), (json{{{"item", 2}, {"quantity", 3}}}));
    EXPECT_EQ(quartzel.at("party").size(), 1u);
    EXPECT_EQ(aurix.at("party"), json::array());
}

TEST(Gen2Save, CurrentBoxComesFromItsOwnArea) {
    for (const bool quartzel : {true, false}) {
        // 13 is the last box; 14 and 0xFF name no box and are read as box 0.
        for (const std::uint8_t number : {std::uint8_t{13}, std::uint8_t{14}, std::uint8_t{0xFF}}) {
            Gen2SaveBuilder builder(quartzel);
            for (int n = 0; n < 14; ++n) {
                // One monster in each bank slot and two in the current area, so the size of a
                // decoded box tells which of the two it came from.
                builder.BankBox(n, {Gen2Monster(n + 1, 5, static_cast<unsigned>(n), false)});
            }
            builder.CurrentBox({Gen2Monster(200, 5, 99, false), Gen2Monster(201, 5, 98, false)});
            const Bytes image = builder.Byte(builder.At().boxNumber, number).Image();
            const Gen2Save save(image, quartzel);
            const json doc = DecodeGen2Save(save);
            const int current = number == 13 ? 13 : 0;
            EXPECT_EQ(doc.at("current_box"), current);
            for (int n = 0; n < 14; ++n) {
                EXPECT_EQ(doc.at("boxes").at(n).size(), n == current ? 2u : 1u)
                    << int{number} << " box " << n;
            }
            EXPECT_EQ(doc.at("boxes").at(current).at(0).at("species"), "MON 200");
        }
    }
    // Box numbers run from 0 to 13. A number from outside is refused by Box itself, whereas a bad
    // number stored in the image is replaced by 0.
    EXPECT_THROW(Gen2Save(Bytes(32768, 0), false).Box(14), std::out_of_range);
    EXPECT_THROW(Gen2Save(Bytes(32768, 0), false).Box(-1), std::out_of_range);
}

TEST(Gen2Save, DecodesFieldsAtTheirEdges) {
    const Gen2Offsets& at = Gen2At(false);
    Gen2SaveBuilder builder(false);
    // The bytes behind the 0x50 terminator are leftovers. The name still comes out as plain "ABC"
    // without a "raw" member, which the field of zeros needs because it has no terminator.
    builder.Put(at.player, {0x80, 0x81, 0x82, 0x50, 0x01, 0x99, 0xE7, 0x00, 0x50, 0xFF, 0x7F});
    builder.Put(at.badges, {0xFF, 0x01});
    // Twenty entries fill the bag exactly and are kept. Thirteen balls are more than that pocket
    // takes, and the list then decodes as empty instead of being cut.
    builder.Items(at.bag, std::vector<std::pair<std::uint8_t, std::uint8_t>>(20, {8, 1}));
    builder.Items(at.balls, std::vector<std::pair<std::uint8_t, std::uint8_t>>(13, {2, 2}));
    builder.KeyItems({7, 9});
    // Bits count from the lowest, so byte 31 holds the numbers 249 to 256. The 0xFC overwrites it
    // with 251 set, 249 and 250 clear, and the five bits above 251 set; those stand for no species
    // and must not appear in the result.
    builder.Flags(at.owned, {1, 251}).Byte(at.owned + 31, 0xFC);
    const json doc = Decode(builder.Image(), false);
    EXPECT_EQ(doc.at("trainer").at("name"), "ABC");
    EXPECT_EQ(doc.at("trainer").at("badges"), 511);
    EXPECT_EQ(doc.at("bag").size(), 20u);
    EXPECT_EQ(doc.at("balls"), json::array());
    EXPECT_EQ(doc.at("key_items"), (json{{{"item", 7}, {"quantity", 1}}, {{"item", 9}, {"quantity", 1}}}));
    EXPECT_EQ(doc.at("zantdex").at("owned"), (json{1, 251}));

    // 42 bytes are a count, 20 pairs of item and quantity, and an end byte. A count of 21 is one
    // above the capacity and gives an empty list.
    Bytes bag(42, 0);
    bag[0] = 21;
    EXPECT_EQ(DecodeGen2ItemList(bag, 20, true), json::array());
    // Without quantities 25 items need 27 bytes. The count decides the length: 25 entries come
    // back although each item number is 0.
    Bytes keys(27, 0);
    keys[0] = 25;
    EXPECT_EQ(DecodeGen2ItemList(keys, 25, false).size(), 25u);
    keys[0] = 26;
    EXPECT_EQ(DecodeGen2ItemList(keys, 25, false), json::array());
}

// Each buffer is one byte shorter than its format: 27 bytes for 25 single items, 42 for 20 pairs,
// 32 for the flags of 251 species, 102 for 50 pairs. The encoder refuses even when the list to
// write is empty, since the size belongs to the field and not to the entries.
TEST(Gen2Save, ListsRefuseShortBytes) {
    EXPECT_THROW(DecodeGen2ItemList(Bytes(26, 0), 25, false), std::invalid_argument);
    EXPECT_THROW(DecodeGen2ItemList(Bytes(41, 0), 20, true), std::invalid_argument);
    EXPECT_THROW(DecodeGen2DexFlags(Bytes(31, 0)), std::invalid_argument);
    Bytes keys(26, 0);
    EXPECT_THROW(EncodeGen2ItemList(keys, json::array(), 25, false), std::invalid_argument);
    Bytes pairs(101, 0);
    EXPECT_THROW(EncodeGen2ItemList(pairs, json::array(), 50, true), std::invalid_argument);
}

TEST(Gen2RomEdition, TellsTheEditionByTheTitle) {
    const TempDir dir;
    // A header whose title starts at `offset` of the 15 bytes from 0x134.
    auto rom = [&](const std::string& name, std::string_view title, char region = 'E',
                   std::uint8_t destination = 1, std::size_t size = 336, std::size_t offset = 0) {
        std::string bytes(size, '\0');
        bytes.replace(0x134 + offset, title.size(), title);
        if (size > 0x14A) {
            // Written after the title on purpose: 0x142 is also the last of the 15 title bytes.
            // With offset 4, "ZANTREL_RZ" ends at 0x141 and the region 'N' completes it to
            // "ZANTREL_RZN".
            bytes[0x142] = region;
            bytes[0x14A] = static_cast<char>(destination);
        }
        bytes.resize(size);
        return dir.Write(name, bytes).string();
    };
    // The title may start late or have more letters behind it, but its case has to match. Regions
    // 'J' and 'K' and destination 0 give no edition, and 336 bytes is the smallest size taken, as
    // the file of 335 shows. A missing file and a directory give an empty string too, not an
    // exception.
    const struct {
        std::string path;
        const char* edition;
    } cases[] = {
        {rom("q.gbc", "ZT_QUARTZL"), "quartzel"},
        {rom("a.gbc", "ZANTREL_AXR"), "aurix"},
        {rom("r.gbc", "ZANTREL_RZN"), "argolin"},
        {rom("a-more.gbc", "ZANTREL_AXRGB"), "aurix"},
        {rom("q-late.gbc", "ZT_QUARTZL", 'E', 1, 336, 4), "quartzel"},
        {rom("r-last.gbc", "ZANTREL_RZ", 'N', 1, 336, 4), "argolin"}, // its last letter is the region byte
        {rom("a-long.gbc", "ZANTREL_AXR", 'E', 1, 400), "aurix"},
        {rom("q-japan.gbc", "ZT_QUARTZL", 'J'), ""},
        {rom("a-korea.gbc", "ZANTREL_AXR", 'K'), ""},
        {rom("q-nowhere.gbc", "ZT_QUARTZL", 'E', 0), ""},
        {rom("short.gbc", "ZT_QUARTZL", 'E', 1, 335), ""},
        {rom("other.gbc", "ZANTREL OSTREL"), ""},
        {rom("lower.gbc", "zt_quartzl"), ""},
        {(dir / "missing.gbc").string(), ""},
        {dir.Path().string(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Gen2RomEdition(c.path), c.edition) << c.path;
    }
}

} // namespace
