// Material lists from synthetic big-endian material records.

#include "OverlayFixture.h"

#include "../../DisplayListReader.h"

#include "game/core/EffectPhases.h"
#include "game/graphics/Materials.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace KorvaneTest;

namespace {

constexpr std::uint32_t kImage = 0x05001000u;

// Writes the material records into the blob and returns their addresses, so they have to be built
// from the inside out: format, texture, then material, then pair. An address of 0 stands for a
// part that is absent.
struct Records {
    BigEndianBlob& blob;

    std::uint32_t Format(std::uint8_t format, std::uint8_t size, std::uint16_t w, std::uint16_t h) {
        return blob.Words({static_cast<std::uint32_t>(format) << 24 | static_cast<std::uint32_t>(size) << 16, 0,
                           Pair16(w, h)});
    }
    std::uint32_t Texture(std::uint32_t image, std::uint32_t palette, std::uint32_t format) {
        return blob.Words({image, palette, format});
    }
    std::uint32_t Anim(std::int16_t rate, std::int16_t mode, std::uint32_t scroll, std::uint32_t track,
                       std::uint32_t list) {
        return blob.Words({Pair16(static_cast<std::uint16_t>(rate), static_cast<std::uint16_t>(mode)), scroll, track,
                           list});
    }
    std::uint32_t Scroll(std::vector<std::uint16_t> values) { return blob.Halves(values); }
    std::uint32_t Colors(std::uint32_t combine, std::uint32_t prim, std::uint32_t env) {
        return blob.Words({combine, prim, env});
    }
    std::uint32_t Material(std::uint32_t texture, std::uint32_t anim, std::uint32_t colors, std::uint32_t geometry) {
        return blob.Words({texture, anim, colors, geometry});
    }
    std::uint32_t Pair(std::uint32_t a, std::uint32_t b) { return blob.Words({a, b}); }
    // The key count comes from the times alone, so the colour vectors must match it: five bytes a
    // key for prim, red, green, blue, alpha and level. An empty vector becomes a null address.
    std::uint32_t Track(std::int16_t interpolation, std::int16_t length, const std::vector<std::uint16_t>& times,
                        const std::vector<std::uint8_t>& prim, const std::vector<std::uint8_t>& env) {
        const std::uint32_t t = times.empty() ? 0 : blob.Halves(times);
        const std::uint32_t p = prim.empty() ? 0 : blob.Bytes(prim);
        const std::uint32_t e = env.empty() ? 0 : blob.Bytes(env);
        return blob.Words({Pair16(static_cast<std::uint16_t>(interpolation), static_cast<std::uint16_t>(length)),
                           Pair16(static_cast<std::uint16_t>(times.size()), 0), t, p, e});
    }
};

// Collects one pair's commands in a local buffer of 128. The emitter returns the position behind
// its last command, and the range up to there is the result.
std::vector<DisplayCommand> Emit(std::uint32_t pair, std::int32_t type, const ActorRecord* actor = nullptr,
                                 std::int32_t layer = 0) {
    DisplayCommand buffer[128]{};
    DisplayCommand* end = Mat_EmitMaterial(buffer, pair, type, actor, layer);
    return std::vector<DisplayCommand>(buffer, end);
}

// The commands with the opcode, in order.
std::vector<DisplayCommand> WithOpcode(const std::vector<DisplayCommand>& list, std::uint8_t op) {
    std::vector<DisplayCommand> out;
    for (const DisplayCommand& c : list) {
        if ((c.w0 >> 24) == op) {
            out.push_back(c);
        }
    }
    return out;
}

void SetClock(std::uint16_t clock) {
    // The animations read phases derived from the clock, so setting the clock alone would leave
    // them at the old time.
    gEffectClock = clock;
    Gfx_UpdateEffectPhases();
}

class Materials : public ::testing::Test {
  protected:
    OverlayScene mScene;
    BigEndianBlob mBlob;
    // Keeps a reference to mBlob and so has to follow it in the declaration order.
    Records r{mBlob};
};

} // namespace

TEST_F(Materials, GameWordsAreSwappedOnlyInConsoleOrderData) {
    const std::uint32_t address = mBlob.Words({0x11223344u, 0xAABBCCDDu});
    std::uint64_t words[2]{};
    // Each 32-bit game word is widened to 64 bits, so the upper half must come out as zero.
    Port_ReadGameWords(mBlob.Host(address), words, 2);
    EXPECT_EQ(words[0], 0x11223344u);
    EXPECT_EQ(words[1], 0xAABBCCDDu);

    const std::uint32_t host[2] = {0x11223344u, 0x55667788u};
    Port_ReadGameWords(host, words, 2);
    EXPECT_EQ(words[1], 0x55667788u) << "host data is taken as it is";

    std::uint64_t ten[10];
    // Filled with ones first, so the zeros expected for a null source must have been written by
    // the call.
    std::memset(ten, 0xFF, sizeof ten);
    Port_ReadGameWords10(nullptr, ten);
    for (std::uint64_t w : ten) {
        EXPECT_EQ(w, 0u);
    }
}

