// The adapter's tier and the recommendation for known machines, without a window: the adapters
// come from records the tests write or from PORT_DEBUG_GPU.

#include "port/launcher/GraphicsRecommendation.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <SDL3/SDL.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

namespace L = Port::Launcher;
using KorvaneTest::ScopedEnv;

// Unsigned 64 bits keep products such as 65536 * kMiB, which is 2^36, from overflowing.
constexpr std::uint64_t kMiB = 1ull << 20;

// By default neither integrated nor discrete, with no video memory and 8 GiB installed. Sizes come
// in as MiB and are stored as bytes. The vendor text and id stay unset, so a test that needs them
// fills them in afterwards.
L::GraphicsInfo Adapter(const char* renderer, bool integrated = false, bool discrete = false,
                        std::uint64_t videoMiB = 0, std::uint64_t installedMiB = 8192) {
    L::GraphicsInfo info;
    info.renderer = renderer;
    info.integrated = integrated;
    info.discrete = discrete;
    info.videoMemory = videoMiB * kMiB;
    info.installedMemory = installedMiB * kMiB;
    return info;
}

TEST(GpuNames, NormalisingLowersAndDropsTheMarksAndModelNumbersFollowTheirWord) {
    const struct {
        const char* name;
        const char* normalized;
    } names[] = {
        {"Adreno (TM) 650", "adreno  650"},
        {"Intel(R) Iris(R) Xe Graphics", "intel iris xe graphics"},
        {"AMD Radeon\xE2\x84\xA2 780M", "amd radeon 780m"},
        {"Intel\xC2\xAE Arc(tm) A770", "intel arc a770"},
        {"GeForce (R)TX", "geforce tx"},
    };
    // A mark is cut out without tidying the spaces around it: "Adreno (TM) 650" keeps two spaces,
    // and "(R)TX" closes up to "tx". The number search below therefore has to step over more than
    // one space.
    for (const auto& n : names) {
        EXPECT_EQ(L::NormalizeGpuName(n.name), n.normalized) << n.name;
    }

    const struct {
        const char* text;
        const char* word;
        int number;
    } numbers[] = {
        {"adreno  650", "adreno", 650},
        {"apple m2 pro", "apple m", 2},
        {"apple max", "apple m", -1},
        {"adreno", "adreno", -1},
        {"adreno (x)", "adreno", -1},
        {"mali-g610", "mali-g", 610},
        {"x 12345678", "x", 123456},
        {"powervr", "adreno", -1},
        {"adreno--730 and 540", "adreno", 730},
    };
    // Spaces and hyphens between the word and its number are skipped, anything else ends the
    // search with -1, as in "adreno (x)" or the "a" after "apple m" in "apple max". Only the first
    // number counts, so "adreno--730 and 540" gives 730, and at most six digits are read, which
    // keeps a long run of digits within an int.
    for (const auto& n : numbers) {
        EXPECT_EQ(L::GpuModelNumber(n.text, n.word), n.number) << n.text << " / " << n.word;
    }
}

