// The interpreter's side of the frame interpolation: the replay snapshot and the matching of 2D
// elements between two real frames.

#include "InterpreterFixture.h"

#include "orro/interpreter/ElementTracking.h"
#include "orro/interpreter/FrameAnalysis.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace KorvaneTest {
namespace {

using Orro::ElementDisplacement;
using Orro::ElementKey;
using Orro::ElementPosition;
using Orro::ElementRect;

// Returns a copy, so a StateImage keeps the bytes of its moment even when the interpreter later
// writes to the same buffer in place.
std::vector<std::uint8_t> Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    return std::vector<std::uint8_t>(b, b + n);
}

// The record owns a new buffer of length bytes, all set to fill, so two records with different
// fills can be told apart by content. The source is only stored as an address here and is not
// read.
Orro::TmemLoadRecord Record(std::uint32_t start, std::uint32_t length, std::uint8_t fill,
                            const std::uint8_t* source) {
    Orro::TmemLoadRecord r;
    r.start = start;
    r.length = length;
    r.source = source;
    r.bytes = std::make_shared<std::uint8_t[]>(length);
    std::memset(r.bytes.get(), fill, length);
    return r;
}

// What of the replayable state a picture can change, taken apart so two states compare exactly.
struct StateImage {
    std::vector<std::uint8_t> geometry;
    std::vector<std::vector<std::uint8_t>> records;
    // Addresses of the records' buffers. ExpectSameContents leaves them out, because a replay may
    // work on copies; the round-trip test compares them itself where the very buffers have to
    // return.
    std::vector<const std::uint8_t*> recordBuffers;
    // Slot i reads record slotRecord[i] at slotOffset[i].
    int slotRecord[2] = {-1, -1};
    std::ptrdiff_t slotOffset[2] = {0, 0};
    const std::uint8_t* slotData[2] = {nullptr, nullptr};
    std::vector<std::uint8_t> palettes;
    // Tells a palette pointer into the interpreter's own buffer from one into some other buffer
    // with equal contents, which a comparison of bytes alone would let pass.
    bool palettesInOwnBuffers = false;
    std::uint64_t segments[16];
    std::int32_t nativeWidth, nativeHeight;
    std::uint32_t otherModeL;

    // Reads the interpreter without changing it. Texture slots are turned from raw pointers into a
    // record number and an offset, so that two states whose records lie in different buffers can
    // still be compared. A slot that points into no record keeps the number -1 and offset 0.
    static StateImage Of(const Orro::Interpreter& in) {
        StateImage s;
        s.geometry = Bytes(in.mGeometry.get(), sizeof(Orro::GeometryState));
        for (const Orro::TmemLoadRecord& r : in.mTmemRecords) {
            s.records.push_back(Bytes(r.bytes.get(), r.length));
            s.recordBuffers.push_back(r.bytes.get());
        }
        const Orro::DisplayProcessorState& dp = *in.mDisplay;
        for (int i = 0; i < 2; ++i) {
            s.slotData[i] = dp.tmem[i].data;
            for (std::size_t k = 0; k < in.mTmemRecords.size(); ++k) {
                const std::uint8_t* b = in.mTmemRecords[k].bytes.get();
                // The range is half open: a pointer just past a record's last byte does not belong
                // to that record.
                if (dp.tmem[i].data >= b && dp.tmem[i].data < b + in.mTmemRecords[k].length) {
                    s.slotRecord[i] = static_cast<int>(k);
                    s.slotOffset[i] = dp.tmem[i].data - b;
                }
            }
        }
        // A null palette leaves the vector empty, which differs from 256 zero bytes in the
        // comparison. A pointer that is set must have 256 readable bytes behind it.
        if (dp.palettes[0] != nullptr) {
            s.palettes = Bytes(dp.palettes[0], 256);
        }
        s.palettesInOwnBuffers = dp.palettes[0] == dp.paletteBuffers[0];
        std::memcpy(s.segments, in.mSegments, sizeof s.segments);
        s.nativeWidth = in.mNativeWidth;
        s.nativeHeight = in.mNativeHeight;
        s.otherModeL = dp.otherModeL;
        return s;
    }

