// The room's clock and time-of-day light over synthetic light keys whose sets differ only in the
// ambient red, so a picked light is told by one byte.

#include "game/fragments/room_scene/RoomScene.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks how the room's clock advances, how the hour picks or blends a light set, and how clock
// and light reach the scene's nodes. The fixture fills the global light keys and fixes the frame
// time, Clock writes a time into gRoomState, and Picked asks Room_PickLight for the light at that
// time. The later tests hand the state's address to the node callbacks through callbackArg, as an
// integer. Room data, room state and frame source are globals, so they are reset before and after
// each test.
std::int32_t LightOneRetrace() { return 1; }
// One retrace at 60 Hz makes a frame a sixtieth of a second: at rate 1 the accumulator gains 1,
// and 60 of them carry into a second.
std::int32_t LightSixtyHz() { return 60; }

class RoomLight : public ::testing::Test {
  protected:
    RoomLight() {
        Room_ResetForTests();
        UiLib_SetFrameSourceForTests(LightOneRetrace, LightSixtyHz);
        // A day from 22:00: night -2..5, dawn 7..9, day 10..16, dusk 17..19, evening 20..21.
        const std::int32_t hours[ROOM_LIGHT_KEYS][2] = {{-2, 5}, {7, 9}, {10, 16}, {17, 19}, {20, 21}};
        for (std::int32_t k = 0; k < ROOM_LIGHT_KEYS; ++k) {
            RoomLightKey& key = gRoomData.lightKeys[k];
            // Ambient red runs 10, 20, 30, 40, 50 from night to evening, so a value between two
            // tens shows a blend: 15 is halfway from night to dawn.
            key.set.ambient[0] = static_cast<std::uint8_t>(10 * (k + 1));
            key.fromHour = hours[k][0];
            key.toHour = hours[k][1];
        }
    }
    ~RoomLight() override {
        UiLib_ResetForTests();
        Room_ResetForTests();
    }

    // The weekday is not touched here; a test that needs one sets it itself.
    void Clock(std::int32_t hour, std::int32_t minute, std::int32_t second, float acc = 0.0f) {
        RoomState& s = gRoomState;
        s.hour = static_cast<std::uint8_t>(hour);
        s.minute = static_cast<std::uint8_t>(minute);
        s.second = static_cast<std::uint8_t>(second);
        s.frameAccumulator = acc;
    }

    // Ambient red of the light picked for the clock, starting from a previous light of 255.
    std::int32_t Picked() {
        RoomLightSet out{};
        // No key goes above 50, so 255 coming back means that Room_PickLight left the light as it
        // was.
        out.ambient[0] = 255;
        Room_PickLight(&out, &gRoomState);
        return out.ambient[0];
    }
};

TEST_F(RoomLight, TheClockCarriesUpToTheWeekday) {
    struct Case {
        float rate, acc;
        std::int32_t weekday, hour, minute, second;
        std::int32_t wantWeekday, wantHour, wantMinute, wantSecond;
        float wantAcc;
    } const cases[] = {
        {1.0f, 59.5f, 6, 23, 59, 59, 0, 0, 0, 0, 0.5f},   // the whole carry, weekday 6 wraps
        {1.0f, 10.0f, 2, 8, 0, 0, 2, 8, 0, 0, 11.0f},     // real time: one frame of sixty
        {3000.0f, 0.0f, 1, 21, 59, 30, 1, 22, 0, 20, 0.0f}, // fifty seconds a frame
        {3000.0f, 30.0f, 3, 23, 59, 40, 4, 0, 0, 30, 30.0f},
    };
    for (const Case& c : cases) {
        RoomState& s = gRoomState;
        s.weekday = static_cast<std::uint16_t>(c.weekday);
        Clock(c.hour, c.minute, c.second, c.acc);
        // At rate 3000 a frame adds 3000 sixtieths, or 50 seconds: 21:59:30 becomes 22:00:20.
        // Whatever is short of a full second stays in the accumulator, as with 59.5 + 1 = 60.5,
        // which carries one second and leaves 0.5.
        Room_AdvanceClock(&s, c.rate);
        EXPECT_EQ(s.weekday, c.wantWeekday) << c.hour;
        EXPECT_EQ(s.hour, c.wantHour) << c.hour;
        EXPECT_EQ(s.minute, c.wantMinute) << c.hour;
        EXPECT_EQ(s.second, c.wantSecond) << c.hour;
        EXPECT_FLOAT_EQ(s.frameAccumulator, c.wantAcc) << c.hour;
    }
}

