/*
 * Checks how an edition, its cover species and the cover's pixels and colours are read out of
 * cartridge ROMs that are built in memory. Most picture tests make a complete ROM with the support
 * builders, overwrite a few bytes, load the cover and compare it with the tiles or planes the ROM
 * was made from. TilePicture and PlanePicture compute the expected pixels directly from that
 * source data, while ExpectStillLike and ExpectNoPicture check what remains after a refusal.
 * Changes are made in place, so a case needs its own ROM, and they must be finished before the
 * loader runs.
 */
#include "port/launcher/LumoCartridge.h"

#include "support/LumoCoverRomBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace L = Port::Launcher;
namespace T = KorvaneTest;
using Bytes = std::vector<std::uint8_t>;

// The picture as the tiles say, pixel by pixel: tile k covers column k / side and row k mod side,
// each tile row a low and a high plane byte with the leftmost pixel in bit 7.
Bytes TilePicture(const Bytes& tiles, int side) {
    // The tiles must hold side × side × 16 bytes, 784 for a side of 7, because the loop indexes
    // them without a check.
    const int size = side * 8;
    Bytes pixels(static_cast<std::size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // For side 7, pixel (9, 10) lies in column 1, row 1, so in tile 1 × 7 + 1 = 8. Its
            // third pixel row starts at 8 × 16 + 2 × 2 = 132, and the pixel is bit 6 of the two
            // bytes there.
            const std::size_t row = static_cast<std::size_t>(((x / 8) * side + y / 8) * 16 + (y % 8) * 2);
            const int bit = 7 - x % 8;
            pixels[static_cast<std::size_t>(y * size + x)] =
                static_cast<std::uint8_t>((tiles[row + 1] >> bit & 1) << 1 | (tiles[row] >> bit & 1));
        }
    }
    return pixels;
}

// The picture as the planes say: the byte of (x, y) at (x / 8) × height + y, plane 1 the high bit.
Bytes PlanePicture(const std::array<Bytes, 2>& planes, int widthTiles, int heightTiles) {
    const int width = widthTiles * 8;
    const int height = heightTiles * 8;
    Bytes pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Bytes run down a whole column of tiles before the next column begins. With a height
            // of 40 pixels, (9, 3) is in byte 1 × 40 + 3 = 43, again at bit 6.
            const std::size_t at = static_cast<std::size_t>((x / 8) * height + y);
            const int bit = 7 - x % 8;
            pixels[static_cast<std::size_t>(y * width + x)] =
                static_cast<std::uint8_t>((planes[1][at] >> bit & 1) << 1 | (planes[0][at] >> bit & 1));
        }
    }
    return pixels;
}

// Compares only what identifies the cover. These fields are expected to be filled in even when no
// picture can be extracted, so successful and refused loads share this check.
void ExpectStillLike(const L::LumoCoverPicture& picture, const std::string& edition, int generation,
                     int species, bool shiny, const std::string& name) {
    EXPECT_EQ(picture.edition, edition) << name;
    EXPECT_EQ(picture.generation, generation) << name;
    EXPECT_EQ(picture.species, species) << name;
    EXPECT_EQ(picture.shiny, shiny) << name;
}

// Nothing but the edition, generation, species and shiny flag survives a failed extraction.
void ExpectNoPicture(const L::LumoCoverPicture& picture, const std::string& name) {
    EXPECT_EQ(picture.width, 0) << name;
    EXPECT_EQ(picture.height, 0) << name;
    EXPECT_TRUE(picture.pixels.empty()) << name;
    EXPECT_EQ(picture.palette, L::kLumoDefaultPalette) << name;
    EXPECT_FALSE(picture.paletteFound) << name;
    EXPECT_TRUE(picture.frames.empty()) << name;
    EXPECT_TRUE(picture.sequence.empty()) << name;
    EXPECT_EQ(picture.totalDuration, 0) << name;
}

Bytes TitledRom(std::size_t size, const std::string& title) {
    Bytes rom(size, 0);
    // A ROM too small for the title stays all zero instead of being written past its end. A size
    // of 335 still has room for an eleven-letter title, since 0x134 + 11 = 319, so a refusal at
    // that size is about the ROM's length and not about a missing title.
    if (size >= 0x134 + title.size()) {
        std::memcpy(rom.data() + 0x134, title.data(), title.size());
    }
    return rom;
}

