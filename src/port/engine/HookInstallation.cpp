/*
 * Joins the port's functions to the code that calls them through tables: the frame hooks, the
 * runtime's application hooks and the game's application table. One function fills each table as a
 * local and then hands it to its installer. Init calls it as its very first step, before the
 * context, the settings or the window exist, so it stores addresses and calls none of the hooked
 * functions. A hook that needs one of those objects has to cope with its absence itself.
 */
#include "port/engine/HookInstallation.h"

#include "game/core/Application.h"
#include "game/core/Language.h"
#include "port/audio/PcmOutput.h"
#include "port/audio/SoundSettings.h"
#include "port/enhancements/AnalogToDigital.h"
#include "port/enhancements/Enhancements.h"
#include "port/enhancements/HuePicker.h"
#include "port/enhancements/MemoryScreen.h"
#include "port/enhancements/WdcCupCards.h"
#include "port/FrameDrawing.h"
#include "port/interp/InterpRecords.h"
#include "port/interp/PictureScheduling.h"
#include "port/language/Announcer.h"
#include "port/language/OptionsRows.h"
#include "port/language/PortFont.h"
#include "port/language/Subtitles.h"
#include "port/language/Translation.h"
#include "port/mobile/MobileConverters.h"
#include "port/Resolution.h"
#include "port/runtime/ApplicationHooks.h"
#include "port/runtime/FrameHooks.h"

