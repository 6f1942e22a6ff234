// The handheld-style sound command engine. Sections: the state and resident data; init and
// effect starts; the register write-out; notes and commands; the tick; the queries and presets.
//
// Scripts are read a byte at a time through the game's address conversion: a script that runs
// into memory nothing maps ends its channel as its own end command would.

#include "game/audio/LumoEngine.h"

#include "LumoMemory.h"
#include "SoundTables.h"

#include "game/audio/LumoChip.h"

#include "port/runtime/ConsoleLibrary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using namespace Game::Sound;

// ---- State and resident data ----

// A script that loops without ever reaching a note would hold the audio thread for ever; one that
// reads this many commands in one frame has run away and is ended.
constexpr std::int32_t kMaxCommandsPerRead = 4096;
// Channels below this play music and those from here up play effects; ch & 3 gives the hardware
// channel that one of each shares.
constexpr std::int32_t kEffectChannel = 4;

// State common to all channels. sweep, duty, envelope and frequency are working values rather than
// settings: TickChannel loads the last three from the channel it is running, and the write-out
// takes them from here.
struct Engine {
    bool running;
    bool priority;
    std::uint8_t masterVolume;
    // The music's volume while an effect plays; 0 means that nothing is saved.
    std::uint8_t savedMasterVolume;
    // Rebuilt from zero in each tick out of the pan bits of the channels that were written out.
    std::uint8_t enables;
    std::uint8_t sweep;
    std::uint8_t duty;
    std::uint8_t envelope;
    std::uint16_t frequency;
    // When not zero, the script command 0xE5 may not change the master volume.
    std::uint8_t lock;
    std::uint8_t byteE3;
    std::uint8_t byteF0;
    std::uint8_t signal;
    // Copied into the record of each channel started afterwards.
    std::uint16_t tagValue;
    std::uint8_t pulse1Block;
    LumoChannel channels[LUMO_CHANNEL_COUNT];
};

Engine sEngine{};

// Time 0 makes the write land at the start of the next render; the shadow has it at once.
void Write(std::uint32_t reg, std::uint32_t value) {
    LumoChip_WriteRegister(0xFF00u | reg, static_cast<std::uint8_t>(value), 0);
}

// Sees writes still in the chip's queue, so several changes to one register within a tick build on
// each other.
std::uint8_t Shadow(std::uint32_t reg) {
    return LumoChip_ReadShadow(0xFF00u | reg);
}

bool Active(std::int32_t ch) {
    return (sEngine.channels[ch].flagsA & LUMO_A_ACTIVE) != 0;
}

bool IsNoise(std::int32_t ch) {
    return (ch & 3) == 3;
}

// An option byte that cannot be reached counts as mono.
bool Stereo() {
    const std::uint8_t* option = LumoConsoleByte(LUMO_SOUND_OPTION_ADDRESS);
    return option != nullptr && (*option & 0x20) != 0;
}

// Four mono bytes are followed by four stereo ones. An unreadable table gives 0, which leaves the
// channel out of the enables.
std::uint8_t PanFor(bool stereo, std::int32_t hardwareChannel) {
    const std::uint8_t* pan = LumoConsoleByte(LUMO_PAN_TABLES_ADDRESS + (stereo ? 4u : 0u) +
                                              static_cast<std::uint32_t>(hardwareChannel));
    return pan != nullptr ? *pan : 0;
}

// On failure *value keeps what the caller put there.
bool ReadBe32At(std::uint32_t address, std::uint32_t* value) {
    std::uint8_t bytes[4] = {};
    if (!LumoReadBytes(address, bytes, sizeof bytes)) {
        return false;
    }
    *value = ReadBe32(bytes);
    return true;
}

// ---- Init and effect starts ----

void SilenceHardwareChannel(std::uint32_t first) {
    Write(first, 0);
    Write(first + 1, 0);
    Write(first + 2, 0x08);
    Write(first + 3, 0);
    Write(first + 4, 0x80);
}