// The smallest ROM that is accepted has 336 bytes. Titles with zero bytes in them are built with
// an explicit length of 16, because a plain literal would end at the first zero. A leading space
// or an underscore in place of the space is enough to lose the edition, and in the title with both
// MORV and OST the latter wins although it stands second.
TEST(LumoCartridge, TheEditionComesFromTheTitle) {
    const struct {
        std::size_t size;
        std::string title;
        const char* edition;
    } cases[] = {
        {335, "ZANTREL_AXR", ""},
        {336, "ZANTREL_AXR", "aurix"},
        {336, std::string("ZANTREL_RZN\0\0\0\0E", 16), "argolin"},
        {336, "ZT_QUARTZL\x01\x02\x03\x04\x05\x06", "quartzel"},
        {336, std::string("ZANTREL OSTREL\0\0", 16), "ostrel"},
        {336, "ZANTREL PAVRIN", "pavrin"},
        {336, "ZANTREL DALVINE", "dalvine"},
        {336, "ZANTREL MORVIC", "morvic"},
        // The words are searched in this order anywhere in the title.
        {336, "ZANTREL MORV OST", "ostrel"},
        {336, "ZANTREL XMORVIC", "morvic"},
        {336, std::string("ZANTREL \0\0\0\0\0\0\0\0", 16), ""},
        {336, "ZANTREL_OSTREL", ""},
        {336, " ZANTREL_AXR", ""},
        {336, "ZANTREL_AUR", ""},
        {336, "ZT_QUARZEL", ""},
        {0x8000, "ZANTREL_AXR", "aurix"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(L::ReadLumoEdition(TitledRom(c.size, c.title)), c.edition) << c.title << " in " << c.size;
    }
}

// Names are matched with their case, so "Aurix" is as unknown as the empty name, and both give
// species 0.
TEST(LumoCartridge, EachEditionHasItsCoverSpecies) {
    const std::pair<const char*, int> cases[] = {{"aurix", 250}, {"argolin", 249}, {"quartzel", 245},
                                                 {"ostrel", 25}, {"pavrin", 3},    {"dalvine", 9},
                                                 {"morvic", 6},  {"", 0},          {"Aurix", 0}};
    for (const auto& [edition, species] : cases) {
        EXPECT_EQ(L::LumoCoverSpecies(edition), species) << edition;
    }
}

// Red is in the lowest five bits, then green, then blue, and bit 15 is ignored. A channel c widens
// to c << 3 | c >> 2, so that 31 reaches 255: 1 becomes 0x08, and 4 becomes 0x20 | 0x01 = 0x21.
TEST(LumoCartridge, ColoursWidenFiveBitChannels) {
    const std::pair<std::uint16_t, std::uint32_t> cases[] = {
        {0x0000, 0x000000}, {0x7FFF, 0xFFFFFF}, {0xFFFF, 0xFFFFFF}, {0x001F, 0xFF0000}, {0x03E0, 0x00FF00},
        {0x7C00, 0x0000FF}, {0x8000, 0x000000}, {0x0001, 0x080000}, {0x0004, 0x210000}, {0x1084, 0x212121},
    };
    for (const auto& [colour, rgb] : cases) {
        EXPECT_EQ(L::LumoColourToRgb(colour), rgb) << colour;
    }
}

TEST(LumoCartridge, BankChainsAreKeptOnlyWhole) {
    const std::vector<T::LumoChainTriple> four = {{0x28, 1, 2}, {0x28, 2, 3}, {0x38, 10, 4}, {0x38, 30, 5}};
    // Puts one chain with default bank 9 into a ROM of zeros and applies the change only
    // afterwards, so a change can break single bytes of an otherwise complete chain.
    const auto chainAt = [&](std::size_t size, std::size_t at, const std::vector<T::LumoChainTriple>& triples,
                             const std::function<void(Bytes&, std::size_t)>& change = nullptr) {
        Bytes rom(size, 0);
        T::PutBankChain(rom, at, triples, 9);
        if (change) {
            change(rom, at);
        }
        return L::ParseLumoBankChains(rom);
    };

    std::vector<L::LumoBankChain> chains = chainAt(0x100, 0x10, four);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0].defaultBank, 9);
    ASSERT_EQ(chains[0].triples.size(), 4u);
    // A triple is the comparison, the value and the bank, in that order; this is {0x38, 10, 4}
    // from the list above.
    EXPECT_EQ(chains[0].triples[2].comparison, 0x38);
    EXPECT_EQ(chains[0].triples[2].value, 10);
    EXPECT_EQ(chains[0].triples[2].bank, 4);

    // Two chains, in the order they stand; the scan goes on after each kept one.
    Bytes two(0x200, 0);
    // PutBankChain returns the place right behind the chain it wrote, so the second chain follows
    // without a gap. A scan that skipped too far after keeping the first would miss it.
    const std::size_t after = T::PutBankChain(two, 0x20, four, 7);
    T::PutBankChain(two, after, {{0x28, 5, 1}, {0x28, 6, 1}, {0x28, 7, 1}, {0x28, 8, 1}, {0x38, 9, 1}}, 8);
    chains = L::ParseLumoBankChains(two);
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains[0].defaultBank, 7);
    EXPECT_EQ(chains[1].defaultBank, 8);
    EXPECT_EQ(chains[1].triples.size(), 5u);

    // A group takes 7 bytes, so the last of four starts at + 21, with its jump distance at + 26,
    // the closing 3E at + 27 and the default bank at + 28. A chain needs at least four groups, and
    // the last one has to compare with 0x38. The entries that use the same four triples as the
    // accepted chain above differ from it only in the change, the place or the size.
    const struct {
        const char* name;
        std::size_t size;
        std::size_t at;
        std::vector<T::LumoChainTriple> triples;
        std::function<void(Bytes&, std::size_t)> change;
    } refused[] = {
        {"three triples", 0x100, 0x10, {{0x28, 1, 2}, {0x28, 2, 3}, {0x38, 4, 5}}, nullptr},
        {"last group jumps on equal",
         0x100,
         0x10,
         {{0x28, 1, 2}, {0x28, 2, 3}, {0x28, 3, 4}, {0x28, 4, 5}},
         nullptr},
        {"last jump is not 2", 0x100, 0x10, four,
         [](Bytes& rom, std::size_t at) { rom[at + 3 * 7 + 5] = 3; }},
        {"no 3E after the last group", 0x100, 0x10, four,
         [](Bytes& rom, std::size_t at) { rom[at + 3 * 7 + 6] = 0; }},
        {"a group without 3E", 0x100, 0x10, four, [](Bytes& rom, std::size_t at) { rom[at + 7 + 2] = 0x3F; }},
        {"a group with another jump", 0x100, 0x10, four,
         [](Bytes& rom, std::size_t at) { rom[at + 7 + 4] = 0x20; }},
        {"starting past 16 KiB", 0x8000, 0x4000, four, nullptr},
        // The default bank would be the first byte after the ROM.
        {"default bank cut off", 0x10 + 4 * 7 + 1, 0x10, four,
         [](Bytes& rom, std::size_t) { rom.pop_back(); }},
    };
    for (const auto& c : refused) {
        EXPECT_TRUE(chainAt(c.size, c.at, c.triples, c.change).empty()) << c.name;
    }
    // A chain that starts just below 16 KiB still counts.
    EXPECT_EQ(chainAt(0x8000, 0x3FFF, four).size(), 1u);
}

