// The command engine over scripts in the synthetic resident image: effect starts from the tables,
// effect notes and their delays, the commands, loops, the per-frame duty pattern and vibrato, the
// music notes' pitch, the music/effect arbitration with the master volume's save and restore, and
// the ends of channels, also at a script nothing maps. What it programs is read back from the
// chip's shadow registers.

#include "LumoFixture.h"

#include "support/TempDir.h"

#include "game/audio/AudioThread.h"

#include "port/runtime/ConsoleLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace KorvaneTest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Header rows sit 0x40 bytes apart from here, and the scripts begin 0x1000 further on, so rows 0
// to 63 fit before a row would overwrite script bytes.
constexpr std::uint32_t kRows = 0x80095000u;
constexpr std::uint32_t kScripts = 0x80096000u;
// Pan bytes for the four channels of a group, indexed by the channel number modulo 4: channel 4
// takes entry 0 and channel 7 entry 3. The mono values set the same bit in both nibbles, the
// stereo ones only in the low nibble, so a test can tell which table was read.
constexpr std::uint8_t kMono[4] = {0x11, 0x22, 0x44, 0x88};
constexpr std::uint8_t kStereo[4] = {0x01, 0x02, 0x04, 0x08};

// Each test writes effect records, rows and scripts as raw bytes into the resident image, ticks
// the engine and compares shadow registers or channel fields. Scripts may also be rewritten after
// InstallAndInit, because the engine reads the image as it plays; a rewritten script needs a new
// start to be read from its first byte.
class LumoEngineTest : public LumoFixture {
  protected:
    LumoEngineTest() {
        for (int i = 0; i < 4; ++i) {
            Resident(LUMO_PAN_TABLES_ADDRESS)[i] = kMono[i];
            Resident(LUMO_PAN_TABLES_ADDRESS + 4)[i] = kStereo[i];
        }
        // Only the first three pitch entries are filled, so music notes here must stay within
        // entries 0 to 2 after transposing.
        PutBe16(Resident(LUMO_PITCH_TABLE_ADDRESS), 0x400);
        PutBe16(Resident(LUMO_PITCH_TABLE_ADDRESS + 2), 0x500);
        PutBe16(Resident(LUMO_PITCH_TABLE_ADDRESS + 4), 0x600);
    }

    // Effect `index` plays header row `row`, whose entries name a channel and a script each (the
    // first entry's top bits are set from the count).
    void Effect(std::uint32_t index, std::uint8_t row, std::int16_t slide, std::int16_t tempo,
                const std::vector<std::pair<std::uint8_t, std::uint32_t>>& entries) {
        // An effect record is six bytes: the row in byte 0, the slide in bytes 2 and 3, the tempo
        // in bytes 4 and 5, both big-endian. The casts keep the bits of a negative slide.
        std::uint8_t* r = Resident(LUMO_EFFECT_TABLE_ADDRESS + 6 * index);
        r[0] = row;
        PutBe16(r + 2, static_cast<std::uint16_t>(slide));
        PutBe16(r + 4, static_cast<std::uint16_t>(tempo));
        const std::uint32_t rowAddress = kRows + 0x40 * row;
        PutBe32(Resident(LUMO_HEADER_TABLE_ADDRESS + 4 * row), rowAddress);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::uint8_t* e = Resident(rowAddress + 8 * static_cast<std::uint32_t>(i));
            // The top two bits of the first entry hold the count less one, so a row has at most
            // four entries. Two entries starting with channel 4 give 0x04 | 1 << 6 = 0x44, three
            // give 0x84.
            e[0] = static_cast<std::uint8_t>(entries[i].first | (i == 0 ? (entries.size() - 1) << 6 : 0));
            PutBe32(e + 4, entries[i].second);
        }
    }
    void InstallAndInit() {
        Install();
        LumoSound_InitEngine();
    }
    static const LumoChannel& Channel(int ch) { return *LumoSound_GetChannel(ch); }
    static std::uint8_t Shadow(std::uint32_t reg) { return LumoChip_ReadShadow(0xFF00u | reg); }
    // The shadow of a register after each of n ticks.
    static std::vector<std::uint8_t> ShadowPerTick(std::uint32_t reg, int n) {
        // The tick comes before the read, so element 0 is the state after the first tick. The
        // ticks are real: a later call goes on from where this one left the engine.
        std::vector<std::uint8_t> values;
        for (int i = 0; i < n; ++i) {
            LumoSound_Tick();
            values.push_back(Shadow(reg));
        }
        return values;
    }
};

