// The Cartlink data thread: one request of the frame runner per message, served in the link state
// the thread is in, retried within a budget. Sections: identification and power; the requests of
// the ready state; the wait states after a failed page write; the dispatch with its retries; the
// thread and the runner's side of the hand-shake.

#include "LumoLinkAccess.h"

#include "game/fragments/lumo_tower_emulator/LumoLink.h"
#include "game/fragments/lumo_tower_emulator/LumoRom.h"
#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoRunner.h"

#include "port/cartlink/Cartlink.h"
#include "port/runtime/InputAutomation.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/Threads.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using LumoLinkDetail::Accessory;
using LumoLinkDetail::LinkThread;

enum class Outcome { Done, Failed, Lost };

constexpr std::uint32_t kWriteWaitFrames = 60;
constexpr std::uint32_t kReidentifyFrames = 5;
constexpr std::uint32_t kProbeAddress = 0x9C000;

LinkThread& Self() {
    return LumoLinkDetail::Thread();
}

// ---- Identification and power ----

bool StatusHas(const LumoLinkState& link, std::uint8_t bits) {
    return (link.status & bits) == bits;
}

std::int32_t OpenHandle(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    if (Accessory().initHandle(Self().controllerQueue, &link.handle, machine->port) != 0) {
        return 1;
    }
    // Transfers through this handle see the battery RAM in the cartridge's own layout.
    Accessory().registerRawHandle(&link.handle);
    return 0;
}

Outcome Identify(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    link.budget = static_cast<std::int8_t>(link.budget - LUMO_LINK_IDENTIFY_COST);
    if (OpenHandle(machine) != 0 || Accessory().readHeader(&link.handle, &link.header, &link.status) != 0) {
        return Outcome::Failed;
    }
    if (Accessory().checkConnector(&link.handle, &link.status) != 0 ||
        !StatusHas(link, LUMO_LINK_STATUS_POWERED | LUMO_LINK_STATUS_CARTRIDGE)) {
        return Outcome::Failed;
    }
    if (LumoLink_InitMapper(machine) != 0) {
        return Outcome::Failed;
    }
    // The probe goes through the transfer fields; the request's own transfer is kept for after.
    std::uint8_t* const buffer = link.transferBuffer;
    const std::uint32_t address = link.transferAddress;
    const std::uint32_t length = link.transferLength;
    link.transferBuffer = link.probe;
    link.transferAddress = kProbeAddress;
    link.transferLength = LUMO_LINK_PROBE_BYTES;
    const std::int32_t probed = LumoLink_ReadRom(machine);
    link.transferBuffer = buffer;
    link.transferAddress = address;
    link.transferLength = length;
    if (probed != 0 || !StatusHas(link, LUMO_LINK_STATUS_POWERED)) {
        return Outcome::Failed;
    }
    machine->gameId = LumoLink_IdentifyTitle(link.header.title);
    link.linkState = LUMO_LINK_READY;
    return Outcome::Done;
}

// A power-off whose write-back the disk refused still powered the cartridge off (as a transfer,
// it is no lost cartridge).
std::int32_t PowerOff(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    link.status = static_cast<std::uint8_t>(link.status & ~LUMO_LINK_STATUS_POWERED);
    const std::int32_t result = Accessory().setPower(&link.handle, 0);
    return result != 0 && result != PORT_CARTLINK_NOT_SAVED ? 1 : 0;
}

// A failed power-off after a preload or a bank fetch loses the cartridge.
Outcome PowerOffAfterLoad(LumoMachine* machine) {
    return PowerOff(machine) == 0 ? Outcome::Done : Outcome::Lost;
}

Outcome FromLoader(LumoMachine* machine, std::int32_t result) {
    switch (result) {
    case 0:
        return PowerOffAfterLoad(machine);
    case 1:
        return Outcome::Failed;
    default:
        return Outcome::Lost;
    }
}

bool WriteSucceeded(std::int32_t result) {
    return result == 0 || result == LUMO_LINK_CLOCK_NOT_HALTED;
}

