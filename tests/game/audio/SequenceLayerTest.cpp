/*
 * Tests how a sequence layer gets from script bytes to a sounding note: it is taken from a shared
 * pool, decodes a note command, picks a sound and frequency, and gives its note up at the end.
 * Some tests let a channel script start the layer and then run updates. Others take a layer by
 * hand, set its fields and call SeqLayer_DecodeNote or SeqLayer_SetupNote directly, so that one
 * step is seen alone. Both work on the global driver state, so fonts are added before the script
 * is played, and a test that plays twice resets the driver and the data in between.
 */
#include "SequenceFixture.h"

#include "game/audio/Notes.h"
#include "game/audio/SoundFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Dividing by 32 is exact in a float, so expected frequencies can be written as plain products and
// ratios of keys: key 60 gives 61 / 32 = 1.90625.
float Key(int k) {
    return static_cast<float>(k + 1) / 32.0f; // the builder's note frequencies
}

// Velocity counts by its square relative to 127, whose square is 16129: 127 gives 1 and 100 gives
// 10000 / 16129, about 0.62.
float Square(int v) {
    return static_cast<float>(v * v) / 16129.0f;
}

// Adds one font whose entries cover the hits and misses of a sound lookup, and the smallest script
// that leaves channel 0 running with that font's instrument 0. The order is AddTestFont, Play, at
// least one update so that the channel script has run, and only then HandLayer.
class SequenceLayerTest : public SequenceFixture {
  protected:
    // Font 0: instrument 0 with a low sound below 40 (tuning 0.5) and a high one above 80
    // (tuning 2); drum 0 (pan 30, release 11, tuning 0.75) and an empty drum 1; 132 effects of which
    // only 131 has a sample (tuning 1.25). Every sample loops up to 1000.
    void AddTestFont() {
        // Room for two instruments, of which only 0 is filled in below; the empty slot 1 serves
        // the failed lookups.
        SoundFontBuilder f(2);
        // An offset from the start of the font, kept so that a test can compare it with the
        // pointer the loaded font holds.
        envelope = f.Envelope();
        const std::uint32_t loop = f.Loop(0, 1000, -1, 1000, false);
        const std::uint32_t sample = f.Sample({.size = 0x400, .loop = loop});
        // Its data starts at 0x400, right behind the first sample's 0x400 bytes, so the two
        // samples are distinct.
        const std::uint32_t other = f.Sample({.size = 0x200, .data = 0x400, .loop = loop});
        f.SetInstrument(0, f.Instrument(40, 80, 9, envelope, {other, 0.5f}, {sample, 1.0f}, {other, 2.0f}));
        // Offset 0 makes drum 1 an entry that is in range but empty, which is a different error
        // from an index past the end.
        f.SetDrums({f.Drum(11, 30, {sample, 0.75f}, envelope), 0});
        // 132 entries put the last valid index at 131 = 2 x 64 + 3, beyond what a 6-bit note key
        // reaches without a transposition.
        std::vector<FontSampleRef> effects(132);
        effects[131] = {sample, 1.25f};
        f.SetEffects(effects);
        // These counts bound the lookups: instruments 0 to 1, drums 0 to 1, effects 0 to 131.
        AddFont(f, 2, 2, 132);
    }
    // Player 0 plays the script with font 0; channel 0 (instrument 0, font 0) runs the channel
    // script at "ch".
    void PlayWithFont(const SeqAssembler& a) {
        AddTestFont();
        Play(a, {0});
    }
    // With no layer script the channel starts no layer of its own, so the pool stays full for the
    // test. A given name must be defined as a label by the caller, after this returns.
    static SeqAssembler Channel0(const std::string& layerScript = "") {
        SeqAssembler a;
        a.Op({0xD7}).U16(0xFFFF).Op({0x90}).At("ch").Op({0xFD}).Var(0x7FFF);
        a.Label("ch").Op({0xC1, 0});
        if (!layerScript.empty()) {
            a.Op({0x88}).At(layerScript);
        }
        // The longest wait a script can write, 32767 ticks, keeps the channel enabled for the
        // whole test.
        a.Op({0xFD}).Var(0x7FFF);
        return a;
    }
    // A layer of channel 0 set up by hand (its script at a rest).
    SeqLayer& HandLayer() {
        SeqChannel& c = Channel(0);
        // Slot 5 is clear of slot 0, which scripts here use. An EXPECT is needed because ASSERT
        // works only in functions that return nothing.
        EXPECT_EQ(SeqChannel_AllocLayer(&c, 5), 0);
        return *c.layers[5];
    }
    static const SoundFontInfo& Font0() { return *SoundLoad_GetFontInfo(0); }

