#pragma once

// Hand-built baseline JPEG streams: quantisation and Huffman tables given by the test, coefficient
// blocks in stream (zig-zag) order, and an entropy coder with byte stuffing. The segments come as
// the game's pictures have them: one quantisation segment of two tables, one Huffman segment of
// four (luma DC, chroma DC, luma AC, chroma AC), three components.
//
//   KorvaneTest::JpegPicture picture = KorvaneTest::SimplePicture(64, 32);
//   picture.blocks[0][0] = 100; // the first luma block's DC
//   const KorvaneTest::Bytes stream = KorvaneTest::EncodeJpeg(picture);

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace KorvaneTest {

using JpegBytes = std::vector<std::uint8_t>;
using JpegBlock = std::array<std::int16_t, 64>;

struct JpegHuffman {
    // Codes per length 1..16, then the symbols in code order.
    std::array<std::uint8_t, 16> counts{};
    std::vector<std::uint8_t> symbols;
};

struct JpegPicture {
    std::uint16_t width = 16;
    std::uint16_t height = 16;
    // The first component's sampling byte: 0x22 four luma blocks an MCU, 0x21 two.
    std::uint8_t sampling = 0x22;
    std::array<std::array<std::uint8_t, 64>, 2> quant{};
    JpegHuffman dcLuma, dcChroma, acLuma, acChroma;
    // Every block of every MCU in stream order: the luma blocks, Cb, Cr.
    std::vector<JpegBlock> blocks;
};

// All symbols at one code length (which must have room for them).
inline JpegHuffman OneLengthTable(int length, const std::vector<std::uint8_t>& symbols) {
    JpegHuffman table;
    table.counts[static_cast<std::size_t>(length - 1)] = static_cast<std::uint8_t>(symbols.size());
    table.symbols = symbols;
    return table;
}

// DC categories 0..11 at 4 bits; AC: end of block, sixteen zeros and every run 0..15 with sizes
// 1..10, at 8 bits.
inline JpegHuffman DcTable() {
    std::vector<std::uint8_t> symbols;
    for (std::uint8_t s = 0; s < 12; ++s) {
        symbols.push_back(s);
    }
    return OneLengthTable(4, symbols);
}

inline JpegHuffman AcTable() {
    std::vector<std::uint8_t> symbols = {0x00, 0xF0};
    for (int run = 0; run < 16; ++run) {
        for (int size = 1; size <= 10; ++size) {
            symbols.push_back(static_cast<std::uint8_t>(run << 4 | size));
        }
    }
    return OneLengthTable(8, symbols);
}

inline int BlocksPerMcu(std::uint8_t sampling) {
    return sampling == 0x21 ? 4 : 6;
}

// A 2 x 1-sampled MCU is 16 x 8 pixels, a 2 x 2 one 16 x 16.
inline int McuCount(std::uint16_t width, std::uint16_t height, std::uint8_t sampling = 0x22) {
    const int rows = sampling == 0x21 ? 8 : 16;
    return ((width + 15) / 16) * ((height + rows - 1) / rows);
}

// A picture of the size with the tables above, quantisation steps 1..64 and 2..65, and zero blocks.
inline JpegPicture SimplePicture(std::uint16_t width, std::uint16_t height, std::uint8_t sampling = 0x22) {
    JpegPicture p;
    p.width = width;
    p.height = height;
    p.sampling = sampling;
    for (int i = 0; i < 64; ++i) {
        p.quant[0][static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
        p.quant[1][static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 2);
    }
    p.dcLuma = p.dcChroma = DcTable();
    p.acLuma = p.acChroma = AcTable();
    const int blocks = McuCount(width, height, sampling) * BlocksPerMcu(sampling);
    p.blocks.assign(static_cast<std::size_t>(blocks), JpegBlock{});
    return p;
}

class JpegBitWriter {
  public:
    void Put(std::uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            mByte = static_cast<std::uint8_t>(mByte << 1 | (bits >> i & 1));
            if (++mBits == 8) {
                Flush();
            }
        }
    }
    // Pads the last byte with ones.
    JpegBytes Finish() {
        while (mBits != 0) {
            Put(1, 1);
        }
        return mOut;
    }

  private:
    void Flush() {
        mOut.push_back(mByte);
        if (mByte == 0xFF) {
            mOut.push_back(0x00);
        }
        mByte = 0;
        mBits = 0;
    }
    JpegBytes mOut;
    std::uint8_t mByte = 0;
    int mBits = 0;
};

// Symbol to (code, length), built as ISO/IEC 10918-1 Annex C does.
inline std::map<std::uint8_t, std::pair<std::uint32_t, int>> HuffmanCodes(const JpegHuffman& table) {
    std::map<std::uint8_t, std::pair<std::uint32_t, int>> codes;
    std::uint32_t code = 0;
    std::size_t k = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < table.counts[static_cast<std::size_t>(length - 1)]; ++i) {
            codes[table.symbols[k++]] = {code++, length};
        }
        code <<= 1;
    }
    return codes;
}

