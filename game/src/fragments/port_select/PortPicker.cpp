// The port picker: each port's status, texts and trainer card refreshed every frame, the opening
// and closing motion by the frame step, and the choice of an available port.

#include "game/fragments/port_select/PortSelect.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/widget_library/WidgetLibrary.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace {

// Runs the picker as a small state machine: 1 opens, 2 takes input, 3 closes and 0 is at rest.
// Setup comes first; after it each Update tests the ports again, moves the state on and eases the
// highlights and the cursor. A choice or a step back is left in the current port field and starts
// the closing, and GetResult answers "busy" until that motion has ended. The switch is kept in the
// picker meanwhile and reaches the save only through PortSelect_StoreToggle.
constexpr std::int32_t kNoGameIcon = 7;
constexpr std::int32_t kSaveBank = 3;
constexpr std::int32_t kToggleTag = GAME_TAG('P', 'T', 'G', 'L');
constexpr std::int32_t kStatusCount = 11;
// Text ids of message group 25 by reason, and by the second test of an available port.
constexpr std::int32_t kReasonTexts[kStatusCount] = {-1, 17, -1, 1, 2, 2, 3, 6, 7, 5, 4};
// Differs from the table above only at status 2, which has text 8 here and none there.
constexpr std::int32_t kAvailableTexts[kStatusCount] = {-1, 17, 8, 1, 2, 2, 3, 6, 7, 5, 4};

// A status outside the table gives -1, which the drawing takes as no text.
std::int32_t TextOf(const std::int32_t* table, std::int32_t status) {
    return status >= 0 && status < kStatusCount ? table[status] : -1;
}

bool IsPort(std::int32_t port) {
    return port >= 0 && port < PORT_SELECT_PORTS;
}

// Never steps past the target: from 0.95 toward 1.0 by at most 0.1 it stops at 1.0.
float MoveToward(float value, float target, float most) {
    return value < target ? std::min(value + most, target) : std::max(value - most, target);
}

// The nearest available port from the current one in a direction; the current one when none.
std::int32_t Nearest(const PortPicker& p, std::int32_t step) {
    // Skips unavailable ports and does not wrap: with only 0 and 3 available, a step right from 0
    // lands on 3, and another stays there.
    for (std::int32_t port = p.current + step; IsPort(port); port += step) {
        if (p.status[port] == 0)
            return port;
    }
    return p.current;
}

} // namespace

