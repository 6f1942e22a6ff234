// The round screen's panels frame by frame: sliding (or, the message box, growing) in, standing
// with their uncovering, glow and sparkle burst, the arrival flash, moving and sliding out; and
// the emblem that flies into its slot after a won battle; and the blended colours the drawing takes.

#include "RoundInternal.h"

#include "game/audio/SoundCues.h"
#include "game/fragments/round_flow/RoundScreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Game::Round {

namespace {

// Advances each panel one step per RoundPanel_Animate call, with the panel's life choosing the
// step: entering, shown, moving or leaving. The Show and Start functions begin a phase, and the
// step functions end it by setting the next life, which also restarts stepFrames, the counter that
// positions and covers are computed from. x and y are the panel's place, while dx and dy are a
// temporary offset used for sliding in and out. The emblem flight is a separate state machine with
// its own counter, which looks up a panel once to find its target. The colour functions keep no
// state and just blend from the shared tables.
constexpr std::int32_t kEnterFrames = 8;
constexpr std::int32_t kGrowFrames = 4;
constexpr std::int32_t kFlashPeak = 5;
constexpr std::int32_t kFlashEnd = 20;
// Spin speed and phase are scaled by 65536: a speed of kOne moves the phase one unit a step, and a
// turn is ten units.
constexpr std::int32_t kOne = 1 << 16;
constexpr std::int32_t kTurn = 10 * kOne;
constexpr std::int32_t kBurstFrames = 11;
constexpr std::int32_t kParticleFrames = 8;
constexpr std::int32_t kParticleSize = 255;
constexpr std::int32_t kBurstX = 74;
constexpr std::int32_t kBurstY = 144;
constexpr std::int32_t kBurstRadius = 66;

// c + num x (d - c) / den a channel.
void BlendBy(std::uint8_t* out, const std::uint8_t* c, const std::uint8_t* d, std::int32_t num, std::int32_t den) {
    for (std::int32_t k = 0; k < 3; ++k) {
        // The integer division truncates towards zero, yet num 0 gives exactly c and num equal to
        // den exactly d. From 200 to 100 at 1 of 3 it gives 200 - 33 = 167. num has to stay within
        // 0..den, or the cast to a byte can wrap.
        out[k] = static_cast<std::uint8_t>(c[k] + num * (d[k] - c[k]) / den);
    }
}

void Blend(std::uint8_t* out, const std::uint8_t* c, const std::uint8_t* d, std::int32_t t) {
    BlendBy(out, c, d, t, 255);
}

// Both outputs share one t, 0..255, so the two colours of a pair reach their targets together.
void BlendPair(std::uint8_t* outA, std::uint8_t* outB, const RoundRgb* from, const std::uint8_t* a,
               const std::uint8_t* b, std::int32_t t) {
    Blend(outA, from[0], a, t);
    Blend(outB, from[1], b, t);
}

const std::uint8_t* Row(std::int32_t row, std::int32_t colour) {
    // A row out of range takes the nearest end row; colour is not checked and has to be 0..2.
    return gRoundColourRows[std::clamp(row, 0, ROUND_COLOUR_ROWS - 1)][colour];
}

// The counter restarts with every change of life, since each phase counts from its own beginning.
// A phase that needs another start value has to set it after this call, as Arrive does for pages.
void SetLife(RoundPanel& panel, std::int32_t life) {
    panel.life = static_cast<std::int16_t>(life);
    panel.stepFrames = 0;
}

// offsetDx, offsetDy and the flash flag are left alone, so a flash requested during the entry
// still plays from its first frame once the panel is shown.
void Settle(RoundPanel& panel) {
    panel.blend = 0;
    panel.flashFrames = 0;
    panel.dx = 0;
    panel.dy = 0;
}

bool HoldsCurrent(const RoundPanel& panel) {
    // The type is tested first because part.page has meaning for pages alone.
    return panel.type == ROUND_PANEL_PAGE && panel.part.page.currentPosition != -1;
}

// A layout slot of -1 (absent from the list) counts as even.
bool OddSlot(const RoundPanel& panel) {
    return panel.layoutSlot > 0 && panel.layoutSlot % 2 == 1;
}

// Picks the sign of the slide in RoundPanel_StartLeave. A page holding the current position goes
// left whatever its slot, and an odd result team goes right only without a round table or when the
// teams leave together.
bool LeavesRight(const RoundPanel& panel) {
    const RoundScreen& screen = gRoundScreen;
    switch (panel.type) {
    case ROUND_PANEL_PAGE:
        return !HoldsCurrent(panel) && OddSlot(panel);
    case ROUND_PANEL_MODE_BANNER:
        return screen.kind == ROUND_SCREEN_LINEUP && OddSlot(panel);
    case ROUND_PANEL_ROUND_BANNER:
        return OddSlot(panel);
    case ROUND_PANEL_TEAM:
    case ROUND_PANEL_EMBLEMS:
        return (panel.index & 1) != 0;
    case ROUND_PANEL_MESSAGE:
    case ROUND_PANEL_MENU:
        return true;
    case ROUND_PANEL_RESULT_TEAM:
        return (panel.index & 1) != 0 && (screen.state == nullptr || screen.state->table == nullptr ||
                                          (screen.flags & ROUND_FLAG_LEAVE_TOGETHER) != 0);
    default:
        return false;
    }
}

void Arrive(RoundPanel& panel) {
    SetLife(panel, ROUND_LIFE_SHOWN);
    if (panel.type == ROUND_PANEL_MESSAGE) {
        // The growth in RoundPanel_StepEnter ends at three quarters of the height, so the final
        // size has to be set here.
        panel.x = panel.toX;
        panel.y = panel.toY;
        panel.width = panel.part.message.finalWidth;
        panel.height = panel.part.message.finalHeight;
    }
    if (panel.type == ROUND_PANEL_PAGE) {
        // Delays the first reveal: ShowPage counts up from -8, so entry 0 of page 0 begins to open
        // on the ninth shown step.
        panel.stepFrames = -8;
    }
    Settle(panel);
    const std::int32_t type = panel.type;
    // Panels of one kind can arrive together, so index 0 alone plays the cue.
    if (panel.index == 0 && (type == ROUND_PANEL_MODE_BANNER || type == ROUND_PANEL_TEAM ||
                             type == ROUND_PANEL_RESULT_TEAM || type == ROUND_PANEL_EMBLEMS)) {
        Sound_PlayCue(102);
    }
}

void Count(RoundPanel& panel, std::int32_t cap) {
    // Stops at the cap, so a panel left standing for a long time cannot overflow its counter and
    // replay its uncovering.
    if (panel.stepFrames < cap) {
        ++panel.stepFrames;
    }
}

// Cover of an entry t of n steps in: 255 down to 0.
std::int16_t Cover(std::int32_t t, std::int32_t n) {
    // With n = 6, t = 1 gives 255 - 42 = 213, t = 3 gives 128 and t = 6 gives 0. A negative t, an
    // entry whose turn has not come, stays at 255. n must not be zero.
    return static_cast<std::int16_t>(255 - std::clamp(t, 0, n) * 255 / n);
}

void ShowPage(RoundPanel& panel) {
    // Counts even while reveal is 0, so the delays below run from the panel's arrival and not from
    // the moment reveal is set.
    Count(panel, 30000);
    RoundPagePart& page = panel.part.page;
    if (page.reveal == 0) {
        return;
    }
    for (std::int32_t i = 0; i < page.entries; ++i) {
        // An open entry is never recomputed. After a move stepFrames starts again at 0, and
        // without this test the open entries would close and replay their cue.
        if (page.cover[i] == 0) {
            continue;
        }
        if (i >= page.toReveal) {
            page.cover[i] = 255;
            continue;
        }
        // Pages start 12 steps apart and entries 3 apart. Entry 2 of page 1 waits 12 + 6 = 18
        // steps, first shows at 19 with cover 213 and is open at 24.
        const std::int16_t cover = Cover(panel.stepFrames - 12 * panel.index - 3 * i, 6);
        // The cue belongs to the step on which the cover first drops below 255, so it sounds once
        // per opening.
        if (page.cover[i] == 255 && cover < 255) {
            Sound_PlayCue(i == page.currentPosition ? 104 : 103);
        }
        page.cover[i] = cover;
    }
}

// Uncovers the portraits in their display order; true when all are open.
template <typename Part>
bool Uncover(const RoundPanel& panel, Part& part, std::int32_t count, bool compact) {
    // The openings overlap: the portrait with order 2 starts after 2 * 4 = 8 steps and is open at
    // 14, or in the compact timing after 4 and open at 7. Covers are recomputed from stepFrames on
    // every call, so restarting the counter covers the portraits again, unlike in ShowPage.
    const std::int32_t n = compact ? 3 : 6;
    const std::int32_t apart = compact ? 2 : 4;
    bool open = true;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int16_t cover = Cover(panel.stepFrames - part.order[k] * apart, n);
        if (part.cover[k] == 255 && cover < 255 && panel.index == 0) {
            Sound_PlayCue(103);
        }
        part.cover[k] = cover;
        open = open && cover == 0;
    }
    return open;
}

