// Each side's pick column: the token stack as a small physics simulation in sub-steps (fall,
// bounce on the inner end, fixed spacing with a momentum exchange), the tokens shrinking away after
// a clear, the slide in and out with the cards, the impact sounds and the drawing of strip, labels,
// pips and token trails.
//
//   1. stack and picks / 2. simulation / 3. update and rectangle / 4. drawing

#include "game/fragments/order_select/OrderSelect.h"

#include "../ui_library/UiDrawWords.h"

#include "game/audio/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Positions count outwards from the column's inner end, so a token is drawn at base - p at the top
// and base + p at the bottom. The lowest token rests near 22 and the i-th near 22 + 22 * i, which
// is where DrawStrip puts the pips.
constexpr float kFloor = 22.0f;
constexpr float kSpacing = 22.0f;
constexpr float kDropHeight = 180.0f;
// One unit more than kSpacing, so a new token starts clear of the token below it and the pair test
// in SubStep does not fire at once.
constexpr float kDropGap = 23.0f;
constexpr float kRestitution = 0.42f;
// Taken off the velocity once per sub-step, so velocities are units per sub-step, not per frame.
constexpr float kGravity = 0.029f;
// Added when a pair is pushed apart, so that rounding does not leave the gap a hair under kSpacing
// and trigger the same contact again.
constexpr float kSeparation = 0.001f;
// Counted in sub-steps: with a frame step of 1, six go by per frame and a token takes 67 frames to
// shrink away.
constexpr float kVanishTime = 400.0f;
constexpr std::int32_t kSubSteps = 6;
constexpr float kPulsePeriod = 75.0f;
constexpr float kTwoPi = 6.2831853f;
constexpr std::int32_t kStripWidth = 32;
constexpr std::int32_t kStripX[2] = {47, 563};
// The inner end when hidden and when open, by side. Hidden, it lies on the screen's edge (0 or
// 480), so the strip has no height.
constexpr float kSlideFrom[2] = {0.0f, 480.0f};
constexpr float kSlideTo[2] = {220.0f, 230.0f};
constexpr std::int32_t kLabelAbove = 156;
constexpr std::int32_t kLabelBelow = 143;
// The impact sound's strengths by how hard the stack was hit.
constexpr float kImpactHard = 410.0f;
// Impact is speed times 100. A fall of 203 units ends near sqrt(2 * 0.029 * 203) = 3.43, an impact
// of 343, which lies between medium and hard.
constexpr float kImpactMedium = 150.0f;
constexpr float kImpactSoft = 20.0f;
constexpr std::int32_t kClearSound = 1;
// Body bands shaded from the outer colour to the inner one.
constexpr std::int32_t kBandHeight = 8;

void (*sEffectPlayer)(std::int32_t, std::int32_t, std::int32_t) = nullptr;

void PlayEffect(std::int32_t kind, std::int32_t side) {
    (sEffectPlayer != nullptr ? sEffectPlayer : Sound_PlayEffectByKind)(kind, side, 0);
}

// The reference points into the ring entry that is current at the time of the call; once c->ring
// moves on, it refers to an older position.
float& Current(OrderColumn* c, OrderToken& t) {
    return t.position[c->ring];
}

// The tokens in use, lowest first; equal positions keep slot order.
std::int32_t SortTokens(OrderColumn* c, OrderToken** order) {
    // The order array needs room for ORDER_MEMBERS pointers; entries from the returned count on
    // are left unset. The pointers lead to the column's own tokens, so SubStep changes them in
    // place.
    std::int32_t n = 0;
    for (OrderToken& t : c->token) {
        if (t.owner != -1) {
            order[n++] = &t;
        }
    }
    const std::uint8_t ring = c->ring;
    std::stable_sort(order, order + n,
                     [ring](const OrderToken* a, const OrderToken* b) { return a->position[ring] < b->position[ring]; });
    return n;
}

