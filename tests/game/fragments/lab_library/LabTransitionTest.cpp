// The Lab's transition with its system-pool target, the record tests, the random numbers and the
// pointer sort.

#include "LabFixture.h"

#include "game/core/Pools.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"

#include "port/runtime/CrossCheck.h"
#include "port/runtime/GameLibrary.h"
#include "port/runtime/Timers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using KorvaneTest::LabTest;

// One log for all three callbacks, so a test can check their order as well as their number. It is
// global because the callbacks take no argument.
std::vector<std::string> sTransitionCalls;
void Start() { sTransitionCalls.push_back("start"); }
void Step() { sTransitionCalls.push_back("step"); }
void End() { sTransitionCalls.push_back("end"); }

int CallCount(const std::string& call) {
    return static_cast<int>(std::count(sTransitionCalls.begin(), sTransitionCalls.end(), call));
}

// Gives each test its own system pool and remembers how much of it is free before a target is
// allocated. A test compares FreeBytes() with mIdle to see whether the transition gave its target
// back.
class LabTransitions : public LabTest {
  protected:
    LabTransitions() {
        sTransitionCalls.clear();
        gSystemPool = Pool_Create(0x4000, 0);
        // Must follow the pool's creation and come before the first allocation, or the comparison
        // has no true baseline.
        mIdle = FreeBytes();
    }
    ~LabTransitions() override { sTransitionCalls.clear(); }

    // The system pool's free bytes: a target that is freed comes back here.
    static std::uint32_t FreeBytes() {
        std::uint32_t bytes = 0;
        // Walks the free list, so a block still in use is missing from the sum.
        for (const PoolBlock* b = gSystemPool->freeHead; b != nullptr; b = b->next) {
            bytes += b->size;
        }
        return bytes;
    }

    // A target of 32 bytes starting with these bytes.
    static void* Target(const std::vector<std::uint8_t>& bytes) {
        // Taken from the system pool because the transition frees its target there. At most 32
        // bytes may be given; the rest stay zero.
        void* block = Pool_AllocSystem(32);
        std::memset(block, 0, 32);
        if (!bytes.empty()) {
            std::memcpy(block, bytes.data(), bytes.size());
        }
        // The transition owns the block from here on. Call this after LabLib_SetTransition(),
        // which gives back the target it finds and leaves the pointer null.
        gLabTransition.target = block;
        return block;
    }

    std::uint32_t mIdle = 0;
};

TEST_F(LabTransitions, TheFixedKindRunsTwentyStepsThenEndsAndFreesItsTarget) {
    LabLib_SetTransition(21, &Start, &Step, &End);
    Target({1, 2, 3});
    LabLib_TransitionStart();
    // One step short of the end: the end callback has not run and the target is still allocated.
    for (int i = 0; i < 19; ++i) {
        LabLib_StepTransition();
    }
    EXPECT_EQ(CallCount("step"), 19);
    EXPECT_EQ(CallCount("end"), 0);
    EXPECT_LT(FreeBytes(), mIdle);
    // The twentieth step runs the step callback, then the end callback, and leaves the transition
    // idle with its target freed.
    LabLib_StepTransition();
    EXPECT_EQ(sTransitionCalls.front(), "start");
    EXPECT_EQ(CallCount("step"), 20);
    EXPECT_EQ(sTransitionCalls.back(), "end");
    EXPECT_EQ(gLabTransition.kind, 0);
    EXPECT_EQ(gLabTransition.target, nullptr);
    EXPECT_EQ(FreeBytes(), mIdle);
    // Idle: nothing runs, nothing is freed twice.
    LabLib_StepTransition();
    LabLib_TransitionStart();
    // Setting kind 0 on an idle transition must not free anything again, so the free bytes still
    // match.
    LabLib_SetTransition(0, nullptr, nullptr, nullptr);
    EXPECT_EQ(CallCount("step"), 20);
    EXPECT_EQ(CallCount("start"), 1);
    EXPECT_EQ(FreeBytes(), mIdle);
}

TEST_F(LabTransitions, OtherKindsLastHalfASecondOfTheVideoRate) {
    for (const int fps : {60, 50}) {
        // The rate is read when a transition is set, so it has to be in place first: 60 gives 30
        // frames, 50 gives 25.
        Video_SetFramesPerSecondForTests(fps);
        for (const std::int32_t kind : {1, 9, 20}) {
            LabLib_SetTransition(kind, &Start, &Step, &End);
            EXPECT_EQ(gLabTransition.framesLeft, fps / 2);
            EXPECT_EQ(gLabTransition.length, fps / 2);
            // Returns to idle before the next kind; cancelling this way does not run the end
            // callback, as the count after the loops shows.
            LabLib_SetTransition(0, nullptr, nullptr, nullptr);
        }
    }
    EXPECT_EQ(CallCount("end"), 0);
}

