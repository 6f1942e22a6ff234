// The details panel's texts: the delay before its lines and the cue as it ends, and the box
// growing upward from y 186 to hold its lines, with a sub-area name above them or without.

#include "../../GameFixtures.h"

#include "game/audio/SoundCues.h"
#include "game/fragments/zantdex_area_map/AreaMap.h"
#include "game/fragments/zantdex_area_map/AreaMapScreen.h"
#include "game/graphics/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace KorvaneTest {
namespace {

std::vector<std::int32_t> gDrawCues;
void RecordDrawCue(std::int32_t cue) { gDrawCues.push_back(cue); }

TEST(AreaMapTexts, TheDetailsBoxWaitsOneFrameThenStandsOnY186AboveItsLines) {
    for (const bool subAreas : {false, true}) {
        SCOPED_TRACE(subAreas);
        FrameList frame;
        ASSERT_NE(Text_Init(0, 0), nullptr);
        gDrawCues.clear();
        Sound_SetCueListenerForTests(RecordDrawCue);
        gAreaMap = AreaMapState{};
        gAreaMapView = AreaMapView{};
        gAreaMapScreen = AreaMapScreenState{};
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
        AreaRecord list[3] = {};
        list[0].area = 4;
        list[1].area = 4;
        list[1].sub = subAreas ? 1 : 0;
        list[2].area = -1;
        gAreaMap.list = list;
        gAreaMap.selectedRecord = &list[0];
        gAreaMapView.detailsShown = 1;
        gAreaMapView.detailsDelay = 1;

        AreaMap_DrawTexts();
        EXPECT_EQ(gAreaMapView.detailsDelay, 0);
        EXPECT_EQ(gDrawCues, std::vector<std::int32_t>{74}) << "the cue as the delay ends";
        const int height = subAreas ? 20 + 2 * 12 : 8 + 2 * 12;
        EXPECT_EQ(gAreaMapScreen.boxH, height);
        EXPECT_EQ(gAreaMapScreen.boxY, 186 - height);
        AreaMap_DrawTexts();
        EXPECT_EQ(gDrawCues.size(), 1u) << "once";
        EXPECT_EQ(gAreaMapScreen.boxY, 186 - height) << "settled";

        Sound_SetCueListenerForTests(nullptr);
        Text_Free();
        gAreaMap = AreaMapState{};
    }
}

} // namespace
} // namespace KorvaneTest