extern "C" {

int32_t PortSelect_StatusText(int32_t status) {
    return TextOf(kReasonTexts, status);
}

int32_t PortSelect_AvailableText(int32_t status) {
    return TextOf(kAvailableTexts, status);
}

// Status 0 means available. The ready tests decide the status; the text tests run only for an
// available port and change its text, not whether it can be chosen.
void PortPicker_Refresh(PortPicker* p, int32_t readyTests, int32_t textTests, int32_t full) {
    bool all = true;
    for (std::int32_t port = 0; port < PORT_SELECT_PORTS; ++port) {
        // Without a full refresh, a port at status 1 keeps its earlier result and is not tested
        // again.
        if (full != 0 || p->status[port] != 1) {
            p->icons[port] = kNoGameIcon;
            const std::int32_t status = UiLib_CheckCartridge(port, readyTests);
            p->status[port] = static_cast<std::uint8_t>(status);
            p->names[port][0] = '\0';
            p->ids[port] = -1;
            p->texts[port] = PortSelect_StatusText(status);
            // For statuses 2 and 3 no game or trainer card is asked for, so the port keeps the
            // blank icon, empty name and id -1 set above.
            if (status != 2 && status != 3) {
                p->icons[port] = UiLib_GetCartridgeGame(port);
                // Id -2 makes the window show fixed messages in place of the name and number.
                if (status == 6) {
                    p->ids[port] = -2;
                } else {
                    // The first two bytes are the id and the name follows from byte 2. The buffer
                    // starts zeroed, so bytes the call leaves alone read as id 0 and an empty
                    // name.
                    std::uint8_t card[16] = {};
                    Cartlink_GetTrainerCard(port, card);
                    std::uint16_t id = 0;
                    std::memcpy(&id, card, 2);
                    p->ids[port] = id;
                    std::memcpy(p->names[port], card + 2, sizeof p->names[port] - 1);
                    p->names[port][sizeof p->names[port] - 1] = '\0';
                    if (status == 0)
                        p->texts[port] = PortSelect_AvailableText(UiLib_CheckCartridge(port, textTests));
                }
            }
        }
        // Runs for the ports skipped above as well, so the load state can hide a name kept from an
        // earlier frame.
        const std::uint8_t load = Cartlink_GetLoadState(port);
        if (load == 3 || load == 5) {
            p->ids[port] = -2;
            p->names[port][0] = '\0';
        }
        all = all && p->status[port] != 0;
    }
    p->allUnavailable = all ? 1 : 0;
}

void PortPicker_Setup(PortPicker* p, int32_t initialPort, uint32_t options, int32_t controller) {
    *p = PortPicker{};
    p->options = options;
    p->controller = static_cast<std::uint8_t>(controller);
    p->state = 1;
    p->current = 0;
    p->skipUnavailable = 1;
    // The refresh must come before the choice of the current port, which reads the statuses. It is
    // a full one because there are no earlier results to keep.
    PortPicker_Refresh(p, static_cast<std::int32_t>(options & PORT_OPT_READY_TESTS),
                       static_cast<std::int32_t>(options >> PORT_OPT_TEXT_TESTS_SHIFT & 0xFF), 1);
    // Counting down leaves the lowest available port as the current one; with none available it
    // stays 0.
    for (std::int32_t port = PORT_SELECT_PORTS - 1; port >= 0; --port) {
        if (p->status[port] == 0)
            p->current = port;
    }
    if (IsPort(initialPort) && p->status[initialPort] == 0)
        p->current = initialPort;
    // The switch is bit 0 of counter byte 2. Its starting value is kept so that an unchanged
    // switch causes no save later.
    if ((options & PORT_OPT_TOGGLE) != 0) {
        Save_EnsureBankLoaded(kSaveBank);
        Save_GetProgressCounters(p->counters);
        p->toggle = p->counters[2] & 1;
        p->toggleAtStart = p->toggle;
    }
    // The initial port is required even when it was not available. With the keep-free option it is
    // neither required nor released; the other ports are released either way.
    const bool required = IsPort(initialPort) && (options & PORT_OPT_KEEP_INITIAL_FREE) == 0;
    if (required)
        Cartlink_RequirePort(initialPort);
    for (std::int32_t port = 0; port < PORT_SELECT_PORTS; ++port) {
        if (port != initialPort)
            Cartlink_ReleasePort(port);
    }
    // The cursor begins on the current port instead of sliding there from 0.
    p->cursor = static_cast<float>(p->current);
}

// The move comes before the buttons, so left or right together with A confirms the port just
// reached. Left wins over right, and B over A.
void PortPicker_HandleInput(PortPicker* p, uint16_t pressed) {
    if (p->allUnavailable == 0) {
        const std::int32_t step = (pressed & PAD_BUTTON_D_LEFT) != 0    ? -1
                                  : (pressed & PAD_BUTTON_D_RIGHT) != 0 ? 1
                                                                        : 0;
        if (step != 0 && IsPort(p->current)) {
            const std::int32_t next = Nearest(*p, step);
            if (next != p->current) {
                p->current = next;
                Sound_PlayCue(1);
            }
        }
    }
    if ((pressed & PAD_BUTTON_B) != 0) {
        Sound_PlayCue(3);
        p->current = PORT_SELECT_RESULT_BACK;
        p->state = 3;
    } else if ((pressed & PAD_BUTTON_A) != 0) {
        // The current port is tested again since its status may have changed after it was
        // selected.
        if (IsPort(p->current) && p->status[p->current] == 0) {
            Sound_PlayCue(15);
            p->state = 3;
            Cartlink_RequirePort(p->current);
        } else if (p->allUnavailable != 0 && (p->options & PORT_OPT_CONFIRM_NONE) != 0) {
            // The current port stays as it was here; GetResult turns this case into the "none"
            // answer.
            Sound_PlayCue(15);
            p->state = 3;
        } else {
            Sound_PlayCue(5);
        }
    }
    // Tested apart from A and B, so the switch can still flip on the frame that starts the
    // closing.
    if ((pressed & PAD_BUTTON_C_RIGHT) != 0 && (p->options & PORT_OPT_TOGGLE) != 0 &&
        p->allUnavailable == 0) {
        p->toggle ^= 1;
        Sound_PlayCue(18);
    }
}

void PortPicker_Update(PortPicker* p, uint16_t pressed) {
    const float fs = UiLib_GetFrameStep();
    WidgetLib_UpdatePulse();
    // The clock's slow read is for set-up only.
    const auto tests = [p](std::uint32_t bits) {
        return static_cast<std::int32_t>(bits & 0xFF & ~PORT_OPT_SETUP_ONLY_TESTS);
    };
    // Refreshing before the state step lets the input act on this frame's statuses.
    PortPicker_Refresh(p, tests(p->options), tests(p->options >> PORT_OPT_TEXT_TESTS_SHIFT), 0);
    switch (p->state) {
    case 0:
        p->progress = 0.0f;
        break;
    case 1:
        p->progress += fs;
        if (p->progress >= PORT_SELECT_OPEN_STEPS) {
            p->progress = PORT_SELECT_OPEN_STEPS;
            p->state = 2;
        }
        break;
    case 2:
        PortPicker_HandleInput(p, pressed);
        break;
    // Closing runs the opening progress backwards, and state 0 is set only when it reaches zero.
    default:
        p->progress -= fs;
        if (p->progress <= 0.0f) {
            p->progress = 0.0f;
            p->state = 0;
        }
        break;
    }
    p->highlightPhase = std::fmod(p->highlightPhase + fs, 60.0f);
    const bool choosing = p->state == 1 || p->state == 2;
    // Swings between 0.1 and 0.5 over 60 steps, with the peak at phase 15.
    const float pulse = 0.3f + 0.2f * std::sin(2.0f * std::numbers::pi_v<float> * p->highlightPhase / 60.0f);
    for (std::int32_t port = 0; port < PORT_SELECT_PORTS; ++port) {
        // While choosing, the current port pulses; once closing starts it rises to full. The limit
        // of a tenth per step lets a full change take 10 steps.
        const float target = port != p->current ? 0.0f : choosing ? pulse : 1.0f;
        p->highlight[port] = MoveToward(p->highlight[port], target, fs / 10.0f);
    }
    // One port's distance takes 20 steps. When the current value is no port, the cursor stays
    // where it was.
    if (IsPort(p->current))
        p->cursor = MoveToward(p->cursor, static_cast<float>(p->current), fs / 20.0f);
    if (gPortSelectData.pulsePeriod > 0.0f)
        p->plugPhase = std::fmod(p->plugPhase + fs, gPortSelectData.pulsePeriod);
}

// Asks for "back" before giving "none", so B is still answered as back when no port is available.
int32_t PortPicker_GetResult(const PortPicker* p) {
    if (p->state != 0)
        return PORT_SELECT_RESULT_BUSY;
    if (p->allUnavailable != 0 && (p->options & PORT_OPT_CONFIRM_NONE) != 0 &&
        p->current != PORT_SELECT_RESULT_BACK) {
        return PORT_SELECT_RESULT_NONE;
    }
    return p->current;
}

void PortSelect_StoreToggle(const PortPicker* p) {
    // Unswitched, the toggle is the save's already, or was never read and is left as the save has it.
    if ((p->options & PORT_OPT_TOGGLE) == 0 || p->toggle == p->toggleAtStart)
        return;
    Heap_PushTag(kToggleTag);
    if (Save_LoadBankToRecord(kSaveBank, "The switch of the port screen", nullptr) != 0) {
        // The counters are read again after the bank is loaded, so the other bytes written back
        // are the save's own and not the copy from Setup.
        std::uint8_t counters[SAVE_PROGRESS_COUNTERS_SIZE];
        Save_GetProgressCounters(counters);
        // Replaces bit 0 alone: a byte of 6 with the switch on becomes 7.
        counters[2] = static_cast<std::uint8_t>((counters[2] & ~1u) | (p->toggle & 1));
        Save_SetProgressCounters(counters);
        // The record is sealed after its change and before the bank is written, so the seal covers
        // the new counters.
        Save_SealRecord(SAVE_KIND_PROGRESS, 0);
        Save_WriteBankReported(kSaveBank);
    }
    Heap_PopTag(kToggleTag);
}

} // extern "C"
