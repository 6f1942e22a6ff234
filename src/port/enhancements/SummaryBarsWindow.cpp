// The summary bars window: both sides' cards in the side margins beside the game picture, drawn
// from the latest snapshot the battle publishes, with the card models' two frame buffers.
//
// Index: the renderer | glyphs of the game font | box text | one row | the window

#include "port/enhancements/OverlayWindows.h"

#include "game/save/CreatureTables.h"
#include "kit/window/gui/GuiWindow.h"
#include "orro/Orro3dWindow.h"
#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/Interpreter.h"
#include "port/Resolution.h"
#include "port/engine/EngineStartup.h"
#include "port/engine/GameFrameBuffer.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/enhancements/Exchange.h"
#include "port/enhancements/OverlayCanvas.h"
#include "port/enhancements/SummaryBars.h"
#include "port/language/PortText.h"
#include "port/launcher/Launcher.h"
#include "port/runtime/BlockExpander.h"
#include "port/runtime/RomImage.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace Port::Enhancements {

namespace {

// --- The renderer ---------------------------------------------------------------------------------

bool sTestRenderer = false;
// While the test renderer is on, a null here stands for a program without a renderer: RenderingApi
// hands it on and does not fall back to the window.
Orro::GfxRenderingAPI* sTestApi = nullptr;
FrameBufferMaker sTestMaker = nullptr;
// The GUI textures of the two frame buffers; main thread only.
ImTextureID sFrameTextures[2] = {};

// Null while there is no window or its interpreter is gone; the callers then do nothing and can
// try again in a later frame. The shared pointers are released on return, so the result keeps
// nothing alive.
Orro::GfxRenderingAPI* RenderingApi() {
    if (sTestRenderer) {
        return sTestApi;
    }
    const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow();
    if (window == nullptr) {
        return nullptr;
    }
    const std::shared_ptr<Orro::Interpreter> interpreter = window->GetInterpreterWeak().lock();
    return interpreter != nullptr ? interpreter->GetRenderingApi() : nullptr;
}

// 960 x 160 is a row of six square cells of 160, one for each card. DrawRow cuts its pictures out
// by sixths of the width, so the two have to change together.
std::int32_t MakeFrameBuffer() {
    if (sTestRenderer) {
        return sTestMaker != nullptr ? sTestMaker() : -1;
    }
    return Port_CreateGameFrameBuffer(960, 160, 960, 160, false, false);
}

// Runs on each Draw while the bars are switched on. An id below 1 means the side has no buffer
// yet; a failed creation stores nothing, so it is tried again the next time.
void EnsureFrameBuffers() {
    Orro::GfxRenderingAPI* api = RenderingApi();
    if (api == nullptr) {
        return;
    }
    for (int side = 0; side < 2; ++side) {
        if (Enh_GetSummaryBarsTarget(side) < 1) {
            const std::int32_t id = MakeFrameBuffer();
            if (id > 0) {
                SetSummaryBarsTarget(side, id);
            }
        }
        // Read back from the exchange, so that a buffer made just now and one made in an earlier
        // frame take the same path to their texture.
        const std::int32_t id = Enh_GetSummaryBarsTarget(side);
        if (id > 0) {
            sFrameTextures[side] = static_cast<ImTextureID>(api->GetFramebufferTextureId(id));
        }
    }
}

// --- Glyphs of the game font ----------------------------------------------------------------------

// The font block of the one release the program accepts.
constexpr std::uint64_t kFontTable = 0x437670;
// These constants are positions in the ROM image. The number stored at kArchiveOffset is itself
// relative to kArchiveBase.
constexpr std::uint64_t kFontFirstGlyph = 0x437678;
constexpr std::uint64_t kArchiveCount = 0x43775C;
constexpr std::uint64_t kArchiveOffset = 0x4377A0;
constexpr std::uint64_t kArchiveSize = 0x4377A4;
constexpr std::uint64_t kArchiveBase = 0x437750;
// The image must be larger than this, which puts the fixed fields above inside it: the furthest,
// at kArchiveSize, ends at 0x4377A7.
constexpr std::uint64_t kMinimumImage = 0x4377AF;
constexpr int kGlyphSide = 24;

// A map keeps its entries in place while others are added, so SummaryBars_GetGlyph can hand out
// pointers into it. They last until ResetOverlayWindowsForTests clears the map.
std::map<std::uint8_t, GlyphEntry> sGlyphs;

// Assembled byte by byte, so that neither the alignment of the position nor the byte order of the
// host matters.
std::uint32_t ReadBe32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}

