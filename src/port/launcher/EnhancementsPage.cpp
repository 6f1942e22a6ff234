// The launcher's Enhancements page: the port's additions switched on or off on four tabs (Quality
// of Life, Gameplay, Stat Exp, Aesthetics), the continues-glitch confirmation, and the Stat Exp
// bounds editor. Every getter is read each frame, so the page shows what the game will see; every
// change goes through the enhancement's setter at once.
//
//   1. Rows   2. The page and its tabs   3. The glitch confirmation   4. The Stat Exp editor

#include "port/launcher/LauncherWindow.h"

#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/enhancements/AaqShiny.h"
#include "port/enhancements/EnhancementSettings.h"

#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace Port::Launcher {

namespace {

// Draws the page of optional additions and turns clicks into setting changes. EnhancementsPage
// draws the card, then either the continues-glitch question alone or the tab strip with the tab it
// selects. Rows made by EnhancementRow share mEnhancementsY as a cursor that moves down with each,
// so they appear in the order of the calls. ChoiceStrip's -1 for no click passes through
// EnhancementRow, and the callers leave it out. StatExpTab edits copies of each side's bounds
// through StatExpBoundField and stores them once one has changed.
constexpr const char* kGlitchWarned = "gEnhancements.ContinueGlitchWarned";
constexpr const char* kHueChoice = "gEnhancements.HueChoice";
// The largest value that fits the std::uint16_t of a custom bound; a higher limit would wrap in
// the cast at the end of StatExpBoundField.
constexpr std::int32_t kStatExpMax = 65535;
constexpr std::int32_t kStatExpStep = 1024;
constexpr std::uint32_t kGrab = 0x4A6FB8;
constexpr std::uint32_t kGrabActive = 0x6E95E6;

// PORT_LAUNCHER_ENHANCEMENTS_PAGE as a tab: its leading decimal number clamped to 0..3, 0 for a
// text without one.
int TabFromSwitch(const char* value) {
    return std::clamp(std::atoi(value), 0, 3);
}

// One block of the Stat Exp tab. side is the number the Enh_ calls take, not the place in the
// table, which sets only the order on screen; stem begins the ImGui ids of the block's two fields,
// so it has to differ between blocks.
struct StatExpSide {
    int side;
    const char* label;
    const char* stem;
    const char* description;
};
constexpr StatExpSide kStatExpSides[2] = {
    {1, "Rental Zantrel", "rental", "Your rentals: higher is easier.\nYour own Lumetta Zantrel keep theirs."},
    {0, "Opponent Zantrel", "opponent", "The COM trainers' Zantrel:\nhigher is harder."},
};

} // namespace

// ---- 1. Rows ------------------------------------------------------------------------------------------

int LauncherWindow::EnhancementRow(const char* label, const char* id, const char* description, bool on) {
    // Returns 0 for a click on On, 1 for Off and -1 for none, and leaves the storing to the
    // caller. The strip ends at 206 + 2 * 64 + 4 = 338, clear of the description at 386.
    const LauncherFonts& fonts = CurrentFonts();
    const float y = mEnhancementsY;
    Label(label, fonts.text, Palette::kText, 30.0f, y + 5.0f);
    Label(description, fonts.small, Palette::kDimText, 386.0f, y + 1.0f);
    const int clicked = ChoiceStrip(id, {"On", "Off"}, on ? 0 : 1, 206.0f, y, 64.0f);
    // The Gameplay tab has six rows and needs the tighter spacing: from top + 98 they end at top +
    // 362, where 52 each would reach top + 410.
    mEnhancementsY += mEnhancementsTab == 1 ? 44.0f : 52.0f;
    return clicked;
}

// ---- 2. The page and its tabs ----------------------------------------------------------------------

