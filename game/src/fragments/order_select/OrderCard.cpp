// One player's order card: picks by member buttons, R to peek or see a member's details, L to take
// the side's picks back, the level-sum cap for players with a pad, the confirmation and waiting
// prompts, and the automatic play of computers and replays.
//
//   1. buttons and set-up / 2. the card's states / 3. the prompt

#include "game/fragments/order_select/OrderSelect.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/graphics/CreatureDisplay.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

constexpr std::uint16_t kMemberButtons = 0xC00F;
// Stored in a signed byte, 254 is -2, so adding 1 to the cursor gives the answer -1.
constexpr std::int8_t kNoCursor = static_cast<std::int8_t>(254);
constexpr std::int32_t kCueRefused = 5;
constexpr std::int32_t kCuePick = 160;
constexpr std::int32_t kCueAutoPick = 2;
constexpr std::int32_t kCueDetails = 8;
constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueYes = 161;
constexpr std::int32_t kCueNo = 162;

// A random value of 0 gives 6 and one of 0.5 gives 13 (13.5 cut off), so automatic picks come at
// uneven intervals.
std::int8_t AutoDelay() {
    return static_cast<std::int8_t>(Random_NextFloat() * 15.0f + 6.0f);
}

// The range check lets callers pass an open pick (-1) directly; species 0 marks an empty place in
// the team.
bool Exists(const OrderCard* card, std::int32_t member) {
    return member >= 0 && member < ORDER_MEMBERS && card->members[member].species != 0;
}

// The first of the needed picks still open, or -1.
std::int32_t FreeSlot(const OrderCard* card) {
    for (std::int32_t k = 0; k < card->picksNeeded && k < ORDER_MEMBERS; ++k) {
        if (card->picks[k] == -1) {
            return k;
        }
    }
    return -1;
}

bool Picked(const OrderCard* card, std::int32_t member) {
    return std::find(std::begin(card->picks), std::end(card->picks), member) != std::end(card->picks);
}

bool RHeld(const OrderCard* card) {
    const PadState* pad = OrderCard_GetPad(card);
    return pad != nullptr && (pad->held & PAD_BUTTON_R) != 0;
}

// Takes a prompt away without an answer sound. With the cursor gone, it can no longer read as a
// yes or a no when it has finished closing.
void CloseQuietly(OrderPrompt* p) {
    p->cursor = kNoCursor;
    if (p->state == ORDER_PROMPT_OPENING || p->state == ORDER_PROMPT_OPEN) {
        p->state = ORDER_PROMPT_CLOSING;
    }
}

std::int32_t LevelSum(const OrderCard* card) {
    std::int32_t sum = 0;
    for (std::int32_t k = 0; k < card->picksNeeded && k < ORDER_MEMBERS; ++k) {
        if (Exists(card, card->picks[k])) {
            sum += card->members[card->picks[k]].level;
        }
    }
    return sum;
}

// Handles one update of choosing, for a pad or for the automatic player, and moves the card on
// once no needed pick is open. Returns 1 when the card must be redrawn.
std::int32_t UpdatePicking(OrderCard* card) {
    const std::int8_t shownBefore = card->shown;
    const std::int32_t peekBefore = card->peek;
    OrderPrompt& prompt = card->prompt;
    CloseQuietly(&prompt);
    // With the type cleared, the next OrderPrompt_Ask finds a different type and opens the prompt
    // anew, even for the same question.
    prompt.type = ORDER_PROMPT_NONE;
    card->peek = 0;
    card->shown = -1;
    const std::int32_t slot = FreeSlot(card);
    if (const PadState* pad = OrderCard_GetPad(card); pad != nullptr) {
        const std::int32_t f = OrderCard_ButtonToMember(pad->pressed);
        const std::int32_t h = OrderCard_ButtonToMember(pad->held);
        // R comes first: while it is held, member buttons show details and neither they nor L
        // change the picks.
        if ((pad->held & PAD_BUTTON_R) != 0) {
            if (h >= 0 && Exists(card, h)) {
                card->shown = static_cast<std::int8_t>(h);
            } else if (h < 0) {
                card->peek = 1;
            } else if (h == f) {
                Sound_PlayCue(kCueRefused);
            }
        } else if ((pad->pressed & PAD_BUTTON_L) != 0) {
            // Clears the whole column, so the picks of other cards registered with it can go too.
            OrderColumn_Clear(card->column);
        } else if (f >= 0 && slot >= 0) {
            // A member can be picked once only, and an empty place not at all; both are refused
            // without using up the slot.
            if (Picked(card, f) || !Exists(card, f)) {
                Sound_PlayCue(kCueRefused);
            } else {
                Sound_PlayCue(kCuePick);
                card->picks[slot] = static_cast<std::int8_t>(f);
                OrderColumn_DropToken(card->column, card->controller, f);
            }
        }
    } else {
        // Counts updates, not time. When it runs out with a pick still open, one pick is made and
        // a new delay is drawn.
        card->autoDelay = static_cast<std::int8_t>(card->autoDelay - 1);
        if (card->autoDelay <= 0 && slot >= 0) {
            card->autoDelay = AutoDelay();
            // The automatic player takes its members in team order.
            card->picks[slot] = static_cast<std::int8_t>(slot);
            OrderColumn_DropToken(card->column, card->controller, slot);
            Sound_PlayCue(kCueAutoPick);
        }
    }
    bool completed = false;
    // Looked up again, since the value in slot dates from before this update's pick. A card that
    // needs no picks completes at once.
    if (FreeSlot(card) < 0) {
        completed = true;
        card->state = ORDER_CARD_CONFIRMING;
        // Only a player's own picks are held to the cap; a sum equal to it passes.
        if (OrderCard_GetPad(card) != nullptr && LevelSum(card) > card->levelCap) {
            card->state = ORDER_CARD_OVER_CAP;
        }
    }
    // Sounds when another member's details appear, but not when they are put away.
    if (card->shown != shownBefore && card->shown >= 0) {
        Sound_PlayCue(kCueDetails);
    }
    return card->shown != shownBefore || card->peek != peekBefore || completed ? 1 : 0;
}

