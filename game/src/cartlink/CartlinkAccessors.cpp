// The loaded copy of a port's handheld save, read and changed in place. Sections: places by
// generation; slot and flags; trainer and stored count; dex and species set; boxes; the
// second-generation fields; the gift block; the clock; the debug reset and stubs.

#include "CartlinkInternal.h"

#include "game/cartlink/CartlinkData.h"
#include "game/save/CreatureTables.h"
#include "game/cartlink/HandheldMonsters.h"
#include "game/save/HandheldText.h"
#include "game/graphics/Messages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Reads and edits the save data held in memory for each port, and reaches the cartridge itself
// only for the clock and the debug reset. An accessor first asks Main, Gen2Main or Gift for its
// block, which is null when the block is not loaded or the generation does not fit, and then adds
// an offset from PlacesOf. Setters change only the copy in memory; nothing here writes those edits
// back to the cartridge. Clock calls go through PowerForClock, and once it has succeeded they must
// end with SwitchOff.
uint8_t gCartlinkResetImage[32] = {};

namespace {

using CartlinkDetail::IsPort;

// ---- Places by generation ----

using CartlinkDetail::Gen;
using CartlinkDetail::GenOf;
using CartlinkDetail::TestBit;

// Byte offsets from the start of mainData, one set for each save layout. A 0 marks a field the
// layout lacks, yet it would still address the first byte of the block, so those fields must be
// reached through Gen2Main.
struct MainPlaces {
    std::uint32_t size;
    std::uint32_t trainerId;
    std::uint32_t name;
    std::uint32_t owned;
    std::uint32_t seen;
    // Two bytes: a big-endian number in the later layouts, four decimal digits of one nibble each
    // in the first generation.
    std::uint32_t count;
    // The second generation's fields (0 for the first).
    std::uint32_t entry40;
    std::uint32_t entry16;
    std::uint32_t byteA;
    std::uint32_t area;
    std::uint32_t events;
    std::uint32_t giftPending;
    // Fourteen names of 9 bytes each, one after another.
    std::uint32_t boxNames;
    std::uint32_t profile;
    std::uint32_t placeA;
    std::uint32_t placeB;
    std::uint32_t byteB;
    // A list of 26 bytes filled from the front, where 0 marks a free place.
    std::uint32_t forms;
    std::uint32_t firstForm;
    // The count byte; the species list starts at the byte right after it.
    std::uint32_t partyCount;
};

constexpr MainPlaces kGen1{4032, 133, 24, 35, 54, 720, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2476};
constexpr MainPlaces kGen2{3456, 9,    11,   2636, 2668, 994,  101,  685,  941,  957,
                           1567, 1793, 1831, 1985, 2155, 2154, 2156, 2700, 2727, 2186};
constexpr MainPlaces kQuartzel{3360, 9,    11,   2599, 2631, 995,  100,  684,  940,  956,
                               1536, 1762, 1795, 1949, 2118, 2117, 2119, 2663, 2690, 2149};
// Four bytes in the order day, hour, minute, second. ClockOffset relies on this place being the
// same in both layouts that use the clock.
constexpr std::uint32_t kClockOffset = 68;
constexpr std::int32_t kLastClockDay = 511;
constexpr std::uint32_t kBit80Byte = 80;
// A count byte followed by the species list, like a stored box.
constexpr std::uint32_t kGen1CurrentBoxCopy = 2880;
// The number of bits, not bytes: the flags take 256 bytes from the events offset.
constexpr std::int32_t kEventFlags = 2048;

// Every generation other than First and Second gets the Quartzel offsets, even None. Callers must
// therefore have a non-null block before they use the result.
const MainPlaces& PlacesOf(Gen gen) {
    return gen == Gen::First ? kGen1 : gen == Gen::Second ? kGen2 : kQuartzel;
}

// The main data when it is loaded; null otherwise.
std::uint8_t* Main(std::int32_t port) {
    if (GenOf(port) == Gen::None || (gCartlinkSlots[port].flags & CARTLINK_FLAG_MAIN) == 0) {
        return nullptr;
    }
    return gCartlinkSlots[port].mainData;
}

// The main data of a second-generation save when it is loaded.
std::uint8_t* Gen2Main(std::int32_t port) {
    return GenOf(port) == Gen::First ? nullptr : Main(port);
}

// Depends on its own load flag, so the gift block can be present while the main data is not.
// Layout used below: item at 1508, partner count at 1509, five 2-byte ids from 1510, 80 bits from
// 1520, 3 date bytes from 1530, a mark at 1533 and a 50-byte record from 1534.
std::uint8_t* Gift(std::int32_t port) {
    const Gen gen = GenOf(port);
    if ((gen != Gen::Second && gen != Gen::Quartzel) || (gCartlinkSlots[port].flags & CARTLINK_FLAG_GIFT) == 0) {
        return nullptr;
    }
    return gCartlinkSlots[port].giftBlock;
}

// Bits count from the lowest of each byte: k = 10 changes byte 1 with mask 4. The other bits of
// the byte are kept.
void PutBit(std::uint8_t* bits, std::uint32_t k, bool on) {
    const auto mask = static_cast<std::uint8_t>(1u << (k % 8));
    bits[k / 8] = static_cast<std::uint8_t>(on ? bits[k / 8] | mask : bits[k / 8] & ~mask);
}

// Gives 0 for a number that is not a port, so a caller cannot tell that from a clear flag.
std::int32_t FlagBit(std::int32_t port, std::uint32_t bit) {
    return IsPort(port) && (gCartlinkSlots[port].flags >> bit & 1) != 0 ? 1 : 0;
}

std::int32_t SpeciesLimit(Gen gen) {
    return gen == Gen::First ? CREATURE_GEN1_SPECIES_COUNT : CREATURE_SPECIES_COUNT;
}

// A byte array of the main data indexed from outside: the index must keep its bytes inside the
// loaded block.
std::uint8_t* IndexedPlace(std::int32_t port, std::uint32_t MainPlaces::*field, std::int32_t index,
                           std::uint32_t width) {
    std::uint8_t* data = Gen2Main(port);
    if (data == nullptr || index < 0) {
        return nullptr;
    }
    const MainPlaces& at = PlacesOf(GenOf(port));
    // The sum is made in 64 bits so that a large index cannot wrap round to a small offset. For
    // entry40 in the Second layout, index 82 starts at 101 + 3280 = 3381 and ends at 3421, inside
    // 3456; index 83 would end at 3461 and gives null. The check covers the block only, not where
    // the next field begins.
    const std::uint64_t start = at.*field + static_cast<std::uint64_t>(index) * width;
    return start + width <= at.size ? data + start : nullptr;
}

// ---- Clock ----

const CartlinkClockCalls kDriverClock{Cartlink_ReadClock, Cartlink_SetClock, Cartlink_ReadClockLatched};
// Replaces only the read, set and latched read calls. Power and the saved offset are still handled
// by the normal functions. It is never null, so users call through it without a check.
const CartlinkClockCalls* sClock = &kDriverClock;

// Whether the cartridge's clock may be used now; the power is then on and its previous state kept.
bool PowerForClock(std::int32_t port, std::uint8_t& previous) {
    // IsPort comes first because the shift and the slot index below need a valid port. When this
    // function returns true the caller owes a SwitchOff with the same previous value; after false
    // it must not make that call.
    if (!IsPort(port) || (CartlinkDetail::KnownMask() & (1u << port)) == 0 || gCartlinkSlots[port].loadState != 0 ||
        GenOf(port) == Gen::First) {
        return false;
    }
    // A refused power-up has raised the error screen already.
    return Cartlink_PowerOnChecked(port, &previous, gCartlinkSlots[port].token) != 0;
}

// Day, hour, minute, second of the clock offset; false when it could not be read.
bool ClockOffset(std::int32_t port, std::uint8_t offset[4]) {
    // The loaded copy wins over the cartridge, so an offset changed in memory takes effect at
    // once. Without it the four bytes are read from RAM at 0x2044, which is 0x2000 plus the same
    // 68.
    if (const std::uint8_t* data = Main(port)) {
        std::memcpy(offset, data + kClockOffset, 4);
        return true;
    }
    if (Cartlink_ReadRam(port, offset, 0x2044, 4) != 0) {
        Cartlink_RaiseFatal(port, 2);
        return false;
    }
    return true;
}

using ClockRead = std::int32_t (*)(std::int32_t, std::uint16_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*);

// The cartridge's clock through one of the driver's reads, and when asked the game's: that time
// plus the save's offset, carried field by field.
std::int32_t ReadClock(std::int32_t port, ClockRead read, CartlinkClockTime& raw, CartlinkClockTime* game) {
    std::uint8_t previous = 0;
    if (!PowerForClock(port, previous)) {
        return 1;
    }
    const bool ok = read(port, &raw.day, &raw.hour, &raw.minute, &raw.second) == 0;
    // A read that succeeds can still give 2, when the day is above 0x3FFF. The offset is applied
    // only for 0, so with 1 or 2 the game time stays equal to the raw time.
    const std::int32_t result = !ok ? 1 : raw.day > 0x3FFF ? 2 : 0;
    if (game != nullptr) {
        *game = raw;
        std::uint8_t offset[4] = {};
        if (result == 0 && ClockOffset(port, offset)) {
            // One carry for each field is enough while both parts are in range, since 59 + 59 + 1
            // is below 120. Raw day 3, 22:40:50 plus an offset of 1 day, 5:30:20 gives 70 seconds,
            // so 10 carry 1; 71 minutes, so 11 carry 1; 28 hours, so 4 carry 1; and day 5.
            std::int32_t s = raw.second + offset[3];
            std::int32_t carry = s >= 60 ? 1 : 0;
            game->second = static_cast<std::uint8_t>(s - 60 * carry);
            std::int32_t m = raw.minute + offset[2] + carry;
            carry = m >= 60 ? 1 : 0;
            game->minute = static_cast<std::uint8_t>(m - 60 * carry);
            std::int32_t h = raw.hour + offset[1] + carry;
            carry = h >= 24 ? 1 : 0;
            game->hour = static_cast<std::uint8_t>(h - 24 * carry);
            game->day = static_cast<std::uint16_t>(raw.day + offset[0] + carry);
        }
    }
    // Also reached after a failed read, because the power is on from PowerForClock onwards.
    CartlinkDetail::SwitchOff(port, previous);
    return result;
}

} // namespace