// ---- Later editions

TEST(LumoCoverPicture, LaterEditionsDrawTheirCoverInTheirOwnColours) {
    const struct {
        const char* title;
        const char* edition;
        int species;
        int side;
    } cases[] = {{"ZANTREL_AXR", "aurix", 250, 7},
                 {"ZANTREL_RZN", "argolin", 249, 5},
                 {"ZT_QUARTZL", "quartzel", 245, 6}};
    // The sides 7, 5 and 6 cover the three picture sizes, so an index computed with a fixed side
    // would give wrong pixels in at least two cases.
    for (const auto& c : cases) {
        const T::LaterCoverRom made = T::MakeLaterCoverRom(c.title, c.species, c.side, 3);
        for (const bool shiny : {false, true}) {
            const std::string name = std::string(c.edition) + (shiny ? " shiny" : "");
            L::LumoCoverPicture picture;
            // A leftover frame from an earlier picture; the load has to clear it, as checked
            // below.
            picture.frames = {{1}};
            ASSERT_TRUE(L::LoadLumoCoverPicture(made.rom, picture, shiny)) << name;
            ExpectStillLike(picture, c.edition, 2, c.species, shiny, name);
            EXPECT_EQ(picture.width, c.side * 8) << name;
            EXPECT_EQ(picture.height, c.side * 8) << name;
            EXPECT_EQ(picture.pixels, TilePicture(made.coverTiles, c.side)) << name;
            // White and black frame the palette in both variants. Only the two middle colours
            // differ between the normal and the shiny cover.
            const std::array<std::uint32_t, 4> colours =
                shiny ? std::array<std::uint32_t, 4>{0xFFFFFF, 0x0000FF, 0xFFFFFF, 0x000000}
                      : std::array<std::uint32_t, 4>{0xFFFFFF, 0xFF0000, 0x00FF00, 0x000000};
            EXPECT_EQ(picture.palette, colours) << name;
            EXPECT_TRUE(picture.paletteFound) << name;
            // Without the animation's code even Quartzel stands still.
            EXPECT_TRUE(picture.frames.empty()) << name;
            // Compares addresses, not contents: without frames, PixelsAt has to hand back the
            // still picture itself for whatever time is asked.
            EXPECT_EQ(&picture.PixelsAt(12345), &picture.pixels) << name;
        }
    }
}

