// The JPEG decoder on hand-built baseline streams: the coefficients each JPEG task is handed, the
// sizes, the symbols that end or skip, byte stuffing, the tables, and every refusal.

#include "../EngineFixture.h"

#include "game/core/Jpeg.h"
#include "game/core/RomLoader.h"

#include "port/runtime/MessageQueues.h"

#include "support/JpegBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// What one JPEG task was handed.
struct TaskSeen {
    std::uintptr_t at;
    std::uint64_t count;
    std::uint64_t mode;
    // The blocks are copied while the task is being handed over. A six-block MCU takes 768 bytes
    // but the slots are 512 bytes apart, so the next MCU's coefficients overwrite the last two
    // blocks of this one.
    std::vector<JpegBlock> blocks;
    std::vector<std::uint16_t> luma, chroma, chroma2;
};

// Installs a recorder as the engine's JPEG task hook, so a test can compare what the decoder hands
// over with the blocks the stream was built from. Results gather in mTasks in the order the tasks
// run.
class Jpeg : public EngineTest {
  protected:
    Jpeg() {
        mJpegTask = [this](JpegTaskParams* p) {
            TaskSeen seen{
                reinterpret_cast<std::uintptr_t>(p->macroblocks), p->count, p->mode, {}, {}, {}, {}};
            // Mode 0 is the 2 x 1 layout of two luma and two chroma blocks. The other layout used
            // here, mode 2, has four luma blocks and so six in all.
            const int blocks = p->mode == 0 ? 4 : 6;
            for (int b = 0; b < blocks; ++b) {
                JpegBlock block{};
                std::memcpy(block.data(), p->macroblocks + 64 * b, sizeof block);
                seen.blocks.push_back(block);
            }
            seen.luma.assign(p->yTable, p->yTable + 64);
            seen.chroma.assign(p->cbTable, p->cbTable + 64);
            seen.chroma2.assign(p->crTable, p->crTable + 64);
            mTasks.push_back(std::move(seen));
            // The real task runs last, after the input has been copied. With mRealTask off the
            // output buffer keeps raw coefficients, which is why the sizes in most tests count
            // slots and not finished pixels.
            if (mRealTask) {
                Port_RunJpegTask(p);
            }
        };
    }

    // Decodes on the main thread's priority with the scheduler running.
    std::uint32_t Decode(const JpegBytes& stream, std::uint32_t outSize, std::uint64_t streamSize = ~0ull) {
        // The filler is not zero, so a coefficient that the decoder should clear but leaves alone
        // shows up as a mismatch.
        mOut.assign(outSize, 0xEE);
        std::uint32_t written = 0;
        RunGame(
            [&] {
                written = streamSize == ~0ull
                              ? Jpeg_Decode(mOut.data(), outSize, stream.data())
                              : Jpeg_DecodeBounded(mOut.data(), outSize, stream.data(), streamSize);
            },
            kScheduler);
        return written;
    }

    std::vector<TaskSeen> mTasks;
    std::vector<std::uint8_t> mOut;
    bool mRealTask = false;
};

