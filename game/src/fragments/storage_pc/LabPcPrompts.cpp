// The storage PC's prompt block and its three leave prompts.
//
//   1. The prompt block
//   2. Choosing a leave prompt
//   3. The three prompts and their callbacks

#include "game/fragments/storage_pc/LabPcPrompts.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Asks the player to confirm leaving a PC screen, with a prompt chosen by the state of the party
// and by unsaved changes. Each prompt is one pool block reached through its own global, which must
// be set before the widget is pushed because the widget callbacks take no arguments. Update
// callbacks read the pad and record an answer, closing the widget leads to Finish, and Finish
// either runs the leave callback or gives control back to the screen. The save prompt also carries
// a small state machine that commits, waits for the cartridge and tries again.
constexpr std::int32_t kTexts = 39;
constexpr std::int32_t kBlinkArgument = 71;
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::int32_t kSameCartridge = 2;
constexpr std::int32_t kSavingFont = 16;
constexpr std::uint8_t kInitialNoFighterDisabled[3] = {1, 0, 0};
// The option of the save and party prompts that leaves without saving.
constexpr std::int32_t kQuitUnsaved = 1;
// The game gives no text for a game save the flash refused.
constexpr const char* kGameSaveFailed = "The game save could not be written.\nTry saving again, or go back.";

// n frames at 60 a second, at the video's rate, to the nearest frame.
std::uint8_t Frames(std::int32_t n) {
    // At 50 frames a second, 19 becomes (950 + 30) / 60 = 16. The result is a byte, so it has to
    // stay below 256.
    const std::int32_t fps = Video_GetFramesPerSecond();
    return static_cast<std::uint8_t>((n * fps + 30) / 60);
}

std::uint16_t Pressed() {
    return PadStatePtrs[0]->pressed;
}

// Options disabled by the table given (null: none) and, with keepSaving, the one that quits
// without saving.
LabPcQuitPrompt* Make(const char* message, std::int32_t first, std::int32_t count, std::int16_t current,
                      const std::uint8_t* disabled, bool keepSaving = false) {
    // Null is passed back to the opener, which then pushes no widget, so the leave callback does
    // not run.
    auto* quit = static_cast<LabPcQuitPrompt*>(Pool_AllocSystem(sizeof(LabPcQuitPrompt)));
    if (quit == nullptr) {
        std::fprintf(stderr, "[storage] no room for the leave prompt: the screen stays\n");
        return nullptr;
    }
    // The save prompt depends on phase and saveFailed starting at 0.
    std::memset(quit, 0, sizeof *quit);
    for (std::int32_t i = 0; i < count; ++i) {
        quit->labels[i] = LabPc_Message(kTexts, first + i);
    }
    LabPrompt& p = quit->block.prompt;
    p.message = message;
    p.messageFont = 4;
    p.messageSpacing = 1;
    p.choices = quit->labels;
    p.choiceCount = static_cast<std::uint16_t>(count);
    p.choicesFont = 8;
    p.choicesSpacing = 1;
    p.choicesLineGap = 6;
    if (disabled != nullptr) {
        // Copied into the prompt so that options can be disabled later without touching the
        // caller's table, which must be at least as long as this array.
        std::memcpy(quit->disabled, disabled, sizeof quit->disabled);
    }
    if (keepSaving) {
        quit->disabled[kQuitUnsaved] = 1;
    }
    const bool masked = disabled != nullptr || keepSaving;
    // The mask points into the prompt itself, so it lives exactly as long as the block that uses
    // it.
    quit->block.mask = LabOptionMask{masked ? 1u : 0u, masked ? quit->disabled : nullptr};
    quit->block.cursorMode = 1;
    // The first enabled option from the one asked for.
    LabOptionSelector probe{};
    // The selector is a throwaway that serves to work out the starting row. With options 0 and 1
    // disabled and 1 asked for, the cursor starts on 2.
    LabLib_OptionInit(&probe, 0, quit->labels, static_cast<std::uint16_t>(count), 8, 1, 6, 0, 0, 0, 0, 0,
                      current, &quit->block.mask);
    quit->block.current = probe.current;
    return quit;
}