void ShowTeam(RoundPanel& panel) {
    Count(panel, 2048);
    RoundTeamPart& team = panel.part.team;
    // The count is capped to the side's members, and a nonzero largeLayout selects the shorter,
    // compact timing.
    Uncover(panel, team, std::min<std::int32_t>(team.count, ROUND_SIDE_MEMBERS), team.largeLayout != 0);
}

// Starts up to four particles a quarter turn apart on a shrinking circle: the radius falls from 66
// at frame 0 to 6 at frame 10, while the start angle advances by 1/44 turn a frame. Slots still in
// use are passed over, so fewer start when the array is nearly full.
void StartParticles(RoundResultTeamPart& part, std::int32_t frame) {
    const float radius = static_cast<float>(kBurstRadius * (kBurstFrames - frame)) / kBurstFrames;
    std::int32_t started = 0;
    for (RoundParticle& particle : part.particles) {
        if (started == 4) {
            break;
        }
        if (particle.active != 0) {
            continue;
        }
        const float angle = (static_cast<float>(started) * 0.25f + static_cast<float>(frame) / 44.0f) * 6.2831853f;
        particle = RoundParticle{1, 0, kParticleSize, kParticleSize,
                                 static_cast<std::int16_t>(kBurstX + std::lround(radius * std::cos(angle))),
                                 static_cast<std::int16_t>(kBurstY + std::lround(radius * std::sin(angle)))};
        ++started;
    }
}