TEST(GpuTiers, TheRulesApplyInOrderAsPlainSubstringTests) {
    // The name says nothing about the maker, so only the vendor id can lead to the AMD rules.
    L::GraphicsInfo amdDiscrete = Adapter("Custom 9000", false, true, 4096);
    amdDiscrete.vendorId = 0x1002;
    // A copy that differs in video memory alone, so its step from tier 3 to 4 can come from
    // nothing else.
    L::GraphicsInfo amdBig = amdDiscrete;
    amdBig.videoMemory = 32768 * kMiB;
    // No "Intel" in the name: the PCI vendor id has to be enough.
    L::GraphicsInfo intelById = Adapter("Mesa DRI Unknown");
    intelById.vendorId = 0x8086;
    // Here the maker appears only in the vendor text, with neither a telling name nor an id.
    L::GraphicsInfo nvidiaByVendorText = Adapter("NV137");
    nvidiaByVendorText.vendor = "NVIDIA Corporation";
    L::GraphicsInfo both = Adapter("Intel Graphics over NVIDIA RTX");

    const struct {
        L::GraphicsInfo info;
        int tier;
    } cases[] = {
        {Adapter("llvmpipe (LLVM 15.0.7, 256 bits)"), 0},
        {Adapter("Microsoft Basic Render Driver"), 0},
        {Adapter("NVIDIA software rasterizer", false, true), 0},
        {Adapter("Apple M1"), 3},
        {Adapter("Apple M2 Pro"), 4},
        {Adapter("Apple M1 Max"), 4},
        {Adapter("Apple M3 Ultra"), 4},
        {Adapter("Apple A17 Pro GPU"), 4},
        {Adapter("Intel(R) UHD Graphics 620", true), 1},
        {Adapter("Intel(R) UHD Graphics 620", false, true), 3},
        {Adapter("Intel(R) Iris(R) Xe Graphics", true), 2},
        {Adapter("Intel(R) Arc(TM) Graphics", true), 2},
        {Adapter("Intel(R) Arc(TM) A770 Graphics"), 3},
        {intelById, 1},
        {both, 1}, // the Intel rules come first
        {Adapter("NVIDIA GeForce RTX 3060", false, true), 4},
        {Adapter("NVIDIA GeForce MX250", false, true), 2},
        {Adapter("NVIDIA GeForce GT 1030", false, true), 1},
        {Adapter("NVIDIA GeForce GTX 1060 6GB", false, true), 3},
        {Adapter("Quadro P1000"), 3},
        {nvidiaByVendorText, 3},
        {Adapter("AMD Radeon 780M", true), 2},
        {Adapter("AMD Radeon RX 580", false, true, 8192), 1},
        {Adapter("AMD Radeon RX 580", false, true, 32768), 1},
        {Adapter("AMD Radeon(TM) Vega 8"), 2},
        {amdDiscrete, 3},
        {amdBig, 4},
        {Adapter("Adreno (TM) 650", true), 1},
        {Adapter("Adreno (TM) 730", true), 2},
        {Adapter("Adreno (TM) 540", true), 0},
        {Adapter("Adreno", true), 0},
        {Adapter("Mali-G52", true), 0},
        {Adapter("Mali-G610 MC6", true), 1},
        {Adapter("Mali-G710", true), 1},
        {Adapter("Immortalis-G715", true), 2},
        {Adapter("Samsung Xclipse 920", true), 2},
        {Adapter("PowerVR Rogue GE8320", true), 0},
        {L::GraphicsInfo{}, 2},
        {Adapter("Mystery", false, true), 3},
        {Adapter("Mystery", true), 1},
    };
    // The order of the rules shows in names that match several: a software rasterizer is tier 0
    // even when it says NVIDIA and is flagged discrete. The flags can move one and the same name,
    // as UHD Graphics 620 is 1 when integrated and 3 when discrete. An Adreno without a number
    // gets the lowest tier like the 540, while a wholly empty record lands in the middle at 2.
    for (const auto& c : cases) {
        EXPECT_EQ(L::ClassifyGpu(c.info), c.tier) << c.info.renderer;
    }

    const char* names[] = {"very weak", "weak", "medium", "strong", "very strong", "?", "?"};
    const int tiers[] = {0, 1, 2, 3, 4, 5, -1};
    // Tiers past either end, 5 and -1, must give "?" and not read outside the names.
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(L::GpuTierName(tiers[i]), names[i]);
    }
}

