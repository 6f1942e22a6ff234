// The game's record of the cartridge in each port and the parts of its handheld save the game
// loads into its heap: identification of the handheld game, loading with the checksum tests and
// backup copies, storing with verified writes, the event and gift bits, and the areas' free
// callback. Sections: records and helpers; identification; the main data test; loading; storing;
// invalidation; bits; the free callback.

#include "CartlinkInternal.h"

#include "game/core/Application.h"
#include "game/core/Heap.h"
#include "game/graphics/Messages.h"
#include "game/save/HandheldText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

CartlinkSlot gCartlinkSlots[4];
uint8_t* gCartlinkMobileData[4];
uint8_t gCartlinkMobilePresent[4];
uint8_t gCartlinkMobileByte[4];
uint8_t gCartlinkMobileFromFile[4];

// These checks stop the build when a field is added or moved ahead of one they name. The offsets
// of mainData and mobileParty, 96 and 120 in a record of 128, fit pointers of eight bytes.
static_assert(sizeof(CartlinkSlot) == 128);
static_assert(offsetof(CartlinkSlot, checksum) == 6);
static_assert(offsetof(CartlinkSlot, token) == 40);
static_assert(offsetof(CartlinkSlot, partySize) == 72);
static_assert(offsetof(CartlinkSlot, trainerId) == 80);
static_assert(offsetof(CartlinkSlot, trainerName) == 82);
static_assert(offsetof(CartlinkSlot, mainData) == 96);
static_assert(offsetof(CartlinkSlot, mobileParty) == 120);

