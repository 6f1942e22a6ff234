// The front end's share of the resident data; the runtime's lifting fills it from the cartridge
// image.

#include "game/audio/SoundFrontData.h"

#include <cstring>

extern "C" {

// Holds the sound front end's tables as plain byte arrays with C linkage, so other code reaches
// them by their unmangled names. Having static storage, they are all zero until something fills
// them, and the one function here returns them to that state. Tables with wider entries are still
// byte arrays, sized as entry width times entry count, so putting the bytes together in the right
// order is left to the reader.
uint8_t gSoundSongVolumes[SOUND_SONG_COUNT];
uint8_t gSoundSongVolumeOverrides[SOUND_SONG_VOLUME_OVERRIDES];
uint8_t gSoundBattleMusic[SOUND_BATTLE_MUSIC_ENTRIES];
uint8_t gSoundMusicVolume[4];
uint8_t gSoundPlainSongVolume[4];
uint8_t gSoundStartupFlag[1];
alignas(16) uint8_t gSoundEffectTable[SOUND_EFFECT_COUNT * SOUND_EFFECT_RECORD_BYTES];
uint8_t gSoundPanPresets[SOUND_EFFECT_BANKS * SOUND_PAN_PRESET_BYTES];
uint8_t gSoundEffectKindSounds[SOUND_EFFECT_KIND_SOUNDS];
// The constant counts records, not bytes: record i starts at byte 4 * i, so record 3 covers bytes
// 12 to 15.
uint8_t gSoundPitchVariations[4 * SOUND_PITCH_VARIATION_RECORDS];
uint8_t gSoundPitchWeights[2 * SOUND_PITCH_WEIGHTS];
uint8_t gSoundPitchFactors[4 * 8];
uint8_t gSoundBattleSoundSets[3 * SOUND_BATTLE_SOUND_SETS];
uint8_t gSoundArenaSoundSets[SOUND_ARENA_ENTRIES];
uint8_t gSoundAnnouncerSpecies[4 * SOUND_SPECIES_ENTRIES];
uint8_t gSoundEventSpecies[4 * SOUND_SPECIES_ENTRIES];
uint8_t gSoundMoveSounds[2 * SOUND_MOVE_SOUND_ENTRIES];
uint8_t gSoundCryAvailable[SOUND_CRY_BITS_BYTES];
uint8_t gSoundFullBattleCrySpecies[2 * SOUND_FULL_BATTLE_CRY_SPECIES];
uint8_t gSoundCryRules[SOUND_CRY_RULE_ROWS * SOUND_CRY_RULE_BYTES];
uint8_t gSoundQuizBytes[SOUND_QUIZ_BYTES];

} // extern "C"

namespace Game::Sound {

// Each sizeof yields the whole table because the names are true arrays here; on a pointer it would
// clear only a few bytes. The list is kept by hand, so a table added above needs its own line, or
// values from one test would carry over into the next.
void ResetFrontDataForTests() {
    std::memset(gSoundSongVolumes, 0, sizeof gSoundSongVolumes);
    std::memset(gSoundSongVolumeOverrides, 0, sizeof gSoundSongVolumeOverrides);
    std::memset(gSoundBattleMusic, 0, sizeof gSoundBattleMusic);
    std::memset(gSoundMusicVolume, 0, sizeof gSoundMusicVolume);
    std::memset(gSoundPlainSongVolume, 0, sizeof gSoundPlainSongVolume);
    std::memset(gSoundStartupFlag, 0, sizeof gSoundStartupFlag);
    std::memset(gSoundEffectTable, 0, sizeof gSoundEffectTable);
    std::memset(gSoundPanPresets, 0, sizeof gSoundPanPresets);
    std::memset(gSoundEffectKindSounds, 0, sizeof gSoundEffectKindSounds);
    std::memset(gSoundPitchVariations, 0, sizeof gSoundPitchVariations);
    std::memset(gSoundPitchWeights, 0, sizeof gSoundPitchWeights);
    std::memset(gSoundPitchFactors, 0, sizeof gSoundPitchFactors);
    std::memset(gSoundBattleSoundSets, 0, sizeof gSoundBattleSoundSets);
    std::memset(gSoundArenaSoundSets, 0, sizeof gSoundArenaSoundSets);
    std::memset(gSoundAnnouncerSpecies, 0, sizeof gSoundAnnouncerSpecies);
    std::memset(gSoundEventSpecies, 0, sizeof gSoundEventSpecies);
    std::memset(gSoundMoveSounds, 0, sizeof gSoundMoveSounds);
    std::memset(gSoundCryAvailable, 0, sizeof gSoundCryAvailable);
    std::memset(gSoundFullBattleCrySpecies, 0, sizeof gSoundFullBattleCrySpecies);
    std::memset(gSoundCryRules, 0, sizeof gSoundCryRules);
    std::memset(gSoundQuizBytes, 0, sizeof gSoundQuizBytes);
}

} // namespace Game::Sound
