// The frame runner's running step, once a retrace. Sections: buttons and speed; the save
// write-back and the other requests of the data thread; the strips; the border; the picture
// hand-over; the step in its order.

#include "LumoTowerAccess.h"

#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoBus.h"
#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "game/fragments/lumo_tower_emulator/LumoLink.h"
#include "game/fragments/lumo_tower_emulator/LumoRom.h"
#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoScreen.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"
#include "game/fragments/lumo_tower_emulator/LumoTv.h"
#include "game/core/Pads.h"
#include "game/core/Scheduler.h"

#include "port/runtime/MessageQueues.h"
#include "port/runtime/VideoInterface.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint32_t kLines = 154;
constexpr std::uint32_t kLinesAt50Hz = 184;
// Retraces after a page write or a bank fetch before the accessory is powered off.
constexpr std::uint8_t kPowerOffCountdown = 8;
constexpr std::uint32_t kClockPageRamLimit = 0x10000;
constexpr std::uint32_t kSoundStatus = 0x26;
constexpr std::uint8_t kIndicatorStep = 4;
constexpr std::uint8_t kIndicatorMax = 127;
constexpr std::uint32_t kMarkLit = 39088;
constexpr std::uint32_t kMarkUnlit = 39184;
constexpr std::int32_t kMarkWidth = 8;
constexpr std::int32_t kMarkHeight = 6;
constexpr std::int32_t kMarkRow = 2;
constexpr std::uint32_t kFramesCounted = 64;
constexpr std::uint32_t kColourStartFrames = 16;
constexpr std::uint32_t kMonoWhiteAt = 1312;
constexpr std::uint32_t kMonoWhiteBytes = 32;
constexpr std::uint32_t kColourBlankBytes = 1152;

LumoRunner& Runner() {
    return gLumoRunner;
}

LumoWorkArea& Area() {
    return gLumoTower.area;
}

// ---- Buttons and speed ----

void StepIndicator(const LumoMachine* machine) {
    LumoRunner& runner = Runner();
    std::uint8_t& level = runner.speedIndicator;
    if (machine->speedFactor < 2) {
        level = level > kIndicatorStep ? static_cast<std::uint8_t>(level - kIndicatorStep) : 0;
    } else {
        level = static_cast<std::uint8_t>(std::min<std::uint32_t>(level + kIndicatorStep, kIndicatorMax));
    }
    const std::uint32_t flag = machine->speedFactor != 2 ? 1u << 23 : 0;
    runner.stripWord = (runner.stripWord & 0xFFu) | std::uint32_t{level} << 16 | flag;
}

// ---- The save write-back and the other requests ----

// The first dirty or half-written page that may be written, copied for the data thread and marked
// as being written; -1 when there is none. A cartridge with a clock and at most 64 KiB of RAM keeps
// its clock in page 256.
std::int32_t TakePageToWrite(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    const bool clockPage =
        (machine->cartFlags & LUMO_CART_CLOCK) != 0 && machine->ramSize <= kClockPageRamLimit;
    for (std::uint32_t page = 0; page < LUMO_SAVE_PAGES; ++page) {
        const std::uint8_t state = machine->pageState[page];
        if ((state != LUMO_PAGE_DIRTY && state != LUMO_PAGE_WRITING) || machine->pageProtect[page] != 0) {
            continue;
        }
        if (clockPage && page == LUMO_CLOCK_PAGE) {
            machine->clockWriteFlag = 1;
            machine->clockWritten = machine->clockRun;
        } else {
            machine->clockWriteFlag = 0;
            std::memcpy(link.writeBuffer, machine->cartRam + page * LUMO_LINK_PAGE_BYTES,
                        LUMO_LINK_PAGE_BYTES);
        }
        link.transferAddress = page * LUMO_LINK_PAGE_BYTES;
        machine->pageState[page] = LUMO_PAGE_WRITING;
        return static_cast<std::int32_t>(page);
    }
    return -1;
}

