// Monster cries from the cry banks on player 1 and battle cries from range tables on player 3.

#include "game/audio/SoundVoices.h"

#include "SoundFrontState.h"
#include "SoundTables.h"

#include "game/audio/AudioThread.h"
#include "game/audio/Commentary.h"
#include "game/audio/SoundFrontData.h"

#include "port/runtime/ConsoleLibrary.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace {

using namespace Game::Sound;

// Turns a species number into a bank and a clip, sent to player 1 for cries and player 3 for
// battle cries. Sound_PlayCry lets rule rows change the mode, starts the bank if player 1 does not
// hold it, then picks among the species' clips. Sound_PlayBattleCry finds its clip by level in a
// range table, read from ROM into one of two slots. Shared state sits in FrontEndState, where
// cuePlayer tells whether cues (1) or cries (2) last took player 1. Sound_LoadBattleCryIndex has
// to run before a table is read, as it sets the index base.
constexpr std::int32_t kFadeFrames = 60;

// ---- The per-species rules of the cry modes ----

struct CryRule {
    // Stays 0 when no row matched, which is what callers test.
    std::int32_t rule = 0;
    std::int32_t argument = 0;
};

// The first rule of the species among those given (form 0 in a row: any form).
CryRule FindRule(std::int32_t species, std::int32_t form, std::initializer_list<std::int32_t> rules) {
    for (std::int32_t i = 0; i < SOUND_CRY_RULE_ROWS; ++i) {
        // A row holds the species in bytes 0-1 and the form in 2-3, both big-endian, then the rule
        // in byte 4 and its argument in byte 5. Species 0 ends the table early.
        const std::uint8_t* row = gSoundCryRules + i * SOUND_CRY_RULE_BYTES;
        const std::int32_t rowSpecies = ReadBe16(row);
        if (rowSpecies == 0) {
            break;
        }
        const std::int32_t rowForm = ReadBe16(row + 2);
        if (rowSpecies != species || (rowForm != 0 && rowForm != form)) {
            continue;
        }
        // Table order decides, not the order of the given list: the first matching row that
        // carries one of the rules wins.
        if (std::find(rules.begin(), rules.end(), row[4]) != rules.end()) {
            return {row[4], row[5]};
        }
    }
    return {};
}

std::int32_t AdjustMode(std::int32_t species, std::int32_t form, std::int32_t mode) {
    const bool plain = mode == 0 || mode == 2;
    // In announcer mode 1 just the commentary rule counts, and just for modes 0 and 2; the two
    // rules further down are not looked at.
    if (Announcer_GetModeValue() == 1) {
        if (plain) {
            if (const CryRule r = FindRule(species, form, {SOUND_CRY_RULE_COMMENTARY_MODE}); r.rule != 0) {
                return r.argument;
            }
        }
        return mode;
    }
    if (mode == 1 && FindRule(species, form, {SOUND_CRY_RULE_MODE1_TO_4}).rule != 0) {
        return 4;
    }
    if (plain) {
        if (const CryRule r = FindRule(species, form, {SOUND_CRY_RULE_PLAIN_MODE}); r.rule != 0) {
            return r.argument;
        }
    }
    return mode;
}

void FadeBattleCry() {
    FadeOutPlayer(3, kFadeFrames);
}

void PlayClip(std::int32_t clip) {
    WritePort(1, 0, 0, clip);
    Front().cryCounter = 1;
}

bool HasFullBattleCries(std::int32_t species) {
    for (std::int32_t i = 0; i < SOUND_FULL_BATTLE_CRY_SPECIES; ++i) {
        const std::int32_t s = ReadBe16(gSoundFullBattleCrySpecies + 2 * i);
        // A zero entry ends the list before its full length.
        if (s == 0) {
            break;
        }
        if (s == species) {
            return true;
        }
    }
    return false;
}

// ---- Battle-cry range tables ----

// 254..278 as 201, 279 and 300 as 1; 0 for a species without battle cries.
std::int32_t BattleCrySpecies(std::int32_t species) {
    if (species >= 254 && species <= 278) {
        return 201;
    }
    if (species == 279 || species == 300) {
        return 1;
    }
    // 252, 253 and numbers above 278 other than 279 and 300 give 0, as do zero and negatives.
    return species >= 1 && species <= 251 ? species : 0;
}

