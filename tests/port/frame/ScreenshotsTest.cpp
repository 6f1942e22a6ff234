/*
 * Checks the path from a 16-bit picture to a PPM file and the step that decides when to write one.
 * BuildPpm and the two hashes are tested on their own; the fixture then runs RunScreenshotStep
 * against a fake renderer and looks at files, stderr and the number of reads. The step looks for
 * changes at every fifteenth call, while a requested stop shot is written regardless of that. Step
 * count, byte budget and last change carry over from call to call, so the order and number of
 * steps in a test decide its result.
 */
#include "FrameFakes.h"

#include "orro/backends/GfxRenderingAPI.h"
#include "port/runtime/ActivityMonitor.h"
#include "port/runtime/FrameHooks.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using KorvaneTest::ScopedEnv;

// Packs three 5-bit channels above a lowest bit that is always 1. Each argument has to stay within
// 0 to 31, or it spills into the channel above.
std::uint16_t Pixel(unsigned r, unsigned g, unsigned b) {
    return static_cast<std::uint16_t>(r << 11 | g << 6 | b << 1 | 1);
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes at most the bytes there are, so a short file fails the comparison instead of being read
// past its end.
std::string Header(const std::vector<std::uint8_t>& file, std::size_t length) {
    return {file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min(length, file.size()))};
}

TEST(PpmConversion, ExpandsFiveBitChannelsRoundingDown) {
    // The value is five * 255 / 31 in whole numbers: 30 gives 246.77 and is cut to 246, where
    // rounding to the nearest would give 247.
    const std::pair<unsigned, std::uint8_t> cases[] = {{0, 0}, {1, 8}, {15, 123}, {30, 246}, {31, 255}};
    for (const auto& [five, eight] : cases) {
        // One channel per pixel, so the nine bytes also prove the order red, green, blue.
        const std::uint16_t pixels[3] = {Pixel(five, 0, 0), Pixel(0, five, 0), Pixel(0, 0, five)};
        std::vector<std::uint8_t> file;
        Port::BuildPpm(file, 3, 1, pixels, nullptr, 1);
        ASSERT_EQ(Header(file, 11), "P6\n3 1\n255\n");
        const std::vector<std::uint8_t> rgb(file.begin() + 11, file.end());
        EXPECT_EQ(rgb, (std::vector<std::uint8_t>{eight, 0, 0, 0, eight, 0, 0, 0, eight})) << five;
    }
    // With an 8-bit copy at hand the 16-bit pixels are ignored. The copy is in the order blue,
    // green, red, alpha, so 1, 2, 3, 4 is written as 3, 2, 1.
    const std::uint8_t bgra[] = {1, 2, 3, 4};
    const std::uint16_t ignored = 0;
    std::vector<std::uint8_t> file;
    Port::BuildPpm(file, 1, 1, &ignored, bgra, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(file.end() - 3, file.end()), (std::vector<std::uint8_t>{3, 2, 1}));
}

TEST(PictureHashes, SampleEverySeventhPixelAndTheFreezeHashKeepsTheTopColourBits) {
    const std::uint64_t start = 0x14650FB0739D0383ull;
    const std::uint64_t prime = 0x100000001B3ull;
    // Of 14 pixels only numbers 0 and 7 are sampled, so the expected hash has two rounds of xor
    // and multiply.
    std::vector<std::uint16_t> picture(14, 0);
    picture[0] = 0xFFFF;
    picture[7] = 0x1234;
    // The mask 0xE738 keeps the top three bits of each 5-bit channel. The first pixel is 0xFFFF,
    // so masking it leaves the mask itself.
    const std::uint64_t freeze = ((start ^ 0xE738u) * prime ^ (0x1234u & 0xE738u)) * prime;
    EXPECT_EQ(Port::PictureHash(picture.data(), picture.size()), freeze);
    std::size_t nonzero = 0;
    EXPECT_EQ(Port::ChangeHash(picture.data(), picture.size(), &nonzero),
              ((start ^ 0xFFFFu) * prime ^ 0x1234u) * prime);
    EXPECT_EQ(nonzero, 2u);

    picture[3] = 0x7777; // not sampled
    EXPECT_EQ(Port::PictureHash(picture.data(), picture.size()), freeze);
    // 0x18C7 is the exact complement of 0xE738: it flips each bit that the freeze hash ignores.
    // That hash stays the same, while the change hash, which uses whole pixels, moves.
    picture[7] = 0x1234 ^ 0x18C7; // below the kept bits of every channel
    EXPECT_EQ(Port::PictureHash(picture.data(), picture.size()), freeze);
    EXPECT_NE(Port::ChangeHash(picture.data(), picture.size(), nullptr),
              ((start ^ 0xFFFFu) * prime ^ 0x1234u) * prime);
}