bool SaveOrBankUnderWay(const LumoMachine* machine) {
    const LumoLinkState& link = machine->link;
    return link.afterWriteCountdown != 0 || link.bankWaitCountdown != 0 || machine->wantedBank != 0;
}

bool CountedOut(std::uint8_t& countdown) {
    return countdown != 0 && --countdown == 0;
}

void ServeCartridge(LumoMachine* machine, std::int32_t page) {
    LumoLinkState& link = machine->link;
    if (link.present != 0 && page >= 0) {
        LumoLink_Request(machine, LUMO_REQUEST_WRITE_PAGE);
        link.afterWriteCountdown = kPowerOffCountdown;
        LumoApu_SetPromptMode(0);
        link.bankWaitCountdown = 0;
        return;
    }
    if (machine->wantedBank != 0) {
        if (LumoRom_FetchMissingBank(machine) == 2) {
            link.bankWaitCountdown = kPowerOffCountdown;
        }
        return;
    }
    // Watching notices a removed cartridge; the menu's quit and its fade-out do without.
    if (Runner().menuState != 15 && Runner().menuState != 16) {
        LumoLink_Request(machine, LUMO_REQUEST_WATCH);
    }
    const bool written = CountedOut(link.afterWriteCountdown);
    const bool fetched = CountedOut(link.bankWaitCountdown);
    if ((written || fetched) && link.present != 0) {
        LumoLink_Request(machine, LUMO_REQUEST_POWER_OFF);
    }
}

// ---- The strips ----

// Status strip variant 0 tells of a save write, variant 1 of loading from the cartridge.
void ShowStatusStrip(std::uint32_t variant) {
    LumoRunner& runner = Runner();
    const std::uint32_t strip = runner.statusStrip ^ 1u;
    const auto bit = static_cast<std::uint8_t>(1u << strip);
    if (((runner.variantMask & bit) != 0) != (variant != 0)) {
        LumoScreen_BuildStatusStrip(strip, variant);
        runner.variantMask =
            static_cast<std::uint8_t>(variant != 0 ? runner.variantMask | bit : runner.variantMask & ~bit);
    }
    runner.spinnerFrame = runner.spinnerFrame >= 10 ? 0 : static_cast<std::uint8_t>(runner.spinnerFrame + 1);
    LumoScreen_DrawSpinner(Area().strips[strip], variant, runner.spinnerFrame);
    runner.statusStrip = static_cast<std::uint8_t>(strip);
    runner.shownStrip = Area().strips[strip];
}

void ChooseStrip(const LumoMachine* machine) {
    const LumoLinkState& link = machine->link;
    if (link.afterWriteCountdown != 0) {
        ShowStatusStrip(0);
    } else if (machine->wantedBank != 0 || link.bankWaitCountdown != 0 ||
               Runner().phase == LUMO_PHASE_PRELOAD) {
        ShowStatusStrip(1);
    } else {
        Runner().shownStrip = Area().strips[2];
    }
}

// ---- The border ----

void StartBorderFade(bool received) {
    LumoRunner& runner = Runner();
    if (received) {
        runner.borderChosen = LUMO_BORDER_RECEIVED;
        runner.borderChanged = 1;
    }
    runner.borderFade = LUMO_BORDER_FADE_START;
}

// A border the cartridge sent fades in; a cartridge that cancelled the TV adapter's mask restarts on
// the colour hardware.
void HandleBorder(LumoMachine* machine) {
    if (machine->borderReady != 0) {
        machine->borderReady = 0;
        StartBorderFade(true);
    }
    if (machine->colourMode == 7) {
        machine->colourMode = 0;
        machine->colourOnly = 1;
        LumoCpu_Reset(machine);
        std::memset(machine->vram, 0, sizeof machine->vram);
        const bool pending = machine->borderChangePending != 0;
        machine->borderChangePending = 0;
        StartBorderFade(pending);
    }
}

