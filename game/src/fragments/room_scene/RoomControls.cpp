// The room's modes, steered by controller 1: looking around, choosing a spot, choosing its
// decoration in a grid, the save question, and the furnishing written into the save image.

#include "game/fragments/room_scene/RoomScene.h"
#include "game/fragments/room_scene/RoomDecorations.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Once per update Room_Update advances the clock and light, then hands control to the handler of
// the current mode, which may pick the mode for the next update. Free look leads to spot choice
// and from there to the grid, and B steps back again. Leaving free look ends at once if nothing
// changed, or goes through the question, whose answer decides whether Room_WriteDecorations runs.
// The handlers share the spot, the cursor and `placed`, which holds for each spot an index into
// its owned decorations or -1 for none.
constexpr std::uint16_t kA = PAD_BUTTON_A;
constexpr std::uint16_t kB = PAD_BUTTON_B;
constexpr std::uint16_t kUp = 0x0800;
constexpr std::uint16_t kDown = 0x0400;
constexpr std::uint16_t kLeft = 0x0200;
constexpr std::uint16_t kRight = 0x0100;

constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueEnter = 2;
constexpr std::int32_t kCueBack = 3;
constexpr std::int32_t kCueRefused = 5;
constexpr std::int32_t kCueQuestion = 169;
constexpr std::int32_t kCuePlaced = 180;
constexpr std::int32_t kCueCleared = 181;
constexpr std::int32_t kCueYes = 330;

constexpr float kSpotFlightFrames = 20.0f;
constexpr std::int32_t kSpotCurve = 5;
constexpr float kCursorMoveFrames = 6.0f;
constexpr float kGlide = 0.95f;
constexpr float kStickScale = 64.0f;
constexpr std::int32_t kGridRow = 5;
constexpr std::int32_t kTwinA = 4;
constexpr std::int32_t kTwinB = 5;

PadState& Pad1() { return *PadStatePtrs[0]; }

bool Pressed(std::uint16_t button) { return (Pad1().repeated & button) != 0; }

bool Held(std::uint16_t button) { return (Pad1().held & button) != 0; }