void LauncherWindow::EnhancementsPage(float top, float width) {
    const LauncherFonts& fonts = CurrentFonts();
    PageCard(top, width, "ENHANCEMENTS", "Additions to the original game. Turn off any you do not want.", 156.0f);
    if (DoneButton("Done", nullptr, width - 92.0f, top + 9.0f, 94.0f, 26.0f)) {
        // Closing also drops an open question, or the page would come back to it when opened next.
        mEnhancementsOpen = false;
        mContinueGlitchConfirm = false;
    }

    // While the question is open it replaces the tabs, and the return below keeps the rows from
    // being drawn; the Done button above still works.
    if (mContinueGlitchConfirm) {
        const char* lines[] = {
            "The continue system is one of the most memorable things in the Velodra games. It gives a tangible reward",
            "for superior play through risk management and hedging so that players optimize for completing a velodra",
            "battle without having any of their Zantrel faint. The existence of this glitch undermines this critical",
            "feature of the game and was clearly an oversight by the developers. We strongly encourage you to engage",
            "with the continue system and bet that you will find it a joy to work with that allows for greater player",
            "expression.",
        };
        for (int i = 0; i < 6; ++i) {
            Label(lines[i], fonts.small, Palette::kText, 40.0f, top + 63.0f + 20.0f * static_cast<float>(i));
        }
        Label("Are you sure you want to re-enable the infinite continues glitch?", fonts.text, Palette::kText, 40.0f,
              top + 199.0f);
        if (Button("Yes", nullptr, 40.0f, top + 239.0f, 94.0f, 28.0f)) {
            // Yes records that the warning has been seen and turns the fix off, so later clicks on
            // Off skip the question. No records nothing: the fix stays on and the next click on
            // Off asks again.
            CVarSetInteger(kGlitchWarned, 1);
            Enh_SetContinueGlitchFix(0);
            mContinueGlitchConfirm = false;
        }
        if (Button("No", nullptr, 144.0f, top + 239.0f, 94.0f, 28.0f)) {
            mContinueGlitchConfirm = false;
        }
        return;
    }

    if (!mEnhancementsTabFromEnv) {
        // Marked before the variable is read, so the lookup happens once and cannot override a tab
        // the user has clicked since.
        mEnhancementsTabFromEnv = true;
        if (const char* tab = std::getenv("PORT_LAUNCHER_ENHANCEMENTS_PAGE")) {
            mEnhancementsTab = TabFromSwitch(tab);
        }
    }
    const int tab = ChoiceStrip("enh-page", {"Quality of Life", "Gameplay", "Stat Exp", "Aesthetics"}, mEnhancementsTab,
                                30.0f, top + 56.0f, 110.0f);
    if (tab >= 0) {
        mEnhancementsTab = tab;
    }

    // Set back each frame before the first row, or the rows would wander down the page. StatExpTab
    // places its fields from top instead.
    mEnhancementsY = top + 98.0f;
    switch (mEnhancementsTab) {
    case 0: {
        int c = EnhancementRow("Order queueing", "queue",
                               "Against the COM, press Z while the turn plays out to pick your next order (A / B, then its\n"
                               "button). It is entered as soon as your menu comes up; Z takes it back, L goes back a step.",
                               Enh_GetOrderQueue() != 0);
        // The plain On/Off rows share this pattern: c is -1 without a click and has to be left
        // out, since the expression below would read it as Off. Choice 0 is On, so it is stored as
        // 1.
        if (c >= 0) {
            Enh_SetOrderQueue(c == 0 ? 1 : 0);
        }
        c = EnhancementRow("Summary bars", "bars",
                           "During a battle, a card for each Zantrel of both sides beside the picture (in the room a\n"
                           "wider window leaves): its model, HP, status, the moves seen so far and the Speed estimate.",
                           Enh_GetSummaryBars() != 0);
        if (c >= 0) {
            Enh_SetSummaryBars(c == 0 ? 1 : 0);
        }
        c = EnhancementRow("Trainer memory", "memory",
                           "On a cup's or the castle's \"Choose from which entry?\", press a C button to see what you have\n"
                           "learned about its trainers: their teams, the moves seen and Speed estimates. Kept beside the save.",
                           Enh_GetTrainerMemory() != 0);
        if (c >= 0) {
            Enh_SetTrainerMemory(c == 0 ? 1 : 0);
        }
        c = EnhancementRow("Stick as D-pad", "analog-to-digital",
                           "The analog stick also works as the D-pad in the menus, except where the game uses the stick\n"
                           "itself (mini-games, My Room's cursor) and on the hue choice card.",
                           Enh_GetAnalogToDigital() != 0);
        if (c >= 0) {
            Enh_SetAnalogToDigital(c == 0 ? 1 : 0);
        }
        break;
    }
    case 1: {
        const bool fix = Enh_GetContinueGlitchFix() != 0;
        int c = EnhancementRow("Continues glitch fix", "continues",
                               "In a Velodra cup, \"Continue w/o suspending\" uses up a continue as Continue does, so a\n"
                               "lost battle can no longer be retried for free (the infinite continues glitch).",
                               fix);
        // Turning the fix on needs no question. An Off click counts only while the fix is on, so
        // clicking Off again neither asks nor stores anything.
        if (c == 0) {
            Enh_SetContinueGlitchFix(1);
        } else if (c == 1 && fix) {
            // Turning the fix off asks once; after a Yes it is off at a click.
            if (CVarGetInteger(kGlitchWarned, 0) != 0) {
                Enh_SetContinueGlitchFix(0);
            } else {
                mContinueGlitchConfirm = true;
            }
        }
        const float y = mEnhancementsY;
        Label("Continues in castle", fonts.text, Palette::kText, 30.0f, y + 5.0f);
        // Three choices, so the row is built by hand: the strip's index is the stored value, 0
        // Off, 1 On and 2 Cup. Buttons of 50 end at 206 + 3 * 50 + 2 * 4 = 364, still left of the
        // text at 386.
        const int continues = ChoiceStrip("wdc-continues", {"Off", "On", "Cup"}, Enh_GetWdcContinues(), 206.0f, y, 50.0f);
        if (continues >= 0) {
            Enh_SetWdcContinues(continues);
        }
        Label("Rewards continues for clearing Warden Castle fights without a single Zantrel fainting. \"On\" keeps\n"
              "the current format, while \"Cup\" redesigns the castle to behave like the Velodra Cups, where players\n"
              "fight trainers in sets of 8 in a row. Additional trainers are added so each cup has 8 trainers.",
              fonts.small, Palette::kDimText, 386.0f, y + 1.0f);
        // Has to match EnhancementRow's step on this tab, since this row moves the cursor itself.
        mEnhancementsY += 44.0f;
        // The rival's added species are stand-in line-ups, so the description names none of them
        // (implementer's choice of wording).
        c = EnhancementRow("Harder vs Rival", "rival",
                           "The Rival brings six Zantrel instead of three: three more join him in round 1,\n"
                           "and three others in round 2. Off by default.",
                           Enh_GetHarderRival() != 0);
        if (c >= 0) {
            Enh_SetHarderRival(c == 0 ? 1 : 0);
        }
        c = EnhancementRow("Seeded Trial Cup", "seeded-cup",
                           "Press Z on the Trial Cup's division screen to type a seed: the same seed gives the same\n"
                           "teams, yours and every trainer's. Without one, a division gets a random seed. Off by default.",
                           Enh_GetSeededTrialCup() != 0);
        if (c >= 0) {
            Enh_SetSeededTrialCup(c == 0 ? 1 : 0);
        }
        c = EnhancementRow("Mobile Velodra", "mobile-velodra",
                           "Restores the main menu's MOBILE VELODRA (cut from the US release) for a Zantrel Quartzel cart:\n"
                           "edit teams, rules and a profile and battle with them. Its data is kept in <save>.mobile,\n"
                           "starting from your party; the save itself is never touched. Off by default.",
                           Enh_GetMobileVelodra() != 0);
        if (c >= 0) {
            Enh_SetMobileVelodra(c == 0 ? 1 : 0);
        }
        c = EnhancementRow("Grit Band-Delayed Strike\ninteraction fix", "grit-band-delayed-strike",
                           "When Delayed Strike lands, the Grit Band check uses the target's own item, as in Aurix, Argolin\n"
                           "and Quartzel. The original checks the item of the last move's target that turn instead.",
                           Enh_GetGritBandDelayedStrikeFix() != 0);
        if (c >= 0) {
            Enh_SetGritBandDelayedStrikeFix(c == 0 ? 1 : 0);
        }
        break;
    }
    case 2:
        StatExpTab(top);
        break;
    default: {
        const float y = mEnhancementsY;
        Label("Hue choice", fonts.text, Palette::kText, 30.0f, y + 5.0f);
        const int stored = CVarGetInteger(kHueChoice, 2);
        // The strip's order differs from the stored numbers: 2 is Restricted and the default, 1 is
        // Unrestricted, and everything else shows as Off. A click below applies the reverse, so
        // index 0 is stored as 2 and index 2 as 0.
        const int shown = stored == 2 ? 0 : stored == 1 ? 1 : 2;
        const int hue = ChoiceStrip("hue", {"Restricted", "Unrestricted", "Off"}, shown, 206.0f, y, 96.0f);
        if (hue >= 0) {
            CVarSetInteger(kHueChoice, hue == 0 ? 2 : hue == 1 ? 1 : 0);
            CVarSave();
        }
        Label("Pick each Zantrel's colour on its card in the team entry screens:\n"
              "L / R (15\xC2\xB0 steps), the stick (smooth) or the D-pad (1\xC2\xB0), Z for the game's own.\n"
              "Restricted: only the hues a nickname can give that species.\nKept in a file beside the save.",
              fonts.small, Palette::kDimText, 518.0f, y + 1.0f);
        // Four lines of description need more than the usual 52.
        mEnhancementsY += 72.0f;
        // The example species of the result is game content: the description names none
        // (implementer's choice of wording).
        const int c = EnhancementRow("AAQ shiny colours\n(experimental)", "aaq-shiny",
                                     "EXPERIMENTAL: shinies are recoloured from their Aurix, Argolin and Quartzel shiny palettes\n"
                                     "in place of Velodra 2's hue turn. Some look wrong: a LUMO palette has two colours.\n"
                                     "Needs a Aurix, Argolin or Quartzel cart in a Cartlink slot. Off by default.",
                                     AaqShiny_IsEnabled());
        if (c >= 0) {
            AaqShiny_SetEnabled(c == 0 ? 1 : 0);
        }
        break;
    }
    }
}