inline int Category(int value) {
    int magnitude = std::abs(value);
    int size = 0;
    while (magnitude != 0) {
        ++size;
        magnitude >>= 1;
    }
    return size;
}

// The extra bits of a value of its category (F.1.2.1).
inline std::uint32_t ExtraBits(int value, int size) {
    return static_cast<std::uint32_t>(value >= 0 ? value : value + (1 << size) - 1) & ((1u << size) - 1);
}

inline void PutSymbol(JpegBitWriter& out, const std::map<std::uint8_t, std::pair<std::uint32_t, int>>& codes,
                      std::uint8_t symbol) {
    const auto& [code, length] = codes.at(symbol);
    out.Put(code, length);
}

inline void EncodeBlock(JpegBitWriter& out, const JpegBlock& block, int& predictor,
                        const std::map<std::uint8_t, std::pair<std::uint32_t, int>>& dc,
                        const std::map<std::uint8_t, std::pair<std::uint32_t, int>>& ac) {
    const int difference = block[0] - predictor;
    predictor = block[0];
    const int dcSize = Category(difference);
    PutSymbol(out, dc, static_cast<std::uint8_t>(dcSize));
    out.Put(ExtraBits(difference, dcSize), dcSize);
    int run = 0;
    for (int k = 1; k < 64; ++k) {
        const int value = block[static_cast<std::size_t>(k)];
        if (value == 0) {
            ++run;
            continue;
        }
        while (run > 15) {
            PutSymbol(out, ac, 0xF0);
            run -= 16;
        }
        const int size = Category(value);
        PutSymbol(out, ac, static_cast<std::uint8_t>(run << 4 | size));
        out.Put(ExtraBits(value, size), size);
        run = 0;
    }
    if (run > 0) {
        PutSymbol(out, ac, 0x00);
    }
}

// The entropy-coded scan alone.
inline JpegBytes EncodeScan(const JpegPicture& p) {
    const auto dcLuma = HuffmanCodes(p.dcLuma);
    const auto dcChroma = HuffmanCodes(p.dcChroma);
    const auto acLuma = HuffmanCodes(p.acLuma);
    const auto acChroma = HuffmanCodes(p.acChroma);
    const int perMcu = BlocksPerMcu(p.sampling);
    int predictors[3] = {};
    JpegBitWriter out;
    for (std::size_t b = 0; b < p.blocks.size(); ++b) {
        const int inMcu = static_cast<int>(b % static_cast<std::size_t>(perMcu));
        const int component = inMcu < perMcu - 2 ? 0 : inMcu - (perMcu - 2) + 1;
        EncodeBlock(out, p.blocks[b], predictors[component], component == 0 ? dcLuma : dcChroma,
                    component == 0 ? acLuma : acChroma);
    }
    return out.Finish();
}

inline void PutSegment(JpegBytes& out, std::uint8_t marker, const JpegBytes& body) {
    out.push_back(0xFF);
    out.push_back(marker);
    const auto length = static_cast<std::uint16_t>(body.size() + 2);
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), body.begin(), body.end());
}

inline void PutTable(JpegBytes& body, std::uint8_t classAndId, const JpegHuffman& table) {
    body.push_back(classAndId);
    body.insert(body.end(), table.counts.begin(), table.counts.end());
    body.insert(body.end(), table.symbols.begin(), table.symbols.end());
}

inline JpegBytes EncodeJpeg(const JpegPicture& p) {
    JpegBytes out = {0xFF, 0xD8};
    JpegBytes quant;
    for (std::uint8_t t = 0; t < 2; ++t) {
        quant.push_back(t);
        quant.insert(quant.end(), p.quant[t].begin(), p.quant[t].end());
    }
    PutSegment(out, 0xDB, quant);
    PutSegment(out, 0xC0,
               {8, static_cast<std::uint8_t>(p.height >> 8), static_cast<std::uint8_t>(p.height),
                static_cast<std::uint8_t>(p.width >> 8), static_cast<std::uint8_t>(p.width), 3, 1, p.sampling,
                0, 2, 0x11, 1, 3, 0x11, 1});
    JpegBytes huffman;
    PutTable(huffman, 0x00, p.dcLuma);
    PutTable(huffman, 0x01, p.dcChroma);
    PutTable(huffman, 0x10, p.acLuma);
    PutTable(huffman, 0x11, p.acChroma);
    PutSegment(out, 0xC4, huffman);
    PutSegment(out, 0xDA, {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});
    const JpegBytes scan = EncodeScan(p);
    out.insert(out.end(), scan.begin(), scan.end());
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

} // namespace KorvaneTest
