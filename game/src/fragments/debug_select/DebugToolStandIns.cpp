// The debug tools not in this build: registry entries that leave at once with a notice.

#include "game/fragments/debug_select/DebugToolStandIns.h"

#include "game/fragments/debug_select/DebugToolFrame.h"

#include <cstdint>

namespace {

// Fills the registry slots of debug tools that cannot be opened. Each entry's function reports its
// tool's name through DebugTool_ReportUnavailable and returns 0 at once, without opening a frame,
// so there is nothing to close. The enum value picks both the function and the name.
enum Tool {
    kCartMonEditor,
    kSramEditor,
    kAcademyEditor,
    kAiEditor,
    kRegisteredEditor,
    kBattleRecordEditor,
    kClockEditor,
};

// Indexed by Tool, so the order must follow the enum. The assertion below compares the counts, not
// the order.
constexpr const char* kNames[] = {
    "Cartridge creature editor",       "Cartridge SRAM editor",  "Academy flag editor",
    "Computer-opponent record editor", "Registered-team editor", "Battle record editor",
    "Cartridge clock editor",
};
static_assert(sizeof kNames / sizeof kNames[0] == kClockEditor + 1, "a name for every tool");

// A registry entry holds a plain function that is not told which tool it serves. Making the tool a
// template argument gives each entry its own function with the required signature.
template <Tool T>
std::uint32_t Unavailable(std::uint32_t /*argument*/, void* /*pointer*/) {
    DebugTool_ReportUnavailable(kNames[T]);
    return 0;
}

} // namespace

extern "C" {

const FragmentRegistryEntry gCartMonEditorFragment = {0x3690C0, 0x8F800000, Unavailable<kCartMonEditor>,
                                                      "fragment77", 0x36DD90};
const FragmentRegistryEntry gSramEditorFragment = {0x36DD90, 0x8F900000, Unavailable<kSramEditor>, "fragment78",
                                                   0x36F890};
const FragmentRegistryEntry gAcademyEditorFragment = {0x364500, 0x8FA00000, Unavailable<kAcademyEditor>,
                                                      "fragment75", 0x3667F0};
const FragmentRegistryEntry gAiEditorFragment = {0x3667F0, 0x8F700000, Unavailable<kAiEditor>, "fragment76",
                                                 0x3690C0};
const FragmentRegistryEntry gRegisteredEditorFragment = {0x0D0480, 0x8FB00000, Unavailable<kRegisteredEditor>,
                                                         "fragment9", 0x0D4C30};
const FragmentRegistryEntry gBattleRecordEditorFragment = {0x42F160, 0x8FC00000, Unavailable<kBattleRecordEditor>,
                                                           "fragment84", 0x4320C0};
const FragmentRegistryEntry gClockEditorFragment = {0x1E2E90, 0x88C00000, Unavailable<kClockEditor>, "fragment41",
                                                    0x1E4D70};

} // extern "C"
