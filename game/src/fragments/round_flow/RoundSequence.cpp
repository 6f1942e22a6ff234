// The round screen's step machine: one step a frame from the start to idle again. Before the battle
// it reveals the line-up, shows the trainer's message and the two teams; after it the HP, the marks,
// the message, the emblem, the beaten mark, the banners of a line-up won in full, the menu and the
// suspend question, with the result code and the continues they decide.

#include "RoundInternal.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundCues.h"
#include "game/core/Application.h"
#include "game/core/MatchSession.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/round_flow/RoundScreen.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace Game::Round {

namespace {

constexpr std::uint16_t kButtonA = 0x8000;
constexpr std::uint16_t kButtonUp = 0x0800;
constexpr std::uint16_t kButtonDown = 0x0400;
// A menu option whose code is 7 takes the suspend path. 2 is the code the sequence sets itself
// when it ends after the message, the emblems or the banners.
constexpr std::int32_t kCodeSuspend = 7;
constexpr std::int32_t kCodeGoOn = 2;
constexpr std::int32_t kLeaveCue = 105;

// Mark cycle stages of a result team panel (anim[0]; anim[1] counts the stage's frames).
enum MarkStage : std::int16_t {
    // The order matters: StepMarkCycle moves on with ++stage, tests the other side with >
    // kMarkWait, and treats what follows kMarkTail as done.
    kMarkCue,
    kMarkFadeIn,
    kMarkFull,
    kMarkFadeDown,
    kMarkWait,
    kMarkFadeOut,
    kMarkTail,
    kMarkDone,
};

RoundScreen& Screen() {
    return gRoundScreen;
}

// The result can be null, since a screen need not have each panel; the steps test for it or pass
// it to helpers that do.
RoundPanel* Find(std::int32_t type, std::int32_t index = 0) {
    return RoundScreen_FindPanel(type, index, gRoundScreen.panels, ROUND_SCREEN_PANELS);
}

const PadState* Pad() {
    return PadStatePtrs[0];
}
bool Pressed(std::uint16_t button) {
    return Pad() != nullptr && (Pad()->pressed & button) != 0;
}
bool Repeated(std::uint16_t button) {
    return Pad() != nullptr && (Pad()->repeated & button) != 0;
}

bool Shown(const RoundPanel* panel) {
    return panel != nullptr && panel->life == ROUND_LIFE_SHOWN;
}
// A missing panel counts as hidden but not as shown, so a wait for a panel to go ends at once when
// there is none.
bool Hidden(const RoundPanel* panel) {
    return panel == nullptr || panel->life == ROUND_LIFE_HIDDEN;
}

// A panel is busy while it enters, moves or leaves.
bool ActiveIdle() {
    // Looks at the draw list alone, so an empty list is idle and a panel outside it holds nothing
    // up.
    const RoundScreen& screen = Screen();
    for (std::int32_t i = 0; i < screen.drawCount; ++i) {
        const std::int16_t life = screen.drawList[i]->life;
        if (life == ROUND_LIFE_ENTERING || life == ROUND_LIFE_MOVING || life == ROUND_LIFE_LEAVING) {
            return false;
        }
    }
    return true;
}

// Null entries are allowed, since RoundSeq_SetActive drops them; callers can pass what Find gave
// them.
void Active(std::initializer_list<RoundPanel*> panels) {
    RoundSeq_SetActive(panels.begin(), static_cast<std::int32_t>(panels.size()));
}

// Clears both counters, and the steps count on that: holdCounter 0 marks a step's first pass in
// several of them, and stepFrames starts their waits.
void Go(std::int32_t step) {
    RoundScreen& screen = Screen();
    screen.step = static_cast<std::uint16_t>(step);
    screen.stepFrames = 0;
    screen.holdCounter = 0;
}

// Dereferenced without a test; RoundSeq_Step checks the state before it runs a step.
RoundState& State() {
    return *Screen().state;
}
RoundRecord& Block() {
    return *State().block;
}

void SetResult(std::int32_t code) {
    State().result = code;
}

// Outcomes 0 and 4 both count as won, and this is what gets stored with a suspend.
bool Won() {
    return Block().outcome == 0 || Block().outcome == 4;
}

// Two header bytes of 0xFF mean there is no suspend; one byte that differs is enough for there to
// be one.
bool SuspendExists() {
    const std::uint8_t* header = State().continueHeader;
    return header[0] != 0xFF || header[1] != 0xFF;
}

// Takes one continue if the option needs it and one is left, so the count does not drop below 0. A
// null option costs nothing.
void SpendContinue(const RoundMenuOption* option) {
    if (option != nullptr && option->needsContinue != 0 && Block().continuesLeft > 0) {
        --Block().continuesLeft;
    }
}

// Stores the continues as they stand at the call, so SpendContinue has to run first: with 3 left,
// a suspend that costs one stores 2.
void WriteSuspend() {
    if (const auto& save = ScreenFakesForTests().saveSuspend) {
        save(Won() ? 1 : 0, Block().continuesLeft);
        return;
    }
    RecordSuspend(Won() ? 1 : 0, Block().continuesLeft);
}

// A page with currentPosition -1 does not hold the current entry. Returns the first page that
// does, or null.
RoundPanel* CurrentPage() {
    for (std::int32_t p = 0; p < Screen().pageCount; ++p) {
        RoundPanel* page = Find(ROUND_PANEL_PAGE, p);
        if (page != nullptr && page->part.page.currentPosition != -1) {
            return page;
        }
    }
    return nullptr;
}

// Half the box's final height, handed to RoundPanel_StartMove when a panel is centred; 0 when
// there is no message.
std::int32_t MessageRaise() {
    const RoundPanel* box = Find(ROUND_PANEL_MESSAGE);
    return box != nullptr ? box->part.message.finalHeight / 2 : 0;
}

// True once the covers of both sides are all 0. A missing side does not hold it up, and count is
// capped to the size of the cover array of the panel type.
bool TeamsUncovered(std::int32_t type) {
    for (std::int32_t s = 0; s < 2; ++s) {
        const RoundPanel* panel = Find(type, s);
        if (panel == nullptr) {
            continue;
        }
        const std::int16_t* cover =
            type == ROUND_PANEL_TEAM ? panel->part.team.cover : panel->part.result.cover;
        const std::int32_t count = std::min<std::int32_t>(
            type == ROUND_PANEL_TEAM ? panel->part.team.count : panel->part.result.count,
            type == ROUND_PANEL_TEAM ? ROUND_SIDE_MEMBERS : MATCH_TEAM_SIZE);
        if (!std::all_of(cover, cover + count, [](std::int16_t c) { return c == 0; })) {
            return false;
        }
    }
    return true;
}

// The frame clear spares side 0's panel while it stands.
void SpareSideZero(std::int32_t type) {
    const RoundPanel* panel = Find(type, 0);
    if (Shown(panel)) {
        // The offsets are added because the panel may be drawn away from its resting place.
        Round_SetClearRect(&State(), panel->x + panel->dx, panel->y + panel->dy, panel->width, panel->height);
    } else {
        Round_ResetClearRect(&State());
    }
}

struct Fade {
    // All four are frame counts. A phase of 0 frames is skipped, and its branch, which divides by
    // it, is not entered.
    std::int16_t delay, fadeIn, pulse, fadeOut;
};

// One frame of a centred overlay's fade: in, a pulse of its blend, a hold while asked, out. True
// once it is over.
bool StepFade(std::int16_t& blend, std::int16_t& alpha, const Fade& fade, std::int32_t cue, bool hold,
              bool limited) {
    RoundScreen& screen = Screen();
    // With delay 10, fade-in 20, pulse 30 and fade-out 10, frame 20 has alpha 127, the blend falls
    // from 255 at frame 30 to 0 at frame 45 and rises again, the fade-out starts at frame 60, and
    // the fade is over at frame 70.
    const std::int32_t c = screen.stepFrames;
    const std::int32_t pulseStart = fade.delay + fade.fadeIn;
    const std::int32_t pulseEnd = pulseStart + fade.pulse;
    if (c < fade.delay) {
        alpha = 0;
    } else if (c < pulseStart) {
        blend = 255;
        alpha = static_cast<std::int16_t>((c - fade.delay) * 255 / fade.fadeIn);
    } else if (c < pulseEnd) {
        const std::int32_t p = c - pulseStart;
        const std::int16_t before = blend;
        alpha = 255;
        blend = static_cast<std::int16_t>(255 * std::abs(2 * p - fade.pulse) / fade.pulse);
        // The blend leaves 255 once per pulse, so the cue sounds once.
        if (before == 255 && blend < 255) {
            Sound_PlayCue(cue);
        }
    } else if (c == pulseEnd && hold && !Pressed(kButtonA) &&
               (!limited || screen.holdCounter < gRoundTimings.holdLimit)) {
        // stepFrames is not advanced here, so the same frame repeats until A is pressed or, when
        // limited, holdCounter reaches the limit. The fade-out then starts from full alpha.
        alpha = 255;
        blend = 255;
        ++screen.holdCounter;
        return false;
    } else if (c < pulseEnd + fade.fadeOut) {
        alpha = static_cast<std::int16_t>(255 - (c - pulseEnd) * 255 / fade.fadeOut);
    } else {
        // stepFrames stays put here too, so later calls go on returning true. StepFinale needs
        // that while it waits for the covers.
        alpha = 0;
        return true;
    }
    ++screen.stepFrames;
    return false;
}

// ---- The line-up ----------------------------------------------------------------------------------

void StepReveal() {
    // Checks the entries each page has to reveal, capped to the size of the cover array.
    RoundScreen& screen = Screen();
    bool revealed = true;
    for (std::int32_t p = 0; p < screen.pageCount; ++p) {
        const RoundPanel* page = Find(ROUND_PANEL_PAGE, p);
        for (std::int32_t i = 0; page != nullptr && i < page->part.page.toReveal && i < ROUND_PAGE_ENTRIES;
             ++i) {
            revealed = revealed && page->part.page.cover[i] == 0;
        }
    }
    if (!revealed) {
        // An entry still covered restarts the count, so the pause below runs from the moment the
        // last one is open.
        screen.stepFrames = 0;
        return;
    }
    // Three quarters of a second, rounded: 45 frames at 60 a second, 38 at 50.
    if (++screen.stepFrames >= (Video_GetFramesPerSecond() * 3 + 2) / 4) {
        Go(2);
    }
}

void StepSendLineup() {
    RoundScreen& screen = Screen();
    if (screen.stepFrames++ < gRoundTimings.lineupDelay) {
        return;
    }
    // Gathers the pages without the current entry and both banners; the current page is left out
    // so that it stays for the message.
    RoundPanel* others[ROUND_SCREEN_PANELS];
    std::int32_t n = 0;
    for (std::int32_t p = 0; p < screen.pageCount; ++p) {
        RoundPanel* page = Find(ROUND_PANEL_PAGE, p);
        if (page != nullptr && page->part.page.currentPosition == -1) {
            others[n++] = page;
        }
    }
    others[n++] = Find(ROUND_PANEL_MODE_BANNER);
    others[n++] = Find(ROUND_PANEL_ROUND_BANNER);
    RoundSeq_SetActive(others, n);
    RoundSeq_SendOut(kLeaveCue);
    // Without pages there is nothing to centre or to speak under, so the finale follows directly.
    Go(screen.pageCount > 0 ? 3 : 5);
}

void StepCentrePage() {
    // The panels sent out by the step before are still the draw list, so this waits until they
    // have gone.
    if (!ActiveIdle()) {
        return;
    }
    RoundPanel_StartMove(CurrentPage(), MessageRaise());
    Go(4);
}

// The trainer's message under the panel; true once it has been read (or there is none).
bool StepMessage(RoundPanel* under, std::int32_t fromX) {
    RoundScreen& screen = Screen();
    RoundPanel* box = Find(ROUND_PANEL_MESSAGE);
    if (box == nullptr) {
        // The panel goes on the draw list even without a box, because the caller sends out
        // whatever is listed when this returns true.
        Active({under});
        return true;
    }
    // holdCounter lets the box open once. It ends centred under the panel: for x 100, width 300
    // and a final width of 200, toX is 150.
    if (Hidden(box) && Shown(under) && screen.holdCounter == 0) {
        const std::int32_t toX = under->x + under->width / 2 - box->part.message.finalWidth / 2;
        RoundPanel_ShowGrowing(box, fromX, toX, under->y + under->height);
        screen.holdCounter = 1;
        return false;
    }
    if (!Shown(box)) {
        return false;
    }
    // Frames count once the box is fully shown, so its growing does not shorten the reading time.
    // A press of A ends it early.
    if (screen.stepFrames++ < gRoundTimings.messageTime && !Pressed(kButtonA)) {
        return false;
    }
    Active({under, box});
    return true;
}

void StepLineupMessage() {
    RoundPanel* page = CurrentPage();
    if (page == nullptr) {
        Go(5);
        return;
    }
    // The box grows out of the current entry: 134 per position plus 11, so position 2 starts 279
    // right of the page's edge.
    if (StepMessage(page, page->x + 134 * page->part.page.currentPosition + 11)) {
        RoundSeq_SendOut(kLeaveCue);
        Go(5);
    }
}

void StepFinale() {
    RoundScreen& screen = Screen();
    // The message box was sent out by the step before and has to be gone before the teams come in.
    if (!Hidden(Find(ROUND_PANEL_MESSAGE))) {
        return;
    }
    RoundPanel* teams[2] = {Find(ROUND_PANEL_TEAM, 0), Find(ROUND_PANEL_TEAM, 1)};
    RoundPanel_Show(teams[0]);
    RoundPanel_Show(teams[1]);
    // The rectangle is spared only when both panels stand; while one is still entering or is
    // missing, the clear goes back to its default.
    if (Shown(teams[0]) && Shown(teams[1])) {
        SpareSideZero(ROUND_PANEL_TEAM);
    } else {
        Round_ResetClearRect(&State());
    }
    const RoundTimings& t = gRoundTimings;
    const bool over =
        StepFade(screen.overlayABlend, screen.overlayAAlpha,
                 {t.finaleDelay, t.finaleFadeIn, t.finalePulse, t.finaleFadeOut}, 112, true, true);
    // The overlay can end before the covers are off, so both are needed before the teams leave.
    if (over && TeamsUncovered(ROUND_PANEL_TEAM) && screen.overlayAAlpha == 0) {
        Active({teams[0], teams[1]});
        RoundSeq_SendOut(kLeaveCue);
        Go(19);
    }
}

// ---- The result -----------------------------------------------------------------------------------

void StepUncovered() {
    if (TeamsUncovered(ROUND_PANEL_RESULT_TEAM)) {
        Go(7);
    }
}

// Counts the shown HP towards the target, member by member on both sides at once. With 15 frames
// per member, the first starts at frame 0 and the third at frame 30; with 0, all start together.
// The shown values live in the panels, so the count carries on from frame to frame.
void StepHp() {
    RoundScreen& screen = Screen();
    const RoundTimings& t = gRoundTimings;
    const std::int32_t started =
        t.hpFramesPerMember > 0 ? screen.stepFrames / t.hpFramesPerMember + 1 : MATCH_TEAM_SIZE;
    bool settled = true;
    for (std::int32_t s = 0; s < 2; ++s) {
        RoundPanel* panel = Find(ROUND_PANEL_RESULT_TEAM, s);
        if (panel == nullptr) {
            continue;
        }
        RoundResultTeamPart& part = panel->part.result;
        for (std::int32_t k = 0; k < std::min<std::int32_t>(part.count, MATCH_TEAM_SIZE); ++k) {
            std::int16_t& shown = part.shownHp[k];
            const std::int16_t target = part.targetHp[k];
            // A member already at its target is passed over: one that begins at 0 HP plays no cue
            // and is not marked as fainted here. A member whose turn has not come keeps the step
            // from settling.
            if (shown == target || k >= started) {
                settled = settled && shown == target;
                continue;
            }
            // With a count time of 60, a member with 300 maximum HP moves by 5 a frame. One with
            // 40 would move by 0 and never arrive, hence the minimum of 1.
            const std::int32_t step =
                std::max(1, t.hpCountTime > 0 ? part.maxHp[k] / t.hpCountTime : part.maxHp[k]);
            // anim[2]: the members that have started counting.
            if (shown > target && (part.anim[2] & (1 << k)) == 0) {
                Sound_PlayCue(113);
            }
            // Set after the test above, so the falling cue sounds once per member.
            part.anim[2] = static_cast<std::int16_t>(part.anim[2] | (1 << k));
            // The step is cut off at the target, which keeps a large step from overshooting it.
            shown = static_cast<std::int16_t>(shown > target ? std::max<std::int32_t>(target, shown - step)
                                                             : std::min<std::int32_t>(target, shown + step));
            // Reached just on the frame where the HP arrives at 0, as the next frame finds shown
            // and target equal and passes over the member.
            if (shown == 0 && target == 0) {
                part.fainted[k] = 1;
                Sound_PlayCue(119);
            }
            settled = settled && shown == target;
        }
    }
    if (!settled) {
        ++screen.stepFrames;
        return;
    }
    // stepFrames has stopped by now, so the settling pause has its own counter. Outcome 2 goes to
    // the overlay fade, the others to the marks.
    if (++screen.holdCounter > t.hpSettleTime) {
        Go(Block().outcome == 2 ? 10 : 8);
    }
}

// Where the marks (or the draw's fade) lead: the message of side 1, or the menu or the end.
void AfterMarks() {
    RoundScreen& screen = Screen();
    RoundPanel* sides[2] = {Find(ROUND_PANEL_RESULT_TEAM, 0), Find(ROUND_PANEL_RESULT_TEAM, 1)};
    // With no table or with the leave-together flag, the message is skipped and both sides leave.
    // Otherwise side 0 leaves alone and side 1 stays to be centred.
    if (State().table == nullptr || (screen.flags & ROUND_FLAG_LEAVE_TOGETHER) != 0) {
        Active({sides[0], sides[1]});
        RoundSeq_SendOut(kLeaveCue);
        Go((screen.flags & ROUND_FLAG_MENU) != 0 ? 14 : 19);
    } else {
        Active({sides[0]});
        RoundSeq_SendOut(kLeaveCue);
        Go(9);
    }
}

// One frame of a result team panel's mark cycle; true once it is done.
bool StepMarkCycle(RoundPanel* panel, const RoundPanel* other) {
    if (panel == nullptr) {
        // A missing side is done from the start, so the other one can finish alone.
        return true;
    }
    RoundResultTeamPart& part = panel->part.result;
    // References into the panel: the stage and its frame count have to outlast this call.
    std::int16_t& stage = part.anim[0];
    std::int16_t& f = part.anim[1];
    const auto next = [&] {
        ++stage;
        f = 0;
    };
    switch (stage) {
    case kMarkCue:
        Sound_PlayCue(116);
        next();
        break;
    case kMarkFadeIn:
        // f is raised before it is used, so the alpha runs from 25 on the first frame to 255 on
        // the tenth.
        part.labelAlpha = static_cast<std::int16_t>(++f * 255 / 10);
        if (f >= 10) {
            next();
        }
        break;
    case kMarkFull:
        part.labelAlpha = 255;
        if (++f >= 20) {
            next();
        }
        break;
    case kMarkFadeDown:
        // Falls from 255 to 180 over ten frames, 248 on the first.
        part.labelAlpha = static_cast<std::int16_t>(255 - ++f * (255 - 180) / 10);
        if (f >= 10) {
            next();
        }
        break;
    case kMarkWait: {
        // Without the hold flag the wait ends at once. With it, one press of A serves both sides,
        // since a side also moves on when the other is already past this stage.
        const bool otherOn = other == nullptr || other->part.result.anim[0] > kMarkWait;
        if ((Screen().flags & ROUND_FLAG_HOLD_FOR_A) == 0 || Pressed(kButtonA) || otherOn) {
            next();
        }
        break;
    }
    case kMarkFadeOut:
        // f is used before it is raised: 162 on the first frame, 0 on the tenth.
        part.labelAlpha = static_cast<std::int16_t>(std::max(0, 162 - 18 * f));
        if (++f >= 10) {
            next();
        }
        break;
    case kMarkTail:
        if (++f >= 15) {
            next();
        }
        break;
    default:
        return true;
    }
    return false;
}

void StepMarks() {
    RoundScreen& screen = Screen();
    RoundPanel* sides[2] = {Find(ROUND_PANEL_RESULT_TEAM, 0), Find(ROUND_PANEL_RESULT_TEAM, 1)};
    // The marks wait until burstState reads 3. This step just starts the burst, from 0 to 1, so
    // the cue plays once.
    if ((screen.flags & ROUND_FLAG_FLAWLESS) != 0 && sides[0] != nullptr &&
        sides[0]->part.result.flawless != 0 && sides[0]->part.result.burstState != 3) {
        if (sides[0]->part.result.burstState == 0) {
            sides[0]->part.result.burstState = 1;
            sides[0]->part.result.burstFrames = 0;
            Sound_PlayCue(287);
        }
        return;
    }
    // Each cycle is called on its own line because joining the calls with && would leave side 1
    // standing until side 0 is done.
    const bool done0 = StepMarkCycle(sides[0], sides[1]);
    const bool done1 = StepMarkCycle(sides[1], sides[0]);
    if (done0 && done1 && ++screen.stepFrames >= 10) {
        AfterMarks();
    }
}

void StepCentreSideOne() {
    // Side 0 has to be gone before side 1 moves to the centre.
    if (!ActiveIdle()) {
        return;
    }
    if (RoundPanel* side = Find(ROUND_PANEL_RESULT_TEAM, 1)) {
        RoundPanel_StartMove(side, MessageRaise());
        std::fill(std::begin(side->part.result.glow), std::end(side->part.result.glow), 0);
    }
    Go(11);
}

void StepDrawFade() {
    RoundScreen& screen = Screen();
    SpareSideZero(ROUND_PANEL_RESULT_TEAM);
    const RoundTimings& t = gRoundTimings;
    // No delay and no limit: with the hold flag, the overlay stays until A is pressed.
    if (StepFade(screen.overlayBBlend, screen.overlayBAlpha,
                 {0, t.resultFadeIn, t.resultPulse, t.resultFadeOut}, 118,
                 (screen.flags & ROUND_FLAG_HOLD_FOR_A) != 0, false)) {
        AfterMarks();
    }
}

void StepResultMessage() {
    RoundScreen& screen = Screen();
    RoundPanel* side = Find(ROUND_PANEL_RESULT_TEAM, 1);
    // Side 1 may still be on the move started by the step before, and the box is placed from its
    // position.
    if (side != nullptr && side->life == ROUND_LIFE_MOVING) {
        return;
    }
    if (side != nullptr && !StepMessage(side, side->x + 416)) {
        return;
    }
    RoundSeq_SendOut(kLeaveCue);
    const std::uint16_t flags = screen.flags;
    // The first flag that is set decides, so the banners win over the emblems, those over the
    // pages, and those over the menu. With none set, the result is settled here.
    if ((flags & ROUND_FLAG_BANNERS) != 0) {
        Go(17);
    } else if ((flags & ROUND_FLAG_EMBLEM) != 0) {
        Go(12);
    } else if ((flags & ROUND_FLAG_PAGES) != 0) {
        Go(13);
    } else if ((flags & ROUND_FLAG_MENU) != 0) {
        Go(14);
    } else {
        SetResult(kCodeGoOn);
        Go(19);
    }
}

void StepEmblems() {
    RoundScreen& screen = Screen();
    RoundPanel* rows[2] = {Find(ROUND_PANEL_EMBLEMS, 0), Find(ROUND_PANEL_EMBLEMS, 1)};
    // Runs in three passes told apart by holdCounter and the flight's state: bring in the rows,
    // start the flight once they stand, then wait after the flight reaches state 6.
    if (screen.holdCounter == 0) {
        RoundPanel_Show(rows[0]);
        RoundPanel_Show(rows[1]);
        if (Block().round == 7) {
            Sound_ChangeMusic(96);
        }
        screen.holdCounter = 1;
        return;
    }
    if (screen.flight.state == 0) {
        if ((rows[0] == nullptr || Shown(rows[0])) && (rows[1] == nullptr || Shown(rows[1]))) {
            EmblemFlight_Start(&screen.flight);
        }
        return;
    }
    // stepFrames is raised only when the state is already 6, so the wait does not include the
    // flight.
    if (screen.flight.state != 6 || screen.stepFrames++ < gRoundTimings.emblemWait) {
        return;
    }
    Active({rows[0], rows[1]});
    RoundSeq_SendOut(kLeaveCue);
    if ((screen.flags & ROUND_FLAG_MENU) != 0) {
        Go(14);
    } else {
        SetResult(kCodeGoOn);
        Go(19);
    }
}

void StepBeaten() {
    RoundScreen& screen = Screen();
    RoundPanel* pages[2] = {Find(ROUND_PANEL_PAGE, 0), Find(ROUND_PANEL_PAGE, 1)};
    RoundPanel_Show(pages[0]);
    RoundPanel_Show(pages[1]);
    // Frames do not count until each existing page stands, so the delay below runs from a complete
    // picture.
    for (const RoundPanel* page : pages) {
        if (page != nullptr && !Shown(page)) {
            return;
        }
    }
    const RoundTimings& t = gRoundTimings;
    const std::int32_t f = screen.stepFrames++;
    if (f == 0) {
        Sound_PlayCue(108);
    }
    // Tested for equality so that the mark and its cue come once. With delay 30 and hold 60, the
    // mark lands on frame 30 and the pages leave on frame 90.
    if (f == t.beatenDelay) {
        for (RoundPanel* page : pages) {
            if (page != nullptr && page->part.page.currentPosition != -1) {
                page->part.page.beaten[page->part.page.currentPosition] = 1;
                Sound_PlayCue(119);
            }
        }
    }
    if (f < t.beatenDelay + t.beatenHold) {
        return;
    }
    Active({pages[0], pages[1]});
    RoundSeq_SendOut(106);
    // The menu step goes on to the end by itself when there is no menu panel.
    Go((screen.flags & ROUND_FLAG_BANNERS) != 0 ? 17 : 14);
}

// Restarts the flash from its first frame. StepMenuClose waits until the flag is gone again.
void Flash(RoundPanel* panel) {
    if (panel != nullptr) {
        panel->flags |= ROUND_PANEL_FLASH;
        panel->flashFrames = 0;
    }
}

void StepMenu() {
    RoundScreen& screen = Screen();
    // Record and title take part only when their flags ask for them; as null they drop out of the
    // draw list later.
    RoundPanel* record = (screen.flags & ROUND_FLAG_RECORD) != 0 ? Find(ROUND_PANEL_RECORD) : nullptr;
    RoundPanel* title = (screen.flags & ROUND_FLAG_TITLE) != 0 ? Find(ROUND_PANEL_TITLE) : nullptr;
    RoundPanel* menu = Find(ROUND_PANEL_MENU);
    RoundPanel_Show(record);
    RoundPanel_Show(title);
    RoundPanel_Show(menu);
    if (menu == nullptr) {
        Go(19);
        return;
    }
    if (!Shown(menu)) {
        return;
    }
    RoundMenuPart& part = menu->part.menu;
    const RoundMenuOption* options = part.options;
    // Kept at 0 for an empty menu, so the cursor does not become -1.
    const std::int32_t last = std::max(0, part.optionCount - 1);
    std::int32_t cursor = part.cursor;
    if (Repeated(kButtonUp)) {
        cursor = std::max(cursor - 1, 0);
    } else if (Repeated(kButtonDown)) {
        cursor = std::min(cursor + 1, last);
    }
    // A disabled option stops the cursor, which does not jump over it. At either end the clamped
    // cursor is unchanged, so no cue plays.
    if (cursor != part.cursor && options != nullptr && options[cursor].enabled != 0) {
        part.cursor = static_cast<std::int16_t>(cursor);
        Sound_PlayCue(1);
    }
    // The cursor has already moved, so Down and A on the same frame choose the new option.
    if (!Pressed(kButtonA) || options == nullptr) {
        return;
    }
    const RoundMenuOption& option = options[part.cursor];
    SetResult(option.resultCode);
    if (option.resultCode == kCodeSuspend) {
        // Without a suspend, this one is paid for and written at once. With one, nothing is spent
        // or written until the question is answered.
        if (!SuspendExists()) {
            SpendContinue(&option);
            WriteSuspend();
        }
    } else {
        SpendContinue(&option);
    }
    Sound_PlayCue(static_cast<std::int32_t>(option.cue));
    Active({record, title, menu});
    Flash(record);
    Flash(title);
    Flash(menu);
    Go(15);
}

void StepMenuClose() {
    RoundScreen& screen = Screen();
    if (!ActiveIdle()) {
        return;
    }
    // A flash counts down only while its panel is on screen: one created with the flash and never
    // shown (the emblem rows of a round without the award), or sent out before it ended, would
    // never finish it.
    for (const RoundPanel& panel : screen.panels) {
        if (panel.type != ROUND_PANEL_FREE && !Hidden(&panel) && (panel.flags & ROUND_PANEL_FLASH) != 0) {
            return;
        }
    }
    if (screen.stepFrames++ < gRoundTimings.menuCloseWait) {
        return;
    }
    RoundSeq_SendOut(kLeaveCue);
    Go(State().result == kCodeSuspend && SuspendExists() ? 16 : 19);
}

void StepQuestion() {
    RoundScreen& screen = Screen();
    RoundPanel* prompt = Find(ROUND_PANEL_CONTINUE);
    if (prompt == nullptr) {
        Go(19);
        return;
    }
    // The first pass opens the prompt; input is not read until it is fully shown.
    if (screen.holdCounter == 0) {
        RoundPanel_Show(prompt);
        Sound_PlayCue(169);
        screen.holdCounter = 1;
        return;
    }
    if (!Shown(prompt)) {
        return;
    }
    // Two rows without wrapping: Up gives 0, Down gives 1, and Up wins if both repeat on one
    // frame.
    const std::int16_t row = Repeated(kButtonUp) ? 0 : Repeated(kButtonDown) ? 1 : screen.cursorRow;
    if (row != screen.cursorRow) {
        screen.cursorRow = row;
        Sound_PlayCue(1);
    }
    if (!Pressed(kButtonA)) {
        return;
    }
    // The menu panel has left the screen but still holds the options and the cursor the player
    // chose.
    const RoundPanel* menu = Find(ROUND_PANEL_MENU);
    const RoundMenuOption* options = menu != nullptr ? menu->part.menu.options : nullptr;
    std::int32_t next = 19;
    if (screen.cursorRow == 0) {
        // Row 0 pays for the chosen option before the write, so the stored count is the reduced
        // one. The result keeps the menu's suspend code.
        SpendContinue(options != nullptr ? &options[menu->part.menu.cursor] : nullptr);
        WriteSuspend();
        Sound_PlayCue(131);
    } else {
        // Row 1 drops the suspend code for that of the first option, or 0 without options. The
        // first option's continue is spent only if the query below gives a non-zero answer.
        SetResult(options != nullptr ? options[0].resultCode : 0);
        if (Game::Ask(&GameApplication::Enh_GetContinueGlitchFix, 0) != 0) {
            SpendContinue(options);
            if (Game::Ask(&GameApplication::Enh_LogEnabled, 0) != 0) {
                std::fprintf(stderr, "[enh] continue w/o suspending: continues left %d\n",
                             Block().continuesLeft);
            }
        }
        Sound_PlayCue(147);
        // Goes through the settling step, which clears the draw list before the end.
        next = 18;
    }
    Active({prompt});
    RoundSeq_SendOut(167);
    Go(next);
}

void StepBanners() {
    RoundScreen& screen = Screen();
    RoundPanel* banners[2] = {Find(ROUND_PANEL_MODE_BANNER), Find(ROUND_PANEL_ROUND_BANNER)};
    if (screen.holdCounter == 0) {
        RoundPanel_Show(banners[0]);
        RoundPanel_Show(banners[1]);
        if (Group(&Block()) == 3 || Group(&Block()) == 6) {
            Sound_ChangeMusic(83);
        }
        screen.holdCounter = 1;
        return;
    }
    // The time below starts once each existing banner is fully shown.
    for (const RoundPanel* banner : banners) {
        if (banner != nullptr && !Shown(banner)) {
            return;
        }
    }
    // Scales counts meant for 60 frames a second: 90 becomes 75 at 50 a second, and group 6's 130
    // becomes 108.
    const std::int32_t frames = (Group(&Block()) == 6 ? 130 : 90) * Video_GetFramesPerSecond() / 60;
    if (screen.stepFrames++ < frames) {
        return;
    }
    Active({banners[0], banners[1]});
    RoundSeq_SendOut(kLeaveCue);
    SetResult(kCodeGoOn);
    Go(19);
}

void StepSettle() {
    RoundScreen& screen = Screen();
    // The eight frames are counted once the prompt has gone, since stepFrames is not raised while
    // a listed panel is busy.
    if (!ActiveIdle() || screen.stepFrames++ < 8) {
        return;
    }
    // With the list empty, StepEnd finds it idle on the next frame.
    screen.drawCount = 0;
    Go(19);
}

void StepEnd() {
    if (ActiveIdle()) {
        // Step 0 has no case in RunStep, so the sequence rests there.
        Go(0);
    }
}

// Runs one step; a Go inside it takes effect on the next frame. The line-up goes 1 to 5 and then
// 19. The result goes 1, 7, then 8 or 10, then usually 9 and 11; the flags pick among 12, 13, 14
// and 17, the menu leads to 15 and perhaps 16 and 18, and 19 ends it.
void RunStep() {
    const bool lineup = Screen().kind == ROUND_SCREEN_LINEUP;
    switch (Screen().step) {
    case 1:
        // Step 1 is shared: both kinds of screen start by waiting for their covers, the line-up on
        // its pages and the result on its team panels.
        lineup ? StepReveal() : StepUncovered();
        break;
    case 2:
        StepSendLineup();
        break;
    case 3:
        StepCentrePage();
        break;
    case 4:
        StepLineupMessage();
        break;
    case 5:
        StepFinale();
        break;
    case 7:
        StepHp();
        break;
    case 8:
        StepMarks();
        break;
    case 9:
        StepCentreSideOne();
        break;
    case 10:
        StepDrawFade();
        break;
    case 11:
        StepResultMessage();
        break;
    case 12:
        StepEmblems();
        break;
    case 13:
        StepBeaten();
        break;
    case 14:
        StepMenu();
        break;
    case 15:
        StepMenuClose();
        break;
    case 16:
        StepQuestion();
        break;
    case 17:
        StepBanners();
        break;
    case 18:
        StepSettle();
        break;
    case 19:
        StepEnd();
        break;
    default:
        break;
    }
}

} // namespace

} // namespace Game::Round

