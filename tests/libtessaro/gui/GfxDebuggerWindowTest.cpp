/*
 * Feeds hand-built display commands to the debugger window and checks the label, the number of
 * command slots, the end-of-list flag and the nested list it reports for each. Op and Text pack
 * the two words of a command, and DescribeCommand is called on them directly, without drawing. The
 * last test draws the window on a GUI host instead, first idle and then during a break. Address
 * resolver, microcode index and window maker are process-wide state, so the tests set what they
 * depend on.
 */
#include "libtessaro/gui/GfxDebuggerWindow.h"

#include "orro/Orro3dWindow.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RunLoop.h"

#include "support/FakeWindow.h"
#include "support/GuiHarness.h"

#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <cstdint>
#include <memory>
#include <string>

namespace KorvaneTest {
namespace {

using Orro::DisplayCommand;

// The render window without its window: only its interpreter is used.
class FakeRenderWindow : public Orro::Orro3dWindow {
  public:
    FakeRenderWindow() : Orro::Orro3dWindow(nullptr, nullptr) {}
    // This initializer runs after the base constructor, which is why the interpreter can already
    // be fetched here. The strong reference lets a test write its segment table.
    std::shared_ptr<Orro::Interpreter> Interpreter = GetInterpreterWeak().lock();
};

// The opcode takes bits 24 to 31 and low the 24 bits under it. The two are joined by OR, so a low
// value wider than 24 bits would change the opcode.
std::uint64_t Op(std::uint8_t opcode, std::uint32_t low = 0) {
    return (std::uint64_t{opcode} << 24) | low;
}

// The second word carries the text's address, not a copy, so the characters have to outlive the
// command.
std::uint64_t Text(const char* text) {
    return reinterpret_cast<std::uintptr_t>(text);
}

class GfxDebuggerWindowTest : public ::testing::Test {
  protected:
    GfxDebuggerWindowTest() {
        // Without a resolver an address in a command stands for itself, so the raw and the
        // resolved address in a G_DL label are equal.
        Orro::SetAddressResolver(nullptr);
        Orro::SetMicrocodeIndex(4);
    }
    // Puts the index back for later tests, since one test here switches to another microcode.
    ~GfxDebuggerWindowTest() override { Orro::SetMicrocodeIndex(4); }

