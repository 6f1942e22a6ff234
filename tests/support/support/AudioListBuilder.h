#pragma once

// Builds audio command lists from named fields, as the game's synthesis writes them: every command
// that reads or writes host memory has its pointer registered under its own address, with the low
// 32 bits in its second word. Registration happens in Commands(), once the list no longer moves, so
// take Commands() after the last command is added. Entries are never removed, so every other command
// is registered with a null pointer (which reads as unregistered): a list rebuilt at the same
// address never finds an earlier list's pointer. Header-only; link the port layer.

#include "port/runtime/AudioAddressRegistry.h"
#include "port/runtime/AudioTask.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KorvaneTest {

// Host memory of a command: a pointer and its byte order, or none (an unregistered command).
struct AudioHost {
    void* pointer = nullptr;
    int32_t bigEndian = 0;
    bool registered = false;

    static AudioHost None() { return {}; }
    static AudioHost Native(void* p) { return {p, 0, true}; }
    static AudioHost BigEndian(void* p) { return {p, 1, true}; }
};

class AudioListBuilder {
  public:
    // Any command from its fields: op, b and lo0 make w0, hi1 and lo1 make w1.
    AudioListBuilder& Fields(uint32_t op, uint32_t b, uint32_t lo0, uint32_t hi1, uint32_t lo1) {
        return Raw(W0(op, b, lo0), W1(hi1, lo1));
    }
    AudioListBuilder& Raw(uint32_t w0, uint32_t w1) {
        mCommands.push_back({w0, w1});
        mHosts.push_back(AudioHost::None());
        return *this;
    }
    // A command whose w1 is a registered host pointer.
    AudioListBuilder& Host(uint32_t op, uint32_t b, uint32_t lo0, AudioHost host) {
        mCommands.push_back({W0(op, b, lo0), 0});
        mHosts.push_back(host);
        return *this;
    }