// The perfect win's sparkle burst: the particles and the two glows.
void StepBurst(RoundResultTeamPart& part) {
    // State 1 emits particles, 2 runs the closing glow and 3 is the end; any other value does
    // nothing, so the burst has to be started by setting 1.
    if (part.burstState == 1) {
        bool any = false;
        for (RoundParticle& particle : part.particles) {
            if (particle.active == 0) {
                continue;
            }
            // Ageing comes before StartParticles, so a slot freed in this step can be reused at
            // once and a new particle keeps age 0 until the next step.
            if (++particle.frames >= kParticleFrames) {
                particle.active = 0;
                continue;
            }
            particle.alpha = static_cast<std::int16_t>(particle.startAlpha - particle.startAlpha * particle.frames / kParticleFrames);
            any = true;
        }
        if (part.burstFrames < kBurstFrames) {
            part.glowA = 0;
            // Adds 21 a step, so from 0 glowB stands at 231 after the eleven emitting steps.
            part.glowB = static_cast<std::int16_t>(std::min(255, part.glowB + 255 / 12));
            StartParticles(part, part.burstFrames);
            ++part.burstFrames;
        } else if (!any) {
            // Reached once emission is over and no particle is left alive, so the closing glow
            // never overlaps the sparkles.
            part.burstState = 2;
            part.burstFrames = 0;
            Sound_PlayCue(14);
        }
        return;
    }
    if (part.burstState != 2) {
        return;
    }
    const std::int32_t f = ++part.burstFrames;
    // glowA climbs by 31 a step to 217 at step 7 and is back at 0 by step 14. glowB is then held
    // at 255 for steps 16 to 39 and falls to 0 over steps 40 to 49; step 50 ends the burst.
    if (f <= 7) {
        part.glowA = static_cast<std::int16_t>(std::min(255, part.glowA + 255 / 8));
    } else if (f <= 15) {
        part.glowA = static_cast<std::int16_t>(std::max(0, part.glowA - 255 / 8));
    } else if (f < 40) {
        part.glowA = 0;
        part.glowB = 255;
    } else if (f < 50) {
        part.glowB = static_cast<std::int16_t>(255 - 255 * (f - 39) / 10);
    } else {
        part.glowB = 0;
        part.burstState = 3;
    }
}

