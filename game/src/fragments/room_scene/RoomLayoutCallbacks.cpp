// Callbacks of the room's layout nodes: the wall clock's hands and the lights of the hour. Each
// node's callback argument is the room's state.

#include "game/fragments/room_scene/RoomScene.h"

#include "game/core/Arctangent.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/SceneGraph.h"

#include <cmath>
#include <cstdint>

namespace {

// Feeds the room's state into its scene nodes as the scene graph calls back: clock hands get
// angles from the time, lights get colours and directions from the light set, and the camera gets
// the eye and target. Each callback reads RoomState through its node's argument and writes to the
// node itself, so a change in the state shows at the next matching event.
constexpr std::int32_t kEventSet = 0;
constexpr std::int32_t kEventDraw = 2;
constexpr std::int32_t kEventList = 5;

// The 3D view inside its frame.
void ScissorToView() { Gfx_SetScissor(&gDlCursor, 13, 39, 294, 161); }

// The argument must hold the address of a live RoomState for as long as the node can be called;
// nothing is checked here.
const RoomState& StateOf(const SceneNode* node) {
    return *reinterpret_cast<const RoomState*>(static_cast<std::uintptr_t>(node->callbackArg));
}

std::int16_t& ZRotation(SceneNode* node) { return reinterpret_cast<SceneTransform*>(node)->rotation.z; }

// Red ends in the top byte and the lowest byte stays 0: 255, 128, 0 gives 0xFF800000.
std::uint32_t LightColor(const std::uint8_t* rgb) {
    return static_cast<std::uint32_t>(rgb[0]) << 24 | static_cast<std::uint32_t>(rgb[1]) << 16 |
           static_cast<std::uint32_t>(rgb[2]) << 8;
}

// Angle from the horizontal length and the height; the vector need not have unit length, since the
// ratio decides.
std::uint16_t PitchOf(const float* v) { return Math_Atan2S(std::sqrt(v[0] * v[0] + v[2] * v[2]), v[1]); }

std::uint16_t YawOf(const float* v) { return Math_Atan2S(v[2], v[0]); }

void Light(SceneNode* node, const std::uint8_t* color) {
    SceneLight* light = reinterpret_cast<SceneLight*>(node);
    light->point = 0;
    light->color = LightColor(color);
}

} // namespace

extern "C" {

int32_t Room_HourHandCallback(int32_t event, SceneNode* node) {
    if (event == kEventDraw) {
        const RoomState& s = StateOf(node);
        const float hours = s.hour + (s.minute + s.second / 60.0f) / 60.0f;
        // A full turn is about 65536 units. At 15:30 the value is -84649, which wraps to -19113,
        // about 105 degrees clockwise, so 24-hour times need no reduction. Converting to 32 bits
        // first matters, because a float outside the 16-bit range cannot be converted directly.
        ZRotation(node) = static_cast<std::int16_t>(-static_cast<std::int32_t>(hours / 12.0f * 65535.0f));
    }
    return 0;
}

int32_t Room_MinuteHandCallback(int32_t event, SceneNode* node) {
    if (event == kEventDraw) {
        const RoomState& s = StateOf(node);
        // The seconds move the hand between minutes. Dividing by -60 gives the clockwise sign: 15
        // minutes gives -16383, a quarter turn.
        ZRotation(node) = static_cast<std::int16_t>(static_cast<std::int32_t>((s.minute + s.second / 60.0f) * 65535.0f / -60.0f));
    }
    return 0;
}

int32_t Room_SecondHandCallback(int32_t event, SceneNode* node) {
    if (event == kEventDraw) {
        const RoomState& s = StateOf(node);
        ZRotation(node) = static_cast<std::int16_t>(static_cast<std::int32_t>(s.second * 65535.0f / -60.0f));
    }
    return 0;
}

int32_t Room_SunLightCallback(int32_t event, SceneNode* node) {
    if (event == kEventDraw) {
        const RoomState& s = StateOf(node);
        // Has to run before the choice below, because it zeroes the light's point field.
        Light(node, s.light.firstColor);
        SceneLight* light = reinterpret_cast<SceneLight*>(node);
        const float* v = s.light.firstVector;
        // Hours 19, 20 and 21 read the vector as a position; at other hours the same vector is a
        // direction.
        if (s.hour >= 19 && s.hour <= 21) {
            // The evening's lamp: a point light at the light set's position.
            const Vec3f position = {v[0], v[1], v[2]};
            Vec3s rounded;
            Vec3f_ToVec3s(&rounded, &position);
            SceneLight_SetPoint(light, &rounded, 18, 0, 0);
        } else {
            SceneLight_SetDirection(light, PitchOf(v), YawOf(v));
        }
    }
    return 0;
}

int32_t Room_FillLightCallback(int32_t event, SceneNode* node) {
    if (event == kEventDraw) {
        const RoomState& s = StateOf(node);
        Light(node, s.light.secondColor);
        SceneLight* light = reinterpret_cast<SceneLight*>(node);
        // This light stays directional at every hour, so the angles are written straight to the
        // node.
        light->pitch = PitchOf(s.light.secondVector);
        light->yaw = YawOf(s.light.secondVector);
    }
    return 0;
}

int32_t Room_AmbientCallback(int32_t event, SceneNode* node) {
    if (event == kEventDraw) {
        const RoomState& s = StateOf(node);
        SceneAmbient* ambient = reinterpret_cast<SceneAmbient*>(node);
        ambient->r = s.light.ambient[0];
        ambient->g = s.light.ambient[1];
        ambient->b = s.light.ambient[2];
    }
    return 0;
}

int32_t Room_CameraCallback(int32_t event, SceneNode* node) {
    // Handles each event but the set event, so the eye and target are refreshed before the view is
    // used.
    if (event != kEventSet) {
        const RoomState& s = StateOf(node);
        SceneCamera* camera = reinterpret_cast<SceneCamera*>(node);
        SceneCamera_SetLookAt(camera, 0, s.eye[0], s.eye[1], s.eye[2], s.target[0], s.target[1], s.target[2]);
        SceneCamera_SetPerspective(camera, 23.1f, 64.0f, 10000.0f);
        if (event == kEventList) {
            ScissorToView();
        }
    }
    return 1;
}

int32_t Room_ViewportCallback(int32_t event, SceneNode* /*node*/) {
    // Same rectangle as the one Room_Draw clears and scissors; the two must change together.
    if (event == kEventDraw) {
        ScissorToView();
    }
    return 1;
}

} // extern "C"
