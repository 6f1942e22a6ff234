// The emulator's three entry points and the frame runner. Sections: the start (emulator-wide values,
// buttons, fonts, labels); the speed levels; the preload phase and the machine set-up; the end; the
// frame runner and the retrace entries; the engine core's names for them.

#include "LumoTowerAccess.h"

#include "game/graphics/AssetSet.h"
#include "game/graphics/Messages.h"
#include "game/cartlink/Cartlink.h"
#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoBus.h"
#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "game/fragments/lumo_tower_emulator/LumoLink.h"
#include "game/fragments/lumo_tower_emulator/LumoRom.h"
#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoScreen.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"
#include "game/core/Game.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Text.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/core/Scheduler.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/InputAutomation.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/VideoInterface.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t kCoprocessorStatus = 0x04040010;
constexpr std::uint32_t kCoprocessorHalted = 0x8000;
// Indexed by startChoice and selectChoice, 0 to 4; LumoMenu_ApplyButtons checks both before it
// reads here.
constexpr std::uint16_t kButtonMasks[5] = {PAD_BUTTON_START, PAD_BUTTON_L, PAD_BUTTON_R, PAD_BUTTON_C_LEFT, PAD_BUTTON_C_DOWN};
// The end's two waits: 533,333 and 853,333 console ticks.
constexpr std::uint32_t kScaleWait = 25;
constexpr std::uint32_t kBlackWait = 40;
constexpr std::uint8_t kFadeAfterSetUp = 3;
constexpr std::uint8_t kFadeDone = 32;
constexpr std::uint16_t kCartridgeEntry = 0x0100;

bool ResetPending() {
    return Sched_GetResetCounter() != 0;
}

// ---- The start ----

// Every start begins from nothing: what an earlier run left points into its freed heap region.
void ForgetEarlierRun() {
    gLumoTower = LumoTower{};
    gLumoRunner = LumoRunner{};
    gLumoMenu = LumoMenu{};
    gLumoTextAltPalette = 0;
    std::memset(&gLumoCore, 0, sizeof gLumoCore);
}

// Without a control record all fields are zero, which LumoTower_Init takes as no full read, speed
// level 0 and the button choices 0 and 1.
LumoParams ReadParams(const LumoEmuRecord* control) {
    LumoParams params{};
    if (control != nullptr) {
        std::memcpy(&params, control->params, sizeof params);
    }
    return params;
}

// The reverse of TakeButtons: the start choice in the high byte, the select choice less one in the
// low byte. Start 2 with select 0 gives 0x02FF, and reading that back adds one to 0xFF, which
// wraps to 0 again. A word of zero therefore means choices 0 and 1.
std::uint16_t ButtonWord() {
    const LumoRunner& runner = gLumoRunner;
    return static_cast<std::uint16_t>(runner.startChoice << 8 |
                                      static_cast<std::uint8_t>(runner.selectChoice - 1));
}

void TakeButtons(const LumoParams& params) {
    LumoRunner& runner = gLumoRunner;
    runner.startChoice = static_cast<std::uint8_t>(params.buttons >> 8);
    runner.selectChoice = static_cast<std::uint8_t>((params.buttons & 0xFF) + 1);
    // The word comes from outside, so the choices may be out of range or equal until this call has
    // put them right and set the masks.
    LumoMenu_ApplyButtons();
}

void TakeFonts(const LumoEmuRecord* control) {
    LumoTower& tower = gLumoTower;
    tower.charset = static_cast<const std::uint8_t*>(Text_LoadCharset());
    // A font block begins with one width byte per glyph, and the pixels follow. The count depends
    // on the character set, which must be loaded first, and has to agree with the one the text
    // drawing uses, or the glyphs would be read from the wrong place.
    const std::uint32_t widths = tower.charset != nullptr && tower.charset[0] != 0 ? 176 : 256;
    for (std::uint32_t i = 0; i < 2; ++i) {
        const auto* block =
            static_cast<const std::uint8_t*>(control != nullptr ? control->fonts[i] : nullptr);
        tower.fontWidths[i] = block;
        tower.fontGlyphs[i] = block != nullptr ? block + widths : nullptr;
    }
}