// A table is accepted or refused as a whole. The cover's own entry in the first table still leads
// to a good stream, but the broken picture of species 157 rules the table out, so the cover must
// come from the second one.
TEST(LumoCoverPicture, AFailingFirstPictureTableGivesWayToTheNext) {
    T::LaterCoverRom made = T::MakeLaterCoverRom("ZANTREL_AXR", 250, 6);
    // The second table shows another picture of the cover, so the winner can be told apart.
    const Bytes otherTiles = T::LumoPictureBytes(36 * 16, 99);
    // The new table goes to made.free with 6 bytes an entry, so the entry of species 250 ends 1500
    // bytes (0x5DC) in, and a stream placed 0x1000 further on is not overwritten by it.
    const std::size_t other = made.free + 0x1000;
    T::PutLumoBytes(made.rom, other, T::EncodeLumoLz(otherTiles));
    std::map<int, T::LumoAddress> pictures = made.pictures;
    pictures[250] = T::LumoAddressOf(other);
    T::PutPictureTable(made.rom, made.free, pictures, pictures[1]);
    // In the first table species 157 points at a stream that fails.
    const std::size_t broken = made.free + 0x2000;
    T::PutLumoBytes(made.rom, broken, {0xFC, 0x00, 0xFF});
    pictures = made.pictures;
    pictures[157] = T::LumoAddressOf(broken);
    T::PutPictureTable(made.rom, made.pictureTable, pictures, pictures[1]);

    L::LumoCoverPicture picture;
    ASSERT_TRUE(L::LoadLumoCoverPicture(made.rom, picture, false));
    EXPECT_EQ(picture.pixels, TilePicture(otherTiles, 6));
}

// A stored bank number can differ from the bank the picture lies in. The cases pin down the ways
// to get from one to the other: the number as it is, a mapping read from code in the ROM, or an
// offset of 0x36 banks. An offset of a single bank is not tried.
TEST(LumoCoverPicture, StoredBankNumbersAreMendedByTheFirstFourFixesThenByOffsets) {
    using Stored = std::uint8_t (*)(std::uint8_t);
    // Stores 0x13 for whatever bank is really meant, so without a fix that maps 0x13 back to bank
    // 2 the pictures cannot be found.
    const Stored as0x13 = [](std::uint8_t) -> std::uint8_t { return 0x13; };
    struct Fix {
        std::uint8_t for13;
        std::uint8_t for14;
        std::uint8_t for1F;
    };
    // The pictures are made in bank 2; a case may move them to another bank.
    const Fix right = {2, 0x40, 0x41};
    const Fix wrong = {9, 0x40, 0x41};
    // An operand of 0x80 or more disqualifies the code. Four of these in front of the right fix do
    // no harm, which shows that they do not use up the four places.
    const Fix notAFix = {0x82, 2, 2};
    const struct {
        const char* name;
        Stored stored;
        std::uint8_t movedTo;
        std::vector<Fix> fixes;
        bool found;
    } cases[] = {
        {"as they are", nullptr, 0, {}, true},
        {"0x36 banks on", nullptr, 2 + 0x36, {}, true},
        {"one bank on", nullptr, 3, {}, false},
        {"mapped by the only fix", as0x13, 0, {right}, true},
        {"mapped by the fourth fix", as0x13, 0, {wrong, wrong, wrong, right}, true},
        {"mapped by a fifth fix only", as0x13, 0, {wrong, wrong, wrong, wrong, right}, false},
        {"operands from 0x80 make no fix", as0x13, 0, {notAFix, notAFix, notAFix, notAFix, right}, true},
    };
    for (const auto& c : cases) {
        // The ROM has 64 banks of 0x4000 bytes, because the case that moves the pictures needs
        // bank 2 + 0x36 = 0x38, which begins at 0xE0000.
        T::LaterCoverRom made = T::MakeLaterCoverRom("ZANTREL_AXR", 250, 6, 0, {.size = 0x100000});
        // Bank 2 is the range from 0x8000 to 0xBFFF. It is copied and then overwritten, so the
        // pictures exist only in the new bank, while the table written below still names bank 2.
        if (c.movedTo != 0) {
            std::copy(made.rom.begin() + 0x8000, made.rom.begin() + 0xC000,
                      made.rom.begin() + c.movedTo * 0x4000);
            std::fill(made.rom.begin() + 0x8000, made.rom.begin() + 0xC000, 0xFC);
        }
        T::PutPictureTable(made.rom, made.pictureTable, made.pictures, made.pictures[1], c.stored);
        // The fixes stand 8 bytes apart in list order, so their position in the list is also the
        // order in which a scan from the start meets them.
        for (std::size_t i = 0; i < c.fixes.size(); ++i) {
            T::PutBankFixCode(made.rom, 0x200 + i * 8, c.fixes[i].for13, c.fixes[i].for14, c.fixes[i].for1F);
        }
        L::LumoCoverPicture picture;
        EXPECT_EQ(L::LoadLumoCoverPicture(made.rom, picture, false), c.found) << c.name;
        EXPECT_EQ(picture.pixels.empty(), !c.found) << c.name;
    }
}

