// Objects and models: the record's defaults, attaching and detaching, patterns and anchors, header
// sources (a model blob run by the host's blob interpreter, and a host function), the header cache,
// the scan for a blob's ROM header, and the species expression hooks with the overlay's routines.

#include "game/graphics/Objects.h"
#include "game/core/EffectPhases.h"
#include "game/core/Segments.h"
#include "game/graphics/SceneGraph.h"
#include "../GameFixtures.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using KorvaneTest::TestHeap;

// Builds small model blobs and host headers by hand, attaches them to scene objects and checks
// what the header lookup, its cache and the expression hooks make of them. Words the console code
// reads are stored big-endian through this helper, most significant byte first. A part's source
// leads to a header, the header to an expression record, and the hooks write to that record and
// call the overlay's routines. The cache, draw context, default placement and blob windows are
// global, so the fixture resets them around each test, and it must exist before a blob is made
// because blobs come from its heap.
void PutBe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// Encodes the MIPS instruction that loads a register's upper half: opcode in the top six bits,
// register from bit 16, value in the low 16. Lui(2, 0x8100) is 0x3C028100.
std::uint32_t Lui(int rt, std::uint16_t upper) {
    return 0x0Fu << 26 | static_cast<std::uint32_t>(rt) << 16 | upper;
}

// Encodes rt = rs + lower, with rs from bit 21 and rt from bit 16; Addiu(2, 2, 0x0100) is
// 0x24420100. The processor sign-extends the low half, so 0xFF00 subtracts 0x100.
std::uint32_t Addiu(int rt, int rs, std::uint16_t lower) {
    return 0x09u << 26 | static_cast<std::uint32_t>(rs) << 21 | static_cast<std::uint32_t>(rt) << 16 | lower;
}

// A jump holds its target divided by four in the low 26 bits: 0x400008 * 4 is 0x1000020, and the
// top four bits come from the address of the jump itself.
constexpr std::uint32_t kJumpToCode = 0x08400008u; // j 0x81000020: the blob's code after its header
constexpr std::uint32_t kReturn = 0x03E00008u;     // jr ra
constexpr std::uint32_t kBlobSize = 0x400;

// A model blob in the game's heap as the loader leaves it: prepared, in a blob window linked at
// 0x81000000, its code returning the console header at 0x100 whatever the variant. The header
// names three animations, one texture animation and the expression record at 0x200, whose mesh
// effects lie at 0x240 and 0x260.
class ModelBlob {
  public:
    // Lays the blob out in order: entry jump, mark and size, code, then the header and what it
    // points to. The window has to be opened before the header is filled, because the header's
    // pointers are addresses inside that window.
    ModelBlob() {
        mBlob = static_cast<std::uint8_t*>(Heap_Alloc(kBlobSize, 0));
        std::memset(mBlob, 0, kBlobSize);
        PutBe32(mBlob, kJumpToCode);
        std::memcpy(mBlob + 4, "STRP", 4);
        // Copied in the host's byte order, unlike the instruction and header words around it.
        const std::uint32_t size = kBlobSize;
        std::memcpy(mBlob + 28, &size, 4);
        // Loads 0x81000000 + 0x100 into register 2, where MIPS functions return their result, and
        // returns. The last 0 is a no-op in the return's delay slot, and no argument is read, so
        // each variant gets the same header.
        const std::uint32_t code[] = {Lui(2, 0x8100), Addiu(2, 2, 0x0100), kReturn, 0};
        for (int i = 0; i < 4; ++i) {
            PutBe32(mBlob + 32 + 4 * i, code[i]);
        }
        // Gives the address at which the window shows the blob; the header's pointers are built
        // from it, not from the linked address 0x81000000.
        mLink = Port_VblobAlloc(mBlob, kBlobSize, 0x81000000u);
        std::uint8_t* h = mBlob + 0x100;
        // The first two bytes form the model id 0x0123, and the counts 3 and 1 at bytes 4 and 5
        // give the lengths of the two animation lists below.
        h[0] = 0x01;
        h[1] = 0x23;
        h[3] = 2;
        h[4] = 3;
        h[5] = 1;
        h[6] = 0xAA;
        h[7] = 0xBB;
        // The header keeps its animation list at byte 12, its texture-animation list at 16 and the
        // expression record at 24.
        PutBe32(h + 12, mLink + 0x180);
        PutBe32(h + 16, mLink + 0x1A0);
        PutBe32(h + 24, mLink + 0x200);
        // Three entries, 0x06000010, 0x06000020 and 0x06000030, which the cached header must
        // repeat unchanged.
        for (int i = 0; i < 3; ++i) {
            PutBe32(mBlob + 0x180 + 4 * i, 0x06000010u + 0x10u * i);
        }
        PutBe32(mBlob + 0x1A0, 0x06000040u);
        PutBe32(Record() + 12, mLink + 0x240);
        PutBe32(Record() + 20, mLink + 0x260);
        // Filled with ones so that a hook clearing part of a mesh effect leaves a visible trace.
        std::memset(mBlob + 0x240, 0xFF, 4);
        std::memset(mBlob + 0x260, 0xFF, 4);
    }
    std::uint8_t* Get() const { return mBlob; }
    // The blob's host address in the 64-bit form a part's header source takes; the cache also uses
    // it as the key.
    std::uint64_t Source() const { return reinterpret_cast<std::uintptr_t>(mBlob); }
    std::uint32_t Link() const { return mLink; }
    std::uint8_t* Record() const { return mBlob + 0x200; }