TEST_F(Materials, PairWritesColoursModesTileZeroWithScrollAndSharedTileOne) {
    std::vector<std::uint8_t> combine(16, 0);
    // Marking the first and the last of the 16 inputs shows that none is shifted or dropped: the 1
    // lands at bit 20 of the first word, the 7 at the bottom of the second.
    combine[0] = 1;
    combine[15] = 7;
    const std::uint32_t format = r.Format(0, 2, 32, 32);
    const std::uint32_t a =
        r.Material(r.Texture(kImage, 1, format), r.Anim(1, 0, r.Scroll({0, 0, 1, 2, 32, 32}), 0, 0),
                   r.Colors(mBlob.Bytes(combine), mBlob.Bytes({0x10, 0x20, 0x30, 0x40, 0x50}), mBlob.Bytes({1, 2, 3, 4})), 0);
    const std::uint32_t b = r.Material(r.Texture(kImage, 0, format), 0, 0, 0);
    // The scroll moves 1 and 2 a frame at rate 1, so clock 3 gives 3 and 6, with the second axis
    // running backwards.
    SetClock(3);

    // Order matters here: each image is loaded through tile 7 and then described by the tile that
    // draws it. A row of 32 texels of 2 bytes is 8 words of 64 bits, and 8 << 9 is 0x1000; the far
    // corner is (32 - 1) × 4 = 0x7C. The scrolled size of tile 0 must follow its plain size,
    // because the later command wins.
    const std::vector<DisplayCommand> expected = {
        {0xFC100000u, 7},
        {0xE7000000u, 0},
        {0xFA000050u, 0x10203040u},
        {0xFB000000u, 0x01020304u},
        {0xD7000002u, 0xFFFFFFFFu},
        {0xE3001001u, 0x8000u},
        // tile 0, RGBA 16-bit 32 x 32 at texture memory 0
        {0xFD10001Fu, kImage},
        {0xF5101000u, 0x07000000u},
        {0xE6000000u, 0},
        {0xF4000000u, 0x0707C07Cu},
        {0xE7000000u, 0},
        {0xF5101000u, 0},
        {0xF2000000u, 0x0007C07Cu},
        // frame 3: s = 3, t = -6
        {0xF2003FFAu, 0x00088064u},
        // tile 1 shares the image's texture memory
        {0xFD10001Fu, kImage},
        {0xF5101000u, 0x07000000u},
        {0xE6000000u, 0},
        {0xF4000000u, 0x0707C07Cu},
        {0xE7000000u, 0},
        {0xF5101000u, 0x01000000u},
        {0xF2000000u, 0x0107C07Cu},
    };
    EXPECT_EQ(Emit(r.Pair(a, b), 0), expected);
}

TEST_F(Materials, SecondMaterialAloneLoadsTileOneAt256WithItsScroll) {
    const std::uint32_t b = r.Material(r.Texture(0x0600u, 0, r.Format(0, 2, 16, 8)),
                                       r.Anim(1, 0, r.Scroll({4, 8, 0, 0, 16, 8}), 0, 0), 0, 0);
    const std::vector<DisplayCommand> list = Emit(r.Pair(0, b), 0);
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[0], (DisplayCommand{0xFD10000Fu, 0x0600u}));
    // Without a first material there is no image to share, so tile 1 gets texture memory of its
    // own at word 256. A row of 16 texels is 4 words: 4 << 9 is 0x800, and 0x100 for the offset
    // makes 0x900.
    EXPECT_EQ(list[1], (DisplayCommand{0xF5100900u, 0x07000000u}));
    EXPECT_EQ(list[5], (DisplayCommand{0xF5100900u, 0x01000000u}));
    EXPECT_EQ(list[6], (DisplayCommand{0xF2000000u, 0x0103C01Cu}));
    // With steps of 0 the clock has no effect and the start values 4 and 8 stay. The far corner is
    // 4 × (4 + 15) = 0x4C and 4 × (8 + 7) = 0x3C.
    EXPECT_EQ(list[7], (DisplayCommand{0xF2004008u, 0x0104C03Cu}));
}

