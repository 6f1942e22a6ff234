// Sound effects on player 2. Sections: the id decode and the request entries; the start with its
// source slots; the channel choice; the pitch and its random variation; enabling and aging.

#include "game/audio/SoundEffects.h"

#include "SoundFrontState.h"
#include "SoundTables.h"

#include "game/audio/AudioFrame.h"
#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundFrontData.h"
#include "game/audio/SoundFrontEnd.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

using namespace Game::Sound;

// Effects of all banks sit back to back in one table, so a bank's first record number is the sum
// of the sizes before it: bank 2 starts at 8 + 15 = 23. A size changed here moves the numbers of
// every later bank.
constexpr std::uint8_t kBankSizes[SOUND_EFFECT_BANKS] = {8, 15, 18, 12, 8, 11, 13, 6, 26, 12, 12, 7, 25};
// Slot value 15 means no source slot: Start then plays the effect without tracking, replacing or
// aging it.
constexpr std::uint8_t kNoSlot = 15;
constexpr std::int8_t kDefaultSource = 0;

// One table record in host form. In flags, bit 0 takes the pan from the request's source, bit 1
// gives each variant its own channels, and the high four bits choose the pitch variation.
struct EffectRecord {
    std::uint8_t code;
    std::uint8_t channelCode;
    float pitch;
    std::uint8_t second;
    std::uint8_t defaultPan;
    std::uint16_t mask;
    std::uint8_t priority;
    std::uint8_t flags;
};

// The fields are big-endian, and bytes 2 and 3 are skipped. The number is not checked here;
// EffectNumber has already capped it to the last record.
EffectRecord Record(std::int32_t number) {
    const std::uint8_t* p = gSoundEffectTable + number * SOUND_EFFECT_RECORD_BYTES;
    return {p[0], p[1], ReadBeFloat(p + 4), p[8], p[9], ReadBe16(p + 10), p[12], p[13]};
}

// Bank 5, index 10 gives 8 + 15 + 18 + 12 + 8 + 10 = 71. Banks past the table add nothing after
// the last size, and the cap then keeps the result on an existing record.
std::uint16_t EffectNumber(std::int32_t bank, std::int32_t index) {
    std::int32_t number = index;
    for (std::int32_t b = 0; b < bank && b < SOUND_EFFECT_BANKS; ++b) {
        number += kBankSizes[b];
    }
    return static_cast<std::uint16_t>(std::min(number, SOUND_EFFECT_COUNT - 1));
}

// ---- Pitch ----

float PitchVariation(std::uint8_t flags) {
    const std::int32_t kind = flags >> 4;
    // Kinds 1-3 have no variation record of their own: they vary nothing.
    if (kind < 4) {
        return 1.0f;
    }
    // Kinds 4-7, 8-11 and 12-15 use variation records 0, 1 and 2; the low two bits of the kind
    // choose the factor pair further down. Kind 9 thus means record 1, pair 1.
    const std::int32_t r = (kind >> 2) - 1;
    const std::uint8_t* record = gSoundPitchVariations + 4 * r;
    const std::int32_t stepsOfRecord = record[0];
    if (stepsOfRecord == 0) {
        return 1.0f;
    }
    const std::int32_t draw = static_cast<std::int32_t>(Audio_NextRandom() & 0x7FFF);
    std::int32_t steps = 0;
    if (r == 2) {
        // Record 2 spreads its steps evenly: with 10 steps, a draw of 0x4000 gives 5, and only the
        // top draw gives all 10.
        steps = draw * stepsOfRecord / 0x7FFF;
    } else {
        // Even the largest draw times the largest 16-bit scale, 32767 * 65535, still fits in 32
        // bits.
        const std::int32_t v = draw * ReadBe16(record + 2);
        if (v >= 0x7FFF) {
            const std::int32_t target = v / 0x7FFF;
            std::int32_t sum = 0;
            // Counts how many weights it takes to reach the target: if the first two were 5 and 3,
            // a target of 6 would give 2 steps. The last condition keeps the read inside the
            // weight table.
            while (sum < target && steps < stepsOfRecord + 1 && steps < SOUND_PITCH_WEIGHTS) {
                sum += ReadBe16(gSoundPitchWeights + 2 * steps);
                steps += 1;
            }
        }
    }
    const std::int32_t column = kind & 3;
    const bool low = (Audio_NextRandom() & 0x7FFF) < 0x3FFF;
    const float f = ReadBeFloat(gSoundPitchFactors + 8 * column + (low ? 0 : 4));
    // Moves from 1 towards the factor by the share of steps taken: factor 1.2 with 3 of 6 steps
    // gives 1.1, and no steps leave the pitch as it was. A record with zero steps returned
    // earlier, so the division holds.
    return (f - 1.0f) * static_cast<float>(steps) / static_cast<float>(stepsOfRecord) + 1.0f;
}

