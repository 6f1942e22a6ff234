// The emulator's start-up. Sections: the carve-up of the work area; the three blocks of the game
// ROM; the machine's reset and presets; the start-up itself; the frame images.

#include "LumoTowerAccess.h"

#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "game/fragments/lumo_tower_emulator/LumoLink.h"
#include "game/fragments/lumo_tower_emulator/LumoRom.h"
#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"
#include "game/core/Heap.h"

#include "port/runtime/BlockExpander.h"
#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/Timers.h"
#include "port/runtime/VideoInterface.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// Brings the emulator from nothing to its first shown frame. LumoTower_SetUp gets two frame images
// and one block of heap memory, then walks a cursor through the block to hand out the machine, the
// picture, the ROM banks, the borders, the strips and the tables. Three packed blocks of the game
// ROM are read into pieces not yet in use and expanded from there into their own. The results go
// into gLumoTower, gLumoRunner and the machine, which the running step later reads. The order
// counts: the machine is reset before the data thread gets a request for it, and the cartridge is
// judged after that thread is idle again.
LumoTower gLumoTower;

namespace {

// ---- The carve-up ----

constexpr std::uint32_t kScratchBytes = 50208;
constexpr std::uint32_t kMachineBytes = LUMO_MACHINE_RESERVED;
// 16 bytes more than the 24576 that a reset clears, because Align16 may move the start of the
// picture up by as much as 15.
constexpr std::uint32_t kPictureBytes = 24592;
constexpr std::uint32_t kPictureClearedBytes = 24576;
constexpr std::uint32_t kFrameDataBytes = 19936;
constexpr std::uint32_t kExpansionBytes = LUMO_EXPANSION_BYTES + 16;
constexpr std::uint32_t kFrameArtBytes = 50576;
constexpr std::uint32_t kSoundBytes = LUMO_APU_NOISE_TABLE_BYTES;
constexpr std::uint32_t kBorderBytes = 57872;
constexpr std::uint32_t kStripBytes = 10240;
constexpr std::uint32_t kBankTablesBytes = 3680;
// Both offsets are multiples of 16 (2064 = 129 * 16, 2608 = 163 * 16) and count from the aligned
// start of the tables, so aligning the bank map again moves nothing. The 15 spare bytes in the
// assertion below pay for aligning that start.
constexpr std::uint32_t kTableTailAt = 2064;
constexpr std::uint32_t kBankMapAt = 2608;

// The work area past X.
constexpr std::uint32_t kCarvedBytes = kScratchBytes + kMachineBytes + kPictureBytes + 3 * kFrameDataBytes +
                                       LUMO_BANK_AREA_BASE + kExpansionBytes + kFrameArtBytes + kSoundBytes +
                                       2 * kBorderBytes + 3 * kStripBytes + kBankTablesBytes;
// The sum must list the same pieces that LumoTower_SetUp takes from the cursor. The extra bank
// space is left out because it is added to the allocated size and to the bank piece alike.
static_assert(kCarvedBytes == 1626144);
static_assert(kCarvedBytes <= LUMO_WORK_AREA_FIXED, "the carve-up fits the work area at every size");
static_assert(sizeof(LumoBorderPicture) + 15 <= kBorderBytes && sizeof(LumoStrip) == kStripBytes);
static_assert(LUMO_ASSET_HEAD_BYTES + 16 <= kTableTailAt &&
              kTableTailAt + LUMO_TABLE_TAIL_BYTES <= kBankMapAt &&
              kBankMapAt + 15 + LUMO_BANK_MAP_ENTRIES * 2 <= kBankTablesBytes);

// Rounds up to a multiple of 16: 0x1001 becomes 0x1010, while 0x1010 stays. The piece must have
// the slack for it, as the cursor knows nothing of the shift.
std::uint8_t* Align16(std::uint8_t* p) {
    return reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(p) + 15) & ~std::uintptr_t{15});
}

