/*
 * Runs channel scripts through the sequence player and checks the ports, tables, layers and note
 * parameters they leave behind. A test assembles bytes with SeqAssembler, has Play store them as
 * sequence 0 and start a player, and then calls Updates to run the script tick by tick. Other
 * tests need a script only to bring a channel to life and then call the SeqChannel functions on it
 * directly. Scripts end in a delay of 0x7FFF ticks, which keeps channels and layers active while
 * they are inspected.
 */
#include "SequenceFixture.h"

#include "game/audio/SoundHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

using SequenceChannelTest = SequenceFixture;

// A player script that gives every channel the default font and starts channel 0 at "ch".
SeqAssembler WithChannel0() {
    SeqAssembler a;
    // Only refers to the label "ch"; the caller must define it, or the channel has nowhere to
    // start. The player then waits, so it does not end during the test.
    a.Op({0xD7}).U16(0xFFFF).Op({0x90}).At("ch").Op({0xFD}).Var(0x7FFF);
    return a;
}

// Command bytes below 0x80 carry a port, layer or delay number in their low bits; the two channels
// exercise these side by side.
TEST_F(SequenceChannelTest, DelaysPortsAndLayerStartsOfTheLowCommands) {
    SeqAssembler a;
    a.Op({0x90}).At("ch").Op({0x91}).At("ch1").Op({0xFD}).Var(0x7FFF);
    // 0x00 goes on; 0x05 waits five ticks.
    a.Label("ch").Op({0x00, 0xCC, 1, 0x70, 0x05, 0xCC, 2, 0x70, 0xFD}).Var(0x7FFF);
    // 0x76 writes port 6 where 0x7E starts layer 0; 0x60 and 0x61 empty their ports, 0x62 keeps it.
    a.Label("ch1").Op({0xCC, 9, 0x76, 0x7E}).Rel16("layer");
    // Traced: port 6 gives 9 to port 5, port 0 gives its 4 to port 2, port 1 gives its 3 to port
    // 3, and port 2 passes its 4 on to port 4. Ports 0 and 1 then read 255, as does port 7, which
    // was not used.
    a.Op({0x66, 0x75, 0x60, 0x72, 0x61, 0x73, 0x62, 0x74, 0xFD}).Var(0x7FFF);
    a.Label("layer").Op({0xC0}).Var(0x7FFF);
    Play(a);
    // The start resets the ports; these are set after it.
    Player().channels[1]->ioPorts[0] = 4;
    Player().channels[1]->ioPorts[1] = 3;
    Updates(1);
    EXPECT_EQ(Channel(0).ioPorts[0], 1);
    SeqChannel& c1 = Channel(1);
    const std::uint8_t ports[8] = {255, 255, 4, 3, 4, 9, 9, 255};
    EXPECT_EQ(std::memcmp(c1.ioPorts, ports, 8), 0);
    ASSERT_NE(c1.layers[0], nullptr);
    // The layer has run its one command, 0xC0 with a two-byte delay, so it stands three bytes past
    // its label.
    EXPECT_EQ(c1.layers[0]->scriptState.pc, Player().seqData + a.Offset("layer") + 3);
    EXPECT_EQ(c1.layers[0]->delay, 0x7FFF);

    // The first update wrote 1 and began the wait of five ticks. Updates two to five leave the
    // port alone, and the sixth writes 2.
    Updates(4);
    EXPECT_EQ(Channel(0).ioPorts[0], 1);
    Updates(1);
    EXPECT_EQ(Channel(0).ioPorts[0], 2);
}

// Has the signature of a custom function hook. The sum it returns becomes the script's current
// value.
std::int32_t AddTen(std::int32_t value, SeqChannel* /*channel*/) {
    return value + 10;
}

