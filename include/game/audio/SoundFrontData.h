#pragma once

/* The sound front end's share of the game's resident data. The runtime's lifting fills it from the
 * cartridge image before the game's threads start, as the image's big-endian bytes; while nothing
 * fills it every table reads as zero: songs start at volume 0, effects have no channel to play on
 * and the scenes use profile 0. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Music. One volume byte per song 0..97; a byte with bit 7 set names an entry of the override
 * table. The battle music: a song number per arena index. The music volume and the plain
 * (sound test) volume: big-endian f32. The start-up flag: non-zero until the first game frame's
 * sound update has started the resident sequences. */
#define SOUND_SONG_COUNT 98
#define SOUND_SONG_VOLUME_OVERRIDES 28
#define SOUND_BATTLE_MUSIC_ENTRIES 256
extern uint8_t gSoundSongVolumes[SOUND_SONG_COUNT];
extern uint8_t gSoundSongVolumeOverrides[SOUND_SONG_VOLUME_OVERRIDES];
extern uint8_t gSoundBattleMusic[SOUND_BATTLE_MUSIC_ENTRIES];
extern uint8_t gSoundMusicVolume[4];
extern uint8_t gSoundPlainSongVolume[4];
extern uint8_t gSoundStartupFlag[1];

/* Effects. 173 records of 16 bytes: port-1 code at 0, channel code at 1, pitch (f32) at 4, second
 * parameter at 8, default pan at 9, channel mask (u16) at 10, priority at 12, flags at 13 (bit 0
 * pan from the source, bit 1 rotate by variant, bits 4-7 the random pitch kind). The pan presets:
 * per bank, four signed pan offsets at a stride of two bytes (bank 4 uses bank 2's). The bytes of
 * the effect kinds' system sounds (bit 7: none). */
#define SOUND_EFFECT_COUNT 173
#define SOUND_EFFECT_RECORD_BYTES 16
#define SOUND_EFFECT_BANKS 13
#define SOUND_PAN_PRESET_BYTES 8
#define SOUND_EFFECT_KIND_SOUNDS 62
extern uint8_t gSoundEffectTable[SOUND_EFFECT_COUNT * SOUND_EFFECT_RECORD_BYTES];
extern uint8_t gSoundPanPresets[SOUND_EFFECT_BANKS * SOUND_PAN_PRESET_BYTES];
extern uint8_t gSoundEffectKindSounds[SOUND_EFFECT_KIND_SOUNDS];

/* The random pitch variation: three records {u8 steps, pad, u16 weight scale}, the u16 step
 * weights, and four {low, high} pairs of f32 extreme factors. */
#define SOUND_PITCH_VARIATION_RECORDS 3
#define SOUND_PITCH_WEIGHTS 257
extern uint8_t gSoundPitchVariations[4 * SOUND_PITCH_VARIATION_RECORDS];
extern uint8_t gSoundPitchWeights[2 * SOUND_PITCH_WEIGHTS];
extern uint8_t gSoundPitchFactors[4 * 8];

/* Scenes. The battle sound sets: rows of {profile, scene value, commentary flag}. The arenas: the
 * row of each arena index 0..29. */
#define SOUND_BATTLE_SOUND_SETS 40
#define SOUND_ARENA_ENTRIES 30
extern uint8_t gSoundBattleSoundSets[3 * SOUND_BATTLE_SOUND_SETS];
extern uint8_t gSoundArenaSoundSets[SOUND_ARENA_ENTRIES];

/* Voices. Per species number 0..300, four bytes each: the announcer's delays (byte 0 for line
 * kinds 2-4, byte 1 for kind 1), and the event sounds' voice classes (bytes 0 and 1, 0..2). */
/* The move sounds: per move 1..251 the big-endian effect code it plays (0: none). */
#define SOUND_MOVE_SOUND_ENTRIES 252
extern uint8_t gSoundMoveSounds[2 * SOUND_MOVE_SOUND_ENTRIES];
#define SOUND_SPECIES_ENTRIES 301
extern uint8_t gSoundAnnouncerSpecies[4 * SOUND_SPECIES_ENTRIES];
extern uint8_t gSoundEventSpecies[4 * SOUND_SPECIES_ENTRIES];

/* Cries. The availability bits (bit 7 - (s - 1) mod 8 of byte (s - 1) / 8). The species with the
 * full set of battle-cry clips (u16 each, 0 ends the list early). The per-species rules of the
 * cry modes: rows of {species (u16), form (u16, 0: any), rule, argument}, a species of 0 ends
 * them; the rules are SOUND_CRY_RULE_*. */
#define SOUND_CRY_BITS_BYTES 32
#define SOUND_FULL_BATTLE_CRY_SPECIES 27
#define SOUND_CRY_RULE_ROWS 32
#define SOUND_CRY_RULE_BYTES 6
extern uint8_t gSoundCryAvailable[SOUND_CRY_BITS_BYTES];
extern uint8_t gSoundFullBattleCrySpecies[2 * SOUND_FULL_BATTLE_CRY_SPECIES];
extern uint8_t gSoundCryRules[SOUND_CRY_RULE_ROWS * SOUND_CRY_RULE_BYTES];

enum {
    /* While the commentary's mode value is 1, modes 0 and 2 become the argument (3 or 16). */
    SOUND_CRY_RULE_COMMENTARY_MODE = 1,
    /* Mode 1 becomes 4. */
    SOUND_CRY_RULE_MODE1_TO_4 = 2,
    /* Otherwise modes 0 and 2 become the argument (15 or 0). */
    SOUND_CRY_RULE_PLAIN_MODE = 3,
    /* Modes 0 and 2: the announcer says the form's name and clip m + 1 plays. */
    SOUND_CRY_RULE_SAY_FORM = 4,
    /* Modes 0 and 2: clip m + 2. */
    SOUND_CRY_RULE_CLIP_2 = 5,
    /* Modes 0 and 2: event sound 40 instead of a cry. */
    SOUND_CRY_RULE_EVENT_40 = 6,
    /* Modes 0 and 2: clip m + 7. */
    SOUND_CRY_RULE_CLIP_7 = 7,
    /* Mode 10 plays clip m + 6. */
    SOUND_CRY_RULE_MODE10 = 8,
    /* Mode 11 plays clip m + argument on channel 1. */
    SOUND_CRY_RULE_MODE11 = 9,
    /* Mode 1 fades the cry after the argument's frames instead of stopping channel 0. */
    SOUND_CRY_RULE_MODE1_FADE = 10,
};

/* Quiz sounds: two rows of four port-1 bytes (row 1 for variant 4). */
#define SOUND_QUIZ_BYTES 8
extern uint8_t gSoundQuizBytes[SOUND_QUIZ_BYTES];

#ifdef __cplusplus
}

namespace Game::Sound {
/* Every array above back to zero (tests only). */
void ResetFrontDataForTests();
} // namespace Game::Sound
#endif