extern "C" {

// ---- Slot and flags ----

uint8_t Cartlink_GetDriverByte(int32_t port) {
    // Byte 28 of the console's 112-byte handle lies in its driver area, which starts at byte 12.
    return IsPort(port) ? gCartlinkHandles[port].driverArea[28 - 12] : 0;
}

// Packs the card as the id at byte 0, the name at 2 and the tail at 14; out must have room for all
// three. The id keeps the byte order it has in memory, unlike the big-endian id in the main data.
// No loaded save is required.
void Cartlink_GetTrainerCard(int32_t port, uint8_t* out) {
    if (!IsPort(port)) {
        return;
    }
    const CartlinkSlot& slot = gCartlinkSlots[port];
    std::memcpy(out, &slot.trainerId, 2);
    std::memcpy(out + 2, slot.trainerName, sizeof slot.trainerName);
    std::memcpy(out + 14, slot.trainerCardTail, sizeof slot.trainerCardTail);
}

int32_t Cartlink_GetCartridgeInfo(int32_t port, CartlinkCartridgeInfo* info) {
    if (Main(port) == nullptr) {
        return 0;
    }
    const CartlinkSlot& slot = gCartlinkSlots[port];
    info->gameId = slot.gameId;
    // Only the low byte of the checksum is passed on: 0x1234 becomes 0x34.
    info->remembered = static_cast<std::uint8_t>(slot.checksum);
    info->trainerId = slot.trainerId;
    return 1;
}

uint8_t Cartlink_GetQuartzelByte(int32_t port) {
    return GenOf(port) == Gen::Quartzel ? gCartlinkSlots[port].quartzelBytes[0] : 0;
}

// Also answers 1 for a number that is not a port, since FlagBit gives 0 there.
int32_t Cartlink_IsStateFlagClear(int32_t port) {
    return FlagBit(port, 13) == 0 ? 1 : 0;
}

int32_t Cartlink_HasGen2Flag(int32_t port) {
    return FlagBit(port, 9);
}

int32_t Cartlink_GetSlotFlag10(int32_t port) {
    return FlagBit(port, 10);
}

int32_t Cartlink_GetSlotFlag11(int32_t port) {
    return FlagBit(port, 11);
}

int32_t Cartlink_GetSlotFlag12(int32_t port) {
    return FlagBit(port, 12);
}

int32_t Cartlink_GetSlotFlag14(int32_t port) {
    return FlagBit(port, 14);
}

int32_t Cartlink_GetSaveCounter(int32_t port) {
    return Cartlink_GetStoredCount(port);
}

int32_t Cartlink_SetSaveCounter(int32_t port, int32_t value) {
    return Cartlink_SetStoredCount(port, value);
}

int32_t Cartlink_GetSlotFlag15(int32_t port) {
    return FlagBit(port, 15);
}

int32_t Cartlink_GetSlotFlag18(int32_t port) {
    return FlagBit(port, 18);
}

int32_t Cartlink_GetSlotFlag20(int32_t port) {
    return FlagBit(port, 20);
}

int32_t Cartlink_GetSlotFlag21(int32_t port) {
    return FlagBit(port, 21);
}

// ---- Trainer and stored count ----

uint32_t Cartlink_GetTrainerId(int32_t port) {
    const std::uint8_t* data = Main(port);
    // The failure value lies outside 16 bits, so every stored id, 0 and 0xFFFF included, stays
    // distinct from it.
    return data != nullptr ? Bytes_ReadU16BE(data + PlacesOf(GenOf(port)).trainerId) : 0xFFFFFFFFu;
}

void Cartlink_SetTrainerId(int32_t port, uint16_t id) {
    if (std::uint8_t* data = Main(port)) {
        Bytes_WriteU16BE(data + PlacesOf(GenOf(port)).trainerId, id);
    }
}

// Returns null and leaves out unchanged when no main data is loaded, so callers should test the
// result before using the text.
char* Cartlink_GetTrainerName(int32_t port, char* out) {
    const std::uint8_t* data = Main(port);
    if (data == nullptr) {
        return nullptr;
    }
    Cartlink_DecodeName(out, data + PlacesOf(GenOf(port)).name);
    return out;
}

void Cartlink_SetTrainerName(int32_t port, const char* text) {
    if (std::uint8_t* data = Main(port)) {
        Cartlink_EncodeName(data + PlacesOf(GenOf(port)).name, text);
    }
}

int32_t Cartlink_GetStoredCount(int32_t port) {
    const std::uint8_t* data = Main(port);
    if (data == nullptr) {
        return 0;
    }
    const std::uint8_t* at = data + PlacesOf(GenOf(port)).count;
    if (GenOf(port) != Gen::First) {
        return Bytes_ReadU16BE(at);
    }
    // A nibble above 9 counts as its value less ten.
    std::int32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // The high nibble of each byte comes first: bytes 0x12 0x34 give 1234. In 0x1B the second
        // digit is 11, which counts as 1.
        std::int32_t digit = (at[i / 2] >> (i % 2 == 0 ? 4 : 0)) & 0xF;
        value = value * 10 + (digit >= 10 ? digit - 10 : digit);
    }
    return value;
}