    std::uint32_t envelope = 0;
};

TEST_F(SequenceLayerTest, SixtyFourLayersAreFreedAndTakenLastInFirstOut) {
    Play(Channel0());
    std::vector<SeqLayer*> taken;
    for (int i = 0; i < SEQ_LAYER_COUNT; ++i) {
        // Six slots are filled in each channel, so layer 63 lands in channel 10, slot 3, and
        // channels 11 and up stay empty for the checks below.
        SeqChannel& c = Channel(i / 6);
        ASSERT_EQ(SeqChannel_AllocLayer(&c, i % 6), 0) << i;
        taken.push_back(c.layers[i % 6]);
    }
    std::sort(taken.begin(), taken.end());
    // After sorting, equal pointers would be neighbours, so this shows that no layer was handed
    // out twice.
    EXPECT_EQ(std::unique(taken.begin(), taken.end()), taken.end());
    // With the pool empty the call fails and leaves the slot null, so callers must check before
    // using the layer.
    EXPECT_EQ(SeqChannel_AllocLayer(&Channel(11), 0), -1);
    EXPECT_EQ(Channel(11).layers[0], nullptr);

    SeqLayer* a = Channel(2).layers[3];
    SeqLayer* b = Channel(4).layers[1];
    // a is freed before b, so the next two allocations must give b and then a.
    SeqChannel_FreeLayer(&Channel(2), 3);
    SeqChannel_FreeLayer(&Channel(4), 1);
    EXPECT_EQ(Channel(2).layers[3], nullptr);
    EXPECT_EQ(a->flags & (SEQ_LAYER_ENABLED | SEQ_LAYER_FINISHED), SEQ_LAYER_FINISHED);
    ASSERT_EQ(SeqChannel_AllocLayer(&Channel(11), 0), 0);
    ASSERT_EQ(SeqChannel_AllocLayer(&Channel(11), 1), 0);
    EXPECT_EQ(Channel(11).layers[0], b);
    EXPECT_EQ(Channel(11).layers[1], a);
    EXPECT_EQ(a->channel, &Channel(11));
    EXPECT_EQ(a->flags, SEQ_LAYER_ENABLED);
    // Freeing a layer twice lists it once.
    SeqChannel_FreeLayer(&Channel(11), 1);
    SeqChannel_FreeLayer(&Channel(11), 1);
    EXPECT_EQ(SeqChannel_AllocLayer(&Channel(12), 0), 0);
    // Had the second free listed the layer again, this allocation would have succeeded and two
    // slots would share one layer.
    EXPECT_EQ(SeqChannel_AllocLayer(&Channel(12), 1), -1);
}

// The low six bits of a note command are the key and the top two choose which arguments follow:
// 0x50 and 0x10 both mean key 16. The channel's flag selects the format. Large notes carry their
// own velocity, small ones leave the layer's velocity and gate alone.
TEST_F(SequenceLayerTest, NotesDecodeInBothFormats) {
    SeqAssembler a = Channel0();
    const struct {
        const char* name;
        bool large;
        std::uint8_t cmd;
        std::vector<int> args;
        int key;
        int delay;
        int gate;
        int gateDelay;
        float velocity;
        int lastDelay;
    } cases[] = {
        {"large 0x00", true, 0x10, {0x81, 0x00, 100, 0x40}, 16, 256, 0x40, 64, Square(100), 256},
        {"large 0x40: no gate", true, 0x50, {0x05, 200}, 16, 5, 0, 0, 1.0f, 5},
        {"large 0x80: the last delay", true, 0x83, {0x7F, 0x80}, 3, 256, 0x80, 128, 1.0f, 256},
        {"small 0x00", false, 0x05, {0x18}, 5, 24, 0x40, 6, 0.25f, 24},
        {"small 0x40: the default delay", false, 0x45, {}, 5, 24, 0x40, 6, 0.25f, 7},
        {"small 0x80: the last delay", false, 0x85, {}, 5, 7, 0x40, 1, 0.25f, 7},
        {"rest", false, 0xC0, {0x10}, -1, 16, 0x40, 0, 0.25f, 7},
    };
    // Only the arguments are assembled, because SeqLayer_DecodeNote is given the command byte
    // separately and reads on from the script position.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        a.Label("case" + std::to_string(i));
        for (int b : cases[i].args) {
            a.Op({b});
        }
    }
    PlayWithFont(a);
    Updates(1);
    SeqLayer& layer = HandLayer();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SeqChannel& channel = Channel(0);
        channel.flags = static_cast<std::uint8_t>(c.large ? channel.flags | SEQ_CHANNEL_LARGE_NOTES
                                                          : channel.flags & ~SEQ_CHANNEL_LARGE_NOTES);
        layer.scriptState.pc = Player().seqData + a.Offset("case" + std::to_string(i));
        // The last delay (256 or 7) differs from the default delay of 24, so the result tells
        // which one a command without a delay used. Only a delay written in a note replaces the
        // last delay; the default and a rest leave it at 7.
        layer.lastDelay = c.large ? 256 : 7;
        layer.shortNoteDefaultDelay = 24;
        layer.gate = 0x40;
        layer.velocitySquare = 0.25f;
        layer.gateDelay = 0;
        // Cleared so that the flag checked below can only come from this decode.
        layer.flags &= static_cast<std::uint8_t>(~SEQ_LAYER_NO_NOTE);
        EXPECT_EQ(SeqLayer_DecodeNote(&layer, c.cmd), c.key) << c.name;
        EXPECT_EQ(layer.delay, c.delay) << c.name;
        EXPECT_EQ(layer.gate, c.gate) << c.name;
        EXPECT_EQ(layer.gateDelay, c.gateDelay) << c.name;
        EXPECT_FLOAT_EQ(layer.velocitySquare, c.velocity) << c.name;
        EXPECT_EQ(layer.lastDelay, c.lastDelay) << c.name;
        EXPECT_EQ((layer.flags & SEQ_LAYER_NO_NOTE) != 0, c.key == -1) << c.name;
        // The position must move by exactly the argument bytes, or the next command would be read
        // from the middle of this one.
        EXPECT_EQ(layer.scriptState.pc, Player().seqData + a.Offset("case" + std::to_string(i)) + c.args.size())
            << c.name;
    }
}