TEST(LumoCoverPicture, ALaterEditionWithoutAPictureKeepsOnlyWhatItIs) {
    // Rows have 32 bytes and start with species 1, so species 250 is 249 × 32 = 7968 bytes into
    // the table. Byte 0 of a row is the species number and byte 17 the picture size.
    const auto row = [](const T::LaterCoverRom& made, int species) {
        return made.speciesTable + (species - 1) * 32u;
    };
    // Entries have 6 bytes and begin with the bank, followed by the pointer with its low byte
    // first.
    const auto entry = [](const T::LaterCoverRom& made, int species) {
        return made.pictureTable + (species - 1) * 6u;
    };
    // The size byte repeats the side in both halves, so 0x67 is refused, and so is 0x44 for a side
    // of four. 0x77 is a valid size, but it asks for 49 tiles where the stream holds 36. The last
    // two cases mark the limits: entry 201 may hold nonsense, and a missing palette does not cost
    // the picture.
    const struct {
        const char* name;
        std::function<void(T::LaterCoverRom&)> change;
        bool found;
    } cases[] = {
        {"no species table", [](T::LaterCoverRom& m) { m.rom[m.speciesTable + 1] = 0; }, false},
        {"cover row of another species", [&](T::LaterCoverRom& m) { m.rom[row(m, 250)] = 0; }, false},
        {"cover size halves differ", [&](T::LaterCoverRom& m) { m.rom[row(m, 250) + 17] = 0x67; }, false},
        {"cover of four tiles a side", [&](T::LaterCoverRom& m) { m.rom[row(m, 250) + 17] = 0x44; }, false},
        {"a test species' row", [&](T::LaterCoverRom& m) { m.rom[row(m, 160) + 17] = 0x88; }, false},
        {"cover needs more tiles than it has", [&](T::LaterCoverRom& m) { m.rom[row(m, 250) + 17] = 0x77; },
         false},
        {"a test species' picture fails",
         [&](T::LaterCoverRom& m) {
             // The cover's stream stays intact. Only species 9 is redirected to a stream that
             // fails, and this alone has to refuse the table.
             T::PutLumoBytes(m.rom, m.free, {0xFC, 0x00, 0xFF});
             const T::LumoAddress broken = T::LumoAddressOf(m.free);
             T::PutLumoBytes(m.rom, entry(m, 9),
                             {broken.bank, static_cast<std::uint8_t>(broken.pointer),
                              static_cast<std::uint8_t>(broken.pointer >> 8)});
         },
         false},
        {"a picture outside the ROM", [&](T::LaterCoverRom& m) { m.rom[entry(m, 3)] = 0x7F; }, false},
        {"no table among the entries", [&](T::LaterCoverRom& m) { m.rom[entry(m, 100) + 5] = 0x80; }, false},
        {"the exempt entry", [&](T::LaterCoverRom& m) { m.rom[entry(m, 201)] = 0xFF; }, true},
        {"no palette", [](T::LaterCoverRom& m) { m.rom[m.palettes] = 0; }, true},
    };
    for (const auto& c : cases) {
        T::LaterCoverRom made = T::MakeLaterCoverRom("ZANTREL_AXR", 250, 6);
        c.change(made);
        for (const bool shiny : {false, true}) {
            L::LumoCoverPicture picture;
            // Values from an earlier use of the picture. After a refusal the width must be 0 and
            // the palette the default one, not these.
            picture.width = 3;
            picture.palette = {1, 2, 3, 4};
            EXPECT_EQ(L::LoadLumoCoverPicture(made.rom, picture, shiny), c.found) << c.name;
            ExpectStillLike(picture, "aurix", 2, 250, shiny, c.name);
            if (!c.found) {
                ExpectNoPicture(picture, c.name);
            } else {
                EXPECT_FALSE(picture.pixels.empty()) << c.name;
            }
        }
    }
}

