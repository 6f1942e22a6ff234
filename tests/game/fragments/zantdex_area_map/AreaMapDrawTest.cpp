// The details panel's texts: the delay before its lines and the cue as it ends, and the box
// growing upward from y 186 to hold its lines, with a sub-area name above them or without. The
// markers: their colours, their pulse and which of them are drawn, at their places. The framed box:
// its shaded middle and its edges and corners stretched and mirrored into place.

#include "../../GameFixtures.h"
#include "../lab_library/LabFixture.h"

#include "game/audio/SoundCues.h"
#include "game/fragments/zantdex_area_map/AreaMap.h"
#include "game/fragments/zantdex_area_map/AreaMapScreen.h"
#include "game/graphics/Text.h"

#include <gtest/gtest.h>

#include <cmath>

#include <array>
#include <vector>

namespace KorvaneTest {
namespace {

// The cue listener is a plain function with no state of its own, so it records here. Each pass
// clears the vector before it installs the listener.
std::vector<std::int32_t> gDrawCues;
void RecordDrawCue(std::int32_t cue) {
    gDrawCues.push_back(cue);
}

TEST(AreaMapTexts, TheDetailsBoxWaitsOneFrameThenStandsOnY186AboveItsLines) {
    // The passes differ in the second record's sub-area alone, which decides whether room for a
    // name is added above the lines.
    for (const bool subAreas : {false, true}) {
        SCOPED_TRACE(subAreas);
        FrameList frame;
        ASSERT_NE(Text_Init(0, 0), nullptr);
        gDrawCues.clear();
        Sound_SetCueListenerForTests(RecordDrawCue);
        gAreaMap = AreaMapState{};
        gAreaMapView = AreaMapView{};
        gAreaMapScreen = AreaMapScreenState{};
        // A starting place that neither pass ends at, so the expected boxY shows the box was
        // moved.
        gAreaMapScreen.boxX = 20;
        gAreaMapScreen.boxY = 96;
        gAreaMap.foundCount = 1;
        gAreaMap.selectedArea = 4;
        // Morning and day slots: two lines.
        const std::uint8_t morning[] = {1, 25, 3, 5, 2}, day[] = {2, 25, 4, 4, 3};
        for (int i = 0; i < 5; ++i) {
            gAreaMap.details.bytes[AREA_DETAILS_MORNING + i] = morning[i];
            gAreaMap.details.bytes[AREA_DETAILS_DAY + i] = day[i];
        }
        // Two records of the selected area and an end record. With sub 1 in the second, the area
        // has more than one floor and the box needs its name line.
        AreaRecord list[3] = {};
        list[0].area = 4;
        list[1].area = 4;
        list[1].sub = subAreas ? 1 : 0;
        list[2].area = -1;
        // The state now points at a local array, so it is reset at the end of the pass, before the
        // array goes out of scope.
        gAreaMap.list = list;
        gAreaMap.selectedRecord = &list[0];
        gAreaMapView.detailsShown = 1;
        // A delay of 1 runs out during the first draw, so that same call plays the cue and sizes
        // the box.
        gAreaMapView.detailsDelay = 1;

        AreaMap_DrawTexts();
        EXPECT_EQ(gAreaMapView.detailsDelay, 0);
        EXPECT_EQ(gDrawCues, std::vector<std::int32_t>{74}) << "the cue as the delay ends";
        // Two lines at 12 each make 24. With a name the height is 44 and the top lies at 142;
        // without one it is 32 and 154.
        const int height = subAreas ? 20 + 2 * 12 : 8 + 2 * 12;
        EXPECT_EQ(gAreaMapScreen.boxH, height);
        EXPECT_EQ(gAreaMapScreen.boxY, 186 - height);
        // A second draw with the delay already at 0 must not repeat the cue or move the box
        // further up.
        AreaMap_DrawTexts();
        EXPECT_EQ(gDrawCues.size(), 1u) << "once";
        EXPECT_EQ(gAreaMapScreen.boxY, 186 - height) << "settled";

        Sound_SetCueListenerForTests(nullptr);
        Text_Free();
        gAreaMap = AreaMapState{};
    }
}

TEST(AreaMapMarkers, TheColourFollowsHowTheSpeciesIsMetThere) {
    struct Case {
        std::uint32_t flags;
        std::uint32_t colour;
    };
    const std::uint32_t blue = 0x0080FF00u, violet = 0xC832C800u, red = 0xFF646400u;
    // Only the low byte counts. Bits 0x08 and 0x10 alone give blue, other bits alone give red, and
    // a mix gives violet: 0x30 is 0x10 with 0x20. The upper bits change nothing, so 0x4901 is
    // coloured like 0x01 and 0x4908 like 0x08.
    const Case cases[] = {
        {0x08, blue}, {0x10, blue}, {0x18, blue},  {0x09, violet}, {0x30, violet},
        {0x01, red},  {0xE0, red},  {0x4901, red}, {0x4908, blue},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AreaMap_MarkerColour(c.flags), c.colour) << std::hex << c.flags;
    }
}

TEST(AreaMapMarkers, TheScaleIsFixedWhenZoomedAndPulsesInTheOverview) {
    SyntheticSineTable sines;
    // While zoomed, the frame number 7 has no effect on the scale.
    EXPECT_FLOAT_EQ(AreaMap_MarkerScale(1, 1, 7), 5.0f);
    EXPECT_FLOAT_EQ(AreaMap_MarkerScale(0, 1, 7), 3.0f);
    // At frame 0 the pulse's cosine is 1 and its sine 0, hence 5 + 1 in the first case and 3 + 0
    // in the second.
    EXPECT_NEAR(AreaMap_MarkerScale(1, 0, 0), 6.0f, 1e-3);
    EXPECT_NEAR(AreaMap_MarkerScale(0, 0, 0), 3.0f, 1e-3);
    // Frame 8: 16,000 of 65,536, about a quarter turn.
    const float theta = 16000.0f / 65536.0f * 2.0f * 3.14159265f;
    // The phase grows by 2,000 a frame. At frame 8 the sine is close to 1 and the cosine close to
    // 0, so the scales are about 3.5 and 5.04. The tolerance allows for the sine coming from a
    // table.
    EXPECT_NEAR(AreaMap_MarkerScale(0, 0, 8), 3.0f + 0.5f * std::sin(theta), 2e-3);
    EXPECT_NEAR(AreaMap_MarkerScale(1, 0, 8), 5.0f + std::cos(theta), 2e-3);
}

TEST(AreaMapMarkers, LitMarkersUpToTheFirstEmptyPlaceAreDrawnAtTheirPlaces) {
    SyntheticSineTable sines;
    FrameList frame;
    gAreaMap = AreaMapState{};
    gAreaMapView = AreaMapView{};
    gAreaMapScreen = AreaMapScreenState{};
    gAreaMapSceneData = AreaMapSceneData{};
    SceneCamera camera{};
    camera.eye = Vec3f{0.0f, 1000.0f, 1333.0f};
    // The view holds a pointer to the local camera, which is why gAreaMapView is cleared before
    // the test returns.
    gAreaMapView.cameras[0] = &camera;
    gAreaMapView.zoomed = 1;
    struct Place {
        std::int16_t area;
        std::uint32_t flags;
        std::int16_t a, b, c;
    };
    // Area 2 is not lit; area 0 ends the table, so area 5 behind it is never drawn.
    const Place places[] = {{1, 0x01, 100, 200, 30},
                            {2, 0, 1, 1, 1},
                            {3, 0x08, -40, 50, 7},
                            {0, 0x01, 0, 0, 0},
                            {5, 0x01, 9, 9, 9}};
    for (std::size_t i = 0; i < std::size(places); ++i) {
        AreaMarker& m = gAreaMap.markers[i];
        m.area = places[i].area;
        m.flags = places[i].flags;
        m.a = places[i].a;
        m.b = places[i].b;
        m.c = places[i].c;
    }
    gAreaMap.selectedArea = 3;

    AreaMap_DrawMarkers();
    std::vector<std::uint32_t> colours;
    std::vector<std::array<std::int16_t, 3>> at;
    // Reads the result back from the executed display list: one colour and one matrix are
    // collected for each marker drawn.
    for (const DisplayCommand& c : frame.Executed()) {
        // 0xFA sets the primitive colour, with red, green, blue and alpha packed in the second
        // word.
        if ((c.w0 >> 24) == 0xFA)
            colours.push_back(static_cast<std::uint32_t>(c.w1));
        // This command word loads a modelview matrix without pushing the old one; its second word
        // is the matrix's address.
        if (c.w0 == 0xDA380003u) {
            // A fixed-point matrix keeps the integer halves of its elements in the first eight
            // words, two to a word. Words 6 and 7 hold the last row, the translation: x and y
            // share word 6, and z is the upper half of word 7.
            const auto* m = reinterpret_cast<const FixedMatrix*>(c.w1);
            at.push_back({static_cast<std::int16_t>(m->m[6] >> 16), static_cast<std::int16_t>(m->m[6]),
                          static_cast<std::int16_t>(m->m[7] >> 16)});
        }
    }
    // Two colours for five places: area 2 is skipped and area 0 ends the walk. The low byte, zero
    // in the marker's own colour, carries the alpha.
    EXPECT_EQ(colours, (std::vector<std::uint32_t>{0xFF6464A0u, 0x0080FFE6u}))
        << "others 160, the selected 230";
    const std::vector<std::array<std::int16_t, 3>> places2{{100, 30, -200}, {-40, 7, -50}};
    EXPECT_EQ(at, places2) << "(a, c, -b)";
    gAreaMap = AreaMapState{};
    gAreaMapView = AreaMapView{};
}

// Supplies the two image groups the box is drawn from, with the edges sized differently from the
// corners so that a mix-up shows in the texture steps.
class AreaMapBox : public LabTest {
  protected:
    AreaMapBox() {
        InstallImageGroup(44, {{8, 8, 0, 2}});
        // 15: the side edge, 16: the top edge, 17: the lower corner, 18: the upper corner.
        std::vector<LabImage> frame(19, LabImage{16, 16, 0, 2});
        frame[15] = LabImage{16, 32, 0, 2};
        frame[16] = LabImage{32, 16, 0, 2};
        InstallImageGroup(42, frame);
        // Placed after the setup, so that Written() returns just what the box itself draws.
        Mark();
    }
};

TEST_F(AreaMapBox, TheMiddleIsShadedAndTheEdgesAndCornersAreMirroredIntoPlace) {
    AreaMap_DrawBox(20, 100, 100, 50);
    const std::vector<DisplayCommand> written = Written();
    // Texture coordinates count 32 to a texel, so this is texel 15, the last of a 16-texel side. A
    // mirrored piece starts there and steps backwards by 1024, one texel per pixel.
    constexpr int kFlip = 15 * 32;
    // The box spans 20 to 120 and 100 to 150. Corners take 16 pixels at each end, leaving 68
    // across and 18 down for the edges. A 32-texel edge therefore steps 32 * 1024 / 68 = 481
    // across and 1820 down, while the 8-texel middle is stretched over the whole box.
    EXPECT_EQ(TexRects(written), (std::vector<TexRect>{
                                     {0, 20, 100, 120, 150, 0, 0, 8 * 1024 / 100, 8 * 1024 / 50},
                                     {0, 36, 100, 104, 116, 0, 0, 32 * 1024 / 68, 1024},
                                     {0, 36, 134, 104, 150, 0, kFlip, 32 * 1024 / 68, -1024},
                                     {0, 20, 116, 36, 134, 0, 0, 1024, 32 * 1024 / 18},
                                     {0, 104, 116, 120, 134, kFlip, 0, -1024, 32 * 1024 / 18},
                                     {0, 20, 100, 36, 116, 0, 0, 1024, 1024},
                                     {0, 104, 100, 120, 116, kFlip, 0, -1024, 1024},
                                     {0, 20, 134, 36, 150, 0, 0, 1024, 1024},
                                     {0, 104, 134, 120, 150, kFlip, 0, -1024, 1024},
                                 }));
    // Two colours for nine rectangles: the eight frame pieces share one setting, made after the
    // middle is drawn.
    std::vector<std::uint32_t> prims;
    for (const DisplayCommand& c : OfOp(written, 0xFA))
        prims.push_back(static_cast<std::uint32_t>(c.w1));
    EXPECT_EQ(prims, (std::vector<std::uint32_t>{0x3232648Cu, 0xFFFFFFFFu}))
        << "the middle shaded, the frame white";
    EXPECT_EQ(EnvColors(written), std::vector<std::uint32_t>{0x00001EB4u});
}

TEST_F(AreaMapBox, ANarrowBoxKeepsItsCornersAndAnEmptyOneDrawsNothing) {
    // Two 16-pixel corners use up the full 32, so the edges have no length left and are dropped.
    AreaMap_DrawBox(0, 0, 32, 32);
    EXPECT_EQ(TexRects(Written()).size(), 5u) << "the middle and the four corners, no edges between them";
    Mark();
    // A width of 0 is enough to suppress everything, even though the height is 20.
    AreaMap_DrawBox(0, 0, 0, 20);
    EXPECT_TRUE(Written().empty());
}

} // namespace
} // namespace KorvaneTest