TEST_F(Materials, TextureLoadFormats) {
    // The 4-bit image is loaded as 8-bit texels, hence the width field 0xF for 16, yet its tile
    // keeps the full 32 texels in the last command. A 32-bit row counts 8 words, not 16, because
    // such texels are split over two halves of texture memory; this also halves the offset.
    struct Case {
        std::uint8_t format, size;
        std::int32_t offset;
        std::uint64_t image, loadTile, tileSize;
    } cases[] = {
        {4, 0, 0, 0xFD88000Fu, 0xF5880400u, 0x0007C07Cu},   // I 4-bit: half the width, half the line
        {0, 3, 256, 0xFD18001Fu, 0xF5181080u, 0x0107C07Cu}, // RGBA 32-bit: offset 256 is 128
        {3, 1, 256, 0xFD68001Fu, 0xF5680900u, 0x0107C07Cu},
    };
    for (const Case& c : cases) {
        MatTextureFormat f{c.format, c.size, 0, 0, 0, 0, 0, 0, 32, 32};
        DisplayCommand buffer[8]{};
        DisplayCommand* end = Mat_EmitTextureLoad(buffer, kImage, &f, c.offset, c.offset == 0 ? 0 : 1);
        ASSERT_EQ(end - buffer, 7) << int(c.format) << "/" << int(c.size);
        EXPECT_EQ(buffer[0].w0, c.image);
        EXPECT_EQ(buffer[1].w0, c.loadTile);
        EXPECT_EQ(buffer[6].w1, c.tileSize);
    }
    MatTextureFormat unknown{2, 1, 0, 0, 0, 0, 0, 0, 32, 32};
    DisplayCommand buffer[8]{};
    // An unsupported format returns the start pointer unchanged, so the caller goes on writing at
    // the same place and no half-finished load remains.
    EXPECT_EQ(Mat_EmitTextureLoad(buffer, kImage, &unknown, 0, 0), buffer) << "colour-indexed: no load";
}

TEST_F(Materials, ActorOverridesOfTheFixedColours) {
    const std::uint32_t pair = r.Pair(
        r.Material(0, 0, r.Colors(0, mBlob.Bytes({0x10, 0x20, 0x30, 0x40, 0x50}), mBlob.Bytes({1, 2, 3, 4})), 0), 0);
    // Colour and alpha are overridden separately. 0x04 takes the actor's red, green and blue and
    // leaves the record's alpha 0x40; adding 0x10 takes the alpha as well. For the environment
    // colour the bits are 0x08 and 0x20. The level byte 0x50 is never replaced.
    struct Case {
        std::int32_t flags;
        std::uint64_t prim, env;
    } cases[] = {
        {0, 0x10203040u, 0x01020304u},
        {0x14, 0xA1A2A3A4u, 0x01020304u},
        {0x04, 0xA1A2A340u, 0x01020304u},
        {0x28, 0x10203040u, 0xB1B2B3B4u},
        {0x20, 0x10203040u, 0x010203B4u},
    };
    for (const Case& c : cases) {
        ActorRecord actor{};
        actor.flags = c.flags;
        std::memcpy(actor.primColor, "\xA1\xA2\xA3\xA4", 4);
        std::memcpy(actor.envColor, "\xB1\xB2\xB3\xB4", 4);
        DisplayCommand* mark = gDlCursor;
        // The comparison takes gDlCursor by reference and reads it after the call, so this checks
        // that the returned position is also where the cursor was moved to.
        EXPECT_EQ(Mat_EmitForActor(&actor, pair), gDlCursor);
        const std::vector<DisplayCommand> list = mScene.Since(mark);
        ASSERT_EQ(list.size(), 3u) << c.flags;
        EXPECT_EQ(list[1], (DisplayCommand{0xFA000050u, c.prim})) << c.flags;
        EXPECT_EQ(list[2], (DisplayCommand{0xFB000000u, c.env})) << c.flags;
    }
}

TEST_F(Materials, TypeOneTakesTheObjectsAlphaIntoLevelAndCombine) {
    // The object's alpha 128 replaces the level byte 5 of the fixed colour, so the command ends in
    // 0x80. Below 255 the combine inputs are changed for a blend; at 255 a different set is used.
    mScene.Object().alpha = 128;
    const std::uint32_t pair = r.Pair(
        r.Material(0, 0, r.Colors(mBlob.Bytes(std::vector<std::uint8_t>(16, 0)), mBlob.Bytes({1, 2, 3, 4, 5}), 0), 0), 0);
    const std::vector<DisplayCommand> list = Emit(pair, 1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], (DisplayCommand{0xFC000000u, 0x18003Fu}));
    EXPECT_EQ(list[2], (DisplayCommand{0xFA000080u, 0x01020304u}));

    mScene.Object().alpha = 255;
    EXPECT_EQ(Emit(pair, 1)[0].w1, 0xFC0038u);
    mScene.Object().species = 219;
    // The combine inputs in this record are zeros, so an untouched second word is 0.
    EXPECT_EQ(Emit(pair, 1, nullptr, 4)[0].w1, 0u) << "layer 4 of species 219 keeps its inputs";
}