class Screenshots : public FrameTest::FrameFixture {
  protected:
    Screenshots() {
        // The last 8-bit picture is shared by the process. One left by another test could be
        // written in place of this test's pixels if the sizes happened to match, so it is emptied
        // under its mutex before and after.
        std::lock_guard lock(Orro::LastScreenPicture().mutex);
        Orro::LastScreenPicture().picture = Orro::ScreenPicture{};
    }
    ~Screenshots() override {
        std::lock_guard lock(Orro::LastScreenPicture().mutex);
        Orro::LastScreenPicture().picture = Orro::ScreenPicture{};
    }
    fs::path Shots() const { return dir.Path() / "shots"; }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Shots())) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives no fixed order; sorting makes the lists comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Steps with a picture that changes at every step.
    void ChangingSteps(int count) {
        for (int i = 0; i < count; ++i) {
            mSerial += 1;
            const auto serial = static_cast<std::uint16_t>(mSerial);
            // The serial is captured by value because the renderer keeps the function after this
            // turn of the loop. It starts at 1, so no sampled pixel is 0, and it goes on counting
            // across calls, so a later batch never repeats an earlier picture.
            renderer.picture = [serial](std::uint32_t, std::uint32_t) { return serial; };
            Port::RunScreenshotStep();
        }
    }
    int mSerial = 0;
};

TEST_F(Screenshots, ScaledShotsKeepTheTopLeftPixelOfEachBlock) {
    ScopedEnv scale("PORT_SHOT_SCALE", "2");
    hostWindows.hasWindow = true;
    hostWindows.pixelWidth = 641;
    hostWindows.pixelHeight = 481;
    // Neighbouring pixels differ in each block, so averaging or taking another corner would give
    // other bytes. Output pixel (5, 7) comes from (10, 14): red 10, green 14 and blue 19 become
    // 82, 115 and 156.
    renderer.picture = [](std::uint32_t x, std::uint32_t y) {
        return Pixel(x % 32, y % 32, (x / 2 + y) % 32);
    };
    const fs::path path = dir.Path() / "shot.ppm";
    Port_SaveScreenshotPpm(path.c_str());
    const std::vector<std::uint8_t> file = ReadFile(path);
    const std::string header = "P6\n320 240\n255\n";
    // 641 x 481 at scale 2 gives 320 x 240: the odd last column and row are dropped.
    ASSERT_EQ(Header(file, header.size()), header);
    ASSERT_EQ(file.size(), header.size() + 320 * 240 * 3);
    for (const auto& [x, y] :
         std::vector<std::pair<unsigned, unsigned>>{{0, 0}, {1, 0}, {5, 7}, {319, 239}}) {
        const std::size_t at = header.size() + (y * 320 + x) * 3;
        EXPECT_EQ(file[at], (2 * x % 32) * 255 / 31) << x << "," << y;
        EXPECT_EQ(file[at + 1], (2 * y % 32) * 255 / 31) << x << "," << y;
        EXPECT_EQ(file[at + 2], ((x + 2 * y) % 32) * 255 / 31) << x << "," << y;
    }
    // Without an interpreter there is no picture to read, and no file may be created, not even an
    // empty one.
    renderer.interpreter = false;
    const fs::path none = dir.Path() / "none.ppm";
    Port_SaveScreenshotPpm(none.c_str());
    EXPECT_FALSE(fs::exists(none));
}

