// The notes' lists and pools, the voice allocation and the release of a layer's note. Sections:
// lists; pools; the profile's notes; allocation; release; the heap's font discards.

#include "game/audio/Notes.h"

#include "SoundTables.h"

#include "game/audio/SoundData.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundHeap.h"

#include <cstdint>
#include <cstring>

namespace {

using Game::Sound::ReadBe16;

// Hands sound notes to layers and takes them back, by moving each note between four circular lists
// of a pool: disabled, decaying, releasing and active. Allocation tries a free note first, and
// otherwise claims one still in use by writing the new layer into wantedParentLayer. Release runs
// the other way: it detaches the note from its layer, leaves it the values it needs to sound on
// alone, and sets a request in its envelope. The notes and the global pool live in the one driver
// state, and Audio_InitNotes has to run before anything here has notes to work on.
SoundDriverState& S() {
    return gSoundDriver;
}

// Null, and none, are both no layer.
bool IsLayer(const SeqLayer* layer) {
    return layer != nullptr && layer != SEQ_LAYER_NONE;
}

// Valid for a note's node only: a list head uses the same u for its count, so loops must stop at
// the head before calling this.
Note* OwnerOf(AudioListItem* item) {
    return static_cast<Note*>(item->u.owner);
}

// Zero when the note array could not be allocated, so that the loops below do nothing instead of
// indexing a null array.
std::int32_t NoteCount() {
    return S().notes != nullptr ? S().noteCount : 0;
}

// The default release: one frame.
float DefaultReleaseRate() {
    return S().updatesPerFrameInverse;
}

// ---- Allocation steps ----

Note* FromFree(NotePool* pool, SeqLayer* layer) {
    auto* note = static_cast<Note*>(AudioList_PopBack(&pool->disabled));
    if (note != nullptr) {
        // The only way that gives the layer its note at once. The others pick a note that may
        // still be sounding and leave the layer waiting in wantedParentLayer.
        Note_InitForLayer(note, layer);
        AudioList_PushBack(&pool->active, &note->listNode);
    }
    return note;
}

Note* FromDecaying(NotePool* pool, SeqLayer* layer) {
    // Note_ReleaseForLayer does not touch the lists, so the move from decaying to releasing is
    // made here.
    Note* note = NotePool_FindLowest(&pool->decaying, layer->channel->notePriority);
    if (note != nullptr) {
        Note_ReleaseForLayer(note, layer);
        AudioList_Remove(&note->listNode);
        AudioList_PushBack(&pool->releasing, &note->listNode);
    }
    return note;
}

Note* FromReleasingOrActive(NotePool* pool, SeqLayer* layer) {
    const std::int32_t priority = layer->channel->notePriority;
    Note* releasing = NotePool_FindLowest(&pool->releasing, priority);
    Note* active = NotePool_FindLowest(&pool->active, priority);
    const std::int32_t releasingPriority = releasing != nullptr ? releasing->priority : 16;
    const std::int32_t activePriority = active != nullptr ? active->priority : 16;
    // On a tie the releasing note wins, as it is fading already. For a request of 5 with both
    // lowest at 2, the releasing note is taken; with releasing at 2 and active at 1, the active
    // one is stolen. 16 stands for an empty list.
    if (releasing != nullptr && releasingPriority <= activePriority) {
        // The fade is already under way, so the note only changes the layer it waits for and stays
        // on its list. A layer that was waiting for it before loses its claim.
        releasing->wantedParentLayer = layer;
        releasing->priority = static_cast<std::uint8_t>(priority);
        return releasing;
    }
    if (active != nullptr) {
        Note_StealForLayer(active, layer);
    }
    return active;
}

Note* FromActive(NotePool* pool, SeqLayer* layer) {
    Note* note = NotePool_FindLowest(&pool->active, layer->channel->notePriority);
    if (note != nullptr) {
        Note_StealForLayer(note, layer);
    }
    return note;
}

using Step = Note* (*)(NotePool*, SeqLayer*);

// The first step that yields a note, over the pools in order; null pools are skipped.
Note* TryInOrder(SeqLayer* layer, Step step, NotePool* a, NotePool* b = nullptr, NotePool* c = nullptr) {
    for (NotePool* pool : {a, b, c}) {
        if (pool != nullptr) {
            if (Note* note = step(pool, layer)) {
                return note;
            }
        }
    }
    return nullptr;
}

// The four ways in their order over the given pools.
Note* AllWays(SeqLayer* layer, NotePool* a, NotePool* b = nullptr, NotePool* c = nullptr) {
    // The ways are the outer loop and the pools the inner one: a free note in the last pool is
    // preferred to cutting a decaying note in the first.
    for (Step step : {FromFree, FromDecaying, FromReleasingOrActive, FromActive}) {
        if (Note* note = TryInOrder(layer, step, a, b, c)) {
            return note;
        }
    }
    return nullptr;
}

} // namespace

