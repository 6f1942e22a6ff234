// The event sounds of player 2 channels 0-2 (crowd and battle events), the effect sources, and the
// auxiliary and quiz sounds of players 3 and 4.

#include "game/audio/SoundVoices.h"

#include "SoundFrontState.h"

#include "game/core/BattleVisuals.h"
#include "game/audio/Commentary.h"
#include "game/audio/SoundFrontData.h"
#include "game/audio/SoundFrontEnd.h"

#include "port/runtime/ConsoleLibrary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

using namespace Game::Sound;

// Turns numeric sound requests into codes written to sequence player ports: events and moves go to
// player 2, auxiliary sounds to player 3 and quiz sounds to player 4. Each request is mapped to a
// channel and a code, and that pair goes out through WritePort. The flags in the shared front-end
// state make some results depend on earlier calls. A test listener, when set, takes its request
// before any port or flag is touched. Effect sources take another path: position is turned into
// pan, depth and volume, which are stored to be read back.
constexpr std::uint32_t kBeamLogOrigin = 0x80024280u;
constexpr float kPi = 3.14159265358979f;

void Event(std::uint32_t channel, std::int32_t code) {
    WritePort(2, channel, 0, code);
}

// Scene values 1..9: two codes of their own, then 62..68.
void ByScene(std::int32_t first, std::int32_t second) {
    const std::int32_t v = Sound_GetSceneValue();
    if (v < 1 || v > 9) {
        return;
    }
    // Scene 5 gives 62 + 2 = 64. Just scenes 1 and 2 use the caller's pair, so kinds 0 and 3, with
    // or without surround, sound alike in scenes 3 to 9.
    Event(0, v == 1 ? first : v == 2 ? second : 62 + (v - 3));
}

// The voice class (byte 0 or 1) of a species' entry; -1 for no sound.
std::int32_t VoiceClass(std::int32_t species, std::int32_t byte) {
    // These substitutions must come before the range test, which would otherwise turn the special
    // numbers away. 252 and 253 have no substitute and stay silent.
    if (species == 279 || species == 300) {
        species = 25;
    } else if (species >= 254 && species <= 278) {
        species = 201;
    } else if (species < 1 || species > 251) {
        return -1;
    }
    // Four bytes per species. Values of 3 and up mean silence; callers subtract the class from a
    // base code, so 0 to 2 select three neighbouring codes.
    const std::int32_t v = gSoundEventSpecies[4 * species + byte];
    return v < 3 ? v : -1;
}

// The list is indexed without a check, so the caller's range of kinds must match its length: kind
// 17 with first 13 takes entry 4.
std::int32_t Pick(std::int32_t kind, std::int32_t first, std::initializer_list<std::int32_t> codes) {
    return *(codes.begin() + (kind - first));
}

void ToChannel45(std::int32_t code) {
    FrontEndState& f = Front();
    // Flipped before use, so successive codes alternate between channels 4 and 5 and a new one
    // does not land on the channel used just before.
    f.quizToggle ^= 1;
    WritePort(4, 4 + static_cast<std::uint32_t>(f.quizToggle), 0, code);
}

// A test's listener, which takes every event sound in place of the driver.
void (*sEventSoundListener)(std::int32_t kind, std::int32_t argument) = nullptr;
void (*sMoveSoundListener)(std::int32_t move, std::int32_t species, std::int32_t variant) = nullptr;
void (*sQuizSoundListener)(std::int32_t code, std::int32_t a, std::int32_t variant) = nullptr;

} // namespace