// One script walks through the commands that use the channel's table of offsets, leaving a
// separate port or field as evidence of each step.
TEST_F(SequenceChannelTest, TablesOfOffsetsCallsJumpsAndCustomFunctions) {
    SeqAssembler a = WithChannel0();
    // Entry 0 is called and returns here; then entry 1 is jumped to with the value still 1. If the
    // jump failed, 0x55 would be written to port 0 instead.
    a.Label("ch").Op({0xC2}).At("dyn").Op({0xCC, 0, 0xE4, 0xCC, 1, 0xC5, 0xCC, 0x55, 0x70});
    a.Label("target").Op({0x70, 0xCC, 4, 0xB6, 0x73, 0xBE, 0, 0x72, 0xCC, 3, 0x98, 0xCC, 1, 0xB5, 0xB4});
    // By now the table starts at "target", whose first byte is the command 0x70, so reading byte 0
    // of the table puts 0x70 in port 4.
    a.Op({0xCC, 0, 0xB6, 0x74});
    // The eight bytes after 0xE8 set eight fields in a row, from the mute behavior to the reverb
    // index. The third, 0x35, holds two priorities, and 0xFE is read as the signed value -2.
    a.Op({0xE8, 0x80, 0x02, 0x35, 0xFE, 40, 100, 9, 1, 0xFD}).Var(0x7FFF);
    a.Label("sub").Op({0xCC, 7, 0x71, 0xFF});
    a.Label("layer").Op({0xC0}).Var(0x7FFF);
    // Entries are two bytes wide, so "sub" is entry 0 and "target" entry 1. The byte 0x2A sits at
    // offset 4, and the filler after it places "layer" at offset 6, which is entry 3.
    a.Label("dyn").At("sub").At("target").Op({0x2A}).Fill(1).At("layer");
    Play(a);
    // Early enough although the sequence is already started, because the script's 0xBE first runs
    // in the update below.
    gSoundDriverHooks.customFunctions[0] = AddTen;
    Updates(1);
    const SeqChannel& c = Channel(0);
    // The call returns, the jump skips, 0xB6 reads the table's byte 4, 0xBE adds ten.
    EXPECT_EQ(c.ioPorts[0], 1);
    EXPECT_EQ(c.ioPorts[1], 7);
    EXPECT_EQ(c.ioPorts[3], 0x2A);
    EXPECT_EQ(c.ioPorts[2], 0x2A + 10);
    // 0x98 starts layer 0 at entry 3; 0xB5 and 0xB4 make the place entry 1 names the table.
    ASSERT_NE(c.layers[0], nullptr);
    EXPECT_EQ(c.layers[0]->scriptState.pc, Player().seqData + a.Offset("layer") + 3);
    EXPECT_EQ(c.value16, a.Offset("target"));
    EXPECT_EQ(c.dynTable, Player().seqData + a.Offset("target"));
    EXPECT_EQ(c.ioPorts[4], 0x70);
    EXPECT_EQ(c.muteBehavior, 0x80);
    EXPECT_EQ(c.noteAllocPolicy, 2);
    EXPECT_EQ(c.notePriority, 5);
    EXPECT_EQ(c.secondPriority, 3);
    EXPECT_EQ(c.transposition, -2);
    EXPECT_EQ(c.pan, 40);
    EXPECT_EQ(c.panChannelWeight, 100);
    EXPECT_EQ(c.reverb, 9);
    EXPECT_EQ(c.reverbIndex, 1);
}

// The low half of the byte sets the note priority and the high half the second priority; a zero
// half leaves its field alone. From 3 and 1, 0x01 gives 2 and 1, since a note priority of 1 is
// raised to 2, while 0x30 gives 3 and 3.
TEST_F(SequenceChannelTest, PrioritiesNeverGoBelowTwo) {
    Play(WithChannel0().Label("ch").Op({0xFD}).Var(0x7FFF));
    const struct {
        std::uint8_t byte;
        std::uint8_t note;
        std::uint8_t second;
    } cases[] = {{0x01, 2, 1}, {0x30, 3, 3}, {0x00, 3, 1}, {0x45, 5, 4}, {0x1F, 15, 1}};
    for (const auto& c : cases) {
        SeqChannel& channel = Channel(0);
        // Set again for each case, so that a field the call leaves alone can be told from one
        // written by the case before.
        channel.notePriority = 3;
        channel.secondPriority = 1;
        SeqChannel_SetPriorities(&channel, c.byte);
        EXPECT_EQ(channel.notePriority, c.note) << int{c.byte};
        EXPECT_EQ(channel.secondPriority, c.second) << int{c.byte};
    }
}

