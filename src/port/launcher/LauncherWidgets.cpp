// The widgets every launcher page draws with. Sections: sizes and text; buttons, checkbox and label;
// the text block; the console picture; the open-file dialog with its one request and the poll.

#include "port/launcher/LauncherWindow.h"

#include "kit/core/Context.h"
#include "kit/log/Log.h"
#include "orro/Orro3dGui.h"
#include "port/engine/ProgramEntry.h"
#include "port/launcher/SaveImportExport.h"

#include <imgui_internal.h>
#include <SDL3/SDL.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace Port::Launcher {

// ---- Sizes and text -----------------------------------------------------------------------------------

float LauncherTextSize(float designSize, float scale, float pixelScale) {
    return std::max(designSize * scale, kSmallestTextPixels / std::max(pixelScale, 1.0f));
}

float LauncherWindow::ScaledFontSize(ImFont* font) const {
    // The frame pushes its text font already at design size x mScale (never below the floor).
    return font != nullptr ? LauncherTextSize(FontDesignSize(font), mScale, mPixelScale) : ImGui::GetFontSize();
}

std::string FileNameOrDash(const std::string& path) {
    return path.empty() ? std::string("-") : fs::path(path).filename().string();
}

void ShowTooltip(const std::string& text) {
    ImGui::BeginTooltip();
    // The library keeps a tooltip inside the viewport less its safe-area padding when it fits: the
    // text wraps where the tooltip, with its own padding, is as wide as that.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float padding = ImGui::GetCurrentWindow()->WindowPadding.x;
    const float widest = ImGui::GetMainViewport()->Size.x - 2.0f * style.DisplaySafeAreaPadding.x;
    ImGui::PushTextWrapPos(std::max(widest - padding, 2.0f * padding + 1.0f));
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

// ---- Buttons, checkbox and label ------------------------------------------------------------------------

bool LauncherWindow::Button(const char* label, ImFont* font, float x, float y, float w, float h) {
    ImGui::SetCursorScreenPos(Snap(x, y));
    if (font != nullptr) {
        ImGui::PushFont(font, ScaledFontSize(font));
    }
    const bool clicked = ImGui::Button(label, ImVec2(w * mScale, h * mScale));
    if (font != nullptr) {
        ImGui::PopFont();
    }
    const bool activated = NavItem();
    return clicked || activated;
}

bool LauncherWindow::ColorButton(const char* label, std::uint32_t normal, std::uint32_t hovered, float x,
                                 float y, float w, float h) {
    ImGui::PushStyleColor(ImGuiCol_Button, Colour(normal));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Colour(hovered));
    const bool activated = Button(label, nullptr, x, y, w, h);
    ImGui::PopStyleColor(2);
    return activated;
}

bool LauncherWindow::Checkbox(const char* label, bool& value, float x, float y) {
    ImGui::SetCursorScreenPos(Snap(x, y));
    ImFont* font = CurrentFonts().text;
    if (font != nullptr) {
        ImGui::PushFont(font, ScaledFontSize(font));
    }
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2.0f * mScale, 2.0f * mScale));
    bool changed = ImGui::Checkbox(label, &value);
    if (NavItem()) {
        value = !value;
        changed = !changed;
    }
    ImGui::PopStyleVar();
    if (font != nullptr) {
        ImGui::PopFont();
    }
    mDirty = mDirty || changed;
    return changed;
}

void LauncherWindow::Label(const char* text, ImFont* font, std::uint32_t colour, float x, float y) {
    ImFont* drawn = font != nullptr ? font : ImGui::GetFont();
    ImGui::GetWindowDrawList()->AddText(drawn, ScaledFontSize(font), Snap(x, y), PackedColour(colour), text);
}

// ---- The text block ---------------------------------------------------------------------------------------

