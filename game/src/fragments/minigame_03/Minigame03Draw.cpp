// Mini-game 3's presentation. Sections:
//   1. the camera: the scene camera from the orbit camera, the closing move, the results' orbit,
//      the facing callbacks;
//   2. models: the creatures' by species, the arena's, eggs', shadow's, pedestal's and marker's;
//   3. the ground's console vertices and its draw;
//   4. egg shadows, goal markers and the opening figures;
//   5. the HUD and the tuning menu's items; the further list and the empty callbacks.

#include "game/fragments/minigame_03/Minigame03.h"

#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_library/MgDebugMenu.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgLights.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"
#include "port/runtime/DisplayListTranslation.h"

#include "../minigame_library/MgDrawWords.h"
#include "Minigame03Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Mg03 {
namespace {

constexpr std::uint64_t kCullBack = 0xD9FFFFFFu;
constexpr std::uint64_t kCullBackBits = 0x00000400u;
constexpr std::uint64_t kOneTriangle = 0x05000000u;
// Vertex numbers are doubled in the triangle command, so 0, 2 and 4 name the first three loaded
// vertices, the ones LoadVertices has just put there.
constexpr std::uint64_t kFirstTriangle = kOneTriangle | 0u << 16 | 2u << 8 | 4u;

constexpr float kClosingLook = -282.8427f;
constexpr std::int32_t kClosingFrames = 60;
// About a quarter of a degree per call, so a full turn takes some 1425 calls.
constexpr std::uint16_t kOrbitTurn = 46;

// Marker i stands at the anchor given here, marker 0 at anchor 1, and turns by entry i of the
// yaws: 45, 135, 315 and 225 degrees. The pitch, stored as a signed word, is about -78 degrees.
constexpr std::int32_t kMarkerAnchors[MG03_MARKERS] = {1, 0, 3, 2};
constexpr std::uint16_t kMarkerYaws[MG03_MARKERS] = {0x2000, 0x6000, 0xE000, 0xA000};
constexpr std::uint16_t kMarkerPitch = 0xC889;

constexpr std::int32_t kHudStep = 69;
// Primary colour first, then environment colour, in the order PutColours takes them.
constexpr std::uint32_t kScoreColours[MG03_PLAYERS][2] = {{0x00009BFFu, 0xAAF5FFFFu},
                                                          {0x006400FFu, 0xC8FF9BFFu},
                                                          {0x780000FFu, 0xFFA0BEFFu},
                                                          {0xD25A00FFu, 0xFFFF8CFFu}};

// A list number of 0 means that there is no such list and gives a null model.
SceneNode* BuildList(Arena* arena, std::uint32_t list) {
    return list != 0 ? Geo_Build(arena, list) : nullptr;
}

// A list that does not resolve is skipped, so nothing is drawn for it.
void CallList(std::uint32_t list) {
    if (const DisplayCommand* resolved = Port_ResolveDisplayList(list)) {
        Gfx_CallList(resolved);
    }
}

// The command carries the count from bit 12 and the end index, doubled, from bit 1: three vertices
// give 0x3000 and 6. If the vertices do not resolve, their own address is used.
void LoadVertices(const GfxVertex* vertices, std::uint32_t n) {
    const std::uint64_t word = Game::PointerWord(vertices);
    void* resolved = Port_ResolveVertices(word, n);
    Game::Put(MgDraw::kVertexLoad | static_cast<std::uint64_t>(n) << 12 | static_cast<std::uint64_t>(n) << 1,
              Game::PointerWord(resolved != nullptr ? resolved : vertices));
}

// Truncated toward zero and kept to 16 bits as the console's store of a whole number does.
std::int16_t Truncate16(float value) {
    // Clamped as a double, because a float cannot hold INT32_MAX exactly and the rounded-up value
    // would overflow the conversion. The last cast keeps the low 16 bits: 40000.7 becomes 40000
    // and then -25536.
    const double clamped = std::clamp(static_cast<double>(value), static_cast<double>(INT32_MIN),
                                      static_cast<double>(INT32_MAX));
    return static_cast<std::int16_t>(static_cast<std::int32_t>(clamped));
}

// A normal component as the vertex's signed byte.
std::uint8_t NormalByte(float n) {
    // Goes through the signed byte because converting a negative float straight to an unsigned
    // type is undefined. 1 gives 127, and -1 gives -127, stored as 0x81.
    return static_cast<std::uint8_t>(static_cast<std::int8_t>(std::clamp(n, -1.0f, 1.0f) * 127.0f));
}

// Keeps a triangle's vertex numbers inside the mesh's table. Building and drawing the ground both
// use this test, so they leave out the same triangles.
bool TriangleInMesh(const Mg03GroundMesh& mesh, const Mg03GroundTri& tri) {
    return std::all_of(std::begin(tri.vertex), std::end(tri.vertex),
                       [&mesh](std::uint8_t k) { return k < mesh.vertexCount; });
}

// The slot of the pool that the scene is drawing, null when it draws another object.
MgObj* DrawnSlot(MgObjPool& pool) {
    const SceneObject* drawn = gSceneDraw.object;
    if (drawn == nullptr || pool.slots == nullptr) {
        return nullptr;
    }
    // Finds the slot by the address of its node, since a drawing callback is not told which pool
    // object it serves. A slot that is no longer active counts as not found.
    for (std::int32_t i = 0; i < pool.capacity; ++i) {
        if (&pool.slots[i].node == drawn) {
            return (pool.slots[i].flags & MG_OBJ_ACTIVE) != 0 ? &pool.slots[i] : nullptr;
        }
    }
    return nullptr;
}

// Only a light has the two angles to turn.
void TurnToCamera(SceneNode* node, std::int32_t which) {
    if (node->type != SCENE_LIGHT) {
        return;
    }
    const Mg03Work& g = gMg03;
    // The scene camera once Mg03_CameraCallback has stored it; until then the orbit's own eye and
    // centre.
    const Vec3f eye = g.cameraNode != nullptr ? g.cameraNode->eye : g.orbit.eye;
    const Vec3f target = g.cameraNode != nullptr ? g.cameraNode->target : g.orbit.centre;
    MgLight_AimFromCamera(reinterpret_cast<SceneLight*>(node), &eye, &target, which);
}

void DrawPicture(const ImageRecord* image, std::int32_t x, std::int32_t y, float scale) {
    if (image == nullptr) {
        return;
    }
    Gfx_CallList(gMgSpriteSetupList);
    Image_LoadTexture(image);
    // 1024 is a step of one texel per pixel. At scale 0.8 the step is 1280, so the smaller
    // rectangle still spans the whole picture. The scale must not be zero.
    const auto step = static_cast<std::int32_t>(std::lround(1024.0f / scale));
    Gfx_DrawTexRect(x, y, static_cast<std::int32_t>(std::lround(image->width * scale)),
                    static_cast<std::int32_t>(std::lround(image->height * scale)), 0, 0, step, step, 0);
}

void PutColours(std::uint32_t primary, std::uint32_t environment) {
    Game::Put(MgDraw::kSetPrimColor, primary);
    Game::Put(MgDraw::kSetEnvColor, environment);
}

// One digit at oneX, or two at tensX and unitsX (the last two of a larger number).
void DrawNumber(std::int32_t n, std::int32_t oneX, std::int32_t tensX, std::int32_t unitsX, std::int32_t y,
                float scale) {
    if (n <= 9) {
        MgHud_DrawDigit(oneX, y, n, scale, scale);
        return;
    }
    // The units call gets the whole number and relies on the digit drawing to use its last digit:
    // 47 passes 4 and 47, and 127 passes 12 and 127 and shows 27.
    MgHud_DrawDigit(tensX, y, n / 10, scale, scale);
    MgHud_DrawDigit(unitsX, y, n, scale, scale);
}

void BuildModels() {
    Mg03Work& g = gMg03;
    ModelBank_Load(MG03_BANK_PEDESTAL);
    // The arena asks for all the free heap, and the shrink at the end gives back what the models
    // did not use. Whatever is allocated from the heap must therefore come before this or after
    // the shrink. If no arena can be made, the function returns without building a model.
    Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0);
    if (arena == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        g.eggModels[i] = Model_CreateFromBank(arena, MG03_BANK_EGGS, i);
    }
    g.shadowModel = BuildList(arena, gMg03ShadowGeoList);
    for (std::int32_t i = 0; i < MG03_ARENA_PARTS; ++i) {
        g.arenaModels[i] = Model_CreateFromBank(arena, MG03_BANK_ARENA, i);
    }
    g.pedestalModel = Model_CreateFromBank(arena, MG03_BANK_PEDESTAL, 0);
    g.markerModel = BuildList(arena, gMg03MarkerGeoList);
    Arena_ShrinkToFit(arena);
}

