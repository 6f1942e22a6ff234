// The save question: a box that drops in from above the screen, asks whether to write the new
// furnishing back, and closes again once answered or cancelled.

#include "game/fragments/room_scene/RoomScene.h"

#include "game/audio/SoundCues.h"
#include "game/core/Handles.h"
#include "game/core/Pads.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"

#include <cstdint>

namespace {

// Runs the box as a state machine that Room_QuestionUpdate steps: 0 is closed, 1 drops in, 2 takes
// input, 3 rises again and 4 is finished, with the answer left to read. One timer, counted up to 8
// frames and back down to 0, places the box through Room_QuestionTop. The box opens when its owner
// sets state 1, and Room_QuestionInit must have registered its texts and images by then.
constexpr float kOpenFrames = 8.0f;
constexpr std::int32_t kGroup = 60;
constexpr std::int32_t kMarkerGroup = 18;
constexpr std::int32_t kDropCurve = 2;
constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueBack = 3;
constexpr std::int32_t kCueNo = 20;
constexpr std::int32_t kCueClose = 170;
constexpr std::int32_t kCueYes = 330;

bool NewlyPressed(std::uint16_t button) { return (PadStatePtrs[0]->pressed & button) != 0; }

} // namespace

extern "C" {

void Room_QuestionInit(RoomQuestionBox* box) {
    box->x = 72;
    box->y = 64;
    box->width = 175;
    box->height = 76;
    box->questionText = Handle_Register(const_cast<char*>(Message_Get(kGroup, 62)));
    box->yesText = Handle_Register(const_cast<char*>(Message_Get(kGroup, 63)));
    box->noText = Handle_Register(const_cast<char*>(Message_Get(kGroup, 64)));
    box->markerOn = Handle_Register(Image_Get(kMarkerGroup, 3));
    box->markerOff = Handle_Register(Image_Get(kMarkerGroup, 2));
    box->answer = -1;
    box->timer = 0.0f;
}

// Answer 0 is yes, 1 is no and 2 is cancelled. The tests form one chain, so one press counts per
// call, and a direction that would change nothing falls through to the A and B tests. Returns 1
// when something changed.
int32_t Room_QuestionInput(RoomQuestionBox* box) {
    box->timer = kOpenFrames;
    if (NewlyPressed(PAD_BUTTON_D_RIGHT) && box->answer <= 0) {
        box->answer = 1;
        Sound_PlayCue(kCueMove);
    } else if (NewlyPressed(PAD_BUTTON_D_LEFT) && box->answer > 0) {
        box->answer = 0;
        Sound_PlayCue(kCueMove);
    } else if (NewlyPressed(PAD_BUTTON_A)) {
        box->state = 3;
        Sound_PlayCue(box->answer == 0 ? kCueYes : kCueNo);
        Sound_PlayCue(kCueClose);
    } else if (NewlyPressed(PAD_BUTTON_B)) {
        box->answer = 2;
        Sound_PlayCue(kCueBack);
        Sound_PlayCue(kCueClose);
        box->state = 3;
    } else {
        return 0;
    }
    return 1;
}

int32_t Room_QuestionTop(const RoomQuestionBox* box) {
    const float ease = UiLib_Ease(kDropCurve, box->timer / kOpenFrames);
    // With y 64 and height 76, ease 0 gives 140 * 0 - 76 = -76, just above the screen, and ease 1
    // gives 140 - 76 = 64, the resting place.
    return static_cast<int32_t>(static_cast<float>(box->y + box->height) * ease - static_cast<float>(box->height));
}

void Room_QuestionUpdate(RoomQuestionBox* box, UiDirtyRectList* list) {
    std::int32_t changed = 0;
    switch (box->state) {
    case 0:
        box->answer = -1;
        box->timer = 0.0f;
        return;
    case 1:
        box->timer += UiLib_GetFrameStep();
        if (box->timer >= kOpenFrames) {
            box->timer = kOpenFrames;
            // Yes becomes the selection once the box has landed; while it drops the answer stays
            // -1.
            box->answer = 0;
            box->state = 2;
        }
        break;
    case 2:
        changed = Room_QuestionInput(box);
        break;
    case 3:
        box->timer -= UiLib_GetFrameStep();
        if (box->timer <= 0.0f) {
            box->timer = 0.0f;
            box->state = 4;
            return;
        }
        break;
    default:
        box->timer = 0.0f;
        return;
    }
    if (list != nullptr) {
        UiLib_AddDirtyRect(list, reinterpret_cast<std::uintptr_t>(box), changed, box->x, Room_QuestionTop(box),
                           box->width, box->height);
    }
}

} // extern "C"