float LauncherWindow::TextBlock(const char* text, ImFont* font, std::uint32_t colour, float x, float y,
                                float wrap) {
    ImFont* drawn = font != nullptr ? font : ImGui::GetFont();
    const float size = ScaledFontSize(font);
    const float wrapWidth = wrap * mScale;
    ImGui::GetWindowDrawList()->AddText(drawn, size, Snap(x, y), PackedColour(colour), text, nullptr,
                                        wrapWidth);
    const ImVec2 measured = drawn->CalcTextSizeA(size, FLT_MAX, wrapWidth, text);
    return measured.y / mScale;
}

// ---- The console picture ----------------------------------------------------------------------------------

void LauncherWindow::ConsoleLogo(float x, float y, float w, float h) {
    if (mGui == nullptr) {
        return;
    }
    constexpr const char* kName = "launcher_vantix";
    // One try per window: a picture that cannot be loaded would otherwise be logged every frame.
    if (!mGui->HasTexture(kName) && !mLogoTried) {
        mLogoTried = true;
        try {
            mGui->LoadTextureFromPath(kName, "textures/launcher/vantix.png");
        } catch (const std::exception&) {
            return;
        }
    }
    const ImTextureID texture = mGui->GetTextureByName(kName);
    if (texture == ImTextureID{}) {
        return;
    }
    const ImVec2 pixels = mGui->GetTextureSize(kName);
    const float k = std::min(w / std::max(pixels.x, 1.0f), h / std::max(pixels.y, 1.0f));
    const float drawnW = pixels.x * k;
    const float drawnH = pixels.y * k;
    ImGui::GetWindowDrawList()->AddImage(ImTextureRef(texture),
                                         Snap(x + (w - drawnW) / 2.0f, y + (h - drawnH) / 2.0f),
                                         Snap(x + (w + drawnW) / 2.0f, y + (h + drawnH) / 2.0f),
                                         ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f), IM_COL32_WHITE);
}

// ---- The open-file dialog ---------------------------------------------------------------------------------

const DialogFilters kConsoleRomFilters{{"Vantix ROM (.z64)", "z64"}, {"All files", "*"}};
const DialogFilters kCartridgeSaveFilters{{"Vantix cartridge save", "flash;fla;sra;sav;bin"},
                                          {"All files", "*"}};
const DialogFilters kHandheldRomFilters{{"Lumetta ROM", "lumo;lumoc"}, {"All files", "*"}};
const DialogFilters kHandheldSaveFilters{{"Lumetta save (.sav)", "sav"}, {"All files", "*"}};

namespace {

// The one pending request, shared with the dialog's thread.
struct FileDialogRequest {
    std::string* target = nullptr;
    DialogPurpose purpose = DialogPurpose::StorePath;
    std::string chosen;
    bool done = false;
    // The dialog could not be shown at all (no list came back), with SDL's reason.
    bool failed = false;
    std::string error;
};
std::mutex sRequestMutex;
FileDialogRequest sRequest;
FileDialogShower sShower = nullptr;

// What SDL reads until the dialog ends; one request at a time keeps them stable.
SDL_DialogFileFilter sSdlFilters[2];
std::string sDefaultLocation;

void ShowNativeDialog(const DialogFilters& filters, const std::string& defaultLocation) {
    sSdlFilters[0] = {filters.first.name, filters.first.pattern};
    sSdlFilters[1] = {filters.second.name, filters.second.pattern};
    sDefaultLocation = defaultLocation;
    SDL_ShowOpenFileDialog(OnFileDialogResult, nullptr, MainWindowHandle(), sSdlFilters, 2,
                           sDefaultLocation.empty() ? nullptr : sDefaultLocation.c_str(), false);
}

} // namespace

void OpenFileDialog(std::string* target, const DialogFilters& filters, const std::string& fallback,
                    DialogPurpose purpose) {
    {
        const std::lock_guard lock(sRequestMutex);
        if (sRequest.target != nullptr) {
            return;
        }
        sRequest.target = target;
        sRequest.done = false;
        sRequest.chosen.clear();
        sRequest.purpose = purpose;
    }
    const std::string& from = target->empty() ? fallback : *target;
    const std::string location = fs::path(from).parent_path().string();
    if (sShower != nullptr) {
        sShower(filters, location);
    } else {
        ShowNativeDialog(filters, location);
    }
}

