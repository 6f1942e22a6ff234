#pragma once

/* The battle order queue: the player of a side against the computer picks the next move or
 * switch on a small panel while the turn is still shown, and the queue enters it into the game's
 * own command menu as soon as that menu opens. */

#include "port/enhancements/FadeStep.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct ScreenElement;

/* One side's queued order (18 bytes). States: 0 closed, 1 open, 2 fight chosen, 3 switch chosen,
 * 4 a move queued, 5 a member queued. */
typedef struct QueueEntry {
    uint8_t state;
    int8_t slot; /* move slot 0..3 or member 0..5; -1 none */
    uint8_t entering;
    uint16_t count;
    uint16_t openAt;
    uint16_t pickAt;
    FadeStep fade;
    uint8_t shownState;
    int8_t shownSlot;
    uint8_t memberAtPick; /* 255 none */
    uint8_t stateAtEntry;
} QueueEntry;

void QueueEntry_Clear(QueueEntry* entry);
void QueueEntry_Toggle(QueueEntry* entry);
void QueueEntry_OpenFight(QueueEntry* entry);
void QueueEntry_OpenSwitch(QueueEntry* entry);
void QueueEntry_Back(QueueEntry* entry);
/* 1 when the slot was taken (state 2 to 4, 3 to 5). */
int32_t QueueEntry_Pick(QueueEntry* entry, int32_t slot);
void QueueEntry_BeginEntering(QueueEntry* entry);
/* 1 (a move) or 2 (a member) on the frame to open the sub-menu, 3 on the frame of the pick. */
int32_t QueueEntry_TickEntering(QueueEntry* entry);
int32_t QueueEntry_HasOrder(const QueueEntry* entry);
int32_t QueueEntry_IsShowing(const QueueEntry* entry);

void OrderQueue_Reset(void);
void OrderQueue_Update(void);
void OrderQueue_FeedMenu(int32_t side);
void OrderQueue_Drop(int32_t side, const char* reason);
struct ScreenElement* OrderQueue_GetElements(int32_t* count);
uint8_t OrderQueue_GetElementAlpha(const struct ScreenElement* element);
void OrderQueue_DrawGlyph(const struct ScreenElement* element);
void OrderQueue_DrawName(const struct ScreenElement* element);
int32_t OrderQueue_GetMemberHp(const struct ScreenElement* element, int32_t member, int32_t value);
int32_t OrderQueue_GetMemberStatus(const struct ScreenElement* element, int32_t member, int32_t value);

#ifdef __cplusplus
}

namespace Port::Enhancements {
/* A side's entry (tests only). */
QueueEntry& OrderQueueEntryForTests(int side);
/* Whether the log switch is on, read again (tests only). */
void ReadOrderQueueLogSwitchForTests();
} // namespace Port::Enhancements
#endif