namespace {

// ---- Records and helpers ----

using CartlinkDetail::Gen;
using CartlinkDetail::GenOf;
using CartlinkDetail::IsPort;
using CartlinkDetail::MobileOn;
using CartlinkDetail::TestBit;

// Where a generation's main data lies and how it is tested.
struct MainLayout {
    std::uint32_t size;
    std::uint32_t address;
    // Offset of the 11-byte name in which PassesTest looks for the 0x50 that ends it.
    std::uint32_t nameStart;
    std::uint32_t sumStart;
    std::uint32_t sumEnd; // inclusive
    std::uint32_t checksumAt;
    std::uint32_t markerAt; // the second marker byte (the first is at 8); 0 for none
};

// Read as an example: 4032 bytes at cartridge address 0x2580, of which bytes 24 to 4002 are
// summed, with the checksum right behind them at 4003. The checksum lies outside the summed range
// in all three layouts, so storing it does not change the sum.
constexpr MainLayout kGen1Main{4032, 0x2580, 24, 24, 4002, 4003, 0};
constexpr MainLayout kGen2Main{3456, 0x2000, 11, 9, 3432, 3433, 3435};
constexpr MainLayout kQuartzelMain{3360, 0x2000, 11, 9, 2946, 3341, 3343};
// Cartridge address of the second whole copy of this main data. StoreMain writes it after the
// first, and ReadValidMain turns to it when the first fails.
constexpr std::uint32_t kQuartzelCopy = 0x1200;

const MainLayout& LayoutOf(Gen generation) {
    return generation == Gen::First ? kGen1Main : generation == Gen::Second ? kGen2Main : kQuartzelMain;
}

constexpr std::uint32_t kGiftAddress = 0x0600;
constexpr std::uint32_t kGiftSize = 1600;
// Byte offset of the gift bits within the block. The 80 bits that Cartlink_TestGiftBit accepts
// take 10 bytes, up to 1529 of 1600.
constexpr std::uint32_t kGiftBits = 1520;
constexpr std::uint32_t kGen1BoxesSize = 13504;
// Six boxes of 1122 bytes make 6732; 20 more bytes bring the half to 6752, a multiple of 32.
constexpr std::uint32_t kGen1BoxHalf = 6752;
constexpr std::uint32_t kGen2BoxesSize = 15936;
constexpr std::uint32_t kBoxesAddress = 0x4000;
constexpr std::uint32_t kGen1SecondBoxes = 0x6000;
constexpr std::uint32_t kGen1CurrentBox = 716;
constexpr std::uint32_t kMobileDataSize = 4096;
constexpr std::uint32_t kMobilePartySize = 544;

// The backup spans of second-generation main data: where each lies in the cartridge and where in
// the main data (as an offset of the area).
struct BackupSpan {
    std::uint32_t cartridge;
    std::uint32_t main;
    std::uint32_t size;
};
// Sorted by main offset the spans join without a gap: 0 to 8, 9 to 558, 559 to 984, and so on up
// to 3435. Together they rebuild everything the checksum covers, the checksum itself and the
// second marker; the last 20 bytes of the 3456 have no backup.
constexpr BackupSpan kBackupSpans[] = {
    {0x0C6B, 0x03D9, 1149}, {0x10E8, 0x088A, 1247}, {0x15C7, 0x0009, 550}, {0x3D96, 0x022F, 426},
    {0x7E30, 0x0000, 9},    {0x7E39, 0x0856, 52},   {0x7E6D, 0x0D69, 2},   {0x7E6F, 0x0D6B, 1},
};
struct BackupBlock {
    std::uint32_t address;
    std::uint32_t size;
};
// Each block starts and ends on a 32-byte step and encloses its spans. The first runs from 0x0C60
// to 0x17FF, around spans that fill 0x0C6B to 0x17EC.
constexpr BackupBlock kBackupBlocks[] = {{0x0C60, 2976}, {0x3D80, 448}, {0x7E20, 96}};
// One row for each block, as wide as the largest. All ports share the rows, so they hold a port's
// data only from its ReadBackupBlocks until the next one.
std::uint8_t sBackup[3][2976];

constexpr std::uint32_t kVerifyChunk = 1024;
std::uint8_t sVerifyScratch[kVerifyChunk];

// The ports whose loaded parts may not be written (Cartlink_HoldStores), and whether the refusal
// was said since the hold began.
struct StoreHold {
    bool held = false;
    bool told = false;
};
StoreHold sStoreHolds[4];

// True when the port's parts may not be written now; the first refusal of a hold says why.
bool StoresRefused(std::int32_t port) {
    if (!IsPort(port) || !sStoreHolds[port].held) {
        return false;
    }
    // Reports once for each hold, since a single store can come through here several times.
    if (!sStoreHolds[port].told) {
        sStoreHolds[port].told = true;
        std::fprintf(
            stderr,
            "[cartlink] controller %d is not written: the Lab's transfer with it waits for the game's "
            "save to reach the disk\n",
            port + 1);
    }
    return true;
}

std::uint8_t sMobileStaging1[kMobileDataSize];
std::uint8_t sMobileStaging2[kMobilePartySize];

// The last character is the port's digit, from which Cartlink_OnAreaFreed gets the port back: the
// main data of port 2 is tagged DAT2.
std::int32_t Tag(char a, char b, char c, std::int32_t port) {
    return GAME_TAG(a, b, c, '0' + port);
}

// The callback is what keeps slot and heap in step. Whoever frees the area, the slot's pointer and
// flag are cleared there, and the load functions depend on this when they free an area after a
// failed read.
void* AllocArea(std::int32_t tag, std::uint32_t size) {
    return Heap_AllocTagged(size, 0, static_cast<std::uint32_t>(tag), Cartlink_OnAreaFreed);
}

std::uint16_t ReadU16LE(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void WriteU16LE(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

// Both ends are included, as sumEnd expects: 9 to 3432 adds 3424 bytes. That many bytes of 255
// stay far below the 32-bit limit.
std::uint32_t ByteSum(const std::uint8_t* data, std::uint32_t first, std::uint32_t last) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = first; i <= last; ++i) {
        sum += data[i];
    }
    return sum;
}

// The lowest bit of a byte comes first: bit 677 is bit 5 of byte 84.
void SetBit(std::uint8_t* bits, std::uint32_t k) {
    bits[k / 8] = static_cast<std::uint8_t>(bits[k / 8] | 1u << (k % 8));
}

// Byte offset of the event flags in the main data, which differs for game 7.
std::uint32_t EventFlagsAt(std::int32_t port) {
    return gCartlinkSlots[port].gameId == 7 ? 1536u : 1567u;
}

// ---- The main data test ----

// The checksum as stored: the complement byte of the first generation, the 16-bit sum of the others.
std::uint16_t StoredChecksum(Gen generation, const std::uint8_t* data) {
    const MainLayout& layout = LayoutOf(generation);
    return generation == Gen::First ? data[layout.checksumAt] : ReadU16LE(data + layout.checksumAt);
}

// A sum of 0x1234 gives 0xCB for the first generation, the complement of its low byte, and 0x1234
// for the others, where higher bits are cut off.
std::uint16_t ComputedChecksum(Gen generation, const std::uint8_t* data) {
    const MainLayout& layout = LayoutOf(generation);
    const std::uint32_t sum = ByteSum(data, layout.sumStart, layout.sumEnd);
    return generation == Gen::First ? static_cast<std::uint8_t>(~sum) : static_cast<std::uint16_t>(sum);
}

// The name test catches data that a matching sum would let through: an area of zeros sums to 0 and
// stores 0 in the 16-bit layouts, but has no 0x50 in its name.
bool PassesTest(Gen generation, const std::uint8_t* data) {
    const MainLayout& layout = LayoutOf(generation);
    const std::uint8_t* name = data + layout.nameStart;
    if (std::find(name, name + 11, 0x50) == name + 11) {
        return false;
    }
    return StoredChecksum(generation, data) == ComputedChecksum(generation, data);
}

// Copies every backup span between the main data and the three backup blocks: into the main
// data (toMain) or into the blocks.
void CopyBackupSpans(std::uint8_t* data, bool toMain) {
    for (const BackupSpan& span : kBackupSpans) {
        for (std::size_t b = 0; b < 3; ++b) {
            const BackupBlock& block = kBackupBlocks[b];
            // Finds the block that encloses the span. The blocks do not overlap, so each span is
            // copied once.
            if (span.cartridge >= block.address && span.cartridge + span.size <= block.address + block.size) {
                std::uint8_t* inBlock = sBackup[b] + (span.cartridge - block.address);
                std::memcpy(toMain ? data + span.main : inBlock, toMain ? inBlock : data + span.main,
                            span.size);
            }
        }
    }
}

bool ReadBackupBlocks(std::int32_t port) {
    for (std::size_t b = 0; b < 3; ++b) {
        if (Cartlink_ReadRam(port, sBackup[b], kBackupBlocks[b].address, kBackupBlocks[b].size) != 0) {
            return false;
        }
    }
    return true;
}

// Reads the generation's main data into the area until one copy passes its test.
bool ReadValidMain(std::int32_t port, Gen generation, std::uint8_t* data) {
    const MainLayout& layout = LayoutOf(generation);
    if (generation == Gen::First) {
        return Cartlink_ReadRam(port, data, layout.address, layout.size) == 0 && PassesTest(generation, data);
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (Cartlink_ReadRam(port, data, layout.address, layout.size) != 0) {
            continue;
        }
        if (PassesTest(generation, data)) {
            return true;
        }
        if (generation == Gen::Second) {
            if (!ReadBackupBlocks(port)) {
                continue;
            }
            // Laid over the failed main copy, so the bytes without a backup keep what was just
            // read from the main location.
            CopyBackupSpans(data, true);
        } else if (Cartlink_ReadRam(port, data, kQuartzelCopy, layout.size) != 0) {
            continue;
        }
        if (PassesTest(generation, data)) {
            return true;
        }
    }
    return false;
}

// The hatched-egg names of the third edition: a party egg still named as an egg gets its proper
// name back, and the key item that marks the repair as due goes.
void RepairEggNames(std::uint8_t* data) {
    constexpr std::uint32_t kKeyCount = 1098;
    constexpr std::uint32_t kKeys = 1099;
    constexpr std::uint32_t kPartyCount = 2149;
    constexpr std::uint32_t kPartySpecies = 2150;
    constexpr std::uint32_t kNicknames = 2445;
    // The count comes from the save, so it is limited to the 25 entries the list is handled with
    // here; the party count is limited to 6 below for the same reason.
    const std::uint32_t keys = std::min<std::uint32_t>(data[kKeyCount], 25);
    std::uint32_t found = keys;
    for (std::uint32_t i = 0; i < keys; ++i) {
        if (data[kKeys + i] == 129) {
            found = i;
            break;
        }
    }
    // Without the key item no name is looked at, so an unmarked save is left as it is.
    if (found == keys || data[kPartyCount] == 0) {
        return;
    }
    const char* eggName = Message_Get(65, 4);
    const char* properName = Message_Get(65, 3);
    if (eggName == nullptr || properName == nullptr) {
        return;
    }
    bool replaced = false;
    const std::uint32_t members = std::min<std::uint32_t>(data[kPartyCount], 6);
    for (std::uint32_t m = 0; m < members; ++m) {
        if (data[kPartySpecies + m] != 253) {
            continue;
        }
        std::uint8_t* nickname = data + kNicknames + 11 * m;
        char decoded[11] = {};
        Cartlink_DecodeName(decoded, nickname);
        if (std::strcmp(decoded, eggName) == 0) {
            // The whole field becomes 0x50 first, so nothing of the longer old name can remain
            // behind a shorter new one.
            std::memset(nickname, 0x50, 11);
            Cartlink_EncodeName(nickname, properName);
            replaced = true;
        }
    }
    if (replaced) {
        // Closes the gap in the list: with the item at index 3, entries 4 to 24 move to 3 to 23.
        // The item goes only if a name was replaced, so otherwise the mark stays for a later load.
        for (std::uint32_t i = found; i + 1 < 25; ++i) {
            data[kKeys + i] = data[kKeys + i + 1];
        }
        data[kKeyCount] = static_cast<std::uint8_t>(data[kKeyCount] - 1);
    }
}

// ---- Loading ----

// The main data into its area; the load state it leaves (0, 3 or 5).
std::uint8_t LoadMain(std::int32_t port) {
    CartlinkSlot& slot = gCartlinkSlots[port];
    if ((slot.flags & CARTLINK_FLAG_MAIN) != 0) {
        return CARTLINK_LOAD_READY;
    }
    const Gen generation = GenOf(port);
    if (generation == Gen::None) {
        return CARTLINK_LOAD_FAILED;
    }
    const MainLayout& layout = LayoutOf(generation);
    auto* data = static_cast<std::uint8_t*>(AllocArea(Tag('D', 'A', 'T', port), layout.size));
    if (data == nullptr) {
        slot.loadState = CARTLINK_LOAD_FAILED;
        return CARTLINK_LOAD_FAILED;
    }
    // Pointer and flag are set before the read so that Heap_Free on failure finds them through the
    // callback and clears both. Set later, they would survive pointing at freed memory if the
    // callback had already run.
    slot.mainData = data;
    slot.flags |= CARTLINK_FLAG_MAIN;
    bool ok = ReadValidMain(port, generation, data);
    if (ok) {
        const std::uint16_t checksum = StoredChecksum(generation, data);
        // The first load after a reset or an identity refresh adopts the cartridge's checksum.
        // Later loads have to find the same one.
        if ((slot.flags & CARTLINK_FLAG_TAKE_CHECKSUM) != 0) {
            slot.checksum = checksum;
            slot.flags &= ~CARTLINK_FLAG_TAKE_CHECKSUM;
        } else {
            // Changed on the handheld since the game read it: the game's view of it is stale.
            ok = checksum == slot.checksum;
        }
    }
    if (!ok) {
        Heap_Free(data);
        slot.loadState = CARTLINK_LOAD_FAILED;
        return CARTLINK_LOAD_FAILED;
    }
    // Comes after the checksum was taken, so slot.checksum still describes what the cartridge
    // holds.
    if (generation == Gen::Quartzel) {
        RepairEggNames(data);
    }
    // Here the area stays loaded although the result is a failure. The changed load state makes
    // Cartlink_LoadSaveParts refuse further loads for the port.
    if (generation != Gen::First && (data[8] != 99 || data[layout.markerAt] != 127)) {
        slot.loadState = CARTLINK_LOAD_BAD_MARKERS;
        return CARTLINK_LOAD_BAD_MARKERS;
    }
    return CARTLINK_LOAD_READY;
}

// Fills everything with 0xFF and puts a 0 on the first byte of each box. The offset added from the
// middle box on skips the gap between the halves: box 6 of the first generation starts at 6 * 1122
// + 20 = 6752, and box 7 of the others at 7 * 1104 + 464 = 8192.
void FillEmptyBoxes(std::uint8_t* boxes, Gen generation) {
    if (generation == Gen::First) {
        std::memset(boxes, 0xFF, kGen1BoxesSize);
        for (std::uint32_t n = 0; n < 12; ++n) {
            boxes[n * 1122 + (n >= 6 ? 20 : 0)] = 0;
        }
    } else {
        std::memset(boxes, 0xFF, kGen2BoxesSize);
        for (std::uint32_t n = 0; n < 14; ++n) {
            boxes[n * 1104 + (n >= 7 ? 464 : 0)] = 0;
        }
    }
}

// Needs the main data loaded first, because the first generation keeps there the mark that says
// whether its boxes are in use.
bool LoadBoxes(std::int32_t port) {
    CartlinkSlot& slot = gCartlinkSlots[port];
    if ((slot.flags & CARTLINK_FLAG_MAIN) == 0) {
        return false;
    }
    if ((slot.flags & CARTLINK_FLAG_BOXES) != 0) {
        return true;
    }
    const Gen generation = GenOf(port);
    const std::uint32_t size = generation == Gen::First ? kGen1BoxesSize : kGen2BoxesSize;
    auto* boxes = static_cast<std::uint8_t*>(AllocArea(Tag('B', 'O', 'X', port), size));
    if (boxes == nullptr) {
        return false;
    }
    slot.boxes = boxes;
    slot.flags |= CARTLINK_FLAG_BOXES;
    bool ok = true;
    if (generation == Gen::First) {
        std::uint8_t* current = slot.mainData + kGen1CurrentBox;
        // The top bit of this big-endian word marks boxes in use. Their halves lie apart in the
        // cartridge, at 0x4000 and 0x6000, but follow each other in memory.
        if ((Bytes_ReadU16BE(current) & 0x8000) != 0) {
            ok = Cartlink_ReadRam(port, boxes, kBoxesAddress, kGen1BoxHalf) == 0 &&
                 Cartlink_ReadRam(port, boxes + kGen1BoxHalf, kGen1SecondBoxes, kGen1BoxHalf) == 0;
        } else {
            // Boxes never used on the handheld: empty ones, written with the next store.
            Bytes_WriteU16BE(current, static_cast<std::uint16_t>(Bytes_ReadU16BE(current) | 0x8000));
            FillEmptyBoxes(boxes, generation);
        }
    } else {
        ok = Cartlink_ReadRam(port, boxes, kBoxesAddress, kGen2BoxesSize) == 0;
    }
    if (!ok) {
        // The free callback clears slot.boxes and its flag, so a later call tries the read again.
        Heap_Free(boxes);
    }
    return ok;
}

// The bits are copied to the main data on each call, even when the block was loaded before, so
// main data loaded later still receives them.
bool LoadGift(std::int32_t port) {
    CartlinkSlot& slot = gCartlinkSlots[port];
    if ((slot.flags & CARTLINK_FLAG_GIFT) == 0) {
        auto* gift = static_cast<std::uint8_t*>(AllocArea(Tag('D', 'T', '2', port), kGiftSize));
        if (gift == nullptr) {
            return false;
        }
        slot.giftBlock = gift;
        slot.flags |= CARTLINK_FLAG_GIFT;
        if (Cartlink_ReadRam(port, gift, kGiftAddress, kGiftSize) != 0) {
            Heap_Free(gift);
            return false;
        }
    }
    if ((slot.flags & CARTLINK_FLAG_MAIN) != 0) {
        // Gifts received appear as event flags of the main data.
        std::uint8_t* events = slot.mainData + EventFlagsAt(port);
        // Gifts 1 to 40 become events 677 to 716, and 41 and 42 become 720 and 721, leaving out
        // the three between. Events are set but not cleared, and in memory only; they reach the
        // cartridge with the next store of the main data.
        for (std::uint32_t i = 1; i <= 42; ++i) {
            if (TestBit(slot.giftBlock + kGiftBits, i)) {
                SetBit(events, (i <= 40 ? i : i + 3) + 676);
            }
        }
    }
    return true;
}

// The file's blocks into whichever mobile areas exist.
void LoadMobileFile(std::int32_t port) {
    std::uint8_t byte = 0;
    if (Cartlink_Accessory()->loadMobile(port, sMobileStaging1, kMobileDataSize, sMobileStaging2,
                                         kMobilePartySize, &byte) == 0) {
        return;
    }
    if (gCartlinkMobileData[port] != nullptr) {
        std::memcpy(gCartlinkMobileData[port], sMobileStaging1, kMobileDataSize);
    }
    if (gCartlinkSlots[port].mobileParty != nullptr) {
        std::memcpy(gCartlinkSlots[port].mobileParty, sMobileStaging2, kMobilePartySize);
    }
    gCartlinkMobileByte[port] = byte;
    gCartlinkMobileFromFile[port] = 1;
}

// Succeeds without a file too: the area is then zeros and gCartlinkMobileFromFile stays 0, which
// Cartlink_MobileDataIsNew reports. False means that no memory could be had.
bool LoadMobileParty(std::int32_t port) {
    CartlinkSlot& slot = gCartlinkSlots[port];
    if ((slot.flags & CARTLINK_FLAG_MOBILE_PARTY) != 0) {
        return true;
    }
    auto* area = static_cast<std::uint8_t*>(AllocArea(Tag('P', 'T', 'P', port), kMobilePartySize));
    if (area == nullptr) {
        return false;
    }
    slot.mobileParty = area;
    slot.flags |= CARTLINK_FLAG_MOBILE_PARTY;
    std::memset(area, 0, kMobilePartySize);
    gCartlinkMobileByte[port] = 0;
    gCartlinkMobileFromFile[port] = 0;
    LoadMobileFile(port);
    return true;
}

bool LoadMobileData(std::int32_t port) {
    CartlinkSlot& slot = gCartlinkSlots[port];
    if ((slot.flags & CARTLINK_FLAG_MOBILE_DATA) != 0) {
        return true;
    }
    auto* area = static_cast<std::uint8_t*>(AllocArea(Tag('D', 'L', 'D', port), kMobileDataSize));
    if (area == nullptr) {
        return false;
    }
    gCartlinkMobileData[port] = area;
    slot.flags |= CARTLINK_FLAG_MOBILE_DATA;
    std::memset(area, 0, kMobileDataSize);
    // Set as soon as the area exists, whether or not a file fills it.
    gCartlinkMobilePresent[port] = 1;
    gCartlinkMobileFromFile[port] = 0;
    LoadMobileFile(port);
    return true;
}

// The byte is returned as the save has it and can exceed 6; callers here limit it.
std::uint8_t PartyCountAt(Gen generation, const std::uint8_t* data) {
    return data[generation == Gen::First ? 2476 : generation == Gen::Second ? 2186 : 2149];
}

// ---- Storing ----

bool StoreMain(std::int32_t port) {
    CartlinkSlot& slot = gCartlinkSlots[port];
    const Gen generation = GenOf(port);
    if (generation == Gen::None) {
        return false;
    }
    const MainLayout& layout = LayoutOf(generation);
    std::uint8_t* data = slot.mainData;
    const std::uint16_t checksum = ComputedChecksum(generation, data);
    if (generation == Gen::First) {
        data[layout.checksumAt] = static_cast<std::uint8_t>(checksum);
    } else {
        WriteU16LE(data + layout.checksumAt, checksum);
    }
    // Keeps the record equal to what is being written, so that a later load does not take the
    // game's own store for a change made on the handheld.
    slot.checksum = checksum;
    // The main copy is finished and verified before the backup is touched. If this write breaks
    // off, the backup still holds the previous state for ReadValidMain.
    if (Cartlink_WriteVerified(port, data, layout.address, layout.size) == 0) {
        return false;
    }
    if (generation == Gen::Quartzel) {
        return Cartlink_WriteVerified(port, data, kQuartzelCopy, layout.size) != 0;
    }
    if (generation == Gen::Second) {
        // The backup spans lie between other data: each block starts from what the cartridge holds.
        if (!ReadBackupBlocks(port)) {
            return false;
        }
        CopyBackupSpans(data, false);
        bool ok = true;
        for (std::size_t b = 0; b < 3; ++b) {
            // The write stands left of the && so that all blocks are attempted even after one has
            // failed.
            ok = Cartlink_WriteVerified(port, sBackup[b], kBackupBlocks[b].address, kBackupBlocks[b].size) !=
                     0 &&
                 ok;
        }
        return ok;
    }
    return true;
}

// Writes the 32-byte block of the main data that holds the checksum as it stands in memory, with
// the second generation's backup copy of it and the third's second copy.
bool WriteChecksumSpans(std::int32_t port, Gen generation, std::uint8_t* data) {
    const MainLayout& layout = LayoutOf(generation);
    if (generation == Gen::First) {
        return Cartlink_WriteVerified(port, data + 4000, layout.address + 4000, 32) != 0;
    }
    if (generation == Gen::Second) {
        bool ok = Cartlink_WriteVerified(port, data + 3424, layout.address + 3424, 32) != 0;
        std::uint8_t around[32] = {};
        constexpr std::uint32_t kSpanBlock = 0x7E60;
        if (Cartlink_ReadRam(port, around, kSpanBlock, sizeof around) != 0) {
            return false;
        }
        // The backup checksum lies 13 bytes into a block it shares with other data, so the block
        // is read, changed in two bytes and written back whole.
        std::memcpy(around + (0x7E6D - kSpanBlock), data + layout.checksumAt, 2);
        return Cartlink_WriteVerified(port, around, kSpanBlock, sizeof around) != 0 && ok;
    }
    // Both copies: the loader falls back to the one at 0x1200.
    const bool first = Cartlink_WriteVerified(port, data + 3328, layout.address + 3328, 32) != 0;
    const bool second = Cartlink_WriteVerified(port, data + 3328, kQuartzelCopy + 3328, 32) != 0;
    return first && second;
}

} // namespace