// The common start of the states after picking: a pick became free (the side was cleared), so the
// card picks again. True when that happened.
bool BackToPicking(OrderCard* card) {
    if (FreeSlot(card) < 0) {
        return false;
    }
    card->state = ORDER_CARD_PICKING;
    CloseQuietly(&card->prompt);
    return true;
}

// Shared by the confirming, over-cap and waiting states. Each asks its prompt again on every
// update and acts once an answer comes.
std::int32_t UpdateAfterPicking(OrderCard* card) {
    if (BackToPicking(card)) {
        return 1;
    }
    const std::int32_t peekBefore = card->peek;
    card->shown = -1;
    card->peek = RHeld(card) ? 1 : 0;
    OrderPrompt* prompt = &card->prompt;
    switch (card->state) {
    case ORDER_CARD_CONFIRMING: {
        // 0 means no answer yet, 1 is yes, and anything else takes the side's picks back.
        const std::int32_t answer =
            OrderPrompt_Ask(prompt, card->twoPanel != 0 ? ORDER_PROMPT_CONFIRM_SMALL : ORDER_PROMPT_CONFIRM_LARGE, 0);
        if (answer == 1) {
            card->state = ORDER_CARD_WAITING;
        } else if (answer != 0) {
            OrderColumn_Clear(card->column);
            card->state = ORDER_CARD_PICKING;
        }
        break;
    }
    case ORDER_CARD_OVER_CAP:
        // This notice closes only with B, and every answer sends the card back to picking with its
        // side cleared.
        if (OrderPrompt_Ask(prompt, card->twoPanel != 0 ? ORDER_PROMPT_OVER_CAP_SMALL : ORDER_PROMPT_OVER_CAP_LARGE,
                            card->levelCap) != 0) {
            OrderColumn_Clear(card->column);
            card->state = ORDER_CARD_PICKING;
        }
        break;
    default:
        // B takes back a confirmation already given, and the side starts over. Other cards of the
        // column whose picks were cleared notice it through BackToPicking on their next update.
        if (OrderPrompt_Ask(prompt, ORDER_PROMPT_WAITING, 0) == -1) {
            OrderColumn_Clear(card->column);
            card->state = ORDER_CARD_PICKING;
        }
        break;
    }
    // The large layout is redrawn on every update in these states, the two-panel one only when
    // peeking starts or stops.
    return card->twoPanel == 0 || card->peek != peekBefore ? 1 : 0;
}

} // namespace

