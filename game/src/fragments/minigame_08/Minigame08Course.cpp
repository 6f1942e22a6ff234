// Mini-game 8's course: the five pattern numbers of a race, the spawning of a lane's next pattern
// into its ring of slots, the obstacle kinds' models and scales, deferred models, recycling, the
// swaying obstacles and the course-wide table that turns obstacles into dash pads.

#include "game/fragments/minigame_08/Minigame08.h"

#include "game/core/GameMath.h"
#include "game/core/Random.h"
#include "game/graphics/Objects.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame08Internal.h"

#include <cmath>
#include <cstdint>

namespace {

using namespace Mg08;

// Base z of a lane's first pattern; later patterns start from g.spawnDistance instead.
constexpr float kFirstBase = 400.0f;
// Obstacles at or beyond this z wait without a model until they come nearer.
constexpr float kModelLine = 450.0f;
constexpr float kRecycleLine = -600.0f;
constexpr float kObstacleY = 90.0f;
constexpr float kSwayY = 120.0f;
constexpr std::int16_t kPadTilt = 0x2C00;
constexpr float kPadScale = 0.12f;
// Course distance between two pattern spawns of a lane.
constexpr float kPatternSpan = 83.5f;
// Table entries of the alternative patterns (numbers 7 and 8), whose safe column is the lane's
// pattern choice.
constexpr std::int32_t kFirstAlternative = 28;
constexpr std::int32_t kLastAlternative = 35;

constexpr float kKindScales[MG08_KINDS][3] = {
    {0.8f, 0.8f, 0.8f}, {0.8f, 1.0f, 0.8f}, {0.8f, 1.0f, 0.8f}, {0.6f, 0.6f, 0.6f},
    {0.6f, 0.6f, 0.6f}, {0.6f, 0.6f, 0.6f}, {0.4f, 0.4f, 0.4f}, {0.4f, 0.4f, 0.4f},
    {0.4f, 0.4f, 0.4f}, {4.0f, 4.0f, 4.0f}, {kPadScale, kPadScale, kPadScale}, {3.5f, 3.5f, 3.5f},
};

// Block b's pattern number: a remainder of the library's generator, offset into its range.
constexpr std::uint32_t kBlockRange[MG08_BLOCKS] = {5, 15, 10, 15, 5};
constexpr std::int32_t kBlockFirst[MG08_BLOCKS] = {0, 0, 5, 5, 15};

// Reflects a column about column 9: 3 becomes 15 and 9 stays. Obstacle columns and safe columns
// must both pass through here, or the safe column would no longer match the mirrored layout.
std::int32_t Mirror(std::int32_t value, bool mirrored) {
    return mirrored ? 18 - value : value;
}

// The safe column chosen by the computer's level and style from r, which every lane draws.
std::int32_t ChanceColumn(std::int32_t lane, std::int32_t r, const std::int32_t columns[3]) {
    const Mg08Game& g = gMg08;
    const std::int32_t level = g.level[lane];
    const std::int32_t style = g.cpu[lane].style;
    // A person's lane (level 0, style -1) keeps its first column: nothing steers by it.
    if (level < 1 || level > 4 || style < 0 || style > 3) {
        return columns[0];
    }
    std::int32_t column = r < gMg08Data.firstChance[level - 1][style] ? columns[0] : columns[1];
    if (r < gMg08Data.secondChance[level - 1][style]) {
        column = columns[2];
    }
    return column;
}

// Moves only the node out of play; the caller has to clear the slot's kind and pending model
// itself.
void Park(SceneObject* node) {
    Obj_DetachModel(node);
    node->position.y = kObstacleY;
    node->position.z = kParkedZ;
}

// Reads the table without a check, so kind must lie between 0 and MG08_KINDS - 1.
void SetKindScale(SceneObject* node, std::int32_t kind) {
    node->scale = Vec3f{kKindScales[kind][0], kKindScales[kind][1], kKindScales[kind][2]};
}

} // namespace

