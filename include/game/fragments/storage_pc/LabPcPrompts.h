#pragma once

/* The storage PC's prompts: the shared prompt block and its draw callback, and the three prompts
 * with which every sub-screen is left (confirm, a party without a fighter, save the changes), with
 * the rule that picks one. The save prompt commits and, after a failed cartridge transfer, waits for
 * the same cartridge and commits again; B while it waits goes back into the sub-screen with the
 * changes still pending, and the next save retries the cartridge. While that transfer is owed no
 * prompt offers to quit without saving. A game save that could not be written is told in the
 * prompt, which asks again: save or go back. Game thread only. */

#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabTween.h"
#include "game/fragments/lab_library/LabWidgets.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A kind-2 widget's content (the library lays out the prompt) with the choosing state. */
typedef struct LabPcPromptBlock {
    LabPrompt prompt;
    int32_t messageAlignment;
    int16_t current;
    LabOptionMask mask;
    /* 1 the pulsing cursor box, else a dim one. */
    int32_t cursorMode;
} LabPcPromptBlock;

/* The answers of the leave prompts. */
enum {
    LAB_PC_QUIT_STAY = 0,
    LAB_PC_QUIT_LEAVE = 1,
    LAB_PC_QUIT_LEAVE_UNSAVED = 2,
};

/* Retry states of the save prompt. */
enum {
    LAB_PC_SAVE_COMMIT = 0,
    LAB_PC_SAVE_WAIT_CARTRIDGE = 1,
    LAB_PC_SAVE_COUNTDOWN = 2,
};

typedef struct LabPcQuitPrompt {
    uint8_t slot;
    LabPcPromptBlock block;
    const char* labels[3];
    /* The options' disabled mask, non-zero disabled. */
    uint8_t disabled[3];
    int32_t answer;
    LabCallback onLeave;
    /* The save prompt's. */
    char tag[64];
    char message[256];
    LabTween pulse;
    /* 0 choosing, then frames since saving began. */
    uint8_t phase;
    uint8_t wait;
    uint8_t retry;
    uint8_t countdown;
    /* The game save could not be written: the prompt asks again, with that as its message. */
    uint8_t saveFailed;
    /* The message layout while choosing, for the question after a failed game save. */
    LabPrompt choosing;
} LabPcQuitPrompt;

/* The open prompts; null while closed. */
extern LabPcQuitPrompt* gLabPcQuitConfirm;
extern LabPcQuitPrompt* gLabPcQuitNoFighter;
extern LabPcQuitPrompt* gLabPcQuitSave;
/* One byte per option of the party prompt, non-zero disabled: its first option would leave without
 * saving as the second does, so it is offered only once the overlay's data says otherwise. */
extern uint8_t gLabPcNoFighterDisabled[3];

/* A prompt block of the PC: message font 4 with spacing 1, centred options in font 8 with 6 between
 * rows, the mask (none for null) and the first enabled option current. */
void LabPc_InitPromptBlock(LabPcPromptBlock* block, const char* message, const char* const* labels, uint16_t count,
                           const uint8_t* disabled);
/* The draw of a prompt: separator, message, options (disabled ones dimmed) and the cursor box;
 * the current option. */
int16_t LabPc_DrawPrompt(const LabPcPromptBlock* block);

void LabPcQuit_Confirm(int16_t x, int16_t y, LabCallback onLeave);
void LabPcQuit_NoFighter(int16_t x, int16_t y, LabCallback onLeave);
void LabPcQuit_SaveChanges(int16_t x, int16_t y, LabCallback onLeave);
/* The prompt that sub-screen 0..4 (list, creature arranging, box arranging, item arranging, mail)
 * opens on B, at its place; onLeave runs once the player has left (and the changes are stored). */
void LabPcQuit_Open(uint32_t screen, LabCallback onLeave);
/* The changes each sub-screen looks for. */
uint32_t LabPcQuit_ChangeMask(uint32_t screen);

/* Tests only: no prompt open, the party prompt's table as the program starts. */
void LabPcQuit_ResetForTests(void);

#ifdef __cplusplus
}
#endif
