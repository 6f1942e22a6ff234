// The area map's screen state: the camera flight between lit places, the interactive input and
// the loop's states.

#include "game/fragments/zantdex_area_map/AreaMapScreen.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/zantdex_area_map/AreaMap.h"
#include "game/graphics/SceneDraw.h"

#include <cmath>
#include <cstdint>

extern "C" {
AreaMapView gAreaMapView;
}

namespace {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kDUp = 0x0800, kDDown = 0x0400;
constexpr std::uint16_t kL = 0x0020, kR = 0x0010, kCUp = 0x0008, kCDown = 0x0004, kCRight = 0x0001;
constexpr std::int32_t kCueArea = 70, kCueLegendShown = 71, kCueLegendHidden = 72, kCueRegion = 75;
constexpr std::int32_t kCueZoomIn = 77, kCueZoomOut = 78, kCueLeave = 72;
constexpr std::int16_t kDialFrames = 10;
constexpr float kMoveDivisor = 12.0f;
constexpr std::int32_t kFadeFrames = 5;

// Without a pad record for the first port, no button counts as pressed.
std::uint16_t Pressed() {
    return PadStatePtrs[0] != nullptr ? PadStatePtrs[0]->pressed : 0;
}

// Accepts null, so a node missing from the layout needs no check at the call sites.
void SetFlag(UiNode* node, std::uint16_t bit, bool on) {
    if (node == nullptr) return;
    node->flags = static_cast<std::uint16_t>(on ? node->flags | bit : node->flags & ~bit);
}

Vec3f PlaceOf(const AreaMarker& m) {
    return Vec3f{static_cast<float>(m.a), static_cast<float>(m.c), -static_cast<float>(m.b)};
}

// Stops at the -1 end mark; null means that no marker carries the selected area.
const AreaMarker* SelectedMarker() {
    for (const AreaMarker& m : gAreaMap.markers) {
        if (m.area == -1) return nullptr;
        if (m.area == gAreaMap.selectedArea) return &m;
    }
    return nullptr;
}

// Sets the dial and the camera going together. The divisor restarts at 12, which makes the flight
// begin slowly and speed up as AreaMap_TweenCameraPoint lowers it.
void StartMove(std::int16_t kind) {
    AreaMapView& v = gAreaMapView;
    v.dialKind = kind;
    v.dialFrames = kDialFrames;
    v.cameraMoving = kind;
    v.divisor = kMoveDivisor;
}

void SwitchRegion(std::uint16_t region) {
    // Must be set before AreaMap_ShowRegion, which takes its markers, camera and arrows from it.
    gAreaMap.region = region;
    gAreaMap.selectedArea = 0;
    AreaMap_ShowRegion();
    Sound_PlayCue(kCueRegion);
}

} // namespace

