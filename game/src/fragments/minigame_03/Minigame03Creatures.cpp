// Mini-game 3's creatures: placing them on their spots, their animation steps in play (appearing,
// leaving and arriving, kicking with its hop), the results' gathering, cheering and sulking, the
// players' controls and the computer players' choice of spot.

#include "game/fragments/minigame_03/Minigame03.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_library/MgObjects.h"
#include "game/fragments/plane_geometry/MgMath2D.h"
#include "game/graphics/Animation.h"

#include "../../graphics/AnimationData.h"

#include "Minigame03Internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Mg03 {

// Records the animation number in the creature's own record as well as on the node.
// Mg03_CreatureAnim and Reach go by that copy, so a creature's animation must be changed through
// here or they act on the wrong one. A negative frame leaves the frame as Obj_SetAnimation set it.
void StartAnimation(MgObj* creature, std::int32_t n, std::int32_t frame) {
    Obj_SetAnimation(&creature->node, n);
    if (frame >= 0) {
        Obj_SetAnimFrame(&creature->node, frame);
    }
    CreatureOf(creature).animation = n;
}

bool AtLastFrame(const MgObj* creature) {
    return MgObj_IsAnimDone(&creature->node) != 0;
}

// The time is 16.16 fixed point, so the whole frame sits in the upper half: 0x00058000 is frame 5
// and a half and gives 5.
std::int32_t AnimFrame(const MgObj* creature) {
    return creature->node.animTime >> 16;
}

// Writes into the animation record, not the object, so whatever else points to the same record
// sees the new loop start. Call it after StartAnimation, because the record must be that of the
// animation to be looped. An object without a record is left alone.
void SetLoopStart(SceneObject* object, std::uint16_t frame) {
    auto* record = static_cast<std::uint8_t*>(object->animRecord);
    if (record == nullptr) {
        return;
    }
    // The word at 6, in the record's own byte order.
    if (Game::AnimData::IsConsoleOrder(record)) {
        // High byte first: the sulk's 116 is 0x0074 and goes in as 0x00, 0x74. The other branch
        // copies the word in the machine's own order.
        record[6] = static_cast<std::uint8_t>(frame >> 8);
        record[7] = static_cast<std::uint8_t>(frame);
    } else {
        std::memcpy(record + 6, &frame, sizeof frame);
    }
}

} // namespace Mg03

