/*
 * Draws a titled library window and mirrors its visibility in a console variable, so the open or
 * closed state can outlast the window object. OnInit fills in missing dependencies from the
 * context and lets the stored value override the constructor's flag. From then on SetVisibility
 * and Draw write the flag back, and a change asks the GUI host for a save. BeginFramedGroup and
 * EndFramedGroup wrap widgets in a titled outline; they must be paired within one window, since
 * they share a stack of title rectangles and shift the window's content edge in between.
 */
#include "kit/window/gui/GuiWindow.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/window/gui/Gui.h"
#include "kit/window/Window.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

namespace Kit {

namespace {

// Draw compares both components with this, so a size such as (-1, 300) still counts as preset.
constexpr ImVec2 kNoPresetSize(-1.0f, -1.0f);

struct TightSpacing {
    ImVec2 itemSpacing; // the style's, from before the push
    float frameHeight;  // one line without frame padding
};

// Pushes zero frame padding and item spacing; the framed groups measure themselves without them.
TightSpacing PushTightSpacing() {
    const ImVec2 itemSpacing = ImGui::GetStyle().ItemSpacing;
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
    // Measured after the pushes, so it is the bare font size: 13 for a 13-pixel font. The caller
    // has to pop both style variables.
    return {itemSpacing, ImGui::GetFrameHeight()};
}

// Moves the right edge of the current window's content by `delta`, and its width by twice that.
void MoveContentRightEdge(float delta) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->ContentRegionRect.Max.x += delta;
    window->WorkRect.Max.x += delta;
    window->InnerRect.Max.x += delta;
    window->Size.x += 2.0f * delta;
}

} // namespace

GuiWindow::GuiWindow(std::shared_ptr<ConsoleVariable> consoleVariables, std::shared_ptr<Window> window,
                     const std::string& visibilityConsoleVariable, bool visible, const std::string& name,
                     ImVec2 originalSize, ImGuiWindowFlags windowFlags)
    : GuiElement(name, visible), mVisibilityConsoleVariable(visibilityConsoleVariable),
      mOriginalSize(originalSize), mWindowFlags(windowFlags), mConsoleVariables(std::move(consoleVariables)),
      mWindow(window) {}

// Without a table or window here, OnInit looks both up in the context.
GuiWindow::GuiWindow(const std::string& visibilityConsoleVariable, bool visible, const std::string& name,
                     ImVec2 originalSize, ImGuiWindowFlags windowFlags)
    : GuiWindow(nullptr, nullptr, visibilityConsoleVariable, visible, name, originalSize, windowFlags) {}

GuiWindow::GuiWindow(const std::string& visibilityConsoleVariable, bool visible, const std::string& name,
                     ImVec2 originalSize)
    : GuiWindow(visibilityConsoleVariable, visible, name, originalSize, ImGuiWindowFlags_None) {}

GuiWindow::GuiWindow(const std::string& visibilityConsoleVariable, bool visible, const std::string& name)
    : GuiWindow(visibilityConsoleVariable, visible, name, kNoPresetSize) {}

GuiWindow::GuiWindow(const std::string& visibilityConsoleVariable, const std::string& name,
                     ImVec2 originalSize, ImGuiWindowFlags windowFlags)
    : GuiWindow(visibilityConsoleVariable, false, name, originalSize, windowFlags) {}

GuiWindow::GuiWindow(const std::string& visibilityConsoleVariable, const std::string& name,
                     ImVec2 originalSize)
    : GuiWindow(visibilityConsoleVariable, false, name, originalSize, ImGuiWindowFlags_None) {}

GuiWindow::GuiWindow(const std::string& visibilityConsoleVariable, const std::string& name)
    : GuiWindow(visibilityConsoleVariable, false, name, kNoPresetSize, ImGuiWindowFlags_None) {}

GuiWindow::~GuiWindow() = default;

