// Tubes, beams and the beam prediction log. A tube's ten rings lie on the line from the user to
// the target; a beam's points wobble at the user until their delay has run out and then fly as a
// widening band. Both draw with the same two-tile scrolling material.

#include "game/fragments/battle/MoveVisBeams.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/BattleVisuals.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/fragments/battle/MoveVisPrograms.h"
#include "game/fragments/battle/VisCamera.h"
#include "game/fragments/battle/VisEmitters.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/graphics/RenderLayers.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/DiagnosticFiles.h"
#include "port/runtime/GameLibrary.h"
#include "port/runtime/RetraceManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

constexpr float kTwoPi = 6.2831854820251465f;
constexpr float kPi = 3.1415927f;
// Eight directions around the ring, plus the first one again so that the texture can close with
// its own end coordinate.
constexpr int kTubeVertices = 9;
// A segment joins two neighbouring points, hence one fewer than the points.
constexpr int kBeamSegments = MOVEVIS_BEAM_POINTS - 1;

// Holds the log's file and the phase and origin set through Port_SetBeamPhase. The phase is more
// than log data: MoveVis_StepBeam takes the wobble of waiting points from it, with or without an
// open log.
struct BeamLog {
    bool read;
    std::FILE* file;
    std::uint32_t phase, origin;
};
BeamLog sLog;

MoveVisBeamData& D() {
    return gMoveVisBeamData;
}

std::uint64_t Texture(std::uint32_t index) {
    // An index past the model table gives address 0 instead of reading beyond the table.
    return index < EFFECT_MODEL_ENTRIES ? Game::PointerWord(gEffectModelTable[index]) : 0;
}

std::uint32_t ShiftWord(const std::uint16_t shift[2]) {
    // Places the shifts in the fields of the set-tile command, s at bit 0 and t at bit 10. Shifts
    // of 1 and 2 give 0x801. Each must fit in four bits or it runs into the neighbouring field.
    return static_cast<std::uint32_t>(shift[1]) << 10 | shift[0];
}

// The tile size that places a tile at its scroll position.
void PutScroll(DisplayCommand** cmd, const std::int16_t scroll[2], std::uint64_t tile) {
    // Negative scrolls become large unsigned words, and the masks cut them to the field's twelve
    // bits: -1 becomes 0xFFF. Without the masks they would spill into the command byte.
    const auto s = static_cast<std::uint32_t>(scroll[0]);
    const auto t = static_cast<std::uint32_t>(scroll[1]);
    Gfx_Put(cmd, 0xF2000000u | (s & 0xFFFu) << 12 | (t & 0xFFFu),
            tile | ((s * 4u + 124u) & 0xFFCu) << 12 | ((t * 4u + 124u) & 0xFFCu));
}

// One tile of the two-tile material: its texture loaded through tile 7, drawn from tile `tile`.
DisplayCommand* PutTile(DisplayCommand* cmd, std::uint32_t texture, std::uint64_t tile, std::uint32_t shift,
                        const std::int16_t scroll[2]) {
    // The texture holds 32 by 32 four-bit intensity texels. A tile load can't take four-bit
    // texels, so it is loaded as 16 by 32 bytes and then described again as four-bit for drawing.
    Gfx_Put(&cmd, 0xFD88000Fu, Texture(texture));
    // The tile number also picks the texture memory: tile 0 loads at word 0 and tile 1 at word
    // 256, so the second texture doesn't overwrite the first.
    Gfx_Put(&cmd, 0xF5880400u | tile << 8, 0x07014050u | shift);
    Gfx_Put(&cmd, Game::kLoadSync, 0);
    Gfx_Put(&cmd, 0xF4000000u, 0x0703E07Cu);
    Gfx_Put(&cmd, Game::kPipeSync, 0);
    // The mask of 5 in both directions wraps the texture every 32 texels, which lets the scroll
    // run on without an edge.
    Gfx_Put(&cmd, 0xF5800400u | tile << 8, (tile << 24) | 0x00014050u | shift);
    Gfx_Put(&cmd, 0xF2000000u, (tile << 24) | 0x0007C07Cu);
    // Must follow the plain 32 by 32 size above, since the later tile size replaces the earlier
    // one.
    PutScroll(&cmd, scroll, tile << 24);
    return cmd;
}

