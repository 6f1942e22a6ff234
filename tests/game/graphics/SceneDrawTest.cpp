// Drawing scene trees: the walk over a synthetic draw-routine table, the commands of the game's
// routines read back in the order they run, the light table, layered groups, ranges and switches,
// objects and their anchors, joints, texture swaps, shadows, the broadcast and the effect clock,
// and the subtrees left out when the display-list buffer or the matrix stack runs out.

#include "game/graphics/SceneDraw.h"
#include "../DisplayListReader.h"
#include "../GameFixtures.h"
#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/Segments.h"
#include "game/graphics/MatrixStack.h"
#include "game/graphics/Objects.h"
#include "game/graphics/RenderLayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

using KorvaneTest::FrameList;
using KorvaneTest::MarkedList;
using KorvaneTest::Markers;

// Compared against the whole first word of a command, so it matches only when the lower 24 bits
// are zero too.
constexpr std::uint64_t kSync = 0xE7000000u;

// Commands carry host pointers in their second word, so an expected address is widened to 64 bits
// here before it is compared with w1.
std::uint64_t Host(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// Keeps the commands whose top byte of w0 equals op, in the order they came: 0xDC080008 shifted
// right by 24 gives 0xDC. Nothing found gives an empty vector, so callers check the size before
// they index.
std::vector<DisplayCommand> WithOpcode(const std::vector<DisplayCommand>& commands, std::uint8_t op) {
    std::vector<DisplayCommand> out;
    std::copy_if(commands.begin(), commands.end(), std::back_inserter(out),
                 [op](const DisplayCommand& c) { return (c.w0 >> 24) == op; });
    return out;
}

// What the walk did, in order: routines of the synthetic table, callbacks and interpolation marks.
std::vector<std::string> sEvents;
// Filled by the interpolation hook the fixture installs, one entry a call. Both logs are
// file-scope because plain function pointers write to them, so the fixture has to empty them
// before each test.
std::vector<const SceneNode*> sInterp;

// The letter is the low byte of the reserved word. A node that was never given one still yields a
// string of length one, holding a zero character, not an empty string.
std::string Name(const SceneNode* n) {
    return std::string(1, static_cast<char>(n->reserved));
}

// Logs the node before going down, so the log reads parent first. Without the call to
// SceneDraw_DrawChildren the walk would stop at the first recorded node and nothing below it would
// show.
void Recording(SceneNode* node) {
    sEvents.push_back(Name(node));
    SceneDraw_DrawChildren(node);
}

// Logs the letter and the event number, so a node 'a' drawn with event 2 gives "a:2", distinct
// from the plain "a" of its routine. The non-zero return does not stop the drawing: the ring-order
// test expects "a" right after "a:2".
int32_t RecordingCallback(int32_t event, SceneNode* node) {
    sEvents.push_back(Name(node) + ":" + std::to_string(event));
    return static_cast<int32_t>(node->reserved);
}

// The nodes of one test, kept in place while it runs.
class Nodes {
  public:
    // Hands out zeroed raw bytes seen as a T. No constructor or destructor of T runs, so a type
    // made here must be usable from zeroed memory plus its Create call. The pointer lives as long
    // as this Nodes object.
    template <typename T>
    T* Make() {
        mStore.emplace_back(sizeof(T) + 16);
        return reinterpret_cast<T*>(mStore.back().data());
    }
    // A group named by a letter (kept in the header's unused word).
    SceneNode* Named(char name, SceneNode* parent = nullptr) {
        SceneNode* n = SceneGroup_Create(nullptr, Make<SceneNode>());
        n->reserved = static_cast<std::uint8_t>(name);
        // Without a parent the node stays detached, which the link and broadcast tests need for
        // targets and rings of their own.
        if (parent != nullptr) {
            SceneGroup_AddNode(parent, n);
        }
        return n;
    }

  private:
    // Growing a deque at its end leaves the earlier elements where they are, so pointers already
    // linked into a tree stay valid while more nodes are made.
    std::deque<std::vector<std::uint8_t>> mStore;
};

// The drawing code works on globals, so each test gets them reset, with segment 1 and the
// interpolation hook in place, and gives them back afterwards. Trees are built from mNodes and
// hung under mRoot. Tests that swap routines call InstallRecording; the others run with the game's
// own.
class SceneDrawing : public ::testing::Test {
  protected:
    // The members below are already built when this body runs, so the segment memory and the root
    // node exist before the globals are pointed at them.
    SceneDrawing() {
        SceneDraw_ResetForTests();
        gEffectClock = 0;
        mSavedScale = gDefaultScale[0];
        gDefaultScale[0] = Vec3f{1.0f, 1.0f, 1.0f};
        sEvents.clear();
        sInterp.clear();
        // The game's fixed lists in segment 1 that shadows and grounded models call: markers of
        // their offsets.
        for (const std::uint32_t offset : {0xC80u, 0xD08u, 0xD90u}) {
            // The storage is made of 64-bit words so that an offset such as 0xD08, a multiple of 8
            // but not of 16, is still aligned for a command. The last list starts at 0xD90 and
            // ends well inside the 0x1000 bytes.
            auto* list =
                reinterpret_cast<DisplayCommand*>(reinterpret_cast<std::uint8_t*>(mSegment.data()) + offset);
            // A zero first word with the offset in the second is what Markers reports, so a call
            // to the list at 0xC80 reads back as the value 0xC80.
            list[0] = DisplayCommand{0, offset};
            list[1] = DisplayCommand{0xDF000000u, 0};
        }
        // The size is in bytes: 512 words of 8 give 0x1000.
        Segment_Set(1, mSegment.data(), mSegment.size() * sizeof(std::uint64_t));
        GameApplication app{};
        // The hook captures nothing and writes to the file-scope log, where the walk tests compare
        // the exact sequence of nodes.
        app.Port_InterpSetObject = [](const void* n) { sInterp.push_back(static_cast<const SceneNode*>(n)); };
        Game_InstallApplication(&app);
    }
    // Segment 1 is cleared in the body, before the members are destroyed, so it never points at
    // freed storage. The saved scale goes back because the other tests of the process share it.
    ~SceneDrawing() override {
        Segment_Clear(1);
        Game_InstallApplication(nullptr);
        SceneDraw_ResetForTests();
        gDefaultScale[0] = mSavedScale;
        gEffectClock = 0;
    }

    // Every type draws as the recording routine but those given.
    static void InstallRecording(std::initializer_list<std::pair<int, SceneDrawRoutine>> real = {}) {
        // The whole table is filled first and the given pairs are written over it, so a pair can
        // also carry nullptr to make a type draw nothing. The type is used as an index unchecked
        // and has to be below SCENE_NODE_TYPES.
        SceneDrawRoutine table[SCENE_NODE_TYPES];
        std::fill(std::begin(table), std::end(table), Recording);
        for (const auto& [type, routine] : real) {
            table[type] = routine;
        }
        SceneDraw_InstallRoutines(table);
    }

    // camera (0, 0, 320, 240) looking down -z from the origin, so view depth = z; a light group of
    // value 1 inside it; a perspective layered group inside that. Returns the layered group.
    SceneNode* Stage(SceneNode* root) {
        // The nodes are nested camera, light group, layer, because each needs the context its
        // parent sets up while drawing. mCamera and mGroup are overwritten on every call, so a
        // test calls this once.
        mCamera = SceneCamera_Create(nullptr, mNodes.Make<SceneCamera>(), 0, 0, 320, 240);
        mCamera->eye = Vec3f{0, 0, 0};
        mCamera->target = Vec3f{0, 0, -1};
        SceneGroup_AddNode(root, &mCamera->node);
        // The 1 is the value the object ids are matched against: objects with id 1 or 10 draw in
        // this group, one with id 2 does not.
        mGroup = SceneLightGroup_Create(nullptr, mNodes.Make<SceneLightGroup>(), 1);
        SceneGroup_AddNode(&mCamera->node, &mGroup->node);
        SceneNode* layer = ScenePerspLayer_Create(nullptr, mNodes.Make<SceneNode>(), 0);
        SceneGroup_AddNode(&mGroup->node, layer);
        return layer;
    }

    // A transform at the origin.
    SceneTransform* Place(SceneNode* parent) {
        // With no rotation, only the translation decides where children land. Callers may change
        // it through the returned pointer between draws, as the range test does.
        const Vec3f origin{0, 0, 0};
        const Vec3s still{0, 0, 0};
        SceneTransform* t = SceneTransform_Create(nullptr, mNodes.Make<SceneTransform>(), &origin, &still);
        SceneGroup_AddNode(parent, &t->node);
        return t;
    }

    // Makes an unrotated object at unit scale, so positions read back below it equal the given
    // ones. It comes from the fixture's store and so outlives the per-case stores some tests keep
    // its children in; those tests unlink it before the children go.
    SceneObject* Object(SceneNode* parent, std::uint16_t id, const Vec3f& position) {
        const Vec3s rotation{0, 0, 0};
        const Vec3f scale{1, 1, 1};
        SceneObject* o =
            SceneNode_CreateObject(nullptr, mNodes.Make<SceneObject>(), -1, &position, &rotation, &scale);
        o->id = id;
        SceneGroup_AddNode(parent, &o->node);
        return o;
    }

    std::vector<std::uint64_t> mSegment = std::vector<std::uint64_t>(0x1000 / 8);
    FrameList mFrame;
    KorvaneTest::SyntheticSineTable mSines;
    Nodes mNodes;
    // Has to be declared after mNodes: members are initialised in the order of declaration, and
    // this one allocates from that store.
    SceneNode* mRoot = mNodes.Named('r');
    SceneCamera* mCamera = nullptr;
    SceneLightGroup* mGroup = nullptr;
    Vec3f mSavedScale{};
};

// ---- The walk ----------------------------------------------------------------------------------

TEST_F(SceneDrawing, AnActiveRootSetsUpThePipelineAndAnInactiveOneOnlyResetsTheLayerFlags) {
    // Both globals are set to values that differ from the fixture's start, so the later checks
    // prove that the draw took the clock over and cleared the flags.
    gEffectClock = 77;
    Render_SetLayerFlags(3);
    Obj_DrawTree(mRoot);
    // The comparison is exact, so an extra, missing or reordered command fails. The root has no
    // children, which leaves the setup alone in the frame.
    const std::vector<DisplayCommand> want = {
        {kSync, 0},
        {0xE3000F00u, 0},
        {0xE3001001u, 0},
        {0xE3000D01u, 0},
        {0xE3000C00u, 0x80000u},
        {0xE3001201u, 0x2000u},
        {0xE3001402u, 0xC00u},
        {0xE3001700u, 0},
        {0xE2001E01u, 0},
        {0xE3001801u, 0},
        {0xE3001A01u, 0},
    };
    EXPECT_EQ(mFrame.Executed(), want);
    EXPECT_EQ(gEffectPhases.clock, 77);
    EXPECT_EQ(Render_GetLayerFlags(), 0);

    // The second half changes the clock to 78 and expects the phases to stay at 77: an inactive
    // root returns before it updates them or moves the cursor, but the flags are cleared all the
    // same so that they cannot leak into the next tree.
    const DisplayCommand* mark = gDlCursor;
    mRoot->flags = 0;
    gEffectClock = 78;
    Render_SetLayerFlags(2);
    Obj_DrawTree(mRoot);
    EXPECT_EQ(gDlCursor, mark);
    EXPECT_EQ(gEffectPhases.clock, 77);
    EXPECT_EQ(Render_GetLayerFlags(), 0);
}

TEST_F(SceneDrawing, ChildrenDrawInRingOrderWithTheirCallbacksAndInterpolationMarks) {
    InstallRecording({{SCENE_INFO, nullptr}});
    SceneNode* a = mNodes.Named('a', mRoot);
    SceneNode* b = mNodes.Named('b', mRoot);
    SceneNode* c = mNodes.Named('c', mRoot);
    SceneNode* d = mNodes.Named('d', c);
    SceneNode* e = mNodes.Named('e', mRoot);
    a->callback = RecordingCallback;
    b->flags = 0; // inactive: neither its callback nor its routine
    b->callback = RecordingCallback;
    e->type = SCENE_INFO; // a null table entry draws nothing
    SceneNode* f = mNodes.Named('f', mRoot);
    f->type = 200; // no such type
    Obj_DrawTree(mRoot);
    // The root's letter is missing because the walk starts with its children and does not send the
    // root through the table.
    EXPECT_EQ(sEvents, (std::vector<std::string>{"a:2", "a", "c", "d"}));
    // A node is marked before it draws, and its parent is marked again afterwards, so later
    // commands belong to the parent. For c this reads c, d, back to c, back to the root. The
    // inactive b leaves no mark, while e and f are marked although no routine draws them.
    EXPECT_EQ(sInterp, (std::vector<const SceneNode*>{a, mRoot, c, d, c, mRoot, e, mRoot, f, mRoot}));
    EXPECT_EQ(gSceneDraw.treeRoot, nullptr);
}

TEST_F(SceneDrawing, ALinkDrawsItsActiveTargetInPlaceThenItsOwnChildren) {
    InstallRecording({{SCENE_LINK, SceneDraw_Link}});
    // The target hangs under no parent, so it can only be reached through the link.
    SceneNode* target = mNodes.Named('t');
    target->callback = RecordingCallback;
    mNodes.Named('u', target);
    SceneLink* link = SceneLink_Create(nullptr, mNodes.Make<SceneLink>(), target);
    SceneGroup_AddNode(mRoot, &link->node);
    SceneNode* own = mNodes.Named('o', &link->node);
    Obj_DrawTree(mRoot);
    EXPECT_EQ(sEvents, (std::vector<std::string>{"t:2", "t", "u", "o"}));
    // The target is not marked when the link enters it: the mark stays on the link until u is
    // drawn, and only then returns to the target. After that come the link's own child, the link
    // again and the root.
    EXPECT_EQ(sInterp, (std::vector<const SceneNode*>{&link->node, target->firstChild, target, own,
                                                      &link->node, mRoot}));

    sEvents.clear();
    // Turning the target off must not take the link's own children with it, so "o" is still
    // expected.
    target->flags = 0;
    Obj_DrawTree(mRoot);
    EXPECT_EQ(sEvents, std::vector<std::string>{"o"});
}

TEST_F(SceneDrawing, ASwitchDrawsItsSelectedChildCountingRoundTheRing) {
    InstallRecording({{SCENE_SWITCH, SceneDraw_Switch}});
    SceneSwitch* sw = SceneSwitch_Create(nullptr, mNodes.Make<SceneSwitch>(), 0, 0);
    SceneGroup_AddNode(mRoot, &sw->node);
    for (const char name : {'x', 'y', 'z'}) {
        // The callbacks are there to show that they are not used: the switch goes straight to the
        // child's routine, so the log holds "x" and no "x:2".
        mNodes.Named(name, &sw->node)->callback = RecordingCallback;
    }
    struct Case {
        std::int16_t selected;
        const char* drawn;
    };
    // With three children the count goes round: 4 passes x, y, z and x again to land on y, and 5
    // lands on z. A negative selection does not count backwards but stays on the first child, so
    // -2 draws x.
    for (const Case& c : {Case{0, "x"}, Case{-2, "x"}, Case{1, "y"}, Case{4, "y"}, Case{5, "z"}}) {
        sEvents.clear();
        sw->selected = c.selected;
        Obj_DrawTree(mRoot);
        EXPECT_EQ(sEvents, std::vector<std::string>{c.drawn}) << c.selected;
    }
    // A switch without children has no ring to count round, so the routine is called directly to
    // check that it returns without drawing.
    SceneSwitch* empty = SceneSwitch_Create(nullptr, mNodes.Make<SceneSwitch>(), 0, 2);
    sEvents.clear();
    SceneDraw_Switch(&empty->node);
    EXPECT_TRUE(sEvents.empty());
}

TEST_F(SceneDrawing, TheBroadcastReachesEveryNodeActiveOrNotWithItsContextSet) {
    SceneNode* a = mNodes.Named('a');
    SceneCamera* camera = SceneCamera_Create(nullptr, mNodes.Make<SceneCamera>(), 0, 0, 8, 8);
    camera->node.reserved = 'k';
    SceneGroup_AddNode(a, &camera->node);
    SceneNode* b = mNodes.Named('b');
    b->flags = 0;
    // The ring is closed by hand because neither node has a parent to link them. With two members,
    // next and prev of each point at the other.
    a->next = b; // a and b are siblings of one ring
    a->prev = b;
    b->next = a;
    b->prev = a;
    SceneNode* c = mNodes.Named('c', b);
    // Static, because the callback captures nothing and can only reach storage that outlives the
    // call. It is cleared by hand since it would keep its entries if the test ran again.
    static std::vector<std::string> seen;
    seen.clear();
    const auto callback = [](int32_t event, SceneNode* node) -> int32_t {
        // The suffix "k" is added only while a camera is set, which makes the context visible in
        // the log.
        seen.push_back(Name(node) + std::to_string(event) + (gSceneDraw.camera != nullptr ? "k" : ""));
        return node->reserved;
    };
    SceneNode* withChild = mNodes.Named('w', &camera->node);
    for (SceneNode* n : {a, &camera->node, withChild, b, c}) {
        n->callback = callback;
    }
    // The result is what the last callback returned. The calls return a, k, w, b and c in turn,
    // and 'w' is the largest, so 'c' rules out a maximum as well as the first value.
    EXPECT_EQ(Scene_Broadcast(a, 9), 'c');
    // The camera's own callback runs before its context is set, hence "k9" without the suffix; its
    // child sees it, and b no longer does. The inactive b and its child c are visited like the
    // rest.
    EXPECT_EQ(seen, (std::vector<std::string>{"a9", "k9", "w9k", "b9", "c9"}));
    EXPECT_EQ(gSceneDraw.camera, nullptr);
    // A node without a callback leaves the result at 0.
    EXPECT_EQ(Scene_Broadcast(mNodes.Named('n'), 9), 0);
}

TEST_F(SceneDrawing, TheEffectClockWrapsAndStampsTheLightGroups) {
    // The clock counts in 16 bits: one tick from 0xFFFF gives 0. The second tick makes it 1, so
    // that the stamp checked below differs from zeroed memory.
    gEffectClock = 0xFFFF;
    Gfx_TickEffectClock();
    EXPECT_EQ(gEffectClock, 0);
    Gfx_TickEffectClock();
    Stage(mRoot);
    Obj_DrawTree(mRoot);
    EXPECT_EQ(mGroup->clockStamp, 1);
    EXPECT_EQ(Render_IsLightGroupCurrent(), 1); // none is being drawn
    // Drawing leaves no light group set, so it is put in by hand. The stamp 1 equals the clock 1
    // and the group counts as current; after one more tick the clock is 2 and it does not.
    gSceneDraw.lightGroup = mGroup;
    EXPECT_EQ(Render_IsLightGroupCurrent(), 1);
    Gfx_TickEffectClock();
    EXPECT_EQ(Render_IsLightGroupCurrent(), 0);
    gSceneDraw.lightGroup = nullptr;
}

// ---- Camera, layers, ranges --------------------------------------------------------------------

TEST_F(SceneDrawing, ACameraSetsItsViewportAndScissorAndACoveredOneSkipsItsChildren) {
    // Only the camera uses its real routine. The child is recorded, so an empty log later means
    // that the camera did not go on to its children.
    InstallRecording({{SCENE_CAMERA, SceneDraw_Camera}});
    SceneCamera* camera = SceneCamera_Create(nullptr, mNodes.Make<SceneCamera>(), 10, 20, 300, 200);
    SceneGroup_AddNode(mRoot, &camera->node);
    // Noted during the child's callback, since the camera is unset again by the time the tree has
    // been drawn.
    static SceneCamera* seenCamera = nullptr;
    SceneNode* child = mNodes.Named('c', &camera->node);
    child->callback = [](int32_t, SceneNode*) -> int32_t {
        seenCamera = gSceneDraw.camera;
        return 0;
    };
    Obj_DrawTree(mRoot);
    EXPECT_EQ(sEvents, std::vector<std::string>{"c"});
    EXPECT_EQ(seenCamera, camera);
    EXPECT_EQ(gSceneDraw.camera, nullptr);

    const std::vector<DisplayCommand> run = mFrame.Executed();
    const auto viewport = WithOpcode(run, 0xDC);
    ASSERT_EQ(viewport.size(), 1u);
    EXPECT_EQ(viewport[0].w0, 0xDC080008u);
    const auto* vp = reinterpret_cast<const GfxViewport*>(viewport[0].w1);
    EXPECT_EQ(vp, camera->viewport);
    // The viewport holds its size in half extents and its centre, both in quarter pixels. Width
    // 300 gives 300 / 2 * 4 = 600 and height 200 gives 400; the centre is (10 + 150) * 4 = 640 and
    // (20 + 100) * 4 = 480.
    const std::int16_t scale[3] = {600, 400, 511};
    const std::int16_t translation[3] = {640, 480, 511};
    EXPECT_TRUE(std::equal(scale, scale + 3, vp->scale));
    EXPECT_TRUE(std::equal(translation, translation + 3, vp->translation));
    const auto scissor = WithOpcode(run, 0xED);
    ASSERT_FALSE(scissor.empty());
    // The scissor packs its corners in quarter pixels, x shifted by 12 over y: the upper left is
    // 10 * 4 = 40 and 20 * 4 = 80, the lower right (10 + 300) * 4 = 1240 and (20 + 200) * 4 = 880.
    EXPECT_EQ(scissor[0], (DisplayCommand{0xED000000u | 40u << 12 | 80u, 1240u << 12 | 880u}));

    sEvents.clear();
    camera->transition.kind = TRANSITION_COVERED;
    camera->transition.duration = 1;
    Obj_DrawTree(mRoot);
    EXPECT_TRUE(sEvents.empty());
}

TEST_F(SceneDrawing, ALayeredGroupOpensOnceAndANestedOneDrawsNothing) {
    SceneNode* layer = Stage(mRoot);
    const MarkedList outer(1), inner(2);
    SceneList* a = SceneList_Create(nullptr, mNodes.Make<SceneList>(), 0, outer.Address());
    SceneGroup_AddNode(layer, &a->node);
    SceneNode* nested = SceneFlatLayer_Create(nullptr, mNodes.Make<SceneNode>(), 1);
    SceneGroup_AddNode(layer, nested);
    // This list is as complete as the outer one, so a missing marker 2 can only come from the
    // layer it hangs in.
    SceneList* b = SceneList_Create(nullptr, mNodes.Make<SceneList>(), 0, inner.Address());
    SceneGroup_AddNode(nested, &b->node);
    Obj_DrawTree(mRoot);
    const std::vector<DisplayCommand> run = mFrame.Executed();
    EXPECT_EQ(Markers(run), std::vector<std::uint64_t>{1});
    // The nested group must not close or replace the outer one, and after the tree no layer may be
    // left open for the next one.
    EXPECT_EQ(Render_IsLayeredDrawingOpen(), 0);
    EXPECT_EQ(gSceneDraw.layeredNode, nullptr);
    // The perspective group loads the camera's projection and view.
    const auto matrices = WithOpcode(run, 0xDA);
    ASSERT_GE(matrices.size(), 3u);
    EXPECT_NE(
        std::find(matrices.begin(), matrices.end(), DisplayCommand{0xDA380007u, Host(mCamera->persp.matrix)}),
        matrices.end());
    EXPECT_NE(
        std::find(matrices.begin(), matrices.end(), DisplayCommand{0xDA380005u, Host(mCamera->viewFixed)}),
        matrices.end());
}

TEST_F(SceneDrawing, AListNodesCallbackMayReplaceItsListBeforeItIsFiled) {
    SceneNode* layer = Stage(mRoot);
    // The captureless callback can only name it because it is static.
    static MarkedList replacement(7);
    // Starts with no list at all: the node still gets its second callback, so the list has to be
    // read after that callback and not before.
    SceneList* plain = SceneList_Create(nullptr, mNodes.Make<SceneList>(), 0, 0);
    SceneGroup_AddNode(layer, &plain->node);
    static std::vector<int> events;
    events.clear();
    plain->node.callback = [](int32_t event, SceneNode* node) -> int32_t {
        events.push_back(event);
        if (event == 5) {
            // The cast relies on the node header standing at the start of SceneList.
            reinterpret_cast<SceneList*>(node)->list = replacement.Address();
        }
        return 0;
    };
    Obj_DrawTree(mRoot);
    EXPECT_EQ(events, (std::vector<int>{2, 5}));
    EXPECT_EQ(Markers(mFrame.Executed()), std::vector<std::uint64_t>{7});
}

TEST_F(SceneDrawing, TheLayerFlagsSetBeforeATreeReachItsLayeredDrawingOnly) {
    SceneNode* layer = Stage(mRoot);
    const MarkedList list(3);
    SceneList* a = SceneList_Create(nullptr, mNodes.Make<SceneList>(), 0, list.Address());
    SceneGroup_AddNode(layer, &a->node);
    // The flags last for one tree. The first draw files nothing; it also clears them, so the
    // second draw of the same tree yields the one marker 3.
    Render_SetLayerFlags(RENDER_FLAG_FILE_NOTHING);
    Obj_DrawTree(mRoot);
    EXPECT_TRUE(Markers(mFrame.Executed()).empty());
    Obj_DrawTree(mRoot);
    EXPECT_EQ(Markers(mFrame.Executed()), std::vector<std::uint64_t>{3});
}

TEST_F(SceneDrawing, ARangeDrawsItsChildrenWhileTheSixteenBitDepthLiesInIt) {
    SceneNode* layer = Stage(mRoot);
    SceneTransform* place = Place(layer);
    SceneRange* range = SceneRange_Create(nullptr, mNodes.Make<SceneRange>(), -3000, 0);
    SceneGroup_AddNode(&place->node, &range->node);
    // The camera, group, layer and transform stay real because the range tests a depth that they
    // build up. The child 'i' is the only node below the range, so any entry in the log means the
    // range let it through.
    InstallRecording({{SCENE_CAMERA, SceneDraw_Camera},
                      {SCENE_LIGHT_GROUP, SceneDraw_LightGroup},
                      {SCENE_PERSP_LAYER, SceneDraw_PerspLayer},
                      {SCENE_TRANSFORM, SceneDraw_Transform},
                      {SCENE_RANGE, SceneDraw_Range}});
    mNodes.Named('i', &range->node);
    struct Case {
        float z;
        bool drawn;
    };
    // The depth is cut to a 16-bit integer before the test, with the lower bound inside and the
    // upper one outside. So -0.5 becomes 0 and falls out, 62536 wraps to 62536 - 65536 = -3000 and
    // is drawn, and 65536 wraps to 0 and is not.
    for (const Case& c : {Case{-3000, true}, Case{-1, true}, Case{-0.5f, false}, Case{0, false},
                          Case{-3001, false}, Case{62536, true}, Case{65536, false}}) {
        sEvents.clear();
        place->translation = Vec3f{5, 7, c.z};
        Obj_DrawTree(mRoot);
        EXPECT_EQ(!sEvents.empty(), c.drawn) << c.z;
    }
}

// ---- Lights and fog ----------------------------------------------------------------------------

TEST_F(SceneDrawing, LightsFillTheGroupsTableAndTheAmbientNodeUploadsIt) {
    Stage(mRoot);
    SceneNode* layer = mGroup->node.firstChild;
    SceneLight* sun = SceneLight_Create(nullptr, mNodes.Make<SceneLight>(), 0x4000, 0, 10, 20, 30, 40);
    SceneLight* lamp = SceneLight_Create(nullptr, mNodes.Make<SceneLight>(), 0, 0, 50, 60, 70, 80);
    const Vec3s at{-300, 2, 1000};
    SceneLight_SetPoint(lamp, &at, 1, 2, 3);
    SceneAmbient* ambient = SceneAmbient_Create(nullptr, mNodes.Make<SceneAmbient>(), 90, 100, 110);
    // Stage has already hung the layer in the group. It is taken out and added again last, so that
    // the lights and the ambient node come before what they light.
    SceneGroup_RemoveNode(&mGroup->node, layer);
    for (SceneNode* n : {&sun->node, &lamp->node, &ambient->node, layer}) {
        SceneGroup_AddNode(&mGroup->node, n);
    }
    const DisplayCommand* mark = gDlCursor;
    Obj_DrawTree(mRoot);
    const std::uint8_t* t = mGroup->lightTable;
    ASSERT_NE(t, nullptr);
    // Two lights, one of them a point light, were in the table when the ambient node was reached,
    // and firstUpload keeps that count.
    EXPECT_EQ(mGroup->lightCount, 2);
    EXPECT_EQ(mGroup->pointLightCount, 1);
    EXPECT_EQ(mGroup->firstUpload, 2);
    // The sun points straight up: pitch a quarter turn.
    const std::uint8_t sunEntry[11] = {10, 20, 30, 40, 10, 20, 30, 40, 0, 120, 0};
    // The table starts with 8 bytes of ambient, then 16 bytes a light, which puts the sun at 8 and
    // the lamp at 24. The sun's four colour bytes stand twice, followed by its direction as signed
    // bytes.
    EXPECT_TRUE(std::equal(sunEntry, sunEntry + 11, t + 8));
    const std::uint8_t lampEntry[8] = {50, 60, 70, 1, 50, 60, 70, 2};
    // For a point light the fourth byte of each colour copy carries a factor instead, here 1 and
    // 2, so the 80 given at creation does not show. The position follows at 24 + 8 = 32 and the
    // third factor at 24 + 14 = 38.
    EXPECT_TRUE(std::equal(lampEntry, lampEntry + 8, t + 24));
    Vec3s position{};
    std::memcpy(&position, t + 32, 6);
    EXPECT_EQ(position.x, -300);
    EXPECT_EQ(position.z, 1000);
    EXPECT_EQ(t[38], 3);
    const std::uint8_t ambientEntry[7] = {90, 100, 110, 0, 90, 100, 110};
    // Compared in two pieces to step over byte 3, which is not part of the check.
    EXPECT_TRUE(std::equal(ambientEntry, ambientEntry + 3, t));
    EXPECT_TRUE(std::equal(ambientEntry + 4, ambientEntry + 7, t + 4));

    const std::vector<DisplayCommand> written = mFrame.Since(mark);
    // The count is given as 24 for each light, so two make 48. The lights go up first and the
    // ambient entry takes the slot after the last one, although it stands first in the table.
    const std::vector<DisplayCommand> upload = {
        {0xD9FFFFFFu, 0x20000u},    {0xD9FFFFFFu, 0x400000u},    {0xDB020000u, 48},
        {0xDC08060Au, Host(t + 8)}, {0xDC08090Au, Host(t + 24)}, {0xDC080C0Au, Host(t)},
    };
    EXPECT_NE(std::search(written.begin(), written.end(), upload.begin(), upload.end()), written.end());
}

TEST_F(SceneDrawing, AGroupTakesSevenLightsAndARestoreDropsThoseAddedAfterTheAmbient) {
    Stage(mRoot);
    SceneNode* layer = mGroup->node.firstChild;
    SceneGroup_RemoveNode(&mGroup->node, layer);
    SceneAmbient* ambient = SceneAmbient_Create(nullptr, mNodes.Make<SceneAmbient>(), 255, 255, 255);
    // The ambient comes first, while the table holds no lights, so zero is the count the restore
    // has to return to.
    SceneGroup_AddNode(&mGroup->node, &ambient->node);
    static int counts[3];
    SceneNode* probe = mNodes.Named('p');
    probe->callback = [](int32_t, SceneNode*) -> int32_t {
        counts[0] = gSceneDraw.lightGroup->lightCount;
        return 0;
    };
    // Nine are offered to a table that takes seven; the last two are dropped without disturbing
    // the others.
    for (int i = 0; i < 9; ++i) {
        SceneLight* l = SceneLight_Create(nullptr, mNodes.Make<SceneLight>(), 0, 0, 1, 1, 1, 1);
        SceneGroup_AddNode(&mGroup->node, &l->node);
    }
    // The probe sits between the lights and the restore, the only moment at which the full count
    // can be seen.
    SceneGroup_AddNode(&mGroup->node, probe);
    SceneNode* restore = SceneLightRestore_Create(nullptr, mNodes.Make<SceneNode>());
    SceneGroup_AddNode(&mGroup->node, restore);
    Obj_DrawTree(mRoot);
    EXPECT_EQ(counts[0], 7);
    EXPECT_EQ(mGroup->lightCount, 0);
    // The white ambient kept the cleared colour; the restore uploaded the table without lights, as
    // the ambient did.
    const std::uint8_t* t = mGroup->lightTable;
    EXPECT_EQ((std::vector<int>{t[0], t[1], t[2], t[4], t[5], t[6]}), std::vector<int>(6, 0));
    const std::vector<DisplayCommand> run = mFrame.Executed();
    const std::vector<DisplayCommand> upload = {{0xDB020000u, 0}, {0xDC08060Au, Host(t)}};
    auto at = std::search(run.begin(), run.end(), upload.begin(), upload.end());
    ASSERT_NE(at, run.end());
    // The search starts one past the first match, so it succeeds only if the upload was written a
    // second time.
    EXPECT_NE(std::search(at + 1, run.end(), upload.begin(), upload.end()), run.end());

    // With nothing added since the ambient, a restore writes nothing.
    gSceneDraw.lightGroup = mGroup;
    const DisplayCommand* mark = gDlCursor;
    SceneDraw_LightRestore(restore);
    EXPECT_EQ(gDlCursor, mark);
    gSceneDraw.lightGroup = nullptr;
}

TEST_F(SceneDrawing, FogSetsTheGroupsFogAndAnEmptyRangeChangesNothing) {
    Stage(mRoot);
    SceneFog* fog = SceneFog_Create(nullptr, mNodes.Make<SceneFog>(), 900, 1000, 1, 2, 3, 4);
    // The near and far values are equal, which would make the width that the fog factors are
    // divided by zero. The colour of nines is there to be recognised if any of it reaches the
    // commands.
    SceneFog* empty = SceneFog_Create(nullptr, mNodes.Make<SceneFog>(), 500, 500, 9, 9, 9, 9);
    SceneGroup_AddNode(&mGroup->node, &fog->node);
    SceneGroup_AddNode(&mGroup->node, &empty->node);
    static std::uint32_t colourAfter = 0;
    static std::uint8_t flagAfter = 0;
    // Added after both fog nodes, so it sees what the second one left in the group.
    SceneNode* probe = mNodes.Named('p', &mGroup->node);
    probe->callback = [](int32_t, SceneNode*) -> int32_t {
        colourAfter = gSceneDraw.lightGroup->fogColor;
        flagAfter = gSceneDraw.lightGroup->fogFlag;
        return 0;
    };
    Obj_DrawTree(mRoot);
    EXPECT_EQ(flagAfter, 1);
    EXPECT_EQ(colourAfter, 0x01020304u);
    const std::vector<DisplayCommand> run = mFrame.Executed();
    // The factors follow from the range 900 to 1000: 128000 / 100 = 1280 for the scale, and (500 -
    // 900) * 256 / 100 = -1024 for the offset, which is 0xFC00 in 16 bits.
    const std::vector<DisplayCommand> want = {
        {0xDB080000u, 1280u << 16 | 0xFC00u}, {0xD9FFFFFFu, 0x10000u}, {0xF8000000u, 0x01020304u}};
    EXPECT_NE(std::search(run.begin(), run.end(), want.begin(), want.end()), run.end());
    // Counts the factor writes together with any use of the nines, so exactly one means that the
    // second node wrote neither.
    const auto fogWords = std::count_if(run.begin(), run.end(), [](const DisplayCommand& c) {
        return c.w0 == 0xDB080000u || c.w1 == 0x09090909u;
    });
    EXPECT_EQ(fogWords, 1);
}

// ---- Objects, anchors, joints, texture swaps, shadows ------------------------------------------

TEST_F(SceneDrawing, ObjectsDrawInTheirLightGroupAndFlagBitTwoHidesTheirChildren) {
    SceneNode* layer = Stage(mRoot);
    static int depthInside = -1;
    // The value -1 stands for "the child was not reached", as a real depth is never negative.
    depthInside = -1;
    const auto probe = [](int32_t, SceneNode*) -> int32_t {
        depthInside = gMatrixStack.depth;
        return 0;
    };
    struct Case {
        std::uint16_t id;
        std::uint8_t flags;
        bool drawn;
    };
    // The last two cases fail for different reasons: id 2 does not match the group, while 0x64 is
    // 0x60 with bit 2 set, on an object that does match.
    for (const Case& c :
         {Case{1, 0x60, true}, Case{10, 0x60, true}, Case{2, 0x60, false}, Case{1, 0x64, false}}) {
        Nodes nodes;
        SceneObject* o = Object(layer, c.id, Vec3f{1, 2, 3});
        o->node.byteA = c.flags;
        // A left-over count, so that a reset to 0 can be told from an object that was not touched.
        // Only the object outside its group keeps the 5.
        o->anchorCount = 5;
        SceneNode* child = SceneGroup_Create(nullptr, nodes.Make<SceneNode>());
        child->callback = probe;
        SceneGroup_AddNode(&o->node, child);
        depthInside = -1;
        Obj_DrawTree(mRoot);
        // The object pushes one matrix, so its child sees depth 1; the check below makes sure it
        // is popped again.
        EXPECT_EQ(depthInside, c.drawn ? 1 : -1) << c.id << " " << int(c.flags);
        // Drawn or hidden, an object in its group starts its anchors again.
        EXPECT_EQ(o->anchorCount, c.id == 2 ? 5 : 0) << c.id;
        EXPECT_EQ(gMatrixStack.depth, 0);
        EXPECT_EQ(gSceneDraw.object, nullptr);
        // The child lives in the store of this pass and is freed at its end. The object has to
        // leave the layer first, or the next draw would walk into freed memory.
        SceneGroup_RemoveNode(layer, &o->node);
    }
}

TEST_F(SceneDrawing, AnchorsRecordTheMatrixTopUpToTwelveAnObject) {
    SceneNode* layer = Stage(mRoot);
    SceneObject* o = Object(layer, 1, Vec3f{10, 20, 30});
    // The ids run from 0 to 12 and then 0 again. The first twelve fill the object's table, so id
    // 12 and the repeated 0 find no room, which is why 11 can be looked up below and 12 cannot.
    for (int i = 0; i < 14; ++i) {
        SceneAnchor* a =
            SceneAnchor_Create(nullptr, mNodes.Make<SceneAnchor>(), static_cast<std::int16_t>(i % 13));
        SceneGroup_AddNode(&o->node, &a->node);
    }
    Obj_DrawTree(mRoot);
    EXPECT_EQ(o->anchorCount, OBJ_ANCHOR_CAPACITY);
    Vec3f at{};
    ASSERT_NE(Obj_GetAnchor(o, 11, &at), nullptr);
    EXPECT_FLOAT_EQ(at.x, 10);
    EXPECT_FLOAT_EQ(at.y, 20);
    EXPECT_FLOAT_EQ(at.z, 30);
    EXPECT_EQ(Obj_GetAnchor(o, 12, nullptr), nullptr);
    // Outside an object nothing is recorded.
    Obj_RecordAnchor(3);
}

TEST_F(SceneDrawing, AJointInheritingItsParentsScaleScalesOnlyTheTranslationBelowIt) {
    SceneNode* layer = Stage(mRoot);
    SceneObject* o = Object(layer, 1, Vec3f{0, 0, 0});
    const Vec3s origin{0, 0, 0};
    const Vec3s along{10, 0, 0};
    const Vec3f twice{2, 2, 2};
    const Vec3f once{1, 1, 1};
    // The first number is the joint's index, checked at the end through gJointMatrices[0] and [1].
    SceneJoint* outer =
        SceneJoint_Create(nullptr, mNodes.Make<SceneJoint>(), 0, 0, 0, &origin, &origin, &twice);
    SceneJoint* inner =
        SceneJoint_Create(nullptr, mNodes.Make<SceneJoint>(), 1, 0, 1, &along, &origin, &once);
    SceneGroup_AddNode(&o->node, &outer->node);
    SceneGroup_AddNode(&outer->node, &inner->node);
    SceneAnchor* a = SceneAnchor_Create(nullptr, mNodes.Make<SceneAnchor>(), 7);
    SceneGroup_AddNode(&inner->node, &a->node);
    static float innerRowLength = 0;
    // Read in the anchor's callback, while the inner joint's matrix is still on top of the stack.
    a->node.callback = [](int32_t, SceneNode*) -> int32_t {
        innerRowLength = gMatrixStack.slots[gMatrixStack.depth].m[0][0];
        return 0;
    };
    Obj_DrawTree(mRoot);
    Vec3f at{};
    ASSERT_NE(Obj_GetAnchor(o, 7, &at), nullptr);
    // The inner joint moves by 10 under a scale of 2 and so ends at 20. Its own scale is 1, so the
    // 2 in the matrix is the outer one taken once; 4 would mean it was applied twice.
    EXPECT_FLOAT_EQ(at.x, 20);
    EXPECT_FLOAT_EQ(innerRowLength, 2);
    // Both stacks have to come back to their start, or scales and matrices would pile up from tree
    // to tree.
    EXPECT_EQ(gScaleStack.count, 0);
    EXPECT_EQ(gMatrixStack.depth, 0);
    EXPECT_NE(gJointMatrices[0], nullptr);
    EXPECT_NE(gJointMatrices[1], nullptr);
}

TEST_F(SceneDrawing, APrecomputedModelPartHasItsJointMatricesBeforeItsFirstList) {
    SceneNode* layer = Stage(mRoot);
    const MarkedList skin(5);
    // The same tree is drawn without and with the part's flag. Without it the list finds no matrix
    // for joint 3 and is left out; with it the joint first gets event 6 in a pass of its own, and
    // event 2 when the ring reaches it.
    for (const std::uint16_t flags : {0, 1}) {
        Nodes nodes;
        SceneObject* o = Object(layer, 1, Vec3f{0, 0, 0});
        SceneModelPart* part = SceneModelPart_Create(nullptr, nodes.Make<SceneModelPart>(), 0, nullptr, 0,
                                                     nullptr, 0, nullptr, flags);
        SceneGroup_AddNode(&o->node, &part->node);
        // The list that uses joint 3 comes before the joint in the ring.
        SceneJointList* list =
            SceneJointList_Create(nullptr, nodes.Make<SceneJointList>(), 0, skin.Address(), 3);
        SceneGroup_AddNode(&part->node, &list->node);
        const Vec3s origin{0, 0, 0};
        const Vec3f one{1, 1, 1};
        SceneJoint* joint =
            SceneJoint_Create(nullptr, nodes.Make<SceneJoint>(), 3, 1, 0, &origin, &origin, &one);
        SceneGroup_AddNode(&part->node, &joint->node);
        static std::vector<int> events;
        events.clear();
        joint->node.callback = [](int32_t event, SceneNode*) -> int32_t {
            events.push_back(event);
            return 0;
        };
        // Both passes write to the same frame, so only the commands after this point are read
        // back.
        const DisplayCommand* mark = gDlCursor;
        Obj_DrawTree(mRoot);
        const std::vector<DisplayCommand> run = KorvaneTest::DisplayListReader::Run(mark, gDlCursor);
        EXPECT_EQ(Markers(run), flags != 0 ? std::vector<std::uint64_t>{5} : std::vector<std::uint64_t>{})
            << flags;
        EXPECT_EQ(events, flags != 0 ? (std::vector<int>{6, 2}) : std::vector<int>{2});
        // The part, the list and the joint go with this pass's store, so the object is unlinked
        // before they do.
        SceneGroup_RemoveNode(layer, &o->node);
    }
}

TEST_F(SceneDrawing, ATextureSwapTintsItsColourByTheObjectAndTakesItsModelPartsEntries) {
    SceneNode* layer = Stage(mRoot);
    SceneObject* o = Object(layer, 1, Vec3f{0, 0, 0});
    // The tint is stored red, green, blue from the top: full, about half and none.
    o->tint = 0xFF800000u;
    RenderTextureEntry textures[4] = {};
    RenderTextureEntry palettes[4] = {};
    SceneModelPart* part = SceneModelPart_Create(nullptr, mNodes.Make<SceneModelPart>(), 0, textures, 0,
                                                 palettes, 0, nullptr, 0);
    SceneGroup_AddNode(&o->node, &part->node);
    SceneTextureSwap* swap = SceneTextureSwap_Create(nullptr, mNodes.Make<SceneTextureSwap>(), 3, 0, 0x1234,
                                                     2, 0x8001, 200, 100, 50, 77);
    SceneGroup_AddNode(&part->node, &swap->node);
    static RenderMaterial seen{};
    SceneNode* probe = mNodes.Named('p', &swap->node);
    probe->callback = [](int32_t, SceneNode*) -> int32_t {
        // Copies the material by value, since what the pointer shows may change once the swap's
        // children are done.
        seen = *Render_GetMaterial();
        return 0;
    };
    Obj_DrawTree(mRoot);
    // Each colour channel is multiplied by the tint: 200 stays 0xC8, 100 at 0x80 becomes 50 or
    // 0x32, and 50 at 0 becomes 0. The alpha 77, 0x4D, is the swap's own.
    EXPECT_EQ(seen.primColor, 0xC832004Du);
    EXPECT_EQ(seen.combinePreset, 3);
    // Index 2 picks the third entry of the part's textures. The palette index 0x8001 has its top
    // bit set and picks none, although the part has palettes.
    EXPECT_EQ(seen.textureEntry, &textures[2]);
    EXPECT_EQ(seen.paletteEntry, nullptr);
    EXPECT_EQ(seen.textureList, 0x1234u);

    // With this preset the swap's own colour is not used: the tint alone fills the channels, and
    // the alpha is 0xFF even though the tint's low byte is 0.
    swap->combinePreset = 1;
    Obj_DrawTree(mRoot);
    EXPECT_EQ(seen.primColor, 0xFF8000FFu);
}

TEST_F(SceneDrawing, AShadowFadesAndShrinksWithTheObjectsHeight) {
    SceneNode* layer = Stage(mRoot);
    struct Case {
        float y;
        std::uint64_t alpha;
        float xScale;
        std::int16_t kind;
        std::uint64_t list;
    };
    // Alpha and scale fall by y / 1000, with y held between 0 and 500. At 250 that leaves 0.75 and
    // 120 * 0.75 = 90, at 500 it leaves 0.5 and 60, and 900 gives the same as 500. Kind 0 calls
    // the list at 0xC80, kinds 1 and 2 the one at 0xD08.
    for (const Case& c :
         {Case{0, 120, 1.0f, 0, 0xC80}, Case{-200, 120, 1.0f, 0, 0xC80}, Case{250, 90, 0.75f, 1, 0xD08},
          Case{500, 60, 0.5f, 2, 0xD08}, Case{900, 60, 0.5f, 0, 0xC80}}) {
        Nodes nodes;
        SceneObject* o = Object(layer, 1, Vec3f{4, c.y, 6});
        SceneShadow* shadow =
            SceneShadow_Create(nullptr, nodes.Make<SceneShadow>(), 0, 100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0);
        shadow->kind = c.kind;
        SceneGroup_AddNode(&o->node, &shadow->node);
        static float xScale = 0;
        SceneNode* probe = SceneGroup_Create(nullptr, nodes.Make<SceneNode>());
        probe->callback = [](int32_t, SceneNode*) -> int32_t {
            xScale = gMatrixStack.slots[gMatrixStack.depth].m[0][0];
            return 0;
        };
        SceneGroup_AddNode(&shadow->node, probe);
        const DisplayCommand* mark = gDlCursor;
        Obj_DrawTree(mRoot);
        const std::vector<DisplayCommand> run = KorvaneTest::DisplayListReader::Run(mark, gDlCursor);
        EXPECT_EQ(Markers(run), std::vector<std::uint64_t>{c.list}) << c.y;
        const auto env = WithOpcode(run, 0xFB);
        ASSERT_EQ(env.size(), 1u) << c.y;
        // The whole word has to equal the alpha, so the colour bytes above it are zero.
        EXPECT_EQ(env[0].w1, c.alpha) << c.y;
        EXPECT_FLOAT_EQ(xScale, c.xScale) << c.y;
        Vec3f at{};
        // The anchor keeps the object's own height, not that of the shadow on the ground.
        ASSERT_NE(Obj_GetAnchor(o, 100, &at), nullptr);
        EXPECT_FLOAT_EQ(at.y, c.y);
        SceneGroup_RemoveNode(layer, &o->node);
    }
}

TEST_F(SceneDrawing, AShadowOfAnObjectWithoutItsShadowFlagOnlyRecordsItsAnchor) {
    SceneNode* layer = Stage(mRoot);
    SceneObject* o = Object(layer, 1, Vec3f{4, 5, 6});
    // 0x20 is the 0x60 of the object test without bit 0x40. The object itself still draws, as the
    // recorded anchor shows.
    o->node.byteA = 0x20;
    SceneShadow* shadow =
        SceneShadow_Create(nullptr, mNodes.Make<SceneShadow>(), 0, 100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0);
    SceneGroup_AddNode(&o->node, &shadow->node);
    // The shadow's children are left out along with it, so this callback must not run.
    mNodes.Named('c', &shadow->node)->callback = RecordingCallback;
    Obj_DrawTree(mRoot);
    EXPECT_TRUE(WithOpcode(mFrame.Executed(), 0xFB).empty());
    EXPECT_TRUE(sEvents.empty());
    EXPECT_NE(Obj_GetAnchor(o, 100, nullptr), nullptr);
}

// ---- What the buffer and the stacks cannot hold ------------------------------------------------

TEST_F(SceneDrawing, WithoutRoomInTheBufferANodeIsLeftOutWithItsSubtree) {
    SceneNode* layer = Stage(mRoot);
    SceneTransform* place = Place(layer);
    mNodes.Named('c', &place->node)->callback = RecordingCallback;
    // Drawn once with room to spare, to show that 'c' is reached at all; otherwise the empty logs
    // below would prove nothing.
    Obj_DrawTree(mRoot);
    EXPECT_EQ(sEvents, std::vector<std::string>{"c:2"});

    // The buffer runs out just before one of the nodes draws.
    const auto exhaust = [](int32_t, SceneNode*) -> int32_t {
        while (Gfx_AllocDynamic(8) != nullptr) {
        }
        return 0;
    };
    for (SceneNode* n : {&mCamera->node, &mGroup->node, &place->node}) {
        // Swapping gives each pass a fresh buffer. Without it the second pass would already fail
        // at the camera and never test the node it is meant for.
        Gfx_SwapDynamicBuffers();
        n->callback = exhaust;
        sEvents.clear();
        Obj_DrawTree(mRoot);
        // Removed so that in the next pass the buffer runs out at the next node and not at this
        // one.
        n->callback = nullptr;
        EXPECT_TRUE(sEvents.empty()) << int(n->type);
        // A node that gives up half way must still leave the depth, the camera and the light group
        // as it found them.
        EXPECT_EQ(gMatrixStack.depth, 0) << int(n->type);
        EXPECT_EQ(gSceneDraw.camera, nullptr);
        EXPECT_EQ(gSceneDraw.lightGroup, nullptr);
    }
}

TEST_F(SceneDrawing, APushPastTheLastDepthLeavesItsSubtreeOutAndSaysSoOnceAFrame) {
    SceneNode* layer = Stage(mRoot);
    const Vec3f step{0, 1, 0};
    const Vec3s still{0, 0, 0};
    SceneNode* parent = layer;
    // Slot 0 is in use before the first push, so the chain needs one slot more than there is: all
    // but the last transform fit.
    for (int i = 0; i < MATRIX_STACK_DEPTHS; ++i) {
        SceneTransform* t = SceneTransform_Create(nullptr, mNodes.Make<SceneTransform>(), &step, &still);
        SceneGroup_AddNode(parent, &t->node);
        parent = &t->node;
    }
    mNodes.Named('d', parent)->callback = RecordingCallback;
    static int deepest = 0;
    // Set on the last transform. Its callback still runs, before the push that fails, and so sees
    // the highest depth, MATRIX_STACK_DEPTHS - 1.
    parent->callback = [](int32_t, SceneNode*) -> int32_t {
        deepest = gMatrixStack.depth;
        return 0;
    };
    testing::internal::CaptureStderr();
    // Two draws in one frame share a single message; the swap starts a new frame, and the third
    // draw may report again. That makes the two lines counted below.
    Obj_DrawTree(mRoot);
    Obj_DrawTree(mRoot);
    Gfx_SwapDynamicBuffers();
    Obj_DrawTree(mRoot);
    // Ends the capture before the checks, so that stderr is back to normal when they report.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(sEvents.empty());
    EXPECT_EQ(deepest, MATRIX_STACK_DEPTHS - 1);
    EXPECT_EQ(gMatrixStack.depth, 0);
    std::size_t lines = 0;
    for (std::size_t at = err.find("[scene] matrix stack full\n"); at != std::string::npos;
         at = err.find("[scene] matrix stack full\n", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 2u);
}

} // namespace