// Hands out neighbouring pieces in the order of the calls. It checks no limit and aligns nothing;
// the size assertions and the comparison at the end of the start-up watch over the total.
struct Cursor {
    std::uint8_t* at;
    std::uint8_t* Take(std::uint32_t bytes) {
        std::uint8_t* piece = at;
        at += bytes;
        return piece;
    }
};

// ---- The three blocks of the game ROM ----

struct RomBlock {
    std::uint32_t start;
    std::uint32_t end;
    const char* name;
};

// The end is exclusive: the sound tables end at 0x1600010, where the border starts, and the border
// ends at 0x1600630, where the scene pictures start.
constexpr RomBlock kFrameArtBlock{0x1600630, 0x16061C0, "scene pictures"};
constexpr RomBlock kSoundBlock{0x15B9B60, 0x1600010, "sound tables"};
constexpr RomBlock kBorderBlock{0x1600010, 0x1600630, "default border"};

// Rounds the end up to an even address, so an odd end would read one byte more. The scene pictures
// end on an even one and give 0x16061C0 - 0x1600630 = 0x5B90 bytes.
constexpr std::uint32_t ReadLength(const RomBlock& block) {
    return ((block.end + 1) & ~1u) - block.start;
}

// Each block is read into a piece that the expansion does not reach yet.
static_assert(ReadLength(kFrameArtBlock) <= kSoundBytes);
static_assert(ReadLength(kSoundBlock) <= LUMO_BANK_AREA_BASE);
static_assert(ReadLength(kBorderBlock) <= sizeof(LumoBorderPicture));

std::int32_t ReadBlock(const RomBlock& block, void* buffer) {
    port_CacheWritebackAll();
    return LumoRom_ReadGameRom(block.start, buffer, ReadLength(block));
}

// The expansion stays inside the destination piece and the bytes read, whatever the block says.
void ReadAndExpand(const RomBlock& block, std::uint8_t* staging, std::uint8_t* destination,
                   std::uint32_t limit) {
    // Zero means success. After a failed read the destination keeps what it held, which is zeros
    // in a newly allocated work area, and the start-up goes on.
    if (ReadBlock(block, staging) != 0) {
        std::fprintf(
            stderr,
            "[lumoemu] the game ROM's %s could not be read; the handheld's screen goes without them\n",
            block.name);
        return;
    }
    Port::ExpandBlock(staging, destination, limit, ReadLength(block));
}

// ---- The machine's reset ----

constexpr std::uint32_t kLogoTiles = 0x10;
constexpr std::uint32_t kLogoMapUpper = 0x1904;
constexpr std::uint32_t kLogoMapLower = 0x1924;

void PutStartLogo(LumoMachine* machine) {
    std::uint8_t* vram = machine->vram[0];
    std::uint32_t size = 0;
    // Without the table the map below is still filled in, but its tiles stay blank because the
    // video RAM was cleared just before.
    if (const std::uint8_t* logo = LumoTowerData_Table(LUMO_TOWER_LOGO, &size)) {
        for (std::uint32_t row = 0; row < size; ++row) {
            // A tile row takes two bytes, one for each bit of the colour number. Filling the first
            // and leaving the second at 0 draws the logo in colour 1. Offset 0x10 is tile 1, which
            // leaves tile 0 blank for the rest of the map.
            vram[kLogoTiles + 2 * row] = logo[row];
        }
    }
    // The map starts at 0x1800 with 32 tiles to a row, so 0x1904 is row 8, column 4, and 0x1924
    // lies right below it. The upper row gets tiles 1 to 12, the lower one 13 to 24, and tile 25
    // follows the upper row.
    for (std::uint8_t i = 0; i < 12; ++i) {
        vram[kLogoMapUpper + i] = static_cast<std::uint8_t>(1 + i);
        vram[kLogoMapLower + i] = static_cast<std::uint8_t>(13 + i);
    }
    vram[kLogoMapUpper + 12] = 25;
}

// ---- The start-up ----

std::uint8_t* Pixels(std::uint32_t index) {
    return LumoTowerDetail::FramePixels(index);
}

