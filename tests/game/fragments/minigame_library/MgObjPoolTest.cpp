// The library's object pools over a scene group of the test's own: the pool's invariants after every
// step of scripted allocations and frees, the walk rules for callbacks that free, allocate and move
// the walk, the reset of a reused slot and teardown.

#include "game/fragments/minigame_library/MgObjPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Sizes mSlots and bounds the list walk in ExpectPool. A test may pass Init a smaller count but
// not a larger one, because the pool works directly in that array.
constexpr int kPoolSlots = 4;

// Group, pool and slots are zeroed members, so a test starts from fresh storage. The callbacks
// take no arguments, so what they record goes through the static sPoolWalk, which outlives a
// single fixture.
class MgObjPoolTest : public ::testing::Test {
  protected:
    // The group has to exist before Init hands it to a pool. The walk record is static and would
    // otherwise still hold the previous test's names.
    MgObjPoolTest() {
        SceneGroup_Create(nullptr, &mGroup);
        sPoolWalk.clear();
        sPoolTest = this;
    }
    // MgCurrentPool still points at the last pool walked once MgObj_UpdateAll returns. Resetting
    // both globals keeps them from pointing into this fixture's members after they are destroyed.
    ~MgObjPoolTest() override {
        sPoolTest = nullptr;
        MgCurrentPool = nullptr;
        MgCurrentObj = nullptr;
    }

    void Init(int n) { MgObj_InitPoolFrom(&mGroup, &mPool, mSlots, n); }

    // Invariants of the pool: used counts the slots with a non-zero flags word and the active
    // list's length; the list holds exactly the active slots, oldest first, as expected.
    void ExpectPool(const std::vector<MgObj*>& expected) {
        int nonZero = 0;
        // Only slots within the pool's capacity count; after Init(3) the fourth array element is
        // ignored.
        for (int i = 0; i < mPool.capacity; ++i) {
            nonZero += mSlots[i].flags != 0 ? 1 : 0;
        }
        std::vector<MgObj*> list;
        MgObj* previous = nullptr;
        // The size bound ends the loop after five entries, so a list linked into a ring fails the
        // comparison below instead of hanging the test.
        for (MgObj* o = mPool.head; o != nullptr && list.size() <= kPoolSlots; o = o->next) {
            EXPECT_EQ(o->prev, previous);
            EXPECT_NE(o->flags & MG_OBJ_ACTIVE, 0u);
            list.push_back(o);
            previous = o;
        }
        // For an empty list previous is still null, so the tail must be null as well as the head.
        EXPECT_EQ(mPool.tail, previous);
        EXPECT_EQ(list, expected);
        EXPECT_EQ(mPool.used, nonZero);
        EXPECT_EQ(mPool.used, static_cast<int>(list.size()));
    }

  public:
    static std::string Name(const MgObj* o);
    static MgObjPoolTest* sPoolTest;
    static std::vector<std::string> sPoolWalk;

  protected:
    SceneNode mGroup{};
    MgObjPool mPool{};
    MgObj mSlots[kPoolSlots]{};
};

MgObjPoolTest* MgObjPoolTest::sPoolTest;
std::vector<std::string> MgObjPoolTest::sPoolWalk;

std::string MgObjPoolTest::Name(const MgObj* o) {
    return std::string(1, static_cast<char>('A' + o->word0));
}

// Each object's word0 names it (A = 0, B = 1, ...); word1 tells the callback what to do.
enum PoolAction : std::int32_t { kJustRecord, kFreeSelf, kFreeNext, kAllocOne, kJumpToTail };

// Serves as the update callback and learns which object it runs for from MgCurrentObj. The name is
// recorded before the action, so an object that frees itself still shows up in the walk.
void PoolRecordingUpdate() {
    MgObj* self = MgCurrentObj;
    MgObjPoolTest::sPoolWalk.push_back(MgObjPoolTest::Name(self));
    switch (self->word1) {
    case kFreeSelf: MgObj_Free(MgCurrentPool, self); break;
    case kFreeNext: MgObj_Free(MgCurrentPool, self->next); break;
    case kAllocOne:
        if (MgObj* added = MgObj_Alloc(MgCurrentPool, PoolRecordingUpdate)) {
            // Allocation clears word0, which would name the new object A; 3 makes it D.
            added->word0 = 3;
        }
        // The request is used up, so a later walk over this object only records it.
        self->word1 = kJustRecord;
        break;
    // The walk carries on from whatever MgCurrentObj holds after the callback. With C at the tail
    // nothing follows, so C's callback is not run, yet C is the one aged and B is not.
    case kJumpToTail: MgCurrentObj = MgCurrentPool->tail; break;
    default: break;
    }
}

