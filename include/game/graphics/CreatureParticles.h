#pragma once

/* The particle auras of some creatures: ten records in the creature model's own data, spawned by
 * species rules (randomly, every step, or at chosen animation frames), drawn as camera-facing
 * textured quads and aged and moved once per effect-clock step. */

#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/graphics/Objects.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PARTICLES_PER_MODEL 10
#define PARTICLE_PACKED_BYTES 70
#define PARTICLE_SPAWN_ENTRIES 18

/* Host order, in the model's data. */
typedef struct ParticleRecord {
    int16_t active; /* 1 alive, 0 free */
    uint8_t unused0[2];
    Vec3f position;
    Vec3f velocity;
    Vec3f scale;
    int16_t age; /* steps since the spawn */
    uint8_t unused1[2];
} ParticleRecord;

/* The overlay's data, filled from the cartridge image: the 12-step scale curve, the default
 * scale, colours A to D (D is read back to front), the spawn-frame index table and its 6-value
 * frame entries, and the zero position, velocity and scale new records start from. */
extern float gParticleScaleCurve[12];
extern Vec3f gParticleDefaultScale;
extern uint8_t gParticleColors[4][3];
extern int16_t gParticleSpawnIndex[PARTICLE_SPAWN_ENTRIES];
extern int16_t gParticleSpawnFrames[PARTICLE_SPAWN_ENTRIES][6];
extern Vec3f gParticleZero[3];

/* The overlay's state for the object being drawn. */
typedef struct ParticleState {
    ExpressionRecord* record;
    ParticleRecord* block;
    int32_t nodeCounter;     /* particle nodes of the object that ran this draw */
    int32_t particleCounter; /* nothing reads it */
    uint64_t words[10];      /* the node's argument: material, shape, eight frames */
} ParticleState;
extern ParticleState gParticleState;

void Particle_ClearRecord(ParticleRecord* record);
/* When the model is attached: clears the model's ten records. */
void Particle_SetUpObject(SceneObject* object);
/* Before the object's children draw. */
void Particle_ResetDraw(SceneObject* object);
void Particle_Spawn(void);
void Particle_MaybeSpawn(void);
DisplayCommand* Particle_Draw(DisplayCommand* cursor, ParticleRecord* record, const uint64_t* words);
DisplayCommand* Particle_DrawAll(DisplayCommand* cursor);
int32_t Particle_OnDrawNode(int32_t event, SceneNode* node);
void Particle_Pack(const ParticleRecord* block, uint8_t* out);
/* Scales come from the species and the age. */
void Particle_Unpack(ParticleRecord* block, const uint8_t* in, int32_t species);

#ifdef __cplusplus
}

static_assert(sizeof(ParticleRecord) == 44, "particle record");
static_assert(offsetof(ParticleRecord, age) == 40, "particle age");
#endif