extern "C" {

// Null for a region out of range as well as for one whose scene was not built; callers test for
// it.
SceneCamera* AreaMap_Camera(void) {
    return gAreaMap.region < AREA_MAP_REGIONS ? gAreaMapView.cameras[gAreaMap.region] : nullptr;
}

void AreaMap_HideLegend(void) {
    gAreaMapView.legendShown = 0;
    gAreaMapView.prompt = AREA_MAP_PROMPT_HIDDEN;
}

// With nothing found or nothing selected it returns without touching the icons. Region 2 shows
// none of them; elsewhere the selected marker's flags decide.
void AreaMap_RefreshTimeIcons(void) {
    const AreaMapView& v = gAreaMapView;
    if (gAreaMap.foundCount <= 0 || gAreaMap.selectedArea == 0) return;
    if (gAreaMap.region == 2) {
        SetFlag(v.morning, UI_NODE_ACTIVE, false);
        SetFlag(v.day, UI_NODE_ACTIVE, false);
        SetFlag(v.night, UI_NODE_ACTIVE, false);
        return;
    }
    const AreaMarker* m = SelectedMarker();
    const std::uint32_t flags = m != nullptr ? m->flags : 0;
    SetFlag(v.morning, UI_NODE_ACTIVE, (flags & AREA_FLAGS_MORNING) != 0);
    SetFlag(v.day, UI_NODE_ACTIVE, (flags & AREA_FLAGS_DAY) != 0);
    SetFlag(v.night, UI_NODE_ACTIVE, (flags & AREA_FLAGS_NIGHT) != 0);
}

// Rebuilds everything that depends on the region: markers, count, selection, panels and icons. The
// count is cleared and the markers are copied before the species scan.
void AreaMap_ShowRegion(void) {
    AreaMapView& v = gAreaMapView;
    AreaMap_HideLegend();
    gAreaMap.foundCount = 0;
    AreaMap_CopyMarkers(gAreaMap.region);
    AreaMap_ScanSpecies();
    const std::uint16_t region = gAreaMap.region;
    SceneCamera* camera = AreaMap_Camera();
    const AreaMarker* m = nullptr;
    if (gAreaMap.foundCount > 0) {
        gAreaMap.selectedArea = 0;
        m = AreaMap_SelectNextArea();
    }
    if (m != nullptr) {
        v.aim = PlaceOf(*m);
    } else if (camera != nullptr) {
        // Placed directly because AreaMap_HandleInput returns early when nothing is found and so
        // would not bring the camera here. When something is found, the divisor of 1 set below
        // lets the tween arrive in one step.
        camera->target = v.defaultTarget[region];
        camera->eye = v.defaultEye[region];
    }
    v.zoomed = 0;
    v.divisor = 1.0f;
    SetFlag(v.rightArrow, UI_NODE_SHOWN, region == 0);
    SetFlag(v.leftArrow, UI_NODE_SHOWN, region == 1);
    SetFlag(v.meca, UI_NODE_ACTIVE, gAreaMap.foundCount > 0);
    SetFlag(v.cmap, UI_NODE_ACTIVE, gAreaMap.foundCount > 0);
    AreaMap_RefreshTimeIcons();
}

// Moves each axis by its remaining distance divided by the divisor, which drops by 0.25 per call
// down to 1. Each input frame calls this for target and eye, so a move from 12 reaches 1 after 44
// calls, or 22 frames. On the first call the divisor is 11.75, and a distance of 1175 moves by
// 100.
void AreaMap_TweenCameraPoint(Vec3f* point, const Vec3f* goal) {
    AreaMapView& v = gAreaMapView;
    v.divisor = std::fmax(1.0f, v.divisor - 0.25f);
    float* p[3] = {&point->x, &point->y, &point->z};
    const float g[3] = {goal->x, goal->y, goal->z};
    bool near = true;
    for (int i = 0; i < 3; ++i) {
        const float d = g[i] - *p[i];
        // Measured before the step. Either point coming within 50 on all three axes is enough to
        // end the moving state.
        if (std::fabs(d) >= 50.0f) near = false;
        *p[i] = std::fabs(d) < 1.0f ? g[i] : *p[i] + d / v.divisor;
    }
    if (near) v.cameraMoving = AREA_MAP_MOVE_NONE;
}

// Handles region, area, zoom, legend and sub-area in that order, all from one poll. Apart from the
// region switch, nothing here responds while no place is found, and the camera does not move.
void AreaMap_HandleInput(void) {
    AreaMapView& v = gAreaMapView;
    std::uint16_t pressed = Pressed();
    if (AreaMap_IsSecondGeneration(gAreaMap.edition)) {
        // R is tested first, so it wins when both buttons are pressed, and a press towards the
        // region already shown does nothing.
        if ((pressed & kR) != 0 && gAreaMap.region != 1) {
            SwitchRegion(1);
        } else if ((pressed & kL) != 0 && gAreaMap.region != 0) {
            SwitchRegion(0);
        }
    }
    if (gAreaMap.foundCount < 1) return;

    const std::int16_t before = gAreaMap.selectedArea;
    std::int16_t kind = AREA_MAP_MOVE_NONE;
    const AreaMarker* m = nullptr;
    if ((pressed & kDUp) != 0) {
        m = AreaMap_SelectNextArea();
        kind = AREA_MAP_MOVE_NEXT;
    } else if ((pressed & kDDown) != 0) {
        m = AreaMap_SelectPrevArea();
        kind = AREA_MAP_MOVE_PREV;
    }
    // With a single lit place the selection comes back to itself; then no move starts and no cue
    // plays.
    if (m != nullptr && gAreaMap.selectedArea != before) {
        // In the overview this only stores the aim, as the camera keeps heading for its default
        // place; the stored point is used once A zooms in.
        v.aim = PlaceOf(*m);
        StartMove(kind);
        AreaMap_RefreshTimeIcons();
        Sound_PlayCue(kCueArea);
    }

    SceneCamera* camera = AreaMap_Camera();
    const std::uint16_t region = gAreaMap.region;
    if (v.zoomed == 0) {
        if (camera != nullptr) {
            AreaMap_TweenCameraPoint(&camera->target, &v.defaultTarget[region]);
            AreaMap_TweenCameraPoint(&camera->eye, &v.defaultEye[region]);
        }
        if (v.loopState != AREA_MAP_LEAVING && (pressed & kA) != 0) {
            v.zoomed = 1;
            StartMove(AREA_MAP_MOVE_ZOOM_IN);
            AreaMap_RefreshTimeIcons();
            AreaMap_HideLegend();
            Sound_PlayCue(kCueZoomIn);
        }
    } else {
        if (camera != nullptr) {
            // Behind and above the place: 1000 up and 1333 back is about 1666 away, looking down
            // at roughly 37 degrees.
            const Vec3f eye{v.aim.x, v.aim.y + 1000.0f, v.aim.z + 1333.0f};
            AreaMap_TweenCameraPoint(&camera->target, &v.aim);
            AreaMap_TweenCameraPoint(&camera->eye, &eye);
        }
        if ((pressed & kB) != 0) {
            v.zoomed = 0;
            StartMove(AREA_MAP_MOVE_ZOOM_OUT);
            AreaMap_RefreshTimeIcons();
            AreaMap_HideLegend();
            // Re-read, so that this B does not also leave the map in the loop's own test.
            Pad_Update();
            pressed = Pressed();
            Sound_PlayCue(kCueZoomOut);
        }
    }

    if ((pressed & kCRight) != 0) {
        if (v.legendShown != 0) {
            AreaMap_HideLegend();
            // While zoomed in, the legend closes without a sound.
            if (v.zoomed == 0) Sound_PlayCue(kCueLegendHidden);
        } else {
            v.legendShown = 1;
            v.prompt = AREA_MAP_PROMPT_SHOWN;
            Sound_PlayCue(kCueLegendShown);
        }
    }

    // A negative sub number means there is no neighbour on that side. higherSub is read after any
    // step down, so it is the value that holds after that selection.
    if (v.zoomed != 0 && gAreaMap.selectedRecord != nullptr) {
        if ((pressed & kCDown) != 0 && gAreaMap.lowerSub >= 0) {
            AreaMap_Select(gAreaMap.selectedArea, gAreaMap.lowerSub);
            Sound_PlayCue(kCueArea);
        }
        if ((pressed & kCUp) != 0 && gAreaMap.higherSub >= 0) {
            AreaMap_Select(gAreaMap.selectedArea, gAreaMap.higherSub);
            Sound_PlayCue(kCueArea);
        }
    }
}

// Returns the next state and leaves storing it to the caller. Leaving the interactive state also
// starts the fade and the cue, so it should be called once per frame. AreaMap_Loop makes the same
// transitions itself, and the two have to agree.
int16_t AreaMap_NextLoopState(int16_t state) {
    if (state == AREA_MAP_LEAVING) {
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? static_cast<int16_t>(AREA_MAP_DONE) : state;
    }
    if (state == AREA_MAP_INTERACTIVE && (Pressed() & kB) != 0 && gAreaMapView.zoomed == 0) {
        Screen_StartFadeOut(kFadeFrames);
        Sound_PlayCue(kCueLeave);
        return AREA_MAP_LEAVING;
    }
    if (state == AREA_MAP_INTERACTIVE || Screen_GetFadeState() == SCREEN_FADE_CLEAR) return AREA_MAP_INTERACTIVE;
    return state;
}

// Acts on event 2 only and expects the node to be a light. The angles run from the camera's target
// to its eye, with 0x2000 being 45 degrees. For pitch 0 and yaw 0 the first light gets 0x2000 and
// 0xE000, the second 0xE000 and 0x6000, which is exactly the opposite direction.
static int32_t FaceCamera(int32_t event, SceneNode* node, bool second) {
    const SceneCamera* camera = gSceneDraw.camera;
    if (event != 2 || camera == nullptr || node == nullptr) return 0;
    float dist = 0;
    std::int16_t pitch = 0, yaw = 0;
    Vec3f_GetDistAndAngles(&camera->target, &camera->eye, &dist, &pitch, &yaw);
    auto* light = reinterpret_cast<SceneLight*>(node);
    if (!second) {
        // The cast to 16 bits wraps the sum, which is what angles need: one full turn is 65536.
        light->pitch = static_cast<std::uint16_t>(pitch + 0x2000);
        light->yaw = static_cast<std::uint16_t>(yaw - 0x2000);
    } else {
        light->pitch = static_cast<std::uint16_t>(-pitch - 0x2000);
        light->yaw = static_cast<std::uint16_t>(yaw + 0x6000);
    }
    return 0;
}

int32_t AreaMap_FaceCameraA(int32_t event, SceneNode* node) {
    return FaceCamera(event, node, false);
}

int32_t AreaMap_FaceCameraB(int32_t event, SceneNode* node) {
    return FaceCamera(event, node, true);
}

} // extern "C"