// Applied wherever the pan is changed, so the free camera stays inside the limits in gRoomData,
// also when the pan is derived from a spot's view.
void ClampPan(RoomState* state) {
    const RoomFreeCamera& camera = gRoomData.camera;
    state->panZ = std::max(state->panZ, camera.minZ);
    state->panX = std::max(state->panX, camera.minX);
    state->panZ = std::min(state->panZ, camera.maxZ);
    state->panX = std::min(state->panX, camera.maxX);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

extern "C" {

void Room_Update(RoomState* state, UiDirtyRectList* list) {
    // Compared before previousMode is overwritten below, so a mode change made by a handler is
    // reported once, in the following update.
    const std::int32_t changed = state->mode != state->previousMode ? 1 : 0;
    // At 3000 a frame step of 1 moves the clock by 3000 / 60 = 50 seconds.
    Room_AdvanceClock(state, gRoomData.clockRateFlag != 0 ? 1.0f : 3000.0f);
    // This runs before the new light is picked, so the layout lights show the set chosen in the
    // previous update.
    Room_ApplyLightBytes(state);
    Room_PickLight(&state->light, state);
    Room_AddScreenRects(state, list, changed);
    state->previousMode = state->mode;
    switch (state->mode) {
    case ROOM_MODE_FREE_LOOK:
        Room_UpdateFreeLook(state);
        break;
    case ROOM_MODE_SPOT_CHOICE:
        Room_UpdateSpotChoice(state);
        break;
    case ROOM_MODE_GRID:
        Room_UpdateGrid(state);
        break;
    case ROOM_MODE_QUESTION:
        Room_UpdateQuestion(state);
        break;
    // Other modes, such as ROOM_MODE_DONE, skip the panels and the question box too. The update in
    // which a handler switches to done still reaches them.
    default:
        return;
    }
    Room_UpdatePanels(state, list);
    Room_QuestionUpdate(&state->question, list);
}

void Room_UpdateFreeLook(RoomState* state) {
    const RoomFreeCamera& camera = gRoomData.camera;
    float dx = 0.0f;
    float dz = 0.0f;
    if (Pressed(kB)) {
        state->mode = Room_IsChanged(state) != 0 ? ROOM_MODE_QUESTION : ROOM_MODE_DONE;
        Sound_PlayCue(kCueBack);
    } else if (Pressed(kA)) {
        // The target is the one computed by the last update. Making both spots equal means the
        // view jumps straight to the spot without a flight.
        state->spot = state->previousSpot = Room_FindNearestSpot(state->target[0], state->target[2]);
        state->drift = 0;
        state->mode = ROOM_MODE_SPOT_CHOICE;
        Pad_EnableStickAsDpad(&Pad1());
        Sound_PlayCue(kCueEnter);
    } else {
        // The room reads the sticks of ports 1 and 2 itself this frame.
        Game::Tell(&GameApplication::Enh_SuspendAnalogToDigital, 3u);
        const PadState& pad = Pad1();
        // A stick value of 64 counts as full speed, like a held direction. Pushing the stick up
        // gives a positive y but a negative dz.
        dz = Held(kUp) ? -1.0f : -pad.y / kStickScale;
        dx = Held(kRight) ? 1.0f : pad.x / kStickScale;
        // Left wins over right, down over up.
        if (Held(kDown)) {
            dz = 1.0f;
        }
        if (Held(kLeft)) {
            dx = -1.0f;
        }
    }
    // A push of more than half, a stick value above 32, ends the opening glide for good, as
    // nothing in this handler starts it again.
    if (std::fabs(dx) > 0.5f || std::fabs(dz) > 0.5f) {
        state->drift = 0;
    }
    const float step = UiLib_GetFrameStep();
    state->panZ += dz * step * camera.panSpeed;
    state->panX += dx * step * camera.panSpeed;
    if (state->drift == 1) {
        // Once per update, whatever the frame step: the opening glide toward the rest place.
        state->panZ = (state->panZ - camera.maxZ) * kGlide + camera.maxZ;
        state->panX = state->panX * kGlide;
    }
    ClampPan(state);
    // Eye and target get the same offset, so panning moves the camera without turning it. This has
    // to follow the clamp.
    state->eye[0] = camera.baseEye[0] + state->panX;
    state->eye[1] = camera.baseEye[1];
    state->eye[2] = camera.baseEye[2] + state->panZ;
    state->target[0] = camera.baseTarget[0] + state->panX;
    state->target[1] = camera.baseTarget[1];
    state->target[2] = camera.baseTarget[2] + state->panZ;
}

void Room_UpdateSpotChoice(RoomState* state) {
    const RoomSpot& spot = gRoomData.spots[state->spot];
    if (Pressed(kB)) {
        state->mode = ROOM_MODE_FREE_LOOK;
        Pad_ResetInputModes();
        // The free view is centred where the spot's view looked.
        state->panX = spot.target[0] - gRoomData.camera.baseTarget[0];
        state->panZ = spot.target[2] - gRoomData.camera.baseTarget[2];
        ClampPan(state);
        Sound_PlayCue(kCueBack);
        if (state->spot == state->previousSpot) {
            state->spotTimer = 0.0f;
        }
    } else if (Pressed(kA)) {
        // A spot with nothing owned has no grid to open. A is accepted during a flight as well,
        // and the grid then carries the flight on.
        if (state->ownedCount[state->spot] >= 1) {
            state->mode = ROOM_MODE_GRID;
            // For an empty spot this is -1, which the grid handler replaces with its clearing
            // cell.
            state->cursor = state->shownCursor = state->gridEntryValue = state->placed[state->spot];
            Sound_PlayCue(kCueEnter);
        } else {
            Sound_PlayCue(kCueRefused);
        }
    } else if (state->spot == state->previousSpot) {
        state->spotTimer = 0.0f;
        if (Pressed(kRight) && state->spot <= ROOM_SPOTS - 2) {
            ++state->spot;
            Sound_PlayCue(kCueMove);
        }
        if (Pressed(kLeft) && state->spot > 0) {
            --state->spot;
            Sound_PlayCue(kCueMove);
        }
    }
    Room_UpdateSpotCamera(state);
}

void Room_UpdateSpotCamera(RoomState* state) {
    // While the spots differ, the timer runs for 20 frame steps. On arrival both ends become the
    // same spot, so the blend gives exactly that view even though the timer is back at 0.
    if (state->spot != state->previousSpot) {
        state->spotTimer += UiLib_GetFrameStep();
        if (state->spotTimer >= kSpotFlightFrames) {
            state->previousSpot = state->spot;
            state->spotTimer = 0.0f;
        }
    }
    const float t = UiLib_Ease(kSpotCurve, state->spotTimer / kSpotFlightFrames);
    const RoomSpot& from = gRoomData.spots[state->previousSpot];
    const RoomSpot& to = gRoomData.spots[state->spot];
    for (std::size_t i = 0; i < 3; ++i) {
        state->eye[i] = Lerp(from.eye[i], to.eye[i], t);
        state->target[i] = Lerp(from.target[i], to.target[i], t);
    }
}

void Room_UpdateGrid(RoomState* state) {
    const std::int32_t n = state->ownedCount[state->spot];
    // One cell after the n decorations clears the spot, so n + 1 cells are rounded up to rows of
    // five: 4 decorations need one row, 5 need two.
    const std::int32_t rows = (n + kGridRow) / kGridRow;
    if (state->cursor < 0) {
        // shownCursor keeps its -1, so an empty spot opens with a cursor move to the clearing
        // cell, and input other than B waits for it.
        state->cursor = n;
    }
    // Tested before the cursor move, so B works even while a move is being shown.
    if (Pressed(kB)) {
        state->placed[state->spot] = state->gridEntryValue;
        state->mode = ROOM_MODE_SPOT_CHOICE;
        Pad_EnableStickAsDpad(&Pad1());
        Sound_PlayCue(kCueBack);
        return;
    }
    if (state->cursor != state->shownCursor) {
        // A move is being shown; input waits for it.
        state->cursorTimer += UiLib_GetFrameStep();
        if (state->cursorTimer >= kCursorMoveFrames) {
            state->cursorTimer = 0.0f;
            state->shownCursor = state->cursor;
        }
    } else {
        const std::int32_t cursor = state->cursor;
        std::int32_t next = cursor;
        bool moved = false;
        if (Pressed(kLeft) && cursor > 0) {
            next = std::min(cursor, n) - 1;
        } else if (Pressed(kRight) && cursor < rows * kGridRow - 1) {
            // On the clearing cell the cursor stays put, but `moved` is still set, so A pressed
            // together with right does nothing in that update.
            next = cursor >= n ? n : cursor + 1;
            moved = true;
        } else if (Pressed(kUp) && cursor >= kGridRow) {
            next = cursor - kGridRow;
            moved = true;
        } else if (cursor / kGridRow < rows - 1) {
            if (Pressed(kDown)) {
                next = cursor + kGridRow;
                moved = true;
            }
        }
        // Keeps a downward move off the unused cells: with 7 decorations, down from cell 4 aims at
        // 9 and lands on 7, the clearing cell.
        next = std::min(next, n);
        if (next != cursor) {
            state->shownCursor = cursor;
            state->cursor = next;
            state->cursorTimer = 0.0f;
            Sound_PlayCue(kCueMove);
        } else if (Pressed(kA) && !moved) {
            // Spots 4 and 5 share one decoration list and may not show the same decoration.
            const bool twin = (state->spot == kTwinB && state->placed[kTwinA] == cursor) ||
                              (state->spot == kTwinA && state->placed[kTwinB] == cursor);
            if (twin || cursor > n) {
                Sound_PlayCue(kCueRefused);
            } else if (cursor == n) {
                Sound_PlayCue(kCueCleared);
                state->mode = ROOM_MODE_SPOT_CHOICE;
                state->placed[state->spot] = -1;
                Pad_EnableStickAsDpad(&Pad1());
            } else {
                Sound_PlayCue(kCuePlaced);
                state->mode = ROOM_MODE_SPOT_CHOICE;
                state->placed[state->spot] = cursor;
                // Each placement draws a new number from 0 to 3, even if the same decoration is
                // chosen again.
                state->variant = Random_NextU16() % 4;
                Pad_EnableStickAsDpad(&Pad1());
            }
        }
    }
    // Lets a flight still running when the grid was opened come to its end.
    Room_UpdateSpotCamera(state);
}

// The box is opened at state 0 and read at state 4; between the two this handler only waits. The
// state returns to 0 before the answer is used, so an answer other than 0 to 2 asks the question
// again.
void Room_UpdateQuestion(RoomState* state) {
    RoomQuestionBox& box = state->question;
    if (box.state == 0) {
        box.state = 1;
        Sound_PlayCue(kCueQuestion);
    } else if (box.state == 4) {
        box.state = 0;
        switch (box.answer) {
        case 2:
            state->mode = ROOM_MODE_FREE_LOOK;
            break;
        case 1:
            // Answer 1 leaves without writing, whereas answer 0 writes and sets this flag to 1.
            state->writePending = 0;
            state->mode = ROOM_MODE_DONE;
            break;
        case 0:
            Room_WriteDecorations(state);
            state->mode = ROOM_MODE_DONE;
            Sound_PlayCue(kCueYes);
            break;
        default:
            break;
        }
    }
}

// The port is required before the first save access and released after the last. Each spot goes to
// the category named in saveSlots, and RoomDeco_Finish follows once all are set, because the
// objects are built from the finished categories.
void Room_WriteDecorations(RoomState* state) {
    const std::int32_t port = state->port;
    Cartlink_RequirePort(port);
    for (std::int32_t i = 0; i < ROOM_SPOTS; ++i) {
        const RoomSpot& spot = gRoomData.spots[i];
        const std::int32_t slot = gRoomData.saveSlots[i];
        std::int32_t value = spot.emptyValue;
        if (state->placed[i] >= 0) {
            // `placed` counts within the spot's own part of `owned`: with ownedStart 6 and placed
            // 2, owned[8] gives the row in the spot's item table.
            const RoomItem& row = spot.items[state->owned[state->ownedStart[i] + state->placed[i]]];
            // A row whose ownership flag is not set falls back to the spot's emptyValue, apart
            // from the two exceptions below.
            if (Cartlink_TestSaveBit(port, row.ownershipFlag) != 0) {
                value = row.decorationId;
            } else if (slot == 3 && row.decorationId == 16) {
                // Always-owned rows whose flag bit is not set keep only these two values.
                value = 16;
            } else if (slot == 0 && row.decorationId == 2) {
                value = 2;
            }
        }
        RoomDeco_Set(port, slot, static_cast<std::uint8_t>(value));
    }
    RoomDeco_Finish(port);
    Cartlink_ReleasePort(port);
    state->writePending = 1;
}

// Compares the choices themselves, so a decoration that was changed and then put back counts as
// unchanged and raises no question.
int32_t Room_IsChanged(const RoomState* state) {
    for (std::int32_t i = 0; i < ROOM_SPOTS; ++i) {
        if (state->placed[i] != state->entryPlaced[i]) {
            return 1;
        }
    }
    return 0;
}

} // extern "C"
