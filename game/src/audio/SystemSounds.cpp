// The fixed-channel system sounds of player 2, the jingles of player 4 and the effect sets.

#include "game/audio/SoundEffects.h"

#include "SoundFrontState.h"

#include "game/audio/AudioFrame.h"
#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontData.h"

#include <cstdint>

namespace {

using namespace Game::Sound;

// Turns a sound code into writes to the ports of players 2 and 4. Sound_PlaySystemSound is the
// main entry: it sends codes 65537 to 65557 to channel 6 and hands 1 to 127 to PlayClassic, which
// picks the channel. The rotation counters, the latch and the last code live in the state returned
// by Front(), so the channel a sound gets can depend on the sounds before it. Effect sets go
// straight to channels 0 to 4 and leave that state alone, while jingles alternate through the same
// latch that code 62 tests.
void Write(std::int32_t channel, std::int32_t code) {
    WritePort(2, static_cast<std::uint32_t>(channel), 0, code);
}

void Frequency(std::int32_t channel, float scale) {
    F32(0x04020000u | static_cast<std::uint32_t>(channel) << 8, scale);
}

// Most sounds alternate between channels 0 and 1.
std::int32_t FlipAlternate() {
    FrontEndState& f = Front();
    f.alternate ^= 1;
    return f.alternate;
}

// The scale goes back to 1.0 after the write because code 95 leaves its own scale on whichever of
// the two channels it used.
void Alternating(std::int32_t code) {
    const std::int32_t t = FlipAlternate();
    Write(t, code);
    Frequency(t, 1.0f);
}

bool In(std::int32_t code, std::int32_t first, std::int32_t last) {
    return code >= first && code <= last;
}

bool ThreeWay(std::int32_t code) {
    return code == 45 || In(code, 50, 58) || In(code, 96, 102) || code == 105 || In(code, 109, 112);
}

void PlayClassic(std::int32_t code, std::int32_t side, std::int32_t argument) {
    FrontEndState& f = Front();
    if (code == 107) {
        f.pendingSystemSound = true;
        Alternating(code);
    } else if (code == 40) {
        // The last code is stored only after this function returns, so here it is still the
        // previous sound. A repeated 40 first writes 1 to port 5 of the channel the earlier one
        // used, then plays on the other.
        if (f.lastSystemSound == 40) {
            WritePort(2, static_cast<std::uint32_t>(f.alternate), 5, 1);
        }
        Alternating(code);
    } else if (code == 10 || code == 70) {
        // Uses only the low bit of the counter that the three-way sounds also advance. With the
        // counter at 2, the bit is 0: the counter becomes 1 and channel 4 is used; the next call
        // uses channel 3.
        const std::int32_t was = f.threeWay & 1;
        f.threeWay = was ^ 1;
        Write(was == 1 ? 3 : 4, code);
    } else if (code == 18 || In(code, 113, 118) || In(code, 125, 127)) {
        Write(2, code);
    } else if (code == 42) {
        Write(0, code);
    } else if (code == 43) {
        Write(1, code);
    } else if (ThreeWay(code)) {
        // Steps the counter through 0, 1 and 2, giving channels 3, 4 and 5. From 2 it returns to
        // 0, so channel 3 follows channel 5.
        f.threeWay = (f.threeWay + 1) % 3;
        f.threeWayChannel = f.threeWay + 3;
        Write(f.threeWayChannel, code);
        if (code == 101 || code == 102) {
            std::int32_t volume = 127;
            if (code == 102) {
                // Code 102 takes its level from the argument: 1 gives 80 / 127, about 0.63, and a
                // value outside 0 to 2 gives silence. Code 101 stays at full level.
                volume = argument == 0 ? 127 : argument == 1 ? 80 : argument == 2 ? 35 : 0;
            }
            const auto cc = static_cast<std::uint32_t>(f.threeWayChannel) << 8;
            S8(0x03020000u | cc, side != 0 ? 117 : 10);
            F32(0x02020000u | cc, static_cast<float>(volume) / 127.0f);
        }
    } else if (code == 60) {
        Write(2, code);
        f.latch = 0;
    } else if (code == 61) {
        WritePort(2, 3, 5, 1);
        Write(2, code);
        Frequency(2, 1.0f);
        f.latch = 0;
    } else if (code == 62) {
        // The first 62 starts the sound on channel 3 and sets the latch; while it stays set,
        // another 62 only raises the scale of channel 2 to 1.2. Codes 60 and 61 clear the latch.
        if (f.latch != 0) {
            Frequency(2, 1.2f);
        } else {
            Write(3, code);
            f.latch = 1;
        }
    } else if (In(code, 63, 65) || code == 83 || code == 85 || code == 91) {
        Write(4, code);
    } else if (In(code, 66, 69)) {
        Sound_PlayCue(163);
        Write(FlipAlternate(), code);
    } else if (code == 78 || code == 79 || code == 92) {
        WritePort(2, 5, 5, 1);
        Write(5, code);
    } else if (code == 84 || code == 86) {
        Write(5, code);
    } else if (code == 88) {
        Sound_PlayCue(3);
        Write(FlipAlternate(), code);
    } else if (code == 95) {
        const std::int32_t t = FlipAlternate();
        Write(t, Audio_NextRandom() % 3 == 0 ? 94 : 95);
        // Adds a small pitch variation in steps of 0.01: a draw ending in 7 gives 0.95 + 0.07 =
        // 1.02.
        Frequency(t, 0.95f + static_cast<float>(Audio_NextRandom() % 10) / 100.0f);
    } else {
        Alternating(code);
    }
}

struct EffectSet {
    std::int32_t set;
    std::uint8_t codes[4];
};

constexpr EffectSet kEffectSets[] = {
    {1, {1, 4, 0, 3}},   {2, {1, 6, 7, 5}},   {3, {1, 9, 0, 8}}, {4, {1, 11, 0, 10}}, {5, {1, 13, 14, 12}},
    {6, {1, 0, 0, 15}},  {7, {1, 17, 18, 16}}, {8, {1, 20, 0, 19}}, {10, {22, 0, 0, 0}},
};

} // namespace