void GuiWindow::OnInit(const nlohmann::json& initJson) {
    GuiElement::OnInit(initJson);
    if (const std::shared_ptr<Context> context = GetContext()) {
        if (!mConsoleVariables) {
            mConsoleVariables = context->GetChildren().Get<ConsoleVariable>();
        }
        if (mWindow.expired()) {
            mWindow = context->GetChildren().Get<Window>();
        }
    }
    if (mConsoleVariables && !mVisibilityConsoleVariable.empty()) {
        // The constructor's flag is only the fallback for an unset variable: a stored 0 hides a
        // window built as visible.
        mIsVisible =
            mConsoleVariables->GetInteger(mVisibilityConsoleVariable.c_str(), mIsVisible ? 1 : 0) != 0;
        WriteVisibilityToConsoleVariable();
    }
}

void GuiWindow::SetVisibility(bool visible) {
    // The flag has to change first, because the write below reads it.
    GuiElement::SetVisibility(visible);
    WriteVisibilityToConsoleVariable();
}

void GuiWindow::WriteVisibilityToConsoleVariable() {
    const std::shared_ptr<Window> window = mWindow.lock();
    if (mVisibilityConsoleVariable.empty() || !mConsoleVariables || !window) {
        return;
    }
    const char* name = mVisibilityConsoleVariable.c_str();
    // An unset variable reads as hidden, just like a stored 0. Draw comes through here every frame
    // the window is shown, and comparing old with new keeps that from requesting a save each time.
    const bool wasVisible = mConsoleVariables->GetInteger(name, 0) != 0;
    if (mIsVisible) {
        mConsoleVariables->SetInteger(name, 1);
    } else {
        // A closed window leaves nothing behind, not a 0.
        mConsoleVariables->ClearVariable(name);
    }
    if (wasVisible != mIsVisible) {
        if (const std::shared_ptr<Gui> gui = window->GetGui()) {
            gui->SaveConsoleVariablesNextFrame();
        }
    }
}

void GuiWindow::Draw() {
    if (!IsVisible()) {
        return;
    }
    // A NaN compares unequal, so it counts as a preset size.
    if (!(mOriginalSize.x == kNoPresetSize.x && mOriginalSize.y == kNoPresetSize.y)) {
        // Applies only while the library has no remembered size for this window, so a user's
        // resize is kept.
        ImGui::SetNextWindowSize(mOriginalSize, ImGuiCond_FirstUseEver);
    }
    if (ImGui::Begin(GetName().c_str(), &mIsVisible, mWindowFlags)) {
        DrawElement();
    }
    // The library wants End even when Begin returned false for a collapsed or clipped window.
    ImGui::End();
    // The close button clears the flag; persist that at once.
    WriteVisibilityToConsoleVariable();
}

// Opens four nested groups: the whole item, the outlined area, the column beside the left margin,
// and the caller's widgets. EndFramedGroup closes them in reverse.
void GuiWindow::BeginFramedGroup(const char* title, ImVec2 size) {
    ImGui::BeginGroup();
    const auto [itemSpacing, frameHeight] = PushTightSpacing();

    ImGui::BeginGroup();
    // A negative width means all the width available; the zero-height dummy then holds the group
    // at least that wide.
    const float width = size.x >= 0.0f ? size.x : ImGui::GetContentRegionAvail().x;
    ImGui::Dummy(ImVec2(width, 0.0f));

    ImGui::Dummy(ImVec2(frameHeight * 0.5f, 0.0f));
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::BeginGroup();
    ImGui::Dummy(ImVec2(frameHeight * 0.5f, 0.0f));
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::TextUnformatted(title);
    const ImVec2 titleMin = ImGui::GetItemRectMin();
    const ImVec2 titleMax = ImGui::GetItemRectMax();
    ImGui::SameLine(0.0f, 0.0f);
    // Makes the title's line taller than its text, so the widgets start below it: 13 + 4 = 17
    // pixels with a 13-pixel font and a spacing of 4.
    ImGui::Dummy(ImVec2(0.0f, frameHeight + itemSpacing.y));
    ImGui::BeginGroup();

    // The caller's widgets get the normal padding and spacing back; EndFramedGroup pushes the
    // tight values again for its own measuring.
    ImGui::PopStyleVar(2);

    // Keep the group's widgets clear of the frame's right edge.
    MoveContentRightEdge(-frameHeight * 0.5f);
    // The library reads a negative item width as a distance from the right edge, hence the clamp.
    ImGui::PushItemWidth(std::max(0.0f, ImGui::CalcItemWidth() - frameHeight));

    // A stack, so framed groups can nest; each entry packs the title's left, top, right and
    // bottom.
    mFramedGroupTitles.push_back(ImVec4(titleMin.x, titleMin.y, titleMax.x, titleMax.y));
}

