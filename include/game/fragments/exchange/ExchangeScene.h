#pragma once

/* The scene behind the exchange's windows: a symmetric picture that pans, zooms and dims, the two
 * carriers that rise out of the sides and land again, and the picked creatures' icons flying
 * across. The main state machine drives it with numbered steps and waits on its queries. */

#include "game/core/RenderTargets.h"
#include "game/graphics/Images.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Scene flags. */
enum {
    EXCHANGE_SCENE_UPPER = 0x01,
    EXCHANGE_SCENE_BAND = 0x02,
    EXCHANGE_SCENE_SIDES = 0x04,
    EXCHANGE_SCENE_GLOW = 0x08,
    EXCHANGE_SCENE_LIT = 0x10,
    EXCHANGE_SCENE_FLIGHTS = 0x20,
};

typedef struct ExchangeScene {
    uint32_t step;
    int16_t panX, panY;
    int16_t glowLeftX, glowRightX, glowY;
    uint16_t flags;
    float zoom;
    int16_t light;
    int16_t glowMaximum;
    int16_t timer;
    /* The clip box the scene is drawn inside: x, y, width, height. */
    int16_t clip[4];
    /* The side pieces' surface and its three scroll offsets (u, v, w), within 0..32. */
    FrameImage* surface;
    float scroll[3];
} ExchangeScene;

/* Carrier states. */
enum {
    EXCHANGE_CARRIER_OFF = 0,
    EXCHANGE_CARRIER_RISING = 1,
    EXCHANGE_CARRIER_HOVERING = 2,
    EXCHANGE_CARRIER_CROSSING = 3,
    EXCHANGE_CARRIER_RESTING = 4,
    EXCHANGE_CARRIER_FLYING_OFF = 5,
    EXCHANGE_CARRIER_FALLING_IN = 6,
    EXCHANGE_CARRIER_LANDED = 7,
    EXCHANGE_CARRIER_LEAVING = 8,
};

typedef struct ExchangeCarrier {
    uint32_t state;
    int16_t baseX;
    int16_t x, y;
    int16_t clipX, clipY, clipW, clipH;
    int16_t crossing;
    /* The bob phase, or the vertical speed while flying off or falling in. */
    uint16_t phase;
    uint8_t pad[2];
    float scale;
    float frame;
    float speed;
} ExchangeCarrier;

#define EXCHANGE_TRAILS 10

typedef struct ExchangeTrail {
    int16_t x, y, life;
} ExchangeTrail;

/* Flight states. */
enum {
    EXCHANGE_FLIGHT_OFF = 0,
    EXCHANGE_FLIGHT_FLICKERING = 1,
    EXCHANGE_FLIGHT_PULSING = 2,
    EXCHANGE_FLIGHT_FLYING = 3,
};

typedef struct ExchangeIconFlight {
    uint32_t state;
    int16_t x, y;
    /* The timer, or while flying the delay to the next trail image. */
    int16_t timer;
    uint16_t phase;
    int16_t speed;
    int16_t alpha;
    int16_t trailCount;
    ExchangeTrail trails[EXCHANGE_TRAILS];
    uint8_t pad[2];
} ExchangeIconFlight;

/* The overlay's data the scene reads, as console addresses (zero until the data image is lifted;
 * tests install their own): the six carrier places (big-endian s16: where carriers 0 and 1 rise,
 * rest after crossing, fall in and leave), the carrier's sixteen-entry frame table of image
 * indices, the middle band's combiner list and the surface display list. */
typedef struct ExchangeSceneData {
    uint32_t places;
    uint32_t carrierFrames;
    uint32_t bandList;
    uint32_t surfaceList;
} ExchangeSceneData;

extern ExchangeScene gExchangeScene;
extern ExchangeCarrier gExchangeCarriers[2];
extern ExchangeIconFlight gExchangeFlights[2];
extern ExchangeSceneData gExchangeSceneData;

void Exchange_ResetScene(void);
void Exchange_SetSceneStep(uint32_t step);
int32_t Exchange_SceneQuery(int32_t query);
void Exchange_UpdateScene(void);
/* The carrier's base x of place n (0 when the overlay's data is not there). */
int16_t Exchange_CarrierPlace(int32_t n);

void Exchange_DrawScene(void);
void Exchange_DrawMirroredPair(const ImageRecord* image, int32_t x, int32_t y, int32_t plainX, int32_t mirrorX,
                               int32_t offsetY, float zoom);
void Exchange_DrawStrips(const ImageRecord* image, const ImageRecord* second, int32_t x, int32_t y, int32_t plainX,
                         int32_t mirrorX, float zoom, int32_t offsetY, int32_t width, int32_t sOrigin);
void Exchange_DrawCarriers(void);
void Exchange_DrawCarrier(int32_t x, int32_t y, int32_t frame, float scale);
void Exchange_DrawIcons(void);
void Exchange_RenderSurface(void);

#ifdef __cplusplus
}

static_assert(sizeof(ExchangeCarrier) == 36 && offsetof(ExchangeCarrier, scale) == 24 &&
                  offsetof(ExchangeCarrier, speed) == 32,
              "a carrier");
static_assert(sizeof(ExchangeIconFlight) == 80 && offsetof(ExchangeIconFlight, trails) == 18, "an icon flight");
#endif