TEST_F(LabTransitions, AReplacedTransitionGivesItsTargetBackWithoutEnding) {
    // Covers cancelling (0), a kind timed by the video rate (3) and the fixed kind (21) as the
    // replacement.
    for (const std::int32_t next : {0, 3, 21}) {
        LabLib_SetTransition(5, &Start, &Step, &End);
        Target({});
        LabLib_StepTransition();
        LabLib_SetTransition(next, &Start, &Step, &End);
        EXPECT_EQ(gLabTransition.target, nullptr) << next;
        EXPECT_EQ(FreeBytes(), mIdle) << "the replaced target is not lost, kind " << next;
        EXPECT_EQ(CallCount("end"), 0);
        LabLib_SetTransition(0, nullptr, nullptr, nullptr);
    }
    // Kind 0 with frames left: steps without callbacks, frees the target at the end.
    LabLib_SetTransition(4, &Start, &Step, &End);
    Target({});
    // Written directly, because LabLib_SetTransition() with 0 would free the target at once. This
    // way the frames left and the target stay in place.
    gLabTransition.kind = 0;
    // The loop above logged steps, which would hide whether the ones below call anything.
    sTransitionCalls.clear();
    // Thirty steps cover half a second at up to 60 frames a second.
    for (int i = 0; i < 30; ++i) {
        LabLib_StepTransition();
    }
    EXPECT_TRUE(sTransitionCalls.empty());
    EXPECT_EQ(FreeBytes(), mIdle);
}

TEST_F(LabTransitions, TargetsAreAnsweredByKind) {
    // Records: 16-bit fields at 2 and 4 (kind 1); byte 0 (kind 2); a word and the bytes after it.
    const std::uintptr_t word = 0x1234;
    // Offsets are built from the host's word size: with 8-byte words the bytes set below are 8, 12
    // and 13, and two words just fill the 16 bytes.
    const std::size_t w = sizeof word;
    std::vector<std::uint8_t> wordRecord(16, 0);
    std::memcpy(wordRecord.data(), &word, w);
    wordRecord[w] = 7;
    wordRecord[w + 4] = 8;
    wordRecord[w + 5] = 9;
    std::vector<std::uint8_t> twoWords(16, 0);
    const std::uintptr_t second = 0x5678;
    std::memcpy(twoWords.data(), &word, w);
    std::memcpy(twoWords.data() + w, &second, w);

    // A probe with a record passes the record's address; one with an empty record passes the value
    // itself.
    struct Probe {
        std::vector<std::uint8_t> record;
        std::uintptr_t value;
        bool expected;
    };
    struct Case {
        std::int32_t kind;
        std::vector<std::uint8_t> target;
        std::vector<Probe> probes;
    };
    const auto rec = [](std::vector<std::uint8_t> r) {
        r.resize(16, 0);
        return r;
    };
    // Kind 1 ignores bytes 0 and 1, so 9, 9 still matches. Kind 2 accepts either of the target's
    // first two bytes, 4 or 6. Kind 3 accepts either word, while kinds 5 and 8 match the first and
    // kind 19 the second. Kind 20 needs the word and the byte after it to agree. Kind 21 needs the
    // word, and accepts 8 or 9 at w + 4, the target's bytes at w + 4 and w + 5.
    const std::vector<Case> cases = {
        {1, {0, 0, 1, 0, 2, 0}, {{rec({9, 9, 1, 0, 2, 0}), 0, true}, {rec({0, 0, 1, 0, 3, 0}), 0, false}}},
        {2, {4, 6}, {{rec({4}), 0, true}, {rec({6}), 0, true}, {rec({5}), 0, false}}},
        {5, twoWords, {{{}, word, true}, {{}, second, false}}},
        {8, twoWords, {{{}, word, true}, {{}, 1, false}}},
        {3, twoWords, {{{}, word, true}, {{}, second, true}, {{}, 1, false}}},
        {19, twoWords, {{{}, second, true}, {{}, 0, false}}},
        {20, wordRecord, {{wordRecord, 0, true}, {[&] { auto r = wordRecord; r[w] = 1; return r; }(), 0, false}}},
        {21, wordRecord,
         {{[&] { auto r = wordRecord; r[w + 4] = 9; return r; }(), 0, true},
          {wordRecord, 0, true},
          {[&] { auto r = wordRecord; r[w + 4] = 1; return r; }(), 0, false},
          {[&] { auto r = wordRecord; r[0] ^= 1; return r; }(), 0, false}}},
    };
    for (const Case& c : cases) {
        // Each round replaces the last transition, which also frees the target that Target() gave
        // it.
        LabLib_SetTransition(c.kind, nullptr, nullptr, nullptr);
        Target(c.target);
        for (const Probe& p : c.probes) {
            const std::uintptr_t x =
                p.record.empty() ? p.value : reinterpret_cast<std::uintptr_t>(p.record.data());
            EXPECT_EQ(LabLib_IsTransitionTarget(static_cast<std::uint32_t>(c.kind), x) != 0, p.expected)
                << "kind " << c.kind;
        }
        // Another kind never matches the running one.
        const std::uint32_t other = c.kind == 4 ? 5 : 4;
        EXPECT_EQ(LabLib_IsTransitionTarget(other, word), 0);
    }
    LabLib_SetTransition(0, nullptr, nullptr, nullptr);
    // Kind 0 is included on purpose: it equals the idle kind, yet with no target the answer must
    // still be 0.
    for (std::uint32_t kind = 0; kind <= 22; ++kind) {
        EXPECT_EQ(LabLib_IsTransitionTarget(kind, word), 0) << "idle, kind " << kind;
    }
}

