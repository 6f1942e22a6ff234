// The widget library's data, its viewports and scissor, the shared pulse, and the rectangle, point
// and angle helpers the screens and the drawing use.

#include "game/fragments/widget_library/WidgetLibrary.h"

#include "WidgetLibraryHooks.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/RenderTargets.h"
#include "game/graphics/Text.h"

#include "port/runtime/ConsoleLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" {

// Keeps the current viewport as a pointer into gWidgetLibViewports, so a write to the selected
// slot takes effect without another call, and remembers the last scissor that went through
// SetScissor. The rectangle and point helpers forward to the UI library or compute in wider types
// and narrow at the end. WidgetLib_UpdatePulse has to run once a frame to move the value that
// WidgetLib_GetPulse returns. Menu navigation relies on WidgetLib_Atan2 and on the angle settings
// held here, which start at zero.
UiRect gWidgetLibViewports[2];
UiRect gWidgetLibMargins;
uint8_t gWidgetLibInitialMotionFlags;
// Indexed by menu direction (0 up, 1 down, 2 left, 3 right) and compared with WidgetLib_Atan2
// results, so they must use the same unit and sense: radians, from the x axis toward positive y.
float gWidgetLibDirectionAngles[4];
// Two candidates whose angle differences lie within this much of each other count as tied, and the
// nearer one wins.
float gWidgetLibTieTolerance;
// The comparison with this is strict, so at zero the direction search finds nothing.
float gWidgetLibAcceptAngle;
float gWidgetLibHalfTurn;
// Zero here switches off the wrapping of angle differences.
float gWidgetLibFullTurn;
// Each list opens with an end command, so running one before it is filled stops at once.
DisplayCommand gWidgetLibMaterialLists[2][GFX_FIXED_LIST_CAPACITY] = {{{Game::kEndList, 0}},
                                                                      {{Game::kEndList, 0}}};
char gWidgetLibEmptyText[WIDGET_LIB_EMPTY_TEXT_BYTES];
float gWidgetLibCursorThreshold;

} // extern "C"

namespace {

constexpr float kTwoPi = 6.2831855f;

UiRect* sViewport = &gWidgetLibViewports[0];
UiRect sScissor{};
float sPulsePhase = 0.0f;
float sPulse = 0.5f;

// The text goes in as an argument, not as the format, so a percent sign in it prints literally.
void PrintGameText(std::int32_t x, std::int32_t y, std::int32_t align, const char* text) {
    Text_PrintAligned(x, y, align, "%s", text);
}

constexpr WidgetLibTextCalls kGameText{Text_Begin,     Text_End,           Text_SetFont, Text_SetLineHeight,
                                       Text_PushColor, Text_PushPrimColor, PrintGameText};
// Stays non-null, because the setter swaps null for kGameText; Text() dereferences it unchecked.
const WidgetLibTextCalls* sText = &kGameText;

// Truncates toward zero (12.9 gives 12, -12.9 gives -12). The step through 32 bits makes a value
// beyond 16 bits wrap, so 40000 becomes -25536, where a direct cast from float would be undefined.
std::int16_t Field(float value) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(value));
}

// atan(z) for |z| <= 1 by the continued fraction z / (1 + z^2 / (3 + 4z^2 / (5 + 9z^2 / ...))),
// evaluated from the tail.
float ContinuedFractionAtan(float z) {
    constexpr int kTerms = 12;
    const float z2 = z * z;
    // With 12 terms the tail starts at 25, the first pass gives 23 + 144 * z2 / 25 and the last
    // gives 1 + z2 / tail. Since z2 is not negative, every divisor stays at 1 or more.
    float tail = static_cast<float>(2 * kTerms + 1);
    for (int n = kTerms; n >= 1; --n) {
        tail = static_cast<float>(2 * n - 1) + static_cast<float>(n * n) * z2 / tail;
    }
    return z / tail;
}

} // namespace

namespace Game::WidgetLib {

const WidgetLibTextCalls& Text() {
    return *sText;
}

const UiRect& Viewport() {
    return *sViewport;
}

void SetScissor(const UiRect& rect) {
    sScissor = rect;
    Gfx_SetScissor(&gDlCursor, rect.x, rect.y, rect.width, rect.height);
}

} // namespace Game::WidgetLib

