// The music on player 0: the song requests with their remaps, volumes and mute sets, the arena's
// battle music, stops and fades, ducking and muting, and the tempo ramp.

#include "game/audio/SoundFrontEnd.h"

#include "SoundFrontState.h"
#include "SoundTables.h"

#include "game/audio/Commentary.h"
#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontData.h"
#include "game/audio/SoundVoices.h"

#include <algorithm>
#include <cstdint>

namespace {

using namespace Game::Sound;

// Sequences of the songs start after the driver's own.
constexpr std::int32_t kSongSequenceBase = 39;
// Song 1 is sequence 40 and song 97 is sequence 136. Requests above this are not songs themselves;
// Sound_PlayMusic maps some of them to one.
constexpr std::int32_t kLastSong = 97;
// Negative because 0 is a real value here: song 76 is sent a tempo of 0.
constexpr std::int32_t kNoTempo = -1;

// Mute flags per channel 0..15 of a song's channel mute set; -1 leaves the channel as it is.
using MuteSet = std::int8_t[16];
// The two sets of a song are opposites wherever they are not -1, so switching between them swaps
// which channels are heard while the song plays on.
constexpr MuteSet kSong62Mutes = {0, 0, 0, 0, 0, -1, -1, -1, 1, 0, 1, 1, 1, 1, 1, 1};
constexpr MuteSet kSong62SecondMutes = {1, 1, 1, 1, 1, -1, -1, -1, 0, 1, 0, 0, 0, 0, 0, 0};
constexpr MuteSet kSong7Mutes = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 1, 1, -1, -1};
constexpr MuteSet kSong7SecondMutes = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, 0, 0, -1, -1};

void SendMutes(const MuteSet& set) {
    for (std::uint32_t c = 0; c < 16; ++c) {
        if (set[c] >= 0) {
            // The channel sits in bits 8 to 15 of the command, so channel 9 gives 0x08000900.
            S8(0x08000000u | c << 8, set[c]);
        }
    }
}

// A byte with the top bit set is an index into the overrides: 0x83 reads override 3, and an index
// past that table gives 0. The song itself is not checked here, so callers must pass one within
// the volume table.
std::int32_t VolumeByte(std::int32_t song) {
    std::int32_t v = gSoundSongVolumes[song];
    if ((v & 0x80) != 0) {
        const std::int32_t index = v & 0x7F;
        v = index < SOUND_SONG_VOLUME_OVERRIDES ? gSoundSongVolumeOverrides[index] : 0;
    }
    return v;
}

void StartSong(std::int32_t song, float volume, std::int32_t tempo) {
    StartSequence(0, static_cast<std::uint32_t>(song + kSongSequenceBase));
    // A table volume of 127 gives the full passed volume, and 64 gives about half of it.
    PlayerVolume(0, static_cast<float>(VolumeByte(song)) / 127.0f * volume);
    if (tempo != kNoTempo) {
        S32(0x49000000u, tempo);
    }
}

// Kinds 0 to 10 have nine indices each, so kind 2 starts at 18. Later kinds have bases of their
// own, and whatever is not listed shares 132.
std::int32_t ArenaBase(std::int32_t kind) {
    if (kind >= 0 && kind <= 10) {
        return 9 * kind;
    }
    switch (kind) {
    case 11:
        return 113;
    case 12:
        return 118;
    case 13:
        return 119;
    case 14:
        return 127;
    case 15:
        return 128;
    case 18:
        return 131;
    default:
        return 132;
    }
}

// Kinds whose index does not add the sub-kind.
bool FixedArena(std::int32_t kind) {
    return !(kind >= 0 && kind <= 11) && kind != 13;
}