// Runs with the interrupt mask raised and running cleared, so that a tick cannot work on
// half-reset state. The whole engine is replaced, which is why the lock is copied out first and
// put back afterwards.
void Init(bool keepLock) {
    const std::uint32_t old = port_osSetIntMask(1);
    Engine& e = sEngine;
    const std::uint8_t lock = e.lock;
    e.running = false;
    // Five registers to each hardware channel: 0x10, 0x15, 0x1A and 0x1F.
    for (std::uint32_t h = 0; h < 4; ++h) {
        SilenceHardwareChannel(0x10 + 5 * h);
    }
    Write(0x24, 0);
    Write(0x25, 0);
    Write(0x26, 0x80);
    e = Engine{};
    if (keepLock) {
        e.lock = lock;
    }
    e.masterVolume = 0x77;
    e.running = true;
    port_osSetIntMask(old);
}

// The record of a starting channel: what every start sets.
void StartRecord(std::int32_t ch, std::uint32_t script) {
    LumoChannel& c = sEngine.channels[ch];
    c = LumoChannel{};
    c.tempo = 256;
    c.speed = 1;
    c.script = script;
    c.tag = sEngine.tagValue;
}

// ---- The register write-out ----

void WritePulse1(const LumoChannel& c) {
    const Engine& e = sEngine;
    if ((c.update & LUMO_UPDATE_SWEEP) != 0) {
        Write(0x10, e.sweep);
    }
    if ((c.update & LUMO_UPDATE_NOTE_OFF) != 0) {
        // Clears this channel's status bit and keeps the sound-on bit and the others; the mask
        // differs for each hardware channel.
        Write(0x26, Shadow(0x26) & 0x8E);
        SilenceHardwareChannel(0x10);
        return;
    }
    const std::uint32_t low = e.frequency & 0xFF;
    const std::uint32_t high = (e.frequency >> 8) & 7;
    if ((c.update & LUMO_UPDATE_NOTE_START) != 0) {
        // The low six bits hold the length, which does not run because bit 6 of the control
        // register stays clear; the script's delays time the note.
        Write(0x11, e.duty | 0x3F);
        Write(0x12, e.envelope);
        Write(0x13, low);
        Write(0x14, high | 0x80);
        return;
    }
    if ((c.update & LUMO_UPDATE_FREQUENCY) != 0) {
        Write(0x13, low);
        // Written without the start bit, so the pitch moves and the note does not begin again. The
        // chip takes up a frequency only on this register's write.
        Write(0x14, high);
    }
    if ((c.update & LUMO_UPDATE_DUTY) != 0) {
        Write(0x11, (Shadow(0x11) & 0x3F) | e.duty);
    }
}

// At most one branch runs, so the low-frequency branch writes the duty too; a duty change in the
// same tick would otherwise be lost.
void WritePulse2(const LumoChannel& c) {
    const Engine& e = sEngine;
    const std::uint32_t low = e.frequency & 0xFF;
    if ((c.update & LUMO_UPDATE_NOTE_OFF) != 0) {
        Write(0x26, Shadow(0x26) & 0x8D);
        SilenceHardwareChannel(0x15);
    } else if ((c.update & LUMO_UPDATE_NOTE_START) != 0) {
        Write(0x16, e.duty | 0x3F);
        Write(0x17, e.envelope);
        Write(0x18, low);
        Write(0x19, ((e.frequency >> 8) & 7) | 0x80);
    } else if ((c.update & LUMO_UPDATE_FREQUENCY_LOW) != 0) {
        Write(0x16, (Shadow(0x16) & 0x3F) | e.duty);
        Write(0x18, low);
    } else if ((c.update & LUMO_UPDATE_DUTY) != 0) {
        Write(0x16, (Shadow(0x16) & 0x3F) | e.duty);
    }
}

// The low byte of the frequency goes to the chip as the noise setting that selects its table row.
void WriteNoise(const LumoChannel& c) {
    const Engine& e = sEngine;
    if ((c.update & LUMO_UPDATE_NOTE_OFF) != 0) {
        Write(0x26, Shadow(0x26) & 0x87);
        Write(0x1F, 0);
        Write(0x20, 0);
        Write(0x21, 0x08);
        Write(0x22, 0);
        Write(0x23, 0x80);
    } else if ((c.update & LUMO_UPDATE_NOTE_START) != 0) {
        Write(0x20, 0x3F);
        Write(0x21, e.envelope);
        Write(0x22, e.frequency & 0xFF);
        Write(0x23, 0x80);
    }
}

