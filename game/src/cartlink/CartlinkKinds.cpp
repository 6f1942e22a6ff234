// The cartridge's record kinds 0x20..0x2D that record streams read and write. Sections: the kind
// table; places of the loaded save; counts; reading and writing; append and truncate; the bag; PC
// items; mail; the mobile file.

#include "CartlinkInternal.h"

#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/HandheldMonsters.h"
#include "game/save/SaveEntries.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using CartlinkDetail::IsPort;

// ---- The kind table ----

constexpr std::int32_t kFirstKind = 0x20;
// The last row of kKinds must stay in step with this: 0x2D - 0x20 is 13, the index of its
// fourteenth row.
constexpr std::int32_t kLastKind = 0x2D;

struct KindInfo {
    // The most entries the kind can hold. Stored counts above it are cut down to it, except for
    // kind 0x24, which has its own rule in Count.
    std::int32_t capacity;
    // The size of an entry as callers pass it, which need not be its size in the save: mail is 118
    // here but takes kMailSize, 47 bytes, in the gift block. It is 0 for kinds that have a count
    // but no entries to copy.
    std::int32_t entrySize;
    std::uint32_t needs; // slot flag bits
};

// Rows are found by kind - 0x20, so their order is the numbering of the kinds. The row of zeros
// holds the place of 0x29; without it 0x2A to 0x2D would each read the row after their own.
constexpr KindInfo kKinds[] = {
    {6, MON_RECORD_SIZE, CARTLINK_FLAG_MAIN},
    {20, MON_RECORD_SIZE, CARTLINK_FLAG_MAIN | CARTLINK_FLAG_BOXES},
    {50, 2, CARTLINK_FLAG_MAIN},
    {1, CARTLINK_BAG_SIZE, CARTLINK_FLAG_MAIN},
    {10, 118, CARTLINK_FLAG_GIFT},
    {6, 118, CARTLINK_FLAG_GIFT},
    {5, 68, CARTLINK_FLAG_MOBILE_DATA},
    {3, 1168, CARTLINK_FLAG_MOBILE_DATA},
    {1, 544, CARTLINK_FLAG_MOBILE_PARTY},
    {0, 0, 0},
    {57, 0, CARTLINK_FLAG_MAIN},
    {20, 0, CARTLINK_FLAG_MAIN},
    {25, 0, CARTLINK_FLAG_MAIN},
    {12, 0, CARTLINK_FLAG_MAIN},
};

bool IsKind(std::int32_t kind) {
    return kind >= kFirstKind && kind <= kLastKind;
}

using CartlinkDetail::Gen;
using CartlinkDetail::GenOf;

// Whether the generation keeps the kind at all.
bool HasKind(Gen gen, std::int32_t kind) {
    // First keeps the party, boxes, PC items, bag and the count of 0x2B. Second adds 0x24, 0x25
    // and the other counts, but not the mobile kinds 0x26 to 0x28, which only Quartzel has. Kind
    // 0x29 is refused for every generation, and None refuses everything, which also covers a port
    // outside 0..3.
    switch (gen) {
    case Gen::None:
        return false;
    case Gen::First:
        return (kind >= 0x20 && kind <= 0x23) || kind == 0x2B;
    case Gen::Second:
        return IsKind(kind) && (kind < 0x26 || kind > 0x29);
    case Gen::Quartzel:
        return IsKind(kind) && kind != 0x29;
    }
    return false;
}

// ---- Places of the loaded save ----

struct Places {
    // These are all byte offsets into the slot's mainData.
    std::uint32_t partyCount;
    std::uint32_t bag;
    std::uint32_t bagCount;
    std::uint32_t keyCount;
    std::uint32_t ballCount;
    std::uint32_t pcCount;
    std::uint32_t pcPairs;
};

// The first generation's bag starts at its item count, so both are 73. The zeros for keyCount and
// ballCount are not real places: HasKind refuses 0x2C and 0x2D for this generation before they
// could be used.
constexpr Places kGen1{2476, 73, 73, 0, 0, 614, 615};
// The three counts lie inside the bag at the offsets Cartlink_ClampBag uses: 998 + 57 = 1055, 998
// + 99 = 1097 and 998 + 126 = 1124. Writing the bag therefore also changes the counts of kinds
// 0x2B to 0x2D. The Quartzel row keeps the same distances from 999.
constexpr Places kGen2{2186, 998, 1055, 1097, 1124, 1150, 1151};
constexpr Places kQuartzel{2149, 999, 1056, 1098, 1125, 1151, 1152};