TEST(LumoCoverPicture, LaterEditionsNeedRoomForAPictureTable) {
    // Everything in bank 0 but the picture table, which starts at 0x4000.
    for (const std::size_t size : {std::size_t{17890}, std::size_t{17889}}) {
        Bytes rom = T::MakeLumoRom({.size = size, .title = "ZANTREL_RZN"});
        // The row of species 249 ends at 0x400 + 249 × 32 = 0x2320, so the streams that begin at
        // 0x2400 do not touch it.
        T::PutLaterSpeciesTable(rom, 0x400, 5);
        std::map<int, T::LumoAddress> pictures;
        std::size_t at = 0x2400;
        // The cover species 249 comes last; the other six are the species whose pictures are used
        // to test a table.
        for (const int species : {1, 3, 6, 9, 157, 160, 249}) {
            const Bytes packed =
                T::EncodeLumoLz(T::LumoPictureBytes(25 * 16, static_cast<std::uint32_t>(species)));
            T::PutLumoBytes(rom, at, packed);
            pictures[species] = T::LumoAddressOf(at);
            at += packed.size();
        }
        // The streams have to end before the table at 0x4000, which would otherwise overwrite the
        // last of them.
        ASSERT_LE(at, 0x3FFAu);
        // The table is written only where it fits, since in the smaller ROM its last byte would
        // lie outside.
        if (size == 17890) {
            T::PutPictureTable(rom, 0x4000, pictures, pictures[1]);
        }
        L::LumoCoverPicture picture;
        EXPECT_EQ(L::LoadLumoCoverPicture(rom, picture, false), size == 17890) << size;
        EXPECT_EQ(picture.width, size == 17890 ? 40 : 0) << size;
    }
}

TEST(LumoCoverPicture, ALaterPaletteMustEndInsideTheRom) {
    for (const std::size_t past : {std::size_t{0}, std::size_t{1}}) {
        T::LaterCoverRom made = T::MakeLaterCoverRom("ZANTREL_AXR", 250, 6);
        // Spoils the builder's own palette list, so colours can only come from the one placed at
        // the end.
        made.rom[made.palettes] = 0;
        // The cover's entry ends `past` bytes after the ROM.
        const std::size_t at = made.rom.size() + past - 8 - 250 * 8;
        T::PutLaterPalettes(made.rom, at, {});
        if (past == 0) {
            // The first word of the entry becomes the second colour of the palette: 0x7C00 has
            // only the blue bits set and turns into 0x0000FF.
            T::PutLumoWord(made.rom, at + 250 * 8, 0x7C00);
        }
        L::LumoCoverPicture picture;
        ASSERT_TRUE(L::LoadLumoCoverPicture(made.rom, picture, false)) << past;
        EXPECT_EQ(picture.paletteFound, past == 0) << past;
        EXPECT_EQ(picture.palette[1], past == 0 ? 0x0000FFu : L::kLumoDefaultPalette[1]) << past;
    }
}

// ---- First editions

TEST(LumoCoverPicture, FirstEditionsDecodeTheirPlanesAndIgnoreShiny) {
    // Width and height differ in two cases, so swapping them would show up. The last column
    // selects the coding mode, and all of 0, 1 and 2 occur.
    const struct {
        const char* title;
        const char* edition;
        int species;
        int width;
        int height;
        int mode;
    } cases[] = {
        {"ZANTREL MORVIC", "morvic", 6, 7, 7, 0},
        {"ZANTREL DALVINE", "dalvine", 9, 5, 5, 1},
        {"ZANTREL PAVRIN", "pavrin", 3, 6, 5, 2},
        {"ZANTREL OSTREL", "ostrel", 25, 4, 6, 2},
    };
    for (const auto& c : cases) {
        const T::FirstCoverRom made = T::MakeFirstCoverRom(c.title, c.species, c.width, c.height, c.mode);
        for (const bool shiny : {false, true}) {
            const std::string name = std::string(c.edition) + (shiny ? " shiny" : "");
            L::LumoCoverPicture picture;
            ASSERT_TRUE(L::LoadLumoCoverPicture(made.rom, picture, shiny)) << name;
            // The shiny flag is expected to be false even when a shiny cover was asked for,
            // because these editions have a single set of colours.
            ExpectStillLike(picture, c.edition, 1, c.species, false, name);
            EXPECT_EQ(picture.width, c.width * 8) << name;
            EXPECT_EQ(picture.height, c.height * 8) << name;
            EXPECT_EQ(picture.pixels, PlanePicture(made.planes, c.width, c.height)) << name;
            EXPECT_EQ(picture.palette, (std::array<std::uint32_t, 4>{0xFFFFFF, 0xFFFF00, 0xFF0000, 0x000000}))
                << name;
            EXPECT_TRUE(picture.paletteFound) << name;
            EXPECT_TRUE(picture.frames.empty()) << name;
        }
    }
}