// Hardware channel 2 has no write-out. Bit 7 of pulse1Block holds back music channel 0 only, so
// effects on the same hardware still sound.
void WriteOut(std::int32_t ch) {
    const LumoChannel& c = sEngine.channels[ch];
    switch (ch & 3) {
    case 0:
        if (ch != 0 || (sEngine.pulse1Block & 0x80) == 0) {
            WritePulse1(c);
        }
        break;
    case 1:
        WritePulse2(c);
        break;
    case 3:
        WriteNoise(c);
        break;
    default:
        break;
    }
}

// ---- Notes and commands ----

void EndChannel(std::int32_t ch) {
    Engine& e = sEngine;
    LumoChannel& c = e.channels[ch];
    if (ch >= kEffectChannel || !Active(kEffectChannel)) {
        if (ch == kEffectChannel && (c.flagsA & LUMO_A_EFFECT) != 0) {
            // Nothing saved: the master volume the effect found is still the one in use.
            if (e.savedMasterVolume != 0) {
                e.masterVolume = e.savedMasterVolume;
            }
            // Back to 0, so that the next effect start saves the volume afresh.
            e.savedMasterVolume = 0;
            e.priority = false;
            e.channels[5].slideStep = 0;
            e.channels[7].slideStep = 0;
        }
        if (ch == kEffectChannel) {
            Write(0x10, 0);
        }
    }
    c.flagsA &= static_cast<std::uint8_t>(~LUMO_A_ACTIVE);
    c.update |= LUMO_UPDATE_NOTE_OFF;
    c.tag = 0;
    c.tag2 = 0;
}

// The position moves only after a successful read. A false result travels up through RunCommand or
// PlayNote to ReadCommands, which ends the channel.
bool ReadScript(LumoChannel& c, std::uint8_t* value) {
    const std::uint8_t* p = LumoConsoleByte(c.script);
    if (p == nullptr) {
        return false;
    }
    *value = *p;
    c.script += 1;
    return true;
}

// Fixed point with 8 fraction bits, whose remainder carries into the next note. With tempo 384,
// speed 3 and length 1 the first delay is 1152 = 4 frames and 128 left over; the next is 1280 = 5
// frames exactly, so the average stays 4.5.
void SetDelay(LumoChannel& c, std::uint32_t length) {
    const std::uint32_t d = std::uint32_t{c.tempo} * ((length * c.speed) & 0xFF) + c.delayFraction;
    c.delayFrames = static_cast<std::uint8_t>(d >> 8);
    c.delayFraction = static_cast<std::uint8_t>(d);
}

// Music notes: the pitch (1..15) and the transpose's low nibble pick an entry of the pitch table,
// an 11-bit frequency of the lowest octave; each octave up (the octave plus the transpose's high
// nibble, at most 7) halves the period 2048 - F.
std::uint16_t MusicFrequency(const LumoChannel& c) {
    // Pitch 0 is a rest and does not come here, hence the - 1; the limit keeps a high transpose
    // inside the table.
    const std::uint32_t index =
        std::min<std::uint32_t>(c.pitch - 1u + (c.transpose & 0x0Fu), LUMO_PITCH_ENTRIES - 1);
    std::uint8_t bytes[2] = {};
    const std::uint32_t base =
        LumoReadBytes(LUMO_PITCH_TABLE_ADDRESS + 2 * index, bytes, 2) ? ReadBe16(bytes) & 0x7FFu : 0;
    // A table entry of 44 with a shift of 2 gives 2048 - (2004 >> 2) = 1547.
    const std::uint32_t shift = std::min<std::uint32_t>(c.octave + (c.transpose >> 4), 7);
    return static_cast<std::uint16_t>(2048 - ((2048 - base) >> shift));
}