// ---- Record tests --------------------------------------------------------------------------------

TEST_F(LabTransitions, FirstGenerationGamesAndCreatures) {
    // Ids 1 to 4 count as first generation; 0 and 5 to 8 check both edges. The cartridge form must
    // give the same answer from the card's gameId.
    for (std::uint32_t id = 0; id <= 8; ++id) {
        EXPECT_EQ(LabLib_IsGen1GameId(id), id >= 1 && id <= 4) << id;
        gLabCartridgeCard.gameId = static_cast<std::uint8_t>(id);
        EXPECT_EQ(LabLib_IsGen1Cartridge() != 0, id >= 1 && id <= 4);
    }
    EXPECT_EQ(LabLib_IsGen1GameId(3, nullptr), 1u) << "the overlay's entry form";

    struct Case {
        std::uint8_t species;
        std::uint8_t flags;
        std::uint8_t moves[4];
        bool compatible;
        bool gen2Move;
    };
    // Both questions are asked of each row, as they differ: the move test ignores species and egg
    // flag, so species 152 with move 33 is incompatible but has no later move. Compatible means
    // species 1 to 151, no egg and no move above 165 before the first empty slot.
    const Case cases[] = {
        {1, 0, {33, 0, 200, 0}, true, false},   // the walk stops at the first empty move
        {151, 0, {165, 1, 2, 3}, true, false},  // the last first-generation species and move
        {152, 0, {33, 0, 0, 0}, false, false},  // a second-generation species
        {0, 0, {33, 0, 0, 0}, false, false},
        {25, 1, {33, 0, 0, 0}, false, false},   // an egg
        {25, 0, {33, 166, 0, 0}, false, true},  // a second-generation move
        {25, 0, {0, 200, 0, 0}, true, false},   // no moves at all
        {200, 0, {1, 2, 3, 251}, false, true},
    };
    for (const Case& c : cases) {
        // Fields the cases do not name are zero.
        MonRecord mon{};
        mon.species = c.species;
        mon.flags = c.flags;
        std::memcpy(mon.moves, c.moves, 4);
        EXPECT_EQ(LabLib_IsFirstGenCompatible(&mon) != 0, c.compatible) << int{c.species};
        EXPECT_EQ(LabLib_HasGen2Move(&mon) != 0, c.gen2Move) << int{c.species};
    }
}

// ---- Random --------------------------------------------------------------------------------------

TEST_F(LabTransitions, RandomNumbersFromTheClockAndTheLibraryGenerator) {
    KorvaneTest::ScopedEnv off("PORT_XCHECK_RNG", std::nullopt);
    // Comes after the variable is changed, so that no state of an earlier source carries over.
    Port::ResetCrossCheckForTests();
    ASSERT_EQ(Port_IsDeterministic(), 1);
    Random_LibSetSeed(77);
    EXPECT_EQ(LabLib_Random(0), 0u);
    EXPECT_EQ(Random_LibGetSeed(), 77u) << "nothing drawn for 0";
    for (const std::uint32_t n : {1u, 7u, 1000u, 0xFFFFFFFFu}) {
        // Draws the generator's next number and puts the seed back, so that LabLib_Random() will
        // draw the same one.
        const std::uint32_t seed = Random_LibGetSeed();
        const std::uint32_t value = Random_LibNext();
        Random_LibSetSeed(seed);
        // The clock moves on at every read.
        const auto before = static_cast<std::uint32_t>(port_osGetCount());
        const std::uint32_t got = LabLib_Random(n);
        const auto after = static_cast<std::uint32_t>(port_osGetCount());
        // The call reads the clock once between these two readings. With equal steps its reading
        // is the midpoint: 100 before and 120 after give 110.
        const std::uint32_t clock = before + (after - before) / 2;
        // With a drawn value of 1000 and a clock of 110, the sum over 10 is 111, and 111 % 7 is 6.
        // The sum wraps at 32 bits.
        EXPECT_EQ(got, (value + clock) / 10 % n) << n;
        EXPECT_NE(Random_LibGetSeed(), seed);
    }
}