namespace Port {

// Takes no input and reports no failure; each run builds the same three tables again. To add a
// hook, add the field to the table's type and the assignment here, before that table's install
// call.
void InstallApplicationHooks() {
    // The braces zero the members that have no default of their own, so a hook forgotten below is
    // a null pointer and not a random address. The same holds for the game's table.
    FrameHooks frame{};
    frame.interpolateFrames = Port_InterpolateFrames;
    frame.interpReset = Port_InterpReset;
    frame.mustDrawFrame = Port_MustDrawFrame;
    // Can be called without a window: this function then draws nothing and answers false.
    frame.drawGameFrame = Port_DrawGameFrame;
    frame.requestStopShot = Port_RequestStopShot;
    InstallFrameHooks(frame);

    // Filled by position, not by name, so the order must follow the members of ApplicationHooks.
    // Two functions of the same type could change places without a word from the compiler.
    const ApplicationHooks runtime{Port_InterpRecordMatrix, Port_BumpGeneration, Lang_ReadExtraRom,
                                   Enh_TickAnalogToDigital, PortDebug_GetEntryCount};
    // Hands over the address of a local that ends with this function, so the installer has to take
    // what it needs during the call.
    Port_InstallApplicationHooks(&runtime);

    // The game reaches the application through this table: the runtime's services, the castle
    // options, the seeded cup, the round tables, the extra trainer's texts and picture, the
    // alternate palettes, the host's debug entries, the cheats and the battle's hooks.
    GameApplication game{};
    // Picture interpolation is spread over all three tables: the frame hooks hold the drawing and
    // the reset, the runtime the matrix record, and the game these three. Whoever replaces it has
    // to change all of them together.
    game.Port_InterpEndGameFrame = Port_InterpEndGameFrame;
    game.Port_InterpSetObject = Port_InterpSetObject;
    game.Port_InterpSetKey = Port_InterpSetKey;
    // A plain assignment compiles when the function's type fits the field's, so a changed
    // signature shows up here at build time. Where the types differ, a small lambda without
    // captures stands in between, since such a lambda converts to a plain function pointer.
    game.Port_SetForcedAspect = Port_SetForcedAspect;
    game.Port_WideMarginPixels = Port_WideMarginPixels;
    game.Port_WideMarginF = Port_WideMarginF;
    game.Port_WideScaleBattleF = Port_WideScaleBattleF;
    game.Port_WideScaleF = Port_WideScaleF;
    game.Lang_PatchRomAssetTable = Lang_PatchRomAssetTable;
    game.Lang_GetTextRomAddress = Lang_GetTextRomAddress;
    game.Lang_TextNeedsPortFont = Lang_TextNeedsPortFont;
    game.Lang_DecodeExtendedChar = Lang_DecodeExtendedChar;
    game.Lang_CopyTranslatedGroup = Lang_CopyTranslatedGroup;
    game.Lang_IsEnglish = Lang_IsEnglish;
    game.Lang_UsesTwoByteText = Lang_UsesTwoByteText;
    game.Subtitles_Draw = Subtitles_Draw;
    game.Subtitles_OnTextLine = Subtitles_OnTextLine;
    game.PortFont_GetGlyph = PortFont_GetGlyph;
    // The step that ticks this feature is in the runtime's table above; the game gets the mask and
    // the two suspend calls.
    game.Enh_GetAnalogToDigitalMask = Enh_GetAnalogToDigitalMask;
    game.Enh_SuspendAnalogToDigital = Enh_SuspendAnalogToDigital;
    game.Enh_SuspendExtraButtonZ = Enh_SuspendExtraButtonZ;
    game.Lang_PatchAnnouncerTables = Lang_PatchAnnouncerTables;
    game.Lang_TakeAnnouncerSwitch = Lang_TakeAnnouncerSwitch;
    // The casts make the lambda return exactly int32_t, as the table's field asks, whatever
    // integer type the function itself returns. The announcer's count and index below follow the
    // same pattern.
    game.Lang_TextLanguageCount = [] { return static_cast<int32_t>(Lang_TextLanguageCount()); };
    game.Lang_TextLanguageIndex = [] { return static_cast<int32_t>(Lang_TextLanguageIndex()); };
    // Without a return statement the lambda returns nothing, so a result of the setter, if it has
    // one, is dropped. The index goes on unchecked; its range is a matter for the setter.
    game.Lang_SetTextLanguageIndex = [](int32_t index) { Lang_SetTextLanguageIndex(index); };
    game.Lang_AnnouncerCount = [] { return static_cast<int32_t>(Lang_AnnouncerCount()); };
    game.Lang_AnnouncerIndex = [] { return static_cast<int32_t>(Lang_AnnouncerIndex()); };
    game.Lang_SetAnnouncerIndex = [](int32_t index) { Lang_SetAnnouncerIndex(index); };
    game.Lang_OptionsLanguageLabel = Lang_OptionsLanguageLabel;
    // The label above takes its function directly, while the two values go through lambdas that
    // fix the parameter as int32_t.
    game.Lang_OptionsLanguageValue = [](int32_t index) { return Lang_OptionsLanguageValue(index); };
    game.Lang_OptionsAnnouncerValue = [](int32_t index) { return Lang_OptionsAnnouncerValue(index); };
    game.Lang_OptionsSubtitlesLabel = Lang_OptionsSubtitlesLabel;
    // The game's side works with numbers here: true becomes 1 and false 0.
    game.Subtitles_IsEnabled = [] { return Subtitles_IsEnabled() ? 1 : 0; };
    // The way back: 0 switches the subtitles off, and any other number, such as 1 or 2, switches
    // them on.
    game.Subtitles_SetEnabled = [](int32_t on) { Subtitles_SetEnabled(on != 0); };
    game.Port_SetAudioRate = Port_SetAudioRate;
    game.Port_GetCategoryGain = Port_GetCategoryGain;
    // Two sound paths stand side by side, each with its own pair of queueing and asking how much
    // is still waiting. The functions of one pair belong together, so a replacement has to take
    // both.
    game.Port_QueueAudioBuffer = Port_QueueAudioBuffer;
    game.Port_GetAudioBufferRemaining = Port_GetAudioBufferRemaining;
    game.Port_QueueLumoAudio = Port_QueueLumoAudio;
    game.Port_GetLumoAudioPending = Port_GetLumoAudioPending;
    game.Cheats_ApplyLumoCodes = Cheats_ApplyLumoCodes;
    game.Enh_GetWdcTableIndex = Enh_GetWdcTableIndex;
    game.Enh_GetMobileVelodra = Enh_GetMobileVelodra;
    game.MobileVelodra_ConvertWidgetList = MobileVelodra_ConvertWidgetList;
    game.MobileVelodra_ConvertMenu = MobileVelodra_ConvertMenu;
    game.MobileVelodra_ConvertLabels = MobileVelodra_ConvertLabels;
    game.MobileVelodra_ConvertSprites = MobileVelodra_ConvertSprites;
    game.MobileVelodra_ConvertRect = MobileVelodra_ConvertRect;
    game.MobileVelodra_ConvertImageRef = MobileVelodra_ConvertImageRef;
    game.MobileVelodra_WidgetIndex = MobileVelodra_WidgetIndex;
    game.Enh_GetWdcContinues = Enh_GetWdcContinues;
    game.Enh_IsWdcCupMode = Enh_IsWdcCupMode;
    game.Enh_MapWdcCastleIndex = Enh_MapWdcCastleIndex;
    game.Enh_GetWdcExtraTrainer = Enh_GetWdcExtraTrainer;
    game.Enh_GetWdcCategory = Enh_GetWdcCategory;
    game.Enh_GetWdcSceneValues = Enh_GetWdcSceneValues;
    game.Enh_NoteBattleCategory = Enh_NoteBattleCategory;
    game.Enh_WdcCupCleared = Enh_WdcCupCleared;
    game.Enh_GetWdcCupOfTable = Enh_GetWdcCupOfTable;
    game.Enh_TakeArena28Flag = Enh_TakeArena28Flag;
    game.Enh_SetWdcCupFourFlag = Enh_SetWdcCupFourFlag;
    game.Enh_IsWdcCastleCupScene = Enh_IsWdcCastleCupScene;
    game.Enh_MarkWdcExtraTrainerSeen = Enh_MarkWdcExtraTrainerSeen;
    game.Enh_WdcCupLoadUnlocks = Enh_WdcCupLoadUnlocks;
    game.Enh_WdcCupHidesRoom = Enh_WdcCupHidesRoom;
    game.Enh_WdcCupNextCupRoom = Enh_WdcCupNextCupRoom;
    game.Enh_WdcCupStoreFlags = Enh_WdcCupStoreFlags;
    game.Enh_WdcCupSameCup = Enh_WdcCupSameCup;
    // From here on some fields carry another name than their function. Search for the left name to
    // find the game's calls and for the right one to find the code that answers them.
    game.Enh_WdcCupFirstRoom = Enh_WdcCupFirstRoomIndex;
    game.Enh_WdcCupAllCleared = Enh_WdcCupAllButLastCleared;
    game.Enh_WdcCupDoorDue = Enh_WdcCupFinalOpen;
    game.Enh_WdcCupFirstCupsCleared = Enh_WdcCupThirdOpen;
    game.Enh_WdcCupLoadColours = Enh_WdcCupLoadColours;
    // The panel fields follow the game's wording and the functions that of the selection, so this
    // pair and the refresh below are matched by role, not by name.
    game.Enh_WdcCupAddPanels = Enh_WdcCupShowSelection;
    game.Enh_WdcCupSlideInPanels = Enh_WdcCupSlideInPanels;
    game.Enh_WdcCupRefreshPanels = Enh_WdcCupSelectionChanged;
    game.Enh_WdcCupCardsUnfold = Enh_WdcCupCardsUnfold;
    game.Enh_WdcCupUnfoldStep = Enh_WdcCupUnfoldStep;
    game.Enh_WdcCupFoldStep = Enh_WdcCupFoldStep;
    game.Enh_WdcCupTintIndex = Enh_WdcCupListEntry;
    game.Enh_GetContinueGlitchFix = Enh_GetContinueGlitchFix;
    game.Enh_LogEnabled = Enh_LogEnabled;
    game.Enh_SeededCupRoll = Enh_SeededCupRoll;
    game.Enh_SeededCupLogTeam = Enh_SeededCupLogTeam;
    game.Enh_SeededCupEndDivision = Enh_SeededCupEndDivision;
    game.Enh_SeededCupTyped = Enh_SeededCupTyped;
    game.Enh_PublishSeedEntryState = Enh_PublishSeedEntryState;
    game.Enh_SeededCupStartDivision = Enh_SeededCupStartDivision;
    game.PortDebug_LoadTrainerTable = PortDebug_LoadTrainerTable;
    game.Enh_HarderRival = Enh_HarderRival;
    game.Enh_TestWdcExtraTrainer = Enh_TestWdcExtraTrainer;
    game.Enh_GetMentorText = Enh_GetMentorText;
    game.Enh_GetPortMessageGroupSize = Enh_GetPortMessageGroupSize;
    game.Enh_BuildMentorPicture = Enh_BuildMentorPicture;
    game.AaqShiny_TagToSpecies = AaqShiny_TagToSpecies;
    // One function for each pixel format: 16 bits with a single alpha bit, and 32 bits with eight
    // for each channel. Passing pixels of one format to the other would misread their size and
    // colours.
    game.AaqShiny_RecolorRgba5551 = AaqShiny_RecolorRgba5551;
    game.AaqShiny_RecolorRgba8888 = AaqShiny_RecolorRgba8888;
    game.AaqShiny_GetPaletteTag = AaqShiny_GetPaletteTag;
    game.Hue_IsShiny = Hue_IsShiny;
    game.Hue_GetChoice = Hue_GetChoice;
    game.Hue_ApplyChoice = Hue_ApplyChoice;
    game.Hue_BeginPicker = Hue_BeginPicker;
    game.Hue_StoreChoice = Hue_StoreChoice;
    game.Hue_DrawPicker = Hue_DrawPicker;
    // The entry choice screen does not use the memory screen's answer: the cleared pad words do.
    game.Enh_ShowMemoryScreen = [](std::int32_t port) { Enh_ShowMemoryScreen(port); };
    // The same function also goes into the runtime's table above, so both callers see one count. A
    // replacement has to be entered in both places.
    game.PortDebug_GetEntryCount = PortDebug_GetEntryCount;
    game.PortDebug_RunEntry = PortDebug_RunEntry;
    game.PortDebug_GetEntryName = PortDebug_GetEntryName;
    // The battle's cheats, enhancements, colour slots and order queue; a side's standing is told to
    // nothing, since no part of the application asks for it.
    game.PortDebug_LeaveRequested = PortDebug_LeaveRequested;
    game.PortDebug_IsBattleDebugActive = PortDebug_IsBattleDebugActive;
    game.Cheats_IsInfiniteHp = Cheats_IsInfiniteHp;
    game.Cheats_IsInfinitePp = Cheats_IsInfinitePp;
    game.Cheats_IsFoeNeverHits = Cheats_IsFoeNeverHits;
    game.Cheats_IsNeverMiss = Cheats_IsNeverMiss;
    game.Cheats_IsMoveFirst = Cheats_IsMoveFirst;
    game.Cheats_IsStatusGood = Cheats_IsStatusGood;
    // Unlike the yes-or-no questions above it, this and the next three fields are calls by which
    // the game lets the cheats act at a given moment.
    game.Cheats_ApplyStatCheats = Cheats_ApplyStatCheats;
    game.Cheats_ResetStatusMarks = Cheats_ResetStatusMarks;
    game.Cheats_OnEventShown = Cheats_OnEventShown;
    game.Cheats_OnBattleFrame = Cheats_OnBattleFrame;
    game.Enh_GetGritBandDelayedStrikeFix = Enh_GetGritBandDelayedStrikeFix;
    game.Enh_GetSummaryBarsHeapExtra = Enh_GetSummaryBarsHeapExtra;
    game.Enh_ApplyStatExp = Enh_ApplyStatExp;
    game.Enh_CanLearnMove = Enh_CanLearnMove;
    // The start and end of a battle are announced separately, and the frame update and drawing
    // have fields of their own, so an enhancement with state for one battle has a place to set it
    // up and one to drop it.
    game.Enh_OnBattleStart = Enh_OnBattleStart;
    game.Enh_OnBattleEnd = Enh_OnBattleEnd;
    game.Enh_UpdateBattleFrame = Enh_UpdateBattleFrame;
    game.Enh_DrawCardModels = Enh_DrawCardModels;
    game.Enh_OnSendOut = Enh_OnSendOut;
    game.Enh_LearnFromMessage = Enh_LearnFromMessage;
    game.Enh_OnItemMessage = Enh_OnItemMessage;
    game.Enh_TagEvent = Enh_TagEvent;
    game.Enh_OnMoveUsed = Enh_OnMoveUsed;
    game.Enh_OnTransform = Enh_OnTransform;
    game.Enh_NoteOrderBySpeed = Enh_NoteOrderBySpeed;
    game.Enh_OnTurnOrder = Enh_OnTurnOrder;
    game.Enh_OnOrderSelect = Enh_OnOrderSelect;
    game.Enh_EndOrderSelect = Enh_EndOrderSelect;
    game.Enh_IsExtraTrainerCode = Enh_IsExtraTrainerCode;
    game.Enh_SetSendOutLineAllowed = Enh_SetSendOutLineAllowed;
    game.Enh_GetMentorLine = Enh_GetMentorLine;
    game.Enh_MentorLineFitsEvent = Enh_MentorLineFitsEvent;
    game.Enh_GetMentorReactionLine = Enh_GetMentorReactionLine;
    // These four deal with the colours of creatures in battle; the picker's own functions are
    // entered further up, beside the alternate palettes.
    game.Hue_ClearBattleSlot = Hue_ClearBattleSlot;
    game.Hue_RememberBattleSlot = Hue_RememberBattleSlot;
    game.Hue_SelectBattleSlot = Hue_SelectBattleSlot;
    game.Hue_GetSideShiny = Hue_GetSideShiny;
    // The order queue is reached through these eight fields: reset, update and menu feed drive it,
    // and the others read it or draw it.
    game.OrderQueue_Reset = OrderQueue_Reset;
    game.OrderQueue_Update = OrderQueue_Update;
    game.OrderQueue_FeedMenu = OrderQueue_FeedMenu;
    game.OrderQueue_GetElements = OrderQueue_GetElements;
    game.OrderQueue_GetElementAlpha = OrderQueue_GetElementAlpha;
    game.OrderQueue_DrawGlyph = OrderQueue_DrawGlyph;
    game.OrderQueue_DrawName = OrderQueue_DrawName;
    game.OrderQueue_GetMemberHp = OrderQueue_GetMemberHp;
    game.OrderQueue_GetMemberStatus = OrderQueue_GetMemberStatus;
    // Comes last because the table has to be complete when it is handed over. It too is a local,
    // so its address must not be used after this function returns.
    Game_InstallApplication(&game);
}

} // namespace Port
