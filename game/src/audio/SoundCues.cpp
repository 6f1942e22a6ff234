// The cues: one table from cue number to action, the cue-channel path of the cue sequence on
// player 1, and the sixth player's cues.

#include "game/audio/SoundCues.h"

#include "SoundFrontState.h"

#include "game/audio/AudioFrame.h"
#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundEffects.h"

#include <cstdint>

namespace {

using namespace Game::Sound;

// Maps a cue number to an action by scanning kCues for the row that holds it, then plays a system
// sound or jingle, stops a sound, runs special steps or writes to the cue sequence. CueChannel
// starts sequence 0 on player 1 if cuePlayer says that cues do not hold it, which takes the player
// from the cries. It then writes to one of two channels, switching when the cue number changes.
// Sound_PlayCueOnPlayer5 keeps a separate toggle and last cue, so player 1 is left alone when the
// sixth player exists.
enum class Act : std::uint8_t {
    // A cue channel write of the value (the cue number itself for kCueChannelOwn).
    CueChannel,
    CueChannelOwn,
    // Sound_PlaySystemSound with the advanced value.
    System,
    // Sound_PlayJingle with the advanced value.
    Jingle,
    // Sound_StopSystemSound (value).
    Stop,
    // Needed as an explicit row: a number without a row would go to the cue channel instead.
    Nothing,
    // The cues with steps of their own.
    Special,
};

// Cues first..last: the action with value + (cue - first).
struct CueRange {
    std::int16_t first;
    std::int16_t last;
    Act act;
    // Advanced by the cue's place in the range for System and Jingle; CueChannel and Stop use it
    // as it stands, so a range of those repeats one value.
    std::int32_t value;
};

// The rows run from 4 to 350 without gaps or overlaps. In an overlap the earlier row would win.
// Example: cue 323 in {320, 325, System, 60} plays system sound 63.
constexpr CueRange kCues[] = {
    {4, 4, Act::System, 103},
    {5, 5, Act::CueChannelOwn, 0},
    {6, 6, Act::System, 104},
    {7, 44, Act::CueChannelOwn, 0},
    {45, 45, Act::System, 116},
    {46, 46, Act::System, 127},
    {47, 49, Act::CueChannelOwn, 0},
    {50, 50, Act::System, 59},
    {51, 51, Act::CueChannelOwn, 0},
    {52, 52, Act::System, 2},
    {53, 53, Act::CueChannelOwn, 0},
    {54, 54, Act::System, 3},
    {55, 59, Act::CueChannelOwn, 0},
    {60, 60, Act::System, 5},
    {61, 61, Act::CueChannelOwn, 0},
    {62, 62, Act::System, 96},
    {63, 64, Act::System, 75},
    {65, 66, Act::System, 47},
    {67, 67, Act::Jingle, 13},
    {68, 68, Act::System, 49},
    {69, 69, Act::CueChannelOwn, 0},
    {70, 72, Act::System, 7},
    {73, 73, Act::System, 11},
    {74, 74, Act::System, 10},
    {75, 75, Act::System, 13},
    {76, 76, Act::System, 12},
    {77, 80, Act::System, 14},
    {81, 84, Act::System, 66},
    {85, 85, Act::Jingle, 12},
    {86, 86, Act::System, 88},
    {87, 89, Act::CueChannelOwn, 0},
    {90, 90, Act::System, 88},
    {91, 91, Act::System, 70},
    {92, 92, Act::System, 71},
    {93, 93, Act::System, 71},
    {94, 94, Act::System, 73},
    {95, 95, Act::System, 71},
    {96, 96, Act::System, 73},
    {97, 97, Act::Special, 0},
    {98, 98, Act::System, 77},
    {99, 99, Act::System, 72},
    {100, 100, Act::System, 18},
    {101, 101, Act::Stop, 18},
    {102, 102, Act::System, 19},
    {103, 104, Act::System, 24},
    {105, 108, Act::System, 20},
    {109, 109, Act::System, 30},
    {110, 111, Act::System, 24},
    {112, 112, Act::Special, 0},
    {113, 113, Act::System, 29},
    {114, 116, Act::System, 26},
    {117, 118, Act::System, 27},
    {119, 119, Act::System, 58},
    {120, 121, Act::Special, 0},
    {122, 122, Act::Nothing, 0},
    {123, 123, Act::System, 31},
    {124, 124, Act::System, 28},
    {125, 129, Act::CueChannelOwn, 0},
    {130, 130, Act::Jingle, 5},
    {131, 131, Act::Jingle, 11},
    {132, 132, Act::Jingle, 8},
    {133, 133, Act::Jingle, 7},
    {134, 139, Act::CueChannelOwn, 0},
    {140, 141, Act::Jingle, 1},
    {142, 142, Act::System, 31},
    {143, 143, Act::Jingle, 3},
    {144, 144, Act::CueChannel, 11},
    {145, 145, Act::CueChannel, 2},
    {146, 148, Act::Jingle, 4},
    {149, 149, Act::CueChannel, 3},
    {150, 150, Act::Jingle, 7},
    {151, 151, Act::Jingle, 8},
    {152, 152, Act::System, 46},
    {153, 159, Act::CueChannelOwn, 0},
    {160, 160, Act::CueChannel, 2},
    {161, 161, Act::Jingle, 9},
    {162, 162, Act::CueChannel, 3},
    {163, 163, Act::Jingle, 12},
    {164, 164, Act::CueChannelOwn, 0},
    {165, 172, Act::System, 50},
    {173, 173, Act::System, 45},
    {174, 174, Act::CueChannelOwn, 0},
    {175, 177, Act::System, 98},
    {178, 178, Act::System, 105},
    {179, 179, Act::CueChannelOwn, 0},
    {180, 181, Act::System, 32},
    {182, 189, Act::CueChannelOwn, 0},
    {190, 196, Act::System, 34},
    {197, 197, Act::Nothing, 0},
    {198, 199, Act::CueChannelOwn, 0},
    {200, 203, Act::Special, 0},
    {204, 204, Act::CueChannelOwn, 0},
    {205, 207, Act::System, 93},
    {208, 209, Act::Nothing, 0},
    {210, 210, Act::Jingle, 10},
    {211, 214, Act::CueChannelOwn, 0},
    {215, 215, Act::Nothing, 0},
    {216, 219, Act::CueChannelOwn, 0},
    {220, 231, Act::System, 65537},
    {232, 234, Act::CueChannelOwn, 0},
    {235, 235, Act::System, 97},
    {236, 236, Act::System, 106},
    {237, 237, Act::System, 108},
    {238, 249, Act::CueChannelOwn, 0},
    {250, 250, Act::Nothing, 0},
    {251, 269, Act::CueChannelOwn, 0},
    {270, 270, Act::System, 107},
    {271, 271, Act::Special, 0},
    {272, 278, Act::System, 109},
    {279, 279, Act::Nothing, 0},
    {280, 282, Act::System, 117},
    {283, 283, Act::Nothing, 0},
    {284, 284, Act::System, 122},
    {285, 285, Act::Nothing, 0},
    {286, 286, Act::CueChannelOwn, 0},
    {287, 287, Act::System, 65557},
    {288, 289, Act::CueChannelOwn, 0},
    {290, 290, Act::Stop, 113},
    {291, 292, Act::CueChannelOwn, 0},
    {293, 293, Act::System, 120},
    {294, 294, Act::CueChannelOwn, 0},
    {295, 295, Act::System, 121},
    {296, 299, Act::CueChannelOwn, 0},
    {300, 302, Act::System, 78},
    {303, 307, Act::System, 83},
    {308, 309, Act::System, 81},
    {310, 311, Act::System, 89},
    {312, 319, Act::CueChannelOwn, 0},
    {320, 325, Act::System, 60},
    {326, 329, Act::CueChannelOwn, 0},
    {330, 331, Act::Special, 0},
    {332, 334, Act::Jingle, 16},
    {335, 335, Act::System, 91},
    {336, 340, Act::CueChannelOwn, 0},
    {341, 343, Act::System, 124},
    {344, 344, Act::System, 41},
    {345, 349, Act::CueChannelOwn, 0},
    {350, 350, Act::System, 65555},
};

void System(std::int32_t code) {
    Sound_PlaySystemSound(code, 0, 0);
}

void PrepareCueSequence() {
    FrontEndState& f = Front();
    // A cry sets cuePlayer to 2, so the first cue after it restarts the cue sequence; further cues
    // reuse it. cryBank is left alone, which is why Sound_PlayCry tests cuePlayer as well as the
    // bank.
    if (f.cuePlayer == 1) {
        return;
    }
    StartSequence(1, 0);
    PlayerVolume(1, 0.63f);
    Audio_SendCmdQueue();
    DeferThree();
    f.cuePlayer = 1;
}

void CueChannel(std::int32_t v) {
    FrontEndState& f = Front();
    PrepareCueSequence();
    // A new cue moves to the other channel, while a repeat stays on the same one: with the toggle
    // at 0, cues 2, 2, 3 go to channels 1, 1, 0.
    if (v != f.lastCue) {
        f.cueToggle ^= 1;
    }
    const auto write = [&](std::int32_t x) {
        WritePort(1, static_cast<std::uint32_t>(f.cueToggle), 0, x);
        // Remembers the cue, not the value written: cue 51 writes 11, yet a following cue 11 still
        // counts as new and changes channel.
        f.lastCue = v;
    };
    switch (v) {
    case 1:
        // Leaves room for one more sounding of cue 271, which is silent once progress passes 2.
        f.progress = 2;
        write(1);
        break;
    case 2:
    case 3:
    case 8:
    case 9:
    case 10:
    case 11:
    case 14:
    case 15:
    case 16:
    case 18:
    case 19:
    case 20:
    case 21:
        write(v);
        break;
    case 5:
    case 17:
        // Cues 330 and 331 start system sound 92 along with a jingle; these two cues and cue 97
        // end it.
        Sound_StopSystemSound(92);
        write(v);
        break;
    case 51:
        System(1);
        write(11);
        break;
    case 55:
    case 56:
    case 57:
        System(4);
        write(12);
        break;
    case 61:
        write(13);
        System(6);
        break;
    // Numbers without a case write nothing and leave lastCue as it was, though the sequence has
    // been started by then and the toggle may have flipped.
    default:
        break;
    }
}

void Special(std::int32_t cue) {
    FrontEndState& f = Front();
    switch (cue) {
    case 97:
        Sound_StopSystemSound(92);
        System(74);
        break;
    case 112:
        // Clears the latch without stopping sound 42, so the next cue 120 starts 42 again.
        f.cueLatch = false;
        System(28);
        break;
    case 120:
        // The latch starts sound 42 once over a run of cue 120, while 43 sounds on every call. Cue
        // 121 stops 42, clears the latch and plays 44.
        if (!f.cueLatch) {
            System(42);
            f.cueLatch = true;
        }
        System(43);
        break;
    case 121:
        Sound_StopSystemSound(42);
        f.cueLatch = false;
        System(44);
        break;
    case 200:
    case 201:
    case 202:
    case 203:
        // Picks one of three neighbouring sounds at random: cue 200 gives 65537 to 65539, cue 203
        // gives 65546 to 65548. Cues 220 to 231 reach the same twelve sounds one by one.
        System(65537 + 3 * (cue - 200) + static_cast<std::int32_t>(Audio_NextRandom() % 3));
        break;
    case 271:
        // From a progress of 0 the sound plays three times and then stays silent; after cue 1 it
        // plays once.
        if (f.progress <= 2) {
            f.progress += 1;
            System(123);
        }
        break;
    case 330:
    case 331:
        System(92);
        Sound_PlayJingle(cue == 330 ? 14 : 15);
        break;
    default:
        break;
    }
}

// A test's listener, which takes every cue in place of the driver.
void (*sCueListener)(std::int32_t cue) = nullptr;

} // namespace

