// The parade's actors at work: placing and filling them from a cut's slots or the parade list,
// spawning and leaving, the cuts' set-up callbacks and the movement callbacks the script runs.

#include "game/fragments/sequence/SeqEnding.h"

#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/graphics/Animation.h"
#include "game/graphics/CreatureDisplay.h"

#include <algorithm>
#include <cstdint>

extern "C" {

// One row for each cut, with a position, angles and height offset for each slot.
SeqPlacementRow gSeqPlacements[SEQ_ENDING_PLACEMENT_ROWS];
// A 0 entry stands for no creature and is never requested or placed.
uint16_t gSeqParadeList[28];
SeqParadePlacement gSeqParadePlacements[SEQ_ENDING_PARADE];
SeqParadeDirection gSeqParadeDirections[16];
uint32_t gSeqParadeColour;
SceneNode* gSeqPropsModel;
// The next slot or parade entry to be filled. In the closing cut it is instead the number of the
// actor shown last.
uint8_t gSeqNextSlot;

} // extern "C"

namespace {

constexpr float kModelUnits = 0.05f;
constexpr std::uint8_t kBit4 = 0x10, kBit5 = 0x20, kBit6 = 0x40;

bool Sixty() {
    return Video_GetFramesPerSecond() == 60;
}

// Movement is given per frame, so the slower rate gets a longer step: 1.5 at 60 and 1.8 at 50 both
// make 90 units a second.
float Rate(float sixty, float fifty) {
    return Sixty() ? sixty : fifty;
}

SeqActor& Actor(std::int32_t i) {
    return gSeqActors[i];
}

void Show(SceneObject& o, bool shown) {
    o.node.flags = static_cast<std::uint8_t>(shown ? o.node.flags | SCENE_NODE_ACTIVE : o.node.flags & ~SCENE_NODE_ACTIVE);
}

void SetScale(SeqActor& a, std::int32_t species) {
    const float k = Species_GetModelScale(species) * kModelUnits;
    a.node.scale = {k, k, k};
}

// The sum is limited before it is narrowed to a byte: 250 + 40 becomes 255 and does not wrap to
// 34.
void RaiseAlpha(SceneObject& o, std::int32_t step) {
    o.alpha = static_cast<std::uint8_t>(std::min(255, o.alpha + step));
}

void LowerAlpha(SceneObject& o, std::int32_t step) {
    o.alpha = static_cast<std::uint8_t>(std::max(0, o.alpha - step));
}

// Back to frame 0 (or to another animation) once the current one has played out.
void RestartAtEnd(SeqActor& a) {
    if (Obj_IsAnimAtEnd(&a.node)) Obj_SetAnimFrame(&a.node, 0);
}

// A slot out of range reads as 0, the same as an empty one, so callers need only one test.
std::uint16_t SlotSpecies(std::int32_t slot) {
    return slot >= 0 && slot < SEQ_ENDING_SLOTS ? SeqEnding_CutEntry(gSeqEnding.cut, slot) : 0;
}

// Starts the load without waiting for it. Spawn polls the loader on later frames, while FillFrom
// waits at once. The object lets go of its old model first, as the loader is about to take a new
// one.
void Request(SeqActor& a, std::int32_t species) {
    Obj_DetachModel(&a.node);
    ModelLoader_RequestModel(a.loader, species, static_cast<std::int32_t>(gSeqParadeColour));
}

// The last step of bringing an actor in. It must follow the placing, because the matrix is built
// from the species, position and angles set there; it then moves on to the next slot.
void Enter(SeqActor& a) {
    a.active = 1;
    SeqActor_UpdateMatrix(&a);
    a.node.node.byteA |= kBit4;
    ++gSeqNextSlot;
}

// An inactive actor whose requested model has come takes the next slot (or parade entry).
void Spawn(std::int32_t first, std::int32_t last, bool parade, std::uint8_t alpha, std::int32_t counter) {
    for (std::int32_t i = first; i <= last; ++i) {
        SeqActor& a = Actor(i);
        if (a.active != 0 || a.loader == nullptr || ModelLoader_Poll(a.loader) == 0) continue;
        // Read again for each actor, because Enter moves it on: two actors that are ready in the
        // same frame get different slots.
        const std::int32_t next = gSeqNextSlot;
        if (parade) {
            if (next >= SEQ_ENDING_PARADE || gSeqParadeList[next] == 0) continue;
            SeqActor_PlaceParade(&a, next);
        } else {
            if (next == SEQ_ENDING_SLOTS || SlotSpecies(next) == 0) continue;
            SeqActor_Place(&a, next);
        }
        a.node.alpha = alpha;
        // A negative counter leaves the actor's own value as it is.
        if (counter >= 0) a.counter = static_cast<std::uint16_t>(counter);
        Enter(a);
    }
}

// An actor at its exit leaves; its loader asks for the next slot's species.
void Leave(SeqActor& a, bool parade) {
    a.active = 0;
    Show(a.node, false);
    const std::int32_t next = gSeqNextSlot;
    if (parade) {
        // When the list is used up nothing more is requested, and the actor stays hidden and
        // inactive.
        if (next < SEQ_ENDING_PARADE && gSeqParadeList[next] != 0) Request(a, gSeqParadeList[next]);
    } else if (next != SEQ_ENDING_SLOTS && SlotSpecies(next) != 0) {
        Request(a, SlotSpecies(next));
    }
}

void Begin() {
    Screen_StartFadeIn(8);
}

void End() {
    SeqEnding_ReplaceSelf();
}

void Fill(std::int32_t n) {
    SeqActor_FillSlots(n);
}

void Counters(std::int32_t n, std::uint16_t value) {
    for (std::int32_t i = 0; i < n; ++i) Actor(i).counter = value;
}

void Alphas(std::int32_t n, std::uint8_t value) {
    for (std::int32_t i = 0; i < n; ++i) Actor(i).node.alpha = value;
}

// Twelve bytes for the closing cuts (by cut) and ten for the animation triggers.
const std::uint8_t* ClosingRecord() {
    // As read here, the record holds the animation and its start frame in bytes 0 and 1, then
    // 16-bit values: the fade's moment at 2, the image's x and y at 4 and 6, its final x at 8 and
    // the moment it starts to slide at 10.
    const std::int32_t cut = gSeqEnding.cut;
    return Seq_RawData(cut == 37 ? 0x131F8u : cut == 38 ? 0x13204u : 0x131ECu, 12);
}

const std::uint8_t* TriggerRecord() {
    // Bytes 0 to 2 are the animations of actors 0 to 2; the 16-bit values at 4 and 6 are the
    // moments at which actors 1 and 2 start.
    const std::int32_t cut = gSeqEnding.cut;
    return Seq_RawData(cut == 33 ? 0x131D6u : cut == 34 ? 0x131E0u : 0x131CCu, 10);
}

// The animation phase that ends a loop exactly at the frame (nothing for a model without one).
void LineUpLoop(SeqActor& a, std::int32_t frame) {
    const std::int32_t n = Anim_GetFrameCount(static_cast<const AnimRecord*>(a.node.animRecord));
    // A loop of 20 frames with 42 to go starts at 20 * 3 - 42 = 18, and 18 + 42 = 60 is the end of
    // a loop.
    if (n > 0) Obj_SetAnimFrame(&a.node, n * (frame / n + 1) - frame);
}

// ---- Set-up callbacks ----------------------------------------------------------------------------

void SetUpPathsFour() {
    Begin();
    SeqPath_Reset();
    Fill(4);
    Counters(4, 0);
    End();
}

void SetUpPathsThree() {
    Begin();
    SeqPath_Reset();
    Fill(3);
    Counters(4, 0);
    End();
}

void SetUpTwo() {
    Begin();
    Fill(2);
    End();
}

void SetUpFourFaded() {
    Begin();
    Fill(4);
    Alphas(4, 0);
    End();
}

void SetUpThreeStaggered() {
    Begin();
    Fill(3);
    Alphas(3, 0);
    // The counters lie 30 frames apart, or 24 at the slower rate, so a movement that counts them
    // down, as Flash does, ends the actors one after another.
    const std::uint16_t counters[3] = {static_cast<std::uint16_t>(Sixty() ? 90 : 72),
                                       static_cast<std::uint16_t>(Sixty() ? 120 : 96),
                                       static_cast<std::uint16_t>(Sixty() ? 150 : 120)};
    for (std::int32_t i = 0; i < 3; ++i) Actor(i).counter = counters[i];
    End();
}

void SetUpThreeTriggered() {
    Begin();
    Fill(3);
    Alphas(3, 0);
    // These two are loaded and placed by Fill but put to sleep again; Triggered wakes each at its
    // own moment, with no wait for a model.
    for (std::int32_t i = 1; i <= 2; ++i) {
        Actor(i).active = 0;
        Show(Actor(i).node, false);
    }
    Counters(3, 0);
    End();
}

// Loads one creature and lets actors 1 to 5 share its model and animation record, each at its own
// slot's placement. Closing then shows them in turn as copies trailing behind the first.
void SetUpClosing() {
    Begin();
    const std::uint8_t* r = ClosingRecord();
    Fill(1);
    SeqActor& first = Actor(0);
    if (r != nullptr) {
        Obj_LoadAnimation(first.loader, &first.node, r[0]);
        Obj_SetAnimFrame(&first.node, r[1]);
    }
    first.counter = 0;
    // Fill has moved this on; from here it counts the copies shown, and 0 means only the first
    // actor.
    gSeqNextSlot = 0;
    SceneNode* model = first.loader != nullptr ? ModelLoader_GetModelRoot(first.loader) : nullptr;
    for (std::int32_t i = 1; i <= 5; ++i) {
        SeqActor& a = Actor(i);
        const std::int32_t species = SlotSpecies(i);
        Obj_DetachModel(&a.node);
        Obj_AttachModel(&a.node, static_cast<std::uint16_t>(species), static_cast<std::int16_t>(species), model);
        Obj_PlayAnimRecord(&a.node, first.node.animIndex, reinterpret_cast<std::uintptr_t>(first.node.animRecord),
                           first.node.animSpeed);
        const std::int32_t row = std::min<std::int32_t>(gSeqEnding.cut, SEQ_ENDING_PLACEMENT_ROWS - 1);
        a.position = gSeqPlacements[row].positions[i];
        a.angles = gSeqPlacements[row].angles[i];
        a.heightOffset = gSeqPlacements[row].heights[i];
        SetScale(a, species);
        SeqActor_UpdateMatrix(&a);
        a.node.node.byteA |= kBit4;
        // Active but hidden: the matrices are kept up to date while the copy waits for its turn.
        Show(a.node, false);
        a.active = 1;
    }
    if (r != nullptr) {
        gSeqEnding.closingX = static_cast<std::int16_t>(Seq_Be16(r, 4));
        gSeqEnding.closingY = static_cast<std::int16_t>(Seq_Be16(r, 6));
        gSeqEnding.closingEndX = static_cast<std::int16_t>(Seq_Be16(r, 8));
    }
    End();
}

void SetUpProps() {
    Begin();
    for (std::int32_t i = 0; i < 4; ++i) {
        Obj_DetachModel(&Actor(i).node);
        Actor(i).active = 0;
    }
    for (std::int32_t k = 0; k < 3; ++k) {
        SceneObject& prop = gSeqProps[k];
        Obj_InitInScene(&prop);
        Obj_AttachModel(&prop, 0xFFFF, -1, gSeqPropsModel);
        Obj_SetAnimation(&prop, 0);
        Show(prop, false);
        prop.scale = {0.5f, 0.5f, 0.5f};
        // The props take their x from row 0 of the placements, whatever the current cut is.
        prop.position = {gSeqPlacements[0].positions[k].x, 0.0f, 0.0f};
    }
    Fill(3);
    Actor(0).counter = 0;
    // Hidden after Fill has loaded them; MoveProps shows each creature together with its prop.
    for (std::int32_t i = 0; i < 4; ++i) Show(Actor(i).node, false);
    Alphas(3, 0);
    End();
}

void SetUpParade() {
    Begin();
    SeqActor_FillParade(3);
    End();
}

// ---- Movement callbacks --------------------------------------------------------------------------

template <typename Step>
void Move(std::int32_t first, std::int32_t last, Step step) {
    for (std::int32_t i = first; i <= last; ++i) {
        SeqActor& a = Actor(i);
        if (a.active == 0) continue;
        step(i, a);
        SeqActor_UpdateMatrix(&a);
    }
    SeqEnding_StepCut();
}

void Clear5(SeqActor& a) {
    a.node.node.byteA = static_cast<std::uint8_t>(a.node.node.byteA & ~kBit5);
}

void MoveProps() {
    // The first actor's counter is the clock for all three. It goes up before it is read, so the
    // first frame is 1.
    const std::uint16_t c = ++Actor(0).counter;
    const std::uint16_t moments[3] = {static_cast<std::uint16_t>(Sixty() ? 30 : 24),
                                      static_cast<std::uint16_t>(Sixty() ? 60 : 48),
                                      static_cast<std::uint16_t>(Sixty() ? 90 : 72)};
    for (std::int32_t k = 0; k < 3; ++k) {
        if (c == moments[k]) {
            Show(gSeqProps[k], true);
            Show(Actor(k).node, true);
        }
        // Fades in from the frame after the moment: at 40 a frame, an alpha of 0 is full after 7
        // frames.
        if (c > moments[k]) RaiseAlpha(Actor(k).node, 40);
    }
    // The actors stand still, but the empty step still refreshes their matrices and moves the cut
    // on.
    Move(0, 2, [](std::int32_t, SeqActor&) {});
}

template <int Sign>
void RollAcross() {
    Spawn(0, 3, false, 255, -1);
    Move(0, 3, [](std::int32_t, SeqActor& a) {
        Clear5(a);
        // About 36 frames make a full roll, and the sign ties its direction to that of the
        // movement.
        a.angles.z = static_cast<std::int16_t>(a.angles.z - Sign * 1820);
        a.position.x += static_cast<float>(Sign) * Rate(1.5f, 1.8f);
        // The exit is on the side the actor moves towards, so the test turns round with the sign.
        if (Sign < 0 ? a.position.x <= -80.0f : a.position.x >= 80.0f) Leave(a, false);
    });
}

template <int Sign>
void WalkAcross() {
    Spawn(0, 2, false, 255, -1);
    Move(0, 2, [](std::int32_t, SeqActor& a) {
        a.position.x += static_cast<float>(Sign) * Rate(1.2f, 1.44f);
        if (Sign > 0 ? a.position.x >= 70.0f : a.position.x <= -70.0f) Leave(a, false);
    });
}

template <int EvenSign>
void Gather() {
    const std::int32_t frame = gSeqEnding.frame;
    Move(0, 3, [frame](std::int32_t i, SeqActor& a) {
        // Forty-two frames, 0 to 41, pass before the animation changes, so the loop is set to
        // close just then.
        if (frame == 0) LineUpLoop(a, 42);
        // Even and odd actors move in opposite directions. Over frames 0 to 40 that is 41 steps of
        // 3, or 123 units; over 0 to 33 it is 34 steps of 3.6, about the same.
        if (frame <= (Sixty() ? 40 : 33)) {
            const float sign = (i % 2 == 0) ? EvenSign : -EvenSign;
            a.position.x += sign * Rate(3.0f, 3.6f);
        }
        if (frame == 41) {
            const std::int32_t species = a.node.species;
            // The direction also picks the set of animations: one version changes every actor's,
            // the other only those of the listed species.
            if (EvenSign < 0) {
                Obj_LoadAnimation(a.loader, &a.node, species == 9 ? 6 : species == 6 ? 4 : species == 3 ? 5 : 2);
            } else if (species == 154 || species == 157 || species == 160 || species == 243 || species == 244 ||
                       species == 245) {
                Obj_LoadAnimation(a.loader, &a.node, 2);
            }
        }
        RestartAtEnd(a);
    });
}

template <int Sign>
void Rise() {
    Spawn(0, 3, false, 255, -1);
    Move(0, 3, [](std::int32_t, SeqActor& a) {
        Clear5(a);
        a.position.y += static_cast<float>(Sign) * Rate(2.0f, 2.4f);
        a.angles.y = static_cast<std::int16_t>(a.angles.y + Sign * 1820);
        if (Sign > 0 ? a.position.y >= 65.0f : a.position.y <= -70.0f) Leave(a, false);
    });
}

void Approach() {
    Spawn(0, 3, false, 255, -1);
    Move(0, 3, [](std::int32_t, SeqActor& a) {
        a.position.z += Rate(3.0f, 3.6f);
        if (a.node.species == 120) {
            a.angles.y = static_cast<std::int16_t>(a.angles.y + 3640);
            Clear5(a);
        }
        if (a.node.species == 227) {
            // Loaded only if it is not already playing; otherwise it would start again on every
            // frame.
            if (a.node.animIndex != 8) Obj_LoadAnimation(a.loader, &a.node, 8);
            RestartAtEnd(a);
        }
        // Actors far back stay hidden until they pass -210. This comes before the exit test,
        // because it would otherwise show an actor that Leave has just hidden.
        Show(a.node, a.position.z > -210.0f);
        if (a.position.z >= 80.0f) Leave(a, false);
    });
}

void Forward() {
    Spawn(0, 1, false, 255, -1);
    Move(0, 1, [](std::int32_t, SeqActor& a) {
        const Vec3f from = a.position;
        // The actor walks the way it faces, but only its z decides when it leaves.
        Vec3f_AddPolar(&from, &a.position, 0, static_cast<std::uint16_t>(a.angles.y), Rate(3.0f, 3.6f));
        const std::int32_t s = a.node.species;
        if (s == 144 || s == 146 || s == 164) {
            if (a.node.animIndex != 9) Obj_LoadAnimation(a.loader, &a.node, 9);
            RestartAtEnd(a);
        }
        if (a.position.z >= 100.0f) Leave(a, false);
    });
}

void Fly() {
    Spawn(0, 3, false, 0, -1);
    Move(0, 3, [](std::int32_t, SeqActor& a) {
        Clear5(a);
        RaiseAlpha(a.node, 40);
        const Vec3f from = a.position;
        Vec3f_AddPolar(&from, &a.position, static_cast<std::uint16_t>(a.angles.x), static_cast<std::uint16_t>(a.angles.y),
                       Rate(9.0f, 10.8f));
        // The roll does not affect the course, which is taken from the pitch and yaw alone.
        a.angles.z = static_cast<std::int16_t>(a.angles.z - 1820);
        if (a.position.z >= 150.0f) Leave(a, false);
    });
}

void Flash() {
    Spawn(0, 2, false, 0, Sixty() ? 90 : 72);
    Move(0, 2, [](std::int32_t, SeqActor& a) {
        // The value before the countdown picks the direction of the fade. At 60 frames the last 9
        // steps take off 40 each, at 50 the last 7 take off 48: 360 and 336, both more than 255,
        // so the actor is invisible before it leaves.
        const std::int32_t before = a.counter;
        if (a.counter > 0) --a.counter;
        const std::int32_t step = Sixty() ? 40 : 48;
        if (before > (Sixty() ? 9 : 7)) {
            RaiseAlpha(a.node, step);
        } else {
            LowerAlpha(a.node, step);
        }
        if (a.counter == 0) Leave(a, false);
    });
}

void Triggered() {
    const std::uint8_t* r = TriggerRecord();
    const std::uint16_t start1 = r != nullptr ? Seq_Be16(r, 4) : 0;
    const std::uint16_t start2 = r != nullptr ? Seq_Be16(r, 6) : 0;
    const std::uint16_t c0 = Actor(0).counter;
    // Start moments are counted at 60 frames and scaled by 0.8 for 50, so 50 becomes 40. The match
    // is exact, which calls for start values that are multiples of 5.
    const auto reached = [c0](std::uint16_t start) {
        return Sixty() ? c0 == start : static_cast<float>(c0) == static_cast<float>(start) * 0.8f;
    };
    for (std::int32_t k = 1; k <= 2; ++k) {
        SeqActor& a = Actor(k);
        if (a.active == 0 && reached(k == 1 ? start1 : start2)) {
            a.active = 1;
            Show(a.node, true);
            a.counter = 0;
        }
    }
    Move(0, 2, [r](std::int32_t i, SeqActor& a) {
        // A counter of 0 marks the actor's first frame awake, when its own animation is loaded.
        // When that has played out, animation 0 takes over.
        if (a.counter == 0 && r != nullptr) Obj_LoadAnimation(a.loader, &a.node, r[i]);
        ++a.counter;
        RaiseAlpha(a.node, 40);
        if (Obj_IsAnimAtEnd(&a.node)) Obj_LoadAnimation(a.loader, &a.node, 0);
    });
}

void FollowPaths() {
    Move(0, 1, [](std::int32_t i, SeqActor& a) {
        const Vec3f from = a.position;
        // The actor's number is also the path's, so actor 0 follows path 0 and actor 1 path 1.
        SeqPath_Step(&a.position, i);
        ++a.counter;
        // The counter goes up twice a frame, so from 0 this holds for 75 frames, with values 1 to
        // 149. After that the actor keeps its last heading.
        if (a.counter <= 150) {
            float d = 0.0f;
            std::int16_t pitch = 0, yaw = 0;
            Vec3f_GetDistAndAngles(&from, &a.position, &d, &pitch, &yaw);
            // Without movement there is no heading to take, as when the path has run out, so the
            // yaw is kept.
            if (d > 0.0f) a.angles.y = yaw;
        }
        ++a.counter;
        if (Obj_IsAnimAtEnd(&a.node)) Obj_LoadAnimation(a.loader, &a.node, 0);
    });
}

// Shows the copies one by one while the earlier ones fade, turns them all to the camera, slides
// the image in and then fades the screen. The first actor's counter is the clock for all of it and
// starts at 1.
void Closing() {
    SeqEnding& e = gSeqEnding;
    const std::uint8_t* r = ClosingRecord();
    e.closingImage = 1;
    const std::uint16_t t = ++Actor(0).counter;
    if (r != nullptr && t >= Seq_Be16(r, 10)) {
        e.closingX = static_cast<std::int16_t>(
            Math_StepInt(e.closingX, static_cast<std::int16_t>(Seq_Be16(r, 8)), 40, 40));
    }
    // Everything before the newest copy fades by 45 a frame, so from full it is gone in 6 frames;
    // the newest stays solid.
    for (std::int32_t i = 0; i < gSeqNextSlot && i < SEQ_ENDING_ACTORS; ++i) {
        SceneObject& o = Actor(i).node;
        LowerAlpha(o, 45);
        if (o.alpha == 0) Show(o, false);
    }
    // A new copy appears at frames 5, 10, 15, 20 and 25, as actors 1 to 5.
    if (gSeqNextSlot <= 4 && t % 5 == 0) {
        if (gSeqNextSlot > 0) Clear5(Actor(gSeqNextSlot - 1));
        SeqActor& next = Actor(++gSeqNextSlot);
        Show(next.node, true);
        // The copy starts t frames past the first actor's start frame, so it continues the motion
        // instead of beginning it again.
        Obj_SetAnimFrame(&next.node, t + (r != nullptr ? r[1] : 0));
    }
    for (std::int32_t i = 0; i <= 5; ++i) {
        SeqActor& a = Actor(i);
        float d = 0.0f;
        std::int16_t pitch = 0, yaw = 0;
        Vec3f_GetDistAndAngles(&a.position, &e.eye, &d, &pitch, &yaw);
        a.angles.y = yaw;
    }
    const std::uint16_t fade = r != nullptr ? Seq_Be16(r, 2) : 0;
    if (t == fade) Screen_StartFadeOut(5);
    // The fade takes 5 frames, so the actors vanish once the screen is covered: a fade at 100
    // hides them at 106.
    if (t == fade + 6) {
        for (SeqActor& a : gSeqActors) {
            Show(a.node, false);
            a.active = 0;
        }
    }
    Move(0, 5, [](std::int32_t, SeqActor&) {});
}

void ParadeMove() {
    Spawn(0, 2, true, 255, -1);
    Move(0, 2, [](std::int32_t, SeqActor& a) {
        Clear5(a);
        // A kind past the direction records walks along direction 0 (and never leaves).
        const std::uint16_t dir = gSeqParadeDirections[a.kind < 16 ? a.kind : 0].angle;
        // The sine goes to x and the cosine to y, so angle 0 moves up and a quarter turn moves to
        // the right.
        a.position.x += Math_SinS(dir) * Rate(6.0f, 7.2f);
        a.position.y += Math_CosS(dir) * Rate(6.0f, 7.2f);
        a.angles.y = static_cast<std::int16_t>(a.angles.y - 5460);
        const std::int32_t k = a.kind;
        // Each kind has one edge to leave by: left for 1, 3, 8 and 10, right for 0, 2, 9 and 11,
        // bottom for 4 to 7 and top for 12 to 15.
        const bool out = ((k == 1 || k == 3 || k == 8 || k == 10) && a.position.x <= -130.0f) ||
                         (k >= 4 && k <= 7 && a.position.y <= -120.0f) || (k >= 12 && k <= 15 && a.position.y >= 120.0f) ||
                         ((k == 0 || k == 2 || k == 9 || k == 11) && a.position.x >= 130.0f);
        if (out) Leave(a, true);
    });
}

template <typename F>
GameFunction Code(F f) {
    return reinterpret_cast<GameFunction>(f);
}

constexpr std::uint32_t kRom = SEQ_ROM_START;

} // namespace