void CreateGoalMarkers() {
    Mg03Work& g = gMg03;
    // One sprite list serves all markers: its texture comes through a segment, which
    // Mg03_DrawMarker points at the right player's picture before each call.
    g.markerSprite =
        MgSprite_BuildDisplayListAt(Image_Get(MG03_GROUP_TAGS, 6), MG_SPRITE_SEGMENT_TEXTURE, 0.0f, -12.0f);
    for (std::int32_t i = 0; i < MG03_MARKERS; ++i) {
        MgObj* marker = MgObj_Alloc(&g.markerPool, nullptr);
        if (marker == nullptr) {
            // A failed allocation ends the loop, since the pool would have no slot for the later
            // markers either.
            return;
        }
        // The index by which Mg03_PlaceMarker picks the anchor and Mg03_DrawMarker the picture.
        marker->word0 = i;
        SceneObject& node = marker->node;
        MgObj_SetModel(&node, g.markerModel);
        node.scale = Vec3f{9.0f, 9.0f, 9.0f};
        node.rotation.x = static_cast<std::int16_t>(kMarkerPitch);
        node.rotation.y = static_cast<std::int16_t>(kMarkerYaws[i]);
        // The callback's argument is the marker itself, which Mg03_PlaceMarker turns back into a
        // pointer, so the pool's slots must stay where they are while the node is in use.
        SceneNode_SetCallback(&node.node, Game::PointerWord(reinterpret_cast<const void*>(&Mg03_PlaceMarker)),
                              Game::PointerWord(marker));
    }
}

} // namespace
} // namespace Mg03