std::int32_t LoadedSlot(std::int32_t species) {
    for (std::int32_t i = 0; i < 2; ++i) {
        if (Front().battleTables[i].species == species) {
            return i;
        }
    }
    // -2 means "has cries, not loaded"; Sound_FindBattleCrySlot keeps -1 for "no battle cries",
    // and a table is loaded on -2 alone.
    return -2;
}

// The table of a species into the next slot. Its header gives the table's offset from the index
// and its length; only 160 bytes fit a slot, and what lies past them is never read.
std::int32_t LoadTable(std::int32_t species) {
    FrontEndState& f = Front();
    // The two slots take turns by load, not by last use: after Sound_ResetBattleCries the loads go
    // to slot 0, 1, 0 and so on.
    const std::int32_t i = (f.lastTableReplaced + 1) % 2;
    f.lastTableReplaced = i;
    BattleCryTable& table = f.battleTables[i];
    table = BattleCryTable{};
    std::uint8_t header[8] = {};
    // Index rows are 8 bytes and start 4 bytes past the base: species 1 is read at base + 4,
    // species 2 at base + 12.
    Audio_ReadRom(f.battleCryIndexBase + static_cast<std::uint32_t>(species) * 8 - 4, header, sizeof header);
    const std::uint32_t offset = ReadBe32(header);
    // Rounded down to whole words as well: a length of 30 becomes 28, seven words.
    const std::uint32_t length = std::min<std::uint32_t>(ReadBe32(header + 4), SOUND_BATTLE_CRY_TABLE_BYTES) & ~3u;
    std::uint8_t bytes[SOUND_BATTLE_CRY_TABLE_BYTES] = {};
    Audio_ReadRom(f.battleCryIndexBase + offset, bytes, length);
    for (std::uint32_t w = 0; w < length / 4; ++w) {
        table.words[w] = ReadBe32(bytes + 4 * w);
    }
    // The capped length, so the bounds in FindClip cover just the words that were read.
    table.bytes = length;
    table.species = species;
    return i;
}

