// Windows, frames and panels: the window frame and panel, the two-colour frames and gradient fills,
// border boxes, the picture frame, round panels, blobs, corner brackets and tabs.

#include "game/fragments/ui_library/UiLibrary.h"

#include "UiDrawWords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using namespace Game::UiLib;

// A piece of the loaded texture at whole-pixel places.
void Piece(std::int32_t s, std::int32_t t, std::int32_t x, std::int32_t y, std::int32_t width,
           std::int32_t height, float stepS, float stepT) {
    UiLib_DrawTexPiece(static_cast<float>(s), static_cast<float>(t), static_cast<float>(x),
                       static_cast<float>(y), static_cast<float>(width), static_cast<float>(height), stepS,
                       stepT);
}

// A corner piece one texel a pixel.
void Corner(std::int32_t s, std::int32_t t, std::int32_t x, std::int32_t y, std::int32_t size) {
    Piece(s, t, x, y, size, size, 1.0f, 1.0f);
}

std::uint8_t Darken(std::uint8_t channel, float factor) {
    return static_cast<std::uint8_t>(std::clamp(static_cast<float>(channel) * factor, 0.0f, 255.0f));
}

// A frame from one strip: square corners (top-left, top-right, bottom-left, bottom-right), then the
// left, top, right and bottom edges, each one line of the strip repeated between the corners.
struct StripFrame {
    std::int32_t corner;
    // The edges' thickness, and how far in from each corner they start.
    std::int32_t edge;
    std::int32_t corners[4][2];
    std::int32_t edges[4][2];
};

// Corners stacked down the strip; the edges from row 12, column 0 of rows 16..30, row 30 from s 1
// and column 0 of rows 49..63.
constexpr StripFrame kWindowFrame = {
    16, 15, {{0, 0}, {0, 16}, {0, 32}, {0, 48}}, {{0, 12}, {0, 16}, {1, 30}, {0, 49}}};
// Corners side by side; the edges repeat row 7 and column 0 of the corner that faces them.
constexpr StripFrame kColourFrame = {
    8, 8, {{0, 0}, {8, 0}, {16, 0}, {24, 0}}, {{0, 7}, {8, 0}, {8, 7}, {24, 0}}};
constexpr StripFrame kBorder = {3, 3, {{0, 0}, {3, 0}, {6, 0}, {9, 0}}, {{0, 2}, {3, 0}, {3, 2}, {9, 0}}};
// Corners stacked down the strip; the edges as the colour frame's.
constexpr StripFrame kPictureFrame = {
    8, 8, {{0, 0}, {0, 8}, {0, 16}, {0, 24}}, {{0, 7}, {0, 8}, {0, 15}, {0, 24}}};

void DrawStripFrame(const StripFrame& f, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    const std::int32_t k = f.corner;
    const std::int32_t e = f.edge;
    Corner(f.corners[0][0], f.corners[0][1], x, y, k);
    Corner(f.corners[1][0], f.corners[1][1], x + w - k, y, k);
    Corner(f.corners[2][0], f.corners[2][1], x, y + h - k, k);
    Corner(f.corners[3][0], f.corners[3][1], x + w - k, y + h - k, k);
    Piece(f.edges[0][0], f.edges[0][1], x, y + e, e, h - 2 * e, 1.0f, 0.0f);
    Piece(f.edges[1][0], f.edges[1][1], x + e, y, w - 2 * e, e, 0.0f, 1.0f);
    Piece(f.edges[2][0], f.edges[2][1], x + w - e, y + e, e, h - 2 * e, 1.0f, 0.0f);
    Piece(f.edges[3][0], f.edges[3][1], x + e, y + h - e, w - 2 * e, e, 0.0f, 1.0f);
}

// The quarter loaded so that texels past its size read it mirrored (masks of 2^mask texels).
void LoadMirroredQuarter(const ImageRecord* quarter, std::int32_t mask) {
    if (quarter != nullptr) {
        Gfx_LoadTexture(Image_GetPixels(quarter), quarter->format, quarter->bitSize, quarter->width,
                        quarter->height, 0, 0, TEX_MIRROR, TEX_MIRROR, mask, mask, 0, 0);
    }
}

// Translucent, texture x primitive in the four bytes.
void TintTranslucent(const uint8_t* rgba) {
    PutMode(kModeTranslucent);
    PutCombine(kTextureTimesPrim);
    PutPrim(rgba[0], rgba[1], rgba[2], rgba[3]);
}

