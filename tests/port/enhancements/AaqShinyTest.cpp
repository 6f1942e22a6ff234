/*
 * Feeds small made-up handheld ROMs to the shiny palette code and checks the tags and colours that
 * come back. Rom() builds an image in memory, the test writes it to a temporary folder, and an
 * environment variable names it to the loader. AaqShiny_GetPaletteTag is called first and brings
 * the palettes in; the recolouring calls then work from them. What was loaded, or failed to load,
 * is shared state, so a test that changes the ROM has to reset it first.
 */
#include "port/enhancements/AaqShiny.h"

#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"

#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// Fills the first eight bytes of the table, the place of entry 0, so species n has its entry at
// tableAt + 8 * n.
constexpr uint8_t kSignature[8] = {0xDE, 0x46, 0xD0, 0x4D, 0xDE, 0x46, 0xD0, 0x4D};

// Five bits a channel with red lowest: pure red is 0x001F, pure blue 0x7C00 and white 0x7FFF. The
// channels must be 0 to 31, as nothing is masked.
uint16_t Handheld(int r, int g, int b) {
    return static_cast<uint16_t>(r | g << 5 | b << 10);
}

// A handheld ROM of the given header title with the palette table at the offset: every species
// red/white turning blue/white, but species 7 the same in both.
std::string Rom(const char* title, size_t tableAt, size_t size) {
    std::vector<uint8_t> rom(size);
    // The title is copied without its terminator, as the image is already zero-filled. The size
    // must reach past 0x134 plus the title.
    std::memcpy(rom.data() + 0x134, title, std::strlen(title));
    if (tableAt + 8 <= size) {
        std::memcpy(rom.data() + tableAt, kSignature, 8);
    }
    // A whole table takes 252 * 8 = 2016 bytes. The bound stops at the last entry that fits, so a
    // table placed too near the end is cut instead of written past the buffer.
    for (int n = 1; n <= 251 && tableAt + 8 * n + 8 <= size; ++n) {
        // Two normal colours come first, then the two shiny ones. Species 7 repeats its normal
        // pair, which makes it the species without a differing palette.
        const uint16_t colours[4] = {Handheld(31, 0, 0), Handheld(31, 31, 31),
                                     n == 7 ? Handheld(31, 0, 0) : Handheld(0, 0, 31), Handheld(31, 31, 31)};
        for (int c = 0; c < 4; ++c) {
            // Low byte first: 0x7C00 is stored as 00 7C.
            rom[tableAt + 8 * n + 2 * c] = static_cast<uint8_t>(colours[c]);
            rom[tableAt + 8 * n + 2 * c + 1] = static_cast<uint8_t>(colours[c] >> 8);
        }
    }
    return std::string(rom.begin(), rom.end());
}

// Each test starts with the switch on and no ROM named, whatever the machine's environment holds.
// A test then adds its own ScopedEnv on top for the one variable it needs.
class AaqShiny : public ::testing::Test {
  protected:
    void SetUp() override {
        Port::Enhancements::ResetAaqShinyForTests();
        CVarBridgeSetConsoleVariable(std::make_shared<Kit::ConsoleVariable>(nullptr));
    }
    void TearDown() override {
        CVarBridgeSetConsoleVariable(nullptr);
        Port::Enhancements::ResetAaqShinyForTests();
    }

    TempDir mDir;
    ScopedEnv mOn{"PORT_AAQ_SHINY", "1"};
    ScopedEnv mRom{"PORT_AAQ_SHINY_ROM", std::nullopt};
    ScopedEnv mRom1{"PORT_LUMO_ROM", std::nullopt};
    ScopedEnv mRom2{"PORT_LUMO_ROM2", std::nullopt};
    ScopedEnv mRom3{"PORT_LUMO_ROM3", std::nullopt};
    ScopedEnv mRom4{"PORT_LUMO_ROM4", std::nullopt};
};

// A switch with a value decides alone: "0" turns the feature off over a setting of 1, and "2"
// turns it on over 0. An empty switch counts as unset and leaves the choice to the setting.
// Storing 5 is read back as 1.
TEST_F(AaqShiny, TheSwitchBeatsTheSetting) {
    const struct {
        std::optional<std::string> env;
        int setting;
        bool on;
    } cases[] = {{std::nullopt, 0, false}, {std::nullopt, 1, true}, {"0", 1, false}, {"", 1, true}, {"2", 0, true}};
    for (const auto& c : cases) {
        ScopedEnv env{"PORT_AAQ_SHINY", c.env};
        CVarSetInteger("gEnhancements.AaqShinyColors", c.setting);
        EXPECT_EQ(AaqShiny_IsEnabled(), c.on) << c.env.value_or("unset") << " " << c.setting;
    }
    AaqShiny_SetEnabled(5);
    EXPECT_EQ(CVarGetInteger("gEnhancements.AaqShinyColors", 0), 1);
}

