#pragma once

// A sample whose decoded and resampled values a test can work out exactly.

#include "game/audio/SoundFont.h"

#include "support/ResamplerTable.h"
#include "support/SoundDataBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {

// An ADPCM sample whose codebook is all zeros, so that each code decodes to itself shifted by its
// frame's scale: frame f holds the codes ((i + f + shift) mod 16) - 8 at scale 4 + f mod 5. The
// decoded samples are known exactly, and no two frames are alike.
struct AdpcmSample {
    SampleHeader header{};
    SampleLoop loop{};
    alignas(16) std::uint8_t bookBytes[sizeof(AdpcmBook) + 32]{};
    SoundFontSample sound{};
    std::vector<std::uint8_t> bytes;
    std::vector<std::int16_t> pcm;

    AdpcmSample(int frames, std::uint32_t loopStart, std::uint32_t loopEnd, std::int32_t count, int shift = 0) {
        for (int f = 0; f < frames; ++f) {
            const int scale = 4 + f % 5;
            bytes.push_back(static_cast<std::uint8_t>(scale << 4));
            int codes[16];
            for (int i = 0; i < 16; ++i) {
                codes[i] = (i + f + shift) % 16 - 8;
                pcm.push_back(static_cast<std::int16_t>(codes[i] * (1 << scale)));
            }
            for (int i = 0; i < 16; i += 2) {
                bytes.push_back(static_cast<std::uint8_t>((codes[i] & 15) << 4 | (codes[i + 1] & 15)));
            }
        }
        loop.start = loopStart;
        loop.end = loopEnd;
        loop.count = count;
        loop.sampleEnd = static_cast<std::uint32_t>(frames * 16);
        // The loop state is the frame the loop starts in, as decoded.
        for (int i = 0; i < 16 && loopStart + i < pcm.size(); ++i) {
            SoundDataBuilder::Be16(loop.state + 2 * i,
                                   static_cast<std::uint16_t>(pcm[loopStart - loopStart % 16 + i]));
        }
        Book()->order = 2;
        Book()->predictorCount = 1;
        header.flags =
            static_cast<std::uint32_t>(bytes.size()) << SAMPLE_FLAG_SIZE_SHIFT | SAMPLE_FLAG_RELOCATED;
        header.loop = &loop;
        header.book = Book();
        sound.sample = &header;
        sound.tuning = 1.0f;
    }
    AdpcmBook* Book() { return reinterpret_cast<AdpcmBook*>(bookBytes); }
    // The data in the driver's memory.
    void InMemory(std::uint8_t* at) {
        std::memcpy(at, bytes.data(), bytes.size());
        header.address = reinterpret_cast<std::uintptr_t>(at);
        SampleHeader_SetMedium(&header, SOUND_MEDIUM_MEMORY);
    }
    // Output sample k of the note at pitch 1: the resampler's four taps over the four samples played
    // before it.
    std::int32_t Resampled(std::int64_t k) const {
        std::int64_t sum = 0;
        for (int t = 0; t < 4; ++t) {
            const std::int64_t at = k + t - 4;
            sum += std::int64_t{ResamplerTableEntry(static_cast<std::size_t>(t))} *
                   (at < 0 ? 0 : pcm[static_cast<std::size_t>(PositionAfter(at))]);
        }
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum >> 15, -32768, 32767));
    }
    // The sample position after k samples played from the start.
    std::int32_t PositionAfter(std::int64_t k) const {
        if (k < loop.end) {
            return static_cast<std::int32_t>(k);
        }
        return static_cast<std::int32_t>(loop.start + (k - loop.end) % (loop.end - loop.start));
    }
};

} // namespace KorvaneTest
