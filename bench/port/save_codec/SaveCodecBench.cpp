// Name fields and a 140-byte picture-entry structure, decoded and encoded again as a document round
// trip does it, in ns per field.
#include "CodecRoundTrip.h"
#include "port/save_codec/Codec.h"
#include "port/save_codec/LumoText.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;

using SaveCodecBench::RoundTrip;

// An 11-byte name that reads as a string: seven letters, the terminator, zeros.
void BM_TextCodecName(benchmark::State& state) {
    const velodra_save::TextCodec codec(11, true);
    const Bytes name = {0x8A, 0x8E, 0x91, 0x95, 0x80, 0x8D, 0x84, 0x50, 0x00, 0x00, 0x00};
    RoundTrip(state, codec, name);
}
BENCHMARK(BM_TextCodecName);

// The same name padded with terminators, which keeps its bytes in "raw".
void BM_TextCodecNameKeptRaw(benchmark::State& state) {
    const velodra_save::TextCodec codec(11, true);
    const Bytes name = {0x8A, 0x8E, 0x91, 0x95, 0x80, 0x8D, 0x84, 0x50, 0x50, 0x50, 0x50};
    RoundTrip(state, codec, name);
}
BENCHMARK(BM_TextCodecNameKeptRaw);

// The picture entry's shape: floats, small integers, a 70-byte opaque block, two float triples,
// two 8-bit-text names and two gaps, filled with made-up values.
std::shared_ptr<const velodra_save::StructCodec> PictureEntry() {
    const auto f32 = std::make_shared<velodra_save::F32Codec>();
    const auto name = std::make_shared<velodra_save::TextCodec>(11, false);
    const auto triple = velodra_save::MakeArray(f32, 3);
    return velodra_save::MakeStruct(140,
                                    {
                                        {0, "y_position", f32},
                                        {4, "subject", velodra_save::U8Ptr()},
                                        {5, "animation", velodra_save::U8Ptr()},
                                        {6, "anim_frame", velodra_save::I16Ptr()},
                                        {8, "event_track", velodra_save::U8Ptr()},
                                        {9, "event_frame", velodra_save::U8Ptr()},
                                        {10, "slot_data", std::make_shared<velodra_save::RawCodec>(70)},
                                        {80, "camera_a", triple},
                                        {92, "camera_b", triple},
                                        {104, "word_68", velodra_save::U32Ptr()},
                                        {108, "flags", velodra_save::U8Ptr()},
                                        {112, "ot_id", velodra_save::U16Ptr()},
                                        {114, "species", velodra_save::U8Ptr()},
                                        {115, "nickname", name},
                                        {126, "ot_name", name},
                                    },
                                    true);
}

void BM_PictureEntry(benchmark::State& state) {
    const auto codec = PictureEntry();
    Bytes entry(140);
    for (std::size_t i = 0; i < 115; ++i) {
        entry[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    // Finite floats where the floats are, names that read as strings.
    for (const std::size_t at : {0, 80, 84, 88, 92, 96, 100}) {
        entry[at] = 0x3F;
    }
    const char nickname[] = "Alvora";
    const char trainer[] = "Kestrel";
    std::copy(nickname, nickname + 6, entry.begin() + 115);
    std::copy(trainer, trainer + 7, entry.begin() + 126);
    entry[110] = 0x01; // a gap that is not zero
    RoundTrip(state, *codec, entry);
}
BENCHMARK(BM_PictureEntry);

} // namespace