// The fixed songs are chosen before the table lookup, and those paths leave secondHalf unchanged.
// Otherwise it is set for kind 15 alone, and a later request for song 83 reads it.
std::int32_t BattleSong() {
    FrontEndState& f = Front();
    if (f.arenaKind == 19) {
        return 66;
    }
    if (f.arenaKind == 16 || f.arenaKind == 17 || f.arenaSubKind == 40) {
        return 23;
    }
    f.secondHalf = f.arenaKind == 15;
    // The clamp is needed because an index can be negative: kind 0 with sub-kind 40 gives -3.
    const std::int32_t index =
        std::clamp(Sound_GetBattleMusicIndex(f.arenaKind, f.arenaSubKind), 0, SOUND_BATTLE_MUSIC_ENTRIES - 1);
    return gSoundBattleMusic[index];
}

} // namespace

extern "C" {

// Kind 2 with sub-kind 4 gives 18 + 4 = 22. For narrow kinds sub-kind 11 is treated as 10 and
// gives the base, 18; for wide kind 11 it gives 113 + 11 = 124.
int32_t Sound_GetBattleMusicIndex(int32_t kind, int32_t sub) {
    const bool wide = kind >= 10 && kind <= 15;
    if (sub == 11) {
        sub = wide ? 11 : 10;
    }
    const std::int32_t base = ArenaBase(kind);
    if (sub == 40) {
        return base - 3;
    }
    if (sub == 10) {
        return wide ? base + 10 : base;
    }
    if (sub == 11) {
        return wide ? base + 11 : base - 2;
    }
    return FixedArena(kind) ? base : base + sub;
}

namespace {
void (*sMusicListener)(std::int32_t song) = nullptr;
} // namespace

void Sound_SetMusicListenerForTests(void (*listener)(int32_t song)) {
    sMusicListener = listener;
}

void Sound_PlayMusic(int32_t song) {
    // A listener replaces playback completely: it gets the number as requested, before the range
    // check and the remaps.
    if (sMusicListener != nullptr) {
        sMusicListener(song);
        return;
    }
    if (song < 0 || song > 104) {
        return;
    }
    FrontEndState& f = Front();
    Announcer_Reset();
    if (f.pendingSystemSound) {
        f.pendingSystemSound = false;
        Sound_PlaySystemSound(0x10014, 0, 0);
    }

    // Kept because the switch rewrites song, while the progress rule below depends on what was
    // asked: request 102 sets progress to 3, but a direct request for 62 leaves it alone.
    const std::int32_t requested = song;
    std::int32_t tempo = kNoTempo;
    bool secondMutes = false;
    switch (song) {
    case 100:
        song = 34;
        tempo = 17;
        break;
    case 101:
        song = 54;
        tempo = 40;
        break;
    case 104:
        song = 76;
        tempo = 20;
        break;
    case 70:
        tempo = 4;
        break;
    case 102:
        song = 62;
        secondMutes = true;
        break;
    case 103:
        song = 7;
        secondMutes = true;
        break;
    case 83:
        if (f.secondHalf) {
            song = 97;
        }
        break;
    case 90:
        Sound_PlayEventSound(3, 0);
        song = BattleSong();
        break;
    case 87:
        f.auxPending = false;
        break;
    case 49:
        Sound_StopSystemSound(65);
        break;
    default:
        break;
    }
    if (requested == 83) {
        f.progress = 0;
    } else if (requested != 62 && requested != 69 && requested != 85) {
        f.progress = 3;
    }

    // A song that is already on is not restarted; only its tempo or channel mutes are sent again
    // below.
    const bool running = (song == 62 && f.song62On) || (song == 7 && f.song7On) || (song == 76 && f.song76On);
    if (song <= kLastSong && !running) {
        StartSong(song, ReadBeFloat(gSoundMusicVolume), tempo);
    }
    if (song == 76) {
        f.song76On = true;
        // Sent even when the song is already on, so a plain request for 76 after 104 takes the
        // tempo value from 20 back to 0.
        S32(0x49000000u, tempo == kNoTempo ? 0 : tempo);
    } else if (song == 7) {
        f.song7On = true;
        SendMutes(secondMutes ? kSong7SecondMutes : kSong7Mutes);
    } else if (song == 62) {
        f.song62On = true;
        SendMutes(secondMutes ? kSong62SecondMutes : kSong62Mutes);
    }
    // Another song takes over player 0, so the flags must go; otherwise a later request for one of
    // these three would count as running and not start.
    if (song != 76 && song != 7 && song != 62) {
        f.song62On = false;
        f.song7On = false;
        f.song76On = false;
    }
}

void Sound_StopMusic(int32_t frames) {
    FadeOutPlayer(0, frames * 3);
    Audio_SendCmdQueue();
    FrontEndState& f = Front();
    // Cleared so that the next request for one of these songs starts it anew.
    f.song62On = false;
    f.song7On = false;
    f.song76On = false;
}

int32_t Sound_GetCurrentSong(void) {
    const SeqPlayer* p = SoundDriver_Player(0);
    if (p == nullptr || (p->flags & SEQ_PLAYER_ENABLED) == 0) {
        return 0;
    }
    return p->seqId - kSongSequenceBase;
}

int32_t Sound_GetSongCount(void) {
    return kLastSong;
}

// Starts the song directly, without the listener, remaps, mute sets or announcer reset of
// Sound_PlayMusic. Song 0 is refused here.
void Sound_PlaySongPlain(int32_t song) {
    if (song < 1 || song > kLastSong) {
        return;
    }
    StartSong(song, ReadBeFloat(gSoundPlainSongVolume), kNoTempo);
}

// Returns the table volume after overrides, and 0 for a song out of range; scale may be null.
int32_t Sound_GetSongVolume(int32_t song, float* scale) {
    const std::int32_t v = song >= 0 && song <= kLastSong ? VolumeByte(song) : 0;
    if (scale != nullptr) {
        *scale = static_cast<float>(v) / 127.0f;
    }
    return v;
}

void Sound_StartSong1(void) {
    StartSequence(0, 1);
}

void Sound_SetTempoRamp(int32_t kind) {
    // Stored plus one so that 0 can mean off: kind 4 arms the ramp as 5, and kind -1 disarms it.
    Front().rampArmed = kind + 1;
}

void Sound_UpdateTempoRamp(void) {
    FrontEndState& f = Front();
    // The counters are reset only in this disarmed state, so a new ramp starts from zero only
    // after an update has run while disarmed.
    if (f.rampArmed == 0) {
        f.rampFrames = 0;
        f.rampStep = 0;
        f.rampCount = 0;
        return;
    }
    if (f.rampFrames >= 450) {
        return;
    }
    // The divisor sets the pace: 15 raises the tempo value every 30 calls and ends at 15. With 80
    // the integer division gives 5 calls a step, so it ends at 90.
    const std::int32_t r = f.rampArmed == 5 ? 15 : f.rampArmed == 12 ? 30 : f.rampArmed == 7 ? 18 : 80;
    f.rampFrames += 1;
    f.rampStep += 1;
    if (f.rampStep >= 450 / r) {
        f.rampStep = 0;
        f.rampCount += 1;
        S32(0x49000000u, f.rampCount);
    }
}

void Sound_DuckMusic(void) {
    Sound_DisableEffects();
    S32(0x4B000000u, 1);
}

void Sound_RestoreMusic(void) {
    Sound_EnableEffects();
    S32(0x4C000000u, 1);
}

void Sound_UnmuteMusic(void) {
    S32(0xF2000000u, 0);
}

// The value rides in the command itself; the argument is 0 both for muting and for unmuting.
void Sound_MuteAll(int32_t on) {
    S32(on != 0 ? 0xF1FF0000u : 0xF2FF0000u, 0);
}

void Sound_FadeOutAll(int32_t frames) {
    Announcer_ResetAll();
    Announcer_Stop();
    Sound_ClearAnnouncerLines();
    // Covers players 0 to 4, with the same factor of three on the frame count as Sound_StopMusic.
    for (std::uint32_t p = 0; p <= 4; ++p) {
        FadeOutPlayer(p, frames * 3);
    }
    Front().secondEffects = false;
}

} // extern "C"