TEST_F(Materials, FlipbookFramesByModeAndRate) {
    // Image i has the value i + 1, so the address in the load command names the frame directly:
    // frame 44 shows as 45. The list has 300 entries to reach past the 256 that are read.
    std::vector<std::uint32_t> images(300);
    for (std::uint32_t i = 0; i < images.size(); ++i) {
        images[i] = i + 1;
    }
    const std::uint32_t list = mBlob.Words({300, mBlob.WordList(images)});
    const std::uint32_t texture = r.Texture(kImage, 0, r.Format(0, 2, 32, 32));
    SceneObject& o = mScene.Object();
    int record = 0;
    struct Case {
        std::int16_t rate, mode;
        std::uint16_t clock;
        std::int32_t frame; // of the joint animation, -1 none
        std::uint64_t image;
    } cases[] = {
        {1, 1, 0, 1000, 256}, // past the end: the last of the 256 read
        {1, 2, 0, 300, 45},   // 300 mod 256 = 44
        {3, 0, 30, -1, 11},   // the clock / 3
        {5, 0, 30, -1, 31},   // the clock itself
        {0, 0, 30, -1, 31},   // rate 0 counts as 1
        {0, 1, 0, 7, 8},
    };
    // The rows with a joint animation in modes 1 and 2 run at clock 0, so their frame can only
    // have come from the animation. Mode 1 stops at the last image and mode 2 wraps around.
    for (const Case& c : cases) {
        SetClock(c.clock);
        // Any non-null address marks an animation as playing here; the frame itself is the upper
        // half of animTime.
        o.animRecord = c.frame >= 0 ? &record : nullptr;
        o.animIndex = c.frame >= 0 ? 0 : -1;
        o.animTime = c.frame << 16;
        const std::uint32_t pair = r.Pair(r.Material(texture, r.Anim(c.rate, c.mode, 0, 0, list), 0, 0), 0);
        const std::vector<DisplayCommand> loads = WithOpcode(Emit(pair, 4), 0xFD);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].w1, c.image) << c.rate << "/" << c.mode;
    }
}

TEST_F(Materials, ColourTracks) {
    const std::vector<std::uint8_t> noEnv;
    struct Case {
        const char* name;
        std::int16_t interpolation, length;
        std::vector<std::uint16_t> times;
        std::vector<std::uint8_t> prim;
        std::uint16_t clock;
        bool writesPrim;
        std::uint64_t w1;
    };
    std::vector<std::uint16_t> many;
    std::vector<std::uint8_t> manyPrim;
    // Red equals the key's time throughout, up to 4 × 59 = 236, so the interpolated red at any
    // clock is the clock itself.
    for (int i = 0; i < 60; ++i) {
        many.push_back(static_cast<std::uint16_t>(4 * i));
        manyPrim.insert(manyPrim.end(), {static_cast<std::uint8_t>(4 * i), 0, 0, 0xFF, 0});
    }
    // Step: clock 6 in a track of length 4 wraps to 2, the third key. Linear: 5 lies halfway from
    // 0 to 10, and 255 / 2 is cut to 127, or 0x7F. Equal times: 0x100 counts as 0; a plain mix at
    // 0x80 would give 8, not 7. Polynomial: the curve through 0, 100, 0 is 75 at time 5, or 0x4B,
    // where straight lines would give 50.
    const Case cases[] = {
        {"step", 0, 4, {0, 1, 2, 3}, {0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 2, 2, 2, 2, 0, 3, 3, 3, 3, 0}, 6, true, 0x02020202u},
        {"linear", 1, 20, {0, 10}, {0, 0, 0, 0, 0, 100, 200, 50, 255, 0}, 5, true, 0x3264197Fu},
        {"equal key times give the first key", 1, 512, {0, 0x100}, {7, 7, 7, 7, 0, 9, 9, 9, 9, 0}, 0x80, true, 0x07070707u},
        {"polynomial", 2, 30, {0, 10, 20}, {0, 0, 0, 0, 0, 100, 100, 100, 100, 0, 0, 0, 0, 0, 0}, 5, true, 0x4B4B4B4Bu},
        {"over 50 keys play linearly", 2, 240, many, manyPrim, 10, true, 0x0A0000FFu},
        {"one key", 1, 8, {3}, {1, 2, 3, 4, 0}, 5, true, 0x01020304u},
        {"no keys", 1, 8, {}, {1, 2, 3, 4, 0}, 5, false, 0},
    };
    for (const Case& c : cases) {
        SetClock(c.clock);
        const std::uint32_t track = r.Track(c.interpolation, c.length, c.times, c.prim, noEnv);
        const std::uint32_t pair = r.Pair(r.Material(0, r.Anim(1, 0, 0, track, 0), 0, 0), 0);
        const std::vector<DisplayCommand> prims = WithOpcode(Emit(pair, 4), 0xFA);
        // A track without keys must write no colour at all, rather than a black one.
        ASSERT_EQ(prims.size(), c.writesPrim ? 1u : 0u) << c.name;
        if (c.writesPrim) {
            EXPECT_EQ(prims[0].w1, c.w1) << c.name;
        }
    }
}