namespace Game::Sound {

NoteSampleState DefaultNoteSampleState() {
    // The table is read at fixed offsets rather than copied over the struct, so the host's layout
    // and byte order do not matter. Fields not set here stay zero from the initialiser.
    const std::uint8_t* d = gSoundDefaultNoteState;
    NoteSampleState state{};
    state.flags = d[0];
    state.mode = d[1];
    state.gain = d[2];
    state.leftDelay = d[3];
    state.rightDelay = d[4];
    state.reverbSend = d[5];
    state.changeFlags = d[6];
    state.targetVolLeft = ReadBe16(d + 8);
    state.targetVolRight = ReadBe16(d + 10);
    state.pitch = ReadBe16(d + 12);
    state.surroundIndex = d[32];
    return state;
}

} // namespace Game::Sound

extern "C" {

// ---- Lists ----

void AudioList_Init(AudioListItem* list) {
    // An empty list is a head linked to itself, which spares the insertions and removals any null
    // checks at the ends.
    list->prev = list;
    list->next = list;
    list->u.count = 0;
}

void AudioList_PushBack(AudioListItem* list, AudioListItem* item) {
    // A non-null prev means the item is on some list. Pushing it again would corrupt both lists,
    // so the call is ignored; take the item off first.
    if (item->prev != nullptr) {
        return;
    }
    list->prev->next = item;
    item->prev = list->prev;
    item->next = list;
    list->prev = item;
    list->u.count += 1;
    // The item remembers the pool of its list, which lets later code reach the pool's other lists
    // from the note alone.
    item->pool = list->pool;
}

void AudioList_PushFront(AudioListItem* list, AudioListItem* item) {
    if (item->prev != nullptr) {
        return;
    }
    item->next = list->next;
    list->next->prev = item;
    list->next = item;
    item->prev = list;
    list->u.count += 1;
    item->pool = list->pool;
}

void* AudioList_PopBack(AudioListItem* list) {
    AudioListItem* item = list->prev;
    if (item == list) {
        return nullptr;
    }
    item->prev->next = list;
    list->prev = item->prev;
    // Only prev is cleared, since it alone marks an item as unlinked; next and pool keep their old
    // values and must not be relied on for that.
    item->prev = nullptr;
    list->u.count -= 1;
    return item->u.owner;
}

// The head is not known here, so its count keeps the item (the count serves nothing that must be
// exact).
void AudioList_Remove(AudioListItem* item) {
    if (item->prev == nullptr) {
        return;
    }
    item->prev->next = item->next;
    item->next->prev = item->prev;
    item->prev = nullptr;
}

// ---- Pools ----

void NotePool_Init(NotePool* pool) {
    // The heads are reset without unlinking what they held, so notes still on them must be moved
    // off beforehand or have their nodes reset as well.
    for (AudioListItem* list : {&pool->disabled, &pool->decaying, &pool->releasing, &pool->active}) {
        AudioList_Init(list);
        list->pool = pool;
    }
}

// Gives a pool's notes back to the global pool, each to the list of the same state, so a sounding
// note goes on sounding. The global pool itself is left alone, since it would be emptied into
// itself.
void NotePool_Clear(NotePool* pool) {
    NotePool& global = S().globalNotePool;
    if (pool == &global) {
        return;
    }
    AudioListItem* sources[4] = {&pool->disabled, &pool->decaying, &pool->releasing, &pool->active};
    AudioListItem* targets[4] = {&global.disabled, &global.decaying, &global.releasing, &global.active};
    for (int i = 0; i < 4; ++i) {
        // From the front, so that the global list keeps their order.
        while (sources[i]->next != sources[i] && sources[i]->next != nullptr) {
            AudioListItem* item = sources[i]->next;
            AudioList_Remove(item);
            // AudioList_Remove cannot lower the count without the head; here the head is known.
            sources[i]->u.count -= 1;
            AudioList_PushBack(targets[i], item);
        }
    }
}

// Gives back what the pool holds, then takes up to count notes from the global pool, free ones
// first and active ones last. With 2 disabled, 1 decaying and 3 releasing, a count of 4 takes 2, 1
// and 1. If the global pool runs out, the pool gets fewer and no error is reported.
void NotePool_Fill(NotePool* pool, std::int32_t count) {
    NotePool_Clear(pool);
    NotePool& global = S().globalNotePool;
    AudioListItem* sources[4] = {&global.disabled, &global.decaying, &global.releasing, &global.active};
    AudioListItem* targets[4] = {&pool->disabled, &pool->decaying, &pool->releasing, &pool->active};
    std::int32_t taken = 0;
    for (int i = 0; i < 4 && taken < count && pool != &global; ++i) {
        while (taken < count) {
            auto* note = static_cast<Note*>(AudioList_PopBack(sources[i]));
            if (note == nullptr) {
                break;
            }
            AudioList_PushBack(targets[i], &note->listNode);
            taken += 1;
        }
    }
}

// Finds the note of lowest priority and returns it only if it is strictly below the request, so
// equals do not displace each other. With priorities 3, 2, 2, a request of 3 gets the last 2 and a
// request of 2 gets null. A head that was zeroed but never initialised counts as empty.
Note* NotePool_FindLowest(AudioListItem* list, std::int32_t priority) {
    AudioListItem* best = list->next;
    if (best == list || best == nullptr) {
        return nullptr;
    }
    for (AudioListItem* item = best; item != list; item = item->next) {
        // With <= the item nearest the back wins among equals; SeqLayer_ReleaseNote relies on this
        // when it pushes decaying notes to the front.
        if (OwnerOf(item)->priority <= OwnerOf(best)->priority) {
            best = item;
        }
    }
    Note* note = OwnerOf(best);
    return note->priority < priority ? note : nullptr;
}

// ---- The profile's notes ----

void Audio_InitNotes(void) {
    SoundDriverState& s = S();
    const std::int32_t count = s.noteCount > 0 ? s.noteCount : 0;
    const auto updates = static_cast<std::uint32_t>(s.updatesPerTask > 0 ? s.updatesPerTask : 0);
    s.notes = count > 0 ? static_cast<Note*>(SoundHeap_AllocZeroed(
                              &s.miscPool, static_cast<std::uint32_t>(count * sizeof(Note))))
                        : nullptr;
    // One record for each note in each update of a task: 3 updates and 24 notes make 72.
    s.noteSynthesisRecords =
        count > 0 && updates > 0
            ? static_cast<NoteSampleState*>(SoundHeap_AllocZeroed(
                  &s.miscPool, static_cast<std::uint32_t>(updates * count * sizeof(NoteSampleState))))
            : nullptr;
    for (int i = 0; i < SOUND_DEFAULT_CODEBOOK_ENTRIES; ++i) {
        s.defaultCodebook[i] = static_cast<std::int16_t>(ReadBe16(gSoundDefaultCodebook + 2 * i));
    }
    s.currentCodebook = nullptr;

    const NoteSampleState defaults = Game::Sound::DefaultNoteSampleState();
    for (std::int32_t i = 0; i < NoteCount(); ++i) {
        Note& note = s.notes[i];
        note.listNode.u.owner = &note;
        // A note nothing plays is not enabled, whatever the default says: it would otherwise count
        // as playing font 0.
        note.sampleState = defaults;
        note.sampleState.flags &= static_cast<std::uint8_t>(~(NOTE_SAMPLE_ENABLED | NOTE_SAMPLE_NEEDS_INIT));
        note.priority = 0;
        note.waveId = 0;
        note.releaseKind = 0;
        note.stereoHeadsetEffects = 0;
        note.stopLoopRequest = 0;
        note.startFlags = 0;
        note.prevParentLayer = SEQ_LAYER_NONE;
        note.parentLayer = SEQ_LAYER_NONE;
        note.wantedParentLayer = SEQ_LAYER_NONE;
        note.attributes.velocity = 0.0f;
        note.adsr.action = ADSR_DISABLED;
        note.vibratoState.active = 0;
        note.portamento.cur = 0;
        note.portamento.speed = 0;
        note.startSamplePos = 0;
        note.synthesis.synthesisBuffer =
            static_cast<std::uint8_t*>(SoundHeap_AllocZeroed(&s.miscPool, NOTE_BUFFER_BYTES));
    }
    // Last, because the lists link the nodes of the array allocated above.
    Audio_InitNoteLists();
}

void Audio_InitNoteLists(void) {
    NotePool& global = S().globalNotePool;
    NotePool_Init(&global);
    for (std::int32_t i = 0; i < NoteCount(); ++i) {
        Note& note = S().notes[i];
        // PushBack refuses a node whose prev is set, so a note left over from an earlier list must
        // be cleared first. Other pools are not touched: one that still points at these nodes
        // needs its own NotePool_Init.
        note.listNode.prev = nullptr;
        note.listNode.u.owner = &note;
        AudioList_PushBack(&global.disabled, &note.listNode);
    }
}

void Audio_ReleaseNotesForReset(void) {
    for (std::int32_t i = 0; i < NoteCount(); ++i) {
        Note& note = S().notes[i];
        // Only marks the notes that are enabled and whose envelope is in a non-zero state; their
        // layers and lists stay as they are.
        if ((note.sampleState.flags & NOTE_SAMPLE_ENABLED) != 0 &&
            (note.adsr.action & ADSR_STATE_MASK) != 0) {
            note.adsr.fadeOutVel = DefaultReleaseRate();
            note.adsr.action |= ADSR_RELEASE_REQUESTED;
        }
    }
}

// Resets the note's playing state but leaves its list and wantedParentLayer alone, so the caller
// has to move the node to a disabled list.
void Note_Disable(Note* note) {
    note->sampleState.flags &=
        static_cast<std::uint8_t>(~(NOTE_SAMPLE_NEEDS_INIT | NOTE_SAMPLE_ENABLED | NOTE_SAMPLE_FINISHED));
    note->priority = 0;
    note->releaseKind = NOTE_RELEASE_NONE;
    note->parentLayer = SEQ_LAYER_NONE;
    note->prevParentLayer = SEQ_LAYER_NONE;
    note->adsr.action = static_cast<std::uint8_t>((note->adsr.action & ~ADSR_STATE_MASK) | ADSR_DISABLED);
    note->adsr.current = 0.0f;
}

// ---- Allocation ----

void Note_ReleaseForLayer(Note* note, SeqLayer* layer) {
    // The layer is recorded now and the fade requested at the default rate; moving the note to the
    // releasing list is up to the caller.
    note->wantedParentLayer = layer;
    note->priority = layer->channel->notePriority;
    note->adsr.fadeOutVel = DefaultReleaseRate();
    note->adsr.action |= ADSR_RELEASE_REQUESTED;
}

void Note_StealForLayer(Note* note, SeqLayer* layer) {
    if (IsLayer(note->parentLayer)) {
        // This must come before the writes below: releasing the old layer sets the note's priority
        // to that layer's second priority, which would overwrite the new one.
        SeqLayer_ReleaseNote(note->parentLayer, ADSR_RELEASE);
    }
    note->wantedParentLayer = layer;
    AudioList_Remove(&note->listNode);
    if (note->listNode.pool != nullptr) {
        AudioList_PushBack(&note->listNode.pool->releasing, &note->listNode);
    }
    note->priority = layer->channel->notePriority;
}

// Finds a note for the layer, or returns null with SEQ_LAYER_NOTE_ON set on it. The channel's
// policy bits choose the pools, and a returned note may still be fading out for its previous user.
Note* SeqLayer_AllocNote(SeqLayer* layer) {
    SeqChannel* channel = layer->channel;
    if (channel == nullptr) {
        layer->flags |= SEQ_LAYER_NOTE_ON;
        return nullptr;
    }
    const std::uint8_t policy = channel->noteAllocPolicy;
    if ((policy & 1) != 0) {
        Note* previous = layer->note;
        // The layer's last note is reused only if it was released by this very layer and no other
        // layer is waiting for it.
        if (previous != nullptr && previous->prevParentLayer == layer &&
            previous->wantedParentLayer == SEQ_LAYER_NONE) {
            Note_ReleaseForLayer(previous, layer);
            AudioList_Remove(&previous->listNode);
            if (previous->listNode.pool != nullptr) {
                AudioList_PushBack(&previous->listNode.pool->releasing, &previous->listNode);
            }
            return previous;
        }
    }
    NotePool* own = &channel->notePool;
    NotePool* player = channel->player != nullptr ? &channel->player->notePool : nullptr;
    NotePool* global = &S().globalNotePool;
    Note* note = nullptr;
    // The lowest of these bits that is set decides: a policy of 6 searches the channel's own pool
    // alone, since bit 2 is tested before bit 4. With none set, the search widens from channel to
    // player to global.
    if ((policy & 2) != 0) {
        note = AllWays(layer, own);
    } else if ((policy & 4) != 0) {
        note = AllWays(layer, own, player);
    } else if ((policy & 8) != 0) {
        note = AllWays(layer, global);
    } else {
        note = AllWays(layer, own, player, global);
    }
    if (note == nullptr) {
        layer->flags |= SEQ_LAYER_NOTE_ON;
    }
    return note;
}

// ---- Release ----

void SeqLayer_ReleaseNote(SeqLayer* layer, std::int32_t target) {
    if (!IsLayer(layer) || layer->note == nullptr) {
        return;
    }
    Note* note = layer->note;
    layer->flags &= static_cast<std::uint8_t>(~SEQ_LAYER_NOTE_ON);
    // A layer that was only waiting for the note withdraws its claim, so the note is not handed to
    // it after the release.
    if (note->wantedParentLayer == layer) {
        note->wantedParentLayer = SEQ_LAYER_NONE;
    }
    if (note->parentLayer != layer) {
        // The note has already been let go by this layer and is sounding on with nobody waiting. A
        // full release then cuts its decay short; a decay request changes nothing.
        if (note->parentLayer == SEQ_LAYER_NONE && note->wantedParentLayer == SEQ_LAYER_NONE &&
            target == ADSR_RELEASE && note->prevParentLayer == layer) {
            note->adsr.fadeOutVel = DefaultReleaseRate();
            note->adsr.action |= ADSR_RELEASE_REQUESTED;
        }
        return;
    }
    // A note already in decay keeps its values and its parent; only the list move at the end can
    // still apply.
    if ((note->adsr.action & ADSR_STATE_MASK) != ADSR_DECAY) {
        const SeqChannel* channel = layer->channel;
        NoteAttributes& a = note->attributes;
        // Once detached, the note can no longer look up its layer, which may go on to play
        // something else, so the current values are copied into it.
        a.freqScale = layer->noteFreqScale;
        a.velocity = layer->noteVelocity;
        a.pan = layer->notePan;
        a.reverb = channel != nullptr && (layer->followFlags & SEQ_FOLLOW_REVERB) != 0 ? channel->reverb
                                                                                       : layer->reverb;
        // 128 in the layer means that the channel's value applies; for stereoBits below, 0 has
        // that role.
        a.surroundEffectIndex = layer->surroundEffectIndex == 128 && channel != nullptr
                                    ? channel->surroundEffectIndex
                                    : layer->surroundEffectIndex;
        a.gain = channel != nullptr ? channel->gain : 0;
        a.filter = channel != nullptr ? channel->filter : nullptr;
        a.stereoBits = layer->stereoBits == 0 && channel != nullptr ? channel->stereoBits : layer->stereoBits;
        if (channel != nullptr && channel->player != nullptr &&
            (channel->player->flags & SEQ_PLAYER_MUTED) != 0 && (channel->muteBehavior & 0x08) != 0) {
            note->sampleState.flags |= NOTE_SAMPLE_FINISHED;
        }
        // From here the note competes with the second priority in NotePool_FindLowest. Without a
        // channel it gets 1, not 0, because 0 marks a note as not in use for the font functions
        // below.
        note->priority = channel != nullptr ? channel->secondPriority : 1;
        note->prevParentLayer = layer;
        note->parentLayer = SEQ_LAYER_NONE;
        if (target == ADSR_RELEASE) {
            note->adsr.fadeOutVel = DefaultReleaseRate();
            note->adsr.action |= ADSR_RELEASE_REQUESTED;
            note->releaseKind = NOTE_RELEASE_RELEASED;
        } else {
            note->releaseKind = NOTE_RELEASE_DECAYING;
            note->adsr.action |= ADSR_DECAY_REQUESTED;
            // A layer rate of 0 means the channel's: layer 0 with channel 240 reads entry 240,
            // layer 12 reads entry 12. The index is a full byte, so the table has to cover that
            // range.
            const std::uint8_t rate = layer->adsr.releaseRate != 0 || channel == nullptr
                                          ? layer->adsr.releaseRate
                                          : channel->adsr.releaseRate;
            note->adsr.fadeOutVel = S().decayRates != nullptr ? S().decayRates[rate] : 0.0f;
            const float sustain = channel != nullptr ? channel->adsr.sustain : 0.0f;
            // The channel's sustain counts in 256ths of the level reached now: a sustain of 128 at
            // a level of 0.8 gives 0.4.
            note->adsr.sustain = sustain * note->adsr.current / 256.0f;
        }
    }
    // A full release leaves the note on its list. A decaying one goes to the front, so that among
    // equal priorities the search finds the one that has been decaying longer.
    if (target == ADSR_DECAY) {
        AudioList_Remove(&note->listNode);
        if (note->listNode.pool != nullptr) {
            AudioList_PushFront(&note->listNode.pool->decaying, &note->listNode);
        }
    }
}

void SeqLayer_DecayNote(SeqLayer* layer) {
    SeqLayer_ReleaseNote(layer, ADSR_DECAY);
}

void SeqLayer_FullReleaseNote(SeqLayer* layer) {
    SeqLayer_ReleaseNote(layer, ADSR_RELEASE);
}

// ---- The heap's font discards ----

void SoundHeap_DiscardFont(std::int32_t id) {
    for (std::int32_t i = 0; i < NoteCount(); ++i) {
        Note& note = S().notes[i];
        if (note.fontId != id) {
            continue;
        }
        // The layer has to be told before Note_Disable, which clears the three fields tested here.
        // It is marked finished because its note stops at once.
        if (note.priority != 0 && note.releaseKind == NOTE_RELEASE_NONE && IsLayer(note.parentLayer)) {
            note.parentLayer->flags = static_cast<std::uint8_t>(
                (note.parentLayer->flags & ~SEQ_LAYER_ENABLED) | SEQ_LAYER_FINISHED);
        }
        Note_Disable(&note);
        AudioList_Remove(&note.listNode);
        // The note goes to the global pool whichever pool held it, so a channel's or player's pool
        // gets smaller by this.
        AudioList_PushBack(&S().globalNotePool.disabled, &note.listNode);
    }
}

void SoundHeap_ReleaseFontNotes(std::int32_t id) {
    for (std::int32_t i = 0; i < NoteCount(); ++i) {
        Note& note = S().notes[i];
        if (note.fontId == id && note.priority != 0) {
            // The gentler counterpart of the discard: the notes fade out and keep their layers and
            // lists. At priority 1, a request of 2 or more can claim them meanwhile.
            note.priority = 1;
            note.adsr.fadeOutVel = DefaultReleaseRate();
            note.adsr.action |= ADSR_RELEASE_REQUESTED;
        }
    }
}

std::int32_t SoundHeap_IsFontInUse(std::int32_t id) {
    for (std::int32_t i = 0; i < NoteCount(); ++i) {
        const Note& note = S().notes[i];
        // The enabled flag decides, not the priority, so a note fading out after its release still
        // keeps the font in use until it is disabled.
        if ((note.sampleState.flags & NOTE_SAMPLE_ENABLED) != 0 && note.fontId == id) {
            return 1;
        }
    }
    return 0;
}

} // extern "C"