// The variances are used as moduli of the seed and the remainder is a percentage. Bit 15 of the
// seed gives the sign for the velocity and bit 14 the sign for the gate.
TEST_F(SequenceLayerTest, VelocityAndGateSpreadFromTheRandomSeed) {
    SeqAssembler a = Channel0();
    a.Label("note").Op({100});
    PlayWithFont(a);
    Updates(1);
    SeqLayer& layer = HandLayer();
    const struct {
        std::uint32_t seed;
        std::uint8_t gate;
        float velocity;
        float spread;
        int gateDelay;
    } cases[] = {
        // 0xC00A: mod 10 is 2 and bit 15 lowers the velocity by 2 %; mod 20 is 2 and bit 14 shortens.
        {0xC00A, 0x80, 0.5f, 0.49f, 49},
        // 7: 7 % louder, 7 % longer.
        {7, 0x80, 0.5f, 0.535f, 53},
        // 19: at most full velocity, at most the whole note.
        {19, 0xFF, 1.0f, 1.0f, 100},
    };
    Channel(0).velocityRandomVariance = 10;
    Channel(0).gateTimeRandomVariance = 20;
    for (const auto& c : cases) {
        // Set before each decode, as both spreads depend on nothing else that varies at random.
        gSoundDriver.randomSeed = c.seed;
        layer.scriptState.pc = Player().seqData + a.Offset("note");
        layer.gate = c.gate;
        layer.velocitySquare = c.velocity;
        EXPECT_EQ(SeqLayer_DecodeNote(&layer, 0x01), 1);
        // The spread velocity goes to a field of its own, so the layer's velocitySquare remains
        // the base for later notes and the spread does not build up.
        EXPECT_FLOAT_EQ(layer.velocitySquare2, c.spread) << c.seed;
        EXPECT_EQ(layer.gateDelay, c.gateDelay) << c.seed;
    }
}

TEST_F(SequenceLayerTest, NotesAreSkippedWhileMutedOrSkippingTicks) {
    SeqAssembler a = Channel0();
    a.Label("note").Op({10});
    PlayWithFont(a);
    Updates(1);
    SeqLayer& layer = HandLayer();
    const struct {
        bool muted;
        std::uint8_t behavior;
        std::int32_t skip;
        int key;
    } cases[] = {{true, 0x40, 0, -1}, {true, 0x10, 0, -1}, {true, 0x20, 0, 1}, {false, 0x50, 0, 1}, {false, 0, 3, -1}};
    for (const auto& c : cases) {
        Player().flags = static_cast<std::uint8_t>(c.muted ? Player().flags | SEQ_PLAYER_MUTED
                                                           : Player().flags & ~SEQ_PLAYER_MUTED);
        Player().skipTicks = c.skip;
        Channel(0).muteBehavior = c.behavior;
        layer.scriptState.pc = Player().seqData + a.Offset("note");
        EXPECT_EQ(SeqLayer_DecodeNote(&layer, 0x01), c.key) << c.muted << " " << int{c.behavior} << " " << c.skip;
        // The flag is not cleared between the cases, so the third case, which follows two silent
        // ones, also shows that decoding a playable note takes it away.
        EXPECT_EQ((layer.flags & SEQ_LAYER_NO_NOTE) != 0, c.key == -1);
    }
    Player().skipTicks = 0;
}