// False when a note's parameter could not be read (the channel has then ended).
bool PlayNote(std::int32_t ch, std::uint8_t byte) {
    LumoChannel& c = sEngine.channels[ch];
    // Effect notes use the whole byte as a length and bring their own envelope and frequency:
    // three more bytes, or two on noise, which has no high byte. Reading the wrong number would
    // take parameters for commands.
    if ((c.flagsA & (LUMO_A_EFFECT_NOTES | LUMO_A_EFFECT)) != 0) {
        c.update |= LUMO_UPDATE_NOTE_START;
        SetDelay(c, std::uint32_t{byte} + 1);
        std::uint8_t envelope = 0;
        std::uint8_t low = 0;
        std::uint8_t high = 0;
        if (!ReadScript(c, &envelope) || !ReadScript(c, &low) || (!IsNoise(ch) && !ReadScript(c, &high))) {
            return false;
        }
        c.envelope = envelope;
        c.frequency = IsNoise(ch) ? static_cast<std::uint16_t>((c.frequency & 0xFF00) | low)
                                  : static_cast<std::uint16_t>(high << 8 | low);
        return true;
    }
    if ((c.flagsA & LUMO_A_SKIP_PARAMETER) != 0) {
        return true;
    }
    // Music notes pack both values in one byte: 0x47 is pitch 4 for 8 units, and 0x07 a rest of 8
    // units.
    SetDelay(c, (byte & 0x0Fu) + 1);
    if ((byte >> 4) == 0) {
        c.update |= LUMO_UPDATE_NOTE_OFF;
    } else {
        c.pitch = byte >> 4;
        // Has to follow the line above, since MusicFrequency reads the pitch from the record.
        c.frequency = MusicFrequency(c);
        c.update |= LUMO_UPDATE_NOTE_START;
    }
    return true;
}

// Applies to channels 0 to 3 or 4 to 7, whichever half ch is in. Clearing the fractions starts the
// four from the same point, so their note lengths round alike.
void SetGroupTempo(std::int32_t ch, std::uint16_t tempo) {
    const std::int32_t group = ch & kEffectChannel;
    for (std::int32_t i = group; i < group + 4; ++i) {
        sEngine.channels[i].tempo = tempo;
        sEngine.channels[i].delayFraction = 0;
    }
}