  private:
    std::uint8_t* mBlob;
    std::uint32_t mLink;
};

// The routines are plain functions with no link to a test, so they record their calls in these
// lists. OverlayRoutines empties both when it is built.
std::vector<SceneObject*> sSetUps;
std::vector<SceneObject*> sDraws;
void SetUpRoutine(SceneObject* object) {
    sSetUps.push_back(object);
}
void DrawRoutine(SceneObject* object) {
    sDraws.push_back(object);
}

// The shared model overlay's two expression routines, registered in slot 0 as the program's tables
// would.
class OverlayRoutines {
  public:
    // Maps two code addresses of one overlay to the recording functions and assigns that overlay
    // to slot 0. The installed tables point into this object, so it has to stay alive, and in
    // place, while they are in use.
    OverlayRoutines() {
        mCodes[0] = {kRom, 0x81003ECCu, reinterpret_cast<GameFunction>(&SetUpRoutine)};
        mCodes[1] = {kRom, 0x81003F44u, reinterpret_cast<GameFunction>(&DrawRoutine)};
        mTables.codeAddresses = mCodes;
        mTables.codeAddressCount = 2;
        mTables.displayCommandType = -1;
        Port_InstallGameTables(&mTables);
        Port_FragmentAssignSlot(0, kRom);
        sSetUps.clear();
        sDraws.clear();
    }
    // Takes the tables out before the members they point to are destroyed.
    ~OverlayRoutines() {
        Port_InstallGameTables(nullptr);
        Port::ResetOverlaysForTests();
    }

  private:
    static constexpr std::uint32_t kRom = 0x15E8B0;
    CodeAddressEntry mCodes[2]{};
    GameTables mTables{};
};

class Objects : public ::testing::Test {
  protected:
    // Saves the default placement and sets a plain one, so objects created from the defaults start
    // at the origin with scale 1. The cache and draw context are emptied too, since another test
    // may have filled them.
    Objects() {
        ModelHeaderCache_ResetForTests();
        gSceneDraw = SceneDrawContext{};
        mSaved[0] = gDefaultPosition;
        mSaved[1] = gDefaultScale[0];
        mSavedRotation = gDefaultRotation;
        gDefaultPosition = Vec3f{0, 0, 0};
        gDefaultScale[0] = Vec3f{1, 1, 1};
        gDefaultRotation = Vec3s{0, 0, 0};
    }
    // Puts back what the constructor saved and drops the blob windows, whose memory came from this
    // fixture's heap.
    ~Objects() override {
        ModelHeaderCache_ResetForTests();
        gSceneDraw = SceneDrawContext{};
        gDefaultPosition = mSaved[0];
        gDefaultScale[0] = mSaved[1];
        gDefaultRotation = mSavedRotation;
        Port::ResetVblobsForTests();
    }

