// The announcer's lines on player 4: armed, counted down in game frames, then handed to the
// channel's ports; and the species and special names the announcer says.

#include "game/audio/SoundVoices.h"

#include "SoundFrontState.h"

#include "game/core/Application.h"
#include "game/audio/AudioFrame.h"
#include "game/audio/Commentary.h"
#include "game/audio/SoundFrontData.h"

#include <cstdint>

namespace {

using namespace Game::Sound;

// Clip ids below it are names on channel 0; the others are commentary lines on channel 1.
constexpr std::int32_t kFirstCommentaryLine = 266;

void Empty(AnnouncerSlot& slot) {
    slot = AnnouncerSlot{};
}

// The delay of a special name (kind 10).
std::int32_t SpecialDelay(std::int32_t s) {
    switch (s) {
    case 252:
        return 12;
    case 254:
    case 255:
        return 17;
    case 256:
        return 19;
    case 257:
        return 23;
    case 258:
    case 264:
        return 0;
    case 260:
    case 262:
        return 5;
    case 261:
        return 3;
    case 263:
        return 26;
    case 265:
        return 16;
    default:
        return 10;
    }
}

} // namespace

extern "C" {

// Only arms the line: apart from port 3, the ports are written later by Sound_StartAnnouncerLines.
// Each channel has one slot, so a new line takes the place of one still counting down on the same
// channel.
void Sound_PlayAnnouncerLine(int32_t id, int32_t delay, int32_t third) {
    std::uint32_t channel = 0;
    std::uint8_t bank = 0;
    if (id >= kFirstCommentaryLine) {
        if (auto hook = Game_Application()->Subtitles_OnTextLine) {
            hook(static_cast<std::uint32_t>(id));
        }
        channel = 1;
        // The bank is read from the high bits before the mask drops them: 0x3005 becomes bank 2,
        // id 5, while 300 becomes bank 1 and stays 300.
        bank = (id & 0xF000) == 0x3000 ? 2 : 1;
        id &= 0xFFF;
    }
    WritePort(4, channel, 3, 1);
    AnnouncerSlot& slot = Front().lines[channel];
    slot.id = id;
    // A delay of 0 is stored as 2: two passes of Sound_StartAnnouncerLines count it down and the
    // third sends the line.
    slot.countdown = delay == 0 ? 2 : delay;
    slot.third = static_cast<std::uint8_t>(third);
    slot.bank = bank;
}

void Sound_StartAnnouncerLines(void) {
    for (std::uint32_t c = 0; c < 2; ++c) {
        AnnouncerSlot& slot = Front().lines[c];
        if (slot.id < 0) {
            continue;
        }
        // On the pass that takes the countdown from 1 to 0, port 3 is written once more, one pass
        // ahead of the clip number.
        if (slot.countdown == 1) {
            WritePort(4, c, 3, 1);
        }
        if (slot.countdown > 0) {
            slot.countdown -= 1;
            continue;
        }
        // The id is split over two ports in base 64: 300 goes out as 44 on port 0 and 4 on port 1.
        WritePort(4, c, 0, slot.id % 64);
        WritePort(4, c, 1, slot.id / 64);
        WritePort(4, c, 2, slot.third);
        if (c == 1) {
            WritePort(4, 1, 4, slot.bank);
        }
        Empty(slot);
    }
}

void Sound_ClearAnnouncerLines(void) {
    for (AnnouncerSlot& slot : Front().lines) {
        Empty(slot);
    }
}

void Sound_StopAnnouncerLines(void) {
    WritePort(4, 0, 3, 1);
    WritePort(4, 1, 3, 1);
    // The slots are emptied as well, or a line still counting down would start after the stop.
    Sound_ClearAnnouncerLines();
}

int32_t Sound_IsAnnouncerBusy(void) {
    // The slots are not looked at, so a line that is armed but not yet sent does not by itself
    // count as busy.
    return Audio_GetLayerSamplesLeft(4, 0, 0) > 0 ? 1 : 0;
}

void Sound_AnnounceSpecies(int32_t s, int32_t kind) {
    FrontEndState& f = Front();
    // Kind 10 passes a special name number, which has to skip this folding: 256 would otherwise
    // become 201. For the other kinds 254 to 278 become 201, 279 becomes 300, and what is then
    // neither 1 to 251 nor 300 says nothing.
    if (kind != 10) {
        if (s >= 254 && s <= 278) {
            s = 201;
        } else if (s == 279) {
            s = 300;
        }
        if ((s < 1 || s > 251) && s != 300) {
            return;
        }
    }
    const bool special = s == 300;
    // Four bytes per species; a number outside the table reads the first entry instead.
    const std::uint8_t* entry =
        s >= 0 && s < SOUND_SPECIES_ENTRIES ? gSoundAnnouncerSpecies + 4 * s : gSoundAnnouncerSpecies;
    std::int32_t e = s;
    std::int32_t delay = 3;
    std::int32_t third = 102;
    std::int32_t event = -1;
    switch (kind) {
    case 0:
        e = special ? 257 : s;
        delay = 0;
        break;
    case 1:
        e = special ? 252 : s;
        delay = special ? 3 : entry[1];
        third = special ? 102 : 90;
        event = 2;
        break;
    case 2:
        e = special ? 257 : s;
        delay = special ? 20 : entry[0];
        third = 77;
        break;
    case 3:
        e = special ? 257 : s;
        delay = special ? 20 : entry[0];
        third = 84;
        event = 1;
        break;
    case 4:
        e = special ? 256 : s;
        delay = special ? 27 : entry[0];
        // No event sound goes with the name while auxPending is set.
        event = f.auxPending ? -1 : 2;
        break;
    case 5: {
        const std::uint16_t move = Announcer_GetLastStartMove();
        if (!special || move == 18 || move == 46 || f.specialIndex < 2) {
            return;
        }
        e = 254;
        break;
    }
    case 6:
        if (!special || f.specialIndex < 2) {
            return;
        }
        e = 255;
        break;
    case 7:
        third = 38;
        break;
    case 8:
        delay = 7;
        third = 64;
        break;
    case 10:
        delay = SpecialDelay(s);
        break;
    default:
        delay = 0;
        third = 90;
        break;
    }
    // Names count from 1 and clips from 0: the last special name, 265, becomes clip 264, still
    // below kFirstCommentaryLine and so on channel 0.
    Sound_PlayAnnouncerLine(e - 1, delay, third);
    if (event >= 0) {
        Sound_PlayEventSound(event, 0);
    }
}

void Sound_AnnounceSpecial(int32_t index) {
    static constexpr std::int32_t kNames[9] = {256, 263, 262, 258, 259, 264, 261, 265, 260};
    // Kept even when the index is outside 2 to 10 and no name is said, because kinds 5 and 6 test
    // it later. Index 2 says name 256, with a delay of 19.
    Front().specialIndex = index;
    if (index >= 2 && index <= 10) {
        Sound_AnnounceSpecies(kNames[index - 2], 10);
    }
}

int32_t Sound_GetSpecialIndex(void) {
    return Front().specialIndex;
}

} // extern "C"