namespace CartlinkDetail {

std::uint8_t LoadMainArea(std::int32_t port) {
    return LoadMain(port);
}

// A missing hook counts as off.
bool MobileOn() {
    const auto on = Game_Application()->Enh_GetMobileVelodra;
    return on != nullptr && on() != 0;
}

// Reads the main data directly, so the area must be loaded.
std::uint8_t PartyCount(std::int32_t port) {
    return PartyCountAt(GenOf(port), gCartlinkSlots[port].mainData);
}

void EndStoreHold(std::int32_t port) {
    for (std::int32_t p = 0; p < 4; ++p) {
        if (port < 0 || p == port) {
            sStoreHolds[p] = StoreHold{};
        }
    }
}

} // namespace CartlinkDetail

extern "C" {

// ---- Identification ----

int32_t Cartlink_GetGameId(int32_t port) {
    return IsPort(port) ? gCartlinkSlots[port].gameId : 0;
}

int32_t Cartlink_IsGen1Game(int32_t port) {
    return GenOf(port) == Gen::First ? 1 : 0;
}

int32_t Cartlink_IsGen2Game(int32_t port) {
    return GenOf(port) == Gen::Second ? 1 : 0;
}

int32_t Cartlink_IsQuartzelGame(int32_t port) {
    return GenOf(port) == Gen::Quartzel ? 1 : 0;
}

// Returns 1 to 7 for a known game and 0 for anything else, including a header that cannot be read.
// The licensee and destination bytes are tested before the title.
int32_t Cartlink_IdentifyGame(int32_t port) {
    LumoCartHeader header{};
    std::uint8_t status = 0;
    if (Cartlink_ReadHeader(port, &header, &status) != 0 || header.licensee != 0x3031 ||
        header.destination == 0) {
        return 0;
    }
    char title[17] = {};
    std::memcpy(title, header.title, 16);
    // Cuts the 16-byte title in two at byte 7: a family name of seven characters and, from byte 8,
    // the name of the edition. The character at byte 7 itself is not tested.
    title[7] = 0;
    if (std::strcmp(title, "ZANTREL") != 0) {
        return std::strcmp(title, "ZT_QUAR") == 0 ? 7 : 0;
    }
    const char* rest = title + 8;
    if (std::strcmp(rest, "MORVIC") == 0) {
        return 1;
    }
    if (std::strcmp(rest, "PAVRIN") == 0) {
        return 2;
    }
    if (std::strcmp(rest, "DALVINE") == 0) {
        return 3;
    }
    // The later editions differ in one letter of their code.
    title[9] = 0;
    switch (title[8]) {
    case 'O':
        return 4;
    case 'A':
        return 5;
    case 'R':
        return 6;
    default:
        return 0;
    }
}

// ---- Loading ----

int32_t Cartlink_LoadSaveParts(int32_t port, uint32_t mask) {
    if (!IsPort(port) || (CartlinkDetail::KnownMask() & (1u << port)) == 0 ||
        gCartlinkSlots[port].loadState != CARTLINK_LOAD_READY) {
        return 0;
    }
    CartlinkSlot& slot = gCartlinkSlots[port];
    std::uint8_t previous = 0;
    if (Cartlink_PowerOnChecked(port, &previous, slot.token) == 0) {
        // Another cartridge or none: the error screen has been raised; nothing more is read.
        return 0;
    }
    bool result = true;
    if ((mask & 1) != 0) {
        // Main data goes first whatever else is asked for, since LoadBoxes refuses to run without
        // it and LoadGift sets its events in it.
        result = LoadMain(port) == CARTLINK_LOAD_READY;
    }
    if ((mask & 4) != 0) {
        // The load stands before the && result, so a failed part does not keep the remaining ones
        // from being tried.
        result = LoadBoxes(port) && result;
    }
    if ((mask & 2) != 0 && Cartlink_IsGen1Game(port) == 0) {
        result = LoadGift(port) && result;
    }
    if (MobileOn() && slot.gameId == 7) {
        if ((mask & 8) != 0) {
            result = LoadMobileParty(port) && result;
        }
        if ((mask & 16) != 0) {
            result = LoadMobileData(port) && result;
        }
    }
    // Returns the port to the state it had before, so a caller who had it powered keeps it
    // powered.
    Cartlink_RestorePower(port, previous);
    return result ? 1 : 0;
}

int32_t Cartlink_LoadMainData(int32_t port) {
    return Cartlink_LoadSaveParts(port, 1);
}

int32_t Cartlink_LoadExtraBlock(int32_t port) {
    return Cartlink_LoadSaveParts(port, 2);
}

int32_t Cartlink_LoadMainAndBoxes(int32_t port) {
    return Cartlink_LoadSaveParts(port, 5);
}

int32_t Cartlink_LoadMobilePartyPart(int32_t port) {
    return Cartlink_LoadSaveParts(port, 8);
}

int32_t Cartlink_LoadMobileDataPart(int32_t port) {
    return Cartlink_LoadSaveParts(port, 16);
}

void Cartlink_ScanSpecies(int32_t port) {
    if (Cartlink_IsGen1Game(port) != 0) {
        Cartlink_BuildSpeciesSetGen1(port);
    } else if (Cartlink_IsGen2Game(port) != 0) {
        Cartlink_BuildSpeciesSetGen2(port);
    } else if (Cartlink_IsQuartzelGame(port) != 0) {
        Cartlink_BuildSpeciesSetQuartzel(port);
    }
}

namespace {

// The species sets are built only when every requested part loaded; after a partial failure they
// stay as they were.
int32_t LoadThenScan(int32_t port, uint32_t mask) {
    const std::int32_t result = Cartlink_LoadSaveParts(port, mask);
    if (result != 0) {
        Cartlink_ScanSpecies(port);
    }
    return result;
}

} // namespace

int32_t Cartlink_LoadBoxesScanSpecies(int32_t port) {
    return LoadThenScan(port, 5);
}

int32_t Cartlink_LoadPartsScanSpecies(int32_t port) {
    return LoadThenScan(port, 7);
}

int32_t Cartlink_LoadAllScanSpecies(int32_t port) {
    return LoadThenScan(port, 255);
}

// ---- Storing ----

void Cartlink_HoldStores(int32_t port, int32_t held) {
    if (!IsPort(port)) {
        return;
    }
    if (held == 0) {
        sStoreHolds[port] = StoreHold{};
    } else {
        sStoreHolds[port].held = true;
    }
}

// Returns 1 for success, while Cartlink_ReadRam and Cartlink_WriteRam return 0 for it. The hold is
// tested here as well as in Cartlink_StoreSaveParts because the checksum writers come here
// directly.
int32_t Cartlink_WriteVerified(int32_t port, const uint8_t* data, uint32_t address, uint32_t size) {
    if (StoresRefused(port)) {
        return 0;
    }
    // Writes the whole range and reads it all back up to four times. One wrong chunk ends the
    // comparison and starts the next attempt from the write.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (Cartlink_WriteRam(port, data, address, size) != 0) {
            continue;
        }
        bool same = true;
        for (std::uint32_t done = 0; done < size && same; done += kVerifyChunk) {
            const std::uint32_t chunk = std::min(kVerifyChunk, size - done);
            // Whole 32-byte steps, into a scratch buffer: never past the caller's data.
            const std::uint32_t rounded = (chunk + 31) & ~31u;
            // A last chunk of 100 bytes is read as 128 but compared over 100, so the bytes behind
            // the caller's range do not matter. The scratch buffer suffices, as 1024 is itself a
            // multiple of 32.
            same = Cartlink_ReadRam(port, sVerifyScratch, address + done, rounded) == 0 &&
                   std::memcmp(sVerifyScratch, data + done, chunk) == 0;
        }
        if (same) {
            return 1;
        }
    }
    return 0;
}