TEST_F(LumoEngineTest, AnEffectStartsTheChannelsOfItsHeaderRow) {
    Effect(5, 3, 0, 0x0180, {{0x04, kScripts}, {0x07, kScripts + 0x20}});
    PutBytes(kScripts, {0x00, 0xF0, 0x00, 0x01, 0xFF});
    PutBytes(kScripts + 0x20, {0x00, 0xF0, 0x00, 0xFF});
    for (const bool stereo : {false, true}) {
        SCOPED_TRACE(stereo);
        // 0x20 and 0xDF are complements, so this shows that bit 0x20 alone selects stereo and that
        // the other seven bits do not matter.
        Resident(LUMO_SOUND_OPTION_ADDRESS)[0] = stereo ? 0x20 : 0xDF;
        InstallAndInit();
        // PlayEffect counts from 1, so 6 plays table index 5. StartEffect, used by the later
        // tests, takes the index itself.
        LumoSound_PlayEffect(6);
        EXPECT_EQ(LumoSound_GetActiveChannels(), 0x90u);
        EXPECT_EQ(Shadow(0x26), 0x8F);
        const LumoChannel& pulse = Channel(4);
        const LumoChannel& noise = Channel(7);
        EXPECT_EQ(pulse.flagsA, LUMO_A_ACTIVE | LUMO_A_EFFECT);
        EXPECT_EQ(pulse.tempo, 0x0180) << "the effect's tempo";
        EXPECT_EQ(noise.tempo, 256) << "noise keeps its own";
        EXPECT_EQ(pulse.speed, 1);
        EXPECT_EQ(pulse.script, kScripts);
        // The slide flag is set even though this effect's slide is 0.
        EXPECT_NE(pulse.flagsB & LUMO_B_PITCH_SLIDE, 0);
        EXPECT_EQ(pulse.pan, stereo ? kStereo[0] : kMono[0]);
        EXPECT_EQ(noise.pan, stereo ? kStereo[3] : kMono[3]);
        LumoSound_Tick();
        EXPECT_EQ(Shadow(0x24), 0x77);
        // The enables are the pan bytes of the sounding channels ORed together: 0x11 | 0x88 = 0x99
        // in mono, 0x01 | 0x08 = 0x09 in stereo.
        EXPECT_EQ(Shadow(0x25), pulse.pan | noise.pan);
    }
    LumoSound_PlayEffect(0);
    LumoSound_PlayEffect(252);
    EXPECT_EQ(LumoSound_GetActiveChannels(), 0x90u) << "outside 1..251 nothing starts";
}

TEST_F(LumoEngineTest, EffectNotesTakeTheirParametersAndHoldForTheirDelay) {
    // Channel 4 (pulse 1): two notes of three parameters; channel 7 (noise): one of two.
    Effect(0, 0, 0, 0x0100, {{0x04, kScripts}, {0x07, kScripts + 0x20}});
    // A pulse note is length, envelope, low frequency, high frequency; a noise note has no fourth
    // byte. The engine adds the trigger bit itself, so high byte 0x05 appears as 0x85 in register
    // 0x14.
    PutBytes(kScripts, {0x03, 0xF1, 0x34, 0x05, 0x01, 0xA0, 0x78, 0x02, 0xFF});
    PutBytes(kScripts + 0x20, {0x03, 0xA2, 0x57, 0xFF});
    InstallAndInit();
    LumoSound_StartEffect(0);
    LumoSound_Tick();
    EXPECT_EQ((Bytes{Shadow(0x11), Shadow(0x12), Shadow(0x13), Shadow(0x14)}),
              (Bytes{0x3F, 0xF1, 0x34, 0x85}));
    EXPECT_EQ((Bytes{Shadow(0x20), Shadow(0x21), Shadow(0x22), Shadow(0x23)}),
              (Bytes{0x3F, 0xA2, 0x57, 0x80}));
    // 256 x (3 + 1): four frames each.
    LumoSound_TickN(3);
    EXPECT_EQ(LumoSound_GetChannelMask(), 0x90u);
    EXPECT_EQ(Shadow(0x13), 0x34);
    // The fifth tick uses up the four-frame notes. Pulse 1 reads its second note, whose length 1
    // lasts two frames, so its end byte is reached on the seventh tick, the second of the two
    // below.
    LumoSound_Tick();
    EXPECT_EQ(LumoSound_GetChannelMask(), 0x10u) << "the noise script ended after two parameters";
    EXPECT_EQ(Shadow(0x21), 0x08) << "its note off";
    EXPECT_EQ((Bytes{Shadow(0x12), Shadow(0x13), Shadow(0x14)}), (Bytes{0xA0, 0x78, 0x82}));
    LumoSound_TickN(2);
    EXPECT_EQ(LumoSound_GetChannelMask(), 0u);
    EXPECT_EQ(LumoSound_AnyEffectActive(), 0);
}