    // Equal contents; the buffers themselves may differ.
    void ExpectSameContents(const StateImage& o, const char* when) const {
        // Slots are compared by record and offset and not by slotData, whose addresses differ as
        // soon as the records have been copied. The EXPECT macros let the remaining comparisons
        // run after a mismatch, and the text in when names the step.
        EXPECT_EQ(geometry, o.geometry) << when;
        EXPECT_EQ(records, o.records) << when;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(slotRecord[i], o.slotRecord[i]) << when;
            EXPECT_EQ(slotOffset[i], o.slotOffset[i]) << when;
        }
        EXPECT_EQ(palettes, o.palettes) << when;
        EXPECT_EQ(palettesInOwnBuffers, o.palettesInOwnBuffers) << when;
        EXPECT_EQ(std::memcmp(segments, o.segments, sizeof segments), 0) << when;
        EXPECT_EQ(nativeWidth, o.nativeWidth) << when;
        EXPECT_EQ(nativeHeight, o.nativeHeight) << when;
        EXPECT_EQ(otherModeL, o.otherModeL) << when;
    }
};

class InterpolationSupportTest : public InterpreterTest {
  protected:
    Orro::Interpreter& In() { return *mInterpreter; }
    Orro::ElementTables& Tables() { return Orro::GetElementTables(); }

    // The frame the game drew before this one, as the last real run recorded it.
    void LastRealFrame(const ElementKey& key, std::vector<ElementPosition> positions) {
        // This is the state a real run leaves behind: its positions are in current and the flag is
        // set. The walk then matches against current; with the flag cleared it would take previous
        // instead.
        Tables().current[key] = std::move(positions);
        In().mPreviousRunWasReal = true;
    }
    std::vector<ElementDisplacement> Displacements(const ElementKey& key) {
        // Uses find because operator[] would insert an empty entry for a missing key and so
        // disturb the tests that expect the table to be empty. A key that was not tracked gives an
        // empty list.
        const auto it = Tables().displacements.find(key);
        return it != Tables().displacements.end() ? it->second : std::vector<ElementDisplacement>{};
    }
};

// The width is stored less one, so 319 stands for a picture 320 pixels wide. The tracking tests
// put this first in their lists, ahead of the rectangles.
void ColourImage(DisplayListBuilder& list) {
    list.Op(0xFF, 2u << 19 | 319, 0x80200000);
}
// Positions and size are in quarter pixels, so size 64 is 16 pixels. Each coordinate has 12 bits
// in its word and must stay below 4096, or it runs into its neighbour. The two commands after the
// corners carry the texture coordinates and the steps and have to follow directly.
void TexRect(DisplayListBuilder& list, std::uint32_t ulx, std::uint32_t uly, std::uint32_t size,
             std::uint32_t st = 0x00100020) {
    list.Op(0xE4, (ulx + size) << 12 | (uly + size), ulx << 12 | uly);
    list.Op(0xE1, 0, st);
    list.Op(0xF1, 0, 0x04000400);
}
// The key that a TexRect with default coordinates gets. The 0x00100020 must stay the same as the
// default st there, since a different value gives a different key and the old positions would not
// be found. Identity 0 fits a rectangle drawn without a loaded texture; the last member is 0 for
// texture rectangles and 1 for fills.
ElementKey SpriteKey(std::int32_t size = 64, std::uint64_t identity = 0) {
    return ElementKey{identity, size, size, 0x00100020, 0};
}

bool Equal(const ElementDisplacement& a, const ElementDisplacement& b) {
    return a.dx == b.dx && a.dy == b.dy;
}

// ---- Replay snapshot -------------------------------------------------------------------------

