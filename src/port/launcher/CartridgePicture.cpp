// The drawing of a handheld cartridge on its Cartlink card: a body in the edition's colour and a
// label with the edition's monster, decoded from the ROM itself. Decoding needs the whole ROM, so the
// last eight pictures are kept by path, size and modification time. Sections: the cache and the
// shiny roll; the arithmetic; the drawing.

#include "port/launcher/LauncherWindow.h"

#include "port/launcher/LumoCartridge.h"

#include "kit/utils/filesystemtools/RegularFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>

namespace fs = std::filesystem;

namespace Port::Launcher {

// ---- The cache and the shiny roll ---------------------------------------------------------------------

namespace {

constexpr std::size_t kCachedPictures = 8;
constexpr std::uintmax_t kLargestRom = 8u << 20;

// Size and time are 0 when they could not be read. The picture's shiny flag outlives a new
// decoding of the same path.
struct CartPictureCacheEntry {
    std::string path;
    std::uintmax_t size = 0;
    std::int64_t time = 0;
    LumoCoverPicture picture;
};

// The optionals stay empty until the first roll needs them. A deque keeps references to its other
// entries valid while entries are added at the back and dropped at the front, which the references
// returned by CachedCartridgePicture rely on.
struct CartPictureCache {
    std::deque<CartPictureCacheEntry> entries;
    std::optional<bool> alwaysShiny;
    std::optional<std::mt19937> generator;
    PictureDecoder decoder = nullptr;
};

CartPictureCache& Cache() {
    static CartPictureCache sCache;
    return sCache;
}

bool RollShiny() {
    CartPictureCache& cache = Cache();
    // The environment is read once and the answer kept, so a later change has no effect until the
    // cache is reset. A value of "1" turns it on; "0" or no variable leaves the roll to chance.
    if (!cache.alwaysShiny) {
        const char* value = std::getenv("PORT_LAUNCHER_SHINY");
        cache.alwaysShiny = value != nullptr && std::string_view(value) != "0";
    }
    if (*cache.alwaysShiny) {
        return true;
    }
    if (!cache.generator) {
        std::random_device device;
        cache.generator.emplace(device());
    }
    // Both bounds are included, so one of 8192 equally likely values gives a shiny picture.
    return std::uniform_int_distribution<int>(0, 8191)(*cache.generator) == 0;
}

void Decode(CartPictureCacheEntry& entry, bool shiny) {
    // The flag is set before the early returns, so a ROM that cannot be decoded still keeps its
    // roll, and again after the decoder, which fills the same picture.
    const bool keptShiny = shiny;
    entry.picture = {};
    entry.picture.shiny = keptShiny;
    // The caller passes size 0 when the file cannot be found. The picture then stays empty and the
    // card shows a plain label.
    if (entry.size < 1 || entry.size > kLargestRom) {
        return;
    }
    // The size was looked at by path; what is read is checked again as it is opened.
    std::vector<std::uint8_t> rom;
    if (!Kit::ReadRegularFile(entry.path, kLargestRom, rom).Read() || rom.empty()) {
        return;
    }
    const PictureDecoder decoder = Cache().decoder != nullptr ? Cache().decoder : LoadLumoCoverPicture;
    decoder(rom, entry.picture, keptShiny);
    entry.picture.shiny = keptShiny;
}

} // namespace

// Looks at the file's size and time on each call, but decodes only for a new path or a changed
// file. The reference stays good until its entry is evicted or the cache is reset; do not keep it
// across calls for other ROMs.
const LumoCoverPicture& CachedCartridgePicture(const std::string& romPath) {
    std::error_code error;
    std::uintmax_t size = fs::file_size(romPath, error);
    if (error) {
        size = 0;
    }
    const fs::file_time_type changed = fs::last_write_time(romPath, error);
    // The second call sets the error code afresh, so this tests the time alone and not an earlier
    // failure of file_size.
    const std::int64_t time = error ? 0 : static_cast<std::int64_t>(changed.time_since_epoch().count());

    std::deque<CartPictureCacheEntry>& entries = Cache().entries;
    for (CartPictureCacheEntry& entry : entries) {
        if (entry.path == romPath) {
            // A ROM that was missing is cached with size 0; once the file appears, the size
            // differs and it is decoded here.
            if (entry.size != size || entry.time != time) {
                entry.size = size;
                entry.time = time;
                // Passes the flag already rolled, so a rewritten ROM does not change between shiny
                // and plain.
                Decode(entry, entry.picture.shiny);
            }
            return entry.picture;
        }
    }
    // The entry added first goes, however recently it was used, since a hit does not move an
    // entry. A ninth path drops the first, which rolls anew if it comes back.
    if (entries.size() >= kCachedPictures) {
        entries.pop_front();
    }
    CartPictureCacheEntry& added = entries.emplace_back();
    added.path = romPath;
    added.size = size;
    added.time = time;
    Decode(added, RollShiny());
    return added.picture;
}

// A null decoder brings LoadLumoCoverPicture back. Pictures already cached stay as they are until
// a reset.
void SetPictureDecoderForTests(PictureDecoder decoder) {
    Cache().decoder = decoder;
}

void ResetCartridgePicturesForTests() {
    PictureDecoder decoder = Cache().decoder;
    // Clears the shiny setting and the generator along with the pictures; the decoder is carried
    // over so a test may install it before or after the reset.
    Cache() = {};
    Cache().decoder = decoder;
}

// ---- The arithmetic -----------------------------------------------------------------------------------

float PictureMagnification(int width, int height, float screenFactor) {
    // The tighter side decides, and both sides must be above zero. A 56 by 56 picture at factor 1
    // gets 82 / 56 = 1.46, as the width would allow 1.82.
    const float m = std::min(82.0f / static_cast<float>(height), 102.0f / static_cast<float>(width)) * screenFactor;
    // Whole steps keep the pixels equally large: 2.93 becomes 2. Below 2 the fraction stays, since
    // cutting 1.46 to 1 would shrink the picture by about a third.
    return m >= 2.0f ? std::floor(m) : m;
}

int PictureAnimationTick(double seconds, int totalTicks) {
    if (totalTicks <= 0) {
        return -1;
    }
    const auto ticks = static_cast<long long>(std::floor(seconds * 60.0));
    // A cycle is 120 ticks of rest, two seconds at 60 per second, and then the animation. With 60
    // total ticks, 2.5 s is tick 150 and gives 30; 3.5 s is tick 210, which wraps to 30 and gives
    // -1, the still picture.
    const long long p = ticks % (static_cast<long long>(totalTicks) + 120);
    return p >= 120 ? static_cast<int>(p - 120) : -1;
}

// ---- The drawing --------------------------------------------------------------------------------------

namespace {

std::uint32_t BodyColour(const std::string& edition) {
    constexpr std::pair<const char*, std::uint32_t> kColours[] = {
        {"morvic", 0xC4323A}, {"dalvine", 0x3456C0}, {"pavrin", 0x3A9446},   {"ostrel", 0xEDC232},
        {"aurix", 0xC9A13B},  {"argolin", 0xA7ADB6}, {"quartzel", 0x74B9D8},
    };
    for (const auto& [id, colour] : kColours) {
        if (edition == id) {
            return colour;
        }
    }
    return 0x7B8089;
}

std::uint32_t Scaled(std::uint32_t rgb, float factor) {
    const auto channel = [&](int shift) {
        const float value = static_cast<float>((rgb >> shift) & 0xFF) * factor;
        // Without the limit a bright channel would spill into its neighbour: 0xED times 1.18 is
        // 279 and is held at 255.
        return static_cast<std::uint32_t>(std::min(value, 255.0f)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

ImU32 WithAlpha(std::uint32_t rgb, float alpha) {
    return IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF,
                    static_cast<int>(std::lround(255.0f * std::clamp(alpha, 0.0f, 1.0f))));
}

} // namespace

void LauncherWindow::DrawCartridgePicture(const std::string& rom, const std::string& edition, float fade, float x,
                                          float y) {
    const std::uint32_t body = BodyColour(edition);
    const ImU32 dark = WithAlpha(Scaled(body, 0.72f), fade);
    const ImU32 light = WithAlpha(Scaled(body, 1.18f), fade * 0.35f);
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    // Offsets are in unscaled units from the card's corner. Radii and line widths do not pass
    // through Snap, so they are multiplied by mScale by hand.
    const auto at = [&](float dx, float dy) { return Snap(x + dx, y + dy); };

    // 1.-2. The body with its cut corner, filled, then outlined.
    const float radius = 6.0f * mScale;
    constexpr float kPi = std::numbers::pi_v<float>;
    // Filling or stroking a path also clears it, so the same outline is built twice. It runs
    // clockwise from the top left, with the cut corner as a straight edge.
    for (const bool outline : {false, true}) {
        drawList->PathLineTo(at(6.0f, 0.0f));
        drawList->PathLineTo(at(116.0f, 0.0f));
        drawList->PathLineTo(at(128.0f, 12.0f));
        drawList->PathArcTo(at(122.0f, 128.0f), radius, 0.0f, kPi / 2.0f);
        drawList->PathArcTo(at(6.0f, 128.0f), radius, kPi / 2.0f, kPi);
        drawList->PathArcTo(at(6.0f, 6.0f), radius, kPi, 3.0f * kPi / 2.0f);
        if (outline) {
            drawList->PathStroke(dark, ImDrawFlags_Closed, 1.5f * mScale);
        } else {
            drawList->PathFillConvex(WithAlpha(body, fade));
        }
    }
    // 3. Grip and its highlight; 4. ridges.
    drawList->AddRectFilled(at(16.0f, 7.0f), at(106.0f, 19.0f), dark, 6.0f * mScale);
    drawList->AddRectFilled(at(17.0f, 8.0f), at(105.0f, 12.0f), light, 4.0f * mScale);
    for (int i = 0; i < 5; ++i) {
        const float offset = 4.0f * static_cast<float>(i);
        drawList->AddLine(at(4.0f, 9.0f + offset), at(11.0f, 9.0f + offset), dark, 1.5f * mScale);
        // The right-hand ridges start 6 units lower than the left ones to stay clear of the cut
        // corner.
        drawList->AddLine(at(119.0f, 15.0f + offset), at(125.0f, 15.0f + offset), dark, 1.5f * mScale);
    }

    // 5. The label, in the picture's background colour.
    const LumoCoverPicture* picture = rom.empty() ? nullptr : &CachedCartridgePicture(rom);
    const bool drawn = picture != nullptr && picture->width > 0 && picture->height > 0;
    drawList->AddRectFilled(at(8.0f, 23.0f), at(120.0f, 115.0f), dark, 4.0f * mScale);
    drawList->AddRectFilled(at(10.0f, 25.0f), at(118.0f, 113.0f),
                            WithAlpha(drawn ? picture->palette[0] : Scaled(body, 0.88f), fade), 3.0f * mScale);

    // 6. The picture, one rectangle per run of equal pixels.
    if (drawn) {
        const float screen = mScale * mPixelScale;
        // The magnification is chosen in physical pixels and then turned back into window units.
        // With mScale 1 and mPixelScale 2, a 56-pixel picture gets floor(2.93) = 2 physical
        // pixels, or 1 unit, per source pixel.
        const float m = PictureMagnification(picture->width, picture->height, screen) / mPixelScale;
        const ImVec2 labelMin = at(10.0f, 25.0f);
        const ImVec2 labelMax = at(118.0f, 113.0f);
        const float w = m * static_cast<float>(picture->width);
        const float h = m * static_cast<float>(picture->height);
        // Centred, then rounded to a physical pixel so that the edges of the rectangles stay
        // sharp.
        const float left = std::round(((labelMin.x + labelMax.x - w) / 2.0f) * mPixelScale) / mPixelScale;
        const float top = std::round(((labelMin.y + labelMax.y - h) / 2.0f) * mPixelScale) / mPixelScale;
        const int tick = PictureAnimationTick(ImGui::GetTime(), picture->totalDuration);
        const std::vector<std::uint8_t>& pixels =
            tick >= 0 ? picture->PixelsAt(static_cast<std::uint64_t>(tick)) : picture->pixels;
        for (int row = 0; row < picture->height; ++row) {
            const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(picture->width);
            for (int column = 0; column < picture->width;) {
                // Pixels beyond the end of a short buffer count as background.
                const std::uint8_t index = base + column < pixels.size() ? pixels[base + column] : 0;
                int end = column + 1;
                // The end is exclusive: in a row 0 2 2 2 1, the run of 2s starts at column 1 and
                // ends at 4, giving one rectangle instead of three.
                while (end < picture->width && base + end < pixels.size() && pixels[base + end] == index) {
                    ++end;
                }
                // Index 0 is the label's own colour, already laid down in step 5, so it needs no
                // rectangle.
                if (index != 0) {
                    drawList->AddRectFilled(ImVec2(left + m * static_cast<float>(column), top + m * static_cast<float>(row)),
                                            ImVec2(left + m * static_cast<float>(end), top + m * static_cast<float>(row + 1)),
                                            WithAlpha(picture->palette[index & 3], fade));
                }
                column = end;
            }
        }
    }

    // 7. The arrow.
    drawList->AddTriangleFilled(at(56.0f, 117.0f), at(72.0f, 117.0f), at(64.0f, 125.0f), dark);
}

} // namespace Port::Launcher