// The clip of the first triple whose levels hold the level; false when none does or the table
// does not reach it.
bool FindClip(const BattleCryTable& table, std::int32_t clipIndex, std::int32_t level, std::int32_t& clip,
              std::int32_t& max) {
    // The table opens with one byte offset per clip index. Each leads to a count followed by
    // triples of low level, high level and clip: an offset of 40 puts the count in word 10 and the
    // first triple in words 11 to 13.
    const std::uint32_t words = table.bytes / 4;
    if (clipIndex < 0 || static_cast<std::uint32_t>(clipIndex) >= words) {
        return false;
    }
    const std::uint32_t at = table.words[clipIndex];
    if ((at & 3) != 0 || at / 4 >= words) {
        return false;
    }
    const std::uint32_t first = at / 4;
    const std::uint32_t count = table.words[first];
    for (std::uint32_t t = 0; t < count; ++t) {
        const std::uint32_t w = first + 1 + 3 * t;
        // The count comes from the table data, so each triple is checked against the table's end
        // before it is read.
        if (w + 3 > words) {
            return false;
        }
        const auto low = static_cast<std::int32_t>(table.words[w]);
        const auto high = static_cast<std::int32_t>(table.words[w + 1]);
        if (low <= level && level <= high) {
            clip = static_cast<std::int32_t>(table.words[w + 2]);
            // The top of the range goes back too, since Sound_PlayBattleCry derives its shift from
            // the distance to it.
            max = high;
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" {

// ---- Cries ----

void Sound_PlayCry(int32_t species, int32_t form, int32_t mode, int32_t /*unused*/, int32_t commentary) {
    FrontEndState& f = Front();
    // Keeps 300 apart from 1 once it is mapped below: a request for 300 skips the announcement.
    const std::int32_t requested = species;
    if (species == 300) {
        species = 1;
    }
    if (species < 1 || species > 251) {
        return;
    }
    if (form == 279) {
        form = 300;
    } else if (form >= 254 && form <= 278) {
        form = 201;
    }
    // Tested before AdjustMode, so the mode the caller asked for decides, not the one a rule puts
    // in its place.
    if (requested != 300 && (mode == 0 || mode == 2) && f.sceneKind != 4) {
        Announcer_SayMove(0, commentary, species);
    }
    mode = AdjustMode(species, form, mode);

    // Ten species to a bank: 1 to 10 use bank 10, 241 to 250 use bank 34. Species 251 would start
    // bank 35 but joins bank 34 as an eleventh.
    const std::int32_t bank = species == 251 ? 34 : (species - 1) / 10 + 10;
    // The cue path takes player 1 without touching cryBank, so a matching bank number alone does
    // not prove the bank is still playing.
    if (bank != f.cryBank || f.cuePlayer == 1) {
        StartSequence(1, static_cast<std::uint32_t>(bank));
        PlayerVolume(1, 0.585f);
        Audio_SendCmdQueue();
        DeferThree();
        f.cryBank = bank;
    }
    f.cuePlayer = 2;
    // Seven clips per species, numbered from m + 1: species 25 has m = 28 and clips 29 to 35.
    // Species 251 follows 250 (clips 64 to 70) with 71 to 77.
    const std::int32_t m = species == 251 ? 70 : (species - 1) % 10 * 7;

    switch (mode) {
    case 0:
    case 2: {
        if (Sound_HasCry(species) == 0) {
            FadeBattleCry();
        }
        // At most one of the four rules takes effect, the one in the earliest matching row;
        // without any, mode 0 plays the first clip and mode 2 the fifth.
        const CryRule r = FindRule(species, form,
                                   {SOUND_CRY_RULE_SAY_FORM, SOUND_CRY_RULE_CLIP_2, SOUND_CRY_RULE_EVENT_40,
                                    SOUND_CRY_RULE_CLIP_7});
        switch (r.rule) {
        case SOUND_CRY_RULE_SAY_FORM:
            Sound_AnnounceSpecies(form, 10);
            PlayClip(m + 1);
            break;
        case SOUND_CRY_RULE_CLIP_2:
            PlayClip(m + 2);
            break;
        case SOUND_CRY_RULE_EVENT_40:
            Sound_PlayEventSound(40, 0);
            break;
        case SOUND_CRY_RULE_CLIP_7:
            PlayClip(m + 7);
            break;
        default:
            PlayClip(mode == 0 ? m + 1 : m + 5);
            break;
        }
        break;
    }
    case 3:
    case 4:
    case 15:
    case 16:
        FadeBattleCry();
        PlayClip(m + (mode == 3 ? 2 : mode == 4 ? 3 : mode == 15 ? 6 : 7));
        break;
    case 10:
        // Modes 10 and 11 play nothing for a species without a matching rule.
        if (FindRule(species, form, {SOUND_CRY_RULE_MODE10}).rule != 0) {
            PlayClip(m + 6);
        }
        break;
    case 11:
        if (const CryRule r = FindRule(species, form, {SOUND_CRY_RULE_MODE11}); r.rule != 0) {
            WritePort(1, 1, 0, m + r.argument);
            f.cryCounter = 1;
        }
        break;
    case 1:
        // With a rule, the argument becomes the countdown to a fade of 180 frames; otherwise the
        // same port write as Sound_StopCryPort is made. The fourth clip follows either way.
        if (const CryRule r = FindRule(species, form, {SOUND_CRY_RULE_MODE1_FADE}); r.rule != 0) {
            Sound_SetCryFadeDelay(r.argument, 180);
        } else {
            WritePort(1, 0, 5, 1);
        }
        WritePort(1, 1, 0, m + 4);
        f.cryCounter = 1;
        break;
    case 5:
        // Changes the volume without writing a clip. This function sets 0.585 again when it next
        // starts a bank.
        PlayerVolume(1, 0.4136f);
        break;
    default:
        break;
    }
}

void Sound_StopCry(void) {
    Sound_FadeOutCry(180);
}

void Sound_FadeOutCry(int32_t frames) {
    FrontEndState& f = Front();
    // Does nothing while cues hold player 1, so a late cry fade cannot silence the cue sequence.
    if (f.cuePlayer != 2) {
        return;
    }
    f.cryCounter = 0;
    FadeOutPlayer(1, frames);
    // No bank is -1, so the next cry starts its sequence anew after the fade.
    f.cryBank = -1;
}

void Sound_SetCryFadeDelay(int32_t frames, int32_t length) {
    FrontEndState& f = Front();
    f.cryFadeCountdown = frames;
    f.cryFadeLength = length;
}

int32_t Sound_HasCry(int32_t species) {
    if (species < 1 || species > 251) {
        return 0;
    }
    const std::int32_t i = species - 1;
    // Bits run from the highest down: species 1 is bit 7 of byte 0, species 10 is bit 6 of byte 1.
    return (gSoundCryAvailable[i / 8] >> (7 - i % 8) & 1) != 0 ? 1 : 0;
}

void Sound_StopCryPort(void) {
    WritePort(1, 0, 5, 1);
}

// ---- Battle cries ----

void Sound_LoadBattleCryIndex(void) {
    std::uint8_t header[8] = {};
    Audio_ReadRom(SOUND_BATTLE_CRY_INDEX_ROM, header, sizeof header);
    Front().battleCryIndexBase = ReadBe32(header) + SOUND_BATTLE_CRY_INDEX_BIAS;
}

void Sound_PlayBattleCry(int32_t slot, int32_t species, int32_t clipIndex, int32_t kind, int32_t level) {
    if (slot < 0 || slot > 1 || Port_AudioEnabled() == 0) {
        return;
    }
    FrontEndState& f = Front();
    // Taken before the mapping, which turns both numbers into 1.
    const bool special = species == 279 || species == 300;
    species = BattleCrySpecies(species);
    if (species == 0) {
        return;
    }
    // Compared as a signed byte, so a returned 0xFB counts as -5.
    if (special && static_cast<std::int8_t>(Announcer_GetCode43Move()) != -5 && clipIndex >= 2 &&
        clipIndex <= 10) {
        Sound_AnnounceSpecial(clipIndex);
    }
    // Cuts the running cry even if no clip is found later. Clip 0 from the other slot is the
    // exception: that cry runs on until a clip has been found. The test uses the caller's
    // clipIndex, before it may become 0 below.
    if (clipIndex != 0 || slot == f.lastBattleSlot) {
        FadeOutPlayer(3, 0);
    }
    f.lastBattleSlot = slot;
    if ((kind == 1 || kind == 2) && !HasFullBattleCries(species)) {
        clipIndex = 0;
    }
    const std::int32_t table = Sound_ClaimBattleCrySlot(species);
    std::int32_t clip = 0;
    std::int32_t max = 0;
    if (table < 0 || !FindClip(f.battleTables[table], clipIndex, level, clip, max)) {
        return;
    }
    FadeOutPlayer(3, 0);
    // Fifty species to a bank: 1 to 50 use 35, 201 to 250 use 39, and 251 joins 39.
    const std::int32_t bank = species == 251 ? 39 : (species - 1) / 50 + 35;
    if (bank != f.battleCryBank) {
        S32(0xE3000000u, 0);
        f.battleCryBank = bank;
    }
    StartSequence(3, static_cast<std::uint32_t>(bank));
    PlayerVolume(3, 0.63f);
    WritePort(3, 0, 0, clip);
    // Six steps per level below the top of the range, not negative because FindClip matched level
    // <= max. A distance of 99 gives 594: port 2 gets 2 with bit 7 set (0x82), port 3 gets the
    // shift, whose low byte is 0x52.
    const std::int32_t shift = (max - level) * 6;
    WritePort(3, 0, 2, (shift >> 8) | 0x80);
    WritePort(3, 0, 3, shift);
    f.battleCryCounter = 1;
}

void Sound_FadeOutBattleCry(int32_t frames) {
    Front().battleCryCounter = 0;
    FadeOutPlayer(3, frames * 3);
}

void Sound_ResetBattleCries(void) {
    FrontEndState& f = Front();
    f.battleCryBank = -1;
    f.battleTables[0] = BattleCryTable{};
    f.battleTables[1] = BattleCryTable{};
    // Makes the next load use slot 0. The index base is kept, so the index need not be read again.
    f.lastTableReplaced = 1;
}

int32_t Sound_FindBattleCrySlot(int32_t species) {
    species = BattleCrySpecies(species);
    if (species == 0) {
        return -1;
    }
    return LoadedSlot(species);
}

int32_t Sound_ClaimBattleCrySlot(int32_t species) {
    // Mapping twice does no harm, since BattleCrySpecies leaves its own results unchanged; callers
    // may pass either the raw or the mapped number.
    const std::int32_t found = Sound_FindBattleCrySlot(species);
    if (found != -2) {
        return found;
    }
    return LoadTable(BattleCrySpecies(species));
}

} // extern "C"
