// Decoding and encoding again gives back every byte, through the JSON text a document is kept in.
#include "port/save_codec/Codec.h"
#include "port/save_codec/ItemNames.h"
#include "port/save_codec/LumoText.h"

#include "support/SaveTextFields.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <latch>
#include <random>
#include <thread>
#include <vector>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using velodra_save::CodecPtr;

// Pairs a codec with the name printed when a round fails. The codec's own Size decides how many
// random bytes it is given.
struct Subject {
    const char* name;
    CodecPtr codec;
};

// Every leaf codec, text fields of both sets, and a nullable structure with gaps at odd places that
// holds one of each, also inside an array.
std::vector<Subject> Subjects() {
    // The second argument picks the character set, true for lumo and false for Latin-1. Both
    // codecs are tested alone and again as fields of the structure below.
    const auto lumo = std::make_shared<velodra_save::TextCodec>(11, true);
    const auto latin1 = std::make_shared<velodra_save::TextCodec>(11, false);
    // No field covers bytes 5, 8, 11, 34 and 46..47, so a round trip succeeds only if the
    // structure carries those bytes as gaps.
    const auto mixed =
        velodra_save::MakeStruct(48,
                                 {
                                     {0, "float", std::make_shared<velodra_save::F32Codec>()},
                                     {4, "u8", velodra_save::U8Ptr()},
                                     {6, "i16", velodra_save::I16Ptr()},
                                     {9, "u16", velodra_save::U16Ptr()},
                                     {12, "u32", velodra_save::U32Ptr()},
                                     {16, "raw", std::make_shared<velodra_save::RawCodec>(3)},
                                     {19, "bytes", std::make_shared<velodra_save::BytesCodec>(2)},
                                     {21, "item", std::make_shared<velodra_save::ItemCodec>()},
                                     {23, "nickname", lumo},
                                     {35, "ot_name", latin1},
                                 },
                                 true);
    return {
        {"u8", velodra_save::U8Ptr()},
        {"u16", velodra_save::U16Ptr()},
        {"i16", velodra_save::I16Ptr()},
        {"u32", velodra_save::U32Ptr()},
        {"f32", std::make_shared<velodra_save::F32Codec>()},
        {"raw", std::make_shared<velodra_save::RawCodec>(5)},
        {"bytes", std::make_shared<velodra_save::BytesCodec>(3)},
        {"item", std::make_shared<velodra_save::ItemCodec>()},
        {"lumo", lumo},
        {"lumo16", std::make_shared<velodra_save::TextCodec>(16, true)},
        {"latin1", latin1},
        {"struct", mixed},
        {"array", velodra_save::MakeArray(mixed, 3)},
    };
}

// Random bytes, often drawn from the values text and structures treat apart, and now and then all
// zero, so that every decoding road is taken.
Bytes RandomBytes(std::mt19937_64& random, std::size_t size) {
    static constexpr std::uint8_t kTelling[] = {0x00, 0x50, 0x5D, 0x80, 0x8B, 0xA0, 0xE1, 0xEF,
                                                0x7F, 0x3C, 0xA9, 0xBC, 0xFF, 0x7F, 0xC0, 0x01};
    Bytes bytes(size);
    // One style holds for the whole buffer: one time in eight all zero, three in eight drawn from
    // the table, four in eight any byte. Independent random bytes would practically never make 48
    // zeros in a row.
    const unsigned style = random() % 8;
    for (auto& byte : bytes) {
        if (style == 0) {
            byte = 0;
        } else if (style < 4) {
            byte = kTelling[random() % std::size(kTelling)];
        } else {
            byte = static_cast<std::uint8_t>(random());
        }
    }
    return bytes;
}

TEST(RoundTrip, RandomBytesComeBackThroughJsonText) {
    // A fixed seed makes a failure repeat. The subjects draw from one generator in turn, so
    // adding, removing or moving one changes the bytes that the later ones get.
    constexpr std::uint64_t kSeed = 0x5A7E'C0DE;
    std::mt19937_64 random(kSeed);
    for (const Subject& subject : Subjects()) {
        for (int round = 0; round < 400; ++round) {
            const Bytes bytes = RandomBytes(random, subject.codec->Size());
            // Going through text matters: whatever a number or string loses in printing is gone
            // before Encode sees it, which comparing documents in memory would not show.
            const std::string text = subject.codec->Decode(bytes.data()).dump();
            const Bytes again = subject.codec->Encode(json::parse(text));
            ASSERT_EQ(again, bytes) << subject.name << " round " << round << " of seed " << kSeed << ": "
                                    << text;
        }
    }
}

TEST(RoundTrip, BuiltTextFieldsComeBack) {
    for (const auto& field : KorvaneTest::SaveTextFieldCases()) {
        // The codec is made to the size and character set of each case, so the cases choose the
        // field lengths.
        const velodra_save::TextCodec codec(field.bytes.size(), field.lumoCharset);
        const json value = json::parse(codec.Decode(field.bytes.data()).dump());
        EXPECT_EQ(codec.Encode(value), field.bytes) << field.name << ": " << value.dump();
    }
}

TEST(SharedCodecs, ServeManyThreadsFromTheirFirstUse) {
    constexpr int kThreads = 8;
    // "ABC", the end mark 0x50 and zeros up to 11 bytes. Encode must reproduce the padding too,
    // since the whole field is compared.
    const Bytes name = {0x80, 0x81, 0x82, 0x50, 0, 0, 0, 0, 0, 0, 0};
    const std::string itemName(velodra_save::ItemNames[1]);
    // The latch holds each thread until all eight have arrived, so that their first calls into the
    // codecs fall close together.
    std::latch start(kThreads);
    // The threads only count mismatches, each comparison adding 0 or 1. The counter is atomic
    // because they add to it at the same time, and it is judged once, after they have ended.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The lambda refers to the locals above, so those must outlive the threads; the join loop
        // sees to that.
        threads.emplace_back([&] {
            start.arrive_and_wait();
            const velodra_save::TextCodec text(11, true);
            const velodra_save::ItemCodec item;
            for (int i = 0; i < 50; ++i) {
                wrong += text.Decode(name.data()) != "ABC";
                wrong += text.Encode("ABC") != name;
                wrong += item.Encode(json{{"item", itemName}, {"quantity", 1}}) != Bytes{1, 1};
                wrong += velodra_save::U16Ptr()->Encode("0x102") != Bytes{1, 2};
            }
        });
    }
    // Joining is also needed before the vector goes away, because destroying a joinable
    // std::thread ends the program.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
