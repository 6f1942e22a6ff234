// The exchange scene's steps, its two carriers and the two icon flights. The main state machine
// sets a step and waits on a query; the scene steps only while no window is open, while the
// carriers and flights move every frame.
//
// Index: 1. steps and queries / 2. per-frame steps / 3. carriers / 4. icon flights

#include "game/fragments/exchange/ExchangeScene.h"

#include "game/audio/SoundCues.h"
#include "game/core/GameMath.h"
#include "game/core/Random.h"
#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/lab_library/LabData.h"

#include "port/runtime/Lifting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

ExchangeScene& S() {
    return gExchangeScene;
}

// To the nearest integer, halves away from zero.
std::int16_t Near(double x) {
    return static_cast<std::int16_t>(std::lround(x));
}

// The window reaches 64 pixels to the left of the carrier but stops at the screen edge: x 100
// gives 36, while 64 or less, negative values included, gives 0.
std::int16_t ClipLeft(std::int32_t x) {
    return static_cast<std::int16_t>(x >= 65 ? x - 64 : 0);
}

void SetClip(ExchangeCarrier& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    c.clipX = static_cast<std::int16_t>(x);
    c.clipY = static_cast<std::int16_t>(y);
    c.clipW = static_cast<std::int16_t>(w);
    c.clipH = static_cast<std::int16_t>(h);
}

// Places come in pairs, one per carrier: 0 and 1 for rising, 2 and 3 for resting, 4 and 5 for
// falling in and leaving. baseX is kept without the pan so that later frames can add the current
// panX to it afresh.
void PlaceAt(ExchangeCarrier& c, std::int32_t place) {
    c.baseX = Exchange_CarrierPlace(place);
    c.x = static_cast<std::int16_t>(c.baseX + S().panX);
}

// Pan, zoom and glowY here equal the values in which steps 4, 8 and 9 end, so the picture does not
// jump when step 0 follows them. The timer is left as it was.
void StartValues() {
    ExchangeScene& s = S();
    s.panX = -20;
    s.panY = 24;
    s.glowLeftX = 180;
    s.glowRightX = 228;
    s.glowY = 170;
    s.flags = 0x000F;
    s.zoom = 1.5f;
    s.light = 128;
    s.glowMaximum = 64;
    s.clip[0] = 0;
    s.clip[1] = 0;
    s.clip[2] = 640;
    s.clip[3] = 480;
}

void Rise(std::int32_t n) {
    ExchangeCarrier& c = gExchangeCarriers[n];
    c.state = EXCHANGE_CARRIER_RISING;
    PlaceAt(c, n);
    c.y = 250;
    // The top of the carrier starts at 250, below the window's bottom edge at 174 + 72 = 246, so
    // it is hidden at first and comes into view from below.
    SetClip(c, c.x - 64, 174, 128, 72);
    c.phase = 0;
    c.scale = 1.0f;
    c.frame = 0.0f;
    c.speed = 9.0f;
}

// Flying off, falling in and leaving all show the carrier through the same window.
void LowWindow(ExchangeCarrier& c) {
    SetClip(c, ClipLeft(c.x), 194, 128, 60);
}

// Leaving and falling in start the same way, at the place where the carrier falls in and leaves.
void Drop(std::int32_t n, std::uint32_t state) {
    ExchangeCarrier& c = gExchangeCarriers[n];
    c.state = state;
    PlaceAt(c, 4 + n);
    // This height matters to a falling carrier; a leaving one is put near 210 by its first Bob.
    c.y = 160;
    LowWindow(c);
    // Falling in reads phase as a velocity and leaving reads it as a bobbing angle, so whatever
    // the previous state left here has to go.
    c.phase = 0;
    c.scale = 0.75f;
    c.frame = 0.0f;
    c.speed = 1.0f;
}

void Leave(std::int32_t n) {
    Drop(n, EXCHANGE_CARRIER_LEAVING);
}

