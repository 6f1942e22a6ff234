// Shiny colours from a second-generation handheld ROM: its palette table is found by content, and
// every colour of a shiny creature's textures is moved from the normal towards the shiny palette in
// hue, saturation and lightness.

#include "port/enhancements/AaqShiny.h"

#include "SettingSwitch.h"
#include "port/launcher/LumoCartridge.h"

#include "kit/utils/filesystemtools/RegularFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTag = 0x8047;
constexpr int kSpecies = 251;
constexpr std::size_t kTableBytes = 252 * 8;
constexpr long kMaxRomBytes = 8L * 1024 * 1024;
constexpr std::uint8_t kSignature[8] = {0xDE, 0x46, 0xD0, 0x4D, 0xDE, 0x46, 0xD0, 0x4D};
constexpr const char* kRomSwitches[] = {"PORT_AAQ_SHINY_ROM", "PORT_LUMO_ROM", "PORT_LUMO_ROM2", "PORT_LUMO_ROM3",
                                        "PORT_LUMO_ROM4"};

struct Hsl {
    double h;
    double s;
    double l;
};

struct SpeciesPalette {
    Hsl normal[2];
    Hsl shiny[2];
    bool differs;
};

SpeciesPalette sPalettes[kSpecies + 1];
bool sLoaded = false;
// Taken once; the table is only read after it.
std::once_flag* sOnce = new std::once_flag;

Hsl ToHsl(double x1, double x2, double x3) {
    const double high = std::max({x1, x2, x3});
    const double low = std::min({x1, x2, x3});
    const double d = high - low;
    const double l = (high + low) / 2;
    if (d <= 0.000001) {
        return {0, 0, l};
    }
    const double s = std::min(1.0, d / (1 - std::fabs(2 * l - 1)));
    double h = 0;
    if (x1 == high) {
        h = 60 * std::fmod((x2 - x3) / d + 6, 6);
    } else if (x2 == high) {
        h = 60 * ((x3 - x1) / d + 2);
    } else {
        h = 60 * ((x1 - x2) / d + 4);
    }
    return {h, s, l};
}

Hsl FromHandheld(const std::uint8_t* p) {
    const unsigned v = static_cast<unsigned>(p[0] | p[1] << 8);
    return ToHsl((v & 31) / 31.0, ((v >> 5) & 31) / 31.0, ((v >> 10) & 31) / 31.0);
}

double Fold180(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d > 180) {
        d -= 360;
    } else if (d <= -180) {
        d += 360;
    }
    return d;
}

double Weight(const Hsl& p, const Hsl& q) {
    if (q.s < 0.2) {
        const double a = (p.s - q.s) / 0.35;
        const double b = 2 * (p.l - q.l);
        return std::exp(-(a * a + b * b));
    }
    const double h = Fold180(q.h - p.h) / 40;
    const double l = (p.l - q.l) / 0.45;
    const double s = (p.s - q.s) / 0.9;
    const double e = std::exp(-(h * h + l * l + s * s));
    const double f = std::clamp((p.s - 0.06) / 0.16, 0.0, 1.0);
    return e * (3 - 2 * f) * f * f;
}

Hsl Towards(const Hsl& p, const Hsl& normal, const Hsl& shiny) {
    Hsl out{};
    if (normal.s < 0.2) {
        out.h = shiny.h;
        out.s = p.s + (shiny.s - normal.s);
    } else {
        out.h = shiny.h + 0.4 * Fold180(p.h - normal.h);
        out.s = p.s * std::clamp(shiny.s / normal.s, 0.4, 2.5);
    }
    out.l = std::clamp(p.l + (shiny.l - normal.l) / 2, 0.0, 1.0);
    return out;
}

// Moves one colour (channels 0..1) of the species towards its shiny palette.
void Recolor(int species, double channels[3]) {
    const SpeciesPalette& palette = sPalettes[species];
    const Hsl p = ToHsl(channels[0], channels[1], channels[2]);
    const double w0 = Weight(p, palette.normal[0]);
    const double w1 = Weight(p, palette.normal[1]);
    if (w0 + w1 < 0.001) {
        return;
    }
    const Hsl t0 = Towards(p, palette.normal[0], palette.shiny[0]);
    const Hsl t1 = Towards(p, palette.normal[1], palette.shiny[1]);
    const double r = w1 / (w0 + w1);
    double hue = std::fmod(t0.h + r * Fold180(t1.h - t0.h), 360.0);
    if (hue < 0) {
        hue += 360;
    }
    const double lightness = t0.l + r * (t1.l - t0.l);
    const double s0 = std::clamp(t0.s, 0.0, 1.0);
    const double saturation = s0 + r * (std::clamp(t1.s, 0.0, 1.0) - s0);
    const double k = (1 - std::fabs(2 * lightness - 1)) * saturation;
    const double h6 = hue / 60;
    const double x = k * (1 - std::fabs(std::fmod(h6, 2.0) - 1));
    double rgb[3] = {};
    if (h6 < 1) {
        rgb[0] = k, rgb[1] = x;
    } else if (h6 < 2) {
        rgb[0] = x, rgb[1] = k;
    } else if (h6 < 3) {
        rgb[1] = k, rgb[2] = x;
    } else if (h6 < 4) {
        rgb[1] = x, rgb[2] = k;
    } else if (h6 < 5) {
        rgb[0] = x, rgb[2] = k;
    } else {
        rgb[0] = k, rgb[2] = x;
    }
    const double strength = std::min(1.0, 1.6 * std::max(w0, w1));
    for (int i = 0; i < 3; ++i) {
        const double fresh = rgb[i] + lightness - k / 2;
        channels[i] += strength * (fresh - channels[i]);
    }
}