using namespace Game::Round;

extern "C" {

// Replaces the draw list, keeping the order, leaving out nulls and stopping at its capacity. Only
// pointers are stored, so the panels must outlive the list.
void RoundSeq_SetActive(RoundPanel* const* panels, int32_t count) {
    RoundScreen& screen = gRoundScreen;
    screen.drawCount = 0;
    for (std::int32_t i = 0; i < count && screen.drawCount < ROUND_SCREEN_PANELS; ++i) {
        if (panels[i] != nullptr) {
            screen.drawList[screen.drawCount++] = panels[i];
        }
    }
}

// Acts on the current draw list, so RoundSeq_SetActive has to come first. The list is left as it
// is, which lets the next step wait for the panels to leave. A negative cue plays nothing.
void RoundSeq_SendOut(int32_t cue) {
    RoundScreen& screen = gRoundScreen;
    for (std::int32_t i = 0; i < screen.drawCount; ++i) {
        RoundPanel_StartLeave(screen.drawList[i]);
    }
    if (cue >= 0) {
        Sound_PlayCue(cue);
    }
}

int32_t RoundSeq_Step(void) {
    if (const auto& step = ScreenFakesForTests().step) {
        return step();
    }
    RoundScreen& screen = gRoundScreen;
    if ((screen.flags & ROUND_FLAG_ACTIVE) == 0 || screen.state == nullptr) {
        return 0;
    }
    // Kept because RunStep may move on to another step, and the test below is about the one that
    // ran. Steps 5 and 10 set the clear rectangle themselves and step 8 leaves it alone; after the
    // others it is reset.
    const std::int32_t ran = screen.step;
    RunStep();
    if (ran != 5 && ran != 8 && ran != 10) {
        Round_ResetClearRect(screen.state);
    }
    // Runs after the step, so a move or leave begun on this frame is animated on it too. It covers
    // each panel in use, whether or not it is on the draw list.
    for (RoundPanel& panel : screen.panels) {
        if (panel.type != ROUND_PANEL_FREE) {
            RoundPanel_Animate(&panel);
        }
    }
    EmblemFlight_Step(&screen.flight);
    return 1;
}

} // extern "C"