// False as soon as one image cannot be had; the clearing therefore runs with both in place.
bool CreateFrames() {
    for (LumoPictureSlot& slot : gLumoTower.pictures) {
        slot.image = FrameImage_Create(0, FRAME_IMAGE_16BIT, LUMO_FRAME_WIDTH, LUMO_FRAME_HEIGHT, 1);
        if (slot.image == nullptr) {
            return false;
        }
    }
    // The heap hands out blocks as they were left: nothing of an earlier mode may show.
    LumoScreen_ClearFrames();
    return true;
}

bool AllocateWorkArea() {
    LumoWorkArea& area = gLumoTower.area;
    // Tries the largest bank area first and gives up one step at a time. The largest extra must be
    // a whole number of steps: the loop ends at exactly 0, and an unsigned count would wrap round
    // past it.
    for (std::uint32_t extra = LUMO_BANK_AREA_EXTRA_MAX;; extra -= LUMO_BANK_AREA_EXTRA_STEP) {
        if (void* block = Heap_Alloc(extra + LUMO_WORK_AREA_FIXED, 0)) {
            area.base = static_cast<std::uint8_t*>(block);
            area.size = extra + LUMO_WORK_AREA_FIXED;
            area.bankExtra = extra;
            // Every piece starts cleared, as the game's heap would give it.
            std::memset(block, 0, area.size);
            return true;
        }
        if (extra == 0) {
            return false;
        }
    }
}

// Both frames get the same scene, so it does not matter which of them is shown first. Each slot
// keeps the anchor returned for its own frame.
void DrawScene(std::int32_t kind) {
    for (std::uint32_t i = 0; i < 2; ++i) {
        gLumoTower.pictures[i].anchor =
            LumoScreen_DrawFrameArt(Pixels(i), gLumoTower.partyPictures, gLumoTower.port, kind);
    }
}

void StartSound(std::uint32_t tvType, std::uint8_t* tables, std::uint8_t* staging) {
    LumoApu_Init(tvType);
    // The tables have to be expanded before LumoApu_Start is given them.
    ReadAndExpand(kSoundBlock, staging, tables, kSoundBytes);
    LumoApu_Start(tables, tvType);
    LumoApu_SetPromptMode(0);
    LumoApu_SetClockScale(0);
    LumoApu_Reset();
    // The order of these writes matters. Switching the sound off clears its registers, and the
    // volume and channel routing take writes only while it is on, so 0xFF26 is switched on again
    // before 0xFF24 and 0xFF25 are set.
    LumoApu_PostRegister(0xFF26, 0x00, 0);
    LumoApu_PostRegister(0xFF26, 0x8F, 16);
    LumoApu_PostRegister(0xFF24, 0x77, 32);
    LumoApu_PostRegister(0xFF25, 0xFF, 48);
}

// The first six pages hold what the games keep outside their saves; second-generation games keep
// more at 0x1800..0x1FFF.
void PresetPageProtection(LumoMachine* machine) {
    const std::uint32_t kept = machine->gameId == 0 ? 0 : 6;
    // Zero opens a page for the save write-back, which passes over pages with any other value. The
    // reset has closed them all with 0xFE, so nothing is written back before this point.
    std::memset(machine->pageProtect + kept, 0, LUMO_SAVE_PAGES - kept);
    if (machine->gameId >= 1 && machine->gameId <= 4) {
        // First-generation games keep five pages closed, 0x0000 to 0x04FF; page 5 is opened again.
        machine->pageProtect[5] = 0;
    } else if (machine->gameId >= 5) {
        // Pages 24 to 31 of 256 bytes each are 0x1800 to 0x1FFF.
        std::memset(machine->pageProtect + 24, 0xFE, 8);
    }
}

