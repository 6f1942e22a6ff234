// Images drawn in strips that fit the texture memory, aligned, cropped, mirrored and flipped, and the
// frame built from one corner image.

#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "../DisplayListReader.h"
#include "../GameFixtures.h"

#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

namespace {

using KorvaneTest::FrameList;

// Display commands hold image pointers in the 64-bit w1, so expected pointers are widened to
// match.
std::uint64_t HostOf(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// An image as a loaded group holds it: the host-order record, the pixels, for a colour-indexed one
// 8 bytes and the palette.
struct Record {
    std::vector<std::uint8_t> bytes;
    // Sizes the pixels by bit size: code 0 packs two texels into a byte, and code n from 1 up
    // takes 2^(n-1) bytes a texel. 64 x 40 at code 2 is 2560 << 1 = 5120 bytes. Format 2 adds 8
    // bytes and a palette of 512.
    Record(std::uint16_t width, std::uint16_t height, std::uint8_t format, std::uint8_t bitSize) {
        const ImageRecord r{width, height, format, bitSize, 0};
        const std::size_t texels = std::size_t{width} * height;
        const std::size_t pixels = bitSize == 0 ? texels / 2 : texels << (bitSize - 1);
        bytes.resize(8 + pixels + (format == 2 ? 8 + 512 : 0));
        // The record is copied into the byte buffer and the pixels stay zero, since the tests
        // compare addresses and not colours.
        std::memcpy(bytes.data(), &r, sizeof r);
    }
    const ImageRecord* Get() const { return reinterpret_cast<const ImageRecord*>(bytes.data()); }
    // The pixels start straight behind the 8-byte record.
    const std::uint8_t* Pixels() const { return bytes.data() + 8; }
};

// One textured rectangle as decoded from the display list. s and t are in 1/32 texel, and a step
// of 1024 moves one texel per pixel.
struct Strip {
    std::uint64_t pixels;
    int rows;     // of the texture loaded
    int y0, y1;   // of the rectangle, its lower edge exclusive
    int x0, x1;
    int s, t, dsdx, dtdy;
    bool operator==(const Strip&) const = default;
};

// GoogleTest finds this by its name and parameter when a comparison fails. The pixel address is
// left out, so two strips that differ in nothing else print alike.
void PrintTo(const Strip& s, std::ostream* out) {
    *out << "{rows " << s.rows << ", x " << s.x0 << ".." << s.x1 << ", y " << s.y0 << ".." << s.y1 << ", s " << s.s
         << ", t " << s.t << ", steps " << s.dsdx << "/" << s.dtdy << "}";
}

class ImageDrawing : public ::testing::Test {
  protected:
    ImageDrawing() {
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        // Taken after the render target is set, so the commands of that setup do not count as
        // drawn.
        mMark = gDlCursor;
    }
    ~ImageDrawing() override { Screen_ResetForTests(); }

    void Mark() { mMark = gDlCursor; }
    std::vector<DisplayCommand> Written() const { return mFrame.Since(mMark); }

    // Each rectangle with the texture loaded before it.
    std::vector<Strip> Strips() const {
        // Walks the commands and remembers the latest image address and tile size until a
        // rectangle uses them. For an image with a palette, the address of the palette is replaced
        // by that of the pixels before the first rectangle.
        std::vector<Strip> out;
        std::uint64_t pixels = 0;
        int rows = 0;
        const std::vector<DisplayCommand> w = Written();
        for (std::size_t i = 0; i < w.size(); ++i) {
            const auto op = w[i].w0 >> 24;
            if (op == 0xFD) {
                pixels = w[i].w1;
            } else if (op == 0xF2) {
                // The tile size holds the last row in quarter texels, so 32 rows are stored as 31
                // * 4 = 124 and come back as 124 / 4 + 1.
                rows = static_cast<int>((w[i].w1 & 0xFFF) >> 2) + 1;
            } else if (op == 0xE4) {
                // A rectangle takes three commands: its corners are in this one, the start texel
                // and the steps in the w1 of the next two.
                const std::uint64_t a = w[i].w0, b = w[i].w1, st = w[i + 1].w1, steps = w[i + 2].w1;
                // w1 holds the upper left corner and w0 the lower right. Coordinates are in
                // quarter pixels with y in the low 12 bits and x above it, so y is shifted by 2
                // and x by 12 + 2.
                out.push_back({pixels, rows, static_cast<int>((b & 0xFFF) >> 2), static_cast<int>((a & 0xFFF) >> 2),
                               static_cast<int>((b >> 14) & 0x3FF), static_cast<int>((a >> 14) & 0x3FF),
                               static_cast<std::int16_t>(st >> 16), static_cast<std::int16_t>(st),
                               static_cast<std::int16_t>(steps >> 16), static_cast<std::int16_t>(steps)});
            }
        }
        return out;
    }

    FrameList mFrame;
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    DisplayCommand* mMark = nullptr;
};

// A row of 64 16-bit texels is 128 bytes, so 4096 bytes hold 32 rows. The 40 rows split into 32
// and 8, the second strip starting 4096 bytes into the pixels.
TEST_F(ImageDrawing, StripsHoldAtMost4096BytesOfTexelsInAnEvenNumberOfRows) {
    const Record rgba16(64, 40, 0, 2);
    EXPECT_EQ(Image_Draw(100, 50, rgba16.Get(), 0, 0), 1);
    const std::uint64_t p = HostOf(rgba16.Pixels());
    EXPECT_EQ(Strips(), (std::vector<Strip>{{p, 32, 50, 82, 100, 164, 0, 0, 1024, 1024},
                                            {p + 32 * 64 * 2, 8, 82, 90, 100, 164, 0, 0, 1024, 1024}}));

    // Half the texels with the palette loaded first.
    const Record ci8(64, 40, 2, 1);
    // Moves the mark so that the next checks leave out the strips drawn before.
    Mark();
    EXPECT_EQ(Image_Draw(100, 50, ci8.Get(), 1, 0), 1);
    const std::vector<DisplayCommand> w = Written();
    ASSERT_GE(w.size(), 6u);
    // The palette lies behind the 2560 pixel bytes and 8 more. With it loaded, 2048 bytes are left
    // for texels, again 32 rows, now of 64 bytes.
    EXPECT_EQ(w[0], (DisplayCommand{0xFD100000u, HostOf(ci8.Pixels() + 64 * 40 + 8)}));
    EXPECT_EQ(w[2], (DisplayCommand{0xF5000100u, 0x07000000u}));
    EXPECT_EQ(w[4], (DisplayCommand{0xF0000000u, 0x073FC000u}));
    const std::uint64_t q = HostOf(ci8.Pixels());
    EXPECT_EQ(Strips(), (std::vector<Strip>{{q, 32, 50, 82, 68, 132, 0, 0, 1024, 1024},
                                            {q + 32 * 64, 8, 82, 90, 68, 132, 0, 0, 1024, 1024}}))
        << "centred: 32 pixels left of x";

    const Record i4(64, 40, 4, 0);
    Mark();
    Image_Draw(100, 50, i4.Get(), 2, 0);
    EXPECT_EQ(Strips(), (std::vector<Strip>{{HostOf(i4.Pixels()), 40, 50, 90, 36, 100, 0, 0, 1024, 1024}}))
        << "8,192 four-bit texels: one strip; right edge at x";
}

TEST_F(ImageDrawing, MirroredFlippedCroppedAndDoubledImages) {
    const Record r(64, 40, 0, 2);
    const std::uint64_t p = HostOf(r.Pixels());
    // Cropping takes 10 columns and 8 rows off: 64 - 10 = 54 and 40 - 8 = 32, which fits one
    // strip.
    Image_DrawCroppedEx(100, 50, 10, 8, r.Get(), 0, 0, 0);
    EXPECT_EQ(Strips(), (std::vector<Strip>{{p, 32, 50, 82, 100, 154, 0, 0, 1024, 1024}})) << "54 x 32 drawn";

    Mark();
    // Negative crops count as none, so the size stays 64 x 40. Mirroring starts s at texel 63 and
    // steps backwards. Flipping does the same for t inside a strip and also stacks the strips the
    // other way, so the first 32 rows land at 57..89 and the last 8 above them.
    Image_DrawCroppedEx(100, 50, -1, -5, r.Get(), 0, IMAGE_MIRROR | IMAGE_FLIP, 0);
    EXPECT_EQ(Strips(), (std::vector<Strip>{{p, 32, 57, 89, 100, 164, 63 * 32, 31 * 32, -1024, -1024},
                                            {p + 32 * 64 * 2, 8, 49, 57, 100, 164, 63 * 32, 7 * 32, -1024, -1024}}))
        << "flipped strips from the bottom up, each a row higher than the image";

    Mark();
    // Both strips are drawn twice, and the copy follows its original directly, so s[1] reuses the
    // texture of s[0].
    Image_DrawEx(100, 50, r.Get(), 0, IMAGE_WITH_MIRRORED_COPY, 0);
    const std::vector<Strip> s = Strips();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[1], (Strip{p, 32, 50, 82, 164, 228, 63 * 32, 0, -1024, 1024})) << "the copy right of it";
}

TEST_F(ImageDrawing, ImagesThatCannotBeDrawnWriteNothing) {
    // A row is 2048 * 2 = 4096 bytes, so one row fills the strip and the even number of rows
    // cannot be met.
    const Record wide(2048, 2, 0, 2);   // one row a strip
    const Record empty(0, 16, 0, 2);
    const Record badSize(16, 16, 0, 5);
    for (const ImageRecord* image : {wide.Get(), empty.Get(), badSize.Get(), static_cast<const ImageRecord*>(nullptr)}) {
        Mark();
        EXPECT_EQ(Image_Draw(10, 10, image, 0, 0), 0);
        EXPECT_TRUE(Written().empty());
    }
}

// The corner image is 8 x 6 and the frame 40 x 30 at (100, 50), so the corners end at x 108 and
// 132 and y 56 and 74. The bottom left piece is drawn as stored, the others by negative steps.
// Edges hold one coordinate still with step 0, which stretches the corner's inner column or top
// row.
TEST_F(ImageDrawing, AFrameMirrorsItsBottomLeftCornerIntoTheOthers) {
    const Record corner(8, 6, 0, 2);
    Image_DrawFrame(100, 50, 40, 30, corner.Get());
    const int s = 7 * 32, t = 5 * 32;
    EXPECT_EQ(Strips(), (std::vector<Strip>{
                            {HostOf(corner.Pixels()), 6, 50, 56, 100, 108, 0, t, 1024, -1024},
                            {HostOf(corner.Pixels()), 6, 50, 56, 108, 132, s, t, 0, -1024},
                            {HostOf(corner.Pixels()), 6, 50, 56, 132, 140, s, t, -1024, -1024},
                            {HostOf(corner.Pixels()), 6, 56, 74, 100, 108, 0, 0, 1024, 0},
                            {HostOf(corner.Pixels()), 6, 74, 80, 100, 108, 0, 0, 1024, 1024},
                            {HostOf(corner.Pixels()), 6, 74, 80, 108, 132, s, 0, 0, 1024},
                            {HostOf(corner.Pixels()), 6, 56, 74, 132, 140, s, 0, -1024, 0},
                            {HostOf(corner.Pixels()), 6, 74, 80, 132, 140, s, 0, -1024, 1024},
                        }));
    Mark();
    // 16 x 12 is exactly two corners each way, so the edges would have no length.
    Image_DrawFrame(100, 50, 16, 12, corner.Get());
    EXPECT_EQ(Strips().size(), 4u) << "no edges between corners that touch";
    Mark();
    Image_DrawFrame(100, 50, 40, 30, nullptr);
    EXPECT_TRUE(Written().empty());
}

} // namespace