void FallIn(std::int32_t n) {
    Drop(n, EXCHANGE_CARRIER_FALLING_IN);
}

// Carriers that are off stay off. The length of 10 has to match the timer that steps 8 and 9 set,
// because StepCarrier divides that timer by it.
void StartCrossing() {
    for (ExchangeCarrier& c : gExchangeCarriers) {
        if (c.state == EXCHANGE_CARRIER_OFF) continue;
        c.state = EXCHANGE_CARRIER_CROSSING;
        SetClip(c, 0, 0, 0, 0);
        c.crossing = 10;
    }
}

bool BothIn(std::uint32_t state) {
    return gExchangeCarriers[0].state == state && gExchangeCarriers[1].state == state;
}

// A carrier counts as hovering only once its frame speed has dropped from 9 to 1, which at 0.2 a
// frame takes about 40 frames after the rise ends.
bool Hovering(std::int32_t n) {
    const ExchangeCarrier& c = gExchangeCarriers[n];
    return c.state == EXCHANGE_CARRIER_HOVERING && c.speed <= 1.0f;
}

// The timer counted down by one: what the per-frame tables call n.
std::int32_t Tick() {
    return --S().timer;
}

// One line between two framings: k 0 is the close view with panX 190 and zoom 1.9, k 10 the start
// framing with panX -20, panY 24, zoom 1.5 and glowY 170. Step 2 runs k down, step 4 runs it up.
void Zoomed(std::int32_t k) {
    ExchangeScene& s = S();
    s.panX = Near(190 - 21.0 * k);
    s.panY = Near(-43 + 6.7 * k);
    s.zoom = static_cast<float>(1.9 - 0.04 * k);
    s.glowY = Near(167 + 0.3 * k);
}

void Closing() {
    ExchangeScene& s = S();
    // Step 5 has to send resting carriers away itself; step 17 is entered with both already
    // leaving.
    if (s.step == 5) {
        for (std::int32_t n = 0; n < 2; ++n) {
            if (gExchangeCarriers[n].state == EXCHANGE_CARRIER_RESTING) Leave(n);
        }
    }
    // The timer stands still until both carriers are off, so the 30 frames of brightening start
    // only then. The lit flag is cleared on the first of them, which keeps the cue from playing
    // again.
    if (!BothIn(EXCHANGE_CARRIER_OFF)) return;
    if ((s.flags & EXCHANGE_SCENE_LIT) != 0) {
        s.flags = static_cast<std::uint16_t>(s.flags & ~EXCHANGE_SCENE_LIT);
        Sound_PlayCue(321);
    }
    const std::int32_t n = Tick();
    s.light = Near(128 - 96.0 * n / 30);
    s.glowMaximum = Near(64 + 64.0 * n / 30);
    if (n <= 0) {
        Exchange_SetSceneStep(0);
        // This has to follow the step change, since step 0 goes through StartValues, which sets
        // flags to 0x000F.
        s.flags = 0;
    }
}

void StartFlights() {
    ExchangeScene& s = S();
    s.flags = static_cast<std::uint16_t>(s.flags | EXCHANGE_SCENE_UPPER | EXCHANGE_SCENE_GLOW);
    // Step 10 calls this every frame. The flights flag stops a restart while icons are flying, and
    // after it is cleared the landed carriers, no longer off, do the same.
    if (!BothIn(EXCHANGE_CARRIER_OFF) || (s.flags & EXCHANGE_SCENE_FLIGHTS) != 0) return;
    s.flags = static_cast<std::uint16_t>(s.flags | EXCHANGE_SCENE_FLIGHTS);
    for (std::int32_t n = 0; n < 2; ++n) {
        ExchangeIconFlight& f = gExchangeFlights[n];
        f = ExchangeIconFlight{};
        f.state = EXCHANGE_FLIGHT_FLICKERING;
        f.x = static_cast<std::int16_t>(n == 0 ? 250 : 340);
        f.y = 90;
        f.timer = 40;
    }
    Sound_PlayCue(323);
}

