/*
 * Installs the application hooks and checks what the game then finds in its tables. Entries that
 * should be the port's own functions are compared by address, and entries that stand for absent
 * features are called to show that they give a neutral answer. The two tables are global, so the
 * hook tests install them first, fetch the game's table afterwards, and end by resetting the frame
 * hooks and installing null for both. The last test stands apart and checks the text shown when
 * the Vulkan renderer fails.
 */
#include "game/core/Application.h"
#include "game/core/BattleMode.h"
#include "game/core/Color.h"
#include "port/engine/HookInstallation.h"
#include "port/enhancements/Enhancements.h"
#include "port/enhancements/HuePicker.h"
#include "port/engine/VulkanFallback.h"
#include "port/Resolution.h"
#include "port/interp/InterpRecords.h"
#include "game/core/Language.h"
#include "port/language/Announcer.h"
#include "port/language/OptionsRows.h"
#include "port/language/PortFont.h"
#include "port/language/Subtitles.h"
#include "port/language/Translation.h"
#include "port/runtime/ApplicationHooks.h"
#include "port/runtime/FrameHooks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The game and the cartridge DMA reach the languages through the installed tables.
TEST(HookInstallation, TheLanguageEntriesAreInstalled) {
    Port::InstallApplicationHooks();
    const GameApplication* app = Game_Application();
    // Comparing addresses also catches two entries of the same signature that were swapped, which
    // a null check would let through.
    EXPECT_EQ(app->Lang_CopyTranslatedGroup, &Lang_CopyTranslatedGroup);
    EXPECT_EQ(app->Lang_GetTextRomAddress, &Lang_GetTextRomAddress);
    EXPECT_EQ(app->Lang_DecodeExtendedChar, &Lang_DecodeExtendedChar);
    EXPECT_EQ(app->Lang_TextNeedsPortFont, &Lang_TextNeedsPortFont);
    EXPECT_EQ(app->Lang_PatchRomAssetTable, &Lang_PatchRomAssetTable);
    EXPECT_EQ(app->Lang_PatchAnnouncerTables, &Lang_PatchAnnouncerTables);
    EXPECT_EQ(app->Lang_TakeAnnouncerSwitch, &Lang_TakeAnnouncerSwitch);
    // The ROM extension reader sits in the port's hook table, not in the game's.
    EXPECT_EQ(Port_ApplicationHooks()->readRomExtension, &Lang_ReadExtraRom);
    EXPECT_EQ(app->PortFont_GetGlyph, &PortFont_GetGlyph);
    EXPECT_EQ(app->Subtitles_Draw, &Subtitles_Draw);
    EXPECT_EQ(app->Subtitles_OnTextLine, &Subtitles_OnTextLine);
    EXPECT_EQ(app->Lang_IsEnglish, &Lang_IsEnglish);
    EXPECT_EQ(app->Lang_UsesTwoByteText, &Lang_UsesTwoByteText);
    EXPECT_EQ(app->Port_WideMarginF, &Port_WideMarginF);
    // The options screen's port rows answer as the port's own.
    EXPECT_EQ(app->Lang_TextLanguageCount(), Lang_TextLanguageCount());
    // Compared by answer, not by address, so the entry may be an adapter with a signature of its
    // own.
    EXPECT_EQ(app->Lang_TextLanguageIndex(), Lang_TextLanguageIndex());
    EXPECT_EQ(app->Lang_AnnouncerCount(), Lang_AnnouncerCount());
    EXPECT_EQ(app->Lang_AnnouncerIndex(), Lang_AnnouncerIndex());
    EXPECT_EQ(app->Lang_OptionsLanguageLabel, &Lang_OptionsLanguageLabel);
    EXPECT_EQ(app->Lang_OptionsSubtitlesLabel, &Lang_OptionsSubtitlesLabel);
    EXPECT_STREQ(app->Lang_OptionsLanguageValue(0), Lang_OptionsLanguageValue(0));
    // The entry answers with the number 1 or 0, so the port's answer is turned into the same form
    // before the comparison.
    EXPECT_EQ(app->Subtitles_IsEnabled(), Subtitles_IsEnabled() ? 1 : 0);
    // These are checked for presence and not called, so the test leaves the chosen language,
    // announcer and subtitles alone.
    EXPECT_NE(app->Lang_SetTextLanguageIndex, nullptr);
    EXPECT_NE(app->Lang_SetAnnouncerIndex, nullptr);
    EXPECT_NE(app->Lang_OptionsAnnouncerValue, nullptr);
    EXPECT_NE(app->Subtitles_SetEnabled, nullptr);
    // The boot scene's debug rows end after the port's three.
    EXPECT_EQ(Port_ApplicationHooks()->portDebugEntryCount(), 3);
    // Without these three calls, later tests in the same process would still run with the hooks
    // installed here.
    Port::ResetFrameHooksForTests();
    Port_InstallApplicationHooks(nullptr);
    Game_InstallApplication(nullptr);
}

