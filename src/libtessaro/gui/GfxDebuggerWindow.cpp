/*
 * Draws a debugger panel that, while the game is held at a break, shows the render state and the
 * recorded display list as a tree. DrawElement offers either a break request or the break view,
 * whose tree is walked by DrawCommandList. That method asks DescribeCommand for a command's label,
 * sub-list and length, then has DrawCommandNode draw it and recurse into an opened sub-list. One
 * CallPath runs through the recursion and identifies a command by the calls that lead to it, which
 * is also how break points are set and matched.
 */
#include "libtessaro/gui/GfxDebuggerWindow.h"

#include "kit/resource/ResourceManager.h"
#include "libtessaro/bridge/resourcebridge.h"
#include "orro/interpreter/DisplayProcessorState.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RunLoop.h"
#include "orro/interpreter/TextureMemory.h"
#include "orro/Orro3dGui.h"
#include "orro/Orro3dWindow.h"

#include <imgui.h>
#include <SDL3/SDL_clipboard.h>
#include <spdlog/fmt/fmt.h>

#include <cstdint>
#include <cstring>

// Index
//   1. Decoding helpers
//   2. Construction
//   3. DescribeCommand: label, sub-list and slots of one command
//   4. DrawElement, DrawBreakState
//   5. The tree: DrawCommandList, DrawCommandNode
//   6. DrawTextureEntry