TEST_F(InterpolationSupportTest, ReplayRoundTripRestoresEveryByte) {
    static const std::uint8_t source[64] = {};
    Orro::Interpreter& in = In();
    Orro::DisplayProcessorState& dp = *in.mDisplay;
    in.mGeometry->geometryMode = 0x1234;
    in.mGeometry->modelview[0][1][2] = 2.5f;
    in.mTmemRecords.push_back(Record(0, 32, 0x11, source));
    in.mTmemRecords.push_back(Record(64, 48, 0x22, source + 8));
    // The slots are set crosswise, slot 0 eight bytes into record 1 and slot 1 at the start of
    // record 0. A restore that mixed up the record or dropped the offset shows in the comparison.
    dp.tmem[0].data = in.mTmemRecords[1].bytes.get() + 8;
    // The slot shares ownership of the buffer it points into, so its data stays valid when the
    // record list is cleared further down.
    dp.tmem[0].keepAlive = in.mTmemRecords[1].bytes;
    dp.tmem[1].data = in.mTmemRecords[0].bytes.get();
    dp.tmem[1].keepAlive = in.mTmemRecords[0].bytes;
    std::memset(dp.paletteBuffers[0], 0x5A, 256);
    dp.palettes[0] = dp.paletteBuffers[0];
    // The value needs more than 32 bits, so a segment base shortened on the way through the
    // snapshot would be noticed.
    in.mSegments[3] = 0x7F0000004000ull;
    const StateImage frameStart = StateImage::Of(in);

    in.SaveReplaySnapshot(1);
    // The number given to SaveReplaySnapshot can be read back as the replay mark until ExitReplay
    // sets it to 0.
    EXPECT_EQ(Orro::GetReplayMark(), 1);

    // The real picture changes everything, texture memory in place too.
    in.mGeometry->geometryMode = 0x9999;
    // Byte 8 is the one slot 0 points at. A snapshot that merely shared the buffer would now hold
    // 0xEE there in place of 0x22, so the snapshot needs its own copy of the bytes.
    in.mTmemRecords[1].bytes[8] = 0xEE;
    in.mTmemRecords.push_back(Record(128, 16, 0x33, source + 16));
    // Slot 1 now reads from a record that did not exist when the snapshot was taken. Replay has to
    // point it back to record 0, and leaving replay has to bring it here again.
    dp.tmem[1].data = in.mTmemRecords[2].bytes.get();
    dp.tmem[1].keepAlive = in.mTmemRecords[2].bytes;
    std::memset(dp.paletteBuffers[0], 0xA5, 256);
    dp.otherModeL = 0x10;
    in.mSegments[3] = 0;
    in.mNativeWidth = 640;
    in.mNativeHeight = 480;
    const StateImage afterReal = StateImage::Of(in);

    // Two rounds are needed. The first shows that the snapshot is put in place, the second that it
    // survives a picture that changed the state, and that entering again does not put the replayed
    // state aside as the live one.
    for (int picture = 2; picture <= 3; ++picture) {
        in.EnterReplay();
        StateImage::Of(in).ExpectSameContents(frameStart,
                                              "each in-between picture starts from the frame's start");
        // Slots read the live copies, not the snapshot's or the put-aside ones.
        for (int i = 0; i < 2; ++i) {
            const std::uint8_t* b =
                in.mTmemRecords[static_cast<std::size_t>(frameStart.slotRecord[i])].bytes.get();
            EXPECT_EQ(dp.tmem[i].data, b + frameStart.slotOffset[i]);
            // The owner has to move together with the pointer. If keepAlive still held another
            // buffer, data could be left dangling once the records are cleared.
            EXPECT_EQ(dp.tmem[i].keepAlive.get(), b);
        }
        EXPECT_EQ(dp.palettes[0], dp.paletteBuffers[0]);
        // The in-between picture changes the replayed state.
        in.mTmemRecords[1].bytes[8] = static_cast<std::uint8_t>(picture);
        in.mGeometry->geometryMode = 0x4444;
        // With the list emptied, the next round has to rebuild the records themselves and not just
        // rewrite their bytes.
        in.mTmemRecords.clear();
    }

    in.ExitReplay();
    const StateImage restored = StateImage::Of(in);
    restored.ExpectSameContents(afterReal, "the live state comes back");
    // The very buffers, not copies of them.
    EXPECT_EQ(restored.recordBuffers, afterReal.recordBuffers);
    // Slot 0 is back in the second record and slot 1 in the third, at the same addresses as before
    // the replay.
    EXPECT_EQ(restored.slotData[0], afterReal.slotData[0]);
    EXPECT_EQ(restored.slotData[1], afterReal.slotData[1]);
    EXPECT_EQ(Orro::GetReplayMark(), 0);

    // Without a snapshot both do nothing.
    in.EnterReplay();
    in.ExitReplay();
    // A second EnterReplay that still found the old snapshot would show up here as the state from
    // the frame's start.
    StateImage::Of(in).ExpectSameContents(afterReal, "after the series");
}