float ChannelPitch(const EffectRecord& record, float requested) {
    float pitch = std::min(record.pitch * requested, 4.0f);
    // Written as a negated comparison so that a NaN pitch also ends up at 0.01; a plain less-than
    // test would let it through.
    if (!(pitch >= 0.01f)) {
        pitch = 0.01f;
    }
    // The variation is applied after the clamp, so the final pitch may lie a little outside 0.01
    // to 4. Kinds below 4 draw no random number.
    if ((record.flags >> 4) != 0) {
        pitch *= PitchVariation(record.flags);
    }
    return pitch;
}

// A source offset of 0 gives pan 64, and -80 would give -16, which is clamped to 0. The source is
// read during this call only, so the pointer need not outlive the request.
std::uint8_t ChannelPan(const EffectRecord& record, const SoundEffectRequest& request) {
    if ((record.flags & 1) != 0) {
        const std::int32_t offset = request.source != nullptr ? *request.source : 0;
        return static_cast<std::uint8_t>(std::clamp(offset + 64, 0, 127));
    }
    return request.defaultPan;
}

// ---- Channel choice ----

std::int32_t NextMasked(std::int32_t from, std::uint16_t mask) {
    for (std::int32_t i = 0; i < kEffectChannels; ++i) {
        const std::int32_t c = (from + i) % kEffectChannels;
        if ((mask >> c & 1) != 0) {
            return c;
        }
    }
    return from % kEffectChannels;
}

// Looks for an idle channel in the mask, starting where the last start left off so that effects
// take turns. Busy flags are read afresh from port 2 each time. Count must be the number of bits
// in the mask, as it bounds both searches.
std::int32_t ChooseChannel(std::uint16_t mask, std::int32_t count) {
    FrontEndState& f = Front();
    for (std::int32_t c = 0; c < kEffectChannels; ++c) {
        f.channels[c].busy = Audio_GetChannelPort(2, c, 2) == 1 ? 1 : 0;
    }
    const std::int32_t first = NextMasked(f.lastChannel, mask);
    if (f.channels[first].busy == 0) {
        return first;
    }
    std::int32_t c = first;
    for (std::int32_t i = 0; i < count; ++i) {
        c = NextMasked(c + 1, mask);
        if (f.channels[c].busy == 0) {
            return c;
        }
    }
    // With a single allowed channel there is nothing to compare: it is taken over even while it
    // plays.
    if (count <= 1) {
        return first;
    }
    // Every masked channel plays: the least important of them gives way.
    std::int32_t best = first;
    c = first;
    for (std::int32_t i = 1; i < count; ++i) {
        c = NextMasked(c + 1, mask);
        // The strict comparison keeps the earliest channel on a tie: priorities 5, 3, 3 pick the
        // second.
        if (f.channels[c].priority < f.channels[best].priority) {
            best = c;
        }
    }
    return best;
}

// ---- Start ----

void FillChannel(std::int32_t c, const EffectRecord& record, const SoundEffectRequest& request) {
    SoundEffectChannel& channel = Front().channels[c];
    channel.code = record.channelCode;
    channel.second = record.second;
    channel.pitch = ChannelPitch(record, request.pitch);
    channel.pan = ChannelPan(record, request);
}

// Fills the channel's pitch and pan before the ports ask for the start, so the new effect does not
// begin with the values of the one before. Priority is stored only after the choice, which
// compares the old ones.
std::int32_t StartOnChannel(const EffectRecord& record, const SoundEffectRequest& request) {
    FrontEndState& f = Front();
    const std::int32_t c = ChooseChannel(request.mask, request.count);
    FillChannel(c, record, request);
    f.channels[c].priority = record.priority;
    const auto cc = static_cast<std::uint32_t>(c);
    WritePort(2, cc, 1, record.code);
    WritePort(2, cc, 0, 1);
    // Port 3 carries bit 7 of the code by itself: code 0x85 sends 1, code 0x05 sends 0.
    WritePort(2, cc, 3, record.code >> 7);
    // Despite its name this holds the channel after the one just used, which is where the next
    // search begins.
    f.lastChannel = (c + 1) % kEffectChannels;
    return c;
}