int32_t Cartlink_SetStoredCount(int32_t port, int32_t value) {
    std::uint8_t* data = Main(port);
    if (data == nullptr) {
        return 0;
    }
    // The limit is what four decimal digits can hold, and it applies to the 16-bit layouts too. A
    // value outside it is stored clamped and the call still returns 1.
    const std::int32_t v = std::clamp(value, 0, 9999);
    std::uint8_t* at = data + PlacesOf(GenOf(port)).count;
    if (GenOf(port) != Gen::First) {
        Bytes_WriteU16BE(at, static_cast<std::uint16_t>(v));
    } else {
        // 1234 is stored as 0x12 0x34. The thousands need no remainder because the clamp keeps
        // them at 9 or less.
        at[0] = static_cast<std::uint8_t>((v / 1000) << 4 | (v / 100 % 10));
        at[1] = static_cast<std::uint8_t>((v / 10 % 10) << 4 | (v % 10));
    }
    return 1;
}

// ---- Dex and species set ----

int32_t Cartlink_GetDexState(int32_t port, int32_t species) {
    const std::uint8_t* data = Main(port);
    if (data == nullptr || species < 1 || species > SpeciesLimit(GenOf(port))) {
        return 0;
    }
    const MainPlaces& at = PlacesOf(GenOf(port));
    const auto k = static_cast<std::uint32_t>(species - 1);
    // Adds the three bits, so the result runs from 0 to 3 and matches the mode of
    // Cartlink_UpdateDexFlags when the bits were written there. It is a sum: seen alone and owned
    // alone both give 1.
    return (TestBit(data + at.seen, k) ? 1 : 0) + (TestBit(data + at.owned, k) ? 1 : 0) +
           (TestBit(gCartlinkSlots[port].speciesSet, k) ? 1 : 0);
}

