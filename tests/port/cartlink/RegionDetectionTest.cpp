/*
 * Checks how a cartridge ROM's header decides its region, how a copy with a western header is made
 * from it, and how a record's original names are registered and found again by key. The ROM tests
 * build small images, change single header fields and compare the detected kind or the bytes of
 * the copy, recomputing both checksums independently. The origin registry is shared state, so its
 * test clears it before use and again before it ends.
 */
#include "port/cartlink/RecordOrigins.h"
#include "port/cartlink/RegionTranslation.h"

#include "support/LumoRomBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using KorvaneTest::LumoRomOptions;
using KorvaneTest::MakeLumoRom;

// A ROM header with a region letter at 0x142 (the title's 15th byte).
LumoBytes Rom(const std::string& title, char letter, std::uint8_t destination, std::uint8_t ramCode,
              std::size_t size = 0x8000) {
    LumoBytes rom =
        MakeLumoRom({.size = size, .title = title, .ramSizeCode = ramCode, .destination = destination});
    if (letter != 0) {
        rom[0x142] = static_cast<std::uint8_t>(letter);
    }
    return rom;
}

// The header checksum starts at 0xE7 and subtracts the 25 bytes from 0x134 to 0x14C, wrapping at
// 256. The global one adds up every byte except its own two, keeps 16 bits and is stored high byte
// first: a sum of 0x1234 puts 0x12 at 0x14E and 0x34 at 0x14F. Because that sum includes 0x14D,
// the header checksum must be written before the global one is computed.
bool HeaderChecksumsHold(const LumoBytes& rom) {
    std::uint8_t header = 0xE7;
    for (std::size_t i = 0x134; i <= 0x14C; ++i) {
        header = static_cast<std::uint8_t>(header - rom[i]);
    }
    std::uint16_t global = 0;
    for (std::size_t i = 0; i < rom.size(); ++i) {
        if (i != 0x14E && i != 0x14F) {
            global = static_cast<std::uint16_t>(global + rom[i]);
        }
    }
    return rom[0x14D] == header && rom[0x14E] == (global >> 8) && rom[0x14F] == (global & 0xFF);
}

TEST(RegionDetection, JapaneseFirstGeneration) {
    struct Case {
        std::string title;
        std::uint8_t destination;
        std::uint8_t ramCode;
        bool japanese;
    };
    // Title, destination 0 and RAM code 3 must all agree. The title is matched by its beginning,
    // so "ZANTREL OSTRELX" passes while "ZANTREL MORVI", one letter short, does not.
    const Case cases[] = {
        {"ZANTREL MORVIC", 0, 3, true},  {"ZANTREL PAVRIN", 0, 3, true},  {"ZANTREL DALVINE", 0, 3, true},
        {"ZANTREL OSTREL", 0, 3, true},  {"ZANTREL OSTRELX", 0, 3, true}, {"ZANTREL MORVIC", 1, 3, false},
        {"ZANTREL MORVIC", 0, 2, false}, {"ZANTREL MORVI", 0, 3, false},  {"ZANTREL_AXR", 0, 3, false},
    };
    for (const Case& c : cases) {
        const LumoBytes rom = Rom(c.title, 0, c.destination, c.ramCode);
        EXPECT_EQ(port_CartlinkIsJapaneseGen1(rom.data(), rom.size()), c.japanese) << c.title;
    }
    const LumoBytes rom = Rom("ZANTREL MORVIC", 0, 0, 3);
    // The header ends at 0x14F, so 336 bytes (0x150) are the least that can be judged; with 335
    // the answer is no, even for a matching title.
    EXPECT_FALSE(port_CartlinkIsJapaneseGen1(rom.data(), 335));
    EXPECT_TRUE(port_CartlinkIsJapaneseGen1(rom.data(), 336));
}