TEST(GraphicsRecommendations, KnownMachinesGetTheFirstConfigurationWithinTheirBudgets) {
    // Besides the name, the flags and memory sizes matter here, because a configuration has to fit
    // a memory budget as well as a cost budget.
    const L::GraphicsInfo hd520 = Adapter("Intel(R) HD Graphics 520", true, false, 0, 8192);
    const L::GraphicsInfo irisXe = Adapter("Intel(R) Iris(R) Xe Graphics", true, false, 0, 16384);
    const L::GraphicsInfo gtx1060 = Adapter("NVIDIA GeForce GTX 1060 6GB", false, true, 6144, 16384);
    const L::GraphicsInfo m1 = Adapter("Apple M1", false, false, 5120, 8192);
    const L::GraphicsInfo m1Max = Adapter("Apple M1 Max", false, false, 49152, 65536);
    const L::GraphicsInfo mali = Adapter("Mali-G52", true, false, 0, 4096);
    const L::GraphicsInfo llvmpipe = Adapter("llvmpipe (LLVM 15.0.7, 256 bits)", false, false, 0, 8192);
    const L::GraphicsInfo smallMemory = Adapter("NVIDIA GeForce RTX 4090", false, true, 512, 65536);

    const struct {
        const char* label;
        // A reference to one of the adapters above, which outlive the table.
        const L::GraphicsInfo& info;
        int width, height;
        // Mode 0 matches the window and has value 0, mode 1 is a multiple of the native picture,
        // and mode 2 is a fixed height in lines.
        int mode, value, samples;
        bool smooth;
        int tier;
        // The printout's figures: the cost to two places, the memory in whole MB; negative when
        // not checked.
        double cost;
        int megabytes;
    } cases[] = {
        {"HD 520 at 720p", hd520, 1280, 720, 1, 2, 1, false, 1, 0.41, 420},
        {"HD 520 at 1080p", hd520, 1920, 1080, 1, 2, 1, false, 1, 0.41, 420},
        {"HD 520 at 1440p", hd520, 2560, 1440, 1, 2, 1, false, 1, 0.41, 420},
        {"HD 520 at 3024 x 1964", hd520, 3024, 1964, 1, 2, 1, false, 1, 0.41, 420},
        {"Iris Xe at 720p", irisXe, 1280, 720, 0, 0, 4, true, 2, 2.21, -1},
        {"Iris Xe at 1080p", irisXe, 1920, 1080, 0, 0, 1, true, 2, 2.07, -1},
        {"Iris Xe at 1440p", irisXe, 2560, 1440, 2, 1080, 1, true, 2, 2.07, -1},
        {"Iris Xe at 3024 x 1964", irisXe, 3024, 1964, 2, 1080, 1, true, 2, 2.07, -1},
        {"GTX 1060 at 720p", gtx1060, 1280, 720, 0, 0, 4, true, 3, -1, -1},
        {"GTX 1060 at 1080p", gtx1060, 1920, 1080, 0, 0, 4, true, 3, -1, -1},
        {"GTX 1060 at 1440p", gtx1060, 2560, 1440, 0, 0, 2, true, 3, -1, -1},
        {"GTX 1060 at 3024 x 1964", gtx1060, 3024, 1964, 0, 0, 1, true, 3, 5.94, -1},
        {"M1 at 3024 x 1964", m1, 3024, 1964, 2, 1440, 1, true, 3, 3.69, 611},
        {"M1 Max at 3024 x 1964", m1Max, 3024, 1964, 0, 0, 4, true, 4, 14.25, -1},
        {"Mali-G52: two samples fit without smooth motion", mali, 1920, 1080, 1, 1, 2, false, 0, 0.16, 410},
        {"llvmpipe", llvmpipe, 1280, 720, 1, 1, 2, false, 0, 0.16, 410},
        {"512 MiB of video memory: nothing fits, the native picture anyway", smallMemory, 1920, 1080, 1, 1, 1,
         false, 4, 0.10, 405},
    };
    // Traced for the HD 520: twice native is 852 x 480 = 408,960 pixels, so the cost is 0.41, and
    // at 52 bytes a pixel plus 400 MiB it needs 420 MB, whatever the display. For the Iris Xe at
    // 1440p the window's size is too dear, so it falls to 1080 lines: 1920 x 1080 pixels cost
    // 2.07, the same as Match window on a 1080p display. With 512 MiB of video memory even the 405
    // MB of the native picture are over the budget, yet a recommendation still comes back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const L::GraphicsRecommendation r = L::RecommendGraphicsFor(c.info, c.width, c.height, true);
        EXPECT_EQ(r.resolutionMode, c.mode);
        EXPECT_EQ(r.resolutionValue, c.value);
        EXPECT_EQ(r.samples, c.samples);
        EXPECT_EQ(r.smoothMotion, c.smooth);
        EXPECT_EQ(r.tier, c.tier);
        if (c.cost >= 0) {
            // Half a unit of the second decimal: the exact 0.40896 passes for the listed 0.41.
            EXPECT_NEAR(r.cost, c.cost, 0.005);
        }
        if (c.megabytes >= 0) {
            // Rounded to the nearest whole MiB, as the table's figures are: 420.28 counts as 420.
            EXPECT_EQ(std::lround(static_cast<double>(r.memory) / kMiB), c.megabytes);
        }
    }
}