// The whole file, or nothing: a short read is a failed read.
bool ReadRom(const char* path, std::vector<std::uint8_t>& bytes) {
    // The checked reader: a FIFO is not waited on, a device or a larger file not read.
    return Kit::ReadRegularFile(path, static_cast<std::uint64_t>(kMaxRomBytes), bytes).Read() &&
           !bytes.empty();
}

bool LoadFrom(const char* path) {
    std::vector<std::uint8_t> rom;
    if (!ReadRom(path, rom)) {
        return false;
    }
    const std::string edition = Port::Launcher::ReadLumoEdition(rom);
    if (edition != "aurix" && edition != "argolin" && edition != "quartzel") {
        return false;
    }
    if (rom.size() < kTableBytes) {
        return false;
    }
    // Only offsets whose whole table lies inside the file.
    for (std::size_t k = 0; k + kTableBytes <= rom.size(); ++k) {
        if (std::memcmp(rom.data() + k, kSignature, sizeof kSignature) != 0) {
            continue;
        }
        for (int n = 1; n <= kSpecies; ++n) {
            const std::uint8_t* entry = rom.data() + k + 8 * n;
            SpeciesPalette& palette = sPalettes[n];
            palette.normal[0] = FromHandheld(entry);
            palette.normal[1] = FromHandheld(entry + 2);
            palette.shiny[0] = FromHandheld(entry + 4);
            palette.shiny[1] = FromHandheld(entry + 6);
            palette.differs = std::memcmp(entry, entry + 4, 4) != 0;
        }
        std::fprintf(stderr, "[aaq-shiny] palettes from %s (%s)\n", path, edition.c_str());
        return true;
    }
    return false;
}

void LoadTable() {
    for (const char* name : kRomSwitches) {
        const char* path = std::getenv(name);
        if (path != nullptr && *path != '\0' && LoadFrom(path)) {
            sLoaded = true;
            return;
        }
    }
    std::fprintf(stderr, "[aaq-shiny] no Aurix/Argolin/Quartzel ROM given: the game's own shiny colours stay\n");
}

bool Usable(int32_t species) {
    return species >= 1 && species <= kSpecies && sLoaded && sPalettes[species].differs;
}

std::uint32_t Channel(double x, double scale) {
    return static_cast<std::uint32_t>(std::clamp(static_cast<long>(x * scale + 0.5), 0L, static_cast<long>(scale)));
}

} // namespace

extern "C" {

bool AaqShiny_IsEnabled(void) {
    return Port::Enhancements::ReadFlag("PORT_AAQ_SHINY", "gEnhancements.AaqShinyColors", 0) != 0;
}

void AaqShiny_SetEnabled(int32_t on) {
    Port::Enhancements::WriteFlag("gEnhancements.AaqShinyColors", on);
}

int32_t AaqShiny_GetPaletteTag(int32_t speciesIndex, int32_t paletteId) {
    if (speciesIndex < 1 || speciesIndex > kSpecies || !AaqShiny_IsEnabled()) {
        return paletteId;
    }
    std::call_once(*sOnce, LoadTable);
    return Usable(speciesIndex) ? static_cast<int32_t>(static_cast<std::uint32_t>(speciesIndex) << 16 | kTag)
                                : paletteId;
}

int32_t AaqShiny_TagToSpecies(uint32_t word) {
    const auto species = static_cast<int32_t>(word >> 16);
    return (word & 0xFFFF) == kTag && Usable(species) ? species : 0;
}

uint16_t AaqShiny_RecolorRgba5551(uint16_t colour, int32_t species) {
    if ((colour & 1) == 0 || !Usable(species)) {
        return colour;
    }
    double channels[3] = {((colour >> 11) & 31) / 31.0, ((colour >> 6) & 31) / 31.0, ((colour >> 1) & 31) / 31.0};
    Recolor(species, channels);
    return static_cast<uint16_t>(Channel(channels[0], 31) << 11 | Channel(channels[1], 31) << 6 |
                                 Channel(channels[2], 31) << 1 | 1);
}

uint32_t AaqShiny_RecolorRgba8888(uint32_t colour, int32_t species) {
    if ((colour & 0xFF) == 0 || !Usable(species)) {
        return colour;
    }
    double channels[3] = {(colour >> 24) / 255.0, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0};
    Recolor(species, channels);
    return Channel(channels[0], 255) << 24 | Channel(channels[1], 255) << 16 | Channel(channels[2], 255) << 8 |
           (colour & 0xFF);
}

} // extern "C"

namespace Port::Enhancements {

void ResetAaqShinyForTests() {
    delete sOnce;
    sOnce = new std::once_flag;
    sLoaded = false;
    std::memset(static_cast<void*>(sPalettes), 0, sizeof sPalettes);
}

} // namespace Port::Enhancements