    // Makes a model part with no lists of its own, only a header source: a blob's address, a host
    // function's address, or 0 for none. It lives in the fixture's heap, so tests do not free it.
    SceneModelPart* Part(std::uint64_t source) {
        auto* part = static_cast<SceneModelPart*>(Heap_Alloc(sizeof(SceneModelPart), 0));
        SceneModelPart_Create(nullptr, part, 0, nullptr, 0, nullptr, 0, nullptr, 0);
        Model_SetHeaderSource(&part->node, source);
        return part;
    }

    TestHeap mHeap{256 * 1024};
    Vec3f mSaved[2];
    Vec3s mSavedRotation;
};

TEST_F(Objects, ANewObjectHasItsDefaultsAndAttachingAModelMakesItActive) {
    const Vec3f position{1, 2, 3}, scale{2, 2, 2};
    const Vec3s rotation{0x100, 0x200, 0x300};
    SceneObject o;
    // Fills the record with junk first, so a field that creation failed to set would not pass as a
    // default.
    std::memset(&o, 0xCD, sizeof o);
    ASSERT_EQ(SceneNode_CreateObject(nullptr, &o, 7, &position, &rotation, &scale), &o);
    // Packs three bytes into one check: type 0x16, flags 0x11 and byteA 0x60.
    EXPECT_EQ(o.node.type | o.node.flags << 8 | o.node.byteA << 16, 0x601116);
    EXPECT_EQ(o.id, 0);
    EXPECT_EQ(o.species, 7);
    EXPECT_EQ(o.alpha, 255);
    EXPECT_EQ(o.renderEffect, 0);
    EXPECT_EQ(o.tint, 0xFFFFFF00u);
    EXPECT_EQ(o.primColor, 0xFFFFFF00u);
    EXPECT_EQ(o.animSpeed, 0x10000);
    EXPECT_EQ(o.animRecord, nullptr);
    EXPECT_EQ(o.position.z, 3.0f);
    EXPECT_EQ(o.rotation.y, 0x200);

    // Attaching clears bits 0x0E of byteA, sets 0x60 and keeps the others: 0xFF becomes 0xF1, 0x0E
    // becomes 0x60, and 0x91 becomes 0xF1.
    struct Case {
        std::uint8_t before, after;
    };
    for (const Case& c : {Case{0x00, 0x60}, Case{0xFF, 0xF1}, Case{0x0E, 0x60}, Case{0x91, 0xF1}}) {
        SceneObject object;
        SceneNode_CreateObject(nullptr, &object, -1, &position, &rotation, &scale);
        SceneNode existing, model;
        SceneGroup_Create(nullptr, &existing);
        SceneGroup_Create(nullptr, &model);
        // A child already in place shows that the model is linked in behind it and does not
        // replace it.
        SceneGroup_AddNode(&object.node, &existing);
        object.node.byteA = c.before;
        // 0x10 lacks the active bit 0x01, so the 0x11 expected below shows that attaching sets it.
        object.node.flags = 0x10;
        // These four hold values other than the defaults, so the checks below prove that attaching
        // resets them.
        object.alpha = 3;
        object.pattern = 4;
        object.animIndex = 5;
        object.texAnimIndex = 6;
        Obj_AttachModel(&object, 42, 9, &model);
        EXPECT_EQ(object.node.byteA, c.after) << std::hex << int(c.before);
        EXPECT_EQ(object.node.flags, 0x11);
        EXPECT_EQ(object.id, 42);
        EXPECT_EQ(object.species, 9);
        EXPECT_EQ(object.alpha, 255);
        EXPECT_EQ(object.pattern, 0);
        EXPECT_EQ(object.animIndex, -1);
        EXPECT_EQ(object.texAnimIndex, -1);
        EXPECT_EQ(object.matrix.m[3][3], 1.0f);
        EXPECT_EQ(object.matrix.m[0][1], 0.0f);
        EXPECT_EQ(object.node.firstChild, &existing) << "attaching never removes a child";
        EXPECT_EQ(existing.next, &model);

        // The answer is 0 here as well as for a null object, so it does not tell whether anything
        // was detached. The object lets go of its whole child list, not just the model.
        EXPECT_EQ(Obj_DetachModel(&object), 0);
        EXPECT_EQ(object.node.firstChild, nullptr);
        EXPECT_EQ(object.node.flags & SCENE_NODE_ACTIVE, 0);
        EXPECT_EQ(existing.next, &model) << "the model's links are left alone";
    }
    EXPECT_EQ(Obj_DetachModel(nullptr), 0);
}

