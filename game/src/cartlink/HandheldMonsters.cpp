// Monsters of the handheld saves. Sections: forms (the four layouts to and from MonRecord and the
// index and catch-rate tables); places (party and boxes in a port's loaded save); members (read,
// write, box counts).

#include "CartlinkInternal.h"

#include "game/save/CreatureTables.h"
#include "game/cartlink/HandheldMonsters.h"
#include "game/save/HandheldText.h"
#include "game/save/Monsters.h"
#include "game/core/Utilities.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using CartlinkDetail::IsPort;

// ---- Forms ----

void ReadStatExperience(MonRecord* mon, const std::uint8_t* p) {
    // Five big-endian words, ten bytes in all, in the same order in each of the handheld layouts.
    for (int i = 0; i < 5; ++i) {
        mon->statExperience[i] = Bytes_ReadU16BE(p + 2 * i);
    }
}

void WriteStatExperience(std::uint8_t* p, const MonRecord* mon) {
    for (int i = 0; i < 5; ++i) {
        Bytes_WriteU16BE(p + 2 * i, mon->statExperience[i]);
    }
}

// Moves up to the first empty one; that slot and the ones after it hold nothing.
void ReadMoves(MonRecord* mon, const std::uint8_t* moves, const std::uint8_t* pp) {
    // Once set, empty stays set, so later moves are dropped, not moved up: moves 33, 0, 45, 10
    // become 33, 0, 0, 0, and the last three PP bytes become 0 as well.
    bool empty = false;
    for (int i = 0; i < 4; ++i) {
        empty = empty || moves[i] == 0;
        mon->moves[i] = empty ? 0 : moves[i];
        mon->pp[i] = empty ? 0 : pp[i];
    }
}

// ---- Places ----

using CartlinkDetail::Gen;
using CartlinkDetail::GenOf;

// Offsets from the start of the main data. The species list stands apart from the forms, so a
// member's species is stored twice and a write has to update both.
struct PartyPlaces {
    std::uint32_t count;
    std::uint32_t species;
    std::uint32_t forms;
    std::uint32_t trainerNames;
    std::uint32_t nicknames;
    std::uint32_t formSize;
};

// The parts follow one another: six species bytes and one more lead from 2477 to the forms at
// 2484, six forms of 44 bytes lead to 2748, and six names of 11 bytes lead to 2814.
constexpr PartyPlaces kGen1Party{2476, 2477, 2484, 2748, 2814, HANDHELD_GEN1_PARTY_FORM};
constexpr PartyPlaces kGen2Party{2186, 2187, 2194, 2482, 2548, HANDHELD_GEN2_PARTY_FORM};
constexpr PartyPlaces kQuartzelParty{2149, 2150, 2157, 2445, 2511, HANDHELD_GEN2_PARTY_FORM};

// Offsets from the start of one box, whose byte 0 is the count and whose species list begins at
// byte 1.
struct BoxPlaces {
    std::uint32_t forms;
    std::uint32_t trainerNames;
    std::uint32_t nicknames;
    std::uint32_t formSize;
};

// Twenty-two bytes hold the count, twenty species and the end mark. Twenty forms of 33 bytes then
// reach 682, and two runs of twenty 11-byte names reach 902 and 1122, the box size used in
// Cartlink_FindBox.
constexpr BoxPlaces kGen1Box{22, 682, 902, HANDHELD_GEN1_BOX_FORM};
constexpr BoxPlaces kGen2Box{22, 662, 882, HANDHELD_GEN2_BOX_FORM};
constexpr std::uint32_t kGen1CurrentBoxAt = 716;
// The current box is kept in the main data, right after the six party nicknames: 2814 + 66 = 2880.
constexpr std::uint32_t kGen1CurrentBoxCopy = 2880;
constexpr std::int32_t kBoxMembers = 20;

// Gives null until the main area is loaded; the party readers and writers then return without
// doing anything.
std::uint8_t* PartyData(std::int32_t port) {
    const CartlinkSlot& slot = gCartlinkSlots[port];
    return (slot.flags & CARTLINK_FLAG_MAIN) != 0 ? slot.mainData : nullptr;
}

