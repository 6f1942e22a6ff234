#pragma once

// The sound front end's one static record, shared by its modules, and the command helpers they
// queue with. It lives on the game's threads, which run one at a time under the run token.

#include "game/audio/AudioCmdQueue.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundVoices.h"

#include <cstdint>

namespace Game::Sound {

inline constexpr int kEffectChannels = 16;
inline constexpr int kSourceSlots = 15;

struct SourceSlot {
    // 0 free, 1 started this frame, 2 playing, 3 re-requested, 4 held.
    std::uint8_t state = 0;
    std::uint8_t channel = 0;
    std::uint8_t age = 0;
    std::uint8_t holdFrames = 0;
    // 0xFFFF: none.
    std::uint16_t effect = 0xFFFF;
    std::uint8_t touched = 0;
};

struct AnnouncerSlot {
    std::int32_t id = -1;
    std::int32_t countdown = -1;
    std::uint8_t third = 127;
    std::uint8_t bank = 0;
};

struct EffectSourceRecord {
    std::int32_t active = 0;
    std::int32_t pan = 0;
    std::int32_t depth = 0;
    std::int32_t volume = 0;
};

struct BattleCryTable {
    std::int32_t species = 0;
    std::uint32_t bytes = 0;
    std::uint32_t words[SOUND_BATTLE_CRY_TABLE_BYTES / 4] = {};
};

struct FrontEndState {
    // Music and the frame.
    // 0 none, 1 the cue sequence, 2 a cry bank on player 1.
    std::int32_t cuePlayer = 0;
    std::int32_t lastTempo = -1;
    bool tempoPending1 = false;
    bool tempoPending3 = false;
    bool song62On = false;
    bool song7On = false;
    bool song76On = false;
    bool secondHalf = false;
    std::uint8_t progress = 0;
    bool pendingSystemSound = false;
    bool surround = false;
    std::int32_t rampArmed = 0;
    std::int32_t rampFrames = 0;
    std::int32_t rampStep = 0;
    std::int32_t rampCount = 0;

    // Effects and system sounds.
    SoundEffectChannel channels[kEffectChannels] = {};
    SourceSlot slots[kSourceSlots] = {};
    std::int32_t lastChannel = 0;
    bool effectsEnabled = false;
    std::int32_t alternate = 0;
    std::int32_t threeWay = 0;
    std::int32_t threeWayChannel = 3;
    std::int32_t lastSystemSound = 0;
    std::uint8_t latch = 0;

    // Cues.
    std::int32_t cueToggle = 0;
    std::int32_t lastCue = -1;
    bool cueLatch = false;
    std::int32_t cue5Toggle = 0;
    std::int32_t lastCue5 = -1;

    // Scenes.
    std::int32_t sceneKind = -1;
    std::int32_t profile = -1;
    bool loadPending = false;
    bool firstApply = false;
    bool secondEffects = false;
    std::int32_t overrideSet = -1;
    std::int32_t overrideValue = -1;
    std::int32_t sceneValue = 0;
    std::int32_t arenaKind = 0;
    std::int32_t arenaSubKind = 0;

    // Announcer lines.
    AnnouncerSlot lines[2];
    std::int32_t specialIndex = 0;

    // Cries.
    std::int32_t cryBank = -1;
    std::int32_t cryCounter = 0;
    std::int32_t cryFadeCountdown = 0;
    std::int32_t cryFadeLength = 0;
    std::int32_t battleCryCounter = 0;
    std::uint32_t battleCryIndexBase = 0;
    BattleCryTable battleTables[2];
    std::int32_t lastTableReplaced = 1;
    std::int32_t battleCryBank = -1;
    std::int32_t lastBattleSlot = -1;

    // Events, sources and the rest.
    bool handheldIdle = true;
    bool kind39 = false;
    bool auxPending = false;
    std::int32_t quizToggle = 0;
    bool quizFlag = false;
    EffectSourceRecord sources[SOUND_EFFECT_SOURCES];
};

FrontEndState& Front();

inline void S32(std::uint32_t word, std::int32_t value) {
    Audio_QueueCmdS32(word, value);
}
inline void F32(std::uint32_t word, float value) {
    Audio_QueueCmdF32(word, value);
}
inline void S8(std::uint32_t word, std::int32_t value) {
    Audio_QueueCmdS8(word, static_cast<std::int8_t>(static_cast<std::uint8_t>(value)));
}
// Port nn of channel cc of player pp.
inline void WritePort(std::uint32_t player, std::uint32_t channel, std::uint32_t port, std::int32_t value) {
    S8(0x06000000u | player << 16 | channel << 8 | port, value);
}
// Sequence seq on player pp, no fade-in.
inline void StartSequence(std::uint32_t player, std::uint32_t seq) {
    S32(0x82000000u | player << 16 | seq << 8, 0);
}
inline void PlayerVolume(std::uint32_t player, float volume) {
    F32(0x41000000u | player << 16, volume);
}
inline void FadeOutPlayer(std::uint32_t player, std::int32_t frames) {
    S32(0x83000000u | player << 16, frames);
}
// Holds the rest of the queue for the next frame, so that port writes reach a new sequence.
inline void DeferThree() {
    for (int i = 0; i < 3; ++i) {
        S32(0xF8000000u, 0);
    }
}

// The front end's modules' own resets.
void ResetEffectSlotsAndChannels();

} // namespace Game::Sound