// The texts go into one buffer as long as they fit; the buffer's last byte is the empty text of any
// label that has none or finds no room.
void TakeLabels() {
    LumoTower& tower = gLumoTower;
    // ForgetEarlierRun zeroed this byte, and the room check below keeps every copy short of it, so
    // it stays a terminator.
    const char* const empty = &tower.labelText[LUMO_LABEL_BUFFER_BYTES - 1];
    Message_LoadGroup(LUMO_LABEL_GROUP);
    std::size_t used = 0;
    bool all = true;
    for (std::int32_t i = 0; i < LUMO_LABEL_COUNT; ++i) {
        const char* text = Message_Get(LUMO_LABEL_GROUP, i);
        tower.labels[i] = empty;
        if (text == nullptr) {
            all = false;
            continue;
        }
        // The length counts the terminator, so a text that just fits is still closed. A text that
        // is too long is skipped, and a shorter one after it may still go in.
        const std::size_t length = std::strlen(text) + 1;
        if (used + length <= LUMO_LABEL_BUFFER_BYTES - 1) {
            std::memcpy(tower.labelText + used, text, length);
            tower.labels[i] = tower.labelText + used;
            used += length;
        }
    }
    // Only a missing text prevents this; one that found no room does not. It comes after the loop
    // because the labels that were stored are copies by then.
    if (all) {
        Assets_Forget();
    }
}

void BuildStrips() {
    gLumoRunner.variantMask = 0xFF;
    LumoScreen_BuildTitleStrip();
    LumoScreen_BuildStatusStrip(0, 1);
    LumoScreen_BuildStatusStrip(1, 1);
}

// ---- The preload phase and the machine set-up ----

bool FirstBanksLoaded(const LumoMachine* machine) {
    const LumoCartHeader& header = machine->link.header;
    // RAM is waited for only when the cartridge type has it and its size code gives a size other
    // than 0; a type that names RAM with size 0 would otherwise hold up the start for a bank that
    // has no bytes.
    const bool hasRam = (LumoTowerData_CartridgeFlags(header.cartridgeType) & LUMO_CART_RAM) != 0 &&
                        LumoTowerData_RamSize(header.ramSizeCode) != 0;
    return machine->romLoaded[0] != 0 && machine->romLoaded[1] != 0 &&
           (!hasRam || machine->ramLoaded[0] != 0);
}

void SetUpMachine(LumoMachine* machine) {
    LumoRunner& runner = gLumoRunner;
    const LumoCartHeader& header = machine->link.header;
    LumoTower_FixSecondGenerationSave(machine);
    LumoTower_DropSpeedLevel(machine);
    runner.fixByte = LumoTower_FindFixByte(machine);
    const std::uint8_t colour = header.title[15];
    // In colour mode 3 only a colour byte with both top bits set changes the machine: 0xC0 gives
    // mode 0 and colourOnly, while 0x80 leaves mode 3 as it is. In the other modes the model is
    // chosen from the header.
    if (machine->colourMode != 3) {
        LumoTower_SetModelFromHeader(machine, colour, 2);
    } else if ((colour & 0xC0) == 0xC0) {
        machine->colourMode = 0;
        machine->colourOnly = 1;
    }
    LumoBus_DescribeCartridge(machine, header.cartridgeType, header.romSizeCode, header.ramSizeCode);
    LumoCpu_Reset(machine);
    LumoClock_Resume(machine);
}

