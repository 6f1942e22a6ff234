// Objects: the record and its defaults, the scene roots, attaching and detaching models, colours,
// patterns and anchors.

#include "game/graphics/Objects.h"

#include "DisplayWords.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Sets up scene objects and changes what they show. An object is zeroed, given defaults and linked
// under a root or group while inactive; attaching a model makes it active, and detaching makes it
// inactive again. Scene_InitRoots has to run before objects are placed in either root. Attaching
// also resets colours, alpha, render effect, pattern and animation, so the setters for these
// belong after it.
SceneNode gSceneRoot;
SceneNode gSceneRoot2;

// These pin the record layouts: a field added, resized or moved so that a size or offset changes
// stops the build here.
static_assert(sizeof(SceneObject) == 408);
static_assert(offsetof(SceneObject, id) == 48);
static_assert(offsetof(SceneObject, anchors) % 4 == 0);
static_assert(sizeof(ModelHeader) == 48);
static_assert(sizeof(ExpressionRecord) == 24);

namespace {

using Game::Rgba;

constexpr std::uint32_t kWhite = 0xFFFFFF00u;
constexpr std::uint8_t kFreshObjectFlags = 0x60;
// The one species whose pattern depends on the value passed in; all others get pattern 0.
constexpr std::int32_t kPatternedSpecies = 235;

void InitIn(SceneObject* object, SceneNode* parent, std::int16_t species) {
    if (SceneNode_CreateObject(nullptr, object, species, &gDefaultPosition, &gDefaultRotation,
                               &gDefaultScale[0]) == nullptr) {
        return;
    }
    SceneGroup_AddNode(parent, &object->node);
    // The object is in the scene from here on, but stays inactive until Obj_AttachModel sets the
    // flag.
    object->node.flags &= static_cast<std::uint8_t>(~SCENE_NODE_ACTIVE);
}

} // namespace

extern "C" {

// Takes the record from the arena if there is one, and then ignores node; otherwise it uses the
// caller's storage. The whole record is zeroed, links included, so an object still linked in a
// scene must not be passed again. The three vectors are read without a null check.
SceneObject* SceneNode_CreateObject(Arena* arena, SceneObject* node, int16_t species, const Vec3f* position,
                                    const Vec3s* rotation, const Vec3f* scale) {
    SceneObject* o =
        arena != nullptr ? static_cast<SceneObject*>(Arena_Alloc(arena, sizeof(SceneObject), 8)) : node;
    if (o == nullptr) {
        return nullptr;
    }
    std::memset(static_cast<void*>(o), 0, sizeof *o);
    SceneNode_InitHeader(&o->node, SCENE_OBJECT);
    o->node.byteA = kFreshObjectFlags;
    o->species = species;
    o->alpha = 255;
    o->rotation = *rotation;
    o->position = *position;
    o->scale = *scale;
    o->tint = kWhite;
    o->primColor = kWhite;
    // 1.0 with 16 fraction bits, the same scale as animTime, whose upper half is the frame number.
    o->animSpeed = 0x10000;
    return o;
}

void Scene_InitRoots(void) {
    SceneGroup_Create(nullptr, &gSceneRoot);
    SceneGroup_Create(nullptr, &gSceneRoot2);
}

void Obj_InitInScene(SceneObject* object) {
    InitIn(object, &gSceneRoot, -1);
}

void Obj_InitInGroup(SceneObject* object, SceneNode* group) {
    InitIn(object, group, -1);
}

// Starts with species 0, where the other two set-up calls use -1.
void Obj_InitInRoot2(SceneObject* object) {
    InitIn(object, &gSceneRoot2, 0);
}

void Obj_AttachModel(SceneObject* object, uint16_t id, int16_t species, SceneNode* modelRoot) {
    if (object == nullptr) {
        return;
    }
    SceneGroup_AddNode(&object->node, modelRoot);
    Mtxf_Identity(&object->matrix);
    object->id = id;
    object->species = species;
    object->renderEffect = 0;
    object->alpha = 255;
    object->node.flags |= SCENE_NODE_ACTIVE;
    object->primColor = kWhite;
    object->tint = kWhite;
    object->pattern = 0;
    // -1 with a null record stands for no animation; the texture animation below follows the same
    // rule.
    object->animIndex = -1;
    object->animRecord = nullptr;
    object->texAnimIndex = -1;
    object->texAnimRecord = nullptr;
    // Bits 0, 4 and 7 stay; 1, 2 and 3 clear; 5 and 6 set.
    object->node.byteA = static_cast<std::uint8_t>((object->node.byteA & 0x91) | kFreshObjectFlags);
    // A negative species means the model belongs to no species, so no expression is started.
    if (species >= 0) {
        Obj_BeginSpeciesExpression(object);
    }
}

int32_t Obj_DetachModel(SceneObject* object) {
    if (object != nullptr) {
        // Unlinks all children at once and frees nothing; the model's memory stays with its owner.
        // A null object is accepted.
        object->node.firstChild = nullptr;
        object->node.flags &= static_cast<std::uint8_t>(~SCENE_NODE_ACTIVE);
    }
    return 0;
}

void Obj_SetPrimColor(SceneObject* object, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    object->primColor = Rgba(r, g, b, a);
}

void Obj_SetPrimColorAlt(SceneObject* object, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Obj_SetPrimColor(object, r, g, b, a);
}

void Obj_SetAlpha(SceneObject* object, uint8_t value) {
    object->alpha = value;
}

void Obj_SetRenderEffect(SceneObject* object, uint8_t value) {
    object->renderEffect = value;
}

// The remainder keeps the sign of the value, so -1 gives -1; Species_PatternFromValue passes in
// only values from 0 up.
int32_t Math_Mod9(int32_t value) {
    return value % 9;
}

int32_t Species_PatternFromValue(int32_t species, int32_t value) {
    // Cutting the value to 16 unsigned bits keeps the result within 0 to 8: -1 becomes 65535,
    // which gives 6, and 0x1234 is 4660, which gives 7.
    return species == kPatternedSpecies ? Math_Mod9(static_cast<std::uint16_t>(value)) : 0;
}

int32_t Obj_SetSpeciesPattern(SceneObject* object, int32_t species, int32_t value) {
    if (object == nullptr) {
        return 0;
    }
    object->pattern = static_cast<std::uint8_t>(Species_PatternFromValue(species, value));
    return 1;
}

Vec3f* Obj_GetAnchor(SceneObject* object, uint16_t id, Vec3f* out) {
    if (object == nullptr) {
        return nullptr;
    }
    // Caps the stored count at the array's capacity, so the search cannot run past the end.
    const int count = object->anchorCount < OBJ_ANCHOR_CAPACITY ? object->anchorCount : OBJ_ANCHOR_CAPACITY;
    for (int i = 0; i < count; ++i) {
        if (object->anchors[i].id == id) {
            if (out != nullptr) {
                *out = object->anchors[i].position;
            }
            // Points into the object itself, so it shows later changes and is valid only as long
            // as the object is; use out for a copy. With duplicate ids the first match wins, and
            // with no match out is left untouched.
            return &object->anchors[i].position;
        }
    }
    return nullptr;
}

} // extern "C"