void FadeBorder(const LumoMachine* machine) {
    LumoRunner& runner = Runner();
    if (runner.borderFade == LUMO_BORDER_FADE_DONE) {
        return;
    }
    if (++runner.borderFade == 0) {
        if (runner.borderChanged != 0 && runner.borderChosen == LUMO_BORDER_RECEIVED &&
            Area().borders[0] != nullptr) {
            LumoTv_BuildBorder(machine, Area().borders[0]);
        }
        runner.borderChanged = 0;
        runner.borderCurrent = runner.borderChosen;
    }
}

// ---- The picture hand-over ----

std::uint32_t Tint(const LumoMachine* machine) {
    const LumoRunner& runner = Runner();
    std::uint8_t* picture = Area().picture;
    const std::uint32_t frames = std::min<std::uint32_t>(gLumoCore.framesSinceReset, kFramesCounted);
    if (machine->colourMode == 3 && picture != nullptr) {
        std::memset(picture + kMonoWhiteAt, 0xFF, kMonoWhiteBytes);
    }
    std::uint32_t tint = static_cast<std::uint32_t>(std::abs(runner.borderFade)) << 24 | frames << 16;
    // The restart of a colour-capable cartridge stays black until its picture has settled.
    if (LumoTowerDetail::ColourCapable(machine) && frames < kColourStartFrames) {
        if (picture != nullptr) {
            std::memset(picture, 0, kColourBlankBytes);
        }
        tint = 0;
    }
    if (runner.speedIndicator != 0 && machine->gameId >= 5) {
        tint = (tint & 0x00FFFFFFu) | static_cast<std::uint32_t>(63 - runner.speedIndicator / 2) << 24;
    }
    return tint;
}

// Frame image i is composed while the other one is shown; the menu goes over a composed picture
// just before it is shown.
void HandOverPicture(LumoMachine* machine) {
    LumoRunner& runner = Runner();
    const std::uint32_t current = runner.frameIndex;
    LumoPictureSlot& slot = gLumoTower.pictures[current];
    LumoPictureSlot& other = gLumoTower.pictures[current ^ 1];
    slot.task.frame = LumoTowerDetail::FramePixels(current);
    slot.task.strip = runner.shownStrip;
    slot.task.border = Area().borders[runner.borderCurrent];
    slot.task.tint = Tint(machine);
    if (runner.framePending != 0) {
        port_osRecvMesg(&other.done, nullptr, 0, 8);
        LumoMenu_Draw(LumoTowerDetail::FramePixels(current ^ 1));
    }
    if (Sched_GetResetCounter() != 0) {
        runner.framePending = 0;
        return;
    }
    port_osViSwapBuffer(LumoTowerDetail::FramePixels(current ^ 1));
    if (machine->pictureAvailable != 0) {
        LumoTv_ComposePicture(machine, &slot.task);
        port_osSendMesg(&slot.done, 0, 0);
    }
    runner.frameIndex = static_cast<std::uint8_t>(current ^ 1);
    runner.framePending = 1;
}

} // namespace

