/*
 * Checks how the resolution and aspect settings, with their environment overrides, become the
 * gAdvancedResolution variables and the window's resolution multiplier. The tests set gPort
 * variables, or store a settings struct, then apply and read back what was written. Labels and
 * wide-screen helpers follow the same aspect, which a forced aspect or PORT_ASPECT can change.
 * Applying works on the variables in memory and must not write the settings file.
 */
#include "FrameFakes.h"

namespace {

using KorvaneTest::ScopedEnv;

class Resolution : public FrameTest::FrameFixture {};

// The order of the fields matters: the table below fills them by position.
struct Written {
    float x, y;
    int toggle, lines, pixelPerfect, nearest, matchPixels;
    float multiplier;
};

// Reads with -1 as the default, a value no row expects, so a variable that was never written fails
// the comparison. The multiplier is the last one the window received.
Written ReadWritten(const FrameTest::DrawWindow& window) {
    return {CVarGetFloat("gAdvancedResolution.AspectRatioX", -1.0f),
            CVarGetFloat("gAdvancedResolution.AspectRatioY", -1.0f),
            CVarGetInteger("gAdvancedResolution.VerticalResolutionToggle", -1),
            CVarGetInteger("gAdvancedResolution.VerticalPixelCount", -1),
            CVarGetInteger("gAdvancedResolution.PixelPerfectMode", -1),
            CVarGetInteger("gAdvancedResolution.NearestUpscale", -1),
            CVarGetInteger("gAdvancedResolution.MatchPixels", -1),
            window.resolutionMultipliers.empty() ? -1.0f : window.resolutionMultipliers.back()};
}

TEST_F(Resolution, SettingsAndOverridesBecomeTheGameViewsVariables) {
    struct Case {
        const char* what;
        int mode, multiple, height, upscale, aspect;
        const char* resolution; // PORT_RESOLUTION, or null
        const char* upscaleEnv; // PORT_UPSCALE, or null
        Written expected;
    };
    // Mode 0 matches the window, so x and y hold only the ratio, 4:3 or 16:9. Mode 1 takes
    // multiples of 240 lines and mode 2 a number of lines; there x and y are pixels. Upscale 0
    // sets both pixelPerfect and nearest, 1 only nearest and 2 neither; "exact" and "sharp" give
    // the results of 0 and 1.
    const Case cases[] = {
        {"defaults: match the window", 0, 1, 1080, 2, 0, nullptr, nullptr, {4, 3, 0, 777, 0, 0, 1, 1.0f}},
        {"match the window, wide", 0, 1, 1080, 2, 1, nullptr, nullptr, {16, 9, 0, 777, 0, 0, 1, 1.0f}},
        {"1080 lines wide", 2, 1, 1080, 2, 1, nullptr, nullptr, {1920, 1080, 1, 1080, 0, 0, 0, 1.0f}},
        {"720 lines wide", 2, 1, 720, 2, 1, nullptr, nullptr, {1280, 720, 1, 720, 0, 0, 0, 1.0f}},
        {"1000 lines wide keeps the 4:3 parity",
         2,
         1,
         1000,
         0,
         1,
         nullptr,
         nullptr,
         {1779, 1000, 1, 1000, 1, 1, 0, 1.0f}},
        {"1000 lines 4:3", 2, 1, 1000, 1, 0, nullptr, nullptr, {1333, 1000, 1, 1000, 0, 1, 0, 1.0f}},
        {"3x 4:3", 0, 1, 1080, 2, 0, "3x", nullptr, {960, 720, 1, 720, 0, 0, 0, 1.0f}},
        {"3x 16:9", 0, 1, 1080, 2, 1, "3x", nullptr, {1278, 720, 1, 720, 0, 0, 0, 1.0f}},
        {"12x is 8x", 0, 1, 1080, 2, 0, "12x", "exact", {2560, 1920, 1, 1920, 1, 1, 0, 1.0f}},
        {"native", 2, 1, 1080, 2, 0, "native", "sharp", {320, 240, 1, 240, 0, 1, 0, 1.0f}},
        {"720p", 0, 1, 1080, 2, 0, "720p", nullptr, {960, 720, 1, 720, 0, 0, 0, 1.0f}},
        {"window:150", 1, 2, 1080, 2, 0, "window:150", nullptr, {4, 3, 0, 777, 0, 0, 1, 1.5f}},
        {"window:10 is clamped", 1, 2, 1080, 2, 0, "window:10", nullptr, {4, 3, 0, 777, 0, 0, 1, 0.25f}},
        {"window alone", 1, 2, 1080, 2, 0, "window", nullptr, {4, 3, 0, 777, 0, 0, 1, 1.0f}},
        {"unusable values leave the settings",
         1,
         2,
         1080,
         2,
         0,
         "100p",
         nullptr,
         {640, 480, 1, 480, 0, 0, 0, 1.0f}},
        {"one character", 1, 2, 1080, 2, 0, "x", nullptr, {640, 480, 1, 480, 0, 0, 0, 1.0f}},
        {"0x", 1, 2, 1080, 2, 0, "0x", nullptr, {640, 480, 1, 480, 0, 0, 0, 1.0f}},
        {"multiple 0 reads as 1", 1, 0, 1080, 2, 0, nullptr, nullptr, {320, 240, 1, 240, 0, 0, 0, 1.0f}},
        {"height 100 reads as 240", 2, 1, 100, 2, 0, nullptr, nullptr, {320, 240, 1, 240, 0, 0, 0, 1.0f}},
    };
    for (const Case& c : cases) {
        // Set again in each row, because a row with a fixed height overwrites it.
        CVarSetInteger("gAdvancedResolution.VerticalPixelCount", 777); // kept in mode 0
        CVarSetInteger("gPort.Resolution.Mode", c.mode);
        CVarSetInteger("gPort.Resolution.Multiple", c.multiple);
        CVarSetInteger("gPort.Resolution.Height", c.height);
        CVarSetInteger("gPort.Resolution.Upscale", c.upscale);
        CVarSetInteger("gPort.Aspect", c.aspect);
        // Both overrides end with the loop body, so none reaches the next row.
        ScopedEnv resolution("PORT_RESOLUTION",
                             c.resolution ? std::optional<std::string>(c.resolution) : std::nullopt);
        ScopedEnv upscale("PORT_UPSCALE",
                          c.upscaleEnv ? std::optional<std::string>(c.upscaleEnv) : std::nullopt);
        Port_ApplyAspectSettings();
        const Written w = ReadWritten(*window);
        const Written& e = c.expected;
        EXPECT_EQ(w.x, e.x) << c.what;
        EXPECT_EQ(w.y, e.y) << c.what;
        EXPECT_EQ(w.toggle, e.toggle) << c.what;
        EXPECT_EQ(w.lines, e.lines) << c.what;
        EXPECT_EQ(w.pixelPerfect, e.pixelPerfect) << c.what;
        EXPECT_EQ(w.nearest, e.nearest) << c.what;
        EXPECT_EQ(w.matchPixels, e.matchPixels) << c.what;
        EXPECT_EQ(w.multiplier, e.multiplier) << c.what;
        // These two come out the same in each row. Their defaults, 0 and -1, differ from the
        // expected values, so a missing write fails.
        EXPECT_EQ(CVarGetInteger("gAdvancedResolution.Enabled", 0), 1) << c.what;
        EXPECT_EQ(CVarGetInteger("gAdvancedResolution.IgnoreAspectCorrection", -1), 0) << c.what;
    }
}

TEST_F(Resolution, ApplyingSavesNothing) {
    CVarSetInteger("gPort.Resolution.Mode", 1);
    Port_ApplyAspectSettings();
    // The folder belongs to the test, so a file of this name could only come from the call above.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "korvane.cfg.json"));
}

TEST_F(Resolution, StoringWritesTheFourVariablesAndApplies) {
    // The 0.5 goes into none of the variables checked here, and with a fixed height the multiplier
    // applied is 1, not 0.5.
    const ResolutionSettings settings{2, 3, 720, 0.5f, 1};
    Port_StoreResolutionSettings(&settings);
    EXPECT_EQ(CVarGetInteger("gPort.Resolution.Mode", -1), 2);
    EXPECT_EQ(CVarGetInteger("gPort.Resolution.Multiple", -1), 3);
    EXPECT_EQ(CVarGetInteger("gPort.Resolution.Height", -1), 720);
    EXPECT_EQ(CVarGetInteger("gPort.Resolution.Upscale", -1), 1);
    EXPECT_EQ(CVarGetInteger("gAdvancedResolution.VerticalPixelCount", -1), 720);
    // A single entry shows that storing also applied the settings, and did so once.
    EXPECT_EQ(window->resolutionMultipliers, std::vector<float>{1.0f});
}

TEST_F(Resolution, LabelsFollowTheAspect) {
    struct Case {
        int aspect, forced, mode, value;
        const char* label;
    };
    // In mode 1 the value is a multiple, in mode 2 a number of lines. The wide width of 240 lines
    // is 426.67 cut to 426, and 3x multiplies the cut number: 1278. The rows with forced 1 have
    // the wide setting on and still get 4:3 sizes.
    const Case cases[] = {
        {0, 0, 0, 0, "Match window"},         {1, 0, 1, 1, "Native 426 x 240"},
        {0, 0, 1, 1, "Native 320 x 240"},     {0, 0, 1, 2, "2x 640 x 480"},
        {1, 0, 1, 3, "3x 1278 x 720"},        {0, 0, 2, 720, "720p 960 x 720"},
        {1, 0, 2, 1080, "1080p 1920 x 1080"}, {1, 1, 1, 1, "Native 320 x 240"},
        {1, 1, 2, 720, "720p 960 x 720"},
    };
    for (const Case& c : cases) {
        CVarSetInteger("gPort.Aspect", c.aspect);
        Port_SetForcedAspect(c.forced);
        EXPECT_EQ(Port_ResolutionLabel(c.mode, c.value), c.label);
    }
}

TEST_F(Resolution, TheWideHelpersAndTheForcedAspect) {
    EXPECT_EQ(Port_IsWideAspect(), 0);
    EXPECT_EQ(Port_WideScaleF(3.0f), 3.0f);
    CVarSetInteger("gPort.Aspect", 1);
    EXPECT_EQ(Port_IsWideAspect(), 1);
    // The comparison is exact, so the helper has to multiply by this very float; a factor that
    // differs in its last digit can fail.
    EXPECT_EQ(Port_WideScaleF(3.0f), 3.0f * 1.3333334f);
    EXPECT_EQ(Port_WideScaleBattleF(2.0f), 2.0f * 1.45f);
    // A 4:3 picture 320 wide becomes 426.67 wide, which leaves 106.67 for two sides, or 53.33
    // each. The whole-pixel margin rounds up to 54 so that it covers the partly visible column.
    EXPECT_EQ(Port_WideMarginPixels(), 54);
    EXPECT_EQ(Port_WideMarginF(), 53.333332f);
    {
        ScopedEnv aspect("PORT_ASPECT", "4:3");
        EXPECT_EQ(Port_IsWideAspect(), 0) << "the environment wins over the setting";
    }
    // The setting is still 1 here, so the forced aspect alone turns the wide picture off. Scales
    // then fall back to 1 and margins to 0.
    Port_SetForcedAspect(1);
    EXPECT_EQ(Port_IsWideAspect(), 0);
    EXPECT_EQ(Port_WideScaleBattleF(2.0f), 2.0f);
    EXPECT_EQ(Port_WideMarginPixels(), 0);
    EXPECT_EQ(Port_WideMarginF(), 0.0f);
    CVarSetInteger("gPort.Aspect", 0);
    Port_SetForcedAspect(0);
    // The other direction: the setting says 4:3 and nothing is forced, yet the environment makes
    // it wide.
    ScopedEnv aspect("PORT_ASPECT", "16:9");
    EXPECT_EQ(Port_IsWideAspect(), 1);
}

} // namespace
