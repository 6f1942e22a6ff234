// Sound effects and system sounds: the id decode over the bank sizes, the mask rotation by variant,
// the channel choice when channels are busy, the source slots' lifetime, the pitch limits and its
// random variation, the system sounds' channels, the effect sets and the control ids.

#include "FrontEndFixture.h"

#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace KorvaneTest {
namespace {

struct Effect {
    std::uint8_t code = 0;
    float pitch = 1.0f;
    std::uint8_t defaultPan = 64;
    std::uint16_t mask = 1;
    std::uint8_t priority = 0;
    std::uint8_t flags = 0;
};

class SoundEffectsTest : public FrontEndFixture {
  protected:
    // Writes one record in the table's big-endian layout. Byte 1 gets code + 1, so a start that
    // sent that byte instead of byte 0 would not match StartWords.
    static void SetEffect(int number, const Effect& e) {
        std::uint8_t* p = gSoundEffectTable + number * SOUND_EFFECT_RECORD_BYTES;
        p[0] = e.code;
        p[1] = static_cast<std::uint8_t>(e.code + 1);
        PutBeFloat(p + 4, e.pitch);
        p[8] = 9;
        p[9] = e.defaultPan;
        PutBe16(p + 10, e.mask);
        p[12] = e.priority;
        p[13] = e.flags;
    }
    // Player 2 enabled with 16 channels whose port 2 (busy) the test sets.
    void FakeEffectsPlayer() {
        SeqPlayer* p = SoundDriver_Player(2);
        p->flags |= SEQ_PLAYER_ENABLED;
        for (int c = 0; c < 16; ++c) {
            channels[c] = SeqChannel{};
            // The player now points into this fixture's own array, so SetBusy changes what the
            // driver sees. The pointers hold only while the test object lives.
            p->channels[c] = &channels[c];
        }
    }
    void SetBusy(int c, bool busy) { channels[c].ioPorts[2] = busy ? 1 : 0; }
    // The channel of the start among the words (port 0 := 1).
    static int StartedChannel(const std::vector<Q>& words) {
        for (const Q& w : words) {
            // The mask blanks the channel byte: 0x06020500 becomes 0x06020000 and yields channel
            // 5. Ports 1 and 3 differ in the low byte, and a stop has the value 0, so neither
            // passes for a start.
            if ((w.word & 0xFFFF00FFu) == 0x06020000u && w.value == 1) {
                return static_cast<int>(w.word >> 8 & 0xFF);
            }
        }
        return -1;
    }
    // The three words of a start in queue order: the code to port 1, a 1 to port 0, and code >> 7
    // to port 3, which is 1 for code 172 and 0 for code 40.
    static std::vector<Q> StartWords(int c, int code) {
        const auto cc = static_cast<std::uint32_t>(c) << 8;
        return {Q::S8(0x06020001u | cc, code), Q::S8(0x06020000u | cc, 1), Q::S8(0x06020003u | cc, code >> 7)};
    }
    SeqChannel channels[16];
};

TEST_F(SoundEffectsTest, AnIdsNumberIsItsIndexPlusTheSizesOfTheLowerBanks) {
    struct Case {
        int bank;
        int index;
        int number;
    };
    // Bank 0 holds 8 numbers and bank 1 holds 15, so bank 2 starts at 23. An index is not held
    // inside its bank: 1:20 gives 8 + 20 = 28. The end of the table does limit it: 12:255 would be
    // 403 and plays 172.
    const Case cases[] = {{0, 0, 0},   {0, 7, 7},     {1, 0, 8},      {1, 20, 28},
                          {2, 0, 23},  {12, 0, 148},  {12, 24, 172},  {12, 255, 172}};
    for (int n = 0; n < SOUND_EFFECT_COUNT; ++n) {
        SetEffect(n, {.code = static_cast<std::uint8_t>(n), .mask = 1});
    }
    for (const Case c : cases) {
        // Bank in bits 12 and up, index in the low byte: 1:20 becomes 0x1F14. With 0xF in bits 8
        // to 11 a repeated call starts the effect again, unlike the slot 2 ids further down.
        Sound_PlayEffect(c.bank << 12 | 0xF00 | c.index);
        EXPECT_EQ(Take(), StartWords(0, c.number)) << c.bank << ":" << c.index;
    }
    SetEffect(30, {.code = 200, .mask = 0});
    Sound_PlayEffect(1 << 12 | 0xF00 | 22);
    EXPECT_TRUE(Take().empty()) << "no channel in the mask: nothing plays";
}

TEST_F(SoundEffectsTest, AVariantRotatesTheChannelGroup) {
    // The mask has two channels, so each variant shifts it two places: variant 1 gives 0x000C,
    // first channel 2, and variant 3 gives 0x00C0, first channel 6. The reset in the loop has to
    // leave this record in place.
    SetEffect(0, {.code = 5, .mask = 0x0003, .flags = 2});
    struct Case {
        int variant;
        int channel;
    };
    for (const Case c : {Case{0, 0}, Case{1, 2}, Case{3, 6}}) {
        Game::Sound::ResetFrontEndForTests();
        Sound_PlayEffectAt(0x0F00, c.variant, nullptr);
        EXPECT_EQ(StartedChannel(Take()), c.channel) << c.variant;
    }
    // 13 channels: variant 3 rotates 39 places, variant 4 would be 52 (more than 48).
    SetEffect(0, {.code = 5, .mask = 0x1FFF, .flags = 2});
    SoundEffectRequest request{};
    Sound_PlayEffectEx(0x0F00, 4, &request);
    EXPECT_TRUE(Take().empty());
    Sound_PlayEffectEx(0x0F00, 3, &request);
    EXPECT_EQ(Take().size(), 3u);
    // Bank 6 is never rotated.
    SetEffect(8 + 15 + 18 + 12 + 8 + 11, {.code = 6, .mask = 0x0003, .flags = 2});
    Game::Sound::ResetFrontEndForTests();
    // The record set above is number 72, the sum of the six lower bank sizes and so index 0 of
    // bank 6. A rotation by variant 1 would have started channel 2.
    Sound_PlayEffectAt(0x6F00, 1, nullptr);
    EXPECT_EQ(StartedChannel(Take()), 0);
}

TEST_F(SoundEffectsTest, AFullyBusyGroupGivesWayAtItsLowestPriority) {
    FakeEffectsPlayer();
    const std::uint8_t priorities[4] = {5, 2, 7, 2};
    // Mask 0x00F0 is channels 4 to 7. None is busy yet, but each start still moves one channel on,
    // which leaves priorities 5, 2, 7 and 2 recorded on them in that order for the steps below.
    for (int i = 0; i < 4; ++i) {
        SetEffect(i, {.code = static_cast<std::uint8_t>(10 + i), .mask = 0x00F0, .priority = priorities[i]});
        Sound_PlayEffect(0x0F00 | i);
        EXPECT_EQ(StartedChannel(Take()), 4 + i) << "round-robin over free channels";
    }
    SetEffect(4, {.code = 20, .mask = 0x00F0, .priority = 9});
    for (int c = 4; c < 8; ++c) {
        SetBusy(c, true);
    }
    // With all four channels busy, the lowest recorded priority gives way. The newcomer's 9 then
    // replaces the 2 recorded on channel 5.
    Sound_PlayEffect(0x0F04);
    EXPECT_EQ(StartedChannel(Take()), 5) << "priority 2 on channel 5 wins over the later 2 on 7";
    EXPECT_EQ(Sound_GetEffectChannel(5)->priority, 9);

    SetBusy(7, false);
    Sound_PlayEffect(0x0F04);
    EXPECT_EQ(StartedChannel(Take()), 7) << "a free masked channel comes first";

    SetEffect(5, {.code = 21, .mask = 0x0100});
    SetBusy(8, true);
    Sound_PlayEffect(0x0F05);
    EXPECT_EQ(StartedChannel(Take()), 8) << "a single channel plays even when busy";
}

// The first request starts a slot effect and later ones only refresh it. Sound_AgeEffects runs
// once a frame and, when the requests have run out, sends the stop: a 0 to port 0 of the effect's
// channel.
TEST_F(SoundEffectsTest, ASlotEffectLivesWhileRequestedEveryFrame) {
    Sound_EnableEffects();
    SetEffect(3, {.code = 40, .mask = 0x0004});
    Take();
    const int id = 0x0203;
    for (int frame = 0; frame < 4; ++frame) {
        Sound_PlayEffect(id);
        Sound_AgeEffects();
        const auto words = Take();
        if (frame == 0) {
            EXPECT_EQ(words, StartWords(2, 40)) << "started once";
        } else {
            EXPECT_TRUE(words.empty()) << "frame " << frame << ": kept alive";
        }
    }
    Sound_AgeEffects();
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06020200u, 0)})) << "stopped on the first frame without a request";

    // An argument of 2 carries the effect over two agings with no request in between, and the
    // third sends the stop. A plain request carries it over one, as the loop above showed.
    Sound_PlayEffectWithArg(id, 2);
    Take();
    for (int frame = 0; frame < 2; ++frame) {
        Sound_AgeEffects();
        EXPECT_TRUE(Take().empty()) << "held, frame " << frame;
    }
    Sound_AgeEffects();
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06020200u, 0)}));

    // Another effect in the same slot takes it over.
    SetEffect(4, {.code = 41, .mask = 0x0008});
    Sound_PlayEffect(id);
    Sound_AgeEffects();
    Take();
    Sound_PlayEffect(0x0204);
    // The old effect's stop on channel 2 comes before the new start on channel 3, and at once,
    // without waiting for an aging.
    auto expected = std::vector<Q>{Q::S8(0x06020200u, 0)};
    for (const Q& w : StartWords(3, 41)) {
        expected.push_back(w);
    }
    EXPECT_EQ(Take(), expected);
}

