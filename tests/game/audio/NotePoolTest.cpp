#include "NoteFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class NotePoolTest : public NoteFixture {
  protected:
    // Moves the note to the list of its pool.
    static void MoveTo(Note& note, AudioListItem NotePool::*list) {
        AudioList_Remove(&note.listNode);
        AudioList_PushBack(&(note.listNode.pool->*list), &note.listNode);
    }
    static NotePool& Global() { return gSoundDriver.globalNotePool; }
};

TEST_F(NotePoolTest, PoliciesTakeFreeNotesFromTheirPoolsInOrder) {
    struct Case {
        std::uint8_t policy;
        int channelNotes;
        int playerNotes;
        // The pool of each successful allocation (c channel, p player, g global) until one fails.
        std::string pools;
    };
    const Case cases[] = {
        {0, 1, 1, "cpgggg"}, {2, 0, 1, ""}, // the channel's own pool only, even when it is empty
        {2, 2, 1, "cc"},     {4, 1, 1, "cp"},
        {8, 1, 1, "gggg"},   {1, 1, 0, "cggggg"}, // no previous note to take back: the default order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        StartNotes(6);
        SequenceRecords seq(3, c.policy);
        NotePool_Fill(&seq.channel.notePool, c.channelNotes);
        NotePool_Fill(&seq.player.notePool, c.playerNotes);
        std::string taken;
        for (SeqLayer& layer : seq.layers) {
            Note* note = SeqLayer_AllocNote(&layer);
            if (note == nullptr) {
                // Failure: no note, the note-on flag, nothing stolen from equal priorities.
                EXPECT_NE(layer.flags & SEQ_LAYER_NOTE_ON, 0);
                EXPECT_EQ(layer.note, nullptr);
                break;
            }
            EXPECT_EQ(note->parentLayer, &layer);
            EXPECT_EQ(layer.note, note);
            EXPECT_EQ(note->priority, 3);
            const NotePool* pool = note->listNode.pool;
            ASSERT_EQ(ListOf(*note, *pool), 3);
            taken += pool == &seq.channel.notePool ? 'c' : pool == &seq.player.notePool ? 'p' : 'g';
        }
        EXPECT_EQ(taken, c.pools);
        Game::ResetSoundDriverForTests();
    }
}

TEST_F(NotePoolTest, AStealTakesTheLowestPriorityAndTheNewestAmongEquals) {
    StartNotes(3);
    SequenceRecords low(1, 8);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(SeqLayer_AllocNote(&low.layers[i]), nullptr);
    }
    Note& first = *low.layers[0].note;
    Note& second = *low.layers[1].note;
    Note& active = *low.layers[2].note;
    MoveTo(first, &NotePool::releasing);
    MoveTo(second, &NotePool::releasing);

    // Equal priorities cannot be stolen.
    SequenceRecords equal(1, 8);
    EXPECT_EQ(SeqLayer_AllocNote(&equal.layers[0]), nullptr);

    // Two releasing and one active note of priority 1: the releasing one added last.
    SequenceRecords high(3, 8);
    SeqLayer& waiting = high.layers[0];
    EXPECT_EQ(SeqLayer_AllocNote(&waiting), &second);
    EXPECT_EQ(second.wantedParentLayer, &waiting);
    EXPECT_EQ(second.priority, 3);
    EXPECT_EQ(ListOf(second, Global()), 2);
    // It keeps playing for its layer until its release ends.
    EXPECT_EQ(second.parentLayer, &low.layers[1]);
    EXPECT_EQ(waiting.note, nullptr);

    // Next the other releasing note, then the active one, which its layer lets go fully.
    EXPECT_EQ(SeqLayer_AllocNote(&high.layers[1]), &first);
    EXPECT_EQ(SeqLayer_AllocNote(&high.layers[2]), &active);
    EXPECT_EQ(active.wantedParentLayer, &high.layers[2]);
    EXPECT_EQ(active.parentLayer, SEQ_LAYER_NONE);
    EXPECT_EQ(active.prevParentLayer, &low.layers[2]);
    EXPECT_EQ(active.releaseKind, NOTE_RELEASE_RELEASED);
    EXPECT_NE(active.adsr.action & ADSR_RELEASE_REQUESTED, 0);
    EXPECT_EQ(active.priority, 3);
    EXPECT_EQ(ListOf(active, Global()), 2);
    EXPECT_EQ(SeqLayer_AllocNote(&high.layers[3]), nullptr);
}