// instOrWave selects the source: 255 the channel's instrument, 0 the drums, 1 the effects, 150 a
// wave, 193 a reverb's ring. For an instrument the result is 0 when the layer's sound changes and
// 1 when it stays; the drum, effect and wave cases give 1 even from a null sound, and -1 means
// nothing plays.
TEST_F(SequenceLayerTest, EachKindOfSoundIsChosenWithItsKeyAndFrequency) {
    PlayWithFont(Channel0());
    Updates(1);
    SeqLayer& layer = HandLayer();
    SeqChannel& channel = Channel(0);
    const SoundFontInfo& font = Font0();
    Instrument* inst = font.instruments[0];
    ASSERT_NE(inst, nullptr);
    Drum* drum = font.drums[0];
    ASSERT_NE(drum, nullptr);
    const std::uint8_t* fontBytes = static_cast<std::uint8_t*>(SoundLoad_FindLoaded(SOUND_TABLE_FONTS, 0));

    struct Case {
        const char* name;
        std::function<void()> setUp;
        int k;
        int result;
        int key;
        const SoundFontSample* sound;
        float frequency;
        std::uint32_t error;
        // The sound of the case before stays the layer's.
        bool keepSound = false;
    };
    // Returns a set-up step that also clears the transpositions and follows everything, so nothing
    // carries over from the case before. Cases that need more call it first and then change single
    // fields.
    const auto kind = [&](std::uint8_t instOrWave, std::uint8_t transposition = 0) {
        return [&layer, &channel, instOrWave, transposition] {
            layer.instOrWave = instOrWave;
            layer.transposition = transposition;
            channel.transposition = 0;
            Player().transposition = 0;
            layer.followFlags = 0xFFFF;
        };
    };
    const Case cases[] = {
        {"instrument, low range", kind(255), 30, 0, 30, &inst->lowSample, Key(30) * 0.5f, 0},
        {"the same sound again", kind(255), 31, 1, 31, &inst->lowSample, Key(31) * 0.5f, 0, true},
        {"instrument, normal range", kind(255), 60, 0, 60, &inst->normalSample, Key(60), 0},
        {"the player's transposition into the high range",
         [&] {
             kind(255)();
             // 60 + 30 = 90 lies above the normal range, which ends at 80, so the range is chosen
             // after transposing.
             Player().transposition = 30;
         },
         60, 0, 90, &inst->highSample, Key(90) * 2.0f, 0},
        {"a layer transposition past 127 lowers the key", kind(255, 0xF6), 20, 0, 10, &inst->lowSample,
         Key(10) * 0.5f, 0},
        {"the channel's transposition when followed",
         [&] {
             kind(255)();
             channel.transposition = 5;
         },
         50, 0, 55, &inst->normalSample, Key(55), 0},
        {"not followed",
         [&] {
             kind(255)();
             channel.transposition = 5;
             // Bit 0x0800 is the one that makes the layer follow the channel's transposition;
             // without it the 5 is left out and key 50 stays.
             layer.followFlags = 0xF7FF;
         },
         50, 1, 50, &inst->normalSample, Key(50), 0, true},
        {"a key of 128 or more", kind(255, 100), 40, -1, 140, nullptr, 0.0f, 0},
        {"drum 0", kind(0), 0, 1, 0, &drum->sound, 0.75f, 0},
        {"an empty drum", kind(0), 1, -1, 1, nullptr, 0.0f, 0x05000001},
        {"a drum out of range", kind(0, 3), 0, -1, 3, nullptr, 0.0f, 0x04000003},
        {"effect transposition x 64 + key", kind(1, 2), 3, 1, 3, &font.soundEffects[131], 1.25f, 0},
        {"an effect out of range", kind(1, 2), 4, -1, 4, nullptr, 0.0f, 0x04000084},
        {"a wave", kind(150), 12, 1, 12, nullptr, Key(12), 0},
        {"a wave from 192: the reverb's ring", kind(193), 12, 1, 12, &gSoundDriver.reverbs[1].sound, Key(12), 0},
    };
    for (const Case& c : cases) {
        c.setUp();
        gSoundDriver.errorCode = 0;
        layer.flags &= static_cast<std::uint8_t>(~SEQ_LAYER_NO_NOTE);
        layer.delay = 10;
        if (!c.keepSound) {
            // A null sound makes an instrument note count as changed. Cases with keepSound rely on
            // the order of the table instead, so moving them changes their result.
            layer.sound = nullptr;
        }
        EXPECT_EQ(SeqLayer_SetupNote(&layer, c.k), c.result) << c.name;
        EXPECT_EQ(layer.key, c.key & 255) << c.name;
        EXPECT_EQ(gSoundDriver.errorCode, c.error) << c.name;
        EXPECT_EQ((layer.flags & SEQ_LAYER_NO_NOTE) != 0, c.result == -1) << c.name;
        if (c.result != -1) {
            EXPECT_EQ(layer.sound, c.sound) << c.name;
            EXPECT_FLOAT_EQ(layer.freqScale, c.frequency) << c.name;
            EXPECT_EQ(layer.noteDuration, 10) << c.name;
            EXPECT_EQ(channel.lastKey, c.key) << c.name;
        }
    }
    // The drum's envelope, release and pan, unless its pan is ignored.
    kind(0)();
    layer.pan = 64;
    SeqLayer_SetupNote(&layer, 0);
    // The font stores an offset; after loading, the drum holds a pointer, which must be that
    // offset from the start of the loaded font.
    EXPECT_EQ(layer.adsr.envelope, fontBytes + envelope);
    EXPECT_EQ(layer.adsr.releaseRate, 11);
    EXPECT_EQ(layer.pan, 30);
    layer.pan = 64;
    layer.flags |= SEQ_LAYER_IGNORE_DRUM_PAN;
    SeqLayer_SetupNote(&layer, 0);
    EXPECT_EQ(layer.pan, 64);
    // A missing effect lasts one tick longer than its delay.
    kind(1, 2)();
    layer.delay = 10;
    SeqLayer_SetupNote(&layer, 4);
    EXPECT_EQ(layer.noteDuration, 11);
    // A muted channel plays no instrument note but records the key.
    kind(255)();
    channel.flags |= SEQ_CHANNEL_MUTED;
    channel.lastKey = 0;
    EXPECT_EQ(SeqLayer_SetupNote(&layer, 33), -1);
    EXPECT_EQ(channel.lastKey, 33);
}