// One command 0xD0..0xFE; false when a parameter could not be read.
bool RunCommand(std::int32_t ch, std::uint8_t command) {
    Engine& e = sEngine;
    LumoChannel& c = e.channels[ch];
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    if (command <= 0xD7) {
        c.octave = command & 7;
        return true;
    }
    // Parameters are read before a command changes anything, so one cut short has no partial
    // effect. Codes without a case take no parameter byte.
    switch (command) {
    case 0xD8:
        // Noise has no envelope byte in this command, so its scripts are one byte shorter here.
        if (!ReadScript(c, &a) || (!IsNoise(ch) && !ReadScript(c, &b))) {
            return false;
        }
        c.speed = a;
        if (!IsNoise(ch)) {
            c.envelope = b;
        }
        return true;
    case 0xD9:
        if (!ReadScript(c, &a)) {
            return false;
        }
        c.transpose = a;
        return true;
    case 0xDA:
        if (!ReadScript(c, &a) || !ReadScript(c, &b)) {
            return false;
        }
        SetGroupTempo(ch, static_cast<std::uint16_t>(a << 8 | b));
        return true;
    case 0xDB:
        if (!ReadScript(c, &a)) {
            return false;
        }
        c.duty = static_cast<std::uint8_t>(a << 6);
        return true;
    case 0xDC:
        if (!ReadScript(c, &a)) {
            return false;
        }
        c.envelope = a;
        return true;
    case 0xDD:
        if (!ReadScript(c, &a)) {
            return false;
        }
        e.sweep = a;
        c.update |= LUMO_UPDATE_SWEEP;
        return true;
    case 0xDE:
        if (!ReadScript(c, &a)) {
            return false;
        }
        c.flagsB |= LUMO_B_DUTY_PATTERN;
        // Holds four duty codes, rotated so that FrameEffects continues from the right one; the
        // lowest code is set as the duty at once.
        c.dutyPattern = static_cast<std::uint8_t>(a >> 2 | a << 6);
        c.duty = static_cast<std::uint8_t>((a & 3) << 6);
        return true;
    case 0xDF:
        // Toggles between the two note formats that PlayNote reads.
        c.flagsA ^= LUMO_A_EFFECT_NOTES;
        return true;
    case 0xE1:
        if (!ReadScript(c, &a) || !ReadScript(c, &b)) {
            return false;
        }
        c.flagsB |= LUMO_B_VIBRATO;
        // Clearing the direction bit makes the first vibrato move go downwards, since the bit is
        // flipped before use.
        c.flagsC &= static_cast<std::uint8_t>(~1u);
        c.vibratoDelay = a;
        c.vibratoDelayReload = a;
        c.vibratoExtent = static_cast<std::uint8_t>((b & 0x10) | (b >> 5));
        // Times 17 copies the nibble into both halves, 4 becoming 0x44: the low half counts down
        // and the high half refills it.
        c.vibratoRate = static_cast<std::uint8_t>((b & 0x0F) * 17);
        return true;
    case 0xE2:
        if (!ReadScript(c, &a)) {
            return false;
        }
        c.param53 = a;
        c.flagsB |= LUMO_B_E2;
        return true;
    case 0xE3:
    case 0xF0:
        // The flag works once: this command then takes no parameter and clears it.
        if ((c.flagsA & LUMO_A_SKIP_PARAMETER) != 0) {
            c.flagsA &= static_cast<std::uint8_t>(~LUMO_A_SKIP_PARAMETER);
            return true;
        }
        if (!ReadScript(c, &a)) {
            return false;
        }
        (command == 0xE3 ? e.byteE3 : e.byteF0) = a;
        return true;
    case 0xE4:
        if (!ReadScript(c, &a)) {
            return false;
        }
        c.pan = PanFor(Stereo(), ch & 3) & a;
        return true;
    case 0xE5:
        if (!ReadScript(c, &a)) {
            return false;
        }
        if (e.lock == 0) {
            e.masterVolume = a;
        }
        return true;
    case 0xE6:
        if (!ReadScript(c, &a) || !ReadScript(c, &b)) {
            return false;
        }
        c.flagsB |= LUMO_B_PITCH_SLIDE;
        // Signed and big-endian: 0xFFF0 slides down by 16 a tick.
        c.slideStep = static_cast<std::int16_t>(static_cast<std::uint16_t>(a << 8 | b));
        return true;
    case 0xE7:
        if (!ReadScript(c, &a)) {
            return false;
        }
        c.param50 = a;
        c.flagsB |= LUMO_B_E7;
        return true;
    case 0xE8:
        if (!ReadScript(c, &a)) {
            return false;
        }
        c.param51 = a;
        c.flagsB |= LUMO_B_E8;
        return true;
    case 0xE9:
        if (!ReadScript(c, &a)) {
            return false;
        }
        // The parameter is signed, so 0xFB takes a tempo of 256 to 251.
        SetGroupTempo(ch, static_cast<std::uint16_t>(c.tempo + static_cast<std::int8_t>(a)));
        return true;
    case 0xEC:
        e.priority = true;
        return true;
    case 0xED:
        e.priority = false;
        return true;
    case 0xEF:
        if (!ReadScript(c, &a)) {
            return false;
        }
        // The parameter has been read in mono as well, which keeps the script position right; only
        // its use depends on the option.
        if (Stereo()) {
            c.pan = PanFor(true, ch & 3) & a;
        }
        return true;
    case 0xF9:
        e.signal = 1;
        return true;
    case 0xFA:
        if (!ReadScript(c, &a)) {
            return false;
        }
        c.param21 = a;
        return true;
    case 0xFD: {
        const std::uint32_t countAddress = c.script;
        if (!ReadScript(c, &a) || !ReadScript(c, &b)) {
            return false;
        }
        if (a == 0) {
            // The jump counts back from the address of the count byte, not from the end of the
            // command. A count of 0 repeats without end.
            c.script = countAddress - b;
            return true;
        }
        if ((c.flagsA & LUMO_A_LOOP) == 0) {
            c.flagsA |= LUMO_A_LOOP;
            c.loopCount = static_cast<std::uint8_t>(a - 1);
        }
        // A count of 3 plays the section three times: the first pass stores 2 and jumps, the
        // second jumps with 1 left, and the third finds 0 and goes on. Each channel has one
        // counter, so counted loops cannot be nested within it.
        if (c.loopCount > 0) {
            c.loopCount -= 1;
            c.script = countAddress - b;
        } else {
            c.flagsA &= static_cast<std::uint8_t>(~LUMO_A_LOOP);
        }
        return true;
    }
    default:
        return true;
    }
}