TEST_F(SoundEffectsTest, PitchIsLimitedAndPanComesFromTheSource) {
    SetEffect(0, {.code = 1, .pitch = 3.0f, .mask = 1});
    // The record's pitch times the call's factor is held between 0.01 and 4: 3 * 2 = 6 becomes 4,
    // and 3 * 0.001 = 0.003 becomes 0.01.
    Sound_PlayEffectPitched(0x0F00, 0, nullptr, 2.0f);
    EXPECT_FLOAT_EQ(Sound_GetEffectChannel(0)->pitch, 4.0f);
    Sound_PlayEffectPitched(0x0F00, 0, nullptr, 0.001f);
    EXPECT_FLOAT_EQ(Sound_GetEffectChannel(0)->pitch, 0.01f);
    SetEffect(0, {.code = 1, .pitch = 1.5f, .mask = 1, .flags = 0x30});
    Sound_PlayEffect(0x0F00);
    EXPECT_FLOAT_EQ(Sound_GetEffectChannel(0)->pitch, 1.5f) << "kind 3 varies nothing";

    SetEffect(0, {.code = 1, .defaultPan = 30, .mask = 1, .flags = 1});
    // With flag bit 0 the pan is 64 plus the source's offset, held to 0..127: 64 + 10 = 74, 64 +
    // 70 = 134 becomes 127, and 64 - 100 = -36 becomes 0.
    for (const auto [offset, pan] : {std::pair{10, 74}, std::pair{70, 127}, std::pair{-100, 0}}) {
        const auto source = static_cast<std::int8_t>(offset);
        Sound_PlayEffectFrom(0x0F00, &source);
        EXPECT_EQ(Sound_GetEffectChannel(0)->pan, pan) << offset;
    }
    SetEffect(0, {.code = 1, .defaultPan = 30, .mask = 1});
    const std::int8_t source = 10;
    Sound_PlayEffectFrom(0x0F00, &source);
    EXPECT_EQ(Sound_GetEffectChannel(0)->pan, 30) << "without flag bit 0 the default pan";
    Take();
}