// freqScale is the frequency at one end of the slide and freqScale x (1 + extent) the one at the
// other. From 72 to 60 the extent is 61 / 73 - 1, about -0.16. The low bits of the mode choose the
// ends, and bit 0x80 makes the time relative to the note's delay.
TEST_F(SequenceLayerTest, PortamentoSlidesBetweenKeysAtItsSpeed) {
    PlayWithFont(Channel0());
    Updates(1);
    SeqLayer& layer = HandLayer();
    const SoundDriverState& s = gSoundDriver;
    ASSERT_EQ(s.updatesPerTask, 1);
    // A slow tempo: without the clamp a slide over 30000 ticks x 255 would have no speed.
    Player().tempo = 1000;
    // In relative mode the speed is this divided by delay x time, so the time counts in 256ths of
    // the delay: 10000 ticks and time 3 divide it by 30000.
    const std::int64_t perTick = ((std::int64_t{1000} << 15) / s.tempoConversion) << 8;
    ASSERT_LT(perTick / (30000 * 255), 1);
    // Modes 1 and 3 start at the target key, mode 2 at the played key. Mode 5 also starts at the
    // target and then makes the played key the new target. Mode 6 keeps the target and slides
    // nowhere, hence the extent of 0. A time of 0 gives the highest speed, 0x7FFF.
    const struct {
        std::uint8_t mode;
        std::uint16_t time;
        int delay;
        float frequency;
        float extent;
        int speed;
        int target;
    } cases[] = {
        {1, 16, 10, Key(72), Key(60) / Key(72) - 1.0f, 0x2000, 72},
        {3, 16, 10, Key(72), Key(60) / Key(72) - 1.0f, 0x2000, 72},
        {2, 16, 10, Key(60), Key(72) / Key(60) - 1.0f, 0x2000, 72},
        {5, 16, 10, Key(72), Key(60) / Key(72) - 1.0f, 0x2000, 60},
        {6, 16, 10, Key(60), 0.0f, 0x2000, 72},
        {1, 0, 10, Key(72), Key(60) / Key(72) - 1.0f, 0x7FFF, 72},
        {0x81, 3, 10000, Key(72), Key(60) / Key(72) - 1.0f, static_cast<int>(perTick / 30000), 72},
        {0x81, 255, 30000, Key(72), Key(60) / Key(72) - 1.0f, 1, 72},
    };
    for (const auto& c : cases) {
        layer.instOrWave = 150; // a wave: no instrument, tuning 1
        layer.portamento.mode = c.mode;
        // Written again for each case, because mode 5 leaves 60 here.
        layer.portamentoTargetKey = 72;
        layer.portamentoTime = c.time;
        layer.delay = static_cast<std::int16_t>(c.delay);
        // Any value but 0 will do: it shows that setting up a note starts the slide from its
        // beginning.
        layer.portamento.cur = 99;
        EXPECT_EQ(SeqLayer_SetupNote(&layer, 60), 1) << int{c.mode};
        EXPECT_FLOAT_EQ(layer.freqScale, c.frequency) << int{c.mode};
        EXPECT_FLOAT_EQ(layer.portamento.extent, c.extent) << int{c.mode};
        EXPECT_EQ(layer.portamento.speed, c.speed) << int{c.mode} << " " << c.time;
        EXPECT_EQ(layer.portamento.cur, 0);
        EXPECT_EQ(layer.portamentoTargetKey, c.target) << int{c.mode};
    }
    // With an instrument the sound is that of the higher key.
    layer.instOrWave = 255;
    layer.portamento.mode = 2;
    layer.portamentoTargetKey = 90;
    SeqLayer_SetupNote(&layer, 60);
    // Of keys 60 and 90 the higher lies above 80, so the high sound and its tuning of 2 serve both
    // ends of the slide, even though 60 alone would take the normal sound.
    EXPECT_EQ(layer.sound, &Font0().instruments[0]->highSample);
    EXPECT_FLOAT_EQ(layer.freqScale, Key(60) * 2.0f);
}