TEST_F(InterpolationSupportTest, ReplayWithoutASnapshotChangesNothing) {
    // A value other than the default, so that copying in an empty or default state would be
    // noticed.
    In().mGeometry->geometryMode = 7;
    In().EnterReplay();
    In().ExitReplay();
    EXPECT_EQ(In().mGeometry->geometryMode, 7u);
}

TEST_F(InterpolationSupportTest, SnapshotStartsTheHistoryOfColourImagesAfresh) {
    In().mColourImageHistory[0x80200000] = 0;
    In().SaveReplaySnapshot(0);
    // Taking the snapshot is what empties the history; no picture has been run in between. The
    // mark passed in is 0 here, so it reads the same as with no replay.
    EXPECT_TRUE(In().mColourImageHistory.empty());
    EXPECT_EQ(Orro::GetReplayMark(), 0);
}

TEST_F(InterpolationSupportTest, InterpolateIncrementalFollowsTheOffscreenPicture) {
    EXPECT_FALSE(In().InterpolateIncremental());
    In().mRendersToFramebuffer = 1;
    EXPECT_TRUE(In().InterpolateIncremental());
    ScopedSwitch off("PORT_INTERP_INCREMENTAL", "0");
    // The offscreen flag is still set, so the switch outranks it.
    EXPECT_FALSE(In().InterpolateIncremental());
}

// ---- Run start -------------------------------------------------------------------------------

TEST_F(InterpolationSupportTest, RunStartHandsTheRealFramesPositionsOn) {
    const ElementKey key = SpriteKey();
    DisplayListBuilder list;
    // An empty list draws nothing, so what the tables hold afterwards comes from the start of the
    // run alone.
    list.EndDl();
    Tables().current[key] = {{4, 4}};
    Tables().occurrences[key] = 1;
    In().mPreviousRunWasReal = true;
    // A factor below 1 makes the run an in-between one. It still hands on the positions, because
    // that depends on the run before it, and then leaves the flag cleared for the next run.
    In().mInterpolationFactor = 0.5f;
    Run(list);
    EXPECT_EQ(Tables().previous.count(key), 1u);
    EXPECT_TRUE(Tables().current.empty());
    EXPECT_TRUE(Tables().occurrences.empty());
    EXPECT_FALSE(In().mPreviousRunWasReal);

    // After an in-between run nothing is handed on.
    Tables().current[key] = {{8, 8}};
    In().mInterpolationFactor = 1.0f;
    Run(list);
    // The {8, 8} was in current after an in-between run, so it was dropped and previous keeps {4,
    // 4}. The factor of 1 makes this run a real one, which sets the flag again.
    EXPECT_EQ(Tables().previous[key][0].x, 4u);
    EXPECT_TRUE(In().mPreviousRunWasReal);
}

// ---- TrackFrameElements ----------------------------------------------------------------------

TEST_F(InterpolationSupportTest, SingleSpriteMovesAreMatched) {
    // Positions are in quarter pixels and the displacement is now minus old. A move of 192, which
    // is 48 pixels, is accepted on both axes and in both directions, while one of 200 counts as a
    // different element and gets {0, 0}.
    struct Case {
        const char* what;
        ElementPosition old, now;
        ElementDisplacement displacement;
    };
    const Case cases[] = {
        {"right by 8", {40, 40}, {48, 40}, {8, 0}},
        {"up and left", {40, 40}, {32, 24}, {-8, -16}},
        {"the limit", {0, 200}, {192, 8}, {192, -192}},
        {"a jump of 200 is no move", {0, 0}, {200, 0}, {0, 0}},
        {"standing still", {40, 40}, {40, 40}, {0, 0}},
    };
    for (const Case& c : cases) {
        // The tables are shared by the whole process, so each case begins with empty ones.
        ResetInterpreterProcessState();
        LastRealFrame(SpriteKey(), {c.old});
        DisplayListBuilder list;
        ColourImage(list);
        TexRect(list, c.now.x, c.now.y, 64);
        list.EndDl();
        In().TrackFrameElements(list.Data());
        const auto d = Displacements(SpriteKey());
        ASSERT_EQ(d.size(), 1u) << c.what;
        EXPECT_TRUE(Equal(d[0], c.displacement)) << c.what << ": " << d[0].dx << "," << d[0].dy;
        const bool moves = c.displacement.dx != 0 || c.displacement.dy != 0;
        ASSERT_EQ(Tables().moving.size(), moves ? 1u : 0u) << c.what;
        if (moves) {
            const ElementRect& r = Tables().moving[0];
            // The moving list holds the rectangle at its new place: in the first case x0 is 48 and
            // y1 is 40 + 64 = 104. An element that stands still gets a displacement of zero but no
            // entry in this list.
            EXPECT_EQ(r.x0, static_cast<std::int32_t>(c.now.x));
            EXPECT_EQ(r.y1, static_cast<std::int32_t>(c.now.y + 64));
        }
    }
}

