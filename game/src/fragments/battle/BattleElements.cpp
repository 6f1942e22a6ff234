// The battle screen's elements: finding one, its commands, and the per-frame animation.
//
// An element's animations run on its "in-ness", kept beside the record: 0 when it is out (off its
// place toward its edge, shrunk or faded), 1 when it sits at its place. A slide or fade steps the
// in-ness by one of its length's steps per frame once its delay is over, so an animation started
// while another runs carries on from where the element is, and sliding out an element that is out
// moves nothing. The record always holds what is drawn: its place and look for the current
// in-ness.
//
// Index: 1. finding elements / 2. places and colours / 3. the frame / 4. commands

#include "game/fragments/battle/BattleElements.h"

#include "BattleInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// An element's index here is also its index in sMotion, so the two arrays must stay in the same
// order. Lookups take the first match from the front.
ScreenElement gBattleElements[BATTLE_ELEMENT_COUNT];
BattleElementData gBattleElementData;

using namespace Game::Battle;

namespace {

// ---- 1. finding elements ----

struct Motion {
    // Runs from 0 to 1 and changes only a step at a time or by a jump to either end, so an
    // interrupted animation leaves a fraction that the next one starts from.
    float in;
    // The place when fully in.
    std::int16_t x;
    std::int16_t y;
    std::int16_t width;
    std::int16_t height;
};

Motion sMotion[BATTLE_ELEMENT_COUNT];
// Null turns it off. Element_Command calls it before the lookup, so it also hears commands for
// elements that are not found.
void (*sListener)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) = nullptr;

// Kinds the screen has one of, found by kind alone.
bool Single(std::int32_t kind) {
    switch (kind) {
    case kElementMessageBox:
    case kElementLine:
    case kElementFace:
    case kElementBattleClock:
    case kElementTurnBanner:
    case kElementFrame:
    case kElementReplayMarker:
    case kElementDemoMarker:
    case kElementDemoNotice:
    case kElementWipe:
        return true;
    default:
        return false;
    }
}

// Side is ignored for the single kinds, and sub counts only for the two kinds in bySub. For the
// rest the first record of that kind and side wins, whatever sub was asked for. Returns -1 when
// nothing matches.
std::int32_t IndexOf(std::int32_t kind, std::int32_t side, std::int32_t sub) {
    const bool bySub = kind == kElementPartySmall || kind == kElementMemberHighlight;
    for (std::int32_t i = 0; i < BATTLE_ELEMENT_COUNT; ++i) {
        const ScreenElement& e = gBattleElements[i];
        if (e.type != kind) {
            continue;
        }
        if (Single(kind) || (e.side == side && (!bySub || e.sub == sub))) {
            return i;
        }
    }
    return -1;
}

// ---- 2. places and colours ----

const BattleElementData& Data() {
    return gBattleElementData;
}

// -1 when the side's edge is the left one, +1 for the right one.
std::int32_t EdgeDirection(const ScreenElement& e) {
    // Any side other than 1 counts as left.
    return e.side == 1 ? 1 : -1;
}

bool MovesAlongX(std::int32_t type) {
    return (type >= 0 && type <= 3) || (type >= 16 && type <= 18);
}

// These types fade as part of their slide, which is why Place sends their fades and slides down
// the same path.
bool MovesAlongY(std::int32_t type) {
    return type >= 4 && type <= 8;
}

bool IsMenuType(std::int32_t type) {
    return (type >= 10 && type <= 17) || type == 20;
}

// Every other command, 0 included, counts as going out.
bool IsComingIn(std::int32_t command) {
    return command == kSlideIn || command == kFadeIn;
}

// Frames of a whole animation of the element's type: in-steps from out to in.
std::int32_t Length(std::int32_t type, std::int32_t command) {
    if (IsMenuType(type)) {
        return IsComingIn(command) ? Data().menuInFrames : Data().menuOutFrames;
    }
    if (type == kElementTurnBanner) {
        return Data().wipeFrames;
    }
    if (type == kElementFrame) {
        return BATTLE_ELEMENT_FRAME_STEPS;
    }
    return Data().slideFrames;
}