extern "C" {

void Mg08_ChoosePatterns(void) {
    Mg08Game& g = gMg08;
    for (std::int32_t b = 0; b < MG08_BLOCKS; ++b) {
        g.mirrored[b] = Random_LibNext() % 100 > 50 ? 1 : 0;
        bool repeated = true;
        // Redraws until the number differs from those of the earlier blocks. The loop can end
        // because each range holds more numbers than there are blocks before it.
        while (repeated) {
            g.patterns[b] = static_cast<std::int32_t>(Random_LibNext() % kBlockRange[b]) + kBlockFirst[b];
            repeated = false;
            for (std::int32_t earlier = 0; earlier < b; ++earlier) {
                repeated = repeated || g.patterns[earlier] == g.patterns[b];
            }
        }
    }
}

int32_t Mg08_AnyFinished(void) {
    return gMg08.finished > 0 ? 1 : 0;
}

// A kind outside the table leaves the node's model as it was.
void Mg08_AttachObstacleModel(int32_t lane, int32_t slot, int32_t kind) {
    if (kind >= 0 && kind < MG08_KINDS) {
        MgObj_SetModel(&gMg08.obstacles[lane][slot], gMg08.obstacleModels[kind]);
    }
}

// Spawns at most one pattern per call. After one pattern the next is due at 83.5, for example at 2
// segments plus 19.5; after two it is due at 167.
void Mg08_CheckSpawn(int32_t lane) {
    const Mg08Runner& r = gMg08.runners[lane];
    if (r.patternsSpawned < MG08_PATTERNS &&
        static_cast<float>(r.segments) * 32.0f + r.segmentDistance >=
            static_cast<float>(r.patternsSpawned) * kPatternSpan) {
        Mg08_SpawnObstacles(lane);
    }
}

// Writes the lane's next pattern into its ring of slots, one slot per row, and counts the pattern
// even if it was empty. The safe column is settled by a chain of overrides in which the later one
// wins: level and style, pattern choice, column flag, a finished runner, and last the dash pad.
void Mg08_SpawnObstacles(int32_t lane) {
    Mg08Game& g = gMg08;
    Mg08Runner& r = g.runners[lane];
    if (r.patternsSpawned >= MG08_PATTERNS) {
        return;
    }
    const float base = r.patternsSpawned == 0 ? kFirstBase : g.spawnDistance;
    const std::int32_t block = r.patternsSpawned / MG08_PATTERNS_PER_BLOCK;
    const std::int32_t number = g.patternMode == 1 ? g.fixedPatterns[block] : g.patterns[block];
    const bool mirrored = g.mirrored[block] != 0;
    // A number outside the table, like a missing entry, is an empty pattern: the lane goes on to
    // the next one rather than stopping its course there.
    const std::int32_t index = number * MG08_PATTERNS_PER_BLOCK + r.patternsSpawned % MG08_PATTERNS_PER_BLOCK;
    const bool known = number >= 0 && number < MG08_PATTERN_NUMBERS;
    const std::uint8_t* row = known ? gMg08Data.patternRows[index] : nullptr;
    // Drawn at the first entry of an alternative pattern number and kept for its remaining
    // entries, so they all follow the same choice.
    if (index == kFirstAlternative || index == kFirstAlternative + 4) {
        r.patternChoice = static_cast<std::int32_t>(Random_Next() % 3);
    }
    // A row list without its end marker stops after a ring's worth of rows.
    for (std::int32_t rows = 0; row != nullptr && rows < MG08_SLOTS; ++rows, row += MG08_ROW_BYTES) {
        const std::int32_t rowKind = row[2];
        if (rowKind >= MG08_KIND_END) {
            break;
        }
        // Only a lane level with the furthest pattern count opens entries of the shared table, at
        // most one per row. Lanes that spawn the same pattern later leave the table alone.
        if (g.special[g.specialCursor] == -1 && r.patternsSpawned == g.highestPatterns) {
            g.special[g.specialCursor] = 0;
            g.specialCursor = g.specialCursor < MG08_SPECIAL_SLOTS - 1 ? g.specialCursor + 1 : 0;
        }
        Mg08Slot& slot = g.slots[lane][r.nextSlot];
        SceneObject* node = &g.obstacles[lane][r.nextSlot];
        // The serial ties the slot to its entry in the special table, and it wraps at that table's
        // size.
        slot.serial = r.serial;
        const std::int32_t column = Mirror(row[0], mirrored);
        const std::int32_t columns[3] = {Mirror(row[3], mirrored), Mirror(row[4], mirrored),
                                         Mirror(row[5], mirrored)};
        slot.safeColumn = columns[0];
        // Drawn for people's lanes too, so the number of draws does not depend on who runs in the
        // lane.
        const std::int32_t chance = static_cast<std::int32_t>(Random_Next() % 101);
        if (IsComputer(lane)) {
            slot.safeColumn = ChanceColumn(lane, chance, columns);
        }
        if (index >= kFirstAlternative && index <= kLastAlternative && r.patternChoice >= 0 && r.patternChoice < 3) {
            slot.safeColumn = columns[r.patternChoice];
        }
        if (g.cpu[lane].columnFlag != 0) {
            // Past a progress of 50 the flagged lane switches from the third column to the first.
            slot.safeColumn = r.progress > 50.0f ? columns[0] : columns[2];
        }
        if (Mg08_AnyFinished() != 0) {
            slot.safeColumn = columns[0];
        }
        std::int32_t kind = rowKind;
        SetKindScale(node, kind);
        if (kind == MG08_KIND_TRAP) {
            // Steps on by 1 or 2 and wraps to 0, so two traps in a row never share a phase: 0
            // leads to 1 or 2, 1 to 2 or 0, and 2 to 0. The callback argument is therefore 0, 18
            // or 36.
            r.trapPhase = r.trapPhase + 1 + static_cast<std::int32_t>(Random_Next() & 1);
            if (r.trapPhase >= 3) {
                r.trapPhase = 0;
            }
            node->node.callbackArg = static_cast<std::uint64_t>(r.trapPhase * 18);
        }
        // An entry of 1 turns the row into a dash pad. Its safe column becomes the pad's own
        // column, so steering for it leads onto the pad, and the scale set for the row's kind has
        // to be replaced.
        if (g.special[slot.serial] == 1) {
            kind = MG08_KIND_PAD;
            slot.safeColumn = column;
            SetKindScale(node, kind);
        }
        slot.kind = slot.pendingModel = kind;
        r.serial = r.serial < MG08_SPECIAL_SLOTS - 1 ? r.serial + 1 : 0;
        node->position.z = static_cast<float>(row[1]) * g.rowSpacing + base;
        // With a unit width of 12.5, column 3 lies 37.5 + 12 = 49.5 from the lane's left edge.
        node->position.x = static_cast<float>(column) * g.unitWidth + r.laneLeftEdge + std::trunc(g.unitWidth);
        node->position.y = kind == MG08_KIND_SWAY ? kSwayY : kObstacleY;
        // Slots are reused, so the tilt of an earlier pad has to be reset for other kinds.
        node->rotation.x = kind == MG08_KIND_PAD ? kPadTilt : 0;
        node->rotation.y = 0;
        if (node->position.z < kModelLine) {
            Mg08_AttachObstacleModel(lane, r.nextSlot, kind);
            slot.pendingModel = -1;
        } else {
            // Removes whatever model the reused node still had; pendingModel keeps the kind for
            // Mg08_AttachDeferredModels.
            Obj_DetachModel(node);
        }
        r.nextSlot = r.nextSlot < MG08_SLOTS - 1 ? r.nextSlot + 1 : 0;
    }
    r.patternsSpawned += 1;
    // Raised only after the row loop, so the test for opening special entries holds for all rows
    // of the leading lane's pattern.
    if (g.highestPatterns < r.patternsSpawned) {
        g.highestPatterns = r.patternsSpawned;
    }
}

// Clearing pendingModel makes each model attach once, when its obstacle first comes nearer than
// the model line.
void Mg08_AttachDeferredModels(void) {
    Mg08Game& g = gMg08;
    for (std::int32_t lane = 0; lane < MG08_LANES; ++lane) {
        for (std::int32_t k = 0; k < MG08_SLOTS; ++k) {
            Mg08Slot& slot = g.slots[lane][k];
            if (slot.pendingModel != -1 && g.obstacles[lane][k].position.z < kModelLine) {
                Mg08_AttachObstacleModel(lane, k, slot.pendingModel);
                slot.pendingModel = -1;
            }
        }
    }
}

void Mg08_RecycleObstacles(int32_t lane) {
    Mg08Game& g = gMg08;
    for (std::int32_t k = 0; k < MG08_SLOTS; ++k) {
        SceneObject* node = &g.obstacles[lane][k];
        if (node->position.z < kRecycleLine) {
            Park(node);
            // Without this the deferred pass could attach a model to a parked node. The kind of -1
            // below hides the slot from the target searches.
            g.slots[lane][k].pendingModel = -1;
            g.slots[lane][k].kind = -1;
        }
    }
}

void Mg08_PlaceSwaying(int32_t lane) {
    Mg08Game& g = gMg08;
    // Swings between 4 and 14 unit widths from the left edge: a sine of 1 gives 4, 0 gives 9 and
    // -1 gives 14. The phase is shared, so the swaying obstacles of all lanes move in step.
    const float x = g.runners[lane].laneLeftEdge + 4.0f * g.unitWidth +
                    5.0f * g.unitWidth * (1.0f - Math_SinS(g.swayPhase));
    for (std::int32_t k = 0; k < MG08_SLOTS; ++k) {
        if (g.slots[lane][k].kind == MG08_KIND_SWAY) {
            g.obstacles[lane][k].position.x = x;
        }
    }
}

} // extern "C"