namespace KVT {

using Orro::DisplayCommand;

// ---- 1. Decoding helpers ------------------------------------------------------------------------
namespace {

// Length of the marker that starts a resource path in a display-list text.
constexpr std::size_t kResourcePathMarkerLength = 8;

// Takes count bits starting at bit first, counted from the lowest. Bits(0x00070012, 16, 8) gives
// 7. The count must stay below 64 for the shift to be defined, and a field wider than 32 bits
// would lose its top in the cast.
std::uint32_t Bits(std::uint64_t word, unsigned first, unsigned count) {
    return static_cast<std::uint32_t>((word >> first) & ((std::uint64_t{1} << count) - 1));
}

std::int32_t SignExtend24(std::uint64_t word) {
    const std::uint32_t v = Bits(word, 0, 24);
    // Moves bit 23 into the sign position and shifts back arithmetically, so 0xFFFFFC becomes -4
    // while 0x000140 stays 320. Bits above the low 24 are ignored, which lets callers pass words
    // that carry other fields there.
    return static_cast<std::int32_t>(v << 8) >> 8;
}

// A resolution the tree may open: console-range values are no host list, as the interpreter rules.
const DisplayCommand* HostList(std::uintptr_t address) {
    // 0xFFFFFFFF still gives null; 0x100000000 is the first value accepted. Null makes the command
    // a leaf in the tree.
    return address > 0xFFFFFFFFu ? reinterpret_cast<const DisplayCommand*>(address) : nullptr;
}

std::string Pointer(std::uintptr_t value) {
    return fmt::format("0x{:x}", value);
}

// A word that may point to a text: only host addresses are read, as the interpreter does, since a
// bad word would crash the program when the tree opens.
bool IsTextAddress(std::uint64_t w1) {
    return Orro::IsReadableHostAddress(static_cast<std::uintptr_t>(w1));
}

// A bare cast without a check: callers first test the word with IsTextAddress or
// IsResourcePathAddress.
const char* TextAt(std::uint64_t w1) {
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(w1));
}

// The text at w1, or w1 in hexadecimal when it cannot be a host address.
std::string TextOrHex(std::uint64_t w1) {
    if (IsTextAddress(w1)) {
        return TextAt(w1);
    }
    return fmt::format("0x{:x}", w1);
}

// Reads the slot after the command, so it may be used only for commands at least two slots long.
// The first word forms the upper half: 0x12345678 and 0x9ABCDEF0 give 0x123456789ABCDEF0.
std::uint64_t HashOf(const DisplayCommand* cmd) {
    return (cmd[1].w0 << 32) + cmd[1].w1;
}

std::string PathOfHash(std::uint64_t hash) {
    const char* path = ResourceGetNameByCrc(hash);
    // An unknown hash yields a null name, which must not reach the std::string constructor.
    return path != nullptr ? path : "UNKNOWN";
}

std::string OpcodeLabel(std::uint8_t opcode) {
    if (const char* name = Orro::GfxGetOpcodeName(opcode)) {
        return fmt::format("{}", name);
    }
    // An opcode without a name is widened with its sign, so 0xD0 would print as 0xFFFFFFD0 and
    // 0x4F as 0x4F.
    return fmt::format("UNK: 0x{:X}", static_cast<std::uint32_t>(
                                          static_cast<std::int32_t>(static_cast<std::int8_t>(opcode))));
}

// The interpreter's texture image and the two loaded units, as the texture lines show them.
std::uint32_t TextureType(std::uint8_t format, std::uint8_t size) {
    struct Entry {
        std::uint8_t format, size;
        std::uint32_t type;
    };
    // The third number is one more than the index into the name list of TextureTypeName, so the
    // two tables must change together. Format 2 with size 1 gives type 4, which is shown as CI8.
    // Pairs not listed give 0, shown as UNKNOWN.
    static constexpr Entry kTypes[] = {{0, 3, 1}, {0, 2, 2}, {2, 0, 3}, {2, 1, 4}, {4, 0, 5},
                                       {4, 1, 6}, {3, 0, 7}, {3, 1, 8}, {3, 2, 9}};
    for (const Entry& e : kTypes) {
        if (e.format == format && e.size == size) {
            return e.type;
        }
    }
    return 0;
}

GfxDebuggerWindow::TextureRecord LoadedTexture(const Orro::DisplayProcessorState& display, int unit) {
    // There are eight tile descriptors and the mask wraps around: with firstTile 7, unit 1 uses
    // descriptor 0.
    const Orro::TileDescriptor& tile = display.tiles[(display.firstTile + unit) & 7];
    GfxDebuggerWindow::TextureRecord record;
    // Tile bounds are in quarter texels and include the last one, hence the division and the added
    // 1: uls 0 and lrs 124 give 124 / 4 + 1 = 32.
    record.width = static_cast<std::uint16_t>((tile.lrs - tile.uls) / 4.0f + 1.0f);
    record.height = static_cast<std::uint16_t>((tile.lrt - tile.ult) / 4.0f + 1.0f);
    // The tile's slot, not the unit number, decides which of the two texture memory entries is
    // shown.
    record.texture = display.tmem[tile.slot & 1].info.resource;
    record.type = TextureType(tile.format, tile.size);
    return record;
}

GfxDebuggerWindow::TextureRecord TextureToLoad(const Orro::DisplayProcessorState& display) {
    GfxDebuggerWindow::TextureRecord record;
    // The width comes from the texture image itself, as no tile bounds are consulted for an image
    // that is yet to be loaded.
    record.width = static_cast<std::uint16_t>(display.textureImage.width);
    record.texture = display.textureImage.info.resource;
    record.type = TextureType(display.textureImage.format, display.textureImage.size);
    return record;
}

// Scales channels from 0..255 to the 0..1 that ImGui expects. The colour's own alpha is dropped in
// favour of 1, so a transparent colour still shows.
ImVec4 Swatch(const Orro::ColourRGBA& colour) {
    return ImVec4(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
}

} // namespace

// ---- 2. Construction ----------------------------------------------------------------------------
GfxDebuggerWindow::GfxDebuggerWindow(const std::string& visibilityConsoleVariable, const std::string& name,
                                     const std::shared_ptr<Orro::Orro3dWindow>& renderWindow,
                                     std::shared_ptr<Orro::GfxDebugger> debugger,
                                     std::shared_ptr<Kit::ResourceManager> resourceManager)
    : GfxDebuggerWindow(visibilityConsoleVariable, name, ImVec2(-1.0f, -1.0f), renderWindow,
                        std::move(debugger), std::move(resourceManager)) {}

GfxDebuggerWindow::GfxDebuggerWindow(const std::string& visibilityConsoleVariable, const std::string& name,
                                     ImVec2 originalSize,
                                     const std::shared_ptr<Orro::Orro3dWindow>& renderWindow,
                                     std::shared_ptr<Orro::GfxDebugger> debugger,
                                     std::shared_ptr<Kit::ResourceManager> resourceManager)
    : Kit::GuiWindow(visibilityConsoleVariable, name, originalSize), mDebugger(std::move(debugger)),
      mResourceManager(std::move(resourceManager)) {
    // Without a render window both members stay empty: addresses then resolve to 0 and no previews
    // are drawn. The debugger has no such check and must not be null, since DrawElement uses it at
    // once.
    if (renderWindow) {
        mInterpreter = renderWindow->GetInterpreterWeak();
        // Gives null when the GUI is of another kind; DrawTextureEntry then prints its text line
        // and skips the picture.
        mGui = std::dynamic_pointer_cast<Orro::Orro3dGui>(renderWindow->GetGui());
    }
}

GfxDebuggerWindow::~GfxDebuggerWindow() = default;

// Types count from 1, so type 1 reads entry 0. The range test also catches the 0 that TextureType
// returns for an unlisted pair.
const char* GfxDebuggerWindow::TextureTypeName(std::uint32_t type) {
    static constexpr const char* kNames[] = {"RGBA32", "RGBA16", "CI4", "CI8", "I4",
                                             "I8",     "IA4",    "IA8", "IA16"};
    return type >= 1 && type <= 9 ? kNames[type - 1] : "UNKNOWN";
}

// The 0 returned without an interpreter is turned into null by HostList, so the command is still
// listed but cannot be opened.
std::uintptr_t GfxDebuggerWindow::Resolve(std::uint64_t value) const {
    const std::shared_ptr<Orro::Interpreter> interpreter = mInterpreter.lock();
    // Without the interpreter there is no segment table to resolve through.
    return interpreter ? Orro::ResolveSegmentedAddress(interpreter.get(), value) : 0;
}

// ---- 3. DescribeCommand -------------------------------------------------------------------------
GfxDebuggerWindow::CommandInfo GfxDebuggerWindow::DescribeCommand(const DisplayCommand* cmd) const {
    // Decodes without changing the list or the interpreter. Cases that set nothing but a label
    // rely on the initial values of CommandInfo for the sub-list, the end mark and the slot count.
    // A case for a longer command has to set slots, or the walk would decode its extra words as
    // commands.
    const std::uint64_t w0 = cmd->w0;
    const std::uint64_t w1 = cmd->w1;
    const std::uint8_t opcode = Orro::OpcodeOf(*cmd);
    // A branch does not come back to the list it leaves, so the cases that honour this bit use it
    // to end the current list.
    const bool branchBit = (w0 & 0x10000) != 0;
    CommandInfo info;
    switch (opcode) {
    case 0x00: {
        const std::uint32_t kind = Bits(w0, 16, 8);
        if (kind == 7 || kind == 8) {
            info.label = fmt::format(
                fmt::runtime(kind == 7 ? "gDPNoOpOpenDisp(): {}:{}" : "gDPNoOpCloseDisp(): {}:{}"),
                TextOrHex(w1), Bits(w0, 0, 16));
        } else {
            info.label = OpcodeLabel(opcode);
        }
        break;
    }
    case 0x20:
        info.label = fmt::format("G_SETTIMG_TESH_HASH: {}", PathOfHash(HashOf(cmd)));
        // The second slot holds the hash that HashOf has just read.
        info.slots = 2;
        break;
    case 0x21:
        info.label = fmt::format("G_SETFB: src FB {}", static_cast<std::int32_t>(Bits(w1, 0, 32)));
        break;
    case 0x22:
        info.label = "G_RESETFB";
        break;
    case 0x23:
        info.label = fmt::format("G_SETTIMG_FB: src FB {}", static_cast<std::int32_t>(Bits(w1, 0, 32)));
        break;
    case 0x24:
        info.label = fmt::format("G_VTX_TESH_FILEPATH: {}", TextOrHex(w1));
        // The second slot is skipped here without being shown.
        info.slots = 2;
        break;
    case 0x25:
        info.label = fmt::format("G_SETTIMG_TESH_FILEPATH: {}", TextOrHex(w1));
        break;
    case 0x26:
        info.label = fmt::format("G_TRI1_TESH: v00 {}, v01 {}, v02 {}", Bits(w0, 0, 16), Bits(w1, 16, 16),
                                 Bits(w1, 0, 16));
        break;
    case 0x27: {
        // The path is looked up only if w1 passes the address check; otherwise data is null, as it
        // is for a resource that is not found.
        const void* data = IsTextAddress(w1) ? ResourceGetDataByName(TextAt(w1)) : nullptr;
        info.subList = static_cast<const DisplayCommand*>(data);
        // An unresolved path ends the walk as a branch does.
        info.endsList = branchBit || data == nullptr;
        info.label =
            fmt::format(fmt::runtime(info.endsList ? "G_DL_TESH_HASH (branch): {}" : "G_DL_TESH_HASH: {}"),
                        TextOrHex(w1));
        break;
    }
    case 0x28:
        info.label = fmt::format("G_PUSHCD: filename {}", TextOrHex(w1));
        break;
    case 0x29:
        info.label = fmt::format("G_MTX_TESH_FILEPATH: {}", TextOrHex(w1));
        break;
    case 0x31:
        // Its branch form ends the list like every other branch.
        info.endsList = branchBit;
        info.label =
            fmt::format(fmt::runtime(branchBit ? "G_DL_TESH_HASH (branch): {}" : "G_DL_TESH_HASH: {}"),
                        PathOfHash(HashOf(cmd)));
        // The lookup may give null, which makes the command a leaf. Unlike the case for a path,
        // this does not end the list: only the branch bit does.
        info.subList = static_cast<const DisplayCommand*>(ResourceGetDataByCrc(HashOf(cmd)));
        info.slots = 2;
        break;
    case 0x32:
        info.label = fmt::format("G_VTX_TESH_HASH: {}", PathOfHash(HashOf(cmd)));
        info.slots = 2;
        break;
    case 0x33:
        info.label = fmt::format("G_MARKER: {}", PathOfHash(HashOf(cmd)));
        info.slots = 2;
        break;
    case 0x34:
        // Zero has to be tested first, as it means the whole cache; the other values are shown as
        // a path or a plain address.
        if (w1 == 0) {
            info.label = "G_INVALTEXCACHE: clear all entries";
        } else if (Orro::IsResourcePathAddress(w1)) {
            info.label = fmt::format("G_INVALTEXCACHE: {}", TextAt(w1));
        } else {
            info.label = fmt::format("G_INVALTEXCACHE: 0x{:x}", w1);
        }
        break;
    case 0x35:
        info.label = fmt::format("G_BRANCH_Z_TESH: zval {}, vIdx {}, DL {}", Bits(w1, 0, 32), Bits(w0, 0, 8),
                                 PathOfHash(HashOf(cmd)));
        // The jump depends on a depth value, so the list is not ended: the target can be opened
        // and the commands after it are listed too.
        info.subList = static_cast<const DisplayCommand*>(ResourceGetDataByCrc(HashOf(cmd)));
        info.slots = 2;
        break;
    case 0x36:
        info.label = fmt::format("G_MTX_TESH: {}", PathOfHash(HashOf(cmd)));
        info.slots = 2;
        break;
    case 0x37:
        // The lower right corner is in the first slot, the upper left in the second, and the
        // texture coordinates and steps in the third. The tile shares a word with lry: w1 =
        // 0x02000140 gives tile 2 and lry 320.
        info.label = fmt::format(
            "G_TEXRECT_WIDE: ulx {}, uly {}, lrx {}, lry {}, tile {}, s {}, t {}, dsdx {}, dtdy {}",
            SignExtend24(cmd[1].w0), SignExtend24(cmd[1].w1), SignExtend24(w0), SignExtend24(w1),
            Bits(w1, 24, 3), Bits(cmd[2].w0, 16, 16), Bits(cmd[2].w0, 0, 16), Bits(cmd[2].w1, 16, 16),
            Bits(cmd[2].w1, 0, 16));
        info.slots = 3;
        break;
    case 0x38:
        info.label = fmt::format("G_FILLWIDERECT: ulx {}, uly {}, lrx {}, lry {}", SignExtend24(cmd[1].w0),
                                 SignExtend24(cmd[1].w1), SignExtend24(w0), SignExtend24(w1));
        info.slots = 2;
        break;
    case 0x39:
        info.label = fmt::format("G_SETGRAYSCALE: Enable {}", Bits(w1, 0, 32));
        break;
    case 0x3A:
        // The clear mask is stored inverted in 24 bits. The expression equals a 32-bit complement
        // of that field, so 0xFFFFFE prints as 0xFF000001, in decimal 4278190081.
        info.label = fmt::format("G_EXTRAGEOMETRYMODE: Set {}, Clear {}", Bits(w1, 0, 32),
                                 (~Bits(w0, 0, 24) & 0xFFFFFFu) | 0xFF000000u);
        break;
    case 0x3B:
        // Two 11-bit numbers and a flag are packed from bit 0 upwards: 0x1001 means source 1 and
        // destination 2.
        info.label = fmt::format("G_COPYFB: src FB {}, dest FB {}, new frames only {}", Bits(w0, 0, 11),
                                 Bits(w0, 11, 11), Bits(w0, 22, 1));
        break;
    case 0x3C:
        info.label = "G_IMAGERECT";
        info.slots = 3;
        break;
    case 0x3D: {
        const std::uint32_t low = Bits(w1, 0, 32);
        std::uint64_t address =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(low)));
        // Rebuilds a segmented address from an index: the upper byte is kept, the index times 16
        // becomes the offset, and bit 0 is set. For low = 0x08000010 the parts are 0x08000000,
        // 0x100 and 1, giving 0x08000101, which Resolve then looks up.
        address = (address & ~std::uint64_t{0xFFFFFF}) | ((std::uint64_t{low} * 16) & 0x0FFFFFF0u) | 1;
        const std::uintptr_t target = Resolve(address);
        info.endsList = branchBit;
        info.label = fmt::format(
            fmt::runtime(branchBit ? "G_DL_INDEX (branch): 0x{:x} -> {}" : "G_DL_INDEX: 0x{:x} -> {}"),
            address, Pointer(target));
        // The label shows the resolved address even when HostList refuses to open it.
        info.subList = HostList(target);
        break;
    }
    case 0x3E:
        info.label =
            fmt::format("G_READFB: src FB {}, byteswap {}, ulx {}, uly {}, width {}, height {}",
                        Bits(w0, 0, 8), Bits(w0, 8, 1) != 0 ? "true" : "false", Bits(cmd[1].w0, 0, 16),
                        Bits(cmd[1].w0, 16, 16), Bits(cmd[1].w1, 0, 16), Bits(cmd[1].w1, 16, 16));
        info.slots = 2;
        break;
    case 0x3F: {
        std::string source;
        if (Orro::IsResourcePathAddress(w1)) {
            // Skips the marker to show the bare path. This depends on the check above, which makes
            // sure that the text starts with one.
            source = TextAt(w1) + kResourcePathMarkerLength;
        } else {
            source = Pointer(static_cast<std::uintptr_t>(w1));
        }
        info.label = fmt::format("G_REGBLENDEDTEX: src {}, mask {}, blended {}", source,
                                 Pointer(static_cast<std::uintptr_t>(cmd[1].w0)),
                                 Pointer(static_cast<std::uintptr_t>(cmd[1].w1)));
        info.slots = 2;
        break;
    }
    case 0x40:
        info.label = fmt::format("G_SETINTENSITY: red {}, green {}, blue {}, alpha {}", Bits(w1, 24, 8),
                                 Bits(w1, 16, 8), Bits(w1, 8, 8), Bits(w1, 0, 8));
        break;
    case 0x42:
        info.label = fmt::format("G_MOVEMEM_HASH: idx {}, offset {}, {}", Bits(w1, 24, 8), Bits(w1, 16, 8),
                                 PathOfHash(HashOf(cmd)));
        info.slots = 2;
        break;
    case 0x43:
        info.label = fmt::format("G_PUSH_SHADER: {}", w1 == 0 ? std::string("None") : TextOrHex(w1));
        break;
    case 0x44:
        info.label = "G_POP_SHADER";
        break;
    case 0x45:
    case 0xE4:
    case 0xE5:
        info.label = OpcodeLabel(opcode);
        // The two slots that follow belong to this command and are passed over undecoded.
        info.slots = 3;
        break;
    case 0x4A:
        info.label = OpcodeLabel(opcode);
        info.slots = 5;
        break;
    case 0xDE: {
        // Resolved on each draw, so the target follows the segment table as it stands at the
        // break.
        const std::uintptr_t target = Resolve(w1);
        info.endsList = branchBit;
        info.label =
            fmt::format(fmt::runtime(branchBit ? "G_DL (branch): 0x{:x} -> {}" : "G_DL: 0x{:x} -> {}"), w1,
                        Pointer(target));
        info.subList = HostList(target);
        break;
    }
    case 0xDF:
        info.label = OpcodeLabel(opcode);
        // The plain end of a list; together with the branch forms this is what stops
        // DrawCommandList.
        info.endsList = true;
        break;
    default:
        info.label = OpcodeLabel(opcode);
        break;
    }
    return info;
}

