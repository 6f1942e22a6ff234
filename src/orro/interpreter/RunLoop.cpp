// The run loop: walks a display list with an explicit stack of nested lists and dispatches every
// command through the extension, display-processor and microcode tables.
//
// Index
//   1. Process-wide state: microcode index and flags, marks, stack, diagnostics
//   2. Opcode tables
//   3. Address translation and opcode names
//   4. Stack operations
//   5. Context dumps
//   6. gfx_step: start of a run, the loop, end of a run

#include "orro/interpreter/RunLoop.h"

#include "CommandHandlers.h"

#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/CommandMarks.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/HostRuntimeServices.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RenderTiming.h"

#include "kit/log/Log.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Orro {

// ---- 1. Process-wide state -----------------------------------------------------------------

namespace {

// Starts at the default table. A 0xDD command changes it in the middle of a list, and the value
// carries over into later runs because StartRun does not restore it.
std::uint32_t sMicrocodeIndex = 4;
// While this is null, ResolveSegmentedAddress treats only odd values as segmented.
AddressResolver sResolver = nullptr;
// Set only through RunningScope. Null means no run is active, and Running() then falls back to the
// current interpreter.
Interpreter* sRunning = nullptr;
bool sFrameDrawLog = false;

// The two sets share most meanings but not their bits: the first and third values swap 0x1 and
// 0x4. In both, the last value is the two before it combined, such as 0x1000 | 0x2000 = 0x3000.
constexpr MicrocodeFlags kLegacyFlags{0x1, 0x2, 0x4, 0, 0x1000, 0x2000, 0x3000};
constexpr MicrocodeFlags kDefaultFlags{0x4, 0x2, 0x1, 0, 0x200, 0x400, 0x600};

EnvSwitch sOpLog("PORT_OPLOG");
EnvSwitch sRunLoopTile1Log("PORT_TILE1LOG");
EnvSwitch sClearEachFrame("PORT_CLEAR_EACH_FRAME");
EnvSwitch sTraceRenderTiming("PORT_TRACE_RENDER_TIMING");
EnvSwitch sTraceRenderSpikes("PORT_TRACE_RENDER_SPIKES");
EnvSwitch sRenderSpikeMs("PORT_RENDER_SPIKE_MS");

// These counters last across runs, so each limit on messages holds for the whole process and not
// per frame.
struct Diagnostics {
    // The last command that passed the address check. It is updated after that check, so a bad
    // address is reported together with the command that came before it.
    const DisplayCommand* lastAccepted = nullptr;
    int badCommands = 0;
    int badOpcodeDumps = 0;
    int endlessRuns = 0;
    std::uint32_t opCounts[256] = {};
    int opRuns = 0;
    bool depthBoundSaid = false;
};
Diagnostics sDiagnostics;

// Falls back to 50 ms for unset, non-numeric, zero, negative and NaN input; writing the test as
// !(value > 0.0) is what catches NaN. Trailing text is ignored, so "20ms" gives 20 and "abc" gives
// 50.
double SpikeThresholdMs() {
    const std::string& text = sRenderSpikeMs.Value();
    if (text.empty()) {
        return 50.0;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return (end == text.c_str() || !(value > 0.0)) ? 50.0 : value;
}

} // namespace

CommandMarks& GetCommandMarks() {
    static CommandMarks marks;
    return marks;
}

bool IsFrameDrawLogOn() {
    return sFrameDrawLog;
}
void SetFrameDrawLog(bool on) {
    sFrameDrawLog = on;
}

std::uint32_t GetMicrocodeIndex() {
    return sMicrocodeIndex;
}
void SetMicrocodeIndex(std::uint32_t index) {
    sMicrocodeIndex = index;
}

// Follows the index at the moment of the call, so a reference kept across a 0xDD command may
// describe the wrong microcode. Indices above 3, including ones that have no opcode table, get the
// default flags.
const MicrocodeFlags& CurrentMicrocodeFlags() {
    return sMicrocodeIndex <= 3 ? kLegacyFlags : kDefaultFlags;
}

DisplayListStack& GetDisplayListStack() {
    static DisplayListStack stack;
    return stack;
}

void SetAddressResolver(AddressResolver resolver) {
    sResolver = resolver;
}
AddressResolver GetAddressResolver() {
    return sResolver;
}

// Puts back the state that outlives a run, including the once-only message flags, so one test
// cannot silence another's output. The address resolver stays installed.
void ResetRunLoopDiagnosticsForTests() {
    sDiagnostics = Diagnostics{};
    sMicrocodeIndex = 4;
    sFrameDrawLog = false;
    GetCommandMarks() = CommandMarks{};
    DisplayListStack& stack = GetDisplayListStack();
    stack.levels.clear();
    stack.listStarts.clear();
    stack.callPath.clear();
    stack.openDisps.clear();
    stack.dlCount = 0;
    for (DlRingEntry& entry : stack.dlRing) {
        entry = DlRingEntry{};
    }
    GetRenderTimingTotals() = RenderTimingTotals{};
    Handlers::ResetHandlerDiagnosticsForTests();
}

namespace Detail {
// Outside a run this dereferences the current interpreter, so one has to exist by then.
Interpreter& Running() {
    return sRunning != nullptr ? *sRunning : *GetCurrentInterpreter();
}
// Keeps the earlier interpreter so that scopes can nest: the destructor returns to the outer one
// instead of to null.
RunningScope::RunningScope(Interpreter* running) : mPrevious(sRunning) {
    sRunning = running;
}
RunningScope::~RunningScope() {
    sRunning = mPrevious;
}
} // namespace Detail

// ---- 2. Opcode tables ----------------------------------------------------------------------

namespace {

// One table per lookup stage. An entry with a null handler means the stage does not know the
// opcode, and the search moves on to the next one.
struct Tables {
    OpcodeTable extension;
    OpcodeTable displayProcessor;
    OpcodeTable legacy01;
    OpcodeTable legacy23;
    OpcodeTable defaultMicrocode;
    OpcodeTable objects;
};

// Fills the table for microcodes 0 and 1 (later is false) or 2 and 3 (later is true). They differ
// in the vertex and single-triangle handlers, and in 0xB5, which stays empty for the earlier pair
// and so counts as unknown there.
void Legacy(OpcodeTable& t, bool later) {
    using namespace Handlers;
    t[0x00] = {"G_SPNOOP", NoEffect};
    t[0x01] = {"G_MTX", MtxLegacy};
    t[0x03] = {"G_POPMEM", PopMemLegacy};
    t[0x04] = {"G_VTX", later ? VtxLegacy23 : VtxLegacy01};
    t[0x06] = {"G_DL", Dl};
    t[0xB1] = {"G_TRI2", Tri2};
    t[0xB2] = {"G_MODIFYVTX", ModifyVtx};
    // NoEffect entries still matter: with an empty slot the loop would take the opcode for an
    // unknown one and end the list.
    t[0xB4] = {"mQzkHALF_1", NoEffect};
    if (later) {
        t[0xB5] = {"G_QUAD", QuadLegacy23};
    }
    t[0xB6] = {"G_CLEARGEOMETRYMODE", ClearGeometryMode};
    t[0xB7] = {"G_SETGEOMETRYMODE", SetGeometryMode};
    t[0xB8] = {"G_ENDDL", EndDl};
    t[0xB9] = {"G_SETOTHERMODE_L", SetOtherModeLLegacy};
    t[0xBA] = {"G_SETOTHERMODE_H", SetOtherModeHLegacy};
    t[0xBB] = {"G_TEXTURE", TextureLegacy};
    t[0xBC] = {"G_MOVEWORD", MoveWordLegacy};
    t[0xBD] = {"G_POPMTX", PopMtxLegacy};
    t[0xBE] = {"G_CULLDL", NoEffect};
    t[0xBF] = {"G_TRI1", later ? Tri1Legacy23 : Tri1Legacy01};
    t[0xC0] = {"G_NOOP", Noop};
}

std::unique_ptr<Tables> BuildTables() {
    using namespace Handlers;
    // make_unique value-initialises the tables, so slots not filled below hold a null name and a
    // null handler, which the lookups depend on.
    auto tables = std::make_unique<Tables>();

    // This table is searched first, so an opcode added here hides the same number in the
    // display-processor table and in every microcode table.
    OpcodeTable& x = tables->extension;
    x[0x20] = {"G_SETTIMG_TESH_HASH", SetTextureImageHash};
    // Several opcodes may share one handler. It receives the slot that points at the command, so
    // it can still read which opcode it was called for.
    x[0x21] = {"G_SETFB", Framebuffer};
    x[0x22] = {"G_RESETFB", Framebuffer};
    x[0x23] = {"G_SETTIMG_FB", Framebuffer};
    x[0x24] = {"G_VTX_TESH_FILEPATH", VtxFilePath};
    x[0x25] = {"G_SETTIMG_TESH_FILEPATH", SetTextureImage};
    x[0x26] = {"G_TRI1_TESH", Tri1Tesh};
    x[0x27] = {"G_DL_TESH_FILEPATH", DlFilePath};
    x[0x28] = {"G_PUSHCD", PushCd};
    x[0x29] = {"G_MTX_TESH_FILEPATH", MtxFilePath};
    x[0x31] = {"G_DL_TESH_HASH", DlHash};
    x[0x32] = {"G_VTX_TESH_HASH", VtxHash};
    x[0x33] = {"G_MARKER", Marker};
    x[0x34] = {"G_INVALTEXCACHE", InvalTexCache};
    x[0x35] = {"G_BRANCH_Z_TESH", BranchZTesh};
    x[0x36] = {"G_MTX_TESH", MtxHash};
    x[0x37] = {"G_TEXRECT_WIDE", TexRectWide};
    x[0x38] = {"G_FILLWIDERECT", FillWideRect};
    x[0x39] = {"G_SETGRAYSCALE", SetGrayscale};
    x[0x3A] = {"G_EXTRAGEOMETRYMODE", ExtraGeometryMode};
    x[0x3B] = {"G_COPYFB", Framebuffer};
    x[0x3C] = {"G_IMAGERECT", ImageRect};
    x[0x3D] = {"G_DL_INDEX", DlIndex};
    x[0x3E] = {"G_READFB", ReadFramebuffer};
    x[0x3F] = {"G_REGBLENDEDTEX", RegBlendedTex};
    x[0x40] = {"G_SETINTENSITY", SetIntensity};
    x[0x42] = {"TESH_G_MOVEMEM_HASH", MoveMemHash};
    x[0x43] = {"G_PUSH_SHADER", PushShader};
    x[0x44] = {"G_POP_SHADER", PopShader};
    x[0x47] = {"G_LOADBLOCK_WIDE", LoadBlockWide};
    x[0x48] = {"G_VTX_WIDE", VtxWide};
    x[0x49] = {"G_TRI1_WIDE", Tri1Wide};

    OpcodeTable& d = tables->displayProcessor;
    // 0x45, 0x46 and 0x4A sit among the extension numbers but are reached, because the extension
    // table leaves those three slots empty.
    d[0x45] = {"G_SETTILESIZE_INTERP", SetTileSizeInterp};
    d[0x46] = {"G_SETTARGETINTERPINDEX", SetTargetInterpIndex};
    d[0x4A] = {"G_SETTILESIZE_LERP", SetTileSizeLerp};
    d[0xE4] = {"G_TEXRECT", TexRect};
    d[0xE5] = {"G_TEXRECTFLIP", TexRect};
    d[0xE6] = {"mQzkLOADSYNC", NoEffect};
    d[0xE7] = {"mQzkPIPESYNC", NoEffect};
    d[0xE8] = {"mQzkTILESYNC", NoEffect};
    d[0xE9] = {"mQzkFULLSYNC", NoEffect};
    d[0xEA] = {"G_SETKEYGB", SetKeyGB};
    d[0xEB] = {"G_SETKEYR", SetKeyR};
    d[0xEC] = {"G_SETCONVERT", SetConvert};
    d[0xED] = {"G_SETSCISSOR", SetScissor};
    d[0xEE] = {"G_SETPRIMDEPTH", SetPrimDepth};
    d[0xEF] = {"mQzkSETOTHERMODE", SetOtherMode};
    d[0xF0] = {"G_LOADTLUT", LoadTlut};
    d[0xF2] = {"G_SETTILESIZE", SetTileSize};
    d[0xF3] = {"G_LOADBLOCK", LoadBlock};
    d[0xF4] = {"G_LOADTILE", LoadTile};
    d[0xF5] = {"G_SETTILE", SetTile};
    d[0xF6] = {"G_FILLRECT", FillRect};
    d[0xF7] = {"G_SETFILLCOLOR", SetFillColor};
    d[0xF8] = {"G_SETFOGCOLOR", SetFogColor};
    d[0xF9] = {"G_SETBLENDCOLOR", SetBlendColor};
    d[0xFA] = {"G_SETPRIMCOLOR", SetPrimColor};
    d[0xFB] = {"G_SETENVCOLOR", SetEnvColor};
    d[0xFC] = {"G_SETCOMBINE", SetCombine};
    d[0xFD] = {"G_SETTIMG", SetTextureImage};
    d[0xFE] = {"G_SETZIMG", SetZImg};
    d[0xFF] = {"G_SETCIMG", SetCImg};

    OpcodeTable& m = tables->defaultMicrocode;
    m[0x00] = {"G_NOOP", Noop};
    m[0x01] = {"G_VTX", Vtx};
    m[0x02] = {"G_MODIFYVTX", ModifyVtx};
    m[0x03] = {"G_CULLDL", NoEffect};
    m[0x05] = {"G_TRI1", Tri1Wide};
    m[0x06] = {"G_TRI2", Tri2};
    // A quad arrives as two triangles, so it shares the handler of 0x06.
    m[0x07] = {"G_QUAD", Tri2};
    m[0xD7] = {"G_TEXTURE", Texture};
    m[0xD8] = {"G_POPMTX", PopMtx};
    m[0xD9] = {"G_GEOMETRYMODE", GeometryMode};
    m[0xDA] = {"G_MTX", Mtx};
    m[0xDB] = {"G_MOVEWORD", MoveWord};
    m[0xDC] = {"G_MOVEMEM", MoveMem};
    m[0xDE] = {"G_DL", Dl};
    m[0xDF] = {"G_ENDDL", EndDl};
    m[0xE0] = {"G_SPNOOP", Noop};
    m[0xE2] = {"G_SETOTHERMODE_L", SetOtherModeL};
    m[0xE3] = {"G_SETOTHERMODE_H", SetOtherModeH};

    Legacy(tables->legacy01, false);
    Legacy(tables->legacy23, true);

    // The same number can mean something else here: 0x01 is a rectangle, but a vertex load in the
    // default table. List calls and ends need their own entries, while display-processor commands
    // work under every microcode because their table is searched earlier.
    OpcodeTable& o = tables->objects;
    o[0x01] = {"G_OBJ_RECTANGLE", ObjRectangle};
    o[0x09] = {"G_BG_1CYC", Bg1Cyc};
    o[0x0A] = {"G_BG_COPY", BgCopy};
    o[0x0B] = {"G_OBJ_RENDERMODE", NoEffect};
    o[0xDA] = {"G_OBJ_RECTANGLE_R", NoEffect};
    o[0xDE] = {"G_DL", Dl};
    o[0xDF] = {"G_ENDDL", EndDl};
    return tables;
}

// Built on first use and never changed afterwards, so references to the tables stay valid for the
// rest of the process.
const Tables& GetTables() {
    static const std::unique_ptr<Tables> tables = BuildTables();
    return *tables;
}

} // namespace

const OpcodeTable& ExtensionOpcodeTable() {
    return GetTables().extension;
}
const OpcodeTable& DisplayProcessorOpcodeTable() {
    return GetTables().displayProcessor;
}

// Returns null for an index above 5. A 0xDD command can load such an index unchecked, so callers
// must test the result before indexing it.
const OpcodeEntry* MicrocodeOpcodeTable(std::uint32_t microcode) {
    const Tables& t = GetTables();
    switch (microcode) {
    case 0:
    case 1:
        return t.legacy01;
    case 2:
    case 3:
        return t.legacy23;
    case 4:
        return t.defaultMicrocode;
    case 5:
        return t.objects;
    default:
        return nullptr;
    }
}

// ---- 3. Address translation and opcode names -----------------------------------------------

std::uintptr_t ResolveSegmentedAddress(const Interpreter* interpreter, std::uint64_t value) {
    // A 32-bit address that was sign-extended to 64 bits is cut back first: 0xFFFFFFFF80123456
    // becomes 0x80123456. Otherwise the range tests below would take it for a host pointer.
    if ((value >> 32) == 0xFFFFFFFFu) {
        value &= 0xFFFFFFFFu;
    }
    // With a resolver installed, every non-zero 32-bit value is translated here. Zero stays zero,
    // and anything wider than 32 bits is left to the code below.
    if (sResolver != nullptr && value >= 1 && value <= 0xFFFFFFFFu) {
        // Up to 0x0FFFFFFF the top byte is a segment number from 0 to 15, so the index stays in
        // range. 0x06001230 gives the base of segment 6 plus 0x1230; if that segment has no base,
        // the resolver gets the whole value.
        if (value <= 0x0FFFFFFF) {
            const std::uint64_t base = interpreter->mSegments[value >> 24];
            if (base != 0) {
                return static_cast<std::uintptr_t>(base + (value & 0xFFFFFF));
            }
        }
        return reinterpret_cast<std::uintptr_t>(sResolver(static_cast<std::uint32_t>(value)));
    }
    // Without a resolver, bit 0 marks a segmented address. 0x06001231 means segment 6, offset
    // 0x1230: the mask 0xFFFFFE removes the mark together with the segment byte.
    if ((value & 1) != 0) {
        // Only segments 0-15 exist; any other odd value stays as it is.
        const std::uint64_t segment = (value >> 24) & 0xFF;
        if (value <= 0xFFFFFFFFu && segment < 16 && interpreter->mSegments[segment] != 0) {
            return static_cast<std::uintptr_t>(interpreter->mSegments[segment] + (value & 0xFFFFFE));
        }
    }
    return static_cast<std::uintptr_t>(value);
}

// Searches in the same order as the run loop, so the name belongs to the handler that would run.
// It depends on the loaded microcode: 0x01 is G_VTX for index 4 and G_MTX for index 0. The result
// is null, after a log entry, when no table names the opcode.
const char* GfxGetOpcodeName(std::uint32_t opcode) {
    opcode &= 0xFF;
    if (const char* name = ExtensionOpcodeTable()[opcode].name) {
        return name;
    }
    if (const char* name = DisplayProcessorOpcodeTable()[opcode].name) {
        return name;
    }
    if (const OpcodeEntry* table = MicrocodeOpcodeTable(sMicrocodeIndex)) {
        if (table[opcode].name != nullptr) {
            return table[opcode].name;
        }
        KIT_LOG_CRITICAL("Unhandled OP code: 0x{:X}, for loaded ucode: {}", opcode, sMicrocodeIndex);
    } else {
        KIT_LOG_CRITICAL("Unhandled OP code: 0x{:X}, invalid ucode: {}", opcode, sMicrocodeIndex);
    }
    return nullptr;
}

// ---- 4. Stack operations -------------------------------------------------------------------

bool PushDisplayList(DisplayCommand* target, const DisplayCommand* caller) {
    // The result follows the handlers' convention: false lets the loop step the caller past its
    // call, so that it resumes behind it; true says the position is already settled.
    DisplayListStack& stack = GetDisplayListStack();
    if (stack.levels.size() >= kMaxDisplayListDepth) {
        // A list that calls itself would grow the stack until memory runs out.
        if (!sDiagnostics.depthBoundSaid) {
            sDiagnostics.depthBoundSaid = true;
            KIT_LOG_ERROR("Display lists nested more than {} deep: the innermost list is ended there",
                          kMaxDisplayListDepth);
        }
        // At the limit the calling list itself is ended, not just the call refused. Its level is
        // gone, so the result must be true to keep the loop from advancing it.
        PopDisplayList();
        return true;
    }
    stack.levels.push_back(target);
    stack.listStarts.push_back(target);
    stack.callPath.push_back(caller);
    return false;
}

// Expects the top level to hold the branch target already. The target moves to a new level above a
// null one, which marks that there is nothing to return to. With [root, A] and A branching to B,
// the stack becomes [root, null, B], and the end of B goes straight back to root. Each branch
// therefore counts towards the depth limit too.
bool BranchDisplayList(const DisplayCommand* caller) {
    DisplayListStack& stack = GetDisplayListStack();
    if (stack.levels.size() >= kMaxDisplayListDepth) {
        if (!sDiagnostics.depthBoundSaid) {
            sDiagnostics.depthBoundSaid = true;
            KIT_LOG_ERROR("Display lists nested more than {} deep: the innermost list is ended there",
                          kMaxDisplayListDepth);
        }
        PopDisplayList();
        return true;
    }
    DisplayCommand* target = stack.levels.back();
    stack.levels.back() = nullptr;
    stack.listStarts.back() = nullptr;
    stack.levels.push_back(target);
    stack.listStarts.push_back(target);
    stack.callPath.push_back(caller);
    // True, because the target's first command has not run yet and must not be stepped over.
    return true;
}

void PopDisplayList() {
    DisplayListStack& stack = GetDisplayListStack();
    // Popping an empty vector or deque is undefined behaviour, so an extra end command has to stop
    // here.
    if (stack.levels.empty()) {
        return;
    }
    stack.levels.pop_back();
    stack.listStarts.pop_back();
    // The root list is pushed without a caller, so the call path can already be empty while a
    // level is still left.
    if (!stack.callPath.empty()) {
        stack.callPath.pop_back();
    }
    // Null levels belong to lists that branched away. They go together with the list they branched
    // to, so that the next real caller ends up on top.
    while (!stack.levels.empty() && stack.levels.back() == nullptr) {
        stack.levels.pop_back();
        stack.listStarts.pop_back();
        if (!stack.callPath.empty()) {
            stack.callPath.pop_back();
        }
    }
}

void RecordDlCall(const DisplayCommand* command, std::uint64_t rawW1, const DisplayCommand* target) {
    DisplayListStack& stack = GetDisplayListStack();
    // The ring keeps the latest 16 calls: with dlCount at 16, the new entry overwrites slot 0. The
    // count goes on across runs, so a dump can show calls from an earlier one.
    stack.dlRing[stack.dlCount & 15] = DlRingEntry{command, rawW1, target};
    ++stack.dlCount;
}

// ---- 5. Context dumps ----------------------------------------------------------------------

namespace Detail {

// Prints up to six commands before cmd and two after it. lineFormat must take an int and two
// unsigned longs, in that order, since it goes to fprintf as it is.
void DumpContext(const DisplayCommand* cmd, const char* lineFormat, bool lowWordOnly) {
    const DisplayListStack& stack = GetDisplayListStack();
    const DisplayCommand* start = stack.listStarts.empty() ? cmd : stack.listStarts.back();
    // The recorded start is unusable when it is null or lies behind cmd. Starting at cmd then
    // keeps the dump from reading memory in front of the list.
    if (start == nullptr || start > cmd) {
        start = cmd;
    }
    for (int k = -6; k <= 2; ++k) {
        // With cmd two commands into its list, k = -6 to -3 are skipped and the dump begins at -2.
        if (k < 0 && cmd + k < start) {
            continue;
        }
        const DisplayCommand& c = cmd[k];
        const std::uint64_t w0 = lowWordOnly ? (c.w0 & 0xFFFFFFFFu) : c.w0;
        std::fprintf(stderr, lineFormat, k, static_cast<unsigned long>(w0), static_cast<unsigned long>(c.w1));
        // Nothing is read past the end of the list.
        const std::uint8_t op = OpcodeOf(c);
        if (k >= 0 && (op == 0xDF || op == 0xB8)) {
            break;
        }
    }
}

} // namespace Detail

// ---- 6. gfx_step ---------------------------------------------------------------------------

namespace {

void DumpUnknownOpcode(const DisplayCommand* cmd) {
    std::fprintf(stderr, "[badop] cmd=%p, context:\n", static_cast<const void*>(cmd));
    Detail::DumpContext(cmd, "  %+d: %016lx %016lx\n", false);
    const DisplayListStack& stack = GetDisplayListStack();
    const std::uint64_t used = stack.dlCount < 16 ? stack.dlCount : 16;
    // Goes from the oldest kept call to the newest. With dlCount = 20, i runs from 4 to 19 and
    // reads slots 4 to 15, then 0 to 3.
    for (std::uint64_t i = stack.dlCount - used; i < stack.dlCount; ++i) {
        const DlRingEntry& e = stack.dlRing[i & 15];
        std::fprintf(stderr, "  dl %p: w1=0x%lx -> %p\n", static_cast<const void*>(e.command),
                     static_cast<unsigned long>(e.rawW1), static_cast<const void*>(e.target));
    }
}

// For these opcodes the loop checks that w1 lies in a plausible pointer range before it calls the
// handler.
bool IsStringCommand(std::uint8_t op) {
    return op == 0x24 || op == 0x25 || op == 0x27 || op == 0x28 || op == 0x29;
}

// Framebuffer 0 is the window's own target, used when the picture is not drawn into a framebuffer
// first.
int MainTarget(const Interpreter& interpreter) {
    return interpreter.mRendersToFramebuffer ? interpreter.mGameFramebuffer : 0;
}

void StartRun(Interpreter& in, DisplayCommand* root, const MatrixOverrideMap* matrixOverrides, bool timing) {
    GfxRenderingAPI& api = *in.mRenderingApi;
    RenderTimingTotals& totals = GetRenderTimingTotals();
    if (timing) {
        const std::int64_t now = MonotonicNanoseconds();
        in.mRunStart = now;
        // On the first timed run there is no earlier start, so the current time stands in and the
        // gap reads 0 instead of the whole clock value.
        in.mLastRunStart = in.mLastRunStart == 0 ? now : in.mLastRunStart;
        totals.triangles = 0;
        totals.upload = {};
        totals.draw = {};
        totals.shader = {};
    }
    in.ResetTargetRunMarks();
    in.ResetRectangleRunMarks();
    SetWidePatternUsed(false);
    GetCommandMarks() = CommandMarks{};
    // Wide means more than 1% wider than 4:3, which leaves room for rounding. At a height of 720
    // the limit is 969.6, so 960 is not wide and 1280 is. A zero height counts as not wide.
    const bool wide = in.mPictureHeight != 0 && static_cast<double>(in.mPictureWidth) * 3 >
                                                    static_cast<double>(in.mPictureHeight) * 4 * 1.01;
    in.mNarrowMargin = wide ? in.CheckRepaint(root) : false;

    // Must come before the next line, which overwrites the flag: this call needs to know about the
    // previous run, not this one.
    in.HandOnElementPositions(in.mPreviousRunWasReal);
    in.mPreviousRunWasReal = in.mInterpolationFactor >= 0.999f;

    if (sRunLoopTile1Log.IsSet()) {
        std::fputs("[tile1] -- run begin\n", stderr);
    }
    in.ResetGeometryState();
    in.mDepthRequests.clear();
    in.mDepthResults.clear();
    in.mMatrixOverrides = matrixOverrides;

    api.UpdateFramebufferParameters(0, in.mWindowWidth, in.mWindowHeight, 1, false, true, true,
                                    !in.mRendersToFramebuffer);
    // Only the first run since the count was zero starts a backend frame; further runs draw into
    // the same one.
    if (in.mFramesStarted == 0) {
        api.StartFrame();
        ++in.mFramesStarted;
    }
    in.StepWarmup();
    // A picture 480 high with a native height of 240 gives 2. The test avoids a division by zero
    // and falls back to no scaling.
    const float noiseScale =
        in.mNativeHeight != 0 ? static_cast<float>(in.mPictureHeight) / in.mNativeHeight : 1.0f;
    api.StartDrawToFramebuffer(MainTarget(in), noiseScale);
    // The first argument is false only when the picture has its own framebuffer and
    // PORT_CLEAR_EACH_FRAME is not set.
    api.ClearFramebuffer(!in.mRendersToFramebuffer || sClearEachFrame.IsSet(), true);
    in.mDisplay->viewportOrScissorChanged = true;
    if (timing) {
        in.mListStart = MonotonicNanoseconds();
    }

    DisplayListStack& stack = GetDisplayListStack();
    // A run stopped by a debugger break or an exception leaves its levels behind, so the stack is
    // emptied before the root goes on. levels and listStarts are always pushed and popped as a
    // pair.
    stack.levels.clear();
    stack.listStarts.clear();
    stack.levels.push_back(root);
    stack.listStarts.push_back(root);
    stack.callPath.clear();
    stack.openDisps.clear();
}

// Prints once every 20 runs. The early return leaves the counts alone, so each printed line adds
// up 20 runs before the counters go back to zero.
void PrintOpCounts() {
    ++sDiagnostics.opRuns;
    if (sDiagnostics.opRuns % 20 != 0) {
        return;
    }
    std::fprintf(stderr, "[ops] frame %d:", sDiagnostics.opRuns);
    for (int op = 0; op < 256; ++op) {
        if (sDiagnostics.opCounts[op] != 0) {
            std::fprintf(stderr, " %02x=%d", op, static_cast<int>(sDiagnostics.opCounts[op]));
        }
        sDiagnostics.opCounts[op] = 0;
    }
    std::fputc('\n', stderr);
}

double Ms(std::int64_t from, std::int64_t to) {
    return static_cast<double>(to - from) / 1000000.0;
}

void EndRun(Interpreter& in, bool opLog, bool timing) {
    if (opLog) {
        PrintOpCounts();
    }
    // Buffered triangles have to be submitted before the targets are read back, or the copy would
    // lack the last ones.
    in.SubmitVertexBuffer();
    SetSkipDrawing(false);
    in.ReadBackTargets();
    const RenderTimingTotals& t = GetRenderTimingTotals();
    if (sTraceRenderTiming.IsSet()) {
        const std::int64_t now = MonotonicNanoseconds();
        std::fprintf(stderr,
                     "[render] frame %llu setup=%.2f list=%.2f upload=%.2f/%u draw=%.2f/%u shader=%.2f/%u\n",
                     static_cast<unsigned long long>(GetRetraceCount()), Ms(in.mRunStart, in.mListStart),
                     Ms(in.mListStart, now), t.upload.milliseconds, t.upload.count, t.draw.milliseconds,
                     t.draw.count, t.shader.milliseconds, t.shader.count);
    }
    in.mPictureTexture = 0;
    // -1 means none, since 0 is a valid framebuffer here. A run inside a command runner skips
    // FinishGamePicture and leaves these values cleared.
    in.mPictureFramebuffer = -1;
    in.mResourceDirectories.clear();
    if (!in.mInsideCommandRunner) {
        in.FinishGamePicture();
    }
    if (timing && sTraceRenderSpikes.IsSet()) {
        const double threshold = SpikeThresholdMs();
        // The gap is measured from start to start, so it also covers time spent outside the
        // renderer. With a threshold of 50, a run that starts 17 ms after the last one but takes
        // 60 ms is reported for its render time.
        const double gap = Ms(in.mLastRunStart, in.mRunStart);
        const double render = Ms(in.mRunStart, MonotonicNanoseconds());
        if (gap > threshold || render > threshold) {
            std::fprintf(
                stderr,
                "[render-spike] frame %llu gap=%.2f render=%.2f upload=%.2f/%u draw=%.2f/%u shader=%.2f/%u "
                "triangles=%zu\n",
                static_cast<unsigned long long>(GetRetraceCount()), gap, render, t.upload.milliseconds,
                t.upload.count, t.draw.milliseconds, t.draw.count, t.shader.milliseconds, t.shader.count,
                static_cast<std::size_t>(t.triangles));
        }
    }
    // Has to follow the spike check, which still needs the earlier start to work out the gap.
    if (timing) {
        in.mLastRunStart = in.mRunStart;
    }
}

} // namespace

double RenderSpikeThresholdForTests() {
    return SpikeThresholdMs();
}

void gfx_step(Interpreter* interpreter, DisplayCommand* root, const MatrixOverrideMap* matrixOverrides) {
    Interpreter& in = *interpreter;
    // The handlers' interpreter, also put back when a backend call throws out of the run.
    const Detail::RunningScope runningScope(interpreter);
    // Both switches are read once, so the start, the loop and the end of a run agree even if a
    // setting changes meanwhile.
    const bool timing = RenderTimingEnabled();
    const bool opLog = sOpLog.IsSet();
    StartRun(in, root, matrixOverrides, timing);

    // The debugger may be absent outside the render window (tools, tests): no debugging then.
    const std::shared_ptr<GfxDebugger> debugger = in.mGfxDebugger;
    // A requested break begins on the frame's root list, so "Debug" stops the very next frame.
    if (debugger && debugger->IsBreakRequested()) {
        debugger->BeginBreak(root);
    }
    DisplayListStack& stack = GetDisplayListStack();
    // These two tables are fixed for the whole run. The microcode table is looked up for each
    // command instead, because 0xDD can switch it.
    const OpcodeTable& extension = ExtensionOpcodeTable();
    const OpcodeTable& displayProcessor = DisplayProcessorOpcodeTable();

    // A list that calls itself twice never ends, and no frame comes near this many commands (the
    // game's largest list buffer holds under 50,000, with the lists it calls): the run stops there,
    // so a damaged list costs a few frames' time instead of hanging the game.
    constexpr std::uint64_t kMaxCommandsPerRun = std::uint64_t{1} << 17;
    std::uint64_t commandsRun = 0;
    while (!stack.levels.empty()) {
        // Counts passes of the loop, including skipped commands and dropped levels, so a cycle
        // made of those ends as well. 131072 passes are allowed and the next one stops the run.
        if (++commandsRun > kMaxCommandsPerRun) {
            if (sDiagnostics.endlessRuns++ == 0) {
                std::fprintf(stderr,
                             "[dl] a display list ran past %llu commands; the rest of the frame is dropped\n",
                             static_cast<unsigned long long>(kMaxCommandsPerRun));
            }
            stack.levels.clear();
            stack.listStarts.clear();
            break;
        }
        // The slot is used again after the handler has run, and a handler may push a level. The
        // container must therefore keep references to its elements valid across push_back.
        DisplayCommand** slot = &stack.levels.back();
        DisplayCommand* cmd = *slot;
        // A null level has no command to run, so the list below it continues.
        if (cmd == nullptr) {
            stack.levels.pop_back();
            stack.listStarts.pop_back();
            continue;
        }
        // Host pointers are expected above 4 GiB, so a smaller value is taken for an address that
        // was never translated. Only this list is dropped, without reading the command, and the
        // one below goes on. At most five are reported.
        if (reinterpret_cast<std::uintptr_t>(cmd) <= 0xFFFFFFFFu) {
            if (sDiagnostics.badCommands < 5) {
                ++sDiagnostics.badCommands;
                const DisplayCommand* last = sDiagnostics.lastAccepted;
                std::fprintf(stderr, "[badcmd] cmd=%p depth=%zu prev op=%08x\n", static_cast<void*>(cmd),
                             stack.levels.size(),
                             last != nullptr ? static_cast<unsigned>(last->w0 >> 32) : 0u);
                if (last != nullptr) {
                    std::fprintf(stderr, "[badcmd] last cmd %p w0=%lx w1=%lx\n",
                                 static_cast<const void*>(last), static_cast<unsigned long>(last->w0),
                                 static_cast<unsigned long>(last->w1));
                }
            }
            stack.levels.pop_back();
            stack.listStarts.pop_back();
            continue;
        }
        sDiagnostics.lastAccepted = cmd;
        if (debugger && debugger->IsBreakActive()) {
            // The path compared is the chain of calls plus the current command. The command is
            // added only for the test and removed again when it does not match.
            stack.callPath.push_back(cmd);
            if (debugger->MatchesBreakPath(stack.callPath)) {
                // The break may fall while another framebuffer is the target. Going back to the
                // main one lets EndRun finish the picture drawn so far.
                if (in.mDrawingToFramebuffer) {
                    in.mDrawingToFramebuffer = 0;
                    in.mRenderingApi->StartDrawToFramebuffer(MainTarget(in), 1.0f);
                }
                break;
            }
            stack.callPath.pop_back();
        }
        const std::uint8_t op = OpcodeOf(*cmd);
        if (opLog) {
            ++sDiagnostics.opCounts[op];
        }
        // Handled before any table lookup, so a list can load a valid microcode even while the
        // current index has no table. The low 24 bits of w0 are the new index: 5 there selects the
        // object table.
        if (op == 0xDD) {
            sMicrocodeIndex = static_cast<std::uint32_t>(cmd->w0 & 0xFFFFFF);
            if (sMicrocodeIndex <= 4) {
                in.mGeometry->fogMultiplier = 0;
                in.mGeometry->fogOffset = 0;
            }
            ++*slot;
            continue;
        }
        // The order is extension, display processor, then microcode. The first table with a
        // handler wins.
        CommandHandler handler = extension[op].handler;
        if (handler != nullptr) {
            // A string command whose w1 is below 0x10000 or needs more than 48 bits is skipped, so
            // its handler never follows such a value. The list itself goes on.
            if (IsStringCommand(op) && !(cmd->w1 >= 0x10000 && cmd->w1 <= 0xFFFFFFFFFFFFull)) {
                ++*slot;
                continue;
            }
        } else if ((handler = displayProcessor[op].handler) == nullptr) {
            const OpcodeEntry* table = MicrocodeOpcodeTable(sMicrocodeIndex);
            if (table == nullptr) {
                // Skipped until a valid microcode is loaded again, except the end of every
                // microcode's lists: skipping it too would run on past the list's last command.
                if (op == 0xDF || op == 0xB8) {
                    PopDisplayList();
                    continue;
                }
                KIT_LOG_CRITICAL("Unhandled OP code: 0x{:X}, invalid ucode: {}", op, sMicrocodeIndex);
                ++*slot;
                continue;
            }
            handler = table[op].handler;
            // Unlike under an invalid index, an unknown opcode here ends the list: the data is
            // probably not commands, and reading on would run whatever follows.
            if (handler == nullptr) {
                KIT_LOG_CRITICAL("Unhandled OP code: 0x{:X}, for loaded ucode: {}", op, sMicrocodeIndex);
                if (sDiagnostics.badOpcodeDumps < 2) {
                    ++sDiagnostics.badOpcodeDumps;
                    DumpUnknownOpcode(cmd);
                }
                PopDisplayList();
                continue;
            }
        }
        // True means the handler has already set the position, by a pop or a branch for example.
        // Advancing as well would skip a command or write to a level that is gone.
        if (!handler(slot)) {
            ++*slot;
        }
    }

    // Reached after a normal end, the command limit and a debugger break alike, so buffered
    // drawing is submitted in each case. An exception bypasses it, and only the interpreter
    // pointer is put back then.
    EndRun(in, opLog, timing);
}

} // namespace Orro
