/*
 * Builds sound fonts byte by byte, loads them through the driver and checks the host records made
 * from them: instruments, drums, effects, sample headers, loops and codebooks. The tests fill data
 * before Start, because Start installs it, and then load a font by its index in data.fonts and
 * read the result through its SoundFontInfo. The first test covers the conversion itself; the
 * others press on the limits: records at the font's end, instrument and sample counts, a full
 * arena and the lifetime of a build.
 */
#include "SoundFixture.h"

#include "game/audio/SoundDriver.h"
#include "game/audio/SoundFont.h"
#include "game/audio/SoundLoad.h"

#include "support/SoundFontBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using SoundFontTest = SoundFixture;

constexpr std::uint32_t kSampleFlagsMediumMask = SAMPLE_FLAG_MEDIUM_MASK;

// Looks the entry up on each call, so after a rebuild a new call sees the new lists.
SoundFontInfo& Info(int font) {
    return *SoundLoad_GetFontInfo(font);
}

// Bank 0 is loaded with the font, bank 1 (policy 4) stays in the image.
void AddTwoBanks(SoundDataBuilder& data) {
    data.banks.assign(2, SoundEntry{});
    // Large enough for the sample placed in this bank, which ends at 0x40 + 0x120 = 0x160.
    data.banks[0].size = 0x400;
    data.banks[0].policy = SOUND_POLICY_PERSISTENT;
    data.banks[1].policy = SOUND_POLICY_EITHER_NOT_FOR_FONTS;
}