TEST_F(LabTransitions, RandomNumbersFromTheCrossCheckSourceWhenItIsOn) {
    KorvaneTest::ScopedEnv on("PORT_XCHECK_RNG", "5");
    std::vector<std::uint32_t> lab, source;
    Port::ResetCrossCheckForTests();
    Random_LibSetSeed(1);
    for (int i = 0; i < 8; ++i) {
        lab.push_back(LabLib_Random(97));
    }
    EXPECT_EQ(Random_LibGetSeed(), 1u) << "the game library's generator is left alone";
    // Starts the source over, so the second loop draws the same sequence that the library drew in
    // the first.
    Port::ResetCrossCheckForTests();
    for (int i = 0; i < 8; ++i) {
        source.push_back(Port_XcheckCreditsRandom(8, 97));
    }
    EXPECT_EQ(lab, source);
    EXPECT_EQ(LabLib_Random(0), 0u);
    Port::ResetCrossCheckForTests();
}

// ---- Sort ----------------------------------------------------------------------------------------

struct Keyed {
    // The key is what gets sorted; order is unique to an item and tells equal keys apart.
    int key;
    int order;
};

int compareCalls = 0;
std::int32_t ByKey(const void* a, const void* b) {
    ++compareCalls;
    // The difference cannot overflow, since the keys used here lie between 0 and 1000.
    return static_cast<const Keyed*>(a)->key - static_cast<const Keyed*>(b)->key;
}

TEST_F(LabTransitions, SortingMatchesAReferenceSortFromNoneToAHundredKeys) {
    // The fixed seed gives the same keys on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int count = 0; count <= 100; ++count) {
        // A spread of 3 makes many equal keys, one of 1000 few. Counts 0 and 1 check that there
        // may be nothing to sort.
        for (const int spread : {3, 1000}) {
            std::vector<Keyed> items(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                items[i] = {static_cast<int>(random() % spread), i};
            }
            std::vector<void*> pointers;
            // The vector has its full size before addresses are taken; growing it later would
            // leave them dangling.
            for (Keyed& k : items) {
                pointers.push_back(&k);
            }
            LabLib_SortPointers(pointers.data(), count, &ByKey);
            std::vector<int> keys, expected;
            for (const void* p : pointers) {
                keys.push_back(static_cast<const Keyed*>(p)->key);
            }
            for (const Keyed& k : items) {
                expected.push_back(k.key);
            }
            // Just the keys are compared with the reference, so equal items may end up in any
            // order.
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(keys, expected) << count << " keys of spread " << spread;
            std::vector<int> orders;
            for (const void* p : pointers) {
                orders.push_back(static_cast<const Keyed*>(p)->order);
            }
            // Sorted again, the order numbers must be 0 to count - 1. A pointer lost and another
            // doubled would pass the key check when their keys are equal, but not this one.
            std::sort(orders.begin(), orders.end());
            std::vector<int> all(static_cast<std::size_t>(count));
            std::iota(all.begin(), all.end(), 0);
            EXPECT_EQ(orders, all) << "every pointer once";
        }
    }
}

TEST_F(LabTransitions, SortedAndReversedRunsStayNearNLogN) {
    // The three-way partition and the medians keep ordered, reversed and equal runs from the
    // quadratic case.
    for (const int pattern : {0, 1, 2}) {
        std::vector<Keyed> items(1000);
        for (int i = 0; i < 1000; ++i) {
            // Pattern 0 rises, pattern 1 falls from 1000 to 1, and pattern 2 is 5 throughout.
            items[i] = {pattern == 0 ? i : pattern == 1 ? 1000 - i : 5, i};
        }
        std::vector<void*> pointers;
        for (Keyed& k : items) {
            pointers.push_back(&k);
        }
        compareCalls = 0;
        LabLib_SortPointers(pointers.data(), 1000, &ByKey);
        // 1000 * log2(1000) is about 10000, so the limit leaves a factor of three, while comparing
        // all pairs would take 499500. It is checked before std::is_sorted, whose calls to ByKey()
        // raise the counter too.
        EXPECT_LT(compareCalls, 30000) << pattern;
        EXPECT_TRUE(std::is_sorted(pointers.begin(), pointers.end(), [](const void* a, const void* b) {
            return ByKey(a, b) < 0;
        }));
    }
}

} // namespace