// Twenty tiles scroll up by 16 quarter pixels; a new tile appears at the bottom, touching the last.
TEST_F(InterpolationSupportTest, ScrollingTilesVoteForTheirMove) {
    const ElementKey key = SpriteKey();
    std::vector<ElementPosition> old;
    for (std::uint32_t k = 0; k < 20; ++k) {
        // Tile k comes from 128 * k + 16 and goes to 128 * k. The tiles are 64 high and 128 apart,
        // so they do not touch each other and one that is stopped cannot stop the next.
        old.push_back({0, 128 * k + 16});
    }
    LastRealFrame(key, old);
    DisplayListBuilder list;
    ColourImage(list);
    for (std::uint32_t k = 0; k < 20; ++k) {
        TexRect(list, 0, 128 * k, 64);
    }
    TexRect(list, 0, 128 * 19 + 64, 64); // its top edge touches the bottom of tile 19
    list.EndDl();
    In().TrackFrameElements(list.Data());

    const auto d = Displacements(key);
    // There is one displacement for each element of the new frame, in drawing order, and the
    // unmatched one is included with zero.
    ASSERT_EQ(d.size(), 21u);
    for (std::size_t k = 0; k < 19; ++k) {
        EXPECT_TRUE(Equal(d[k], {0, -16})) << k;
    }
    // Tile 19 does have an old position 16 below, at 2448. It ends at 2432 + 64 = 2496, where the
    // new tile begins, and moving it alone would open a gap or an overlap between the two.
    EXPECT_TRUE(Equal(d[19], {0, 0})) << "it touches the unmatched tile";
    EXPECT_TRUE(Equal(d[20], {0, 0})) << "new at the edge";
    // Tiles 0 to 18 remain; tile 19 and the newcomer are left out.
    EXPECT_EQ(Tables().moving.size(), 19u);
}

// A stopped element counts as unmatched itself, so the stop spreads along touching moving ones.
TEST_F(InterpolationSupportTest, StoppingSpreadsOverTouchingElements) {
    const ElementKey key = SpriteKey();
    // The four tiles are 64 high and 64 apart, so each touches the next. Each one has moved up by
    // 16, and without the newcomer four votes would be enough to move them.
    LastRealFrame(key, {{0, 16}, {0, 80}, {0, 144}, {0, 208}});
    DisplayListBuilder list;
    ColourImage(list);
    for (std::uint32_t y : {0u, 64u, 128u, 192u}) {
        TexRect(list, 0, y, 64);
    }
    // Its size of 32 gives it a key of its own. That key has no old positions, so the element is
    // unmatched whatever the tiles do.
    const ElementKey newcomer{0, 32, 32, 0x00100020, 0};
    TexRect(list, 16, 256, 32); // touches the last tile only
    list.EndDl();
    In().TrackFrameElements(list.Data());
    for (const ElementDisplacement& d : Displacements(key)) {
        // The last tile ends at 192 + 64 = 256, where the newcomer starts, and stops first. It
        // then stops the tile above it, and so on up to the first.
        EXPECT_TRUE(Equal(d, {0, 0}));
    }
    EXPECT_TRUE(Tables().moving.empty());
    ASSERT_EQ(Displacements(newcomer).size(), 1u);
}

