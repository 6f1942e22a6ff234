// The editor's frame, drawn once per launcher frame into the launcher's panel rectangle. Sections:
//   keyboard focus    where the desktop's keyboard focus goes when the page area changes
//   header            title, file name, status line, Discard, Save, Close, the error line
//   sections and page the section list on the left, the page (or the open dialog) on the right
//   prompt            the confirmation prompt
//   picker            the searchable list picker
//   keys              Ctrl+S and Escape
#include "port/save_editor/SaveEditorImpl.h"

#include "port/save_codec/Values.h"
#include "port/save_editor/EditorText.h"

#include "EditorStyle.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace Port {

namespace {

// The page area: a page that throws must not unwind through the GUI's open windows and stacks.
// What the GUI says while it recovers is no user error of ours, so its asserts, log and tooltip
// are off meanwhile.
void RecoverGuiState(const ImGuiErrorRecoveryState& state) {
    ImGuiIO& io = ImGui::GetIO();
    const bool assertOn = io.ConfigErrorRecoveryEnableAssert;
    const bool logOn = io.ConfigErrorRecoveryEnableDebugLog;
    const bool tooltipOn = io.ConfigErrorRecoveryEnableTooltip;
    io.ConfigErrorRecoveryEnableAssert = false;
    io.ConfigErrorRecoveryEnableDebugLog = false;
    io.ConfigErrorRecoveryEnableTooltip = false;
    ImGui::ErrorRecoveryTryToRecoverState(&state);
    io.ConfigErrorRecoveryEnableAssert = assertOn;
    io.ConfigErrorRecoveryEnableDebugLog = logOn;
    io.ConfigErrorRecoveryEnableTooltip = tooltipOn;
}

// ---- keyboard focus ----

// Only while the keyboard's focus ring shows in the host's window: a click leaves the focus where it
// landed, and a focus in another window is not the editor's to move.
bool KeyboardFocusShown(const ImGuiWindow* host) {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    return g.NavCursorVisible && g.NavWindow != nullptr && g.NavWindow->RootWindow == host->RootWindow;
}

// What the page area shows; other content there gives its first control the focus.
std::string PageContent(const SaveEditor::Impl& editor) {
    if (editor.mPrompt) {
        return "prompt";
    }
    if (editor.mPicker) {
        return "picker";
    }
    if (editor.mMonDialog) {
        return "monster";
    }
    return "page " + editor.mPage;
}

} // namespace