TEST_F(SoundFontTest, AFontBecomesHostRecordsRebasedOntoItsBanks) {
    SoundFontBuilder f(3);
    const std::uint32_t envelope = f.Envelope();
    const std::uint32_t loop = f.Loop(0x10, 0x80, 1, 0x90);
    const std::uint32_t book = f.Book(2, 2);
    const std::uint32_t inBank0 = f.Sample(
        {.leading = true, .codec = 3, .medium = 0, .size = 0x120, .data = 0x40, .loop = loop, .book = book});
    const std::uint32_t inBank1 =
        f.Sample({.codec = 1, .medium = 1, .size = 0x80, .data = 0x20, .loop = loop});
    const std::uint32_t settled =
        f.Sample({.medium = 2, .relocated = true, .size = 0x60, .data = 0x1234, .loop = loop});
    const std::uint32_t direct = f.Sample({.medium = 2, .size = 0x60, .data = 0x00ABCDE0, .loop = loop});
    // The range 0 to 127 leaves no notes for the low and high samples, so only the normal one is
    // used. The next instrument, with 40 and 80, uses all three.
    f.SetInstrument(0, f.Instrument(0, 127, 7, envelope, {inBank1, 0.5f}, {inBank0, 1.0f}, {inBank1, 2.0f}));
    f.SetInstrument(1, f.Instrument(40, 80, 9, envelope, {inBank1, 0.25f}, {inBank0, 1.5f}, {settled, 3.0f}));
    // An offset of 0 means no record, here for the second drum and below for the second effect's
    // sample.
    f.SetDrums({f.Drum(11, 64, {direct, 0.75f}, envelope), 0});
    f.SetEffects({{inBank1, 1.25f}, {0, 4.0f}});
    data.fonts = {SoundEntry::FontBytes(f.bytes, SOUND_POLICY_PERSISTENT, 3, 2, 2, 0, 1)};
    AddTwoBanks(data);
    Start();

    const auto* font = static_cast<const std::uint8_t*>(SoundLoad_SyncLoadFont(0));
    ASSERT_NE(font, nullptr);
    const SoundFontInfo& info = Info(0);
    ASSERT_NE(info.instruments, nullptr);
    const Instrument* plain = info.instruments[0];
    const Instrument* ranged = info.instruments[1];
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(ranged, nullptr);
    EXPECT_EQ(info.instruments[2], nullptr) << "offset 0";

    // Only the samples the ranges use are built; the others keep their tuning.
    EXPECT_EQ(plain->lowSample.sample, nullptr);
    EXPECT_EQ(plain->lowSample.tuning, 0.5f);
    EXPECT_EQ(plain->highSample.sample, nullptr);
    EXPECT_EQ(plain->highSample.tuning, 2.0f);
    EXPECT_EQ(plain->relocated, 1);
    EXPECT_EQ(plain->releaseRate, 7);
    EXPECT_EQ(plain->envelope, font + envelope);
    EXPECT_EQ(ranged->lowRangeTop, 40);
    EXPECT_EQ(ranged->highRangeBottom, 80);
    EXPECT_EQ(ranged->normalSample.tuning, 1.5f);
    EXPECT_EQ(ranged->normalSample.sample, plain->normalSample.sample) << "one header per ROM sample";
    EXPECT_EQ(ranged->lowSample.sample, info.soundEffects[0].sample);

    // Medium 0: the first bank's copy in memory.
    const SampleHeader* a = plain->normalSample.sample;
    const auto bank0 = reinterpret_cast<std::uintptr_t>(SoundLoad_FindLoaded(SOUND_TABLE_SAMPLE_BANKS, 0));
    // A sample's data offset counts from the start of its bank, so the address is where bank 0 was
    // loaded plus 0x40. For bank 1 below, the base is its place in the image.
    EXPECT_EQ(a->address, bank0 + 0x40);
    EXPECT_EQ(SampleHeader_Medium(a), 0u);
    EXPECT_EQ(SampleHeader_Codec(a), 3u);
    EXPECT_EQ(SampleHeader_Size(a), 0x120u);
    EXPECT_EQ(a->flags & (SAMPLE_FLAG_LEADING | SAMPLE_FLAG_RELOCATED),
              SAMPLE_FLAG_LEADING | SAMPLE_FLAG_RELOCATED);
    ASSERT_NE(a->loop, nullptr);
    EXPECT_EQ(a->loop->start, 0x10u);
    EXPECT_EQ(a->loop->end, 0x80u);
    EXPECT_EQ(a->loop->count, 1);
    EXPECT_EQ(a->loop->sampleEnd, 0x90u);
    EXPECT_EQ(a->loop->state[0], 0x40);
    EXPECT_EQ(a->loop->state[31], 0x5F) << "the decoder state stays big-endian";
    ASSERT_NE(a->book, nullptr);
    EXPECT_EQ(a->book->order, 2);
    EXPECT_EQ(a->book->predictorCount, 2);
    // The coefficients follow an 8-byte head: order 2 times 2 predictors times 8 values of 2 bytes
    // is 64 bytes. Comparing them with the font's own bytes shows that they are copied without a
    // byte swap.
    EXPECT_EQ(std::memcmp(a->book->book, font + book + 8, 64), 0);

    // Medium 1: the second bank, still in the image.
    const SampleHeader* b = ranged->lowSample.sample;
    EXPECT_EQ(b->address, data.RomAddressOf(SOUND_TABLE_SAMPLE_BANKS, 1) + 0x20);
    EXPECT_EQ(SampleHeader_Medium(b), std::uint32_t{SOUND_MEDIUM_CARTRIDGE});

    // Already relocated in the image: its data offset, nothing else.
    const SampleHeader* c = ranged->highSample.sample;
    EXPECT_EQ(c->address, 0x1234u);
    // The image did give this sample a loop, but a header already marked as relocated gets neither
    // loop nor codebook.
    EXPECT_EQ(c->loop, nullptr);
    EXPECT_EQ(c->book, nullptr);
    EXPECT_EQ(c->flags & SAMPLE_FLAG_RELOCATED, 0u);

    // Addressed directly: no rebase.
    ASSERT_NE(info.drums, nullptr);
    const Drum* drum = info.drums[0];
    ASSERT_NE(drum, nullptr);
    EXPECT_EQ(info.drums[1], nullptr);
    EXPECT_EQ(drum->releaseRate, 11);
    EXPECT_EQ(drum->pan, 64);
    EXPECT_EQ(drum->relocated, 1);
    EXPECT_EQ(drum->sound.tuning, 0.75f);
    EXPECT_EQ(drum->sound.sample->address, 0x00ABCDE0u);
    EXPECT_EQ(drum->sound.sample->flags & kSampleFlagsMediumMask, std::uint32_t{SOUND_MEDIUM_CARTRIDGE} << 4);
    EXPECT_EQ(info.soundEffects[1].sample, nullptr);
    EXPECT_EQ(info.soundEffects[1].tuning, 4.0f);

    SampleHeader* list[8];
    // Each header is listed once. The plain instrument adds a; the ranged one adds b and c, its
    // normal sample being a again. Effect 0 shares b, so it adds nothing, and the count stays at 4
    // with the drum's sample.
    EXPECT_EQ(SoundFont_CollectSamples(0, list, 8), 4) << "drum, then the instruments' distinct samples";
    EXPECT_EQ(list[0], drum->sound.sample);
    EXPECT_EQ(list[1], a);
    EXPECT_EQ(list[2], b);
    EXPECT_EQ(list[3], c);
    EXPECT_EQ(SoundFont_GetInstrument(0, 1), ranged);
    EXPECT_EQ(SoundFont_GetInstrument(0, 3), nullptr);
    EXPECT_EQ(SoundFont_GetSoundEffect(0, 1), nullptr) << "an effect without a sample";
}