void SetMaterial(MoveVisTwoTile& m, uint32_t texture0, uint32_t texture1, int32_t speed0s, int32_t speed0t,
                 int32_t shift0s, int32_t shift0t, int32_t speed1s, int32_t speed1t, int32_t shift1s,
                 int32_t shift1t, const uint32_t* cycle1, const uint32_t* cycle2) {
    m.texture0 = texture0;
    m.texture1 = texture1;
    // Eight combiner inputs for the first cycle, then eight for the second. A null list counts as
    // eight zeros.
    for (int i = 0; i < 8; ++i) {
        m.combine[i] = cycle1 != nullptr ? cycle1[i] : 0;
        m.combine[8 + i] = cycle2 != nullptr ? cycle2[i] : 0;
    }
    // A slot may have been used before, so scrolling starts again from zero.
    m.scroll0[0] = m.scroll0[1] = m.scroll1[0] = m.scroll1[1] = 0;
    m.speed0[0] = static_cast<std::int16_t>(speed0s);
    m.speed0[1] = static_cast<std::int16_t>(speed0t);
    m.shift0[0] = static_cast<std::uint16_t>(shift0s);
    m.shift0[1] = static_cast<std::uint16_t>(shift0t);
    m.speed1[0] = static_cast<std::int16_t>(speed1s);
    m.speed1[1] = static_cast<std::int16_t>(speed1t);
    m.shift1[0] = static_cast<std::uint16_t>(shift1s);
    m.shift1[1] = static_cast<std::uint16_t>(shift1t);
}

DisplayCommand* Combine(DisplayCommand* cmd, const MoveVisTwoTile& m) {
    std::uint8_t in[16];
    for (int i = 0; i < 16; ++i) {
        // The inputs are stored as words, but the combine builder takes bytes, so values must be
        // below 256.
        in[i] = static_cast<std::uint8_t>(m.combine[i]);
    }
    // If no slot can be taken, the combine command is left out and the previous mode stays in
    // force.
    if (DisplayCommand* slot = Gfx_TakeSlot(&cmd)) {
        Render_BuildCombine(slot, in);
    }
    return cmd;
}

std::uint8_t Faded(std::uint8_t a, float fade) {
    // Cuts off the fraction: 200 at a fade of 0.5 gives 100. The fade has to lie within 0 and 1,
    // which the code that computes fades ensures by clamping.
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(static_cast<float>(a) * fade));
}

// Moves a tube on by one frame. State 0 is the normal run, 1 means the end frame has been fixed,
// and 2 means the rings are shrinking. The states only go forward.
void StepTube(MoveVisTube& t, const Vec3f& u, const Vec3f& g) {
    bool ending = false;
    if (BattleVis_GetStage() == 1 && t.state == 0) {
        t.state = 1;
        // The end is fixed 30 frames after the stage changes. A change at age 40 gives end frame
        // 70, and the rings start to shrink at age 55.
        t.endFrame = static_cast<std::uint16_t>(t.age + 30);
    } else if (t.state == 1) {
        if (t.endFrame - 15 <= t.age) {
            t.state = 2;
            ending = true;
        }
    } else if (t.state == 2) {
        ending = true;
    }
    for (int i = 0; i < MOVEVIS_TUBE_RINGS; ++i) {
        MoveVisTubeRing& r = t.rings[i];
        // While growing, the rings spread from the user towards the target. With growFrames 11 and
        // age 5, ring 9 stands at 5/10, halfway. At age 10 it reaches the target, so the switch to
        // the fixed spacing makes no jump.
        const float l = t.age < t.growFrames ? static_cast<float>(i) * static_cast<float>(t.age) / 9.0f /
                                                   static_cast<float>(t.growFrames - 1)
                                             : static_cast<float>(i) / 9.0f;
        r.x = (1.0f - l) * u.x + l * g.x;
        r.y = (1.0f - l) * u.y + l * g.y;
        r.z = (1.0f - l) * u.z + l * g.z;
        r.angle += t.spin;
        if (ending) {
            // Shrinks by one a frame but stops at 0.1, so the radius doesn't reach zero or turn
            // negative.
            r.radius = std::max(r.radius - 1.0f, 0.1f);
        } else if (i == 0) {
            // The rings next to the user are held to a taper: 1, then at most half and three
            // quarters of the full radius.
            r.radius = 1.0f;
        } else if (i == 1) {
            r.radius = std::min(r.radius + t.growth, 0.5f * t.maxRadius);
        } else if (i == 2) {
            r.radius = std::min(r.radius + t.growth, 0.75f * t.maxRadius);
        } else if (i < 9) {
            r.radius = std::min(r.radius + t.growth, t.maxRadius);
        } else {
            // The ring at the target stays narrow for the first four frames, then widens at its
            // own fixed rate instead of the tube's growth.
            r.radius = t.age < 5 ? 1.0f : std::min(r.radius + 0.5f, t.maxRadius);
        }
    }
}

