/*
 * Decodes 32 KiB Gen 1 save images into documents and describes saves from a cartridge header and
 * the file paths. The decoding tests write fields into a Gen1SaveBuilder image, pass it through
 * Gen1Save and DecodeGen1Save, and compare members of the resulting document. Builder writes go to
 * absolute offsets, so a later call replaces what an earlier one put there, which the tests use to
 * plant counts that do not match their lists. The description tests write small header files into
 * a temporary directory instead and need no save image.
 */
#include "port/save_codec/Gen1Save.h"

#include "port/save_codec/Error.h"
#include "port/save_codec/Gen1Tables.h"
#include "port/save_codec/LumoText.h"
#include "port/save_codec/MonCodec.h"

#include "support/Gen1Saves.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using namespace velodra_save::zantrel;
using namespace KorvaneTest;

json DecodeImage(const Bytes& image) {
    return DecodeGen1Save(Gen1Save(image));
}

// Does no range check: dex has to be an index of SpeciesNames, because a negative one would become
// a huge std::size_t.
std::string SpeciesName(int dex) {
    return std::string(SpeciesNames[static_cast<std::size_t>(dex)]);
}

TEST(Gen1Save, TakesExactly32KiB) {
    // An empty image, one byte too few and one byte too many; 32 x 1024 = 32768 itself is tried
    // below.
    for (const std::size_t size : {std::size_t{0}, std::size_t{32767}, std::size_t{32769}}) {
        try {
            Gen1Save save(Bytes(size, 0));
            // Reached only when the constructor did not throw. ADD_FAILURE records the failure and
            // lets the loop go on to the remaining sizes.
            ADD_FAILURE() << size << " bytes were taken";
        } catch (const velodra_save::Error& error) {
            EXPECT_EQ(error.what(), "a Lumetta Zantrel save is 32768 bytes, got " + std::to_string(size));
        }
    }
    // The right size is enough to decode. A wrong checksum only shows as "valid" being false, and
    // lists without entries come out as empty arrays, not as null or absent members.
    const json zeros = DecodeImage(Bytes(32768, 0));
    EXPECT_EQ(zeros.at("format"), "zantrel-gen1-sav");
    EXPECT_EQ(zeros.at("valid"), false);
    EXPECT_EQ(zeros.at("trainer").at("money"), 0);
    EXPECT_EQ(zeros.at("party"), json::array());
    EXPECT_EQ(zeros.at("bag"), json::array());
    EXPECT_EQ(zeros.at("pc_items"), json::array());
    EXPECT_EQ(zeros.at("zantdex").at("owned"), json::array());
    EXPECT_EQ(zeros.at("current_box"), 0);
    EXPECT_EQ(zeros.at("boxes"), json(std::vector<json>(12, json::array())));
}