// Until the enhancements exist, the game's castle table index, colour shifts, messages and pictures
// are its own.
TEST(EnhancementsStandIn, TheInstalledEntriesLeaveTheGamesOwnAnswers) {
    Port::InstallApplicationHooks();
    const GameApplication* app = Game_Application();
    // -1 means that there is no index to put in place of the game's. The next line asks the game
    // with the same three arguments and gets its own table, 13.
    EXPECT_EQ(app->Enh_GetWdcTableIndex(0x300, 5, 0), -1);
    EXPECT_EQ(BattleMode_GetTable(0x0300, 5, 0), 13);
    EXPECT_EQ(app->AaqShiny_TagToSpecies(0x00058047u), 0) << "no alternate palettes loaded";
    // With no palettes loaded a recolour hands back the colour it was given, in both the 16-bit
    // and the 32-bit form.
    EXPECT_EQ(app->AaqShiny_RecolorRgba5551(0x1234, 5), 0x1234);
    EXPECT_EQ(app->AaqShiny_RecolorRgba8888(0x12345678u, 5), 0x12345678u);
    // Full red in the top five bits and the lowest bit set, 0xF801. A shift of 0 must keep both
    // parts.
    const std::uint16_t red = 31 << 11 | 1;
    EXPECT_EQ(Color_ShiftRgba5551(red, 0), red);
    EXPECT_EQ(app->Enh_GetMentorText(0, 1), nullptr) << "the game's own messages";
    EXPECT_EQ(app->Enh_GetPortMessageGroupSize(300), 0);
    // The castle extras are the real ones, the castle screen's entries too.
    EXPECT_EQ(app->Enh_BuildMentorPicture, &Enh_BuildMentorPicture);
    EXPECT_EQ(app->Enh_WdcCupLoadUnlocks, &Enh_WdcCupLoadUnlocks);
    EXPECT_EQ(app->Enh_WdcCupHidesRoom, &Enh_WdcCupHidesRoom);
    EXPECT_EQ(app->Enh_WdcCupNextCupRoom, &Enh_WdcCupNextCupRoom);
    EXPECT_EQ(app->Enh_WdcCupStoreFlags, &Enh_WdcCupStoreFlags);
    EXPECT_EQ(app->Enh_WdcCupSameCup, &Enh_WdcCupSameCup);
    // From here to Enh_WdcCupFirstCupsCleared the entry's name differs from the name of the
    // function behind it, for example AllCleared and AllButLastCleared. Go by these pairs when
    // changing the table, not by matching names.
    EXPECT_EQ(app->Enh_WdcCupFirstRoom, &Enh_WdcCupFirstRoomIndex);
    EXPECT_EQ(app->Enh_WdcCupAllCleared, &Enh_WdcCupAllButLastCleared);
    EXPECT_EQ(app->Enh_WdcCupDoorDue, &Enh_WdcCupFinalOpen);
    EXPECT_EQ(app->Enh_WdcCupFirstCupsCleared, &Enh_WdcCupThirdOpen);
    EXPECT_EQ(app->Enh_SeededCupRoll(0x12345678u, 3, 1), 0x12345678u) << "the console counter stays the seed";
    // A call without a result is checked just by returning; here it must also cope with a null
    // team.
    app->Enh_SeededCupLogTeam(nullptr);
    app->Enh_SeededCupEndDivision();
    EXPECT_EQ(app->Enh_SeededCupTyped(1, 0x2000, 0x2000), 0) << "Z opens no seed entry";
    app->Enh_PublishSeedEntryState();
    app->Enh_SeededCupStartDivision(1);
    // The round tables are the archive's, unedited.
    EXPECT_EQ(app->PortDebug_LoadTrainerTable(nullptr, 3), nullptr) << "no archive, no table";
    EXPECT_EQ(app->Enh_HarderRival, &Enh_HarderRival);
    // Table 13 with a null pointer must also return without harm.
    app->Enh_TestWdcExtraTrainer(nullptr, 13);
    EXPECT_EQ(app->Port_WideMarginPixels, &Port_WideMarginPixels);
    EXPECT_EQ(app->Port_WideScaleBattleF, &Port_WideScaleBattleF);
    EXPECT_EQ(app->Port_WideScaleF, &Port_WideScaleF);
    EXPECT_EQ(app->Port_InterpSetKey, &Port_InterpSetKey);
    Port::ResetFrameHooksForTests();
    Port_InstallApplicationHooks(nullptr);
    Game_InstallApplication(nullptr);
}

