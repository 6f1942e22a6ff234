// The enhancements are not built yet, so there are no overlay windows to add. Their code replaces
// this file.

#include "port/enhancements/Enhancements.h"

namespace Port::Enhancements {

void CreateWindows(const std::shared_ptr<Kit::Gui>& /*gui*/) {}

} // namespace Port::Enhancements

// No code lists are parsed or stored yet, so there is nothing to write into the handheld.
extern "C" void Cheats_ApplyLumoCodes(LumoCheatWriter /*writer*/, int32_t /*slot*/) {}

// The castle's cup format is not built yet: no table index of its own, the game's tables answer.
extern "C" int32_t Enh_GetWdcTableIndex(int32_t /*modeCode*/, int32_t /*room*/, int32_t /*flag*/) {
    return -1;
}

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

// The host's own debug entries are not built yet: the game's debug select screen lists none.
extern "C" int32_t PortDebug_GetEntryCount(void) {
    return 0;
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