// Runs twice per tube and draw. Only pass 0 updates age and fade, so both passes use the same
// values.
DisplayCommand* TubeSegments(DisplayCommand* cmd, MoveVisTube& t, int pass) {
    if (pass == 0) {
        // The hold flag cuts the tube short: its age jumps to one past the end frame. In state 2
        // that gives 16 * 0.07 = 1.12 below, so the tube is gone at once.
        if (BattleVis_GetHoldFlag() == 1 && t.endFrame >= t.age) {
            t.age = static_cast<std::uint16_t>(t.endFrame + 1);
        }
        if (t.state == 2) {
            // The fade starts 15 frames before the end. Five frames before it, f is 10 * 0.07 =
            // 0.7 and the fade 0.3; at the end frame f is 1.05, which the clamp turns into a fade
            // of 0.
            const float f = static_cast<float>(t.age - t.endFrame + 15) * 0.07f;
            t.primFade = t.envFade = 1.0f - f;
            if (f > 1.0f || 1.0f - f < 0.0f) {
                t.primFade = t.envFade = 0.0f;
            }
        }
    }
    // These colours replace the unfaded ones set by MoveVis_DrawTubes.
    Gfx_Put(&cmd, 0xFA000000u | t.primLod, Game::Rgba(t.primR, t.primG, t.primB, Faded(t.primA, t.primFade)));
    Gfx_Put(&cmd, 0xFB000000u, Game::Rgba(t.envR, t.envG, t.envB, Faded(t.envA, t.envFade)));
    for (int k = 0; k < MOVEVIS_TUBE_RINGS - 1; ++k) {
        // Loads two neighbouring rings at a time: vertices 0 to 8 belong to ring k and 9 to 17 to
        // ring k + 1, which is why the triangles add 9 to cross over.
        cmd = MoveVis_EmitVertices(cmd, t.vertices + kTubeVertices * k, 18);
        for (int v = 0; v < 8; ++v) {
            cmd = MoveVis_EmitTri2(cmd, v, v + 9, v + 1, v + 9, v + 10, v + 1);
        }
    }
    return cmd;
}

// A tube's commands at most: the glow band, the material and two passes of nine segments.
constexpr std::uint32_t kTubeCommands = 24 + 26 + 2 * (2 + 9 * 9);
// Room for a beam: one material call, one combine, two colours, sixteen tile commands and one sync
// make 21, then a vertex load and a triangle pair per segment. Raise it when MoveVis_DrawBeams
// emits more.
constexpr std::uint32_t kBeamCommands = 21 + 2 * kBeamSegments;

// The beam must be an element of gMoveVisBeams, because its slot is found by pointer difference.
void WriteLog(const MoveVisBeam* beam) {
    if (!sLog.read) {
        // Set before the lookup, so the environment is asked once, even when the variable is
        // missing or the file can't be opened.
        sLog.read = true;
        if (const char* path = std::getenv("PORT_BEAM_PREDICT_LOG"); path != nullptr && *path != '\0') {
            sLog.file = Port_OpenDiagnosticFile(path, "beams", "beam prediction log");
        }
    }
    if (sLog.file == nullptr) {
        return;
    }
    std::fprintf(sLog.file, "PRED frame=%llu slot=%u tick=%d phase=%08x origin=%08x\n",
                 static_cast<unsigned long long>(Port_GetGameFrame()),
                 static_cast<unsigned>(beam - gMoveVisBeams.beams),
                 static_cast<int>(static_cast<std::int16_t>(beam->age)), sLog.phase, sLog.origin);
    // Flushed line by line, so that the entries written so far survive an abrupt stop.
    std::fflush(sLog.file);
}

} // namespace