void RunStep() {
    ExchangeScene& s = S();
    switch (s.step) {
    case 1: {
        const std::int32_t n = Tick();
        // Tick comes before the sum, so n runs from 29 to 0: light falls from 125 to 32 while the
        // glow's maximum climbs to 128. Closing runs both back.
        s.light = Near(32 + 96.0 * n / 30);
        s.glowMaximum = Near(128 - 64.0 * n / 30);
        if (n <= 0) Exchange_SetSceneStep(2);
        break;
    }
    case 2: {
        const std::int32_t n = Tick();
        Zoomed(n);
        if (n <= 0) Exchange_SetSceneStep(3);
        break;
    }
    case 3:
    case 7:
        if (s.timer > 0) --s.timer;
        if (s.step == 3 && Hovering(0)) Exchange_SetSceneStep(6);
        if (s.step == 7 && Hovering(1)) Exchange_SetSceneStep(9);
        break;
    case 4: {
        // The value before the tick is needed: 10 down to 1 gives k from 1 to 10, the reverse of
        // step 2.
        const std::int32_t before = s.timer;
        const std::int32_t n = Tick();
        Zoomed(11 - before);
        if (n <= 0) Exchange_SetSceneStep(5);
        break;
    }
    case 5:
    case 17:
        Closing();
        break;
    case 6: {
        const std::int32_t n = Tick();
        // Starts from the 190 where step 2 stopped and ends at -420, which is where step 9 begins
        // its way back.
        s.panX = Near(-420 + 61.0 * n);
        if (n <= 0) Exchange_SetSceneStep(7);
        break;
    }
    case 8:
    case 9: {
        const std::int32_t n = Tick();
        s.panX = Near(-20 - 40.0 * n);
        s.panY = Near(24 - 6.7 * n);
        s.zoom = static_cast<float>(1.5 + 0.04 * n);
        s.glowY = Near(170 - 0.3 * n);
        if (n <= 0) Exchange_SetSceneStep(s.step == 8 ? 5 : 10);
        break;
    }
    case 10: StartFlights(); break;
    case 11:
        if (BothIn(EXCHANGE_CARRIER_OFF)) Exchange_SetSceneStep(5);
        break;
    case 12:
    case 14: {
        // The pan uses the timer before the tick, held at 0, while the timer itself runs on to -6.
        // Step 12 thus goes from -20 to 450, and step 14 from 450 to -500, and each rests on its
        // last position for a few frames before the arrival.
        const std::int32_t t = std::max<std::int32_t>(s.timer, 0);
        const std::int32_t n = Tick();
        s.panX = s.step == 12 ? Near(450 - 47.0 * t) : Near(-500 + 95.0 * t);
        s.panY = 24;
        if (n <= -6) {
            // The side is worked out before the step changes, because s is the live scene and
            // s.step would already be the next one.
            const std::int32_t side = s.step == 12 ? 0 : 1;
            Exchange_SetSceneStep(s.step + 1);
            Exchange_Arrive(side);
        }
        break;
    }
    case 13:
    // These steps last one RunStep call, so they hold for as long as gLabInputEnabled is 0 after
    // an arrival.
    case 15: Exchange_SetSceneStep(s.step + 1); break;
    case 16: {
        const std::int32_t n = Tick();
        s.panX = Near(-20 - 48.0 * n);
        s.panY = 24;
        if (n <= 0) {
            Exchange_SetSceneStep(17);
            Leave(0);
            Leave(1);
        }
        break;
    }
    default: break;
    }
}

