// The shown event on the battle screen: the set-up of the elements and the message box, the message
// box and the trainer line of each frame, the messages' hooks, and both sides' hit-point, member
// and status changes, played frame by frame or applied at once.
//
// Index: 1. helpers / 2. the send-out and a change's frame / 3. set-up / 4. message box and trainer
//        line / 5. changes and statuses

#include "game/fragments/battle/BattleMessages.h"
#include "game/fragments/battle/BattleHud.h"

#include "BattleInternal.h"

#include "game/audio/Commentary.h"
#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/fragments/battle/BattleElements.h"
#include "game/fragments/battle/BattleAi.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cmath>

using namespace Game::Battle;
using Game::Tell;

namespace {

// ---- 1. helpers ----

// The demonstration notice.
constexpr std::int32_t kAnswerFont = 2;
constexpr std::int32_t kDemoNoticeGroup = 22;
constexpr std::int32_t kDemoNoticeSpacing = -1;
constexpr std::int32_t kDemoNoticeMargin = 80;
// Special values of the delay and hold fields. A delay of -1 does not count down; a signal from
// the picture has to set it to 0. A lineDelay of -2 queues the trainer line behind the message. A
// hold of -1 stops messages, lines and changes while the picture loads.
constexpr std::int16_t kWaitsForSignal = -1;
constexpr std::int16_t kLineBehindMessage = -2;
constexpr std::int16_t kPictureLoading = -1;

BattleEvent& Shown() {
    return gBattle.events.shown;
}

void Send(std::int32_t kind, std::int32_t side, std::int32_t command, std::int32_t argument = 0) {
    Element_Command(kind, side, 0, command, argument);
}

// On screen and not on its way out.
bool Showing(std::int32_t kind) {
    const ScreenElement* e = Element_Get(kind, 0, 0);
    return e != nullptr && (e->flags & (ELEMENT_HIDDEN | ELEMENT_HIDE_AT_END)) == 0;
}

// Called on every frame in which the element should be away; the check keeps a slide-out that has
// begun from being started again.
void Hide(std::int32_t kind) {
    if (Showing(kind)) {
        Send(kind, 0, kSlideOut);
    }
}

std::int32_t Measure(std::int32_t font, std::int32_t spacing, const char* text) {
    return text != nullptr ? Text_MeasureF(font, spacing, "%s", text) : 0;
}

// ---- 2. the send-out and a change's frame ----

// The side's member in play becomes the one the change sends out.
void SwitchMember(std::int32_t side, const BattleChange& change, bool withElements) {
    // For a send-out, amount carries the roster index instead of hit points. It is clamped so that
    // a bad value cannot index outside the roster.
    const std::int32_t member =
        std::clamp(static_cast<std::int32_t>(change.amount), 0, BATTLE_ROSTER_MEMBERS - 1);
    BattleSide& s = *gBattle.sides[side];
    gBattle.active[side] = &s.roster[member];
    Tell(&GameApplication::Enh_OnSendOut, side, member);
    BattleShownMon& shown = gBattle.shown[side];
    // The displayed values are those the change carries, not those of the roster entry, so the
    // panel follows the event being shown.
    shown.nameHandle = change.nameHandle;
    shown.hp = static_cast<float>(change.hp);
    shown.maxHp = change.maxHp;
    shown.status = change.status;
    shown.dvWord = change.dvWord;
    shown.species = change.species;
    shown.level = change.level;
    BattleInput& input = gBattle.input[side];
    // In this mode two controllers share the side's roster. With a splitIndex of 3, members 0 to 2
    // belong to the first and members from 3 on to the second.
    if (s.controlMode == 2) {
        input.secondController = member >= s.splitIndex ? 1 : 0;
    }
    if (!withElements) {
        return;
    }
    Send(kElementPanel, side, kClearFlags, ELEMENT_DIMMED);
    Send(kElementPortrait, side, kClearFlags, ELEMENT_DIMMED);
    Send(kElementPanel, side, kRefreshLayout);
    Send(kElementPanel, side, kSlideIn);
    for (const std::int32_t kind : kControllerElements) {
        Send(kind, side, kSetSub, input.secondController);
        Send(kind, side, kColour, 0);
    }
}

float Rounded(float hp) {
    return std::floor(hp + 0.5f);
}

void PlayChange(std::int32_t side, BattleChange& change) {
    if (change.framesLeft == 0) {
        return;
    }
    // While a delay is pending, framesLeft is untouched. A negative delay is not counted; it waits
    // for BattleShown_Update to clear it on a signal.
    if (change.delay != 0) {
        if (change.delay > 0) {
            --change.delay;
        }
        return;
    }
    BattleShownMon& shown = gBattle.shown[side];
    // Holds the count before the decrement, so the last frame of a change sees 1.
    const std::uint16_t frames = change.framesLeft--;
    switch (change.type) {
    case BATTLE_CHANGE_HP_SHAKE:
        // The type becomes the plain one at once, so the shake is sent a single time, with the
        // full length of the change.
        Send(kElementPanel, side, kShake, frames);
        change.type = BATTLE_CHANGE_HP;
        [[fallthrough]];
    case BATTLE_CHANGE_HP:
    case BATTLE_CHANGE_HP_FAST: {
        // Each frame takes an equal share of what is left: -30 over 3 frames goes as -30/3, -20/2
        // and -10/1. The last step equals the remainder, so amount reaches exactly 0, and the
        // rounding then removes the float error gathered in hp.
        const float step = change.amount / static_cast<float>(frames < 2 ? 1 : frames);
        change.amount -= step;
        shown.hp += step;
        if (change.amount == 0.0f) {
            shown.hp = Rounded(shown.hp);
        }
        break;
    }
    case BATTLE_CHANGE_SEND_OUT:
        // This and the two cases below act on each counted frame, so a single send-out, slide or
        // flash needs a framesLeft of 1.
        SwitchMember(side, change, true);
        break;
    case BATTLE_CHANGE_SLIDE_OUT:
        Send(kElementPanel, side, kSlideOut);
        break;
    case BATTLE_CHANGE_FLASH:
        Send(kElementPanel, side, kFlash);
        break;
    default:
        // An unknown type is ended at once; otherwise its remaining frames would hold back the
        // next event.
        change.framesLeft = 0;
        break;
    }
}

} // namespace

