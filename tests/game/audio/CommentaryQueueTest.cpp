/*
 * Checks the announcer's queue from both ends: how a line is picked and stored, and on which frame
 * it is spoken. Picking prefers lines that are not in the history of recent ones. A stored entry
 * is a line, a wait or the idle marker; the frame updates take entries in order and hold a line
 * back while a wait runs or the voice sounds. The tests script the random numbers and the voice,
 * which makes picks and frames exact. Spoken lines pile up in SubtitleLines for the whole test,
 * while Queue shows what is still unread.
 */
#include "CommentaryFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

using CommentaryQueueTest = CommentaryFixture;

constexpr std::uint32_t kA = 0x2101;
constexpr std::uint32_t kB = 0x2102;
constexpr std::uint32_t kC = 0x2103;

TEST_F(CommentaryQueueTest, PickerSaysEveryFreshLineBeforeReusingTheOldest) {
    SetList(8, {kA, kB, kC});
    std::vector<std::uint32_t> picks;
    for (int i = 0; i < 4; ++i) {
        picks.push_back(Announcer_PickLine(gAnnouncerLineBlock + 8));
    }
    EXPECT_EQ(picks, (std::vector<std::uint32_t>{kA, kB, kC, kA})) << "the random source answers 0: no swaps";

    // A shuffle that swaps the first and last candidates on its last draw starts with the last.
    Game::Sound::ResetCommentaryForTests();
    // Each draw of 2 exchanges entries 0 and 2, and as nine is odd they end up exchanged: C, B, A.
    // The reset comes first because the picks above would otherwise still count as recent.
    Game::Sound::SetCommentarySourcesForTests([] { return 2u; }, nullptr);
    SetList(8, {kA, kB, kC});
    EXPECT_EQ(Announcer_PickLine(gAnnouncerLineBlock + 8), kC) << "nine swaps of 0 and 2";
}

TEST_F(CommentaryQueueTest, APickFromTheHistoryBecomesTheNewestAndKeepsTheOlderEntries) {
    for (std::uint32_t i = 0; i < ANNOUNCER_HISTORY; ++i) {
        Announcer_RememberLine(0x2200 + i);
    }
    // The oldest entry is at index 0 and the newest at 23, so 0x2205 starts at index 5. Picking it
    // takes it out there, moves 0x2206 and the later ones down one index, and puts it at 23.
    const std::vector<std::uint32_t> before = Game::Sound::CommentaryHistoryForTests();
    SetList(8, {0x2205});
    EXPECT_EQ(Announcer_PickLine(gAnnouncerLineBlock + 8), 0x2205u);
    const std::vector<std::uint32_t> after = Game::Sound::CommentaryHistoryForTests();
    EXPECT_EQ(after[23], 0x2205u);
    EXPECT_EQ(std::vector<std::uint32_t>(after.begin(), after.begin() + 5),
              std::vector<std::uint32_t>(before.begin(), before.begin() + 5));
    EXPECT_EQ(after[5], 0x2206u) << "the later entries moved up";

    SetList(16, {});
    EXPECT_EQ(Announcer_QueueFromList(gAnnouncerLineBlock + 16), 0u);
    EXPECT_EQ(Game::Sound::CommentaryHistoryForTests(), after) << "an empty list leaves the history alone";
    EXPECT_TRUE(Queue().empty());

    // Forgetting index 2 shifts the older entries 0 and 1 up one index and leaves a 0 at the
    // front; index 3 and later stay. The forgotten line is fresh again, and Announcer_IsLineFresh
    // answers with the line itself, or 0 for one still in the history.
    Announcer_ForgetHistoryEntry(2);
    const std::vector<std::uint32_t> forgot = Game::Sound::CommentaryHistoryForTests();
    EXPECT_EQ(forgot[0], 0u);
    EXPECT_EQ(forgot[1], after[0]);
    EXPECT_EQ(forgot[2], after[1]);
    EXPECT_EQ(forgot[3], after[3]);
    EXPECT_EQ(Announcer_IsLineFresh(after[2]), after[2]);
    EXPECT_EQ(Announcer_IsLineFresh(after[3]), 0u);
}