void Bob(ExchangeCarrier& c, std::int32_t rest, double amplitude) {
    c.x = static_cast<std::int16_t>(c.baseX + S().panX);
    c.y = static_cast<std::int16_t>(rest + Near(amplitude * Math_SinS(c.phase)));
    // Adding 0x800 wraps the 16-bit phase after 32 frames, which is one full bob.
    c.phase = static_cast<std::uint16_t>(c.phase + 0x800);
}

void StepCarrier(ExchangeCarrier& c, std::int32_t n) {
    // Flying off and falling in use the storage of phase as a signed velocity; the other states
    // use it as an angle. A change between the two uses has to set phase anew.
    auto& velocity = reinterpret_cast<std::int16_t&>(c.phase);
    switch (c.state) {
    case EXCHANGE_CARRIER_RISING:
        c.y = static_cast<std::int16_t>(c.y - 2);
        if (c.y <= 190) {
            c.state = EXCHANGE_CARRIER_HOVERING;
            c.y = 190;
            SetClip(c, 0, 0, 0, 0);
        }
        break;
    case EXCHANGE_CARRIER_HOVERING:
        Bob(c, 190, 3.0);
        c.speed = std::max(1.0f, c.speed - 0.2f);
        break;
    case EXCHANGE_CARRIER_CROSSING: {
        const std::int32_t timer = S().timer;
        const double length = c.crossing != 0 ? c.crossing : 1;
        // On the last frame RunStep has already moved on, and step 5 has set the timer to 30. A
        // timer above the crossing length therefore means the crossing is over, not that it is
        // starting.
        const std::int32_t k = timer <= c.crossing ? timer : 0;
        const double f = k / length;
        c.baseX = n == 0 ? Near(80 + 20 * f) : Near(566 + 146 * f);
        c.x = static_cast<std::int16_t>(c.baseX + S().panX);
        // The ends match the neighbouring states: f 1 gives height 190 and swing 3 as in hovering,
        // f 0 gives 210 and 2 as in resting. Halfway, f 0.5 gives 200 and 2.5.
        c.y = static_cast<std::int16_t>(Near(210 - 20 * f) + Near((f + 2) * Math_SinS(c.phase)));
        c.phase = static_cast<std::uint16_t>(c.phase + 0x800);
        c.scale = static_cast<float>(0.75 + 0.25 * f);
        if (k <= 0) {
            c.state = EXCHANGE_CARRIER_RESTING;
            PlaceAt(c, 2 + n);
            c.scale = 0.75f;
        }
        break;
    }
    case EXCHANGE_CARRIER_RESTING:
    case EXCHANGE_CARRIER_LANDED: Bob(c, 210, 2.0); break;
    case EXCHANGE_CARRIER_FLYING_OFF:
        c.x = static_cast<std::int16_t>(c.baseX + S().panX);
        velocity = static_cast<std::int16_t>(velocity - 1);
        c.y = static_cast<std::int16_t>(c.y + velocity);
        if (c.y <= 120) {
            c.state = EXCHANGE_CARRIER_OFF;
            c.y = 120;
        }
        break;
    case EXCHANGE_CARRIER_FALLING_IN:
        // Speeds of 1, 2, 3 and so on add up to 55 after ten frames, which takes the carrier from
        // 160 past 210; it is then set to 210 exactly.
        velocity = static_cast<std::int16_t>(velocity + 1);
        c.y = static_cast<std::int16_t>(c.y + velocity);
        if (c.y >= 210) {
            c.state = EXCHANGE_CARRIER_LANDED;
            c.y = 210;
            c.frame = static_cast<float>(Random_NextU16() % 16);
            // Replaces the velocity with a random angle, so the two landed carriers need not bob
            // in step.
            c.phase = Random_NextU16();
            if (n == 0) S().flags = static_cast<std::uint16_t>(S().flags & ~EXCHANGE_SCENE_FLIGHTS);
        }
        break;
    case EXCHANGE_CARRIER_LEAVING:
        // First the frame speed builds up from 1 to 9 while the carrier bobs in place, then it
        // sinks by 2 a frame. At 260 it is below the window's bottom edge, 254, and can be
        // switched off unseen.
        if (c.speed < 9.0f) {
            Bob(c, 210, 2.0);
            c.speed = std::min(9.0f, c.speed + 0.2f);
        } else {
            c.speed = 9.0f;
            c.y = static_cast<std::int16_t>(c.y + 2);
            if (c.y >= 260) {
                c.state = EXCHANGE_CARRIER_OFF;
                c.y = 0;
            }
        }
        break;
    default: break;
    }
    if (c.state != EXCHANGE_CARRIER_OFF) {
        c.frame += c.speed;
        // Keeps frame at 0 or more and below 16 with its fraction, so 15.5 + 1 becomes 0.5.
        c.frame -= std::floor(c.frame / 16.0f) * 16.0f;
    }
}