// Needs a BeginFramedGroup still open in the same window, whose title entry it pops.
void GuiWindow::EndFramedGroup(float minHeight) {
    ImGui::PopItemWidth();
    const auto [itemSpacing, frameHeight] = PushTightSpacing();

    ImGui::EndGroup();
    ImGui::EndGroup();
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::Dummy(ImVec2(frameHeight * 0.5f, 0.0f));
    // Space under the widgets: with a frame height of 13, a spacing of 4 and a minHeight of 0 it
    // is 13 - 6.5 - 4 = 2.5 pixels.
    ImGui::Dummy(ImVec2(0.0f, std::max(minHeight, frameHeight - frameHeight * 0.5f - itemSpacing.y)));
    ImGui::EndGroup();

    // The last item is now the group just closed, so these corners bound the title, widgets and
    // margins.
    const ImVec2 outerMin = ImGui::GetItemRectMin();
    const ImVec2 outerMax = ImGui::GetItemRectMax();
    const ImVec4 titleRect = mFramedGroupTitles.back();
    mFramedGroupTitles.pop_back();
    // Widens the gap beyond the text: a title from x 20 to 60 with a spacing of 8 leaves 12 to 68
    // open.
    const ImVec2 titleMin(titleRect.x - itemSpacing.x, titleRect.y);
    const ImVec2 titleMax(titleRect.z + itemSpacing.x, titleRect.w);

    // The x part is an eighth, serving as side inset and corner radius. The y part lowers the top
    // border to the middle of the title: 6.5 pixels for a 13-pixel line.
    const ImVec2 halfFrame(frameHeight * 0.125f, frameHeight * 0.5f);
    const ImVec2 frameMin(outerMin.x + halfFrame.x, outerMin.y + halfFrame.y);
    const ImVec2 frameMax(outerMax.x - halfFrame.x, outerMax.y);

    // The outline, drawn through four clip rectangles so it breaks behind the title.
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    const ImU32 borderColor = ImGui::GetColorU32(ImGuiCol_Border);
    // Left of, right of, above and below the title. The top border runs at the title's mid-height,
    // outside the last two strips, so it breaks there, while the bottom border still shows through
    // the strip below.
    const ImVec2 clipRects[4][2] = {
        {ImVec2(-FLT_MAX, -FLT_MAX), ImVec2(titleMin.x, FLT_MAX)},
        {ImVec2(titleMax.x, -FLT_MAX), ImVec2(FLT_MAX, FLT_MAX)},
        {ImVec2(titleMin.x, -FLT_MAX), ImVec2(titleMax.x, titleMin.y)},
        {ImVec2(titleMin.x, titleMax.y), ImVec2(titleMax.x, FLT_MAX)},
    };
    for (const auto& clip : clipRects) {
        // Intersecting with the current clip rectangle keeps the unbounded sides inside the
        // window's visible area.
        ImGui::PushClipRect(clip[0], clip[1], true);
        drawList->AddRect(frameMin, frameMax, borderColor, halfFrame.x);
        ImGui::PopClipRect();
    }

    ImGui::PopStyleVar(2);

    // Undoes the shift from BeginFramedGroup; this cancels exactly only if the font size is the
    // same at both calls.
    MoveContentRightEdge(frameHeight * 0.5f);

    ImGui::Dummy(ImVec2(0.0f, 0.0f));
    // Closes the outermost group, so the caller can lay out the whole frame as one item, for
    // example with SameLine.
    ImGui::EndGroup();
}

} // namespace Kit