// The frames an animation started now lasts, delay included.
std::int32_t StartFrames(const ScreenElement& e, std::int32_t command, std::int32_t delay) {
    const BattleElementData& d = Data();
    std::int32_t frames = 0;
    if (e.type <= 9 || e.type == 18 || e.type == 19) {
        // The frames left of the running animation are taken off, so a reversal lasts as long as
        // the part already done. With slideFrames 10 and 4 frames left of a slide in, 6 steps are
        // done and sliding out takes 10 - 4 = 6 frames.
        frames = delay + d.slideFrames - e.framesLeft;
    } else if (IsMenuType(e.type)) {
        const std::int32_t most = command == kSlideIn ? d.menuInFrames : d.menuOutFrames;
        // The cap swallows the delay of a menu element at rest: with menuInFrames 8, a delay of 5
        // and no frames left, min(5 + 8 - 0 + 1, 8) gives 8.
        frames = std::min(delay + d.menuInFrames - e.framesLeft + 1, most);
    } else if (e.type == kElementTurnBanner) {
        frames = delay + d.wipeFrames;
    } else if (e.type == kElementFrame) {
        frames = BATTLE_ELEMENT_FRAME_STEPS;
    } else {
        frames = delay + d.slideFrames;
    }
    // The count is stored in a byte, so it must fit 0 to 255. A count of 0 means UpdateOne skips
    // the element and nothing moves.
    return std::clamp(frames, 0, 255);
}

// Each type has four rows: two variants for side 0, then two for side 1. A nonzero argument forces
// variant 1, otherwise the low bit of sub picks it: side 1, sub 3 gives 2 * 1 + 1 = row 3. Null
// for a type beyond the table.
const BattleElementLayout* Row(const ScreenElement& e, std::int32_t argument) {
    if (e.type >= BATTLE_ELEMENT_TYPES) {
        return nullptr;
    }
    const std::int32_t variant = argument != 0 ? 1 : e.sub & 1;
    return &Data().layouts[e.type][2 * (e.side & 1) + variant];
}

// Rounds to nearest, halves away from zero: 255 at 0.5 gives 128.
std::int16_t Scaled(std::int32_t value, float fraction) {
    return static_cast<std::int16_t>(std::lround(static_cast<float>(value) * fraction));
}

// Turns the in-ness back into a whole step for the tables: 0.6 of a length of 10 is step 6. The
// clamp keeps a long length from reading past the last entry.
std::int32_t StepIndex(float in, std::int32_t length) {
    return std::clamp(static_cast<std::int32_t>(std::lround(in * static_cast<float>(length))), 0,
                      BATTLE_ELEMENT_STEPS - 1);
}

// The record's place and look for its in-ness.
void Place(ScreenElement& e, const Motion& m, std::int32_t command) {
    const BattleElementData& d = Data();
    const float in = m.in;
    const float out = 1.0f - in;
    // Starting from the full place every time keeps offsets from adding up from frame to frame,
    // and drops any left by an earlier effect.
    e.x = m.x;
    e.y = m.y;
    e.width = m.width;
    e.height = m.height;
    const bool fade = command == kFadeIn || command == kFadeOut;
    // For the other types a fade changes only the alpha, and the element stands at its full place
    // throughout.
    if (fade && !MovesAlongY(e.type)) {
        e.colour[3] = static_cast<std::uint8_t>(Scaled(255, in));
        return;
    }
    switch (e.type) {
    case 0:
    case 1:
    case 2:
    case 3:
        // Fully in, the table is not consulted, so the element lands exactly on its place whatever
        // the last easing entry holds.
        if (in < 1.0f) {
            e.x = static_cast<std::int16_t>(m.x + EdgeDirection(e) * d.easing[StepIndex(in, d.slideFrames)]);
        }
        break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        e.y = static_cast<std::int16_t>(m.y + Scaled(d.stepY, out));
        e.colour[3] = static_cast<std::uint8_t>(Scaled(255, in));
        break;
    case 9: {
        const std::int32_t full = d.easing[0];
        // The easing entry is a distance still to go, turned here into a share of the whole: with
        // easing[0] 200 and an entry of 50, the element is at 1 - 50 / 200 = 0.75 of its size. A
        // zero first entry falls back to the plain in-ness, which avoids dividing by zero.
        const float grown = full != 0 ? 1.0f - static_cast<float>(d.easing[StepIndex(in, d.slideFrames)]) / full : in;
        e.width = Scaled(m.width, grown);
        e.height = Scaled(m.height, grown);
        break;
    }
    case 18:
        e.x = static_cast<std::int16_t>(m.x + EdgeDirection(e) * Scaled(d.stepX, out));
        break;
    case 19:
    case 20:
    case 21:
    case 22:
        e.colour[3] = static_cast<std::uint8_t>(Scaled(255, in));
        break;
    case kElementTurnBanner:
        e.width = Scaled(m.width, in);
        break;
    case kElementFrame: {
        const std::int16_t inset = d.frameSteps[StepIndex(in, BATTLE_ELEMENT_FRAME_STEPS)];
        e.x = static_cast<std::int16_t>(m.x + inset);
        e.y = static_cast<std::int16_t>(m.y + inset);
        // Twice the inset comes off because x and y have already moved by one, which keeps the
        // frame centred: inset 6 turns 100 wide into 88.
        e.width = static_cast<std::int16_t>(m.width - 2 * inset);
        e.height = static_cast<std::int16_t>(m.height - 2 * inset);
        break;
    }
    default:
        // Zoom about the centre of the place.
        e.width = Scaled(m.width, in);
        e.height = Scaled(m.height, in);
        // At in-ness 0.5 a width of 100 becomes 50 and x moves right by 25.
        e.x = static_cast<std::int16_t>(m.x + (m.width - e.width) / 2);
        e.y = static_cast<std::int16_t>(m.y + (m.height - e.height) / 2);
        break;
    }
}