extern "C" {

// ---- 1. the camera --------------------------------------------------------------------------------

int32_t Mg03_CameraCallback(int32_t event, SceneNode* node) {
    using namespace Mg03;
    // On event 2 the orbit's eye and centre are copied into the scene camera. This is how the
    // closing move and the results' orbit reach the picture, as both change just the orbit. The
    // node is also kept for TurnToCamera.
    if (event != 2 || node == nullptr) {
        return 0;
    }
    auto* camera = reinterpret_cast<SceneCamera*>(node);
    gMg03.cameraNode = camera;
    const Mg03Orbit& o = gMg03.orbit;
    SceneCamera_SetLookAt(camera, 0, o.eye.x, o.eye.y, o.eye.z, o.centre.x, o.centre.y, o.centre.z);
    return 0;
}

// Looks at a point 400 units from the middle, the one Mg03_OrbitResults computes at yaw 0x2000 (45
// degrees), since 400 times the sine of 45 degrees is 282.8427. The present yaw is converted to
// degrees and passed as the goal: 0x4000 gives 90.
void Mg03_StartClosingMove(void) {
    using namespace Mg03;
    Mg03Orbit& o = gMg03.orbit;
    MgOrbit_MoveTo(&o, kClosingFrames, kClosingLook, 0.0f, kClosingLook, 1400.0f, -45.0f,
                   static_cast<float>(o.yaw) * 360.0f / 65536.0f);
}

void Mg03_OrbitResults(void) {
    using namespace Mg03;
    Mg03Orbit& o = gMg03.orbit;
    // The closing move still owns the orbit while this bit is set; turning now would work against
    // it.
    if ((o.moving & 1) != 0) {
        return;
    }
    // The cast wraps the yaw at a full turn. The centre then moves on a circle of radius 400 along
    // with the yaw, and MgOrbit_Place comes last because it must work from the new yaw and centre.
    o.yaw = static_cast<std::uint16_t>(o.yaw + kOrbitTurn);
    o.centre.x = -400.0f * Math_SinS(o.yaw);
    o.centre.z = -400.0f * Math_CosS(o.yaw);
    MgOrbit_Place(&o);
}

// The facing callback for light A; its twin below does the same for light B. Nodes that are not
// lights pass through TurnToCamera unchanged.
int32_t Mg03_FacingCallbackA(int32_t event, SceneNode* node) {
    if (event == 2 && node != nullptr) {
        Mg03::TurnToCamera(node, MG_LIGHT_A);
    }
    return 0;
}

int32_t Mg03_FacingCallbackB(int32_t event, SceneNode* node) {
    if (event == 2 && node != nullptr) {
        Mg03::TurnToCamera(node, MG_LIGHT_B);
    }
    return 0;
}

// ---- 2. models ------------------------------------------------------------------------------------

void Mg03_BuildCreatureModels(MgSession* session) {
    Mg03Work& g = gMg03;
    for (std::int32_t p = 0; p < MG03_PLAYERS; ++p) {
        const MgRosterEntry* entry = MgSession_GetCreatureEntry(session, MG03_GAME, p);
        const std::int16_t species = entry != nullptr ? static_cast<std::int16_t>(entry->mon.species) : 0;
        g.species[p] = species;
        // A player whose species is neither of the two is skipped, and the model pointers stay as
        // they were.
        if (species != MG03_SPECIES_A && species != MG03_SPECIES_B) {
            continue;
        }
        const auto hue = static_cast<std::uint32_t>(MgPlayer_GetCreatureHue(session, MG03_GAME, p));
        const std::int32_t bank = species == MG03_SPECIES_A ? MG03_BANK_SPECIES_A : MG03_BANK_SPECIES_B;
        ModelBank_Load(bank);
        // Each player's models in an arena of their own, shrunk so that the next finds room.
        Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0);
        if (arena == nullptr) {
            continue;
        }
        if (species == MG03_SPECIES_A) {
            // This species has one model for play and another for the results. The other species
            // uses a single model for both, which is why the results step checks before it swaps.
            g.playModels[p] = Model_CreateColouredAt(arena, bank, 0, hue);
            g.resultModels[p] = Model_CreateColouredAt(arena, bank, 1, hue);
        } else {
            g.playModels[p] = g.resultModels[p] = Model_CreateColoured(arena, bank, hue);
        }
        Arena_ShrinkToFit(arena);
    }
}