// ---- 4. DrawElement, DrawBreakState -------------------------------------------------------------
void GfxDebuggerWindow::DrawElement() {
    if (mDebugger->IsBreakActive()) {
        if (ImGui::Button("Resume Game")) {
            mDebugger->Resume();
            // Leaves before the break view is drawn, so no state is read in this frame after the
            // game was told to go on.
            return;
        }
        DrawBreakState();
    } else if (ImGui::Button("Debug")) {
        mDebugger->RequestBreak();
    }
}

void GfxDebuggerWindow::DrawBreakState() {
    ImGui::Text("dlist: %p", static_cast<const void*>(mDebugger->GetRecordedList()));
    const Orro::CallPath& breakPath = mDebugger->GetBreakPath();
    std::string pathText;
    // The path is printed from the outermost call inwards, as in /0x1000/0x2040 for a command
    // inside one sub-list.
    for (const DisplayCommand* cmd : breakPath) {
        pathText += fmt::format("/{}", Pointer(reinterpret_cast<std::uintptr_t>(cmd)));
    }
    ImGui::Text("BreakPoint: %s", pathText.c_str());

    // The previews are uploaded again only when the break point moved.
    const bool reload = mLastBreakPath != breakPath;
    if (reload) {
        // Stored right away, so the next frame with the same path finds no difference and uploads
        // nothing.
        mLastBreakPath = breakPath;
    }

    // Locked once for the whole view: the shared pointer keeps the interpreter alive while
    // references into its display state are in use below.
    const std::shared_ptr<Orro::Interpreter> interpreter = mInterpreter.lock();
    ImGui::BeginChild("###State", ImVec2(0.0f, 200.0f), ImGuiChildFlags_Borders);
    {
        ImGui::BeginGroup();
        ImGui::Text("Disp Stack");
        ImGui::BeginChild("### Disp Stack", ImVec2(400.0f, 0.0f), ImGuiChildFlags_Borders,
                          ImGuiWindowFlags_HorizontalScrollbar);
        for (const Orro::OpenDisp& entry : Orro::GetDisplayListStack().openDisps) {
            const std::string line =
                fmt::format("{}:{}", entry.name != nullptr ? entry.name : "", entry.line);
            ImGui::TextUnformatted(line.c_str());
        }
        ImGui::EndChild();
        ImGui::EndGroup();

        ImGui::SameLine();
        ImGui::BeginGroup();
        ImGui::Text("Tiles");
        ImGui::BeginChild("### Tile", ImVec2(400.0f, 0.0f), ImGuiChildFlags_Borders);
        ImGui::Text("Loaded Textures");
        if (interpreter && interpreter->mDisplay) {
            const Orro::DisplayProcessorState& display = *interpreter->mDisplay;
            // The GUI name is fixed per entry, so a later upload replaces the earlier picture
            // under that name instead of adding another.
            DrawTextureEntry("0", fmt::format("GfxDebuggerWindowLoadedTexture{}", 0),
                             LoadedTexture(display, 0), reload);
            DrawTextureEntry("1", fmt::format("GfxDebuggerWindowLoadedTexture{}", 1),
                             LoadedTexture(display, 1), reload);
            ImGui::Text("Texture To Load");
            DrawTextureEntry(nullptr, "GfxDebuggerWindowTextureToLoad", TextureToLoad(display), reload);
        } else {
            ImGui::Text("Texture To Load");
        }
        ImGui::EndChild();
        ImGui::EndGroup();

        ImGui::SameLine();
        ImGui::BeginGroup();
        // Swatches edit a copy: the interpreter's colours are only shown.
        Orro::ColourRGBA colours[5];
        if (interpreter && interpreter->mDisplay) {
            const Orro::DisplayProcessorState& d = *interpreter->mDisplay;
            // The order must match kSwatches below, because colours and labels are paired by
            // index.
            const Orro::ColourRGBA current[5] = {d.envColour, d.primColour, d.fogColour, d.fillColour,
                                                 d.grayscaleColour};
            std::copy(std::begin(current), std::end(current), colours);
        }
        static constexpr const char* kSwatches[5] = {"Env Color", "Prim Color", "Fog Color", "Fill Color",
                                                     "Grayscale Color"};
        for (int i = 0; i < 5; ++i) {
            ImVec4 copy = Swatch(colours[i]);
            ImGui::ColorEdit3(kSwatches[i], &copy.x,
                              ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoAlpha);
        }
        ImGui::EndGroup();
    }
    ImGui::EndChild();

    ImGui::BeginChild("##Disassembler", ImVec2(0.0f, 0.0f), ImGuiChildFlags_Borders);
    Orro::CallPath path;
    // The top level starts with an empty path and a parentY of 0, which keeps the scroll entry out
    // of the context menu there.
    DrawCommandList(mDebugger->GetRecordedList(), path, 0.0f);
    ImGui::EndChild();
}

