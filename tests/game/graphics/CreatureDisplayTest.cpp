// The species display table's entry mapping and defaults, packed offsets in the table and in the
// big-endian display blocks, and a creature's colour value with its name rule and the port's hook.

#include "game/core/Application.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/core/GameMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Fills the global species display table with values that reveal their own entry number, then
// checks the readers and setters against them. The same numbering is checked in a byte block that
// callers hold themselves, where values are stored big-endian. The later tests install an
// application whose callbacks supply species names, alter the hue and tag palette ids. The table
// and the installed application are global state, so the fixture sets up the one before each test
// and clears both after it.
class CreatureDisplay : public ::testing::Test {
  protected:
    CreatureDisplay() {
        // Every entry tells its own number: scale = (i + 1) * 10, frame = i.
        for (int i = 0; i < SPECIES_DISPLAY_ENTRIES; ++i) {
            // Stored scales are hundredths: entry 24 holds 250, which the getter reports as 2.5.
            gSpeciesDisplayTable[i].scale = static_cast<std::int16_t>((i + 1) * 10);
            // The entry number must fit a byte and stay below 255, because a later check uses 255
            // as the mark of a stray write.
            gSpeciesDisplayTable[i].frame = static_cast<std::uint8_t>(i);
            // Even entries hold -1, which reads back as kind 1. Odd entries hold a real id and
            // read back as kind 2, so entry 1 carries 0x1001.
            gSpeciesDisplayTable[i].altPalette = i % 2 == 0 ? -1 : 0x1000 + i;
        }
    }
    // Both are globals that outlive the fixture; without this the next test would start with these
    // entries and with a pointer to an application that is gone.
    ~CreatureDisplay() override {
        Species_ResetDisplayTableForTests();
        Game_InstallApplication(nullptr);
    }
};

TEST_F(CreatureDisplay, SpeciesNumbersMapToTheirEntriesAndInvalidOnesGiveTheDefaults) {
    struct Case {
        std::int32_t species;
        std::int32_t entry; // -1: invalid
    };
    // Numbers 1 to 253 sit one above their entry. 254 and 278, the two ends of a range, share
    // entry 200, and 279 goes to entry 24. 0, 280 and a negative number lie outside.
    const Case cases[] = {{1, 0}, {253, 252}, {254, 200}, {278, 200}, {279, 24}, {0, -1}, {280, -1}, {-3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.species);
        EXPECT_EQ(Species_GetTableIndex(c.species), c.entry);
        if (c.entry < 0) {
            Vec3f out{9, 9, 9};
            EXPECT_EQ(Species_GetModelOffset(c.species, &out), 0);
            EXPECT_FLOAT_EQ(Species_GetModelScale(c.species), 1.0f);
            EXPECT_EQ(Species_GetDisplayFrame(c.species), 0);
            EXPECT_EQ(Species_GetAltKind(c.species), 0);
            EXPECT_EQ(Species_GetAltPaletteId(c.species), 0);
            Species_SetDisplayFrame(c.species, 255); // ignored
        } else {
            // Species 279 reaches entry 24, so (24 + 1) / 10 gives 2.5.
            EXPECT_FLOAT_EQ(Species_GetModelScale(c.species), (c.entry + 1) / 10.0f);
            EXPECT_EQ(Species_GetDisplayFrame(c.species), c.entry);
            EXPECT_EQ(Species_GetAltKind(c.species), c.entry % 2 == 0 ? 1 : 2);
        }
    }
    // The constructor gives no entry the frame 255, so finding one here means a call with an
    // invalid species wrote into the table.
    for (const SpeciesDisplayEntry& e : gSpeciesDisplayTable) {
        EXPECT_NE(e.frame, 255);
    }
}