TEST_F(Objects, InitialisedObjectsHangInactiveUnderTheirRoots) {
    // A position unlike the fixture's zero shows that the objects read the global default when
    // they are initialised.
    gDefaultPosition = Vec3f{5, 6, 7};
    // The roots have to be set up before objects are hung under them.
    Scene_InitRoots();
    SceneNode group;
    SceneGroup_Create(nullptr, &group);
    SceneObject a, b, c;
    Obj_InitInScene(&a);
    Obj_InitInGroup(&b, &group);
    Obj_InitInRoot2(&c);
    EXPECT_EQ(gSceneRoot.firstChild, &a.node);
    EXPECT_EQ(group.firstChild, &b.node);
    EXPECT_EQ(gSceneRoot2.firstChild, &c.node);
    EXPECT_EQ(a.species, -1);
    EXPECT_EQ(b.species, -1);
    // Objects under the second root start with species 0, while the other two initialisers give
    // -1.
    EXPECT_EQ(c.species, 0);
    for (const SceneObject* o : {&a, &b, &c}) {
        EXPECT_EQ(o->node.flags, 0x10);
        EXPECT_EQ(o->position.y, 6.0f);
        EXPECT_EQ(o->scale.x, 1.0f);
    }
}

TEST_F(Objects, PatternsAnchorsAndColours) {
    SceneObject o{};
    struct Case {
        std::int32_t species, value, pattern;
    };
    // Only species 235 gets a pattern: the low 16 bits of the value modulo 9. So 20 gives 2, -1 is
    // read as 65535 and gives 6, and 0x10005 loses its upper half and gives 5. Other species get
    // 0.
    for (const Case& c : {Case{235, 20, 2}, Case{235, 9, 0}, Case{235, -1, 65535 % 9}, Case{235, 0x10005, 5},
                          Case{234, 20, 0}, Case{-1, 20, 0}}) {
        // A value no case expects, so a pattern of 0 must have been written.
        o.pattern = 0xEE;
        EXPECT_EQ(Obj_SetSpeciesPattern(&o, c.species, c.value), 1);
        EXPECT_EQ(o.pattern, c.pattern) << c.species << " " << c.value;
        EXPECT_EQ(Species_PatternFromValue(c.species, c.value), c.pattern);
    }
    EXPECT_EQ(Obj_SetSpeciesPattern(nullptr, 235, 20), 0);

    // Four anchors are filled in but only three counted, which puts id 9 just outside the search.
    o.anchorCount = 3;
    o.anchors[0] = ObjAnchor{100, 0, {1, 2, 3}};
    o.anchors[1] = ObjAnchor{7, 0, {4, 5, 6}};
    o.anchors[2] = ObjAnchor{7, 0, {8, 9, 10}};
    o.anchors[3] = ObjAnchor{9, 0, {0, 0, 0}};
    Vec3f out{};
    EXPECT_EQ(Obj_GetAnchor(&o, 7, &out), &o.anchors[1].position) << "the first match";
    EXPECT_EQ(out.y, 5.0f);
    // The output may be null; the returned pointer into the object is then the only result.
    EXPECT_EQ(Obj_GetAnchor(&o, 100, nullptr), &o.anchors[0].position);
    EXPECT_EQ(Obj_GetAnchor(&o, 9, &out), nullptr) << "beyond the anchors captured";
    EXPECT_EQ(Obj_GetAnchor(nullptr, 7, &out), nullptr);

    // The first argument lands in the top byte and the fourth in the lowest.
    Obj_SetPrimColor(&o, 0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(o.primColor, 0x11223344u);
    Obj_SetPrimColorAlt(&o, 1, 2, 3, 4);
    EXPECT_EQ(o.primColor, 0x01020304u);
    Obj_SetAlpha(&o, 128);
    Obj_SetRenderEffect(&o, 2);
    EXPECT_EQ(o.alpha, 128);
    EXPECT_EQ(o.renderEffect, 2);
}

TEST_F(Objects, ABlobsHeaderComesFromItsCodeAndTheCachedHostHeaderForVariantZero) {
    const ModelBlob blob;
    SceneModelPart* part = Part(blob.Source());
    EXPECT_EQ(Model_GetHeader(&part->node, 0), blob.Get() + 0x100) << "not cached yet: the console header";

    // 64 words of 8 bytes make the 512-byte arena, and their type keeps it aligned for the headers
    // built in it.
    std::vector<std::uint64_t> arenaBuffer(64);
    Arena_Init(arenaBuffer.data(), 512);
    auto* arena = reinterpret_cast<Arena*>(arenaBuffer.data());
    // Builds a host header from the blob's console header and enters it in the cache under the
    // blob's address, so the lookups below find it.
    ModelHeader* h = ModelHeaderCache_AddFromBlob(arena, blob.Get());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->modelId, 0x0123);
    EXPECT_EQ(h->animCount, 3);
    EXPECT_EQ(h->texAnimCount, 1);
    EXPECT_EQ(h->extra[1], 0xBB);
    EXPECT_EQ(h->partCount, 0);
    EXPECT_EQ(h->parts, nullptr);
    EXPECT_EQ(h->source, blob.Get());
    ASSERT_NE(h->animations, nullptr);
    // The console's 32-bit entries are widened to 64 bits with their values unchanged.
    EXPECT_EQ(std::vector<std::uint64_t>(h->animations, h->animations + 3),
              (std::vector<std::uint64_t>{0x06000010u, 0x06000020u, 0x06000030u}));
    EXPECT_EQ(h->texAnimations[0], 0x06000040u);

    // The same call returned the console header before; variant 0 now finds the cached one.
    EXPECT_EQ(Model_GetHeader(&part->node, 0), h);
    EXPECT_EQ(Model_GetHeader(&part->node, 1), blob.Get() + 0x100) << "other variants run the code";

    // Two objects whose models share the blob share its header.
    SceneObject a{}, b{};
    SceneNode_InitHeader(&a.node, SCENE_OBJECT);
    SceneNode_InitHeader(&b.node, SCENE_OBJECT);
    SceneGroup_AddNode(&a.node, &part->node);
    SceneGroup_AddNode(&b.node, &Part(blob.Source())->node);
    EXPECT_EQ(Obj_GetModelHeader(&a, 0), h);
    EXPECT_EQ(Obj_GetModelHeader(&b, 0), h);
    EXPECT_EQ(Obj_GetModelHeader(nullptr, 0), nullptr) << "no object being drawn";
    // With a null object the lookup falls back on the object being drawn. This points at a local,
    // and the fixture clears the draw context afterwards.
    gSceneDraw.object = &b;
    EXPECT_EQ(Obj_GetModelHeader(nullptr, 0), h);

    // Nothing without a model part or a source, and a full arena builds nothing.
    SceneNode group;
    SceneGroup_Create(nullptr, &group);
    EXPECT_EQ(Model_GetHeader(&group, 0), nullptr);
    EXPECT_EQ(Model_GetHeader(&Part(0)->node, 0), nullptr);
    EXPECT_EQ(Model_GetHeader(nullptr, 0), nullptr);
    // Starts the same buffer over as a 64-byte arena, too small for the header and its lists. From
    // here on h must not be used, because its memory belongs to the new arena.
    Arena_Init(arenaBuffer.data(), 64);
    EXPECT_EQ(ModelHeaderCache_AddFromBlob(arena, blob.Get()), nullptr);
}