int32_t Cartlink_UpdateDexFlags(int32_t port, int32_t species, uint16_t dvWord, int32_t mode) {
    std::uint8_t* data = Main(port);
    const Gen gen = GenOf(port);
    if (data == nullptr || species < 1 || species > SpeciesLimit(gen)) {
        return mode;
    }
    const MainPlaces& at = PlacesOf(gen);
    const auto k = static_cast<std::uint32_t>(species - 1);
    // Each bit is written either way, so a lower mode also clears what a higher one had set. Mode
    // 2 sets seen and owned and clears the bit in speciesSet; mode 0 clears all three.
    PutBit(data + at.seen, k, mode >= 1);
    PutBit(data + at.owned, k, mode >= 2);
    PutBit(gCartlinkSlots[port].speciesSet, k, mode >= 3);
    if (species == 201 && gen != Gen::First) {
        const auto form = static_cast<std::uint8_t>(Mon_GetFormFromDvs(dvWord));
        // A 0 here means that no form has been recorded; once filled, the byte is not replaced.
        if (data[at.firstForm] == 0) {
            data[at.firstForm] = form;
        }
        std::uint8_t* list = data + at.forms;
        std::uint8_t* end = list + 26;
        // A form already in the list is not added again, and a new one takes the first free place.
        // When all 26 places are taken the list stays as it is.
        if (std::find(list, end, form) == end) {
            if (std::uint8_t* free = std::find(list, end, 0); free != end) {
                *free = form;
            }
        }
    }
    return mode;
}

int32_t Cartlink_CountBits(const uint8_t* bits, int32_t count) {
    std::int32_t n = 0;
    for (std::int32_t k = 0; k < count; ++k) {
        n += TestBit(bits, static_cast<std::uint32_t>(k)) ? 1 : 0;
    }
    return n;
}

int32_t Cartlink_CountDexSeen(int32_t port) {
    const std::uint8_t* data = Main(port);
    return data != nullptr ? Cartlink_CountBits(data + PlacesOf(GenOf(port)).seen, SpeciesLimit(GenOf(port))) : 0;
}

int32_t Cartlink_CountDexOwned(int32_t port) {
    const std::uint8_t* data = Main(port);
    return data != nullptr ? Cartlink_CountBits(data + PlacesOf(GenOf(port)).owned, SpeciesLimit(GenOf(port))) : 0;
}

// Counts over the full species range for every generation and needs no loaded main data, because
// the set lives in the slot.
int32_t Cartlink_CountSpeciesSet(int32_t port) {
    return IsPort(port) ? Cartlink_CountBits(gCartlinkSlots[port].speciesSet, CREATURE_SPECIES_COUNT) : 0;
}