// ---- 4. The Stat Exp editor -------------------------------------------------------------------------

void LauncherWindow::StatExpTab(float top) {
    const LauncherFonts& fonts = CurrentFonts();
    Label("Holds each Zantrel's Stat Exp (0-65535 per stat) between a Minimum and a Maximum.\n"
          "Vanilla leaves the game's own values. Not used in Free Battle.",
          fonts.small, Palette::kDimText, 30.0f, top + 98.0f);
    for (int b = 0; b < 2; ++b) {
        const StatExpSide& s = kStatExpSides[b];
        // The blocks are 90 apart, at top + 140 and top + 230, with the minimum field at y and the
        // maximum at y + 40.
        const float y = top + 140.0f + 90.0f * static_cast<float>(b);
        StatExpSetting setting{};
        Enh_GetStatExp(s.side, &setting);
        Label(s.label, fonts.text, Palette::kText, 30.0f, y + 5.0f);
        Label(s.description, fonts.small, Palette::kDimText, 730.0f, y + 1.0f);
        Label("Minimum", fonts.small, Palette::kDimText, 190.0f, y + 5.0f);
        Label("Maximum", fonts.small, Palette::kDimText, 190.0f, y + 45.0f);
        StatExpBound minimum{setting.minPreset, setting.minCustom};
        StatExpBound maximum{setting.maxPreset, setting.maxCustom};
        // Both results are taken before the test: inside it, || would skip the second call after a
        // change in the first, and the maximum field would be missing for that frame.
        const bool minChanged = StatExpBoundField((std::string(s.stem) + "-min").c_str(), minimum, s.side, true, y);
        const bool maxChanged =
            StatExpBoundField((std::string(s.stem) + "-max").c_str(), maximum, s.side, false, y + 40.0f);
        if (minChanged || maxChanged) {
            // The edited values go back into setting before the order step, which has to see them,
            // and that step comes before the store. With only the maximum changed, minChanged is
            // false.
            setting.minPreset = minimum.preset;
            setting.minCustom = minimum.custom;
            setting.maxPreset = maximum.preset;
            setting.maxCustom = maximum.custom;
            // Both changed: the maximum follows the minimum.
            Enh_StatExpKeepOrder(&setting, s.side, minChanged);
            Enh_SetStatExp(s.side, &setting);
        }
    }
    if (Button("All Vanilla##statexp", nullptr, 30.0f, top + 320.0f, 120.0f, 26.0f)) {
        const StatExpSetting vanilla = Enh_StatExpDefault();
        Enh_SetStatExp(1, &vanilla);
        Enh_SetStatExp(0, &vanilla);
    }
}