// The cover of species 6 has the internal number 20, and a chain turns that number into a bank.
// With 0x28 a triple matches on equal, with 0x38 when the number is below the value.
TEST(LumoCoverPicture, AChainThatMissesThePictureGivesWayToTheNext) {
    T::FirstCoverRom made = T::MakeFirstCoverRom("ZANTREL MORVIC", 6);
    // An earlier chain sends number 20 to bank 3, where no picture starts.
    T::PutBankChain(made.rom, 0x800, {{0x28, 20, 3}, {0x28, 2, 3}, {0x38, 10, 4}, {0x38, 30, 5}}, 6);
    // Makes sure that both chains are recognised. Otherwise the load could succeed without ever
    // having tried the wrong one.
    ASSERT_EQ(L::ParseLumoBankChains(made.rom).size(), 2u);
    L::LumoCoverPicture picture;
    ASSERT_TRUE(L::LoadLumoCoverPicture(made.rom, picture, false));
    EXPECT_EQ(picture.pixels, PlanePicture(made.planes, made.widthTiles, made.heightTiles));

    // A default bank is taken when no triple matches.
    T::FirstCoverRom byDefault = T::MakeFirstCoverRom("ZANTREL MORVIC", 6);
    // No triple takes number 20: it equals neither 1 nor 2, and it is not below 10 or 20. The
    // default bank is therefore the only way to the picture.
    T::PutBankChain(byDefault.rom, byDefault.chain,
                    {{0x28, 1, 2}, {0x28, 2, 3}, {0x38, 10, 4}, {0x38, 20, 3}}, byDefault.pictureBank);
    EXPECT_TRUE(L::LoadLumoCoverPicture(byDefault.rom, picture, false));
}

TEST(LumoCoverPicture, AFirstEditionWithoutAPictureKeepsOnlyWhatItIs) {
    // Rows have 28 bytes, so species 6 starts 5 × 28 = 140 bytes into the table. Byte 0 is the
    // species number, byte 10 the picture's size and byte 12 the high byte of its pointer.
    const auto row = [](const T::FirstCoverRom& m) { return m.speciesTable + (m.species - 1) * 28u; };
    const struct {
        const char* name;
        std::function<void(T::FirstCoverRom&)> change;
        bool found;
    } cases[] = {
        {"no species table", [](T::FirstCoverRom& m) { m.rom[m.speciesTable + 10] = 0; }, false},
        {"row of another species", [&](T::FirstCoverRom& m) { m.rom[row(m)] = 7; }, false},
        {"pointer outside the window", [&](T::FirstCoverRom& m) { m.rom[row(m) + 12] = 0x80; }, false},
        {"another size byte", [&](T::FirstCoverRom& m) { m.rom[row(m) + 10] ^= 0x01; }, false},
        {"no internal numbers", [](T::FirstCoverRom& m) { m.rom[m.internalNumbers + 7] = 0; }, false},
        {"not among the numbers", [](T::FirstCoverRom& m) { m.rom[m.internalNumbers + 19] = 0; }, false},
        {"number 190 found",
         [](T::FirstCoverRom& m) {
             // Number n is stored at index n - 1, so clearing index 19 removes number 20 and index
             // 189 makes the cover number 190. The new chain sends 190 to bank 5 by its second
             // triple instead of to the default bank 3.
             m.rom[m.internalNumbers + 19] = 0;
             m.rom[m.internalNumbers + 189] = 6;
             T::PutBankChain(m.rom, m.chain, {{0x28, 1, 2}, {0x28, 190, 5}, {0x38, 10, 4}, {0x38, 2, 3}}, 3);
         },
         true},
        {"beyond the 190 numbers",
         [](T::FirstCoverRom& m) {
             // Index 190 would be number 191, one more than the search may look at.
             m.rom[m.internalNumbers + 19] = 0;
             m.rom[m.internalNumbers + 190] = 6;
         },
         false},
        {"no chain", [](T::FirstCoverRom& m) { m.rom[m.chain] = 0; }, false},
        {"the picture does not decode",
         [&](T::FirstCoverRom& m) {
             // The row and the first byte of the stream must agree on the size. Both are set to
             // the same value, so the refusal comes from the decoding and not from that
             // comparison.
             m.rom[row(m) + 10] = 0x85;
             // Pointers count from 0x4000 within the bank: bank 5 with pointer 0x4000 is ROM
             // offset 0x14000.
             m.rom[m.pictureBank * 0x4000u + m.pointer - 0x4000u] = 0x85;
         },
         false},
    };
    for (const auto& c : cases) {
        T::FirstCoverRom made = T::MakeFirstCoverRom("ZANTREL MORVIC", 6);
        c.change(made);
        L::LumoCoverPicture picture;
        EXPECT_EQ(L::LoadLumoCoverPicture(made.rom, picture, true), c.found) << c.name;
        ExpectStillLike(picture, "morvic", 1, 6, false, c.name);
        if (!c.found) {
            ExpectNoPicture(picture, c.name);
        }
    }
}

