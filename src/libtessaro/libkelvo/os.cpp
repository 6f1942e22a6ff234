#include "libtessaro/libkelvo/os.h"

#include "../bridge/BridgeHolder.h"

#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/Controller.h"
#include "kit/controller/controldevice/controller/ControllerRumble.h"
#include "kit/core/Context.h"
#include "kit/utils/filesystemtools/RegularFile.h"
#include "libtessaro/bridge/controllerbridge.h"

#include <SDL3/SDL_error.h>
#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_init.h>
#include <SDL3/SDL_iostream.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The deck fetched by the last osContInit; the controller bridge may since hold another.
struct OsControlDeck;
using HeldDeck = KVT::Detail::HeldComponent<Kit::ControlDeck, OsControlDeck>;

constexpr std::size_t kPadBytes = CONSOLE_MAX_CONTROLLERS * CONSOLE_PAD_RECORD_SIZE;
constexpr std::size_t kStatusByteOffset = 2;
constexpr std::size_t kMotorChannelOffset = 16;

std::int64_t SystemMonotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::atomic<ConsoleMonotonicClock> sClock{SystemMonotonicNanoseconds};
// The game's one pad read (the host runtime's): the deck is written on the main thread only.
std::atomic<ConsolePadSource> sPadSource{nullptr};
// Written by ConsoleTimeSet on one game thread while others read the time.
std::atomic<std::int64_t> sTimeBase{0};

std::int64_t TicksNow() {
    return ConsoleTicksFromNanoseconds(sClock.load(std::memory_order_relaxed)());
}

constexpr std::uint64_t kLargestMappingDatabase = CONSOLE_LARGEST_MAPPING_DATABASE;

// Without the mappings the gamepads still work with SDL's own; not fatal. The file is read here, not
// by SDL, which would wait on a FIFO and read a device or a huge file to its end.
void AddMappingDatabase() {
    const std::string path = Kit::Context::LocateFileAcrossAppDirectories("gamecontrollerdb.txt");
    std::vector<std::uint8_t> bytes;
    const Kit::RegularFileRead read = Kit::ReadRegularFile(path, kLargestMappingDatabase, bytes);
    if (!read.Read()) {
        KIT_LOG_ERROR("Failed add SDL game controller mappings from \"{}\" ({})", path, read.Reason());
        return;
    }
    SDL_IOStream* stream = SDL_IOFromConstMem(bytes.data(), bytes.size());
    if (const int added = stream != nullptr ? SDL_AddGamepadMappingsFromIO(stream, true) : -1; added >= 0) {
        KIT_LOG_INFO("Added SDL game controllers from \"{}\" ({})", path, added);
    } else {
        KIT_LOG_ERROR("Failed add SDL game controller mappings from \"{}\" ({})", path, SDL_GetError());
    }
}

} // namespace

int64_t ConsoleTicksFromNanoseconds(int64_t nanoseconds) {
    return nanoseconds * 3 / 64;
}

void ConsoleSetMonotonicClock(ConsoleMonotonicClock clock) {
    sClock.store(clock != nullptr ? clock : SystemMonotonicNanoseconds);
}

void ConsoleSetPadSource(ConsolePadSource source) {
    sPadSource.store(source);
}

void ConsoleResetForTests() {
    HeldDeck::Store(nullptr);
    sPadSource.store(nullptr);
    ConsoleSetMonotonicClock(nullptr);
    sTimeBase.store(0, std::memory_order_relaxed);
}

extern "C" {

int osContInit(void* /*queue*/, uint8_t* controllerBits, void* statusRecords) {
    return KVT::Detail::Guarded(KVT_ENTRY_POINT, -1, [&] {
        *controllerBits = 0;
        static_cast<std::uint8_t*>(statusRecords)[kStatusByteOffset] |= 1;

        AddMappingDatabase();
        SDL_SetHint(SDL_HINT_JOYSTICK_THREAD, "1");
        if (!SDL_InitSubSystem(SDL_INIT_GAMEPAD)) {
            KIT_LOG_ERROR("Failed to initialize SDL game controllers ({})", SDL_GetError());
            std::exit(1);
        }

        HeldDeck::Store(ControllerBridgeGetControlDeck());
        const std::shared_ptr<Kit::ControlDeck> deck = HeldDeck::Load();
        if (!deck) {
            KIT_LOG_ERROR("osContInit: ControlDeck not found in context");
            return -1;
        }
        deck->Init(controllerBits);
        return 0;
    });
}

void osContGetReadData(void* padRecords) {
    std::memset(padRecords, 0, kPadBytes);
    KVT::Detail::Guarded(KVT_ENTRY_POINT, 0, [&] {
        if (!HeldDeck::Load()) {
            KIT_LOG_WARN("osContGetReadData: ControlDeck not initialized");
        } else if (const ConsolePadSource source = sPadSource.load()) {
            // The pads the game reads everywhere else, paced, recorded and replayed; the deck
            // (and SDL behind it) is never touched from a game thread.
            source(padRecords);
        } else {
            KIT_LOG_WARN("osContGetReadData: no pad read installed; the pads read as released");
        }
        return 0;
    });
}

int __osMotorAccess(void* motorRecord, int on) {
    return KVT::Detail::Guarded(KVT_ENTRY_POINT, -1, [&] {
        const std::shared_ptr<Kit::ControlDeck> deck = HeldDeck::Load();
        if (!deck) {
            KIT_LOG_ERROR("__osMotorAccess: ControlDeck not initialized (call osContInit first)");
            return -1;
        }
        // The channel comes from the game's data: only a port of the deck may be looked up.
        std::int32_t channel = 0;
        std::memcpy(&channel, static_cast<const std::uint8_t*>(motorRecord) + kMotorChannelOffset,
                    sizeof channel);
        if (channel < 0 || channel >= CONSOLE_MAX_CONTROLLERS) {
            KIT_LOG_ERROR("__osMotorAccess: channel {} is not a controller port (0 to 3)", channel);
            return -1;
        }
        const std::shared_ptr<Kit::Controller> controller = deck->GetControllerByPort(static_cast<std::uint8_t>(channel));
        const std::shared_ptr<Kit::ControllerRumble> rumble = controller ? controller->GetRumble() : nullptr;
        if (!rumble) {
            KIT_LOG_ERROR("__osMotorAccess: no controller with rumble on port {}", channel);
            return -1;
        }
        if (on != 0) {
            rumble->StartRumble();
        } else {
            rumble->StopRumble();
        }
        return 0;
    });
}

int ConsoleMotorInit(void* /*queue*/, void* motorRecord, int channel) {
    const std::int32_t value = channel;
    std::memcpy(static_cast<std::uint8_t*>(motorRecord) + kMotorChannelOffset, &value, sizeof value);
    return 0;
}

void ConsoleTimeSet(int64_t value) {
    // The time read next is the value, counting on from now.
    sTimeBase.store(TicksNow() - value, std::memory_order_relaxed);
}

int64_t ConsoleTimeGet(void) {
    return TicksNow() - sTimeBase.load(std::memory_order_relaxed);
}

uint64_t ConsoleCounterGet(void) {
    return static_cast<std::uint64_t>(TicksNow());
}

int ConsoleContReadStart(void) {
    return 0;
}

} // extern "C"