TEST_F(InterpolationSupportTest, VotesNeedFourUnlessTheMoveIsASingleOne) {
    // Both sides of the threshold, with the same move of 4 to the right. The tiles are 16 wide and
    // 200 apart, so none touches another and the result depends on the number of votes.
    for (const std::uint32_t count : {3u, 4u}) {
        ResetInterpreterProcessState();
        const ElementKey key = SpriteKey(16);
        std::vector<ElementPosition> old;
        DisplayListBuilder list;
        ColourImage(list);
        for (std::uint32_t k = 0; k < count; ++k) {
            old.push_back({200 * k, 0});
            TexRect(list, 200 * k + 4, 0, 16);
        }
        list.EndDl();
        LastRealFrame(key, old);
        In().TrackFrameElements(list.Data());
        const auto d = Displacements(key);
        ASSERT_EQ(d.size(), count);
        // Three tiles that agree still stay where they are, and the fourth vote releases the move.
        // The single sprites of the earlier test need no vote.
        EXPECT_EQ(d[0].dx, count >= 4 ? 4 : 0) << count;
    }
}

TEST_F(InterpolationSupportTest, FillRectanglesTakePartOnlyWhenTheirNumbersAgree) {
    // Fills are known by size, colour and kind 1. The colour is the expanded form of the red set
    // in the list, and the size is the plain difference of the corners, 40, since the list sets no
    // fill mode.
    const ElementKey key{0, 40, 40, 0xFF0000FF, 1};
    struct Case {
        std::uint32_t oldCount, newCount;
        std::int32_t dx;
    };
    // One fill moves alone; four vote; with a fill more in the old frame they do not take part.
    const Case cases[] = {{1, 1, 8}, {4, 4, 8}, {5, 4, 0}};
    for (const Case& c : cases) {
        ResetInterpreterProcessState();
        std::vector<ElementPosition> old;
        for (std::uint32_t k = 0; k < c.oldCount; ++k) {
            old.push_back({400 * k, 0});
        }
        LastRealFrame(key, old);
        DisplayListBuilder list;
        ColourImage(list);
        list.Op(0xF7, 0, 0xF801); // red, opaque
        for (std::uint32_t k = 0; k < c.newCount; ++k) {
            const std::uint32_t x = 400 * k + 8;
            list.Op(0xF6, (x + 40) << 12 | 40, x << 12);
        }
        list.EndDl();
        const Orro::ColourRGBA fillBefore = In().mDisplay->fillColour;
        In().TrackFrameElements(list.Data());
        const auto d = Displacements(key);
        ASSERT_EQ(d.size(), c.newCount);
        // In the third case four fills again agree on 8, enough for a vote, but five old ones
        // stand against four new ones and the result is 0.
        EXPECT_EQ(d[0].dx, c.dx) << c.oldCount << " old";
        // The fill colour of the walk is the frame's, and the live one is left as it was.
        EXPECT_EQ(In().mDisplay->fillColour, fillBefore);
    }
}

TEST_F(InterpolationSupportTest, ElementsOfANewKindStayPut) {
    LastRealFrame(SpriteKey(), {{0, 0}});
    DisplayListBuilder list;
    ColourImage(list);
    TexRect(list, 100, 100, 32);
    list.EndDl();
    In().TrackFrameElements(list.Data());
    const auto d = Displacements(SpriteKey(32));
    ASSERT_EQ(d.size(), 1u);
    // The old sprite measures 64 and the new one 32, so their keys differ and the old position is
    // not considered. The new key still gets its entry, with no movement.
    EXPECT_TRUE(Equal(d[0], {0, 0}));
    EXPECT_TRUE(Tables().moving.empty());
}

TEST_F(InterpolationSupportTest, NothingIsTrackedWithout2dInterpolationOrAPreviousFrame) {
    DisplayListBuilder list;
    ColourImage(list);
    TexRect(list, 48, 40, 64);
    list.EndDl();
    In().TrackFrameElements(list.Data());
    EXPECT_TRUE(Tables().displacements.empty()) << "no previous frame";

    // After an in-between run the previous frame is the one handed on at its start.
    Tables().previous[SpriteKey()] = {{40, 40}};
    // With the flag cleared the walk reads previous in place of current, so the position has to be
    // stored there.
    In().mPreviousRunWasReal = false;
    In().TrackFrameElements(list.Data());
    EXPECT_EQ(Displacements(SpriteKey()).size(), 1u);

    ScopedSwitch off("PORT_INTERP_2D", "0");
    In().TrackFrameElements(list.Data());
    // The call before left an entry for the sprite. Switching the interpolation off therefore has
    // to empty the results and not just skip the walk, or the next picture would use old
    // displacements.
    EXPECT_TRUE(Tables().displacements.empty());
    EXPECT_TRUE(Tables().moving.empty());
}