    AudioListBuilder& Noop() { return Fields(ACMD_NOOP, 0, 0, 0, 0); }
    AudioListBuilder& SetIo(uint32_t in, uint32_t out, uint32_t count) {
        return Fields(ACMD_SETIO, 0, in, out, count);
    }
    // flags: 1 init, 2 history from the loop state, 4 two-bit frames.
    AudioListBuilder& AdpcmDec(uint32_t flags, AudioHost state) {
        return Host(ACMD_ADPCMDEC, flags, 0, state);
    }
    AudioListBuilder& Pcm8Dec(uint32_t flags, AudioHost state) { return Host(ACMD_PCM8DEC, flags, 0, state); }
    AudioListBuilder& LoadBook(uint32_t bytes, AudioHost book) { return Host(ACMD_LOADBOOK, 0, bytes, book); }
    AudioListBuilder& LoopState(AudioHost state) { return Host(ACMD_LOOPSTATE, 0, 0, state); }
    AudioListBuilder& ZeroBuf(uint32_t address, uint32_t bytes) {
        return Fields(ACMD_ZEROBUF, 0, address, 0, bytes);
    }
    AudioListBuilder& CopyBuf(uint32_t from, uint32_t to, uint32_t bytes) {
        return Fields(ACMD_COPYBUF, 0, from, to, bytes);
    }
    AudioListBuilder& SatAdd(uint32_t eights, uint32_t from, uint32_t to) {
        return Fields(ACMD_SATADD, eights, 0, from, to);
    }
    AudioListBuilder& GainMix(uint32_t eights, int16_t gain, uint32_t from, uint32_t to) {
        return Fields(ACMD_GAINMIX, eights, static_cast<uint16_t>(gain), from, to);
    }
    AudioListBuilder& GainShift(uint32_t gain, uint32_t bytes, uint32_t buffer) {
        return Fields(ACMD_GAINSHIFT, gain, bytes, buffer, 0);
    }
    AudioListBuilder& StereoPack(uint32_t pairsOf8, uint32_t out, uint32_t left, uint32_t right) {
        return Fields(ACMD_STEREOPACK, pairsOf8, out, left, right);
    }
    AudioListBuilder& Downsample2(uint32_t samples, uint32_t from, uint32_t to) {
        return Fields(ACMD_DOWNSAMPLE2, 0, samples, from, to);
    }
    AudioListBuilder& PolyResample(uint32_t flags, uint32_t pitch, AudioHost state) {
        return Host(ACMD_POLYRESAMPLE, flags, pitch, state);
    }
    AudioListBuilder& HoldResample(uint32_t pitch, uint32_t phase) {
        return Fields(ACMD_HOLDRESAMPLE, 0, pitch, 0, phase);
    }
    AudioListBuilder& Fir8Setup(uint32_t bytes, AudioHost table) { return Host(ACMD_FIR8, 2, bytes, table); }
    // init: start from silence (b = 1) instead of continuing (b = 0).
    AudioListBuilder& Fir8Run(bool init, uint32_t address, AudioHost state) {
        return Host(ACMD_FIR8, init ? 1 : 0, address, state);
    }
    AudioListBuilder& RampVol(uint32_t left, uint32_t right) {
        return Fields(ACMD_RAMPVOL, 0, 0, left, right);
    }
    AudioListBuilder& RampStep(uint32_t wetHigh, uint32_t wetStep, uint32_t leftStep, uint32_t rightStep) {
        return Fields(ACMD_RAMPSTEP, wetHigh, wetStep, leftStep, rightStep);
    }
    // Addresses are multiples of 16; flags are w0 bits 0-4; wetA and wetB are w1 bytes 1 and 0.
    AudioListBuilder& RampMix(uint32_t flags, uint32_t count, uint32_t in, uint32_t dryLeft,
                              uint32_t dryRight, uint32_t wetA, uint32_t wetB) {
        const uint32_t w0 = W0(ACMD_RAMPMIX, in / 16, ((count & 0xFF) << 8) | (flags & 0x1F));
        const uint32_t w1 = ((dryLeft / 16) << 24) | (((dryRight / 16) & 0xFF) << 16) |
                            (((wetA / 16) & 0xFF) << 8) | ((wetB / 16) & 0xFF);
        return Raw(w0, w1);
    }
    AudioListBuilder& LoadBuff(uint32_t sixteens, uint32_t address, AudioHost host) {
        return Host(ACMD_LOADBUFF, sixteens, address, host);
    }
    AudioListBuilder& SaveBuff(uint32_t sixteens, uint32_t address, AudioHost host) {
        return Host(ACMD_SAVEBUFF, sixteens, address, host);
    }

    // The list, with every host pointer registered under its command.
    const AudioListCmd* Commands() {
        for (size_t i = 0; i < mCommands.size(); ++i) {
            if (mHosts[i].registered) {
                mCommands[i].w1 =
                    Port_RegisterAudioAddress(&mCommands[i], mHosts[i].pointer, mHosts[i].bigEndian);
            } else {
                Port_RegisterAudioAddress(&mCommands[i], nullptr, 1);
            }
        }
        return mCommands.data();
    }
    uint32_t Bytes() const { return static_cast<uint32_t>(mCommands.size() * sizeof(AudioListCmd)); }
    size_t Size() const { return mCommands.size(); }
    void Clear() {
        mCommands.clear();
        mHosts.clear();
    }

    static uint32_t W0(uint32_t op, uint32_t b, uint32_t lo0) {
        return ((op & 0xFF) << 24) | ((b & 0xFF) << 16) | (lo0 & 0xFFFF);
    }
    static uint32_t W1(uint32_t hi1, uint32_t lo1) { return ((hi1 & 0xFFFF) << 16) | (lo1 & 0xFFFF); }

  private:
    std::vector<AudioListCmd> mCommands;
    std::vector<AudioHost> mHosts;
};

} // namespace KorvaneTest