void Mg03_BuildScene(void) {
    using namespace Mg03;
    // The order matters. BuildModels takes the whole heap for a while, so the vertex buffers are
    // allocated after it. They must exist before Mg03_BuildGroundVertices fills them, and the
    // parts and markers use models made in the first step.
    Mg03Work& g = gMg03;
    BuildModels();
    for (std::int32_t m = 0; m < MG03_MESHES; ++m) {
        const Mg03GroundMesh& mesh = gMg03GroundMeshes[m];
        if (MeshUsable(mesh)) {
            // Three vertices of its own for each triangle, so a mesh of 10 triangles takes 30.
            // Sharing them would not work, because the normal belongs to the triangle and is
            // stored in the vertex.
            const auto bytes = static_cast<std::uint32_t>(3 * mesh.triangleCount * sizeof(GfxVertex));
            g.groundVertices[m] = static_cast<GfxVertex*>(Heap_Alloc(bytes, 0));
        }
    }
    Mg03_BuildGroundVertices();
    for (SceneNode* model : g.arenaModels) {
        if (MgObj* part = MgObj_Alloc(&g.arenaPool, nullptr)) {
            MgObj_SetModel(&part->node, model);
        }
    }
    CreateGoalMarkers();
}

// ---- 3. the ground --------------------------------------------------------------------------------

