// Scene nodes and their constructors, the child ring, callbacks, the camera's and lights' setters,
// and the render matrix and scale stacks.

#include "game/graphics/SceneGraph.h"
#include "game/core/DisplayBuffers.h"
#include "game/graphics/MatrixStack.h"
#include "game/graphics/Objects.h"
#include "../GameFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using KorvaneTest::FrameList;
using KorvaneTest::SyntheticSineTable;
using KorvaneTest::TestArena;

// Runs one table row per constructor, and each row twice over: once with an arena and no memory,
// once with memory and no arena. The result comes back as void* and is read as a SceneNode, so the
// checks hold only while the common header sits at the very start of the node type.
TEST(SceneNodes, EveryConstructorTakesItsSizeAndWritesAFreshHeader) {
    const Vec3f v{1, 2, 3};
    const Vec3s r{4, 5, 6};
    // The creator is a std::function because several lambdas capture v and r by reference, which a
    // plain function pointer could not do. Taking void* gives one signature for node types that
    // are otherwise unrelated, and the lambda casts back to its own type.
    struct Case {
        const char* name;
        std::function<void*(Arena*, void*)> create;
        std::uint8_t type;
        std::int64_t size;
        std::uint8_t byteA;
    };
    // Type numbers 9 and 12 have no row, and 23 has two because both matrix list constructors make
    // the same type. The layer rows show that only the low three bits of the argument are kept in
    // byteA: 0xFD & 7 is 5 and 0x0A & 7 is 2.
    const Case cases[] = {
        {"group", [](Arena* a, void* n) { return SceneGroup_Create(a, static_cast<SceneNode*>(n)); }, 0, 48,
         0},
        {"link", [](Arena* a, void* n) { return SceneLink_Create(a, static_cast<SceneLink*>(n), nullptr); },
         1, 56, 0},
        {"camera",
         [](Arena* a, void* n) {
             return SceneCamera_Create(a, static_cast<SceneCamera*>(n), 0, 0, 320, 240);
         },
         2, 304, 0},
        {"tree root",
         [](Arena* a, void* n) { return SceneTreeRoot_Create(a, static_cast<SceneTreeRoot*>(n), 7); }, 3, 56,
         0},
        {"light group",
         [](Arena* a, void* n) { return SceneLightGroup_Create(a, static_cast<SceneLightGroup*>(n), 10); }, 4,
         72, 0},
        {"flat layer",
         [](Arena* a, void* n) { return SceneFlatLayer_Create(a, static_cast<SceneNode*>(n), 0xFD); }, 5, 48,
         5},
        {"perspective layer",
         [](Arena* a, void* n) { return ScenePerspLayer_Create(a, static_cast<SceneNode*>(n), 0x0A); }, 6, 48,
         2},
        {"fill", [](Arena* a, void* n) { return SceneFill_Create(a, static_cast<SceneFill*>(n), 1, 2, 3); },
         7, 56, 0},
        {"depth clear",
         [](Arena* a, void* n) { return SceneDepthClear_Create(a, static_cast<SceneNode*>(n)); }, 8, 48, 0},
        {"fog",
         [](Arena* a, void* n) { return SceneFog_Create(a, static_cast<SceneFog*>(n), 1, 2, 3, 4, 5, 6); },
         10, 56, 0},
        {"light",
         [](Arena* a, void* n) {
             return SceneLight_Create(a, static_cast<SceneLight*>(n), 1, 2, 3, 4, 5, 6);
         },
         11, 72, 0},
        {"ambient",
         [](Arena* a, void* n) { return SceneAmbient_Create(a, static_cast<SceneAmbient*>(n), 1, 2, 3); }, 13,
         56, 0},
        {"model part",
         [](Arena* a, void* n) {
             return SceneModelPart_Create(a, static_cast<SceneModelPart*>(n), 1, nullptr, 2, nullptr, 3,
                                          nullptr, 1);
         },
         14, 88, 0},
        {"info",
         [](Arena* a, void* n) { return SceneInfo_Create(a, static_cast<SceneInfo*>(n), 1, 2, 3, 4); }, 15,
         56, 0},
        {"range",
         [](Arena* a, void* n) { return SceneRange_Create(a, static_cast<SceneRange*>(n), -3000, 0); }, 16,
         56, 0},
        {"switch",
         [](Arena* a, void* n) { return SceneSwitch_Create(a, static_cast<SceneSwitch*>(n), 1, 4); }, 17, 56,
         0},
        {"transform",
         [&](Arena* a, void* n) { return SceneTransform_Create(a, static_cast<SceneTransform*>(n), &v, &r); },
         18, 72, 0},
        {"scale", [&](Arena* a, void* n) { return SceneScale_Create(a, static_cast<SceneScale*>(n), &v); },
         19, 64, 0},
        {"joint",
         [&](Arena* a, void* n) {
             return SceneJoint_Create(a, static_cast<SceneJoint*>(n), 1, 2, 3, &r, &r, &v);
         },
         20, 80, 0},
        {"joint list",
         [](Arena* a, void* n) {
             return SceneJointList_Create(a, static_cast<SceneJointList*>(n), 4, 0x06000010, 3);
         },
         21, 64, 0},
        {"object",
         [&](Arena* a, void* n) {
             // At 408 bytes the object is the largest row, and it sets the length of the in-place
             // buffer below. A bigger node added to the table needs that buffer enlarged too, or
             // its constructor writes past the end.
             return SceneNode_CreateObject(a, static_cast<SceneObject*>(n), 5, &v, &r, &v);
         },
         22, 408, 0x60},
        {"matrix list",
         [](Arena* a, void* n) {
             return SceneMatrixList_Create(a, static_cast<SceneMatrixList*>(n), 4, 0x06000010, nullptr);
         },
         23, 120, 0},
        {"matrix list from a pose",
         [&](Arena* a, void* n) {
             // The pose variant takes a position and rotation where the other takes a matrix, yet
             // must give the same type number and the same 120 bytes.
             return SceneMatrixList_CreateFromPose(a, static_cast<SceneMatrixList*>(n), 4, 0x06000010, &v,
                                                   &r);
         },
         23, 120, 0},
        {"billboard list",
         [&](Arena* a, void* n) {
             return SceneBillboardList_Create(a, static_cast<SceneBillboardList*>(n), 4, 0x06000010, &v,
                                              2.0f);
         },
         24, 72, 0},
        {"list",
         [](Arena* a, void* n) { return SceneList_Create(a, static_cast<SceneList*>(n), 4, 0x06000010); }, 25,
         56, 0},
        {"texture swap",
         [](Arena* a, void* n) {
             return SceneTextureSwap_Create(a, static_cast<SceneTextureSwap*>(n), 1, 2, 0x06000010, 3, 4, 5,
                                            6, 7, 8);
         },
         26, 72, 0},
        {"anchor", [](Arena* a, void* n) { return SceneAnchor_Create(a, static_cast<SceneAnchor*>(n), 100); },
         27, 56, 0},
        {"shadow",
         [](Arena* a, void* n) {
             return SceneShadow_Create(a, static_cast<SceneShadow*>(n), 6, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
         },
         28, 72, 0},
        {"light restore",
         [](Arena* a, void* n) { return SceneLightRestore_Create(a, static_cast<SceneNode*>(n)); }, 29, 48,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new arena for each row makes Used() the cost of that one node. Its 1024 bytes leave
        // room for the largest row.
        TestArena arena(1024);
        auto* node = static_cast<SceneNode*>(c.create(arena.Get(), nullptr));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(arena.Used(), c.size);
        // The sizes in the table are all multiples of 8, so nodes taken one after another stay
        // aligned without padding.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(node) % 8, 0u);
        EXPECT_EQ(node->type, c.type);
        EXPECT_EQ(node->flags, 0x11);
        EXPECT_EQ(node->byteA, c.byteA);
        // A fresh node is a ring of one, linked to itself both ways. The ring code can then rely
        // on prev and next never being null.
        EXPECT_EQ(node->prev, node);
        EXPECT_EQ(node->next, node);
        EXPECT_EQ(node->firstChild, nullptr);
        EXPECT_EQ(node->callback, nullptr);

        // In place without an arena; null memory and a full arena give null.
        alignas(8) std::uint8_t memory[408];
        // The filler keeps stale zeros from passing for a written header. 0xCD is 205, which
        // matches no type in the table, so the type check below proves that the constructor wrote
        // the field.
        std::memset(memory, 0xCD, sizeof memory);
        EXPECT_EQ(c.create(nullptr, memory), memory);
        EXPECT_EQ(reinterpret_cast<SceneNode*>(memory)->type, c.type);
        EXPECT_EQ(c.create(nullptr, nullptr), nullptr);
        // Eight bytes short is the closest miss at this alignment: a 48-byte node meets a 40-byte
        // arena.
        TestArena small(static_cast<std::uint32_t>(c.size - 8));
        // Usable memory is passed along with the full arena, yet null must come back. An arena,
        // when given, decides alone, and there is no fallback to the caller's memory.
        EXPECT_EQ(c.create(small.Get(), memory), nullptr);
    }
}

TEST(SceneNodes, PayloadsHoldTheirArguments) {
    SceneFill white;
    ASSERT_NE(SceneFill_Create(nullptr, &white, 255, 255, 255), nullptr);
    // The largest inputs fill each field: 31 << 11 | 31 << 6 | 31 << 1 | 1 is 0xFFFF, and the same
    // 16 bits are repeated in the upper half.
    EXPECT_EQ(white.color, 0xFFFFFFFFu);
    SceneFill fill;
    // Each channel loses its low three bits: 0x88 >> 3 is 17, 0x44 >> 3 is 8 and 0x22 >> 3 is 4.
    // Blue then moves up one place to 8 to leave the lowest bit for the constant 1, giving 0x8A09.
    SceneFill_Create(nullptr, &fill, 0x88, 0x44, 0x22);
    EXPECT_EQ(fill.color, 0x8A098A09u) << "17 << 11 | 8 << 6 | 8 | 1 in both halves";

    SceneFog fog;
    SceneFog_Create(nullptr, &fog, 900, 1000, 0x11, 0x22, 0x33, 0x44);
    // The first channel lands in the top byte and the last in the lowest, so the four different
    // values would expose a swapped pair.
    EXPECT_EQ(fog.color, 0x11223344u);
    EXPECT_EQ(fog.nearZ, 900);
    EXPECT_EQ(fog.farZ, 1000);

    // This global is shared by the whole program, so the old value is kept and put back below. The
    // checks in between are EXPECTs, which carry on after a failure, so the restoring line is
    // still reached.
    const Vec3s savedRotation = gDefaultRotation;
    gDefaultRotation = Vec3s{10, -20, 30};
    SceneLight light;
    SceneLight_Create(nullptr, &light, 0x1000, 0x2000, 1, 2, 3, 4);
    EXPECT_EQ(light.color, 0x01020304u);
    // The light's starting position is read from the default rotation at creation time, so the
    // global must be set before the constructor runs. A new light also starts as directional, with
    // point at 0.
    EXPECT_EQ(light.position.y, -20) << "the resident default";
    EXPECT_EQ(light.point, 0);
    gDefaultRotation = savedRotation;

    SceneMatrixList list;
    SceneMatrixList_Create(nullptr, &list, 5, 0x06000100, nullptr);
    Mtxf identity;
    Mtxf_Identity(&identity);
    // A null matrix argument stands for the identity. Comparing bytes is stricter than comparing
    // floats, as it also tells 0 from -0.
    EXPECT_EQ(std::memcmp(&list.matrix, &identity, sizeof identity), 0);
    EXPECT_EQ(list.node.byteB, 5) << "the render layer";
    EXPECT_EQ(list.list, 0x06000100u);

    SceneTextureSwap swap;
    SceneTextureSwap_Create(nullptr, &swap, 3, 7, 0x06000200, 0x8001, 2, 0xAA, 0xBB, 0xCC, 0xDD);
    EXPECT_EQ(swap.color, 0xAABBCCDDu);
    // This holds only for an unsigned field: in a signed 16-bit one, 0x8001 would read back as
    // -32767.
    EXPECT_EQ(swap.textureEntry, 0x8001);
    EXPECT_EQ(swap.track, 7);

    SceneShadow shadow;
    SceneShadow_Create(nullptr, &shadow, 6, 120, 2, 3, 4, 1, 80, 0x12345678, 1, 2, 3, 4);
    EXPECT_EQ(shadow.kind, 1);
    EXPECT_EQ(shadow.xScale, 80);
    // The order of the arguments is easy to get wrong: 120 comes early in the call and is the z
    // scale, while 80 comes later and is the x scale.
    EXPECT_EQ(shadow.zScale, 120);
    EXPECT_EQ(shadow.node.byteB, 6);
}

// Collects the children by following next from the first child, and gives an empty vector for a
// parent without any. The back link is checked at each step, so one walk covers both directions.
// The limit of 10 ends the walk when a damaged ring never returns to its first node; the caller's
// comparison then fails instead of the test hanging.
std::vector<SceneNode*> Ring(const SceneNode* parent) {
    std::vector<SceneNode*> ring;
    if (SceneNode* first = parent->firstChild) {
        SceneNode* n = first;
        // The test comes after the step because the walk starts on the very node that ends it. A
        // ring of one still yields its single node.
        do {
            EXPECT_EQ(n->next->prev, n);
            ring.push_back(n);
            n = n->next;
        } while (n != first && ring.size() < 10);
    }
    return ring;
}

TEST(SceneNodes, ChildrenFormARingInWhichTheFirstKeepsItsPlace) {
    SceneNode parent, a, b, c;
    // Linking relies on valid headers, so the four nodes are constructed before any of them is
    // added.
    for (SceneNode* n : {&parent, &a, &b, &c}) {
        SceneGroup_Create(nullptr, n);
    }
    // An empty parent has to be caught before an index is wrapped by stepping round the ring,
    // since there is no node to step from.
    EXPECT_EQ(SceneGroup_GetChild(&parent, 0), nullptr);
    SceneGroup_AddNode(&parent, &a);
    SceneGroup_AddNode(&parent, &b);
    SceneGroup_AddNode(&parent, &c);
    SceneGroup_AddNode(&parent, nullptr);
    // A null parent must leave the child's links alone. Had this call unlinked or relinked a, the
    // ring check that follows would fail.
    SceneGroup_AddNode(nullptr, &a);
    EXPECT_EQ(Ring(&parent), (std::vector<SceneNode*>{&a, &b, &c}));
    // The first child's prev is the last child, so the end of the ring is found without a walk.
    EXPECT_EQ(a.prev, &c);
    struct Case {
        std::int32_t n;
        SceneNode* child;
    };
    // Indexes past the end wrap round: with three children, 3 gives a again and 4 gives b.
    // Negative ones do not count backwards: five steps back from a would reach b, but -5 gives a.
    for (const Case& k : {Case{-5, &a}, Case{0, &a}, Case{2, &c}, Case{3, &a}, Case{4, &b}}) {
        EXPECT_EQ(SceneGroup_GetChild(&parent, k.n), k.child) << k.n;
    }

    // Removing the first child has to move the parent's pointer on to the next one, or the parent
    // would keep pointing at a node outside its ring.
    EXPECT_EQ(SceneGroup_RemoveNode(&parent, &a), &b) << "the former next";
    EXPECT_EQ(Ring(&parent), (std::vector<SceneNode*>{&b, &c}));
    // Removing the last child returns the first, because next wraps round. The parent's pointer
    // stays where it was.
    EXPECT_EQ(SceneGroup_RemoveNode(&parent, &c), &b);
    EXPECT_EQ(Ring(&parent), (std::vector<SceneNode*>{&b}));
    // An only child is its own next, so moving the pointer on would leave it at the removed node.
    // This case has to clear it instead.
    SceneGroup_RemoveNode(&parent, &b);
    EXPECT_EQ(parent.firstChild, nullptr) << "the only child gone";
}

// The node stores a plain function pointer, which cannot capture anything, so the recorder writes
// to this shared list. A test that uses it clears it first.
std::vector<std::pair<std::int32_t, SceneNode*>> sCalls;
// Its address is passed as an integer, which hides the signature from the compiler at the call. It
// must therefore keep the exact parameter and return types of the node's callback field.
std::int32_t RecordCall(std::int32_t event, SceneNode* node) {
    sCalls.emplace_back(event, node);
    return 1;
}

TEST(SceneNodes, ACallbackIsCalledOnceWithEventZeroWhenSet) {
    sCalls.clear();
    SceneNode node;
    SceneGroup_Create(nullptr, &node);
    // Setting the callback also calls it at once with event 0, before anything else has been done
    // with the node.
    SceneNode_SetCallback(&node, reinterpret_cast<std::uintptr_t>(&RecordCall), 0x55);
    EXPECT_EQ(node.callback, &RecordCall) << "a host function stands for itself";
    EXPECT_EQ(node.callbackArg, 0x55u);
    EXPECT_EQ(sCalls, (std::vector<std::pair<std::int32_t, SceneNode*>>{{0, &node}}));

    // Zero removes the callback, but the argument is still stored. The two fields are written
    // independently.
    SceneNode_SetCallback(&node, 0, 0x66);
    EXPECT_EQ(node.callback, nullptr);
    EXPECT_EQ(node.callbackArg, 0x66u);
    // An address that matches no known function ends up as null, so nothing is called through it.
    SceneNode_SetCallback(&node, 0x80123456, 0x77);
    EXPECT_EQ(node.callback, nullptr) << "a console address of no known function";
    EXPECT_EQ(node.callbackArg, 0x77u);
    SceneNode_SetCallback(nullptr, reinterpret_cast<std::uintptr_t>(&RecordCall), 0);
    // Still one call in total: clearing, the unknown address and the null node added none.
    EXPECT_EQ(sCalls.size(), 1u);
}

TEST(SceneCameraSetup, DefaultsAndSettersKeepTheirOwnFields) {
    SceneCamera camera;
    // The flat extents are half the size on either side of the centre, so 300 by 200 gives -150
    // for left and 100 for top; the offset 10, 20 has no part in them. The aspect is 300 / 200.
    SceneCamera_Create(nullptr, &camera, 10, 20, 300, 200);
    EXPECT_EQ(camera.persp.fov, 30.0f);
    EXPECT_EQ(camera.persp.aspect, 1.5f);
    EXPECT_EQ(camera.persp.nearZ, 100.0f);
    EXPECT_EQ(camera.persp.farZ, 12800.0f);
    EXPECT_EQ(camera.persp.scale, 1.0f);
    EXPECT_EQ(camera.flat.left, -150.0f);
    EXPECT_EQ(camera.flat.top, 100.0f);
    EXPECT_EQ(camera.flat.nearZ, -2.0f);
    EXPECT_EQ(camera.eye.z, 4096.0f);
    EXPECT_EQ(camera.eye.y, 512.0f);
    EXPECT_EQ(camera.up.y, 1.0f);
    EXPECT_EQ(camera.transition.kind, TRANSITION_NONE);

    // A new viewport updates the flat extents at once, 640 / 2 and -240 / 2, but the perspective
    // must be set afterwards for its aspect to follow.
    SceneCamera_SetViewport(&camera, 0, 0, 640, 240);
    EXPECT_EQ(camera.flat.right, 320.0f);
    EXPECT_EQ(camera.flat.bottom, -120.0f);
    EXPECT_EQ(camera.persp.aspect, 1.5f) << "the aspect stays until the perspective is set";
    // A value other than the default, so that the reset to 1 by the perspective setter can be
    // seen.
    camera.persp.scale = 3.0f;
    SceneCamera_SetPerspective(&camera, 45.0f, 10.0f, 5000.0f);
    EXPECT_EQ(camera.persp.aspect, 640.0f / 240.0f);
    EXPECT_EQ(camera.persp.fov, 45.0f);
    EXPECT_EQ(camera.persp.scale, 1.0f);
}

TEST(SceneCameraSetup, TheUpVectorRollsAboutTheLineOfSight) {
    // Nothing below names this object; it has to stay alive while the look-at calls run.
    const SyntheticSineTable sines;
    SceneCamera camera;
    SceneCamera_Create(nullptr, &camera, 0, 0, 320, 240);
    struct Case {
        std::uint16_t roll;
        float tx, tz;
        Vec3f up;
    };
    // Angles count 0x10000 to a full turn, so 0x4000 is 90 degrees and 0xC000 is 270, the same as
    // -90. Looking along -z, they tip the up vector to +x and -x.
    const Case cases[] = {
        {0, 0, -100, {0, 1, 0}},
        {0x4000, 100, 0, {0, 0, 1}},  // looking along +x, rolled a quarter turn
        {0x4000, 0, -100, {1, 0, 0}}, // looking along -z
        {0xC000, 0, -100, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        // The eye stands at height 50 and the target at 0, so the view slopes down. The expected
        // up vectors ignore that slope: with no roll, up is exactly (0, 1, 0).
        SceneCamera_SetLookAt(&camera, c.roll, 0, 50, 0, c.tx, 0, c.tz);
        EXPECT_EQ(camera.eye.y, 50.0f);
        EXPECT_EQ(camera.target.x, c.tx);
        EXPECT_NEAR(camera.up.x, c.up.x, 1e-6) << c.roll;
        EXPECT_NEAR(camera.up.y, c.up.y, 1e-6) << c.roll;
        EXPECT_NEAR(camera.up.z, c.up.z, 1e-6) << c.roll;
    }
}

TEST(SceneCameraSetup, ATransitionOfOneFrameOrLessTakesEffectAtOnce) {
    struct Case {
        std::int16_t kind, duration, wantKind, wantCount;
    };
    // Above one frame the kind is kept and the count starts at 1. At one or below, the kind
    // becomes its end state: a fade in or a wipe leaves the screen clear, while the other kinds
    // here leave it covered, even TRANSITION_NONE.
    const Case cases[] = {
        {TRANSITION_FADE_OUT, 10, TRANSITION_FADE_OUT, 1}, {TRANSITION_FADE_IN, 2, TRANSITION_FADE_IN, 1},
        {TRANSITION_FADE_OUT, 1, TRANSITION_COVERED, 9},   {TRANSITION_FADE_IN, 1, TRANSITION_NONE, 9},
        {TRANSITION_WIPE, 0, TRANSITION_NONE, 9},          {5, -3, TRANSITION_COVERED, 9},
        {TRANSITION_COVERED, 1, TRANSITION_COVERED, 9},    {TRANSITION_NONE, 0, TRANSITION_COVERED, 9},
    };
    for (const Case& c : cases) {
        SceneCamera camera;
        SceneCamera_Create(nullptr, &camera, 0, 0, 320, 240);
        // A marker that tells an untouched count from one started at 1.
        camera.transition.count = 9;
        SceneCamera_SetTransition(&camera, c.kind, c.duration, 0x10, 0x20, 0x30);
        EXPECT_EQ(camera.transition.kind, c.wantKind) << c.kind << " over " << c.duration;
        EXPECT_EQ(camera.transition.count, c.wantCount) << c.kind << " over " << c.duration;
        // Duration and colour are compared only where a transition really runs; one that ends at
        // once is not expected to store them.
        if (c.duration > 1) {
            EXPECT_EQ(camera.transition.duration, c.duration);
            EXPECT_EQ(camera.transition.r, 0x10);
            EXPECT_EQ(camera.transition.b, 0x30);
        }
    }
}

TEST(SceneLights, PointAndDirectionSwitchTheFlag) {
    SceneLight light;
    SceneLight_Create(nullptr, &light, 0, 0, 255, 255, 255, 255);
    const Vec3s at{100, 200, -300};
    // The setter fills the position and the three falloff numbers and turns the point flag on;
    // setting a direction turns it off again.
    SceneLight_SetPoint(&light, &at, 8, 16, 32);
    EXPECT_EQ(light.point, 1);
    EXPECT_EQ(light.position.z, -300);
    EXPECT_EQ(light.linear, 16);
    SceneLight_SetDirection(&light, 0x1234, 0x5678);
    EXPECT_EQ(light.point, 0);
    EXPECT_EQ(light.pitch, 0x1234);
    EXPECT_EQ(light.yaw, 0x5678);
    // A null light is ignored, and the test passes here simply by returning from both calls.
    SceneLight_SetPoint(nullptr, &at, 0, 0, 0);
    SceneLight_SetDirection(nullptr, 0, 0);
}

class Stacks : public ::testing::Test {
  protected:
    // The offset ends up in row 3, which is why the tests read m[3][0] and m[3][1].
    static Mtxf Translation(float x, float y, float z) {
        Mtxf m;
        const Vec3f t{x, y, z};
        Mtxf_Translate(&m, &t);
        return m;
    }
    // Uses the same conversion as the stack should, so the results can be compared byte by byte
    // without rounding tolerance.
    static FixedMatrix Fixed(const Mtxf& m) {
        FixedMatrix f;
        Mtxf_ToFixedMatrix(&f, &m);
        return f;
    }
    // Made anew for each test, before its body runs, so matrix blocks taken by one test do not use
    // up the room of the next.
    FrameList mFrame;
};

TEST_F(Stacks, PushesMultiplyOntoTheTopAndConvertIntoTheGivenOrATakenBlock) {
    FixedMatrix given;
    // Reset hands back the block it was given, filled with the identity, and puts the stack at
    // depth 0.
    EXPECT_EQ(MatrixStack_Reset(&given), &given);
    Mtxf identity;
    Mtxf_Identity(&identity);
    const FixedMatrix fixedIdentity = Fixed(identity);
    EXPECT_EQ(std::memcmp(&given, &fixedIdentity, sizeof given), 0);
    EXPECT_EQ(gMatrixStack.depth, 0);

    const Mtxf move = Translation(10, 20, 30);
    const std::uint32_t before = Gfx_GetDynamicFree();
    FixedMatrix* taken = MatrixStack_PushMul(&move, nullptr);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(Gfx_GetDynamicFree(), before - 64) << "64 bytes from the display-list buffer";
    EXPECT_EQ(gMatrixStack.fixed[1], taken);
    const Vec3f twice{2, 2, 2};
    // Set by hand at the depth the next push will reach, so that the push can be seen to clear it.
    gMatrixStack.inherited[2] = 1;
    MatrixStack_PushScale(&twice, nullptr);
    EXPECT_EQ(gMatrixStack.inherited[2], 0);
    const Mtxf move2 = Translation(1, 0, 0);
    MatrixStack_PushMul(&move2, nullptr);
    EXPECT_EQ(gMatrixStack.depth, 3);
    // The scale applies to the rows of the axes only; the new matrix goes in front of the top.
    const Mtxf* top = MatrixStack_GetRelative(0);
    // The newest offset passes through the scale before the first offset is added: 1 x 2 + 10 =
    // 12. The opposite order of multiplication would give 11.
    EXPECT_EQ(top->m[3][0], 12.0f);
    EXPECT_EQ(top->m[3][1], 20.0f);
    EXPECT_EQ(top->m[0][0], 2.0f);
    const FixedMatrix fixedTop = Fixed(*top);
    EXPECT_EQ(std::memcmp(gMatrixStack.fixed[3], &fixedTop, sizeof(FixedMatrix)), 0);
    // Offsets count from the current depth 3, so -3 is the bottom slot. One step below that, or
    // one above the top, gives null.
    EXPECT_EQ(MatrixStack_GetRelative(-1), &gMatrixStack.slots[2]);
    EXPECT_EQ(MatrixStack_GetRelative(-3), &gMatrixStack.slots[0]);
    EXPECT_EQ(MatrixStack_GetRelative(-4), nullptr);
    EXPECT_EQ(MatrixStack_GetRelative(1), nullptr);
    // Unlike the relative lookup, this one is bounded by the array and not by the depth: slot 31
    // is available although only depth 3 is in use.
    EXPECT_EQ(MatrixStack_GetAt(31), &gMatrixStack.slots[31]);
    EXPECT_EQ(MatrixStack_GetAt(32), nullptr);

    // Replaces the top without changing the depth. The converted matrix goes to the given block,
    // which takes over the place of the one the last push had taken.
    MatrixStack_SetTop(&move, &given);
    const FixedMatrix fixedMove = Fixed(move);
    EXPECT_EQ(std::memcmp(&given, &fixedMove, sizeof given), 0);
    EXPECT_EQ(gMatrixStack.fixed[3], &given);
}

TEST_F(Stacks, APushPastTheLastDepthOrWithoutRoomIsRefused) {
    MatrixStack_Reset(nullptr);
    const Mtxf move = Translation(1, 0, 0);
    // Starts at 1 because the reset already fills depth 0, so 31 pushes reach the last of the 32
    // depths.
    for (int i = 1; i < MATRIX_STACK_DEPTHS; ++i) {
        ASSERT_NE(MatrixStack_PushMul(&move, nullptr), nullptr) << i;
    }
    EXPECT_EQ(gMatrixStack.depth, 31);
    const Vec3f unit{1, 1, 1};
    FixedMatrix given;
    // A block is supplied here, so lack of buffer room cannot be the cause of the refusal; only
    // the depth limit can.
    EXPECT_EQ(MatrixStack_PushMul(&move, &given), nullptr);
    EXPECT_EQ(MatrixStack_PushScale(&unit, &given), nullptr);
    EXPECT_EQ(gMatrixStack.depth, 31);
    // Thirty-one offsets of 1 add up to 31. A refused push that still wrote its product would show
    // 32.
    EXPECT_EQ(MatrixStack_GetRelative(0)->m[3][0], 31.0f) << "the last depth left as it was";

    // Going back to a middle depth rules out the depth limit, so the refusal below comes from the
    // drained buffer alone.
    gMatrixStack.depth = 5;
    while (Gfx_AllocDynamic(64) != nullptr) {
    }
    EXPECT_EQ(MatrixStack_PushMul(&move, nullptr), nullptr);
    // The depth may only advance once a block is in hand, or the top would have no converted
    // matrix behind it.
    EXPECT_EQ(gMatrixStack.depth, 5) << "nothing pushed without a block";
}

TEST_F(Stacks, TheScaleStackMultipliesFromTheDefaultScaleAndStopsAtItsEnd) {
    const Vec3f saved = gDefaultScale[0];
    // Three different values, so that a mixed-up axis would show.
    gDefaultScale[0] = Vec3f{1, 2, 4};
    // A leftover count that the reset has to bring back to 0.
    gScaleStack.count = 7;
    ScaleStack_Reset();
    EXPECT_EQ(gScaleStack.count, 0);
    const Vec3f s{0.5f, 3, 1};
    // Multiplies axis by axis onto the default: 1 x 0.5, 2 x 3 and 4 x 1. The result goes to entry
    // 1, leaving entry 0 as the base.
    const Vec3f* e = ScaleStack_Push(&s);
    ASSERT_EQ(e, &gScaleStack.entries[1]);
    EXPECT_EQ(e->x, 0.5f);
    EXPECT_EQ(e->y, 6.0f);
    EXPECT_EQ(e->z, 4.0f);
    // One push is already done, so this loop fills entries 2 to 31. The push after it is refused
    // and must leave the count at 31.
    for (int i = 2; i < MATRIX_STACK_DEPTHS; ++i) {
        ASSERT_NE(ScaleStack_Push(&s), nullptr) << i;
    }
    EXPECT_EQ(ScaleStack_Push(&s), nullptr);
    EXPECT_EQ(gScaleStack.count, 31);
    gDefaultScale[0] = saved;
}

} // namespace