void Fly(ExchangeIconFlight& f, std::int32_t n) {
    for (ExchangeTrail& t : f.trails) {
        // trailCount has to equal the number of trails with life left; the end of the flight below
        // waits for it to reach 0.
        if (t.life > 0 && --t.life == 0) --f.trailCount;
    }
    // Inside this range the icon speeds up by 1 a frame, icon 0 to the right and icon 1 to the
    // left, and drops a trail every second frame. Once outside it stops, and its trails run out.
    if (f.x >= 160 && f.x <= 450) {
        if (f.timer > 0) --f.timer;
        if (f.timer == 0) {
            if (f.trailCount < EXCHANGE_TRAILS) {
                for (ExchangeTrail& t : f.trails) {
                    if (t.life == 0) {
                        t = ExchangeTrail{f.x, f.y, 20};
                        ++f.trailCount;
                        break;
                    }
                }
            }
            f.timer = 2;
        }
        f.speed = static_cast<std::int16_t>(f.speed + (n == 0 ? 1 : -1));
        f.x = static_cast<std::int16_t>(f.x + f.speed);
    } else if (f.trailCount <= 0) {
        f.state = EXCHANGE_FLIGHT_OFF;
        // The icons swap sides, so icon 0, which flies right, brings in carrier 1, and icon 1
        // brings in carrier 0.
        FallIn(n ^ 1);
    }
}

void StepFlight(ExchangeIconFlight& f, std::int32_t n) {
    switch (f.state) {
    case EXCHANGE_FLIGHT_FLICKERING:
        --f.timer;
        f.alpha = Near(255 - 255.0 * f.timer / 40);
        if (f.timer <= 0) {
            f.state = EXCHANGE_FLIGHT_PULSING;
            f.timer = 30;
            f.alpha = 255;
        }
        break;
    case EXCHANGE_FLIGHT_PULSING:
        if (f.timer > 0) --f.timer;
        f.phase = static_cast<std::uint16_t>(f.phase + 512);
        f.alpha = Near(255 * (0.5 + 0.5 * Math_CosS(f.phase)));
        // Waiting for full alpha as well as for the timer lets the pulse finish its cycle, so the
        // icon does not jump in brightness as it takes off. At 512 a frame the phase needs 128
        // frames to come round, well beyond the timer's 30.
        if (f.timer <= 0 && f.alpha == 255) {
            f.state = EXCHANGE_FLIGHT_FLYING;
            f.timer = 0;
            f.phase = 0;
            f.speed = 0;
            if (n == 0) Sound_PlayCue(324);
        }
        break;
    case EXCHANGE_FLIGHT_FLYING: Fly(f, n); break;
    default: break;
    }
}

} // namespace

ExchangeScene gExchangeScene;
ExchangeCarrier gExchangeCarriers[2];
ExchangeIconFlight gExchangeFlights[2];
ExchangeSceneData gExchangeSceneData;