// The built-in start program runs (with the logo) while the first banks come in; once it reached
// the cartridge's entry and they are there, the machine restarts on the cartridge.
void Preload(LumoMachine* machine) {
    LumoRunner& runner = gLumoRunner;
    if (runner.setUpDone == 0) {
        // Remembered in a flag, because the program may reach the entry frames before the banks
        // are in, and its place is looked at only once per frame.
        if (machine->savedPc == kCartridgeEntry) {
            runner.startReached = 1;
        }
        if (runner.startReached != 0 && FirstBanksLoaded(machine)) {
            SetUpMachine(machine);
            runner.setUpDone = 1;
            // The fade goes on from 3 by one per frame, starting with the next frame, so it takes
            // 29 more frames to reach 32.
            runner.fadeCounter = kFadeAfterSetUp;
        }
    } else if (runner.fadeCounter < kFadeDone) {
        ++runner.fadeCounter;
    }
    // Only the low byte is replaced, with half the counter: 1 at the start of the fade and 16 at
    // its end.
    runner.stripWord = (runner.stripWord & ~0xFFu) | runner.fadeCounter / 2u;
    LumoTowerDetail::RunningStep(machine);
    // The phase is looked at again because the step above may have changed it, and such a change
    // must not be overwritten with the run phase. The link must be idle as well, so the change may
    // come later than the fade's end.
    if (runner.phase == LUMO_PHASE_PRELOAD && runner.setUpDone != 0 && runner.fadeCounter >= kFadeDone &&
        LumoLink_IsIdle(machine) != 0) {
        runner.phase = LUMO_PHASE_RUN;
    }
}

// While the cartridge is read whole the scene around it moves; an image it redrew is shown.
void AnimateScene() {
    const LumoRunner& runner = gLumoRunner;
    std::uint8_t* pixels = LumoTowerDetail::FramePixels(runner.frameIndex);
    if (LumoScreen_AnimateFrameArt(gLumoTower.pictures[runner.frameIndex].anchor, pixels) != 0) {
        LumoScreen_ShowFrame();
    }
}

// ---- The end ----

void WaitFrame() {
    if (Port_CartlinkTimingEnabled()) {
        Port_CartlinkTimingWait();
    } else {
        Port_SleepOneFrame();
    }
}

// The accessory is powered off (which writes the save back) and the data thread stopped before the
// screen goes black.
void StopLink(LumoMachine* machine) {
    LumoLink_WaitIdle(machine);
    if (machine->link.present != 0) {
        LumoLink_Request(machine, LUMO_REQUEST_POWER_OFF);
        // Also ends when the accessory is no longer present, since a request to a missing one
        // might never finish.
        while (LumoLink_IsIdle(machine) == 0 && machine->link.present != 0) {
            WaitFrame();
        }
    }
    LumoLink_WaitIdle(machine);
    LumoLink_StopThread();
    // Being asked to stop is not being stopped: the result may go out only when the thread is
    // really down.
    while (LumoLink_IsRunning() != 0) {
        WaitFrame();
    }
}

std::int32_t End(LumoMachine* machine) {
    LumoRunner& runner = gLumoRunner;
    // This case gets the result the caller knows for a missing work area, and the link is left
    // alone. A null machine has no link to stop either.
    if (runner.result == LUMO_RESULT_START_NO_ROOM) {
        // The data thread was never started.
        runner.result = LUMO_RESULT_NO_WORK_AREA;
    } else if (machine != nullptr) {
        StopLink(machine);
    }
    if (gLumoTower.tvType == 0) {
        port_osViSetXScale(1.0f);
        LumoTower_WaitTicks(kScaleWait);
    }
    port_osViSetYScale(1.0f);
    port_osViBlack(1);
    // Neither LumoTower_OnRetrace nor LumoTower_PollSound posts a frame in this state, so no sound
    // is made during the wait below.
    runner.soundPoster = LUMO_SOUND_ENDED;
    LumoTower_WaitTicks(kBlackWait);
    // From here on LumoTower_OnRetrace returns at once; the -1 makes the current call hand the
    // result back.
    runner.finished = 1;
    return -1;
}