TEST_F(CommentaryQueueTest, EntriesAreDroppedWhileOffAndAFullQueueKeepsWhatItHolds) {
    Sound_SetAnnouncerEnabled(0);
    Announcer_QueueLine(kA);
    Sound_SetAnnouncerEnabled(1);
    // The enabled switch is back on by now, so only the inactive state can drop the wait. Turning
    // either switch on again does not bring a dropped entry back.
    Announcer_SetActive(0);
    Announcer_QueueWait(5);
    EXPECT_TRUE(Queue().empty());

    Announcer_SetActive(1);
    Entries expected;
    // The 40 lines must outnumber ANNOUNCER_QUEUE_ENTRIES, or nothing would overflow.
    for (std::uint32_t i = 1; i <= 40; ++i) {
        Announcer_QueueLine(0x2000 + i);
        if (i <= ANNOUNCER_QUEUE_ENTRIES) {
            expected.push_back(0x2000 + i);
        }
    }
    EXPECT_EQ(Queue(), expected) << "the lines that did not fit are the ones lost";

    const struct {
        int kind;
        std::uint32_t entry;
    } banks[] = {{0, 0x123}, {1, 0x3123}, {2, 0x2123}, {3, 0}};
    for (const auto& b : banks) {
        // The queue is still full from the loop above and would drop the bank line. Kind 1 adds
        // 0x3000 to the number, kind 2 adds 0x2000, and kind 3 queues nothing.
        Announcer_ClearQueueAndMoves();
        Announcer_QueueBankLine(0x123, b.kind);
        EXPECT_EQ(Queue(), b.entry != 0 ? Entries{b.entry} : Entries{}) << "kind " << b.kind;
    }
}

TEST_F(CommentaryQueueTest, LinesWaitForTheWaitsAndForTheVoiceToEnd) {
    Announcer_QueueLine(kA);
    Announcer_QueueWait(60);
    Announcer_QueueLine(kB);
    Frames(1);
    EXPECT_EQ(SubtitleLines(), std::vector<std::int32_t>{kA});
    Frames(1); // takes the wait
    Frames(60);
    EXPECT_EQ(SubtitleLines().size(), 1u) << "sixty frames of waiting";
    // The wait has run out, so from here the voice alone holds kB back.
    Script().speaking = 1;
    Frames(10);
    EXPECT_EQ(SubtitleLines().size(), 1u) << "the voice still sounds";
    Script().speaking = 0;
    Frames(1);
    EXPECT_EQ(SubtitleLines(), (std::vector<std::int32_t>{kA, kB}));
}

TEST_F(CommentaryQueueTest, AFlushCutsARunningWaitToOneFrameAndStopKeepsIt) {
    Announcer_QueueWait(600);
    Frames(1);
    Announcer_FlushQueue();
    Announcer_QueueLine(kA);
    // This frame uses up the one frame left of the 600, and the line plays on the next.
    Frames(1);
    EXPECT_TRUE(SubtitleLines().empty());
    Frames(1);
    EXPECT_EQ(SubtitleLines(), std::vector<std::int32_t>{kA});

    Announcer_QueueWait(600);
    Frames(1);
    Announcer_Stop();
    // Needed before the line is queued, since an inactive announcer drops entries. The wait still
    // has its full 600 frames to run, so kB plays on frame 601.
    Announcer_SetActive(1);
    Announcer_QueueLine(kB);
    Frames(600);
    EXPECT_EQ(SubtitleLines().size(), 1u) << "the wait went on after the stop";
    Frames(1);
    EXPECT_EQ(SubtitleLines(), (std::vector<std::int32_t>{kA, kB}));
}