// Every member of the document from the place the games keep it; the two name areas of a list must
// not be confused with each other.
TEST(Gen1Save, DecodesEveryMember) {
    Gen1SaveBuilder builder;
    // The second argument is the padding byte. Both kinds of padding are used because they decode
    // to different forms below.
    builder.Put(Gen1At::kPlayer, Gen1Name("ASH", 0x00)).Put(Gen1At::kRival, Gen1Name("GARY"));
    // The ID is stored high byte first, so 0xBE, 0xEF is 0xBEEF. Money holds two decimal digits in
    // each byte, so 0x12, 0x34, 0x56 is 123456.
    builder.Byte(Gen1At::kId, 0xBE).Byte(Gen1At::kId + 1, 0xEF).Put(Gen1At::kMoney, {0x12, 0x34, 0x56});
    builder.Byte(Gen1At::kBadges, 0xA5).Byte(Gen1At::kHappiness, 200);
    // The byte after the hours is set to show that it is left out: read as one 16-bit number, 101
    // and 0xEE would give 26094 hours.
    builder.Byte(Gen1At::kHours, 101).Byte(Gen1At::kHours + 1, 0xEE).Byte(Gen1At::kMinutes, 59);
    builder.Byte(Gen1At::kSeconds, 7);
    // The count alone says how many entries a list has. Item 0 with quantity 0 and item 255 must
    // therefore come out as ordinary entries.
    builder.Items(Gen1At::kBag, {{4, 5}, {0, 0}}).Items(Gen1At::kPcItems, {{255, 255}});
    builder.Flags(Gen1At::kOwned, {3, 9}).Flags(Gen1At::kSeen, {3, 9, 150});
    // A record stores the internal index, not the dex number, hence DexToIndex. The nickname and
    // the trainer name differ so that swapped name areas would be noticed.
    const Gen1Entry pika = {Gen1Record(DexToIndex[25], 12, 1, true), Gen1Name("PIKA"), Gen1Name("RED")};
    builder.Party({pika, Gen1Monster(7, 30, 2, true)});
    // 0x85 is 0x80, the flag that the banks hold boxes, plus 5, the number of the box in use. The
    // monster written here must thus appear in box 5.
    builder.Byte(Gen1At::kBoxState, 0x85).CurrentBox({Gen1Monster(9, 40, 3, false)});
    // Seal has to follow the last write to the guarded area, or "valid" would be false below.
    const json document = DecodeImage(builder.Seal().Image());

    EXPECT_EQ(document.at("valid"), true);
    const json trainer = document.at("trainer");
    // Padded with 0x00 as the name encoder pads: a plain text. Padded with 0x50: the bytes are kept.
    EXPECT_EQ(trainer.at("name"), "ASH");
    // The raw text is the 11 name bytes in hex: 86 80 91 98 for the four letters, then seven times
    // 50.
    EXPECT_EQ(trainer.at("rival"), (json{{"raw", "8680919850505050505050"}, {"text", "GARY"}}));
    EXPECT_EQ(trainer.at("id"), 0xBEEF);
    EXPECT_EQ(trainer.at("money"), 123456);
    EXPECT_EQ(trainer.at("badges"), 0xA5);
    EXPECT_EQ(trainer.at("voltikin_happiness"), 200);
    EXPECT_EQ(trainer.at("playtime"), (json{{"hours", 101}, {"minutes", 59}, {"seconds", 7}}));
    EXPECT_EQ(document.at("bag"), (json{{{"item", 4}, {"quantity", 5}}, {{"item", 0}, {"quantity", 0}}}));
    EXPECT_EQ(document.at("pc_items"), (json{{{"item", 255}, {"quantity", 255}}}));
    EXPECT_EQ(document.at("zantdex").at("owned"), (json{3, 9}));
    EXPECT_EQ(document.at("zantdex").at("seen"), (json{3, 9, 150}));
    EXPECT_EQ(document.at("current_box"), 5);

    ASSERT_EQ(document.at("party").size(), 2u);
    Bytes form = pika.record;
    // MonCodec reads a 33-byte record followed by the two names, 33 + 11 + 11 = 55 bytes. The part
    // that only a party record has is cut off first, or the names would start too late.
    form.resize(33);
    form.insert(form.end(), pika.nickname.begin(), pika.nickname.end());
    form.insert(form.end(), pika.trainer.begin(), pika.trainer.end());
    EXPECT_EQ(document.at("party").at(0), MonCodec::Instance().Decode(form.data()));
    EXPECT_EQ(velodra_save::TextOf(document.at("party").at(0).at("nickname")), "PIKA");
    EXPECT_EQ(velodra_save::TextOf(document.at("party").at(0).at("ot_name")), "RED");
    EXPECT_EQ(document.at("party").at(1).at("species"), SpeciesName(7));
    EXPECT_EQ(document.at("boxes").at(5).at(0).at("species"), SpeciesName(9));
}