void EmptySlot(SourceSlot& slot) {
    slot = SourceSlot{};
}

void StopSlotChannel(const SourceSlot& slot) {
    WritePort(2, slot.channel, 0, 0);
}

// Slot states: 0 empty, 1 started since the last aging, 2 aged and due to stop, 3 asked for again,
// 4 held for a number of frames. An effect without a hold lives only while it is requested between
// agings, going 1, 2, 3, 2, 3 and so on.
void Start(const SoundEffectRequest& request) {
    const EffectRecord record = Record(request.number);
    if (request.slot == kNoSlot) {
        StartOnChannel(record, request);
        return;
    }
    SourceSlot& slot = Front().slots[request.slot];
    // The slot was already requested since the last aging. A held effect ignores the new request,
    // a renewed one goes back to 2 so that the code below can renew or replace it, and one just
    // started is stopped and makes room.
    if (slot.touched != 0) {
        if (slot.state == 4) {
            return;
        }
        if (slot.state == 3) {
            slot.state = 2;
        } else if (slot.state == 1) {
            StopSlotChannel(slot);
            EmptySlot(slot);
        }
    }
    if (slot.state != 0 && slot.effect == request.number) {
        if (slot.state == 4) {
            return;
        }
        if (slot.state == 2) {
            // The same effect goes on playing: only pitch and pan are refreshed, no port is
            // written and the sound does not restart.
            slot.state = 3;
            SoundEffectChannel& channel = Front().channels[slot.channel];
            channel.pitch = ChannelPitch(record, request.pitch);
            channel.pan = ChannelPan(record, request);
            slot.touched = 1;
            return;
        }
        EmptySlot(slot);
        return;
    }
    // A different effect takes over the slot, so the old one is stopped first; once the slot is
    // emptied its channel number is lost.
    if (slot.state != 0) {
        StopSlotChannel(slot);
    }
    EmptySlot(slot);
    const std::int32_t c = StartOnChannel(record, request);
    slot.channel = static_cast<std::uint8_t>(c);
    slot.effect = request.number;
    slot.holdFrames = request.holdFrames;
    slot.state = request.holdFrames != 0 ? 4 : 1;
    slot.touched = 1;
}

// A null source becomes a static zero, which pans to 64. Hold is kept in 8 bits, so 255 is the
// longest. Sound_PlayEffectEx fills in the remaining fields.
SoundEffectRequest DefaultRequest(const int8_t* source, float pitch, std::int32_t hold) {
    SoundEffectRequest r{};
    r.source = source != nullptr ? source : &kDefaultSource;
    r.pitch = pitch;
    r.holdFrames = static_cast<std::uint8_t>(hold);
    return r;
}

// Handles the ids that are commands instead of effects and tells the caller whether it did, so
// that they are not decoded as table entries.
bool Control(std::int32_t id) {
    switch (id) {
    case SOUND_EFFECT_RESET_ENABLE:
    case SOUND_EFFECT_RESET:
        FadeOutPlayer(2, 20);
        ResetEffectSlotsAndChannels();
        if (id == SOUND_EFFECT_RESET_ENABLE) {
            Sound_EnableEffects();
        }
        return true;
    case SOUND_EFFECT_ENABLE:
        Sound_EnableEffects();
        return true;
    default:
        return false;
    }
}

void (*sEffectListener)(std::int32_t id, std::int32_t hold) = nullptr;

void Play(std::int32_t id, std::int32_t variant, const int8_t* source, float pitch, std::int32_t hold) {
    // While a listener is set, requests are only reported: nothing plays, and command ids are not
    // carried out either.
    if (sEffectListener != nullptr) {
        sEffectListener(id, hold);
        return;
    }
    if (Control(id)) {
        return;
    }
    SoundEffectRequest request = DefaultRequest(source, pitch, hold);
    Sound_PlayEffectEx(id, variant, &request);
}

// The pan presets of a bank, or null for the banks that use the default source.
const std::uint8_t* PanPresets(std::int32_t bank) {
    if (bank < 1 || bank > 11 || bank == 5 || bank == 10) {
        return nullptr;
    }
    // Bank 4 shares the presets of bank 2.
    return gSoundPanPresets + (bank == 4 ? 2 : bank) * SOUND_PAN_PRESET_BYTES;
}

} // namespace