// Waits for the data thread's identification and takes the cartridge it found; false when there is
// none the tower plays.
bool TakeCartridge(LumoMachine* machine) {
    LumoRunner& runner = gLumoRunner;
    // The game id, the header and the presence flag are read below, so the data thread must have
    // finished with them.
    LumoLink_WaitIdle(machine);
    PresetPageProtection(machine);
    if (machine->gameId == 0 || machine->link.present == 0) {
        if (machine->link.present != 0) {
            std::fprintf(
                stderr,
                "[lumoemu] the cartridge in controller port %d is none of the games the tower plays\n",
                machine->port + 1);
        }
        LumoRunner_End(LUMO_RESULT_CARTRIDGE);
        LumoScreen_ClearFrames();
        return false;
    }
    const bool second = machine->gameId >= 5;
    // The speed level is kept per generation: entry 0 for game ids 1 to 4, entry 1 from 5 up.
    runner.speedLevel = runner.speedLevels[second ? 1 : 0];
    if (second) {
        runner.secondGeneration = 1;
        runner.soundPoster = LUMO_SOUND_TO_SOUND_THREAD;
    }
    // A set bit says that the strip of that number holds variant 1. Both status strips are built
    // as variant 1 below, so the mask agrees with them; ShowStatusStrip rebuilds a strip only when
    // its bit differs from the variant it wants.
    runner.variantMask = 0xFF;
    LumoScreen_BuildTitleStrip();
    LumoScreen_BuildStatusStrip(0, 1);
    LumoScreen_BuildStatusStrip(1, 1);
    // The last title byte carries the colour flag. A cartridge without it leaves the preset mode 2
    // for mode 1, and the processor is reset again because its first reset ran under mode 2. A
    // mode that is no longer the preset is left alone.
    if ((machine->link.header.title[15] & 0x80) == 0 && machine->colourMode == 2) {
        machine->colourMode = 1;
        LumoCpu_ResetMachine(machine);
    }
    runner.phase = LUMO_PHASE_CHOOSE_SOURCE;
    // Game ids start at 1 and scenes at 0, so game 1 keeps the scene already drawn before the
    // cartridge was known.
    DrawScene(machine->gameId - 1);
    return true;
}

} // namespace

namespace LumoTowerDetail {

// The index wraps to the two frames. Null until the images exist, which callers have to test for.
std::uint8_t* FramePixels(std::uint32_t index) {
    const FrameImage* image = gLumoTower.pictures[index & 1].image;
    return image != nullptr ? static_cast<std::uint8_t*>(image->pixels) : nullptr;
}

} // namespace LumoTowerDetail