TEST(RegionDetection, SecondGenerationKinds) {
    struct Case {
        const char* title;
        char letter;
        std::uint8_t destination;
        std::uint8_t ramCode;
        std::int32_t kind;
    };
    // The letter 'K' with RAM code 3 gives kind 2 for either destination, but 'J' also needs
    // destination 0. The Quartzel title needs 'J', destination 0 and RAM code 5 together; any
    // other mix falls back to 0.
    const Case cases[] = {
        {"ZANTREL_AXR", 'K', 1, 3, 2}, // Korean whatever the destination byte says
        {"ZANTREL_RZN", 'K', 0, 3, 2}, {"ZANTREL_AXR", 'J', 0, 3, 1},    {"ZANTREL_RZN", 'J', 0, 3, 1},
        {"ZANTREL_AXR", 'J', 1, 3, 0}, {"ZANTREL_AXR", 'K', 1, 5, 0},    {"ZANTREL_AXR", 'E', 0, 3, 0},
        {"ZT_QUARTZL", 'J', 0, 5, 3},  {"ZT_QUARTZL", 'J', 0, 3, 0},     {"ZT_QUARTZL", 'J', 1, 5, 0},
        {"ZT_QUARTZL", 'K', 0, 5, 0},  {"ZANTREL MORVIC", 'J', 0, 3, 0},
    };
    for (const Case& c : cases) {
        const LumoBytes rom = Rom(c.title, c.letter, c.destination, c.ramCode);
        // Streaming a std::uint8_t prints a character, so the two codes are converted to int to be
        // readable in a failure message.
        EXPECT_EQ(port_CartlinkDetectGen2Kind(rom.data(), rom.size()), c.kind)
            << c.title << " " << c.letter << " dest " << int(c.destination) << " RAM " << int(c.ramCode);
    }
    const LumoBytes rom = Rom("ZANTREL_AXR", 'K', 0, 3);
    EXPECT_EQ(port_CartlinkDetectGen2Kind(rom.data(), 0x14F), 0);
    EXPECT_STREQ(port_CartlinkRegionKindName(1), "Japanese Aurix/Argolin");
    EXPECT_STREQ(port_CartlinkRegionKindName(2), "Korean Aurix/Argolin");
    EXPECT_STREQ(port_CartlinkRegionKindName(3), "Japanese Quartzel");
    // Kind 0 and numbers outside 1 to 3, such as 4, share the name "western".
    EXPECT_STREQ(port_CartlinkRegionKindName(0), "western");
    EXPECT_STREQ(port_CartlinkRegionKindName(4), "western");
}

TEST(RegionDetection, PresentedFirstGenerationRom) {
    struct Case {
        std::size_t size;
        std::uint8_t type;
        std::size_t presentedSize;
        std::uint8_t presentedType;
        bool sizeCode5; // else the source's code stays
    };
    // A smaller source is repeated up to 0x100000 bytes: 0x80000 gives two copies, 0x8000 gives
    // 32. A source of 0x200000 keeps its size and its size code. Types 1, 2 and 3 become 0x13,
    // while 5 and 0x13 stay as they are.
    const Case cases[] = {
        {0x80000, 0x03, 0x100000, 0x13, true},  {0x8000, 0x01, 0x100000, 0x13, true},
        {0x100000, 0x02, 0x100000, 0x13, true}, {0x200000, 0x13, 0x200000, 0x13, false},
        {0x80000, 0x05, 0x100000, 0x05, true},
    };
    for (const Case& c : cases) {
        const LumoBytes rom = MakeLumoRom({.size = c.size,
                                           .title = "ZANTREL MORVIC",
                                           .cartridgeType = c.type,
                                           .ramSizeCode = 3,
                                           .destination = 0});
        const LumoBytes presented = port_CartlinkPresentGen1Rom(rom);
        ASSERT_EQ(presented.size(), c.presentedSize) << c.size;
        EXPECT_EQ(presented[0x14A], 1);
        EXPECT_EQ(presented[0x147], c.presentedType) << c.size;
        EXPECT_EQ(presented[0x148], c.sizeCode5 ? 5 : rom[0x148]) << c.size;
        EXPECT_TRUE(HeaderChecksumsHold(presented)) << c.size;
        for (std::size_t i = 0; i < 0x134; ++i) {
            ASSERT_EQ(presented[i], rom[i]) << i;
        }
        // The mirror repeats the source as it is, header included.
        for (std::size_t i = c.size; i < presented.size(); i += 0x1111) {
            ASSERT_EQ(presented[i], rom[i % c.size]) << i;
        }
        if (c.size < presented.size()) {
            // The second copy still has destination 0, so the mirror must be made from the source
            // and not from the patched first copy. The global checksum covers these bytes too and
            // therefore has to be computed after mirroring.
            EXPECT_EQ(presented[c.size + 0x14A], 0);
        }
    }
}

