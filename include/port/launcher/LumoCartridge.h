#pragma once

// What the Cartlink page shows of a Lumetta cartridge dump: its edition, and its cover monster drawn
// from the cartridge's own picture data in the cartridge's own colours (animated for the Quartzel
// edition). The tables lie at different places in different releases, so they are found by searching
// the ROM for fixed byte patterns. Everything reads the ROM bytes only and never past their end.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Port::Launcher {

// Light to dark, for a picture without colours of its own.
inline constexpr std::array<std::uint32_t, 4> kLumoDefaultPalette = {0xE0F8D0, 0x88C070, 0x346856, 0x081820};

struct LumoCoverPicture {
    struct Step {
        // Into `frames`.
        std::int32_t frame = 0;
        // In ticks of 1/60 s.
        std::int32_t duration = 0;
    };

    // "morvic", "dalvine", "pavrin", "ostrel", "aurix", "argolin", "quartzel"; empty when unknown.
    std::string edition;
    // 0 unknown, 1 first, 2 later editions.
    std::int32_t generation = 0;
    std::int32_t species = 0;
    // Pixels; both 0 without a picture.
    std::int32_t width = 0;
    std::int32_t height = 0;
    // width × height colour indices 0..3, row by row from the top left.
    std::vector<std::uint8_t> pixels;
    // 0xRRGGBB for indices 0..3.
    std::array<std::uint32_t, 4> palette = kLumoDefaultPalette;
    // The palette came from the ROM.
    bool paletteFound = false;
    // The later editions' alternative colours were asked for.
    bool shiny = false;
    // The animation's pictures, each like `pixels`; frame 0 is the still picture.
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<Step> sequence;
    // The sum of the sequence's durations.
    std::int32_t totalDuration = 0;

    // What to show at a tick (60 a second): the still picture without a sequence, else the frame of
    // the step that covers the tick modulo the total duration.
    const std::vector<std::uint8_t>& PixelsAt(std::uint64_t tick) const;
};

// The edition from the 16-byte header title at 0x134; empty for a ROM under 336 bytes or an unknown title.
std::string ReadLumoEdition(std::span<const std::uint8_t> rom);
// The edition's cover monster; 0 for anything but an edition id.
int LumoCoverSpecies(const std::string& edition);

// Fills `picture` afresh from the whole ROM; true when the cover picture was found. Without one the
// picture keeps its edition, generation, species and shiny flag, and nothing else. `shiny` only picks
// the alternative colours of a later edition's monster.
bool LoadLumoCoverPicture(std::span<const std::uint8_t> rom, LumoCoverPicture& picture, bool shiny);

// The first place where `pattern` stands in the ROM.
std::optional<std::size_t> FindBytes(std::span<const std::uint8_t> rom,
                                     std::span<const std::uint8_t> pattern);

// A first-edition bank choice: compares the monster's number with each triple in turn and falls
// back to the default bank.
struct LumoBankChain {
    struct Triple {
        // 0x28: the number equals `value`; 0x38: the number is below `value`.
        std::uint8_t comparison = 0;
        std::uint8_t value = 0;
        std::uint8_t bank = 0;
    };
    std::vector<Triple> triples;
    std::uint8_t defaultBank = 0;
};
// The bank-selection chains in the ROM's first 16 KiB, in the order they stand.
std::vector<LumoBankChain> ParseLumoBankChains(std::span<const std::uint8_t> rom);

// A 15-bit handheld colour (red in bits 0..4) as 0xRRGGBB.
std::uint32_t LumoColourToRgb(std::uint16_t colour);

} // namespace Port::Launcher
