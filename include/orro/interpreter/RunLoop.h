#pragma once

#include "orro/interpreter/DisplayCommand.h"
#include "orro/interpreter/GfxDebugger.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

namespace Orro {

class Interpreter;
struct MatrixF;
using MatrixOverrideMap = std::unordered_map<std::uintptr_t, MatrixF>;

// A handler gets the current stack slot and returns true only when it moved that slot itself.
using CommandHandler = bool (*)(DisplayCommand** slot);

struct OpcodeEntry {
    const char* name = nullptr; // null: no such command
    CommandHandler handler = nullptr;
};
using OpcodeTable = OpcodeEntry[256];

// The port's own commands, the display processor's, and one table per microcode index (0 and 1 share
// one, 2 and 3 another).
const OpcodeTable& ExtensionOpcodeTable();
const OpcodeTable& DisplayProcessorOpcodeTable();
// Null for an index above 5.
const OpcodeEntry* MicrocodeOpcodeTable(std::uint32_t microcode);

// The bits the matrix flags and cull modes have in each microcode's commands.
struct MicrocodeFlags {
    std::uint32_t projection;
    std::uint32_t load;
    std::uint32_t push;
    std::uint32_t unused;
    std::uint32_t cullFront;
    std::uint32_t cullBack;
    std::uint32_t cullBoth;
};
// The record of the current microcode (the default one's for an index above 5).
const MicrocodeFlags& CurrentMicrocodeFlags();

// 4 at start and after Init; 0xDD and the window change it without a check.
std::uint32_t GetMicrocodeIndex();
void SetMicrocodeIndex(std::uint32_t index);

struct OpenDisp {
    const char* name;
    std::uint32_t line;
};

struct DlRingEntry {
    const DisplayCommand* command;
    std::uint64_t rawW1;
    const DisplayCommand* target;
};

// The nested lists of the running display list, one per process. Entries never move, so a pushed
// level leaves the caller's slot valid; a null entry is a branch marker.
struct DisplayListStack {
    std::deque<DisplayCommand*> levels;
    // Where each level's list begins, for dumps that show the commands around one.
    std::deque<const DisplayCommand*> listStarts;
    // The command that opened each level above the root (for the debugger).
    CallPath callPath;
    std::vector<OpenDisp> openDisps;
    DlRingEntry dlRing[16] = {};
    std::uint64_t dlCount = 0;
};
DisplayListStack& GetDisplayListStack();

// Nesting beyond this many levels ends the list that would open another (a list calling itself).
inline constexpr std::size_t kMaxDisplayListDepth = 1024;

// Stack operations for the handlers.
// Returns true when the nesting bound ended the current list instead (the handler returns it).
bool PushDisplayList(DisplayCommand* target, const DisplayCommand* caller);
// The handler has stored the target in the current slot; returns true for the handler to return.
bool BranchDisplayList(const DisplayCommand* caller);
void PopDisplayList();
void RecordDlCall(const DisplayCommand* command, std::uint64_t rawW1, const DisplayCommand* target);

// Runs one display list to its end. The overrides stay with the interpreter until the next run.
void gfx_step(Interpreter* interpreter, DisplayCommand* root, const MatrixOverrideMap* matrixOverrides);

// Turns an operand word into a host address: sign-extended 32-bit values are cut, segmented
// addresses go through the segment table, other console addresses through the resolver.
std::uintptr_t ResolveSegmentedAddress(const Interpreter* interpreter, std::uint64_t value);

// The name of an opcode for the debugger, or null (logged) when no table has it.
const char* GfxGetOpcodeName(std::uint32_t opcode);

// The host runtime's translation of console addresses; null until start-up registers it.
using AddressResolver = void* (*)(std::uint32_t consoleAddress);
void SetAddressResolver(AddressResolver resolver);
AddressResolver GetAddressResolver();

// Process-wide counters and once-printed messages of the run loop and the handlers, back to their
// start state; switches are reset with ResetEnvSwitchesForTests.
void ResetRunLoopDiagnosticsForTests();
// PORT_RENDER_SPIKE_MS as the spike trace uses it.
double RenderSpikeThresholdForTests();

} // namespace Orro