namespace Mg03 {
namespace {

constexpr std::uint16_t kCheerLoop = 66;
constexpr std::uint16_t kSulkLoop = 116;
constexpr std::int32_t kCheerSoundFrame = 69;
// The spot each goal's creature starts on, and its yaw.
constexpr std::int32_t kStartSpots[MG03_PLAYERS] = {2, 4, 1, 3};
// A full turn is 0x10000, so these are 225, 135, 315 and 45 degrees. The values from 0x8000 up
// turn negative when stored in the signed rotation (0xA000 becomes -135 degrees), which is the
// same direction.
constexpr std::uint16_t kYaws[MG03_PLAYERS] = {0xA000, 0x6000, 0xE000, 0x2000};
constexpr Vec3f kTagLift{0.0f, 180.0f, 0.0f};

// One frame's numbers for a computer player. The frame counter must pass wait before it looks for
// a spot and aim before it kicks. The rank is the place taken from the sorted spots, 0 being the
// best, and threshold is the rating that spot must beat.
struct CpuDraws {
    std::int32_t wait;
    std::int32_t rank;
    std::int32_t aim;
    float threshold;
};

// Null for a player out of range and also for one whose creature could not be allocated, so
// callers need just the one test.
MgObj* CreatureObj(std::int32_t player) {
    return player >= 0 && player < MG03_PLAYERS ? gMg03.creatureObjs[player] : nullptr;
}

std::int32_t GoalOf(std::int32_t player) {
    return gMg03.players[player & 3].goal & 3;
}

// The offset of the contact point from the creature: entry f - 4 from frame 5 of a kick.
Vec3f Reach(const MgObj* creature) {
    const std::int32_t frame = AnimFrame(creature);
    if ((creature->flags & MG03_CREATURE_KICKING) != 0 && CreatureOf(creature).animation == MG03_ANIM_KICK &&
        frame >= 5) {
        // Frame 5 gives entry 1 and frame 7 entry 3; later frames stay on the last entry. The flag
        // is tested as well as the animation because an appearing creature also plays the kick
        // animation, and its contact point must stay at entry 0.
        return gMg03KickReach[std::min(frame - 4, MG03_KICK_REACH_ENTRIES - 1)];
    }
    return gMg03KickReach[0];
}

// Does no range check: callers pass a loop index or a masked player number.
MgTag* TagOf(std::int32_t player) {
    return gMg03.tags.tags != nullptr ? &gMg03.tags.tags[player] : nullptr;
}

// Hangs the player's tag on the creature's node. It needs the creature's animation already
// started, since Reach reads it for the offset, which Mg03_UpdateCreature then renews on every
// update.
void ShowTag(std::int32_t player, MgObj* creature) {
    MgTagSet& tags = gMg03.tags;
    MgTag* tag = TagOf(player);
    if (tag == nullptr || tags.slots == nullptr) {
        return;
    }
    tag->parent = &creature->node.node;
    tag->offset = Add(kTagLift, Reach(creature));
    tag->colour[0] = tag->colour[1] = tag->colour[2] = 255;
    tag->colour[3] = 150;
    MgObj& slot = tags.slots[player];
    slot.node.scale = Vec3f{4.0f, 4.0f, 4.0f};
    slot.flags &= ~MG_OBJ_LEAVING;
}

// Draws three random numbers whatever the skill, even where one goes unused, so every skill
// advances the random sequence equally. Skill 3, for example, waits 12 to 24, aims 0 to 3 and
// takes the best spot.
CpuDraws DrawCpu(std::int32_t skill) {
    const std::uint32_t r1 = Random_Next();
    const std::uint32_t r2 = Random_Next();
    const std::uint32_t r3 = Random_Next();
    switch (skill) {
    case 1:
        return {static_cast<std::int32_t>(r1 % 18 + 17), static_cast<std::int32_t>(r2 & 1),
                static_cast<std::int32_t>(r3 % 13), 0.7f};
    case 2:
        return {static_cast<std::int32_t>((r1 & 15) + 15), 0, static_cast<std::int32_t>(r3 % 6), 0.85f};
    case 3:
        return {static_cast<std::int32_t>(r1 % 13 + 12), 0, static_cast<std::int32_t>(r3 & 3), 0.9f};
    // Skill 0, as the caller clamps to 0 to 3: waits of 40 to 80, any of the first three places,
    // and a threshold that any rating above zero passes.
    default:
        return {static_cast<std::int32_t>(r1 % 41 + 40), static_cast<std::int32_t>(r2 % 3),
                static_cast<std::int32_t>(r3 % 31), 0.0f};
    }
}

// The best value over the eggs in play of a kick from the spot (0 without eggs, -1 for an egg out
// of reach).
float RateSpot(std::int32_t spot, std::int32_t goal) {
    const Vec3f dir = KickDirection(spot, goal);
    const Vec3f contact = Add(StandingPoint(spot, goal), gMg03KickReach[0]);
    const float power = gMg03.shotPower.value;
    float rating = 0.0f;
    bool first = true;
    for (MgObj* egg = gMg03.eggPool.head; egg != nullptr; egg = egg->next) {
        const Mg03Egg& e = EggOf(egg);
        const Vec3f toEgg = Sub(egg->node.position, contact);
        const float distance = Length(toEgg);
        float value = -1.0f;
        if (distance < Mg03_EggRadius(&e) + kKickReach) {
            // An egg exactly on the contact point has no direction; the zero vector avoids
            // dividing by zero.
            const Vec3f unit = distance > 0.0f ? Scale(toEgg, 1.0f / distance) : Vec3f{0.0f, 0.0f, 0.0f};
            const Vec3f v = Mg03_Velocity(egg);
            // Estimates the egg's course after the kick: the push away from the contact point, the
            // shot's power along the kick and the speed the egg already has. After normalizing,
            // the dot product below is largest when the egg would travel straight along the kick
            // and negative when it would go backward.
            Vec3f w = Add(unit, Vec3f{power * 2.0f * dir.x + v.x, power * 4.25f, power * 2.0f * dir.z + v.z});
            MgMath2D_Normalize(&w.x, &w.z);
            value = static_cast<float>(e.value) * (w.x * dir.x + w.z * dir.z);
        }
        // The first egg is taken whatever its value. Without that, the -1 of an egg out of reach
        // could not replace the starting 0.
        if (first || value > rating) {
            rating = value;
        }
        first = false;
    }
    return rating;
}

} // namespace
} // namespace Mg03