// First-generation lists hold internal indexes that must be converted before they can select a
// bit; later lists hold the species number itself. Results outside the limit, such as 0, are
// skipped. Bits are only added, so a caller that wants a fresh set must clear it first, and
// repeated species do no harm.
void Cartlink_AddSpeciesList(uint8_t* set, int32_t count, const uint8_t* list, int32_t secondGeneration) {
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t species = secondGeneration != 0 ? list[i] : Species_FromGen1Index(list[i]);
        const std::int32_t limit = secondGeneration != 0 ? CREATURE_SPECIES_COUNT : CREATURE_GEN1_SPECIES_COUNT;
        if (species >= 1 && species <= limit) {
            PutBit(set, static_cast<std::uint32_t>(species - 1), true);
        }
    }
}

void Cartlink_AddBoxSpeciesGen2(int32_t port, uint8_t* set) {
    for (std::int32_t box = 0; box < 14; ++box) {
        if (const std::uint8_t* at = Cartlink_FindBox(port, box)) {
            // The count byte comes from the save, so it is capped at the 20 places of a box;
            // otherwise a bad count would take other box data for species.
            Cartlink_AddSpeciesList(set, std::min<std::int32_t>(at[0], 20), at + 1, 1);
        }
    }
}

void Cartlink_BuildSpeciesSetGen1(int32_t port) {
    if (GenOf(port) != Gen::First) {
        return;
    }
    CartlinkSlot& slot = gCartlinkSlots[port];
    // Clearing comes before the load checks, so with nothing loaded the set ends up empty instead
    // of keeping old bits.
    std::memset(slot.speciesSet, 0, sizeof slot.speciesSet);
    const std::uint8_t* data = Main(port);
    if (data != nullptr) {
        Cartlink_AddSpeciesList(slot.speciesSet, std::min<std::int32_t>(data[kGen1.partyCount], 6),
                                data + kGen1.partyCount + 1, 0);
        // The current box has its own copy in the main data, which is read in addition to the
        // stored boxes. A species found in both just sets the same bit twice.
        const std::uint8_t* copy = data + kGen1CurrentBoxCopy;
        Cartlink_AddSpeciesList(slot.speciesSet, std::min<std::int32_t>(copy[0], 20), copy + 1, 0);
    }
    if ((slot.flags & CARTLINK_FLAG_BOXES) != 0 && slot.boxes != nullptr) {
        for (std::int32_t box = 0; box < 12; ++box) {
            // Boxes are 1122 bytes apart, with 20 extra bytes between the sixth and the seventh:
            // box 6 starts at 6 * 1122 + 20 = 6752.
            const std::uint8_t* at = slot.boxes + 1122 * box + (box >= 6 ? 20 : 0);
            Cartlink_AddSpeciesList(slot.speciesSet, std::min<std::int32_t>(at[0], 20), at + 1, 0);
        }
    }
}

namespace {

// Shared by the two later layouts, which differ here only in the offset of the party. The boxes
// are still tried when the main data is not loaded.
void BuildSecondGeneration(std::int32_t port) {
    CartlinkSlot& slot = gCartlinkSlots[port];
    std::memset(slot.speciesSet, 0, sizeof slot.speciesSet);
    if (const std::uint8_t* data = Main(port)) {
        const std::uint32_t at = PlacesOf(GenOf(port)).partyCount;
        Cartlink_AddSpeciesList(slot.speciesSet, std::min<std::int32_t>(data[at], 6), data + at + 1, 1);
    }
    Cartlink_AddBoxSpeciesGen2(port, slot.speciesSet);
}

} // namespace

void Cartlink_BuildSpeciesSetGen2(int32_t port) {
    if (GenOf(port) == Gen::Second) {
        BuildSecondGeneration(port);
    }
}

void Cartlink_BuildSpeciesSetQuartzel(int32_t port) {
    if (GenOf(port) == Gen::Quartzel) {
        BuildSecondGeneration(port);
    }
}

int32_t Cartlink_GetFirstForm(int32_t port) {
    const std::uint8_t* data = Gen2Main(port);
    return data != nullptr ? data[PlacesOf(GenOf(port)).firstForm] : 0;
}

int32_t Cartlink_GetFormEntry(int32_t port, int32_t index) {
    const std::uint8_t* data = Gen2Main(port);
    return data != nullptr && index >= 0 && index < 26 ? data[PlacesOf(GenOf(port)).forms + index] : 0;
}

// ---- Boxes ----

void Cartlink_GetBoxName(int32_t port, int32_t box, char* out) {
    if (Main(port) == nullptr || box < 0 || box > 13) {
        return;
    }
    // This layout has no stored names, so the text is built from a message with the box number
    // counted from 1. A failed check above leaves out unchanged.
    if (GenOf(port) == Gen::First) {
        Message_SetArgNumber(2, box + 1);
        Message_Expand(out, 18, 65, 0);
        return;
    }
    Cartlink_DecodeBoxName(out, Main(port) + PlacesOf(GenOf(port)).boxNames + 9 * box);
}