void LaunchTokens(OrderColumn* c) {
    for (OrderToken& t : c->token) {
        if (t.owner == -1) {
            continue;
        }
        // The slot that has shrunk furthest (timers compared whole, capped at 1000).
        std::int32_t best = 0;
        // Among equal timers the lowest slot wins. A slot just filled holds 400, so the next token
        // of the same clear goes to another slot; on a second clear during the shrinking, the most
        // shrunken ghosts are replaced first.
        std::int32_t bestTimer = 0;
        for (std::int32_t k = 0; k < ORDER_MEMBERS; ++k) {
            const std::int32_t timer = std::min(static_cast<std::int32_t>(c->vanishing[k].timer), 1000);
            if (k == 0 || timer < bestTimer) {
                best = k;
                bestTimer = timer;
            }
        }
        OrderVanishingToken& v = c->vanishing[best];
        v.position = t.position[c->ring];
        v.timer = kVanishTime;
        v.owner = t.owner;
        // Zeroed positions keep the freed slot from raising the start height that DropToken takes
        // from the highest position of the whole array.
        std::memset(t.position, 0, sizeof t.position);
        t.velocity = 0.0f;
        t.owner = -1;
        t.member = 0;
    }
}

// One step of the stack. The order found before the move holds for the whole step, and the
// sequence matters: move, bounce on the floor, part the pairs from the bottom up, then apply
// gravity for the next step.
void SubStep(OrderColumn* c) {
    OrderToken* order[ORDER_MEMBERS];
    const std::int32_t n = SortTokens(c, order);
    const auto next = static_cast<std::uint8_t>((c->ring + 1) % ORDER_RING);
    for (std::int32_t i = 0; i < n; ++i) {
        // The new position goes into the next ring entry and the old one stays behind as history,
        // from which DrawTokens takes the trail.
        order[i]->position[next] = order[i]->position[c->ring] + order[i]->velocity;
    }
    c->ring = next;
    if (n == 0) {
        return;
    }
    OrderToken& lowest = *order[0];
    float& low = Current(c, lowest);
    if (low < c->floor) {
        // The depth below the floor is mirrored and damped: with the floor at 22, a position of 20
        // becomes 22 + 2 * 0.42 = 22.84. The velocity turns only if the token was falling; -3
        // gives an impact of 300 and a new velocity of 1.26.
        low = c->floor + (c->floor - low) * kRestitution;
        if (lowest.velocity < 0.0f) {
            c->impact = std::max(c->impact, -lowest.velocity * 100.0f);
            lowest.velocity = -lowest.velocity * kRestitution;
        }
    }
    // 0.058 is twice kGravity, so this is the speed gained by falling one unit from rest. It is a
    // separate literal and does not follow a change of kGravity.
    const float friction = std::sqrt(0.058f);
    for (std::int32_t j = 0; j + 1 < n; ++j) {
        OrderToken& l = *order[j];
        OrderToken& u = *order[j + 1];
        float& lp = Current(c, l);
        float& up = Current(c, u);
        if (up - lp >= kSpacing) {
            continue;
        }
        // The lowest place the lower token may take: the floor, or one spacing above the token
        // beneath it, which the previous pass of this loop has already corrected.
        const float support = j == 0 ? c->floor : Current(c, *order[j - 1]) + kSpacing;
        const float lv0 = l.velocity;
        const float uv0 = u.velocity;
        // m is the lower token's place if the pair is parted evenly about its middle; t lifts the
        // pair when that place is not above the support. For positions 22 and 40 on floor 22, m is
        // 20 and t is 2.001, giving 22.001 and 44.002.
        const float m = (lp + up - kSpacing) * 0.5f;
        const float t = m <= support ? support - m + kSeparation : 0.0f;
        lp = m + t;
        if (t > 0.0f) {
            l.velocity -= friction * t;
            u.velocity -= friction * t;
        }
        up = lp + kSpacing + kSeparation;
        // Only tokens closing in on one another exchange speed. The sum is kept and the two values
        // nearly swap: 0 below and -2 above become about -2.05 and 0.05.
        if (l.velocity > u.velocity) {
            const float vl = l.velocity;
            const float vu = u.velocity;
            u.velocity = (1.95f * vl - 0.05f * vu) / 1.9f;
            l.velocity = (1.95f * vu - 0.05f * vl) / 1.9f;
        }
        // The largest velocity change of the frame counts, so one hard contact is not hidden by
        // softer ones. A token at rest only regains 0.029 per sub-step, an impact of about 2.9,
        // well below the softest sound.
        c->impact = std::max({c->impact, std::fabs(l.velocity - lv0) * 100.0f, std::fabs(u.velocity - uv0) * 100.0f});
    }
    for (std::int32_t i = 0; i < n; ++i) {
        order[i]->velocity -= kGravity;
    }
}