void SaveEditor::Impl::Draw(ImVec2 min, ImVec2 max) {
    const float scale = Scale();
    const bool large = mCtx->largeControls;
    const bool dialog = DialogOpen();
    ImGuiWindow* const host = ImGui::GetCurrentWindow();
    const ImGuiContext& gui = *ImGui::GetCurrentContext();
    const bool focusInPage = std::exchange(mFocusInPage, false);
    const bool wasOpen = mOpen;

    ImDrawList* drawList = ImGui::GetWindowDrawList();
    drawList->AddRectFilled(min, max, EditorColourU32(kColourPanel), 8.0f * scale);
    drawList->AddRect(min, max, EditorColourU32(kColourButton), 8.0f * scale, 0, 1.0f);
    ImGui::SetCursorScreenPos(ImVec2(min.x + 12.0f * scale, min.y + 8.0f * scale));

    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_Header, EditorColour(kColourAccent));
    ImGui::PushStyleColor(ImGuiCol_TableHeaderBg, EditorColour(kColourButton));
    ImGui::PushStyleColor(ImGuiCol_Separator, EditorColour(kColourButton));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, EditorColour(kColourInput));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, EditorColour(kColourInputHovered));
    ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6.0f * scale, (large ? 8.0f : 6.0f) * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8.0f * scale, (large ? 9.0f : 4.0f) * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, (large ? 18.0f : 12.0f) * scale);

    const ImVec2 size(max.x - min.x - 24.0f * scale, max.y - min.y - 16.0f * scale);
    ImGui::BeginChild("save-editor", size, kSharedNavigation,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ImGuiWindow* const editorWindow = ImGui::GetCurrentWindow();
    const float fontSize = ImGui::GetStyle().FontSizeBase * scale;
    ImGui::PushFont(nullptr, fontSize);
    const float width = ImGui::GetWindowWidth();
    const std::string ellipsis = ImGui::GetFont()->IsGlyphInFont(0x2026) ? "\xE2\x80\xA6" : "...";
    const auto measure = [](const std::string& text) { return ImGui::CalcTextSize(text.c_str()).x; };

    // ---- header ----

    ImGui::AlignTextToFramePadding();
    const bool title = PushTitleFont();
    ImGui::TextUnformatted("SAVE EDITOR");
    PopTitleFont(title);
    // The title, the file and the status are three things: a clear gap between them.
    const float headerGap = 18.0f * scale;
    ImGui::SameLine(0.0f, headerGap);

    std::string status = "All changes saved";
    std::uint32_t statusColour = kColourHint;
    if (!mToast.empty() && Now() < mToastUntil) {
        status = mToast;
        statusColour = kColourConfirm;
    } else if (mDirty) {
        status = "Unsaved changes";
        statusColour = kColourWarning;
    }
    const float buttonWidth = large ? 110.0f : 84.0f;
    const ImVec2 buttonSize(buttonWidth * scale, RowHeight() * scale);
    const float buttonsAt = width - (3.0f * buttonWidth + 16.0f) * scale;
    // The file name and the status share the room before the buttons: a long status keeps at least
    // half of it; what does not fit ends in an ellipsis, whole in its tooltip.
    const float room = std::max(buttonsAt - headerGap - ImGui::GetCursorPosX(), 0.0f);
    const float fileWidth = measure(mFileLabel);
    const float statusWidth = measure(status);
    float statusRoom = statusWidth;
    if (fileWidth + headerGap + statusWidth > room) {
        statusRoom = std::max(room - headerGap - fileWidth, std::min(statusWidth, room / 2.0f));
    }
    const float fileRoom = std::max(room - headerGap - statusRoom, 0.0f);
    const auto headerText = [&](const std::string& text, float textRoom, std::uint32_t colour) {
        const std::string shown = ElideToWidth(text, textRoom, measure, ellipsis);
        ImGui::AlignTextToFramePadding();
        ImGui::TextColored(EditorColour(colour), "%s", shown.c_str());
        if (shown != text && ImGui::IsItemHovered()) {
            ImGui::SetTooltip("%s", text.c_str());
        }
    };
    headerText(mFileLabel, fileRoom, kColourHint);
    ImGui::SameLine(0.0f, headerGap);
    headerText(status, statusRoom, statusColour);

    ImGui::SameLine(buttonsAt);
    ImGui::BeginDisabled(!mDirty || dialog);
    const bool discardClicked = ImGui::Button("Discard", buttonSize);
    if (FocusHook() || discardClicked) {
        Confirm("Throw away all changes since the last save?", "Discard", [this] { Discard(); });
    }
    ImGui::SameLine();
    if (Button("Save", mDirty ? kColourConfirm : kColourButton, buttonWidth, 0.0f)) {
        Save();
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(dialog);
    const bool closeClicked = ImGui::Button("Close", buttonSize);
    if (FocusHook() || closeClicked) {
        RequestClose();
    }
    ImGui::EndDisabled();

    if (!mError.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(kColourError));
        ImGui::TextWrapped("%s", mError.c_str());
        ImGui::PopStyleColor();
        ImGui::SameLine();
        const bool okClicked = ImGui::SmallButton("OK");
        if (FocusHook() || okClicked) {
            mError.clear();
        }
    }
    ImGui::Separator();

    // ---- sections and page ----

    // What the header's buttons did may have opened or closed a dialog.
    const bool blocked = DialogOpen();
    const float sectionWidth = large ? 200.0f : 178.0f;
    ImGui::BeginChild("sections", ImVec2(sectionWidth * scale, 0.0f), kSharedNavigation);
    ImGui::PushFont(nullptr, fontSize);
    ImGui::BeginDisabled(blocked);
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0.0f, 0.5f));
    // An entry longer than its button ends in an ellipsis (the whole name in its tooltip) rather
    // than being cut off mid-word by the button's edge.
    const float labelRoom = (sectionWidth - 8.0f) * scale - 2.0f * ImGui::GetStyle().FramePadding.x;
    for (const auto& [key, name] : Sections()) {
        ImGui::PushID(key.c_str());
        std::string label = name;
        const std::string badge = SectionBadge(key);
        if (!badge.empty()) {
            label += "  (" + badge + ")";
        }
        if (!blocked && key == mPage) {
            MarkDefaultFocus();
        }
        // The button keeps its whole name (and so its identity); only the text drawn is cut.
        const std::string shown = ElideToWidth(label, labelRoom, measure, ellipsis);
        const bool elided = shown != label;
        if (elided) {
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
        }
        const bool chosen = Button(label.c_str(), key == mPage ? kColourAccent : kColourButton, sectionWidth - 8.0f, 0.0f);
        if (!blocked && key == mPage && std::exchange(mFocusSection, false)) {
            ImGui::FocusItem();
        }
        if (elided) {
            ImGui::PopStyleColor();
            const ImVec2 min = ImGui::GetItemRectMin();
            const ImVec2 max = ImGui::GetItemRectMax();
            const ImVec2 at(min.x + ImGui::GetStyle().FramePadding.x, (min.y + max.y - ImGui::GetFontSize()) / 2.0f);
            ImGui::GetWindowDrawList()->AddText(at, ImGui::GetColorU32(ImGuiCol_Text), shown.c_str());
            if (ImGui::IsItemHovered()) {
                ImGui::SetTooltip("%s", label.c_str());
            }
        }
        if (chosen) {
            mPage = key;
            mScrollReset = key;
            FocusReset();
        }
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
    ImGui::EndDisabled();
    ImGui::PopFont();
    ImGui::EndChild();

    ImGui::SameLine();
    ImGui::BeginChild("page", ImVec2(0.0f, 0.0f), kSharedNavigation);
    ImGui::PushFont(nullptr, fontSize);
    if (!mScrollReset.empty()) {
        ImGui::SetScrollY(0.0f);
        mScrollReset.clear();
    }
    ImGuiWindow* const pageWindow = ImGui::GetCurrentWindow();
    // A page chosen, the editor opened, a dialog opened or closed: the first control of what the
    // page area shows now takes the focus, as a launcher page's does. The picker's search box
    // takes it itself.
    // A creature's dialog closed: the card that opened it takes the focus back, over the first control.
    if (std::string content = PageContent(*this); content != mShownContent) {
        const bool dialogClosed = mShownContent == "monster" && content.rfind("page ", 0) == 0;
        mShownContent = std::move(content);
        if (!large && KeyboardFocusShown(host) && !(mPicker && mPicker->focusFilter)) {
            ImGui::SetNavWindow(pageWindow);
            ImGui::NavInitWindow(pageWindow, true);
            mRefocusCard = dialogClosed && mCardPressed != 0;
        }
    }
    ImGuiErrorRecoveryState guiState;
    ImGui::ErrorRecoveryStoreState(&guiState);
    try {
        if (mPrompt) {
            DrawPrompt();
        } else if (mPicker) {
            DrawPicker();
        } else if (mMonDialog) {
            DrawMonDialog();
        } else if (mPageHookForTests) {
            mPageHookForTests();
        } else {
            ImGui::PushID(mPage.c_str());
            DrawPage();
            ImGui::PopID();
        }
    } catch (const std::exception& failure) {
        RecoverGuiState(guiState);
        mError = failure.what();
    }
    mRefocusCard = false;
    mFocusInPage = !large && gui.NavId != 0 && gui.NavIdIsAlive && gui.NavWindow != nullptr &&
                   ImGui::IsWindowChildOf(gui.NavWindow, pageWindow, false);
    ImGui::PopFont();
    ImGui::EndChild();

    ImGui::PopFont();
    ImGui::EndChild();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(7);

    HandleKeys(focusInPage);
    // A focus left in the windows of an editor closed now would take the launcher's keys with it.
    if (wasOpen && !mOpen && gui.NavWindow != nullptr &&
        ImGui::IsWindowChildOf(gui.NavWindow, editorWindow, false)) {
        ImGui::FocusWindow(host);
    }
}

