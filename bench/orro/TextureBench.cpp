/*
 * Measures the texture side of the interpreter: pixel converters, finding a texture again by its
 * content, a frame's worth of texture changes, and the hash on its own. A Harness supplies an
 * interpreter, and its Load method goes through the image, tile and load calls so that tile 0 is
 * ready to convert or import. The converter runs call one import method directly, while the cache
 * runs go through ImportTexture after an untimed first pass has filled the cache.
 */
#include "AllocationCounter.h"

#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/TextureMemory.h"

#include "support/NullRenderingAPI.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct Harness {
    Harness() {
        interpreter = std::make_shared<Orro::Interpreter>();
        Orro::SetCurrentInterpreter(interpreter);
        // Set before the API is handed over and the pixel buffer is allocated, so both steps see
        // this limit.
        api.MaxTextureSize = 1024;
        interpreter->SetRenderingApi(&api);
        interpreter->AllocatePixelBuffer();
    }
    Orro::Interpreter& in() { return *interpreter; }

    // A texture of side x rows texels loaded as one block at TMEM 0 and read through tile 0.
    void Load(std::uint8_t format, std::uint8_t size, std::uint32_t side, std::uint32_t rows = 0) {
        // Zero rows means a square texture.
        rows = rows != 0 ? rows : side;
        // Bits per texel by size code: 0 is 4, 1 is 8, 2 is 16 and anything else 32. A 16-bit row
        // of 64 texels thus takes 128 bytes.
        const std::uint32_t bits = size == 0 ? 4 : size == 1 ? 8 : size == 2 ? 16 : 32;
        const std::uint32_t lineBytes = side * bits / 8;
        bytes.resize(static_cast<std::size_t>(lineBytes) * rows);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The product alone repeats every 256 bytes; adding i >> 8 makes the blocks differ, so
            // byte 0 is 0 and byte 256 is 1.
            bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 8));
        }
        // 512 bytes are 256 two-byte entries, matching the last index 255 given to LoadTlut.
        palette.assign(512, 0x5A);
        Orro::Interpreter& i = in();
        i.SetTextureImage(0, 2, 1, 0, {}, palette.data());
        i.SetTile(2, 2, 0, 256, 7, 0, 0, 0, 0, 0, 0, 0);
        i.LoadTlut(7, 255);
        i.SetTextureImage(format, size, side, 0, {}, bytes.data());
        i.SetTile(format, size, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0);
        // The block's end is its last texel, not a count: 4,096 bytes at 16 bits give 2,047.
        i.LoadBlock(7, 0, 0, static_cast<std::uint32_t>(bytes.size() * 8 / bits) - 1, 0x100);
        // The line length is in units of eight bytes, so 128 bytes become 16.
        i.SetTile(format, size, static_cast<std::uint16_t>(lineBytes / 8), 0, 0, 0, 2, 0, 0, 2, 0, 0);
        // Tile corners are in quarter texels: a side of 64 gives 63 x 4 = 252.
        i.SetTileSize(0, 0, 0, static_cast<std::uint16_t>((side - 1) * 4),
                      static_cast<std::uint16_t>((rows - 1) * 4));
        i.mDisplay->otherModeH = 0x8000; // a palette mode, point sampling
        // Converter calls the import methods directly, so the tile has to be resolved and the slot
        // chosen here, after the loads and tile settings above.
        i.ResolveTileFromTmem(0);
        i.mImportSlot = 0;
    }

    KorvaneTest::NullRenderingAPI api;
    std::shared_ptr<Orro::Interpreter> interpreter;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> palette;
};

// The method is a template argument, so it is fixed at compile time. The format and size passed in
// must be the ones that method expects.
template <void (Orro::Interpreter::*Convert)(std::uint8_t, bool)>
void Converter(benchmark::State& state, std::uint8_t format, std::uint8_t size) {
    Harness h;
    h.Load(format, size, static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        (h.in().*Convert)(0, false);
        // Makes the compiler treat the converted pixels as read, so the writes are kept.
        benchmark::ClobberMemory();
    }
    // Throughput in source bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(h.bytes.size()));
}

