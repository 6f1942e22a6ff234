/*
 * Plays the game's side of matrix recording, mostly on a thread of its own, and takes the records
 * back on the test's thread. A frame change names the buffer of the frame that begins; matrices
 * recorded after it belong to that buffer until the next change, and a record is later taken by
 * the buffer's address. Recording state outlives a test, so the fixture resets it before and
 * after. The last tests cover the generation count and the recording flag.
 */
#include "port/interp/InterpRecords.h"
#include "port/interp/Frame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

namespace {

// The game's two-buffer scheme stretched to six buffers so that each record is easy to name.
char gBuffers[6][16];
// The tests compare the addresses of these matrices and never their contents, which static storage
// leaves at zero.
std::uint32_t gMatrices[4][16];
// The key test mixes both values into its expected keys, so they have to differ.
constexpr std::uintptr_t kSiteA = 0x401000;
constexpr std::uintptr_t kSiteB = 0x402000;

class InterpRecordsTest : public ::testing::Test {
  protected:
    void SetUp() override { Port::ResetInterpRecordsForTests(); }
    void TearDown() override { Port::ResetInterpRecordsForTests(); }

    // The game's threads run one at a time; a single thread of our own stands for them.
    static void PlayGame(const std::function<void()>& body) {
        std::thread game(body);
        // Joining here means that everything played is finished and visible to the test's thread
        // before it takes a record.
        game.join();
    }
};

// For End the argument is the buffer of the frame that begins, and for Matrix the matrix recorded;
// the other steps ignore it.
enum class Op { Record, Stop, End, Matrix, ConsoleMatrix };
struct Step {
    Op op;
    int arg = 0;
};
struct Take {
    int buffer;
    std::uint64_t serial; // 0: no record
    std::size_t matrices = 0;
};
// The takes run in the order listed, which matters because a take also drops the records older
// than the one it returns.
struct RecordCase {
    const char* name;
    std::vector<Step> game;
    std::vector<Take> takes;
};

void PlaySteps(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        switch (s.op) {
        case Op::Record:
            Port::InterpExchangeRecording(true);
            break;
        case Op::Stop:
            Port::InterpExchangeRecording(false);
            break;
        case Op::End:
            Port_InterpEndGameFrame(gBuffers[s.arg]);
            break;
        case Op::Matrix:
            Port_InterpRecordMatrix(gMatrices[s.arg], kSiteA);
            break;
        case Op::ConsoleMatrix:
            // The same 32-bit address is widened both ways, once with zeros and once with copies
            // of its sign bit, and neither form may be recorded.
            Port_InterpRecordMatrix(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0x80012340u)),
                                    kSiteA);
            Port_InterpRecordMatrix(reinterpret_cast<const void*>(std::uintptr_t{0xFFFFFFFF80012340ull}),
                                    kSiteA);
            break;
        }
    }
}

// Four frames b0..b3, each with one matrix, then the switch to b4.
std::vector<Step> FourWaiting() {
    // Serials count from 1, so b0 to b3 carry 1 to 4, and the frame of b4, serial 5, is still
    // running at the end.
    return {{Op::Record}, {Op::End, 0}, {Op::Matrix}, {Op::End, 1}, {Op::Matrix},
            {Op::End, 2}, {Op::Matrix}, {Op::End, 3}, {Op::Matrix}, {Op::End, 4}};
}