// Runs commands until a note has been set up and returns there. Every other way out of the loop,
// whether an end byte, a failed read or too many commands, ends the channel below.
void ReadCommands(std::int32_t ch) {
    LumoChannel& c = sEngine.channels[ch];
    for (std::int32_t i = 0; i < kMaxCommandsPerRead; ++i) {
        std::uint8_t byte = 0;
        if (!ReadScript(c, &byte)) {
            break;
        }
        if (byte == 0xFF) {
            // Inside a subroutine the end byte returns to the caller; there is one return address,
            // so one level.
            if ((c.flagsA & LUMO_A_SUBROUTINE) != 0) {
                c.flagsA &= static_cast<std::uint8_t>(~LUMO_A_SUBROUTINE);
                c.script = c.returnAddress;
                continue;
            }
            break;
        }
        if (byte >= 0xD0) {
            if (!RunCommand(ch, byte)) {
                break;
            }
            continue;
        }
        if (PlayNote(ch, byte)) {
            return;
        }
        break;
    }
    EndChannel(ch);
}

// ---- The tick ----

void FrameEffects(LumoChannel& c) {
    // Runs after TickChannel has loaded the shared values, so changes to the channel alone would
    // come a tick late; that is why duty and slide update both.
    Engine& e = sEngine;
    if ((c.flagsB & LUMO_B_DUTY_PATTERN) != 0) {
        const std::uint8_t pattern = c.dutyPattern;
        c.dutyPattern = static_cast<std::uint8_t>(pattern << 2 | pattern >> 6);
        // A pattern of 0x39 gives the codes 3, 2, 1 and 0 over four ticks and is then back at
        // 0x39.
        c.duty = static_cast<std::uint8_t>(((pattern >> 4) & 3) << 6);
        e.duty = c.duty;
        c.update |= LUMO_UPDATE_DUTY;
    }
    if ((c.flagsB & LUMO_B_PITCH_SLIDE) != 0 && c.slideStep != 0) {
        // Kept in the record, so the slide adds up from tick to tick.
        c.frequency = static_cast<std::uint16_t>(c.frequency + c.slideStep);
        e.frequency = c.frequency;
        c.update |= LUMO_UPDATE_FREQUENCY;
    }
    // Vibrato: after its delay, every time the rate counter runs out the low byte of the note's
    // frequency moves up by the extent's high nibble or down by its low nibble, in turn.
    if ((c.flagsB & LUMO_B_VIBRATO) != 0) {
        if (c.vibratoDelay > 0) {
            c.vibratoDelay -= 1;
        } else if ((c.vibratoRate & 0x0F) != 0) {
            c.vibratoRate -= 1;
        } else {
            // Refills the counter from its high half: 0x40 becomes 0x44, so a rate of 4 moves the
            // pitch every fifth tick.
            c.vibratoRate = static_cast<std::uint8_t>((c.vibratoRate & 0xF0) | (c.vibratoRate >> 4));
            c.flagsC ^= 1;
            const std::int32_t low = c.frequency & 0xFF;
            const std::int32_t moved = (c.flagsC & 1) != 0 ? std::max(0, low - (c.vibratoExtent & 0x0F))
                                                           : std::min(0xFF, low + (c.vibratoExtent >> 4));
            // Only the shared copy moves; the record keeps the note's own pitch, from which the
            // next move starts.
            e.frequency = static_cast<std::uint16_t>((c.frequency & 0xFF00) | moved);
            c.update |= LUMO_UPDATE_FREQUENCY_LOW;
        }
    }
}