TEST(Gen1Save, DecodesListsWithinTheirCapacity) {
    // A count above the capacity makes the whole list empty. It is not clipped: 20 bag items
    // decode to 20 entries, while a count of 21 gives none.
    const struct {
        const char* name;
        std::size_t at;
        std::size_t count;
        std::size_t decoded;
    } cases[] = {
        {"bag full", Gen1At::kBag, 20, 20},    {"bag over", Gen1At::kBag, 21, 0},
        {"pc full", Gen1At::kPcItems, 50, 50}, {"pc over", Gen1At::kPcItems, 51, 0},
        {"party full", Gen1At::kParty, 6, 6},  {"party over", Gen1At::kParty, 7, 0},
    };
    for (const auto& c : cases) {
        Gen1SaveBuilder builder;
        // Six real monsters are stored in each case, so that "party full" has entries to decode
        // and "party over" can be empty only because of its count.
        builder.Put(Gen1At::kParty,
                    MakeGen1List(kGen1PartyShape, std::vector<Gen1Entry>(6, Gen1Monster(1, 5, 0, true))));
        const std::size_t capacity = c.at == Gen1At::kBag ? 20 : 50;
        // No more pairs are built than the list has room for. For "bag over" that means 20 pairs,
        // although the case claims 21.
        std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs(std::min(c.count, capacity), {1, 2});
        if (c.at != Gen1At::kParty) {
            builder.Items(c.at, pairs);
        }
        // Has to come after the list is written, since it replaces the count that was stored with
        // it.
        builder.Byte(c.at, static_cast<std::uint8_t>(c.count));
        const json document = DecodeImage(builder.Image());
        const char* key = c.at == Gen1At::kBag ? "bag" : c.at == Gen1At::kPcItems ? "pc_items" : "party";
        EXPECT_EQ(document.at(key).size(), c.decoded) << c.name;
    }
}

TEST(Gen1Save, ReadsMoneyAsDecimalDigits) {
    // A half byte above 9 anywhere voids the whole amount: 0x00, 0x9F, 0x00 gives 0, not the 9000
    // its valid digits would make.
    const struct {
        std::vector<std::uint8_t> bytes;
        int money;
    } cases[] = {
        {{0x12, 0x34, 0x56}, 123456}, {{0x99, 0x99, 0x99}, 999999}, {{0x00, 0x00, 0x01}, 1},
        {{0x1A, 0x00, 0x00}, 0},      {{0x00, 0x00, 0xA0}, 0},      {{0x00, 0x9F, 0x00}, 0},
    };
    for (const auto& c : cases) {
        Gen1SaveBuilder builder;
        builder.Put(Gen1At::kMoney, c.bytes);
        EXPECT_EQ(DecodeImage(builder.Image()).at("trainer").at("money"), c.money) << int(c.bytes[0]);
    }
}

TEST(Gen1Save, ReadsSpeciesFlagsOfTheFirst151) {
    Gen1SaveBuilder builder;
    // Flags start at the lowest bit of the first byte, so 0x01 is species 1. In byte 18, bit 6 is
    // species 18 x 8 + 6 + 1 = 151, and bit 7 would be 152, which must be dropped.
    builder.Byte(Gen1At::kOwned, 0x01).Byte(Gen1At::kOwned + 18, 0xC0);
    EXPECT_EQ(DecodeImage(builder.Image()).at("zantdex").at("owned"), (json{1, 151}));
}

TEST(Gen1Save, GuardsTheMainAreaOnly) {
    const Bytes sealed = FullGen1Save();
    EXPECT_TRUE(Gen1Save(sealed).ChecksumValid());
    // 0x2598 is the first guarded byte, as its neighbour 0x2597 below shows. Flipping one bit
    // changes the byte whatever it held.
    for (const std::size_t at : {std::size_t{0x2598}, std::size_t{0x2F2C}, std::size_t{0x3522}}) {
        Bytes changed = sealed;
        changed[at] ^= 0x01;
        EXPECT_FALSE(Gen1Save(changed).ChecksumValid()) << at;
    }
    // Just before the guarded area, shortly after it, and two places in the 8 KiB banks from
    // 0x4000 on. Damage to the boxes stored there does not make the save invalid.
    for (const std::size_t at :
         {std::size_t{0x2597}, std::size_t{0x3524}, std::size_t{0x4000}, std::size_t{0x7A52}}) {
        Bytes changed = sealed;
        changed[at] ^= 0x01;
        EXPECT_TRUE(Gen1Save(changed).ChecksumValid()) << at;
    }
}