// Coefficients that take every path of the block coder: DCs up and down, the end of block early,
// runs of more than 15 zeros, a block full to its last coefficient, and the largest sizes.
JpegPicture Patterned(std::uint16_t width, std::uint16_t height, std::uint8_t sampling) {
    JpegPicture p = SimplePicture(width, height, sampling);
    for (std::size_t b = 0; b < p.blocks.size(); ++b) {
        JpegBlock& block = p.blocks[b];
        const int i = static_cast<int>(b);
        // Block 0 gets 3, block 1 gets -13, block 2 gets -23 and block 3 gets 33, so the DC
        // differences take both signs.
        block[0] = static_cast<std::int16_t>((i % 3 == 0 ? 1 : -1) * (10 * i + 3));
        switch (i % 4) {
        case 0:
            block[1] = 5;
            break;
        case 1:
            block[40] = -300; // two runs of 16 zeros first
            // Indices 41 to 62 are 22 zeros, one more run of 16 and then 6. With the last
            // coefficient set, the block ends without an end-of-block symbol.
            block[63] = 1;
            break;
        case 2:
            for (int k = 1; k < 64; ++k) {
                block[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(k % 2 == 0 ? k : -k);
            }
            break;
        default:
            // Indices 1 to 16 are exactly 16 zeros, so one long-run symbol is followed by a run of
            // 0. 1023 needs ten bits, the largest AC size in baseline JPEG.
            block[17] = 1023;
            block[18] = -1023;
            break;
        }
    }
    return p;
}

TEST_F(Jpeg, A64By32PictureIsEightMcusAndEachTaskGetsItsCoefficients) {
    const JpegPicture picture = Patterned(64, 32, 0x22);
    const JpegBytes stream = EncodeJpeg(picture);
    // Eight slots of 512 bytes make 4096. The last MCU starts at 3584 and needs 6 x 128 = 768
    // bytes for its coefficients, up to 4352, hence the extra 256 that the result does not count.
    ASSERT_EQ(Decode(stream, 4096 + 256), 4096u);
    ASSERT_EQ(mTasks.size(), 8u);
    for (std::size_t k = 0; k < mTasks.size(); ++k) {
        SCOPED_TRACE(k);
        const TaskSeen& t = mTasks[k];
        EXPECT_EQ(t.at, reinterpret_cast<std::uintptr_t>(mOut.data()) + 512 * k)
            << "one 512-byte slot an MCU";
        EXPECT_EQ(t.count, 1u);
        EXPECT_EQ(t.mode, 2u);
        for (std::size_t b = 0; b < 6; ++b) {
            // The picture holds its blocks MCU after MCU in scan order, so MCU 7's block 5 is
            // number 47, the last of the 48.
            EXPECT_EQ(t.blocks[b], picture.blocks[6 * k + b]) << "block " << b;
        }
        EXPECT_EQ(t.luma[63], 64) << "the first table";
        EXPECT_EQ(t.chroma[0], 2) << "the second table for both chroma blocks";
        EXPECT_EQ(t.chroma2, t.chroma);
    }

    mTasks.clear();
    // One byte less than the 4352 needed. The room is checked MCU by MCU: seven tasks have already
    // run when the decode gives up, so a result of 0 does not mean an untouched buffer.
    EXPECT_EQ(Decode(stream, 4096 + 255), 0u) << "no room for the last MCU's coefficients";
    EXPECT_EQ(mTasks.size(), 7u);
}

// A 2 x 1-sampled MCU is 16 x 8 pixels: twice as many MCU rows as a 2 x 2 picture of that height.
TEST_F(Jpeg, TwoByOneSamplingHasTwoLumaBlocksAndEightRowsAnMcu) {
    const struct {
        std::uint16_t width, height;
        std::size_t mcus;
    } cases[] = {{32, 16, 4}, {16, 20, 3}, {16, 8, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        mTasks.clear();
        const JpegPicture picture = Patterned(c.width, c.height, 0x21);
        const auto bytes = static_cast<std::uint32_t>(512 * c.mcus);
        ASSERT_EQ(Decode(EncodeJpeg(picture), bytes + 256), bytes);
        ASSERT_EQ(mTasks.size(), c.mcus);
        for (std::size_t k = 0; k < c.mcus; ++k) {
            EXPECT_EQ(mTasks[k].at, reinterpret_cast<std::uintptr_t>(mOut.data()) + 512 * k);
            EXPECT_EQ(mTasks[k].mode, 0u);
            for (std::size_t b = 0; b < 4; ++b) {
                EXPECT_EQ(mTasks[k].blocks[b], picture.blocks[4 * k + b]) << k << " " << b;
            }
        }
    }
}

TEST_F(Jpeg, AStuffedByteIsReadAsOneFF) {
    JpegPicture picture = SimplePicture(16, 16);
    // Category 11 (code 1011), eleven ones, then an AC code beginning with 1 (run 12, size 7 is
    // 0x80): the scan's second byte is 0xFF.
    picture.blocks[0][0] = 2047;
    picture.blocks[0][13] = 100;
    // DC values are coded as differences within a component, so this is 2046 - 2047 = -1. It comes
    // out right only if the bits after the stuffed byte are still in step.
    picture.blocks[1][0] = 2046;
    const JpegBytes stream = EncodeJpeg(picture);
    const JpegBytes scan = EncodeScan(picture);
    // The first sixteen bits are 1011, eleven ones and the 1 that opens the AC code: 0xBF, then
    // 0xFF. Checking the scan alone proves the stream really has the case under test.
    ASSERT_EQ(scan[1], 0xFF);
    ASSERT_EQ(scan[2], 0x00) << "stuffed";
    ASSERT_EQ(Decode(stream, 512 + 256), 512u);
    EXPECT_EQ(mTasks.at(0).blocks[0], picture.blocks[0]);
    EXPECT_EQ(mTasks.at(0).blocks[1][0], 2046);
}

TEST_F(Jpeg, StreamsThatCannotBeDecodedGiveZero) {
    const JpegPicture good = Patterned(32, 16, 0x22);
    const JpegBytes stream = EncodeJpeg(good);
    struct Case {
        const char* name;
        JpegBytes stream;
        std::uint64_t size = ~0ull;
    };
    std::vector<Case> cases;
    // Gives the index of the first 0xFF followed by the marker byte, or 0 if there is none. The
    // offsets added below count from that 0xFF.
    const auto find = [](const JpegBytes& bytes, std::uint8_t marker) {
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
            if (bytes[i] == 0xFF && bytes[i + 1] == marker) {
                return i;
            }
        }
        return std::size_t{0};
    };
    {
        JpegBytes broken = stream;
        // Offset 5 skips the marker, the two length bytes and the table's class byte, and lands on
        // the count of one-bit codes. One bit can tell just two codes apart.
        broken[find(broken, 0xC4) + 5] = 3; // luma DC: three codes of one bit
        cases.push_back({"three one-bit codes", broken});
    }
    {
        JpegPicture p = good;
        // Five bits have room for 32 codes, so the lengths are valid and it is the number of DC
        // codes, one more than 16, that has to be refused.
        std::vector<std::uint8_t> seventeen(17);
        std::iota(seventeen.begin(), seventeen.end(), std::uint8_t{0});
        p.dcLuma = OneLengthTable(5, seventeen);
        cases.push_back({"a DC table of 17 codes", EncodeJpeg(p)});
    }
    // Two marker bytes and a 12-byte scan header: two of length, one for the component count, two
    // for each of three components and three more.
    const std::size_t scanAt = find(stream, 0xDA) + 2 + 12;
    {
        JpegBytes unknown = stream;
        unknown[scanAt] = 0xF0; // DC code 1111 is no code of the table
        cases.push_back({"a code of no table", unknown});
    }
    {
        JpegBytes noHuffman = stream;
        noHuffman[find(noHuffman, 0xC4) + 1] = 0xE1; // an application segment now, skipped
        cases.push_back({"no Huffman segment", noHuffman});
    }
    {
        JpegBytes noFrame = stream;
        noFrame[find(noFrame, 0xC0) + 1] = 0xC2;
        cases.push_back({"no baseline frame header", noFrame});
    }
    cases.push_back({"cut inside the scan", stream, scanAt + 6});
    cases.push_back({"cut inside a segment", stream, 10});
    cases.push_back({"empty picture", EncodeJpeg(SimplePicture(0, 16))});
    // The output has room for both MCUs of the 32 x 16 picture, 1024 + 256 bytes, so a 0 here
    // comes from the stream and not from the buffer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.stream, 1024 + 256, c.size), 0u);
    }
    EXPECT_EQ(Decode(stream, 1024 + 256, stream.size()), 1024u) << "the whole stream, bounded";
    // The first MCU alone needs 768 bytes, although its slot counts for 512.
    EXPECT_EQ(Decode(stream, 700), 0u) << "no room for the first MCU";
}