extern "C" {

// Links the addresses the script uses to the functions here. The two signs of a template are
// separate callbacks with their own addresses, so swapping them would send actors the wrong way. A
// new callback needs its own entry; the entries stand in rising order of address.
const CodeAddressEntry gSeqActorCodeAddresses[] = {
    {kRom, 0x8290ADD0u, Code(&SetUpPathsFour)},  {kRom, 0x8290AE3Cu, Code(&SetUpPathsThree)},
    {kRom, 0x8290AEA8u, Code(&SetUpTwo)},        {kRom, 0x8290AEECu, Code(&SetUpFourFaded)},
    {kRom, 0x8290AF50u, Code(&SetUpThreeStaggered)}, {kRom, 0x8290B004u, Code(&SetUpThreeTriggered)},
    {kRom, 0x8290B098u, Code(&SetUpClosing)},    {kRom, 0x8290B184u, Code(&SetUpProps)},
    {kRom, 0x8290B220u, Code(&SetUpParade)},     {kRom, 0x8290B478u, Code(&MoveProps)},
    {kRom, 0x8290B5A4u, Code(&RollAcross<-1>)},  {kRom, 0x8290B76Cu, Code(&RollAcross<1>)},
    {kRom, 0x8290B934u, Code(&WalkAcross<1>)},   {kRom, 0x8290BADCu, Code(&WalkAcross<-1>)},
    {kRom, 0x8290BCF0u, Code(&Gather<-1>)},      {kRom, 0x8290BEECu, Code(&Gather<1>)},
    {kRom, 0x8290C0F4u, Code(&Rise<1>)},         {kRom, 0x8290C2A8u, Code(&Rise<-1>)},
    {kRom, 0x8290C45Cu, Code(&Approach)},        {kRom, 0x8290C6D0u, Code(&Forward)},
    {kRom, 0x8290C908u, Code(&Fly)},             {kRom, 0x8290CB2Cu, Code(&Flash)},
    {kRom, 0x8290CD54u, Code(&Triggered)},       {kRom, 0x8290CFD8u, Code(&FollowPaths)},
    {kRom, 0x8290D124u, Code(&Closing)},         {kRom, 0x8290D42Cu, Code(&ParadeMove)},
};
const uint32_t gSeqActorCodeAddressCount = sizeof gSeqActorCodeAddresses / sizeof gSeqActorCodeAddresses[0];

// The actor's loader must have finished, since its model root is attached at once. The slot
// indexes the placements directly and has to be valid; callers make sure by checking first that it
// has a species. The actor is not active and has no new matrix until Enter.
void SeqActor_Place(SeqActor* actor, int32_t slot) {
    const std::int32_t species = SlotSpecies(slot);
    Obj_AttachModel(&actor->node, static_cast<std::uint16_t>(species), static_cast<std::int16_t>(species),
                    ModelLoader_GetModelRoot(actor->loader));
    Obj_LoadAnimation(actor->loader, &actor->node, 0);
    actor->node.node.byteA = static_cast<std::uint8_t>(actor->node.node.byteA & ~kBit6);
    // Only the row is limited: a cut past the table uses its last row.
    const std::int32_t row = std::clamp<std::int32_t>(gSeqEnding.cut, 0, SEQ_ENDING_PLACEMENT_ROWS - 1);
    actor->position = gSeqPlacements[row].positions[slot];
    actor->angles = gSeqPlacements[row].angles[slot];
    actor->heightOffset = gSeqPlacements[row].heights[slot];
    SetScale(*actor, species);
}

void SeqActor_PlaceParade(SeqActor* actor, int32_t entry) {
    const std::int32_t species = gSeqParadeList[entry];
    Obj_AttachModel(&actor->node, static_cast<std::uint16_t>(species), static_cast<std::int16_t>(species),
                    ModelLoader_GetModelRoot(actor->loader));
    Obj_LoadAnimation(actor->loader, &actor->node, 0);
    actor->node.node.byteA = static_cast<std::uint8_t>(actor->node.node.byteA & ~kBit6);
    actor->position = gSeqParadePlacements[entry].position;
    actor->angles = {0, 0, 0};
    actor->kind = gSeqParadePlacements[entry].kind;
    // Cleared because the actor may still hold the offset of an earlier slot.
    actor->heightOffset = 0.0f;
    SetScale(*actor, species);
}

// Starts a cut afresh: frame and slot at 0, the labels reset, and up to four actors loaded one by
// one, waiting for each. More than four is cut short, as only the first four actors have loaders.
static void FillFrom(int32_t n, bool parade) {
    gSeqEnding.frame = 0;
    gSeqNextSlot = 0;
    for (std::int32_t i = 0; i < 4; ++i) Actor(i).active = 0;
    SeqLabels_Reset();
    for (std::int32_t i = 0; i < n && i < 4; ++i) {
        SeqActor& a = Actor(i);
        const std::int32_t species = parade ? gSeqParadeList[i] : SlotSpecies(i);
        // An empty slot leaves its actor inactive and does not move gSeqNextSlot on; only Enter
        // does that.
        if (species == 0) {
            a.active = 0;
            continue;
        }
        Request(a, species);
        ModelLoader_Wait(a.loader);
        if (parade) {
            SeqActor_PlaceParade(&a, i);
        } else {
            SeqActor_Place(&a, i);
        }
        Enter(a);
    }
}

void SeqActor_FillSlots(int32_t n) {
    FillFrom(n, false);
}

void SeqActor_FillParade(int32_t n) {
    FillFrom(n, true);
}

} // extern "C"