// Which bytes each box comes from: the box in use always from 0x30C0, the others from their bank
// slots only once the banks hold boxes.
TEST(Gen1Save, ReadsBoxesFromWhereTheyLive) {
    const struct {
        std::uint8_t state;
        int current;
        // The high bit tells whether the banks hold boxes and the remaining bits give the current
        // box. A number above 11 falls back to box 0 without touching the flag: 0x8E holds 14, so
        // box 0 is current and the banks still count.
        bool banks;
    } cases[] = {{0x03, 3, false}, {0x8E, 0, true}, {0x0C, 0, false}, {0x8B, 11, true}, {0x7F, 0, false}};
    for (const auto& c : cases) {
        Gen1SaveBuilder builder;
        builder.Byte(Gen1At::kBoxState, c.state).CurrentBox({Gen1Monster(1, 50, 0, false)});
        for (int n = 0; n < 12; ++n) {
            // Bank slot n gets n + 2 monsters, from 2 in slot 0 to 13 in slot 11, while the
            // current box has 1. The size of a decoded box thus tells where it was read from, even
            // if the slot of the box in use was taken by mistake.
            builder.BankBox(
                n, std::vector<Gen1Entry>(static_cast<std::size_t>(n + 2), Gen1Monster(2, 5, 1, false)));
        }
        const Gen1Save save(builder.Image());
        EXPECT_EQ(save.CurrentBox(), c.current);
        EXPECT_EQ(save.BoxesInitialised(), c.banks);
        const json boxes = DecodeGen1Save(save).at("boxes");
        ASSERT_EQ(boxes.size(), 12u);
        for (int n = 0; n < 12; ++n) {
            const Bytes box = save.ReadBox(n);
            std::size_t expected = 0;
            if (n == c.current) {
                expected = 1;
                EXPECT_TRUE(
                    std::equal(box.begin(), box.end(), builder.Image().begin() + Gen1At::kCurrentBox));
            } else if (c.banks) {
                expected = static_cast<std::size_t>(n + 2);
            } else {
                // A box whose bank is not in use yet reads as an empty list: count 0, the end mark
                // 0xFF, then zeros. The 1122 bytes are 1 for the count, 21 for species and end
                // mark, and 20 x 55 for records and names.
                Bytes empty(1122, 0);
                empty[1] = 0xFF;
                EXPECT_EQ(box, empty);
            }
            EXPECT_EQ(boxes.at(static_cast<std::size_t>(n)).size(), expected) << int(c.state) << " box " << n;
        }
    }
    // Boxes count from 0, so 12 is the first number outside.
    EXPECT_THROW(Gen1Save(Bytes(32768, 0)).ReadBox(12), std::out_of_range);
}

TEST(Gen1Save, ListsRefuseShortBytes) {
    // Each size here is one byte short. The party needs 1 + 7 + 6 x 66 = 404 bytes, a list of 20
    // items 1 + 20 x 2 + 1 = 42, the 151 flags 19, a box 1122 and a list of 50 items 102. The
    // encoders refuse a short buffer even when there is nothing to put into it.
    EXPECT_THROW(DecodeGen1MonList(kGen1PartyLayout, Bytes(403, 0)), std::invalid_argument);
    EXPECT_THROW(DecodeItemList(Bytes(41, 0), 20), std::invalid_argument);
    EXPECT_THROW(DecodeDexFlags(Bytes(18, 0)), std::invalid_argument);
    EXPECT_THROW(EncodeGen1MonList(kGen1BoxLayout, Bytes(1121, 0), json::array()), std::invalid_argument);
    Bytes items(101, 0);
    EXPECT_THROW(EncodeItemList(items, json::array(), 50), std::invalid_argument);
}