TEST_F(Jpeg, ARefusedTaskEndsTheDecodeWithZero) {
    const JpegBytes stream = EncodeJpeg(Patterned(16, 16, 0x22));
    mOut.assign(1024, 0);
    // Starts at 1 so that the 0 expected below has to come from the decoder.
    std::uint32_t written = 1;
    RunGame(
        [&] {
            // A graphics task whose events are held stays pending: a JPEG task must not take its slot.
            port_osSetEventMesg(PORT_EVENT_DP_DONE, Sched_GetQueue(), 0);
            port_osSetEventMesg(PORT_EVENT_SP_DONE, Sched_GetQueue(), 0);
            DisplayCommand list[1] = {{0xDF000000, 0}};
            SchedTask graphics{};
            graphics.task.type = PORT_TASK_GRAPHICS;
            graphics.task.data = list;
            port_osCreateMesgQueue(&graphics.replyQueue, &graphics.replyCell, 1);
            Sched_QueueTask(&graphics, 1);
            written = Jpeg_Decode(mOut.data(), 1024, stream.data());
            // The usual events are put back and the two held messages are sent by hand, so the
            // scheduler can finish the graphics task before its locals go out of scope.
            port_osSetEventMesg(PORT_EVENT_DP_DONE, Sched_GetQueue(), SCHED_MSG_DISPLAY_DONE);
            port_osSetEventMesg(PORT_EVENT_SP_DONE, Sched_GetQueue(), SCHED_MSG_TASK_DONE);
            port_osSendMesg(Sched_GetQueue(), SCHED_MSG_DISPLAY_DONE, 0);
            port_osSendMesg(Sched_GetQueue(), SCHED_MSG_TASK_DONE, 0);
        },
        kScheduler);
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(mTasks.empty());
}

