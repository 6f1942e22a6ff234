// The ready-made text blocks: the move information window, the page label, the number badge and
// the pulsing label with its shared phase.

#include "game/fragments/ui_library/UiLibrary.h"

#include "UiDrawWords.h"
#include "UiLibraryHooks.h"

#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include "port/runtime/ConsoleLibrary.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

using namespace Game::UiLib;

// Composes and draws small blocks of text, with each block's prints held between TextBegin and
// TextEnd and images drawn outside that pair. The move window draws its frame and panel first and
// adds the contents, clipped to its inside, once it is nearly fully open. Widths are measured with
// the same font and spacing as the print, since positions depend on them. The pulsing label's
// phase is shared state that each drawn label moves on.
constexpr float kTwoPi = 6.28318530717959f;
// The move window shows its contents once it is this close to its full width.
constexpr float kMoveWindowWidth = 302.0f;
// A share of the full width: 1 - 272 / 302 is just under 0.1, so the contents appear from a width
// of 272.
constexpr float kMoveWindowShown = 0.1f;
constexpr std::int32_t kPageArrowWidth = 16;
// Message 15's texts of the page kinds 1..4.
constexpr std::int32_t kPageKindTexts[4] = {90, 87, 88, 89};
constexpr std::int32_t kPageKindArgument = 20;

// Stays below the period through the modulo in UiLib_DrawPulsingLabel and is carried from one draw
// to the next.
std::int32_t sPulsePhase = 0;

void White() {
    TextColor(255, 255, 255, 255);
}

void DrawMoveTexts(std::int32_t x, std::int32_t y, std::int32_t move) {
    const std::int32_t type = Move_GetType(move);
    char line[256];
    TextBegin();
    TextFont(8, 0);
    // The type's colour is for the move name only; White() below resets it for the remaining
    // lines.
    UiLib_SetTypeTextColor(type);
    TextPrint(x + 14, y + 14, 0, Move_GetName(move));
    TextFont(4, 0);
    White();
    std::snprintf(line, sizeof line, "%s%s", MessageText(13, 1), MessageText(13, 22));
    TextPrint(x + 164, y + 18, 0, line);
    // The type name starts where the label ended, so the measure has to use font 4 and spacing 0
    // as set above.
    TextPrint(x + 164 + TextMeasure(4, 0, line), y + 18, 0, Type_GetName(type));
    const std::int32_t power = Move_GetPower(move);
    // Powers 0 and 1 are shown as dashes instead of a number.
    if (power > 1) {
        std::snprintf(line, sizeof line, "%s%s%3d", MessageText(13, 15), MessageText(13, 22), power);
    } else {
        std::snprintf(line, sizeof line, "%s%s---", MessageText(13, 15), MessageText(13, 22));
    }
    TextPrint(x + 14, y + 38, 0, line);
    // Accuracy is scaled from 255 to percent and rounded by the format: 255 shows 100, and 242
    // gives 94.9, shown as 95.
    std::snprintf(line, sizeof line, "%s%s%3.0f", MessageText(13, 16), MessageText(13, 22),
                  static_cast<double>(static_cast<float>(Move_GetAccuracy(move)) * 100.0f / 255.0f));
    TextPrint(x + 149, y + 38, 0, line);
    TextLineHeight(20);
    // Moves count from 1 but these messages from 0. Move 0 would ask for index -1; the window
    // returns before drawing texts for it.
    TextPrint(x + 14, y + 62, 0, MessageText(7, move - 1));
    TextEnd();
}

} // namespace

namespace Game::UiLib {

void ResetPulseForTests() {
    sPulsePhase = 0;
}

} // namespace Game::UiLib

extern "C" {

void UiLib_DrawMoveInfoWindow(int32_t x, int32_t y, int32_t width, int32_t height, int32_t move, float t) {
    if (width < 16 || height < 16) {
        return;
    }
    UiLib_DrawWindowFrame(x, y, width, height);
    UiLib_DrawWindowPanel(x + 8, y + 8, width - 19, height - 19, &gUiLibPanelColor, t);
    // A window still opening shows its empty panel.
    if (move == 0 || 1.0f - static_cast<float>(width) / kMoveWindowWidth > kMoveWindowShown) {
        return;
    }
    const UiRect window{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                        static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
    // Clips the texts to the inside of a window not yet at full width. The reset afterwards is
    // needed, or later drawing would be clipped as well.
    UiLib_SetWindowScissor(&window);
    DrawMoveTexts(x, y, move);
    UiLib_ResetScissor();
}

void UiLib_DrawPageLabel(int32_t x, int32_t y, int32_t arrow, int32_t kind, int32_t page, int32_t last) {
    const char* text = page == last ? MessageText(15, 25) : MessageText(15, page + 10);
    // Has to be set before Message_Expand runs. A kind outside 1 to 4 stores an empty text, so the
    // kind of an earlier label does not linger.
    Message_SetArgString(kPageKindArgument,
                         kind >= 1 && kind <= 4 ? MessageText(15, kPageKindTexts[kind - 1]) : "");
    char expanded[128];
    // When the expansion fails, the buffer is made an empty text so that the join below still
    // reads a terminated string.
    if (Message_Expand(expanded, sizeof expanded, 15, 91) == nullptr) {
        expanded[0] = '\0';
    }
    char pair[256];
    std::snprintf(pair, sizeof pair, "%s%s", text, expanded);
    const std::int32_t textWidth = TextMeasure(4, 1, pair);
    // Centres text and arrow together on x: a text 100 wide with an arrow starts at x - 58, and
    // the arrow at x + 42.
    const std::int32_t left = x - (textWidth + (arrow != 0 ? kPageArrowWidth : 0)) / 2;
    TextBegin();
    TextFont(4, 1);
    TextPrint(left, y, 0, pair);
    TextEnd();
    if (arrow != 0) {
        DrawTintedImage(Image_Get(47, 1), left + textWidth, y, 255, 255, 0, 1.0f);
    }
}

// The image goes first so that the digits lie on top of it.
void UiLib_DrawNumberBadge(int32_t x, int32_t y, int32_t number, float alpha) {
    DrawTintedImage(Image_Get(283, 0), x + 17, y - 19, 255, 255, 255, alpha);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", number);
    TextBegin();
    TextFont(8, 252);
    TextPrint(x - 6, y - 17, 0, digits);
    TextEnd();
}

void UiLib_DrawPulsingLabel(int32_t x, int32_t y, int32_t n) {
    const std::int32_t period = gUiLibPulsePeriod;
    // The middle of the pulse, also its value at phase 0; it gives red and green 203 and blue 75.
    float m = 0.5f;
    // Without a period from the data there is nothing to pulse by.
    if (period > 0) {
        m = 0.5f + 0.5f * port_sinf(static_cast<float>(sPulsePhase) * kTwoPi / static_cast<float>(period));
        sPulsePhase =
            static_cast<std::int32_t>(static_cast<float>(sPulsePhase) + UiLib_GetFrameStep()) % period;
    }
    // As m goes from 0 to 1 the colour goes from yellow (255, 255, 0) to grey (150, 150, 150).
    const auto light = static_cast<std::uint8_t>(std::lround(255.0f - 105.0f * m));
    const auto blue = static_cast<std::uint8_t>(std::lround(150.0f * m));
    TextBegin();
    TextFont(8, 1);
    TextColor(light, light, blue, 255);
    TextPrint(x, y - 10, 1, MessageText(15, n + 37));
    TextEnd();
}

} // extern "C"
