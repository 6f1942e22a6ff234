/*
 * Appends fields at one running bit cursor and turns the collected words into bytes only when the
 * stream is built. The run methods write a run's prefix and add to the frame tally, which the
 * header reports by default. Building changes no state, so a test can take a stream, append more
 * and build again. The two free functions share nothing with the builder, so one generated frame
 * can be packed in both layouts.
 */
#pragma once

// Builds speech streams from frame fields: behind the 12-byte header, fields packed least
// significant bit first into big-endian 32-bit words; and frames in the standard's own 33-byte
// layout, most significant bit first behind the 4-bit signature.

#include "game/audio/GsmDecoder.h"

#include <array>
#include <cstdint>
#include <vector>

namespace KorvaneTest {

class SpeechStreamBuilder {
  public:
    // The cursor starts at bit 96, past the three header words, so the first field lands in word
    // 3.
    SpeechStreamBuilder() : mBits(96) {}

    SpeechStreamBuilder& Bits(std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i, ++mBits) {
            const std::size_t word = mBits / 32;
            // Grows even for zero bits, so the words always reach the cursor; a field that crosses
            // a word's end continues at bit 0 of the next.
            if (word >= mWords.size()) {
                mWords.resize(word + 1, 0);
            }
            if ((value >> i) & 1u) {
                mWords[word] |= 1u << (mBits % 32);
            }
        }
        return *this;
    }
    // One run of 1 to 128 coded frames.
    SpeechStreamBuilder& CodedRun(const std::vector<GsmFrame>& frames) {
        // The prefix is a 0 bit and the count less one: 128 frames are stored as 127. An empty
        // list would wrap to 127 as well, with no frames behind it.
        Bits(0, 1).Bits(static_cast<std::uint32_t>(frames.size() - 1), 7);
        for (const GsmFrame& f : frames) {
            Frame(f);
        }
        mFrames += static_cast<int>(frames.size());
        return *this;
    }
    // One run of 1 to 16 silent frames.
    SpeechStreamBuilder& SilentRun(int frames) {
        mFrames += frames;
        return Bits(1, 1).Bits(static_cast<std::uint32_t>(frames - 1), 4);
    }
    // Packs the fields alone, without a prefix or a change to the frame tally.
    SpeechStreamBuilder& Frame(const GsmFrame& f) {
        for (int i = 0; i < GSM_LAR_COUNT; ++i) {
            Bits(f.lar[i], kGsmLarBits[i]);
        }
        for (const GsmSubframe& s : f.sub) {
            Bits(s.lag, 7).Bits(s.gain, 2).Bits(s.grid, 2).Bits(s.blockMax, 6);
            for (std::uint8_t p : s.pulses) {
                Bits(p, 3);
            }
        }
        return *this;
    }

    std::uint32_t BitCount() const { return mBits; }
    int FrameCount() const { return mFrames; }
    // The stream's length in words, header included.
    std::uint32_t Words() const { return (mBits + 31) / 32; }

    // The stream; frameCount and words default to what was packed.
    std::vector<std::uint8_t> Build(int frameCount = -1, std::uint32_t words = 0) const {
        // A lone SilentRun(1) leaves the cursor at 101, so the total is 4 words, 16 bytes, ending
        // in 00 00 00 01.
        const std::uint32_t total = Words();
        std::vector<std::uint8_t> out(std::size_t{total} * 4, 0);
        const auto frames = static_cast<std::uint16_t>(frameCount < 0 ? mFrames : frameCount);
        // An override changes only the header's claim, not the bytes returned; 0 means the real
        // length, so a length of 0 cannot be forced.
        const std::uint32_t length = words != 0 ? words : total;
        out[4] = static_cast<std::uint8_t>(frames >> 8);
        out[5] = static_cast<std::uint8_t>(frames);
        out[9] = static_cast<std::uint8_t>(length >> 16);
        out[10] = static_cast<std::uint8_t>(length >> 8);
        out[11] = static_cast<std::uint8_t>(length);
        for (std::size_t w = 3; w < total; ++w) {
            const std::uint32_t v = w < mWords.size() ? mWords[w] : 0;
            for (int b = 0; b < 4; ++b) {
                out[w * 4 + b] = static_cast<std::uint8_t>(v >> (24 - 8 * b));
            }
        }
        return out;
    }

  private:
    std::vector<std::uint32_t> mWords = std::vector<std::uint32_t>(3, 0);
    std::uint32_t mBits;
    int mFrames = 0;
};

inline std::array<std::uint8_t, GSM_STANDARD_FRAME_BYTES> PackStandardFrame(const GsmFrame& f) {
    std::array<std::uint8_t, GSM_STANDARD_FRAME_BYTES> out{};
    std::uint32_t bit = 0;
    auto put = [&](std::uint32_t value, int width) {
        for (int i = width - 1; i >= 0; --i, ++bit) {
            if ((value >> i) & 1u) {
                out[bit / 8] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
            }
        }
    };
    // The signature fills the first byte's upper half, so the 6-bit first coefficient is split:
    // four bits here, two in the next byte.
    put(0xD, 4);
    for (int i = 0; i < GSM_LAR_COUNT; ++i) {
        put(f.lar[i], kGsmLarBits[i]);
    }
    for (const GsmSubframe& s : f.sub) {
        put(s.lag, 7);
        put(s.gain, 2);
        put(s.grid, 2);
        put(s.blockMax, 6);
        for (std::uint8_t p : s.pulses) {
            put(p, 3);
        }
    }
    return out;
}

// A frame with every field drawn from a simple generator, each within its width.
inline GsmFrame PatternFrame(std::uint32_t seed) {
    std::uint32_t x = seed * 2654435761u + 12345u;
    auto next = [&](int width) {
        x = x * 1103515245u + 12345u;
        // Takes bits from 16 up, since the low bits of such a generator repeat after short
        // periods. The order of the calls fixes which field gets which value.
        return static_cast<std::uint8_t>((x >> 16) & ((1u << width) - 1));
    };
    GsmFrame f{};
    for (int i = 0; i < GSM_LAR_COUNT; ++i) {
        f.lar[i] = next(kGsmLarBits[i]);
    }
    for (GsmSubframe& s : f.sub) {
        s.lag = next(7);
        s.gain = next(2);
        s.grid = next(2);
        s.blockMax = next(6);
        for (std::uint8_t& p : s.pulses) {
            p = next(3);
        }
    }
    return f;
}

} // namespace KorvaneTest