TEST_F(LumoEngineTest, NoteDelaysCarryTheirFraction) {
    struct Case {
        std::int16_t tempo;
        std::uint8_t speed;
        std::uint8_t note;
        std::uint8_t frames;
        std::uint8_t fraction;
    };
    // A delay is tempo x speed x (length + 1) in 1/256 frames, kept as whole frames and a
    // fraction. 0x0155 is 341, and 341 x 3 = 1023, which is 3 frames and 255 over; 384 x 3 x 2 =
    // 2304 is exactly 9 frames. The frame count is one byte, so the last case wraps. Its length
    // 0xCF lies just below 0xD0, where the octave commands begin.
    const Case cases[] = {
        {0x0100, 1, 0x03, 4, 0}, {0x0140, 1, 0x00, 1, 64},  {0x0155, 1, 0x02, 3, 255},
        {0x0180, 3, 0x01, 9, 0}, {0x0100, 2, 0xCF, 160, 0}, // (208 x 2) mod 256 = 160
    };
    Effect(1, 1, 0, 0x0100, {{0x05, kScripts}});
    InstallAndInit();
    // Points at the tempo of effect 1: one six-byte record in, then four bytes. Rewriting it takes
    // effect at the next start.
    const std::uint32_t tempoField = LUMO_EFFECT_TABLE_ADDRESS + 6 + 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        PutBytes(tempoField, {static_cast<std::uint8_t>(c.tempo >> 8), static_cast<std::uint8_t>(c.tempo)});
        PutBytes(kScripts, {0xD8, c.speed, 0x00, c.note, 0xF0, 0x00, 0x01, 0xFF});
        // Starting again must clear the old fraction: the third case leaves 255, yet the fourth
        // expects 0.
        LumoSound_StartEffect(1);
        LumoSound_Tick();
        EXPECT_EQ(Channel(5).delayFrames, c.frames);
        EXPECT_EQ(Channel(5).delayFraction, c.fraction);
    }
    // The fraction goes into the next note: 320 a note is 1.25 frames.
    PutBytes(tempoField, {0x01, 0x40});
    PutBytes(kScripts, {0x00, 0xF0, 0, 1, 0x00, 0xF0, 0, 1, 0x00, 0xF0, 0, 1, 0x00, 0xF0, 0, 1, 0xFF});
    LumoSound_StartEffect(1);
    std::vector<std::uint8_t> frames;
    for (int i = 0; i < 5; ++i) {
        LumoSound_Tick();
        frames.push_back(Channel(5).delayFrames);
    }
    // The fraction grows 64, 128, 192 and then reaches 256, which gives the fourth note a second
    // frame. The fifth value is that same note counting down from 2 to 1, not a fifth note.
    EXPECT_EQ(frames, (Bytes{1, 1, 1, 2, 1}));
}

