// The launcher's "Save editor" page: the game's progress in the flash save, read once per opening
// through the progress patcher and written only by Save, and one column per round of the castles,
// cups, Rival and intros. The patcher keeps every other byte of the save as it was read.
//
// Sections: the page; the round column.

#include "port/launcher/LauncherPageRules.h"
#include "port/launcher/LauncherWindow.h"

#include <imgui.h>

#include <cstdio>
#include <string>

namespace Port::Launcher {

// ---- The page ----------------------------------------------------------------------------------------

void LauncherWindow::ProgressPage(float top, float width) {
    const LauncherFonts& fonts = CurrentFonts();
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    const std::string& savePath = mSettings->save;
    const std::string subtitle =
        "Progress in " + FileNameOrDash(savePath) + " (the debug ROM's Back Up Editor fields)";
    PageCard(top, width, "SAVE EDITOR", subtitle.c_str(), 146.0f);

    // Loaded is set even when the read fails, so a bad file is tried once per opening and not on
    // every frame; Done clears it for the next opening.
    if (!mProgressLoaded) {
        std::string error;
        mProgressReady = mProgressPatcher.Load(savePath, &error);
        mProgressLoaded = true;
        if (mProgressReady) {
            mProgress = mProgressPatcher.GetProgress();
            // The baseline: Revert, the changed test and "As loaded" all compare with or copy from
            // it, and it moves only on a load or a successful Save.
            mProgressSaved = mProgress;
            mProgressNotice =
                mProgressPatcher.HasRecord() ? std::string() : "No progress yet in this save: you start from a new game's.";
        } else {
            mProgressNotice = error;
        }
    }

    // Taken before the editors below run, so an edit enables Revert and Save from the next frame
    // on. After a failed load the values are not compared at all.
    const bool changed = mProgressReady && mProgress != mProgressSaved;
    ImGui::BeginDisabled(!changed);
    if (Button("Revert", nullptr, 16.0f + width - 308.0f, top + 9.0f, 94.0f, 26.0f) && changed) {
        mProgress = mProgressSaved;
        mProgressNotice.clear();
    }
    if (Button("Save", nullptr, 16.0f + width - 208.0f, top + 9.0f, 94.0f, 26.0f) && changed) {
        // The patcher must hold the new values before it writes. If Save fails the baseline stays
        // as it was, so the page still counts as changed and Save can be pressed again.
        mProgressPatcher.SetProgress(mProgress);
        std::string error;
        if (mProgressPatcher.Save(savePath, &error)) {
            mProgressSaved = mProgress;
            mProgressNotice = "Saved. The previous save is kept in " + FileNameOrDash(savePath) + ".backups.";
        } else {
            mProgressNotice = error;
        }
    }
    ImGui::EndDisabled();
    // Outside the disabled block, so the page can be left with nothing changed or after a failed
    // load. Edits not saved are dropped: the next opening reads the file again.
    if (DoneButton("Done", nullptr, 16.0f + width - 108.0f, top + 9.0f, 94.0f, 26.0f)) {
        mProgressOpen = false;
        mProgressLoaded = false;
    }

    // Without a loaded save there is nothing to edit: the error stands in place of the editors.
    if (!mProgressReady) {
        TextBlock(mProgressNotice.c_str(), fonts.text, Palette::kError, 30.0f, top + 60.0f, width - 28.0f);
        return;
    }

    // Three columns share the card less 14 at each side and two gaps of 24. A width of 1024 gives
    // k = 316 and columns at 30, 370 and 710, the last ending at 1026, 14 inside the card's edge.
    // The round columns use fixed offsets up to x + 314, so a smaller k lets them run into the
    // gap.
    const float k = (width - 28.0f - 48.0f) / 3.0f;
    const float y = top + 56.0f;
    RoundProgressEditor(0, 30.0f, y, k);
    RoundProgressEditor(1, 30.0f + k + 24.0f, y, k);

    const float x = 30.0f + 2.0f * (k + 24.0f);
    Label("WHOLE SAVE", fonts.small, Palette::kDimText, x, y);
    drawList->AddRectFilled(Snap(x, y + 18.0f), Snap(x + k, y + 19.0f), PackedColour(Palette::kChip));
    Label("Round played", fonts.text, Palette::kText, x, y + 33.0f);
    const int round = ChoiceStrip("round", {"Round 1", "Round 2"}, mProgress.secondRoundPlayed, x + 120.0f,
                                  y + 28.0f, 84.0f);
    // The strip answers -1 on a frame without a click; stored unchecked, that would become 255.
    if (round >= 0) {
        mProgress.secondRoundPlayed = static_cast<std::uint8_t>(round);
    }
    char stages[48];
    std::snprintf(stages, sizeof stages, "Free Battle stages: %d of 30", OpenStageCount(mProgress.freeBattleStages));
    Label(stages, fonts.text, Palette::kText, x, y + 69.0f);
    if (Button("All stages", nullptr, x, y + 92.0f, 110.0f, 26.0f)) {
        mProgress.freeBattleStages = kAllStages;
    }
    // Takes back the stages alone, where Revert takes back the whole progress.
    if (Button("As loaded", nullptr, x + 116.0f, y + 92.0f, 100.0f, 26.0f)) {
        mProgress.freeBattleStages = mProgressSaved.freeBattleStages;
    }
    TextBlock("Close the game before editing: the game writes the save itself. The values are the game's own "
              "bits; All sets what the Back Up Editor sets.",
              fonts.small, Palette::kDimText, x, y + 130.0f, k);

    // Compared again because the editors above may have changed a value since the test at the top
    // of the page.
    const bool changedNow = mProgress != mProgressSaved;
    if (mProgressNotice.empty()) {
        if (changedNow) {
            TextBlock("Not saved yet.", fonts.small, Palette::kDimText, 30.0f, top + 336.0f, width - 28.0f);
        }
    } else {
        // A search from the end limited to position 0 is a "starts with" test. The colour hangs on
        // the notice's wording, so the text set after a successful Save must keep beginning with
        // "Saved".
        const bool saved = mProgressNotice.rfind("Saved", 0) == 0;
        TextBlock(mProgressNotice.c_str(), fonts.small, saved ? Palette::kOk : Palette::kDimText, 30.0f,
                  top + 336.0f, width - 28.0f);
    }
}

// ---- The round column ----------------------------------------------------------------------------------

void LauncherWindow::RoundProgressEditor(int round, float x, float y, float width) {
    const LauncherFonts& fonts = CurrentFonts();
    // A reference into mProgress: each control below edits the page's working copy directly, and
    // the file is untouched until Save. The mask keeps the index at 0 or 1.
    RoundProgress& values = mProgress.roundEntries[static_cast<std::size_t>(round & 1)];
    const RoundProgress cleared = CompletedRoundPreset();
    // Both columns use the same labels in one window; the round's number after "##" keeps their
    // ImGui ids apart without being shown.
    const std::string r = std::to_string(round);
    ImDrawList* drawList = ImGui::GetWindowDrawList();

    Label(round == 0 ? "ROUND 1" : "ROUND 2", fonts.small, Palette::kDimText, x, y);
    drawList->AddRectFilled(Snap(x, y + 18.0f), Snap(x + width, y + 19.0f), PackedColour(Palette::kChip));

    // Ties a row to its field by pointer, so one loop serves all three. The rows are rebuilt on
    // each call, and the pointers are not kept past it.
    struct BitRow {
        const char* label;
        std::uint16_t* field;
        std::uint16_t all;
        const char* tooltip;
    };
    const BitRow rows[3] = {
        {"Castle: Varnholt", &values.castleRoomsFirst, cleared.castleRoomsFirst,
         "WARDEN-VARNHOLT: one bit per Varnholt castle room beaten (bit 8 opens the Tessarchy)"},
        {"Castle: Belmere", &values.castleRoomsSecond, cleared.castleRoomsSecond,
         "WARDEN-BELMERE: one bit per Belmere castle room beaten"},
        {"Tessarchy", &values.zizarEvor, cleared.zizarEvor, "TESSARCHY: one bit per Tessarchy battle won"},
    };
    for (int i = 0; i < 3; ++i) {
        const BitRow& row = rows[i];
        const float rowY = y + 28.0f + 32.0f * static_cast<float>(i);
        const std::string label = row.label;
        Label(row.label, fonts.text, Palette::kText, x, rowY + 5.0f);
        ImGui::SetCursorScreenPos(Snap(x, rowY));
        // Gives the label an area of its own to hover for the tooltip; it ends 6 short of the
        // input field.
        ImGui::InvisibleButton((label + "##tip" + r).c_str(), ImVec2(120.0f * mScale, 26.0f * mScale));
        if (ImGui::IsItemHovered()) {
            ShowTooltip(row.tooltip);
        }

        ImGui::SetCursorScreenPos(Snap(x + 126.0f, rowY));
        if (fonts.text != nullptr) {
            ImGui::PushFont(fonts.text, ScaledFontSize(fonts.text));
        }
        ImGui::SetNextItemWidth(70.0f * mScale);
        // Shows the field as four hex digits, so bit 8 alone reads 0100. The null steps leave out
        // the plus and minus buttons. Any 16-bit value can be typed: the row's All value is no
        // limit.
        ImGui::InputScalar(("##" + label + r).c_str(), ImGuiDataType_U16, row.field, nullptr, nullptr, "%04X",
                           ImGuiInputTextFlags_CharsHexadecimal | ImGuiInputTextFlags_CharsUppercase);
        // Must test the same condition as the push above, or ImGui's font stack is left
        // unbalanced.
        if (fonts.text != nullptr) {
            ImGui::PopFont();
        }
        // Part of the navigation, but an activate press does not type into it.
        (void)NavItem();
        // Replaces the whole field and does not merge: bits typed in beyond the preset's are lost.
        if (Button(("All##" + label + r).c_str(), nullptr, x + 204.0f, rowY, 46.0f, 26.0f)) {
            *row.field = row.all;
        }
        if (Button(("None##" + label + r).c_str(), nullptr, x + 256.0f, rowY, 52.0f, 26.0f)) {
            *row.field = 0;
        }
    }

    static constexpr const char* kCupNames[4] = {"Petit Cup", "Zant Cup", "Apex Cup", "Trial Cup"};
    for (int i = 0; i < 4; ++i) {
        const float cellX = x + static_cast<float>(i % 2) * width / 2.0f;
        const float cellY = y + 124.0f + 30.0f * static_cast<float>(i / 2);
        Label(kCupNames[i], fonts.small, Palette::kText, cellX, cellY + 5.0f);
        // The names stand in display order; CupRecordIndex turns that place into the record's own
        // index.
        std::uint8_t& cup = values.cupCleared[static_cast<std::size_t>(CupRecordIndex(i))];
        for (int b = 0; b < 4; ++b) {
            bool on = (cup >> b & 1) != 0;
            const std::string id = "##cup" + r + std::to_string(i) + std::to_string(b);
            if (Checkbox(id.c_str(), on, cellX + 80.0f + 19.0f * static_cast<float>(b), cellY)) {
                // Only bit b changes, so the byte's upper four bits are kept. With cup at 0x05,
                // ticking b = 1 gives 0x07; clearing b = 0 then gives 0x06.
                cup = static_cast<std::uint8_t>(on ? (cup | 1u << b) : (cup & ~(1u << b)));
            }
            if (ImGui::IsItemHovered()) {
                ShowTooltip(std::string(kCupNames[i]) + ": cleared bit " + std::to_string(b) +
                            " (the Back Up Editor sets all four)");
            }
        }
    }

    // Any value but zero shows as ticked, and the byte is written only on a click. A loaded 0x03
    // stays 0x03 until it is unticked to 0; ticking it again stores onValue.
    const auto flag = [&](const std::string& id, std::uint8_t& byte, std::uint8_t onValue, float fx, float fy,
                          const char* tooltip) {
        bool on = byte != 0;
        if (Checkbox(id.c_str(), on, fx, fy)) {
            byte = on ? onValue : 0;
        }
        if (tooltip != nullptr && ImGui::IsItemHovered()) {
            ShowTooltip(tooltip);
        }
    };
    flag("Rival defeated##" + r, values.rivalDefeated, 1, x, y + 188.0f, nullptr);
    flag("Rival waiting##" + r, values.rivalWaiting, 1, x + 136.0f, y + 188.0f,
         "RIVAL ARRIVES: the Rival waits in Calvenne City");
    flag("Castle intros seen##" + r, values.castleIntrosSeen, 0xFF, x, y + 216.0f,
         "WARDEN-DEMO: the castle's Team Grivel and Tessarchy intros are skipped");

    // A preset takes the round's current values and its result replaces them. The controls above
    // are already drawn, so they show it on the next frame.
    if (Button(("Clear the round##" + r).c_str(), nullptr, x, y + 250.0f, 130.0f, 26.0f)) {
        values = ApplyRoundPreset(values, RoundPreset::Clear);
    }
    // Asks about the item drawn last, so it has to stay between this button and the next.
    if (ImGui::IsItemHovered()) {
        ShowTooltip("Every castle room and cup cleared; the Rival comes on the next Calvenne City visit");
    }
    // "preset" in the id keeps this button apart from the checkbox of the same label above.
    if (Button(("Rival waiting##preset" + r).c_str(), nullptr, x + 136.0f, y + 250.0f, 116.0f, 26.0f)) {
        values = ApplyRoundPreset(values, RoundPreset::RivalWaiting);
    }
    if (Button(("Reset##" + r).c_str(), nullptr, x + 258.0f, y + 250.0f, 56.0f, 26.0f)) {
        values = ApplyRoundPreset(values, RoundPreset::Reset);
    }
}

} // namespace Port::Launcher