const std::uint8_t* sHostHeader;
std::vector<std::int32_t> sVariants;
// Stands as a header source, returning whatever sHostHeader holds and logging the variant asked
// for. The second argument has to arrive as 0.
void* HostHeaderFunction(std::int32_t variant, std::int32_t unused) {
    sVariants.push_back(variant);
    EXPECT_EQ(unused, 0);
    return const_cast<std::uint8_t*>(sHostHeader);
}

TEST_F(Objects, AHostFunctionSourceIsCalledWithTheVariant) {
    const ModelBlob blob;
    // A header of the host's own: the record is its own field.
    ModelHeader header{};
    // The record pointer is only compared in this test, so the blob's bytes need not form a valid
    // host record.
    header.expression = reinterpret_cast<ExpressionRecord*>(blob.Record());
    sHostHeader = reinterpret_cast<const std::uint8_t*>(&header);
    sVariants.clear();
    SceneObject o{};
    SceneNode_InitHeader(&o.node, SCENE_OBJECT);
    SceneGroup_AddNode(&o.node, &Part(reinterpret_cast<std::uintptr_t>(&HostHeaderFunction))->node);
    EXPECT_EQ(Obj_GetModelHeader(&o, 0), &header);
    EXPECT_EQ(Obj_GetModelHeader(&o, 2), &header);
    EXPECT_EQ(Obj_GetExpressionRecord(&o), header.expression);
    // Each lookup calls the function again, with nothing cached in between. The final 0 comes from
    // the expression record, which is looked up through variant 0.
    EXPECT_EQ(sVariants, (std::vector<std::int32_t>{0, 2, 0}));
    sHostHeader = nullptr;
    EXPECT_EQ(Obj_GetExpressionRecord(&o), nullptr) << "the function gave no header";
}