TEST_F(SoundEffectsTest, RandomPitchTakesTheStepsBetweenTheExtremes) {
    // Kind 12: the plain-range record (index 2) with 4 steps, column 0 between 0.5 and 2.
    gSoundPitchVariations[8] = 4;
    PutBeFloat(gSoundPitchFactors + 0, 0.5f);
    PutBeFloat(gSoundPitchFactors + 4, 2.0f);
    SetEffect(0, {.code = 1, .mask = 1, .flags = 0xC0});
    // Four steps on each side of 1: down to 0.5 by 0.5 / 4 = 0.125, and up to 2 by 1 / 4 = 0.25.
    // These values are exact in binary, so finding a float in the set by equality works.
    const std::set<float> allowed = {0.5f, 0.625f, 0.75f, 0.875f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
        Sound_PlayEffect(0x0F00);
        const float pitch = Sound_GetEffectChannel(0)->pitch;
        EXPECT_TRUE(allowed.count(pitch) == 1) << pitch;
        seen.insert(pitch);
        Take();
    }
    EXPECT_GT(seen.size(), 3u);
}

TEST_F(SoundEffectsTest, TheChannelHookTakesTheRecordsPitch) {
    SetEffect(0, {.code = 1, .pitch = 0.75f, .mask = 0x0010});
    Sound_PlayEffect(0x0F00);
    SeqChannel channel{};
    // The hook gets the channel number, 4 from mask 0x0010, and returns it. The local channel
    // starts zeroed, so the scale and the change bit must come from the hook.
    EXPECT_EQ(Sound_EffectPitchHook(4, &channel), 4);
    EXPECT_FLOAT_EQ(channel.freqScale, 0.75f);
    EXPECT_NE(channel.changes & SEQ_CHANGE_FREQUENCY, 0);
    Take();
}