TEST_F(RoomLight, TheHourPicksASteadySetABlendOrThePreviousLight) {
    struct Case {
        std::int32_t hour, minute, second;
        std::int32_t want;
    } const cases[] = {
        {22, 0, 0, 10},  // 22:00 counts as -2, inside night
        {23, 30, 0, 10},
        {4, 59, 59, 10},
        {5, 0, 0, 10},   // the blend starts at t = 0
        {6, 0, 0, 15},   // halfway from night to dawn
        {6, 30, 0, 17},  // 10 + 10 * 0.75, truncated
        {7, 0, 0, 20},
        {16, 30, 0, 35}, // day -> dusk over the one hour 16..17
        {19, 0, 0, 40},
        {20, 10, 0, 50},
        {21, 0, 0, 255}, // after the last key the previous light stays
    };
    for (const Case& c : cases) {
        // A blend runs from one key's toHour to the next key's fromHour: 6:30 is 1.5 of the 2
        // hours from 5 to 7, so t is 0.75. The accumulator is 0 here, which keeps 22:00:00 out of
        // the flicker frames tested below.
        Clock(c.hour, c.minute, c.second);
        EXPECT_EQ(Picked(), c.want) << c.hour << ":" << c.minute;
    }
}

TEST_F(RoomLight, TheLightsFlickerInTheFirstSecondOfTheEveningAndTheNight) {
    struct Case {
        std::int32_t hour, second;
        float acc;
        std::int32_t want;
    } const cases[] = {
        {20, 0, 19.0f, 50}, {20, 0, 20.0f, 40}, {20, 0, 39.5f, 40}, {20, 0, 40.0f, 50}, {20, 1, 25.0f, 50},
        {22, 0, 25.0f, 50}, // inside night's first second the evening's set shows
        {22, 0, 45.0f, 10},
    };
    for (const Case& c : cases) {
        // The flicker covers accumulator values from 20 up to but not including 40, and shows the
        // set of the key before. For the evening that is dusk's 40; for night, the first key, it
        // wraps round to the evening's 50.
        Clock(c.hour, 0, c.second, c.acc);
        EXPECT_EQ(Picked(), c.want) << c.hour << " frame " << c.acc;
    }
}

TEST_F(RoomLight, BeforeTheFirstKeyWithoutAGapTheNextSetShows) {
    // Night starts at midnight and dawn right where night ends: 22:00..23:59 lie before the first
    // key and fall into its blend, which has no hours to blend over.
    gRoomData.lightKeys[0].fromHour = 0;
    // Night's toHour is still 5, so the gap between the two keys is zero hours wide.
    gRoomData.lightKeys[1].fromHour = 5;
    Clock(23, 30, 0);
    // 20 is dawn's red taken whole, with nothing of night's 10 mixed in.
    EXPECT_EQ(Picked(), 20);
    gRoomData.lightKeys[1].fromHour = 7;
    Clock(4, 0, 0);
    EXPECT_EQ(Picked(), 10);
}

TEST_F(RoomLight, TheBlendTruncatesBytesKeepsFloatsAndLeavesTheUnusedBytes) {
    RoomLightSet a{}, b{}, out{};
    a.firstColor[0] = 200;
    b.firstColor[0] = 100;
    a.secondVector[1] = -1.0f;
    b.secondVector[1] = 1.0f;
    a.layoutColors[3][2] = 0;
    b.layoutColors[3][2] = 255;
    b.lamp = 1;
    // Marker values in bytes the blend must not write; out starts zeroed, so a stray write of a or
    // b would show as 0.
    out.unused3 = 0xAB;
    out.unused19 = 0xCD;
    // At t = 0.25 the colour is 200 - 100 * 0.25 = 175, and 255 * 0.25 = 63.75 is cut to 63.
    Room_LerpLightSet(&out, &a, &b, 0.25f);
    EXPECT_EQ(out.firstColor[0], 175);
    EXPECT_FLOAT_EQ(out.secondVector[1], -0.5f);
    EXPECT_EQ(out.layoutColors[3][2], 63);
    EXPECT_EQ(out.lamp, 0) << "the lamp turns on only once the blend is through";
    EXPECT_EQ(out.unused3, 0xAB);
    EXPECT_EQ(out.unused19, 0xCD);
}

TEST_F(RoomLight, TheLayoutColoursGoIntoTheTwoLightRecords) {
    RoomLayoutLight records[2]{};
    gRoomData.layoutLights = records;
    RoomState& s = gRoomState;
    for (std::int32_t c = 0; c < 4; ++c) {
        // Colour c is filled with 1 + c, so each value tells its source: colours 0 and 1 go to the
        // first record, 2 and 3 to the second.
        std::memset(s.light.layoutColors[c], 1 + c, 3);
    }
    Room_ApplyLightBytes(&s);
    EXPECT_EQ(records[0].color[2], 1);
    EXPECT_EQ(records[0].secondColor[0], 2);
    EXPECT_EQ(records[1].color[1], 3);
    EXPECT_EQ(records[1].secondColor[2], 4);
    // records is local to this test, so the global pointer must be cleared before it goes out of
    // scope.
    gRoomData.layoutLights = nullptr;
    Room_ApplyLightBytes(&s); // no layout lifted: nothing to write
}