namespace Game::Sound {

// Writes no ports, so it silences nothing by itself; Control fades player 2 out first.
void ResetEffectSlotsAndChannels() {
    FrontEndState& f = Front();
    for (SourceSlot& slot : f.slots) {
        slot = SourceSlot{};
    }
    for (SoundEffectChannel& channel : f.channels) {
        channel = SoundEffectChannel{};
    }
}

} // namespace Game::Sound

extern "C" {

// ---- Requests ----

void Sound_SetEffectListenerForTests(void (*listener)(int32_t id, int32_t holdFrames)) {
    sEffectListener = listener;
}

void Sound_PlayEffect(int32_t id) {
    if (id == 24330) {
        Sound_StopMusic(5);
    }
    Play(id, 0, nullptr, 1.0f, 0);
}

uint16_t gSoundSceneEffects[SOUND_SCENE_EFFECTS];

void Sound_PlaySceneEffect(int32_t n) {
    // Scene effects are numbered from 1, and an entry of 0 means that none is set.
    if (n >= 1 && n <= SOUND_SCENE_EFFECTS && gSoundSceneEffects[n - 1] != 0) {
        Sound_PlayEffect(gSoundSceneEffects[n - 1]);
    }
}

void Sound_PlayEffectWithArg(int32_t id, int32_t holdFrames) {
    Play(id, 0, nullptr, 1.0f, holdFrames);
}

// Variants above 3 count as 3. Negative ones pass through, and Sound_PlayEffectEx refuses them
// where they would shift the channels.
void Sound_PlayEffectAt(int32_t id, int32_t variant, const int8_t* source) {
    Play(id, std::min(variant, 3), source, 1.0f, 0);
}

void Sound_PlayEffectFrom(int32_t id, const int8_t* source) {
    Sound_PlayEffectAt(id, 0, source);
}

void Sound_PlayEffectPitched(int32_t id, int32_t variant, const int8_t* source, float pitch) {
    if (id == 0x4000) {
        // For this id a pitch of 0 to 1 is squeezed into 0.25 to 0.75 before the variant's offset:
        // 1.0 becomes 0.75, then 0.70 for variant 0, 0.80 for 1 and 0.65 for 3.
        pitch = pitch * 0.5f + 0.25f;
        switch (variant) {
        case 0:
            pitch -= 0.05f;
            break;
        case 1:
            pitch += 0.05f;
            break;
        case 3:
            pitch -= 0.1f;
            break;
        default:
            break;
        }
    }
    Play(id, std::min(variant, 3), source, pitch, 0);
}

void Sound_PlayEffectVariant(int32_t id, int32_t variant) {
    static constexpr float kPitch16130[4] = {1.34f, 1.0f, 0.85f, 0.68f};
    static constexpr float kPitch32513[4] = {0.97f, 1.0f, 0.98f, 0.99f};
    float pitch = 1.0f;
    if (id == 16130 || id == 32513) {
        if (variant < 0 || variant > 3) {
            return;
        }
        pitch = (id == 16130 ? kPitch16130 : kPitch32513)[variant];
    }
    const int8_t* source = nullptr;
    if (id >= 0x1000 && id <= 0xBFFF && variant >= 0 && variant <= 3) {
        if (const std::uint8_t* presets = PanPresets(id >> 12)) {
            // Each variant has a two-byte preset, and its first byte, read as signed, becomes the
            // pan offset. It has an effect only if the record's flag bit 0 is set.
            source = reinterpret_cast<const int8_t*>(presets + 2 * variant);
        }
    }
    Play(id, variant, source, pitch, 0);
}

// Decodes an id as bank (bits 12-15), slot (bits 8-11) and index (low byte): 24330 is 0x5F0A, so
// bank 5, no slot, index 10. Source, pitch and holdFrames come from the caller; bank, number, pan,
// slot, mask and count are overwritten.
void Sound_PlayEffectEx(int32_t id, int32_t variant, SoundEffectRequest* request) {
    const std::int32_t bank = (id >> 12) & 0xF;
    std::int32_t slot = (id >> 8) & 0xF;
    request->bank = static_cast<std::uint8_t>(bank);
    request->number = EffectNumber(bank, id & 0xFF);
    const EffectRecord record = Record(request->number);
    request->defaultPan = record.defaultPan;
    std::uint16_t mask = record.mask;
    const std::int32_t count = std::popcount(mask);
    if (bank != 6 && (record.flags & 2) != 0) {
        // Each variant gets its own group of channels by rotating the mask: mask 0x0003 has 2
        // channels, so variant 3 rotates it by 6 to 0x00C0. The slot moves along too, and 13 + 3 =
        // 16 wraps to 1, because 15 is reserved for no slot.
        const std::int32_t n = variant * count;
        if (n > 48 || n < 0) {
            return;
        }
        for (std::int32_t i = 0; i < n; ++i) {
            mask = static_cast<std::uint16_t>(mask << 1 | mask >> 15);
        }
        if (slot != kNoSlot) {
            slot += variant;
            if (slot >= 15) {
                slot -= 15;
            }
        }
    }
    request->slot = static_cast<std::uint8_t>(slot);
    request->mask = mask;
    request->count = static_cast<std::uint8_t>(count);
    if (count == 0) {
        return;
    }
    Start(*request);
}

// Only the command ids act here. A tracked effect is ended by no longer requesting it, after which
// Sound_AgeEffects stops it.
void Sound_StopEffect(int32_t id) {
    if (id == SOUND_EFFECT_RESET_ENABLE || id == SOUND_EFFECT_RESET || id == SOUND_EFFECT_ENABLE) {
        Control(id);
    }
}

// ---- Enabling and aging ----

void Sound_EnableEffects(void) {
    FrontEndState& f = Front();
    for (SoundEffectChannel& channel : f.channels) {
        channel = SoundEffectChannel{};
    }
    f.effectsEnabled = true;
    StartSequence(2, 9);
    PlayerVolume(2, 0.648f);
    for (std::uint32_t c = 0; c < kEffectChannels; ++c) {
        // The driver gets the address of each channel record, so the records must stay where they
        // are and be changed in place, as FillChannel does. The channel number goes in bits 8 and
        // up: channel 3 sends 0x10020300.
        Audio_QueueCmdPtr(0x10020000u | c << 8, &f.channels[c]);
    }
    Audio_QueueCmdPtr(0xE4000000u, reinterpret_cast<void*>(&Sound_EffectPitchHook));
}

void Sound_DisableEffects(void) {
    FrontEndState& f = Front();
    FadeOutPlayer(2, 20);
    for (SoundEffectChannel& channel : f.channels) {
        channel = SoundEffectChannel{};
    }
    // Clearing this also halts Sound_AgeEffects, and with it the tempo ramp.
    f.effectsEnabled = false;
}

void Sound_ResetEffects(void) {
    Sound_DisableEffects();
    Sound_EnableEffects();
    // Has to follow the enabling, which starts the sequence on player 2 that plays effects.
    Sound_PlayEffect(52999);
    const SeqPlayer* music = SoundDriver_Player(0);
    if (music != nullptr && music->seqId == 92) {
        FadeOutPlayer(0, 30);
    } else {
        S32(0xF1000000u, 0);
    }
}

// Carries the pitch from the channel record to the sequence channel. The low four bits of the
// value name the record, and the value is returned unchanged. Without the change flag the new
// scale would not be marked as needing an update.
int32_t Sound_EffectPitchHook(int32_t value, SeqChannel* channel) {
    const std::int32_t c = value & 0xF;
    if (channel != nullptr) {
        channel->freqScale = Front().channels[c].pitch;
        channel->changes |= SEQ_CHANGE_FREQUENCY;
    }
    return value;
}

// Each call is one frame for the slots, so it belongs after the frame's requests. An effect not
// asked for again since the previous call is stopped here.
void Sound_AgeEffects(void) {
    FrontEndState& f = Front();
    if (!f.effectsEnabled) {
        return;
    }
    Sound_UpdateTempoRamp();
    for (SourceSlot& slot : f.slots) {
        switch (slot.state) {
        case 4:
            // A hold of 3 survives three calls, with age going from 0 to 3, and is stopped by the
            // fourth.
            if (slot.age < slot.holdFrames) {
                slot.age += 1;
                break;
            }
            [[fallthrough]];
        case 2:
            StopSlotChannel(slot);
            EmptySlot(slot);
            break;
        case 1:
        case 3:
            slot.state = 2;
            break;
        default:
            EmptySlot(slot);
            break;
        }
    }
    for (SourceSlot& slot : f.slots) {
        // Opens a new round: the next request for a slot counts as the first again.
        slot.touched = 0;
    }
}

// Gives the live record, not a copy, so its values change with later starts; null for a channel
// out of range.
const SoundEffectChannel* Sound_GetEffectChannel(int32_t channel) {
    return channel >= 0 && channel < kEffectChannels ? &Front().channels[channel] : nullptr;
}

int32_t Sound_EffectsEnabled(void) {
    return Front().effectsEnabled ? 1 : 0;
}

} // extern "C"
