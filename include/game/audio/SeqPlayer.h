#pragma once

/* A sequence player runs the top-level script of one sequence: tempo, up to 16 channels, eight I/O
 * ports shared with the game, and the fade, mute and volume state of the whole sequence. The
 * driver's state holds players 0 to 4; player 5 lives beside it. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct SeqChannel;
struct NotePool;

/* A member of one of the driver's circular lists; in a list head the owner slot holds the count. */
typedef struct AudioListItem {
    struct AudioListItem* prev;
    struct AudioListItem* next;
    union {
        void* owner;
        int32_t count;
    } u;
    struct NotePool* pool;
} AudioListItem;

/* Free notes, notes that keep sounding after their layer moved on, notes releasing, notes active. */
typedef struct NotePool {
    AudioListItem disabled;
    AudioListItem decaying;
    AudioListItem releasing;
    AudioListItem active;
} NotePool;

/* Shared by players, channels and layers. */
typedef struct SeqScriptState {
    uint8_t* pc;
    uint8_t* stack[4];
    uint8_t remainingLoopIters[4];
    uint8_t depth;
    /* The working register; -1 means none for the table commands. */
    int8_t value;
} SeqScriptState;

/* SeqPlayer flags. */
enum {
    SEQ_PLAYER_ENABLED = 0x01,
    SEQ_PLAYER_FINISHED = 0x02,
    SEQ_PLAYER_MUTED = 0x04,
    SEQ_PLAYER_RECALCULATE_VOLUME = 0x20,
    SEQ_PLAYER_STOPPED = 0x40,
    SEQ_PLAYER_FREQUENCY_SCALE = 0x80,
};

typedef struct SeqPlayer {
    uint8_t flags;
    /* Fade: 0 normal, 1 fading in, 2 fading out. */
    uint8_t state;
    uint8_t noteAllocPolicy;
    uint8_t muteBehavior;
    /* 255: none. */
    uint8_t seqId;
    uint8_t defaultFontId;
    uint8_t playerIndex;
    uint16_t tempo;
    uint16_t tempoAcc;
    int16_t tempoChange;
    int16_t transposition;
    uint16_t delay;
    uint16_t fadeTimer;
    uint16_t storedFadeTimer;
    uint16_t scriptCounter;
    /* Every script address is an offset from here. */
    uint8_t* seqData;
    float fadeVolume;
    float fadeVelocity;
    float savedVolume;
    float muteVolumeScale;
    float fadeVolumeScale;
    float appliedVolume;
    float freqScale;
    /* A slot without a channel points at the shared disabled channel. */
    struct SeqChannel* channels[16];
    SeqScriptState scriptState;
    const uint8_t* shortNoteVelocityTable;
    const uint8_t* shortNoteGateTable;
    NotePool notePool;
    int32_t skipTicks;
    uint32_t tickCount;
    /* 255: empty. */
    uint8_t ioPorts[8];
} SeqPlayer;

/* Players 0 to 5, null for other indexes. */
SeqPlayer* SoundDriver_Player(int32_t index);

/* Disables the channels, releases the player's notes and marks its sequence and font
 * discardable. */
void SeqPlayer_Disable(SeqPlayer* player);
/* The set-up of one player record, then its reset. */
void SeqPlayer_Init(SeqPlayer* player);
/* At each profile set-up: the layer free list, every player and the internal player. */
void Audio_InitSequencePlayers(void);

#ifdef __cplusplus
}
#endif