extern "C" {

void Sound_SetEventSoundListenerForTests(void (*listener)(int32_t kind, int32_t argument)) {
    sEventSoundListener = listener;
}

void Sound_SetMoveSoundListenerForTests(void (*listener)(int32_t move, int32_t species, int32_t variant)) {
    sMoveSoundListener = listener;
}

// Only the move picks the sound; species and variant matter to the listener alone, which sees them
// after the substitutions and never sees a move out of range.
void Sound_PlayMoveSound(int32_t move, int32_t species, int32_t variant, int32_t /*argument*/) {
    if (move == 300) {
        move = 1;
    }
    if (move < 1 || move > 251) {
        return;
    }
    if (species == 279) {
        species = 300;
    } else if (species >= 254 && species <= 278) {
        species = 201;
    }
    if (sMoveSoundListener != nullptr) {
        sMoveSoundListener(move, species, variant);
        return;
    }
    // Two bytes per move, high byte first: 0x01 and 0x2C would make 300. A code of 0 marks a move
    // without a sound.
    const std::int32_t code = gSoundMoveSounds[2 * move] << 8 | gSoundMoveSounds[2 * move + 1];
    if (code != 0) {
        Event(1, code);
    }
}

void Sound_PlayEventSound(int32_t kind, int32_t argument) {
    if (sEventSoundListener != nullptr) {
        sEventSoundListener(kind, argument);
        return;
    }
    FrontEndState& f = Front();
    const bool surround = f.surround;
    const std::int32_t v = Sound_GetSceneValue();
    if (kind == 0) {
        surround ? ByScene(7, 8) : ByScene(1, 2);
    } else if (kind == 1) {
        if (v == 1 || v == 2) {
            Event(1, v == 1 ? 3 : 4);
        }
    } else if (kind == 2) {
        if (v == 1 || v == 2) {
            // Outside scenes 1 and 2 this kind is silent, unlike kind 0, which has codes for
            // scenes 3 to 9 too.
            Event(0, surround ? (v == 1 ? 9 : 10) : (v == 1 ? 5 : 6));
        }
    } else if (kind == 3) {
        surround ? ByScene(54, 55) : ByScene(52, 53);
    } else if (kind == 4) {
        argument != 0 ? Event(1, 12) : Event(2, 11);
    } else if (kind == 5 || kind == 6) {
        Event(2, kind == 5 ? 13 : 14);
    } else if (kind == 7) {
        if (const std::int32_t c = VoiceClass(argument, 0); c >= 0) {
            // Class 0 gives 17 and class 2 gives 15.
            Event(1, 17 - c);
        }
    } else if (kind >= 8 && kind <= 11) {
        Event(1, 18 + (kind - 8));
    } else if (kind == 12) {
        // Tested ahead of VoiceClass, which would fold both numbers into species 25 and answer
        // with one of that entry's codes.
        if (argument == 279 || argument == 300) {
            Event(1, 25);
        } else if (const std::int32_t c = VoiceClass(argument, 1); c >= 0) {
            Event(1, 24 - c);
        }
    } else if (kind >= 13 && kind <= 20) {
        // The list skips 30 and 33, which belong to kinds 40 and 38.
        Event(1, Pick(kind, 13, {26, 27, 28, 29, 31, 32, 34, 35}));
    } else if (kind == 21) {
        Sound_PlayCry(201, 201, 1, 0, 0);
    } else if (kind >= 22 && kind <= 25) {
        Event(1, 37 + (kind - 22));
    } else if (kind == 27 || kind == 28) {
        Event(0, kind == 27 ? 42 : 43);
    } else if (kind >= 29 && kind <= 37) {
        Event(1, Pick(kind, 29, {44, 45, 46, 47, 49, 50, 51, 73, 74}));
    } else if (kind == 38) {
        Event(1, 33);
        f.kind39 = false;
    } else if (kind == 39) {
        Event(2, 48);
        // Remembered for kind 50: the next one is swallowed unless kind 38 comes first and clears
        // the flag.
        f.kind39 = true;
    } else if (kind == 40) {
        Event(1, 30);
    } else if (kind == 41 || kind == 42) {
        Event(0, kind == 41 ? 70 : 71);
    } else if (kind == 45) {
        Event(2, 76);
    } else if (kind == 46 || kind == 47) {
        Event(1, kind == 46 ? 78 : 79);
    } else if (kind == 50) {
        // After kind 39, one kind 50 plays nothing and only clears the flag; the one after it
        // plays 56 again.
        if (!f.kind39) {
            Event(2, 56);
        } else {
            f.kind39 = false;
        }
    } else if (kind == 51) {
        if (argument >= 0 && argument <= 3) {
            // Arguments 0 to 3 count down from 61 to 58; 10 has its own code and other values are
            // silent.
            Event(1, 61 - argument);
        } else if (argument == 10) {
            Event(1, 57);
        }
    } else if (kind == 52) {
        Event(2, 69);
    } else if (kind == 60 || kind == 61) {
        Event(2, kind == 60 ? 72 : 77);
    } else if (kind == 70) {
        Event(2, 75);
    } else if (kind >= 100 && kind <= 106) {
        Event(0, 62 + (kind - 100));
    } else {
        // Kinds without a branch, such as 26, 43 and 44, are not ignored but play this code.
        Event(0, 41);
    }
}

// The stop addresses a channel, not one sound, so kinds 0 and 100 send the same write. Kinds not
// listed here cannot be stopped this way.
void Sound_StopEventSound(int32_t kind) {
    if (kind == 0 || (kind >= 26 && kind <= 28) || (kind >= 100 && kind <= 106)) {
        WritePort(2, 0, 5, 1);
    } else if (kind == 30 || kind == 35) {
        WritePort(2, 1, 5, 1);
    }
}

void Sound_SetEffectSource(int32_t index, float distance, float angle) {
    if (index < 0 || index >= SOUND_EFFECT_SOURCES) {
        return;
    }
    EffectSourceRecord& source = Front().sources[index];
    // A negative distance switches the source off and leaves its last pan, depth and volume
    // readable.
    if (distance < 0.0f) {
        source.active = 0;
        return;
    }
    std::uint32_t bits = 0;
    std::memcpy(&bits, &angle, sizeof bits);
    Port_SetBeamPhase(bits, kBeamLogOrigin);
    // A full turn is 65536 units. Angle 16384 gives pan 64 and depth 0; 32768 gives pan 127 and
    // depth about 64. The cap at 127 is needed because 64 + 64 would not fit a signed byte.
    const float a = kPi * (angle - 16384.0f) / 32768.0f;
    const auto pan = static_cast<std::int32_t>(std::min(127.0f, 64.0f + 64.0f * port_sinf(a)));
    const auto depth = static_cast<std::int32_t>(std::min(127.0f, 64.0f - 64.0f * port_cosf(a)));
    // Falls linearly to 0 at 30000 and beyond: distance 15000 gives 0.5, stored as 16384.
    const float volume = (30000.0f - std::min(distance, 30000.0f)) / 30000.0f;
    source.active = 1;
    source.pan = pan;
    source.depth = depth;
    source.volume = static_cast<std::int32_t>(32768.0f * volume);
    if (index == 2 && Sound_GetSceneValue() == 9) {
        const std::int32_t battleKind = Announcer_GetSetupBattleKind();
        // A negative battle kind means none is known, and then nothing is sent to the driver; the
        // stored record is updated in any case.
        if (battleKind >= 0 && battleKind != 1 && battleKind != 3) {
            S8(0x03020000u, pan);
            S8(0x12020000u, depth);
            F32(0x01020000u, volume);
        }
    }
}

int32_t Sound_GetSourceWord(int32_t index, int32_t n) {
    if (index < 0 || index >= SOUND_EFFECT_SOURCES) {
        return 0;
    }
    const EffectSourceRecord& s = Front().sources[index];
    switch (n) {
    case 0:
        return s.active;
    case 1:
        return s.pan;
    case 2:
        return s.depth;
    case 3:
        return s.volume;
    default:
        return 0;
    }
}

void Sound_PlayAuxSound(int32_t code) {
    if (code < 1 || code > 12) {
        return;
    }
    // Channel 2 is left for codes 4, 5, 9, 10 and 11.
    std::uint32_t channel = 2;
    if (code == 1 || code == 6) {
        channel = 0;
    } else if (code == 2 || code == 3 || code == 7 || code == 8 || code == 12) {
        channel = 1;
    }
    if (code == 1) {
        Front().auxPending = true;
    }
    WritePort(3, channel, 0, code);
}

void Sound_SetQuizMusic(int32_t mode) {
    // Mode 2 takes both branches, so the fade must come before the start or it would hit the new
    // sequence.
    if (mode == 1 || mode == 2) {
        FadeOutPlayer(4, 0);
    }
    if (mode == 0 || mode == 2) {
        StartSequence(4, 7);
        PlayerVolume(4, 0.63f);
    }
}

void Sound_SetQuizSoundListenerForTests(void (*listener)(int32_t code, int32_t a, int32_t variant)) {
    sQuizSoundListener = listener;
}

void Sound_PlayQuizSound(int32_t code, int32_t a, int32_t variant) {
    if (sQuizSoundListener != nullptr) {
        sQuizSoundListener(code, a, variant);
        return;
    }
    FrontEndState& f = Front();
    // a of 3 gives code 7, and 0 gives 10.
    if (code == 100 && a <= 3) {
        ToChannel45(10 - a);
        f.quizFlag = false;
    } else if (code == 101) {
        // The flag lets repeated calls with code 101 start channel 6 once, until another code or a
        // of 0 clears it.
        if (!f.quizFlag) {
            WritePort(4, 6, 0, 1);
            f.quizFlag = true;
        }
        if (a >= 6) {
            ToChannel45(2);
        } else if (a >= 3) {
            ToChannel45(3);
        } else if (a >= 1) {
            ToChannel45(4);
        } else if (a == 0) {
            f.quizFlag = false;
            WritePort(4, 6, 0, 5);
        }
    } else if (code == 102) {
        // Channel 7 is not included.
        for (std::uint32_t c = 4; c <= 6; ++c) {
            WritePort(4, c, 5, 1);
        }
        f.quizFlag = false;
    } else if (code == 65541) {
        f.quizFlag = false;
        WritePort(4, 6, 0, 5);
    } else if (code == 65537 || code == 65551 || code == 65552) {
        // The low byte is the code: 65551 sends 15. These exact tests must precede the wide range
        // below, which would send 65551 to channel 4 or 5.
        WritePort(4, 6, 0, code & 0xFF);
    } else if (code == 65548 || code == 65549) {
        WritePort(4, 7, 0, code & 0xFF);
    } else if (code >= 65538 && code <= 131071) {
        ToChannel45(code & 0xFF);
    } else if (code <= 65535 && a >= 0 && a <= 3) {
        const auto channel = static_cast<std::uint32_t>(a);
        WritePort(4, channel, 0, code & 0xFF);
        // Variant 4 reads the second group of four bytes: a of 2 takes index 6 instead of 2.
        WritePort(4, channel, 1, gSoundQuizBytes[(variant == 4 ? 4 : 0) + a]);
    }
}

} // extern "C"