// The inner end's y, linear in the timer while sliding: halfway it is 110 at the top and 355 at
// the bottom. GetRect and Draw both use it, so rectangle and picture move together.
float Base(const OrderColumn* c) {
    const std::int32_t s = c->side != 0 ? 1 : 0;
    if (c->state == ORDER_COLUMN_HIDDEN) {
        return kSlideFrom[s];
    }
    if (c->state == ORDER_COLUMN_OPEN) {
        return kSlideTo[s];
    }
    return kSlideFrom[s] + (kSlideTo[s] - kSlideFrom[s]) * (c->timer / ORDER_OPEN_TIME);
}

// The column's address names its rectangle in the dirty list, so the column must stay at the same
// address between Update and Draw.
std::uintptr_t Key(const OrderColumn* c) {
    return reinterpret_cast<std::uintptr_t>(c);
}

// ---- 4. Drawing ----------------------------------------------------------------------------------

using namespace Game::UiLib;

// The image scaled about its centre at (cx, cy), tinted; turned by half a turn when asked.
void DrawImageAt(const ImageRecord* image, float cx, float cy, const UiColor& colour, float alpha, float scale,
                 bool turned) {
    // A scale of 0 is normal for a token that has finished shrinking; leaving here also avoids the
    // division by zero below.
    if (image == nullptr || scale <= 0.0f) {
        return;
    }
    const float w = static_cast<float>(Image_GetWidth(image));
    const float h = static_cast<float>(Image_GetHeight(image));
    Open();
    PutMode(ImageMode(alpha));
    PutCombine(kTextureTimesPrim);
    PutPrim(colour, AlphaByte(alpha));
    LoadImage(image);
    // Texels per screen pixel, the inverse of the scale: at half size the step is 2. A turned
    // image starts at its last texel and steps backwards on both axes.
    const float step = 1.0f / scale;
    UiLib_DrawTexPiece(turned ? w - 1.0f : 0.0f, turned ? h - 1.0f : 0.0f, cx - w * scale * 0.5f, cy - h * scale * 0.5f,
                       w * scale, h * scale, turned ? -step : step, turned ? -step : step);
    Close();
}

UiColor Lerp(const UiColor& from, const UiColor& to, float t) {
    const auto mix = [t](std::uint8_t a, std::uint8_t b) {
        // Rounded to nearest: 200 to 100 at t = 0.25 gives 175. t has to lie in 0..1, or the
        // result may not fit the byte.
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
    };
    return UiColor{mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)};
}

void DrawStrip(OrderColumn* c, const UiRect& rect, float base, const UiColor& a, const UiColor& b, std::int32_t mask) {
    const OrderSelectImages& im = gOrderSelectImages;
    const bool top = c->side == 0;
    const float cx = static_cast<float>(rect.x) + kStripWidth * 0.5f;
    const ImageRecord* cap = im.caps[top ? 0 : 1];
    const float capH = static_cast<float>(Image_GetHeight(cap));
    if (cap != nullptr) {
        DrawImageAt(cap, cx, top ? base - capH * 0.5f : base + capH * 0.5f, a, 1.0f, 1.0f, false);
    }
    if (const ImageRecord* body = im.strip; body != nullptr) {
        // From the outer edge of the screen to the cap, in bands from colour B to colour A.
        const float outer = top ? 0.0f : 480.0f;
        const float inner = top ? base - capH : base + capH;
        const float length = std::fabs(inner - outer);
        const float w = static_cast<float>(Image_GetWidth(body));
        // The last band is cut to what remains: a length of 100 gives twelve bands of 8 and one of
        // 4. The colour is taken at the band's middle.
        for (float d = 0.0f; d < length; d += kBandHeight) {
            const float band = std::min<float>(kBandHeight, length - d);
            const UiColor colour = Lerp(b, a, length > 0.0f ? (d + band * 0.5f) / length : 1.0f);
            const float y = top ? outer + d : outer - d - band;
            Open();
            PutMode(ImageMode(1.0f));
            PutCombine(kTextureTimesPrim);
            PutPrim(colour, 255);
            LoadImage(body);
            // The vertical texture step is 0, so the image's top row is repeated over the height
            // of the band.
            UiLib_DrawTexPiece(0.0f, 0.0f, cx - w * 0.5f, y, w, band, 1.0f, 0.0f);
            Close();
        }
    }
    const UiColor white{255, 255, 255};
    if (const ImageRecord* label = im.pipAndLabels[OrderColumn_LabelImage(mask)]; label != nullptr) {
        const float h = static_cast<float>(Image_GetHeight(label));
        const float topEdge = top ? base - capH - kLabelAbove : base + kLabelBelow;
        DrawImageAt(label, cx, topEdge + h * 0.5f, white, 1.0f, 1.0f, !top);
    }
    for (std::int32_t i = 0; i < c->totalPicks; ++i) {
        const float p = kFloor + kSpacing * static_cast<float>(i);
        // Modulo 75, an offset of 65 is the same as -10, so each pip runs 10 units behind the one
        // before it and the pulse travels along the row.
        const float phase = std::fmod(65.0f * static_cast<float>(i) + c->pulsePhase, kPulsePeriod);
        const float wave = std::sin(kTwoPi * phase / kPulsePeriod) * 0.5f + 0.5f;
        // At the top a pip dims to 50/255 at the lowest; at the bottom it fades out completely.
        const float alpha = top ? (wave * 205.0f + 50.0f) / 255.0f : wave;
        DrawImageAt(im.pipAndLabels[0], cx, top ? base - p : base + p, white, alpha, 1.0f, false);
    }
}