// The glyph's 24 x 24 intensity-alpha bytes, or empty when the image does not hold them. Every
// offset read from the image is checked against it (and the expanded data) before use.
std::vector<std::uint8_t> GlyphBytes(std::uint8_t code) {
    const std::uint8_t* rom = Port_RomDataOrNull();
    const std::uint64_t size = Port_RomImageSize();
    // The size test comes before the first read of the table. Codes up to 143 are refused here, so
    // the subtraction of 144 below cannot take the index under `first`.
    if (rom == nullptr || size <= kMinimumImage || rom[kFontTable] == 0 || code <= 143) {
        return {};
    }
    const std::uint64_t first = ReadBe32(rom + kFontFirstGlyph);
    // An index of at most 223 keeps the later lookup rom[kFontTable + index] below 0x437750, where
    // the archive begins. For code 169 the index is first + 25.
    if (first == 0 || first + code - 144 > 223 || ReadBe32(rom + kArchiveCount) <= 4) {
        return {};
    }
    const std::uint64_t index = first + code - 144;
    const std::uint64_t archiveSize = ReadBe32(rom + kArchiveSize);
    const std::uint64_t offset = ReadBe32(rom + kArchiveOffset);
    // The fields are 32 bits wide and the sums 64, so a huge number in the image cannot wrap round
    // and pass the test.
    if (archiveSize <= 39 || offset + archiveSize + kArchiveBase > size) {
        return {};
    }
    const std::uint64_t archive = kArchiveBase + offset;
    // Twelve bytes cover the tag and the block's offset, which is read from just behind it.
    if (archive + 12 > size || std::memcmp(rom + archive, "PERS-SZP", 8) != 0) {
        return {};
    }
    const std::uint64_t block = archive + ReadBe32(rom + archive + 8);
    if (block + 16 > size || std::memcmp(rom + block, "Yay0", 4) != 0) {
        return {};
    }
    // A header claiming more than the whole image is not the font; nothing is allocated for it.
    const std::uint64_t expandedSize = Port::ExpandedBlockSize(rom + block);
    if (expandedSize == 0 || expandedSize > size) {
        return {};
    }
    std::vector<std::uint8_t> expanded(expandedSize);
    const std::uint64_t written = Port::ExpandBlock(rom + block, expanded.data(), expanded.size(), size - block);
    // The cells start at a big-endian 16-bit position in the expanded data, and the character's
    // table byte says which cell of 24 * 24 = 576 bytes to take. A start of 288 and cell 3 would
    // give 288 + 1728 = 2016.
    const std::uint64_t start = static_cast<std::uint64_t>(rom[kFontTable + 2]) * 256 + rom[kFontTable + 3] +
                                static_cast<std::uint64_t>(rom[kFontTable + index]) * 576;
    // Measured against the bytes really expanded, not the size the header claims, so a block that
    // ends early yields no glyph instead of blank pixels.
    if (start + kGlyphSide * kGlyphSide > written) {
        return {};
    }
    return {expanded.begin() + static_cast<std::ptrdiff_t>(start),
            expanded.begin() + static_cast<std::ptrdiff_t>(start + kGlyphSide * kGlyphSide)};
}

// --- One row --------------------------------------------------------------------------------------

constexpr ImU32 kHpColours[3] = {0xFF60D848, 0xFF30D0F8, 0xFF3848F0};

// FLT_MAX and 0 turn off the width limit and the wrapping, so this is the width on a single line.
float TextWidth(ImFont* font, float size, const char* text) {
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text).x;
}

// The horizontal space of one side's cards in screen coordinates: side 0 lies left of the game
// picture, side 1 right of it.
struct Column {
    int side;
    float left;
    float right;
    float width;
};

struct RowMetrics {
    float top;
    float height;
};