extern "C" {

// Needs the players' goals and the play models set beforehand. Within the loop the order matters:
// the record is cleared before StartAnimation writes to it, and the player number is stored before
// Mg03_PlaceCreature looks up the goal by it. A player with goal 0 starts on spot 2.
void Mg03_SetupCreatures(void) {
    using namespace Mg03;
    Mg03Work& g = gMg03;
    for (std::int32_t p = 0; p < MG03_PLAYERS; ++p) {
        MgObj* obj = MgObj_Alloc(&g.creaturePool, &Mg03_UpdateCreature);
        g.creatureObjs[p] = obj;
        if (obj == nullptr) {
            continue;
        }
        obj->extra = &g.creatures[p];
        Mg03Creature& c = CreatureOf(obj);
        c = Mg03Creature{};
        c.player = p;
        MgObj_SetModel(&obj->node, g.playModels[p]);
        StartAnimation(obj, MG03_ANIM_APPEAR);
        // While this flag is set, Mg03_RequestSpot and Mg03_StartKick refuse the creature. It goes
        // when Mg03_CreatureAnim first finds the idle animation playing.
        obj->flags |= MG03_CREATURE_APPEARING;
        c.spot = c.target = kStartSpots[GoalOf(p)];
        Mg03_PlaceCreature(obj, c.spot);
        c.contact = obj->node.position;
        ShowTag(p, obj);
    }
}

// Sets position, size and yaw but not the creature's spot field, so a caller that moves it to a
// new spot must store that itself.
void Mg03_PlaceCreature(MgObj* creature, int32_t spot) {
    using namespace Mg03;
    const std::int32_t goal = GoalOf(CreatureOf(creature).player);
    SceneObject& node = creature->node;
    node.position = StandingPoint(spot, goal);
    const float scale = gMg03.creatureScale.value * 0.4f;
    node.scale = Vec3f{scale, scale, scale};
    node.rotation.y = static_cast<std::int16_t>(kYaws[goal]);
}

// The creature pool's update function, working on MgCurrentObj. The sound position is refreshed
// before the animation step, which may play a sound from it. Contact point and tag use the pose
// from before that step, so an animation started in it shows in them from the next update.
void Mg03_UpdateCreature(void) {
    using namespace Mg03;
    MgObj* creature = MgCurrentObj;
    if (creature == nullptr) {
        return;
    }
    Mg03Creature& c = CreatureOf(creature);
    MgCam_ProjectToScreenBytes(&gMg03.camera, &creature->node.position, c.soundPosition);
    const Vec3f reach = Reach(creature);
    c.contact = Add(creature->node.position, reach);
    if (MgTag* tag = TagOf(c.player & 3)) {
        tag->offset = Add(kTagLift, reach);
    }
    if (gMg03.run.state == MG_RUN_RESULTS) {
        Mg03_CreatureResults(creature);
    } else {
        Mg03_CreatureAnim(creature);
    }
}

// Moves the creature from one animation to the next: appear, kick, idle on entering play, and
// leave, arrive, idle on a change of spot. Mg03_CreatureResults also calls it to bring winners to
// spot 0.
void Mg03_CreatureAnim(MgObj* creature) {
    using namespace Mg03;
    Mg03Creature& c = CreatureOf(creature);
    // The kick ends by its age whatever plays, so a kick animation shorter than the lockout (or a
    // creature without animations) cannot leave the creature kicking for good.
    if ((creature->flags & MG03_CREATURE_KICKING) != 0 && creature->age > 9 * SubSteps()) {
        creature->flags &= ~(MG03_CREATURE_HIT | MG03_CREATURE_KICKING | MG03_CREATURE_HOPPED);
    }
    switch (c.animation) {
    case MG03_ANIM_APPEAR:
        if (AtLastFrame(creature)) {
            // Played from frame 0 and without the kicking flag, so it is for show. Since the kick
            // case goes idle when the next frame is 4, just its opening frames are seen; a real
            // kick starts at 5, beyond that point.
            StartAnimation(creature, MG03_ANIM_KICK, 0);
        }
        break;
    case MG03_ANIM_IDLE:
        creature->flags &= ~MG03_CREATURE_APPEARING;
        break;
    case MG03_ANIM_KICK:
        if (Obj_GetNextAnimFrame(&creature->node) == 4 || AtLastFrame(creature)) {
            StartAnimation(creature, MG03_ANIM_IDLE);
        }
        break;
    case MG03_ANIM_LEAVE:
        // No walk: the creature leaves in place and shows up on the new spot.
        if (AtLastFrame(creature)) {
            // The target is read at the end of the leaving animation, so a change of mind while
            // leaving still counts.
            c.spot = c.target;
            Mg03_PlaceCreature(creature, c.spot);
            StartAnimation(creature, MG03_ANIM_ARRIVE);
        }
        break;
    case MG03_ANIM_ARRIVE:
        if (AtLastFrame(creature)) {
            StartAnimation(creature, MG03_ANIM_IDLE);
        }
        break;
    default:
        break;
    }
}

// Runs in place of Mg03_CreatureAnim during the results. Until the player is marked gathered, the
// creature finishes its current animation, then a loser sulks and a winner goes to spot 0 and
// reports that it is there. Once gathered, it cheers.
void Mg03_CreatureResults(MgObj* creature) {
    using namespace Mg03;
    Mg03Work& g = gMg03;
    Mg03Creature& c = CreatureOf(creature);
    const std::int32_t p = c.player & 3;
    Mg03Player& player = g.players[p];
    if ((player.flags & MG03_PLAYER_GATHERED) == 0) {
        if (!AtLastFrame(creature)) {
            return;
        }
        if ((player.flags & MG03_PLAYER_WINNER) == 0) {
            if (c.animation != MG03_ANIM_SULK) {
                StartAnimation(creature, MG03_ANIM_SULK);
                SetLoopStart(&creature->node, kSulkLoop);
            }
        } else if (c.spot != 0) {
            // Repeating the request is harmless: it starts the leaving animation once and after
            // that just confirms the target. The direct call to Mg03_CreatureAnim is what carries
            // leaving over into arriving, as the update does not make it in this state.
            Mg03_RequestSpot(p, 0);
            Mg03_CreatureAnim(creature);
        } else {
            player.flags |= MG03_PLAYER_AT_SPOT;
        }
        return;
    }
    if (c.animation != MG03_ANIM_CHEER) {
        // The model is swapped before the animation starts, and not if the result model is already
        // in place, as when a species uses one model for both.
        if (g.resultModels[p] != nullptr && creature->node.node.firstChild != g.resultModels[p]) {
            MgObj_SetModel(&creature->node, g.resultModels[p]);
        }
        StartAnimation(creature, MG03_ANIM_CHEER);
        SetLoopStart(&creature->node, kCheerLoop);
        c.cheerCounter = 0;
    }
    // Its first two passes over the cheer's sound frame, once each.
    if (g.species[p] == MG03_SPECIES_A && c.cheerCounter < 2 * SubSteps() &&
        Obj_WillReachFrame(&creature->node, kCheerSoundFrame)) {
        // With SubSteps() at 2, the counter runs from 0 to 3 over two passes of the frame; the
        // sound plays at 0 and 2, and at 4 the outer test closes for good. Restarting the cheer
        // resets the count.
        if (c.cheerCounter == 0 || c.cheerCounter == SubSteps()) {
            Sound_PlayEffectFrom(MG03_SOUND_CHEER, c.soundPosition);
        }
        c.cheerCounter = static_cast<std::uint8_t>(c.cheerCounter + 1);
    }
}

void Mg03_StartKick(int32_t player) {
    using namespace Mg03;
    MgObj* creature = CreatureObj(player);
    if (creature == nullptr || (creature->flags & (MG03_CREATURE_APPEARING | MG03_CREATURE_KICKING)) != 0 ||
        creature->age <= 9 * SubSteps()) {
        return;
    }
    Mg03Creature& c = CreatureOf(creature);
    // The age is the kick's clock: Mg03_CreatureAnim ends the kick by it, and the test above uses
    // it to space kicks apart.
    creature->age = 0;
    creature->flags |= MG03_CREATURE_KICKING;
    StartAnimation(creature, MG03_ANIM_KICK, 5);
    // Between spots it kicks from where it stood; its target stays, so the move starts again.
    if (c.spot != c.target) {
        Mg03_PlaceCreature(creature, c.spot);
    }
    Sound_PlayEffectAt(MG03_SOUND_KICK, player, c.soundPosition);
}

// Asked every frame in play, with 0 when no direction is held. A request for the spot the creature
// is still on does nothing, so one leaving spot 1 for spot 3 goes on to 3 even if spot 1 is asked
// for again.
void Mg03_RequestSpot(int32_t player, int32_t spot) {
    using namespace Mg03;
    MgObj* creature = CreatureObj(player);
    if (creature == nullptr || (creature->flags & MG03_CREATURE_APPEARING) != 0) {
        return;
    }
    Mg03Creature& c = CreatureOf(creature);
    if (spot == c.spot) {
        return;
    }
    if ((creature->flags & MG03_CREATURE_KICKING) == 0) {
        c.target = spot;
        if (c.animation != MG03_ANIM_LEAVE) {
            StartAnimation(creature, MG03_ANIM_LEAVE);
        }
        return;
    }
    // Early in a kick the creature hops to the new spot and kicks from there (not once the kick's
    // animation has given way to another whose frames start again).
    if ((creature->flags & MG03_CREATURE_HOPPED) == 0 && c.animation == MG03_ANIM_KICK &&
        AnimFrame(creature) < 2 * SubSteps()) {
        // The hop restarts the kick's animation but not its age, so it does not prolong the kick.
        // The hopped flag limits it to one per kick.
        c.spot = spot;
        Mg03_PlaceCreature(creature, spot);
        StartAnimation(creature, MG03_ANIM_KICK, 5);
        creature->flags |= MG03_CREATURE_HOPPED;
    }
}

// The first spot whose mask shares a bit with the code wins. The result 0 means either spot 0 or
// no match, which sends a player who gives no direction to spot 0.
int32_t Mg03_SpotOfInput(uint16_t code) {
    for (std::int32_t s = 0; s < MG03_SPOTS; ++s) {
        if ((gMg03Spots[s].mask & code) != 0) {
            return s;
        }
    }
    return 0;
}

// The spot is requested before the kick. With both in one frame, the creature starts to leave and
// Mg03_StartKick at once turns that into a kick from the old spot.
void Mg03_ApplyInput(void) {
    using namespace Mg03;
    Mg03Work& g = gMg03;
    for (std::int32_t p = 0; p < MG03_PLAYERS; ++p) {
        const bool human = !InDemo() && (g.players[p].flags & MG03_PLAYER_HUMAN) != 0;
        const std::uint16_t code = human ? Mg03_ReadInput(&gPadStates[p], &g.players[p]) : Mg03_CpuInput(p);
        // Only the default control scheme moves anything; the computers still draw their numbers.
        if (g.operation.value != MG03_OPERATION_PLAY) {
            continue;
        }
        Mg03_RequestSpot(p, Mg03_SpotOfInput(code));
        if ((code & MG03_INPUT_KICK) != 0) {
            Mg03_StartKick(p);
        }
    }
}

uint16_t Mg03_ReadInput(const PadState* pad, const Mg03Player* /*player*/) {
    const std::uint16_t held = pad->held;
    std::uint16_t code = MG03_INPUT_NONE;
    // One direction at most, the first in this order: left and up together give left.
    for (const std::uint16_t direction :
         {MG03_INPUT_LEFT, MG03_INPUT_RIGHT, MG03_INPUT_UP, MG03_INPUT_DOWN}) {
        if ((held & direction) != 0) {
            code = direction;
            break;
        }
    }
    if ((pad->pressed & 0x8000u) != 0) {
        code |= MG03_INPUT_KICK;
    }
    return code;
}

// A cycle of three states: wait, look for a spot, aim and kick. The chosen direction is kept in
// input and returned on later frames too, so the creature goes on heading for that spot while
// aiming and through the next wait.
uint16_t Mg03_CpuInput(int32_t player) {
    using namespace Mg03;
    Mg03Player& p = gMg03.players[player & 3];
    // Drawn afresh each frame, so the counter meets a different limit every time. At skill 3 the
    // wait can end once the counter is 13 and is over by 25 at the latest.
    const CpuDraws d = DrawCpu(std::clamp(p.skill, 0, 3));
    const auto stored = static_cast<std::uint16_t>(p.input);
    std::uint16_t code = stored;
    switch (p.cpuState) {
    case 0:
        if (p.cpuCounter > d.wait) {
            p.cpuState = 1;
            p.cpuCounter = 0;
        }
        break;
    case 1:
        // Nothing worth a kick: toward spot 0, and another look next frame.
        code = Mg03_CpuChooseSpot(player, d.rank, d.threshold);
        if (code != 0) {
            p.cpuState = 2;
            p.cpuCounter = 0;
        }
        break;
    default:
        if (p.cpuCounter > d.aim) {
            code = static_cast<std::uint16_t>(stored | MG03_INPUT_KICK);
            p.cpuState = 0;
            p.cpuCounter = 0;
        }
        break;
    }
    // Also runs after a reset, so a new state first sees 1. An aim of 0 therefore kicks on the
    // very next call.
    p.cpuCounter += 1;
    // The kick bit is taken out of the stored input; left in, it would ask for a kick on every
    // following frame.
    p.input = static_cast<std::int16_t>(code & ~MG03_INPUT_KICK);
    return code;
}

uint16_t Mg03_CpuChooseSpot(int32_t player, int32_t rank, float threshold) {
    using namespace Mg03;
    const std::int32_t goal = GoalOf(player);
    struct Rated {
        float rating;
        std::int32_t spot;
    } places[MG03_SPOTS];
    for (std::int32_t s = 0; s < MG03_SPOTS; ++s) {
        places[s] = {RateSpot(s, goal), s};
    }
    // Random swaps, so that equally rated spots do not come out in table order every time.
    for (int i = 0; i < 5; ++i) {
        const std::uint32_t a = Random_Next() % MG03_SPOTS;
        const std::uint32_t b = Random_Next() % MG03_SPOTS;
        std::swap(places[a], places[b]);
    }
    // The best to place 0, then the best of places 1 to 3 to place 1; ties keep the mixed order.
    for (int i = 3; i >= 0; --i) {
        if (places[i + 1].rating > places[i].rating) {
            std::swap(places[i], places[i + 1]);
        }
    }
    // Ratings 1, 3, 0, 2, -1 become 3, 1, 2, 0, -1 after the first pass and 3, 2, 1, 0, -1 after
    // this one, so rank 1 takes the spot rated 2.
    for (int i = 2; i >= 0; --i) {
        if (places[i + 1].rating > places[i].rating) {
            std::swap(places[i], places[i + 1]);
        }
    }
    const Rated& chosen = places[std::clamp(rank, 0, MG03_SPOTS - 1)];
    // The comparison is strict: even at threshold 0 neither the 0 of an empty field nor the -1 of
    // eggs out of reach is accepted. The 0 returned then keeps Mg03_CpuInput in its looking state.
    return chosen.rating > threshold ? gMg03Spots[chosen.spot].mask : 0;
}

} // extern "C"