TEST(RegionDetection, PresentedSecondGenerationRomIsACopyWithAWesternHeader) {
    LumoBytes rom = Rom("ZANTREL_AXR", 'K', 0, 3, 0x20000);
    const LumoBytes presented = port_CartlinkPresentGen2Rom(rom);
    ASSERT_EQ(presented.size(), rom.size());
    EXPECT_EQ(presented[0x14A], 1);
    // The checksums are verified before they are copied into rom below; after that step the
    // comparison could no longer show a wrong one.
    EXPECT_TRUE(HeaderChecksumsHold(presented));
    // Once these four bytes are carried over, full equality proves that nothing else differs, the
    // region letter at 0x142 included.
    rom[0x14A] = 1;
    rom[0x14D] = presented[0x14D];
    rom[0x14E] = presented[0x14E];
    rom[0x14F] = presented[0x14F];
    EXPECT_EQ(presented, rom);
}

TEST(RecordOrigins, KeyAndRegistry) {
    port_CartlinkClearOrigins();
    std::array<std::uint8_t, 44> data{};
    // Each byte holds its offset plus one, so the values in a key show which offsets were read.
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i + 1);
    }
    std::array<std::uint8_t, 11> nickname, ot;
    nickname.fill(0xA1);
    ot.fill(0xB2);
    const std::string first = port_CartlinkRecordKey(1, data.data(), nickname.data(), ot.data());
    const std::string second = port_CartlinkRecordKey(2, data.data(), nickname.data(), ot.data());
    // Eight data bytes and two name fields of 11 make 30.
    ASSERT_EQ(first.size(), 30u);
    // For a first argument of 1 the key takes offsets 0, 12 to 16 and 27 to 28; for 2 it takes 0,
    // 6 to 10 and 21 to 22. Mixing up the two layouts would give the same record another key, and
    // its origin would not be found.
    EXPECT_EQ(first.substr(0, 8), std::string("\x01\x0D\x0E\x0F\x10\x11\x1C\x1D"));
    EXPECT_EQ(second.substr(0, 8), std::string("\x01\x07\x08\x09\x0A\x0B\x16\x17"));
    EXPECT_EQ(first.substr(8), std::string(11, '\xA1') + std::string(11, '\xB2'));

    EXPECT_EQ(port_CartlinkLookupOrigin("1" + first).kind, 0);
    // The digit in front keeps entries apart that share the same 30 bytes: "1" and "2" are
    // registered and looked up independently.
    port_CartlinkRegisterOrigin("1" + first, 1, {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12});
    port_CartlinkRegisterOrigin("2" + first, 2, {1}, {2});
    RecordOrigin origin = port_CartlinkLookupOrigin("1" + first);
    EXPECT_EQ(origin.kind, 1);
    EXPECT_EQ(origin.nickname, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(origin.otName, (std::vector<std::uint8_t>{7, 8, 9, 10, 11, 12}));
    // Registering a key again replaces the earlier names instead of adding to them or being
    // ignored.
    port_CartlinkRegisterOrigin("1" + first, 1, {9}, {9});
    EXPECT_EQ(port_CartlinkLookupOrigin("1" + first).nickname, (std::vector<std::uint8_t>{9}));
    EXPECT_EQ(port_CartlinkLookupOrigin("2" + first).kind, 2);
    port_CartlinkClearOrigins();
    // An unknown key is no error: the lookup returns kind 0 with both names empty.
    origin = port_CartlinkLookupOrigin("1" + first);
    EXPECT_EQ(origin.kind, 0);
    EXPECT_TRUE(origin.nickname.empty() && origin.otName.empty());
}

} // namespace
