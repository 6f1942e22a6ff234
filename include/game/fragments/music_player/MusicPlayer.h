#pragma once

/* The music player, overlay "fragment73": any of the game's songs started and stopped by number
 * while a creature model dances, only to music. Game main thread only. */

#include "game/graphics/ModelLoader.h"
#include "game/graphics/ModelViews.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MUSIC_PLAYER_NAME "fragment73"
#define MUSIC_PLAYER_CONSOLE_BASE 0x8F500000u
#define MUSIC_PLAYER_ROM_START 0x362890u
#define MUSIC_PLAYER_ROM_END 0x363590u

#define MUSIC_PLAYER_SPECIES 172
#define MUSIC_PLAYER_DANCE 7

enum {
    MUSIC_PLAYER_FADING_IN = 0,
    MUSIC_PLAYER_CHOOSING = 1,
    MUSIC_PLAYER_FADING_OUT = 2,
    MUSIC_PLAYER_DONE = 3,
};

typedef struct MusicPlayerState {
    /* 0 the song row, 1 the exit row. */
    int16_t row;
    int16_t song;
    /* 0 when none plays. */
    int16_t playing;
    int16_t songCount;
    /* 7 while a song plays, else 0. */
    int16_t animation;
    int32_t loopState;
    ModelLoader* loader;
    ModelView* view;
    void* image;
    void* background;
} MusicPlayerState;

extern MusicPlayerState gMusicPlayer;

/* What the player asks of the sound driver: the game's own calls, or a test's. */
typedef struct MusicPlayerSound {
    void (*play)(int32_t song);
    void (*stop)(int32_t frames);
} MusicPlayerSound;
/* Tests only: null puts the game's calls back. */
void MusicPlayer_SetSoundForTests(const MusicPlayerSound* sound);

/* Both arguments are ignored; 0. */
uint32_t MusicPlayer_Main(uint32_t argument, void* pointer);
/* Controller 1's newly pressed and pressed-or-repeated buttons; 1 when the exit row's A asks to
 * leave. */
int32_t MusicPlayer_HandleInput(MusicPlayerState* state, uint16_t pressed, uint16_t repeated);
/* At the end of each round of the model's animation: the dance while a song plays, else the rest. */
void MusicPlayer_UpdateDance(MusicPlayerState* state);
void MusicPlayer_Draw(MusicPlayerState* state);

extern const FragmentRegistryEntry gMusicPlayerFragment;

#ifdef __cplusplus
}
#endif
