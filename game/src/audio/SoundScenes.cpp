// The sound scenes: a scene kind picks a driver profile (a battle its arena's sound set), a change
// of profile resets the driver, and the scene's resident sequences start once it is loaded.

#include "game/audio/SoundFrontEnd.h"

#include "SoundFrontState.h"

#include "game/audio/Sound.h"
#include "game/audio/AudioCmdQueue.h"
#include "game/audio/AudioFrame.h"
#include "game/audio/Commentary.h"
#include "game/audio/LumoSound.h"
#include "game/audio/SoundFrontData.h"
#include "game/audio/SoundVoices.h"

#include <cstdint>

namespace {

using namespace Game::Sound;

// Sound_LoadScene turns a scene kind into a driver profile, notes both in the shared front state
// and asks for a driver reset when the profile changes. Sound_IsSceneLoaded reports when that
// reset is done, and Sound_ApplyScene follows it, starting the sequences for the kind the load
// stored. For a battle, Sound_SelectBattleSoundSet can run before the load; its two overrides
// replace the arena row's values and last until the next apply.
constexpr std::int32_t kBattleScene = 8;
constexpr std::int32_t kFreshScene2 = 11;

// -1: the kind loads nothing; -2: the battle sound set decides.
std::int32_t ProfileOfKind(std::int32_t kind) {
    switch (kind) {
    case 0:
        return 0;
    case 1:
    case 2:
    case 5:
    case 7:
    case 9:
    case 10:
        return 1;
    case 3:
    case 4:
        return 5;
    case 6:
        return 6;
    case 8:
        return -2;
    case 12:
        return 7;
    case 13:
        return 8;
    case 30:
        return 2;
    default:
        return -1;
    }
}

// Each row is three bytes: profile, scene value and the announcer's active flag. A row outside the
// table reads as row 0, so callers need no check of their own.
const std::uint8_t* SoundSetRow(std::int32_t row) {
    if (row < 0 || row >= SOUND_BATTLE_SOUND_SETS) {
        row = 0;
    }
    return gSoundBattleSoundSets + 3 * row;
}

void StartCueSequence() {
    StartSequence(1, 0);
    PlayerVolume(1, 0.63f);
    Front().cuePlayer = 1;
}

// Battles run this too, not just kind 30. The bank number 35 is the sequence 0x23 started on
// player 3, so the two go together.
void FirstApplyOf30() {
    Sound_ResetBattleCries();
    StartSequence(3, 0x23);
    Front().battleCryBank = 35;
}

} // namespace