void OnFileDialogResult(void* /*userdata*/, const char* const* files, int /*filter*/) {
    const std::string chosen =
        files != nullptr && files[0] != nullptr ? std::string(files[0]) : std::string();
    const char* error = files == nullptr ? SDL_GetError() : nullptr;
    const std::lock_guard lock(sRequestMutex);
    sRequest.chosen = chosen;
    sRequest.done = true;
    sRequest.failed = files == nullptr;
    sRequest.error = error != nullptr ? error : "";
}

std::string NoFileChooserNotice(const LauncherSettings& settings, const std::string* target, DialogPurpose purpose) {
    const std::string none = "No file chooser is available on this system.";
    // The command that keeps this start's data folder, not a bare program name: a start by hand
    // from the build tree would otherwise keep its settings and saves there. The texts around it
    // are short, so that the line holds it.
    const std::string command = StartCommand();
    if (purpose == DialogPurpose::ImportSave) {
        // With a ROM on the command line the launcher does not run, and so does not replace it.
        return none + " To play on a copy of a save: PORT_FLASH_FILE=<the copy> " + command +
               " <path to the ROM>.";
    }
    if (target == &settings.languageRom) {
        return none + " Put the language ROM beside the game ROM, or start PORT_LANGUAGE_ROM=<path> " +
               command + ".";
    }
    for (std::size_t slot = 0; slot < settings.carts.size(); ++slot) {
        const CartSlot& cart = settings.carts[slot];
        if (target == &cart.rom) {
            // A slot without a ROM exports nothing: the variable set by hand stays for the game.
            const std::string variable = "PORT_LUMO_ROM" + (slot == 0 ? std::string() : std::to_string(slot + 1));
            return none + " Leave player " + std::to_string(slot + 1) + "'s slot empty and start " +
                   variable + "=<path to it> " + command + " instead.";
        }
        if (target == &cart.save) {
            // The slot's save, shown on its card, is what the launcher hands to the game.
            return none;
        }
    }
    return none + " Give the ROM on the command line instead: " + command + " <path to the .z64 ROM>.";
}

void SetFileDialogShowerForTests(FileDialogShower shower) {
    sShower = shower;
}

bool LauncherWindow::PollFileDialog() {
    const std::lock_guard lock(sRequestMutex);
    if (sRequest.target == nullptr || !sRequest.done) {
        return false;
    }
    // A failed dialog counts as a cancel, but the user is told why nothing opened: in one line above
    // the bar, and SDL's own words, which mean nothing to most users, in the log.
    if (sRequest.failed) {
        mNotice = NoFileChooserNotice(*mSettings, sRequest.target, sRequest.purpose);
        const char* reason = sRequest.error.empty() ? "no reason given" : sRequest.error.c_str();
        std::fprintf(stderr, "[launcher] the file chooser could not be shown: %s\n", reason);
        KIT_LOG_WARN("the file chooser could not be shown: {}", reason);
    }
    if (!sRequest.chosen.empty()) {
        if (sRequest.purpose == DialogPurpose::ImportSave) {
            std::string newPath;
            std::string message;
            if (ImportRawSave(sRequest.chosen, Kit::Context::GetAppDirectoryPath(), newPath, message)) {
                *sRequest.target = newPath;
            } else {
                Port::ShowErrorBox("Could not import Velodra 2 save", message.c_str());
            }
        } else {
            for (CartSlot& cart : mSettings->carts) {
                if (sRequest.target == &cart.rom && cart.rom.empty()) {
                    cart.enabled = true;
                }
            }
            *sRequest.target = sRequest.chosen;
        }
    }
    sRequest = {};
    return true;
}

void ForgetFileDialogRequest() {
    const std::lock_guard lock(sRequestMutex);
    sRequest = {};
}

} // namespace Port::Launcher