int32_t Cartlink_SetBoxName(int32_t port, int32_t box, const char* text) {
    std::uint8_t* data = Gen2Main(port);
    if (data == nullptr || box < 0 || box > 13) {
        return 0;
    }
    // A box name has 8 characters and its end byte; a longer text would run into the next name.
    Cartlink_EncodeField(data + PlacesOf(GenOf(port)).boxNames + 9 * box, text, 9);
    return 1;
}

// ---- Second-generation fields ----

void Cartlink_ClearSaveBit(int32_t port, uint32_t bit) {
    if (std::uint8_t* data = Gen2Main(port); data != nullptr && bit < kEventFlags) {
        PutBit(data + PlacesOf(GenOf(port)).events, bit, false);
    }
}

// Operation 0 reads the bit, 1 sets it and 2 clears it; another value changes nothing and returns
// 1. A bit of 2048 or more also returns 1 without touching the data, even for a read, while 0 is
// returned when there is no suitable save.
int32_t Cartlink_SaveBitOp(int32_t port, uint32_t bit, int32_t operation) {
    std::uint8_t* data = Gen2Main(port);
    if (data == nullptr) {
        return 0;
    }
    if (bit >= kEventFlags) {
        return 1;
    }
    std::uint8_t* events = data + PlacesOf(GenOf(port)).events;
    if (operation == 0) {
        return TestBit(events, bit) ? 1 : 0;
    }
    if (operation == 1 || operation == 2) {
        PutBit(events, bit, operation == 1);
    }
    return 1;
}

// The pointer leads into the loaded copy itself, so writing through it edits the save in memory.
uint8_t* Cartlink_GetGen2Block(int32_t port) {
    std::uint8_t* data = Gen2Main(port);
    return data != nullptr ? data + PlacesOf(GenOf(port)).profile : nullptr;
}

uint8_t Cartlink_GetProfileByte(int32_t port, int32_t index) {
    const std::uint8_t* block = Cartlink_GetGen2Block(port);
    if (block == nullptr || index < 0 || index > 7) {
        return 0;
    }
    // Byte 3 shows only while event bit 716 is set. Bytes 4 to 7 work the other way and read as 0
    // while their own bit, 1857 to 1860, is set: index 6 tests bit 1859.
    if (index == 3 && Cartlink_SaveBitOp(port, 716, 0) == 0) {
        return 0;
    }
    if (index >= 4 && Cartlink_SaveBitOp(port, static_cast<std::uint32_t>(1857 + index - 4), 0) != 0) {
        return 0;
    }
    return block[index];
}

uint8_t Cartlink_GetPlaceByte1(int32_t port) {
    const std::uint8_t* data = Gen2Main(port);
    return data != nullptr ? data[PlacesOf(GenOf(port)).placeA] : 0;
}

uint8_t Cartlink_GetPlaceByte2(int32_t port) {
    const std::uint8_t* data = Gen2Main(port);
    return data != nullptr ? data[PlacesOf(GenOf(port)).placeB] : 0;
}

// The first value goes to the higher address: in both layouts placeB lies one byte before placeA.
void Cartlink_SetPlaceBytes(int32_t port, uint8_t a, uint8_t b) {
    if (std::uint8_t* data = Gen2Main(port)) {
        data[PlacesOf(GenOf(port)).placeA] = a;
        data[PlacesOf(GenOf(port)).placeB] = b;
    }
}

// An index that leads outside the block is ignored without any sign to the caller.
void Cartlink_SetGen2ByteB(int32_t port, int32_t index, uint8_t value) {
    if (std::uint8_t* at = IndexedPlace(port, &MainPlaces::byteB, index, 1)) {
        *at = value;
    }
}

void Cartlink_SetGen2ByteA(int32_t port, int32_t index, uint8_t value) {
    if (std::uint8_t* at = IndexedPlace(port, &MainPlaces::byteA, index, 1)) {
        *at = value;
    }
}

uint8_t* Cartlink_GetGen2Area(int32_t port) {
    std::uint8_t* data = Gen2Main(port);
    return data != nullptr ? data + PlacesOf(GenOf(port)).area : nullptr;
}

uint8_t* Cartlink_GetGen2Entry40(int32_t port, int32_t n) {
    return IndexedPlace(port, &MainPlaces::entry40, n, 40);
}

uint8_t* Cartlink_GetGen2Entry16(int32_t port, int32_t n) {
    return IndexedPlace(port, &MainPlaces::entry16, n, 16);
}

int32_t Cartlink_GetGen2Bit80(int32_t port) {
    const std::uint8_t* data = Gen2Main(port);
    return data != nullptr ? data[kBit80Byte] >> 7 & 1 : 0;
}

uint8_t Cartlink_GetPresetByte(int32_t index) {
    return index >= 0 && index < CREATURE_PRESET_BYTES ? gPresetBytes[index] : 0;
}