TEST_F(SoundEffectsTest, EnablingHandsTheChannelsTheirRecordsAndTheControlsEmptyThem) {
    Sound_EnableEffects();
    const auto words = Take();
    ASSERT_EQ(words.size(), 2u + 16u + 1u);
    EXPECT_EQ(words[0], Q::S32(0x82020900u, 0));
    EXPECT_EQ(words[1], Q::F32(0x41020000u, 0.648f));
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(words[2 + c], Q::Ptr(0x10020000u | static_cast<std::uint32_t>(c) << 8, Sound_GetEffectChannel(c)));
    }
    EXPECT_EQ(words.back(), Q::Ptr(0xE4000000u, reinterpret_cast<const void*>(&Sound_EffectPitchHook)));

    SetEffect(0, {.code = 1, .mask = 1});
    Sound_PlayEffect(0x0100);
    Take();
    Sound_PlayEffect(SOUND_EFFECT_RESET);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S32(0x83020000u, 20)}));
    Sound_AgeEffects();
    EXPECT_TRUE(Take().empty()) << "the slot was emptied: nothing to stop";
    EXPECT_EQ(Sound_EffectsEnabled(), 1);

    Sound_DisableEffects();
    Sound_StopEffect(SOUND_EFFECT_RESET_ENABLE);
    const auto again = Take();
    // Disabling sends one word; the reset-and-enable id then sends the reset word and the whole
    // enabling sequence of 19.
    ASSERT_EQ(again.size(), 1u + 1u + 19u);
    EXPECT_EQ(again[1], Q::S32(0x83020000u, 20));
    EXPECT_EQ(again[2], Q::S32(0x82020900u, 0));
    Sound_StopEffect(1);
    EXPECT_TRUE(Take().empty());
}

