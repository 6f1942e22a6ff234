// The enhancements are not built yet, so there are no overlay windows to add. Their code replaces
// this file.

#include "port/enhancements/Enhancements.h"

#include "game/save/CreatureTables.h"

namespace Port::Enhancements {

void CreateWindows(const std::shared_ptr<Kit::Gui>& /*gui*/) {}

} // namespace Port::Enhancements

// No code lists are parsed or stored yet, so there is nothing to write into the handheld.
extern "C" void Cheats_ApplyLumoCodes(LumoCheatWriter /*writer*/, int32_t /*slot*/) {}

// The castle's cup format is not built yet: no table index of its own, the game's tables answer.
extern "C" int32_t Enh_GetWdcTableIndex(int32_t /*modeCode*/, int32_t /*room*/, int32_t /*flag*/) {
    return -1;
}

// The castle has neither continues nor its cup format: every hook that passes a value through hands
// it back unchanged, the others answer nothing.
extern "C" int32_t Enh_GetWdcContinues(void) {
    return 0;
}

extern "C" int32_t Enh_IsWdcCupMode(void) {
    return 0;
}

extern "C" int32_t Enh_MapWdcCastleIndex(int32_t castleResult) {
    return castleResult;
}

extern "C" int32_t Enh_GetWdcExtraTrainer(int32_t category, int32_t /*room*/, int32_t /*row*/) {
    return category;
}

extern "C" int32_t Enh_GetWdcCategory(int32_t category, int32_t /*room*/, int32_t /*row*/) {
    return category;
}

extern "C" int32_t Enh_GetWdcSceneValues(int32_t /*room*/, int32_t /*row*/, int32_t* /*first*/, int32_t* /*second*/) {
    return 0;
}

extern "C" void Enh_NoteBattleCategory(int32_t /*category*/) {}

extern "C" int32_t Enh_WdcCupCleared(int32_t /*room*/, int32_t /*flag*/) {
    return 0;
}

extern "C" int32_t Enh_GetWdcCupOfTable(int32_t /*room*/) {
    return -1;
}

extern "C" void Enh_SetWdcCupFourFlag(int32_t /*flag*/) {}

// The mode handler that notes a battle in arena 28 is not built yet: no battle is one.
extern "C" int32_t Enh_TakeArena28Flag(void) {
    return 0;
}

extern "C" void Enh_MarkWdcExtraTrainerSeen(int32_t /*flag*/) {}

// No alternate palettes are loaded yet: no colour-shift word names one, and a colour asked to be
// recoloured stays as it is.
extern "C" int32_t AaqShiny_TagToSpecies(uint32_t /*word*/) {
    return 0;
}

extern "C" uint16_t AaqShiny_RecolorRgba5551(uint16_t colour, int32_t /*species*/) {
    return colour;
}

extern "C" uint32_t AaqShiny_RecolorRgba8888(uint32_t colour, int32_t /*species*/) {
    return colour;
}

extern "C" int32_t AaqShiny_GetPaletteTag(int32_t /*speciesIndex*/, int32_t paletteId) {
    return paletteId;
}

// No hue choices are stored yet: a creature keeps the game's own colouring.
extern "C" int32_t Hue_IsShiny(const MonRecord* record) {
    return record != nullptr ? Mon_IsShiny(record->dvWord) : 0;
}

extern "C" int32_t Hue_GetChoice(const MonRecord* /*record*/, int32_t fallback) {
    return fallback;
}

extern "C" int16_t Hue_ApplyChoice(const MonRecord* /*record*/, int32_t /*species*/, int16_t hue) {
    return hue;
}

// The host's own debug entries are not built yet: the game's debug select screen counts the port's
// three rows, which do nothing when chosen.
extern "C" int32_t PortDebug_GetEntryCount(void) {
    return 3;
}

extern "C" void PortDebug_RunEntry(int32_t /*entry*/) {}

// The extra castle trainer is not built yet: the port supplies no texts, message groups or
// pictures of its own, and the game reads its own.
extern "C" const char* Enh_GetMentorText(int32_t /*group*/, int32_t /*index*/) {
    return nullptr;
}

extern "C" int32_t Enh_GetPortMessageGroupSize(int32_t /*group*/) {
    return 0;
}

extern "C" void* Enh_BuildMentorPicture(void* /*buffer*/, int32_t /*group*/, int32_t /*zero*/, int32_t* handled) {
    *handled = 0;
    return nullptr;
}
