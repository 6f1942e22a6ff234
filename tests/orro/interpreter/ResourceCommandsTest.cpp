// Commands that take their display lists, vertices, matrices and lights from resources.

#include "InterpreterFixture.h"

#include "kit/utils/Crc64.h"

#include "support/ResourceManagerFixture.h"

namespace KorvaneTest {
namespace {

using Orro::DisplayCommand;

// Copies the raw object bytes with an explicit length, so zero bytes inside a list or vertex don't
// cut the payload short.
template <typename T>
std::string BytesOf(const T* data, std::size_t count) {
    return std::string(reinterpret_cast<const char*>(data), sizeof(T) * count);
}

std::string Resource(const std::string& payload) {
    return ResourceHeader(kTestResourceType) + payload;
}

// Puts the upper half of the path's 64-bit hash in w0 and the lower half in w1: 0x1122334455667788
// becomes w0 = 0x11223344 and w1 = 0x55667788. It is data for the command before it, not a command
// of its own.
DisplayCommand HashCommand(const char* path) {
    const std::uint64_t hash = Kit::Crc64String(path);
    return DisplayCommand{hash >> 32, hash & 0xFFFFFFFFu};
}

// Runs hand-built root lists against an interpreter whose resource manager serves four small
// resources. What ran is read back from sFills, the first argument of every FillRectangle call, or
// from the geometry state.
class ResourceCommands : public ResourceManagerFixture {
  protected:
    ResourceCommands() {
        ResetInterpreterProcessState();
        Orro::SetSeamProbeForTests([](const Orro::SeamCall& call) {
            if (std::string(call.name) == "FillRectangle") {
                sFills.push_back(call.args[0]);
            }
        });
        // Static, so marks from the previous test would still be here.
        sFills.clear();
        mInterpreter = std::make_shared<Orro::Interpreter>();
        Orro::SetCurrentInterpreter(mInterpreter);
        mInterpreter->SetRenderingApi(&mApi);
        mInterpreter->mPictureWidth = mInterpreter->mWindowWidth = mInterpreter->mOutputWidth = 320;
        mInterpreter->mPictureHeight = mInterpreter->mWindowHeight = mInterpreter->mOutputHeight = 240;

        // A stored list with one fill marked 5 and its end command; a 5 in sFills therefore means
        // that this resource ran.
        const DisplayCommand list[] = {{0xF6000000ull, 5 << 12}, {0xDF000000ull, 0}};
        // The x values 1 to 4 tell which vertex was loaded, so a wrong offset or count shows up as
        // a wrong number.
        const ConsoleVertex vertices[4] = {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                           {2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                           {3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                           {4, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
        const auto identity = IdentityConsoleMatrix();
        const float doubled[4][4] = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}};
        const auto twice = ConsoleMatrix(doubled);
        const std::uint8_t light[16] = {9, 8, 7, 0, 9, 8, 7, 0, 0, 0, 127, 0};
        Start({{{"lists/a", Resource(BytesOf(list, 2))},
                {"model/vertices", Resource(BytesOf(vertices, 4))},
                {"model/twice", Resource(BytesOf(twice.data(), 16))},
                {"model/light", Resource(BytesOf(light, 16))}}});
        mInterpreter->SetResourceManager(mManager);
        (void)identity;
    }
    ~ResourceCommands() override {
        mInterpreter.reset();
        ResetInterpreterProcessState();
    }

    void Run(DisplayListBuilder& list) { Orro::gfx_step(mInterpreter.get(), list.Data(), nullptr); }
    Orro::GeometryState& G() { return *mInterpreter->mGeometry; }
    // Flag 0x2 loads instead of multiplying and 0x4 picks the projection matrix, so the first call
    // sets the projection and the second the modelview. With both at identity, loaded vertices
    // keep the coordinates of their resource.
    void IdentityTransforms() {
        const auto identity = IdentityConsoleMatrix();
        mInterpreter->ApplyMatrix(0x4 | 0x2, reinterpret_cast<std::uintptr_t>(identity.data()));
        mInterpreter->ApplyMatrix(0x2, reinterpret_cast<std::uintptr_t>(identity.data()));
    }

    // Static because the probe is a lambda without captures and can't reach a fixture object.
    static inline std::vector<std::int64_t> sFills;
    // Declared before mInterpreter, which keeps a pointer to it, so it is destroyed after the
    // fixture's reference to the interpreter.
    NullRenderingAPI mApi;
    std::shared_ptr<Orro::Interpreter> mInterpreter;
};

TEST_F(ResourceCommands, ListsByHashAndByPathAreCalledAndUnknownOnesSteppedOver) {
    static const char kPath[] = "lists/a";
    static const char kMarked[] = "__TESH__lists/a";
    static const char kMissing[] = "lists/missing";
    DisplayListBuilder root;
    const DisplayCommand known = HashCommand(kPath);
    const DisplayCommand unknown = HashCommand(kMissing);
    // The hash command takes two slots. Both must be consumed even when the hash is unknown, or
    // the hash words would be run as a command.
    root.Op(0x31).Cmd(known.w0, known.w1);
    root.Op(0x31).Cmd(unknown.w0, unknown.w1);
    root.Op(0x27, 0, reinterpret_cast<std::uintptr_t>(kMarked));
    root.Op(0x27, 0, reinterpret_cast<std::uintptr_t>(kMissing));
    root.Op(0xF6, 0, 1 << 12).EndDl();
    Run(root);
    // One 5 from the hash and one from the prefixed path; the two missing names add nothing, and
    // the 1 shows that the root list went on after all four.
    EXPECT_EQ(sFills, (std::vector<std::int64_t>{5, 5, 1}));
}

TEST_F(ResourceCommands, AHashedBranchJumpsToItsTranslatedAddressWithoutReturning) {
    static const char kPath[] = "lists/a";
    DisplayListBuilder target;
    target.Op(0xF6, 0, 7 << 12).EndDl();
    DisplayListBuilder root;
    // 0x10000 in w0 is the branch flag and w1 holds an address. The hash that follows names a list
    // that would mark 5, so the single 7 shows that the address was used, and the absent 1 that
    // the root was not resumed.
    root.Op(0x31, 0x10000, reinterpret_cast<std::uintptr_t>(target.Data()));
    const DisplayCommand known = HashCommand(kPath);
    root.Cmd(known.w0, known.w1).Op(0xF6, 0, 1 << 12).EndDl();
    Run(root);
    EXPECT_EQ(sFills, (std::vector<std::int64_t>{7}));
}

TEST_F(ResourceCommands, HashedVerticesPatchTheirCommandSoLaterRunsNeedNoLookUp) {
    IdentityTransforms();
    DisplayListBuilder root;
    const DisplayCommand hash = HashCommand("model/vertices");
    // Two vertices from byte offset 16 into slots 10 and 11.
    root.Op(0x32, 2 << 12 | 12 << 1, 16).Cmd(hash.w0, hash.w1).EndDl();
    Run(root);
    EXPECT_EQ(G().vertices[10].x, 2.0f);
    EXPECT_EQ(G().vertices[11].x, 3.0f);
    const auto data =
        reinterpret_cast<std::uintptr_t>(mManager->GetResourceDataByCrc(Kit::Crc64String("model/vertices")));
    // The first run replaced the byte offset in w1 with the full address, here the start of the
    // data plus 16.
    EXPECT_EQ(root[0].w1, data + 16);

    // Without a resource manager the patched address still loads.
    G().vertices[10].x = 0;
    mInterpreter->SetResourceManager(nullptr);
    Run(root);
    EXPECT_EQ(G().vertices[10].x, 2.0f);
}

TEST_F(ResourceCommands, VerticesByPathTakeCountAndSlotFromTheSecondCommand) {
    IdentityTransforms();
    static const char kPath[] = "model/vertices";
    DisplayListBuilder root;
    // The upper half of w1 is the first slot, 20. The count and the index of the first vertex are
    // both 2 here, so the vertices with x = 3 and x = 4 land in slots 20 and 21.
    root.Op(0x24, 0, reinterpret_cast<std::uintptr_t>(kPath)).Cmd(2, 20u << 16 | 2).EndDl();
    Run(root);
    EXPECT_EQ(G().vertices[20].x, 3.0f);
    EXPECT_EQ(G().vertices[21].x, 4.0f);
}

TEST_F(ResourceCommands, MatricesAndLightsByHash) {
    IdentityTransforms();
    DisplayListBuilder root;
    const DisplayCommand matrix = HashCommand("model/twice");
    const DisplayCommand light = HashCommand("model/light");
    // Microcode 4: flags (w0 bits 0-7) ^ 1 = load.
    root.Op(0x36, 0x2 ^ 1).Cmd(matrix.w0, matrix.w1);
    // Index 10 means a light and offset 48 skips two 24-byte entries, which makes it lights[0].
    root.Op(0x42, 0, 10u << 24 | 48u << 16).Cmd(light.w0, light.w1).EndDl();
    Run(root);
    // The modelview was identity before, so a command that did nothing would leave 1 here.
    EXPECT_EQ(G().modelview[0][0][0], 2.0f);
    EXPECT_EQ(G().lights[0].colour[0], 9);
}

TEST_F(ResourceCommands, DepthBranchTakesTheResourceListWhenTheVertexIsFartherAway) {
    static const char kPath[] = "lists/a";
    const DisplayCommand known = HashCommand(kPath);
    // Slot 4 at depth 100 branches for a limit of 100 but not for 99, so an equal depth counts. A
    // taken branch doesn't return, which is why those cases expect 5 without the 1 after it.
    G().vertices[4].z = 100.0f;
    struct Case {
        std::uint32_t depth;
        std::uint32_t extraMode;
        std::vector<std::int64_t> fills;
    };
    struct Slotted : Case {
        std::uint32_t slot;
    };
    // Slot 70 is no loaded vertex: only the forcing bit branches then.
    const Slotted cases[] = {{{100, 0, {5}}, 4},
                             {{99, 0, {1}}, 4},
                             {{0, 2, {5}}, 4},
                             {{0xFFFFFFFF, 0, {1}}, 70},
                             {{0, 2, {5}}, 70}};
    for (const Slotted& c : cases) {
        sFills.clear();
        G().extraGeometryMode = c.extraMode;
        DisplayListBuilder root;
        root.Op(0x35, c.slot, c.depth).Cmd(known.w0, known.w1).Op(0xF6, 0, 1 << 12).EndDl();
        Run(root);
        EXPECT_EQ(sFills, c.fills) << c.depth;
    }
}

} // namespace
} // namespace KorvaneTest
