// The cheats as the settings hold them: which are set, and clearing them all. The cheats page and
// the code parsing come with the rest of the cheats.

#include "port/enhancements/Enhancements.h"

#include "libtessaro/bridge/consolevariablebridge.h"

#include <string>

namespace {

constexpr const char* kBattleCheats[] = {"gCheats.InfiniteHp",   "gCheats.InfinitePp",   "gCheats.NoStatus",
                                         "gCheats.NeverMiss",    "gCheats.FoeNeverHits", "gCheats.MoveFirst",
                                         "gCheats.PerfectStats", "gCheats.FoeMinStats"};
constexpr int kCartlinkSlots = 4;
// Bits 0 to 3: the players of controller ports 1 to 4.
constexpr int kPlayerMask = 0xF;

std::string CodeListName(int slot) {
    return "gCheats.Lumo" + std::to_string(slot + 1) + ".Codes";
}

} // namespace

extern "C" bool Cheats_AnyActive(void) {
    for (const char* name : kBattleCheats) {
        if ((CVarGetInteger(name, 0) & kPlayerMask) != 0) {
            return true;
        }
    }
    for (int slot = 0; slot < kCartlinkSlots; ++slot) {
        const std::string text = CVarGetString(CodeListName(slot).c_str(), "");
        if (text.find_first_not_of(" \t\r\n,;") != std::string::npos) {
            return true;
        }
    }
    return false;
}

extern "C" void Cheats_ClearAll(void) {
    for (const char* name : kBattleCheats) {
        CVarClear(name);
    }
    for (int slot = 0; slot < kCartlinkSlots; ++slot) {
        CVarClear(CodeListName(slot).c_str());
    }
}