// The font is the list entry at size minus argument: with three fonts, argument 1 picks index 2
// and argument 3 picks index 0. Arguments 0 and 4 fall outside the list and change nothing.
TEST_F(SequenceChannelTest, AFontChangeCountsBackFromTheEndOfTheListAndNeedsTheFontInMemory) {
    const struct {
        std::vector<std::uint8_t> list;
        int preloaded;
        int argument;
        int font;
    } cases[] = {
        {{0, 1, 2}, -1, 1, 2},  {{0, 1, 2}, -1, 3, 0},  {{0, 1, 2}, -1, 2, 1},
        {{0, 1, 2}, -1, 0, 99}, {{0, 1, 2}, -1, 4, 99},
        // Without a default font the argument is the font.
        {{}, 1, 1, 1},          {{}, 1, 3, 99},
    };
    for (const auto& c : cases) {
        Game::ResetSoundDriverForTests();
        // Fonts are appended below, so without a fresh builder they would pile up from case to
        // case.
        data = SoundDataBuilder{};
        SoundFontBuilder f(0);
        for (int i = 0; i < 4; ++i) {
            data.fonts.push_back(SoundEntry::FontBytes(f.bytes, SOUND_POLICY_PERSISTENT, 0, 0, 0));
        }
        SeqAssembler a;
        a.Op({0x90}).At("ch").Op({0xFD}).Var(0x7FFF).Label("ch").Op({0xC6, c.argument, 0xFD}).Var(0x7FFF);
        // Load and start are kept apart here, unlike in Play, so that a font can be brought into
        // memory between them.
        Load(a, c.list);
        if (c.preloaded >= 0) {
            SoundLoad_SyncLoadFont(c.preloaded);
        }
        SoundLoad_StartSeqPlayer(0, 0);
        // No font has this number, so finding it afterwards means that the command refused the
        // change. It is set after the start and before the script runs.
        Channel(0).fontId = 99;
        Updates(1);
        EXPECT_EQ(Channel(0).fontId, c.font) << c.list.size() << " fonts, argument " << c.argument;
    }
}

// The number given decides both the kind of sound and what is stored for it; a missing instrument
// must clear the record and leave an error code.
TEST_F(SequenceChannelTest, InstrumentsDrumsEffectsAndWavesAreChosenFromTheFont) {
    SoundFontBuilder f(3);
    const std::uint32_t envelope = f.Envelope();
    const std::uint32_t sample = f.Sample({.size = 0x40});
    f.SetInstrument(0, f.Instrument(0, 127, 9, envelope, {}, {sample, 1.0f}, {}));
    // Three instruments are declared but only slot 0 is filled. Number 1 is therefore in range
    // without a record and number 5 is out of range, and the two report different codes.
    AddFont(f, 3, 0, 0);
    Play(WithChannel0().Label("ch").Op({0xFD}).Var(0x7FFF), {0});
    Updates(1);
    const Instrument* first = SoundLoad_GetFontInfo(0)->instruments[0];
    ASSERT_NE(first, nullptr);
    const std::uint8_t* fontBytes = static_cast<std::uint8_t*>(SoundLoad_FindLoaded(SOUND_TABLE_FONTS, 0));

    // 127 and 126 store the small values 1 and 2 in place of a record address, so those pointers
    // may be compared but not followed. An ordinary instrument is stored as its number plus 2, and
    // 200 is kept as it is.
    const struct {
        std::uint8_t instrument;
        std::uint16_t instOrWave;
        const Instrument* record;
        bool has;
        std::uint32_t error;
    } cases[] = {
        {200, 200, nullptr, true, 0},
        {127, 0, reinterpret_cast<const Instrument*>(std::uintptr_t{1}), true, 0},
        {126, 1, reinterpret_cast<const Instrument*>(std::uintptr_t{2}), true, 0},
        {0, 2, first, true, 0},
        {1, 0, nullptr, false, 0x01000001},
        {5, 0, nullptr, false, 0x03000005},
    };
    for (const auto& c : cases) {
        SeqChannel& channel = Channel(0);
        gSoundDriver.errorCode = 0;
        // The flag and the error code are cleared for each case, since the result of an earlier
        // one would otherwise count for the next.
        channel.flags &= static_cast<std::uint8_t>(~SEQ_CHANNEL_HAS_INSTRUMENT);
        channel.adsr.releaseRate = 0xF0;
        SeqChannel_SetInstrument(&channel, c.instrument);
        EXPECT_EQ(channel.instOrWave, c.instOrWave) << int{c.instrument};
        EXPECT_EQ(channel.instrument, c.record) << int{c.instrument};
        EXPECT_EQ((channel.flags & SEQ_CHANNEL_HAS_INSTRUMENT) != 0, c.has) << int{c.instrument};
        EXPECT_EQ(gSoundDriver.errorCode, c.error) << int{c.instrument};
        if (c.record == first) {
            // The font stores the envelope as an offset; once loaded, it must be an address inside
            // the font's bytes.
            EXPECT_EQ(channel.adsr.envelope, fontBytes + envelope);
            EXPECT_EQ(channel.adsr.releaseRate, 9);
        }
    }
}