TEST_F(LumoEngineTest, CommandsSetTheirChannelFields) {
    struct Case {
        const char* name;
        Bytes command;
        std::function<void(const LumoChannel&)> check;
    };
    const Case cases[] = {
        {"octave", {0xD3}, [](const LumoChannel& c) { EXPECT_EQ(c.octave, 3); }},
        {"speed and envelope", {0xD8, 0x02, 0x9C}, [](const LumoChannel& c) { EXPECT_EQ(c.speed, 2); }},
        {"transpose", {0xD9, 0x21}, [](const LumoChannel& c) { EXPECT_EQ(c.transpose, 0x21); }},
        {"group tempo",
         {0xDA, 0x01, 0x80},
         [](const LumoChannel& c) {
             // The tempo commands reach the whole group of four: channel 6 changes though this
             // effect never started it, while channel 3, in the music group, stays at 0. The delta
             // in the next case is signed: 0xF0 is -16, so 0x100 becomes 0xF0.
             EXPECT_EQ(c.tempo, 0x0180);
             EXPECT_EQ(Channel(6).tempo, 0x0180);
             EXPECT_EQ(Channel(3).tempo, 0);
         }},
        {"tempo delta", {0xE9, 0xF0}, [](const LumoChannel&) { EXPECT_EQ(Channel(7).tempo, 0xF0); }},
        {"duty", {0xDB, 0x03}, [](const LumoChannel& c) { EXPECT_EQ(c.duty, 0xC0); }},
        {"effect-note toggle",
         {0xDF},
         [](const LumoChannel& c) { EXPECT_EQ(c.flagsA & LUMO_A_EFFECT_NOTES, 8); }},
        {"vibrato",
         {0xE1, 0x03, 0x35},
         [](const LumoChannel& c) {
             EXPECT_NE(c.flagsB & LUMO_B_VIBRATO, 0);
             EXPECT_EQ(c.vibratoDelayReload, 3);
             // The parameter 0x35 is split: its high nibble 3 becomes the extent pair 0x11, and
             // its low nibble 5 fills both halves of the rate, 0x55.
             EXPECT_EQ(c.vibratoExtent, 0x11);
             EXPECT_EQ(c.vibratoRate, 0x55);
         }},
        {"pan mask", {0xE4, 0x0F}, [](const LumoChannel& c) { EXPECT_EQ(c.pan, 0x01); }},
        {"stereo pan in mono: skipped", {0xEF, 0x0F}, [](const LumoChannel& c) { EXPECT_EQ(c.pan, 0x11); }},
        {"slide",
         {0xE6, 0xFF, 0xFE},
         [](const LumoChannel& c) {
             // The step is a signed big-endian word. The slide runs after the note is read in the
             // same tick, so the first tick already shows 0x100 - 2.
             EXPECT_EQ(c.slideStep, -2);
             EXPECT_EQ(c.frequency, 0x00FE) << "slid once from 0x100";
         }},
        {"parameter 21", {0xFA, 0x42}, [](const LumoChannel& c) { EXPECT_EQ(c.param21, 0x42); }},
        {"parameterless",
         {0xE0, 0xEA, 0xEE, 0xF1, 0xF9, 0xFB, 0xFE},
         [](const LumoChannel& c) { EXPECT_EQ(c.frequency, 0x0100) << "the note after them was read"; }},
    };
    Effect(0, 0, 0, 0x0100, {{0x04, kScripts}});
    InstallAndInit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes script = c.command;
        // Each command is followed by the same pulse note at frequency 0x100, which ends the
        // tick's reading and leaves the channel alive for the checks.
        script.insert(script.end(), {0x00, 0xF0, 0x00, 0x01, 0xFF});
        PutBytes(kScripts, script);
        LumoSound_StartEffect(0);
        LumoSound_Tick();
        // The script must stand on the end byte, past the command and the four-byte note. A
        // command that took one parameter too many or too few would misread the note and stop
        // elsewhere.
        EXPECT_EQ(Channel(4).script, kScripts + c.command.size() + 4);
        c.check(Channel(4));
    }
}