// None falls through to the Quartzel offsets, so callers have to rule it out before they use the
// result.
const Places& PlacesOf(Gen gen) {
    return gen == Gen::First ? kGen1 : gen == Gen::Second ? kGen2 : kQuartzel;
}

// One count byte, 20 pairs of two bytes and one closing byte. Placed at kBagItemsAt it ends at 57
// + 42 = 99, just before the key count of the common bag layout.
constexpr std::uint32_t kGen1BagBytes = 42;
constexpr std::uint32_t kBagItemsAt = 57;
constexpr std::uint32_t kMailboxCount = 1035;
constexpr std::uint32_t kMailbox = 1036;
constexpr std::uint32_t kPartyMail = 282;
constexpr std::uint32_t kMailSize = 47;
constexpr std::uint32_t kMobileDataSize = 4096;
constexpr std::uint32_t kMobilePartySize = 544;
// The five entries of kind 0x26 end at 16 + 5 * 68 = 356, below the 384 where those of 0x27 start.
// Three of these end at 384 + 3 * 1168 = 3888, within the 4096 bytes of the area. A change to a
// capacity or an entry size in kKinds has to keep both bounds.
constexpr std::uint32_t kMobileEntriesSmall = 16;
constexpr std::uint32_t kMobileEntriesLarge = 384;

// A port's stores held back while its batch is open: the end of the batch writes the file once.
struct MobileBatch {
    bool open = false;
    // Set when a store was asked for while the batch was open; without it the end of the batch
    // writes nothing.
    bool due = false;
};
MobileBatch sMobileBatch[4];

std::uint8_t* Main(std::int32_t port) {
    return gCartlinkSlots[port].mainData;
}

std::uint8_t* Gift(std::int32_t port) {
    return gCartlinkSlots[port].giftBlock;
}

std::uint8_t* MobileData(std::int32_t port) {
    return gCartlinkMobileData[port];
}

// The stored count byte of a kind with a single list, and where it lies (null for none).
std::uint8_t* CountByte(std::int32_t kind, std::int32_t port) {
    // This neither checks the port nor whether the area is loaded. Callers first go through
    // HasKind and Cartlink_IsKindLoaded, because the area pointers may be null and None would get
    // the Quartzel offsets.
    const Gen gen = GenOf(port);
    const Places& at = PlacesOf(gen);
    switch (kind) {
    case 0x20:
        return Main(port) + at.partyCount;
    case 0x22:
        return Main(port) + at.pcCount;
    case 0x24:
        return Gift(port) + kMailboxCount;
    case 0x26:
        return MobileData(port) + 1;
    case 0x27:
        return MobileData(port);
    case 0x28:
        return &gCartlinkMobileByte[port];
    case 0x2B:
        return Main(port) + at.bagCount;
    case 0x2C:
        return Main(port) + at.keyCount;
    case 0x2D:
        return Main(port) + at.ballCount;
    default:
        return nullptr;
    }
}

// ---- Counts ----

std::int32_t Count(std::int32_t kind, std::int32_t port, std::int32_t group, Gen gen) {
    // HasKind comes first because Cartlink_IsKindLoaded answers 1 for 0x29 and for numbers that
    // are no kind, which would then index kKinds outside its rows or reach a null CountByte.
    if (!HasKind(gen, kind) || Cartlink_IsKindLoaded(port, kind) == 0) {
        return 0;
    }
    const std::int32_t capacity = kKinds[kind - kFirstKind].capacity;
    switch (kind) {
    case 0x21:
        return std::min(Cartlink_GetBoxCount(port, group), capacity);
    case 0x23:
        return 1;
    case 0x25:
        return 6;
    case 0x2A:
        return 57;
    // A mailbox count above 10 is taken as an empty mailbox, not cut down to the capacity as other
    // lists are: a stored 11 gives 0, while a party count of 200 gives 6.
    case 0x24: {
        const std::uint8_t stored = *CountByte(kind, port);
        return stored <= 10 ? stored : 0;
    }
    // The single entry is either there or not, so any byte other than 0 counts as 1.
    case 0x28:
        return gCartlinkMobileByte[port] != 0 ? 1 : 0;
    default:
        return std::min<std::int32_t>(*CountByte(kind, port), capacity);
    }
}