TEST_F(InterpRecordsTest, HistoryAndTakingFollowTheFrameChanges) {
    std::vector<Step> five = FourWaiting();
    // Finishes b4 as a fifth record and leaves b5 running.
    five.insert(five.end(), {{Op::Matrix}, {Op::End, 5}});
    // With four records waiting, taking b3 returns serial 4 and drops b0 to b2, while taking b1
    // drops only b0. A take that finds nothing drops nothing: after the flag clears, b1 and b2
    // miss and b0 still gives serial 1. Taking the buffer of the running frame ends that frame, so
    // b0 gives serial 2 with its two matrices without a further change.
    const RecordCase cases[] = {
        {"a fifth record drops the oldest", five, {{0, 0}, {1, 2, 1}, {4, 5, 1}}},
        {"the newest of four drops all four", FourWaiting(), {{3, 4, 1}, {0, 0}, {1, 0}, {2, 0}}},
        {"the second oldest drops the two oldest", FourWaiting(), {{1, 2, 1}, {0, 0}, {2, 3, 1}, {3, 4, 1}}},
        {"the current frame is finished and empties the history",
         {{Op::Record}, {Op::End, 1}, {Op::Matrix}, {Op::End, 0}, {Op::Matrix, 1}, {Op::Matrix, 2}},
         {{0, 2, 2}, {1, 0}}},
        {"console addresses and a clear flag record nothing",
         {{Op::Record},
          {Op::End, 0},
          {Op::ConsoleMatrix},
          {Op::Stop},
          {Op::Matrix},
          {Op::Record},
          {Op::End, 1}},
         {{0, 0}, {1, 2, 0}}},
        {"recording stops at the frame change after the flag clears",
         {{Op::Record}, {Op::End, 0}, {Op::Matrix}, {Op::Stop}, {Op::End, 1}, {Op::Matrix}, {Op::End, 2}},
         {{1, 0}, {2, 0}, {0, 1, 1}}},
        {"a matrix before the first frame change has no frame to go to",
         {{Op::Record}, {Op::Matrix}, {Op::End, 0}, {Op::Matrix}, {Op::End, 1}},
         {{0, 1, 1}}},
        {"a frame drawn twice has a record only once",
         {{Op::Record}, {Op::End, 0}, {Op::Matrix}, {Op::End, 1}},
         {{0, 1, 1}, {0, 0}}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture resets once per test, so each case needs its own reset for the serials to
        // start at 1 again.
        Port::ResetInterpRecordsForTests();
        PlayGame([&] { PlaySteps(c.game); });
        for (const Take& t : c.takes) {
            SCOPED_TRACE(t.buffer);
            const std::shared_ptr<Port::Frame> frame = Port_InterpTakeFrame(gBuffers[t.buffer]);
            if (t.serial == 0) {
                EXPECT_EQ(frame, nullptr);
                continue;
            }
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->Serial(), t.serial);
            EXPECT_EQ(frame->Matrices().size(), t.matrices);
        }
    }
}

TEST_F(InterpRecordsTest, MatricesAreReadAtTheFrameChangeInTheGameLayout) {
    // Words 0 to 7 hold the whole parts and words 8 to 15 the fractions, two elements to a word
    // with the high half first. 1.5 is 0x0001 with 0x8000 / 65536, and 2.25 is 0x0002 with 0x4000
    // / 65536. The whole part is signed and the fraction is added to it, so 0xFFFF with 0x8000 is
    // -1 + 0.5 = -0.5.
    struct Conversion {
        const char* name;
        std::uint32_t whole;    // word k
        std::uint32_t fraction; // word 8 + k
        float even;             // element 2k
        float odd;              // element 2k + 1
    };
    const Conversion cases[] = {
        {"1.5 and 2.25", 0x00010002u, 0x80004000u, 1.5f, 2.25f},
        {"-0.5 and -1", 0xFFFFFFFFu, 0x80000000u, -0.5f, -1.0f},
        {"zero and the smallest step", 0x00000000u, 0x00000001u, 0.0f, 1.0f / 65536.0f},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.name);
        Port::ResetInterpRecordsForTests();
        std::uint32_t words[16] = {};
        // With k = 3 the pair lands in elements 6 and 7, and its fractions sit in word 11.
        words[3] = c.whole;
        words[11] = c.fraction;
        Port::InterpExchangeRecording(true);
        PlayGame([&] {
            Port_InterpEndGameFrame(gBuffers[0]);
            Port_InterpRecordMatrix(words, kSiteA);
            Port_InterpEndGameFrame(gBuffers[1]);
            // The game refills the buffer later; the record keeps what it held at the change.
            words[3] = 0x12345678u;
        });
        const auto frame = Port_InterpTakeFrame(gBuffers[0]);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->Matrices().size(), 1u);
        // Exact comparison works because a float holds each expected value without rounding.
        EXPECT_EQ(frame->Matrices()[0].m[6], c.even);
        EXPECT_EQ(frame->Matrices()[0].m[7], c.odd);
        EXPECT_EQ(frame->Matrices()[0].m[0], 0.0f);
    }
}

// An independent statement of the key function, so that a change of its order shows.
std::uint64_t RefMix(std::uint64_t x) {
    // The product wraps modulo 2 to the 64th, which unsigned arithmetic defines, so the result is
    // the same everywhere.
    std::uint64_t y = (x ^ (x >> 31)) * 0xBF58476D1CE4E5B9ull;
    return y ^ (y >> 29);
}
std::uint64_t RefCombine(std::uint64_t h, std::uint64_t v) {
    // h and v are treated differently, so the order in which parts are combined changes the key.
    return RefMix(h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2)));
}

