// Audio command lists through the audio task interpreter. Commands that name host memory get a
// registered pointer to a buffer large enough for any count their fields can hold.
//
// Input: up to 128 commands of 8 bytes (w0, w1 big-endian); in w0's top byte, bit 7 leaves the
// command's memory unregistered and bit 6 marks it big-endian; the opcode is the low six bits. The
// host buffer starts zeroed; what follows the commands (after a zero count byte) fills it.
#include "FuzzSeeds.h"

#include "port/runtime/AudioAddressRegistry.h"
#include "port/runtime/AudioTask.h"
#include "port/runtime/AudioTaskInterpreter.h"
#include "support/AudioListBuilder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Enough for a voice's whole chain several times over; longer lists only repeat commands.
constexpr std::size_t kMaxCommands = 128;
// Any 16-bit byte count, from any 16-bit offset of the list's fields.
constexpr std::size_t kHostBytes = 0x10000 + 64;

bool NamesHostMemory(std::uint32_t op) {
    switch (op) {
    case ACMD_ADPCMDEC:
    case ACMD_POLYRESAMPLE:
    case ACMD_FIR8:
    case ACMD_LOADBOOK:
    case ACMD_LOOPSTATE:
    case ACMD_LOADBUFF:
    case ACMD_SAVEBUFF:
    case ACMD_PCM8DEC:
        return true;
    default:
        return false;
    }
}

void Put(std::string& bytes, std::uint32_t w0, std::uint32_t w1) {
    for (const std::uint32_t w : {w0, w1}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>(w >> shift);
        }
    }
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    using B = KorvaneTest::AudioListBuilder;
    std::string voice;
    Put(voice, B::W0(ACMD_LOADBOOK, 0, 32), 0);
    Put(voice, B::W0(ACMD_SETIO, 0, 0x100), B::W1(0x300, 0x80));
    Put(voice, B::W0(ACMD_ADPCMDEC, 1, 0) | 0x40000000u, 0);
    Put(voice, B::W0(ACMD_POLYRESAMPLE, 1, 0x8000), 0);
    Put(voice, B::W0(ACMD_GAINMIX, 4, 0x4000), B::W1(0x300, 0x500));
    Put(voice, B::W0(ACMD_RAMPVOL, 0, 0), B::W1(0x7FFF, 0x4000));
    Put(voice, B::W0(ACMD_RAMPSTEP, 2, 10), B::W1(20, 30));
    Put(voice, B::W0(ACMD_RAMPMIX, 0x30, 0x1F), 0x50607080u);
    Put(voice, B::W0(ACMD_STEREOPACK, 4, 0x800), B::W1(0x500, 0x600));
    Put(voice, B::W0(ACMD_SAVEBUFF, 8, 0x800), 0);
    seeds.Add("voice", voice);

    std::string buffers;
    Put(buffers, B::W0(ACMD_ZEROBUF, 0, 0), B::W1(0, 4096));
    Put(buffers, B::W0(ACMD_LOADBUFF, 255, 0xF00), 0);
    Put(buffers, B::W0(ACMD_COPYBUF, 0, 0x10), B::W1(0x800, 0x1000));
    Put(buffers, B::W0(ACMD_SATADD, 255, 0), B::W1(0xFF0, 0x800));
    Put(buffers, B::W0(ACMD_GAINSHIFT, 0xFF, 0xFFFF), B::W1(0x10, 0));
    Put(buffers, B::W0(ACMD_DOWNSAMPLE2, 0, 0xFFFF), B::W1(0x10, 0x20));
    Put(buffers, B::W0(ACMD_HOLDRESAMPLE, 0, 0xFFFF), B::W1(0, 0xFFFF));
    Put(buffers, B::W0(ACMD_FIR8, 2, 16), 0);
    Put(buffers, B::W0(ACMD_FIR8, 1, 0x7F0), 0);
    Put(buffers, B::W0(ACMD_PCM8DEC, 3, 0) | 0x80000000u, 0);
    Put(buffers, B::W0(ACMD_LOOPSTATE, 0, 0), 0);
    Put(buffers, 0x03000000u, 0);
    Put(buffers, 0x3F000000u, 0xFFFFFFFFu);
    seeds.Add("buffers-and-edges", buffers);

    std::string withData;
    Put(withData, B::W0(ACMD_SETIO, 0, 0), B::W1(0x200, 0x90));
    Put(withData, B::W0(ACMD_LOADBOOK, 0, 0xFFFF), 0);
    Put(withData, B::W0(ACMD_ADPCMDEC, 4, 0), 0);
    withData += std::string(8, '\0');
    for (int i = 0; i < 512; ++i) {
        withData += static_cast<char>(i * 37);
    }
    seeds.Add("adpcm-with-data", withData);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Fixed addresses: the registry keys its entries by the command's address and never forgets one.
    static AudioListCmd commands[kMaxCommands];
    static std::vector<std::uint8_t> host(kHostBytes);
    static const bool once = [] {
        Port_ResetAudioTaskInterpreterForTests();
        return true;
    }();
    (void)once;

    std::fill(host.begin(), host.end(), 0);
    std::size_t count = 0;
    std::size_t at = 0;
    for (; at + 8 <= size && count < kMaxCommands; at += 8) {
        std::uint32_t w0 = 0, w1 = 0;
        for (int i = 0; i < 4; ++i) {
            w0 = w0 << 8 | data[at + i];
            w1 = w1 << 8 | data[at + 4 + i];
        }
        if (w0 == 0 && w1 == 0) {
            at += 8;
            break;
        }
        const std::uint32_t top = w0 >> 24;
        const std::uint32_t op = top & 0x3F;
        w0 = (w0 & 0x00FFFFFFu) | op << 24;
        if (NamesHostMemory(op)) {
            const bool registered = (top & 0x80) == 0;
            w1 = Port_RegisterAudioAddress(&commands[count], registered ? host.data() : nullptr, (top & 0x40) ? 1 : 0);
        } else {
            Port_RegisterAudioAddress(&commands[count], nullptr, 1);
        }
        commands[count] = AudioListCmd{w0, w1};
        ++count;
    }
    if (at < size) {
        std::memcpy(host.data(), data + at, std::min(size - at, host.size()));
    }
    Port_RunAudioTask(commands, static_cast<std::uint32_t>(count * sizeof(AudioListCmd)));
    return 0;
}