// netpbm refuses a picture of no pixels: a scale past the picture keeps its top-left pixel.
TEST_F(Screenshots, AScaleBeyondThePictureStillWritesAPicture) {
    ScopedEnv scale("PORT_SHOT_SCALE", "8");
    hostWindows.hasWindow = true;
    hostWindows.pixelWidth = 9;
    hostWindows.pixelHeight = 5;
    renderer.picture = [](std::uint32_t x, std::uint32_t y) { return Pixel(31 - x, y, 0); };
    const fs::path path = dir.Path() / "tiny.ppm";
    Port_SaveScreenshotPpm(path.c_str());
    const std::vector<std::uint8_t> file = ReadFile(path);
    const std::string header = "P6\n1 1\n255\n";
    // 9 / 8 is 1 but 5 / 8 is 0, so the height has to be raised to 1. The one pixel left is (0,
    // 0), which is full red.
    ASSERT_EQ(Header(file, header.size()), header);
    EXPECT_EQ(
        std::vector<std::uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(header.size()), file.end()),
        (std::vector<std::uint8_t>{255, 0, 0}));
}

TEST_F(Screenshots, TheEightBitCopyIsUsedOnlyWhenItsSizeMatches) {
    const std::uint16_t pixels[2] = {Pixel(31, 0, 0), Pixel(31, 0, 0)};
    {
        std::lock_guard lock(Orro::LastScreenPicture().mutex);
        Orro::LastScreenPicture().picture = Orro::ScreenPicture{{10, 20, 30, 255, 40, 50, 60, 255}, 2, 1};
    }
    const fs::path path = dir.Path() / "copy.ppm";
    const auto lastSix = [&] {
        const std::vector<std::uint8_t> file = ReadFile(path);
        return std::vector<std::uint8_t>(file.end() - 6, file.end());
    };
    Port_WritePpm(path.c_str(), 2, 1, pixels);
    EXPECT_EQ(lastSix(), (std::vector<std::uint8_t>{30, 20, 10, 60, 50, 40}));
    // 1 x 2 has as many pixels as the stored 2 x 1 copy, so comparing only the number of bytes
    // would wrongly accept it. The 16-bit pixels are used instead.
    Port_WritePpm(path.c_str(), 1, 2, pixels);
    EXPECT_EQ(lastSix(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0}));
}

TEST_F(Screenshots, FolderShotsAreWrittenEveryFifteenthStepWhenTheScreenChanged) {
    fs::create_directories(Shots());
    ScopedEnv folder("PORT_SCREENSHOT_DIR", Shots().string());
    Port::StoreRetraceCount(42);
    testing::internal::CaptureStderr();
    ChangingSteps(30);
    renderer.picture = nullptr; // unchanged from here: black
    for (int i = 0; i < 30; ++i) {
        Port::RunScreenshotStep();
    }
    // Changes are found at steps 15, 30 and 45, the last being the turn to black; step 60 sees the
    // same black and prints nothing. Every seventh of 307,200 pixels makes 43,886 samples.
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "[shot] frame 42 changed (nonzero samples 43886)\n[shot] frame 42 changed (nonzero samples 43886)\n"
        "[shot] frame 42 changed (nonzero samples 0)\n");
    // The retrace count stays at 42, so the three shots share one name and overwrite each other.
    EXPECT_EQ(Files(), std::vector<std::string>{"frame_00042.ppm"});
    EXPECT_EQ(Header(ReadFile(Shots() / "frame_00042.ppm"), 15), "P6\n640 480\n255\n");

    // The next step is the 61st and its picture has not changed, so only the request can cause a
    // shot. It is due because 43 has passed 42; the file takes the current count and the request
    // goes back to 0.
    Port_RequestStopShot(42);
    Port::StoreRetraceCount(43);
    Port::RunScreenshotStep();
    EXPECT_EQ(Port::StopShotFrame(), 0u);
    EXPECT_EQ(Files(), (std::vector<std::string>{"frame_00042.ppm", "stop_00043.ppm"}));
}