// Copies the alpha along with the colour, so a caller that wants to keep the current alpha must
// save it first.
void SetColour(ScreenElement& e, const std::uint8_t* rgba) {
    std::memcpy(e.colour, rgba, sizeof e.colour);
}

// The element's colour of command 3: its controller's, the clock's warning level's or its type's.
const std::uint8_t* BaseColour(const ScreenElement& e, std::int32_t level) {
    const BattleElementData& d = Data();
    switch (e.type) {
    case 0:
    case 1:
    case 2:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 28: {
        // The low bits of side and sub pick a controller port, and the port picks the colour, so
        // the colour follows the controller rather than the position on screen.
        const BattleInput& input = gBattle.input[e.side & 1];
        return d.portColours[input.ports[e.sub & 1] & 3];
    }
    case kElementMessageBox:
        // Here sub is itself the colour index, with no port lookup.
        return d.portColours[e.sub & 3];
    case kElementCommandClock:
        return d.clockColours[std::clamp(level, 0, 2)];
    default:
        return e.type < BATTLE_ELEMENT_TYPES ? d.typeColours[e.type] : d.flashColour;
    }
}

// Command 3: the base colour, opaque.
void Recolour(ScreenElement& e, std::int32_t level) {
    SetColour(e, BaseColour(e, level));
    e.colour[3] = 255;
}

// Writes the place to both the motion and the record but leaves the in-ness alone, so the record
// shows the full place until the next animated frame. With placeOnly the record's words are kept.
// A type without a row changes nothing.
void Reset(ScreenElement& e, Motion& m, std::int32_t argument, bool placeOnly) {
    const BattleElementLayout* row = Row(e, argument);
    if (row == nullptr) {
        return;
    }
    m.x = e.x = row->x;
    m.y = e.y = row->y;
    m.width = e.width = row->width;
    m.height = e.height = row->height;
    if (!placeOnly) {
        std::memcpy(e.words, row->words, sizeof e.words);
    }
}

// Shifts the resting place and the drawn place by the same amount, so a running animation keeps
// its offset. Outward is 1: with stepX 8, an element on side 0 moves by -8, and inward by +8.
// Types in neither group stay put.
void Step(ScreenElement& e, Motion& m, std::int32_t toward) {
    if (MovesAlongX(e.type)) {
        const auto dx = static_cast<std::int16_t>(toward * EdgeDirection(e) * Data().stepX);
        m.x = static_cast<std::int16_t>(m.x + dx);
        e.x = static_cast<std::int16_t>(e.x + dx);
    } else if (MovesAlongY(e.type)) {
        const auto dy = static_cast<std::int16_t>(toward * Data().stepY);
        m.y = static_cast<std::int16_t>(m.y + dy);
        e.y = static_cast<std::int16_t>(e.y + dy);
    }
}

// ---- 3. the frame ----