// Mode 0x81 is dropped when the second note starts, while 0x83 stays for the notes after it. Each
// note lasts one tick, so the second update is the one that starts the second note.
TEST_F(SequenceLayerTest, PortamentoOfKindsOneAndTwoLastsOneNote) {
    for (const int mode : {0x81, 0x83}) {
        Game::ResetSoundDriverForTests();
        // The builder still holds the font and script of the last round; without a fresh one they
        // would be added a second time.
        data = SoundDataBuilder{};
        SeqAssembler a = Channel0("layer");
        a.Label("layer").Op({0xC7, mode, 72, 4, 0x20, 1, 0x21, 1, 0xC0}).Var(0x7FFF);
        PlayWithFont(a);
        Updates(1);
        ASSERT_NE(Layer(0), nullptr);
        EXPECT_EQ(Layer(0)->portamento.mode, mode);
        Updates(1);
        EXPECT_EQ(Layer(0)->portamento.mode, mode == 0x81 ? 0 : mode) << mode;
    }
}

TEST_F(SequenceLayerTest, ANoteOfNoLengthLastsItsWholeSample) {
    PlayWithFont(Channel0());
    Updates(1);
    SeqLayer& layer = HandLayer();
    const SoundDriverState& s = gSoundDriver;
    layer.instOrWave = 255;
    layer.delay = 0;
    layer.gateDelay = 5;
    ASSERT_EQ(SeqLayer_SetupNote(&layer, 60), 0);
    // The 1000 is the end of the sample's loop, played at key 60 with tuning 1. The result is cut
    // to whole ticks and one is added, so the delay is never 0 again.
    const float ticks = SEQ_DEFAULT_TEMPO * 1000.0f * s.tempoToTimeFactor / Key(60);
    EXPECT_EQ(layer.delay, static_cast<int>(std::min(ticks, 32766.0f)) + 1);
    EXPECT_GT(layer.delay, 1);
    EXPECT_EQ(layer.gateDelay, 0);
    EXPECT_EQ(layer.noteDuration, 0);
    // Very slow: at most 32767 ticks.
    layer.delay = 0;
    // So low a frequency takes the length past the limit of 32766; with the added tick it ends at
    // 32767, the most a 16-bit delay holds.
    layer.bend = 1e-6f;
    SeqLayer_SetupNote(&layer, 60);
    EXPECT_EQ(layer.delay, 32767);
}

// 0xC4 turns legato on and 0xC5 off. Keys 32 and 34 both lie in the low range, so the sound is the
// same and legato alone decides whether the second key takes over the running note or starts
// another.
TEST_F(SequenceLayerTest, LegatoKeepsTheNoteOfTheSameSound) {
    for (const bool legato : {true, false}) {
        Game::ResetSoundDriverForTests();
        data = SoundDataBuilder{};
        SeqAssembler a = Channel0("layer");
        a.Label("layer").Op({legato ? 0xC4 : 0xC5, 0xC9, 0, 0x20, 2, 0x22, 2, 0xC0}).Var(0x7FFF);
        PlayWithFont(a);
        Updates(1);
        SeqLayer* layer = Layer(0);
        ASSERT_NE(layer, nullptr);
        Note* first = layer->note;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->parentLayer, layer);
        Updates(2);
        EXPECT_EQ(layer->key, 34);
        ASSERT_NE(layer->note, nullptr);
        EXPECT_EQ(layer->note == first, legato) << legato;
        EXPECT_EQ(layer->note->parentLayer, layer);
        if (!legato) {
            EXPECT_EQ(first->parentLayer, SEQ_LAYER_NONE) << "released by decay";
            EXPECT_EQ(first->releaseKind, NOTE_RELEASE_DECAYING);
        }
    }
}