// ---- Append and truncate ----

// The list's count becomes n and its end mark follows entry n - 1. Only truncation writes the
// second generation's full end pair of the PC items.
void SetCount(std::int32_t kind, std::int32_t port, std::int32_t group, std::int32_t n, Gen gen, bool truncating) {
    const Places& at = PlacesOf(gen);
    switch (kind) {
    // The count byte is followed by one byte for each member and then the end mark. With n = 3 the
    // mark goes to partyCount + 4, after the bytes at + 1 to + 3.
    case 0x20:
        Main(port)[at.partyCount] = static_cast<std::uint8_t>(n);
        Main(port)[at.partyCount + 1 + n] = 0xFF;
        break;
    case 0x21:
        Cartlink_SetBoxCount(port, group, n);
        break;
    // Pairs take two bytes, so the end mark for n = 3 lies 6 bytes into pcPairs, and for a full
    // list of 50 at 100. An append sets just the first byte of the end pair and leaves the second
    // as it was.
    case 0x22: {
        std::uint8_t* pair = Main(port) + at.pcPairs + 2 * n;
        Main(port)[at.pcCount] = static_cast<std::uint8_t>(n);
        pair[0] = 0xFF;
        if (truncating && gen != Gen::First) {
            pair[1] = 0x01;
        }
        break;
    }
    case 0x24:
        Gift(port)[kMailboxCount] = static_cast<std::uint8_t>(n);
        break;
    // The mobile counts are not part of the main data, so a change is passed on to the mobile file
    // here, or marked as due if a batch is open.
    case 0x26:
    case 0x27:
    case 0x28:
        *CountByte(kind, port) = static_cast<std::uint8_t>(n);
        Cartlink_StoreMobile(port);
        break;
    // The bag, the party mail and the kinds 0x2A to 0x2D have no count that can be set on its own;
    // appending or truncating them changes nothing.
    default:
        break;
    }
}

// Raises the count by one without filling the new entry; Cartlink_WriteKindEntry writes the entry
// before it calls this. The loaded test can't be left to Count: its 0 for an area that is not
// loaded would look like an empty list with room, and SetCount would write through a pointer that
// may be null.
void Append(std::int32_t kind, std::int32_t port, std::int32_t group, Gen gen) {
    if (!HasKind(gen, kind) || Cartlink_IsKindLoaded(port, kind) == 0) {
        return;
    }
    const std::int32_t c = Count(kind, port, group, gen);
    if (c < kKinds[kind - kFirstKind].capacity) {
        SetCount(kind, port, group, c + 1, gen, false);
    }
}

// Only ever shortens a list: n equal to the count or above it changes nothing, and 0 empties it. A
// kind that is not loaded counts 0, so no n gets through. Entries past the new end keep their
// bytes; cutting a party of 5 to 2 just moves the count and the end mark.
void Truncate(std::int32_t kind, std::int32_t port, std::int32_t group, std::int32_t n, Gen gen) {
    if (HasKind(gen, kind) && n >= 0 && n < Count(kind, port, group, gen)) {
        SetCount(kind, port, group, n, gen, true);
    }
}

// ---- The bag ----

void ReadBagOf(std::int32_t port, std::uint8_t* bag, Gen gen) {
    // None is tested before the flags because it also stands for a port outside 0..3, which must
    // not index the slots. On a refusal the caller's buffer is left as it was, so it should be set
    // up beforehand.
    if (gen == Gen::None || (gCartlinkSlots[port].flags & CARTLINK_FLAG_MAIN) == 0) {
        return;
    }
    const std::uint8_t* from = Main(port) + PlacesOf(gen).bag;
    // The first generation has just the item list. It is moved to the item part of the common
    // layout and all else is zeroed, so the key and ball counts read as 0.
    if (gen == Gen::First) {
        std::memset(bag, 0, CARTLINK_BAG_SIZE);
        std::memcpy(bag + kBagItemsAt, from, kGen1BagBytes);
    } else {
        std::memcpy(bag, from, CARTLINK_BAG_SIZE);
    }
    Cartlink_ClampBag(bag);
}