void Push(LabPcQuitPrompt* quit, std::int16_t x, std::int16_t y, LabCallback onLeave, LabCallback update,
          LabCallback draw, LabCallback closed) {
    // Hands the prompt to the widget library and keeps the slot number that StartClosing and
    // ShowSaving need. gLabPcDialogDone is cleared here and raised again by Finish if the player
    // stays.
    quit->onLeave = onLeave;
    quit->slot = LabLib_PushWidget(
        &quit->block, LAB_WIDGET_PROMPT, x, y, 4, 1, 220, 220, 180, update, draw,
        [] {
            Pad_SetRepeatSource(PadStatePtrs[0]);
            gLabPcScreenFocus = 0;
        },
        closed, 0, 0);
    gLabPcDialogDone = 0;
}

// Stores the answer and starts the close; the answer is acted on in Finish, once the widget calls
// its closed callback.
void StartClosing(LabPcQuitPrompt& quit, std::int32_t answer) {
    quit.answer = answer;
    LabLib_CloseWidget(quit.slot, 0);
    gLabPcScreenFocus = 1;
}

void Finish(LabPcQuitPrompt*& global) {
    LabPcQuitPrompt* quit = global;
    // Cleared before onLeave runs, so a prompt opened from that callback can set the global again
    // without having it wiped afterwards.
    global = nullptr;
    if (quit == nullptr) {
        return;
    }
    // Leaving hands control to the callback alone; staying restores the pad repeat and reports the
    // dialog as done, so the screen can go on.
    if (quit->answer != LAB_PC_QUIT_STAY) {
        if (quit->onLeave != nullptr) {
            quit->onLeave();
        }
    } else {
        Pad_SetRepeatSource(PadStatePtrs[0]);
        LabLib_ResetKeyRepeat();
        gLabPcDialogDone = 1;
    }
    Pool_FreeSystem(quit);
}

std::int32_t StepCheckSame() {
    const LabStorageCartlink* cartlink = LabStorage_Cartlink();
    // The cartlink table may bring its own step function; without one the standard function is
    // used.
    const auto step = cartlink->stepCheckSame != nullptr ? cartlink->stepCheckSame : &Cartlink_StepCheckSame;
    return step(gLabCartridgeCard.port);
}

// ---- 3. The three prompts and their callbacks ---------------------------------------------------

void ConfirmUpdate() {
    LabPcQuitPrompt& q = *gLabPcQuitConfirm;
    // B is looked at first, so pressing both buttons together stays.
    if ((Pressed() & kB) != 0) {
        Sound_PlayCue(72);
        StartClosing(q, LAB_PC_QUIT_STAY);
    } else if ((Pressed() & kA) != 0) {
        const bool leave = q.block.current == 0;
        Sound_PlayCue(leave ? 302 : 72);
        StartClosing(q, leave ? LAB_PC_QUIT_LEAVE : LAB_PC_QUIT_STAY);
    } else {
        LabLib_CycleOption(&q.block.current, 2, &q.block.mask);
    }
}

void NoFighterUpdate() {
    LabPcQuitPrompt& q = *gLabPcQuitNoFighter;
    if ((Pressed() & kA) != 0) {
        Sound_PlayCue(q.block.current == 1 ? 302 : 72);
        // Turns the option into an answer by arithmetic: option 1 gives 1 and option 2 gives 0.
        // This ties the option order to the values of the LAB_PC_QUIT answers, so neither can be
        // reordered alone.
        StartClosing(q, 2 - q.block.current);
    } else if ((Pressed() & kB) != 0) {
        Sound_PlayCue(72);
        StartClosing(q, LAB_PC_QUIT_STAY);
    } else {
        LabLib_CycleOption(&q.block.current, 3, &q.block.mask);
    }
}

// Rebuilds the text with the current alpha in its load colour tag. The prompt's message pointer
// already refers to q.message, so writing the buffer anew is enough to make it blink. If the
// expansion fails the message is left empty.
void WriteBlinkingMessage(LabPcQuitPrompt& q, std::uint16_t alpha) {
    std::snprintf(q.tag, sizeof q.tag, "<COL1,LOAD,240,120,30,%d>", alpha);
    Message_SetArgString(kBlinkArgument, q.tag);
    if (Message_Expand(q.message, sizeof q.message, kTexts, 1) == nullptr) {
        q.message[0] = '\0';
    }
}