// ---- Gift block ----

uint8_t Cartlink_GetGiftItem(int32_t port) {
    const std::uint8_t* gift = Gift(port);
    return gift != nullptr ? gift[1508] : 0;
}

void Cartlink_SetGiftItem(int32_t port, uint8_t item) {
    std::uint8_t* gift = Gift(port);
    if (gift == nullptr) {
        return;
    }
    gift[1508] = item;
    if (std::uint8_t* data = Gen2Main(port)) {
        // The mark says no gift item is waiting.
        PutBit(data + PlacesOf(GenOf(port)).giftPending, 1, item == 0);
    }
}

uint8_t Cartlink_GetGiftPartnerCount(int32_t port) {
    const std::uint8_t* gift = Gift(port);
    return gift != nullptr ? gift[1509] : 0;
}

void Cartlink_SetGiftPartnerCount(int32_t port, uint8_t count) {
    if (std::uint8_t* gift = Gift(port)) {
        gift[1509] = count;
    }
}

void Cartlink_SetGiftPartner(int32_t port, int32_t slot, uint16_t trainerId) {
    // Slot 4 fills bytes 1518 and 1519, the last before the gift bits. The partner count is not
    // raised here; Cartlink_SetGiftPartnerCount does that.
    if (std::uint8_t* gift = Gift(port); gift != nullptr && slot >= 0 && slot <= 4) {
        Bytes_WriteU16BE(gift + 1510 + 2 * slot, trainerId);
    }
}

int32_t Cartlink_IsNewGiftPartner(int32_t port, uint16_t trainerId) {
    const std::uint8_t* gift = Gift(port);
    // A count of 255 makes every trainer count as not new. It must be tested before the cap below,
    // which would turn it into 5.
    if (gift == nullptr || gift[1509] == 255) {
        return 0;
    }
    // Only five partners have room; a larger count would compare the gift bits behind them.
    const std::int32_t count = std::min<std::int32_t>(gift[1509], 5);
    for (std::int32_t i = 0; i < count; ++i) {
        if (Bytes_ReadU16BE(gift + 1510 + 2 * i) == trainerId) {
            return 0;
        }
    }
    return 1;
}

// Uses the same operations as Cartlink_SaveBitOp, but a bit out of range gives 0 here. The 80 bits
// fill the 10 bytes up to the date at 1530.
int32_t Cartlink_GiftBitOp(int32_t port, uint32_t bit, int32_t operation) {
    std::uint8_t* gift = Gift(port);
    if (gift == nullptr || bit >= 80) {
        return 0;
    }
    if (operation == 0) {
        return TestBit(gift + 1520, bit) ? 1 : 0;
    }
    if (operation == 1 || operation == 2) {
        PutBit(gift + 1520, bit, operation == 1);
    }
    return 1;
}

void Cartlink_SetGiftBit(int32_t port, uint32_t bit) {
    Cartlink_GiftBitOp(port, bit, 1);
}

void Cartlink_ClearGiftBit(int32_t port, uint32_t bit) {
    Cartlink_GiftBitOp(port, bit, 2);
}

void Cartlink_GetGiftDate(int32_t port, uint8_t* date) {
    if (const std::uint8_t* gift = Gift(port)) {
        std::memcpy(date, gift + 1530, 3);
    }
}

void Cartlink_SetGiftDate(int32_t port, const uint8_t* date) {
    if (std::uint8_t* gift = Gift(port)) {
        std::memcpy(gift + 1530, date, 3);
    }
}

void Cartlink_SetGiftTrainer(int32_t port, const uint8_t* record) {
    if (std::uint8_t* gift = Gift(port)) {
        gift[1533] = 1;
        // The record must hold 50 bytes. The two copies join without a gap, since 1534 + 48 =
        // 1582.
        std::memcpy(gift + 1534, record, 48);
        std::memcpy(gift + 1582, record + 48, 2);
    }
}

// ---- Clock ----

void Cartlink_SetClockForTests(const CartlinkClockCalls* calls) {
    // Only the pointer is kept, so the given table must stay alive until it is replaced. Null
    // brings back the driver's own calls.
    sClock = calls != nullptr ? calls : &kDriverClock;
}

int32_t Cartlink_GetClockTime(int32_t port, uint16_t* day, uint8_t* hours, uint8_t* minutes, uint8_t* seconds,
                              int32_t addOffset) {
    // Both times start at zero, so the outputs are filled with 0 when the clock could not be
    // powered. The four pointers are written on every path and must not be null.
    CartlinkClockTime raw{};
    CartlinkClockTime game{};
    const std::int32_t result = ReadClock(port, sClock->read, raw, addOffset != 0 ? &game : nullptr);
    const CartlinkClockTime& t = addOffset != 0 ? game : raw;
    *day = t.day;
    *hours = t.hour;
    *minutes = t.minute;
    *seconds = t.second;
    return result;
}

int32_t Cartlink_GetGameTime(int32_t port, uint16_t* day, uint8_t* hours, uint8_t* minutes, uint8_t* seconds) {
    return Cartlink_GetClockTime(port, day, hours, minutes, seconds, 1);
}