// A flawless team glows first, under phase flag B, and uncovers under flag A once B is cleared, on
// the next step at the earliest. Other teams go straight to the uncovering.
void ShowResultTeam(RoundPanel& panel) {
    Count(panel, 30000);
    RoundResultTeamPart& part = panel.part.result;
    const bool compact = part.largeLayout != 0;
    const std::int32_t n = compact ? 3 : 6;
    const std::int32_t count = std::min<std::int32_t>(part.count, MATCH_TEAM_SIZE);
    if (part.flawless != 0 && (panel.flags & ROUND_PANEL_PHASE_B) != 0) {
        // A member whose counter never started does not hold the glow up.
        bool all = true;
        // A negative timer is one not started: it gives no glow and does not advance. If all
        // timers are negative, the phase ends on this step.
        for (std::int32_t k = 0; k < count; ++k) {
            if (part.coverTimer[k] >= 0 && part.coverTimer[k] < n) {
                ++part.coverTimer[k];
            }
            part.glow[k] = static_cast<std::int16_t>(std::max<std::int32_t>(part.coverTimer[k], 0) * 255 / n);
            all = all && (part.coverTimer[k] < 0 || part.coverTimer[k] >= n);
        }
        if (all) {
            panel.flags &= ~ROUND_PANEL_PHASE_B;
        }
    } else if ((panel.flags & ROUND_PANEL_PHASE_A) != 0) {
        // Once the glow is over (or without it) the members uncover.
        if (Uncover(panel, part, count, compact)) {
            panel.flags &= ~ROUND_PANEL_PHASE_A;
        }
    }
    // The burst has its own state and counter, so it runs whichever phase the members are in.
    StepBurst(part);
}

void StepFlash(RoundPanel& panel) {
    if ((panel.flags & ROUND_PANEL_FLASH) == 0) {
        return;
    }
    // The blend rises by 51 a step to 255 at step 5, then falls by 17 a step: 238 at step 6, 17 at
    // step 19. Step 20 clears the flag, and a new flash needs it set again.
    const std::int32_t f = ++panel.flashFrames;
    if (f < kFlashPeak) {
        panel.blend = static_cast<std::int16_t>(51 * f);
    } else {
        panel.blend = static_cast<std::int16_t>(255 - (255 * f - 1275) / 15);
    }
    if (f >= kFlashEnd) {
        panel.blend = 0;
        panel.flashFrames = 0;
        panel.flags &= ~ROUND_PANEL_FLASH;
    }
}

// Positions are computed from the start point each step, so rounding does not add up: from 100 to
// 20 in 10 frames, step 3 gives 100 - 24 = 76. The last step copies the target instead of
// dividing, which also covers a frame count of 0.
void StepMove(RoundPanel& panel) {
    const std::int32_t f = ++panel.stepFrames;
    if (f < gRoundMoveFrames) {
        panel.x = static_cast<std::int16_t>(panel.fromX + f * (panel.toX - panel.fromX) / gRoundMoveFrames);
        panel.y = static_cast<std::int16_t>(panel.fromY + f * (panel.toY - panel.fromY) / gRoundMoveFrames);
        return;
    }
    panel.x = panel.toX;
    panel.y = panel.toY;
    SetLife(panel, ROUND_LIFE_SHOWN);
    if (HoldsCurrent(panel)) {
        Sound_PlayCue(108);
    }
}

