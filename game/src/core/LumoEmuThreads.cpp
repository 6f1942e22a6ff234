// The handheld emulator's two game threads: their records in the region "QXEM", the start with the
// overlay, fonts and party pictures, the retrace loops, the result and the stop.

#include "game/core/LumoEmu.h"

#include "game/graphics/AssetSet.h"
#include "game/cartlink/Cartlink.h"
#include "game/core/Fragments.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Text.h"
#include "game/core/Heap.h"
#include "game/save/RecordStreams.h"
#include "game/core/Scheduler.h"
#include "game/core/Video.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/Threads.h"
#include "port/runtime/VideoInterface.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t kGameFpuControl = 0x01000C01u;
constexpr std::int32_t kRegionTag = GAME_TAG('Q', 'X', 'E', 'M');
constexpr std::int32_t kPartyTag = GAME_TAG('g', 'i', 'c', 'n');
// The emulator runs only while a reset has not gone this far.
constexpr std::int16_t kResetLimit = 20;
constexpr std::int32_t kPartyKind = 32;
constexpr std::int32_t kAssetSetPictures = 8;
// The emulator's own code for a start without a work area.
constexpr std::uint64_t kNoWorkArea = 3;
const char kOverlayName[] = "lumo_tower_emulator";

// The fields are null and 0 while no emulator is started, and a null control is how
// LumoEmu_WaitResult and LumoEmu_Stop tell.
struct LumoThreads {
    LumoEmuRecord* control = nullptr;
    LumoSoundRecord* sound = nullptr;
    std::uint32_t savedPollMask = 0;
};

LumoThreads sLumo;

bool MayRun() {
    return Sched_GetResetCounter() <= kResetLimit;
}

void SoundThread(void*) {
    Port_SetFpuControl(kGameFpuControl);
    SchedClient& client = sLumo.sound->client;
    Sched_InitClient(&client, SCHED_CLIENT_ORDINARY, 1);
    Sched_AddClient(&client);
    for (;;) {
        Sched_WaitRetrace(&client);
        if (MayRun()) {
            LumoEmu_SecondStep(sLumo.control);
        }
    }
}

void EmulatorThread(void*) {
    Port_SetFpuControl(kGameFpuControl);
    LumoEmuRecord* control = sLumo.control;
    Sched_InitClient(&control->client, SCHED_CLIENT_ORDINARY, 1);
    Sched_AddClient(&control->client);
    LumoEmu_Init(control);
    // The sound thread starts only now because its step takes the same control record, which has
    // to go through LumoEmu_Init first.
    port_osStartThread(&sLumo.sound->client.thread);
    for (;;) {
        Sched_WaitRetrace(&control->client);
        if (MayRun()) {
            LumoEmu_FrameStep(control);
        }
    }
}

// Stacks grow downwards, so a thread is given the end of its area.
std::uint8_t* StackTop(std::uint8_t* stack) {
    return stack + LUMO_STACK_SIZE;
}

} // namespace