extern "C" {

// The caller sets tvType first, since the picture position depends on it. The shared picture and
// the extra bank space count only for the machine that the work area names, so LumoTower_SetUp
// fills in the area before calling.
void LumoTower_ResetMachine(LumoMachine* machine) {
    std::memset(machine->oam, 0, sizeof machine->oam);
    std::memset(machine->io, 0, sizeof machine->io);
    std::memset(machine->vram, 0, sizeof machine->vram);
    std::memset(machine->pageProtect, 0xFE, sizeof machine->pageProtect);
    std::memset(machine->pageState, 0xFF, sizeof machine->pageState);
    if (gLumoTower.area.machine == machine && gLumoTower.area.picture != nullptr) {
        std::memset(gLumoTower.area.picture, 0, kPictureClearedBytes);
    }
    PutStartLogo(machine);
    // The data thread replaces these from the cartridge's header.
    machine->romSize = 0x8000;
    machine->ramSize = LUMO_CART_RAM_MAX;
    machine->cartFlags = 0;
    // The 160 x 144 screen starts at column 62, row 48 of a frame (48, 44 at 50 Hz).
    machine->pictureOffset = machine->tvType == 0 ? 96 : 124;
    // The row counts lines, while the offset counts bytes at two per pixel: column 62 gives 124
    // and column 48 gives 96.
    machine->pictureRow = machine->tvType == 0 ? 44 : 48;
    machine->colourMode = 2;
    machine->speedFactor = 1;
    machine->banks.slotsInUse = 2;
    machine->banks.lruCount = 0;
    const std::uint32_t extra = gLumoTower.area.machine == machine ? gLumoTower.area.bankExtra : 0;
    // Whole banks only: a remainder smaller than one bank stays unused.
    machine->romBankSlots = (extra + LUMO_BANK_AREA_BASE) / LUMO_ROM_BANK_BYTES;
    LumoCpu_ResetMachine(machine);
}

// Both top bits set, as in 0xC0, mean colour only: mode 0, whatever the caller asked for. With
// 0x80 alone the caller's mode is taken, and without the top bit the result is mode 1. colourOnly
// is set here but not cleared.
void LumoTower_SetModelFromHeader(LumoMachine* machine, uint8_t colourFlag, uint8_t mode) {
    if ((colourFlag & 0xC0) == 0xC0) {
        machine->colourMode = 0;
        machine->colourOnly = 1;
    } else {
        machine->colourMode = (colourFlag & 0x80) != 0 ? mode : 1;
    }
}

int32_t LumoRom_ReadFrameArt(void* buffer) {
    return ReadBlock(kFrameArtBlock, buffer);
}

int32_t LumoRom_ReadSoundData(void* buffer) {
    return ReadBlock(kSoundBlock, buffer);
}

int32_t LumoRom_ReadBorder(void* buffer) {
    return ReadBlock(kBorderBlock, buffer);
}

void LumoTower_SetUp(uint32_t tvType, int32_t port, int32_t threadId, int32_t threadPriority,
                     MessageQueue* controllerQueue, const uint8_t* partyPictures) {
    LumoTower& tower = gLumoTower;
    LumoRunner& runner = gLumoRunner;
    LumoWorkArea& area = tower.area;
    tower.tvType = tvType;
    tower.port = port;
    tower.partyPictures = partyPictures;
    tower.controllerQueue = controllerQueue;

    // An existing work area is used again with its frames, and is then not cleared as a whole; the
    // pieces are handed out anew from its base.
    if (area.base == nullptr && (!CreateFrames() || !AllocateWorkArea())) {
        std::fprintf(
            stderr,
            "[lumoemu] not enough game memory for the handheld (it needs %u bytes); the tower cannot "
            "start\n",
            LUMO_WORK_AREA_FIXED + 2 * LUMO_FRAME_PIXEL_BYTES);
        LumoRunner_End(LUMO_RESULT_START_NO_ROOM);
        return;
    }
    Cursor cursor{area.base};

    for (LumoPictureSlot& slot : tower.pictures) {
        port_osCreateMesgQueue(&slot.done, &slot.doneCell, 1);
    }
    // The queues have just been made empty. The running step waits on the other frame's queue when
    // a frame is pending, so a flag left set would make it wait for a message nobody sent.
    runner.framePending = 0;

    if (tvType <= 2) {
        // The host takes the mode by the call; it reads no mode record.
        port_osViSetMode(nullptr);
        port_EmptyStub(0x2A);
        port_EmptyStub(0x80);
    }
    port_osViBlack(1);

    LumoLink_StartThread(controllerQueue, threadId, threadPriority);

    runner.frameIndex = 0;
    area.scratch = cursor.Take(kScratchBytes);
    auto* machine = reinterpret_cast<LumoMachine*>(cursor.Take(kMachineBytes));
    area.machine = machine;
    machine->tvType = static_cast<std::uint8_t>(tvType);
    area.picture = Align16(cursor.Take(kPictureBytes));
    for (std::uint8_t*& data : area.frameData) {
        data = cursor.Take(kFrameDataBytes);
    }
    area.romBanks = Align16(cursor.Take(area.bankExtra + LUMO_BANK_AREA_BASE));
    machine->romBanks = area.romBanks;
    area.expansion = cursor.Take(kExpansionBytes);
    machine->banks.expansion = area.expansion;

    // Has to come before the request below: the data thread puts the values from the cartridge's
    // header over these presets, and a later reset would lose them.
    LumoTower_ResetMachine(machine);

    if (port < 0) {
        std::fprintf(stderr,
                     "[lumoemu] no controller port is chosen for the tower: there is no cartridge to run\n");
    } else {
        if (port <= 3) {
            // A first assumption for ports 0 to 3; TakeCartridge tests the flag again once the
            // data thread is idle.
            machine->link.present = 1;
        }
        machine->port = static_cast<std::uint8_t>(port);
        LumoLink_Request(machine, LUMO_REQUEST_NONE);
    }

    port_CacheWritebackAll();
    area.frameArt = cursor.at;
    // The packed bytes wait just past the art piece, where the sound tables will go. This must
    // therefore be done before StartSound fills that place.
    ReadAndExpand(kFrameArtBlock, cursor.at + kFrameArtBytes, cursor.at, kFrameArtBytes);
    cursor.Take(kFrameArtBytes);
    tower.scrollPictures = nullptr;

    for (LumoPictureSlot& slot : tower.pictures) {
        slot.type = 2;
    }
    DrawScene(0);

    // The cursor stays at the start of the sound piece until both borders are placed; the joint
    // Take below then moves it past all three.
    area.sound = cursor.at;
    // The ROM bank area serves as the reading buffer, so it must not hold banks yet.
    StartSound(tvType, area.sound, area.romBanks);

    runner.borderChanged = 0;
    runner.borderCurrent = LUMO_BORDER_DEFAULT;
    runner.borderChosen = LUMO_BORDER_DEFAULT;
    runner.borderFade = LUMO_BORDER_FADE_DONE;
    machine->banks.tableBank = 0;
    machine->banks.fullSource = 0;
    machine->banks.partialSource = 0;
    area.borders[0] = reinterpret_cast<LumoBorderPicture*>(Align16(cursor.at + kSoundBytes));
    area.borders[1] = reinterpret_cast<LumoBorderPicture*>(Align16(cursor.at + kSoundBytes + kBorderBytes));
    cursor.Take(kSoundBytes + 2 * kBorderBytes);

    for (LumoStrip*& strip : area.strips) {
        strip = reinterpret_cast<LumoStrip*>(cursor.Take(kStripBytes));
        // Needed when the work area is used again, as the strips then still hold their old
        // pictures.
        std::memset(strip, 0, kStripBytes);
    }

    port_CacheWritebackAll();
    // Border 0 lends its room for the packed bytes and border 1 receives the expanded default.
    // Border 0 is built properly when a border from the cartridge fades in.
    ReadAndExpand(kBorderBlock, reinterpret_cast<std::uint8_t*>(area.borders[0]),
                  reinterpret_cast<std::uint8_t*>(area.borders[1]), sizeof(LumoBorderPicture));

    area.bankTables = cursor.Take(kBankTablesBytes);
    std::uint8_t* tables = Align16(area.bankTables);
    machine->banks.assetHead = tables;
    machine->banks.tableTail = tables + kTableTailAt;
    machine->banks.bankMap = reinterpret_cast<std::uint16_t*>(Align16(tables + kBankMapAt));

    const auto used = static_cast<unsigned long>(cursor.at - area.base);
    if (used > area.size) {
        std::fprintf(stderr, "[lumoemu] work area overflow: used 0x%lx\n", used);
    }

    port_CacheWritebackAll();
    // On false the runner has already been ended and the frames cleared, so no frame is shown.
    if (machine->link.present != 0 && !TakeCartridge(machine)) {
        return;
    }

    const auto now = static_cast<std::uint32_t>(port_osGetCount());
    tower.animationMarks[0] = now;
    tower.animationMarks[1] = now;
    // Shows frame 0 and leaves index 1, so the running step composes its first picture in the
    // frame that is not on screen.
    LumoScreen_ShowFrame();
}

// ---- The frame images ----

void LumoScreen_ClearFrames(void) {
    for (std::uint32_t i = 0; i < 2; ++i) {
        if (std::uint8_t* pixels = Pixels(i)) {
            std::memset(pixels, 0, LUMO_FRAME_PIXEL_BYTES);
        }
    }
}

void LumoScreen_ShowFrame(void) {
    LumoRunner& runner = gLumoRunner;
    if (std::uint8_t* pixels = Pixels(runner.frameIndex)) {
        port_osViSwapBuffer(pixels);
    }
    // Flips even when there was no image to show, so the two frames keep taking turns.
    runner.frameIndex ^= 1;
}

} // extern "C"