// Applies channel changes to two layers, one that follows the channel and one that does not, and
// compares the results with products worked out by hand.
TEST_F(SequenceChannelTest, ChangesBecomeTheNoteParametersOfTheLayersThatHaveNotes) {
    data.argumentTypes = SoundDataBuilder::ArgumentTypes();
    data.argumentTypes[0x90] = 0x20; // a layer's first update takes the pan alone
    Play(WithChannel0().Label("ch").Op({0xFD}).Var(0x7FFF));
    Updates(1);
    SeqPlayer& p = Player();
    SeqChannel& c = Channel(0);
    p.appliedVolume = 0.5f;
    p.freqScale = 2.0f;
    c.volumeScale = 0.5f;
    c.volume = 0.8f;
    c.pan = 100;
    c.panChannelWeight = 96;
    c.freqScale = 1.5f;
    ASSERT_EQ(SeqChannel_AllocLayer(&c, 0), 0);
    ASSERT_EQ(SeqChannel_AllocLayer(&c, 1), 0);
    SeqLayer& follows = *c.layers[0];
    SeqLayer& own = *c.layers[1];
    for (SeqLayer* layer : {&follows, &own}) {
        layer->note = &NoteAt(0);
        layer->velocitySquare2 = 0.6f;
        layer->pan = 20;
        layer->freqScale = 1.25f;
        // Impossible results, so a velocity or frequency scale that was not written can be
        // recognised afterwards.
        layer->noteVelocity = -1.0f;
        layer->noteFreqScale = -1.0f;
    }
    // With no follow flags the layer keeps its own pan, velocity and frequency scale, whatever the
    // channel and the player hold.
    own.followFlags = 0;
    follows.flags |= SEQ_LAYER_NEEDS_INIT;

    // The first update of a note: pan only.
    c.changes = SEQ_CHANGE_PAN | SEQ_CHANGE_VOLUME | SEQ_CHANGE_FREQUENCY;
    SeqChannel_ApplyChanges(&c, 0, 0);
    // The weight 96 of 128 goes to the channel's pan and the remaining 32 to the layer's: (32 * 20
    // + 100 * 96) >> 7 = 80.
    EXPECT_EQ(follows.notePan, ((128 - 96) * 20 + 100 * 96) >> 7);
    EXPECT_EQ(follows.noteVelocity, -1.0f);
    EXPECT_EQ(follows.noteFreqScale, -1.0f);
    EXPECT_EQ(follows.flags & SEQ_LAYER_NEEDS_INIT, 0);
    EXPECT_EQ(own.notePan, 20);
    EXPECT_FLOAT_EQ(own.noteVelocity, 0.6f);
    EXPECT_FLOAT_EQ(own.noteFreqScale, 1.25f);
    EXPECT_EQ(c.panProduct, 9600);
    // Channel volume 0.8, channel scale 0.5 and player volume 0.5 multiply to 0.2, which is stored
    // squared as 0.04.
    EXPECT_FLOAT_EQ(c.appliedVolume, 0.2f * 0.2f) << "the volume squared";
    EXPECT_EQ(c.changes, 0);

    // The player's recalculation and frequency scale, muted and softened.
    p.flags |= SEQ_PLAYER_MUTED;
    c.muteBehavior = 0x20;
    p.muteVolumeScale = 0.5f;
    // The pending changes were cleared by the first call, so the two arguments alone cause this
    // recalculation. Muting halves 0.2 to 0.1, giving 0.01 once squared, and the following layer's
    // frequency scale becomes 1.25 * 1.5 * 2 = 3.75.
    SeqChannel_ApplyChanges(&c, 1, 1);
    EXPECT_FLOAT_EQ(c.appliedVolume, 0.1f * 0.1f);
    EXPECT_FLOAT_EQ(follows.noteVelocity, 0.6f * 0.01f);
    EXPECT_FLOAT_EQ(follows.noteFreqScale, 1.25f * 1.5f * 2.0f);
    EXPECT_FLOAT_EQ(own.noteFreqScale, 1.25f);
}