TEST_F(RoomLight, TheHandsShowTheClock) {
    struct Case {
        SceneNodeCallback callback;
        std::int32_t hour, minute, second;
        std::int16_t want;
    } const cases[] = {
        {Room_HourHandCallback, 9, 30, 0, 13655}, // -int(9.5 / 12 x 65535), as 16 bits
        {Room_MinuteHandCallback, 9, 30, 0, -32767},
        {Room_SecondHandCallback, 9, 30, 0, 0},
        {Room_SecondHandCallback, 0, 0, 45, 16385},
        {Room_HourHandCallback, 12, 0, 0, 1},     // a full turn is 65536, the hands use 65535
    };
    for (const Case& c : cases) {
        Clock(c.hour, c.minute, c.second);
        // A new node for each case starts with rotation 0, so the check after event 0 cannot see
        // an earlier turn.
        SceneTransform node{};
        node.node.callbackArg = reinterpret_cast<std::uintptr_t>(&gRoomState);
        c.callback(0, &node.node);
        EXPECT_EQ(node.rotation.z, 0) << "only the draw event turns a hand";
        // The angle is negative and wraps to 16 bits: 45 seconds give -49151, and adding 65536
        // makes 16385.
        c.callback(2, &node.node);
        EXPECT_EQ(node.rotation.z, c.want) << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST_F(RoomLight, TheSunIsAPointLampInTheEveningAndADirectionElseWhere) {
    RoomState& s = gRoomState;
    s.light.firstColor[0] = 0x12;
    s.light.firstColor[2] = 0x34;
    s.light.firstVector[0] = 10.6f;
    s.light.firstVector[1] = -3.4f;
    s.light.ambient[1] = 77;
    // 18 and 22 are the hours just outside the lamp's range, 19 and 21 its two ends.
    for (const std::int32_t hour : {18, 19, 21, 22}) {
        Clock(hour, 0, 0);
        SceneLight light{};
        light.node.callbackArg = reinterpret_cast<std::uintptr_t>(&s);
        Room_SunLightCallback(2, &light.node);
        // Red sits in the top byte, then green and blue; the lowest byte stays 0.
        EXPECT_EQ(light.color, 0x12003400u);
        const bool lamp = hour >= 19 && hour <= 21;
        EXPECT_EQ(light.point, lamp ? 1 : 0) << hour;
        if (lamp) {
            // The position is rounded to the nearest integer: truncation would turn 10.6 into 10.
            EXPECT_EQ(light.position.x, 11);
            EXPECT_EQ(light.position.y, -3);
            EXPECT_EQ(light.constant, 18);
        }
    }
    SceneAmbient ambient{};
    ambient.node.callbackArg = reinterpret_cast<std::uintptr_t>(&s);
    Room_AmbientCallback(2, &ambient.node);
    EXPECT_EQ(ambient.g, 77);
}

TEST_F(RoomLight, TheCameraLooksFromTheStateOnEveryEventButTheFirst) {
    RoomState& s = gRoomState;
    s.eye[0] = 5.0f;
    s.eye[2] = -100.0f;
    s.target[1] = 20.0f;
    for (const std::int32_t event : {0, 2, 6}) {
        // The camera starts zeroed, so zeros after event 0 show that the callback wrote none of
        // these fields, though it still returns 1.
        SceneCamera camera{};
        camera.width = 300;
        camera.height = 150;
        camera.node.callbackArg = reinterpret_cast<std::uintptr_t>(&s);
        EXPECT_EQ(Room_CameraCallback(event, &camera.node), 1);
        const bool looks = event != 0;
        EXPECT_FLOAT_EQ(camera.eye.z, looks ? -100.0f : 0.0f) << event;
        EXPECT_FLOAT_EQ(camera.target.y, looks ? 20.0f : 0.0f) << event;
        EXPECT_FLOAT_EQ(camera.persp.fov, looks ? 23.1f : 0.0f) << event;
        EXPECT_FLOAT_EQ(camera.persp.nearZ, looks ? 64.0f : 0.0f) << event;
        EXPECT_FLOAT_EQ(camera.persp.farZ, looks ? 10000.0f : 0.0f) << event;
    }
}

} // namespace
