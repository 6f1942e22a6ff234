#pragma once

/* The clock scene, overlay "fragment5": a background picture and a clock face with hour, minute
 * and second hands and a weekday's name, built on the widget library. It shows the time stored in
 * its screen record (the time does not advance) and ends on START once its widgets rest, or when
 * its three activity bytes are all 0. No state of the game flow runs it: it is reached by calling
 * its entry. */

#include "game/fragments/widget_library/WidgetLibrary.h"

#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CLOCK_SCENE_NAME "fragment5"
#define CLOCK_SCENE_CONSOLE_BASE 0x83200000u

/* The scene's screen record: the widget screen header, then the clock's own fields. */
typedef struct ClockScreen {
    WidgetScreen screen;
    /* The scene ends once all three are 0; the set-up sets the third to 1 and the widgets' callbacks
     * may clear them. */
    uint8_t activity[3];
    uint8_t unused75;
    /* The name shown is message 11 + (weekday mod 7) of group 61. */
    uint16_t weekday;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t unused81[7];
    /* Screen pictures 24 and 45 (entries of the screen-picture archive). */
    const UiBackgroundImage* background;
    const void* secondPicture;
} ClockScreen;

/* The scene's states. */
enum {
    CLOCK_STATE_START_FADE = 0,
    CLOCK_STATE_FADE_IN = 1,
    CLOCK_STATE_RUN = 2,
    CLOCK_STATE_FADE_OUT = 3,
    CLOCK_STATE_DONE = 4,
};

/* The hands' images in the order hour, minute, second, as the first two fields of an image
 * reference. */
typedef struct ClockHandImage {
    int16_t group;
    uint16_t index;
} ClockHandImage;

/* The overlay's data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the hands' images, the null-terminated widget list of the screen, the texts given to
 * message arguments 21 and 70 and the hands' angle factors (hour, minute, second). */
#define CLOCK_WIDGET_CAPACITY 8
extern ClockHandImage gClockHandImages[3];
extern Widget* gClockWidgets[CLOCK_WIDGET_CAPACITY + 1];
extern char gClockArgText21[8];
extern char gClockArgText70[20];
extern float gClockHandFactors[3];

/* The scene's record while it runs. */
extern ClockScreen gClockScreen;

/* The overlay's entry: both arguments are ignored; 0. */
uint32_t Clock_Run(uint32_t argument, void* pointer);
/* The overlay as the program's registry lists it. */
extern const FragmentRegistryEntry gClockSceneFragment;
/* One state step after the frame's pad read; the next state. */
int32_t Clock_Step(ClockScreen* clock, int32_t state);
/* Widget draw callbacks the widget list names. */
void Clock_DrawBackground(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void Clock_DrawFace(Widget* widget, WidgetScreen* screen, const UiRect* rect);
/* One hand of a clock face: the image as a quad pivoting on the middle of its bottom edge, turned
 * clockwise by the angle (radians) and moved onto the pivot (px, py); envShade tints it. Nothing
 * for a null image. */
void Clock_DrawHandImage(const ImageRecord* image, float angle, int32_t px, int32_t py, uint8_t envShade);

#ifdef __cplusplus
}

static_assert(offsetof(ClockScreen, activity) == sizeof(WidgetScreen) &&
                  offsetof(ClockScreen, weekday) == 76 && offsetof(ClockScreen, background) == 88,
              "the clock's fields behind the screen header");
#endif