// Uses the mask bits of Cartlink_LoadSaveParts for gift block, main data and boxes; the mobile
// bits have no effect here. Parts that are not loaded are passed over, and if nothing at all was
// written the result is 0.
int32_t Cartlink_StoreSaveParts(int32_t port, uint32_t mask) {
    if (!IsPort(port) || StoresRefused(port)) {
        return 0;
    }
    CartlinkSlot& slot = gCartlinkSlots[port];
    std::uint8_t previous = 0;
    if (Cartlink_PowerOnChecked(port, &previous, slot.token) == 0) {
        return 0;
    }
    bool wrote = false;
    bool ok = true;
    // The parts go to the save file in one write: a creature moved between the party and the boxes,
    // or between two boxes, is never in neither after a kill between two parts' writes.
    const bool batched = Cartlink_BeginStore(port) != 0;
    if ((mask & 2) != 0 && (slot.flags & CARTLINK_FLAG_GIFT) != 0) {
        wrote = true;
        ok = Cartlink_WriteVerified(port, slot.giftBlock, kGiftAddress, kGiftSize) != 0;
    }
    if ((mask & 1) != 0 && (slot.flags & CARTLINK_FLAG_MAIN) != 0) {
        wrote = true;
        if (StoreMain(port)) {
            // The card and party size in the slot follow the main data only after it was written
            // and verified, so they describe what the cartridge holds.
            Cartlink_FillTrainerCard(port);
            slot.partySize = std::min<std::uint8_t>(CartlinkDetail::PartyCount(port), 6);
        } else {
            ok = false;
        }
    }
    if ((mask & 4) != 0 && (slot.flags & CARTLINK_FLAG_BOXES) != 0) {
        wrote = true;
        if (GenOf(port) == Gen::First) {
            ok = Cartlink_WriteVerified(port, slot.boxes, kBoxesAddress, kGen1BoxHalf) != 0 && ok;
            ok = Cartlink_WriteVerified(port, slot.boxes + kGen1BoxHalf, kGen1SecondBoxes, kGen1BoxHalf) !=
                     0 &&
                 ok;
        } else {
            ok = Cartlink_WriteVerified(port, slot.boxes, kBoxesAddress, kGen2BoxesSize) != 0 && ok;
        }
    }
    // Without a batch there is nothing to close. A batch that was begun is ended even if a part
    // failed, and before the port's power is restored.
    const bool onDisk = !batched || Cartlink_EndStore(port) != 0;
    const bool restored = Cartlink_RestorePower(port, previous) != 0;
    // A verified write is not enough: the batch must also have ended well and the power must have
    // been restored.
    return wrote && ok && onDisk && restored ? 1 : 0;
}