TEST_F(LumoEngineTest, TheMasterVolumeCommandHonoursTheLock) {
    Effect(0, 0, 0, 0x0100, {{0x04, kScripts}});
    PutBytes(kScripts, {0xE5, 0x12, 0x00, 0xF0, 0x00, 0x01, 0xFF});
    InstallAndInit();
    LumoSound_StartEffect(0);
    LumoSound_Tick();
    EXPECT_EQ(Shadow(0x24), 0x12);
    // From here the script's own 0x12 no longer reaches register 0x24, though the command is still
    // read and its parameter skipped. InitKeepingLock resets the level to 0x77 but keeps the lock,
    // so the third start is refused its 0x12 as well.
    LumoSound_LockMasterVolume(4);
    LumoSound_SetMasterVolume(1);
    LumoSound_StartEffect(0);
    LumoSound_Tick();
    EXPECT_EQ(Shadow(0x24), 0x33);
    LumoSound_InitKeepingLock();
    LumoSound_StartEffect(0);
    LumoSound_Tick();
    EXPECT_EQ(Shadow(0x24), 0x77) << "still locked";
}

TEST_F(LumoEngineTest, LoopsRepeatTheirSectionCountTimes) {
    Effect(0, 0, 0, 0x0100, {{0x04, kScripts}});
    // Note A, loop 3 back to it, note B, end: each note one frame.
    PutBytes(kScripts, {0x00, 0xF0, 0xAA, 0x00, 0xFD, 0x03, 0x05, 0x00, 0xF0, 0xBB, 0x00, 0xFF});
    InstallAndInit();
    LumoSound_StartEffect(0);
    // The count is the total number of passes, so 3 gives three notes A, not four. The distance 5
    // is taken back from the count byte at offset 5, which lands on offset 0. The last 0x00 is
    // written when the channel ends.
    EXPECT_EQ(ShadowPerTick(0x13, 5), (Bytes{0xAA, 0xAA, 0xAA, 0xBB, 0x00}));
    EXPECT_EQ(LumoSound_GetChannelMask(), 0u);
    // The loop counter is free again for the next loop.
    EXPECT_EQ(Channel(4).flagsA & LUMO_A_LOOP, 0);

    // Count 0 loops for ever.
    PutBytes(kScripts, {0x00, 0xF0, 0xAA, 0x00, 0xFD, 0x00, 0x05});
    LumoSound_StartEffect(0);
    LumoSound_TickN(50);
    EXPECT_EQ(LumoSound_GetChannelMask(), 0x10u);
    // A loop that never reaches a note ends its channel instead of holding the audio thread.
    PutBytes(kScripts, {0xFD, 0x00, 0x01});
    // Distance 1 from the count byte at offset 1 leads back to the loop command itself, so no note
    // ever ends the reading within the tick.
    LumoSound_StartEffect(0);
    LumoSound_Tick();
    EXPECT_EQ(LumoSound_GetChannelMask(), 0u);
}

TEST_F(LumoEngineTest, TheDutyPatternRunsThroughItsFourDuties) {
    Effect(0, 0, 0, 0x0100, {{0x04, kScripts}});
    // 0xE4 is 11 10 01 00 in binary, used from the top pair down, one pair a frame, with the low
    // six register bits set: 0xFF, 0xBF, 0x7F, 0x3F. The note lasts eight frames, so the fifth
    // value shows the pattern wrapping inside one note.
    PutBytes(kScripts, {0xDE, 0xE4, 0x07, 0xF0, 0x00, 0x04, 0xFF});
    InstallAndInit();
    LumoSound_StartEffect(0);
    EXPECT_EQ(ShadowPerTick(0x11, 5), (Bytes{0xFF, 0xBF, 0x7F, 0x3F, 0xFF}));
}

TEST_F(LumoEngineTest, VibratoMovesPulseTwosLowFrequencyByTheExtentInTurn) {
    // Extent 0x17 (up 1, down 7), rate 0x11: a move every second frame, first down.
    Effect(0, 0, 0, 0x0100, {{0x05, kScripts}});
    PutBytes(kScripts, {0xE1, 0x00, 0xF1, 0x07, 0xF0, 0x80, 0x03, 0xFF});
    InstallAndInit();
    LumoSound_StartEffect(0);
    // Both moves start from the note's own low byte: 0x80 - 7 = 0x79, then 0x80 + 1 = 0x81, not
    // 0x79 + 1. Moves that added up would drift away from the pitch.
    EXPECT_EQ(ShadowPerTick(0x18, 5), (Bytes{0x80, 0x79, 0x79, 0x81, 0x81}));
    EXPECT_EQ(Channel(5).frequency, 0x0380) << "the note's own frequency stays";
}