// Lays out one card: the picture at the outer edge and seven text lines beside it, with side 1 the
// mirror image of side 0. The sizes follow from the row's height and the column's width, so the
// card scales with the window. `i` must be a valid card of the side.
void DrawRow(ImDrawList* list, ImFont* font, const SummaryBarsSnapshot& snapshot, const Column& column, int i,
             const RowMetrics& row) {
    const int side = column.side;
    const TrackedCard& card = snapshot.sides[side].cards[i];
    const std::int32_t state = TrackedCard_DisplayState(&card);
    // Just the top byte. Colours written below with six digits are joined with it, so states 1 and
    // 3 dim the texts and the empty part of the HP bar. The background, the picture, the bar's
    // fill and the status dot keep their own alpha.
    const ImU32 alpha = (state == 1 || state == 3 ? 0x96u : 0xFFu) << 24;
    const float rowH = row.height;
    const float rowTop = row.top;
    const float rowBottom = rowTop + rowH;
    const float border = std::max(0.06f * rowH, 2.0f);

    const ImVec2 rowMin(column.left, rowTop);
    const ImVec2 rowMax(column.right, rowBottom);
    if ((card.flags & TRACKED_ACTIVE) != 0) {
        list->AddRectFilled(rowMin, rowMax, 0xF0583428, 0.12f * rowH);
        list->AddRect(rowMin, rowMax, 0xFF30D8F8, 0.12f * rowH, 0, std::max(0.025f * rowH, 1.0f));
    } else {
        list->AddRectFilled(rowMin, rowMax, 0xE8281814, 0.12f * rowH);
    }

    // The picture: the card's model cell, or its species number.
    const float pic = std::min(0.34f * column.width, rowH - 2.0f * border);
    const float picX = side == 0 ? column.left + border : column.right - border - pic;
    const float picY = rowTop + (rowH - pic) / 2.0f;
    const ImVec2 picMin(picX, picY);
    const ImVec2 picMax(picX + pic, picY + pic);
    list->AddRectFilled(picMin, picMax, 0xFF603C30, 0.18f * pic);
    // Both are needed: the battle's word that the model is ready, and a texture handle, which
    // stays empty until EnsureFrameBuffers has a buffer.
    if (snapshot.modelReady[side][i] != 0 && sFrameTextures[side] != ImTextureID{}) {
        // Card i owns sixth i of the buffer, so card 2 spans 2/6 to 3/6. Side 1 passes the two
        // edges swapped, which mirrors the model.
        const float u0 = static_cast<float>(i) / 6.0f;
        const float u1 = static_cast<float>(i + 1) / 6.0f;
        list->AddImageRounded(ImTextureRef(sFrameTextures[side]), picMin, picMax,
                              ImVec2(side == 0 ? u0 : u1, 0.0f), ImVec2(side == 0 ? u1 : u0, 1.0f), 0xFFFFFFFF,
                              0.18f * pic);
    } else {
        char number[8];
        std::snprintf(number, sizeof number, "%u", snapshot.shownSpecies[side][i]);
        const float size = 0.32f * pic;
        const float width = TextWidth(font, size, number);
        list->AddText(font, size, ImVec2(picX + (pic - width) / 2.0f, picY + (pic - size) / 2.0f), 0xB0FFFFFF,
                      number);
    }
    if ((card.flags & TRACKED_SHIELDED) != 0) {
        list->AddRect(picMin, picMax, 0xC0FFFFFF, 0.18f * pic, 0, std::max(0.05f * pic, 1.0f));
    }

    const float textLeft = side == 0 ? picX + pic + border : column.left + border;
    const float textRight = side == 0 ? column.right - border : picX - border;
    const float tw = textRight - textLeft;
    // The height inside the borders is shared by seven lines: the name, the HP, four moves, and
    // the Speed with the item.
    const float lh = (rowH - 2.0f * border) / 7.0f;
    const float fs = 0.86f * lh;
    const auto lineTop = [&](int k) { return rowTop + border + static_cast<float>(k) * lh; };

    // Line 0: name, gender sign and level.
    char level[8];
    std::snprintf(level, sizeof level, "L%u", card.level);
    const float levelWidth = TextWidth(font, 0.8f * fs, level);
    list->AddText(font, 0.8f * fs, ImVec2(textRight - levelWidth, lineTop(0) + 0.15f * fs), alpha | 0xD0D0D0, level);
    const std::uint8_t gender = snapshot.gender[side][i];
    // Without a glyph the sign is left out and the name gets its room.
    const GlyphEntry* glyph = gender == 0 ? nullptr : SummaryBars_GetGlyph(gender == 1 ? 169 : 190);
    const float glyphHeight = 1.1f * fs;
    const float glyphWidth = glyph != nullptr ? glyph->aspect * glyphHeight : 0.0f;
    float nameLimit = tw - levelWidth - border;
    if (glyph != nullptr) {
        nameLimit -= 0.2f * fs + glyphWidth;
    }
    const char* name = snapshot.names[side][i];
    Enh_DrawFittedText(list, font, name, alpha | 0xFFFFFF, textLeft, lineTop(0), fs, nameLimit);
    if (glyph != nullptr) {
        // The sign follows the name directly. A name wider than its limit counts as the limit,
        // because it is fitted into that width.
        const float gx = textLeft + std::min(TextWidth(font, fs, name), nameLimit) + 0.2f * fs;
        const float gy = lineTop(0) + 0.42f * fs - glyphHeight / 2.0f;
        list->AddImage(ImTextureRef(glyph->texture), ImVec2(gx, gy), ImVec2(gx + glyphWidth, gy + glyphHeight),
                       ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f), alpha | 0xFFFFFF);
    }

    // Line 1: the HP bar, its numbers on the viewer's side, the status dot.
    const float bh = 0.42f * lh;
    const float barTop = lineTop(1) + (lh - bh) / 2.0f;
    // Keeps 2.2 bar heights free for the status dot, whose centre lies 0.9 past the bar's end and
    // whose radius is 0.6, so that it reaches 1.5.
    float barLength = tw - 2.2f * bh;
    if (side == snapshot.viewer) {
        char hp[16];
        std::snprintf(hp, sizeof hp, "%u/%u", card.hp, card.maxHp);
        const float hpSize = 0.75f * fs;
        const float hpWidth = TextWidth(font, hpSize, hp);
        // Long HP numbers cannot squeeze the bar below three tenths of the text width.
        barLength = std::max(tw - hpWidth - 2.2f * bh, 0.3f * tw);
        // The limit is the measured width plus one, so that rounding does not make the numbers
        // count as too wide.
        Enh_DrawFittedText(list, font, hp, alpha | 0xFFFFFF, textRight - hpWidth, lineTop(1) + (lh - hpSize) / 2.0f,
                           hpSize, hpWidth + 1.0f);
    }
    list->AddRectFilled(ImVec2(textLeft, barTop), ImVec2(textLeft + barLength, barTop + bh), alpha | 0x303030,
                        0.5f * bh);
    // Counted in 480ths of the bar and scaled to its length afterwards: 50 of 200 HP gives 120, a
    // quarter. A mon with HP left gets at least one step.
    const std::int32_t fill = SummaryBars_BarWidth(card.hp, card.maxHp, 480);
    if (fill > 0) {
        // The clamp keeps the class inside the three-entry colour table.
        const std::int32_t colourClass = std::clamp(Mon_GetHpBarColour(card.hp, card.maxHp), 0, 2);
        list->AddRectFilled(ImVec2(textLeft, barTop),
                            ImVec2(textLeft + barLength * static_cast<float>(fill) / 480.0f, barTop + bh),
                            kHpColours[colourClass], 0.5f * bh);
    }
    if (card.status != 0) {
        list->AddCircleFilled(ImVec2(textLeft + barLength + 0.9f * bh, barTop + bh / 2.0f), 0.6f * bh,
                              SummaryBars_StatusColour(card.status));
    }

    // Lines 2 to 5: the moves.
    for (int j = 0; j < 4; ++j) {
        // A seen move shows its name in its type's colour. An unseen one shows a dash, and on the
        // side that is not the viewer's an empty slot does too, so the dash does not tell whether
        // a move is there. The viewer's own empty slots stay blank.
        if (TrackedCard_IsMoveSeen(&card, j) != 0) {
            SummaryBars_DrawBoxText(list, font, snapshot.moveNames[side][i][j],
                                    alpha | SummaryBars_TypeColour(snapshot.moveTypes[side][i][j]), textLeft,
                                    lineTop(2 + j), lh, tw);
        } else if (card.moves[j] != 0 || side != snapshot.viewer) {
            SummaryBars_DrawBoxText(list, font, "-", 0x70FFFFFF, textLeft, lineTop(2 + j), lh, tw);
        }
    }

    // Line 6: the Speed and the held item.
    const std::uint32_t range = snapshot.shownSpeed[side][i];
    // The low bound is in the lower half: 0x0078006E is shown as 110-120. Equal bounds mean an
    // exact Speed and print one number.
    const unsigned low = range & 0xFFFF;
    const unsigned high = range >> 16;
    char speed[64];
    const char* label = PortText_Get("PORT_SUMMARY_SPEED", nullptr);
    if (low == high) {
        std::snprintf(speed, sizeof speed, "%s %u", label, low);
    } else {
        std::snprintf(speed, sizeof speed, "%s %u-%u", label, low, high);
    }
    const float s = 0.85f * fs;
    Enh_DrawFittedText(list, font, speed, alpha | 0xFFD890, textLeft, lineTop(6), s, tw);
    const char* item = snapshot.itemNames[side][i];
    if (item[0] != '\0') {
        const float speedWidth = TextWidth(font, s, speed);
        const float available = tw - (speedWidth + 0.6f * s);
        const float itemWidth = TextWidth(font, s, item);
        // At 1 or more the item fits as it is. Down to 0.8 its font is shrunk: 90 free for a width
        // of 100 gives 0.9. Below that it goes into a box at 0.8 of the size, which can narrow or
        // scroll it.
        const float ratio = itemWidth > 0.0f ? available / itemWidth : 1.0f;
        const ImU32 colour = alpha | 0x78D8F8;
        if (ratio >= 1.0f) {
            list->AddText(font, s, ImVec2(textRight - itemWidth, lineTop(6)), colour, item);
        } else if (ratio >= 0.8f) {
            // The smaller text starts lower by 0.8 of the size it lost, so that it stands on about
            // the same baseline as the Speed.
            list->AddText(font, s * ratio,
                          ImVec2(textRight - itemWidth * ratio, lineTop(6) + 0.8f * (s - s * ratio)), colour, item);
        } else if (available > 0.0f) {
            // SummaryBars_DrawBoxText takes 0.86 of the box height as its font size, so this
            // height yields a font of 0.8 * s. It also centres the text in the box; the half of
            // the spare height subtracted from y below cancels that.
            const float boxHeight = 0.8f * s / 0.86f;
            SummaryBars_DrawBoxText(list, font, item, colour, textLeft + speedWidth + 0.6f * s,
                                    lineTop(6) + 0.8f * (s - 0.8f * s) - (boxHeight - 0.8f * s) / 2.0f, boxHeight,
                                    available);
        }
    }
}