// ---- 5. The tree --------------------------------------------------------------------------------
void GfxDebuggerWindow::DrawCommandList(const DisplayCommand* list, Orro::CallPath& path, float parentY) {
    // Covers the case where no list has been recorded.
    if (list == nullptr) {
        return;
    }
    // Counts slots, not commands, so the index shown in the tree is an offset into the list: a
    // three-slot command at 4 is followed by 7.
    std::size_t index = 0;
    for (;;) {
        const DisplayCommand* cmd = list + index;
        const CommandInfo info = DescribeCommand(cmd);
        DrawCommandNode(cmd, index, info, path, parentY);
        // Tested after the node is drawn, so the ending command is itself visible. This is the
        // loop's only exit, so a list must contain a command that ends it.
        if (info.endsList) {
            break;
        }
        index += info.slots;
    }
}

void GfxDebuggerWindow::DrawCommandNode(const DisplayCommand* cmd, std::size_t index, const CommandInfo& info,
                                        Orro::CallPath& path, float parentY) {
    // Pushed before the path is compared or stored, as both uses need this command as the last
    // step. A list called from two places therefore has separate break points for each call. The
    // pop at the end restores the path for the next sibling.
    path.push_back(cmd);
    const bool selected = mDebugger->MatchesBreakPath(path);
    // Taken before the node moves the cursor, so it is the node's own position that is handed to
    // the sub-list as parentY.
    const float y = ImGui::GetCursorPosY();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow;
    if (info.subList == nullptr) {
        flags |= ImGuiTreeNodeFlags_Leaf;
    }
    if (selected) {
        flags |= ImGuiTreeNodeFlags_Selected;
    }
    // The command's address serves as the ImGui ID. Open nodes push theirs, so the same command
    // under two different parents keeps separate open states.
    const bool open =
        ImGui::TreeNodeEx(static_cast<const void*>(cmd), flags, "%p:%4d: %s", static_cast<const void*>(cmd),
                          static_cast<int>(index), info.label.c_str());
    // Refers to the item drawn last, as does the context menu below, so no other widget may come
    // between them and the tree node.
    if (ImGui::IsItemHovered() && ImGui::IsMouseReleased(ImGuiMouseButton_Left)) {
        mDebugger->SetBreakPath(path);
    }
    if (ImGui::BeginPopupContextItem()) {
        if (ImGui::Selectable("Copy text")) {
            // Copies the decoded label alone, without the address and index that precede it in the
            // tree.
            SDL_SetClipboardText(info.label.c_str());
        }
        if (ImGui::Selectable("Copy address")) {
            SDL_SetClipboardText(Pointer(reinterpret_cast<std::uintptr_t>(cmd)).c_str());
        }
        if (parentY > 0.0f && ImGui::Selectable("Scroll to parent")) {
            ImGui::SetScrollY(parentY);
        }
        ImGui::EndPopup();
    }
    // ImGui reports a leaf as open too, so TreePop has to run even without a sub-list. Sub-lists
    // are decoded only under open nodes, which also means that a list calling itself is followed
    // just as far as the user has opened it.
    if (open) {
        if (info.subList != nullptr) {
            DrawCommandList(info.subList, path, y);
        }
        ImGui::TreePop();
    }
    path.pop_back();
}

