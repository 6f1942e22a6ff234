// The game's four controllers: start-up, the locked read, and the per-record update (stick, d-pad
// conversion, opposite directions, edges, auto-repeat).

#include "game/core/Pads.h"

#include "QueueLock.h"

#include "game/core/Application.h"
#include "game/core/Arctangent.h"
#include "game/cartlink/Cartlink.h"
#include "game/core/Eeprom.h"

#include "port/runtime/MessageQueues.h"

#include <cmath>
#include <cstdint>
#include <cstring>

PadState gPadStates[4];
PadState* PadStatePtrs[4] = {&gPadStates[0], &gPadStates[1], &gPadStates[2], &gPadStates[3]};

namespace {

constexpr std::uint32_t kSerialEvent = 5;
constexpr std::int16_t kDefaultDelay = 10;
constexpr std::int16_t kDefaultInterval = 2;
constexpr float kStickLimit = 64.0f;
constexpr float kDpadThreshold = 32.0f;

// State shared by all four ports. Connected holds one bit per port, and the records in gPadStates
// point into status and pads, so this object has to outlive them.
struct PadBus {
    MessageQueue lock{};
    std::uint64_t lockCell = 0;
    MessageQueue serial{};
    std::uint64_t serialCell = 0;
    std::uint8_t connected = 0;
    std::int16_t delay = kDefaultDelay;
    std::int16_t interval = kDefaultInterval;
    ContStatus status[4] = {};
    ControllerPad pads[4] = {};
};

PadBus sBus;

// -7..7 is rest; beyond it the axis starts from 2 (8 gives 2, 127 gives 121).
float DeadZone(std::int32_t v) {
    if (v >= 8) {
        return static_cast<float>(v - 6);
    }
    if (v <= -8) {
        return static_cast<float>(v + 6);
    }
    return 0.0f;
}

// Mask bit 0 turns on the horizontal axis and bit 1 the vertical; the record's own flag turns on
// both. The thresholds apply to the stick after its dead zone, so a push along one axis counts
// from a raw value of 38, which becomes 32.
std::uint16_t StickAsDpad(const PadState& s, std::uint8_t enhancementMask, std::uint16_t buttons) {
    const bool both = (s.flags & PAD_FLAG_STICK_AS_DPAD) != 0;
    if (both || (enhancementMask & 1) != 0) {
        if (s.x <= -kDpadThreshold) {
            buttons |= PAD_BUTTON_D_LEFT;
        }
        if (s.x >= kDpadThreshold) {
            buttons |= PAD_BUTTON_D_RIGHT;
        }
    }
    if (both || (enhancementMask & 2) != 0) {
        if (s.y <= -kDpadThreshold) {
            buttons |= PAD_BUTTON_D_DOWN;
        }
        if (s.y >= kDpadThreshold) {
            buttons |= PAD_BUTTON_D_UP;
        }
    }
    return buttons;
}

// Left with right, or up with down, becomes neither. It runs after the stick is merged in, so a
// stick pushed against the d-pad cancels too.
std::uint16_t CancelOpposites(std::uint16_t buttons) {
    constexpr std::uint16_t kVertical = PAD_BUTTON_D_UP | PAD_BUTTON_D_DOWN;
    constexpr std::uint16_t kHorizontal = PAD_BUTTON_D_LEFT | PAD_BUTTON_D_RIGHT;
    if ((buttons & kVertical) == kVertical) {
        buttons &= static_cast<std::uint16_t>(~kVertical);
    }
    if ((buttons & kHorizontal) == kHorizontal) {
        buttons &= static_cast<std::uint16_t>(~kHorizontal);
    }
    return buttons;
}

void UpdateRecord(PadState& s, std::uint8_t enhancementMask) {
    // Port 0 marks a record with no controller. Its pad pointer is null, so it must leave before
    // the stick update reads through it.
    if (s.port == 0) {
        s.held = 0;
        s.pressed = 0;
        s.released = 0;
        return;
    }
    // The stick comes first because the d-pad conversion reads x and y, and the repeat last
    // because it needs the new held and pressed. With old 0110 and now 0011, pressed is 0001 and
    // released 0100.
    Pad_UpdateStick(&s);
    const std::uint16_t now = CancelOpposites(StickAsDpad(s, enhancementMask, s.pad->button));
    const std::uint16_t old = s.held;
    s.held = now;
    s.pressed = static_cast<std::uint16_t>(now & ~old);
    s.released = static_cast<std::uint16_t>(old & ~now);
    Pad_UpdateRepeat(&s);
}

} // namespace