TEST_F(LumoEngineTest, MusicNotesTakeTheirPitchFromTheTableOctaveAndTranspose) {
    struct Case {
        std::uint8_t octave;
        std::uint8_t transpose;
        std::uint8_t note;
        std::uint16_t frequency;
    };
    // The note's high nibble less one picks the table entry; the transpose's low nibble adds
    // entries and its high nibble adds octaves. Each octave halves the distance to 2048. In the
    // third case 0x12 gives entry 0 + 2 = 0x600 and octave 1 + 1 = 2, so 2048 - (512 >> 2) = 1920.
    const Case cases[] = {
        {0, 0x00, 0x10, 0x400},                        // table entry 0 as it is
        {4, 0x00, 0x10, 2048 - (1024 >> 4)},           // four octaves up
        {1, 0x12, 0x10, 2048 - ((2048 - 0x600) >> 2)}, // entry 2, two octaves up
        {0, 0x00, 0x30, 0x600},
    };
    InstallAndInit();
    // One row entry written by hand: channel 1, then the big-endian address 0x80096000, which is
    // kScripts.
    PutBytes(kRows, {0x01, 0, 0, 0, 0x80, 0x09, 0x60, 0x00});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        PutBytes(kScripts, {static_cast<std::uint8_t>(0xD0 | c.octave), 0xD9, c.transpose, c.note, 0xFF});
        LumoSound_StartChannel(kRows);
        LumoSound_Tick();
        EXPECT_EQ(Channel(1).frequency, c.frequency);
        EXPECT_EQ(Channel(1).delayFrames, 1) << "length nibble 0: one unit";
        EXPECT_EQ(Shadow(0x18), c.frequency & 0xFF);
        EXPECT_EQ(Shadow(0x19), 0x80 | (c.frequency >> 8));
    }
    // A high nibble of 0 rests: pulse 2's note off.
    PutBytes(kScripts, {0x01, 0xFF});
    LumoSound_StartChannel(kRows);
    LumoSound_Tick();
    EXPECT_EQ(Shadow(0x17), 0x08);
    // The low nibble is still the length in a rest: 1 means two units, which are two frames at the
    // starting tempo and speed.
    EXPECT_EQ(Channel(1).delayFrames, 2);
}

TEST_F(LumoEngineTest, AnEffectSilencesTheMusicAndRestoresItsMasterVolume) {
    // Music on channel 1: master volume 0x33, pan from the table, envelopes A5 and 6B in turn on
    // notes of two frames, for ever.
    PutBytes(kRows, {0x01, 0, 0, 0, 0x80, 0x09, 0x60, 0x00});
    // The closing loop goes 7 back from its count byte at offset 17 to offset 10, the first note.
    // The volume, pan and speed commands therefore run only once, and the restored master volume
    // checked below cannot come from the script setting it again.
    PutBytes(kScripts, {0xE5, 0x33, 0xE4, 0xFF, 0xD8, 0x01, 0xA5, 0xDB, 0x02, 0xD4, 0x11, 0xDC, 0x6B, 0x11,
                        0xDC, 0xA5, 0xFD, 0x00, 0x07});
    // The effect on channel 4: a sweep, one note of eight frames, the end.
    Effect(0, 2, 0, 0x0100, {{0x04, kScripts + 0x40}});
    PutBytes(kScripts + 0x40, {0xDD, 0x45, 0x07, 0xF0, 0x00, 0x04, 0xFF});
    InstallAndInit();
    LumoSound_StartChannel(kRows);
    // The third tick has just begun the 0x6B note, so the next envelope write would be due two
    // ticks later, while the effect holds the chip.
    EXPECT_EQ(ShadowPerTick(0x17, 3), (Bytes{0xA5, 0xA5, 0x6B}));
    EXPECT_EQ(Shadow(0x24), 0x33);
    EXPECT_EQ(Shadow(0x25), kMono[1]);

    LumoSound_StartEffect(0);
    LumoSound_Tick();
    EXPECT_EQ(Shadow(0x10), 0x45);
    EXPECT_EQ(Shadow(0x24), 0x77);
    EXPECT_EQ(Shadow(0x25), kMono[0]) << "only the effect's channel is enabled";
    // The music channel keeps its bit while silenced: 0x12 is channel 1 and channel 4 together.
    EXPECT_EQ(LumoSound_GetChannelMask(), 0x12u);
    EXPECT_EQ(ShadowPerTick(0x17, 7), Bytes(7, 0x6B)) << "the music writes nothing meanwhile";

    // The ninth tick of the effect: its note took the eight before, and now the end byte is read.
    LumoSound_Tick();
    EXPECT_EQ(LumoSound_GetChannelMask(), 0x02u);
    EXPECT_EQ(Shadow(0x10), 0x00);
    EXPECT_EQ(Shadow(0x12), 0x08) << "the effect's note off";
    EXPECT_EQ(Shadow(0x24), 0x33) << "the saved master volume";
    // Four ticks hold two note starts of the two-frame music notes, and the envelopes alternate,
    // so 0xA5 must turn up wherever the music stands when the effect ends.
    const auto after = ShadowPerTick(0x17, 4);
    EXPECT_NE(std::find(after.begin(), after.end(), 0xA5), after.end()) << "the music plays on";
    EXPECT_EQ(Shadow(0x25), kMono[1]);
}

