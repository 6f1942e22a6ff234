#pragma once

/* What the game's code calls of the application above it: frame interpolation, the forced 4:3
 * picture, other languages and subtitles, the enhancements and the host's debug entries. The game
 * declares its needs here and the application fills the table at start-up (the game's tests
 * install fakes); until then every entry is null and the game's code goes on without it. An
 * entry's argument types are settled by the first game code that calls it; entries for further
 * needs are added the same way. */

#include "port/runtime/DisplayListTranslation.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes one cheat value into the emulated handheld's memory. */
typedef void (*LumoCheatWriter)(uint16_t address, uint8_t value);

struct AssetArchive;
struct BattleSide;
struct ImageRef;
struct MonRecord;
struct PadState;
struct RoundTable;
/* One of the battle screen's 40-byte element records. */
struct ScreenElement;
struct UiRect;
struct Widget;
struct WidgetImage;
struct WidgetLabel;
struct WidgetMenu;

typedef struct GameApplication {
    /* Frame interpolation and the picture. */
    /* At every display-list buffer swap, with the start of the buffer about to be written. */
    void (*Port_InterpEndGameFrame)(void* displayList);
    /* The object whose geometry is drawn next. */
    void (*Port_InterpSetObject)(const void* object);
    /* The key that matches an object's geometry from one frame to the next. */
    void (*Port_InterpSetKey)(const void* object, uint64_t a, uint32_t b);
    /* 1 forces the 4:3 picture until it is called with 0. */
    void (*Port_SetForcedAspect)(int32_t on);
    /* The extra pixels on each side of the 4:3 picture presented in 16:9 (54), else 0. */
    int32_t (*Port_WideMarginPixels)(void);
    /* The margin of the 4:3 area on each side of a wide picture, in 320-unit screen units; 0 on a
     * 4:3 picture. */
    float (*Port_WideMarginF)(void);
    /* x widened for the battle's wide picture (x itself on a 4:3 picture). */
    float (*Port_WideScaleBattleF)(float x);
    /* x widened for a wide picture (x * 4/3), x itself on a 4:3 picture. */
    float (*Port_WideScaleF)(float x);

    /* Languages and subtitles. */
    /* Adjusts the ROM asset table's entries when another region's ROM supplies the text. */
    void (*Lang_PatchRomAssetTable)(uint32_t* table, uint32_t count);
    /* The other language's text ROM address for index 0..2, else the default. */
    uint32_t (*Lang_GetTextRomAddress)(uint32_t index, uint32_t defaultAddress);
    bool (*Lang_TextNeedsPortFont)(void);
    /* The code point of an extension pair, 0 outside the table. */
    uint32_t (*Lang_DecodeExtendedChar)(uint8_t lead, uint8_t second);
    int32_t (*Lang_IsEnglish)(void);
    /* 1 when the text set-up selected two-byte text for the game's names. */
    int32_t (*Lang_UsesTwoByteText)(void);
    /* 1 when the translated message group was copied over the loaded table, whose block holds
     * `size` bytes; 0 when there is no translation or it does not fit. */
    int32_t (*Lang_CopyTranslatedGroup)(uint32_t group, void* table, uint32_t size);
    /* Appends the current subtitle at the display-list cursor, which moves on. */
    void (*Subtitles_Draw)(DisplayCommand** cursor, int32_t highRes);
    /* Every announcer voice clip the sound driver starts, before it splits the id into bank and
     * clip. */
    void (*Subtitles_OnTextLine)(uint32_t id);
    /* The port font's glyph of a code point at 1..64 pixels: pitch x height bytes of 4-bit
     * intensity and alpha, kept until exit; null when no font has it. */
    const uint8_t* (*PortFont_GetGlyph)(uint32_t codePoint, int32_t pixelHeight, int32_t* pitch, int32_t* width,
                                        int32_t* advance);
    /* Once at the sound driver's start, with the sound font and sample-bank tables still
     * big-endian: another region's announcer voices go into entries 5, 6 and 8. */
    void (*Lang_PatchAnnouncerTables)(void* fontTable, void* sampleBankTable);
    /* 1 with the new ROM addresses and sizes of fonts and banks 5, 6 and 8 when a change of
     * announcer is due; 0 when none is or the language code is busy (never waits). */
    int32_t (*Lang_TakeAnnouncerSwitch)(uint32_t fontAddress[3], uint32_t fontSize[3],
                                        uint32_t bankAddress[3], uint32_t bankSize[3]);
    /* The options screen's port rows: the text language, the announcer's language and the
     * subtitles. Labels and values come encoded for the game's font; a change applies and is saved
     * at once, and one the port refuses changes nothing. */
    int32_t (*Lang_TextLanguageCount)(void);
    int32_t (*Lang_TextLanguageIndex)(void);
    void (*Lang_SetTextLanguageIndex)(int32_t index);
    int32_t (*Lang_AnnouncerCount)(void);
    int32_t (*Lang_AnnouncerIndex)(void);
    void (*Lang_SetAnnouncerIndex)(int32_t index);
    const char* (*Lang_OptionsLanguageLabel)(void);
    const char* (*Lang_OptionsLanguageValue)(int32_t index);
    const char* (*Lang_OptionsAnnouncerValue)(int32_t index);
    const char* (*Lang_OptionsSubtitlesLabel)(void);
    int32_t (*Subtitles_IsEnabled)(void);
    void (*Subtitles_SetEnabled)(int32_t on);

    /* Sound output. */
    /* The output rate granted for the asked one, or -1 for an unusable request. */
    int32_t (*Port_SetAudioRate)(uint32_t asked);
    /* Hands a finished buffer of signed 16-bit stereo frames to the output: 0 taken, -1 while
     * both of its slots are busy. */
    int32_t (*Port_QueueAudioBuffer)(const void* pcm, uint32_t bytes);
    /* Bytes left of the buffer the output is playing, 0 when none. */
    uint32_t (*Port_GetAudioBufferRemaining)(void);
    /* The user's volume of a category (0 music, 1 effects, 2 voices) as a gain: 32768 full. */
    uint32_t (*Port_GetCategoryGain)(uint32_t category);
    /* Appends signed 16-bit stereo frames to the handheld emulator's sound stream. */
    void (*Port_QueueLumoAudio)(const void* pcm, uint32_t bytes);
    /* Bytes the handheld emulator's sound stream has not played yet. */
    uint32_t (*Port_GetLumoAudioPending)(void);

    /* Enhancements. */
    /* Bit 0: the horizontal stick axis goes to the d-pad, bit 1: the vertical one. */
    uint8_t (*Enh_GetAnalogToDigitalMask)(void);
    /* A screen that reads the stick or the extra button itself pauses the conversion. */
    void (*Enh_SuspendAnalogToDigital)(uint32_t mask);
    void (*Enh_SuspendExtraButtonZ)(void);
    int32_t (*Enh_GetMobileVelodra)(void);
    /* The Mobile Velodra mode's widget definitions: native copies of the records at console
     * addresses of its overlay's data, kept for the life of the process (null for address 0); a
     * list of n widgets ends with a null; the index of a converted widget among 52-byte definitions
     * from a base address (-1 when not converted). */
    struct Widget** (*MobileVelodra_ConvertWidgetList)(uint32_t address, int32_t count);
    struct WidgetMenu* (*MobileVelodra_ConvertMenu)(uint32_t address);
    const struct WidgetLabel* (*MobileVelodra_ConvertLabels)(uint32_t address);
    const struct WidgetImage* (*MobileVelodra_ConvertSprites)(uint32_t address);
    const struct UiRect* (*MobileVelodra_ConvertRect)(uint32_t address);
    const struct ImageRef* (*MobileVelodra_ConvertImageRef)(uint32_t address);
    int32_t (*MobileVelodra_WidgetIndex)(const struct Widget* widget, uint32_t base);
    int32_t (*Enh_GetWdcContinues)(void);
    int32_t (*Enh_IsWdcCupMode)(void);
    int32_t (*Enh_GetWdcTableIndex)(int32_t modeCode, int32_t room, int32_t flag);
    int32_t (*Enh_MapWdcCastleIndex)(int32_t castleResult);
    int32_t (*Enh_GetWdcExtraTrainer)(int32_t category, int32_t room, int32_t row);
    int32_t (*Enh_GetWdcCategory)(int32_t category, int32_t room, int32_t row);
    int32_t (*Enh_GetWdcSceneValues)(int32_t room, int32_t row, int32_t* first, int32_t* second);
    void (*Enh_NoteBattleCategory)(int32_t category);
    int32_t (*Enh_WdcCupCleared)(int32_t room, int32_t flag);
    int32_t (*Enh_GetWdcCupOfTable)(int32_t room);
    void (*Enh_SetWdcCupFourFlag)(int32_t flag);
    /* 1 when the cleared-castle scene belongs to the cup format of the castle. */
    int32_t (*Enh_IsWdcCastleCupScene)(void);
    void (*Enh_MarkWdcExtraTrainerSeen)(int32_t flag);
    /* The continue fix: going on without suspending spends the continue the menu's option asks for;
     * and the battle log's switch. */
    int32_t (*Enh_GetContinueGlitchFix)(void);
    int32_t (*Enh_LogEnabled)(void);
    /* The random team roll's seed for the round and the computer flag: the value unchanged unless
     * the seeded cup is on; and the six members it rolled, for the battle log. */
    uint32_t (*Enh_SeededCupRoll)(uint32_t value, int32_t round, int32_t computer);
    void (*Enh_SeededCupLogTeam)(const struct MonRecord* team);
    /* The cup choice's seed entry: the division ended at each start of the screen, the typed digits
     * (1 when they took the frame's buttons), their publication, the division begun. */
    void (*Enh_SeededCupEndDivision)(void);
    int32_t (*Enh_SeededCupTyped)(int32_t seededCup, uint32_t pressed, uint32_t repeated);
    void (*Enh_PublishSeedEntryState)(void);
    void (*Enh_SeededCupStartDivision)(int32_t seededCup);
    /* A round table: the archive's entry, or the port's own (its test tables, the castle's cup
     * format); then the harder rival's additions and the extra castle trainer's test row. */
    struct RoundTable* (*PortDebug_LoadTrainerTable)(struct AssetArchive* archive, int32_t entry);
    void (*Enh_HarderRival)(struct RoundTable* table, int32_t modeCode, int32_t series);
    void (*Enh_TestWdcExtraTrainer)(struct RoundTable* table, int32_t entry);
    /* The castle's cup format (null: outside it): its unlocks (the cleared words of areas 1, 3 and 2)
     * and flags byte (the seen byte) in place of the save's; whether it hides a room's leader; the
     * first room of the cup after the one just won (-1 none); the flags byte kept instead of saved;
     * whether two rooms are in one cup. */
    void (*Enh_WdcCupLoadUnlocks)(int32_t round2, int32_t* roomMask, int32_t* floorMask, int32_t* stage,
                                  int32_t* flags);
    int32_t (*Enh_WdcCupHidesRoom)(int32_t area, int32_t room);
    int32_t (*Enh_WdcCupNextCupRoom)(int32_t lastRoom);
    void (*Enh_WdcCupStoreFlags)(int32_t round2, int32_t flags);
    int32_t (*Enh_WdcCupSameCup)(int32_t roomA, int32_t roomB);
    /* The cup format's walk (null: outside it): the first room of cup 0..4 (-1 none), which the
     * directions step to; whether the series' progress lets the C buttons jump between the areas
     * (every cup but the last cleared); whether announcement 257 is due in area 1 for the series
     * and seen byte; whether area 1 plays song 69 (the third cup open) rather than 62. */
    int32_t (*Enh_WdcCupFirstRoom)(int32_t cup);
    int32_t (*Enh_WdcCupAllCleared)(int32_t series);
    int32_t (*Enh_WdcCupDoorDue)(int32_t series, int32_t seen);
    int32_t (*Enh_WdcCupFirstCupsCleared)(int32_t series);
    /* The cup format's panels and colours (null: outside it): its colour tables prepared, its panels
     * added at set-up, slid in with the castle's and refreshed when the cursor moves, its own cards
     * of the leader entry built (1) instead of the trainers', an unfold or fold step of the panel
     * manager taken over (1), the cursor mapped to the tint's index. */
    void (*Enh_WdcCupLoadColours)(void);
    void (*Enh_WdcCupAddPanels)(void);
    void (*Enh_WdcCupSlideInPanels)(void);
    void (*Enh_WdcCupRefreshPanels)(void);
    int32_t (*Enh_WdcCupCardsUnfold)(int32_t entry);
    int32_t (*Enh_WdcCupUnfoldStep)(uint16_t* step);
    int32_t (*Enh_WdcCupFoldStep)(uint16_t* step);
    int32_t (*Enh_WdcCupTintIndex)(int32_t cursor);
    /* Whether the battle starting is in arena 28; reading it clears it. */
    int32_t (*Enh_TakeArena28Flag)(void);
    /* The port's text in place of a game message, null for the game's own. */
    const char* (*Enh_GetMentorText)(int32_t group, int32_t index);
    int32_t (*Enh_GetPortMessageGroupSize)(int32_t group);
    void* (*Enh_BuildMentorPicture)(void* buffer, int32_t group, int32_t zero, int32_t* handled);
    /* The species 1..251 whose alternate palette a colour-shift word names, else 0. */
    int32_t (*AaqShiny_TagToSpecies)(uint32_t word);
    /* A colour recoloured with that species' alternate palette (transparent ones unchanged). */
    uint16_t (*AaqShiny_RecolorRgba5551)(uint16_t colour, int32_t species);
    uint32_t (*AaqShiny_RecolorRgba8888)(uint32_t colour, int32_t species);
    /* The palette id for a species' alternate colours (species index 1..253): the port's palette
     * tag, or the id given. */
    int32_t (*AaqShiny_GetPaletteTag)(int32_t speciesIndex, int32_t paletteId);
    /* Whether the creature is drawn with its alternate colouring. */
    int32_t (*Hue_IsShiny)(const struct MonRecord* record);
    /* The stored alternate-colouring choice for the creature, else the default. */
    int32_t (*Hue_GetChoice)(const struct MonRecord* record, int32_t fallback);
    /* The hue value to use for the creature. */
    int16_t (*Hue_ApplyChoice)(const struct MonRecord* record, int32_t species, int16_t hue);

    /* The battle's enhancement switches and its battle log and trainer memory. */
    /* 1: the delayed attack reads both sides' held items again before it hits. */
    int32_t (*Enh_GetGritBandDelayedStrikeFix)(void);
    /* Bytes the battle adds to its display-list buffers for the summary bars. */
    uint32_t (*Enh_GetSummaryBarsHeapExtra)(void);
    /* The order selection: every frame after it is drawn, and once when its loop ends. */
    void (*Enh_OnOrderSelect)(void);
    void (*Enh_EndOrderSelect)(void);
    /* The team entry's source menu waiting for the controller port's input, every frame. */
    void (*Enh_ShowMemoryScreen)(int32_t port);
    /* The summary panel's hue picker: readied at the start of its input every frame, drawn in the
     * model box, and fed the controller's input for the shown creature (1 when the stored hue
     * changed). */
    void (*Hue_BeginPicker)(void);
    void (*Hue_DrawPicker)(int32_t x, int32_t y, int32_t width, int32_t height, const struct MonRecord* record);
    int32_t (*Hue_StoreChoice)(const struct MonRecord* record, const struct PadState* pad);
    /* The stat experience of rental or opponent members, before the battlers are built. */
    void (*Enh_ApplyStatExp)(struct BattleSide** sides);
    /* 0 marks the move as one the species cannot have learned. */
    int32_t (*Enh_CanLearnMove)(int32_t species, int32_t move, int32_t level);
    void (*Enh_OnBattleStart)(void);
    void (*Enh_OnBattleEnd)(void);
    /* Every battle frame after the screen's update, and after it is drawn. */
    void (*Enh_UpdateBattleFrame)(void);
    void (*Enh_DrawCardModels)(void);
    void (*Enh_OnSendOut)(int32_t side, int32_t member);
    /* The event slot 0..29 the battle screen starts to show. */
    void (*Enh_LearnFromMessage)(int32_t slot);
    /* Each message line of an event: its id in the battle message group and its text. */
    void (*Enh_OnItemMessage)(int32_t side, int32_t messageId, const char* text);
    /* The move an event slot announces; (slot, 0, 0) when the slot is reused. */
    void (*Enh_TagEvent)(int32_t slot, int32_t side, int32_t move);
    /* When a move's visual effect starts. */
    void (*Enh_OnMoveUsed)(int32_t side, int32_t move);
    /* Told at every move an actor presents; acts only for the transforming move. */
    void (*Enh_OnTransform)(int32_t side, int32_t move);
    void (*Enh_NoteOrderBySpeed)(void);
    /* 1 side 0 first, 2 side 1 first, 3..5 the other decisions. */
    void (*Enh_OnTurnOrder)(int32_t order);
    /* Whether a side's member still stands. */
    void (*Enh_SetSideStanding)(int32_t side, int32_t standing);

    /* The extra castle trainer's lines in battle (code: the side's trainer class). */
    int32_t (*Enh_IsExtraTrainerCode)(int32_t code);
    void (*Enh_SetSendOutLineAllowed)(int32_t side, int32_t allowed);
    /* Whether the side's trainer says the line of its message group. */
    int32_t (*Enh_GetMentorLine)(int32_t side, int32_t code, int32_t line);
    int32_t (*Enh_MentorLineFitsEvent)(int32_t code, int32_t eventKind, int32_t argument, int32_t moveType,
                                       int32_t type1, int32_t type2);
    /* A line when a move did not work, or -1; *byAttacker: which trainer says it. */
    int32_t (*Enh_GetMentorReactionLine)(int32_t attackerCode, int32_t defenderCode, int32_t move,
                                         int32_t defenderType1, int32_t defenderType2, int32_t missed,
                                         int32_t* byAttacker);

    /* The colour choice per battle event slot (-1 the shown record). */
    void (*Hue_ClearBattleSlot)(int32_t slot);
    void (*Hue_RememberBattleSlot)(int32_t slot, int32_t side, const struct MonRecord* record);
    void (*Hue_SelectBattleSlot)(int32_t slot);
    /* The choice remembered for side 0 or 1, else the value given. */
    int32_t (*Hue_GetSideShiny)(int32_t side, int32_t value);

    /* The battle order queue. */
    void (*OrderQueue_Reset)(void);
    void (*OrderQueue_Update)(void);
    /* Before the player's command menu of the side runs in a frame. */
    void (*OrderQueue_FeedMenu)(int32_t side);
    /* The queue's extra screen elements and their count. */
    struct ScreenElement* (*OrderQueue_GetElements)(int32_t* count);
    /* 255 for an element not in the list. */
    uint8_t (*OrderQueue_GetElementAlpha)(const struct ScreenElement* element);
    void (*OrderQueue_DrawGlyph)(const struct ScreenElement* element);
    void (*OrderQueue_DrawName)(const struct ScreenElement* element);
    /* The value a party row shows for a member, else the value given. */
    int32_t (*OrderQueue_GetMemberHp)(const struct ScreenElement* element, int32_t member, int32_t value);
    int32_t (*OrderQueue_GetMemberStatus)(const struct ScreenElement* element, int32_t member, int32_t value);

    /* Cheats. */
    /* Once per emulated handheld frame: the cheat codes of Cartlink slot 0..3 through the writer. */
    void (*Cheats_ApplyLumoCodes)(LumoCheatWriter writer, int32_t slot);
    /* The battle cheats of a covered side: 1 when the cheat acts (each writes its line then). */
    int32_t (*Cheats_IsInfiniteHp)(int32_t side, int32_t amount);
    int32_t (*Cheats_IsInfinitePp)(int32_t side);
    int32_t (*Cheats_IsFoeNeverHits)(int32_t attacker, int32_t defender);
    int32_t (*Cheats_IsNeverMiss)(int32_t side);
    /* The turn-order case, changed to 1 or 2 for one covered side. */
    int32_t (*Cheats_IsMoveFirst)(int32_t orderCase);
    void (*Cheats_IsStatusGood)(int32_t side);
    void (*Cheats_ApplyStatCheats)(int32_t side);
    void (*Cheats_ResetStatusMarks)(void);
    void (*Cheats_OnEventShown)(int32_t slot);
    /* Once per battle frame. */
    void (*Cheats_OnBattleFrame)(void);

    /* The host's entries on the game's debug select screen. */
    int32_t (*PortDebug_GetEntryCount)(void);
    void (*PortDebug_RunEntry)(int32_t entry);
    /* The entry's name on the screen; an empty text past the last entry. */
    const char* (*PortDebug_GetEntryName)(int32_t entry);
    /* True in a frame in which a battle of the host's debug menu is to end. */
    int32_t (*PortDebug_LeaveRequested)(void);
    /* True while a battle started from the host's battle debugger runs. */
    int32_t (*PortDebug_IsBattleDebugActive)(void);
} GameApplication;

/* Copies the table (null: every entry null again). */
void Game_InstallApplication(const GameApplication* application);
/* Never null. */
const GameApplication* Game_Application(void);

#ifdef __cplusplus
}

namespace Game {
// An entry of the installed table called when there is one: Tell for what returns nothing, Ask
// with the answer to use without it.
template <typename Fn, typename... A>
void Tell(Fn GameApplication::*entry, A... arguments) {
    if (const Fn f = Game_Application()->*entry) {
        f(arguments...);
    }
}
template <typename Fn, typename R, typename... A>
R Ask(Fn GameApplication::*entry, R fallback, A... arguments) {
    const Fn f = Game_Application()->*entry;
    return f != nullptr ? static_cast<R>(f(arguments...)) : fallback;
}
} // namespace Game
#endif