// A host header without a record has none, whatever its other fields hold: the bytes where a console
// header keeps the record's address are the low half of its texture-animation list's pointer, here
// one naming the far end of a small overlay slot. The hooks then write nothing.
TEST_F(Objects, AHostHeaderWithoutItsOwnRecordHasNone) {
    // The fill of 0xEE reveals any write a hook makes into the slot.
    std::vector<std::uint8_t> slot(256, 0xEE);
    FragmentSlot_Set(0x50, slot.data(), slot.size());
    ModelHeader header{};
    header.texAnimations = reinterpret_cast<std::uint64_t*>(std::uintptr_t{0x00007F0086000800ull});
    sHostHeader = reinterpret_cast<const std::uint8_t*>(&header);
    SceneObject o{};
    SceneNode_InitHeader(&o.node, SCENE_OBJECT);
    SceneGroup_AddNode(&o.node, &Part(reinterpret_cast<std::uintptr_t>(&HostHeaderFunction))->node);
    // Species 25 is one the hooks run for, so it is the missing record that stops them, not the
    // species.
    o.species = 25;
    EXPECT_EQ(Obj_GetExpressionRecord(&o), nullptr);
    Obj_BeginSpeciesExpression(&o);
    Obj_StepSpeciesExpression(&o);
    EXPECT_EQ(slot, std::vector<std::uint8_t>(256, 0xEE));
    // The slot refers to the local vector, so it is cleared before that goes away.
    FragmentSlot_Clear(0x50);
    sHostHeader = nullptr;
}

TEST_F(Objects, TheCacheReplacesAKnownSourceInPlaceAndNewOnesRoundRobin) {
    std::vector<std::uint64_t> sources;
    // One source more than the cache holds, which makes it wrap and reuse its first entry. The
    // sources and headers are made-up numbers, compared but not read through.
    for (std::uint64_t i = 0; i < MODEL_HEADER_CACHE_ENTRIES + 1; ++i) {
        sources.push_back(0x100000000ull + 16 * i);
        ModelHeaderCache_Store(sources.back(), reinterpret_cast<void*>(0x200000000ull + i));
    }
    EXPECT_EQ(ModelHeaderCache_Find(sources[0]), nullptr) << "the 129th overwrote the first";
    EXPECT_EQ(ModelHeaderCache_Find(sources[1]), reinterpret_cast<void*>(0x200000001ull));
    EXPECT_EQ(ModelHeaderCache_Find(sources[128]), reinterpret_cast<void*>(0x200000080ull));
    // A source already in the cache keeps its entry and gets a new header, and the position for
    // the next new one does not advance.
    ModelHeaderCache_Store(sources[5], reinterpret_cast<void*>(0x300000000ull));
    EXPECT_EQ(ModelHeaderCache_Find(sources[5]), reinterpret_cast<void*>(0x300000000ull));
    // The 129th store took entry 0, so this one takes entry 1 and pushes out sources[1]. Had the
    // replacement above counted as new, sources[2] would have gone instead.
    ModelHeaderCache_Store(0x400000000ull, reinterpret_cast<void*>(0x1ull));
    EXPECT_EQ(ModelHeaderCache_Find(sources[1]), nullptr)
        << "the next new one takes the entry after the last new";
    EXPECT_NE(ModelHeaderCache_Find(sources[2]), nullptr);
    EXPECT_EQ(ModelHeaderCache_Find(0), nullptr);
    // Source 0 means no source, so storing under it is ignored.
    ModelHeaderCache_Store(0, reinterpret_cast<void*>(0x1ull));
    EXPECT_EQ(ModelHeaderCache_Find(0), nullptr);
}