extern "C" {

// Entries are signed 16-bit numbers with the high byte first: bytes 0x01 and 0x2C give 300. An
// index outside 0 to 5 or a missing table gives 0.
int16_t Exchange_CarrierPlace(int32_t n) {
    if (n < 0 || n > 5 || gExchangeSceneData.places == 0) return 0;
    const auto* p = static_cast<const std::uint8_t*>(Port_LiftPointer(gExchangeSceneData.places));
    return p != nullptr ? static_cast<std::int16_t>(p[2 * n] << 8 | p[2 * n + 1]) : 0;
}

// ---- 1. steps and queries -----------------------------------------------------------------------

void Exchange_ResetScene(void) {
    gExchangeScene = ExchangeScene{};
    StartValues();
    for (ExchangeCarrier& c : gExchangeCarriers) c = ExchangeCarrier{};
    for (ExchangeIconFlight& f : gExchangeFlights) f = ExchangeIconFlight{};
    // Created after the scene is cleared, which would otherwise wipe the pointer. The drawing code
    // copes with a null surface.
    gExchangeScene.surface = FrameImage_Create(0, 2, 32, 32, 0);
}

void Exchange_SetSceneStep(uint32_t step) {
    ExchangeScene& s = S();
    // Values above 17 are commands to the carriers and leave the current step running: 19 and 20
    // raise one carrier, 21 sends both off.
    if (step <= 17) s.step = step;
    switch (step) {
    case 0: StartValues(); break;
    case 1:
        s.timer = 30;
        s.flags = static_cast<std::uint16_t>(s.flags | EXCHANGE_SCENE_LIT);
        Sound_PlayCue(320);
        break;
    case 2:
    case 4:
    case 6:
    case 12:
    case 14:
    case 16: s.timer = 10; break;
    case 3:
    case 7: s.timer = 2; break;
    case 5:
    case 17: s.timer = 30; break;
    case 8:
    case 9:
        s.timer = 10;
        StartCrossing();
        break;
    case 11:
        Leave(0);
        Leave(1);
        break;
    case 19:
    case 20:
        Rise(step == 19 ? 0 : 1);
        Sound_PlayCue(322);
        break;
    case 21:
        for (ExchangeCarrier& c : gExchangeCarriers) {
            c.state = EXCHANGE_CARRIER_FLYING_OFF;
            // Flying off reads phase as its velocity, so the angle left over from bobbing has to
            // be cleared.
            c.phase = 0;
            LowWindow(c);
        }
        break;
    default: break;
    }
}

int32_t Exchange_SceneQuery(int32_t query) {
    const ExchangeScene& s = S();
    switch (query) {
    // The timer of 2 set on entry makes the answer 0 until the step has run for two frames.
    case 1: return s.step == 3 && s.timer == 0 ? 1 : 0;
    case 2: return s.step == 7 && s.timer == 0 ? 1 : 0;
    case 3:
    case 10: return s.step == 0 ? 1 : 0;
    case 4: return Hovering(0) ? 1 : 0;
    case 5: return Hovering(1) ? 1 : 0;
    case 6: return s.step == 10 ? 1 : 0;
    case 7:
    case 9: return BothIn(EXCHANGE_CARRIER_OFF) ? 1 : 0;
    case 8: return BothIn(EXCHANGE_CARRIER_LANDED) ? 1 : 0;
    default: return 0;
    }
}

// ---- 2. per frame -------------------------------------------------------------------------------

void Exchange_UpdateScene(void) {
    // The step runs first because a crossing carrier reads the timer it has just counted down.
    if (gLabInputEnabled != 0) RunStep();
    for (std::int32_t n = 0; n < 2; ++n) {
        if (gExchangeCarriers[n].state != EXCHANGE_CARRIER_OFF) StepCarrier(gExchangeCarriers[n], n);
    }
    for (std::int32_t n = 0; n < 2; ++n) {
        if (gExchangeFlights[n].state != EXCHANGE_FLIGHT_OFF) StepFlight(gExchangeFlights[n], n);
    }
}

} // extern "C"