int32_t Cartlink_StoreMainData(int32_t port) {
    return Cartlink_StoreSaveParts(port, 1);
}

int32_t Cartlink_StoreBoxes(int32_t port) {
    return Cartlink_StoreSaveParts(port, 4);
}

int32_t Cartlink_StoreAll(int32_t port) {
    return Cartlink_StoreSaveParts(port, 255);
}

int32_t Cartlink_StoreGiftBlock(int32_t port) {
    // The first generation has no gift block: nothing to store is a success.
    if (Cartlink_IsGen1Game(port) != 0) {
        return 1;
    }
    return Cartlink_StoreSaveParts(port, 2);
}

// ---- Invalidation ----

int32_t Cartlink_InvalidateMainData(int32_t port) {
    if (!IsPort(port) || (gCartlinkSlots[port].flags & CARTLINK_FLAG_MAIN) == 0) {
        return 0;
    }
    CartlinkSlot& slot = gCartlinkSlots[port];
    const Gen generation = GenOf(port);
    if (generation == Gen::None) {
        return 0;
    }
    const MainLayout& layout = LayoutOf(generation);
    std::uint8_t* data = slot.mainData;
    std::uint8_t previous = 0;
    if (Cartlink_PowerOnChecked(port, &previous, slot.token) == 0) {
        return 0;
    }
    // A checksum that fails its test, so that neither copy passes after an interrupted exchange.
    const std::uint32_t sum = ByteSum(data, layout.sumStart, layout.sumEnd);
    // Stores the opposite form of what ComputedChecksum gives: for a sum of 0x1234 the first
    // generation gets 0x34 where 0xCB is expected, the others 0xEDCB where 0x1234 is. A value
    // cannot equal its own complement, so the test is sure to fail.
    if (generation == Gen::First) {
        data[layout.checksumAt] = static_cast<std::uint8_t>(sum);
    } else {
        WriteU16LE(data + layout.checksumAt, static_cast<std::uint16_t>(~sum));
    }
    const bool ok = WriteChecksumSpans(port, generation, data);
    Cartlink_RestorePower(port, previous);
    return ok ? 1 : 0;
}