// The saving display: one centred line in the middle of the message area, the options dim.
void ShowSaving(LabPcQuitPrompt& q) {
    LabPrompt& p = q.block.prompt;
    // The whole prompt is kept so that AskAfterFailedSave can bring back its fonts and positions.
    q.choosing = p;
    const LabWidgetSlot& slot = gLabWidgets[q.slot];
    p.message = LabPc_Message(kTexts, 3);
    p.messageFont = kSavingFont;
    q.block.messageAlignment = 1;
    p.messageX = static_cast<std::int16_t>(slot.target.x + slot.target.w / 2);
    // Halfway between the top of the message area and the separator. With y = 100 and the
    // separator at 211 the middle is 161; a font 20 high then starts at 161 - 10 - 3 = 148.
    const std::int32_t middle = (slot.target.y + 11 + p.highlightY) / 2;
    p.messageY = static_cast<std::int16_t>(middle - Text_GetCurrentFontHeight(kSavingFont) / 2 - 3);
    // Any mode other than 1 makes LabPc_DrawPrompt draw the highlight box in its inactive form.
    q.block.cursorMode = 2;
}

// The flash refused the game save, which no cartridge swap mends: the prompt says so and asks
// again, save or go back; leaving unsaved is no longer offered, part of the changes being stored.
void AskAfterFailedSave(LabPcQuitPrompt& q) {
    // Stops SaveUpdate from expanding the blinking text, which this prompt no longer shows.
    q.saveFailed = 1;
    q.block.prompt = q.choosing;
    q.block.prompt.message = kGameSaveFailed;
    q.block.messageAlignment = 0;
    q.block.cursorMode = 1;
    q.disabled[kQuitUnsaved] = 1;
    // The mask may have been off until now, so it is switched on along with the newly disabled
    // option.
    q.block.mask = LabOptionMask{1, q.disabled};
    q.block.current = 0;
    q.phase = 0;
    // The next attempt starts with a commit again, not with the wait for a cartridge.
    q.retry = LAB_PC_SAVE_COMMIT;
}

// A commit ends in one of three ways: stored, and the prompt closes; failed with no retry flagged,
// and the player is asked again; or failed with a retry flagged, and SaveUpdate waits for the
// cartridge.
void Commit(LabPcQuitPrompt& q) {
    if (LabPc_Commit() != 0) {
        Sound_PlayCue(301);
        StartClosing(q, LAB_PC_QUIT_LEAVE);
        return;
    }
    if (gLabPcCommitRetry == 0) {
        Sound_PlayCue(97);
        AskAfterFailedSave(q);
        return;
    }
    q.retry = LAB_PC_SAVE_WAIT_CARTRIDGE;
    Sound_PlayCue(97);
    // Takes the first step of the check at once and ignores its result; SaveUpdate polls it from
    // the next update on.
    StepCheckSame();
}

void SaveUpdate() {
    LabPcQuitPrompt& q = *gLabPcQuitSave;
    // Phase 0 is the choice. From 1 on it counts updates of the saving display, and after that the
    // retry state decides what each update does.
    if (q.phase == 0) {
        if (q.saveFailed == 0) {
            WriteBlinkingMessage(q, LabLib_TweenValue(&q.pulse));
        }
        if ((Pressed() & kB) != 0) {
            Sound_PlayCue(72);
            StartClosing(q, LAB_PC_QUIT_STAY);
        } else if ((Pressed() & kA) != 0) {
            if (q.block.current == 0) {
                Sound_PlayCue(300);
                ShowSaving(q);
                q.phase = 1;
            } else if (q.block.current == 1) {
                Sound_PlayCue(302);
                StartClosing(q, LAB_PC_QUIT_LEAVE);
            } else {
                Sound_PlayCue(72);
                StartClosing(q, LAB_PC_QUIT_STAY);
            }
        } else {
            LabLib_CycleOption(&q.block.current, 3, &q.block.mask);
        }
        return;
    }
    // With wait = 10, phase climbs from 1 to 12 over 11 updates and the commit comes in the
    // twelfth. Even with wait = 0 one update passes first.
    if (q.phase < q.wait + 2) {
        ++q.phase;
        return;
    }
    // Waiting for the cartridge the player may give up: what was not stored stays pending, and the
    // next save retries the cartridge.
    if (q.retry == LAB_PC_SAVE_WAIT_CARTRIDGE && (Pressed() & kB) != 0) {
        Sound_PlayCue(72);
        StartClosing(q, LAB_PC_QUIT_STAY);
        return;
    }
    if (q.retry == LAB_PC_SAVE_WAIT_CARTRIDGE && StepCheckSame() == kSameCartridge) {
        // The states below are tested in order within the same update, so the countdown already
        // drops from 3 to 2 here. The next update makes it 1 and plays the cue, and the one after
        // reaches 0 and commits straight away.
        q.retry = LAB_PC_SAVE_COUNTDOWN;
        q.countdown = 3;
    }
    if (q.retry == LAB_PC_SAVE_COUNTDOWN) {
        --q.countdown;
        if (q.countdown == 1) {
            Sound_PlayCue(300);
        } else if (q.countdown == 0) {
            q.retry = LAB_PC_SAVE_COMMIT;
        }
    }
    if (q.retry == LAB_PC_SAVE_COMMIT) {
        Commit(q);
    }
}