TEST_F(NotePoolTest, ADecayingNoteIsTakenBeforeAnyReleasingOrActiveOne) {
    StartNotes(2);
    SequenceRecords low(1, 8);
    ASSERT_NE(SeqLayer_AllocNote(&low.layers[0]), nullptr);
    ASSERT_NE(SeqLayer_AllocNote(&low.layers[1]), nullptr);
    Note& decaying = *low.layers[1].note;
    SeqLayer_DecayNote(&low.layers[1]);
    ASSERT_EQ(ListOf(decaying, Global()), 1);

    SequenceRecords high(3, 8);
    EXPECT_EQ(SeqLayer_AllocNote(&high.layers[0]), &decaying);
    EXPECT_EQ(ListOf(decaying, Global()), 2);
    EXPECT_EQ(decaying.wantedParentLayer, &high.layers[0]);
    EXPECT_EQ(decaying.priority, 3);
    EXPECT_NE(decaying.adsr.action & ADSR_RELEASE_REQUESTED, 0);
    EXPECT_FLOAT_EQ(decaying.adsr.fadeOutVel, 1.0f / 3);
}

TEST_F(NotePoolTest, PolicyBitZeroTakesBackTheLayersPreviousNote) {
    StartNotes(4);
    SequenceRecords seq(3, 1);
    SeqLayer& layer = seq.layers[0];
    Note* note = SeqLayer_AllocNote(&layer);
    ASSERT_NE(note, nullptr);
    SeqLayer_DecayNote(&layer);
    ASSERT_EQ(note->prevParentLayer, &layer);

    EXPECT_EQ(SeqLayer_AllocNote(&layer), note);
    EXPECT_EQ(note->wantedParentLayer, &layer);
    EXPECT_EQ(ListOf(*note, *note->listNode.pool), 2);
    EXPECT_NE(note->adsr.action & ADSR_RELEASE_REQUESTED, 0);
    // Waited for already: the next request goes the usual way.
    Note* other = SeqLayer_AllocNote(&layer);
    EXPECT_NE(other, note);
}

TEST_F(NotePoolTest, FillTakesFreeNotesFirstThenDecayingOnes) {
    StartNotes(4);
    SequenceRecords seq(3, 8);
    ASSERT_NE(SeqLayer_AllocNote(&seq.layers[0]), nullptr);
    ASSERT_NE(SeqLayer_AllocNote(&seq.layers[1]), nullptr);
    SeqLayer_DecayNote(&seq.layers[0]);
    SeqLayer_DecayNote(&seq.layers[1]);

    NotePool pool;
    NotePool_Init(&pool);
    NotePool_Fill(&pool, 4);
    int lists[4] = {};
    for (int i = 0; i < 4; ++i) {
        const int list = ListOf(NoteAt(i), pool);
        ASSERT_GE(list, 0);
        lists[list] += 1;
        EXPECT_EQ(NoteAt(i).listNode.pool, &pool);
    }
    EXPECT_EQ(lists[0], 2);
    EXPECT_EQ(lists[1], 2);

    // Clearing hands them back to the matching global lists.
    NotePool_Clear(&pool);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(NoteAt(i).listNode.pool, &Global());
        EXPECT_EQ(ListOf(NoteAt(i), pool), -1);
    }
    EXPECT_EQ(ListOf(*seq.layers[0].note, Global()), 1);
}