extern "C" {

// The three special values of sub win over any kind, so kind 10 with sub 10 gives row 31, not 13.
// The result -1 means that no row fits, and the load then takes row 0.
int32_t Sound_GetArenaSceneRow(int32_t kind, int32_t sub) {
    if (sub == 10) {
        return 31;
    }
    if (sub == 40) {
        return 33;
    }
    if (sub == 11) {
        return 32;
    }
    if (kind >= 0 && kind <= 9) {
        return kind;
    }
    switch (kind) {
    case 10:
        if (sub < 2) {
            return 10;
        }
        if (sub <= 4) {
            return 11;
        }
        if (sub <= 7) {
            return 12;
        }
        // Only 8 and 9 get this far, as sub 10 has already returned; in the same way the next test
        // is left with 12 alone.
        if (sub <= 10) {
            return 13;
        }
        if (sub <= 12) {
            return 14;
        }
        if (sub == 13) {
            return 15;
        }
        if (sub <= 17) {
            return 16;
        }
        if (sub <= 20) {
            return 17;
        }
        if (sub <= 23) {
            return 18;
        }
        return -1;
    case 11:
        return 19;
    case 12:
        return 20;
    case 13:
        return sub < 8 ? 21 + sub : -1;
    case 14:
        return 29;
    case 15:
        return 30;
    case 18:
        return 34;
    case 19:
        return 35;
    default:
        return -1;
    }
}

void Sound_SelectBattleSoundSet(int32_t arena) {
    // Only the profile and the scene value are overridden; the announcer flag still comes from the
    // arena's own row at load. An arena outside the table uses entry 14.
    const std::int32_t index = arena >= 0 && arena < SOUND_ARENA_ENTRIES ? arena : 14;
    const std::uint8_t* row = SoundSetRow(gSoundArenaSoundSets[index]);
    FrontEndState& f = Front();
    f.overrideSet = row[0];
    f.overrideValue = row[1];
}

void Sound_LoadScene(int32_t scene, int32_t arenaKind, int32_t subKind) {
    FrontEndState& f = Front();
    // 1.
    Announcer_BeginPhase(0);
    f.cryCounter = 0;
    f.battleCryCounter = 0;
    FadeOutPlayer(4, 0);
    // 2.
    const std::int32_t kind = scene == kFreshScene2 ? 2 : scene;
    std::int32_t profile = ProfileOfKind(kind);
    // The stored kind, profile and pending load stay as they were, though the cry counters are
    // already cleared and player 4 is fading.
    if (profile == -1) {
        return;
    }
    // 3.
    if (kind == kBattleScene) {
        std::int32_t rowIndex = Sound_GetArenaSceneRow(arenaKind, subKind);
        if (rowIndex <= 0) {
            rowIndex = 0;
        }
        const std::uint8_t* row = SoundSetRow(rowIndex);
        profile = f.overrideSet >= 0 ? f.overrideSet : row[0];
        f.sceneValue = f.overrideValue >= 0 ? f.overrideValue : row[1];
        Announcer_SetActive(row[2]);
        Announcer_SetBattleMode(arenaKind, subKind, f.sceneValue);
        f.arenaKind = arenaKind;
        f.arenaSubKind = subKind;
    }
    // 4.
    f.sceneKind = kind;
    // Scene 11 is kind 2 with a forced reset. Otherwise an equal profile keeps the driver running
    // and leaves firstApply and secondEffects alone: going from an applied kind 1 to kind 2, both
    // profile 1, does not start player 2 again.
    if (scene != kFreshScene2 && profile == f.profile) {
        f.loadPending = false;
        return;
    }
    // 5.
    f.profile = profile;
    f.loadPending = true;
    f.firstApply = true;
    f.secondEffects = false;
    Audio_RequestReset(static_cast<std::uint8_t>(profile));
}

int32_t Sound_IsSceneLoaded(void) {
    // What was queued while the driver resets would reach the new profile's players.
    Audio_ResetCmdQueue();
    FrontEndState& f = Front();
    if (!f.loadPending) {
        return 1;
    }
    if (Audio_CheckResetDone() == 1) {
        f.loadPending = false;
        return 1;
    }
    return 0;
}

void Sound_ApplyScene(void) {
    FrontEndState& f = Front();
    // 1.
    f.loadPending = false;
    // The overrides serve one applied scene: a battle loaded after this uses its arena's row
    // unless a set is selected again.
    f.overrideSet = -1;
    f.overrideValue = -1;
    StartCueSequence();
    // 2.
    const std::int32_t kind = f.sceneKind;
    switch (kind) {
    case 0:
        StartSequence(2, 6);
        PlayerVolume(2, 0.648f);
        break;
    case 12:
        StartSequence(3, 8);
        PlayerVolume(3, 0.72f);
        break;
    case 2:
    case 3:
    case 5:
    case 7:
    case 9:
    case 10:
        StartSequence(4, 5);
        PlayerVolume(4, 0.63f);
        [[fallthrough]];
    case 1:
    case 4:
        // The mark holds until the next reset, so moving between these kinds without one does not
        // restart player 2.
        if (!f.secondEffects) {
            StartSequence(2, 4);
            PlayerVolume(2, 0.63f);
            f.secondEffects = true;
        }
        break;
    default:
        break;
    }
    // 3.
    if (kind == 3 || kind == 4 || kind == 6) {
        StartSequence(3, 3);
        PlayerVolume(3, 0.765f);
        Audio_SendCmdQueue();
        Sound_InstallLumoInstrument();
    }
    // 4.
    if (!f.firstApply) {
        return;
    }
    f.firstApply = false;
    switch (kind) {
    case 0:
        StartSequence(2, 6);
        break;
    case 12:
        StartSequence(4, 2);
        PlayerVolume(2, 1.0f);
        break;
    case kBattleScene:
        StartSequence(4, 2);
        PlayerVolume(2, 1.0f);
        StartSequence(2, 1);
        PlayerVolume(2, 0.63f);
        StartSequence(1, 0x0A);
        StartCueSequence();
        FirstApplyOf30();
        break;
    case 30:
        FirstApplyOf30();
        break;
    default:
        break;
    }
}

int32_t Sound_GetSceneValue(void) {
    return Front().sceneValue;
}

} // extern "C"