void DrawTokens(OrderColumn* c, const UiRect& rect, float base) {
    const bool top = c->side == 0;
    const float cx = static_cast<float>(rect.x) + kStripWidth * 0.5f;
    const UiColor white{255, 255, 255};
    const auto y = [&](float p) { return top ? base - p : base + p; };
    // Drawing goes by owner, not by height, so where tokens overlap the higher owner number lies
    // on top. Free slots hold -1 and match no owner.
    for (std::int16_t owner = 0; owner < 4; ++owner) {
        const ImageRecord* image = gOrderSelectImages.tokens[owner];
        if (image == nullptr) {
            continue;
        }
        for (const OrderVanishingToken& v : c->vanishing) {
            if (v.owner == owner) {
                DrawImageAt(image, cx, y(v.position), white, 1.0f, v.timer / kVanishTime, false);
            }
        }
        for (const OrderToken& t : c->token) {
            if (t.owner != owner) {
                continue;
            }
            const float now = t.position[c->ring];
            // Every second entry, oldest first, ending with the current one.
            for (std::int32_t i = 1; i < ORDER_RING; i += 2) {
                // ring + 1 is the oldest entry, so i = ORDER_RING - 1 lands on the current one. As
                // i takes odd values only, ORDER_RING must be even or the token itself would not
                // be drawn.
                const float p = t.position[(c->ring + 1 + i) % ORDER_RING];
                if (i == ORDER_RING - 1) {
                    DrawImageAt(image, cx, y(p), white, 1.0f, 1.0f, false);
                } else if (std::fabs(p - now) >= 1.0f) {
                    // The trail grows stronger towards the token but stays below an opacity of
                    // 0.2. Entries less than one unit away are left out, so a resting token has no
                    // trail.
                    DrawImageAt(image, cx, y(p), white, static_cast<float>(i + 1) / ORDER_RING * 0.2f, 1.0f, false);
                }
            }
        }
    }
}

} // namespace