extern "C" {

void Sound_PlayCue(int32_t cue) {
    // Comes before the lookup, so with a listener set neither the driver nor the front-end state
    // is touched.
    if (sCueListener != nullptr) {
        sCueListener(cue);
        return;
    }
    for (const CueRange& row : kCues) {
        if (cue < row.first || cue > row.last) {
            continue;
        }
        const std::int32_t value = row.value + (cue - row.first);
        switch (row.act) {
        case Act::CueChannel:
            CueChannel(row.value);
            break;
        case Act::CueChannelOwn:
            CueChannel(cue);
            break;
        case Act::System:
            System(value);
            break;
        case Act::Jingle:
            Sound_PlayJingle(value);
            break;
        case Act::Stop:
            Sound_StopSystemSound(row.value);
            break;
        case Act::Nothing:
            break;
        case Act::Special:
            Special(cue);
            break;
        }
        return;
    }
    // Outside the table: the cue number goes to the cue channel.
    CueChannel(cue);
}

void Sound_SetCueListenerForTests(void (*listener)(int32_t cue)) {
    // Null hands the cues back to the driver.
    sCueListener = listener;
}

void Sound_PlayMenuCue(int32_t sound) {
    // The menus number their sounds as the cue table does (1 cursor, 2 pick, 3 back, 141 accept).
    Sound_PlayCue(sound);
}

void Sound_PlayCueOnPlayer5(int32_t cue) {
    // Profile set-up turns any count above 4 into 6, so more than 5 means player 5 is in use. With
    // fewer players the cue takes the usual path, table and listener included.
    if (gSoundDriver.sequencePlayerCount <= 5) {
        Sound_PlayCue(cue);
        return;
    }
    FrontEndState& f = Front();
    const SeqPlayer* p = SoundDriver_Player(5);
    // The player's own state is tested rather than a flag like cuePlayer: sequence 0 is started if
    // the player is disabled or holds another sequence.
    if (p == nullptr || (p->flags & SEQ_PLAYER_ENABLED) == 0 || p->seqId != 0) {
        StartSequence(5, 0);
        PlayerVolume(5, 0.63f);
        Audio_SendCmdQueue();
    }
    if (cue != f.lastCue5) {
        f.cue5Toggle ^= 1;
    }
    f.lastCue5 = cue;
    // The cue number is written as given; neither the kCues mapping nor the cases of CueChannel
    // apply here.
    WritePort(5, static_cast<std::uint32_t>(f.cue5Toggle), 0, cue);
}

} // extern "C"
