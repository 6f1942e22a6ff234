// The geometry command interpreter on command lists written as words, each list built twice: in
// console order inside a blob and in host order. Trees, calls and returns, pointer cells, the
// commands' fields, and the lists it refuses.

#include "game/graphics/Geometry.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Objects.h"
#include "../GameFixtures.h"
#include "../OrderedData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using KorvaneTest::ByteOrder;
using KorvaneTest::OrderedData;
using KorvaneTest::SyntheticSineTable;
using KorvaneTest::TestArena;

// Builds a command's first word, with the opcode in the top byte and 24 operand bits below it. The
// mask keeps a low value wider than 24 bits out of the opcode: Op(0x1F, 7) is 0x1F000007.
std::uint32_t Op(std::uint32_t opcode, std::uint32_t low = 0) {
    return opcode << 24 | (low & 0xFFFFFFu);
}

// Packs two signed 16-bit fields into one word. Going through uint16_t first matters for negative
// values: HiLo(90, -45) is 0x005AFFD3, while a sign-extended -45 would overwrite the upper half
// with ones.
std::uint32_t HiLo(int hi, int lo) {
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(hi)) << 16 | static_cast<std::uint16_t>(lo);
}

// Group, open and close are one word long and carry no operand here, which is what makes the byte
// offsets in the tests easy to count: after {kGroup, kOpen} the next command is at 8.
constexpr std::uint32_t kGroup = 0x09000000u;
constexpr std::uint32_t kOpen = 0x05000000u;
constexpr std::uint32_t kClose = 0x06000000u;
// The end of a list is a jump, opcode 0x02, whose target word is zero. It takes two words.
constexpr std::uint32_t kEnd[] = {0x02000000u, 0};

// Object 7 turned (90, -45, 180) degrees at (10, 20, 30), scaled (1.5, 0.5, 2).
const std::vector<std::uint32_t> kObject = {Op(0x1F, 7),  HiLo(90, -45), HiLo(180, 10),
                                            HiLo(20, 30), HiLo(150, 50), HiLo(200, 0)};

