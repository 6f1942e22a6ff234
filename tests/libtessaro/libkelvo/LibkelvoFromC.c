/*
 * Calls the pad, motor and window functions from C, which also makes their headers compile as C.
 */
#include "LibkelvoFromC.h"

#include "libtessaro/libkelvo/os.h"
#include "libtessaro/libkelvo/windowentry.h"

int LibkelvoFromC_AnswersDefaults(void) {
    /* The first byte starts at 1, so the zero checked below has to come from osContGetReadData
       clearing it. */
    unsigned char pads[CONSOLE_MAX_CONTROLLERS * CONSOLE_PAD_RECORD_SIZE] = {1};
    unsigned char motor[32] = {0};
    osContGetReadData(pads);
    if (pads[0] != 0) {
        return 1;
    }
    if (__osMotorAccess(motor, 1) != -1) {
        return 2;
    }
    if (ConsoleMotorInit(0, motor, 1) != 0 || ConsoleContReadStart() != 0) {
        return 3;
    }
    if (WindowEntryGetWidth() != 0 || WindowEntryGetHeight() != 0 || WindowEntryGetAspectRatio() != 0.0f) {
        return 4;
    }
    if (WindowEntryIsRunning() || WindowEntryIsFullscreen() || WindowEntryGetPosX() != 0 ||
        WindowEntryGetPosY() != 0) {
        return 5;
    }
    return 0;
}
