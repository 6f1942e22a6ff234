// The room's clock runs on from the cartridge's time while the room is shown, and the room's light
// follows the hour through the day's five light keys.

#include "game/fragments/room_scene/RoomScene.h"

#include <cstdint>
#include <cstring>

namespace {

// Time is held as an accumulator in sixtieths of a second plus seconds, minutes, hours and a
// weekday, and Room_AdvanceClock carries from one to the next. Room_PickLight turns that time into
// a light set, either by copying one key's set or by blending two neighbouring keys.
// Room_ApplyLightBytes copies the set's four layout colours into the layout's lights. Byte
// blending can go down as well as up and drops the fraction: 200 to 101 at 0.5 gives 150.
std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(a + (b - a) * t));
}

void LerpBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, std::size_t n, float t) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = LerpByte(a[i], b[i], t);
    }
}

void LerpFloats(float* out, const float* a, const float* b, float t) {
    for (std::size_t i = 0; i < 3; ++i) {
        out[i] = a[i] + (b[i] - a[i]) * t;
    }
}

} // namespace

extern "C" {

void Room_AdvanceClock(RoomState* state, float rate) {
    const float acc = state->frameAccumulator + UiLib_GetFrameStep() * rate;
    // Only full seconds leave the accumulator: 130.5 yields 2 seconds and keeps 10.5, so slow
    // rates lose nothing between updates.
    const std::int32_t whole = static_cast<std::int32_t>(acc) / 60;
    state->frameAccumulator = acc - static_cast<float>(whole * 60);
    std::int32_t value = state->second + whole;
    state->second = static_cast<std::uint8_t>(value % 60);
    // `value` still holds the undivided sum here, so the carry survives the store above. Adding 20
    // seconds to 23:59:50 ends at 0:00:10 on the next weekday, with 6 wrapping to 0.
    value = state->minute + value / 60;
    state->minute = static_cast<std::uint8_t>(value % 60);
    value = state->hour + value / 60;
    state->hour = static_cast<std::uint8_t>(value % 24);
    state->weekday = static_cast<std::uint16_t>((state->weekday + value / 24) % 7);
}

void Room_LerpLightSet(RoomLightSet* out, const RoomLightSet* a, const RoomLightSet* b, float t) {
    LerpBytes(out->firstColor, a->firstColor, b->firstColor, 3, t);
    LerpFloats(out->firstVector, a->firstVector, b->firstVector, t);
    LerpBytes(out->secondColor, a->secondColor, b->secondColor, 3, t);
    LerpFloats(out->secondVector, a->secondVector, b->secondVector, t);
    LerpBytes(out->ambient, a->ambient, b->ambient, 3, t);
    // The four colours are blended as 12 consecutive bytes, which relies on layoutColors being a
    // plain 4 by 3 array.
    LerpBytes(&out->layoutColors[0][0], &a->layoutColors[0][0], &b->layoutColors[0][0], 12, t);
    out->lamp = LerpByte(a->lamp, b->lamp, t);
}

void Room_PickLight(RoomLightSet* out, const RoomState* state) {
    const RoomLightKey* keys = gRoomData.lightKeys;
    // Hours 22 and 23 become -2 and -1, so a night key across midnight is one unbroken range.
    const std::int32_t h = state->hour < 22 ? state->hour : state->hour - 24;
    const float acc = state->frameAccumulator;
    // During the first second of key 4's or key 0's start hour the light flickers: while the
    // accumulator is at 20 to 39, the preceding key's set returns.
    if ((h == keys[4].fromHour || h == keys[0].fromHour) && state->minute == 0 && state->second == 0 &&
        (static_cast<std::int32_t>(acc) / 20) % 2 == 1) {
        *out = h == keys[4].fromHour ? keys[3].set : keys[4].set;
        return;
    }
    if (h >= keys[0].fromHour && h < keys[0].toHour) {
        *out = keys[0].set;
        return;
    }
    // The search relies on keys in ascending order. An hour past the last key's range leaves `out`
    // unchanged.
    for (std::int32_t k = 0; k < ROOM_LIGHT_KEYS - 1; ++k) {
        const RoomLightKey& from = keys[k];
        const RoomLightKey& to = keys[k + 1];
        if (h < to.fromHour) {
            const float f = (state->minute + (state->second + acc / 60.0f) / 60.0f) / 60.0f;
            // Keys that leave no gap between two sets would divide by zero: the next set is then shown.
            const std::int32_t gap = to.fromHour - from.toHour;
            // With one key ending at 6 and the next starting at 8, 7:30 gives (1 + 0.5) / 2 =
            // 0.75.
            const float t = gap != 0 ? (static_cast<float>(h - from.toHour) + f) / static_cast<float>(gap) : 1.0f;
            Room_LerpLightSet(out, &from.set, &to.set, t);
            return;
        }
        if (h < to.toHour) {
            *out = to.set;
            return;
        }
    }
}

void Room_ApplyLightBytes(RoomState* state) {
    RoomLayoutLight* lights = gRoomData.layoutLights;
    if (lights == nullptr) {
        return;
    }
    const std::uint8_t(*colors)[3] = state->light.layoutColors;
    std::memcpy(lights[0].color, colors[0], 3);
    std::memcpy(lights[0].secondColor, colors[1], 3);
    std::memcpy(lights[1].color, colors[2], 3);
    std::memcpy(lights[1].secondColor, colors[3], 3);
}

} // extern "C"