extern "C" {

// Fixed pool of tubes. Slot 0 also decides when the whole effect is over, see MoveVis_UpdateTubes.
MoveVisTube gMoveVisTubes[MOVEVIS_TUBES];
MoveVisBeamPool gMoveVisBeams;
MoveVisBeamData gMoveVisBeamData;

// Set this before beams are stepped: the phase shapes their wobble, while the origin is only
// logged and handed back.
void Port_SetBeamPhase(uint32_t phase, uint32_t origin) {
    sLog.phase = phase;
    sLog.origin = origin;
}

uint32_t MoveVis_GetBeamPhase(void) {
    return sLog.phase;
}

uint32_t MoveVis_GetBeamOrigin(void) {
    return sLog.origin;
}

void MoveVis_ResetBeamLogForTests(void) {
    if (sLog.file != nullptr) {
        std::fclose(sLog.file);
    }
    // Also clears the phase, the origin and the note that the environment was read, so the next
    // logged beam looks the variable up again.
    sLog = BeamLog{};
}

/* ---- Tubes ---- */

void MoveVis_ResetTubes(void) {
    for (MoveVisTube& t : gMoveVisTubes) {
        t.active = 0;
        // State and end frame keep their old values. An age of zero is what stops
        // MoveVis_UpdateTubes from taking slot 0 for a finished tube.
        t.age = 0;
        t.growFrames = 0;
        for (MoveVisTubeRing& r : t.rings) {
            r = MoveVisTubeRing{};
            r.radius = 1.0f;
        }
    }
}

void MoveVis_SpawnTube(int32_t growFrames, uint32_t texture0, uint32_t texture1, int32_t speed0s,
                       int32_t speed0t, int32_t shift0s, float x, float y, float z, float spin, float growth,
                       float ringRadius, float maxRadius, int32_t shift0t, int32_t speed1s, int32_t speed1t,
                       int32_t shift1s, int32_t shift1t, const uint32_t* combineCycle1,
                       const uint32_t* combineCycle2, uint8_t primR, uint8_t primG, uint8_t primB,
                       uint8_t primA, uint8_t primLod, uint8_t envR, uint8_t envG, uint8_t envB, uint8_t envA,
                       uint8_t glowR, uint8_t glowG, uint8_t glowB, uint8_t glowA) {
    MoveVisTube* t = std::find_if(std::begin(gMoveVisTubes), std::end(gMoveVisTubes),
                                  [](const MoveVisTube& s) { return s.active == 0; });
    // With the pool full, the new tube is dropped without notice.
    if (t == std::end(gMoveVisTubes)) {
        return;
    }
    t->active = 1;
    t->age = 0;
    t->state = 0;
    t->growFrames = static_cast<std::uint16_t>(growFrames);
    t->spin = spin;
    t->growth = growth;
    t->maxRadius = maxRadius;
    SetMaterial(t->material, texture0, texture1, speed0s, speed0t, shift0s, shift0t, speed1s, speed1t,
                shift1s, shift1t, combineCycle1, combineCycle2);
    t->primR = primR, t->primG = primG, t->primB = primB, t->primA = primA, t->primLod = primLod;
    t->envR = envR, t->envG = envG, t->envB = envB, t->envA = envA;
    t->glowR = glowR, t->glowG = glowG, t->glowB = glowB, t->glowA = glowA;
    t->primFade = t->envFade = 1.0f;
    // Provisional end, used until StepTube sets the real one from the battle stage.
    t->endFrame = 65;
    for (int i = 0; i < MOVEVIS_TUBE_RINGS; ++i) {
        // The rings start together at the given point. The first step puts them on the line from
        // user to target, so the point matters only until then.
        t->rings[i] = MoveVisTubeRing{static_cast<std::uint32_t>(i), 255, ringRadius, 0.0f, x, y, z};
    }
}

// Answers -1 once the tube in slot 0 has shrunk and passed its end frame, whatever the other slots
// are doing, and 0 otherwise, even with no tube active.
int32_t MoveVis_UpdateTubes(void) {
    const MoveVisTube& first = gMoveVisTubes[0];
    if (first.state == 2 && first.endFrame < first.age) {
        return -1;
    }
    Vec3f u{};
    Vec3f g{};
    BattleVis_GetUserOrigin(&u);
    BattleVis_GetTargetGroundPoint(&g);
    // Caps the height of the target end at 200.
    g.y = std::min(g.y, 200.0f);
    for (MoveVisTube& t : gMoveVisTubes) {
        if (t.active != 0) {
            // Counted before stepping, so StepTube sees an age of 1 first. That also keeps a
            // growFrames of 1 away from its division by zero.
            ++t.age;
            StepTube(t, u, g);
        }
    }
    return 0;
}

DisplayCommand* MoveVis_DrawTubes(DisplayCommand* cmd) {
    for (MoveVisTube& t : gMoveVisTubes) {
        if (t.active == 0) {
            continue;
        }
        MoveVisTwoTile& m = t.material;
        for (int i = 0; i < 2; ++i) {
            // The scroll advances per draw, not per update, and before the allocation, so it moves
            // on even in a frame where the tube can't be drawn.
            m.scroll0[i] = static_cast<std::int16_t>(m.scroll0[i] + m.speed0[i]);
            m.scroll1[i] = static_cast<std::int16_t>(m.scroll1[i] + m.speed1[i]);
        }
        t.vertices = static_cast<GfxVertex*>(
            MoveVis_Alloc(cmd, MOVEVIS_TUBE_RINGS * kTubeVertices * sizeof(GfxVertex), kTubeCommands));
        // Without memory the tube is skipped for this frame and stays active.
        if (t.vertices == nullptr) {
            continue;
        }
        for (int a = 0; a < MOVEVIS_TUBE_RINGS; ++a) {
            const MoveVisTubeRing& r = t.rings[a];
            for (int j = 0; j < kTubeVertices; ++j) {
                float o[3];
                // Steps of 45 degrees plus the ring's own turn. The remainder puts the ninth
                // vertex exactly on the first, but with texture s 1024 instead of 0, so the last
                // strip doesn't run the texture backwards.
                MoveVis_TubeOffset(o, static_cast<float>(j % 8) * kPi / 4.0f + r.angle, r.radius);
                GfxVertex& v = t.vertices[kTubeVertices * a + j];
                v = GfxVertex{static_cast<std::int16_t>(r.x + o[0]),
                              static_cast<std::int16_t>(r.y + o[1]),
                              static_cast<std::int16_t>(r.z + o[2]),
                              0,
                              static_cast<std::int16_t>(128 * j),
                              static_cast<std::int16_t>(a * 1024 / 10),
                              0,
                              0,
                              0,
                              0};
            }
        }
        // A glow colour of four zeros means no band.
        if ((t.glowR | t.glowG | t.glowB | t.glowA) != 0) {
            const SceneCamera* camera = gVisCapturedCamera;
            const float eye[3] = {camera != nullptr ? camera->eye.x : 0.0f,
                                  camera != nullptr ? camera->eye.y : 0.0f,
                                  camera != nullptr ? camera->eye.z : 0.0f};
            const float from[3] = {t.rings[0].x, t.rings[0].y, t.rings[0].z};
            const float to[3] = {t.rings[9].x, t.rings[9].y, t.rings[9].z};
            // Uses the fade left by the previous draw, as this draw's fade is computed later in
            // TubeSegments.
            cmd = MoveVis_DrawGlowBand(cmd, from, to, eye, t.glowR, t.glowG, t.glowB, 20.0f,
                                       Faded(t.glowA, t.primFade));
        }
        cmd = MoveVis_EmitCall(cmd, D().tubeMaterial);
        cmd = Combine(cmd, m);
        cmd = MoveVis_EmitTwoTileMaterial(cmd, &m);
        Gfx_Put(&cmd, 0xFA000000u | t.primLod, Game::Rgba(t.primR, t.primG, t.primB, t.primA));
        Gfx_Put(&cmd, 0xFB000000u, Game::Rgba(t.envR, t.envG, t.envB, t.envA));
        // Clears both culling bits, then sets front culling. The far inner wall is drawn first,
        // and the second pass, with back culling, lays the near wall over it. Translucent surfaces
        // need this order from back to front.
        Gfx_Put(&cmd, 0xD9FFF9FFu, 0);
        Gfx_Put(&cmd, 0xD9FFFFFFu, 0x200);
        Gfx_Put(&cmd, Game::kPipeSync, 0);
        cmd = TubeSegments(cmd, t, 0);
        Gfx_Put(&cmd, 0xD9FFF9FFu, 0);
        Gfx_Put(&cmd, 0xD9FFFFFFu, 0x400);
        Gfx_Put(&cmd, Game::kPipeSync, 0);
        // Pass 1 repeats the geometry with the fade that pass 0 worked out.
        cmd = TubeSegments(cmd, t, 1);
    }
    return cmd;
}

/* ---- Beams ---- */

void MoveVis_ResetBeams(void) {
    // Five bytes: a colour given to both primitive and environment, then the primitive level of
    // detail.
    const std::uint8_t* c = D().beamDefaultColour;
    gMoveVisBeams.counter = 0;
    gMoveVisBeams.state = 0;
    gMoveVisBeams.endFrame = 0;
    for (MoveVisBeam& b : gMoveVisBeams.beams) {
        // Clears the whole beam, its active flag included, before the defaults go in.
        b = MoveVisBeam{};
        b.primR = b.envR = c[0];
        b.primG = b.envG = c[1];
        b.primB = b.envB = c[2];
        b.primA = b.envA = c[3];
        b.primLod = c[4];
    }
}

void MoveVis_SpawnBeam(int32_t facing, uint8_t primR, uint8_t primG, uint8_t primB, uint8_t primA,
                       uint8_t primLod, float x, float y, float z, float vx, float vy, float vz, float spin,
                       float size, uint8_t envR, uint8_t envG, uint8_t envB, uint8_t envA, float maxSize,
                       int32_t lifetime, uint32_t texture0, uint32_t texture1, int32_t speed0s,
                       int32_t speed0t, int32_t shift0s, int32_t shift0t, int32_t speed1s, int32_t speed1t,
                       int32_t shift1s, int32_t shift1t, const uint32_t* combineCycle1,
                       const uint32_t* combineCycle2) {
    MoveVisBeam* b = std::find_if(std::begin(gMoveVisBeams.beams), std::end(gMoveVisBeams.beams),
                                  [](const MoveVisBeam& s) { return s.active == 0; });
    // A full pool drops the new beam.
    if (b == std::end(gMoveVisBeams.beams)) {
        return;
    }
    b->active = 1;
    b->facing = static_cast<std::uint16_t>(facing);
    b->age = 0;
    b->lifetime = static_cast<std::uint16_t>(lifetime);
    b->primR = primR, b->primG = primG, b->primB = primB, b->primA = primA, b->primLod = primLod;
    b->envR = envR, b->envG = envG, b->envB = envB, b->envA = envA;
    b->primFade = b->envFade = 1.0f;
    b->spawnEnd = 70;
    SetMaterial(b->material, texture0, texture1, speed0s, speed0t, shift0s, shift0t, speed1s, speed1t,
                shift1s, shift1t, combineCycle1, combineCycle2);
    b->maxSize = maxSize;
    b->spin = spin;
    for (int k = 0; k < MOVEVIS_BEAM_POINTS; ++k) {
        // The delay grows by two per point, so the points leave one after another along the same
        // path and form the trail. Point 3 waits six steps and flies on the seventh. The side
        // offsets start at zero and stay so until the point flies.
        b->points[k] = MoveVisBeamPoint{static_cast<float>(2 * k), size, 0.0f, x, y, z, vx, vy, vz, {}};
    }
}

// Answers -1 when the beams are finished, either because no beam was stepped or because the end
// frame has passed, and 0 while they go on.
int32_t MoveVis_UpdateBeams(void) {
    MoveVisBeamPool& pool = gMoveVisBeams;
    ++pool.counter;
    if (BattleVis_GetStage() == 1 && pool.state == 0) {
        pool.state = 1;
        // Fixes the end 50 updates after the stage changes. The state keeps this from being
        // repeated.
        pool.endFrame = static_cast<std::uint16_t>(pool.counter + 50);
    }
    int stepped = 0;
    for (MoveVisBeam& b : pool.beams) {
        if (b.active == 0) {
            continue;
        }
        ++b.age;
        // With a lifetime of 40 the beam is stepped at ages 1 to 40 and switched off at 41.
        if (b.age <= b.lifetime) {
            MoveVis_StepBeam(&b);
            ++stepped;
        } else {
            b.active = 0;
        }
        if (pool.state == 1) {
            if (pool.endFrame < pool.counter) {
                // Leaves at once, so the slots after this one aren't stepped in this call.
                return -1;
            }
            if (pool.counter > pool.endFrame - 20) {
                // Fades over the last 20 updates. With end frame 100, counter 90 gives x = 0.5 and
                // half the alpha, and counter 100 gives none.
                const float x = static_cast<float>(pool.counter - pool.endFrame + 20) * 0.05f;
                b.primFade = x > 1.0f ? 0.0f : 1.0f - x;
                b.envFade = 1.0f - x < 0.0f ? 0.0f : 1.0f - x;
            }
        }
    }
    return stepped == 0 ? -1 : 0;
}

void MoveVis_StepBeam(MoveVisBeam* beam) {
    // Logged before the points move, with the phase this step is about to use.
    WriteLog(beam);
    const std::uint32_t p2 = sLog.phase + 2u;
    for (MoveVisBeamPoint& p : beam->points) {
        if (p.delay > 0.0f) {
            // A waiting point makes four library draws. Their number and order decide what later
            // draws return, so dropping or swapping one changes the motion of the points that
            // follow.
            const std::uint32_t r1 = Random_LibNext() % 20u;
            const std::uint32_t k1 = Random_LibNext() % 10u + 4u;
            const std::uint32_t r2 = Random_LibNext() % 20u;
            const std::uint32_t h = Random_LibNext();
            // Both periods come from the same draw, so k3 is k2 plus 20: h = 7 gives 11 and 31.
            const std::uint32_t k2 = h % 10u + 4u;
            const std::uint32_t k3 = h % 10u + 24u;
            const auto wave = [](std::uint32_t n, std::uint32_t k) {
                // Sine at step n of a circle cut into k steps. With n = 30 and k = 12 the
                // remainder is 6, half a turn. The remainder keeps the angle below one full turn.
                return port_sinf(static_cast<float>(n % k) * kTwoPi / static_cast<float>(k));
            };
            const float a1 = wave(r1 + p2, k1);
            const float a2 = wave(r2 + p2, k3);
            const float a3 = wave(r2 + p2, k2);
            Vec3f u{};
            BattleVis_GetUserOrigin(&u);
            // The user's position is fetched anew, so waiting points follow the user. They sway by
            // up to 10 in y and z and not in x.
            p.x = u.x;
            p.y = u.y + 10.0f * a1 * a2;
            p.z = u.z + 10.0f * a3;
            p.delay -= 1.0f;
            // A waiting point neither flies nor widens, even on the step that brings its delay to
            // zero.
            continue;
        }
        p.z += p.vz;
        // Widens by 3 a step up to the limit below: from 4 with a maximum of 12 it goes 7, 10, 12.
        p.size += 3.0f;
        p.angle += beam->spin;
        p.x += p.vx;
        p.y += p.vy;
        p.size = std::min(p.size, beam->maxSize);
    }
}

DisplayCommand* MoveVis_DrawBeams(DisplayCommand* cmd) {
    for (MoveVisBeam& b : gMoveVisBeams.beams) {
        if (b.active == 0) {
            continue;
        }
        b.vertices = static_cast<GfxVertex*>(
            MoveVis_Alloc(cmd, MOVEVIS_BEAM_POINTS * 2 * sizeof(GfxVertex), kBeamCommands));
        // A beam without memory isn't drawn this frame but keeps its state.
        if (b.vertices == nullptr) {
            continue;
        }
        for (int k = 0; k < MOVEVIS_BEAM_POINTS; ++k) {
            MoveVisBeamPoint& p = b.points[k];
            // Only flying points get a width. A waiting point keeps its zero offsets, so its two
            // vertices coincide and the band is closed there.
            if (p.delay <= 0.0f) {
                if (b.facing == 1) {
                    // With facing 1, the edges are set across the flight and the line of sight, so
                    // the band shows its broad side to the camera. Otherwise they follow the
                    // point's spin angle, half a turn apart.
                    const float velocity[3] = {p.vx, p.vy, p.vz};
                    const float position[3] = {p.x, p.y, p.z};
                    MoveVis_BeamSide(0, velocity, position, p.side[0], p.size);
                    MoveVis_BeamSide(1, velocity, position, p.side[1], p.size);
                } else {
                    MoveVis_BeamOffset(p.side[0], p.angle, p.size);
                    MoveVis_BeamOffset(p.side[1], p.angle + kPi, p.size);
                }
            }
            for (int i = 0; i < 2; ++i) {
                // Texture s runs across the band from 0 to 1024, and t along it by the point's
                // number: point 10 has 512.
                b.vertices[2 * k + i] = GfxVertex{static_cast<std::int16_t>(p.x + p.side[i][0]),
                                                  static_cast<std::int16_t>(p.y + p.side[i][1]),
                                                  static_cast<std::int16_t>(p.z + p.side[i][2]),
                                                  0,
                                                  static_cast<std::int16_t>(1024 * i),
                                                  static_cast<std::int16_t>(1024 * k / 20),
                                                  255,
                                                  255,
                                                  255,
                                                  64};
            }
        }
        cmd = MoveVis_EmitCall(cmd, D().beamMaterial);
        cmd = Combine(cmd, b.material);
        // The fades come from MoveVis_UpdateBeams; drawing leaves them unchanged.
        Gfx_Put(&cmd, 0xFA000000u | b.primLod,
                Game::Rgba(b.primR, b.primG, b.primB, Faded(b.primA, b.primFade)));
        Gfx_Put(&cmd, 0xFB000000u, Game::Rgba(b.envR, b.envG, b.envB, Faded(b.envA, b.envFade)));
        cmd = MoveVis_EmitTwoTileMaterial(cmd, &b.material);
        Gfx_Put(&cmd, Game::kPipeSync, 0);
        for (int k = 0; k < kBeamSegments; ++k) {
            cmd = MoveVis_EmitVertices(cmd, b.vertices + 2 * k, 4);
            // Vertices 0 and 1 are the edges at point k, 2 and 3 those at the next. The two
            // triangles share the edge from 1 to 2 and fill the strip between them.
            cmd = MoveVis_EmitTri2(cmd, 0, 2, 1, 1, 2, 3);
        }
    }
    return cmd;
}

/* ---- Shared drawing ---- */

DisplayCommand* MoveVis_EmitTwoTileMaterial(DisplayCommand* cmd, const MoveVisTwoTile* m) {
    // Tile 0 and tile 1 use separate halves of texture memory, so both textures are there for the
    // two-cycle combine that the caller has set.
    cmd = PutTile(cmd, m->texture0, 0, ShiftWord(m->shift0), m->scroll0);
    return PutTile(cmd, m->texture1, 1, ShiftWord(m->shift1), m->scroll1);
}

DisplayCommand* MoveVis_DrawGlowBand(DisplayCommand* cmd, const float* a, const float* b, const float* e,
                                     uint8_t r, uint8_t g, uint8_t bl, float halfWidth, uint8_t alpha) {
    // One block holds the ten vertices and, right behind them, the matrix.
    auto* v = static_cast<GfxVertex*>(MoveVis_Alloc(cmd, 10 * sizeof(GfxVertex) + sizeof(FixedMatrix), 24));
    if (v == nullptr) {
        return cmd;
    }
    auto* identity = reinterpret_cast<FixedMatrix*>(v + 10);
    float n[3];
    // The cross product of the line and the view direction is square to both, so the band spreads
    // sideways as seen from the eye.
    MeshFx_CrossParts(&n[0], &n[1], &n[2], b[0] - a[0], b[1] - a[1], b[2] - a[2], a[0] - e[0], a[1] - e[1],
                      a[2] - e[2]);
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // If the line points straight at the eye or both ends coincide, the length is zero. The normal
    // then stays zero and the band collapses instead of dividing by zero.
    if (length > 0.0f) {
        n[0] /= length, n[1] /= length, n[2] /= length;
    }
    float w[3];
    float near[3];
    float far[3];
    for (int i = 0; i < 3; ++i) {
        w[i] = halfWidth * n[i];
        // Extends the line by a fifth at both ends: from 0 to 100 it becomes -20 to 120. These
        // points form the tapered tips.
        near[i] = 1.2f * a[i] - 0.2f * b[i];
        far[i] = 1.2f * b[i] - 0.2f * a[i];
    }
    // Points 4 and 5 are the centre line, 0, 1, 8 and 9 the outer edges, and the others the tips.
    // The edges lie two half widths out, so a halfWidth of 20 reaches 40 to either side.
    const float positions[10][3] = {
        {a[0] + 2 * w[0], a[1] + 2 * w[1], a[2] + 2 * w[2]},
        {b[0] + 2 * w[0], b[1] + 2 * w[1], b[2] + 2 * w[2]},
        {near[0] + w[0], near[1] + w[1], near[2] + w[2]},
        {far[0] + w[0], far[1] + w[1], far[2] + w[2]},
        {a[0], a[1], a[2]},
        {b[0], b[1], b[2]},
        {near[0] - w[0], near[1] - w[1], near[2] - w[2]},
        {far[0] - w[0], far[1] - w[1], far[2] - w[2]},
        {a[0] - 2 * w[0], a[1] - 2 * w[1], a[2] - 2 * w[2]},
        {b[0] - 2 * w[0], b[1] - 2 * w[1], b[2] - 2 * w[2]},
    };
    for (int i = 0; i < 10; ++i) {
        // The template goes in first, for texture coordinates and colours; the position is then
        // written over it.
        v[i] = D().glowTemplate[i];
        v[i].x = static_cast<std::int16_t>(positions[i][0]);
        v[i].y = static_cast<std::int16_t>(positions[i][1]);
        v[i].z = static_cast<std::int16_t>(positions[i][2]);
    }
    for (int i = 4; i < 6; ++i) {
        // Only the two centre vertices take the glow colour. The rest keep the template's, so the
        // colour blends outwards from the line.
        v[i].r = r, v[i].g = g, v[i].b = bl, v[i].a = alpha;
    }
    // A translation by zero is the identity, since the vertices already hold their final
    // positions.
    Mtx_Translate(identity, 0.0f, 0.0f, 0.0f);
    cmd = MoveVis_EmitCall(cmd, D().glowMaterial);
    Gfx_Put(&cmd, Game::kPipeSync, 0);
    Gfx_Put(&cmd, 0xFB000000u, Game::Rgba(r, g, bl, alpha));
    // Pushes the current matrix and multiplies it by the identity, which leaves the view
    // unchanged. The pop at the end must match this push, or the matrix stack grows with each
    // band.
    Gfx_Put(&cmd, 0xDA380000u, Game::PointerWord(Port_ResolveMatrix(Game::PointerWord(identity))));
    cmd = MoveVis_EmitVertices(cmd, v, 10);
    cmd = MoveVis_EmitTri2(cmd, 0, 4, 2, 2, 4, 6);
    cmd = MoveVis_EmitTri2(cmd, 0, 1, 4, 1, 5, 4);
    cmd = MoveVis_EmitTri2(cmd, 1, 3, 5, 3, 7, 5);
    cmd = MoveVis_EmitTri2(cmd, 6, 4, 8, 4, 5, 8);
    cmd = MoveVis_EmitTri2(cmd, 8, 5, 9, 5, 7, 9);
    Gfx_Put(&cmd, 0xD8380002u, 64);
    return cmd;
}

void MoveVis_BeamSide(int32_t mode, const float* velocity, const float* position, float* out, float size) {
    const SceneCamera* camera = gVisCapturedCamera;
    const Vec3f eye = camera != nullptr ? camera->eye : Vec3f{};
    float n[3];
    MeshFx_CrossParts(&n[0], &n[1], &n[2], velocity[0], velocity[1], velocity[2], position[0] - eye.x,
                      position[1] - eye.y, position[2] - eye.z);
    Vec3f_NormalizeParts(&n[0], &n[1], &n[2]);
    // Mode 0 gives one edge and any other mode the opposite one, so calling both makes a band
    // twice the size wide.
    const float s = mode == 0 ? size : -size;
    for (int i = 0; i < 3; ++i) {
        out[i] = n[i] * s;
    }
}

void MoveVis_TubeOffset(float out[3], float angle, float radius) {
    // Tubes and beams use the same turn about the x axis, so a change to that helper alters both
    // shapes.
    MoveVis_TurnAboutX(out, angle, radius);
}

void MoveVis_BeamOffset(float out[3], float angle, float radius) {
    MoveVis_TurnAboutX(out, angle, radius);
}

} // extern "C"
