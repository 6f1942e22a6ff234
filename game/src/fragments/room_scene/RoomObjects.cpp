// The room's decoration objects: one per spot showing the spot's placed decoration, the layout's
// highlight node that shows the spot being edited at night (or a turning marker for an empty spot),
// the variant node, the lamp, and the callbacks' entries in the program's code-address table.

#include "game/fragments/room_scene/RoomScene.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <tuple>

extern "C" {

// Keeps one scene object per room spot in step with the room's state, plus one highlight node that
// registers itself through a callback. In the frame loop Room_SyncObjects turns the placed choices
// into decoration rows and hands them to Room_PlaceDecorations, which detaches the models and
// attaches the wanted ones again. The draw callbacks for the variant and the lamp read the state
// through their node's callback argument. Objects are created first and initialised in the scene
// later, and the asset table has to be loaded before models are looked up.
RoomObjects gRoomObjects;

} // extern "C"

namespace {

constexpr std::int32_t kEventDraw = 2;
constexpr std::int32_t kMarkerAsset = 1;
constexpr std::int32_t kVariantSpot = 3;
constexpr float kSpinUnitFrames = 48.0f;
constexpr std::int32_t kDayFrom = 6;
constexpr std::int32_t kDayTo = 22;

// The callback argument carries the state's address as an integer, so a node must hold the address
// of a live RoomState before a draw event reaches it.
RoomState& StateOf(const SceneNode* node) {
    return *reinterpret_cast<RoomState*>(static_cast<std::uintptr_t>(node->callbackArg));
}

void Place(SceneObject* object, const float* position, float scale) {
    object->position = {position[0], position[1], position[2]};
    object->scale = {scale, scale, scale};
}

SceneNode* Model(const SceneAssetTable* assets, std::int32_t id) {
    return static_cast<SceneNode*>(SceneAsset_Get(assets, id));
}

// A model the table does not hold leaves the object without one: nothing is drawn there.
void Attach(SceneObject* object, std::uint16_t id, SceneNode* model) {
    if (model != nullptr) {
        Obj_AttachModel(object, id, -1, model);
    }
}

// The variant node's table index for a model: three decorations come in four variants each.
std::int32_t VariantBase(std::int32_t model) {
    // The runs of four do not overlap: model 9 takes indices 1 to 4, model 42 takes 5 to 8 and
    // model 11 takes 9 to 12. Index 0 is left for everything else, and -1 sends the caller there.
    switch (model) {
    case 9:
        return 1;
    case 11:
        return 9;
    case 42:
        return 5;
    default:
        return -1;
    }
}

template <typename Function>
GameFunction Code(Function f) {
    return reinterpret_cast<GameFunction>(f);
}

// In the order of gRoomCallbackAddresses.
const GameFunction kCallbacks[ROOM_CALLBACKS] = {
    Code(&Room_RegisterHighlight), Code(&Room_ViewportCallback),  Code(&Room_CameraCallback),
    Code(&Room_SunLightCallback),  Code(&Room_FillLightCallback), Code(&Room_AmbientCallback),
    Code(&Room_LampGlowCallback),  Code(&Room_LampBytesCallback), Code(&Room_HourHandCallback),
    Code(&Room_MinuteHandCallback), Code(&Room_SecondHandCallback), Code(&Room_VariantCallback),
    Code(&Room_EmptyCallback),
};

} // namespace