TEST_F(InterpRecordsTest, KeysNameCallSiteObjectAndElementAlike) {
    int object = 0;
    int element = 0;
    Port::InterpExchangeRecording(true);
    PlayGame([&] {
        for (int buffer = 0; buffer < 2; ++buffer) {
            Port_InterpEndGameFrame(gBuffers[buffer]);
            // In the second round an object and an element are left over from the first. The
            // expected key still has 0 for the object and no element, so the frame change must
            // have cleared both.
            Port_InterpRecordMatrix(gMatrices[0], kSiteA); // no object yet
            Port_InterpSetObject(&object);
            Port_InterpRecordMatrix(gMatrices[1], kSiteA);
            Port_InterpRecordMatrix(gMatrices[1], kSiteB);
            Port_InterpSetKey(&element, 0x1122334455667788ull, 0xBEEF);
            Port_InterpRecordMatrix(gMatrices[2], kSiteA);
            Port_InterpSetKey(nullptr, 0, 0);
            Port_InterpRecordMatrix(gMatrices[3], kSiteA);
            // The object and element carry over to the next frame only through new calls.
            Port_InterpSetKey(&element, 1, 2);
        }
        Port_InterpEndGameFrame(gBuffers[2]);
    });
    // The older record is taken first, since taking the second would drop it.
    const auto first = Port_InterpTakeFrame(gBuffers[0]);
    const auto second = Port_InterpTakeFrame(gBuffers[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->Matrices().size(), 5u);
    ASSERT_EQ(second->Matrices().size(), 5u);

    const std::uint64_t site = RefMix(kSiteA + 0x9E3779B97F4A7C15ull);
    const auto objectBits = reinterpret_cast<std::uintptr_t>(&object);
    // The element's part starts from 1 and folds in the address, the wide value and the small one,
    // in that order. Setting a null key leaves this part out again, which is why the fifth
    // expected key equals the second.
    const std::uint64_t sub = RefCombine(
        RefCombine(RefCombine(1, reinterpret_cast<std::uintptr_t>(&element)), 0x1122334455667788ull), 0xBEEF);
    const std::uint64_t expected[5] = {
        RefCombine(site, 0),
        RefCombine(site, objectBits),
        RefCombine(RefMix(kSiteB + 0x9E3779B97F4A7C15ull), objectBits),
        RefCombine(RefCombine(site, objectBits), sub),
        RefCombine(site, objectBits),
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first->Matrices()[i].key, expected[i]);
        EXPECT_EQ(second->Matrices()[i].key, expected[i]);
        // Entries 1 and 2 are the same matrix recorded from two sites, so they share an address
        // but not a key. Entries 3 and 4 are matrices 2 and 3.
        EXPECT_EQ(first->Matrices()[i].address, reinterpret_cast<std::uintptr_t>(gMatrices[i == 0  ? 0
                                                                                           : i < 3 ? 1
                                                                                                   : i - 1]));
    }
    // Same key, same group, in recording order.
    const auto& group = first->Groups().at(expected[1]);
    EXPECT_EQ(group, (std::vector<std::int32_t>{1, 4}));
    // Five matrices make four groups, because entries 1 and 4 share one.
    EXPECT_EQ(first->Groups().size(), 4u);
}

TEST_F(InterpRecordsTest, BumpGenerationWaitsForAPictureInProgress) {
    std::atomic<bool> returned{false};
    std::latch started(1);
    // Holding this mutex plays the part of a picture being drawn.
    std::unique_lock picture(Port::InterpPictureMutex());
    std::thread freeing([&] {
        started.count_down();
        Port_BumpGeneration();
        returned.store(true);
    });
    // The loop below ends only if the count rises before the call waits for the mutex; taken the
    // other way round, the freeing thread would block on this one and the loop would spin for
    // ever.
    started.wait();
    // The count rises at once; the call itself waits for the picture.
    while (Port::InterpGeneration() != 1) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(returned.load());
    picture.unlock();
    freeing.join();
    EXPECT_TRUE(returned.load());
    // Nothing holds the mutex now, so the call can run on this thread and bring the count to 2.
    Port_BumpGeneration();
    EXPECT_EQ(Port::InterpGeneration(), 2u);
}

TEST_F(InterpRecordsTest, RecordingFlagIsAnExchange) {
    // The exchange returns the value it replaces, which is false after the fixture's reset.
    EXPECT_FALSE(Port::InterpExchangeRecording(true));
    EXPECT_TRUE(Port::InterpIsRecording());
    EXPECT_TRUE(Port::InterpExchangeRecording(false));
    EXPECT_FALSE(Port::InterpIsRecording());
}

} // namespace