    std::shared_ptr<FakeRenderWindow> mRenderWindow = std::make_shared<FakeRenderWindow>();
    std::shared_ptr<Orro::GfxDebugger> mDebugger = std::make_shared<Orro::GfxDebugger>();
    // Has to stay below mRenderWindow and mDebugger: members are built in the order they are
    // declared, and this one is built from both.
    KVT::GfxDebuggerWindow mWindow{"gGfxDebuggerEnabled", "Gfx Debugger", mRenderWindow, mDebugger, nullptr};
};

TEST(GfxDebuggerWindowRegistration, TheRenderWindowsMakerMakesThisWindowWithWhatItIsGiven) {
    // Starts from no maker, so the non-null check below can only be met by the registration.
    Orro::Orro3dWindow::SetGfxDebuggerWindowMaker(nullptr);
    KVT::RegisterGfxDebuggerWindow();
    const Orro::Orro3dWindow::GfxDebuggerWindowMaker maker = Orro::Orro3dWindow::GetGfxDebuggerWindowMaker();
    ASSERT_NE(maker, nullptr);
    const auto renderWindow = std::make_shared<FakeRenderWindow>();
    const auto debugger = std::make_shared<Orro::GfxDebugger>();
    const std::shared_ptr<Kit::GuiWindow> window =
        maker("gGfxDebuggerEnabled", "Gfx Debugger", renderWindow, debugger, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<KVT::GfxDebuggerWindow>(window), nullptr);
    EXPECT_EQ(window->GetName(), "Gfx Debugger");
    Orro::Orro3dWindow::SetGfxDebuggerWindowMaker(nullptr);
}

TEST_F(GfxDebuggerWindowTest, LabelsAndSlotCountsFollowTheOpcode) {
    static const char kFile[] = "z_scene.c";
    static const char kPath[] = "__TESH__objects/gameplay_keep";
    static const char kPlain[] = "objects/plain";
    DisplayCommand target[1] = {{Op(0xDF), 0}};
    // The address differs from run to run, so the expected text is built from it instead of being
    // written out.
    const auto targetText = [&] { return "0x" + fmt::format("{:x}", reinterpret_cast<std::uintptr_t>(target)); };
    // Commands not spelled out in a row are zero. Wide coordinates are signed 24-bit values:
    // 0xFFFFFF reads as -1 and 0xFFFFFE as -2. The clear mask of G_EXTRAGEOMETRYMODE is the 32-bit
    // complement of the low bits: 0xFFFFF0 gives 0xFF00000F, or 4278190095. In G_COPYFB the source
    // sits in the lowest bits, the destination from bit 11 and the new-frames flag at bit 22. Bit
    // 16 turns a list call into a branch, which ends the list. The __TESH__ prefix is dropped for
    // G_REGBLENDEDTEX but kept for G_INVALTEXCACHE.
    const struct Case {
        DisplayCommand cmd[3];
        std::string label;
        std::size_t slots;
        bool endsList;
    } cases[] = {
        {{{Op(0x00, 0x070000 | 42), Text(kFile)}}, "gDPNoOpOpenDisp(): z_scene.c:42", 1, false},
        {{{Op(0x00, 0x080000 | 43), Text(kFile)}}, "gDPNoOpCloseDisp(): z_scene.c:43", 1, false},
        // A word outside host memory is shown, not read.
        {{{Op(0x00, 0x070000 | 1), 0x1234}}, "gDPNoOpOpenDisp(): 0x1234:1", 1, false},
        {{{Op(0x24), 0x1000000000000ull}}, "G_VTX_TESH_FILEPATH: 0x1000000000000", 2, false},
        {{{Op(0x25), Text(kPlain)}}, "G_SETTIMG_TESH_FILEPATH: objects/plain", 1, false},
        {{{Op(0x20), 0}, {0x1, 0x2}}, "G_SETTIMG_TESH_HASH: UNKNOWN", 2, false},
        {{{Op(0x21), 0xFFFFFFFF}}, "G_SETFB: src FB -1", 1, false},
        {{{Op(0x26, 7), 0x00080009}}, "G_TRI1_TESH: v00 7, v01 8, v02 9", 1, false},
        // Nothing loads under the path: the branch form, and the list ends.
        {{{Op(0x27), Text(kPlain)}}, "G_DL_TESH_HASH (branch): objects/plain", 1, true},
        {{{Op(0x31), 0}, {0, 5}}, "G_DL_TESH_HASH: UNKNOWN", 2, false},
        {{{Op(0x31, 0x10000), 0}, {0, 5}}, "G_DL_TESH_HASH (branch): UNKNOWN", 2, true},
        {{{Op(0x34), 0}}, "G_INVALTEXCACHE: clear all entries", 1, false},
        {{{Op(0x34), Text(kPath)}}, std::string("G_INVALTEXCACHE: ") + kPath, 1, false},
        {{{Op(0x34), 0x5}}, "G_INVALTEXCACHE: 0x5", 1, false},
        {{{Op(0x35, 3), 77}, {0, 0}}, "G_BRANCH_Z_TESH: zval 77, vIdx 3, DL UNKNOWN", 2, false},
        {{{Op(0x37, 0xFFFFFF), 0x02000010}, {0x000005, 0xFFFFFE}, {0x00010002, 0x00030004}},
         "G_TEXRECT_WIDE: ulx 5, uly -2, lrx -1, lry 16, tile 2, s 1, t 2, dsdx 3, dtdy 4",
         3, false},
        {{{Op(0x38, 10), 20}, {1, 2}}, "G_FILLWIDERECT: ulx 1, uly 2, lrx 10, lry 20", 2, false},
        {{{Op(0x3A, 0xFFFFF0), 6}}, "G_EXTRAGEOMETRYMODE: Set 6, Clear 4278190095", 1, false},
        {{{Op(0x3B, (1u << 22) | (5u << 11) | 3), 0}}, "G_COPYFB: src FB 3, dest FB 5, new frames only 1", 1, false},
        {{{Op(0x3C), 0}}, "G_IMAGERECT", 3, false},
        {{{Op(0x3E, 0x102), 0}, {0x00200010, 0x00400030}},
         "G_READFB: src FB 2, byteswap true, ulx 16, uly 32, width 48, height 64", 2, false},
        {{{Op(0x3F), Text(kPath)}, {0x10, 0x20}},
         "G_REGBLENDEDTEX: src objects/gameplay_keep, mask 0x10, blended 0x20", 2, false},
        {{{Op(0x40), 0x11223344}}, "G_SETINTENSITY: red 17, green 34, blue 51, alpha 68", 1, false},
        {{{Op(0x42), 0x05060000}, {0, 0}}, "G_MOVEMEM_HASH: idx 5, offset 6, UNKNOWN", 2, false},
        {{{Op(0x43), 0}}, "G_PUSH_SHADER: None", 1, false},
        {{{Op(0x44), 0}}, "G_POP_SHADER", 1, false},
        {{{Op(0x4A), 0}}, Orro::GfxGetOpcodeName(0x4A) ? Orro::GfxGetOpcodeName(0x4A) : "UNK: 0x4A", 5, false},
        {{{Op(0xE4), 0}}, Orro::GfxGetOpcodeName(0xE4), 3, false},
        {{{Op(0xDF), 0}}, "G_ENDDL", 1, true},
        {{{Op(0xDE), reinterpret_cast<std::uintptr_t>(target)}}, "G_DL: " + targetText() + " -> " + targetText(),
         1, false},
        {{{Op(0xDE, 0x10000), reinterpret_cast<std::uintptr_t>(target)}},
         "G_DL (branch): " + targetText() + " -> " + targetText(), 1, true},
    };
    for (const Case& c : cases) {
        const KVT::GfxDebuggerWindow::CommandInfo info = mWindow.DescribeCommand(c.cmd);
        EXPECT_EQ(info.label, c.label);
        // A reader steps by this count, so a wrong one would make it take a command's extra data
        // for the next opcode.
        EXPECT_EQ(info.slots, c.slots) << c.label;
        EXPECT_EQ(info.endsList, c.endsList) << c.label;
    }
}

TEST_F(GfxDebuggerWindowTest, ListCallsOpenTheirResolvedListOnlyInHostMemory) {
    DisplayCommand target[1] = {{Op(0xDF), 0}};
    DisplayCommand call{Op(0xDE), reinterpret_cast<std::uintptr_t>(target)};
    EXPECT_EQ(mWindow.DescribeCommand(&call).subList, target);
    // A console address that resolves to nothing stays closed instead of being walked.
    DisplayCommand console{Op(0xDE), 0x06000000};
    EXPECT_EQ(mWindow.DescribeCommand(&console).subList, nullptr);

    // The indexed call goes through segment 0 with the index times 16 and bit 0 set.
    mRenderWindow->Interpreter->mSegments[0] = reinterpret_cast<std::uintptr_t>(target) - 0x120;
    DisplayCommand indexed{Op(0x3D), 0x12};
    const auto info = mWindow.DescribeCommand(&indexed);
    EXPECT_EQ(info.subList, target);
    EXPECT_EQ(info.label, fmt::format("G_DL_INDEX: 0x121 -> 0x{:x}", reinterpret_cast<std::uintptr_t>(target)));
    // The top byte 0x80 stays in place and only the index 2 under it is multiplied: 0x20 plus bit
    // 0 gives 0x80000021. Bit 31 is set, so the first address in the label is sign-extended to 64
    // bits, while the resolved one is not.
    DisplayCommand negative{Op(0x3D, 0x10000), 0x80000002};
    const auto branch = mWindow.DescribeCommand(&negative);
    EXPECT_EQ(branch.label, "G_DL_INDEX (branch): 0xffffffff80000021 -> 0x80000021");
    EXPECT_TRUE(branch.endsList);
    EXPECT_EQ(branch.subList, nullptr);
}

TEST_F(GfxDebuggerWindowTest, UnknownOpcodesPrintSignExtended) {
    Orro::SetMicrocodeIndex(1);
    DisplayCommand unknown{Op(0xB5), 0};
    // The opcode byte 0xB5 has its high bit set and is widened as a signed value, hence the
    // leading FFFFFF. A byte below 0x80, such as 0x4A, prints without them.
    EXPECT_EQ(mWindow.DescribeCommand(&unknown).label, "UNK: 0xFFFFFFB5");
}

TEST(GfxDebuggerWindowTypes, NamesTheNineTextureTypes) {
    const char* names[] = {"UNKNOWN", "RGBA32", "RGBA16", "CI4", "CI8", "I4", "I8", "IA4", "IA8", "IA16", "UNKNOWN"};
    // Runs from 0 to 10 to take in the value on either side of the nine named types, and both must
    // answer UNKNOWN.
    for (std::uint32_t type = 0; type <= 10; ++type) {
        EXPECT_STREQ(KVT::GfxDebuggerWindow::TextureTypeName(type), names[type]) << type;
    }
}

TEST(GfxDebuggerWindowGui, DrawsBothStatesOnTheGuiHost) {
    GuiHarness harness;
    auto renderWindow = std::make_shared<FakeRenderWindow>();
    auto debugger = std::make_shared<Orro::GfxDebugger>();
    auto window = std::make_shared<KVT::GfxDebuggerWindow>("gGfxDebuggerEnabled", "Gfx Debugger", renderWindow,
                                                           debugger, harness.ResourceManager);
    harness.Gui->AddGuiWindow(window);
    harness.Init();
    window->SetVisibility(true);
    harness.Frame();
    EXPECT_FALSE(debugger->IsBreakActive());

    static const char kBad[] = "x";
    // These commands carry a path as short as "x" and words such as 0x42 and 0x9 that are no host
    // addresses, so drawing has to cope with operands it cannot follow.
    DisplayCommand nested[2] = {{Op(0x25), Text(kBad)}, {Op(0xDF), 0}};
    DisplayCommand root[4] = {{Op(0x00, 0x070000), 0x42},
                              {Op(0xDE), reinterpret_cast<std::uintptr_t>(nested)},
                              {Op(0x43), 0x9},
                              {Op(0xDF), 0}};
    debugger->BeginBreak(root);
    // The path names one command per level: the G_DL in the root list, then the first command of
    // the list it calls.
    debugger->SetBreakPath({root + 1, nested});
    harness.Frame();
    // A second frame draws the break again, with whatever GUI state the first one left behind.
    harness.Frame();
    EXPECT_TRUE(debugger->IsBreakActive());
    // Drawing alone must neither end the break nor move the selected command.
    EXPECT_EQ(debugger->GetBreakPath(), (Orro::CallPath{root + 1, nested}));
}

} // namespace
} // namespace KorvaneTest