TEST_F(AaqShiny, TheFirstSecondGenerationRomGivesThePalettes) {
    const auto first = mDir.Write("first.gb", Rom("ZANTREL OSTREL", 0x400, 0x1000));
    const auto second = mDir.Write("second.gbc", Rom("ZANTREL_AXR", 0x400, 0x1000));
    ScopedEnv rom2{"PORT_LUMO_ROM2", first.string()};
    ScopedEnv rom3{"PORT_LUMO_ROM3", second.string()};
    testing::internal::CaptureStderr();
    // The second argument is the tag handed back when there is no shiny palette. For species 25
    // the species goes in the upper half, giving 0x00198047. The first file has a first-generation
    // title, so the search passes over it and takes the second.
    EXPECT_EQ(AaqShiny_GetPaletteTag(25, 3), 25 << 16 | 0x8047);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[aaq-shiny] palettes from " + second.string() + " (aurix)"), std::string::npos);
    EXPECT_EQ(AaqShiny_GetPaletteTag(7, 3), 3) << "its shiny palette is its normal one";
    EXPECT_EQ(AaqShiny_GetPaletteTag(252, 3), 3);
    EXPECT_EQ(AaqShiny_TagToSpecies(25 << 16 | 0x8047), 25);
    // A tag must carry both the right lower half and a species with a shiny palette; species 7
    // fails the second test and 0x8046 the first.
    EXPECT_EQ(AaqShiny_TagToSpecies(7 << 16 | 0x8047), 0);
    EXPECT_EQ(AaqShiny_TagToSpecies(25 << 16 | 0x8046), 0);
}

TEST_F(AaqShiny, UnusableRomsLeaveTheGamesColours) {
    // The cut table starts 2015 bytes before the end, one byte less than the 2016 it needs, so the
    // entry of species 251 is missing.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"first generation", Rom("ZANTREL PAVRIN", 0x400, 0x1000)},
        {"table cut by the end", Rom("ZT_QUARTZL", 0x1000 - 2015, 0x1000)},
        {"no header", Rom("", 0x400, 0x1000)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset the outcome of the previous case would still stand, and the message
        // looked for below would not be tied to this ROM.
        Port::Enhancements::ResetAaqShinyForTests();
        ScopedEnv rom{"PORT_AAQ_SHINY_ROM", mDir.Write("rom.gbc", c.bytes).string()};
        testing::internal::CaptureStderr();
        EXPECT_EQ(AaqShiny_GetPaletteTag(25, 3), 3);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("[aaq-shiny] no Aurix/Argolin/Quartzel ROM given"),
                  std::string::npos);
        EXPECT_EQ(AaqShiny_RecolorRgba5551(31 << 11 | 1, 25), 31 << 11 | 1);
    }
    // Nor is what is no cartridge file waited on or read.
    const std::uint64_t bound =
        KorvaneTest::LauncherLanguageBound("the shiny palettes' cartridge and the cartridge picture");
    for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        Port::Enhancements::ResetAaqShinyForTests();
        const std::filesystem::path path =
            mDir / ("hostile" + std::to_string(static_cast<int>(kind)) + ".gbc");
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, bound);
        ScopedEnv rom{"PORT_AAQ_SHINY_ROM", path.string()};
        testing::internal::CaptureStderr();
        EXPECT_EQ(AaqShiny_GetPaletteTag(25, 3), 3);
        EXPECT_NE(
            testing::internal::GetCapturedStderr().find("[aaq-shiny] no Aurix/Argolin/Quartzel ROM given"),
            std::string::npos);
        // The path is looked at again afterwards and must still be the kind of thing that was made
        // there.
        EXPECT_EQ(KorvaneTest::HostileFound(path, bound), KorvaneTest::HostileName(kind));
    }
    // The ROM named next is a usable one, so after this reset only the switch can explain the
    // unchanged tag.
    Port::Enhancements::ResetAaqShinyForTests();
    ScopedEnv off{"PORT_AAQ_SHINY", "0"};
    ScopedEnv rom{"PORT_AAQ_SHINY_ROM", mDir.Write("good.gbc", Rom("ZANTREL_RZN", 0x400, 0x1000)).string()};
    EXPECT_EQ(AaqShiny_GetPaletteTag(25, 3), 3) << "off: nothing is loaded";
}

// In the 16-bit form red is in bits 11 to 15, blue in bits 1 to 5 and alpha in bit 0, so opaque
// red 0xF801 becomes opaque blue 0x003F. In the 32-bit form the alpha byte passes through:
// 0xFF000080 becomes 0x0000FF80.
TEST_F(AaqShiny, ColoursMoveTowardsTheShinyPalette) {
    ScopedEnv rom{"PORT_AAQ_SHINY_ROM", mDir.Write("rom.gbc", Rom("ZANTREL_RZN", 0x300, 0x1000)).string()};
    testing::internal::CaptureStderr();
    ASSERT_NE(AaqShiny_GetPaletteTag(25, 0), 0);
    testing::internal::GetCapturedStderr();
    // Pure red is normal colour 0: it turns into the shiny blue.
    EXPECT_EQ(AaqShiny_RecolorRgba5551(31 << 11 | 1, 25), 31 << 1 | 1);
    EXPECT_EQ(AaqShiny_RecolorRgba8888(0xFF000080u, 25), 0x0000FF80u);
    // Transparent colours and white (the unchanged normal colour 1) stay.
    EXPECT_EQ(AaqShiny_RecolorRgba5551(31 << 11, 25), 31 << 11);
    EXPECT_EQ(AaqShiny_RecolorRgba8888(0xFF000000u, 25), 0xFF000000u);
    EXPECT_EQ(AaqShiny_RecolorRgba8888(0xFFFFFFFFu, 25), 0xFFFFFFFFu);
    // Green is far from both normal colours.
    EXPECT_EQ(AaqShiny_RecolorRgba8888(0x00FF00FFu, 25), 0x00FF00FFu);
    EXPECT_EQ(AaqShiny_RecolorRgba8888(0xFF0000FFu, 7), 0xFF0000FFu) << "no differing palette";
}

} // namespace