void BM_ConvertRgba16(benchmark::State& state) {
    Converter<&Orro::Interpreter::ImportTextureRgba16>(state, 0, 2);
}
// One byte per texel against two for RGBA16: a side of 64 is 4,096 source bytes here and 8,192
// there, so equal byte rates are not equal texel rates.
void BM_ConvertCi8(benchmark::State& state) {
    Converter<&Orro::Interpreter::ImportTextureCi8>(state, 2, 1);
}
void BM_ConvertIA8(benchmark::State& state) {
    Converter<&Orro::Interpreter::ImportTextureIA8>(state, 3, 1);
}
BENCHMARK(BM_ConvertRgba16)->Arg(64)->Arg(256);
BENCHMARK(BM_ConvertCi8)->Arg(64)->Arg(256);
BENCHMARK(BM_ConvertIA8)->Arg(64)->Arg(256);

// A 4 KiB texture already in the cache, found again by its content.
void BM_ContentKeyedHit4KiB(benchmark::State& state) {
    Harness h;
    h.Load(0, 2, 64, 32);
    Orro::Interpreter& i = h.in();
    // Replaces the palette mode left by Load before the first import, so the untimed import and
    // the timed ones run under the same mode.
    i.mDisplay->otherModeH = 0;
    i.ImportTexture(0, 0, false);
    const std::int64_t before = AllocationCount();
    for (auto _ : state) {
        i.ImportTexture(0, 0, false);
    }
    state.counters["allocations_per_hit"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ContentKeyedHit4KiB);

// The texture work of a frame of 4,096 triangles that changes texture every 64: 64 image, load,
// tile and import sequences over 64 textures of 32 x 32 texels, all in the cache after the first
// frame. The triangles themselves are not drawn here.
void BM_FrameTextureChangesEvery64Triangles(benchmark::State& state) {
    Harness h;
    std::vector<std::vector<std::uint8_t>> textures(64, std::vector<std::uint8_t>(2048));
    for (std::size_t t = 0; t < textures.size(); ++t) {
        for (std::size_t i = 0; i < 2048; ++i) {
            // The t * 13 term gives every texture its own content: the first bytes are 0, 13, 26
            // and so on, with no repeat among 64. Equal contents could share one entry in a cache
            // keyed by content.
            textures[t][i] = static_cast<std::uint8_t>(i * 7 + t * 13);
        }
    }
    Orro::Interpreter& in = h.in();
    auto frame = [&] {
        for (const auto& texture : textures) {
            in.SetTextureImage(0, 2, 32, 0, {}, texture.data());
            in.SetTile(0, 2, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0);
            // 32 x 32 texels end at index 1,023, and a row of 64 bytes is the 8 in the next call.
            in.LoadBlock(7, 0, 0, 1023, 0x100);
            in.SetTile(0, 2, 8, 0, 0, 0, 2, 0, 0, 2, 0, 0);
            in.SetTileSize(0, 0, 0, 31 * 4, 31 * 4);
            in.ImportTexture(0, 0, false);
        }
    };
    frame();
    for (auto _ : state) {
        frame();
    }
    // This is the number of entries in the cache after the loop: 64 if each texture has one.
    state.counters["uploads"] = static_cast<double>(in.mTextureCache.map.size());
}
BENCHMARK(BM_FrameTextureChangesEvery64Triangles)->Unit(benchmark::kMicrosecond);

void BM_Xxh64OneMiB(benchmark::State& state) {
    std::vector<std::uint8_t> bytes(1u << 20, 0xA5);
    std::uint64_t hash = 0;
    for (auto _ : state) {
        // Each result is fed into the next call, so no pass can be skipped or merged with another.
        hash = Orro::HashTextureBytes(hash, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(hash);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Xxh64OneMiB);

} // namespace