namespace LumoTowerDetail {

bool ColourCapable(const LumoMachine* machine) {
    return (machine->link.header.title[15] & 0xC0) == 0x80;
}

void RunningStep(LumoMachine* machine) {
    LumoRunner& runner = Runner();
    LumoLinkState& link = machine->link;

    // Buttons, the save write-back and the cartridge's requests wait while the data thread works.
    machine->pressedKeys = 0;
    if (link.busy == 0) {
        Pad_Update();
        if (runner.fixByte != nullptr) {
            *runner.fixByte = LumoTower_FixByteValue(machine);
        }
        const std::int32_t page = TakePageToWrite(machine);
        const PadState* pad = PadStatePtrs[0];
        std::uint16_t pressed = pad != nullptr ? pad->pressed : 0;
        machine->runnerKeys = LumoTower_KeysFromPad(pad != nullptr ? pad->held : 0);
        ServeCartridge(machine, page);
        // Z and C-up would open the menu.
        if (SaveOrBankUnderWay(machine)) {
            pressed = static_cast<std::uint16_t>(pressed & ~(PAD_BUTTON_Z | PAD_BUTTON_C_UP));
        }
        machine->pressedKeys = pressed;
    }
    ChooseStrip(machine);

    machine->io[kSoundStatus] = LumoApu_ReadStatus(0xFF26);
    LumoApu_SetClockScale(gLumoCore.doubleSpeed);
    machine->soundTimeBase = 0;
    if (runner.menuState == LUMO_MENU_CLOSED) {
        LumoCpu_Run(machine, (machine->tvType == 0 ? kLinesAt50Hz : kLines) * machine->speedFactor);
    }
    LumoClock_Tick(machine);

    LumoTower_FixFirstGenerationSave(machine);
    LumoMenu_Update(machine);
    HandleBorder(machine);
    if (runner.menuState == LUMO_MENU_CLOSED && link.afterWriteCountdown == 0) {
        LumoTower_ControlSpeed(machine, machine->pressedKeys);
    }
    StepIndicator(machine);
    FadeBorder(machine);

    LumoLink_WaitIdle(machine);
    if (link.present == 0) {
        LumoRunner_End(LUMO_RESULT_CARTRIDGE);
        return;
    }
    if (runner.menuState == LUMO_MENU_QUIT) {
        LumoRunner_End(runner.result);
        return;
    }
    HandOverPicture(machine);
}

} // namespace LumoTowerDetail

extern "C" {

uint16_t LumoTower_KeysFromPad(uint16_t held) {
    const LumoRunner& runner = Runner();
    auto keys = static_cast<std::uint16_t>(held & ~(PAD_BUTTON_START | PAD_BUTTON_Z));
    if ((held & runner.startMask) != 0) {
        keys |= PAD_BUTTON_START;
    }
    if ((held & runner.selectMask) != 0) {
        keys |= PAD_BUTTON_Z;
    }
    return keys;
}

// The first generation doubles its double speed; the second goes to triple speed and posts its
// sound from the sound thread throughout.
void LumoTower_ControlSpeed(LumoMachine* machine, uint16_t pressed) {
    LumoRunner& runner = Runner();
    if ((pressed & PAD_BUTTON_C_RIGHT) == 0) {
        return;
    }
    const bool firstGeneration = machine->gameId <= 4;
    const std::uint8_t before = machine->speedFactor;
    std::uint8_t speed = before;
    if (before == 1) {
        speed = runner.speedLevel >= 1 ? 2 : 1;
    } else if (before == 2) {
        if (runner.speedLevel == 2) {
            speed = firstGeneration ? 4 : 3;
            runner.soundPoster = LUMO_SOUND_TO_SOUND_THREAD;
        } else {
            speed = 1;
        }
    } else {
        speed = 1;
        if (firstGeneration) {
            runner.soundPoster = LUMO_SOUND_TO_EMULATOR;
        }
    }
    if (speed != before) {
        machine->speedFactor = speed;
        LumoTower_DrawSpeedMarks(machine);
    }
}

void LumoTower_DrawSpeedMarks(const LumoMachine* machine) {
    const LumoRunner& runner = Runner();
    LumoStrip* title = Area().strips[2];
    if (title == nullptr || runner.speedLevel == 0) {
        return;
    }
    const LumoCanvas canvas = LumoCanvas_Strip(title);
    // A title wider than the strip starts left of it.
    const std::int32_t x = static_cast<std::int16_t>(runner.titleTextX);
    auto mark = [&](std::int32_t at, bool lit) {
        LumoScreen_PutPiece(&canvas, at, kMarkRow, lit ? kMarkLit : kMarkUnlit, kMarkWidth, kMarkHeight, 1);
    };
    mark(x + 8, machine->speedFactor >= 2);
    if (runner.speedLevel == 2) {
        mark(x + 16, machine->speedFactor > 2);
    }
}

} // extern "C"