// A music channel goes on reading its script while an effect plays, so it is at the right place
// when its sound returns.
void TickChannel(std::int32_t ch) {
    Engine& e = sEngine;
    LumoChannel& c = e.channels[ch];
    // A delay of 4 counts down on three ticks and the fourth reads the next note, so a note lasts
    // as many ticks as its delay.
    if (c.delayFrames > 1) {
        c.delayFrames -= 1;
    } else {
        // Set before the script is read, so a vibrato command among the next bytes can replace it.
        c.vibratoDelay = c.vibratoDelayReload;
        c.flagsB &= static_cast<std::uint8_t>(~LUMO_B_READING);
        ReadCommands(ch);
    }
    e.duty = c.duty;
    e.envelope = c.envelope;
    e.frequency = c.frequency;
    FrameEffects(c);
    bool write = true;
    if (ch < kEffectChannel) {
        if (e.priority && LumoSound_AnyEffectActive() != 0) {
            c.update |= LUMO_UPDATE_NOTE_OFF;
        }
        // Effect channel 4 silences the write-out of all four music channels, not only the one on
        // its own hardware.
        write = !Active(kEffectChannel);
    }
    if (write) {
        WriteOut(ch);
        e.enables |= c.pan;
    }
    // Cleared even when nothing was written, so a held-back update does not come out late.
    c.update = 0;
}

} // namespace

extern "C" {

// ---- Init and effect starts ----

void LumoSound_InitEngine(void) {
    Init(false);
}

void LumoSound_InitKeepingLock(void) {
    Init(true);
}

void LumoSound_StartEffect(int32_t index) {
    if (index < 0 || index >= LUMO_EFFECT_COUNT) {
        return;
    }
    std::uint8_t record[LUMO_EFFECT_RECORD_BYTES] = {};
    if (!LumoReadBytes(LUMO_EFFECT_TABLE_ADDRESS +
                           LUMO_EFFECT_RECORD_BYTES * static_cast<std::uint32_t>(index),
                       record, sizeof record)) {
        return;
    }
    // The record gives the header row in byte 0, the slide in bytes 2 and 3 and the tempo in bytes
    // 4 and 5, both big-endian.
    LumoSound_StartEffectRow(record[0], static_cast<std::int16_t>(ReadBe16(record + 2)),
                             static_cast<std::int16_t>(ReadBe16(record + 4)));
}

void LumoSound_StartEffectRow(int32_t row, int16_t slideStep, int16_t tempo) {
    std::uint32_t rowAddress = 0;
    if (row < 0 || row >= LUMO_HEADER_ROWS ||
        !ReadBe32At(LUMO_HEADER_TABLE_ADDRESS + 4 * static_cast<std::uint32_t>(row), &rowAddress)) {
        return;
    }
    Engine& e = sEngine;
    const std::uint32_t old = port_osSetIntMask(1);
    // Stops the tick while the records are being rebuilt; the flag is set again at the end, so
    // starting an effect also lifts a pause.
    e.running = false;
    Write(0x26, 0x8F);
    const bool stereo = Stereo();
    const std::uint8_t* first = LumoConsoleByte(rowAddress);
    // The top two bits of the first entry hold the number of entries less one and its low three
    // bits the channel: 0x84 means three entries, the first on channel 4.
    const std::uint32_t entries = first != nullptr ? (*first >> 6) + 1u : 0u;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint32_t entry = rowAddress + 8 * i;
        const std::uint8_t* channelByte = LumoConsoleByte(entry);
        std::uint32_t script = 0;
        // An unreadable entry ends the list; channels already started from it stay started.
        if (channelByte == nullptr || !ReadBe32At(entry + 4, &script)) {
            break;
        }
        const std::int32_t ch = *channelByte & 7;
        StartRecord(ch, script);
        LumoChannel& c = e.channels[ch];
        c.slideStep = slideStep;
        c.flagsB |= LUMO_B_PITCH_SLIDE;
        // Noise keeps the tempo of 256 from StartRecord, so the effect's tempo changes only the
        // other channels.
        if (!IsNoise(ch)) {
            c.tempo = static_cast<std::uint16_t>(tempo);
        }
        c.pan = PanFor(stereo, ch & 3);
        c.flagsA |= LUMO_A_ACTIVE | LUMO_A_EFFECT;
    }
    // A second effect started during the first must not save the effect volume 0x77 over the
    // music's own.
    if (e.savedMasterVolume == 0) {
        e.savedMasterVolume = e.masterVolume;
        e.masterVolume = 0x77;
    }
    e.priority = true;
    e.running = true;
    port_osSetIntMask(old);
}