// ---- prompt ----

void SaveEditor::Impl::DrawPrompt() {
    const float scale = Scale();
    ImGui::Spacing();
    const bool title = PushTitleFont();
    ImGui::TextWrapped("%s", mPrompt->message.c_str());
    PopTitleFont(title);
    ImGui::Spacing();

    MarkDefaultFocus();
    const bool cancelClicked =
        ImGui::Button(mPrompt->cancelLabel.c_str(), ImVec2(140.0f * scale, RowHeight() * scale));
    if (FocusHook() || cancelClicked) {
        mPrompt.reset();
        FocusReset();
        return;
    }
    ImGui::SameLine();
    if (mPrompt->alternative) {
        const bool alternativeClicked =
            ImGui::Button(mPrompt->alternativeLabel.c_str(), ImVec2(180.0f * scale, RowHeight() * scale));
        if (FocusHook() || alternativeClicked) {
            const std::function<void()> action = mPrompt->alternative;
            mPrompt.reset();
            FocusReset();
            action();
            return;
        }
        ImGui::SameLine();
    }
    if (Button(mPrompt->acceptLabel.c_str(), kColourAccent, 140.0f, 0.0f)) {
        const std::function<void()> action = mPrompt->accept;
        mPrompt.reset();
        FocusReset();
        if (action) {
            action();
        }
    }
}