// ---- The checksum block ----

int32_t Cartlink_WriteChecksumBlock(int32_t port) {
    if (!IsPort(port) || (gCartlinkSlots[port].flags & CARTLINK_FLAG_MAIN) == 0) {
        return 0;
    }
    CartlinkSlot& slot = gCartlinkSlots[port];
    const Gen generation = GenOf(port);
    if (generation == Gen::None) {
        return 0;
    }
    const MainLayout& layout = LayoutOf(generation);
    std::uint8_t* data = slot.mainData;
    const std::uint16_t checksum = ComputedChecksum(generation, data);
    slot.checksum = checksum;
    if (generation == Gen::First) {
        data[layout.checksumAt] = static_cast<std::uint8_t>(checksum);
    } else {
        WriteU16LE(data + layout.checksumAt, checksum);
    }
    return WriteChecksumSpans(port, generation, data) ? 1 : 0;
}

// ---- Bits ----

int32_t Cartlink_TestGiftBit(int32_t port, uint32_t bit) {
    if (!IsPort(port) || bit >= 80 || (gCartlinkSlots[port].flags & CARTLINK_FLAG_GIFT) == 0) {
        return 0;
    }
    return TestBit(gCartlinkSlots[port].giftBlock + kGiftBits, bit) ? 1 : 0;
}