// Unlike an effect start, this sets no pan and does not lift a pause; the script's pan commands
// have to switch its output on. An unreadable entry leaves the old record as it was.
void LumoSound_StartChannel(uint32_t entryAddress) {
    const std::uint8_t* channelByte = LumoConsoleByte(entryAddress);
    std::uint32_t script = 0;
    if (channelByte == nullptr || !ReadBe32At(entryAddress + 4, &script)) {
        return;
    }
    const std::uint32_t old = port_osSetIntMask(1);
    const std::int32_t ch = *channelByte & 7;
    StartRecord(ch, script);
    sEngine.channels[ch].flagsA |= LUMO_A_ACTIVE;
    port_osSetIntMask(old);
}

// ---- The tick ----

void LumoSound_Tick(void) {
    Engine& e = sEngine;
    if (!e.running) {
        return;
    }
    e.enables = 0;
    // Music channels come first, so when an effect on channel 4 ends in this tick, the music is
    // written out again from the next one.
    for (std::int32_t ch = 0; ch < LUMO_CHANNEL_COUNT; ++ch) {
        if (Active(ch)) {
            TickChannel(ch);
        }
    }
    // Written after the channels, since their scripts may change the volume and the enables are
    // complete only now.
    Write(0x24, e.masterVolume);
    Write(0x25, e.enables);
}

void LumoSound_TickN(int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        LumoSound_Tick();
    }
}

// Stops only the ticks; the records stay, so scripts continue from the same point.
void LumoSound_Pause(void) {
    sEngine.running = false;
}

void LumoSound_Resume(void) {
    sEngine.running = true;
}

// ---- Queries and presets ----

const LumoChannel* LumoSound_GetChannel(int32_t channel) {
    // Points at the live record, which later ticks change.
    return channel >= 0 && channel < LUMO_CHANNEL_COUNT ? &sEngine.channels[channel] : nullptr;
}

// Bit n stands for channel n, with music in the low four bits; with audio disabled the result is 0
// whatever the records say.
uint32_t LumoSound_GetChannelMask(void) {
    if (Port_AudioEnabled() == 0) {
        return 0;
    }
    std::uint32_t mask = 0;
    for (std::int32_t ch = 0; ch < LUMO_CHANNEL_COUNT; ++ch) {
        mask |= Active(ch) ? 1u << ch : 0u;
    }
    return mask;
}

int32_t LumoSound_AnyEffectActive(void) {
    for (std::int32_t ch = kEffectChannel; ch < LUMO_CHANNEL_COUNT; ++ch) {
        if (Active(ch)) {
            return 1;
        }
    }
    return 0;
}

// Leaves the engine paused: a resume, an effect start or an init sets it running again.
void LumoSound_SetTag(uint16_t value) {
    LumoSound_Pause();
    sEngine.tagValue = value;
}

void LumoSound_SetTagOrInit(uint16_t value) {
    // Only the low byte decides, so 0x0100 initialises as well, and drops the volume lock.
    if ((value & 0xFF) == 0) {
        LumoSound_InitEngine();
    } else {
        LumoSound_SetTag(value);
    }
}

// Sets the volume whether or not it is locked, since the lock holds back only the script command;
// other presets are ignored.
void LumoSound_SetMasterVolume(int32_t preset) {
    constexpr std::uint8_t kPresets[3] = {0x77, 0x33, 0};
    if (preset >= 0 && preset < 3) {
        sEngine.masterVolume = kPresets[preset];
    }
}

void LumoSound_LockMasterVolume(uint8_t lock) {
    sEngine.lock = lock;
}

void LumoSound_SilenceHwChannel(uint32_t firstRegister) {
    // Accepts a full address too: 0xFF10 becomes 0x10.
    SilenceHardwareChannel(firstRegister & 0xFF);
}

void LumoSound_ClearWave(void) {
    for (std::uint32_t r = 0x20; r <= 0x2F; ++r) {
        Write(r, 0);
    }
    // Moves bits 4 to 6 up by one place: an envelope of 0x25 writes 0x40.
    Write(0x1C, (sEngine.envelope & 0x70) * 2);
}

} // extern "C"