// The trainer's own mark: the first generation's one edition whose own species 25 is special.
std::uint8_t OwnTrainerMark(std::int32_t port, const MonRecord* mon) {
    const CartlinkSlot& slot = gCartlinkSlots[port];
    if (mon->species == 25 && slot.gameId == 4 && mon->trainerId == slot.trainerId &&
        String_Compare(reinterpret_cast<const char*>(mon->trainerName), slot.trainerName) == 0) {
        return 2;
    }
    return 0;
}

// The raw trainer name is kept beside the decoded one. Writing copies the raw bytes back, so the
// name does not change through decoding and encoding, while the nickname is encoded anew from its
// text.
void ReadNames(MonRecord* mon, const std::uint8_t* trainerName, const std::uint8_t* nickname) {
    std::memcpy(mon->handheldTrainerName, trainerName, sizeof mon->handheldTrainerName);
    Cartlink_DecodeTrainerName(reinterpret_cast<char*>(mon->nickname), nickname);
    Cartlink_DecodeTrainerName(reinterpret_cast<char*>(mon->trainerName), trainerName);
}

// The first generation has one special; both of the game's follow from the formula.
void Gen1Specials(MonRecord* mon) {
    // Kinds 4 and 5 go to stats[3] and stats[4]. Both use the fifth stat experience value, so
    // species, level and dvWord must already be set.
    for (int kind = 4; kind <= 5; ++kind) {
        mon->stats[kind - 1] = Mon_CalcStat(kind, mon->species, mon->statExperience[4], mon->level, mon->dvWord);
    }
}

// The offsets come from the caller and are not checked against the cartridge, so the table and
// first must fit the port's generation. With no data or an index outside 0 to 5, mon is left
// untouched.
void ReadParty(std::int32_t port, MonRecord* mon, std::int32_t index, const PartyPlaces& at, bool first) {
    std::uint8_t* data = PartyData(port);
    if (data == nullptr || index < 0 || index > 5) {
        return;
    }
    const std::uint8_t* form = data + at.forms + at.formSize * index;
    if (first) {
        Mon_FromGen1Party(mon, form);
    } else {
        Mon_FromGen2Party(mon, form);
    }
    Mon_Repair(mon, port, 1);
    if (first) {
        // Of the creature as repaired: taken from a species or level the repair replaced, they would
        // come back otherwise from the next read of the same creature written back unedited.
        Gen1Specials(mon);
    }
    ReadNames(mon, data + at.trainerNames + 11 * index, data + at.nicknames + 11 * index);
    // An egg is known only by the mark in the species list; the form itself still holds the
    // species that will hatch. The flags are replaced as a whole, not added to.
    mon->flags = first ? OwnTrainerMark(port, mon) : data[at.species + index] == HANDHELD_EGG_MARK ? 1 : 0;
}

// Writes the form, both names and the species list entry of one member. The party count is not
// changed here.
void WriteParty(std::int32_t port, MonRecord* mon, std::int32_t index, const PartyPlaces& at, bool first) {
    std::uint8_t* data = PartyData(port);
    if (data == nullptr || index < 0 || index > 5) {
        return;
    }
    std::uint8_t* form = data + at.forms + at.formSize * index;
    std::uint8_t* nickname = data + at.nicknames + 11 * index;
    if (first) {
        Mon_ToGen1Party(form, mon);
    } else {
        Mon_ToGen2Party(form, mon);
    }
    std::memcpy(data + at.trainerNames + 11 * index, mon->handheldTrainerName, 11);
    if (first) {
        Cartlink_EncodeTrainerName(nickname, reinterpret_cast<const char*>(mon->nickname));
        // The list needs the same number as the form: the first generation's own index, which
        // Mon_ToGen1Party has just put in form[0], and not mon->species.
        data[at.species + index] = form[0];
    } else {
        Cartlink_EncodeName(nickname, reinterpret_cast<const char*>(mon->nickname));
        data[at.species + index] = (mon->flags & 1) != 0 ? HANDHELD_EGG_MARK : mon->species;
    }
}

// The first generation's current box number, or -1 while the boxes are not in use.
std::int32_t Gen1CurrentBox(std::int32_t port) {
    const std::uint8_t* data = PartyData(port);
    if (data == nullptr) {
        return -1;
    }
    const std::uint16_t word = Bytes_ReadU16BE(data + kGen1CurrentBoxAt);
    // The top bit of the word says the boxes are in use, and the seven bits below it are the
    // number: 0x8300 gives box 3, while 0x0300 gives -1.
    return (word & 0x8000) != 0 ? (word >> 8 & 0x7F) : -1;
}