extern "C" {

void Pad_InitLock(void) {
    Game::CreateQueueLock(&sBus.lock, &sBus.lockCell);
}

// The queues must exist before the serial event is bound to one and the controllers are queried
// through it. The states are reset last, once the connected mask is final.
uint8_t Pad_Init(void) {
    Pad_InitLock();
    port_osCreateMesgQueue(&sBus.serial, &sBus.serialCell, 1);
    port_osSetEventMesg(kSerialEvent, &sBus.serial, 0);
    port_osContInit(&sBus.serial, &sBus.connected, sBus.status);
    for (std::uint32_t port = 0; port < 4; ++port) {
        if ((sBus.status[port].type & PAD_TYPE_MASK) != PAD_TYPE_STANDARD) {
            // A device of another type loses its bit, so it is handled as an empty port from here
            // on.
            sBus.connected = static_cast<std::uint8_t>(sBus.connected & ~(1u << port));
        }
    }
    Eeprom_Probe();
    return Pad_ResetStates();
}

uint8_t Pad_ResetStates(void) {
    for (std::int16_t port = 0; port < 4; ++port) {
        PadState& s = gPadStates[port];
        // Clears the whole record, including its flags, so the stick-as-d-pad mode has to be
        // enabled again after a reset.
        s = PadState{};
        if ((sBus.connected & (1u << port)) != 0) {
            s.port = static_cast<std::int16_t>(port + 1);
            s.status = &sBus.status[port];
            s.pad = &sBus.pads[port];
        }
    }
    return sBus.connected;
}

void Pad_Lock(void) {
    port_osRecvMesg(&sBus.lock, nullptr, 1, 0);
}

void Pad_Unlock(void) {
    Port_SendMesgNoBlock(&sBus.lock, 0);
}

// Returns with the lock still held; Pad_ReadAll gives it back. Each start therefore needs its
// matching read, or the next Pad_Lock waits.
void Pad_StartRead(void) {
    Pad_Lock();
    port_osContStartReadData(&sBus.serial);
}

void Pad_ReadAll(void) {
    // Waits for the serial message that the started read will send; the pads are fetched only
    // after it.
    Port_RecvMesg64(&sBus.serial, nullptr, 1);
    port_osContGetReadData(sBus.pads);
    const auto mask = Game_Application()->Enh_GetAnalogToDigitalMask;
    const std::uint8_t enhancementMask = mask != nullptr ? mask() : 0;
    // The lock covers the bus transfer; the records are worked out after it is given back.
    Pad_Unlock();
    for (PadState& s : gPadStates) {
        UpdateRecord(s, enhancementMask);
    }
    Cartlink_PollNextPort();
}

void Pad_Update(void) {
    Pad_StartRead();
    Pad_ReadAll();
}

// Needs a connected record, since it reads through the pad pointer. Dead zone first, then the
// clamp to a circle of radius 64: raw 54, 54 becomes 48, 48 with length 67.9, and is scaled to
// about 45.3 on both axes.
void Pad_UpdateStick(PadState* state) {
    PadState& s = *state;
    s.rawX = s.pad->stickX;
    s.rawY = s.pad->stickY;
    s.x = DeadZone(s.rawX);
    s.y = DeadZone(s.rawY);
    const float length = std::sqrt(s.x * s.x + s.y * s.y);
    s.magnitude = length;
    if (length > kStickLimit) {
        // Times 64, then over the length: a full push along an axis comes out exactly 64.
        s.x = s.x * kStickLimit / length;
        s.y = s.y * kStickLimit / length;
        s.magnitude = kStickLimit;
    }
    // With the stick at rest the angle keeps its last direction.
    if (length > 0.0f) {
        s.angle = static_cast<std::int16_t>(Math_Atan2S(-s.y, s.x));
    }
}

void Pad_UpdateRepeat(PadState* state) {
    PadState& s = *state;
    std::uint16_t pulses = s.pressed & PAD_REPEATING_BUTTONS;
    // A fresh press of a repeating button restarts the delay for all of them. With delay 10 and
    // interval 2, a button pulses on the frame of the press, then 9, 11 and 13 frames later.
    std::int32_t timer = pulses != 0 ? sBus.delay : s.repeatTimer;
    timer -= 1;
    if (timer <= 0) {
        timer = 0;
        if (const std::uint16_t held = s.held & PAD_REPEATING_BUTTONS; held != 0) {
            pulses |= held;
            timer = sBus.interval;
        }
    }
    s.repeatTimer = static_cast<std::int16_t>(timer);
    // Buttons outside the repeating set still show up here once, on the frame they are pressed.
    s.repeated = static_cast<std::uint16_t>(pulses | s.pressed);
}

uint8_t Pad_GetConnectedMask(void) {
    return sBus.connected;
}

// Zero or a negative value leaves that setting as it is, so one can be changed without the other.
void Pad_SetRepeatTiming(int16_t delay, int16_t interval) {
    if (delay > 0) {
        sBus.delay = delay;
    }
    if (interval > 0) {
        sBus.interval = interval;
    }
}

void Pad_ResetRepeatTiming(void) {
    sBus.delay = kDefaultDelay;
    sBus.interval = kDefaultInterval;
}

void Pad_EnableStickAsDpad(PadState* state) {
    state->flags |= PAD_FLAG_STICK_AS_DPAD;
}

void Pad_ResetInputModes(void) {
    for (PadState& s : gPadStates) {
        s.flags &= static_cast<std::uint16_t>(~PAD_FLAG_STICK_AS_DPAD);
    }
    Pad_ResetRepeatTiming();
}

int32_t Pad_IsStandard(const PadState* state) {
    return state->status != nullptr && (state->status->type & PAD_TYPE_MASK) == PAD_TYPE_STANDARD ? 1 : 0;
}

int32_t Pad_IsPort1Standard(void) {
    return (sBus.connected & 1) != 0 ? Pad_IsStandard(&gPadStates[0]) : 0;
}

// Wipes the queues along with the rest, so Pad_Init has to run again before the next locked read.
void Pad_ResetForTests(void) {
    sBus = PadBus{};
    for (PadState& s : gPadStates) {
        s = PadState{};
    }
    Eeprom_ResetForTests();
}

} // extern "C"