void WriteBagOf(std::int32_t port, const std::uint8_t* bag, Gen gen) {
    if (gen == Gen::None || (gCartlinkSlots[port].flags & CARTLINK_FLAG_MAIN) == 0) {
        return;
    }
    // The limits are applied to a copy since the caller's bag is const. For the first generation
    // only the 42 bytes from kBagItemsAt on are stored; whatever the bag holds in its other parts
    // does not reach the save.
    std::uint8_t clamped[CARTLINK_BAG_SIZE];
    std::memcpy(clamped, bag, sizeof clamped);
    Cartlink_ClampBag(clamped);
    std::uint8_t* to = Main(port) + PlacesOf(gen).bag;
    if (gen == Gen::First) {
        std::memcpy(to, clamped + kBagItemsAt, kGen1BagBytes);
    } else {
        std::memcpy(to, clamped, CARTLINK_BAG_SIZE);
    }
}

// ---- PC items ----

void GetPcItemOf(std::int32_t port, std::int32_t index, std::uint8_t* pair, Gen gen) {
    if (gen == Gen::None || (gCartlinkSlots[port].flags & CARTLINK_FLAG_MAIN) == 0 || index < 0) {
        return;
    }
    const Places& at = PlacesOf(gen);
    // An index equal to the count is allowed, so that a caller walking the list can read the end
    // pair: with 3 items, index 3 gives the pair that starts with 0xFF. A larger index leaves the
    // caller's pair untouched. The limit of 50 keeps a broken count from reaching past the list.
    if (index <= std::min<std::int32_t>(Main(port)[at.pcCount], 50)) {
        std::memcpy(pair, Main(port) + at.pcPairs + 2 * index, 2);
    }
}

// Overwrites one of the 50 places without looking at the count or changing it. This lets
// Cartlink_WriteKindEntry put a pair just past the last one and raise the count afterwards.
void SetPcItemOf(std::int32_t port, std::int32_t index, const std::uint8_t* pair, Gen gen) {
    if (gen == Gen::None || (gCartlinkSlots[port].flags & CARTLINK_FLAG_MAIN) == 0 || index < 0 || index > 49) {
        return;
    }
    std::memcpy(Main(port) + PlacesOf(gen).pcPairs + 2 * index, pair, 2);
}

// ---- Mail ----

MailEntry* MailAt(std::int32_t port, std::uint32_t base, std::int32_t index, std::int32_t entries) {
    // Both mail lists lie in the gift block, and base picks the one. Mailbox entry 2 is at 1036 +
    // 2 * 47 = 1130. The bound is the room of the list and not its count, so the entry about to be
    // appended can be reached too. The generation test comes first, as it also keeps a bad port
    // from indexing the slots.
    const Gen gen = GenOf(port);
    if ((gen != Gen::Second && gen != Gen::Quartzel) || (gCartlinkSlots[port].flags & CARTLINK_FLAG_GIFT) == 0 ||
        index < 0 || index >= entries) {
        return nullptr;
    }
    return reinterpret_cast<MailEntry*>(Gift(port) + base + kMailSize * index);
}

// Copies out of the area if out is given, otherwise from in to the area; the caller passes one of
// the two and null for the other. The index is not checked here. Kind 0x28 ignores it and moves
// the whole mobile party.
void CopyMobile(std::int32_t kind, std::int32_t port, std::int32_t index, std::uint8_t* out, const std::uint8_t* in) {
    std::uint8_t* place = nullptr;
    std::uint32_t size = 0;
    if (kind == 0x26) {
        place = MobileData(port) + kMobileEntriesSmall + 68 * index;
        size = 68;
    } else if (kind == 0x27) {
        place = MobileData(port) + kMobileEntriesLarge + 1168 * index;
        size = 1168;
    } else {
        place = gCartlinkSlots[port].mobileParty;
        size = kMobilePartySize;
    }
    if (out != nullptr) {
        std::memcpy(out, place, size);
    } else {
        std::memcpy(place, in, size);
    }
}

} // namespace

void CartlinkDetail::ResetMobileBatches() {
    // Stores that were due are dropped along with the batches; the changed data stays in memory.
    for (MobileBatch& batch : sMobileBatch) {
        batch = MobileBatch{};
    }
}