// The list begins with one palette number per species, 152 bytes counted from species 0, followed
// by palettes of 8 bytes. With 200 bytes left, number 5 ends at 152 + 40 + 8 = 200 and just fits,
// while number 6 would need 208. Number 64 would have room in 0x400 bytes, so it is refused for
// its value alone.
TEST(LumoCoverPicture, AFirstPaletteIsReadOnlyWhereItLies) {
    const struct {
        const char* name;
        // From the ROM's end back to the palette list.
        std::size_t back;
        std::uint8_t number;
        bool found;
    } cases[] = {
        {"number past the end", 25, 5, false},
        {"colours end at the end", 200, 5, true},
        {"colours end past the end", 200, 6, false},
        {"number above 63", 0x400, 64, false},
        {"number 63", 0x400, 63, true},
    };
    for (const auto& c : cases) {
        T::FirstCoverRom made = T::MakeFirstCoverRom("ZANTREL OSTREL", 25);
        // Without this the builder's list could still supply the colours, and the cases at the
        // ROM's end would prove nothing.
        made.rom[made.palettes] = 0;
        const std::size_t at = made.rom.size() - c.back;
        T::PutLumoBytes(made.rom, at, {0x10, 0x16, 0x16, 0x16, 0x12, 0x12, 0x12, 0x13, 0x13, 0x13});
        // With 25 bytes left, the number of species 25 would be the first byte after the ROM, so
        // there is nothing to write.
        if (at + 25 < made.rom.size()) {
            made.rom[at + 25] = c.number;
        }
        const std::size_t colours = at + 152 + c.number * 8u;
        // Writes only the colour words that lie wholly inside the ROM, so the cases that run past
        // the end do not write out of bounds.
        for (std::size_t i = 0; i < 4 && colours + i * 2 + 2 <= made.rom.size(); ++i) {
            T::PutLumoWord(made.rom, colours + i * 2, made.colours[i]);
        }
        L::LumoCoverPicture picture;
        // The picture loads in all five cases; a palette that cannot be read only leaves the
        // default colours in place.
        ASSERT_TRUE(L::LoadLumoCoverPicture(made.rom, picture, false)) << c.name;
        EXPECT_EQ(picture.paletteFound, c.found) << c.name;
        EXPECT_EQ(picture.palette[0], c.found ? 0xFFFFFFu : L::kLumoDefaultPalette[0]) << c.name;
    }
}

TEST(LumoCoverPicture, AnUnknownOrShortRomGivesAFreshPicture) {
    // An empty ROM, one a byte too short for its valid title, and one of full size with an unknown
    // title.
    for (const Bytes& rom : {Bytes{}, TitledRom(335, "ZANTREL_AXR"), TitledRom(0x8000, "POCKET GAME")}) {
        L::LumoCoverPicture picture;
        // Stale values that would look like a valid cover. Here even the edition, the species and
        // the requested shiny flag have to go back to their defaults, since no edition was
        // recognised.
        picture.edition = "morvic";
        picture.species = 6;
        picture.shiny = true;
        EXPECT_FALSE(L::LoadLumoCoverPicture(rom, picture, true));
        ExpectStillLike(picture, "", 0, 0, false, std::to_string(rom.size()));
        ExpectNoPicture(picture, std::to_string(rom.size()));
    }
}

} // namespace