// Several settings are written twice to show that the later command wins: 0xD3 replaces the
// velocity of 0xC1, 0xE2 the gate of 0xC9, and 0xCF the release rate that came with the envelope.
TEST_F(SequenceLayerTest, LayerCommandsSetTheLayer) {
    SeqAssembler a = Channel0("layer");
    a.Label("layer").Op({0xC1, 100, 0xC2, 3, 0xC3, 24, 0xC9, 0x33, 0xCA, 20, 0xCB}).At("env").Op({7});
    a.Op({0xCC, 0xCD, 0x12, 0xCE, 0x80, 0xCF, 0x21, 0xF0}).U16(0x0880).Op({0xF1, 9, 0xC6, 127});
    a.Op({0xC7, 0x02, 60}).Var(300).Op({0xD3, 0xE2, 0xC0}).Var(0x7FFF);
    a.Label("env").Op({0, 1, 0, 2, 0xFF, 0xFF, 0, 0});
    PlayWithFont(a);
    Updates(1);
    SeqLayer* layer = Layer(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->velocitySquare, Square(7 + 8 * 3)) << "the short-note velocity wins last";
    EXPECT_EQ(layer->transposition, 3);
    EXPECT_EQ(layer->shortNoteDefaultDelay, 24);
    EXPECT_EQ(layer->gate, 2 * 16);
    EXPECT_EQ(layer->pan, 20);
    // An envelope named by a script is an offset into the sequence data, not into the font.
    EXPECT_EQ(layer->adsr.envelope, Player().seqData + a.Offset("env"));
    EXPECT_EQ(layer->adsr.releaseRate, 0x21);
    EXPECT_NE(layer->flags & SEQ_LAYER_IGNORE_DRUM_PAN, 0);
    EXPECT_EQ(layer->stereoBits, 0x12);
    // 0x80 is the middle of the bend range and leaves the frequency unchanged.
    EXPECT_FLOAT_EQ(layer->bend, 1.0f);
    EXPECT_EQ(layer->followFlags, 0xFFFF & ~0x0880);
    EXPECT_EQ(layer->surroundEffectIndex, 9);
    // The script's 127 becomes 0, the value that selects the drums.
    EXPECT_EQ(layer->instOrWave, 0);
    EXPECT_EQ(layer->portamento.mode, 2);
    EXPECT_EQ(layer->portamentoTargetKey, 63) << "the target with the layer's transposition";
    EXPECT_EQ(layer->portamentoTime, 300);
    EXPECT_NE(layer->flags & SEQ_LAYER_ENABLED, 0);
}

// For a layer, 0xFD does not wait as it does for a channel but ends the script; layers wait with
// 0xC0. The finished layer stays in its slot until the channel frees it with 0x90, which lets the
// channel read the state first: 0x80 gives 1 before and -1 after.
TEST_F(SequenceLayerTest, TheControlFlowEndsALayerAndTheChannelSeesIt) {
    SeqAssembler a;
    a.Op({0x90}).At("ch").Op({0xFD}).Var(0x7FFF);
    a.Label("ch").Op({0x88}).At("end").Op({0xFD, 1, 0x80, 0x70, 0x90, 0x80, 0x71, 0xFD}).Var(0x7FFF);
    a.Label("end").Op({0xFD, 5});
    Play(a);
    Updates(1);
    SeqLayer* layer = Layer(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->flags & (SEQ_LAYER_ENABLED | SEQ_LAYER_FINISHED), SEQ_LAYER_FINISHED);
    Updates(1);
    EXPECT_EQ(Channel(0).ioPorts[0], 1) << "finished";
    EXPECT_EQ(Layer(0), nullptr);
    EXPECT_EQ(Channel(0).ioPorts[1], 255) << "an empty slot reads -1";
}