extern "C" {

// ---- 1. Stack and picks --------------------------------------------------------------------------

void OrderColumn_Init(OrderColumn* column, int32_t side) {
    column->state = ORDER_COLUMN_HIDDEN;
    column->card[0] = column->card[1] = nullptr;
    column->totalPicks = 0;
    column->timer = 0.0f;
    column->side = side;
    column->pulsePhase = 0.0f;
    OrderColumn_ResetStack(column, kFloor);
}

void OrderColumn_ResetStack(OrderColumn* column, float /*floor*/) {
    column->ring = 0;
    column->floor = kFloor;
    column->impact = 0.0f;
    for (std::int32_t k = 0; k < ORDER_MEMBERS; ++k) {
        // Slot k is parked at 202 + 22 * k. The whole ring gets the same value, so a parked slot
        // reads the same whichever entry is current.
        const float p = kFloor + kDropHeight + kSpacing * static_cast<float>(k);
        OrderToken& t = column->token[k];
        std::fill(std::begin(t.position), std::end(t.position), p);
        t.velocity = 0.0f;
        t.owner = -1;
        t.member = 0;
        column->vanishing[k] = OrderVanishingToken{p, 0.0f, -1};
    }
}

void OrderColumn_Register(OrderColumn* column, OrderCard* card) {
    // The card goes into the first free place and its picks add to the number of pips. With both
    // places taken, the call changes nothing.
    for (OrderCard*& slot : column->card) {
        if (slot == nullptr) {
            slot = card;
            column->totalPicks = static_cast<std::uint8_t>(column->totalPicks + card->picksNeeded);
            return;
        }
    }
}

void OrderColumn_DropToken(OrderColumn* column, int32_t owner, int32_t member) {
    OrderToken* slot = nullptr;
    float start = column->floor + kDropHeight;
    for (OrderToken& t : column->token) {
        if (slot == nullptr && t.owner == -1) {
            slot = &t;
        }
        // Free slots count as well: after a reset the highest parked slot, not 202, sets the
        // height from which the first token falls.
        start = std::max(start, t.position[column->ring]);
    }
    if (slot == nullptr) {
        return;
    }
    // Filling the whole ring removes positions left by an earlier use, which would otherwise be
    // drawn as a trail. With every slot in use the token is dropped without a trace.
    std::fill(std::begin(slot->position), std::end(slot->position), start + kDropGap);
    slot->velocity = 0.0f;
    slot->owner = static_cast<std::int16_t>(owner);
    slot->member = static_cast<std::uint8_t>(member);
}

void OrderColumn_Clear(OrderColumn* column) {
    // Must be read before LaunchTokens, which frees every slot; it decides whether the clear is
    // heard. The cards' picks are reset to -1 even if the stack was empty.
    const bool empty =
        std::all_of(std::begin(column->token), std::end(column->token), [](const OrderToken& t) { return t.owner == -1; });
    LaunchTokens(column);
    for (OrderCard* card : column->card) {
        if (card != nullptr) {
            std::fill(std::begin(card->picks), std::end(card->picks), static_cast<std::int8_t>(-1));
        }
    }
    if (!empty) {
        PlayEffect(kClearSound, column->side);
    }
}

void OrderColumn_Open(OrderColumn* column) {
    if (column->state == ORDER_COLUMN_HIDDEN) {
        column->timer = 0.0f;
        column->state = ORDER_COLUMN_SLIDING_IN;
    } else if (column->state == ORDER_COLUMN_SLIDING_IN || column->state == ORDER_COLUMN_SLIDING_OUT) {
        // The timer is kept, so a column that is sliding out turns round where it stands instead
        // of jumping. OrderColumn_Close does the same the other way.
        column->state = ORDER_COLUMN_SLIDING_IN;
    }
}

void OrderColumn_Close(OrderColumn* column) {
    if (column->state == ORDER_COLUMN_OPEN) {
        column->timer = ORDER_OPEN_TIME;
        column->state = ORDER_COLUMN_SLIDING_OUT;
    } else if (column->state == ORDER_COLUMN_SLIDING_IN || column->state == ORDER_COLUMN_SLIDING_OUT) {
        column->state = ORDER_COLUMN_SLIDING_OUT;
    }
}

// ---- 2. Simulation ---------------------------------------------------------------------------------

void OrderColumn_Simulate(OrderColumn* column, float step) {
    // Cut to whole sub-steps, and the fraction is not carried over: a step of 1 gives 6, while 0.1
    // gives none and leaves the ghosts' timers alone too.
    const auto n = static_cast<std::int32_t>(step * kSubSteps);
    for (std::int32_t i = 0; i < n; ++i) {
        SubStep(column);
    }
    if (n <= 0) {
        return;
    }
    for (OrderVanishingToken& v : column->vanishing) {
        v.timer -= static_cast<float>(n);
        if (v.timer < 0.0f) {
            v.timer = 0.0f;
            v.owner = -1;
        }
    }
}

// ---- 3. Update and rectangle -------------------------------------------------------------------------

void OrderColumn_Update(OrderColumn* column, UiDirtyRectList* list) {
    const float s = UiLib_GetFrameStep();
    // Cleared every frame, so the sound below reflects only this frame's sub-steps, and at most
    // one impact sound is played per update.
    column->impact = 0.0f;
    std::int32_t redraw = 1;
    switch (column->state) {
    case ORDER_COLUMN_SLIDING_IN:
        OrderColumn_Simulate(column, s);
        column->timer += s;
        if (column->timer >= ORDER_OPEN_TIME) {
            column->timer = ORDER_OPEN_TIME;
            column->state = ORDER_COLUMN_OPEN;
        }
        break;
    case ORDER_COLUMN_OPEN:
        OrderColumn_Simulate(column, s);
        column->timer = ORDER_OPEN_TIME;
        break;
    case ORDER_COLUMN_SLIDING_OUT:
        OrderColumn_Simulate(column, s);
        column->timer -= s;
        if (column->timer <= 0.0f) {
            column->timer = 0.0f;
            column->state = ORDER_COLUMN_HIDDEN;
        }
        break;
    // A hidden column is not simulated; its tokens stay where they are until it slides in again.
    default:
        column->timer = 0.0f;
        redraw = 0;
        break;
    }
    if (redraw != 0) {
        if (column->impact > kImpactHard) {
            PlayEffect(0, column->side);
        } else if (column->impact > kImpactMedium) {
            PlayEffect(1, column->side);
        } else if (column->impact > kImpactSoft) {
            PlayEffect(2, column->side);
        }
    }
    column->pulsePhase = std::fmod(column->pulsePhase + s, kPulsePeriod);
    // Taken after the state change, so the rectangle matches the place where OrderColumn_Draw will
    // paint in this frame.
    UiRect rect;
    OrderColumn_GetRect(column, &rect);
    UiLib_AddDirtyRect(list, Key(column), redraw, rect.x, rect.y, rect.width, rect.height);
}

void OrderColumn_GetRect(const OrderColumn* column, UiRect* rect) {
    const auto base = static_cast<std::int32_t>(Base(column));
    if (column->side == 0) {
        UiLib_SetRect(rect, kStripX[0], 0, kStripWidth, base);
    } else {
        UiLib_SetRect(rect, kStripX[1], base, kStripWidth, 480 - base);
    }
}

int32_t OrderColumn_LabelImage(int32_t mask) {
    // Image index of group 63 by the mask of players' controllers; 11 for the computer and the rest.
    static constexpr std::int8_t kLabels[16] = {11, 4, 7, 1, 9, 2, 5, 11, 10, 3, 6, 11, 8, 11, 11, 11};
    // Bit p stands for player p: players 0 and 2 give mask 5 and image 2. Masks outside the table
    // also get 11.
    return mask >= 0 && mask < 16 ? kLabels[mask] : 11;
}

void OrderColumn_Draw(OrderColumn* column, UiDirtyRectList* list) {
    if (UiLib_IsDirty(list, Key(column)) == 0) {
        return;
    }
    UiRect rect;
    OrderColumn_GetRect(column, &rect);
    const OrderCard* first = column->card[0];
    const OrderCard* second = column->card[1];
    const UiColor a = *UiLib_GetIndexColor(first != nullptr ? first->controller : 0);
    // Without a second card both ends have the same colour and the strip is plain.
    const UiColor b = second != nullptr ? *UiLib_GetIndexColor(second->controller) : a;
    std::int32_t mask = 0;
    for (const OrderCard* card : column->card) {
        if (card != nullptr && card->player >= 0 && card->player <= 3) {
            mask |= 1 << card->player;
        }
    }
    const float base = Base(column);
    // Clips to the visible strip, so tokens beyond the inner end or off the column are not
    // painted; the scissor has to be reset before anything else is drawn.
    UiLib_SetRectScissor(&rect);
    DrawStrip(column, rect, base, a, b, mask);
    DrawTokens(column, rect, base);
    UiLib_ResetScissor();
}

void OrderColumn_SetEffectPlayerForTests(void (*play)(int32_t kind, int32_t side, int32_t argument)) {
    // Passing null brings back Sound_PlayEffectByKind.
    sEffectPlayer = play;
}

} // extern "C"