// Joins the parts in order, so a test can mix literal commands with kObject and End() without
// counting words.
std::vector<std::uint32_t> Cat(std::initializer_list<std::vector<std::uint32_t>> parts) {
    std::vector<std::uint32_t> all;
    for (const auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// A copy of kEnd as a vector, the form Cat takes for its parts.
std::vector<std::uint32_t> End() {
    return {std::begin(kEnd), std::end(kEnd)};
}

// Siblings form a ring through next, so the walk ends on coming back to the first child and not on
// a null pointer. A parent without children gives an empty vector.
std::vector<SceneNode*> Children(const SceneNode* parent) {
    std::vector<SceneNode*> out;
    if (SceneNode* first = parent->firstChild) {
        SceneNode* n = first;
        do {
            out.push_back(n);
            n = n->next;
        } while (n != first);
    }
    return out;
}

// The parameter is the byte order in which mData stores its words, so a TEST_P here runs the same
// list once in console order and once in host order, with the same expected tree.
class Geometry : public ::testing::TestWithParam<ByteOrder> {
  protected:
    // The body of a destructor runs before the members are destroyed, so the reset happens while
    // mData and mArena still exist.
    ~Geometry() override { Port::ResetVblobsForTests(); }

    // A pointer cell as its data kind keeps it: a console word in a blob, a host 64-bit value else.
    void PutCell(std::size_t offset, std::uint32_t address) {
        // The low half comes first and the high half is zeroed after it. In host order a cell
        // therefore takes 8 bytes, and a second cell has to start at least 8 bytes further on, as
        // 0x300 and 0x308 do.
        mData.Put32(offset, address);
        if (GetParam() == ByteOrder::Host) {
            mData.Put32(offset + 4, 0);
        }
    }
    // The list is handed over by its address in the data, the same kind of value that the call and
    // jump commands carry.
    SceneNode* Build(std::size_t offset = 0) { return Geo_Build(mArena.Get(), mData.Address(offset)); }

    // Built from the test parameter, so GetParam() in PutCell and the order of the stored words
    // agree.
    OrderedData mData{GetParam()};
    TestArena mArena{0x4000};
};

INSTANTIATE_TEST_SUITE_P(BothOrders, Geometry, ::testing::Values(ByteOrder::Console, ByteOrder::Host),
                         KorvaneTest::OrderName());

TEST_P(Geometry, AGroupWithAnObjectInsideBuildsAGroupWithOneObjectChild) {
    mData.PutWords(0, Cat({{kGroup, kOpen}, kObject, {kClose}, End()}));
    SceneNode* root = Build();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->type, SCENE_GROUP);
    const auto children = Children(root);
    ASSERT_EQ(children.size(), 1u);
    ASSERT_EQ(children[0]->type, SCENE_OBJECT);
    // The cast checks nothing itself. The type assertion before it has to hold, or the fields
    // would be read from a record of another kind.
    const auto* object = reinterpret_cast<const SceneObject*>(children[0]);
    EXPECT_EQ(object->species, 7);
    // Degrees become 16-bit angles with 32768 to the half turn: 90 * 32768 / 180 = 0x4000 and -45
    // gives -0x2000. 180 gives 0x8000, which wraps to -0x8000 in a signed field.
    EXPECT_EQ(object->rotation.x, 0x4000);
    EXPECT_EQ(object->rotation.y, -0x2000);
    EXPECT_EQ(object->rotation.z, -0x8000);
    // The fields run across word borders: the third word holds the z angle 180 above x position
    // 10, and the fourth holds y and z.
    EXPECT_EQ(object->position.x, 10.0f);
    EXPECT_EQ(object->position.y, 20.0f);
    EXPECT_EQ(object->position.z, 30.0f);
    // Scales are stored in hundredths, so 150 becomes 1.5.
    EXPECT_FLOAT_EQ(object->scale.x, 1.5f);
    EXPECT_FLOAT_EQ(object->scale.y, 0.5f);
    EXPECT_FLOAT_EQ(object->scale.z, 2.0f);
}

// The main list calls a list that opens two levels and returns from its frame, then calls two more
// through pointer cells: the caller's nodes land at its own depth each time.
TEST_P(Geometry, CallsAndReturnsLeaveTheCallerAtItsOwnDepth) {
    // Three calls from one level: 0x00 takes its target directly, 0x27 and 0x2A take the address
    // of a cell that holds the target.
    mData.PutWords(0, Cat({{kGroup, kOpen, Op(0x00), mData.Address(0x100)},
                           kObject,
                           {Op(0x27), mData.Address(0x300), Op(0x2A), mData.Address(0x308)},
                           {Op(0x24, 9), kClose},
                           End()}));
    // Returns with two levels still open below the caller's. Without the caller's depth restored,
    // the object that follows in the main list would land under anchor 5 and not under the root.
    mData.PutWords(0x100, {kGroup, kOpen, Op(0x24, 5), kOpen, Op(0x01)});
    // The list reached through 0x27 returns with 0x04, while the lists reached through 0x00 and
    // 0x2A return with 0x01. The pairs belong together.
    mData.PutWords(0x200, {Op(0x29), Op(0x04)});
    mData.PutWords(0x280, {Op(0x16, 0x102030), Op(0x01)});
    PutCell(0x300, mData.Address(0x200));
    PutCell(0x308, mData.Address(0x280));
    SceneNode* root = Build();
    ASSERT_NE(root, nullptr);
    const auto children = Children(root);
    // In list order: the group from the first call, the caller's own object, the light restore and
    // the ambient node from the two cell calls, then anchor 9.
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[0]->type, SCENE_GROUP);
    EXPECT_EQ(children[1]->type, SCENE_OBJECT);
    EXPECT_EQ(children[2]->type, SCENE_LIGHT_RESTORE);
    EXPECT_EQ(children[3]->type, SCENE_AMBIENT);
    EXPECT_EQ(children[4]->type, SCENE_ANCHOR);
    const auto inner = Children(children[0]);
    // The inner group owns anchor 5 alone, so nothing of the caller slipped into the level the
    // called list had opened.
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(reinterpret_cast<SceneAnchor*>(inner[0])->id, 5);
    // The operand 0x102030 holds red, green and blue from the top, so green is the middle byte.
    EXPECT_EQ(reinterpret_cast<SceneAmbient*>(children[3])->g, 0x20);
}