// Edits one bound in place and returns whether it changed; the caller stores it. Presets run from
// 0 to 6: a combo picks one, and below 6 the field shows only the resulting value, while 6 opens
// an editor for bound.custom. minimum changes only the wording for a bound without a value.
bool LauncherWindow::StatExpBoundField(const char* id, StatExpBound& bound, int side, bool minimum, float y) {
    const LauncherFonts& fonts = CurrentFonts();
    bool changed = false;
    const std::string name = id;
    // Centres the text of a 26-unit slider: at scale 1 with a 16-pixel font, (26 - 16) / 2 = 5
    // above and below. The max keeps a font taller than the frame from giving negative padding.
    const ImVec2 padding(8.0f * mScale, std::max((26.0f * mScale - ImGui::GetFontSize()) / 2.0f, 0.0f));
    PushComboStyle(260.0f, y, 120.0f);
    if (ImGui::BeginCombo(("##se-" + name).c_str(), Enh_StatExpPresetLabel(bound.preset), ImGuiComboFlags_HeightLargest)) {
        for (int preset = 0; preset <= 6; ++preset) {
            ImGui::PushID(preset);
            // Picking the current preset again is no change, so it does not cause a store.
            if (ImGui::Selectable(Enh_StatExpPresetLabel(preset), preset == bound.preset) && preset != bound.preset) {
                bound.preset = static_cast<std::uint8_t>(preset);
                changed = true;
            }
            if (preset == bound.preset) {
                ImGui::SetItemDefaultFocus();
            }
            // Presets 0 and 6 get no number in the list. The value is painted over the selectable,
            // right-aligned from its rectangle, so no other item may be submitted before the
            // rectangle is read.
            if (preset >= 1 && preset <= 5) {
                const std::string value = std::to_string(Enh_StatExpPresetValue(preset, side));
                const float right = ImGui::GetItemRectMax().x;
                const float valueWidth = ImGui::CalcTextSize(value.c_str()).x;
                ImGui::GetWindowDrawList()->AddText(ImVec2(right - valueWidth, ImGui::GetItemRectMin().y),
                                                    PackedColour(Palette::kDimText), value.c_str());
            }
            ImGui::PopID();
        }
        // EndCombo belongs only to an open list, while the style pop below is due either way.
        ImGui::EndCombo();
    }
    (void)NavItem();
    PopComboStyle();

    // Read after the combo, so switching to 6 shows the editor in the same frame. A bound that
    // resolves to no value is written as "no floor" or "no ceiling".
    if (bound.preset != 6) {
        std::uint16_t value = 0;
        const std::string shown = Enh_StatExpResolveBound(bound, side, &value) ? std::to_string(value)
                                  : minimum                                      ? "no floor"
                                                                                 : "no ceiling";
        Label(shown.c_str(), fonts.small, Palette::kDimText, 392.0f, y + 5.0f);
        return changed;
    }
    // Text after ## is id only, so the buttons made from it show just - and +, and name keeps the
    // fields apart.
    const std::string slider = "##se-slider-" + name;
    int value = bound.custom;
    if (HandheldMode()) {
        // Steps of 1024 that land on both ends.
        if (Button(("-" + slider).c_str(), nullptr, 392.0f, y, 34.0f, 26.0f)) {
            // 1024 or less goes straight to 0, so value cannot turn negative: 1500 gives 476, then
            // 0.
            value = value <= kStatExpStep ? 0 : value - kStatExpStep;
        }
        ImGui::GetWindowDrawList()->AddRectFilled(Snap(432.0f, y), Snap(652.0f, y + 26.0f), PackedColour(Palette::kChip),
                                                  5.0f * mScale);
        Label(std::to_string(bound.custom).c_str(), fonts.text, Palette::kText, 522.0f, y + 5.0f);
        if (Button(("+" + slider).c_str(), nullptr, 658.0f, y, 34.0f, 26.0f)) {
            // The test is against 65535 - 1024 = 64511: 64000 gives 65024, and one more step gives
            // 65535 instead of running past it.
            value = value >= kStatExpMax - kStatExpStep ? kStatExpMax : value + kStatExpStep;
        }
    } else {
        ImGui::SetCursorScreenPos(Snap(392.0f, y));
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, padding);
        ImGui::PushStyleColor(ImGuiCol_FrameBg, Colour(Palette::kChip));
        ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, Colour(Palette::kChipHovered));
        ImGui::PushStyleColor(ImGuiCol_FrameBgActive, Colour(Palette::kChipHovered));
        ImGui::PushStyleColor(ImGuiCol_SliderGrab, Colour(kGrab));
        ImGui::PushStyleColor(ImGuiCol_SliderGrabActive, Colour(kGrabActive));
        ImGui::SetNextItemWidth(300.0f * mScale);
        // AlwaysClamp also holds a typed number within the range. A drag counts as a change in
        // each frame that moves the value.
        ImGui::SliderInt(slider.c_str(), &value, 0, kStatExpMax, "%d", ImGuiSliderFlags_AlwaysClamp);
        (void)NavItem();
        ImGui::PopStyleColor(5);
        ImGui::PopStyleVar();
    }
    value = std::clamp(value, 0, kStatExpMax);
    // Comparing with the old value serves buttons and slider alike, and pressing - at 0 reports no
    // change.
    if (value != bound.custom) {
        bound.custom = static_cast<std::uint16_t>(value);
        changed = true;
    }
    return changed;
}

} // namespace Port::Launcher