// Until the enhancements and cheats exist, the battle's hooks are installed and change nothing: no
// cheat acts, every move counts as learnable, no debug battle asks to leave, the order queue adds no
// elements and a side keeps the game's colour.
TEST(EnhancementsStandIn, TheBattlesHooksAreInstalledAndChangeNothing) {
    Port::InstallApplicationHooks();
    const GameApplication* app = Game_Application();
    EXPECT_EQ(app->Cheats_IsInfiniteHp(0, 30), 0);
    EXPECT_EQ(app->Cheats_IsNeverMiss(1), 0);
    // The neutral answer is not 0 here: the entry hands back the value it was given, so 3 stays 3.
    EXPECT_EQ(app->Cheats_IsMoveFirst(3), 3);
    EXPECT_EQ(app->PortDebug_LeaveRequested(), 0);
    EXPECT_EQ(app->PortDebug_IsBattleDebugActive(), 0);
    EXPECT_EQ(app->Enh_CanLearnMove, &Enh_CanLearnMove);
    EXPECT_EQ(app->Enh_ApplyStatExp, &Enh_ApplyStatExp);
    EXPECT_EQ(app->Enh_OnOrderSelect, &Enh_OnOrderSelect);
    EXPECT_EQ(app->Enh_EndOrderSelect, &Enh_EndOrderSelect);
    // The settings' own getters answer the switches.
    EXPECT_EQ(app->Enh_GetSummaryBarsHeapExtra, &Enh_GetSummaryBarsHeapExtra);
    EXPECT_EQ(app->Enh_GetGritBandDelayedStrikeFix, &Enh_GetGritBandDelayedStrikeFix);
    EXPECT_EQ(app->Enh_GetWdcContinues, &Enh_GetWdcContinues);
    EXPECT_EQ(app->Enh_GetContinueGlitchFix, &Enh_GetContinueGlitchFix);
    EXPECT_EQ(app->Enh_LogEnabled, &Enh_LogEnabled);
    EXPECT_EQ(app->Hue_ApplyChoice, &Hue_ApplyChoice);
    // The entry choice screen's hue picker.
    EXPECT_EQ(app->Hue_BeginPicker, &Hue_BeginPicker);
    EXPECT_EQ(app->Hue_StoreChoice, &Hue_StoreChoice);
    EXPECT_EQ(app->Hue_DrawPicker, &Hue_DrawPicker);
    EXPECT_EQ(app->Enh_GetMentorLine(1, 7, 12), 1) << "a game trainer's line";
    EXPECT_EQ(app->Enh_GetMentorReactionLine, &Enh_GetMentorReactionLine);
    // The side's own value, the second argument, comes back unchanged.
    EXPECT_EQ(app->Hue_GetSideShiny(1, 5), 5);
    // Starts at 9 so that the test can tell a count set to 0 from one the entry never wrote. A
    // caller that loops up to the count relies on that 0, since the returned pointer is null.
    std::int32_t count = 9;
    EXPECT_EQ(app->OrderQueue_GetElements(&count), nullptr);
    EXPECT_EQ(count, 0);
    // 255 is full opacity, so an element is not faded, and a null element is accepted.
    EXPECT_EQ(app->OrderQueue_GetElementAlpha(nullptr), 255);
    // The third argument is the fallback: with no queue to ask, the 44 passed in comes back.
    EXPECT_EQ(app->OrderQueue_GetMemberHp(nullptr, 2, 44), 44);
    // This entry is null, so code that starts to call it needs a function installed first.
    EXPECT_EQ(app->Enh_SetSideStanding, nullptr) << "nothing in the application asks for it";
    Port::ResetFrameHooksForTests();
    Port_InstallApplicationHooks(nullptr);
    Game_InstallApplication(nullptr);
}

TEST(VulkanFallback, HintSaysWhetherOpenGlWasChosen) {
    // The reason given stands in a paragraph of its own, and the flag changes just the last one:
    // with true the choice is already made and a restart is enough, with false the player is told
    // to edit the settings file.
    EXPECT_EQ(Port::VulkanFailureText("device lost", true),
              "The Vulkan renderer stopped working.\n\ndevice lost\n\n"
              "OpenGL has been selected for the next launch. Please restart the game.");
    // No renderer this program lacks is named.
    EXPECT_EQ(Port::VulkanFailureText("device lost", false),
              "The Vulkan renderer stopped working.\n\ndevice lost\n\n"
              "Please select OpenGL in korvane.cfg.json before restarting.");
}

} // namespace