TEST(GraphicsRecommendations, CostAndMemoryAreThoseOfTheChosenConfiguration) {
    // Match window at 1280 x 720 with four samples and smooth motion: 921,600 pixels, 2.4 times the
    // cost, 184 bytes a pixel and the fixed 400 MiB.
    const L::GraphicsRecommendation r = L::RecommendGraphicsFor(
        Adapter("Intel(R) Iris(R) Xe Graphics", true, false, 0, 16384), 1280, 720, true);
    // 1280 x 720 is 0.9216 million pixels, so the cost is 2.21184; the table above has the same
    // case rounded to 2.21.
    EXPECT_DOUBLE_EQ(r.cost, 0.9216 * 2.4);
    EXPECT_EQ(r.memory, 921600ull * 184 + 400 * kMiB);

    // The fallback at 4:3: 320 x 240 pixels at 52 bytes.
    const L::GraphicsRecommendation fallback =
        L::RecommendGraphicsFor(Adapter("Tiny", false, true, 512), 1920, 1080, false);
    // The false argument selects 4:3, so the native 240 lines are 320 wide and not 426. That makes
    // 76,800 pixels, a cost of 0.0768 and 3,993,600 bytes on top of the fixed part.
    EXPECT_DOUBLE_EQ(fallback.cost, 320.0 * 240 / 1e6);
    EXPECT_EQ(fallback.memory, 320ull * 240 * 52 + 400 * kMiB);
}

TEST(GraphicsRecommendations, AnUnknownDisplaySizeIsTakenAsFullHd) {
    const L::GraphicsInfo irisXe = Adapter("Intel(R) Iris(R) Xe Graphics", true, false, 0, 16384);
    const L::GraphicsRecommendation fullHd = L::RecommendGraphicsFor(irisXe, 1920, 1080, true);
    // One side of zero or less is enough to discard both: 1600 x 0 becomes 1920 x 1080 and does
    // not keep its 1600. The cost shows it, since it grows with the pixel count.
    for (const auto& size : {std::pair{0, 0}, std::pair{-5, 900}, std::pair{1600, 0}}) {
        const L::GraphicsRecommendation r = L::RecommendGraphicsFor(irisXe, size.first, size.second, true);
        EXPECT_EQ(r.resolutionMode, fullHd.resolutionMode);
        EXPECT_EQ(r.samples, fullHd.samples);
        EXPECT_EQ(r.cost, fullHd.cost) << size.first << " x " << size.second;
    }
}

TEST(GraphicsRecommendations, TheSummaryNamesAdapterTierResolutionSamplesAndSmoothMotion) {
    // The widths in the text follow the aspect, so it is fixed here instead of being taken from
    // the environment.
    ScopedEnv aspect("PORT_ASPECT", "16:9");
    L::GraphicsRecommendation r;
    r.resolutionMode = 0;
    r.resolutionValue = 0;
    // A single sample reads as "no anti-aliasing", not as "1x".
    r.samples = 1;
    r.smoothMotion = true;
    r.tier = 2;
    EXPECT_EQ(L::DescribeGraphicsRecommendation(Adapter("Intel(R) Iris(R) Xe Graphics"), r),
              "Intel(R) Iris(R) Xe Graphics (medium): Match window, no anti-aliasing, Smooth motion on");

    // Twice the native 426 x 240 is 852 x 480. The width is doubled after it was cut to a whole
    // number; 480 x 16 / 9 would give 853.
    r.resolutionMode = 1;
    r.resolutionValue = 2;
    r.samples = 4;
    r.smoothMotion = false;
    // A tier outside 0 to 4 and an empty renderer both still give a readable line, with "?" and
    // "Unknown graphics" in their places.
    r.tier = 7;
    EXPECT_EQ(L::DescribeGraphicsRecommendation(L::GraphicsInfo{}, r),
              "Unknown graphics (?): 2x 852 x 480, 4x anti-aliasing, Smooth motion off");

    // The whole line is cut at 255 characters, so a name of 300 leaves no room for the tier or the
    // settings after it.
    const std::string longName(300, 'n');
    const std::string cut = L::DescribeGraphicsRecommendation(Adapter(longName.c_str()), r);
    EXPECT_EQ(cut, std::string(255, 'n'));
}