void DrawConfirm() {
    LabPc_DrawPrompt(&gLabPcQuitConfirm->block);
}
void DrawNoFighter() {
    LabPc_DrawPrompt(&gLabPcQuitNoFighter->block);
}
void DrawSave() {
    LabPc_DrawPrompt(&gLabPcQuitSave->block);
}
void ClosedConfirm() {
    Finish(gLabPcQuitConfirm);
}
void ClosedNoFighter() {
    Finish(gLabPcQuitNoFighter);
}
void ClosedSave() {
    Finish(gLabPcQuitSave);
}

} // namespace

LabPcQuitPrompt* gLabPcQuitConfirm;
LabPcQuitPrompt* gLabPcQuitNoFighter;
LabPcQuitPrompt* gLabPcQuitSave;
// Option 0 is disabled by default, which is why the prompt asks to start on option 1.
// LabPcQuit_ResetForTests restores the table from kInitialNoFighterDisabled, so the two must hold
// the same values.
uint8_t gLabPcNoFighterDisabled[3] = {1, 0, 0};

extern "C" {

// ---- 1. The prompt block ------------------------------------------------------------------------

// A prompt block of the PC: message font 4 with spacing 1, options in font 8 with 6 between rows.
void LabPc_InitPromptBlock(LabPcPromptBlock* b, const char* message, const char* const* labels,
                           uint16_t count, const uint8_t* disabled) {
    // Fills in a block the caller owns. Positions and sizes are not set here, and the label and
    // disabled arrays are kept by pointer, so they must outlive the block.
    LabPcPromptBlock& block = *b;
    LabPrompt& p = block.prompt;
    p.message = message;
    p.messageFont = 4;
    p.messageSpacing = 1;
    p.choices = labels;
    p.choiceCount = count;
    p.choicesFont = 8;
    p.choicesSpacing = 1;
    p.choicesLineGap = 6;
    p.choicesAlignment = 1;
    block.mask = LabOptionMask{disabled != nullptr ? 1u : 0u, disabled};
    block.cursorMode = 1;
    LabOptionSelector probe{};
    LabLib_OptionInit(&probe, 0, labels, count, 8, 1, 6, 0, 0, 0, 0, 0, 0, &block.mask);
    block.current = probe.current;
}

// Draws from the block without changing it and returns the current option.
int16_t LabPc_DrawPrompt(const LabPcPromptBlock* block) {
    const LabPrompt& p = block->prompt;
    LabLib_DrawSeparator(p.highlightX, p.highlightY, p.highlightWidth);
    Text_Begin();
    Text_SetLineHeight(20);
    Text_SetFont(static_cast<std::int32_t>(p.messageFont), p.messageSpacing);
    // The message goes through "%s", so percent signs in it are printed as they are.
    Text_PrintAligned(p.messageX, p.messageY, block->messageAlignment, "%s", p.message);
    Text_SetColor(255, 255, 255, 255);
    Text_SetFont(static_cast<std::int32_t>(p.choicesFont), p.choicesSpacing);
    LabLib_DrawOptions(p.choicesX, p.choicesY, static_cast<std::int8_t>(p.choicesAlignment), p.choices,
                       p.choiceCount, p.choicesLineGap, &block->mask);
    Text_End();
    // A row is 26 high, the line height of 20 plus the gap of 6 set by the builders, so option 2
    // sits 52 below the first. Changing the gap means changing this number too.
    LabLib_DrawHighlightBox(block->cursorMode == 1 ? 1 : 0, p.choicesX, p.choicesY + 26 * block->current,
                            p.widestChoice, 20, 6, 6);
    return block->current;
}

// ---- 2. Choosing a leave prompt -----------------------------------------------------------------

uint32_t LabPcQuit_ChangeMask(uint32_t screen) {
    // One set of change bits per screen, handed to LabPc_DetectChanges: screen 2 looks at bits 0
    // and 3, screen 3 at bit 1 alone. An unknown screen gets 0.
    constexpr std::uint32_t kMasks[5] = {7, 7, 9, 2, 7};
    return screen < 5 ? kMasks[screen] : 0;
}

void LabPcQuit_Open(uint32_t screen, LabCallback onLeave) {
    const bool list = screen == 0;
    const std::int16_t x = list ? 380 : 320;
    const std::int16_t y = list ? 287 : 240;
    // Tested before the changes, so on these two screens a party without a fighter takes
    // precedence over the save prompt.
    if ((screen == 0 || screen == 1) && LabPc_PartyHasNoFighter() != 0) {
        LabPcQuit_NoFighter(x, y, onLeave);
        return;
    }
    // A transfer a failed commit still owes counts as a change (and the save prompt then offers no
    // leaving unsaved); new changes make the next commit whole again.
    if (LabPc_DetectChanges(LabPcQuit_ChangeMask(screen)) != 0) {
        LabPcQuit_SaveChanges(x, y, onLeave);
    } else {
        LabPcQuit_Confirm(x, y, onLeave);
    }
}

void LabPcQuit_Confirm(int16_t x, int16_t y, LabCallback onLeave) {
    // Option 0 is the one that leaves, and the cursor starts on it.
    LabPcQuitPrompt* q = Make(LabPc_Message(kTexts, 0), 7, 2, 0, nullptr);
    if (q != nullptr) {
        gLabPcQuitConfirm = q;
        Push(q, x, y, onLeave, ConfirmUpdate, DrawConfirm, ClosedConfirm);
    }
}

void LabPcQuit_NoFighter(int16_t x, int16_t y, LabCallback onLeave) {
    LabPcQuitPrompt* q =
        Make(LabPc_Message(kTexts, 2), 4, 3, 1, gLabPcNoFighterDisabled, LabPc_OwedTransfer() != 0);
    if (q != nullptr) {
        gLabPcQuitNoFighter = q;
        Push(q, x, y, onLeave, NoFighterUpdate, DrawNoFighter, ClosedNoFighter);
    }
}

void LabPcQuit_SaveChanges(int16_t x, int16_t y, LabCallback onLeave) {
    // The message is null at first because its text lives in the prompt's own buffer, which exists
    // only after this call.
    LabPcQuitPrompt* q = Make(nullptr, 4, 3, 0, nullptr, LabPc_OwedTransfer() != 0);
    if (q == nullptr) {
        return;
    }
    // The pulse has to be set up first, as its starting alpha goes into the first expansion of the
    // message.
    const std::uint16_t alpha =
        LabLib_TweenInit(&q->pulse, 0, 255, 30, Frames(19), Frames(7), Frames(3), Frames(6));
    WriteBlinkingMessage(*q, alpha);
    q->block.prompt.message = q->message;
    // A random wait below about half a second, which varies how long the saving display stands
    // before the commit.
    q->wait = static_cast<std::uint8_t>(LabLib_Random(Frames(30)));
    gLabPcQuitSave = q;
    Push(q, x, y, onLeave, SaveUpdate, DrawSave, ClosedSave);
}

void LabPcQuit_ResetForTests(void) {
    gLabPcQuitConfirm = nullptr;
    gLabPcQuitNoFighter = nullptr;
    gLabPcQuitSave = nullptr;
    std::memcpy(gLabPcNoFighterDisabled, kInitialNoFighterDisabled, sizeof gLabPcNoFighterDisabled);
}

} // extern "C"