extern "C" {

// ---- 1. Buttons and set-up -------------------------------------------------------------------------

int32_t OrderCard_ButtonToMember(uint16_t buttons) {
    switch (buttons & kMemberButtons) {
    case PAD_BUTTON_B:
        return 0;
    case PAD_BUTTON_C_LEFT:
        return 1;
    case PAD_BUTTON_C_UP:
        return 2;
    case PAD_BUTTON_A:
        return 3;
    case PAD_BUTTON_C_DOWN:
        return 4;
    case PAD_BUTTON_C_RIGHT:
        return 5;
    default:
        return -1;
    }
}

// Null marks a card that plays by itself: a replay, or a player number outside 0 to 3. Callers
// choose between pad and automatic play by it.
const PadState* OrderCard_GetPad(const OrderCard* card) {
    if (card->replay != 0 || card->player < 0 || card->player > 3) {
        return nullptr;
    }
    return PadStatePtrs[card->player];
}

void OrderCard_Init(OrderCard* card, int32_t player, int32_t position, int32_t controller, int32_t picksWanted,
                    const MonRecord* team, OrderColumn* column, int32_t twoPanel, int32_t quitAllowed,
                    int32_t levelCap, const uint8_t* name, void* picture, int32_t replay) {
    card->controller = static_cast<std::uint8_t>(controller);
    // A cap of 0 asks for the default cap, not for no cap.
    card->levelCap = static_cast<std::uint16_t>(levelCap != 0 ? levelCap : ORDER_DEFAULT_LEVEL_CAP);
    card->quitAllowed = quitAllowed;
    card->player = static_cast<std::int8_t>(player);
    card->position = static_cast<std::uint8_t>(position);
    card->twoPanel = twoPanel;
    card->replay = replay;
    card->quitRequest = 0;
    card->peek = 0;
    card->timer = 0.0f;
    card->state = ORDER_CARD_CLOSED;
    std::fill(std::begin(card->picks), std::end(card->picks), static_cast<std::int8_t>(-1));
    card->shown = -1;
    card->column = column;
    card->picture = picture;
    // Copies ORDER_MEMBERS whole records, so team must hold that many, with species 0 in the empty
    // places.
    std::memcpy(card->members, team, sizeof card->members);
    std::int32_t count = 0;
    for (std::int32_t k = 0; k < ORDER_MEMBERS; ++k) {
        if (card->members[k].species != 0) {
            // Hands over the card's own copy of the record, so the copy above must come first.
            Species_LoadModelData(card->model[k], card->members[k].species, &card->members[k]);
            ++count;
        }
    }
    // A team of two with three picks wanted needs only two; otherwise the card could never be
    // completed.
    card->picksNeeded = static_cast<std::uint8_t>(std::min(count, picksWanted));
    OrderColumn_Register(column, card);
    card->autoDelay = AutoDelay();
    OrderPrompt& p = card->prompt;
    // A replay gets no controller even when its player has a pad, so the prompt answers by itself.
    p.controller = static_cast<std::int8_t>(replay != 0 ? -1 : player);
    p.type = ORDER_PROMPT_NONE;
    p.layout = 1 - twoPanel;
    p.position = card->position;
    p.state = ORDER_PROMPT_CLOSED;
    p.argument = 0;
    p.timer = 0.0f;
    p.cursorPhase = 0.0f;
    p.cursor = 0;
    p.autoDelay = AutoDelay();
    // Cleared in full first, so that no old characters remain behind a new name or when none is
    // given.
    std::memset(card->name, 0, sizeof card->name);
    if (name != nullptr) {
        // The request's names are 12 bytes and need not end inside them.
        std::memcpy(card->name, name, 12);
    }
}

// ---- 2. The card's states ----------------------------------------------------------------------------

int32_t OrderCard_Update(OrderCard* card, UiDirtyRectList* list) {
    const float s = UiLib_GetFrameStep();
    // Checked before the states, so Start is noticed in any of them. The card only records the
    // request and carries on.
    if (card->quitAllowed != 0) {
        if (const PadState* pad = OrderCard_GetPad(card); pad != nullptr && (pad->pressed & PAD_BUTTON_START) != 0) {
            card->quitRequest = 1;
        }
    }
    std::int32_t redraw = 0;
    switch (card->state) {
    case ORDER_CARD_OPENING:
        card->timer += s;
        // Held at the full time, so closing always counts down from the same value.
        if (card->timer >= ORDER_OPEN_TIME) {
            card->timer = ORDER_OPEN_TIME;
            card->state = ORDER_CARD_PICKING;
        }
        redraw = 1;
        break;
    case ORDER_CARD_PICKING:
        redraw = UpdatePicking(card);
        break;
    case ORDER_CARD_CONFIRMING:
    case ORDER_CARD_OVER_CAP:
    case ORDER_CARD_WAITING:
        redraw = UpdateAfterPicking(card);
        break;
    case ORDER_CARD_CLOSING:
        card->timer -= s;
        if (card->timer < 0.0f) {
            card->timer = 0.0f;
            card->state = ORDER_CARD_DONE;
        }
        redraw = 1;
        break;
    // Covers the closed and done cards, which stay at timer 0 until their state is set from
    // outside this function.
    default:
        card->timer = 0.0f;
        break;
    }
    OrderCard_AddPlayerWindowRects(card, list, redraw);
    // The prompt moves after the card's state, so an answer that becomes ready here reaches the
    // card on its next update.
    OrderPrompt_Update(&card->prompt, list);
    return redraw;
}

// ---- 3. The prompt -------------------------------------------------------------------------------------

int32_t OrderPrompt_Ask(OrderPrompt* prompt, int32_t type, int32_t argument) {
    if (prompt->type != type) {
        if (prompt->state != ORDER_PROMPT_OPENING) {
            // A prompt caught while closing keeps its timer and grows again from its present size;
            // from other states it opens from 0.
            if (prompt->state != ORDER_PROMPT_CLOSING) {
                prompt->timer = 0.0f;
            }
            prompt->state = ORDER_PROMPT_OPENING;
        }
        prompt->type = static_cast<std::uint8_t>(type);
        prompt->argument = argument;
        prompt->cursor = 0;
        return 0;
    }
    if (prompt->state != ORDER_PROMPT_ANSWERED) {
        return 0;
    }
    // Cursor 0 and 1 answer 1 and 2; no cursor (254, a notice closed with B) answers -1.
    const std::int32_t answer = prompt->cursor + 1;
    // Clearing the type hands each answer out once; asking the same question again opens a new
    // prompt.
    prompt->type = ORDER_PROMPT_NONE;
    prompt->cursor = kNoCursor;
    return answer;
}

// Runs the timer up on opening and down on closing. Closing leads to the answered state, where
// OrderPrompt_Ask collects the cursor.
void OrderPrompt_Update(OrderPrompt* prompt, UiDirtyRectList* /*list*/) {
    const float s = UiLib_GetFrameStep();
    switch (prompt->state) {
    case ORDER_PROMPT_OPENING:
        prompt->timer += s;
        if (prompt->timer >= ORDER_OPEN_TIME) {
            prompt->timer = ORDER_OPEN_TIME;
            prompt->state = ORDER_PROMPT_OPEN;
            // The refusal sounds when the notice is fully open, not when the cap was found to be
            // exceeded.
            if (prompt->type == ORDER_PROMPT_OVER_CAP_LARGE || prompt->type == ORDER_PROMPT_OVER_CAP_SMALL) {
                Sound_PlayCue(kCueRefused);
            }
        }
        break;
    case ORDER_PROMPT_OPEN:
        OrderPrompt_HandleInput(prompt);
        break;
    case ORDER_PROMPT_CLOSING:
        prompt->timer -= s;
        if (prompt->timer <= 0.0f) {
            prompt->timer = 0.0f;
            prompt->state = ORDER_PROMPT_ANSWERED;
        }
        break;
    default:
        prompt->timer = 0.0f;
        break;
    }
}

// Reads the pad, or makes up button presses for an automatic player, and starts the closing once a
// choice is made.
void OrderPrompt_HandleInput(OrderPrompt* prompt) {
    std::uint16_t buttons = 0;
    if (prompt->controller >= 0 && prompt->controller <= 3) {
        buttons = PadStatePtrs[prompt->controller]->pressed;
    } else {
        // The result is cut to a whole number after each subtraction, so with a step of 0.5 a
        // delay of 13 still falls to 12 in one update.
        prompt->autoDelay = static_cast<std::int8_t>(static_cast<float>(prompt->autoDelay) - UiLib_GetFrameStep());
        if (prompt->autoDelay <= 0) {
            prompt->autoDelay = AutoDelay();
            // The cursor starts at 0, so this A confirms with yes. Notices ignore A, so an
            // automatic player does not close them or withdraw from waiting.
            buttons = PAD_BUTTON_A;
        }
    }
    prompt->timer = ORDER_OPEN_TIME;
    if (prompt->type == ORDER_PROMPT_CONFIRM_LARGE || prompt->type == ORDER_PROMPT_CONFIRM_SMALL) {
        const std::int8_t before = prompt->cursor;
        if ((buttons & PAD_BUTTON_D_UP) != 0) {
            prompt->cursor = 0;
        } else if ((buttons & PAD_BUTTON_D_DOWN) != 0) {
            prompt->cursor = 1;
        }
        // Silent when the cursor already stands on the chosen line.
        if (prompt->cursor != before) {
            Sound_PlayCue(kCueMove);
        }
        // A takes the line under the cursor and wins over B when both are pressed.
        if ((buttons & PAD_BUTTON_A) != 0) {
            Sound_PlayCue(prompt->cursor == 0 ? kCueYes : kCueNo);
            prompt->state = ORDER_PROMPT_CLOSING;
        } else if ((buttons & PAD_BUTTON_B) != 0) {
            prompt->cursor = 1;
            Sound_PlayCue(kCueNo);
            prompt->state = ORDER_PROMPT_CLOSING;
        }
    } else if ((buttons & PAD_BUTTON_B) != 0) {
        // Notices close only with B.
        Sound_PlayCue(kCueNo);
        prompt->cursor = kNoCursor;
        prompt->state = ORDER_PROMPT_CLOSING;
    }
}

} // extern "C"