// Only the offset moves; x and y keep the panel's place for the next time it is shown.
void StepLeave(RoundPanel& panel) {
    const std::int32_t f = ++panel.stepFrames;
    if (f < gRoundLeaveFrames) {
        panel.dx = static_cast<std::int16_t>(f * panel.offsetDx / gRoundLeaveFrames);
        panel.dy = static_cast<std::int16_t>(f * panel.offsetDy / gRoundLeaveFrames);
        return;
    }
    // Hiding goes with clearing the offset, since a panel still shown would jump back to its
    // place.
    SetLife(panel, ROUND_LIFE_HIDDEN);
    Settle(panel);
}

} // namespace

} // namespace Game::Round

using namespace Game::Round;

extern "C" {

void RoundPanel_StepEnter(RoundPanel* panel) {
    // The position uses the count before it is raised, so the first call draws the panel at its
    // full offset, and the ninth call arrives.
    const std::int32_t f = panel->stepFrames;
    if (f >= kEnterFrames) {
        Arrive(*panel);
        return;
    }
    if (panel->type == ROUND_PANEL_MESSAGE) {
        const RoundMessagePart& message = panel->part.message;
        panel->y = panel->fromY;
        // The box widens during steps 0 to 3 and gains height during steps 4 to 7. From width 20
        // to 100, step 2 gives 60.
        if (f < kGrowFrames) {
            panel->x = static_cast<std::int16_t>(panel->fromX + (panel->toX - panel->fromX) * f / kGrowFrames);
            panel->width = static_cast<std::int16_t>(message.startWidth + (message.finalWidth - message.startWidth) * f / kGrowFrames);
            panel->height = message.startHeight;
        } else {
            panel->x = panel->toX;
            panel->width = message.finalWidth;
            panel->height = static_cast<std::int16_t>(message.startHeight +
                                                      (message.finalHeight - message.startHeight) * (f - kGrowFrames) / kGrowFrames);
        }
    } else {
        // The offset shrinks to an eighth by step 7: 640 goes 640, 560 and so on to 80, and Arrive
        // clears the rest.
        panel->dx = static_cast<std::int16_t>(panel->offsetDx - panel->offsetDx * f / kEnterFrames);
        panel->dy = static_cast<std::int16_t>(panel->offsetDy - panel->offsetDy * f / kEnterFrames);
    }
    ++panel->stepFrames;
}

// Has no null check, unlike RoundPanel_Animate. The flash runs for every panel type, also those
// with no step of their own.
void RoundPanel_StepShown(RoundPanel* panel) {
    switch (panel->type) {
    case ROUND_PANEL_PAGE:
        ShowPage(*panel);
        break;
    case ROUND_PANEL_TEAM:
        ShowTeam(*panel);
        break;
    case ROUND_PANEL_MESSAGE:
        Count(*panel, 1000);
        // The text fades in over five steps, 51 at the first and 255 from the fifth on.
        panel->part.message.textAlpha = static_cast<std::int16_t>(std::min<std::int32_t>(panel->stepFrames, 5) * 51);
        break;
    case ROUND_PANEL_RESULT_TEAM:
        ShowResultTeam(*panel);
        break;
    default:
        break;
    }
    StepFlash(*panel);
}

// Runs one phase step per call: a panel that arrives in this call takes its first shown step in
// the next one. A hidden panel is left untouched.
void RoundPanel_Animate(RoundPanel* panel) {
    if (panel == nullptr) {
        return;
    }
    switch (panel->life) {
    case ROUND_LIFE_ENTERING:
        RoundPanel_StepEnter(panel);
        break;
    case ROUND_LIFE_SHOWN:
        RoundPanel_StepShown(panel);
        break;
    case ROUND_LIFE_MOVING:
        StepMove(*panel);
        break;
    case ROUND_LIFE_LEAVING:
        StepLeave(*panel);
        break;
    default:
        break;
    }
}

// Does nothing unless the panel is hidden, so repeated calls cannot restart an entry. The entry
// offsets have to be set beforehand; with both at 0 the panel stands in place while the entry
// counts.
void RoundPanel_Show(RoundPanel* panel) {
    if (panel != nullptr && panel->life == ROUND_LIFE_HIDDEN) {
        SetLife(*panel, ROUND_LIFE_ENTERING);
    }
}

// The start and final sizes come from the panel's message part and have to be filled in before the
// first step.
void RoundPanel_ShowGrowing(RoundPanel* panel, int32_t fromX, int32_t toX, int32_t y) {
    if (panel == nullptr || panel->life != ROUND_LIFE_HIDDEN) {
        return;
    }
    SetLife(*panel, ROUND_LIFE_ENTERING);
    panel->fromX = static_cast<std::int16_t>(fromX);
    panel->toX = static_cast<std::int16_t>(toX);
    panel->fromY = static_cast<std::int16_t>(y);
    panel->toY = static_cast<std::int16_t>(y);
    Sound_PlayCue(109);
}

void RoundPanel_StartMove(RoundPanel* panel, int32_t raise) {
    if (panel == nullptr || panel->life != ROUND_LIFE_SHOWN) {
        return;
    }
    SetLife(*panel, ROUND_LIFE_MOVING);
    panel->fromX = panel->x;
    panel->fromY = panel->y;
    panel->toX = panel->x;
    // Centres the panel in a height of 480 and lifts it by raise: height 80 and raise 20 give 200
    // - 20 = 180. x is its own target, so the move is vertical.
    panel->toY = static_cast<std::int16_t>((480 - panel->height) / 2 - raise);
}

void RoundPanel_StartLeave(RoundPanel* panel) {
    if (panel == nullptr || panel->life != ROUND_LIFE_SHOWN) {
        return;
    }
    // Relies on the order of the panel types: one added between PAGE and CONTINUE slides out
    // sideways too. The new offsetDx stays after the leave, so a later entry comes in from that
    // side unless it is set again.
    if (panel->type >= ROUND_PANEL_PAGE && panel->type <= ROUND_PANEL_CONTINUE) {
        const std::int32_t distance = 640 + 2 * Round_WideMarginX2();
        panel->offsetDx = static_cast<std::int16_t>(LeavesRight(*panel) ? distance : -distance);
        panel->offsetDy = 0;
    } else if (panel->offsetDx == 0 && panel->offsetDy == 0) {
        // Without an offset there is no way out, and the panel stays shown.
        return;
    }
    SetLife(*panel, ROUND_LIFE_LEAVING);
}

// Resets just the state and counter; position, emblem number, spin speed and the finished mark
// have to be set by the caller.
void EmblemFlight_Start(EmblemFlight* flight) {
    flight->state = 1;
    flight->stepFrames = 0;
    Sound_PlayCue(120);
}

// States 1 to 5 fade in, hold, fly, spin down and fade out, each timed by its entry in
// gRoundFlightFrames; 0 is idle and 6 is done.
void EmblemFlight_Step(EmblemFlight* flight) {
    const std::int16_t* d = gRoundFlightFrames;
    switch (flight->state) {
    case 0:
        return;
    case 1:
        ++flight->stepFrames;
        // A length of 0 gives full alpha at once and avoids the division.
        flight->alpha = static_cast<std::uint16_t>(d[0] > 0 ? std::min(255, flight->stepFrames * 255 / d[0]) : 255);
        if (flight->stepFrames >= d[0]) {
            flight->state = 2;
            flight->stepFrames = 0;
        }
        break;
    case 2:
        // The target is read when the hold ends, with the row's current offset included, so a row
        // that moves later is not followed.
        if (++flight->stepFrames >= d[1]) {
            flight->state = 3;
            flight->stepFrames = 0;
            flight->fromX = flight->x;
            flight->fromY = flight->y;
            // Without the row the emblem would fly to, it stays where it is.
            flight->toX = flight->x;
            flight->toY = flight->y;
            const RoundPanel* row =
                RoundScreen_FindPanel(ROUND_PANEL_EMBLEMS, flight->emblem / 4, gRoundScreen.panels, ROUND_SCREEN_PANELS);
            if (row != nullptr) {
                // Four emblems to a row: emblem 6 belongs to row 1, column 2, and lands 27 + 270 =
                // 297 right of the row's left edge.
                flight->toX = static_cast<std::int16_t>(row->x + row->dx + 27 + 135 * (flight->emblem % 4));
                flight->toY = static_cast<std::int16_t>(row->y + row->dy + 28);
            }
        }
        break;
    case 3: {
        const std::int32_t f = ++flight->stepFrames;
        if (f >= d[2]) {
            flight->state = 4;
            flight->stepFrames = 0;
            flight->x = flight->toX;
            flight->y = flight->toY;
        } else {
            flight->x = static_cast<std::int16_t>(flight->fromX + (flight->toX - flight->fromX) * f / d[2]);
            flight->y = static_cast<std::int16_t>(flight->fromY + (flight->toY - flight->fromY) * f / d[2]);
        }
        break;
    }
    case 4:
        // The spin loses half a unit a step until it is down to kOne, and the wait of d[3] steps
        // starts after that. The emblem then turns on until its phase is in the first unit, so it
        // always stops near the same angle. That needs a positive speed or a phase already below
        // kOne.
        if (flight->spinSpeed > kOne) {
            flight->spinSpeed = std::max(kOne, flight->spinSpeed - kOne / 2);
        } else if (++flight->stepFrames >= d[3] && flight->spinPhase < kOne) {
            flight->state = 5;
            flight->stepFrames = 0;
            // Cleared before the shared spin update below, so the phase stays where the emblem
            // stopped.
            flight->spinSpeed = 0;
            flight->finished = 1;
            Sound_PlayCue(121);
        }
        break;
    case 5:
        ++flight->stepFrames;
        flight->alpha = static_cast<std::uint16_t>(
            d[4] > 0 ? std::max(0, 255 - flight->stepFrames * 255 / d[4]) : 0);
        if (flight->stepFrames >= d[4]) {
            flight->state = 6;
            flight->stepFrames = 0;
        }
        break;
    default:
        break;
    }
    // Runs in every state but 0. Subtracting a turn keeps the remainder: 9.5 units plus 1 becomes
    // 0.5. Each full turn repeats the cue until the emblem is finished.
    flight->spinPhase += flight->spinSpeed;
    if (flight->spinPhase >= kTurn) {
        flight->spinPhase -= kTurn;
        if (flight->finished == 0) {
            Sound_PlayCue(120);
        }
    }
}

void RoundColour_FramePair(int32_t type, uint8_t* outA, uint8_t* outB, int32_t t, int32_t alternate) {
    // The continue panel keeps its own pair even when alternate is set. t = 0 gives the plain
    // frame and 255 the highlight.
    const RoundRgb* pair = type == ROUND_PANEL_CONTINUE ? gRoundFrameContinue
                           : alternate != 0             ? gRoundFrameAlternate
                                                        : gRoundFrameNormal;
    BlendPair(outA, outB, pair, gRoundFrameHighlight[0], gRoundFrameHighlight[1], t);
}

void RoundColour_ToPair(uint8_t* outA, uint8_t* outB, const uint8_t* p, const uint8_t* q, int32_t t) {
    BlendPair(outA, outB, gRoundBasePair, p, q, t);
}

void RoundColour_FixedBlend(uint8_t* outA, uint8_t* outB, int32_t t) {
    BlendPair(outA, outB, gRoundBlendFrom, gRoundBlendTo[0], gRoundBlendTo[1], t);
}

// Writes three bytes to record and nine to out, the row's three colours one after another.
void RoundColour_SetPair(uint8_t* record, uint8_t* out, int32_t row) {
    std::memcpy(record, gRoundFixedPrim, sizeof(RoundRgb));
    for (std::int32_t k = 0; k < 3; ++k) {
        std::memcpy(out + 3 * k, Row(row, k), sizeof(RoundRgb));
    }
}

void RoundColour_Gradient(uint8_t* record, uint8_t* out, int32_t row, int32_t step) {
    std::memcpy(record, gRoundFixedPrim, sizeof(RoundRgb));
    step = std::clamp(step, 0, 9);
    // Steps 0 to 2 go from the first colour to the second in thirds, and steps 3 to 9 on to the
    // third in sixths. Step 3 is exactly the second colour, so the halves join without a jump.
    if (step < 3) {
        BlendBy(out, Row(row, 0), Row(row, 1), step, 3);
    } else {
        BlendBy(out, Row(row, 1), Row(row, 2), step - 3, 6);
    }
}

} // extern "C"