struct SystemCase {
    int code;
    int side;
    int argument;
    std::vector<Q> words;
};

TEST_F(SoundEffectsTest, SystemSoundsGoToTheirChannels) {
    const auto ch = [](std::uint32_t c, int code) { return Q::S8(0x06020000u | c << 8, code); };
    const auto freq = [](std::uint32_t c, float f) { return Q::F32(0x04020000u | c << 8, f); };
    // Codes above 65536 go to channel 6 with 65536 taken off: 65557 sends 21, while 65558 sends
    // nothing, like 0 and 128. For code 102 the last value falls with the argument: 80 / 127 for 1
    // and 0 for 7.
    const SystemCase cases[] = {
        {1, 0, 0, {ch(1, 1), freq(1, 1.0f)}},
        {18, 0, 0, {ch(2, 18)}},
        {42, 0, 0, {ch(0, 42)}},
        {43, 0, 0, {ch(1, 43)}},
        {10, 0, 0, {ch(4, 10)}},
        {45, 0, 0, {ch(4, 45)}},
        {101, 1, 0, {ch(4, 101), Q::S8(0x03020400u, 117), Q::F32(0x02020400u, 1.0f)}},
        {102, 0, 1, {ch(4, 102), Q::S8(0x03020400u, 10), Q::F32(0x02020400u, 80.0f / 127.0f)}},
        {102, 0, 7, {ch(4, 102), Q::S8(0x03020400u, 10), Q::F32(0x02020400u, 0.0f)}},
        {61, 0, 0, {Q::S8(0x06020305u, 1), ch(2, 61), freq(2, 1.0f)}},
        {62, 0, 0, {ch(3, 62)}},
        {64, 0, 0, {ch(4, 64)}},
        {79, 0, 0, {Q::S8(0x06020505u, 1), ch(5, 79)}},
        {86, 0, 0, {ch(5, 86)}},
        {65537, 0, 0, {ch(6, 1)}},
        {65557, 0, 0, {ch(6, 21)}},
        {0, 0, 0, {}},
        {128, 0, 0, {}},
        {65558, 0, 0, {}},
    };
    for (const SystemCase& c : cases) {
        // The channel chosen can depend on the sounds played before, as the next test shows, so
        // each case needs a fresh state.
        Game::Sound::ResetFrontEndForTests();
        Sound_PlaySystemSound(c.code, c.side, c.argument);
        EXPECT_EQ(Take(), c.words) << c.code << "/" << c.argument;
    }
}

TEST_F(SoundEffectsTest, SystemSoundsRememberTheirChannelState) {
    Sound_PlaySystemSound(20, 0, 0);
    Sound_PlaySystemSound(21, 0, 0);
    auto words = Take();
    EXPECT_EQ(words[0].word, 0x06020100u);
    EXPECT_EQ(words[2].word, 0x06020000u) << "the default alternates between channels 1 and 0";

    // The two sounds above used channels 1 and 0, so the turn is back at 1. The first 40 sends two
    // words there; the repeat sends the stop and two more.
    Sound_PlaySystemSound(40, 0, 0);
    Sound_PlaySystemSound(40, 0, 0);
    words = Take();
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[2], Q::S8(0x06020105u, 1)) << "a repeated 40 first stops the current channel";

    Sound_PlaySystemSound(62, 0, 0);
    Sound_PlaySystemSound(62, 0, 0);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06020300u, 62), Q::F32(0x04020200u, 1.2f)}));

    Sound_PlaySystemSound(50, 0, 0);
    Sound_PlaySystemSound(51, 0, 0);
    Sound_PlaySystemSound(52, 0, 0);
    words = Take();
    EXPECT_EQ(words[0].word, 0x06020400u);
    EXPECT_EQ(words[1].word, 0x06020500u);
    EXPECT_EQ(words[2].word, 0x06020300u) << "the three-way group turns over channels 4, 5, 3";

    Sound_PlaySystemSound(107, 0, 0);
    Take();
    Sound_PlayMusic(1);
    words = Take();
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0], Q::S8(0x06020600u, 20)) << "107 leaves system sound 0x10014 for the next song";
}