// The key's identity is the source of the texture the rectangle's tile reads; texture memory is put
// back after the walk.
TEST_F(InterpolationSupportTest, TextureRectanglesAreKnownByTheirTextureSource) {
    alignas(8) static std::uint8_t texels[512] = {9};
    // The address of the texels is the identity. The rectangle names only tile 0, so the walk has
    // to follow that tile to TMEM 0 and from there to the load made through tile 7.
    const ElementKey key = SpriteKey(64, reinterpret_cast<std::uintptr_t>(texels));
    LastRealFrame(key, {{0, 0}});
    DisplayListBuilder list;
    ColourImage(list);
    list.Op(0xFD, 2u << 19 | 15, reinterpret_cast<std::uintptr_t>(texels)); // 16-bit, 16 wide
    list.Op(0xF5, 2u << 19 | 4u << 9, 7u << 24);                            // tile 7 at TMEM 0
    // 256 texels of two bytes fill the 512 bytes of the array exactly; a larger count would need a
    // larger array.
    list.Op(0xF3, 0, 7u << 24 | 255u << 12);                                // 256 texels
    list.Op(0xF5, 2u << 19 | 4u << 9, 0);                                   // tile 0 at TMEM 0
    TexRect(list, 8, 0, 64);
    list.EndDl();
    const std::size_t recordsBefore = In().mTmemRecords.size();
    In().TrackFrameElements(list.Data());
    ASSERT_EQ(Displacements(key).size(), 1u);
    EXPECT_TRUE(Equal(Displacements(key)[0], {8, 0}));
    // The walk loads the texture to learn its source, but the live state must look as if that had
    // not happened: no additional record, and no texture image set.
    EXPECT_EQ(In().mTmemRecords.size(), recordsBefore);
    EXPECT_EQ(In().mDisplay->textureImage.address, nullptr);
}

TEST_F(InterpolationSupportTest, CoveringRectangleThatMovesIsReported) {
    const ElementKey background{0, 1280, 960, 0x00100020, 0};
    LastRealFrame(background, {{8, 0}});
    DisplayListBuilder list;
    ColourImage(list);
    // 1280 x 960 quarter pixels are the whole 320 x 240 picture. The rectangle below has the same
    // corners, so it covers everything inside the scissor.
    list.Op(0xED, 0, 1280u << 12 | 960);
    list.Op(0xEF, 0, 0);
    list.Op(0xE4, 1280u << 12 | 960, 0);
    list.Op(0xE1, 0, 0x00100020);
    list.Op(0xF1, 0, 0x04000400);
    list.EndDl();
    In().mDisplay->otherModeL = In().mDisplay->otherModeH = 0;
    EXPECT_FALSE(In().CoveringRectMoves()) << "no analysis yet";
    // CoveringRectMoves needs both results: CheckRepaint finds the covering rectangle and
    // TrackFrameElements its displacement. Here it comes from x 8 to x 0.
    ASSERT_TRUE(In().CheckRepaint(list.Data()));
    ASSERT_TRUE(Orro::GetRepaintCoveredWithoutFill());
    In().TrackFrameElements(list.Data());
    EXPECT_TRUE(In().CoveringRectMoves());

    // Standing still it covers and does not move.
    LastRealFrame(background, {{0, 0}});
    // The analysis from CheckRepaint is still in force, so only the tracking is repeated for the
    // new old position.
    In().TrackFrameElements(list.Data());
    EXPECT_FALSE(In().CoveringRectMoves());
}