extern "C" {

// ---- The kind table ----

int32_t Cartlink_GetKindEntryCount(int32_t kind) {
    return IsKind(kind) ? kKinds[kind - kFirstKind].capacity : 0;
}

int32_t Cartlink_GetKindEntrySize(int32_t kind) {
    return kind >= 0x20 && kind <= 0x28 ? kKinds[kind - kFirstKind].entrySize : 0;
}

int32_t Cartlink_GetKindGroupCount(int32_t port, int32_t kind) {
    if (kind == 0x21) {
        // Every port that does not hold a first generation save gets 14, including an empty or
        // invalid one.
        return GenOf(port) == Gen::First ? 12 : 14;
    }
    return kind >= 0x20 && kind <= 0x28 ? 1 : 0;
}

int32_t Cartlink_IsKindLoaded(int32_t port, int32_t kind) {
    // These have no area to wait for and count as loaded even for an invalid port. A 1 from here
    // is thus no proof that the save has the kind; the callers that touch data ask HasKind as
    // well.
    if (!IsKind(kind) || kind == 0x29) {
        return 1;
    }
    if (!IsPort(port)) {
        return 0;
    }
    const std::uint32_t needs = kKinds[kind - kFirstKind].needs;
    // All the needed bits must be set, not just one: kind 0x21 needs both the main data and the
    // boxes.
    if ((gCartlinkSlots[port].flags & needs) != needs) {
        return 0;
    }
    // The areas behind the bits.
    const CartlinkSlot& slot = gCartlinkSlots[port];
    return ((needs & CARTLINK_FLAG_MAIN) == 0 || slot.mainData != nullptr) &&
                   ((needs & CARTLINK_FLAG_BOXES) == 0 || slot.boxes != nullptr) &&
                   ((needs & CARTLINK_FLAG_GIFT) == 0 || slot.giftBlock != nullptr) &&
                   ((needs & CARTLINK_FLAG_MOBILE_DATA) == 0 || gCartlinkMobileData[port] != nullptr) &&
                   ((needs & CARTLINK_FLAG_MOBILE_PARTY) == 0 || slot.mobileParty != nullptr)
               ? 1
               : 0;
}

// ---- Counts ----

int32_t Cartlink_GetKindCountGen1(int32_t kind, int32_t port, int32_t group) {
    // The calls named after a generation act only if the port holds that generation; otherwise
    // counts are 0 and the bag, item, append and truncate calls do nothing. The calls without a
    // generation in their name take it from the port.
    return GenOf(port) == Gen::First ? Count(kind, port, group, Gen::First) : 0;
}

int32_t Cartlink_GetKindCountGen2(int32_t kind, int32_t port, int32_t group) {
    return GenOf(port) == Gen::Second ? Count(kind, port, group, Gen::Second) : 0;
}

int32_t Cartlink_GetKindCountQuartzel(int32_t kind, int32_t port, int32_t group) {
    return GenOf(port) == Gen::Quartzel ? Count(kind, port, group, Gen::Quartzel) : 0;
}

int32_t Cartlink_GetAreaEntryCount(int32_t kind, int32_t port, int32_t group) {
    return Count(kind, port, group, GenOf(port));
}

// ---- Reading and writing ----

int32_t Cartlink_ReadKindEntry(int32_t kind, int32_t port, int32_t group, int32_t index, void* out) {
    // The count is 0 for a kind that the save lacks or that is not loaded, so this one test covers
    // these cases as well and the places below can be used without further checks.
    if (index < 0 || index >= Cartlink_GetAreaEntryCount(kind, port, group)) {
        return 0;
    }
    auto* bytes = static_cast<std::uint8_t*>(out);
    switch (kind) {
    case 0x20:
        Cartlink_ReadPartyMon(port, static_cast<MonRecord*>(out), index);
        break;
    case 0x21:
        Cartlink_ReadBoxMon(port, static_cast<MonRecord*>(out), group, index);
        break;
    case 0x22:
        std::memcpy(bytes, Main(port) + PlacesOf(GenOf(port)).pcPairs + 2 * index, 2);
        break;
    case 0x23:
        Cartlink_ReadBag(port, bytes);
        break;
    case 0x24:
        Cartlink_ReadMailboxMail(port, index, static_cast<MailGameForm*>(out));
        break;
    case 0x25:
        Cartlink_ReadPartyMail(port, index, static_cast<MailGameForm*>(out));
        break;
    case 0x26:
    case 0x27:
    case 0x28:
        CopyMobile(kind, port, index, bytes, nullptr);
        break;
    // Kinds 0x2A to 0x2D have no entries to copy: an index below their count returns 1 with out
    // untouched.
    default:
        break;
    }
    return 1;
}

int32_t Cartlink_WriteKindEntry(int32_t kind, int32_t port, int32_t group, int32_t index, const void* in) {
    // A kind the save lacks, or whose part is not loaded, has no place to take the entry.
    if (!HasKind(GenOf(port), kind) || Cartlink_IsKindLoaded(port, kind) == 0) {
        return 0;
    }
    const std::int32_t c = Cartlink_GetAreaEntryCount(kind, port, group);
    const std::int32_t k = Cartlink_GetKindEntryCount(kind);
    // An existing entry may be replaced, or a new one put right behind the last while there is
    // room. In a party of 3, indexes 0 to 3 pass and 4 is refused; in a full one of 6, index 6 is
    // refused. A kind that is not loaded counts 0 and would pass here with index 0, hence the test
    // above.
    if (index < 0 || (index >= c && !(index == c && c < k))) {
        return 0;
    }
    // The monster writers fill in an egg's HP of 0; the caller's record stays as it was.
    MonRecord mon;
    const auto* bytes = static_cast<const std::uint8_t*>(in);
    switch (kind) {
    case 0x20:
        std::memcpy(&mon, in, sizeof mon);
        Cartlink_WritePartyMon(port, &mon, index);
        break;
    case 0x21:
        std::memcpy(&mon, in, sizeof mon);
        Cartlink_WriteBoxMon(port, &mon, group, index);
        break;
    case 0x22:
        Cartlink_SetPcItem(port, index, bytes);
        break;
    case 0x23:
        Cartlink_WriteBag(port, bytes);
        break;
    case 0x24:
        Cartlink_WriteMailboxMail(port, index, static_cast<const MailGameForm*>(in));
        break;
    case 0x25:
        Cartlink_WritePartyMail(port, index, static_cast<const MailGameForm*>(in));
        break;
    case 0x26:
    case 0x27:
    case 0x28:
        CopyMobile(kind, port, index, nullptr, bytes);
        break;
    default:
        break;
    }
    // c was taken before the write, so it still tells an append from a replacement. The append
    // raises the count and moves the end mark behind the new entry.
    if (index == c) {
        Cartlink_AppendKindEntry(kind, port, group);
    }
    // Replacing an entry leaves the count alone and so does not reach the store in SetCount; this
    // one covers it. With a batch open, all the stores of a run of entries become one write at its
    // end.
    if (kind >= 0x26 && kind <= 0x28) {
        Cartlink_StoreMobile(port);
    }
    return 1;
}

// ---- Append and truncate ----

void Cartlink_AppendKindEntryGen1(int32_t kind, int32_t port, int32_t group) {
    if (GenOf(port) == Gen::First) {
        Append(kind, port, group, Gen::First);
    }
}

void Cartlink_AppendKindEntryGen2(int32_t kind, int32_t port, int32_t group) {
    if (GenOf(port) == Gen::Second) {
        Append(kind, port, group, Gen::Second);
    }
}

void Cartlink_AppendKindEntryQuartzel(int32_t kind, int32_t port, int32_t group) {
    if (GenOf(port) == Gen::Quartzel) {
        Append(kind, port, group, Gen::Quartzel);
    }
}

void Cartlink_AppendKindEntry(int32_t kind, int32_t port, int32_t group) {
    Append(kind, port, group, GenOf(port));
}

void Cartlink_TruncateKindGen1(int32_t kind, int32_t port, int32_t group, int32_t n) {
    if (GenOf(port) == Gen::First) {
        Truncate(kind, port, group, n, Gen::First);
    }
}

void Cartlink_TruncateKindGen2(int32_t kind, int32_t port, int32_t group, int32_t n) {
    if (GenOf(port) == Gen::Second) {
        Truncate(kind, port, group, n, Gen::Second);
    }
}

void Cartlink_TruncateKindQuartzel(int32_t kind, int32_t port, int32_t group, int32_t n) {
    if (GenOf(port) == Gen::Quartzel) {
        Truncate(kind, port, group, n, Gen::Quartzel);
    }
}

void Cartlink_TruncateKind(int32_t kind, int32_t port, int32_t group, int32_t n) {
    Truncate(kind, port, group, n, GenOf(port));
}

// ---- The bag ----

void Cartlink_ClampBag(uint8_t* bag) {
    constexpr std::uint32_t kItemCount = 57;
    constexpr std::uint32_t kKeyCount = 99;
    constexpr std::uint32_t kBallCount = 126;
    // The count is cut before the loop uses it as its bound. With 20 items the last quantity is at
    // 57 + 2 + 2 * 19 = 97, still ahead of the key count at 99; a stray count of 200 would run
    // over the keys and balls.
    bag[kItemCount] = std::min<std::uint8_t>(bag[kItemCount], 20);
    for (std::uint32_t i = 0; i < bag[kItemCount]; ++i) {
        bag[kItemCount + 2 + 2 * i] = std::min<std::uint8_t>(bag[kItemCount + 2 + 2 * i], 99);
    }
    // Keys have no quantity to limit: they take one byte each, and 25 of them fit between their
    // count at 99 and the ball count at 126.
    bag[kKeyCount] = std::min<std::uint8_t>(bag[kKeyCount], 25);
    bag[kBallCount] = std::min<std::uint8_t>(bag[kBallCount], 12);
    for (std::uint32_t i = 0; i < bag[kBallCount]; ++i) {
        bag[kBallCount + 2 + 2 * i] = std::min<std::uint8_t>(bag[kBallCount + 2 + 2 * i], 99);
    }
}

void Cartlink_ReadBagGen1(int32_t port, uint8_t* bag) {
    if (GenOf(port) == Gen::First) {
        ReadBagOf(port, bag, Gen::First);
    }
}

void Cartlink_ReadBagGen2(int32_t port, uint8_t* bag) {
    if (GenOf(port) == Gen::Second) {
        ReadBagOf(port, bag, Gen::Second);
    }
}

void Cartlink_ReadBagQuartzel(int32_t port, uint8_t* bag) {
    if (GenOf(port) == Gen::Quartzel) {
        ReadBagOf(port, bag, Gen::Quartzel);
    }
}

void Cartlink_ReadBag(int32_t port, uint8_t* bag) {
    ReadBagOf(port, bag, GenOf(port));
}

void Cartlink_WriteBagGen1(int32_t port, const uint8_t* bag) {
    if (GenOf(port) == Gen::First) {
        WriteBagOf(port, bag, Gen::First);
    }
}

void Cartlink_WriteBagGen2(int32_t port, const uint8_t* bag) {
    if (GenOf(port) == Gen::Second) {
        WriteBagOf(port, bag, Gen::Second);
    }
}

void Cartlink_WriteBagQuartzel(int32_t port, const uint8_t* bag) {
    if (GenOf(port) == Gen::Quartzel) {
        WriteBagOf(port, bag, Gen::Quartzel);
    }
}

void Cartlink_WriteBag(int32_t port, const uint8_t* bag) {
    WriteBagOf(port, bag, GenOf(port));
}

// ---- PC items ----

void Cartlink_GetPcItemGen1(int32_t port, int32_t index, uint8_t* pair) {
    if (GenOf(port) == Gen::First) {
        GetPcItemOf(port, index, pair, Gen::First);
    }
}

void Cartlink_GetPcItemGen2(int32_t port, int32_t index, uint8_t* pair) {
    if (GenOf(port) == Gen::Second) {
        GetPcItemOf(port, index, pair, Gen::Second);
    }
}

void Cartlink_GetPcItemQuartzel(int32_t port, int32_t index, uint8_t* pair) {
    if (GenOf(port) == Gen::Quartzel) {
        GetPcItemOf(port, index, pair, Gen::Quartzel);
    }
}

void Cartlink_GetPcItem(int32_t port, int32_t index, uint8_t* pair) {
    GetPcItemOf(port, index, pair, GenOf(port));
}

void Cartlink_SetPcItemGen1(int32_t port, int32_t index, const uint8_t* pair) {
    if (GenOf(port) == Gen::First) {
        SetPcItemOf(port, index, pair, Gen::First);
    }
}

void Cartlink_SetPcItemGen2(int32_t port, int32_t index, const uint8_t* pair) {
    if (GenOf(port) == Gen::Second) {
        SetPcItemOf(port, index, pair, Gen::Second);
    }
}

void Cartlink_SetPcItemQuartzel(int32_t port, int32_t index, const uint8_t* pair) {
    if (GenOf(port) == Gen::Quartzel) {
        SetPcItemOf(port, index, pair, Gen::Quartzel);
    }
}

void Cartlink_SetPcItem(int32_t port, int32_t index, const uint8_t* pair) {
    SetPcItemOf(port, index, pair, GenOf(port));
}

// ---- Mail ----

void Cartlink_ReadMailboxMail(int32_t port, int32_t index, MailGameForm* mail) {
    if (const MailEntry* entry = MailAt(port, kMailbox, index, 10)) {
        Mail_UnpackEntry(mail, entry);
    }
}

void Cartlink_WriteMailboxMail(int32_t port, int32_t index, const MailGameForm* mail) {
    if (MailEntry* entry = MailAt(port, kMailbox, index, 10)) {
        Mail_PackEntry(entry, mail);
    }
}

void Cartlink_ReadPartyMail(int32_t port, int32_t index, MailGameForm* mail) {
    if (const MailEntry* entry = MailAt(port, kPartyMail, index, 6)) {
        Mail_UnpackEntry(mail, entry);
    }
}

void Cartlink_WritePartyMail(int32_t port, int32_t index, const MailGameForm* mail) {
    if (MailEntry* entry = MailAt(port, kPartyMail, index, 6)) {
        Mail_PackEntry(entry, mail);
    }
}

// ---- The mobile file ----

int32_t Cartlink_StoreMobile(int32_t port) {
    // With nothing to write, this reports success, so callers need not know whether the
    // enhancement is on.
    if (!IsPort(port) || !CartlinkDetail::MobileOn()) {
        return 1;
    }
    // The 1 returned here means only that the store is noted; whether the file could be written is
    // known from Cartlink_EndMobileBatch.
    if (sMobileBatch[port].open) {
        sMobileBatch[port].due = true;
        return 1;
    }
    // The buffers are shared by all ports and calls, so they are cleared each time, or bytes of
    // another port could end up in this one's file. They also make the function unfit for two
    // threads at once.
    static std::uint8_t data[kMobileDataSize];
    static std::uint8_t party[kMobilePartySize];
    std::memset(data, 0, sizeof data);
    std::memset(party, 0, sizeof party);
    std::uint8_t byte = 0;
    // The file is saved as a whole, so its present contents are fetched first and the loaded parts
    // laid over them. If only the mobile data is loaded, the party and its byte go back as they
    // were read.
    Cartlink_Accessory()->loadMobile(port, data, sizeof data, party, sizeof party, &byte);
    const CartlinkSlot& slot = gCartlinkSlots[port];
    if ((slot.flags & CARTLINK_FLAG_MOBILE_DATA) != 0 && gCartlinkMobileData[port] != nullptr) {
        std::memcpy(data, gCartlinkMobileData[port], sizeof data);
    }
    if ((slot.flags & CARTLINK_FLAG_MOBILE_PARTY) != 0 && slot.mobileParty != nullptr) {
        std::memcpy(party, slot.mobileParty, sizeof party);
        // The byte is the count of the mobile party, kept outside its area, so it is replaced only
        // together with the party.
        byte = gCartlinkMobileByte[port];
    }
    if (Cartlink_Accessory()->saveMobile(port, data, sizeof data, party, sizeof party, byte) == 0) {
        return 0;
    }
    gCartlinkMobileFromFile[port] = 1;
    return 1;
}

void Cartlink_BeginMobileBatch(int32_t port) {
    if (IsPort(port)) {
        // Batches do not nest: a second begin starts afresh and forgets a store already due.
        sMobileBatch[port] = MobileBatch{true, false};
    }
}

int32_t Cartlink_EndMobileBatch(int32_t port) {
    if (!IsPort(port)) {
        return 1;
    }
    const bool due = sMobileBatch[port].due;
    // The batch has to be closed before the store, since Cartlink_StoreMobile would otherwise just
    // mark it as due again and write nothing. Ending a batch that was never begun returns 1.
    sMobileBatch[port] = MobileBatch{};
    return due ? Cartlink_StoreMobile(port) : 1;
}

int32_t Cartlink_HasMobileData(int32_t port) {
    // Only Quartzel passes HasKind for 0x26. Kind 0x26 stands for the mobile data, which 0x27
    // shares, and 0x28 for the mobile party; both areas must be loaded.
    return IsPort(port) && HasKind(GenOf(port), 0x26) && Cartlink_IsKindLoaded(port, 0x26) != 0 &&
                   Cartlink_IsKindLoaded(port, 0x28) != 0
               ? 1
               : 0;
}

const char* Cartlink_GetMobileText(int32_t /*port*/) {
    return "";
}

} // extern "C"