TEST_F(NotePoolTest, ALayerLetsItsNoteGoByDecayOrFully) {
    StartNotes(2);
    SequenceRecords seq(5, 8);
    seq.channel.reverb = 40;
    seq.channel.gain = 7;
    seq.channel.stereoBits = 9;
    seq.channel.adsr.releaseRate = 128;
    seq.channel.adsr.sustain = 128;
    seq.channel.secondPriority = 2;
    std::int16_t filter[8] = {};
    seq.channel.filter = filter;
    SeqLayer& layer = seq.layers[0];
    Note* note = SeqLayer_AllocNote(&layer);
    ASSERT_NE(note, nullptr);
    // What the channel's update gave the layer since.
    layer.noteFreqScale = 1.5f;
    layer.noteVelocity = 0.25f;
    layer.notePan = 20;
    layer.reverb = 11;
    layer.surroundEffectIndex = 128;
    seq.channel.surroundEffectIndex = 33;
    note->adsr.current = 0.5f;

    SeqLayer_DecayNote(&layer);
    EXPECT_EQ(layer.flags & SEQ_LAYER_NOTE_ON, 0);
    EXPECT_EQ(note->parentLayer, SEQ_LAYER_NONE);
    EXPECT_EQ(note->prevParentLayer, &layer);
    EXPECT_EQ(note->priority, 2);
    EXPECT_EQ(note->releaseKind, NOTE_RELEASE_DECAYING);
    EXPECT_NE(note->adsr.action & ADSR_DECAY_REQUESTED, 0);
    EXPECT_FLOAT_EQ(note->adsr.fadeOutVel, gSoundDriver.decayRates[128]);
    EXPECT_FLOAT_EQ(note->adsr.sustain, 128 * 0.5f / 256);
    const NoteAttributes& a = note->attributes;
    EXPECT_FLOAT_EQ(a.freqScale, 1.5f);
    EXPECT_FLOAT_EQ(a.velocity, 0.25f);
    EXPECT_EQ(a.pan, 20);
    EXPECT_EQ(a.reverb, 40); // follows the channel's
    EXPECT_EQ(a.surroundEffectIndex, 33);
    EXPECT_EQ(a.gain, 7);
    EXPECT_EQ(a.filter, filter);
    EXPECT_EQ(a.stereoBits, 9);
    // At the front of the decaying notes: the last one chosen among equals.
    EXPECT_EQ(gSoundDriver.globalNotePool.decaying.next, &note->listNode);

    // A full release later, by the layer that played it last: the default release rate.
    note->adsr.action = 0;
    SeqLayer_FullReleaseNote(&layer);
    EXPECT_NE(note->adsr.action & ADSR_RELEASE_REQUESTED, 0);
    EXPECT_FLOAT_EQ(note->adsr.fadeOutVel, 1.0f / 3);

    // A second note released fully keeps its list.
    SeqLayer& other = seq.layers[1];
    other.followFlags = 0;
    other.stereoBits = 0x30;
    Note* second = SeqLayer_AllocNote(&other);
    ASSERT_NE(second, nullptr);
    SeqLayer_FullReleaseNote(&other);
    EXPECT_EQ(second->releaseKind, NOTE_RELEASE_RELEASED);
    EXPECT_EQ(second->attributes.reverb, other.reverb);
    EXPECT_EQ(second->attributes.stereoBits, 0x30);
    EXPECT_EQ(ListOf(*second, gSoundDriver.globalNotePool), 3);
}

TEST_F(NotePoolTest, DiscardingAFontStopsItsNotesAndTheirLayers) {
    StartNotes(3);
    SequenceRecords seq(3, 8);
    seq.channel.fontId = 7;
    Note* playing = SeqLayer_AllocNote(&seq.layers[0]);
    Note* released = SeqLayer_AllocNote(&seq.layers[1]);
    ASSERT_NE(playing, nullptr);
    ASSERT_NE(released, nullptr);
    playing->sampleState.flags |= NOTE_SAMPLE_ENABLED;
    SeqLayer_FullReleaseNote(&seq.layers[1]);
    EXPECT_EQ(SoundHeap_IsFontInUse(7), 1);
    EXPECT_EQ(SoundHeap_IsFontInUse(8), 0);

    SoundHeap_ReleaseFontNotes(7);
    EXPECT_EQ(playing->priority, 1);
    EXPECT_NE(playing->adsr.action & ADSR_RELEASE_REQUESTED, 0);

    playing->priority = 3;
    SoundHeap_DiscardFont(7);
    // The layer whose note still played is finished; the released one's layer runs on.
    EXPECT_EQ(seq.layers[0].flags & (SEQ_LAYER_ENABLED | SEQ_LAYER_FINISHED), SEQ_LAYER_FINISHED);
    EXPECT_NE(seq.layers[1].flags & SEQ_LAYER_ENABLED, 0);
    for (Note* note : {playing, released}) {
        EXPECT_EQ(note->priority, 0);
        EXPECT_EQ(note->parentLayer, SEQ_LAYER_NONE);
        EXPECT_EQ(note->sampleState.flags & NOTE_SAMPLE_ENABLED, 0);
        EXPECT_EQ(ListOf(*note, gSoundDriver.globalNotePool), 0);
    }
    EXPECT_EQ(SoundHeap_IsFontInUse(7), 0);
}

} // namespace
} // namespace KorvaneTest