// The tower mode takes the result at once and stops both threads: everything else is done first.
void HandBack(LumoEmuRecord* control) {
    if (control != nullptr) {
        // The parameters are read back whole so that only the button word changes and the other
        // fields return as they came.
        LumoParams params = ReadParams(control);
        params.buttons = ButtonWord();
        std::memcpy(control->params, &params, sizeof params);
    }
    *static_cast<std::uint32_t*>(Port_IoRegisterPtr(kCoprocessorStatus)) = kCoprocessorHalted;
    // The reply comes last: whoever receives it may stop this thread straight away.
    if (control != nullptr) {
        port_osSendMesg(&control->reply, static_cast<std::uint64_t>(gLumoRunner.result), 0);
    }
}

} // namespace

extern "C" {

// ---- The start ----

void LumoTower_Init(LumoEmuRecord* control) {
    // Must come first, since everything below writes into the globals this clears.
    ForgetEarlierRun();
    LumoTower& tower = gLumoTower;
    LumoRunner& runner = gLumoRunner;
    tower.control = control;
    const LumoParams params = ReadParams(control);

    // Values 1 to 5 choose the layout record of the same number; 0 and anything above 5 choose
    // record 0.
    const std::int32_t language = Lang_IsEnglish() - 1;
    tower.layoutRecord = language >= 0 && language <= 4 ? static_cast<std::uint32_t>(language) + 1 : 0;

    runner.soundPoster = LUMO_SOUND_BY_EMULATOR;
    runner.fullRead = params.fullRead & 1;
    for (std::uint32_t i = 0; i < 2; ++i) {
        const std::uint8_t level = params.speedLevels[i];
        runner.speedLevels[i] = level == 1 || level == 2 ? level : 0;
    }
    TakeButtons(params);
    // Fonts and labels come before the strips, which measure and draw the labels as they are
    // built.
    TakeFonts(control);
    TakeLabels();

    LumoTower_SetUp(GAME_TV_TYPE, Cartlink_GetActivePort(), LUMO_LINK_THREAD_ID, LUMO_LINK_THREAD_PRIORITY,
                    nullptr,
                    control != nullptr ? static_cast<const std::uint8_t*>(control->partyImages) : nullptr);
    // Without a work area there are no strips to draw into.
    if (tower.area.base != nullptr) {
        BuildStrips();
    }
    // Taken at the very end, so that the time spent on the start is not counted as passed at the
    // first retrace.
    runner.lastRetraceCount = Sched_GetRetraceCount();
}

void LumoMenu_ApplyButtons(void) {
    LumoRunner& runner = gLumoRunner;
    // One bad choice resets both, so the two masks always differ: start 2 with select 2 becomes 0
    // and 1, the START and L buttons. The corrected pair is also what ButtonWord hands back.
    if (runner.startChoice > 4 || runner.selectChoice > 4 || runner.startChoice == runner.selectChoice) {
        runner.startChoice = 0;
        runner.selectChoice = 1;
    }
    runner.startMask = kButtonMasks[runner.startChoice];
    runner.selectMask = kButtonMasks[runner.selectChoice];
}

// ---- The speed levels ----

void LumoTower_DropSpeedLevel(LumoMachine* machine) {
    // Game ids below 5 keep their speed level, and so does a slot whose flag is set.
    if (machine->gameId < 5 || Cartlink_GetSlotFlag19(machine->port) != 0) {
        return;
    }
    gLumoRunner.speedLevel = 0;
    if (LumoStrip* title = gLumoTower.area.strips[2]) {
        // The title strip is drawn without clearing, and its plate shrinks when the level goes:
        // from level 2 to 0 it loses 48 pixels, which would stay visible at the sides.
        std::memset(title, 0, sizeof *title);
    }
    LumoScreen_BuildTitleStrip();
}

// ---- The frame runner and the retrace entries ----

int32_t LumoTower_RunFrame(int32_t /*machineIndex*/) {
    LumoRunner& runner = gLumoRunner;
    if (runner.finished != 0) {
        return -1;
    }
    LumoMachine* machine = gLumoTower.area.machine;
    // One phase is served per call, so a phase set by a step takes effect at the next retrace. The
    // ended phase is the exception: it is tested after the switch and handled in the same call.
    switch (runner.phase) {
    case LUMO_PHASE_CHOOSE_SOURCE:
        LumoRom_ChooseSource(machine);
        break;
    case LUMO_PHASE_FULL_READ:
        AnimateScene();
        LumoRom_StartFullRead(machine);
        break;
    case LUMO_PHASE_READ_ROM:
        AnimateScene();
        LumoRom_ReadNextBank(machine);
        break;
    case LUMO_PHASE_READ_RAM:
        AnimateScene();
        LumoRom_FinishFullRead(machine);
        break;
    case LUMO_PHASE_PRELOAD:
        Preload(machine);
        break;
    case LUMO_PHASE_RUN:
        LumoTowerDetail::RunningStep(machine);
        break;
    default:
        break;
    }
    return runner.phase == LUMO_PHASE_ENDED ? End(machine) : 0;
}

void LumoTower_OnRetrace(LumoEmuRecord* control) {
    LumoRunner& runner = gLumoRunner;
    if (runner.finished != 0) {
        return;
    }
    const std::uint32_t count = Sched_GetRetraceCount();
    // The unsigned difference stays right when the counter wraps: from 0xFFFFFFFF to 1 gives 2.
    const std::uint32_t passed = count - runner.lastRetraceCount;
    runner.lastRetraceCount = count;
    LumoMachine* machine = gLumoTower.area.machine;
    // Only a gap of one or two retraces moves the machine's clock; a longer one, such as after a
    // pause, is dropped instead of being made up.
    if (machine != nullptr && (passed == 1 || passed == 2)) {
        machine->retraceClock += passed;
    }
    // Nothing of the emulator is touched after the hand-back, as the receiver may already be
    // taking it down.
    if (LumoTower_RunFrame(0) != 0) {
        HandBack(control);
        return;
    }
    // A change of poster takes one retrace in which this function posts nothing; the new poster
    // begins only after its state is set here.
    switch (runner.soundPoster) {
    case LUMO_SOUND_TO_EMULATOR:
        runner.soundPoster = LUMO_SOUND_BY_EMULATOR;
        break;
    case LUMO_SOUND_TO_SOUND_THREAD:
        runner.soundPoster = LUMO_SOUND_BY_SOUND_THREAD;
        break;
    case LUMO_SOUND_BY_EMULATOR:
        if ((runner.phase == LUMO_PHASE_RUN || runner.phase == LUMO_PHASE_PRELOAD) && !ResetPending()) {
            LumoApu_PostFrame();
        }
        break;
    default:
        break;
    }
}

// The other half of the sound posting: it acts only in the state in which LumoTower_OnRetrace does
// not post, so a frame is not posted from both places. The phase and reset conditions are the same
// in both and must be changed together.
void LumoTower_PollSound(LumoEmuRecord* /*control*/) {
    const LumoRunner& runner = gLumoRunner;
    if (!ResetPending() && runner.soundPoster == LUMO_SOUND_BY_SOUND_THREAD &&
        (runner.phase == LUMO_PHASE_RUN || runner.phase == LUMO_PHASE_PRELOAD)) {
        LumoApu_PostFrame();
    }
}

// ---- The engine core's names ----

void LumoEmu_Init(LumoEmuRecord* control) {
    LumoTower_Init(control);
}

void LumoEmu_FrameStep(LumoEmuRecord* control) {
    LumoTower_OnRetrace(control);
}

void LumoEmu_SecondStep(LumoEmuRecord* control) {
    LumoTower_PollSound(control);
}

} // extern "C"