extern "C" {

UiRect* WidgetLib_UseDefaultViewport(void) {
    sViewport = &gWidgetLibViewports[0];
    return sViewport;
}

UiRect* WidgetLib_UseCustomViewport(void) {
    sViewport = &gWidgetLibViewports[1];
    return sViewport;
}

void WidgetLib_ApplyViewport(void) {
    Game::WidgetLib::SetScissor(*sViewport);
}

int32_t WidgetLib_RectInViewport(const UiRect* rect) {
    return UiLib_RectsApart(rect, sViewport) == 0 ? 1 : 0;
}

const UiRect* WidgetLib_GetScissor(void) {
    return &sScissor;
}

void WidgetLib_UpdatePulse(void) {
    sPulsePhase += WidgetLib_GetFrameStep() / 60.0f;
    // Drops whole cycles and keeps the fraction, so a long step does not disturb the rhythm: phase
    // 0.9 plus a step of 90 is 2.4, which becomes 0.4.
    if (sPulsePhase >= 1.0f) {
        sPulsePhase -= std::floor(sPulsePhase);
    }
    // Maps the sine to 0..1: phase 0 gives 0.5, 0.25 gives 1 and 0.75 gives 0.
    sPulse = 0.5f + 0.5f * port_sinf(kTwoPi * sPulsePhase);
}

float WidgetLib_GetPulse(void) {
    return sPulse;
}

float WidgetLib_GetFrameStep(void) {
    return UiLib_GetFrameStep();
}

void WidgetLib_SetOrthoProjection(void) {
    UiLib_SetOrthoProjection();
}

void WidgetLib_SetRect(UiRect* rect, int32_t x, int32_t y, int32_t width, int32_t height) {
    UiLib_SetRect(rect, x, y, width, height);
}

void WidgetLib_LerpRect(UiRect* dst, const UiRect* a, const UiRect* b, float t) {
    const auto lerp = [t](std::int16_t from, std::int16_t to) {
        return Field(static_cast<float>(to - from) * t + static_cast<float>(from));
    };
    // Built in full before the write, so dst may be a or b. Between 10 and 20, t = 0.25 gives
    // 12.5, stored as 12.
    const UiRect out{lerp(a->x, b->x), lerp(a->y, b->y), lerp(a->width, b->width),
                     lerp(a->height, b->height)};
    *dst = out;
}

// The margins' x and y are the left and top insets, their width and height the right and bottom
// ones. A 320 by 240 rect at the origin with margins 16, 8, 16, 8 becomes 16, 8, 288, 224;
// oversized margins give size 0, not a negative one.
void WidgetLib_InsetRect(UiRect* dst, const UiRect* rect, const UiRect* margins) {
    const UiRect out{static_cast<std::int16_t>(rect->x + margins->x),
                     static_cast<std::int16_t>(rect->y + margins->y),
                     static_cast<std::int16_t>(std::max(rect->width - margins->x - margins->width, 0)),
                     static_cast<std::int16_t>(std::max(rect->height - margins->y - margins->height, 0))};
    *dst = out;
}

void WidgetLib_IntersectRect(UiRect* dst, const UiRect* a, const UiRect* b) {
    const std::int32_t x0 = std::max(a->x, b->x);
    const std::int32_t y0 = std::max(a->y, b->y);
    const std::int32_t x1 = std::min(a->x + a->width, b->x + b->width);
    const std::int32_t y1 = std::min(a->y + a->height, b->y + b->height);
    // Rects that do not meet give a zero size: spans 0..10 and 20..25 yield x0 = 20 and x1 = 10,
    // and -10 is raised to 0.
    UiLib_SetRect(dst, x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

int32_t WidgetLib_RectContains(const UiRect* outer, const UiRect* inner) {
    return UiLib_RectContains(outer, inner);
}

int32_t WidgetLib_RectsApart(const UiRect* a, const UiRect* b) {
    return UiLib_RectsApart(a, b);
}

int32_t WidgetLib_RectEquals(const UiRect* a, const UiRect* b) {
    return UiLib_RectEquals(a, b);
}

// Sizes are summed as well as positions, so b can serve as a set of offsets for all four fields.
void WidgetLib_AddRects(UiRect* dst, const UiRect* a, const UiRect* b) {
    UiLib_SetRect(dst, a->x + b->x, a->y + b->y, a->width + b->width, a->height + b->height);
}

void WidgetLib_GetRectCentre(UiPoint* dst, const UiRect* rect) {
    UiLib_SetPoint(dst, rect->x + rect->width / 2, rect->y + rect->height / 2);
}

void WidgetLib_ClampSize(UiRect* rect) {
    rect->width = std::max<std::int16_t>(rect->width, 0);
    rect->height = std::max<std::int16_t>(rect->height, 0);
}

void WidgetLib_SetPoint(UiPoint* point, int32_t x, int32_t y) {
    UiLib_SetPoint(point, x, y);
}

void WidgetLib_AddPoints(UiPoint* dst, const UiPoint* a, const UiPoint* b) {
    UiLib_AddPoints(dst, a, b);
}

void WidgetLib_SubPoints(UiPoint* dst, const UiPoint* a, const UiPoint* b) {
    UiLib_SubPoints(dst, a, b);
}

float WidgetLib_PointLength(const UiPoint* point) {
    // Squared as floats, since two coordinates of -32768 would sum to 2^31 and overflow a 32-bit
    // int.
    const float x = point->x;
    const float y = point->y;
    return std::sqrt(x * x + y * y);
}

void WidgetLib_LerpPoint(UiPoint* dst, const UiPoint* a, const UiPoint* b, float t) {
    UiLib_SetPoint(dst,
                   static_cast<std::int32_t>(static_cast<float>(a->x) + static_cast<float>(b->x - a->x) * t),
                   static_cast<std::int32_t>(static_cast<float>(a->y) + static_cast<float>(b->y - a->y) * t));
}

int32_t WidgetLib_PointEquals(const UiPoint* a, const UiPoint* b) {
    return a->x == b->x && a->y == b->y ? 1 : 0;
}

// A positive angle turns the x axis toward positive y, the same sense as WidgetLib_Atan2. Results
// truncate toward zero, so rotating a result again and again shrinks it; start from the unrotated
// point.
void WidgetLib_RotatePoint(UiPoint* dst, const UiPoint* point, float angle) {
    const float s = port_sinf(angle);
    const float c = port_cosf(angle);
    const float x = point->x;
    const float y = point->y;
    UiLib_SetPoint(dst, static_cast<std::int32_t>(x * c - y * s), static_cast<std::int32_t>(x * s + y * c));
}

float WidgetLib_Atan2(float y, float x) {
    constexpr float kPi = 3.14159265f;
    // Without this the ratio below would be 0 / 0.
    if (x == 0.0f && y == 0.0f) {
        return 0.0f;
    }
    // Reduced to |z| <= 1, then turned back into its octant and quadrant.
    float angle = std::fabs(y) <= std::fabs(x)
                      ? ContinuedFractionAtan(std::fabs(y) / std::fabs(x))
                      : kPi / 2.0f - ContinuedFractionAtan(std::fabs(x) / std::fabs(y));
    // The angle so far is for the first quadrant; x mirrors it about the y axis, then y about the
    // x axis. For y = 1, x = -1 the ratio 1 gives pi/4, which becomes 3pi/4; y = -1 would make
    // that -3pi/4.
    if (x < 0.0f) {
        angle = kPi - angle;
    }
    return y < 0.0f ? -angle : angle;
}

float WidgetLib_PointAngle(const UiPoint* point) {
    return WidgetLib_Atan2(point->y, point->x);
}

// Rounds down: 20 goes 10, 5, 2, 1 and gives 4. Zero and negative input give 0.
int32_t WidgetLib_Log2(int32_t n) {
    std::int32_t halvings = 0;
    while (n > 1) {
        n /= 2;
        ++halvings;
    }
    return halvings;
}

// The pointer is kept, so the table must outlive its use; null restores the game's own calls.
void WidgetLib_SetTextCallsForTests(const WidgetLibTextCalls* calls) {
    sText = calls != nullptr ? calls : &kGameText;
}

void WidgetLib_ResetForTests(void) {
    sText = &kGameText;
    sViewport = &gWidgetLibViewports[0];
    sScissor = UiRect{};
    sPulsePhase = 0.0f;
    sPulse = 0.5f;
    Game::WidgetLib::ResetDrawingForTests();
    std::memset(gWidgetLibViewports, 0, sizeof gWidgetLibViewports);
    gWidgetLibMargins = UiRect{};
    gWidgetLibInitialMotionFlags = 0;
    std::memset(gWidgetLibDirectionAngles, 0, sizeof gWidgetLibDirectionAngles);
    gWidgetLibTieTolerance = 0.0f;
    gWidgetLibAcceptAngle = 0.0f;
    gWidgetLibHalfTurn = 0.0f;
    gWidgetLibFullTurn = 0.0f;
    std::memset(gWidgetLibMaterialLists, 0, sizeof gWidgetLibMaterialLists);
    // The clear above also wiped the end commands, so each list gets its own back.
    gWidgetLibMaterialLists[0][0] = {Game::kEndList, 0};
    gWidgetLibMaterialLists[1][0] = {Game::kEndList, 0};
    std::memset(gWidgetLibEmptyText, 0, sizeof gWidgetLibEmptyText);
    gWidgetLibCursorThreshold = 0.0f;
}

} // extern "C"
