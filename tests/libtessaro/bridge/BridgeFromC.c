/*
 * Calls the bridge functions from plain C, which also proves that their headers compile as C. Each
 * check function works through its calls in a fixed order and returns 0 on success or the number
 * of the first check that failed, counted anew in each function. Two of them expect nothing but
 * default answers, while the third expects console variables to be stored, saved and loaded.
 */
#include "BridgeFromC.h"

#include "libtessaro/bridge/consolevariablebridge.h"
#include "libtessaro/bridge/controllerbridge.h"
#include "libtessaro/bridge/crashbridge.h"
#include "libtessaro/bridge/eventbridge.h"
#include "libtessaro/bridge/windowbridge.h"

#include <string.h>

/* C cannot compare structs with ==, so the fields are compared one by one. */
static int SameRgba(KitRgbaColor a, KitRgbaColor b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

static int SameRgb(KitRgbColor a, KitRgbColor b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

/* The setters and getters must be callable here with nothing kept. CVarLoad runs after the
   clearing, so this also needs a load that brings back no cFromC variable. */
int BridgeFromC_AnswersDefaults(void) {
    const char* fallback = "fallback";
    const KitRgbaColor rgba = {1, 2, 3, 4};
    const KitRgbColor rgb = {5, 6, 7};
    CVarSetInteger("cFromC.Int", 9);
    CVarRegisterInteger("cFromC.Int", 9);
    CVarCopy("cFromC.Int", "cFromC.Copy");
    CVarClear("cFromC.Int");
    CVarClearBlock("cFromC");
    CVarLoad();
    CVarSave();
    if (CVarGetInteger("cFromC.Int", -4) != -4) {
        return 1;
    }
    if (CVarGetFloat("cFromC.Float", 0.25f) != 0.25f) {
        return 2;
    }
    /* Pointers are compared, not letters: the caller's own fallback must come back, not a copy. */
    if (CVarGetString("cFromC.Text", fallback) != fallback) {
        return 3;
    }
    if (!SameRgba(CVarGetColor("cFromC.Rgba", rgba), rgba)) {
        return 4;
    }
    if (!SameRgb(CVarGetColor24("cFromC.Rgb", rgb), rgb)) {
        return 5;
    }
    return 0;
}

int BridgeFromC_RoundTrip(void) {
    const KitRgbaColor rgba = {255, 0, 0, 128};
    const KitRgbColor rgb = {1, 2, 3};
    const KitRgbaColor noRgba = {0, 0, 0, 0};
    const KitRgbColor noRgb = {0, 0, 0};
    const char* fallback = "fallback";
    const char* text;

    CVarSetInteger("cFromC.Int", 7);
    CVarSetFloat("cFromC.Float", 1.5f);
    CVarSetString("cFromC.Text", "hello");
    CVarSetColor("cFromC.Rgba", rgba);
    CVarSetColor24("cFromC.Rgb", rgb);
    /* The variable already holds 7, and registering it with 1 must not replace that. The names
       registered below are new, so they take the given values. */
    CVarRegisterInteger("cFromC.Int", 1);
    CVarRegisterFloat("cFromC.NewFloat", 2.5f);
    CVarRegisterString("cFromC.NewText", "new");
    CVarRegisterColor("cFromC.NewRgba", rgba);
    CVarRegisterColor24("cFromC.NewRgb", rgb);
    CVarCopy("cFromC.Text", "cFromC.Copy");

    if (CVarGetInteger("cFromC.Int", 0) != 7) {
        return 1;
    }
    if (CVarGetFloat("cFromC.Float", 0.0f) != 1.5f || CVarGetFloat("cFromC.NewFloat", 0.0f) != 2.5f) {
        return 2;
    }
    text = CVarGetString("cFromC.Text", fallback);
    if (strcmp(text, "hello") != 0 || strcmp(CVarGetString("cFromC.NewText", fallback), "new") != 0) {
        return 3;
    }
    if (!SameRgba(CVarGetColor("cFromC.Rgba", noRgba), rgba) ||
        !SameRgba(CVarGetColor("cFromC.NewRgba", noRgba), rgba)) {
        return 4;
    }
    if (!SameRgb(CVarGetColor24("cFromC.Rgb", noRgb), rgb) ||
        !SameRgb(CVarGetColor24("cFromC.Rgba", noRgb), (KitRgbColor){255, 0, 0})) {
        return 5;
    }
    if (strcmp(CVarGetString("cFromC.Copy", fallback), "hello") != 0) {
        return 6;
    }
    /* Saving has to come before the clear, because the load further down restores "hello" from
       what is written here. */
    CVarSave();
    CVarClear("cFromC.Text");
    /* A string handed out earlier must stay readable after its variable is cleared, while a new
       read gives the fallback. */
    if (strcmp(text, "hello") != 0 || CVarGetString("cFromC.Text", fallback) != fallback) {
        return 7;
    }
    CVarLoad(); /* the cleared variable comes back from the file */
    if (strcmp(CVarGetString("cFromC.Text", fallback), "hello") != 0) {
        return 8;
    }
    CVarClearBlock("cFromC");
    /* Clearing the block by its prefix removes the variables below it, so the value 7 is gone and
       the fallback -1 returns. */
    if (CVarGetInteger("cFromC.Int", -1) != -1) {
        return 9;
    }
    return 0;
}

/* The calls without a result only have to return. The others must give their "nothing there"
   answers: depth 0, event id -1 and listener id UINT64_MAX. */
int BridgeFromC_ServiceBridgesAnswerDefaults(void) {
    ControllerBlockGameInput(1);
    ControllerUnblockGameInput(1);
    CrashHandlerRegisterCallback(NULL);
    GfxSetNativeDimensions(320, 240);
    GfxPrepareDepthRead(1.0f, 2.0f);
    if (GfxReadDepth(1.0f, 2.0f) != 0) {
        return 1;
    }
    if (EventsRegisterEvent("FromC") != -1) {
        return 2;
    }
    if (EventsAddListener(0, NULL, 0, 1, 2) != UINT64_MAX) {
        return 3;
    }
    /* No event or listener was registered, so these calls must cope with ids that refer to
       nothing. */
    EventsRemoveListener(0, 0);
    EventsUnregisterEvent(0);
    EventsSendEvent(0, 0, 0, 0, 0);
    return 0;
}