void Mg03_BuildGroundVertices(void) {
    using namespace Mg03;
    for (std::int32_t m = 0; m < MG03_MESHES; ++m) {
        const Mg03GroundMesh& mesh = gMg03GroundMeshes[m];
        GfxVertex* out = gMg03.groundVertices[m];
        // A mesh without a buffer is passed over, here and again in Mg03_DrawGround.
        if (out == nullptr || !MeshUsable(mesh)) {
            continue;
        }
        for (std::int32_t i = 0; i < mesh.triangleCount; ++i) {
            const Mg03GroundTri& tri = mesh.triangles[i];
            GfxVertex* v = &out[3 * i];
            // Cleared before the check, so a left-out triangle still holds its three zeroed
            // places. That keeps triangle i at 3 * i, where Mg03_DrawGround looks for it.
            std::memset(v, 0, 3 * sizeof(GfxVertex));
            if (!TriangleInMesh(mesh, tri)) {
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                const float* p = mesh.vertices[tri.vertex[k]];
                v[k].x = Truncate16(p[0]);
                v[k].y = Truncate16(p[1]);
                v[k].z = Truncate16(p[2]);
                // The texture is laid flat over the ground by x and z. Coordinates have five
                // fraction bits, so 32 makes one unit one texel: x = 100 gives 3200. From 1024 on
                // the product leaves the 16-bit range and wraps, 1024 giving -32768.
                v[k].s = Truncate16(p[0] * 32.0f);
                v[k].t = Truncate16(p[2] * 32.0f);
                // With lighting on, the colour bytes of a vertex hold its normal; all three
                // corners get the triangle's, so each face is lit flat.
                v[k].r = NormalByte(tri.nx);
                v[k].g = NormalByte(tri.ny);
                v[k].b = NormalByte(tri.nz);
                v[k].a = 255;
            }
        }
    }
}

int32_t Mg03_DrawGround(int32_t event, SceneNode* /*node*/) {
    using namespace Mg03;
    // Event 5 is the drawing pass; other events add nothing to the display list.
    if (event != 5) {
        return 0;
    }
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kCullBack, kCullBackBits);
    Game::Put(Game::kTextureOn, 0xFFFFFFFFu);
    Game::Put(MgDraw::kSetEnvColor, Game::Rgba(120, 200, 200, 255));
    for (std::int32_t m = 0; m < MG03_MESHES; ++m) {
        const Mg03GroundMesh& mesh = gMg03GroundMeshes[m];
        const GfxVertex* vertices = gMg03.groundVertices[m];
        if (vertices == nullptr || !MeshUsable(mesh)) {
            continue;
        }
        for (std::int32_t i = 0; i < mesh.triangleCount; ++i) {
            const Mg03GroundTri& tri = mesh.triangles[i];
            // Has to match the test used when the buffer was built, or the zeroed vertices of a
            // left-out triangle would be drawn.
            if (!TriangleInMesh(mesh, tri)) {
                continue;
            }
            LoadVertices(&vertices[3 * i], 3);
            Game::Put(kFirstTriangle, 0);
        }
    }
    // The culling, texture and colour set above would otherwise carry over to whatever is drawn
    // next.
    Render_ResetState();
    return 0;
}

// ---- 4. shadows, goal markers, opening figures ---------------------------------------------------

int32_t Mg03_GroundHeight(float x, float z, float* y) {
    // The search covers just the mesh for this x and z. The first triangle that contains the point
    // decides, and its plane equation is solved for y: a level floor with normal (0, 1, 0) and d =
    // -50 gives 50. On a return of 0, y is not written, so callers must test the result first.
    const Mg03GroundMesh& mesh = gMg03GroundMeshes[Mg03_MeshIndex(x, z)];
    if (!Mg03::MeshUsable(mesh)) {
        return 0;
    }
    for (std::int32_t i = 0; i < mesh.triangleCount; ++i) {
        const Mg03GroundTri& tri = mesh.triangles[i];
        // A wall has no height to give.
        if (tri.ny != 0.0f && Mg03_InsideTriangleXZ(&mesh, &tri, x, z) != 0) {
            *y = -(tri.nx * x + tri.nz * z + tri.d) / tri.ny;
            return 1;
        }
    }
    return 0;
}

void Mg03_SpawnShadows(void) {
    using namespace Mg03;
    // Makes a new shadow under every egg that has ground below it, as long as the pool has room.
    // The shadows do not follow their eggs: each frees itself on its next update, so this must be
    // called again to keep them in step.
    Mg03Work& g = gMg03;
    for (MgObj* egg = g.eggPool.head; egg != nullptr; egg = egg->next) {
        const Vec3f& p = egg->node.position;
        float y = 0.0f;
        if (Mg03_GroundHeight(p.x, p.z, &y) == 0) {
            continue;
        }
        MgObj* shadow = MgObj_Alloc(&g.shadowPool, &Mg03_UpdateShadow);
        if (shadow == nullptr) {
            return;
        }
        MgObj_SetModel(&shadow->node, g.shadowModel);
        // Egg size setting 2 and an egg of size 1 give a scale of 1.5.
        const float scale = g.eggSize.value * 0.75f * EggOf(egg).size;
        shadow->node.scale = Vec3f{scale, scale, scale};
        shadow->node.position = Vec3f{p.x, y, p.z};
    }
}

