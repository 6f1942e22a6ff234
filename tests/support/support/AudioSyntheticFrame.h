#pragma once

// One audio frame of the kind the game's sound driver writes, on synthetic data: three updates of 8
// voices, each ADPCM decoding, resampling and ramp-mixing into dry and wet buffers, a reverb load
// and save, and the stereo output saved to a host buffer. The benchmark of the audio task
// interpreter runs it, and a test checks that it mixes bit for bit what it mixed before. The image
// is only set, not kept: call Port_SetRomImageForTests(rom...) before running the list. Header-only;
// link the port layer.

#include "support/AudioListBuilder.h"
#include "support/ResamplerTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace KorvaneTest {

struct AudioSyntheticFrame {
    static constexpr int kVoices = 8;
    // 544 samples at 32 kHz: 17 ms of audio in three updates.
    static constexpr std::array<uint32_t, 3> kUpdateSamples = {184, 184, 176};
    static constexpr double kFrameSeconds = 544.0 / 32000.0;

    // Working-memory layout of one update.
    static constexpr uint32_t kDryLeft = 0x000;
    static constexpr uint32_t kDryRight = 0x180;
    static constexpr uint32_t kWetLeft = 0x300;
    static constexpr uint32_t kWetRight = 0x480;
    static constexpr uint32_t kCompressed = 0x600;
    static constexpr uint32_t kDecoded = 0x700; // 16 history samples, then the decoded ones
    static constexpr uint32_t kResampled = 0xA00;
    static constexpr uint32_t kStereo = 0xB80;

    std::vector<uint8_t> rom;
    std::array<std::array<uint8_t, 256>, kVoices> compressed{};
    std::array<int16_t, 256> book{};
    std::array<std::array<int16_t, 16>, kVoices> adpcmState{};
    std::array<std::array<int16_t, 5>, kVoices> resampleState{};
    std::array<int16_t, 184 * 2> reverb{};
    std::array<int16_t, 184 * 2> output{};
    AudioListBuilder list;

    static uint32_t Lcg(uint32_t& seed) {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }

    AudioSyntheticFrame() {
        uint32_t seed = 12345;
        // A cartridge image with the resampler table somewhere in it.
        rom.resize(1 << 20);
        for (uint8_t& b : rom) {
            b = static_cast<uint8_t>(Lcg(seed));
        }
        WriteResamplerTable(rom.data() + 0x9A000);
        for (int16_t& e : book) {
            e = static_cast<int16_t>((Lcg(seed) % 4096) - 2048);
        }
        for (auto& voice : compressed) {
            for (size_t i = 0; i < voice.size(); ++i) {
                voice[i] = static_cast<uint8_t>(Lcg(seed));
            }
            for (size_t frame = 0; frame + 9 <= voice.size(); frame += 9) {
                voice[frame] = static_cast<uint8_t>((Lcg(seed) % 10) << 4); // scale 0-9, predictor 0
            }
        }

        list.LoadBook(32, AudioHost::Native(book.data()));
        for (uint32_t n : kUpdateSamples) {
            const uint32_t bytes = n * 2;
            list.ZeroBuf(kDryLeft, bytes).ZeroBuf(kDryRight, bytes).ZeroBuf(kWetLeft, bytes);
            list.ZeroBuf(kWetRight, bytes);
            list.LoadBuff(bytes / 16, kWetLeft, AudioHost::Native(reverb.data()));
            for (int v = 0; v < kVoices; ++v) {
                const uint32_t pitch = 0x6000 + 0x1000 * static_cast<uint32_t>(v); // 0.75 to 1.625
                const uint32_t needed = n * pitch / 0x8000 + 4;
                const uint32_t frames = (needed * 2 + 31) / 32;
                list.LoadBuff((frames * 9 + 15) / 16, kCompressed, AudioHost::Native(compressed[v].data()));
                list.SetIo(kCompressed, kDecoded, needed * 2);
                list.AdpcmDec(0, AudioHost::Native(adpcmState[v].data()));
                list.SetIo(kDecoded + 32, kResampled, bytes);
                list.PolyResample(0, pitch, AudioHost::Native(resampleState[v].data()));
                list.RampVol(0x4000 + 0x800 * static_cast<uint32_t>(v),
                             0x6000 - 0x400 * static_cast<uint32_t>(v));
                list.RampStep(0x30, 0x10, 0x20, static_cast<uint32_t>(-0x20) & 0xFFFF);
                list.RampMix(0, n, kResampled, kDryLeft, kDryRight, kWetLeft, kWetRight);
            }
            list.SaveBuff(bytes / 16, kWetLeft, AudioHost::Native(reverb.data()));
            list.StereoPack(n / 8, kStereo, kDryLeft, kDryRight);
            list.SaveBuff(n * 4 / 16, kStereo, AudioHost::Native(output.data()));
        }
        list.Commands();
    }
    AudioSyntheticFrame(const AudioSyntheticFrame&) = delete;
    AudioSyntheticFrame& operator=(const AudioSyntheticFrame&) = delete;
};

} // namespace KorvaneTest