// A sample whose loop count is 0 has no decoder state; a codebook with an order or predictor count
// above 16 is empty.
TEST_F(SoundFontTest, LoopStateAndCodebookLimits) {
    struct Case {
        const char* what;
        std::int32_t loopCount;
        std::uint32_t order;
        std::uint32_t predictors;
        bool state;
        // The expected order, where 0 stands for an empty codebook and so also expects a predictor
        // count of 0.
        std::int32_t bookOrder;
    };
    const Case cases[] = {
        {"looping", 2, 4, 2, true, 4},
        {"no loop state", 0, 16, 16, false, 16},
        {"order 17", 1, 17, 1, true, 0},
        {"17 predictors", 1, 1, 17, true, 0},
    };
    data.banks.assign(1, SoundEntry{});
    std::vector<SoundFontBuilder> fonts;
    for (const Case& c : cases) {
        SoundFontBuilder f(1);
        const std::uint32_t loop = f.Loop(0, 0x40, c.loopCount, 0x40);
        const std::uint32_t book = f.Book(c.order, c.predictors, c.order * c.predictors <= 256 ? ~0u : 0);
        const std::uint32_t sample =
            f.Sample({.medium = 2, .size = 0x40, .data = 0x100, .loop = loop, .book = book});
        f.SetInstrument(0, f.Instrument(0, 127, 0, f.Envelope(), {}, {sample, 1.0f}, {}));
        // Each case gets a font of its own, so the case's index is also the font id used after
        // Start.
        data.fonts.push_back(SoundEntry::FontBytes(f.bytes, SOUND_POLICY_PERSISTENT, 1, 0, 0));
    }
    Start();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        ASSERT_NE(SoundLoad_SyncLoadFont(static_cast<int>(i)), nullptr);
        const SampleHeader* s = SoundFont_GetInstrument(static_cast<int>(i), 0)->normalSample.sample;
        // The loop and codebook records exist in all four cases; what the limits change is their
        // content. A loop count of 0 leaves the state bytes 0, and 17 in either codebook field
        // clears both, while 16 by 16 is still accepted.
        ASSERT_NE(s->loop, nullptr);
        EXPECT_EQ(s->loop->state[0], c.state ? 0x40 : 0);
        ASSERT_NE(s->book, nullptr);
        EXPECT_EQ(s->book->order, c.bookOrder);
        EXPECT_EQ(s->book->predictorCount, c.bookOrder == 0 ? 0 : static_cast<std::int32_t>(c.predictors));
    }
}