TEST_F(LumoEngineTest, AScriptNothingMapsEndsItsChannel) {
    Effect(0, 0, 0, 0x0100, {{0x04, 0x90000000u}, {0x05, 0x70000000u}, {0x07, kScripts}});
    PutBytes(kScripts, {0x07, 0xF0, 0x00, 0xFF});
    InstallAndInit();
    LumoSound_StartEffect(0);
    // Starting does not look at the script address: channels 4, 5 and 7 are all marked active. The
    // first tick then ends the two it cannot read and leaves channel 7 playing.
    EXPECT_EQ(LumoSound_GetChannelMask(), 0xB0u);
    LumoSound_Tick();
    EXPECT_EQ(LumoSound_GetChannelMask(), 0x80u);
    // Effect records and rows that do not map start nothing.
    LumoSound_StartEffectRow(70, 0, 0x100);
    LumoSound_StartEffectRow(71, 0, 0x100);
    EXPECT_EQ(LumoSound_GetChannelMask(), 0x80u);
}

TEST_F(LumoEngineTest, TheChannelMaskIsEmptyWithThePortsAudioOff) {
    Effect(0, 0, 0, 0x0100, {{0x04, kScripts}});
    PutBytes(kScripts, {0x07, 0xF0, 0x00, 0x01, 0xFF});
    InstallAndInit();
    LumoSound_StartEffect(0);
    EXPECT_EQ(LumoSound_GetChannelMask(), 0x10u);
    {
        // The block ends the override before the second reset below; with the reset first, the
        // library would see the variable still at 0. The channel itself goes on throughout, as the
        // mask returning to 0x10 without a new start shows.
        const ScopedEnv off("PORT_AUDIO", "0");
        Port::ResetConsoleLibraryForTests();
        EXPECT_EQ(LumoSound_GetChannelMask(), 0u);
    }
    Port::ResetConsoleLibraryForTests();
    EXPECT_EQ(LumoSound_GetChannelMask(), 0x10u);
}

TEST_F(LumoEngineTest, ThePausedOrStoppedEngineDoesNotTick) {
    Effect(0, 0, 0, 0x0100, {{0x04, kScripts}});
    PutBytes(kScripts, {0x00, 0xF0, 0x00, 0x01, 0xFF});
    InstallAndInit();
    LumoSound_StartEffect(0);
    LumoSound_Pause();
    LumoSound_TickN(3);
    // The script pointer serves as the probe: it stays at the first byte until a tick reads the
    // note and moves it four bytes on.
    EXPECT_EQ(Channel(4).script, kScripts);
    LumoSound_Resume();
    LumoSound_Stop();
    Audio_FrameTick();
    EXPECT_EQ(Channel(4).script, kScripts) << "the frame step ticks only the running sound";
    // The sound is started before the effect, and the script is at its first byte again, so the
    // four bytes moved below come from this one frame step.
    LumoSound_Start(mStartBuffer.data());
    LumoSound_StartEffect(0);
    Audio_FrameTick();
    EXPECT_EQ(Channel(4).script, kScripts + 4);
}

} // namespace
} // namespace KorvaneTest