TEST_F(MgObjPoolTest, APoolOfNoSlotsNeverHandsOutAnObjectAndAddsNothingToItsGroup) {
    // Zero and a negative count must both behave as an empty pool, through update, free and
    // destroy alike.
    for (int n : {0, -3}) {
        SCOPED_TRACE(n);
        Init(n);
        EXPECT_EQ(MgObj_Alloc(&mPool, nullptr), nullptr);
        EXPECT_EQ(mPool.used, 0);
        EXPECT_EQ(mGroup.firstChild, nullptr);
        MgObj_UpdateAll(&mPool);
        MgObj_FreeAll(&mPool);
        MgObj_DestroyPoolFrom(&mGroup, &mPool);
        EXPECT_EQ(mPool.used, 0);
    }
}

TEST_F(MgObjPoolTest, ScriptedAllocationsAndFreesKeepTheListInOrderAndReuseTheFirstFreeSlot) {
    // Three of the four array elements belong to the pool, so the fourth allocation must fail
    // although the array has room.
    Init(3);
    MgObj* a = MgObj_Alloc(&mPool, nullptr);
    MgObj* b = MgObj_Alloc(&mPool, nullptr);
    MgObj* c = MgObj_Alloc(&mPool, nullptr);
    ASSERT_EQ(a, &mSlots[0]);
    ASSERT_EQ(b, &mSlots[1]);
    ASSERT_EQ(c, &mSlots[2]);
    ExpectPool({a, b, c});
    EXPECT_EQ(MgObj_Alloc(&mPool, nullptr), nullptr) << "full";
    ExpectPool({a, b, c});

    MgObj_Free(&mPool, b);
    ExpectPool({a, c});
    // Freeing an object that is already free must change nothing; a second unlink or decrement
    // would take used from 2 to 1.
    MgObj_Free(&mPool, b);
    ExpectPool({a, c});

    // Slot order and list order part here: the object takes slot 1, between a and c in memory, but
    // joins the list at the tail.
    MgObj* d = MgObj_Alloc(&mPool, nullptr);
    EXPECT_EQ(d, &mSlots[1]) << "the first free slot";
    ExpectPool({a, c, d});

    // b was unlinked from the middle; these three frees cover the head, the tail and the sole
    // remaining object.
    MgObj_Free(&mPool, a);
    ExpectPool({c, d});
    MgObj_Free(&mPool, d);
    ExpectPool({c});
    MgObj_Free(&mPool, c);
    ExpectPool({});
    EXPECT_EQ(mPool.head, nullptr);

    // Freeing every active object goes in slot order and empties the list.
    for (int i = 0; i < 3; ++i) {
        MgObj_Alloc(&mPool, nullptr);
    }
    MgObj_FreeAll(&mPool);
    ExpectPool({});
}