// --- The window -----------------------------------------------------------------------------------

// Main thread only; kept off its stack.
SummaryBarsSnapshot sShown;

// Draws both columns into one window that covers the whole viewport. Once Begin has been called
// there must be no early return, because ImGui needs the matching End, and the clip rectangle has
// to be popped before it.
void DrawBars(const SummaryBarsSnapshot& snapshot) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float x0 = viewport->Pos.x;
    const float y0 = viewport->Pos.y;
    const float w = viewport->Size.x;
    const float h = viewport->Size.y;
    // Written as a negated comparison so that a NaN size returns as well.
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    // The margin is what the game picture leaves on each side. At 1920 x 1080 a 4:3 picture is
    // 1440 wide and leaves 240, more than the 194.4 required below; a 16:9 picture leaves 0, and
    // nothing is drawn. Order selection counts as 4:3 even with the wide setting on.
    const float aspect = Port_IsWideAspect() == 1 && snapshot.orderSelect == 0 ? 16.0f / 9.0f : 4.0f / 3.0f;
    const float margin = (w - std::min(aspect * h, w)) / 2.0f;
    if (0.18f * h > margin) {
        return;
    }

    // The window lies over the whole screen, so it takes no mouse or navigation input; otherwise
    // it would catch what is meant for the windows beneath it.
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
        ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMouseInputs | ImGuiWindowFlags_NoFocusOnAppearing |
        ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNavInputs | ImGuiWindowFlags_NoNavFocus;
    ImGui::SetNextWindowPos(ImVec2(x0, y0));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##summarybars", nullptr, kFlags);
    // Begin has read both values by now; popping them here keeps them away from windows opened
    // later.
    ImGui::PopStyleVar(2);
    // Over the game picture, under every other window.
    ImGui::BringWindowToDisplayBack(ImGui::GetCurrentWindow());
    float top = y0;
    if (ImGuiWindow* game = ImGui::FindWindowByName("Main Game"); game != nullptr) {
        if (game->RootWindow != nullptr) {
            game = game->RootWindow;
        }
        // Sent to the back after the bars' window, so the game ends up behind the bars. The other
        // order would hide them under the picture.
        ImGui::BringWindowToDisplayBack(game);
        // A menu bar only moves the clip edge down. The rows keep their places, and what would lie
        // over the menu is cut off.
        if ((game->Flags & ImGuiWindowFlags_MenuBar) != 0) {
            top = std::max(top, game->MenuBarRect().Max.y);
        }
    }
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->PushClipRect(ImVec2(x0, top), ImVec2(x0 + w, y0 + h));

    const float pad = 0.012f * h;
    const float gap = 0.008f * h;
    // For 1920 x 1080 and a margin of 240 the limits are 367.2 and 240 - 25.92, so the column is
    // 214.08 wide. The row height is (1080 - 25.92 - 43.2) / 6 = 168.48.
    const float colW = std::min(0.34f * h, margin - 2.0f * pad);
    const float rowH = (h - 2.0f * pad - 5.0f * gap) / 6.0f;
    // Asks for a font near the size of the Speed line, which is 0.86 * 0.85 of a line's height;
    // the row's border is left out of the estimate.
    ImFont* font = Port::Launcher::FontForScale(rowH / 7.0f * 0.86f * 0.85f);
    if (font == nullptr) {
        font = ImGui::GetFont();
    }
    for (int side = 0; side < 2; ++side) {
        const int count = std::min<int>(snapshot.sides[side].cardCount, 6);
        // Each column is centred in its margin, side 1 measured from the right edge of the
        // viewport.
        const float colX = side == 0 ? x0 + (margin - colW) / 2.0f : x0 + w - margin + (margin - colW) / 2.0f;
        const Column column{side, colX, colX + colW, colW};
        for (int i = 0; i < count; ++i) {
            DrawRow(list, font, snapshot, column, i, RowMetrics{y0 + pad + static_cast<float>(i) * (rowH + gap), rowH});
        }
    }
    list->PopClipRect();
    ImGui::End();
}