using LoadedDraw = void (*)(int32_t, int32_t, int32_t, int32_t, const uint8_t*);

// A draw of a loaded texture with its load, opened and closed.
void DrawWithLoad(const ImageRecord* image, void (*load)(), LoadedDraw draw, std::int32_t x, std::int32_t y,
                  std::int32_t width, std::int32_t height, const uint8_t* rgba) {
    if (image == nullptr || rgba == nullptr) {
        return;
    }
    Open();
    load();
    draw(x, y, width, height, rgba);
    Close();
}

} // namespace

extern "C" {

void UiLib_DrawWindowFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
    const ImageRecord* strip = gUiLibImages.windowFrame;
    if (width < 16 || height < 16 || strip == nullptr) {
        return;
    }
    Open();
    PutMode(kModeAlphaImage);
    LoadImage(strip);
    DrawStripFrame(kWindowFrame, x, y, width, height);
    Close();
}

void UiLib_DrawWindowPanel(int32_t x, int32_t y, int32_t width, int32_t height, const UiColor* colour,
                           float t) {
    if (width < 0 || height < 0 || colour == nullptr) {
        return;
    }
    const float open = 1.0f - t;
    const float factor = open * open * open;
    Open();
    BeginFill(1.0f);
    FillColor(Darken(colour->r, factor), Darken(colour->g, factor), Darken(colour->b, factor), 1.0f);
    FillRect(x, y, width, height);
    Close();
}

void UiLib_DrawWindow(int32_t x, int32_t y, int32_t width, int32_t height, float t) {
    UiLib_DrawWindowFrame(x, y, width, height);
    UiLib_DrawWindowPanel(x + 8, y + 8, width - 19, height - 19, &gUiLibPanelColor, t);
}

void UiLib_DrawColorFrame(int32_t x, int32_t y, int32_t width, int32_t height, const UiColor* high,
                          const UiColor* low) {
    const ImageRecord* strip = gUiLibImages.colorFrame;
    if (width < 16 || height < 16 || strip == nullptr || high == nullptr || low == nullptr) {
        return;
    }
    Open();
    PutMode(kModeAlphaImage);
    PutCombine(kTwoColourRamp);
    PutEnv(*high, 255);
    PutPrim(*low, 255);
    LoadImage(strip);
    DrawStripFrame(kColourFrame, x, y, width, height);
    Close();
}

void UiLib_DrawGradientFill(int32_t vertical, int32_t x, int32_t y, int32_t width, int32_t height,
                            const UiColor* high, const UiColor* low) {
    if (width < 1 || height < 1 || gUiLibImages.gradientRamp == nullptr || high == nullptr ||
        low == nullptr) {
        return;
    }
    Open();
    DrawGradientPiece(vertical, x, y, width, height, *high, *low);
    Close();
}

void UiLib_DrawColorBox(int32_t x, int32_t y, int32_t width, int32_t height, const UiColor* high,
                        const UiColor* low) {
    UiLib_DrawColorFrame(x, y, width, height, high, low);
    UiLib_DrawGradientFill(0, x + 5, y + 5, width - 13, height - 13, high, low);
}

void UiLib_DrawDefaultColorBox(int32_t x, int32_t y, int32_t width, int32_t height) {
    UiLib_DrawColorBox(x, y, width, height, &gUiLibFrameColors[0], &gUiLibFrameColors[1]);
}

void UiLib_DrawBorderBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t vertical) {
    const ImageRecord* strip = gUiLibImages.border;
    if (height < 4 || strip == nullptr) {
        return;
    }
    Open();
    PutMode(kModeAlphaImage);
    LoadImage(strip);
    DrawStripFrame(kBorder, x, y, width, height);
    Close();
    UiLib_DrawGradientFill(vertical, x + 3, y + 3, width - 6, height - 6, &gUiLibFrameColors[0],
                           &gUiLibFrameColors[1]);
}

void UiLib_DrawBorderBoxVertical(int32_t x, int32_t y, int32_t width, int32_t height) {
    UiLib_DrawBorderBox(x, y, width, height, 1);
}

void UiLib_DrawBorderBoxHorizontal(int32_t x, int32_t y, int32_t width, int32_t height) {
    UiLib_DrawBorderBox(x, y, width, height, 0);
}