// A font from another region's image may point anywhere: a record that does not lie inside the
// font's bytes is absent, and one that ends on its last byte is there.
TEST_F(SoundFontTest, RecordsReachingPastTheFontAreAbsent) {
    struct Case {
        const char* what;
        // Builds a font whose last record ends at its last byte.
        std::function<SoundEntry()> font;
        // Follows the path to the record under test. The records on the way must be there even in
        // the cut font, since they are dereferenced unchecked.
        std::function<bool(const SoundFontInfo&)> present;
    };
    auto instrumentWithSample = [](SoundFontBuilder& f, std::uint32_t sample) {
        // The envelope offset 8 lies well inside the font, so cutting the last byte does not touch
        // it.
        f.SetInstrument(0, f.Instrument(0, 127, 0, 8, {}, {sample, 1.0f}, {}));
    };
    const Case cases[] = {
        {"instrument",
         [] {
             SoundFontBuilder f(1);
             const std::uint32_t sample = f.Sample({.medium = 2});
             f.SetInstrument(0, f.Instrument(0, 127, 0, 0, {}, {sample, 1.0f}, {}));
             return SoundEntry::FontBytes(f.bytes, SOUND_POLICY_TEMPORARY, 1, 0, 0);
         },
         [](const SoundFontInfo& i) { return i.instruments[0] != nullptr; }},
        {"sample header",
         [&] {
             SoundFontBuilder f(1);
             // The header's offset is needed before the header is written: the instrument takes 32
             // bytes, so the sample lands at Here() + 32 and is the last record. The loop and
             // codebook cases add 16 more for a sample written first, hence 48.
             instrumentWithSample(f, f.Here() + 32);
             f.Sample({.medium = 2});
             return SoundEntry::FontBytes(f.bytes, SOUND_POLICY_TEMPORARY, 1, 0, 0);
         },
         [](const SoundFontInfo& i) { return i.instruments[0]->normalSample.sample != nullptr; }},
        {"loop",
         [&] {
             SoundFontBuilder f(1);
             // The sample, the instrument (32 bytes), then the loop.
             const std::uint32_t sample = f.Sample({.medium = 2, .loop = f.Here() + 48});
             instrumentWithSample(f, sample);
             f.Loop(0, 16, 0, 16, false);
             return SoundEntry::FontBytes(f.bytes, SOUND_POLICY_TEMPORARY, 1, 0, 0);
         },
         [](const SoundFontInfo& i) { return i.instruments[0]->normalSample.sample->loop != nullptr; }},
        {"codebook",
         [&] {
             SoundFontBuilder f(1);
             const std::uint32_t sample = f.Sample({.medium = 2, .book = f.Here() + 48});
             instrumentWithSample(f, sample);
             f.Book(1, 2);
             return SoundEntry::FontBytes(f.bytes, SOUND_POLICY_TEMPORARY, 1, 0, 0);
         },
         [](const SoundFontInfo& i) { return i.instruments[0]->normalSample.sample->book != nullptr; }},
        {"envelope",
         [] {
             SoundFontBuilder f(1);
             const std::uint32_t sample = f.Sample({.medium = 2});
             f.SetInstrument(0, f.Instrument(0, 127, 0, f.Here() + 32, {}, {sample, 1.0f}, {}));
             // These four bytes are the envelope, right behind the instrument. With one of them
             // cut, the check expects the whole instrument to be absent, not just its envelope.
             f.bytes.resize(f.bytes.size() + 4, 0);
             return SoundEntry::FontBytes(f.bytes, SOUND_POLICY_TEMPORARY, 1, 0, 0);
         },
         [](const SoundFontInfo& i) { return i.instruments[0] != nullptr; }},
        {"drum list",
         [] {
             SoundFontBuilder f(0);
             const std::uint32_t sample = f.Sample({.medium = 2});
             const std::uint32_t drum = f.Drum(0, 0, {sample, 1.0f}, 0);
             // Both entries name the same drum, so the list is the last thing in the font. Cutting
             // into its second entry makes the whole list absent, not one drum.
             f.SetDrums({drum, drum});
             return SoundEntry::FontBytes(f.bytes, SOUND_POLICY_TEMPORARY, 0, 2, 0);
         },
         [](const SoundFontInfo& i) { return i.drums != nullptr; }},
        {"effect list",
         [] {
             SoundFontBuilder f(0);
             const std::uint32_t sample = f.Sample({.medium = 2});
             f.SetEffects({{sample, 1.0f}, {sample, 2.0f}});
             return SoundEntry::FontBytes(f.bytes, SOUND_POLICY_TEMPORARY, 0, 0, 2);
         },
         [](const SoundFontInfo& i) { return i.soundEffects != nullptr; }},
    };
    data.banks.assign(1, SoundEntry{});
    for (const Case& c : cases) {
        SoundEntry whole = c.font();
        SoundEntry cut = whole;
        // The copy differs from the whole font by its last byte alone, and its declared counts
        // stay the same. Whole and cut are added in pairs: case 3 has ids 6 and 7.
        cut.bytes.pop_back();
        data.fonts.push_back(whole);
        data.fonts.push_back(cut);
    }
    Start();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        for (int cut = 0; cut < 2; ++cut) {
            const int id = static_cast<int>(2 * i) + cut;
            // A cut font still loads; only the record that reaches past its end is missing.
            ASSERT_NE(SoundLoad_SyncLoadFont(id), nullptr);
            EXPECT_EQ(cases[i].present(Info(id)), cut == 0) << (cut != 0 ? "one byte short" : "whole");
        }
    }
}

