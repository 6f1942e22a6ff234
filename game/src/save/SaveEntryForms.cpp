// The stored and game forms of the save's list entries that are more than a copy: mail, rule sets,
// named teams and the two gift lists.
//
//   1. Mail
//   2. Rule sets
//   3. Named teams
//   4. Gift lists

#include "game/save/SaveEntries.h"

#include "game/save/CreatureTables.h"
#include "game/save/HandheldText.h"
#include "game/core/Language.h"
#include "game/save/Monsters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint8_t kMarkLead = 0x84;
// The second mark byte of language values 1..5.
constexpr std::uint8_t kMarkLanguages[5] = {0x84, 0x85, 0x86, 0x88, 0x92};
constexpr std::int32_t kLastSpecies = 251;

// The language value a stored mark names; 1 for any mark it does not know.
std::int32_t LanguageOfMark(const std::uint8_t mark[2]) {
    if (mark[0] == kMarkLead) {
        for (std::int32_t i = 1; i < 5; ++i) {
            if (mark[1] == kMarkLanguages[i]) {
                return i + 1;
            }
        }
    }
    return 1;
}

// Rule set fields a stored rule set does not keep, set on reading.
constexpr std::uint16_t kRulesPicture = 0x0017;
constexpr std::int16_t kRulesValue60 = -1;
constexpr std::uint16_t kRulesNameIndex = 0xFFFF;
// The type of a rule set the player made.
constexpr std::int16_t kRulesOwnType = 14;

// Rules entry offsets.
constexpr std::uint32_t kRulesMin = 0;
constexpr std::uint32_t kRulesMax = 1;
constexpr std::uint32_t kRulesCap = 2;
constexpr std::uint32_t kRulesFlags = 4;
constexpr std::uint32_t kRulesRow = 11;
constexpr std::uint32_t kRulesSpecies = 20;
constexpr std::uint32_t kRulesName = 52;

// The two gift lists differ only in how many words come before the name.
template <typename Form, typename Stored>
void UnpackGift(Form* gift, const Stored* entry) {
    static_assert(sizeof gift->words == sizeof entry->words, "the same words");
    std::memcpy(gift->words, entry->words, sizeof gift->words);
    Cartlink_DecodeField(gift->name, entry->name, sizeof entry->name);
}

template <typename Form, typename Stored>
void PackGift(const Form* gift, Stored* entry) {
    std::memcpy(entry->words, gift->words, sizeof entry->words);
    Cartlink_EncodeField(entry->name, gift->name, sizeof entry->name);
}

} // namespace

