#pragma once

// The library's drawing over a synthetic cartridge image: image groups and message groups of the
// test's own in the image and message archives, loaded on a game thread into an asset set, then a
// frame's display list over a 640 x 480 render target read back with the display-list reader. The
// resident set-up, closing and fill lists are marked lists, so each call shows as its marker; the
// library's text goes to a stand-in that keeps what was printed in which font and colour; its cues
// and frame source are the test's.

#include "../../DisplayListReader.h"
#include "../../LoaderFixture.h"

#include "game/core/RenderTargets.h"
#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/Images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

// What the text stand-in saw printed, with the font and colour set at the time.
struct PrintedText {
    std::int32_t x;
    std::int32_t y;
    std::int32_t align;
    std::int32_t font;
    std::int32_t spacing;
    std::uint32_t rgba;
    std::int32_t lineHeight;
    std::string text;
    bool operator==(const PrintedText&) const = default;
};
void PrintTo(const PrintedText& p, std::ostream* out);

class UiDrawingTest : public LoaderTest {
  protected:
    static constexpr std::uint64_t kSetupMark = 0x2D;
    static constexpr std::uint64_t kRestoreMark = 0x2E;
    static constexpr std::uint64_t kOpaqueFillMark = 0xF0;
    static constexpr std::uint64_t kXluFillMark = 0xF1;
    static constexpr std::uint64_t kTextSetupMark = 0x7E;

    UiDrawingTest();
    ~UiDrawingTest() override;

    // Loads the asset set and the image set with the loader on a game thread, then starts a frame.
    void Load(void (*loader)() = UiLib_LoadImageSetWithIcons);
    // The frame's commands from the last mark on, as drawn; Mark starts again from the cursor.
    std::vector<DisplayCommand> Drawn() const;
    void Mark();
    std::vector<PrintedText> TakePrinted();
    std::vector<std::int32_t> TakeCues();
    static void SetFrame(std::int32_t retraces, std::int32_t hz);
    // Adds a file of the asset to the image, before Load reads the asset table.
    void PutAsset(std::uint32_t asset, const Bytes& file);

    // The words of a drawing, as the tests spell them out.
    static DisplayCommand Marker(std::uint64_t id) { return {0, id}; }
    static std::vector<DisplayCommand> Mode(std::uint32_t mode);
    static DisplayCommand Prim(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    static DisplayCommand Env(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    // A texture rectangle in quarter pixels, its origin in 1/32 texel and its steps in 1/1024.
    static std::vector<DisplayCommand> Rect4(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                             std::int32_t y1, std::int32_t s, std::int32_t t, std::int32_t ds,
                                             std::int32_t dt, bool flip = false);
    // The same in whole pixels and texels.
    static std::vector<DisplayCommand> Rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                            std::int32_t s, std::int32_t t, std::int32_t ds, std::int32_t dt);
    // The image loaded clamped, or mirrored on both axes with masks of 2^mask texels.
    static std::vector<DisplayCommand> Load(const ImageRecord* image);
    static std::vector<DisplayCommand> LoadMirrored(const ImageRecord* image, std::int32_t mask);
    // A fill rectangle: the black primitive and its rectangle.
    static std::vector<DisplayCommand> Fill(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
    static DisplayCommand Scissor(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);

    // The commands joined in order.
    static std::vector<DisplayCommand> Join(std::initializer_list<std::vector<DisplayCommand>> parts);

    // The ids of the marked lists called, in order.
    static std::vector<std::uint64_t> Calls(const std::vector<DisplayCommand>& drawn) {
        return Markers(drawn);
    }
    // The texture images pointed at, in order.
    static std::vector<const void*> Textures(const std::vector<DisplayCommand>& drawn);
    // Only the rectangles (three commands each).
    static std::vector<DisplayCommand> Rects(const std::vector<DisplayCommand>& drawn);

    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    DisplayCommand* mMark = nullptr;

  private:
    Bytes mTable;
};

} // namespace KorvaneTest