int32_t Cartlink_GetClockTimeRaw(int32_t port, uint16_t* day, uint8_t* hours, uint8_t* minutes, uint8_t* seconds) {
    return Cartlink_GetClockTime(port, day, hours, minutes, seconds, 0);
}

// Here game may be null when only the raw time is wanted, but raw may not. If the power is
// refused, neither is written.
int32_t Cartlink_GetLatchedClock(int32_t port, CartlinkClockTime* raw, CartlinkClockTime* game) {
    return ReadClock(port, sClock->readLatched, *raw, game);
}

int32_t Cartlink_PutClockTime(int32_t port, uint16_t day, uint8_t hours, uint8_t minutes, uint8_t seconds,
                              int32_t subtractOffset) {
    std::uint8_t previous = 0;
    if (!PowerForClock(port, previous)) {
        return 1;
    }
    // Signed working values let a field go below zero, which is how the borrows and the range
    // check notice it.
    std::int32_t d = day;
    std::int32_t h = hours;
    std::int32_t m = minutes;
    std::int32_t s = seconds;
    std::int32_t result = 0;
    std::uint8_t offset[4] = {};
    if (subtractOffset != 0) {
        if (!ClockOffset(port, offset)) {
            result = 1;
        }
        // Undoes the addition in ReadClock. Day 5, 04:11:10 less 1 day, 5:30:20 gives -10 seconds,
        // so 50 borrow 1; -20 minutes, so 40 borrow 1; -2 hours, so 22 borrow 1; and day 3.
        s -= offset[3];
        std::int32_t borrow = s < 0 ? 1 : 0;
        s += 60 * borrow;
        m -= offset[2] + borrow;
        borrow = m < 0 ? 1 : 0;
        m += 60 * borrow;
        h -= offset[1] + borrow;
        borrow = h < 0 ? 1 : 0;
        h += 24 * borrow;
        d -= offset[0] + borrow;
    }
    // The cartridge's day counter has 9 bits: a later day would be written as that day less 512. A
    // field out of its range (an offset's 30 hours) would be written as some other time.
    if (result == 0 &&
        (d < 0 || d > kLastClockDay || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)) {
        result = 1;
    }
    // After a failed offset read or a time out of range the clock is not touched, but the power is
    // still switched back below.
    if (result == 0) {
        result = sClock->set(port, static_cast<std::uint16_t>(d), static_cast<std::uint8_t>(h),
                             static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(s)) != 0
                     ? 1
                     : 0;
    }
    CartlinkDetail::SwitchOff(port, previous);
    return result;
}

int32_t Cartlink_PutGameTime(int32_t port, uint16_t day, uint8_t hours, uint8_t minutes, uint8_t seconds) {
    return Cartlink_PutClockTime(port, day, hours, minutes, seconds, 1);
}

int32_t Cartlink_PutClockTimeRaw(int32_t port, uint16_t day, uint8_t hours, uint8_t minutes, uint8_t seconds) {
    return Cartlink_PutClockTime(port, day, hours, minutes, seconds, 0);
}

// ---- The debug reset and stubs ----

int32_t Cartlink_ResetSaveForDebug(int32_t port) {
    if (!IsPort(port) || gCartlinkSlots[port].gameId == 0 || (CartlinkDetail::KnownMask() & (1u << port)) == 0) {
        return 0;
    }
    std::uint8_t previous = 0;
    if (Cartlink_PowerOnChecked(port, &previous, gCartlinkSlots[port].token) == 0) {
        return 0;
    }
    static const std::uint8_t kZeros[1184] = {};
    // Cartlink_WriteVerified reports success with a nonzero value, unlike Cartlink_ReadRam. The
    // second write is skipped when the first fails. The ranges are 0x0020 to 0x003F and 0x1000 to
    // 0x149F.
    const bool ok = Cartlink_WriteVerified(port, gCartlinkResetImage, 0x0020, sizeof gCartlinkResetImage) != 0 &&
                    Cartlink_WriteVerified(port, kZeros, 0x1000, sizeof kZeros) != 0;
    if (ok) {
        // Changed only after both writes have succeeded. The blocks already loaded in memory are
        // not reset.
        gCartlinkSlots[port].gameId = 13;
    }
    CartlinkDetail::SwitchOff(port, previous);
    return ok ? 1 : 0;
}

int32_t Cartlink_StubZero(void) {
    return 0;
}

void* Cartlink_StubZero2(int32_t, int32_t) {
    return nullptr;
}

const void* Cartlink_StubEmptyRecord(void) {
    // Static storage keeps the returned pointer valid after the call; all callers share this one
    // zeroed record.
    static const std::uint8_t kEmpty[MON_RECORD_SIZE] = {};
    return kEmpty;
}

int32_t Cartlink_StubZero3(int32_t) {
    return 0;
}

int32_t Cartlink_StubZero4(void) {
    return 0;
}

} // extern "C"