TEST_F(MgObjPoolTest, TheWalkCallsEveryActiveObjectOnceAndAgesIt) {
    Init(4);
    for (int i = 0; i < 3; ++i) {
        MgObj_Alloc(&mPool, PoolRecordingUpdate)->word0 = i;
    }
    mSlots[1].update = nullptr; // visited and aged, no call
    MgObj_UpdateAll(&mPool);
    MgObj_UpdateAll(&mPool);
    // B's callback is null, so each of the two walks records only A and C, while all three ages
    // reach 2.
    EXPECT_EQ(sPoolWalk, (std::vector<std::string>{"A", "C", "A", "C"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mSlots[i].age, 2) << i;
    }
    EXPECT_EQ(MgCurrentObj, nullptr);
    EXPECT_EQ(MgCurrentPool, &mPool);
}

TEST_F(MgObjPoolTest, CallbacksMayFreeAllocateOrMoveTheWalk) {
    struct Case {
        const char* what;
        PoolAction actionOfB;
        std::vector<std::string> walk;
        std::vector<int> active; // slots active afterwards, in list order
        std::vector<int> ages;   // of slots 0..3
    };
    // Each case starts with A, B and C in slots 0 to 2, and only B acts. Slot 3 is left free for
    // the object B may allocate.
    const Case cases[] = {
        {"B frees itself: C still runs and B is aged", kFreeSelf, {"A", "B", "C"}, {0, 2}, {1, 1, 1, 0}},
        {"B frees C before it is reached", kFreeNext, {"A", "B"}, {0, 1}, {1, 1, 0, 0}},
        {"B allocates D, which runs in the same walk", kAllocOne, {"A", "B", "C", "D"}, {0, 1, 2, 3}, {1, 1, 1, 1}},
        {"B moves the walk to the tail, skipping C", kJumpToTail, {"A", "B"}, {0, 1, 2}, {1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sPoolWalk.clear();
        Init(4);
        for (int i = 0; i < 3; ++i) {
            MgObj_Alloc(&mPool, PoolRecordingUpdate)->word0 = i;
        }
        mSlots[1].word1 = c.actionOfB;
        MgObj_UpdateAll(&mPool);
        EXPECT_EQ(sPoolWalk, c.walk);
        std::vector<MgObj*> active;
        for (int slot : c.active) {
            active.push_back(&mSlots[slot]);
        }
        ExpectPool(active);
        for (int i = 0; i < 4; ++i) {
            // Ages of freed slots are not compared here, so the 0 listed for C in the second case
            // is never checked.
            if (mSlots[i].flags != 0) {
                EXPECT_EQ(mSlots[i].age, c.ages[i]) << "slot " << i;
            }
        }
        // Freeing leaves the age in the slot; it returns to 0 at the next allocation. That is why
        // B's last pass can still be read here.
        if (c.actionOfB == kFreeSelf) {
            EXPECT_EQ(mSlots[1].age, 1) << "the freed object is aged in its last pass";
        }
        EXPECT_EQ(MgCurrentObj, nullptr);
        // The next case runs Init on the same slots and group, so their nodes must leave the group
        // first.
        MgObj_DestroyPoolFrom(&mGroup, &mPool);
    }
}

TEST_F(MgObjPoolTest, AReusedSlotStartsClearedButKeepsItsOwnersRecordAndItsPlaceInTheGroup) {
    int record = 0;
    // With a single slot, the second allocation can only return the object just freed.
    Init(1);
    mSlots[0].extra = &record;
    SceneNode model{};
    MgObj* first = MgObj_Alloc(&mPool, PoolRecordingUpdate);
    Obj_AttachModel(&first->node, 7, -1, &model);
    // These values differ from the defaults expected below, so a field the reset missed would
    // show.
    first->word0 = 5;
    first->word2 = 9;
    first->age = 40;
    first->node.position = Vec3f{1.0f, 2.0f, 3.0f};
    first->node.scale = Vec3f{4.0f, 4.0f, 4.0f};
    first->node.rotation = Vec3s{1, 2, 3};
    first->node.tint = 0x12345678u;
    first->node.primColor = 0x9ABCDEF0u;
    first->node.animSpeed = 5;
    first->node.animIndex = 3;
    first->node.node.byteA = OBJ_FLAG_USE_MATRIX;

    MgObj_Free(&mPool, first);
    EXPECT_EQ(first->node.node.firstChild, nullptr) << "the model is detached";
    EXPECT_EQ(first->node.node.flags & SCENE_NODE_ACTIVE, 0);
    EXPECT_EQ(mGroup.firstChild, &first->node.node) << "the node stays in its group";

    MgObj* again = MgObj_Alloc(&mPool, nullptr);
    ASSERT_EQ(again, first);
    EXPECT_EQ(again->update, nullptr);
    EXPECT_EQ(again->flags, MG_OBJ_ACTIVE);
    EXPECT_EQ(again->word0, 0);
    EXPECT_EQ(again->word2, 0);
    EXPECT_EQ(again->age, 0);
    EXPECT_EQ(again->extra, &record);
    const SceneObject& n = again->node;
    EXPECT_EQ(n.position.x, 0.0f);
    EXPECT_EQ(n.position.z, 0.0f);
    EXPECT_EQ(n.scale.x, 1.0f);
    EXPECT_EQ(n.scale.z, 1.0f);
    EXPECT_EQ(n.rotation.x, 0);
    EXPECT_EQ(n.rotation.z, 0);
    EXPECT_EQ(n.tint, 0xFFFFFF00u);
    EXPECT_EQ(n.primColor, 0xFFFFFF00u);
    EXPECT_EQ(n.animSpeed, 0x10000);
    EXPECT_EQ(n.animIndex, 0);
    EXPECT_EQ(n.id, 0);
    EXPECT_EQ(n.species, 0);
    EXPECT_EQ(n.node.byteA, 0);
    // Allocating again must not move or relink the node, which has stayed in the group since Init.
    EXPECT_EQ(mGroup.firstChild, &first->node.node);
}

TEST_F(MgObjPoolTest, TeardownEmptiesTheGroupAndFreesEveryObject) {
    // One slot stays unallocated, so teardown must also remove the node of an object that was
    // never active.
    Init(3);
    MgObj_Alloc(&mPool, nullptr);
    MgObj_Alloc(&mPool, nullptr);
    ASSERT_NE(mGroup.firstChild, nullptr);
    MgObj_DestroyPoolFrom(&mGroup, &mPool);
    EXPECT_EQ(mGroup.firstChild, nullptr);
    ExpectPool({});

    // Clearing a group takes out whatever it holds.
    Init(3);
    MgObj_ClearGroup(&mGroup);
    EXPECT_EQ(mGroup.firstChild, nullptr);

    // The shared group is an empty group again however it was left.
    MgObj_InitSharedGroup();
    MgObj_InitPoolFrom(&MgSharedGroup, &mPool, mSlots, 2);
    EXPECT_NE(MgSharedGroup.firstChild, nullptr);
    // MgSharedGroup outlives the fixture; emptying it here also drops its links to mSlots before
    // they are destroyed.
    MgObj_InitSharedGroup();
    EXPECT_EQ(MgSharedGroup.firstChild, nullptr);
    EXPECT_EQ(MgSharedGroup.type, mGroup.type);
}

} // namespace