// Replaces the whole of Draw, since DrawBars opens its own ImGui window; the element hooks are
// therefore empty.
class SummaryBarsWindow : public Kit::GuiWindow {
  public:
    SummaryBarsWindow() : GuiWindow("gEnhancements.SummaryBarsOverlay", "Summary bars") {}

    // The buffers are made before the snapshot is asked for, so that the side rendering the models
    // has its targets even when there is nothing to draw yet. Without a snapshot the frame passes
    // without bars.
    void Draw() override {
        if (Enh_GetSummaryBars() == 0) {
            return;
        }
        EnsureFrameBuffers();
        if (Enh_ReadSummaryBars(&sShown)) {
            DrawBars(sShown);
        }
    }
    void DrawElement() override {}
    void UpdateElement() override {}
};

} // namespace

// Returns the glyph's texture and proportions, built on the first request and cached, or null when
// there is none. It needs a live renderer and uploads a texture, so it belongs on the main thread
// with the drawing.
const GlyphEntry* SummaryBars_GetGlyph(std::uint8_t code) {
    GlyphEntry& entry = sGlyphs[code];
    if (entry.tried != 0) {
        return entry.texture != ImTextureID{} ? &entry : nullptr;
    }
    Orro::GfxRenderingAPI* api = RenderingApi();
    if (api == nullptr) {
        return nullptr;
    }
    // Set only once a renderer exists, so a request made too early is repeated later. From here on
    // a failure is remembered, and the image is not expanded again in each frame.
    entry.tried = 1;
    const std::vector<std::uint8_t> bytes = GlyphBytes(code);
    if (bytes.empty()) {
        return nullptr;
    }
    // Finds the outermost columns with a visible pixel, the low four bits being the alpha.
    // Cropping to them lets the sign sit close to the name; the height stays 24. A glyph without a
    // visible pixel counts as missing.
    int first = kGlyphSide;
    int last = -1;
    for (int y = 0; y < kGlyphSide; ++y) {
        for (int x = 0; x < kGlyphSide; ++x) {
            if ((bytes[static_cast<std::size_t>(y * kGlyphSide + x)] & 0x0F) != 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    if (last < 0) {
        return nullptr;
    }
    const int width = last - first + 1;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * kGlyphSide * 4));
    for (int y = 0; y < kGlyphSide; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t texel = bytes[static_cast<std::size_t>(y * kGlyphSide + first + x)];
            std::uint8_t* out = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
            // Multiplying by 17 stretches four bits to eight: 15 becomes 255 and 8 becomes 136.
            // The upper half of the byte is the grey value, the lower half the alpha.
            out[0] = out[1] = out[2] = static_cast<std::uint8_t>((texel >> 4) * 17);
            out[3] = static_cast<std::uint8_t>((texel & 0x0F) * 17);
        }
    }
    const std::uint32_t texture = api->NewTexture();
    // The upload names no texture and goes to the selected one, so the selection has to come
    // first.
    api->SelectTexture(0, texture);
    api->SetSamplerParameters(0, true, 0, 0);
    api->UploadTexture(rgba.data(), width, kGlyphSide);
    entry.texture = static_cast<ImTextureID>(api->GetGuiTextureHandle(texture));
    // Width over height, at most 1. DrawRow multiplies it by the height it wants.
    entry.aspect = static_cast<float>(width) / kGlyphSide;
    return entry.texture != ImTextureID{} ? &entry : nullptr;
}