TEST_F(Materials, TrackOfLengthZeroLeavesTheFixedColours) {
    // With length 0 there is no range to wrap the clock into, so the track is passed over; its
    // nines would show up in the colour if it were read.
    const std::uint32_t track = r.Track(0, 0, {0}, {9, 9, 9, 9, 9}, {});
    const std::uint32_t pair =
        r.Pair(r.Material(0, r.Anim(1, 0, 0, track, 0), r.Colors(0, mBlob.Bytes({1, 2, 3, 4, 5}), 0), 0), 0);
    const std::vector<DisplayCommand> prims = WithOpcode(Emit(pair, 4), 0xFA);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0], (DisplayCommand{0xFA000005u, 0x01020304u}));
}

TEST_F(Materials, ScratchBufferDropsWhatDoesNotFit) {
    const std::uint32_t pair = r.Pair(r.Material(0, 0, r.Colors(0, mBlob.Bytes({1, 2, 3, 4, 5}), 0), 0), 0);
    // Converting a pair fills part of the scratch buffer, and the copies below add to it. A copy
    // one byte too long is refused whole and leaves the fill level as it was, so the exact
    // remainder still fits afterwards.
    ASSERT_NE(Port_ConvertMaterialPair(pair), nullptr);
    const std::uint32_t used = Mat_ScratchUsed();
    const std::uint32_t bytes = mBlob.Bytes(std::vector<std::uint8_t>(MAT_SCRATCH_BYTES, 1));
    EXPECT_EQ(Port_CopyGameBytes(bytes, MAT_SCRATCH_BYTES - used + 1), nullptr);
    EXPECT_EQ(Mat_ScratchUsed(), used);
    EXPECT_NE(Port_CopyGameBytes(bytes, MAT_SCRATCH_BYTES - used), nullptr);
    EXPECT_EQ(Port_CopyGameBytes(bytes, 1), nullptr) << "the buffer is full";
    // Even an absent pair empties the buffer before returning null. Results of an earlier
    // conversion therefore do not outlast the next call.
    EXPECT_EQ(Port_ConvertMaterialPair(0), nullptr);
    EXPECT_EQ(Mat_ScratchUsed(), 0u) << "each pair starts the buffer afresh";
}

TEST_F(Materials, NodeCallbacksWriteOnEventFiveOnly) {
    const std::uint32_t pair = r.Pair(r.Material(0, 0, r.Colors(0, mBlob.Bytes({1, 2, 3, 4, 5}), 0), 0), 0);
    SceneList node{};
    SceneNode_InitHeader(&node.node, SCENE_LIST);
    node.node.callbackArg = pair;
    DisplayCommand* mark = gDlCursor;
    Mat_OnDrawType2(2, &node.node);
    // The cursor has not moved: event 2, on which particle nodes draw, means nothing to material
    // nodes.
    EXPECT_EQ(gDlCursor, mark);
    Mat_OnDrawType2(5, &node.node);
    // The two commands are the pipe sync and the primary colour; the record has no combine inputs,
    // environment colour or texture.
    EXPECT_EQ(mScene.Since(mark).size(), 2u);

    mScene.Object().renderEffect = 1;
    // Marked anew so that the count below covers types 0 and 4, two commands each, and nothing
    // from type 1.
    mark = gDlCursor;
    Mat_OnDrawType1(5, &node.node);
    EXPECT_EQ(gDlCursor, mark) << "type 1 is off while a render effect plays";
    Mat_OnDrawType0(5, &node.node);
    Mat_OnDrawType4(5, &node.node);
    EXPECT_EQ(mScene.Since(mark).size(), 4u);
}