void UiLib_DrawPictureFrame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t noScissor,
                            const UiColor* colour) {
    const ImageRecord* strip = gUiLibImages.pictureFrame;
    if (width < 16 || height < 16 || strip == nullptr || colour == nullptr) {
        return;
    }
    if (noScissor == 0) {
        UiLib_SetScissorToRect(x, y, width - 4, height - 4, 1);
    }
    Open();
    PutMode(kModeTranslucent);
    PutEnv(*colour, 255);
    LoadImage(strip);
    DrawStripFrame(kPictureFrame, x, y, width, height);
    if (const ImageRecord* fill = gUiLibImages.pictureFill) {
        // The whole picture maps onto the inside 6 in; only 10 smaller of it is drawn.
        LoadImage(fill);
        Piece(0, 0, x + 3, y + 3, width - 10, height - 10,
              static_cast<float>(Image_GetWidth(fill)) / static_cast<float>(width - 6),
              static_cast<float>(Image_GetHeight(fill)) / static_cast<float>(height - 6));
    }
    Close();
    if (noScissor == 0) {
        UiLib_ResetScissor();
    }
}

void UiLib_LoadRoundTexture(void) {
    LoadMirroredQuarter(gUiLibImages.roundCorner, 4);
}

void UiLib_DrawRoundPanel(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rgba) {
    if (rgba == nullptr) {
        return;
    }
    constexpr std::int32_t k = 16;
    TintTranslucent(rgba);
    // Texels 16..31 read the quarter mirrored, so one quarter makes all four corners; the edges
    // repeat its last line and the centre its last texel.
    Corner(0, 0, x, y, k);
    Corner(k, 0, x + width - k, y, k);
    Corner(0, k, x, y + height - k, k);
    Corner(k, k, x + width - k, y + height - k, k);
    Piece(k - 1, 0, x + k, y, width - 2 * k, k, 0.0f, 1.0f);
    Piece(k - 1, k, x + k, y + height - k, width - 2 * k, k, 0.0f, 1.0f);
    Piece(0, k - 1, x, y + k, k, height - 2 * k, 1.0f, 0.0f);
    Piece(k, k - 1, x + width - k, y + k, k, height - 2 * k, 1.0f, 0.0f);
    Piece(k - 1, k - 1, x + k, y + k, width - 2 * k, height - 2 * k, 0.0f, 0.0f);
}

void UiLib_DrawRoundPanelLoaded(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rgba) {
    DrawWithLoad(gUiLibImages.roundCorner, UiLib_LoadRoundTexture, UiLib_DrawRoundPanel, x, y, width, height,
                 rgba);
}

void UiLib_LoadBlobTexture(void) {
    LoadMirroredQuarter(gUiLibImages.blobQuarter, 5);
}

void UiLib_DrawBlob(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rgba) {
    if (rgba == nullptr || width <= 0 || height <= 0) {
        return;
    }
    TintTranslucent(rgba);
    Piece(0, 0, x, y, width, height, 64.0f / static_cast<float>(width), 64.0f / static_cast<float>(height));
}

void UiLib_DrawBlobLoaded(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rgba) {
    DrawWithLoad(gUiLibImages.blobQuarter, UiLib_LoadBlobTexture, UiLib_DrawBlob, x, y, width, height, rgba);
}

void UiLib_DrawCornerBracket(int32_t x, int32_t y, int32_t width, int32_t height, const UiColor* colour) {
    const ImageRecord* strip = gUiLibImages.bracket;
    if (strip == nullptr || colour == nullptr) {
        return;
    }
    Open();
    PutMode(kModeAlphaImage);
    PutCombine(kTextureTimesPrim);
    PutPrim(*colour, 255);
    LoadImage(strip);
    Corner(0, 0, x, y, 16);
    Corner(0, 16, x + width - 16, y, 16);
    Corner(0, 32, x, y + height - 16, 16);
    Piece(0, 32, x, y + 16, 16, height - 32, 1.0f, 0.0f);
    Piece(0, 16, x + 16, y, width - 32, 16, 0.0f, 1.0f);
    Close();
}

void UiLib_DrawTab(int32_t x, int32_t y, int32_t index, const UiColor* colour, float alpha) {
    if (index > 4 || colour == nullptr) {
        return;
    }
    DrawTintedImage(gUiLibImages.tabs[index < 0 ? 4 : index], x, y, colour->r, colour->g, colour->b, alpha);
}

} // extern "C"