void Animate(ScreenElement& e, Motion& m) {
    const float target = IsComingIn(e.running) ? 1.0f : 0.0f;
    const std::int32_t length = Length(e.type, e.running);
    if (length <= 0) {
        m.in = target;
    } else {
        // In-steps still to go; the frames before them are the delay.
        const float steps = std::fabs(target - m.in) * static_cast<float>(length);
        // The small allowance absorbs float error from repeated steps, which could otherwise round
        // 6.0000002 up to 7 and start the motion a frame early.
        const auto toGo = static_cast<std::int32_t>(std::ceil(steps - 1e-3f));
        // With length 10, in-ness 0 and a delay of 3 the count starts at 13, so three frames pass
        // before the first step at 10.
        if (e.framesLeft <= toGo) {
            const float step = 1.0f / static_cast<float>(length);
            m.in = target > m.in ? std::min(target, m.in + step) : std::max(target, m.in - step);
        }
    }
    // The last frame lands on the target even when the count was too short for all the steps.
    if (e.framesLeft == 1) {
        m.in = target;
    }
    Place(e, m, e.running);
    // Shown from the first frame, delay included, and also while going out; hiding waits for the
    // end in UpdateOne.
    e.flags &= static_cast<std::uint8_t>(~ELEMENT_HIDDEN);
}

void UpdateOne(ScreenElement& e, Motion& m) {
    if (e.framesLeft == 0) {
        return;
    }
    switch (e.running) {
    case kSlideIn:
    case kSlideOut:
    case kFadeOut:
    case kFadeIn:
        Animate(e, m);
        break;
    case kShake:
        if (e.type == kElementPanel) {
            // The swing alternates and shrinks by one each frame: 4 frames left gives -3, then +2,
            // -1 and 0, so the panel ends on its place.
            const std::int32_t n = e.framesLeft - 1;
            e.x = static_cast<std::int16_t>(m.x + n * (n % 2 == 0 ? 1 : -1));
        }
        break;
    case kFlash: {
        const std::uint8_t alpha = e.colour[3];
        // Bit 2 of the count swaps the colour every four frames: flash at 7 to 4, base at 3 to 1,
        // so a flash ends on the base colour. The alpha is put back so that a faded element stays
        // faded.
        SetColour(e, (e.framesLeft & 4) != 0 ? Data().flashColour : BaseColour(e, 0));
        e.colour[3] = alpha;
        break;
    }
    default:
        break;
    }
    // Runs on the last frame too, so the side becomes ready on the first update after the
    // animation ends. The side check keeps the index within the two inputs.
    if ((e.flags & ELEMENT_HOLDS_READY) != 0 && e.side < 2) {
        gBattle.input[e.side].ready = 0;
    }
    if (--e.framesLeft != 0) {
        return;
    }
    if (IsComingIn(e.running)) {
        // Contents appear only once the element has fully arrived.
        e.flags &= static_cast<std::uint8_t>(~(ELEMENT_HIDDEN | ELEMENT_NO_CONTENTS));
    }
    e.running = 0;
    // Tested whatever command just ended, so a shake or flash that replaces an unfinished slide
    // out still hides the element when it finishes.
    if ((e.flags & ELEMENT_HIDE_AT_END) != 0) {
        e.flags = static_cast<std::uint8_t>((e.flags | ELEMENT_HIDDEN) & ~ELEMENT_HIDE_AT_END);
    }
}

} // namespace

namespace Game::Battle {

void SetElementCommandListenerForTests(void (*listener)(int32_t, int32_t, int32_t, int32_t, int32_t)) {
    sListener = listener;
}

void ResetElementsForTests() {
    // Puts every in-ness at out and clears the stored places. The records and the listener are
    // left as they are.
    std::memset(sMotion, 0, sizeof sMotion);
}

} // namespace Game::Battle