extern "C" {

// ---- 3. set-up ----

void BattleMsg_Setup(int32_t demonstration) {
    Text_Init(3, 0);
    BattleHud_LoadMessages(demonstration);
    BattleHud_LoadImages(demonstration);
    BattleHud_LayoutPrompt();
    Element_SetUpAll();
    // The notice is revealed only in a demonstration without a standard pad in port 1. Its width
    // follows the loaded text, so the messages must be loaded first: a text 200 wide gives 280.
    if (demonstration != 0 && Pad_IsPort1Standard() == 0) {
        if (ScreenElement* notice = Element_Get(kElementDemoNotice, 0, 0)) {
            notice->flags &= static_cast<std::uint8_t>(~(ELEMENT_HIDDEN | ELEMENT_NO_CONTENTS));
            const std::int32_t width =
                Measure(kAnswerFont, kDemoNoticeSpacing, Message_Get(kDemoNoticeGroup, 0)) + kDemoNoticeMargin;
            notice->width = static_cast<std::int16_t>(width);
        }
    }
}

// ---- 4. message box and trainer line ----

void BattleMsg_RunHooks(const BattleEvent* event) {
    if (event == nullptr) {
        return;
    }
    const std::int32_t side = event->messageSide & 1;
    for (std::int32_t i = 0; i < std::min<std::int32_t>(event->messageCount, BATTLE_EVENT_MESSAGES); ++i) {
        const std::int32_t id = event->messageIds[i];
        switch (id) {
        case 0:
            break;
        case 16:
        case 18:
        case 22:
        case 39:
        case 69:
            // Reads the species now on display, so the species announced depends on whether the
            // send-out change has been applied yet.
            Announcer_OnSendOut(side, gBattle.shown[side].species);
            break;
        case 17:
        case 19:
        case 20:
        case 21:
            Announcer_OnWithdraw(side);
            break;
        case 111:
            Announcer_OnFaint(side);
            break;
        default:
            Announcer_RecordMessage(id);
            break;
        }
        // Runs for each message slot, id 0 included; id 0 is skipped only for the announcer.
        Tell(&GameApplication::Enh_OnItemMessage, side, id, static_cast<const char*>(event->messages[i]));
    }
    Announcer_OnMessageBatch(side);
}

void BattleMsg_Update(void) {
    BattleEvent& e = Shown();
    if ((e.signals & 1) != 0) {
        if (e.messageDelay == kWaitsForSignal) {
            e.messageDelay = 0;
        }
        if (e.lineDelay == kWaitsForSignal) {
            e.lineDelay = 0;
        }
    }
    const bool loading = e.hold == kPictureLoading;
    // A line takes the place of a single message. With two or more messages, or a line queued
    // behind, the message branch below goes first.
    if (e.lineDisplayCount != 0 && e.messageCount <= 1 && e.lineDelay != kLineBehindMessage) {
        bool shownNow = false;
        if (!loading) {
            if (e.lineDelay == 0) {
                --e.lineDisplayCount;
                shownNow = true;
                // True only on the line's first frame, so the elements are set up and the hooks
                // run once; later frames just count down.
                if (!Showing(kElementLine)) {
                    Send(kElementLine, 0, kSetSide, e.lineSide);
                    Send(kElementLine, 0, kSetSub, e.lineSideCopy);
                    Send(kElementLine, 0, kColour, 0);
                    Send(kElementLine, 0, kSlideIn);
                    Send(kElementFace, 0, kSetSide, e.lineSide);
                    Send(kElementFace, 0, kColour, 0);
                    Send(kElementFace, 0, kResetLayout);
                    Send(kElementFace, 0, kStepInward);
                    Send(kElementFace, 0, kSlideIn);
                    BattleMsg_RunHooks(&e);
                    // The line replaces the message, which must not appear once the line is over.
                    e.messageDisplayCount = 0;
                }
            } else if (e.lineDelay > 0) {
                --e.lineDelay;
            }
        }
        if (!shownNow) {
            Hide(kElementLine);
            Hide(kElementFace);
        }
        Hide(kElementMessageBox);
        return;
    }
    if (e.messageDisplayCount != 0) {
        bool shownNow = false;
        if (!loading) {
            if (e.messageDelay == 0) {
                --e.messageDisplayCount;
                shownNow = true;
                if (!Showing(kElementMessageBox)) {
                    Element_Command(kElementMessageBox, 0, 0, kSetSub, e.messageColour);
                    Send(kElementMessageBox, 0, kColour, 0);
                    Send(kElementMessageBox, 0, kSlideIn);
                    BattleMsg_RunHooks(&e);
                    // A queued line makes PlayEvents wait for it; any other line is dropped,
                    // because the message was shown in its place.
                    if (e.lineDelay == kLineBehindMessage) {
                        gBattle.waitForLine = 1;
                    } else {
                        e.lineDisplayCount = 0;
                    }
                }
            } else if (e.messageDelay > 0) {
                --e.messageDelay;
            }
        }
        if (!shownNow) {
            Hide(kElementMessageBox);
        }
        return;
    }
    if (Showing(kElementMessageBox)) {
        Hide(kElementMessageBox);
        if (e.lineDelay == kLineBehindMessage) {
            // The line behind the message comes next, on its own.
            e.lineDelay = 0;
            // With the delay at 0 and no messages left, the next frame takes the line branch
            // above. The zero count also keeps the hooks from going through the same messages
            // again.
            e.messageCount = 0;
        }
    }
    Hide(kElementLine);
    Hide(kElementFace);
}

// ---- 5. changes and statuses ----

void BattleShown_Update(void) {
    BattleEvent& e = Shown();
    if (e.hold == kPictureLoading) {
        return;
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        BattleStatusPart& status = e.statuses[s];
        BattleChange& change = e.changes[s];
        // Status and change wait for different signals: bit 4 releases the status, bit 1 the
        // change. One released here acts in this same frame.
        if ((e.signals & 4) != 0 && status.delay == kWaitsForSignal) {
            status.delay = 0;
        }
        if ((e.signals & 1) != 0 && change.delay == kWaitsForSignal) {
            change.delay = 0;
        }
        if (status.pending > 0) {
            if (status.delay == 0) {
                status.pending = 0;
                gBattle.shown[s].status = status.status;
            } else if (status.delay > 0) {
                --status.delay;
            }
        }
        PlayChange(s, change);
    }
}

// Brings the display to the event's end state without waiting for delays or signals. It also works
// on an event partly played, since amount holds only what is left: 90 shown with -20 to go becomes
// 70.
void BattleShown_ApplyAtOnce(BattleEvent* event) {
    if (event == nullptr) {
        return;
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        BattleChange& change = event->changes[s];
        BattleShownMon& shown = gBattle.shown[s];
        if (change.framesLeft != 0) {
            // The range test relies on the hit-point types being neighbours in the enumeration.
            // Slides and flashes change no shown value, so they are simply dropped.
            if (change.type >= BATTLE_CHANGE_HP && change.type <= BATTLE_CHANGE_HP_FAST) {
                shown.hp = Rounded(shown.hp + change.amount);
                change.amount = 0.0f;
            } else if (change.type == BATTLE_CHANGE_SEND_OUT) {
                SwitchMember(s, change, false);
            }
            change.framesLeft = 0;
        }
        BattleStatusPart& status = event->statuses[s];
        if (status.pending > 0) {
            status.pending = 0;
            shown.status = status.status;
        }
    }
    // Runs after the changes, so a send-out is announced with the new member's species.
    BattleMsg_RunHooks(event);
    event->hold = 0;
}

} // extern "C"