// ---- picker ----

void SaveEditor::Impl::DrawPicker() {
    const float scale = Scale();
    const bool large = mCtx->largeControls;
    PickerState& picker = *mPicker;

    const bool title = PushTitleFont();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(picker.title.c_str());
    PopTitleFont(title);
    ImGui::SameLine();
    MarkDefaultFocus();
    const bool cancelClicked = ImGui::Button("Cancel", ImVec2(80.0f * scale, RowHeight() * scale));
    if (FocusHook() || cancelClicked) {
        mPicker.reset();
        FocusReset();
        return;
    }

    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Search");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(220.0f * scale);
    if (picker.focusFilter && !large) {
        ImGui::SetKeyboardFocusHere();
        picker.focusFilter = false;
    }
    ImGui::InputText("##filter", picker.filter.data(), picker.filter.size(),
                     ImGuiInputTextFlags_CharsUppercase);
    if (FocusHook()) {
        // A controller has no click: its confirm starts typing at once.
        ImGui::ActivateItemByID(ImGui::GetItemID());
    }

    ImGui::Spacing();
    ImGui::BeginChild("list", ImVec2(0.0f, 0.0f), kSharedNavigation);
    ImGui::PushFont(nullptr, ImGui::GetStyle().FontSizeBase * scale);
    const bool appearing = !picker.listShown || ImGui::IsWindowAppearing();
    picker.listShown = true;
    const std::string filter = velodra_save::ToUpper(picker.filter.data());
    const float choiceWidth = large ? 220.0f : 200.0f;
    bool shown = false;
    for (const Choice& choice : picker.choices) {
        if (!filter.empty() && velodra_save::ToUpper(choice.label).find(filter) == std::string::npos) {
            continue;
        }
        ImGui::PushID(choice.value);
        if (shown && FitsOnLine(choiceWidth * scale)) {
            ImGui::SameLine();
        }
        shown = true;
        const bool current = choice.value == picker.current;
        if (current) {
            MarkDefaultFocus();
        }
        if (Button(choice.label.c_str(), current ? kColourAccent : kColourButton, choiceWidth, 0.0f)) {
            ImGui::PopID();
            const std::function<void(int)> onPick = picker.onPick;
            const int value = choice.value;
            mPicker.reset();
            FocusReset();
            ImGui::PopFont();
            ImGui::EndChild();
            if (onPick) {
                onPick(value);
            }
            return;
        }
        if (current && appearing) {
            ImGui::SetScrollHereY(0.3f);
        }
        ImGui::PopID();
    }
    if (!shown) {
        ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(kColourHint));
        ImGui::TextWrapped("Nothing matches.");
        ImGui::PopStyleColor();
    }
    ImGui::PopFont();
    ImGui::EndChild();
}

// ---- keys ----

void SaveEditor::Impl::HandleKeys(bool focusInPage) {
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantTextInput) {
        return;
    }
    if ((io.KeyCtrl || io.KeySuper) && ImGui::IsKeyPressed(ImGuiKey_S, false) && !DialogOpen() && mDirty) {
        Save();
    }
    if (!mCtx->largeControls && ImGui::IsKeyPressed(ImGuiKey_Escape, false)) {
        if (CloseInnermostDialog()) {
            return;
        }
        // Escape leaves the page for its entry in the section list before it closes the editor.
        if (focusInPage) {
            mFocusSection = true;
        } else {
            RequestClose();
        }
    }
}

} // namespace Port