extern "C" {

// ---- 4. commands ----

void Element_Command(int32_t kind, int32_t side, int32_t sub, int32_t command, int32_t argument) {
    if (sListener != nullptr) {
        sListener(kind, side, sub, command, argument);
    }
    const std::int32_t index = IndexOf(kind, side, sub);
    if (index < 0) {
        return;
    }
    ScreenElement& e = gBattleElements[index];
    Motion& m = sMotion[index];
    switch (command) {
    case kResetLayout:
        Reset(e, m, argument, false);
        break;
    case kRefreshLayout:
        // Takes the place from the table again but keeps the words. Other types ignore the
        // command.
        if (e.type == kElementPanel || e.type == kElementMessageBox || e.type == kElementLine) {
            Reset(e, m, 0, true);
        }
        break;
    case kColour:
        Recolour(e, argument);
        break;
    case kSetFlags:
        e.flags |= static_cast<std::uint8_t>(argument);
        break;
    case kClearFlags:
        e.flags &= static_cast<std::uint8_t>(~argument);
        break;
    case kSetSide:
        // Later calls find the element under its new side. Its place stays until a layout command
        // reads the new side's row; kSetSub works the same way.
        e.side = static_cast<std::uint8_t>(argument);
        break;
    case kSetValue:
        e.value = argument;
        break;
    case kSetSub:
        e.sub = static_cast<std::uint8_t>(argument);
        break;
    case kStop:
        // Freezes the element where it is drawn. The in-ness stays, so a later slide carries on
        // from there, and ELEMENT_HIDE_AT_END is not cleared.
        e.running = 0;
        e.framesLeft = 0;
        break;
    case kSlideIn:
    case kSlideOut:
    case kFadeOut:
    case kFadeIn:
        // StartFrames reads the old framesLeft, so it must run before the count is overwritten.
        e.framesLeft = static_cast<std::uint8_t>(StartFrames(e, command, argument));
        e.running = static_cast<std::uint8_t>(command);
        if (IsComingIn(command)) {
            // Without this, a slide in that interrupts a slide out would hide the element on
            // arrival.
            e.flags &= static_cast<std::uint8_t>(~ELEMENT_HIDE_AT_END);
        } else {
            e.flags |= ELEMENT_HIDE_AT_END;
        }
        break;
    case kStepOutward:
        Step(e, m, 1);
        break;
    case kStepInward:
        Step(e, m, -1);
        break;
    case kShake:
        e.running = kShake;
        e.framesLeft = static_cast<std::uint8_t>(std::clamp(argument, 0, BATTLE_ELEMENT_MAX_SHAKE));
        break;
    case kFlash:
        e.running = kFlash;
        e.framesLeft = Data().flashFrames;
        break;
    default:
        break;
    }
}

// Points into the array itself, so writes through it change the drawn record. Null when there is
// no such element.
ScreenElement* Element_Get(int32_t kind, int32_t side, int32_t sub) {
    const std::int32_t index = IndexOf(kind, side, sub);
    return index >= 0 ? &gBattleElements[index] : nullptr;
}

// A missing element reads as 0, the same as a stored 0.
int32_t Element_GetValue(int32_t kind, int32_t side, int32_t sub) {
    const ScreenElement* e = Element_Get(kind, side, sub);
    return e != nullptr ? e->value : 0;
}

int32_t Element_TestFlags(int32_t kind, int32_t side, int32_t sub, int32_t mask) {
    const ScreenElement* e = Element_Get(kind, side, sub);
    // A missing element passes for any mask, so Element_IsHidden reports it as hidden.
    return e == nullptr || (e->flags & mask) != 0 ? 1 : 0;
}

int32_t Element_IsHidden(int32_t kind, int32_t side, int32_t sub) {
    return Element_TestFlags(kind, side, sub, ELEMENT_HIDDEN);
}

void BattleHud_LayoutElement(ScreenElement* element, int32_t argument) {
    if (element != nullptr) {
        // The stored motion is not touched, so an element of the array goes back to its old stored
        // place on its next animated frame.
        Motion unused{};
        Reset(*element, unused, argument, false);
    }
}

void BattleHud_ColourElement(ScreenElement* element, int32_t level) {
    if (element != nullptr) {
        Recolour(*element, level);
    }
}

// The type, side and sub of each record must be filled in first, since the layout row and the
// colour are chosen from them.
void Element_SetUpAll(void) {
    for (std::int32_t i = 0; i < BATTLE_ELEMENT_COUNT; ++i) {
        ScreenElement& e = gBattleElements[i];
        Motion& m = sMotion[i];
        // What a battle before left running or shown does not carry over.
        e.running = 0;
        e.framesLeft = 0;
        m.in = 0.0f;
        Reset(e, m, 0, false);
        Recolour(e, 0);
        // The other flags are kept. A slide or fade in clears both of these when it ends, and the
        // hidden one already on its first frame.
        e.flags |= ELEMENT_HIDDEN | ELEMENT_NO_CONTENTS;
    }
}

void Element_UpdateAll(void) {
    // Both sides start each frame ready, and UpdateOne clears a side while one of its holding
    // elements still runs. Setting this after the loop would wipe out those holds.
    gBattle.input[0].ready = 1;
    gBattle.input[1].ready = 1;
    for (std::int32_t i = 0; i < BATTLE_ELEMENT_COUNT; ++i) {
        UpdateOne(gBattleElements[i], sMotion[i]);
    }
}

} // extern "C"