int32_t Cartlink_TestSaveBit(int32_t port, uint32_t bit) {
    if (!IsPort(port) || (gCartlinkSlots[port].flags & CARTLINK_FLAG_MAIN) == 0) {
        return 0;
    }
    // A bit beyond the 2048 flags counts as set, whereas a bad port or main data not loaded gives
    // 0. Cartlink_SetSaveBit ignores such a bit.
    if (bit > 2047) {
        return 1;
    }
    if (GenOf(port) != Gen::Second && GenOf(port) != Gen::Quartzel) {
        return 0;
    }
    return TestBit(gCartlinkSlots[port].mainData + EventFlagsAt(port), bit) ? 1 : 0;
}

// Changes memory only; the flag reaches the cartridge when the main data is stored.
void Cartlink_SetSaveBit(int32_t port, uint32_t bit) {
    if (!IsPort(port) || bit > 2047 || (gCartlinkSlots[port].flags & CARTLINK_FLAG_MAIN) == 0) {
        return;
    }
    if (GenOf(port) == Gen::Second || GenOf(port) == Gen::Quartzel) {
        SetBit(gCartlinkSlots[port].mainData + EventFlagsAt(port), bit);
    }
}

// True when both mobile areas exist and no file has filled them, so they still count as fresh.
int32_t Cartlink_MobileDataIsNew(int32_t port) {
    return IsPort(port) && gCartlinkSlots[port].mobileParty != nullptr &&
                   gCartlinkMobileData[port] != nullptr && gCartlinkMobileFromFile[port] == 0
               ? 1
               : 0;
}

