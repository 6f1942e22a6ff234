// The JPEG macroblock task: fuzzed coefficients and quantisation tables, in either mode.
//
// Input: the mode byte, three 64-entry tables (big-endian 16-bit), then the coefficients.
#include "FuzzSeeds.h"

#include "port/runtime/JpegTask.h"

#include <cstring>
#include <vector>

namespace {

// Gives all three tables the same value in every entry, high byte first: 384 bytes, so the
// coefficients start at offset 385 of a seed, after the mode byte.
std::string Tables(std::uint16_t value) {
    std::string bytes;
    for (int i = 0; i < 3 * 64; ++i) {
        bytes += static_cast<char>(value >> 8);
        bytes += static_cast<char>(value & 0xFF);
    }
    return bytes;
}

// Each block has dc at index 0, ac at indices 1 to 3 and zeros in the other 60.
std::string Coefficients(int blocks, std::int16_t dc, std::int16_t ac) {
    std::string bytes;
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < 64; ++i) {
            const std::int16_t v = i == 0 ? dc : i < 4 ? ac : 0;
            // Bytes are taken from the two's complement form: -100 is 0xFF9C and goes out as FF,
            // 9C.
            bytes += static_cast<char>(static_cast<std::uint16_t>(v) >> 8);
            bytes += static_cast<char>(v & 0xFF);
        }
    }
    return bytes;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    seeds.Add("mode0-flat", std::string(1, '\0') + Tables(1) + Coefficients(4, 64, 0));
    seeds.Add("mode1-ac", std::string(1, '\1') + Tables(2) + Coefficients(6, -100, 30));
    seeds.Add("mode1-extremes", std::string(1, '\1') + Tables(0xFFFF) + Coefficients(6, 32767, -32768));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    const std::uint8_t mode = input.Byte();
    std::uint16_t tables[3][64];
    for (auto& table : tables) {
        for (std::uint16_t& entry : table) {
            entry = static_cast<std::uint16_t>(input.Byte() << 8 | input.Byte());
        }
    }
    // Six blocks of 64 coefficients: the most a 4:2:0 macroblock holds.
    std::vector<std::int16_t> macroblock(6 * 64);
    // Byte() gives 0 past the end, so short input still fills the buffer: the four-block seed
    // leaves the last two blocks zero.
    for (std::int16_t& c : macroblock) {
        c = static_cast<std::int16_t>(input.Byte() << 8 | input.Byte());
    }
    // The mode is passed unreduced, so values beyond the seeds' 0 and 1 reach the task too.
    JpegTaskParams params{macroblock.data(), 1, mode, tables[0], tables[1], tables[2]};
    Port_RunJpegTask(&params);
    float out[64];
    // Decodes the first block alone, from the buffer as the task left it; the result is not
    // checked.
    Port_JpegDecodeBlock(macroblock.data(), tables[0], out);
    return 0;
}