TEST_F(CommentaryQueueTest, TheBusyGateHoldsAtMost360FramesInARow) {
    Script().speaking = 1;
    int ones = 0;
    // Each call counts as one frame, and the first answer other than 1 ends the loop. The bound of
    // 1000 keeps a gate that never opens from hanging the test.
    while (Announcer_IsBusy() == 1 && ones < 1000) {
        ++ones;
    }
    EXPECT_EQ(ones, 360);
    EXPECT_EQ(Announcer_IsBusy(), 1) << "busy again after one free frame";
    Script().speaking = 0;
    Announcer_IsBusy();
    EXPECT_EQ(Announcer_IsBusy(), 0);
    Announcer_QueueLine(kA);
    EXPECT_EQ(Announcer_IsBusy(), 1) << "an unread entry";
}

// The frames after the marker at which the idle lines play.
std::vector<std::pair<std::int32_t, int>> IdleLines(int frames) {
    std::vector<std::pair<std::int32_t, int>> out;
    for (int f = 1; f <= frames; ++f) {
        // The list is never cleared here, so growth during one update is what shows that a line
        // played on frame f.
        const std::size_t before = SubtitleLines().size();
        Announcer_Update();
        if (SubtitleLines().size() > before) {
            out.emplace_back(SubtitleLines().back(), f);
        }
    }
    return out;
}

TEST_F(CommentaryQueueTest, IdleLinesFollowTheMarker) {
    StartBattle();
    Announcer_BeginPhase(1);
    ASSERT_EQ(Queue(), (Entries{W(15), W(600), kMarker}));
    // Taking an entry costs a frame of its own: 1 + 15 for the first wait, 1 + 600 for the second
    // and 1 for the marker, 618 in all.
    Frames(1 + 15 + 1 + 600 + 1); // ends on the frame that takes the marker
    EXPECT_EQ(IdleLines(1800), (std::vector<std::pair<std::int32_t, int>>{
                                   {8418, 2}, {8419, 601}, {8420, 1201}, {8419, 1799}}));

    Mon(1).hp = 0;
    Announcer_BeginPhase(0);
    Announcer_BeginPhase(1);
    Drain();
    // The Drain removed the phase's own waits, so this marker is taken on the next frame. With
    // side 1 at 0 hit points the idle lines open with 8419 on frame 3, not 8418 on frame 2.
    Announcer_QueueLine(kMarker);
    Frames(1);
    EXPECT_EQ(IdleLines(3), (std::vector<std::pair<std::int32_t, int>>{{8419, 3}}))
        << "queued two frames after the marker";
}

TEST_F(CommentaryQueueTest, SequencesPickFromTheirGroupAndMoveOnAtTheLimit) {
    // Group one: nodes at 8 and 20 (limit 2 on the last); group two: the node at 32.
    auto node = [](std::uint32_t at, std::uint32_t limit, std::uint32_t list, std::uint32_t next) {
        // A node is three big-endian words: limit, list address and next node, with 0 for no
        // address. A limit other than 0 also closes the group.
        PutBe32(gAnnouncerLineBlock + at, limit);
        PutBe32(gAnnouncerLineBlock + at + 4, list != 0 ? ANNOUNCER_LINE_BLOCK_ADDRESS + list : 0);
        PutBe32(gAnnouncerLineBlock + at + 8, next != 0 ? ANNOUNCER_LINE_BLOCK_ADDRESS + next : 0);
    };
    node(8, 0, 100, 20);
    node(20, 2, 108, 32);
    node(32, 0, 116, 0);
    SetList(100, {kA});
    SetList(108, {kB});
    SetList(116, {kC});
    PutBe32(gAnnouncerLineBlock + 4, ANNOUNCER_LINE_BLOCK_ADDRESS + 8);
    // 1 picks the second node of group one and 0 the first, giving kB and kA. Those two uses reach
    // the limit of 2, so the third call moves to group two, where 5 still lands on its only node.
    Script().randoms = {1, 0, 5};
    for (int i = 0; i < 3; ++i) {
        Announcer_QueueFromSequence(gAnnouncerLineBlock);
    }
    EXPECT_EQ(Queue(), (Entries{kB, kA, kC}));
    // The counter is the big-endian word at the start of the block, so byte 3 holds its low part.
    EXPECT_EQ(gAnnouncerLineBlock[3], 3) << "the use counter";
}

} // namespace
} // namespace KorvaneTest