extern "C" {

// Has to be filled before Room_BindCodeAddresses runs, with entry i belonging to kCallbacks[i].
uint32_t gRoomCallbackAddresses[ROOM_CALLBACKS];
CodeAddressEntry gRoomCodeAddresses[ROOM_CALLBACKS];
const uint32_t gRoomCodeAddressCount = ROOM_CALLBACKS;

void Room_BindCodeAddresses(void) {
    for (std::int32_t i = 0; i < ROOM_CALLBACKS; ++i) {
        gRoomCodeAddresses[i] = {ROOM_SCENE_ROM_START, gRoomCallbackAddresses[i], kCallbacks[i]};
    }
    // The pairing above goes by index, so it must be finished before the sort breaks that order.
    // The ROM offset is the same in all entries, so the console address decides.
    std::sort(std::begin(gRoomCodeAddresses), std::end(gRoomCodeAddresses),
              [](const CodeAddressEntry& a, const CodeAddressEntry& b) {
                  return std::tie(a.romOffset, a.consoleAddress) < std::tie(b.romOffset, b.consoleAddress);
              });
}

void Room_CreateObjects(RoomObjects* objects) {
    const RoomTransform& pose = gRoomData.objectTransform;
    const Vec3f position = {pose.position[0], pose.position[1], pose.position[2]};
    const Vec3s rotation = {pose.rotation[0], pose.rotation[1], pose.rotation[2]};
    const Vec3f scale = {pose.scale[0], pose.scale[1], pose.scale[2]};
    for (SceneObject& object : objects->objects) {
        SceneNode_CreateObject(nullptr, &object, -1, &position, &rotation, &scale);
    }
    // Room_SetUp calls this before it builds the node tree, so clearing the pointer cannot wipe
    // out a node that registers during the build. Until one registers, no highlight is shown.
    objects->highlight = nullptr;
}

void Room_InitObjects(RoomObjects* objects) {
    for (SceneObject& object : objects->objects) {
        Obj_InitInScene(&object);
    }
}

// Looks up in two steps: placed is a position inside the spot's owned run, and the run holds row
// numbers. With ownedStart 5 and placed 2 the row is owned[7]. An empty spot gives -1, and so does
// an index past the list.
int32_t Room_PlacedRow(const RoomState* state, int32_t spot) {
    const std::int32_t placed = state->placed[spot];
    if (placed < 0) {
        return -1;
    }
    const std::int32_t index = state->ownedStart[spot] + placed;
    return index < ROOM_OWNED_CAPACITY ? state->owned[index] : -1;
}

void Room_SyncObjects(const RoomState* state, RoomObjects* objects, const SceneAssetTable* assets) {
    std::int16_t rows[ROOM_SPOTS];
    for (std::int32_t i = 0; i < ROOM_SPOTS; ++i) {
        rows[i] = static_cast<std::int16_t>(Room_PlacedRow(state, i));
    }
    // Both ends count: hours 6 to 22 are day, 23 to 5 are night.
    const bool daytime = state->hour >= kDayFrom && state->hour <= kDayTo;
    const bool editing = state->mode == ROOM_MODE_SPOT_CHOICE || state->mode == ROOM_MODE_GRID;
    Room_PlaceDecorations(objects, rows, state->spot, daytime ? 1 : 0, editing ? 1 : 0, assets);
}

void Room_PlaceDecorations(RoomObjects* objects, const int16_t* rows, int32_t spot, int32_t daytime,
                           int32_t editing, const SceneAssetTable* assets) {
    // Detaching everything first means a spot that was emptied, or whose model moves to the
    // highlight, keeps no model from the frame before.
    for (SceneObject& object : objects->objects) {
        Obj_DetachModel(&object);
    }
    SceneObject* highlight = objects->highlight;
    if (highlight != nullptr) {
        Obj_DetachModel(highlight);
    }
    const bool highlighting = highlight != nullptr && editing != 0;
    for (std::int32_t i = ROOM_SPOTS - 1; i >= 0; --i) {
        const RoomSpot& room = gRoomData.spots[i];
        const std::int32_t row = rows[i];
        if (row >= 0 && row < room.count && room.items != nullptr) {
            SceneNode* model = Model(assets, room.items[row].model);
            // At night the edited spot's model goes to the highlight and the spot's own object
            // stays bare, so the model is not shown twice. By day the object keeps it and the
            // highlight stays bare.
            if (i == spot && highlighting && daytime == 0) {
                Attach(highlight, 1, model);
                Place(highlight, room.position, 1.0f);
                highlight->rotation = {0, 0, 0};
            } else {
                Attach(&objects->objects[i], 0, model);
                Place(&objects->objects[i], room.position, 1.0f);
            }
        } else if (i == spot && highlighting) {
            // The edited spot has no valid row, so the marker takes its place by day as well as by
            // night, turned by the angle Room_SpinHighlight advances.
            Attach(highlight, 1, Model(assets, kMarkerAsset));
            Place(highlight, room.markerPosition, room.markerScale);
            highlight->rotation = {0, objects->highlightAngle, 0};
        }
    }
}

void Room_SpinHighlight(RoomObjects* objects) {
    const float angle = objects->highlightAngle + UiLib_GetFrameStep() * gRoomData.spinSpeed / kSpinUnitFrames;
    // Going through 16 unsigned bits wraps the angle: 32767 plus a step of 10 is 32777, stored as
    // -32759. Casting the float straight to 16 bits would be undefined outside the range.
    objects->highlightAngle = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int32_t>(angle)));
}

int32_t Room_RegisterHighlight(int32_t /*event*/, SceneNode* node) {
    gRoomObjects.highlight = reinterpret_cast<SceneObject*>(node);
    return 0;
}

// Chooses the model anew at each draw event, so a changed decoration or variant shows without
// further work. Model 42 with variant 2 gives 5 + 2 = 7; an empty spot, or a decoration without
// variants, uses entry 0.
int32_t Room_VariantCallback(int32_t event, SceneNode* node) {
    if (event == kEventDraw) {
        const RoomState& state = StateOf(node);
        const std::int32_t row = Room_PlacedRow(&state, kVariantSpot);
        const RoomSpot& room = gRoomData.spots[kVariantSpot];
        std::int32_t index = 0;
        if (row >= 0 && row < room.count && room.items != nullptr) {
            const std::int32_t base = VariantBase(room.items[row].model);
            if (base >= 0) {
                // The clamp keeps an unexpected variant number inside the model table.
                index = std::clamp(base + state.variant, 0, ROOM_VARIANT_MODELS - 1);
            }
        }
        SceneObject* object = reinterpret_cast<SceneObject*>(node);
        Obj_DetachModel(object);
        Attach(object, 0, Model(&gRoomAssets, gRoomData.variantModels[index]));
    }
    return 0;
}

int32_t Room_LampGlowCallback(int32_t event, SceneNode* node) {
    if (event == kEventDraw) {
        const std::uint8_t lamp = StateOf(node).light.lamp;
        SceneObject* object = reinterpret_cast<SceneObject*>(node);
        // With the lamp off, scale 0 shrinks the glow to nothing while its node stays in the tree.
        const float scale = lamp != 0 ? 1.0f : 0.0f;
        object->scale = {scale, scale, scale};
        object->pattern = lamp;
    }
    return 0;
}

int32_t Room_LampBytesCallback(int32_t event, SceneNode* node) {
    if (event == kEventDraw && gRoomData.lampBytes != nullptr) {
        std::fill_n(gRoomData.lampBytes, ROOM_LAMP_BYTES, StateOf(node).light.lamp);
    }
    return 0;
}

int32_t Room_EmptyCallback(int32_t /*event*/, SceneNode* /*node*/) { return 0; }

} // extern "C"