TEST(DescribeGen1Save, TellsTheEditionAndLanguage) {
    const TempDir dir;
    // A header of 336 bytes with the title at 0x134; 0x00 after it, as cartridges pad it.
    auto header = [&](const std::string& name, std::string_view title, std::size_t size = 336) {
        std::string bytes(size, '\x7f');
        // 0x134 is 308, so a file of 308 bytes ends right before the title and there is nothing to
        // replace.
        if (size > 0x134) {
            std::string padded(title);
            padded.resize(16, '\0');
            // The title is cut to what the file still holds: at 311 bytes only three title bytes
            // exist, just enough for "OST".
            bytes.replace(0x134, std::min<std::size_t>(16, size - 0x134), padded.substr(0, size - 0x134));
        }
        return dir.Write(name, bytes).string();
    };
    const std::string ostrel = header("ostrel (G).gb", "ZANTREL OSTREL");
    const std::string both = header("both.gb", "MORVIC OST");
    const std::string lower = header("lower.gb", "zantrel pavrin");
    const std::string dalvine = header("dalvine.gb", "DALVINE");
    const std::string unknown = header("unknown.gb", "ZANTREL");
    const std::string shortest = header("short.gb", "OST", 311);
    const std::string tooShort = header("too-short.gb", "", 308);
    // The search word past the 16 title bytes does not count.
    std::string late(336, '\0');
    // Only "OS" falls into title bytes 14 and 15; the "T" is the first byte behind them.
    late.replace(0x134 + 14, 3, "OST");
    const std::string past = dir.Write("past.gb", late).string();

    // German is recognised by "(G)" in either file name, a "Germany" folder or "_de" anywhere in
    // the path, but "_DE" does not count. An unreadable cartridge path, be it missing, a directory
    // or empty, throws nothing and leaves the general title with an empty kind, while the language
    // still follows the paths.
    const struct {
        std::string cartridge;
        std::string save;
        json description;
    } cases[] = {
        {ostrel, "", {{"title", "Zantrel Ostrell"}, {"kind", "ostrel"}, {"lang", "de"}}},
        {both, "x.sav", {{"title", "Zantrel Ostrel"}, {"kind", "ostrel"}, {"lang", "en"}}},
        {lower, "saves/Germany/x.sav", {{"title", "Zantrel Pawrin"}, {"kind", "pavrin"}, {"lang", "de"}}},
        {dalvine, "x_de.sav", {{"title", "Zantrel Dalwine"}, {"kind", "dalvine"}, {"lang", "de"}}},
        {dalvine, "x_DE.sav", {{"title", "Zantrel Dalvine"}, {"kind", "dalvine"}, {"lang", "en"}}},
        {unknown, "a_de/x.sav", {{"title", "Zantrel (Lumetta)"}, {"kind", ""}, {"lang", "de"}}},
        {shortest, "", {{"title", "Zantrel Ostrel"}, {"kind", "ostrel"}, {"lang", "en"}}},
        {tooShort, "", {{"title", "Zantrel (Lumetta)"}, {"kind", ""}, {"lang", "en"}}},
        {past, "", {{"title", "Zantrel (Lumetta)"}, {"kind", ""}, {"lang", "en"}}},
        {(dir / "missing.gb").string(), "", {{"title", "Zantrel (Lumetta)"}, {"kind", ""}, {"lang", "en"}}},
        {dir.Path().string(), "", {{"title", "Zantrel (Lumetta)"}, {"kind", ""}, {"lang", "en"}}},
        {"", "x (G).sav", {{"title", "Zantrel (Lumetta)"}, {"kind", ""}, {"lang", "de"}}},
        {"", "x.sav", {{"title", "Zantrel (Lumetta)"}, {"kind", ""}, {"lang", "en"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DescribeGen1Save(c.cartridge, c.save), c.description) << c.cartridge << " + " << c.save;
    }
}

} // namespace
