#pragma once

/* The synthesis: once per audio frame the state of the sounding notes becomes one command list for
 * the host's audio task interpreter (port/runtime/AudioTask.h). The frame is cut into updates; before
 * each the sequences run and every note's sample state is snapshotted; each update clears the mix
 * buffers, runs every reverb's ring (load, decay, cross-leak, feed, save), renders every sounding
 * note (its sample data, decoding, resampling, filter, gain, ramped mix and stereo effects) and saves
 * the stereo result into the frame's output buffer. Commands that name host memory are registered
 * with the audio address registry each time they are written. Audio thread only. */

#include "game/audio/Notes.h"
#include "game/audio/SoundFont.h"

#include "port/runtime/AudioTask.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The game's own sample source (codec 4): count 16-bit samples for the note from gained on, first on
 * the note's first update. A host pointer to them, null to render nothing this update, or
 * SOUND_SAMPLE_HOOK_ENDED when the sample has ended. */
typedef void* (*SoundSampleHook)(SampleHeader* sample, int32_t count, int32_t first, int32_t noteIndex,
                                 uint32_t sampleFlags, int32_t gained);
#define SOUND_SAMPLE_HOOK_ENDED ((void*)(intptr_t)-1)

/* Delay sides. */
enum {
    SYNTH_DELAY_NONE = 0,
    SYNTH_DELAY_LEFT = 1,
    SYNTH_DELAY_RIGHT = 2,
};

/* One frame into the list at list: output holds outputSamples stereo 16-bit pairs when the list has
 * run. The list holds at most capacity commands (0: no limit); a frame that would need more leaves
 * out the notes and reverb passes that do not fit. Returns the list's end; commandCount receives the
 * number of commands. */
AudioListCmd* Synth_BuildFrame(AudioListCmd* list, int32_t* commandCount, int16_t* output,
                               int32_t outputSamples, int32_t capacity);
/* Makes the audio address registry hold an entry for every slot of a command list, so that writing
 * frames into it never makes the registry grow (or allocate). Called when a list is made. */
void Synth_PrepareList(AudioListCmd* list, int32_t capacity);
/* The reverb's ring slice for the update of the frame. */
void Synth_PrepareReverbSlice(int32_t chunk, int32_t update, int32_t reverb);
AudioListCmd* Synth_BuildUpdate(int16_t* output, int32_t chunk, AudioListCmd* list, int32_t update);
AudioListCmd* Synth_SaveReverb(AudioListCmd* list, int32_t reverb, int32_t update);
/* Saves bytes of working memory at dmem to any host address, keeping the host bytes around it. */
AudioListCmd* Synth_SaveUnaligned(AudioListCmd* list, uint32_t dmem, uint32_t bytes, void* host);

/* The commands of one sounding note in one update. */
AudioListCmd* Synth_RenderNote(int32_t noteIndex, const NoteSampleState* sampleState,
                               NoteSynthesisState* synthesis, int32_t chunk, AudioListCmd* list,
                               int32_t update);
AudioListCmd* Synth_MixEnvelope(AudioListCmd* list, const NoteSampleState* sampleState,
                                NoteSynthesisState* synthesis, int32_t chunk, uint32_t input,
                                int32_t delaySide);
AudioListCmd* Synth_ApplyStereoDelay(AudioListCmd* list, const NoteSampleState* sampleState,
                                     NoteSynthesisState* synthesis, int32_t bytes, int32_t init,
                                     int32_t delaySide);
AudioListCmd* Synth_ApplySurround(AudioListCmd* list, const NoteSampleState* sampleState,
                                  NoteSynthesisState* synthesis, int32_t chunk, uint32_t input, int32_t init);

#ifdef __cplusplus
}
#endif