// Cartlink_FindBox finds the box by the port's generation, but first chooses the layout inside it,
// so the two must agree. The member is checked against the box's fixed size, not its count, so
// callers have to keep to the count themselves.
void ReadBox(std::int32_t port, MonRecord* mon, std::int32_t box, std::int32_t member, bool first) {
    std::uint8_t* at = Cartlink_FindBox(port, box);
    if (at == nullptr || member < 0 || member >= kBoxMembers) {
        return;
    }
    const BoxPlaces& places = first ? kGen1Box : kGen2Box;
    const std::uint8_t* form = at + places.forms + places.formSize * member;
    if (first) {
        Mon_FromGen1Box(mon, form);
    } else {
        Mon_FromGen2Box(mon, form);
    }
    Mon_Repair(mon, port, first ? 2 : 0);
    ReadNames(mon, at + places.trainerNames + 11 * member, at + places.nicknames + 11 * member);
    mon->flags = first ? OwnTrainerMark(port, mon) : at[1 + member] == HANDHELD_EGG_MARK ? 1 : 0;
}

// Fills a member's form, names and species entry but not the count. Writing member n replaces the
// end mark of a box that held n, so Cartlink_SetBoxCount should follow when a member is appended.
void WriteBox(std::int32_t port, MonRecord* mon, std::int32_t box, std::int32_t member, bool first) {
    std::uint8_t* at = Cartlink_FindBox(port, box);
    if (at == nullptr || member < 0 || member >= kBoxMembers) {
        return;
    }
    const BoxPlaces& places = first ? kGen1Box : kGen2Box;
    std::uint8_t* form = at + places.forms + places.formSize * member;
    if (first) {
        Mon_ToGen1Box(form, mon);
    } else {
        Mon_ToGen2Box(form, mon);
    }
    std::memcpy(at + places.trainerNames + 11 * member, mon->handheldTrainerName, 11);
    Cartlink_EncodeName(at + places.nicknames + 11 * member, reinterpret_cast<const char*>(mon->nickname));
    at[1 + member] = first ? form[0] : (mon->flags & 1) != 0 ? HANDHELD_EGG_MARK : mon->species;
}

} // namespace