std::shared_ptr<Kit::GuiWindow> CreateSummaryBarsWindow() {
    return std::make_shared<SummaryBarsWindow>();
}

// Stays in force until ResetOverlayWindowsForTests. A null `api` plays a missing renderer, and a
// null maker a frame buffer that cannot be created.
void SetSummaryBarsRendererForTests(Orro::GfxRenderingAPI* api, FrameBufferMaker makeFrameBuffer) {
    sTestRenderer = true;
    sTestApi = api;
    sTestMaker = makeFrameBuffer;
}

// The cached glyphs and frame textures belong to the renderer they came from, so they are dropped
// along with it. Pointers from SummaryBars_GetGlyph are invalid afterwards.
void ResetOverlayWindowsForTests() {
    sGlyphs.clear();
    sTestRenderer = false;
    sTestApi = nullptr;
    sTestMaker = nullptr;
    sFrameTextures[0] = sFrameTextures[1] = ImTextureID{};
    SetSummaryBarsTarget(0, 0);
    SetSummaryBarsTarget(1, 0);
    ForgetWindowsCreatedForTests();
}

} // namespace Port::Enhancements

// --- Box text -------------------------------------------------------------------------------------

extern "C" void SummaryBars_DrawBoxText(ImDrawList* drawList, ImFont* font, const char* text, ImU32 colour, float x,
                                        float y, float boxHeight, float boxWidth) {
    if (drawList == nullptr || font == nullptr || text == nullptr || text[0] == '\0' || boxWidth <= 0.0f) {
        return;
    }
    const float size = 0.86f * boxHeight;
    const float textWidth = Port::Enhancements::TextWidth(font, size, text);
    const float spaceWidth = Port::Enhancements::TextWidth(font, size, " ");
    const auto spaces = static_cast<std::int32_t>(std::count(text, text + std::strlen(text), ' '));
    // Counts and measures at the full font size, then lets SummaryBars_FitMode choose. ImGui's
    // clock drives the scrolling, so boxes with the same overflow and size move in step.
    const BoxTextFit fit = SummaryBars_FitMode(spaces, textWidth, boxWidth, spaceWidth, size, ImGui::GetTime());
    // Only mode 2 changes the font size; the smaller text is then centred in the box's height.
    const float used = fit.mode == 2 ? size * fit.value : size;
    const float top = y + (boxHeight - used) / 2.0f;
    // `true` intersects the box with the clip rectangle already in force, so scrolling text leaves
    // neither the box nor the area that DrawBars allows.
    drawList->PushClipRect(ImVec2(x, y), ImVec2(x + boxWidth, y + boxHeight), true);
    if (fit.mode == 1) {
        // Word by word, each space narrowed.
        float penX = x;
        const char* at = text;
        while (*at != '\0') {
            const char* end = std::strchr(at, ' ');
            if (end == nullptr) {
                end = at + std::strlen(at);
            }
            if (end > at) {
                drawList->AddText(font, size, ImVec2(penX, top), colour, at, end);
                penX += font->CalcTextSizeA(size, FLT_MAX, 0.0f, at, end).x;
            }
            // Handles one space at a time. With two in a row the next pass finds an empty word,
            // draws nothing and moves the pen by another narrowed space.
            if (*end == ' ') {
                penX += spaceWidth - fit.value;
                ++end;
            }
            at = end;
        }
    } else {
        // Mode 3 moves the start of the text left of the box, and the clip rectangle cuts off both
        // ends.
        drawList->AddText(font, used, ImVec2(fit.mode == 3 ? x - fit.value : x, top), colour, text);
    }
    drawList->PopClipRect();
}
