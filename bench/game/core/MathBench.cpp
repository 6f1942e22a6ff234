/*
 * Times matrix multiplication, conversion to fixed point, matrix building and a 5551 colour shift.
 * Each benchmark fills the global tables, then draws its inputs from a generator with a fixed seed
 * before the timed loop starts. The loop itself only calls the routine under test, passes the
 * result to DoNotOptimize and steps an index through the prepared inputs.
 */
#include "game/core/Color.h"
#include "game/core/GameMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kInputs = 100000;

// Tables as a cartridge would have them: the sine table and smooth lightness curves.
void FillTables() {
    // The divisor is a whole turn of 4096 steps, not the entry count: entry 1024 holds sin(pi / 2)
    // = 1, and entries past 4095 would repeat the start.
    for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
        gSineTable[i] = static_cast<float>(std::sin(2 * std::numbers::pi * i / 4096));
    }
    for (int row = 0; row < LIGHTNESS_CURVE_ROWS; ++row) {
        // Rows below 7.5 get an exponent under 1 and lighten, rows above it darken: row 7 gives
        // 2^-0.125, about 0.92, and row 8 about 1.09.
        const double gamma = std::pow(2.0, (row - 7.5) / 4.0);
        for (int c = 0; c < LIGHTNESS_CURVE_COLUMNS; ++c) {
            // Column 0 is 0 and column 255 is 65535 in each row, whatever the exponent; values
            // between are truncated.
            gLightnessCurveTable[row][c] = static_cast<std::uint16_t>(std::pow(c / 255.0, gamma) * 65535.0);
        }
    }
    gLightnessScale5551 = 65535.0f;
    gLightnessScale8888 = 65535.0f;
}

// The generator is taken by reference and keeps its state, so two calls in a row return different
// matrices.
std::vector<Mtxf> RandomMatrices(std::mt19937& random) {
    std::uniform_int_distribution<int> angle(-32768, 32767);
    std::uniform_real_distribution<float> offset(-1000.0f, 1000.0f);
    std::vector<Mtxf> matrices(kInputs);
    for (Mtxf& m : matrices) {
        // Braced initialisers are evaluated left to right, so the draws reach the components in a
        // fixed order.
        const Vec3f t{offset(random), offset(random), offset(random)};
        const Vec3s r{static_cast<std::int16_t>(angle(random)), static_cast<std::int16_t>(angle(random)),
                      static_cast<std::int16_t>(angle(random))};
        Mtxf_FromTranslationRotation(&m, &t, &r);
    }
    return matrices;
}

void BM_MtxfMultiply(benchmark::State& state) {
    FillTables();
    std::mt19937 random(1);
    const std::vector<Mtxf> a = RandomMatrices(random);
    const std::vector<Mtxf> b = RandomMatrices(random);
    Mtxf out;
    std::size_t i = 0;
    for (auto _ : state) {
        Mtxf_Multiply(&out, &a[i], &b[i]);
        benchmark::DoNotOptimize(out);
        // Wraps from 99999 to 0 with a compare, which keeps a division out of the timed loop.
        i = i + 1 == kInputs ? 0 : i + 1;
    }
}
BENCHMARK(BM_MtxfMultiply);

void BM_MtxfToFixedMatrix(benchmark::State& state) {
    FillTables();
    std::mt19937 random(2);
    const std::vector<Mtxf> matrices = RandomMatrices(random);
    FixedMatrix out;
    std::size_t i = 0;
    for (auto _ : state) {
        Mtxf_ToFixedMatrix(&out, &matrices[i]);
        benchmark::DoNotOptimize(out);
        i = i + 1 == kInputs ? 0 : i + 1;
    }
}
BENCHMARK(BM_MtxfToFixedMatrix);

// RandomMatrices makes this call during set-up; here the call itself is timed, so the arguments
// are stored instead of the matrices.
void BM_MtxfFromTranslationRotation(benchmark::State& state) {
    FillTables();
    std::mt19937 random(3);
    std::uniform_int_distribution<int> angle(-32768, 32767);
    std::uniform_real_distribution<float> offset(-1000.0f, 1000.0f);
    std::vector<Vec3f> translations(kInputs);
    std::vector<Vec3s> rotations(kInputs);
    for (std::size_t k = 0; k < kInputs; ++k) {
        translations[k] = {offset(random), offset(random), offset(random)};
        rotations[k] = {static_cast<std::int16_t>(angle(random)), static_cast<std::int16_t>(angle(random)),
                        static_cast<std::int16_t>(angle(random))};
    }
    Mtxf out;
    std::size_t i = 0;
    for (auto _ : state) {
        Mtxf_FromTranslationRotation(&out, &translations[i], &rotations[i]);
        benchmark::DoNotOptimize(out);
        i = i + 1 == kInputs ? 0 : i + 1;
    }
}
BENCHMARK(BM_MtxfFromTranslationRotation);

// Opaque colours and shift words with all three parts (hue, saturation, a curve of -8..8).
void BM_ColorShiftRgba5551(benchmark::State& state) {
    FillTables();
    std::mt19937 random(4);
    std::uniform_int_distribution<int> word(0, 0xFFFF);
    std::uniform_int_distribution<int> step(-8, 8);
    std::vector<std::uint16_t> colours(kInputs);
    std::vector<std::uint32_t> shifts(kInputs);
    for (std::size_t k = 0; k < kInputs; ++k) {
        // Bit 0 is the alpha bit of a 5551 colour: 0x1234 becomes 0x1235.
        colours[k] = static_cast<std::uint16_t>(word(random) | 1);
        // The casts to uint8_t stop a negative step from sign-extending over the higher bits. With
        // the word 0x1234 and steps -3 and 5 the result is 0x1234FD05.
        shifts[k] = static_cast<std::uint32_t>(word(random)) << 16 |
                    static_cast<std::uint32_t>(static_cast<std::uint8_t>(step(random))) << 8 |
                    static_cast<std::uint8_t>(step(random));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Color_ShiftRgba5551(colours[i], shifts[i]));
        i = i + 1 == kInputs ? 0 : i + 1;
    }
}
BENCHMARK(BM_ColorShiftRgba5551);

} // namespace