extern "C" {

// ---- Forms ----

int32_t Species_FromGen1Index(int32_t index) {
    // Indexes start at 1 and the table at 0. The range test comes first, so index 0 or one past
    // the table gives CREATURE_NO_SPECIES without a lookup.
    return index >= 1 && index <= CREATURE_GEN1_INDEX_COUNT ? gGen1IndexToSpecies[index - 1] : CREATURE_NO_SPECIES;
}

// A species the first generation does not have gives 0, which is what Mon_ToGen1Box then stores as
// the index.
int32_t Species_ToGen1Index(int32_t species) {
    return species >= 1 && species <= CREATURE_GEN1_SPECIES_COUNT ? gSpeciesToGen1Index[species - 1] : 0;
}

// A number out of range is replaced by CREATURE_NO_SPECIES, not moved to the nearest valid one.
int32_t Species_ClampGen2(int32_t species) {
    return species >= 1 && species <= CREATURE_SPECIES_COUNT ? species : CREATURE_NO_SPECIES;
}

int32_t Item_FromCatchRate(int32_t catchRate) {
    if (catchRate == 0) {
        return 0;
    }
    // The table holds pairs of catch rate and item, and a zero rate ends it early. A rate without
    // a pair is itself the item number: if the table held 25, 146, then 25 would give 146, and an
    // unlisted 45 would stay 45.
    for (std::size_t i = 0; i + 1 < CREATURE_HELD_ITEM_PAIR_BYTES && gHeldItemPairs[i] != 0; i += 2) {
        if (gHeldItemPairs[i] == catchRate) {
            return gHeldItemPairs[i + 1];
        }
    }
    return catchRate;
}

int32_t Mon_DefaultFriendship(void) {
    return 70;
}

// The first generation stores no friendship, virus or catch data, so these get fixed values in
// place of whatever mon held before. Level, maxHp and stats are not set here; the party form
// supplies them.
void Mon_FromGen1Box(MonRecord* mon, const uint8_t* form) {
    mon->species = static_cast<std::uint8_t>(Species_FromGen1Index(form[0]));
    mon->hp = Bytes_ReadU16BE(form + 1);
    mon->status = form[4];
    mon->heldItem = static_cast<std::uint8_t>(Item_FromCatchRate(form[7]));
    ReadMoves(mon, form + 8, form + 29);
    mon->trainerId = Bytes_ReadU16BE(form + 12);
    mon->experience = Bytes_ReadU24BE(form + 14);
    ReadStatExperience(mon, form + 17);
    mon->dvWord = Bytes_ReadU16BE(form + 27);
    mon->friendship = static_cast<std::uint8_t>(Mon_DefaultFriendship());
    mon->virus = 0;
    mon->caught[0] = 0;
    mon->caught[1] = 0;
}

// The box part comes first because the party form begins with it. Gen1Specials must come last, as
// it needs the level from form[33] and the experience and dvWord from the box part.
void Mon_FromGen1Party(MonRecord* mon, const uint8_t* form) {
    Mon_FromGen1Box(mon, form);
    mon->level = form[33];
    mon->maxHp = Bytes_ReadU16BE(form + 34);
    for (int i = 0; i < 3; ++i) {
        mon->stats[i] = Bytes_ReadU16BE(form + 36 + 2 * i);
    }
    Gen1Specials(mon);
}

// The box form has no HP or stats, and those fields of mon keep their old values; the status is
// set to 0. An unknown species is replaced, but the held item is taken as it is.
void Mon_FromGen2Box(MonRecord* mon, const uint8_t* form) {
    mon->species = static_cast<std::uint8_t>(Species_ClampGen2(form[0]));
    mon->heldItem = form[1];
    mon->status = 0;
    ReadMoves(mon, form + 2, form + 23);
    mon->trainerId = Bytes_ReadU16BE(form + 6);
    mon->experience = Bytes_ReadU24BE(form + 8);
    ReadStatExperience(mon, form + 11);
    mon->dvWord = Bytes_ReadU16BE(form + 21);
    mon->friendship = form[27];
    mon->virus = form[28];
    mon->caught[0] = form[29];
    mon->caught[1] = form[30];
    mon->level = form[31];
}

void Mon_FromGen2Party(MonRecord* mon, const uint8_t* form) {
    Mon_FromGen2Box(mon, form);
    mon->status = form[32];
    mon->hp = Bytes_ReadU16BE(form + 34);
    mon->maxHp = Bytes_ReadU16BE(form + 36);
    for (int i = 0; i < 5; ++i) {
        mon->stats[i] = Bytes_ReadU16BE(form + 38 + 2 * i);
    }
}

// The two types are worked out from the species and are not read back by Mon_FromGen1Box. The held
// item goes into the catch-rate byte as it is, without reversing the pairs of Item_FromCatchRate.
void Mon_ToGen1Box(uint8_t* form, const MonRecord* mon) {
    form[0] = static_cast<std::uint8_t>(Species_ToGen1Index(mon->species));
    Bytes_WriteU16BE(form + 1, mon->hp);
    form[3] = mon->level;
    form[4] = mon->status;
    form[5] = Species_GetType1(mon->species);
    form[6] = Species_GetType2(mon->species);
    form[7] = mon->heldItem;
    std::memcpy(form + 8, mon->moves, 4);
    Bytes_WriteU16BE(form + 12, mon->trainerId);
    // The field has three bytes, so higher bits are cut off: 0x01000005 would be stored as 5.
    Bytes_WriteU24BE(form + 14, mon->experience & 0xFFFFFF);
    WriteStatExperience(form + 17, mon);
    Bytes_WriteU16BE(form + 27, mon->dvWord);
    std::memcpy(form + 29, mon->pp, 4);
}

void Mon_ToGen1Party(uint8_t* form, const MonRecord* mon) {
    Mon_ToGen1Box(form, mon);
    form[33] = mon->level;
    Bytes_WriteU16BE(form + 34, mon->maxHp);
    for (int i = 0; i < 3; ++i) {
        Bytes_WriteU16BE(form + 36 + 2 * i, mon->stats[i]);
    }
    // The form has room for one special, so neither of the record's two is written. Kind 6 is
    // worked out from the same experience, level and dvWord that Gen1Specials uses.
    Bytes_WriteU16BE(form + 42, Mon_CalcStat(6, mon->species, mon->statExperience[4], mon->level, mon->dvWord));
}

void Mon_ToGen2Box(uint8_t* form, const MonRecord* mon) {
    form[0] = mon->species;
    form[1] = mon->heldItem;
    std::memcpy(form + 2, mon->moves, 4);
    Bytes_WriteU16BE(form + 6, mon->trainerId);
    Bytes_WriteU24BE(form + 8, mon->experience & 0xFFFFFF);
    WriteStatExperience(form + 11, mon);
    Bytes_WriteU16BE(form + 21, mon->dvWord);
    std::memcpy(form + 23, mon->pp, 4);
    form[27] = mon->friendship;
    form[28] = mon->virus;
    form[29] = mon->caught[0];
    form[30] = mon->caught[1];
    form[31] = mon->level;
}

// The record is not const because writing an egg also sets the caller's mon->hp to 0. Byte 33 of
// the form is not written and keeps what it held.
void Mon_ToGen2Party(uint8_t* form, MonRecord* mon) {
    Mon_ToGen2Box(form, mon);
    form[32] = mon->status;
    if ((mon->flags & 1) != 0) {
        mon->hp = 0;
    }
    Bytes_WriteU16BE(form + 34, mon->hp);
    Bytes_WriteU16BE(form + 36, mon->maxHp);
    for (int i = 0; i < 5; ++i) {
        Bytes_WriteU16BE(form + 38 + 2 * i, mon->stats[i]);
    }
}

// ---- Places ----

uint8_t* Cartlink_FindBox(int32_t port, int32_t box) {
    const Gen gen = GenOf(port);
    if (gen == Gen::None) {
        return nullptr;
    }
    const CartlinkSlot& slot = gCartlinkSlots[port];
    const bool boxesLoaded = (slot.flags & CARTLINK_FLAG_BOXES) != 0 && slot.boxes != nullptr;
    if (gen == Gen::First) {
        const std::int32_t current = Gen1CurrentBox(port);
        if (current < 0 || box < 0 || box > 11) {
            return nullptr;
        }
        // The current box is taken from the main data, so it can be reached even when the box area
        // is not loaded, and edits to it go to that copy and not to the one in slot.boxes.
        if (box == current) {
            return slot.mainData + kGen1CurrentBoxCopy;
        }
        // Twenty bytes lie between the sixth and seventh boxes: box 5 starts at 5610, and box 6 at
        // 6732 + 20 = 6752.
        return boxesLoaded ? slot.boxes + 1122 * box + (box >= 6 ? 20 : 0) : nullptr;
    }
    if (!boxesLoaded || box < 0 || box > 13) {
        return nullptr;
    }
    // Seven boxes of 1104 bytes take 7728, and the 464 bytes skipped after them put box 7 at 8192.
    return slot.boxes + 1104 * box + (box >= 7 ? 464 : 0);
}

// ---- Members ----

void Cartlink_ReadPartyMonGen1(int32_t port, MonRecord* mon, int32_t index) {
    ReadParty(port, mon, index, kGen1Party, true);
}

void Cartlink_ReadPartyMonGen2(int32_t port, MonRecord* mon, int32_t index) {
    ReadParty(port, mon, index, kGen2Party, false);
}

void Cartlink_ReadPartyMonQuartzel(int32_t port, MonRecord* mon, int32_t index) {
    ReadParty(port, mon, index, kQuartzelParty, false);
}

void Cartlink_WritePartyMonGen1(int32_t port, MonRecord* mon, int32_t index) {
    WriteParty(port, mon, index, kGen1Party, true);
}

void Cartlink_WritePartyMonGen2(int32_t port, MonRecord* mon, int32_t index) {
    WriteParty(port, mon, index, kGen2Party, false);
}

void Cartlink_WritePartyMonQuartzel(int32_t port, MonRecord* mon, int32_t index) {
    WriteParty(port, mon, index, kQuartzelParty, false);
}

void Cartlink_ReadBoxMonGen1(int32_t port, MonRecord* mon, int32_t box, int32_t member) {
    ReadBox(port, mon, box, member, true);
}

void Cartlink_ReadBoxMonGen2(int32_t port, MonRecord* mon, int32_t box, int32_t member) {
    ReadBox(port, mon, box, member, false);
}

void Cartlink_WriteBoxMonGen1(int32_t port, MonRecord* mon, int32_t box, int32_t member) {
    WriteBox(port, mon, box, member, true);
}

void Cartlink_WriteBoxMonGen2(int32_t port, MonRecord* mon, int32_t box, int32_t member) {
    WriteBox(port, mon, box, member, false);
}

int32_t Cartlink_GetBoxCountGen1(int32_t port, int32_t box) {
    const std::uint8_t* at = Cartlink_FindBox(port, box);
    // A count above twenty is read as an empty box here, whereas the later generations' version
    // cuts it to twenty: 0xFF gives 0 here and 20 there.
    return at != nullptr && at[0] <= kBoxMembers ? at[0] : 0;
}

// A damaged count byte would send callers past the box's twenty members.
int32_t Cartlink_GetBoxCountGen2(int32_t port, int32_t box) {
    const std::uint8_t* at = Cartlink_FindBox(port, box);
    return at != nullptr ? std::min<std::int32_t>(at[0], kBoxMembers) : 0;
}

void Cartlink_SetBoxCountGen1(int32_t port, int32_t box, int32_t n) {
    // Count and end mark have the same places in both layouts, and Cartlink_FindBox already picks
    // the box by the port's generation.
    Cartlink_SetBoxCountGen2(port, box, n);
}

void Cartlink_SetBoxCountGen2(int32_t port, int32_t box, int32_t n) {
    std::uint8_t* at = Cartlink_FindBox(port, box);
    if (at == nullptr || n < 0 || n > kBoxMembers) {
        return;
    }
    at[0] = static_cast<std::uint8_t>(n);
    // The species list must end with 0xFF right after its last member: with 3 members the mark
    // goes to byte 4. A full box puts it at byte 21, the last one before the forms at 22, which is
    // why n may not exceed twenty.
    at[1 + n] = 0xFF;
}

// Chooses the party layout by the game in the port. With no known game mon is left unchanged, so a
// caller cannot tell from this call whether a creature was read.
void Cartlink_ReadPartyMon(int32_t port, MonRecord* mon, int32_t index) {
    switch (GenOf(port)) {
    case Gen::First:
        return Cartlink_ReadPartyMonGen1(port, mon, index);
    case Gen::Second:
        return Cartlink_ReadPartyMonGen2(port, mon, index);
    case Gen::Quartzel:
        return Cartlink_ReadPartyMonQuartzel(port, mon, index);
    case Gen::None:
        return;
    }
}

void Cartlink_WritePartyMon(int32_t port, MonRecord* mon, int32_t index) {
    switch (GenOf(port)) {
    case Gen::First:
        return Cartlink_WritePartyMonGen1(port, mon, index);
    case Gen::Second:
        return Cartlink_WritePartyMonGen2(port, mon, index);
    case Gen::Quartzel:
        return Cartlink_WritePartyMonQuartzel(port, mon, index);
    case Gen::None:
        return;
    }
}

void Cartlink_ReadBoxMon(int32_t port, MonRecord* mon, int32_t box, int32_t member) {
    if (GenOf(port) == Gen::First) {
        Cartlink_ReadBoxMonGen1(port, mon, box, member);
    } else if (GenOf(port) != Gen::None) {
        // The second generation and the third edition differ in their party offsets but share one
        // box layout, so both take this branch.
        Cartlink_ReadBoxMonGen2(port, mon, box, member);
    }
}

void Cartlink_WriteBoxMon(int32_t port, MonRecord* mon, int32_t box, int32_t member) {
    if (GenOf(port) == Gen::First) {
        Cartlink_WriteBoxMonGen1(port, mon, box, member);
    } else if (GenOf(port) != Gen::None) {
        Cartlink_WriteBoxMonGen2(port, mon, box, member);
    }
}

// A port without a known game counts as having empty boxes, so a loop over the members simply does
// nothing.
int32_t Cartlink_GetBoxCount(int32_t port, int32_t box) {
    if (GenOf(port) == Gen::First) {
        return Cartlink_GetBoxCountGen1(port, box);
    }
    return GenOf(port) != Gen::None ? Cartlink_GetBoxCountGen2(port, box) : 0;
}

// A box that cannot be reached, or an n outside 0 to 20, leaves the save unchanged without any
// sign to the caller.
void Cartlink_SetBoxCount(int32_t port, int32_t box, int32_t n) {
    if (GenOf(port) == Gen::First) {
        Cartlink_SetBoxCountGen1(port, box, n);
    } else if (GenOf(port) != Gen::None) {
        Cartlink_SetBoxCountGen2(port, box, n);
    }
}

} // extern "C"
