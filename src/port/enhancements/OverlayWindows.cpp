// The enhancement overlay windows: their creation, the 640 x 480 frame of the memory screen and
// the seed entry, and the fitted text all three draw with.
//
// Index: creation | the frame | fitted text | the memory screen and seed entry windows

#include "port/enhancements/OverlayWindows.h"

#include "kit/window/gui/Gui.h"
#include "kit/window/gui/GuiWindow.h"
#include "port/Resolution.h"
#include "port/enhancements/Enhancements.h"
#include "port/enhancements/OverlayCanvas.h"
#include "port/launcher/Launcher.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace Port::Enhancements {

namespace {

// Set by the first CreateWindows call that gets a gui, so a repeated call cannot add the three
// windows twice.
bool sWindowsCreated = false;

// Lays its content out in the game's frame over the whole viewport, in the foreground draw list.
class FramedOverlayWindow : public Kit::GuiWindow {
  public:
    FramedOverlayWindow(const std::string& variable, const std::string& name, float fontSize)
        : GuiWindow(variable, name), mFontSize(fontSize) {}

    // The derived classes paint straight from Draw, which leaves these two hooks with nothing to
    // do.
    void DrawElement() override {}
    void UpdateElement() override {}

  protected:
    // False when the viewport has no area; otherwise the canvas is ready for this frame.
    bool PrepareCanvas() {
        const ImGuiViewport* viewport = ImGui::GetMainViewport();
        // Worked out again on each Draw, so a resized viewport or a changed aspect setting takes
        // effect at once.
        const OverlayFrame frame = OverlayFrameFor(viewport->Pos, viewport->Size, Port_IsWideAspect() != 0);
        if (!frame.valid) {
            return false;
        }
        mCanvas.scale = frame.scale;
        mCanvas.originX = frame.originX;
        mCanvas.originY = frame.originY;
        mCanvas.drawList = ImGui::GetForegroundDrawList();
        // The font is picked for the size in real pixels: 12 units at a scale of 2.25 ask for 27.
        // The fallback below matters because Enh_DrawFittedText draws nothing with a null font.
        mCanvas.font = Port::Launcher::FontForScale(mFontSize * frame.scale);
        if (mCanvas.font == nullptr) {
            mCanvas.font = ImGui::GetFont();
        }
        return true;
    }

    OverlayCanvas mCanvas;

  private:
    // In units of the 480-high frame, not in pixels.
    float mFontSize;
};

class MemoryScreenWindow : public FramedOverlayWindow {
  public:
    MemoryScreenWindow() : FramedOverlayWindow("gEnhancements.TrainerMemoryOverlay", "Trainer memory", 12.0f) {}

    void Draw() override {
        if (PrepareCanvas()) {
            DrawMemoryScreenOverlay(mCanvas);
        }
    }
};

class SeedEntryWindow : public FramedOverlayWindow {
  public:
    SeedEntryWindow() : FramedOverlayWindow("gEnhancements.SeedEntryOverlay", "Trial Cup seed", 14.0f) {}

    void Draw() override {
        if (PrepareCanvas()) {
            DrawSeedEntryOverlay(mCanvas);
        }
    }
};

} // namespace

// --- Creation -------------------------------------------------------------------------------------

void CreateWindows(const std::shared_ptr<Kit::Gui>& gui) {
    // A null gui returns before the flag is set, so a later call with a real one still creates the
    // windows.
    if (gui == nullptr || sWindowsCreated) {
        return;
    }
    sWindowsCreated = true;
    for (const std::shared_ptr<Kit::GuiWindow>& window :
         {CreateSummaryBarsWindow(), CreateMemoryScreenWindow(), CreateSeedEntryWindow()}) {
        gui->AddGuiWindow(window);
        window->Show();
    }
}

std::shared_ptr<Kit::GuiWindow> CreateMemoryScreenWindow() {
    return std::make_shared<MemoryScreenWindow>();
}

std::shared_ptr<Kit::GuiWindow> CreateSeedEntryWindow() {
    return std::make_shared<SeedEntryWindow>();
}

void ForgetWindowsCreatedForTests() {
    sWindowsCreated = false;
}

// --- The frame ------------------------------------------------------------------------------------

OverlayFrame OverlayFrameFor(ImVec2 viewportPos, ImVec2 viewportSize, bool wide) {
    OverlayFrame frame;
    // Written as negated comparisons so that a NaN size is turned away along with zero and
    // negative ones.
    if (!(viewportSize.x > 0.0f) || !(viewportSize.y > 0.0f)) {
        return frame;
    }
    const float aspect = wide ? 16.0f / 9.0f : 4.0f / 3.0f;
    // The largest height at which the picture fits both ways. A wide picture in 1280 x 1024 gives
    // min(1820, 1280) / (16/9) = 720, hence a scale of 1.5.
    const float gameHeight = std::min(viewportSize.y * aspect, viewportSize.x) / aspect;
    frame.valid = true;
    frame.scale = gameHeight / 480.0f;
    // The 640-unit frame stays 4:3 and centred even when the picture is wide. In the 1280 x 1024
    // case it is 960 pixels across, so originX is 160 and originY 152 from the viewport's corner.
    frame.originX = viewportPos.x + (viewportSize.x - 4.0f / 3.0f * gameHeight) / 2.0f;
    frame.originY = viewportPos.y + (viewportSize.y - gameHeight) / 2.0f;
    return frame;
}

} // namespace Port::Enhancements

// --- Fitted text ----------------------------------------------------------------------------------

extern "C" void Enh_DrawFittedText(ImDrawList* drawList, ImFont* font, const char* text, ImU32 colour, float x, float y,
                                   float size, float limit) {
    if (drawList == nullptr || font == nullptr || text == nullptr || text[0] == '\0') {
        return;
    }
    // A limit of zero or less means no limit: the text is drawn at full size, unmeasured.
    if (limit <= 0.0f) {
        drawList->AddText(font, size, ImVec2(x, y), colour, text);
        return;
    }
    const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text).x;
    if (width <= limit) {
        drawList->AddText(font, size, ImVec2(x, y), colour, text);
        return;
    }
    // Shrinks in proportion to the overflow, but never below 70 percent. At size 20 and width 200,
    // a limit of 160 gives 16; a limit of 100 would give 10, is held at 14, and the clip cuts the
    // rest.
    const float shrunk = std::max(size * limit / width, 0.7f * size);
    // The box is tight at the left and right edges but leaves one text height above and a spare
    // one below, so a single line is cut at the sides and not through its glyphs.
    const ImVec4 clip(x, y - shrunk, x + limit, y + 2.0f * shrunk);
    drawList->AddText(font, shrunk, ImVec2(x, y), colour, text, nullptr, 0.0f, &clip);
}