TEST_F(Objects, TheHeaderAddressIsTheFirstLoadUpperAndAddPairOfTheCode) {
    const std::uint32_t nop = 0;
    // After 11 no-ops the pair begins at word 11, the last place it is looked for; after 12 it
    // begins at word 12 and is missed.
    std::vector<std::uint32_t> last(11, nop), past(12, nop);
    for (std::vector<std::uint32_t>* code : {&last, &past}) {
        code->push_back(Lui(2, 0x8030));
        code->push_back(Addiu(2, 2, 0));
    }
    struct Case {
        const char* name;
        std::vector<std::uint32_t> code;
        std::uint32_t size; // of a prepared blob, 0 when the blob is not marked
        std::uint32_t want;
    };
    // The add must read the register the load wrote, though its result may go elsewhere, and it
    // must come after the load. Its low half is signed: 0x81010000 - 0x100 gives 0x8100FF00. With
    // a size given, the whole pair must fit: a load at byte 40 lies outside a 40-byte blob, while
    // a pair at bytes 36 to 43 just fits in 44.
    const Case cases[] = {
        {"first pair", {Lui(2, 0x8012), Addiu(2, 2, 0x3456), kReturn}, 0, 0x80123456u},
        {"negative low half", {Lui(3, 0x8101), Addiu(3, 3, 0xFF00)}, 0, 0x8100FF00u},
        {"another register, then the pair",
         {Lui(2, 0x8012), Addiu(4, 3, 0x10), nop, Lui(4, 0x8020), Addiu(2, 4, 0x20)},
         0,
         0x80200020u},
        {"the last pair scanned", last, 0, 0x80300000u},
        {"one past the last", past, 0, 0},
        {"no pair", {Addiu(2, 2, 0x10), Lui(2, 0x8000), kReturn}, 0, 0},
        {"a pair past the blob's end", {nop, nop, Lui(2, 0x8000), Addiu(2, 2, 4)}, 40, 0},
        {"a pair inside the blob", {nop, Lui(2, 0x8000), Addiu(2, 2, 4)}, 44, 0x80000004u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> blob(256);
        for (std::size_t i = 0; i < c.code.size(); ++i) {
            PutBe32(blob.data() + 32 + 4 * i, c.code[i]);
        }
        // Only a marked blob carries its size; without the mark the scan is limited by its word
        // count alone.
        if (c.size != 0) {
            std::memcpy(blob.data() + 4, "STRP", 4);
            std::memcpy(blob.data() + 28, &c.size, 4);
        }
        EXPECT_EQ(Model_FindHeaderAddress(blob.data()), c.want);
    }
    // In a blob window the address moves into the window.
    const ModelBlob blob;
    EXPECT_EQ(Model_FindHeaderAddress(blob.Get()), blob.Link() + 0x100);
}

TEST_F(Objects, SpeciesHooksRunForSpeciesWordsAndCallTheOverlaysRoutines) {
    // Built before any attach, because attaching already looks up and calls the set-up routine.
    const OverlayRoutines routines;
    const ModelBlob blob;
    auto* record = reinterpret_cast<ExpressionRecord*>(blob.Record());
    struct Case {
        std::int16_t species;
        bool runs;
    };
    // The hooks run for 0 and 25 but not for -1, -200 or 219, so a positive species alone is not
    // enough.
    for (const Case& c :
         {Case{-1, false}, Case{219, false}, Case{-200, false}, Case{0, true}, Case{25, true}}) {
        sSetUps.clear();
        // Refilled for each case, since a case that runs clears part of it. The counters below are
        // likewise preset to values a running hook has to change.
        std::memset(blob.Get() + 0x240, 0xFF, 4);
        record->drawCounter = 0xFFFF;
        gDrawnCreatureObjects = 5;
        SceneObject o{};
        SceneNode_InitHeader(&o.node, SCENE_OBJECT);
        // Attaching runs the begin hook itself, so the test makes no separate call for it.
        Obj_AttachModel(&o, 1, c.species, &Part(blob.Source())->node);
        EXPECT_EQ(sSetUps, c.runs ? std::vector<SceneObject*>{&o} : std::vector<SceneObject*>{}) << c.species;
        EXPECT_EQ(record->drawCounter, c.runs ? 0 : 0xFFFF);
        EXPECT_EQ(blob.Get()[0x242] | blob.Get()[0x243], c.runs ? 0 : 0xFF) << "the mesh effect's flag";
        EXPECT_EQ(blob.Get()[0x241], 0xFF) << "only its u16 at byte 2";
        EXPECT_EQ(gDrawnCreatureObjects, c.runs ? 0 : 5);
    }

    SceneObject o{};
    SceneNode_InitHeader(&o.node, SCENE_OBJECT);
    // This attach also sets the count of drawn creatures to 0, which the two end calls below raise
    // to 2.
    Obj_AttachModel(&o, 1, 25, &Part(blob.Source())->node);
    record->effectIndex = 3;
    // The last tick equals the clock, so the first step must report no change.
    record->lastTick = 0;
    gEffectClock = 0;
    // A step sets effectIndex back to 0, adds one to drawCounter, compares the clock with lastTick
    // and calls the draw routine.
    Obj_StepSpeciesExpression(&o);
    EXPECT_EQ(record->tickChanged, 0);
    EXPECT_EQ(record->effectIndex, 0);
    EXPECT_EQ(record->drawCounter, 1);
    // Moving the clock makes the next step report a change and store 7 as the last tick; the step
    // after it sees 7 again and reports none.
    gEffectClock = 7;
    Obj_StepSpeciesExpression(&o);
    EXPECT_EQ(record->tickChanged, 1);
    EXPECT_EQ(record->lastTick, 7);
    EXPECT_EQ(record->drawCounter, 2);
    Obj_StepSpeciesExpression(&o);
    EXPECT_EQ(record->tickChanged, 0) << "the clock did not move since";
    // One draw call per step, and none from the attaches above.
    EXPECT_EQ(sDraws, (std::vector<SceneObject*>{&o, &o, &o}));
    Obj_EndSpeciesExpression(&o);
    Obj_EndSpeciesExpression(&o);
    EXPECT_EQ(gDrawnCreatureObjects, 2);
    // The clock is global and the fixture does not reset it.
    gEffectClock = 0;

    // No object is being drawn yet, which gives -1.
    EXPECT_EQ(Obj_GetDrawnSpecies(), -1);
    gSceneDraw.object = &o;
    EXPECT_EQ(Obj_GetDrawnSpecies(), 25);
}

TEST_F(Objects, WithoutTheOverlaysRoutinesOrARecordTheHooksDoWhatIsLeft) {
    const ModelBlob blob;
    auto* record = reinterpret_cast<ExpressionRecord*>(blob.Record());
    SceneObject o{};
    SceneNode_InitHeader(&o.node, SCENE_OBJECT);
    record->drawCounter = 9;
    // No OverlayRoutines exists in this test, so the set-up routine has no host function, yet the
    // record is still reset.
    Obj_AttachModel(&o, 1, 25, &Part(blob.Source())->node);
    EXPECT_EQ(record->drawCounter, 0) << "the routine is not found and skipped";
    Obj_StepSpeciesExpression(&o);
    EXPECT_EQ(record->drawCounter, 1);

    // A model without an expression record.
    PutBe32(blob.Get() + 0x100 + 24, 0);
    EXPECT_EQ(Obj_GetExpressionRecord(&o), nullptr);
    Obj_StepSpeciesExpression(&o);
    // Still 1 from the earlier step: without a record the hook has nothing to count in.
    EXPECT_EQ(record->drawCounter, 1);
}

} // namespace