TEST(GraphicsRecommendations, TheCalibrationPrintsEveryReferenceAdapterAtFourSizes) {
    ScopedEnv aspect("PORT_ASPECT", "16:9");
    // Output is captured from here until GetCapturedStdout, which also ends the capture, so
    // nothing but the printout may be written to stdout in between.
    testing::internal::CaptureStdout();
    L::PrintGraphicsCalibration();
    const std::string out = testing::internal::GetCapturedStdout();

    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) {
        all.push_back(line);
    }
    // 18 adapters at four sizes make 72 lines. This has to be an ASSERT because all[71] below
    // would read past the end of a shorter list.
    ASSERT_EQ(all.size(), 18u * 4u);
    // The first adapter at the first size and the last one at the last size fix the order of the
    // rows, the column widths and the rounding of the figures.
    EXPECT_EQ(all[0], "Intel(R) HD Graphics 520                       1280x720   (weak): 2x 852 x 480, no "
                      "anti-aliasing, Smooth motion off  (0.41 MP-eq, 420 MB)");
    EXPECT_EQ(all[71],
              "llvmpipe (LLVM 15.0.7, 256 bits)               3024x1964  (very weak): Native 426 x 240, 2x "
              "anti-aliasing, Smooth motion off  (0.16 MP-eq, 410 MB)");
}

// The adapter query without a game window: only PORT_DEBUG_GPU gives it an adapter.
TEST(GraphicsQuery, WithoutAWindowTheRecordIsEmptyButForTheInstalledMemory) {
    // An inherited value would supply an adapter and fill the record that has to be empty here.
    ScopedEnv debugGpu("PORT_DEBUG_GPU", std::nullopt);
    const L::GraphicsInfo info = L::QueryGraphicsInfo();
    EXPECT_TRUE(info.renderer.empty());
    EXPECT_TRUE(info.vendor.empty());
    EXPECT_FALSE(info.integrated || info.discrete);
    EXPECT_EQ(info.videoMemory, 0u);
    EXPECT_EQ(info.installedMemory, static_cast<std::uint64_t>(SDL_GetSystemRAM()) * kMiB);
    // An empty record counts as medium, the same as in the tier table.
    EXPECT_EQ(L::ClassifyGpu(info), 2);

    // No window: the display counts as 1920 x 1080.
    ScopedEnv aspect("PORT_ASPECT", "16:9");
    // With the aspect set to 16:9 this must equal the direct call with true as its last argument.
    const L::GraphicsRecommendation r = L::RecommendGraphics();
    const L::GraphicsRecommendation expected = L::RecommendGraphicsFor(info, 1920, 1080, true);
    EXPECT_EQ(r.resolutionMode, expected.resolutionMode);
    EXPECT_EQ(r.resolutionValue, expected.resolutionValue);
    EXPECT_EQ(r.samples, expected.samples);
    EXPECT_EQ(r.cost, expected.cost);
}

// The value is the adapter's name, then after commas the words "integrated" or "discrete" and a
// video memory size in MiB, all of them optional.
TEST(GraphicsQuery, PortDebugGpuDescribesTheAdapter) {
    const struct {
        const char* value;
        const char* renderer;
        bool integrated, discrete;
        std::uint64_t videoMiB;
    } cases[] = {
        {"Intel(R) HD Graphics 520,integrated", "Intel(R) HD Graphics 520", true, false, 0},
        {"NVIDIA GeForce MX250,discrete,2048", "NVIDIA GeForce MX250", false, true, 2048},
        {"Apple M1", "Apple M1", false, false, 0},
        {"Apple M1,5120", "Apple M1", false, false, 5120},
        {"Card,Discrete,integrated,lots", "Card", true, false, 0},
        {"integrated discrete", "integrated discrete", false, false, 0},
        {"", "", false, false, 0},
    };
    // "Card,Discrete,integrated,lots" shows how parts are read: the words are matched in lower
    // case only, so "Discrete" is ignored, and "lots" is no number and leaves the memory at 0. A
    // size may follow the name directly, as in "Apple M1,5120". Without a comma the whole text is
    // the name, even if it reads "integrated discrete".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ScopedEnv debugGpu("PORT_DEBUG_GPU", c.value);
        const L::GraphicsInfo info = L::QueryGraphicsInfo();
        EXPECT_EQ(info.renderer, c.renderer);
        EXPECT_EQ(info.integrated, c.integrated);
        EXPECT_EQ(info.discrete, c.discrete);
        EXPECT_EQ(info.videoMemory, c.videoMiB * kMiB);
        // The variable sets neither the vendor text nor the id, so a described adapter is
        // classified by its name, flags and memory. The installed memory is still the real
        // machine's, which can affect what is recommended for it.
        EXPECT_TRUE(info.vendor.empty());
        EXPECT_EQ(info.vendorId, 0u);
        EXPECT_EQ(info.installedMemory, static_cast<std::uint64_t>(SDL_GetSystemRAM()) * kMiB);
    }
}

} // namespace