TEST_F(CreatureDisplay, PackedOffsetsUnpackSignedAndRoundTripThroughTheTableAndABlock) {
    struct Case {
        std::uint32_t packed;
        Vec3s want;
    };
    // From the top the word holds x in 10 bits, y in 12 and z in 10, each in two's complement.
    // 0x00200000 sets only bit 21, the sign of y, hence -2048; 0x001FFC00 sets the eleven bits
    // below it, hence 2047.
    const Case cases[] = {
        {0xFFC00000u, {-1, 0, 0}},
        {0x00000200u, {0, 0, -512}},
        {0x7FC00000u, {511, 0, 0}},
        {0x00200000u, {0, -2048, 0}},
        {0x001FFC00u, {0, 2047, 0}},
    };
    for (const Case& c : cases) {
        Vec3s s{};
        Species_UnpackOffset(&s, c.packed);
        EXPECT_EQ(s.x, c.want.x) << std::hex << c.packed;
        EXPECT_EQ(s.y, c.want.y) << std::hex << c.packed;
        EXPECT_EQ(s.z, c.want.z) << std::hex << c.packed;
    }
    std::vector<std::uint8_t> block(SPECIES_DISPLAY_BLOCK_BYTES);
    // The first two rows are the smallest and largest values each field can hold; the third mixes
    // signs, so a sign leaking into the neighbouring field would show.
    const Vec3s extremes[] = {{-512, -2048, -512}, {511, 2047, 511}, {-1, 1, -300}, {0, 0, 0}};
    for (const Vec3s& v : extremes) {
        SpeciesBlock_SetPosition(block.data(), 7, &v);
        Vec3f f{};
        ASSERT_EQ(SpeciesBlock_GetPosition(block.data(), 7, &f), 1);
        EXPECT_EQ(f.x, v.x);
        EXPECT_EQ(f.y, v.y);
        EXPECT_EQ(f.z, v.z);
        const Vec3f asFloat{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
        // Written through species 279 and read through 25, which proves that both numbers lead to
        // the same stored entry.
        Species_SetModelOffset(279, &asFloat);
        Vec3f back{};
        ASSERT_EQ(Species_GetModelOffset(24 + 1, &back), 1) << "279 shares entry 24 with species 25";
        EXPECT_EQ(back.x, asFloat.x);
        EXPECT_EQ(back.y, asFloat.y);
        EXPECT_EQ(back.z, asFloat.z);
    }
    // Entry 6 of the block is big-endian: x >> 2 first.
    const Vec3s v{-1, 0, 0};
    SpeciesBlock_SetPosition(block.data(), 7, &v);
    // Species 7 is entry 6, entries are 12 bytes long and the packed offset starts at byte 4, so
    // these are bytes 76 and 77. With x = -1 the word is 0xFFC00000.
    EXPECT_EQ(block[6 * 12 + 4], 0xFF);
    EXPECT_EQ(block[6 * 12 + 5], 0xC0);
}

TEST_F(CreatureDisplay, BlockReadersGiveDefaultsForANullBlockAndSettersStoreBigEndian) {
    std::vector<std::uint8_t> block(SPECIES_DISPLAY_BLOCK_BYTES);
    SpeciesBlock_SetScale(block.data(), 2, 1.5f);
    SpeciesBlock_SetYaw(block.data(), 2, 0x1234);
    SpeciesBlock_SetFrame(block.data(), 2, 9);
    // Species 2 is entry 1 and starts at byte 12. The scale 1.5 is kept as 150 in two bytes, high
    // byte first, and the yaw follows at byte 14.
    EXPECT_EQ(block[12], 0x00);
    EXPECT_EQ(block[13], 150);
    EXPECT_EQ(block[14], 0x12);
    EXPECT_EQ(block[15], 0x34);
    EXPECT_FLOAT_EQ(SpeciesBlock_GetScale(block.data(), 2), 1.5f);
    EXPECT_EQ(SpeciesBlock_GetYaw(block.data(), 2), 0x1234);
    EXPECT_EQ(SpeciesBlock_GetFrame(block.data(), 2), 9);
    Vec3f out{};
    EXPECT_EQ(SpeciesBlock_GetPosition(nullptr, 2, &out), 0);
    EXPECT_FLOAT_EQ(SpeciesBlock_GetScale(nullptr, 2), 1.0f);
    // A valid block does not help an invalid species: the default comes back just as it does for a
    // null block.
    EXPECT_EQ(SpeciesBlock_GetYaw(block.data(), 280), 0);
}

// ---- Creature colour ----------------------------------------------------------------------------

const char* NameOfSpecies5(std::int32_t group, std::int32_t index) {
    // The index counts from 0, so species 5 is asked for as 4.
    return group == 0 && index == 4 ? "ZAP" : nullptr;
}

std::int16_t sHookHue = 0;
// Keeps the hue it was given, so a test can tell the hook's input from its result. The largest hue
// used here, 14592, doubles to 29184 and still fits 16 bits.
std::int16_t DoubledHue(const MonRecord*, std::int32_t, std::int16_t hue) {
    sHookHue = hue;
    return static_cast<std::int16_t>(hue * 2);
}

// The record starts zeroed and each copy stops one byte short of its field, so a name that is too
// long is cut but still ends in a zero.
MonRecord Creature(std::uint8_t species, const char* nickname, const char* trainer, std::uint16_t id) {
    MonRecord r{};
    r.species = species;
    r.trainerId = id;
    std::strncpy(reinterpret_cast<char*>(r.nickname), nickname, sizeof r.nickname - 1);
    std::strncpy(reinterpret_cast<char*>(r.trainerName), trainer, sizeof r.trainerName - 1);
    return r;
}

TEST_F(CreatureDisplay, TheHueSpreadsOverTheSpeciesBoundsUnlessTheNicknameIsTheSpeciesName) {
    GameApplication app{};
    app.Enh_GetMentorText = NameOfSpecies5;
    Game_InstallApplication(&app);
    // Both species get the same bounds, so the 0 expected for 235 comes from its number and not
    // from missing bounds.
    for (std::int32_t species : {5, 235}) {
        Species_SetHueBound(species, 0, 10);
        Species_SetHueBound(species, 1, 265);
    }
    // sum = (0x0102 + 0x01) + 'A' + 'B' + 'T' = 259 + 65 + 66 + 84 = 474 -> 218;
    // hue = 640 + (255 * 218 * 64) / 255 = 640 + 13952.
    const std::int32_t expected = (640 + 13952) << 16;
    struct Case {
        const char* what;
        MonRecord record;
        std::int32_t want;
    };
    const Case cases[] = {
        {"own nickname", Creature(5, "AB", "T", 0x0102), expected},
        {"the species' name", Creature(5, "ZAP", "T", 0x0102), 0},
        {"species 235", Creature(235, "AB", "T", 0x0102), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Species_ComputeHue(&c.record), c.want) << c.what;
    }
    app.Hue_ApplyChoice = DoubledHue;
    Game_InstallApplication(&app);
    const MonRecord named = Creature(5, "ZAP", "T", 0x0102);
    EXPECT_EQ(Species_ComputeHue(&named), 0) << "the hook doubles 0";
    const MonRecord own = Creature(5, "AB", "T", 0x0102);
    // The hook works on the 16-bit hue before it moves to the upper half: 14592 * 2 = 0x7200,
    // giving 0x72000000.
    EXPECT_EQ(Species_ComputeHue(&own), (640 + 13952) * 2 << 16);
    EXPECT_EQ(sHookHue, 640 + 13952);
}

TEST_F(CreatureDisplay, TheAlternatePaletteIdPassesThroughThePortsTag) {
    EXPECT_EQ(Species_GetAltPaletteId(2), 0x1001);
    GameApplication app{};
    app.AaqShiny_GetPaletteTag = [](std::int32_t index, std::int32_t id) { return index << 16 | (id & 0xFFFF); };
    Game_InstallApplication(&app);
    // The callback receives the species number 2, not its entry 1, together with the id stored in
    // the table.
    EXPECT_EQ(Species_GetAltPaletteId(2), 2 << 16 | 0x1001);
}

} // namespace