// A shadow's whole update is to give its slot back, which makes room for the next set from
// Mg03_SpawnShadows.
void Mg03_UpdateShadow(void) {
    if (MgCurrentObj != nullptr) {
        MgObj_Free(&gMg03.shadowPool, MgCurrentObj);
    }
}

int32_t Mg03_DrawShadow(int32_t event, SceneNode* /*node*/) {
    using namespace Mg03;
    if (event != 5) {
        return 0;
    }
    Game::Put(Game::kPipeSync, 0);
    // Must come before the list, which takes its texture through segment 15. The environment
    // colour below makes the shadow black at about half opacity.
    Game::Put(MgDraw::kSegment15, Game::PointerWord(Image_GetPixels(Image_Get(MG03_GROUP_SHADOW, 0))));
    Game::Put(MgDraw::kSetEnvColor, Game::Rgba(0, 0, 0, 128));
    CallList(gMg03ShadowList);
    Render_ResetState();
    return 0;
}

int32_t Mg03_PlaceMarker(int32_t event, SceneNode* node) {
    using namespace Mg03;
    // A null node counts as argument 0, so the one null test below covers a missing node and a
    // missing marker.
    auto* marker =
        reinterpret_cast<MgObj*>(static_cast<std::uintptr_t>(node != nullptr ? node->callbackArg : 0));
    if (event != 2 || marker == nullptr) {
        return 0;
    }
    const Vec3f& anchor = gMg03MarkerAnchors[kMarkerAnchors[marker->word0 & 3]];
    // Placed again from the anchor on each such event, one unit above it.
    marker->node.position = Vec3f{anchor.x, anchor.y + 1.0f, anchor.z};
    return 0;
}

int32_t Mg03_DrawMarker(int32_t event, SceneNode* /*node*/) {
    using namespace Mg03;
    Mg03Work& g = gMg03;
    // All markers share this callback, so the object being drawn tells which one it is. Other
    // events, and objects that are not active markers, draw nothing.
    const MgObj* marker = event == 5 ? DrawnSlot(g.markerPool) : nullptr;
    if (marker == nullptr || g.markerSprite == nullptr) {
        return 0;
    }
    const ImageRecord* picture = Image_Get(MG03_GROUP_TAGS, g.tagPictures[marker->word0 & 3]);
    Game::Put(Game::kPipeSync, 0);
    Game::Put(MgDraw::kSegment15, Game::PointerWord(Image_GetPixels(picture)));
    Game::Put(MgDraw::kSetEnvColor, Game::Rgba(255, 255, 255, 150));
    Gfx_CallList(g.markerSprite);
    Render_ResetState();
    return 0;
}

// Puts a figure and a pedestal for each player into the same pool. The two allocations are
// independent, so one may exist without the other. The play models must be built beforehand.
void Mg03_CreateFigures(void) {
    using namespace Mg03;
    Mg03Work& g = gMg03;
    for (std::int32_t p = 0; p < MG03_PLAYERS; ++p) {
        float slot[3];
        MgHud_SlotToWorld(slot, p);
        if (MgObj* figure = MgObj_Alloc(&g.figurePool, &Mg03_UpdateFigure)) {
            figure->word0 = p;
            // Zero means that the figure has not yet reacted; Mg03_UpdateFigure stores its chosen
            // animation here.
            figure->word1 = 0;
            SceneObject& node = figure->node;
            MgObj_SetModel(&node, g.playModels[p]);
            Obj_SetAnimation(&node, 0);
            const std::int32_t frames = Anim_GetFrameCount(static_cast<const AnimRecord*>(node.animRecord));
            // A random starting frame keeps the figures from moving in step. The added 1 also
            // keeps the divisor from being zero when the count is 0.
            Obj_SetAnimFrame(
                &node, static_cast<std::int32_t>(Random_Next() % static_cast<std::uint32_t>(frames + 1)));
            node.position = Vec3f{slot[0], slot[1] - 7.0f, slot[2]};
            node.scale = Vec3f{0.08f, 0.08f, 0.08f};
        }
        if (MgObj* pedestal = MgObj_Alloc(&g.figurePool, nullptr)) {
            MgObj_SetModel(&pedestal->node, g.pedestalModel);
            pedestal->node.position = Vec3f{slot[0] + 2.5f, slot[1] - 23.0f, slot[2]};
            pedestal->node.scale = Vec3f{0.125f, 0.125f, 0.125f};
        }
    }
}