// With no caller to go back to, a return stops the build and keeps the tree. Unlike a command that
// cannot be run, it prints nothing.
TEST_P(Geometry, AReturnAtTheOutermostLevelEndsTheBuild) {
    mData.PutWords(0, Cat({{kGroup, kOpen, Op(0x01)}, kObject, {kClose}, End()}));
    testing::internal::CaptureStderr();
    SceneNode* root = Build();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(root, nullptr);
    // The object after the return was not read, so the group stays without children.
    EXPECT_TRUE(Children(root).empty());
}

// Two quiet ends: a jump to an address that nothing maps keeps the group built before it, and a
// list address of zero yields no tree at all.
TEST_P(Geometry, JumpsToNothingEndQuietlyAndAnEmptyListBuildsNothing) {
    mData.PutWords(0, {kGroup, Op(0x02), 0x7F000000u}); // a jump nothing maps
    testing::internal::CaptureStderr();
    EXPECT_NE(Build(), nullptr);
    EXPECT_EQ(Geo_Build(mArena.Get(), 0), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Commands the interpreter cannot run end the build with a line naming the command and its place;
// the tree built so far is returned.
TEST_P(Geometry, CommandsItCannotRunEndTheBuildWithTheTreeSoFar) {
    // One refused list: badOffset is the byte offset in mData of the command that the message must
    // point at, and opcode is the number it must print.
    struct Case {
        const char* name;
        std::vector<std::uint32_t> list;
        std::size_t badOffset;
        unsigned opcode;
    };
    // The group is word 0 and the opens are words 1 to 32. The first 31 are accepted and the one
    // at word 32, byte 128, is refused, which is the 4 * 32 in its case.
    std::vector<std::uint32_t> deep = {kGroup};
    for (int i = 0; i < 32; ++i) {
        deep.push_back(kOpen);
    }
    // In the two opcode cases a group follows the refused command. Had the interpreter skipped
    // that command and gone on, this group would show up as a child of the root.
    const Case cases[] = {
        {"an opcode above the table", {kGroup, kOpen, Op(0x2B), kGroup}, 8, 0x2B},
        {"the opcode without a handler", {kGroup, kOpen, Op(0x12), kGroup}, 8, 0x12},
        {"a close at the outermost level", {kGroup, kClose, kGroup}, 4, 0x06},
        {"an open beyond the node stack", deep, 4 * 32, 0x05},
        // Each call below calls the same command again until the call stack is full.
        {"calls beyond the call stack", {kGroup, kOpen, Op(0x03), mData.Address(8)}, 8, 0x03},
        {"frame calls beyond the call stack", {kGroup, kOpen, Op(0x00), mData.Address(8)}, 8, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The words go over the previous case's list. Leftovers of the long list behind a shorter
        // one do no harm, because the two call cases keep circling through words 2 and 3.
        mData.PutWords(0, c.list);
        // Starts the case with an empty arena, so nodes of earlier cases take no room from it.
        Arena_Reset(mArena.Get());
        testing::internal::CaptureStderr();
        SceneNode* root = Build();
        char expected[96];
        // The place is printed as the host pointer to the command word and not as its console
        // address, so the expected text is made from mData.Host.
        std::snprintf(expected, sizeof expected, "[geo] bad command 0x%02x at %p\n", c.opcode,
                      static_cast<void*>(mData.Host(c.badOffset)));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->type, SCENE_GROUP);
        EXPECT_TRUE(Children(root).empty());
    }
}

// A node that cannot be allocated must not upset the reading of the list. If the object's
// remaining words were not skipped, the next one, 0x005AFFD3, would be taken for a frame call with
// opcode 0x00.
TEST_P(Geometry, NodesTheArenaCannotHoldAreLeftOutAndTheirCommandsConsumed) {
    // Leaves room for the group's plain node, but not for the larger object record after it.
    TestArena small(32 + sizeof(SceneNode) + 8);
    // The object does not fit; the flag command after it marks the group, which is still the
    // current node of level 1.
    mData.PutWords(0, Cat({{kGroup, kOpen}, kObject, {Op(0x25), kClose, kGroup}, End()}));
    testing::internal::CaptureStderr();
    SceneNode* root = Geo_Build(small.Get(), mData.Address(0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(Children(root).empty());
    // Bit 0x04 is the mark that command 0x25 leaves on the current node.
    EXPECT_EQ(root->byteA & 0x04, 0x04);
}

// The command gives a target, a distance and two angles, and the eye is worked out from them.
// Pitch shares a word with the target's z, and the last word holds yaw 0 above distance 1000.
TEST_P(Geometry, ACameraLooksAtItsTargetFromItsDistanceAlongPitchAndYaw) {
    // Stays alive for the whole test, so the build and the expected position below use the same
    // sine values.
    SyntheticSineTable sines;
    // Pitch 0 alone would also pass if the command's pitch were ignored, so a quarter turn is
    // checked too.
    for (const int pitch : {0, 90}) {
        SCOPED_TRACE(pitch);
        mData.PutWords(0, Cat({{Op(0x0B, 45), HiLo(10, 20), HiLo(320, 240), HiLo(100, -200), HiLo(300, pitch),
                                HiLo(0, 1000)},
                               End()}));
        Arena_Reset(mArena.Get());
        auto* camera = reinterpret_cast<SceneCamera*>(Build());
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(camera->node.type, SCENE_CAMERA);
        EXPECT_EQ(camera->x, 10);
        EXPECT_EQ(camera->y, 20);
        EXPECT_EQ(camera->width, 320);
        EXPECT_EQ(camera->height, 240);
        EXPECT_EQ(camera->persp.fov, 45.0f);
        EXPECT_EQ(camera->target.x, 100.0f);
        EXPECT_EQ(camera->target.y, -200.0f);
        EXPECT_EQ(camera->target.z, 300.0f);
        Vec3f expected{};
        // The angle takes the same conversion as an object's rotation: 90 * 32768 / 180 = 0x4000.
        Vec3f_AddPolar(&camera->target, &expected, static_cast<std::uint16_t>(pitch * 32768 / 180), 0,
                       1000.0f);
        EXPECT_FLOAT_EQ(camera->eye.x, expected.x);
        EXPECT_FLOAT_EQ(camera->eye.y, expected.y);
        EXPECT_FLOAT_EQ(camera->eye.z, expected.z);
        const float dx = camera->eye.x - 100.0f, dy = camera->eye.y + 200.0f, dz = camera->eye.z - 300.0f;
        // A check that does not lean on Vec3f_AddPolar: whatever the angles, eye and target must
        // be 1000 apart. The tolerance leaves room for table and float rounding.
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 1000.0f, 0.5f);
    }
}

// The commands whose fields are easiest to mix up: the joint (position before rotation, flags
// from bits 8 and 9), the shadow, the texture swap, the fog, the scale and a placed node.
TEST_P(Geometry, NodeCommandsCarryTheirFields) {
    // The node lives inside mData because the command names it by address. The list takes 29
    // words, 116 bytes, and so ends well before 0x800.
    auto* existing = reinterpret_cast<SceneNode*>(mData.Host(0x800));
    const std::vector<std::uint32_t> list = Cat({
        {kGroup, kOpen},
        {Op(0x1D, 0x03020A), HiLo(1, 2), HiLo(3, 0x100), HiLo(0x200, 0x300), 0x20000, 0x8000, 0x10000},
        {Op(0x26, 0x041122), HiLo(2, 150), HiLo(50, -8), 0xABCD, 0x10203040},
        {Op(0x23, 0x050007), 0x06000100, HiLo(3, 4), 0xFF8000C0},
        {Op(0x13, 0x112233), HiLo(900, 1000)},
        {Op(0x1C), 0x18000, 0xFFFF0000u, 0x4000},
        {Op(0x07), mData.Address(0x800)},
        {kClose},
        End(),
    });
    mData.PutWords(0, list);
    // Makes the node in the given memory, with no arena, before the list that refers to it is run.
    SceneGroup_Create(nullptr, existing);
    SceneNode* root = Build();
    ASSERT_NE(root, nullptr);
    const auto c = Children(root);
    ASSERT_EQ(c.size(), 6u);

    ASSERT_EQ(c[0]->type, SCENE_JOINT);
    const auto* joint = reinterpret_cast<const SceneJoint*>(c[0]);
    // The operand 0x03020A splits by bytes: slot 3, the flag bits 0x02, joint number 0x0A.
    EXPECT_EQ(joint->slot, 3);
    EXPECT_EQ(joint->jointFlags, 0x03); // bit 8 clear, bit 9 set
    EXPECT_EQ(joint->number, 0x0A);
    EXPECT_EQ(joint->translation.x, 1);
    // Position z sits in the upper half of the same word as rotation x, so reading the two triples
    // in the wrong order would swap 3 and 0x300.
    EXPECT_EQ(joint->translation.z, 3);
    EXPECT_EQ(joint->rotation.x, 0x100);
    EXPECT_EQ(joint->rotation.z, 0x300);
    // Scales here are 16.16 fixed point, unlike the object's hundredths: 0x20000 / 0x10000 = 2.0
    // and 0x8000 / 0x10000 = 0.5.
    EXPECT_EQ(joint->scale.x, 2.0f);
    EXPECT_EQ(joint->scale.y, 0.5f);

    ASSERT_EQ(c[1]->type, SCENE_SHADOW);
    const auto* shadow = reinterpret_cast<const SceneShadow*>(c[1]);
    EXPECT_EQ(shadow->node.byteB, 4);
    EXPECT_EQ(shadow->kind, 2);
    EXPECT_EQ(shadow->xScale, 150);
    EXPECT_EQ(shadow->zScale, 50);
    // The low half of a word has to be sign-extended, or -8 would come out as 65528.
    EXPECT_EQ(shadow->heightOffset, -8);
    EXPECT_EQ(shadow->fifth, 0x11);
    EXPECT_EQ(shadow->sixth, 0x22);
    EXPECT_EQ(shadow->word, 0xABCDu);
    EXPECT_EQ(shadow->color, 0x10203040u);

    ASSERT_EQ(c[2]->type, SCENE_TEXTURE_SWAP);
    const auto* swap = reinterpret_cast<const SceneTextureSwap*>(c[2]);
    // The operand 0x050007 holds the preset in its top byte and the track in the low 16 bits.
    EXPECT_EQ(swap->combinePreset, 5);
    EXPECT_EQ(swap->track, 7);
    // The address is kept as the word from the list and not turned into a host pointer.
    EXPECT_EQ(swap->list, 0x06000100u);
    EXPECT_EQ(swap->textureEntry, 3);
    EXPECT_EQ(swap->paletteEntry, 4);
    EXPECT_EQ(swap->color, 0xFF8000C0u);

    ASSERT_EQ(c[3]->type, SCENE_FOG);
    const auto* fog = reinterpret_cast<const SceneFog*>(c[3]);
    EXPECT_EQ(fog->nearZ, 900);
    EXPECT_EQ(fog->farZ, 1000);
    // The command has room for 24 colour bits, and the node's colour gets a full alpha byte behind
    // them.
    EXPECT_EQ(fog->color, 0x112233FFu);

    ASSERT_EQ(c[4]->type, SCENE_SCALE);
    const auto* scale = reinterpret_cast<const SceneScale*>(c[4]);
    EXPECT_EQ(scale->scale.x, 1.5f);
    // 0xFFFF0000 read as signed 16.16 is -1.0. Read as unsigned it would be 65535.
    EXPECT_EQ(scale->scale.y, -1.0f);
    EXPECT_EQ(scale->scale.z, 0.25f);

    // The placed node itself is linked in, not a copy of it.
    EXPECT_EQ(c[5], existing);
}

// A list in the resident data, lifted as a table of 32-bit words, is read in host order.
TEST(GeometryInResidentData, AListOfLiftedWordsBuildsItsTree) {
    const std::vector<std::uint32_t> words = Cat({{kGroup, kOpen}, kObject, {kClose}, End()});
    constexpr std::uint32_t kImage = 0x100;
    std::vector<std::uint8_t> rom(kImage + 4 * words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (int b = 0; b < 4; ++b) {
            // Splits the word most significant byte first, the order the image has, whatever the
            // host's order is.
            rom[kImage + 4 * i + b] = static_cast<std::uint8_t>(words[i] >> (24 - 8 * b));
        }
    }
    // Receives the words in host order. It is declared before lifted and so outlives it.
    std::vector<std::uint32_t> storage(words.size());
    const KorvaneTest::LiftedScalars lifted(rom, kImage, 4,
                                            {{storage.data(), static_cast<std::uint32_t>(words.size())}});
    TestArena arena(0x2000);
    // The image's first byte stands at 0x80000400, so the list at offset 0x100 is addressed as
    // 0x80000500.
    SceneNode* root = Geo_Build(arena.Get(), 0x80000400u + kImage);
    ASSERT_NE(root, nullptr);
    const auto children = Children(root);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(reinterpret_cast<SceneObject*>(children[0])->species, 7);
}

} // namespace