extern "C" {

void Sound_PlaySystemSound(int32_t code, int32_t side, int32_t argument) {
    if (In(code, 65537, 65557)) {
        Write(6, code - 65536);
    } else if (In(code, 1, 127)) {
        PlayClassic(code, side, argument);
    } else {
        return;
    }
    // Stores the code as requested, so a 95 that played as 94 is still remembered as 95. A code
    // outside both ranges has returned earlier and leaves the old value.
    Front().lastSystemSound = code;
}

void Sound_StopSystemSound(int32_t code) {
    // Mirrors the fixed channels chosen in PlayClassic. Codes without an entry keep -1 and write
    // nothing; a rotating sound has no channel that its code alone could tell.
    std::int32_t channel = -1;
    if (code == 18 || In(code, 113, 115)) {
        channel = 2;
    } else if (code == 42) {
        channel = 0;
    } else if (code == 62) {
        channel = 3;
    } else if (code == 65) {
        channel = 4;
    } else if (code == 78 || code == 92) {
        channel = 5;
    }
    if (channel >= 0) {
        WritePort(2, static_cast<std::uint32_t>(channel), 5, 1);
    }
}

void Sound_PlayJingle(int32_t n) {
    if (n < 1 || n > 18) {
        return;
    }
    FrontEndState& f = Front();
    f.latch ^= 1;
    WritePort(4, f.latch, 0, n);
}

void Sound_PlayEffectSet(int32_t set) {
    for (const EffectSet& row : kEffectSets) {
        if (row.set != set) {
            continue;
        }
        if (set == 1) {
            Write(4, 21);
        }
        for (std::int32_t c = 0; c < 4; ++c) {
            Write(c, row.codes[c]);
        }
        return;
    }
}

void Sound_StopEffectSet(int32_t set) {
    if (set < 1 || set > 8) {
        return;
    }
    if (set == 7) {
        WritePort(2, 4, 5, 1);
    }
    Write(0, 2);
    for (std::uint32_t c = 1; c <= 3; ++c) {
        WritePort(2, c, 5, 1);
    }
}

void Sound_PlayEffectByKind(int32_t kind, int32_t a, int32_t b) {
    if (kind == 340) {
        if (a >= 0 && a < SOUND_EFFECT_KIND_SOUNDS && (gSoundEffectKindSounds[a] & 0x80) == 0) {
            // For an entry of 3 the code is 65552, which plays as 16 on channel 6. Entries above 8
            // pass 65557 and are dropped by the range check in Sound_PlaySystemSound.
            Sound_PlaySystemSound(65549 + gSoundEffectKindSounds[a], 0, 0);
        }
    } else if (kind == 1) {
        Sound_PlaySystemSound(101, a, b);
    } else if (kind == 0) {
        Sound_PlaySystemSound(102, a, b);
    }
}

void Sound_ResetLastSound(void) {
    Front().lastSystemSound = 0;
}

} // extern "C"