extern "C" {

void LumoEmu_Start(const void* params) {
    // The mark comes before the first allocation, so one pop returns everything taken after it,
    // also when only one of the two records found room.
    Heap_PushTag(kRegionTag);
    auto* control = static_cast<LumoEmuRecord*>(Heap_Alloc(sizeof(LumoEmuRecord), 0));
    auto* sound = static_cast<LumoSoundRecord*>(Heap_Alloc(sizeof(LumoSoundRecord), 0));
    if (control == nullptr || sound == nullptr) {
        std::fprintf(stderr, "[lumo] no room for the emulator's threads\n");
        Heap_PopTag(kRegionTag);
        sLumo = LumoThreads{};
        return;
    }
    std::memset(control, 0, sizeof *control);
    std::memset(sound, 0, sizeof *sound);
    sLumo.control = control;
    sLumo.sound = sound;

    FragmentLocation where{};
    // A missing overlay is only reported; the start goes on without it.
    if (Fragment_Find(kOverlayName, &where) != 0) {
        Fragment_Load(where.defaultSlot, where.romStart, where.romEnd);
    } else {
        std::fprintf(stderr, "[lumo] the program's overlay list has no %s\n", kOverlayName);
    }
    AssetArchive* fonts = FontArchive_Open();
    control->fonts[0] = FontArchive_LoadFont(fonts, 1);
    control->fonts[1] = FontArchive_LoadFont(fonts, 2);
    control->partyImages = LumoEmu_LoadPartyImages();
    std::memcpy(control->params, params, LUMO_PARAMS_SIZE);

    // Created before either thread runs, so LumoEmu_WaitResult can wait on it as soon as the start
    // returns.
    port_osCreateMesgQueue(&control->reply, &control->replyCell, 1);
    port_osCreateThread(&sound->client.thread, LUMO_SOUND_THREAD_ID, SoundThread, nullptr,
                        StackTop(sound->stack), LUMO_SOUND_THREAD_PRIORITY);
    port_osCreateThread(&control->client.thread, LUMO_EMU_THREAD_ID, EmulatorThread, nullptr,
                        StackTop(control->area), LUMO_EMU_THREAD_PRIORITY);
    // The mask is 0 while the emulator runs; the old one is kept for LumoEmu_Stop to put back.
    sLumo.savedPollMask = Cartlink_SetPollMask(0);
    port_osStartThread(&control->client.thread);
}

// Blocks until a message arrives on the reply queue. After a start that failed for lack of memory
// it returns at once, as no thread exists that could answer.
uint64_t LumoEmu_WaitResult(void) {
    if (sLumo.control == nullptr) {
        return kNoWorkArea;
    }
    std::uint64_t result = 0;
    Port_RecvMesg64(&sLumo.control->reply, &result, 1);
    return result;
}

// The order matters: the parameters are copied out while their record exists, the clients leave
// the scheduler before their threads are destroyed, and the region is popped after that because it
// holds both clients and both stacks. A second call finds no control and returns without touching
// params.
void LumoEmu_Stop(void* params) {
    LumoEmuRecord* control = sLumo.control;
    if (control == nullptr) {
        return;
    }
    std::memcpy(params, control->params, LUMO_PARAMS_SIZE);
    Cartlink_SetPollMask(sLumo.savedPollMask);
    port_osViBlack(1);
    Video_ReapplyMode();
    Sched_RemoveClient(&control->client);
    Sched_RemoveClient(&sLumo.sound->client);
    port_osDestroyThread(&control->client.thread);
    port_osDestroyThread(&sLumo.sound->client.thread);
    Heap_PopTag(kRegionTag);
    sLumo = LumoThreads{};
}

LumoEmuRecord* LumoEmu_GetControl(void) {
    return sLumo.control;
}

// Returns a block with one picture per party record read, the rest staying zero, or null without
// memory, an active port or main data. In the last two cases the block stays taken until the
// region around it is popped.
void* LumoEmu_LoadPartyImages(void) {
    void* block = Heap_Alloc(LUMO_PARTY_BLOCK_SIZE, 0);
    if (block == nullptr) {
        return nullptr;
    }
    std::memset(block, 0, LUMO_PARTY_BLOCK_SIZE);
    const std::int32_t port = Cartlink_GetActivePort();
    if (port < 0) {
        return nullptr;
    }
    // The block was taken before this mark, so it outlives the pop that frees what reading the
    // records and pictures took.
    Heap_PushTag(kPartyTag);
    void* result = nullptr;
    if (Cartlink_LoadMainData(port) != 0) {
        std::uint8_t records[LUMO_PARTY_IMAGES][MON_RECORD_SIZE] = {};
        RecordStream* stream = RecordStream_Open(kPartyKind, port, 0, 0);
        const std::int32_t count =
            stream != nullptr ? RecordStream_Read(records, LUMO_PARTY_IMAGES, stream) : 0;
        RecordStream_Close(stream);
        Assets_Init(kAssetSetPictures);
        auto* images = static_cast<std::uint8_t*>(block);
        for (std::int32_t i = 0; i < count && i < LUMO_PARTY_IMAGES; ++i) {
            Species_LoadModelData(images + LUMO_PARTY_IMAGE_SIZE * i, 0, records[i]);
        }
        Assets_Forget();
        result = block;
    }
    Heap_PopTag(kPartyTag);
    return result;
}

} // extern "C"