// A page write that fails does not lose the cartridge: the thread waits for it to be taken out and
// put back, and the request stays open.
void EnterWriteWait(LumoMachine* machine, std::uint8_t state) {
    PowerOff(machine);
    machine->link.linkState = state;
    Self().countdown = kWriteWaitFrames;
}

// ---- The requests of the ready state ----

Outcome Succeeded(std::int32_t error) {
    return error == 0 ? Outcome::Done : Outcome::Failed;
}

void Spend(LumoLinkState& link, std::int32_t cost) {
    link.budget = static_cast<std::int8_t>(link.budget - cost);
}

Outcome ServeRequest(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    Outcome outcome = Outcome::Done;
    switch (link.request) {
    case LUMO_REQUEST_READ_ROM:
        Spend(link, LUMO_LINK_TRANSFER_COST);
        outcome = Succeeded(LumoLink_ReadRom(machine));
        break;
    case LUMO_REQUEST_READ_RAM:
    case LUMO_REQUEST_WRITE_RAM:
        Spend(link, LUMO_LINK_TRANSFER_COST);
        outcome = Succeeded(LumoLink_TransferRam(machine, link.request == LUMO_REQUEST_WRITE_RAM));
        break;
    case LUMO_REQUEST_POWER_OFF:
        Spend(link, LUMO_LINK_TRANSFER_COST);
        outcome = Succeeded(PowerOff(machine));
        break;
    case LUMO_REQUEST_WRITE_PAGE:
        if (!WriteSucceeded(LumoLink_WritePage(machine))) {
            EnterWriteWait(machine, LUMO_LINK_WRITE_WAIT);
            return Outcome::Done;
        }
        break;
    case LUMO_REQUEST_PRELOAD:
        Spend(link, LUMO_LINK_PRELOAD_COST);
        outcome = FromLoader(machine, LumoRom_ServePreload(machine));
        break;
    case LUMO_REQUEST_WATCH:
        outcome = Succeeded(LumoLink_ReadStatus(machine));
        break;
    case LUMO_REQUEST_RAM_TEST:
        link.ramTested = 0;
        outcome = Succeeded(LumoLink_CheckCartridge(machine) != 0 || LumoLink_TestRam(machine) != 0);
        break;
    case LUMO_REQUEST_FETCH_BANK: {
        Spend(link, LUMO_LINK_TRANSFER_COST);
        const std::int32_t result = LumoRom_ServeFetchBank(machine);
        if (result == 0) {
            LumoApu_SetPromptMode(0);
        }
        outcome = FromLoader(machine, result);
        break;
    }
    default:
        break;
    }
    if (outcome == Outcome::Done) {
        link.request = LUMO_REQUEST_NONE;
    }
    return outcome;
}

// ---- The wait states after a failed page write ----

// Every message is a chance to watch the cartridge; only a watch request is done with by it.
Outcome Watch(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    LinkThread& self = Self();
    if (LumoLink_ReadStatus(machine) == 0) {
        self.countdown = kWriteWaitFrames;
    } else if (self.countdown <= 1) {
        link.linkState = LUMO_LINK_REIDENTIFY;
        self.countdown = kReidentifyFrames;
    } else {
        --self.countdown;
    }
    if (link.request == LUMO_REQUEST_WATCH) {
        link.request = LUMO_REQUEST_NONE;
    }
    return Outcome::Done;
}

Outcome Reidentify(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    LinkThread& self = Self();
    if (OpenHandle(machine) != 0 || LumoLink_ReadStatus(machine) != 0) {
        self.countdown = kReidentifyFrames;
        return Outcome::Done;
    }
    if (self.countdown > 1) {
        --self.countdown;
        return Outcome::Done;
    }
    // The cartridge was out: it is checked in full, whatever the accessory says of its power.
    link.status = static_cast<std::uint8_t>(link.status & ~LUMO_LINK_STATUS_POWERED);
    if (LumoLink_CheckCartridge(machine) == 0) {
        link.linkState = LUMO_LINK_REWRITE;
        self.countdown = 0;
    } else {
        EnterWriteWait(machine, LUMO_LINK_REWRITE_WAIT);
    }
    return Outcome::Done;
}