TEST_F(Screenshots, TheBudgetRefusesChangedFramesOnceButNotStopShots) {
    fs::create_directories(Shots());
    ScopedEnv folder("PORT_SCREENSHOT_DIR", Shots().string());
    ScopedEnv budget("PORT_SCREENSHOT_MAX_MB", "1");
    ScopedEnv realtime("PORT_REALTIME", "1"); // files numbered by the step
    Port::ResetRuntimeForTests();
    testing::internal::CaptureStderr();
    ChangingSteps(45);
    const std::string lines = testing::internal::GetCapturedStderr();
    // One file is 921,615 bytes: the first fits into 1 MB, the second, at step 30, would pass it.
    // The refusal is printed once, so step 45 adds no line, and less than one whole megabyte reads
    // as 0 MB written.
    EXPECT_EQ(lines, "[shot] frame 15 changed (nonzero samples 43886)\n"
                     "[shot] PORT_SCREENSHOT_MAX_MB reached (0 MB written), no more changed frames saved\n");
    // Step 46 is no multiple of 15 and the budget is used up, yet the stop shot is still written.
    Port_RequestStopShot(1);
    ChangingSteps(1);
    EXPECT_EQ(Files(), (std::vector<std::string>{"frame_00015.ppm", "stop_00046.ppm"}));
}

TEST_F(Screenshots, TheStepFeedsTheFreezeCheckAndSkipsWithoutAPicture) {
    ScopedEnv check("PORT_FREEZE_CHECK", "1");
    Port::ResetRuntimeForTests();
    Port::RunScreenshotStep();
    // No folder is set, so this read is made for the freeze check alone.
    EXPECT_EQ(renderer.reads, 1);
    // The count stays at 1 through both cases: no interpreter, then a window of width 0.
    renderer.interpreter = false;
    Port::RunScreenshotStep();
    window->mWidth = 0;
    renderer.interpreter = true;
    Port::RunScreenshotStep();
    EXPECT_EQ(renderer.reads, 1);
}

TEST_F(Screenshots, StopOnlyRunsTheStepForAStopShot) {
    fs::create_directories(Shots());
    ScopedEnv folder("PORT_SCREENSHOT_DIR", Shots().string());
    ScopedEnv stopOnly("PORT_SCREENSHOT_STOP_ONLY", "1");
    // The freeze check reads the picture too, so it is switched off to leave the stop shot as the
    // only reason for a read.
    ScopedEnv check("PORT_FREEZE_CHECK", "0");
    Port::ResetRuntimeForTests();
    ChangingSteps(30);
    // Steps 15 and 30 would normally look for a change; here they must not even read the picture.
    EXPECT_EQ(renderer.reads, 0);
    Port_RequestStopShot(3);
    Port::StoreRetraceCount(3);
    ChangingSteps(1);
    EXPECT_EQ(Files(), std::vector<std::string>{"stop_00003.ppm"});
}

using ScreenshotsDeathTest = Screenshots;

TEST_F(ScreenshotsDeathTest, AStuckScreenEndsTheRunAsAFreeze) {
    // In this style the child process runs the test again from its start instead of going on from
    // a fork, which is the more dependable way once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fs::create_directories(Shots());
    ScopedEnv folder("PORT_SCREENSHOT_DIR", Shots().string());
    const auto unchangedSteps = [this](int count) {
        ChangingSteps(15);
        renderer.picture = nullptr;
        for (int i = 0; i < count; ++i) {
            Port::RunScreenshotStep();
        }
    };
    // The last change is the black screen at step 30; stuck once more than 360 steps have passed
    // since, at step 405.
    EXPECT_EXIT(unchangedSteps(390), testing::ExitedWithCode(3), "screen unchanged since frame 30, stopping");
    Port::ResetScreenshotsForTests();
    // Runs in the test process itself: 15 + 389 stops at step 404, one short of the end. The reset
    // before it starts the count of steps again.
    unchangedSteps(389);
    {
        ScopedEnv stuck("PORT_SCREENSHOT_STUCK", "1");
        Port::ResetScreenshotsForTests();
        // With the switch at 1 the limit is much shorter: the run ends by step 105, that is 75
        // steps after the last change.
        EXPECT_EXIT(unchangedSteps(90), testing::ExitedWithCode(3), "unchanged since frame 30");
    }
    ScopedEnv noStop("PORT_SCREENSHOT_NOSTOP", "1");
    Port::ResetScreenshotsForTests();
    unchangedSteps(400);
    // Getting here is the check: the 400 black steps go past step 405, where a stop would have
    // ended the whole test process.
    SUCCEED();
}

} // namespace