extern "C" {

// ---- 1. Mail -------------------------------------------------------------------------------------

void Mail_UnpackEntry(MailGameForm* mail, const MailEntry* entry) {
    std::memcpy(mail->message, entry->message, sizeof mail->message);
    mail->messageEnd = CARTLINK_TEXT_END;
    std::memcpy(mail->languageMark, entry->languageMark, sizeof mail->languageMark);
    // The end byte behind the 33 stored characters bounds the decode to the 34 bytes of text.
    Cartlink_DecodeTextIn(mail->text, mail->message, LanguageOfMark(entry->languageMark));
    // The author's field runs on into the mark, as the handheld reads it: ten bytes, then the end.
    std::uint8_t author[CARTLINK_NAME_LENGTH + 1];
    std::memcpy(author, entry->author, sizeof entry->author);
    std::memcpy(author + sizeof entry->author, entry->languageMark, sizeof entry->languageMark);
    author[CARTLINK_NAME_LENGTH] = CARTLINK_TEXT_END;
    Cartlink_DecodeText(mail->author, author);
    mail->authorId = Bytes_ReadU16BE(entry->authorId);
    mail->species =
        entry->species == 0 || entry->species > kLastSpecies ? MAIL_DEFAULT_SPECIES : entry->species;
    mail->item = Item_IsMail(entry->item) != 0 ? entry->item : MAIL_DEFAULT_ITEM;
}

void Mail_PackEntry(MailEntry* entry, const MailGameForm* mail) {
    std::uint8_t author[sizeof mail->author] = {};
    Cartlink_EncodeField(author, mail->author, sizeof author);
    std::memcpy(entry->author, author, sizeof entry->author);
    std::memcpy(entry->message, mail->message, sizeof entry->message);
    std::memcpy(entry->languageMark, mail->languageMark, sizeof entry->languageMark);
    Bytes_WriteU16BE(entry->authorId, mail->authorId);
    entry->species = mail->species;
    entry->item = mail->item;
}

void Mail_StampLanguage(MailGameForm* mail) {
    const std::int32_t i = Lang_IsEnglish() - 1;
    if (i >= 0 && i < 5) {
        mail->languageMark[0] = kMarkLead;
        mail->languageMark[1] = kMarkLanguages[i];
    }
}

// ---- 2. Rule sets --------------------------------------------------------------------------------

int32_t Save_UnpackRules(BattleRules* rules, const uint8_t entry[SAVE_RULES_ENTRY_SIZE]) {
    std::memset(rules, 0, sizeof *rules);
    if (std::all_of(entry, entry + SAVE_RULES_ENTRY_SIZE, [](std::uint8_t b) { return b == 0; })) {
        return 0;
    }
    // The save's checksum is a plain byte sum that an edited file passes: every field is brought
    // back to what the rules editor can make, so that no screen meets a rule set it could not.
    const std::uint8_t maxLevel = std::clamp<std::uint8_t>(entry[kRulesMax], 1, 100);
    const std::uint8_t minLevel = std::clamp<std::uint8_t>(entry[kRulesMin], 1, maxLevel);
    const auto cap = static_cast<std::uint16_t>(entry[kRulesCap] | entry[kRulesCap + 1] << 8);
    rules->minLevel = minLevel;
    rules->maxLevel = maxLevel;
    rules->levelSumCap = cap == 0 ? 0 : std::clamp<std::uint16_t>(cap, 3 * minLevel, 3 * maxLevel);
    rules->picture = kRulesPicture;
    rules->value60 = kRulesValue60;
    rules->nameIndex = kRulesNameIndex;
    rules->freeBattleRow = kRulesOwnType;
    std::memcpy(rules->allowedSpecies, entry + kRulesSpecies, sizeof rules->allowedSpecies);
    std::memcpy(rules->name, entry + kRulesName, sizeof rules->name);
    rules->name[sizeof rules->name - 1] = 0;
    for (std::uint32_t k = 0; k < SAVE_RULES_KEPT_FLAGS; ++k) {
        if (entry[kRulesFlags + k] != 0) {
            rules->flags |= 1u << (31 - k);
        }
    }
    return 1;
}

void Save_PackRules(uint8_t entry[SAVE_RULES_ENTRY_SIZE], const BattleRules* rules) {
    std::memset(entry, 0, SAVE_RULES_ENTRY_SIZE);
    entry[kRulesMin] = rules->minLevel;
    entry[kRulesMax] = rules->maxLevel;
    entry[kRulesCap] = static_cast<std::uint8_t>(rules->levelSumCap);
    entry[kRulesCap + 1] = static_cast<std::uint8_t>(rules->levelSumCap >> 8);
    for (std::uint32_t k = 0; k < SAVE_RULES_KEPT_FLAGS; ++k) {
        entry[kRulesFlags + k] = static_cast<std::uint8_t>((rules->flags >> (31 - k)) & 1u);
    }
    entry[kRulesRow] = static_cast<std::uint8_t>(rules->freeBattleRow);
    std::memcpy(entry + kRulesSpecies, rules->allowedSpecies, sizeof rules->allowedSpecies);
    std::memcpy(entry + kRulesName, rules->name, sizeof rules->name);
}

// ---- 3. Named teams ------------------------------------------------------------------------------

void Save_UnpackNamedTeam(NamedTeam* team, const NamedTeamEntry* entry) {
    Cartlink_DecodeField(team->name, entry->name, sizeof entry->name);
    team->value = entry->value;
    for (int i = 0; i < 6; ++i) {
        Mon_LoadFromSaveEntry(&team->members[i], &entry->members[i]);
    }
}

void Save_PackNamedTeam(const NamedTeam* team, NamedTeamEntry* entry) {
    Cartlink_EncodeField(entry->name, team->name, sizeof entry->name);
    entry->value = team->value;
    for (int i = 0; i < 6; ++i) {
        Mon_PackSaveEntry(&entry->members[i], &team->members[i]);
    }
}

// ---- 4. Gift lists -------------------------------------------------------------------------------

void Save_UnpackGiftEntryA(GiftFormA* gift, const GiftEntryA* entry) {
    UnpackGift(gift, entry);
}

void Save_PackGiftEntryA(const GiftFormA* gift, GiftEntryA* entry) {
    PackGift(gift, entry);
}

void Save_UnpackGiftEntryB(GiftFormB* gift, const GiftEntryB* entry) {
    UnpackGift(gift, entry);
}

void Save_PackGiftEntryB(const GiftFormB* gift, GiftEntryB* entry) {
    PackGift(gift, entry);
}

} // extern "C"