// ---- 6. DrawTextureEntry ------------------------------------------------------------------------
void GfxDebuggerWindow::DrawTextureEntry(const char* label, const std::string& guiName,
                                         const TextureRecord& record, bool reload) {
    // A null label leaves out the prefix, as used for the texture that is about to be loaded.
    if (label != nullptr) {
        ImGui::Text("%s: %dx%d; type=%s", label, record.width, record.height, TextureTypeName(record.type));
    } else {
        ImGui::Text("%dx%d; type=%s", record.width, record.height, TextureTypeName(record.type));
    }
    if (!mGui) {
        return;
    }
    if (reload && record.texture) {
        // The old picture is dropped before the new one is loaded under the same name.
        mGui->UnloadTexture(guiName);
        mGui->LoadGuiTexture(guiName, record.texture, ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
    }
    // Nothing uploaded under the name yet (no record had a texture): no picture rather than a null one.
    if (const ImTextureID texture = mGui->GetTextureByName(guiName); texture != ImTextureID{}) {
        ImGui::Image(texture, ImVec2(100.0f, 100.0f), ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f));
    }
}

// Hands Orro3dWindow a function that makes this panel, so the renderer deals with a Kit::GuiWindow
// and need not know the concrete type. The setter is static, so no window has to exist yet. The
// maker uses the constructor without a size, which passes -1 for both dimensions.
void RegisterGfxDebuggerWindow() {
    Orro::Orro3dWindow::SetGfxDebuggerWindowMaker(
        [](const std::string& visibilityConsoleVariable, const std::string& name,
           const std::shared_ptr<Orro::Orro3dWindow>& renderWindow,
           std::shared_ptr<Orro::GfxDebugger> debugger,
           std::shared_ptr<Kit::ResourceManager> resourceManager) -> std::shared_ptr<Kit::GuiWindow> {
            return std::make_shared<GfxDebuggerWindow>(visibilityConsoleVariable, name, renderWindow,
                                                       std::move(debugger), std::move(resourceManager));
        });
}

} // namespace KVT
