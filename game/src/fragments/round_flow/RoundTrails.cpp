// The round screens' background trails: up to eight streaks of 256 points each, started every
// other frame from the left at a random height and drawn with image (307, 2), newest points largest
// and opaque, the oldest half the size and transparent.

#include "game/fragments/round_flow/RoundFlow.h"

#include "game/audio/SoundCues.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/GameLibrary.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Keeps a fixed pool of moving streaks and draws each as a fading string of sprites.
// RoundTrails_Init has to run first: it clears the shared state in sTrails and switches it on only
// if the image group loads; while it is off, updating and drawing return at once. An update wakes
// at most one idle slot, then extends the live trails, and a trail whose head passes a side limit
// goes idle for reuse. Drawing only reads this state.
constexpr std::int32_t kPoints = 256;
constexpr std::int32_t kPointsPerFrame = 32;
constexpr std::int32_t kImageGroup = 307;
constexpr std::int32_t kImageIndex = 2;
constexpr std::int32_t kInitCue = 100;
constexpr float kSpeed = 0.5f;
constexpr float kCentreY = 240.0f;
constexpr float kLeftLimit = -640.0f;
constexpr float kRightLimit = 1280.0f;
// A point's primitive colour and its wide texture rectangle.
constexpr std::uint32_t kPointBytes = 4 * sizeof(DisplayCommand);

// The points form a ring: head is the newest, and the length - 1 slots before it, wrapping from 0
// to 255, hold the older ones. Slots outside that span are not drawn.
struct Trail {
    bool live;
    std::int32_t head;
    std::int32_t length;
    float speed;
    float vx;
    float vy;
    float x[kPoints];
    float y[kPoints];
};

struct Trails {
    bool on;
    std::uint32_t frames;
    std::int32_t pointsPerFrame;
    Trail trails[ROUND_TRAIL_COUNT];
};

Trails sTrails;

// The slot number picks the velocity, so a slot reads the same table row whenever it restarts.
// Resetting head and length is enough to drop the old points.
void Start(Trail& trail, std::int32_t index) {
    trail.live = true;
    trail.head = 0;
    trail.length = 1;
    trail.speed = kSpeed;
    trail.vx = gRoundTrailVelocity[index][0];
    trail.vy = gRoundTrailVelocity[index][1];
    trail.x[0] = gRoundTrailStartX - static_cast<float>(Round_WideMarginX2());
    trail.y[0] = kCentreY + kCentreY * gSineTable[Random_LibNext() % SINE_TABLE_ENTRIES];
}

// Points are spaced from the old head, not from each other. With 32 points at speed 0.5 the head
// moves 16 times the velocity per call.
void Grow(Trail& trail, std::int32_t count) {
    const float x = trail.x[trail.head];
    const float y = trail.y[trail.head];
    for (std::int32_t k = 1; k <= count; ++k) {
        const std::int32_t i = (trail.head + k) % kPoints;
        trail.x[i] = x + static_cast<float>(k) * trail.speed * trail.vx;
        trail.y[i] = y + static_cast<float>(k) * trail.speed * trail.vy;
    }
    // From 1 the length goes 33, 65 and so on to 225; the eighth call would give 257 and is held
    // at 256.
    trail.length = trail.length + count < kPoints ? trail.length + count : kPoints;
    trail.head = (trail.head + count) % kPoints;
    const float headX = trail.x[trail.head];
    // Only the head's x is tested, and drawing skips idle trails, so the whole streak disappears
    // at once.
    if (headX < kLeftLimit || headX > kRightLimit) {
        trail.live = false;
    }
}

std::int32_t RoundHalfAway(float value) {
    return static_cast<std::int32_t>(std::lround(value));
}

} // namespace

extern "C" {

void RoundTrails_Init(void) {
    Sound_PlayCue(kInitCue);
    std::memset(&sTrails, 0, sizeof sTrails);
    // These two are set after the memset, which would otherwise clear them.
    sTrails.on = Image_LoadGroup(kImageGroup) != 0;
    sTrails.pointsPerFrame = kPointsPerFrame;
}

void RoundTrails_Update(void) {
    if (!sTrails.on) {
        return;
    }
    ++sTrails.frames;
    // The count is raised first, so the second call starts the first trail. The break allows one
    // start per call, and the new trail grows below in the same call.
    if (sTrails.frames % 2 == 0) {
        for (std::int32_t i = 0; i < ROUND_TRAIL_COUNT; ++i) {
            if (!sTrails.trails[i].live) {
                Start(sTrails.trails[i], i);
                break;
            }
        }
    }
    for (Trail& trail : sTrails.trails) {
        if (trail.live) {
            Grow(trail, sTrails.pointsPerFrame);
        }
    }
}

void RoundTrails_Draw(void) {
    if (!sTrails.on) {
        return;
    }
    const ImageRecord* image = Image_Get(kImageGroup, kImageIndex);
    if (image == nullptr || image->width == 0 || image->height == 0) {
        return;
    }
    Round_BeginWideDraw();
    Gfx_CallList(gTexRectSetupList);
    // A failed load skips the points but still reaches Round_EndWideDraw, which keeps the pair
    // balanced.
    if (Image_LoadTexture(image) != 0) {
        for (const Trail& trail : sTrails.trails) {
            if (!trail.live) {
                continue;
            }
            // From the oldest point to the newest.
            for (std::int32_t age = trail.length - 1; age >= 0; --age) {
                const float f = static_cast<float>(age + 1) / static_cast<float>(trail.length);
                // Skips points whose alpha would be 0, such as the oldest one, where f is 1.
                if (RoundHalfAway(255.0f * f) > 254) {
                    continue;
                }
                // Adding kPoints keeps the index from going negative: head 10 and age 20 give 246.
                const std::int32_t i = (trail.head - age + kPoints) % kPoints;
                const float scale = 1.0f - 0.5f * f;
                const std::int32_t w = RoundHalfAway(scale * image->width);
                const std::int32_t h = RoundHalfAway(scale * image->height);
                if (w <= 0 || h <= 0) {
                    continue;
                }
                // Eight full trails on screen would fill the frame's list alone: the trails keep to
                // its first half and leave the rest to the round screen.
                if (Gfx_GetDynamicFree() < gDlBuffers.size / 2 + kPointBytes) {
                    break;
                }
                const auto alpha = static_cast<std::uint32_t>(255 - RoundHalfAway(255.0f * f));
                Gfx_Put(&gDlCursor, 0xFA000000u, 0xFFFFFF00u | alpha);
                Gfx_DrawTexRect(RoundHalfAway(trail.x[i]) - w / 2, RoundHalfAway(trail.y[i]) - h / 2, w, h, 0, 0,
                                1024 * image->width / w, 1024 * image->height / h, 0);
            }
        }
    }
    Round_EndWideDraw();
}

} // extern "C"

namespace Game::Round {
// The trails off and cleared (tests only).
void ResetTrailsForTests() {
    std::memset(&sTrails, 0, sizeof sTrails);
}
} // namespace Game::Round