TEST_F(SoundFontTest, InstrumentCountsAreCutAndTracedWhenAsked) {
    SoundFontBuilder f(130);
    const std::uint32_t envelope = f.Envelope();
    for (int i = 0; i < 130; ++i) {
        // A different data offset for each sample keeps the headers distinct, which the sample
        // count in the trace relies on.
        const std::uint32_t sample = f.Sample({.medium = 2, .data = static_cast<std::uint32_t>(i)});
        f.SetInstrument(i, f.Instrument(0, 127, 0, envelope, {}, {sample, 1.0f}, {}));
    }
    data.fonts = {SoundEntry::FontBytes(f.bytes, SOUND_POLICY_PERSISTENT, 130, 0, 0)};
    data.banks.assign(1, SoundEntry{});
    Start();
    ::setenv("PORT_TRACE_FONTS", "1", 1);
    ::testing::internal::CaptureStderr();
    ASSERT_NE(SoundLoad_SyncLoadFont(0), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ::unsetenv("PORT_TRACE_FONTS");
    // Of the 130 instruments asked for, 126 are kept, numbers 0 to 125. The list has one more
    // entry, number 126, which is null and closes it.
    EXPECT_NE(SoundFont_GetInstrument(0, 125), nullptr);
    EXPECT_EQ(SoundFont_GetInstrument(0, 126), nullptr);
    EXPECT_EQ(Info(0).instruments[126], nullptr) << "the list's closing entry";
    char line[128];
    std::snprintf(line, sizeof line, "[audio] font 0: 0 drums 0 sfx 126 instruments, 126 samples, raw 0x%X\n",
                  static_cast<unsigned>(f.bytes.size()));
    // Compares the whole of stderr, so a second line or any other message during the load would
    // fail too.
    EXPECT_EQ(err, line);
}

TEST_F(SoundFontTest, AFontOfMoreThan2048SamplesLeavesTheRestWithout) {
    SoundFontBuilder f(0);
    std::vector<FontSampleRef> effects;
    for (int i = 0; i < 2050; ++i) {
        effects.push_back(
            {f.Sample({.medium = 2, .relocated = true, .data = static_cast<std::uint32_t>(i)}), 1.0f});
    }
    f.SetEffects(effects);
    data.fonts = {SoundEntry::FontBytes(f.bytes, SOUND_POLICY_TEMPORARY, 0, 0, 2050)};
    // The font needs more room than the other tests' fonts: 2050 sample headers of 16 bytes alone
    // take 32800 bytes, before the effect list.
    data.heapSize = 0x80000;
    data.profiles[0].caches[4] = 0x20000;
    Start();
    ::testing::internal::CaptureStderr();
    ASSERT_NE(SoundLoad_SyncLoadFont(0), nullptr);
    // Two samples are over the limit, 2048 and 2049, yet the message comes once. Index 2047 is the
    // 2048th sample and still gets its header.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[audio] font has more than 2048 samples\n")
        << "said once";
    const SoundFontSample* fx = Info(0).soundEffects;
    EXPECT_EQ(fx[2047].sample->address, 2047u);
    EXPECT_EQ(fx[2048].sample, nullptr);
    EXPECT_EQ(fx[2049].sample, nullptr);
    EXPECT_EQ(fx[2049].tuning, 1.0f);
}

// Host records are larger than the image's: samples that share one large codebook each get a copy
// of it, until the arena of four times the font plus 64 KiB is full. The effects come before the
// instruments, so the instrument list is one of the records that no longer fit.
TEST_F(SoundFontTest, AnArenaOverflowLeavesNullRecordsAndWritesNothingThroughThem) {
    SoundFontBuilder f(1);
    const std::uint32_t envelope = f.Envelope();
    // 16 * 16 * 8 values of 2 bytes make 4096 bytes of coefficients. The font stores them once,
    // but 24 samples with a copy each need 98304 bytes. The font is about 5 KB, so the arena has
    // roughly 20 KB + 64 KB and fills up before the last effect.
    const std::uint32_t book = f.Book(16, 16);
    std::vector<FontSampleRef> effects;
    for (int i = 0; i < 24; ++i) {
        effects.push_back(
            {f.Sample({.medium = 2, .data = static_cast<std::uint32_t>(i), .book = book}), 1.0f});
    }
    f.SetEffects(effects);
    f.SetInstrument(0, f.Instrument(0, 127, 0, envelope, {}, effects[0], {}));
    data.fonts = {SoundEntry::FontBytes(f.bytes, SOUND_POLICY_PERSISTENT, 1, 0, 24)};
    Start();
    ::testing::internal::CaptureStderr();
    ASSERT_NE(SoundLoad_SyncLoadFont(0), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[audio] font arena overflow\n") << "said once";
    const SoundFontInfo& info = Info(0);
    ASSERT_NE(info.soundEffects, nullptr);
    ASSERT_NE(info.soundEffects[0].sample, nullptr);
    EXPECT_EQ(info.soundEffects[0].sample->book->order, 16);
    EXPECT_EQ(info.soundEffects[23].sample, nullptr);
    EXPECT_EQ(info.soundEffects[23].tuning, 1.0f);
    // With no list at all, the lookup below must return null instead of reading through it.
    EXPECT_EQ(info.instruments, nullptr);
    EXPECT_EQ(SoundFont_GetInstrument(0, 0), nullptr);
}

TEST_F(SoundFontTest, ARebuildDropsOnlyTheBuildBeforeLast) {
    SoundFontBuilder f(1);
    const std::uint32_t sample = f.Sample({.medium = 2, .data = 0x100});
    f.SetInstrument(0, f.Instrument(0, 127, 5, f.Envelope(), {}, {sample, 1.0f}, {}));
    data.fonts = {SoundEntry::FontBytes(f.bytes, SOUND_POLICY_TEMPORARY, 1, 0, 0)};
    Start();
    void* font = SoundLoad_SyncLoadFont(0);
    ASSERT_NE(font, nullptr);
    // Neither bank is present, which is enough here: a sample of medium 2 carries its own address
    // and needs no bank to be rebased onto.
    const SampleBankLocation banks[2] = {{SOUND_NO_ID, 0, 0}, {SOUND_NO_ID, 0, 0}};
    const Instrument* first = Info(0).instruments[0];
    // Loading made the first build; this call makes a second from the same font bytes. Pointers
    // into the first must still be readable afterwards, since its memory is released only by the
    // build after this one.
    SoundFont_Build(0, font, banks);
    const Instrument* second = Info(0).instruments[0];
    EXPECT_NE(second, first);
    EXPECT_EQ(first->releaseRate, 5) << "the last build stays while the next is made";
    EXPECT_EQ(first->normalSample.sample->address, 0x100u);
    SoundFont_Build(0, font, banks);
    const Instrument* third = Info(0).instruments[0];
    // The third build drops the first and gets the same address, so `first` now points at the
    // third build's record, while `second` still holds its own. A pointer into a build is
    // therefore good through one further build and no longer.
    EXPECT_EQ(third, first) << "the build before last made room for it";
    EXPECT_EQ(second->releaseRate, 5);
    EXPECT_EQ(second->normalSample.sample->address, 0x100u);
}

} // namespace
} // namespace KorvaneTest