// Slots without a channel of their own all point at one shared record. Writing to it through one
// player would show up in every other slot that uses it.
TEST_F(SequenceChannelTest, ChannelsComeFromTheMiscPoolAndTheSharedDisabledRecordStaysUntouched) {
    Play(WithChannel0().Label("ch").Op({0xFD}).Var(0x7FFF));
    SeqChannel* disabled = SoundDriver_DisabledChannel();
    std::vector<std::uint8_t> before(sizeof(SeqChannel));
    std::memcpy(before.data(), disabled, sizeof(SeqChannel));

    // A pool without room leaves every slot on the shared record.
    SoundHeapPool& misc = gSoundDriver.miscPool;
    std::uint8_t* cursor = misc.cursor;
    // Makes the pool look full for this one allocation. The saved cursor is put back straight
    // afterwards, so that the pool's real contents are not lost.
    misc.cursor = misc.start + misc.size;
    SeqPlayer& p = Player(3);
    SeqPlayer_Init(&p);
    SeqPlayer_AllocChannels(&p);
    misc.cursor = cursor;
    for (SeqChannel* channel : p.channels) {
        EXPECT_EQ(channel, disabled);
    }
    // Nothing done to the slots reaches it.
    SeqPlayer_Reset(&p);
    SeqChannel_Start(&p, 4, p.seqData);
    SeqPlayer_InitChannels(&p, 0xFFFF);
    SeqPlayer_Disable(&p);
    SeqChannel_Reset(disabled);
    EXPECT_EQ(SeqChannel_AllocLayer(disabled, 0), -1);
    SeqChannel_Disable(disabled);
    // Compares the whole record byte by byte, so a change to any field is noticed.
    EXPECT_EQ(std::memcmp(before.data(), disabled, sizeof(SeqChannel)), 0);
}

// The script first writes inside its own data to show that the commands work, then repeats them
// with offsets far past its end.
TEST_F(SequenceChannelTest, WritesOutsideTheSequenceAreIgnoredAndReadsThereGiveZero) {
    SeqAssembler a = WithChannel0();
    // With the value at 5, the first write adds 1 and stores 6, and the second adds 2 and stores
    // 7.
    a.Label("ch").Op({0xCC, 5, 0xA6, 1}).At("in").Op({0xC7, 2}).At("in1");
    // The 16-bit value is stored high byte first: 0x12 at "in2" and 0x34 behind it.
    a.Op({0xCE}).U16(0x1234).Op({0xCF}).At("in2");
    a.Op({0xA6, 1}).U16(0x7000).Op({0xC7, 2}).U16(0x7FFF).Op({0xCF}).U16(0xFFFF);
    // The value was 5 before this read, so the 0 that reaches port 0 comes from the read itself.
    a.Op({0xCB}).U16(0x7000).Op({0x70});
    // A filter in place at an even offset; one at an odd offset is refused.
    a.Op({0xB0}).At("odd").Op({0xB0}).At("filter").Op({0xB0}).At("odd").Op({0xB3, 0x12, 0xFD}).Var(0x7FFF);
    a.Label("in").Op({0}).Label("in1").Op({0}).Label("in2").Op({0, 0});
    // Adds a byte only when the position is even, which puts "odd" at an odd offset and "filter",
    // one byte later, at an even one. The last sixteen bytes are room for the eight filter values.
    a.Fill((a.Here() & 1) == 0 ? 1 : 0).Label("odd").Fill(1).Label("filter").Fill(16);
    Play(a);
    SeqPlayer& p = Player();
    // Copied before the script runs, so that stray writes just behind the sequence would show in
    // the comparison below.
    const std::vector<std::uint8_t> behind(p.seqData + p.seqSize, p.seqData + p.seqSize + 64);
    Updates(1);
    EXPECT_EQ(SeqByteOf(a.Offset("in")), 6);
    EXPECT_EQ(SeqByteOf(a.Offset("in1")), 7);
    EXPECT_EQ(SeqByteOf(a.Offset("in2")), 0x12);
    EXPECT_EQ(SeqByteOf(a.Offset("in2") + 1), 0x34);
    EXPECT_EQ(std::vector<std::uint8_t>(p.seqData + p.seqSize, p.seqData + p.seqSize + 64), behind);
    EXPECT_EQ(Channel(0).ioPorts[0], 0);
    // Band 1..2: the first set of the low-high band table, written into the sequence.
    const SeqChannel& c = Channel(0);
    // Must hold before the loop reads through the pointer. It also shows that the refused odd
    // offset after the good one left the filter in place.
    ASSERT_EQ(reinterpret_cast<const std::uint8_t*>(c.filter), p.seqData + a.Offset("filter"));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(c.filter[i], SoundDataBuilder::FilterValue(2, 0, i)) << i;
    }
}

} // namespace
} // namespace KorvaneTest
