// The launcher's Cheats page: the eight battle cheats ticked per player and the handheld cheat codes
// of the four Cartlink slots, each kept in its console variable (never in the game's save) and
// saved at the end of a frame that changed one.

#include "port/launcher/LauncherPageRules.h"
#include "port/launcher/LauncherWindow.h"

#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/enhancements/Cheats.h"
#include "port/enhancements/Enhancements.h"

#include <imgui.h>

#include <string>

namespace Port::Launcher {

namespace {

// Shared by the headings and the boxes, so the columns stay in line.
constexpr float kPlayerX[4] = {284.0f, 328.0f, 372.0f, 416.0f};
// Counts the closing zero, so a field holds up to 511 bytes. It limits both the copy and the input
// field and must not exceed the size of a row of mCheatCodes.
constexpr std::size_t kCodeBytes = 512;

} // namespace

// Runs once per frame while the page is shown. The ticks are read from their variables each time,
// whereas the code fields edit buffers that are filled once and written back on a change.
void LauncherWindow::CheatsPage(float top, float width) {
    const LauncherFonts& fonts = CurrentFonts();
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    bool changed = false;
    PageCard(top, width, "CHEATS", "All off unless ticked. Kept for the next start; never written to the Vantix save.",
             106.0f);
    // A variable changed elsewhere does not show in the fields until this flag is cleared and the
    // buffers are loaded again.
    if (!mCheatCodesLoaded) {
        for (int slot = 0; slot < 4; ++slot) {
            CopyWholeCharacters(mCheatCodes[slot], kCodeBytes, CVarGetString(Cheats_LumoCodesCVarName(slot).c_str(), ""));
        }
        mCheatCodesLoaded = true;
    }
    if (Button("All off", nullptr, width - 192.0f, top + 9.0f, 94.0f, 26.0f)) {
        Cheats_ClearAll();
        // The fields draw from these buffers, which are not loaded again while the flag is set, so
        // they have to be emptied as well.
        for (char* codes : mCheatCodes) {
            codes[0] = '\0';
        }
        changed = true;
    }
    if (DoneButton("Done", nullptr, width - 92.0f, top + 9.0f, 94.0f, 26.0f)) {
        mCheatsOpen = false;
        // Makes the next opening read the variables again. The rest of the page is still drawn in
        // this frame, and a change is still saved.
        mCheatCodesLoaded = false;
    }

    // The battle cheats, one row each, a box per player.
    Label("Velodra 2 battles", fonts.text, Palette::kText, 30.0f, top + 56.0f);
    for (int p = 0; p < 4; ++p) {
        const std::string heading = std::to_string(p + 1) + "P";
        Label(heading.c_str(), fonts.small, Palette::kDimText, kPlayerX[p] + 2.0f, top + 58.0f);
    }
    for (int kind = 0; kind < CHEAT_KINDS; ++kind) {
        const CheatKindInfo* info = Cheats_GetKindInfo(kind);
        const std::string name = Cheats_KindCVarName(kind);
        const float y = top + 80.0f + 30.0f * static_cast<float>(kind);
        Label(info->label, fonts.text, Palette::kText, 30.0f, y + 4.0f);
        ImGui::SetCursorScreenPos(Snap(30.0f, y));
        // Gives the drawn label an area that can be hovered for the tooltip; its click is ignored.
        // The suffix keeps its ID apart from those of the boxes.
        ImGui::InvisibleButton((name + "##tip").c_str(), ImVec2(240.0f * mScale, 26.0f * mScale));
        if (ImGui::IsItemHovered()) {
            ShowTooltip(info->description);
        }
        // One bit per player, with bit 0 for player 1; higher bits are dropped.
        const int mask = CVarGetInteger(name.c_str(), 0) & 0xF;
        for (int p = 0; p < 4; ++p) {
            bool ticked = ((mask >> p) & 1) != 0;
            if (Checkbox(("##" + name + std::to_string(p)).c_str(), ticked, kPlayerX[p], y)) {
                // With mask 5 (players 1 and 3), ticking player 2 gives 5 | 2 = 7, and unticking
                // player 1 gives 5 & ~1 = 4.
                const int next = ticked ? mask | 1 << p : mask & ~(1 << p);
                // A cheat no player has keeps no variable at all.
                if (next != 0) {
                    CVarSetInteger(name.c_str(), next);
                } else {
                    CVarClear(name.c_str());
                }
                changed = true;
            }
            // Refers to the item submitted last, so it has to stay directly behind the checkbox.
            if (ImGui::IsItemHovered()) {
                ShowTooltip(std::string(info->label) + " for player " + std::to_string(p + 1));
            }
        }
    }
    Label("Players by controller port. The COM never gets them.", fonts.small, Palette::kDimText, 30.0f, top + 326.0f);

    // The handheld codes, one field per Cartlink slot.
    drawList->AddRectFilled(Snap(522.0f, top + 52.0f), Snap(523.0f, top + 354.0f), PackedColour(Palette::kChip));
    Label("Lumetta (cheat codes)", fonts.text, Palette::kText, 536.0f, top + 56.0f);
    for (int slot = 0; slot < 4; ++slot) {
        const float y = top + 82.0f + 52.0f * static_cast<float>(slot);
        const std::string slotLabel = "Slot " + std::to_string(slot + 1);
        Label(slotLabel.c_str(), fonts.text, Palette::kText, 536.0f, y + 4.0f);
        ImGui::SetCursorScreenPos(Snap(592.0f, y));
        if (fonts.text != nullptr) {
            ImGui::PushFont(fonts.text, ScaledFontSize(fonts.text));
        }
        ImGui::SetNextItemWidth((width - 590.0f) * mScale);
        const bool edited = ImGui::InputTextWithHint(("##lumocodes" + std::to_string(slot)).c_str(),
                                                     "01VVLLHH codes, separated by spaces", mCheatCodes[slot],
                                                     kCodeBytes, ImGuiInputTextFlags_CharsUppercase);
        // Must test the same condition as the push above, or the font stack loses its balance.
        if (fonts.text != nullptr) {
            ImGui::PopFont();
        }
        (void)NavItem();
        const std::string variable = Cheats_LumoCodesCVarName(slot);
        if (edited) {
            // The text is stored as typed, even while a code is incomplete; the status line below
            // only reports on it. An empty field removes the variable.
            if (mCheatCodes[slot][0] != '\0') {
                CVarSetString(variable.c_str(), mCheatCodes[slot]);
            } else {
                CVarClear(variable.c_str());
            }
            changed = true;
        }
        bool error = false;
        // Worked out from the buffer in every frame, so codes loaded from a variable are reported
        // on before anything is edited.
        const std::string status = CheatCodeStatusLine(mCheatCodes[slot], slot, &error);
        if (!status.empty()) {
            Label(status.c_str(), fonts.small, error ? Palette::kError : Palette::kDimText, 592.0f, y + 30.0f);
        }
    }
    Label("Written to the Lumetta's work RAM every frame while the LUMO Tower", fonts.small, Palette::kError, 536.0f,
          top + 292.0f);
    Label("runs that cartridge. If you save in the Lumetta game, what they", fonts.small, Palette::kError, 536.0f,
          top + 308.0f);
    Label("changed (money, items, badges...) is kept in its cartridge save.", fonts.small, Palette::kError, 536.0f,
          top + 324.0f);

    // Comes after the last control, so several changes in one frame lead to a single save.
    if (changed) {
        CVarSave();
    }
}

} // namespace Port::Launcher