void Mg03_UpdateFigure(void) {
    using namespace Mg03;
    MgObj* figure = MgCurrentObj;
    // Waits for the set-up state and then acts once: the animation number stored in word1 at the
    // end blocks further passes, which would otherwise draw a new reaction each frame.
    if (figure == nullptr || gMg03.run.state != MG_RUN_SET_UP || figure->word1 != 0) {
        return;
    }
    // On the way to the game the figure cheers, or one time in five sulks.
    const std::int32_t p = figure->word0 & 3;
    const std::int32_t animation = Random_Next() % 5 == 0 ? MG03_ANIM_SULK : MG03_ANIM_CHEER;
    // The model is changed first, because the reaction is an animation of the results model and
    // not of the one used in play.
    MgObj_SetModel(&figure->node, gMg03.resultModels[p]);
    Obj_SetAnimation(&figure->node, animation);
    Obj_SetAnimFrame(&figure->node, 7);
    figure->word1 = animation;
}

// ---- 5. the HUD, the tuning menu, the further list ------------------------------------------------

void Mg03_DrawHud(void) {
    using namespace Mg03;
    Mg03Work& g = gMg03;
    if (InDemo()) {
        return;
    }
    // The pictures come first and the markers over them. The numbers come last, because the
    // pictures run a setup list of their own, which must not fall between MgHud_BeginDigits and
    // the digits. Columns are 69 apart, so the third player's picture is at 166.
    for (std::int32_t i = 0; i < MG03_PLAYERS; ++i) {
        DrawPicture(Image_Get(MG03_GROUP_TAGS, g.tagPictures[i]), 28 + kHudStep * i, 16, 0.8f);
    }
    for (std::int32_t i = 0; i < MG03_PLAYERS; ++i) {
        MgMarker_Draw(&g.run.markers, i, 28 + kHudStep * i, 16, 0.8f, 0.8f);
    }
    MgHud_BeginDigits();
    for (std::int32_t i = 0; i < MG03_PLAYERS; ++i) {
        PutColours(kScoreColours[i][0], kScoreColours[i][1]);
        const std::int32_t at = kHudStep * i;
        // A negative score shows as 0.
        DrawNumber(std::max(g.players[i].score, 0), 64 + at, 56 + at, 69 + at, 18, 0.57f);
    }
    const std::int32_t half = HalfRate();
    // Rounded up, so that 0 appears only when the timer has run out: at a half rate of 30, 31
    // shows 2, and 30 down to 1 show 1. A rate of zero shows 0 and avoids the division.
    const std::int32_t shown = half > 0 ? (std::max(g.timer, 0) + half - 1) / half : 0;
    PutColours(0xC8FF73FFu, 0x004600FFu);
    DrawNumber(shown, 244, 235, 253, 192, 0.82f);
}