// ---- The free callback ----

void Cartlink_OnAreaFreed(void* data, uint64_t tag) {
    // The low 32 bits hold the tag: its last character gives the port and the three before it the
    // kind of area. A tag ending in '3' belongs to port 3, and one without a port digit is
    // ignored.
    const auto word = static_cast<std::uint32_t>(tag);
    const std::int32_t port = static_cast<std::int32_t>(word & 0xFF) - '0';
    if (!IsPort(port)) {
        return;
    }
    CartlinkSlot& slot = gCartlinkSlots[port];
    // Only the area the slot points at: one left over from before a reset goes without a trace.
    const auto forget = [&](std::uint8_t*& pointer, std::uint32_t flag) {
        if (pointer == data) {
            pointer = nullptr;
            slot.flags &= ~flag;
        }
    };
    // The port digit is masked out, so one case serves all four ports. A kind added to AllocArea's
    // callers needs a case here, or its pointer and flag would outlive the memory.
    switch (word & 0xFFFFFF00u) {
    case static_cast<std::uint32_t>(GAME_TAG('D', 'A', 'T', 0)):
        forget(slot.mainData, CARTLINK_FLAG_MAIN);
        break;
    case static_cast<std::uint32_t>(GAME_TAG('D', 'T', '2', 0)):
        forget(slot.giftBlock, CARTLINK_FLAG_GIFT);
        break;
    case static_cast<std::uint32_t>(GAME_TAG('B', 'O', 'X', 0)):
        forget(slot.boxes, CARTLINK_FLAG_BOXES);
        break;
    case static_cast<std::uint32_t>(GAME_TAG('P', 'T', 'P', 0)):
        forget(slot.mobileParty, CARTLINK_FLAG_MOBILE_PARTY);
        break;
    case static_cast<std::uint32_t>(GAME_TAG('D', 'L', 'D', 0)):
        forget(gCartlinkMobileData[port], CARTLINK_FLAG_MOBILE_DATA);
        break;
    default:
        break;
    }
}

} // extern "C"