TEST_F(Jpeg, PresFilesDecodeThroughTheLoader) {
    mRealTask = true;
    const JpegBytes stream = EncodeJpeg(Patterned(32, 32, 0x22));
    const std::uint32_t start = mRom.Add(JpegFile(2048, stream));
    // The file is a 16-byte header followed by the stream. The 2048 given to it is 32 x 32 pixels
    // of two bytes.
    const std::uint32_t end = start + 16 + static_cast<std::uint32_t>(stream.size());
    std::vector<std::uint16_t> pixels;
    RunGameInMark(
        [&] {
            const auto* picture = static_cast<const std::uint16_t*>(Rom_LoadFile(start, end, 0, 0));
            // A failed assertion leaves just this lambda; pixels then stays empty and the count
            // below fails as well.
            ASSERT_NE(picture, nullptr);
            pixels.assign(picture, picture + 1024);
        },
        kScheduler);
    EXPECT_EQ(mTasks.size(), 4u);
    EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(), [](std::uint16_t p) { return (p & 1) == 1; }), 1024)
        << "16-bit pixels with the alpha bit, 256 an MCU";
}

TEST(JpegTables, TheDecodingTablePerLengthAndTheInvalidOnes) {
    std::uint8_t sizes[272];
    std::uint16_t codes[264];
    const JpegHuffman dc = DcTable();
    // The builder reads the layout of a Huffman segment: sixteen counts, one per code length, and
    // then the symbols.
    JpegBytes raw(dc.counts.begin(), dc.counts.end());
    raw.insert(raw.end(), dc.symbols.begin(), dc.symbols.end());
    HuffTable table{};
    ASSERT_EQ(Huff_BuildTable(raw.data(), &table, sizes, codes, 0), 12);
    // 0xFFFF marks a length without codes. The twelve four-bit codes run from 0 to 11.
    EXPECT_EQ(table.maxCode[3], 0xFFFF);
    EXPECT_EQ(table.minCode[4], 0);
    EXPECT_EQ(table.maxCode[4], 11);
    EXPECT_EQ(table.valueIndex[4], 0);
    // The table points into the caller's bytes and does not copy the symbols, so those bytes must
    // outlive it.
    EXPECT_EQ(table.values, raw.data() + 16);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> counts;
        int tableClass;
        int codes;
    };
    // The expected number is the count of codes, with 0 for a refusal and for an empty table
    // alike. Class 0 (DC) stops at 16 codes and class 1 (AC) at 256: 2 + 255 = 257 is one too
    // many.
    const Case cases[] = {
        {"1, 2 and 3 bits", {1, 1, 1}, 0, 3},
        {"no codes", {}, 0, 0},
        {"two codes of one bit", {2}, 1, 2},
        {"three codes of one bit", {3}, 1, 0},
        {"17 DC codes", {0, 0, 0, 0, 17}, 0, 0},
        {"17 AC codes", {0, 0, 0, 0, 17}, 1, 17},
        {"257 AC codes", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 255}, 1, 0},
        {"class 2", {1}, 2, 0},
    };
    for (const Case& c : cases) {
        std::uint8_t counts[16 + 256] = {};
        std::copy(c.counts.begin(), c.counts.end(), counts);
        EXPECT_EQ(Huff_BuildTable(counts, &table, sizes, codes, c.tableClass), c.codes) << c.name;
    }
}

TEST(JpegTables, TheMarkerScanSkipsWhatItDoesNotUse) {
    JpegPicture picture = SimplePicture(48, 16);
    JpegBytes stream = EncodeJpeg(picture);
    // An application segment, fill bytes and a restart marker in the scan.
    const JpegBytes app = {0xFF, 0xE0, 0x00, 0x06, 0xFF, 0xD9, 0xFF, 0xC4, 0xFF, 0xFF};
    stream.insert(stream.begin() + 2, app.begin(), app.end());
    // Goes in just before the two-byte end marker, at the tail of the scan data.
    stream.insert(stream.end() - 2, {0xFF, 0xD3});
    JpegHeader header{};
    ASSERT_EQ(Jpeg_ParseHeader(&header, stream.data(), stream.data() + stream.size()), 0);
    EXPECT_EQ(header.width, 48);
    EXPECT_EQ(header.height, 16);
    EXPECT_EQ(header.mode, 2);
    EXPECT_EQ(header.restart, 1);
    EXPECT_EQ(header.huffmanSegment[0], 0x00) << "the real segment, not the bytes inside the application's";
    EXPECT_EQ(header.quantSegment[0], 0x00);
    // Two tables of one id byte and 64 entries: 2 x 65 = 130.
    EXPECT_EQ(header.quantEnd - header.quantSegment, 130);
    EXPECT_EQ(header.scanData[-1], 0) << "past the scan header";
}

} // namespace
} // namespace KorvaneTest