Outcome Rewrite(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    if (WriteSucceeded(LumoLink_WritePage(machine))) {
        link.linkState = LUMO_LINK_READY;
        link.request = LUMO_REQUEST_NONE;
    } else {
        EnterWriteWait(machine, LUMO_LINK_REWRITE_WAIT);
    }
    return Outcome::Done;
}

// ---- The dispatch with its retries ----

Outcome Dispatch(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    for (;;) {
        switch (link.linkState) {
        case LUMO_LINK_START:
            link.linkState = LUMO_LINK_IDENTIFY;
            std::memset(&link.header, 0, sizeof link.header);
            continue;
        case LUMO_LINK_IDENTIFY:
            if (Identify(machine) != Outcome::Done) {
                return Outcome::Failed;
            }
            continue;
        case LUMO_LINK_READY:
            return ServeRequest(machine);
        case LUMO_LINK_WRITE_WAIT:
        case LUMO_LINK_REWRITE_WAIT:
            return Watch(machine);
        case LUMO_LINK_REIDENTIFY:
            return Reidentify(machine);
        case LUMO_LINK_REWRITE:
            return Rewrite(machine);
        default:
            return Outcome::Lost;
        }
    }
}

void Lose(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    std::fprintf(
        stderr,
        "[lumoemu] the cartridge in controller port %d stopped answering (request %d, link state %d); "
        "the handheld ends\n",
        machine->port + 1, link.request, link.linkState);
    link.present = 0;
    link.request = LUMO_REQUEST_NONE;
}

void Serve(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    link.budget = LUMO_LINK_BUDGET;
    for (;;) {
        const Outcome outcome = Dispatch(machine);
        if (outcome == Outcome::Done) {
            return;
        }
        if (outcome == Outcome::Lost) {
            break;
        }
        link.budget = static_cast<std::int8_t>(link.budget - 1);
        if (link.budget <= 0) {
            break;
        }
    }
    Lose(machine);
}

} // namespace

extern "C" {

// ---- The thread and the runner's side of the hand-shake ----

void LumoLink_StartThread(struct MessageQueue* controllerQueue, int32_t threadId, int32_t priority) {
    LinkThread& self = Self();
    self = LinkThread{};
    self.controllerQueue = controllerQueue;
    port_osCreateMesgQueue(&self.queue, self.buffer, 4);
    port_osCreateThread(&self.record, threadId, LumoLink_DataThread, nullptr, nullptr, priority);
    port_osStartThread(&self.record);
}

void LumoLink_DataThread(void* /*argument*/) {
    LinkThread& self = Self();
    self.running = 1;
    for (;;) {
        std::uint64_t message = 0;
        port_osRecvMesg(&self.queue, &message, 1, 8);
        auto* machine = reinterpret_cast<LumoMachine*>(static_cast<std::uintptr_t>(message));
        if (machine == nullptr) {
            // Returning ends the thread as destroying itself would, and lets its host thread go.
            self.running = 0;
            return;
        }
        LumoLinkState& link = machine->link;
        link.busy = 1;
        if (link.present == 0 || machine->port > 3) {
            link.request = LUMO_REQUEST_NONE;
        } else {
            Serve(machine);
        }
        link.busy = 0;
    }
}

void LumoLink_Request(LumoMachine* machine, uint8_t request) {
    machine->link.request = request;
    port_osSendMesg(&Self().queue, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(machine)), 1);
}

void LumoLink_StopThread(void) {
    port_osSendMesg(&Self().queue, 0, 1);
}

int32_t LumoLink_IsRunning(void) {
    return Self().running;
}

void LumoLink_WaitIdle(LumoMachine* machine) {
    while (machine->link.busy != 0) {
        if (Port_CartlinkTimingEnabled()) {
            Port_CartlinkTimingWait();
        } else {
            Port_SleepOneFrame();
        }
    }
}

int32_t LumoLink_IsIdle(const LumoMachine* machine) {
    return machine->link.busy == 0 && machine->link.request == LUMO_REQUEST_NONE;
}

void LumoLink_ResetForTests(void) {
    Self() = LinkThread{};
}

} // extern "C"
