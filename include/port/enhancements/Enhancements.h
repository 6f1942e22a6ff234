#pragma once

#include "game/core/Application.h"

#include <memory>

namespace Kit {
class Gui;
}

namespace Port::Enhancements {

// Creates the enhancement overlay windows and adds them to the GUI host.
void CreateWindows(const std::shared_ptr<Kit::Gui>& gui);

} // namespace Port::Enhancements

extern "C" {
// Whether a battle cheat is given to any player ("gCheats.<key>", a mask of controller ports) or
// any Cartlink slot's cheat code list ("gCheats.Lumo<n>.Codes") holds more than separators.
bool Cheats_AnyActive(void);
// Removes the eight battle cheats' and the four code lists' console variables; saves nothing.
void Cheats_ClearAll(void);
// The handheld's cheat codes of a Cartlink slot, through the writer, once per emulated frame.
void Cheats_ApplyLumoCodes(LumoCheatWriter writer, int32_t slot);
// In the castle's cup format a table index from 72 on for the battle, else -1.
int32_t Enh_GetWdcTableIndex(int32_t modeCode, int32_t room, int32_t flag);
// The Mobile Velodra mode and the castle's options: their switches, the castle index of a castle
// screen result, the category of a round, the sound-scene values, and what they are told.
int32_t Enh_GetMobileVelodra(void);
int32_t Enh_GetWdcContinues(void);
int32_t Enh_IsWdcCupMode(void);
int32_t Enh_MapWdcCastleIndex(int32_t castleResult);
int32_t Enh_GetWdcExtraTrainer(int32_t category, int32_t room, int32_t row);
int32_t Enh_GetWdcCategory(int32_t category, int32_t room, int32_t row);
int32_t Enh_GetWdcSceneValues(int32_t room, int32_t row, int32_t* first, int32_t* second);
void Enh_NoteBattleCategory(int32_t category);
int32_t Enh_WdcCupCleared(int32_t room, int32_t flag);
int32_t Enh_GetWdcCupOfTable(int32_t room);
int32_t Enh_TakeArena28Flag(void);
void Enh_SetWdcCupFourFlag(int32_t flag);
void Enh_MarkWdcExtraTrainerSeen(int32_t flag);
// The species whose alternate palette a colour-shift word names, else 0; and the recolouring.
int32_t AaqShiny_TagToSpecies(uint32_t word);
uint16_t AaqShiny_RecolorRgba5551(uint16_t colour, int32_t species);
uint32_t AaqShiny_RecolorRgba8888(uint32_t colour, int32_t species);
// The palette id of a species' alternate colours; the creature's alternate colouring, its stored
// choice and its hue value.
int32_t AaqShiny_GetPaletteTag(int32_t speciesIndex, int32_t paletteId);
int32_t Hue_IsShiny(const struct MonRecord* record);
int32_t Hue_GetChoice(const struct MonRecord* record, int32_t fallback);
int16_t Hue_ApplyChoice(const struct MonRecord* record, int32_t species, int16_t hue);
// The port's own texts, message groups and pictures of the extra castle trainer: a text in place of
// the game's message (else null), the size of a group the port supplies (else 0), and the built
// picture of picture group 67 (handled set, else 0 and null).
const char* Enh_GetMentorText(int32_t group, int32_t index);
int32_t Enh_GetPortMessageGroupSize(int32_t group);
void* Enh_BuildMentorPicture(void* buffer, int32_t group, int32_t zero, int32_t* handled);
// The host's entries appended to the game's debug select screen, and running one of them.
int32_t PortDebug_GetEntryCount(void);
void PortDebug_RunEntry(int32_t entry);
}