TEST_F(SequenceLayerTest, AFinishedPlayerReleasesItsNotesFullyAndADisabledOneByDecay) {
    for (const bool finish : {true, false}) {
        Game::ResetSoundDriverForTests();
        data = SoundDataBuilder{};
        SeqAssembler a = Channel0("layer");
        a.Label("layer").Op({0x20}).Var(0x7FFF);
        PlayWithFont(a);
        Updates(1);
        ASSERT_NE(Layer(0), nullptr);
        Note* note = Layer(0)->note;
        ASSERT_NE(note, nullptr);
        // A value other than 1, so the priority checked below tells which of the two ways out was
        // taken.
        Channel(0).secondPriority = 4;
        if (finish) {
            SeqPlayer_Finish(&Player());
        } else {
            SeqPlayer_Disable(&Player());
        }
        EXPECT_EQ(note->parentLayer, SEQ_LAYER_NONE);
        EXPECT_EQ(note->releaseKind, finish ? NOTE_RELEASE_RELEASED : NOTE_RELEASE_DECAYING) << finish;
        // Finishing also releases every note of the player's font.
        EXPECT_EQ(note->priority, finish ? 1 : 4);
        EXPECT_EQ(Channel(0).flags & SEQ_CHANNEL_ENABLED, 0);
        EXPECT_EQ(Layer(0), nullptr);
    }
}

TEST_F(SequenceLayerTest, FontLookupsRecordWhatFailedAndEntriesCanBeReplaced) {
    AddTestFont();
    // The second font gets number 1 and is not loaded by Play, so a lookup in it fails for that
    // reason and not because the font is unknown.
    AddTestFont();
    Play(Channel0(), {0});
    const struct {
        const char* name;
        std::function<const void*()> lookup;
        bool found;
        std::uint32_t error;
    } cases[] = {
        {"instrument", [] { return Font_GetInstrument(0, 0); }, true, 0x77},
        {"empty instrument", [] { return Font_GetInstrument(0, 1); }, false, 0x01000001},
        {"instrument out of range", [] { return Font_GetInstrument(0, 2); }, false, 0x03000002},
        {"font 255", [] { return Font_GetInstrument(255, 0); }, false, 0x77},
        {"font not loaded", [] { return Font_GetDrum(1, 0); }, false, 0x10000001},
        {"drum", [] { return Font_GetDrum(0, 0); }, true, 0x77},
        {"empty drum", [] { return Font_GetDrum(0, 1); }, false, 0x05000001},
        {"drum out of range", [] { return Font_GetDrum(0, 2); }, false, 0x04000002},
        {"effect", [] { return Font_GetSoundEffect(0, 131); }, true, 0x77},
        {"effect without a sample", [] { return Font_GetSoundEffect(0, 7); }, false, 0x77},
        {"effect out of range", [] { return Font_GetSoundEffect(0, 132); }, false, 0x04000084},
    };
    for (const auto& c : cases) {
        // 0x77 is a marker: if it is still there, the lookup recorded nothing. Font 255 and an
        // effect without a sample return null in this quiet way, so the error code alone does not
        // show whether a lookup succeeded.
        gSoundDriver.errorCode = 0x77;
        EXPECT_EQ(c.lookup() != nullptr, c.found) << c.name;
        EXPECT_EQ(gSoundDriver.errorCode, c.error) << c.name;
    }

    Drum drum{};
    // It borrows a real sample, because an effect without one is reported as missing.
    SoundFontSample effect{Font0().soundEffects[131].sample, 3.0f};
    Instrument instrument{};
    // The first argument is the kind: 0 a drum, 1 an effect, 2 an instrument. The drum and
    // instrument come back at the same address, so the caller's object is used in place and must
    // outlive its use.
    EXPECT_EQ(Font_SetEntry(0, 0, 1, &drum), 0);
    EXPECT_EQ(Font_GetDrum(0, 1), &drum);
    EXPECT_EQ(Font_SetEntry(1, 0, 7, &effect), 0);
    EXPECT_EQ(Font_GetSoundEffect(0, 7)->tuning, 3.0f);
    EXPECT_EQ(Font_SetEntry(2, 0, 1, &instrument), 0);
    EXPECT_EQ(Font_GetInstrument(0, 1), &instrument);
    // The failures are told apart: -1 for font 255, -2 for a font that is not loaded, -3 for an
    // index out of range.
    EXPECT_EQ(Font_SetEntry(0, 255, 0, &drum), -1);
    EXPECT_EQ(Font_SetEntry(0, 1, 0, &drum), -2);
    EXPECT_EQ(Font_SetEntry(0, 0, 2, &drum), -3);
    EXPECT_EQ(Font_SetEntry(1, 0, 132, &effect), -3);
    EXPECT_EQ(Font_SetEntry(2, 0, 2, &instrument), -3);
}

} // namespace
} // namespace KorvaneTest