// The frame interpolation's order for one game frame shown as three pictures.
TEST_F(InterpolationSupportTest, CallingOrderOfAGameFrameInThreePictures) {
    alignas(8) static std::uint8_t texels[512] = {1};
    DisplayListBuilder frame;
    ColourImage(frame);
    frame.Op(0xED, 0, 1280u << 12 | 960).Op(0xEF, 0, 0);
    frame.Op(0xFD, 2u << 19 | 15, reinterpret_cast<std::uintptr_t>(texels));
    frame.Op(0xF5, 2u << 19 | 4u << 9, 7u << 24).Op(0xF3, 0, 7u << 24 | 255u << 12);
    frame.Op(0xE4, 1280u << 12 | 960, 0).Op(0xE1, 0, 0).Op(0xF1, 0, 0x04000400);
    frame.EndDl();
    Orro::Interpreter& in = In();

    // The analysis and the tracking come before the snapshot, and the snapshot before the first
    // picture. Taken after Run, it would hold the state at the end of the frame and the later
    // pictures would start from there.
    const bool repaints = in.CheckRepaint(frame.Data());
    ASSERT_TRUE(repaints);
    in.TrackFrameElements(frame.Data());
    ASSERT_FALSE(in.CoveringRectMoves());
    in.SaveReplaySnapshot(0);
    const StateImage frameStart = StateImage::Of(in);
    in.mInterpolationFactor = 1.0f / 3;
    // The first picture runs on the live state, without EnterReplay. What it leaves behind is what
    // ExitReplay has to bring back after the two others.
    Run(frame);
    const StateImage afterFirst = StateImage::Of(in);
    for (int c = 2; c <= 3; ++c) {
        in.EnterReplay();
        StateImage::Of(in).ExpectSameContents(frameStart, "each later picture starts where the frame did");
        // The last picture gets exactly 1.0f and not a sum of thirds, since a factor of 1 is what
        // makes a run count as real.
        in.mInterpolationFactor = c == 3 ? 1.0f : 2.0f / 3;
        Run(frame);
    }
    in.ExitReplay();
    StateImage::Of(in).ExpectSameContents(afterFirst, "the live state after the series");
}

} // namespace
} // namespace KorvaneTest

namespace KorvaneTest {
namespace {

// Two real frames of a sprite on a filled picture, then the next game frame in two pictures: the
// in-between one draws the sprite half-way.
TEST_F(InterpolationSupportTest, SpriteOfTwoRealFramesIsDrawnHalfWay) {
    // Builds one game frame with the sprite at x. The fill is inclusive in fill mode, so its
    // corner 1276, 956 reaches 1280, 960 and covers the whole picture. The mode is then set back
    // for the sprite.
    const auto frame = [](std::uint32_t x) {
        DisplayListBuilder list;
        ColourImage(list);
        list.Op(0xED, 0, 1280u << 12 | 960);
        list.Op(0xEF, 3u << 20, 0);
        list.Op(0xF6, 1276u << 12 | 956, 0);
        list.Op(0xEF, 0, 0);
        TexRect(list, x, 40, 64);
        list.EndDl();
        return list;
    };
    // Reads the vertices of the rectangle drawn last, which is the sprite, so it has to be called
    // before anything else is drawn. An x of -0.9375 gives 0.0625 * 640 = 40.
    const auto drawnX = [this] {
        // The rectangle's upper-left vertex, back in quarter pixels of the 320-wide picture.
        return std::lround((In().mGeometry->vertices[64].x + 1.0f) * 640.0f);
    };
    Orro::Interpreter& in = In();
    DisplayListBuilder before = frame(40);
    Run(before);
    ASSERT_EQ(drawnX(), 40);

    DisplayListBuilder now = frame(48);
    ASSERT_TRUE(in.CheckRepaint(now.Data()));
    // Matches the sprite at 48 with the 40 the first run recorded and gets a displacement of 8.
    // The factor 0.5 takes half of that back, 48 - 4 = 44.
    in.TrackFrameElements(now.Data());
    ASSERT_FALSE(in.CoveringRectMoves());
    in.SaveReplaySnapshot(0);
    in.mInterpolationFactor = 0.5f;
    in.mInBetweenPicture = 1;
    Run(now);
    EXPECT_EQ(drawnX(), 44) << "one pixel back from its new place";
    in.EnterReplay();
    // Factor 1 applies no shift, so the sprite is drawn at 48, and the run counts as real.
    in.mInterpolationFactor = 1.0f;
    in.mInBetweenPicture = 0;
    Run(now);
    EXPECT_EQ(drawnX(), 48);
    in.ExitReplay();

    // The real picture recorded the new place: the next frame is matched against it.
    DisplayListBuilder next = frame(56);
    in.TrackFrameElements(next.Data());
    const auto d = Displacements(SpriteKey());
    ASSERT_EQ(d.size(), 1u);
    // 56 - 48 = 8. Had the in-between picture recorded its 44, the difference would be 12.
    EXPECT_TRUE(Equal(d[0], {8, 0}));
}

} // namespace
} // namespace KorvaneTest