void Mg03_SetupTuningMenu(void) {
    Mg03Work& g = gMg03;
    // The value and its limits are untyped pointers and kind alone says how to read them, so a
    // setting whose type changes needs its kind changed too. The values point straight into the
    // game's work data, so an edit takes effect without being copied back.
    struct Item {
        std::uint16_t page;
        std::int8_t labelCol, labelRow;
        const char* label;
        std::int8_t valueCol, valueRow;
        std::uint8_t kind;
        std::int8_t intDigits, decimals;
        void* value;
        const void* min;
        const void* max;
    };
    // Entry 0 is the lower limit and entry 1 the upper one. All camera lengths share one pair and
    // both angles the other.
    const float* camMin = &gMg03CameraLimits[0];
    const float* camMax = &gMg03CameraLimits[1];
    const std::int16_t* angleMin = &gMg03AngleLimits[0];
    const std::int16_t* angleMax = &gMg03AngleLimits[1];
    const Item items[MG03_MENU_ITEMS] = {
        {0, 0, 0, "GRAVITY", 12, 0, MG_DEBUG_F32, 1, 3, &g.gravity.value, &g.gravity.min, &g.gravity.max},
        {0, 0, 1, "SP DEC", 12, 1, MG_DEBUG_F32, 1, 5, &g.speedDecay.value, &g.speedDecay.min,
         &g.speedDecay.max},
        {0, 0, 2, "F_BOUND", 12, 2, MG_DEBUG_F32, 1, 3, &g.bounce.value, &g.bounce.min, &g.bounce.max},
        {0, 0, 3, "PHYSICS", 12, 3, MG_DEBUG_I32, 1, 3, &g.physics.value, &g.physics.min, &g.physics.max},
        {0, 0, 4, "SHOT_PW", 12, 4, MG_DEBUG_F32, 4, 5, &g.shotPower.value, &g.shotPower.min,
         &g.shotPower.max},
        {0, 0, 5, "SPD MX", 12, 5, MG_DEBUG_F32, 3, 3, &g.speedMax.value, &g.speedMax.min, &g.speedMax.max},
        {1, 0, 0, "EGGS", 12, 0, MG_DEBUG_I32, 2, 3, &g.eggLimit.value, &g.eggLimit.min, &g.eggLimit.max},
        {1, 0, 1, "EGG SIZE", 12, 1, MG_DEBUG_F32, 2, 3, &g.eggSize.value, &g.eggSize.min, &g.eggSize.max},
        {1, 16, 0, "SO POS", 28, 0, MG_DEBUG_F32, 2, 3, &g.spotOffset.value, &g.spotOffset.min,
         &g.spotOffset.max},
        {1, 16, 1, "SO SC", 28, 1, MG_DEBUG_F32, 3, 3, &g.creatureScale.value, &g.creatureScale.min,
         &g.creatureScale.max},
        {2, 0, 0, "OPERATION", 12, 0, MG_DEBUG_I32, 2, 0, &g.operation.value, &g.operation.min,
         &g.operation.max},
        {2, 0, 1, "CAM LOK X", 12, 1, MG_DEBUG_F32, 5, 3, &g.orbit.centre.x, camMin, camMax},
        {2, 0, 2, "CAM LOK Y", 12, 2, MG_DEBUG_F32, 5, 3, &g.orbit.centre.y, camMin, camMax},
        {2, 0, 3, "CAM LOK Z", 12, 3, MG_DEBUG_F32, 5, 3, &g.orbit.centre.z, camMin, camMax},
        {2, 0, 4, "CAM DIST", 12, 4, MG_DEBUG_F32, 5, 3, &g.orbit.distance, camMin, camMax},
        {2, 0, 5, "CAM AG_X", 14, 5, MG_DEBUG_I16, 5, 0, &g.orbit.pitch, angleMin, angleMax},
        {2, 0, 6, "CAM AG_Y", 14, 6, MG_DEBUG_I16, 5, 0, &g.orbit.yaw, angleMin, angleMax},
        {2, 0, 7, "SHUFFLE  ", 12, 7, MG_DEBUG_U8, 1, 0, &g.shuffle.value, &g.shuffle.min, &g.shuffle.max},
    };
    for (const Item& item : items) {
        MgDebugMenu_AddItem(item.page, item.labelCol, item.labelRow, item.label, item.valueCol, item.valueRow,
                            item.kind, item.intDigits, item.decimals, item.value, item.min, item.max);
    }
    // The game never shows, steps or draws the menu.
    g.menuShown = 0;
}

int32_t Mg03_DrawListCallback(int32_t event, SceneNode* /*node*/) {
    using namespace Mg03;
    if (event != 5) {
        return 0;
    }
    Game::Put(Game::kPipeSync, 0);
    // The low 24 bits of the first stored word are merged into the command's own code, and the
    // second word follows unchanged. It has to precede the list for its drawing to use this colour
    // combination.
    Game::Put(MgDraw::kSetCombine | (gMg03ExtraCombine[0] & 0xFFFFFFu), gMg03ExtraCombine[1]);
    CallList(gMg03ExtraList);
    return 0;
}

// Does nothing on any event, for places where a callback is required but no work is needed.
int32_t Mg03_EmptyCallback(int32_t /*event*/, SceneNode* /*node*/) {
    return 0;
}

} // extern "C"