TEST_F(SoundEffectsTest, EffectSetsWriteFourCodes) {
    struct Case {
        int set;
        std::vector<int> codes;
    };
    const Case cases[] = {{1, {21, 1, 4, 0, 3}}, {2, {1, 6, 7, 5}},  {6, {1, 0, 0, 15}},
                          {10, {22, 0, 0, 0}},   {9, {}},            {11, {}},          {0, {}}};
    for (const Case& c : cases) {
        Sound_PlayEffectSet(c.set);
        std::vector<Q> expected;
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            // Set 1 has five codes: the first, 21, goes to channel 4 and the others to channels 0
            // to 3. The other sets count up from channel 0.
            const std::uint32_t channel = c.set == 1 ? (i == 0 ? 4 : static_cast<std::uint32_t>(i - 1))
                                                     : static_cast<std::uint32_t>(i);
            expected.push_back(Q::S8(0x06020000u | channel << 8, c.codes[i]));
        }
        EXPECT_EQ(Take(), expected) << c.set;
    }
    Sound_StopEffectSet(7);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06020405u, 1), Q::S8(0x06020000u, 2), Q::S8(0x06020105u, 1),
                                      Q::S8(0x06020205u, 1), Q::S8(0x06020305u, 1)}));
}

TEST_F(SoundEffectsTest, EffectKindsPlayTheirSystemSounds) {
    gSoundEffectKindSounds[3] = 4;
    gSoundEffectKindSounds[4] = 0x80;
    // The kind's table value is added to 65549: 65549 + 4 = 65553, sent as 17 on channel 6. The
    // entry 0x80 and kind 62 send nothing.
    Sound_PlayEffectByKind(340, 3, 0);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06020600u, 65549 + 4 - 65536)}));
    Sound_PlayEffectByKind(340, 4, 0);
    Sound_PlayEffectByKind(340, 62, 0);
    EXPECT_TRUE(Take().empty());
    Sound_PlayEffectByKind(1, 1, 0);
    EXPECT_EQ(Take()[1], Q::S8(0x03020400u, 117));
}

// Scene effects 1..12 play the data's effect ids; other numbers and ids left 0 play nothing.
TEST_F(SoundEffectsTest, SceneEffectsPlayTheDatasEffects) {
    // The listener is a lambda without captures, so its record has to be static, and it is cleared
    // because it outlives one run of the test.
    static std::vector<std::int32_t> played;
    played.clear();
    Sound_SetEffectListenerForTests([](std::int32_t id, std::int32_t) { played.push_back(id); });
    gSoundSceneEffects[0] = 0x1F03;
    gSoundSceneEffects[11] = 0x2F07;
    // Number n reads entry n - 1: 1 and 12 reach the two filled entries, 2 finds a 0, and 0, 13
    // and -1 are out of range.
    for (const std::int32_t n : {0, 1, 2, 12, 13, -1}) {
        Sound_PlaySceneEffect(n);
    }
    Sound_SetEffectListenerForTests(nullptr);
    std::memset(gSoundSceneEffects, 0, sizeof gSoundSceneEffects);
    EXPECT_EQ(played, (std::vector<std::int32_t>{0x1F03, 0x2F07}));
}

TEST_F(SoundEffectsTest, JinglesAlternateBetweenTwoChannels) {
    Sound_PlayJingle(3);
    Sound_PlayJingle(18);
    Sound_PlayJingle(19);
    // Jingles go to player 4, on channel 1 and then 0. Number 19 sends nothing.
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06040100u, 3), Q::S8(0x06040000u, 18)}));
}

} // namespace
} // namespace KorvaneTest
