// The details panel's lines over a selection's details of the test's own.

#include "game/fragments/zantdex_area_map/AreaMap.h"
#include "game/fragments/zantdex_area_map/AreaMapScreen.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace KorvaneTest {
namespace {

void Put(AreaDetails& d, int at, std::initializer_list<int> bytes) {
    for (int b : bytes) d.bytes[at++] = static_cast<std::uint8_t>(b);
}

// Every kind of slot filled once (kind slots of the other editions' list).
AreaDetails Everything() {
    AreaDetails d{};
    Put(d, AREA_DETAILS_MORNING, {1, 25, 3, 5, 2});
    Put(d, AREA_DETAILS_DAY, {2, 25, 4, 4, 3});
    Put(d, AREA_DETAILS_NIGHT, {4, 25, 6, 7, 4});
    Put(d, AREA_DETAILS_UNTIMED, {8, 25, 10, 12, 5});
    Put(d, AREA_DETAILS_EDITION_OTHER, {1, 25, 15});
    Put(d, AREA_DETAILS_KIND_OTHER + 6, {2, 20, 30, 5, 25, 6});
    Put(d, AREA_DETAILS_LEVELS + 4, {7, 25, 9, 7});
    Put(d, AREA_DETAILS_LEVELS + 8, {2, 25, 11, 1});
    Put(d, AREA_DETAILS_RANGE, {25, 40, 45, 8});
    return d;
}

struct Shown {
    std::vector<int> firstLabels;
    std::vector<int> highs;
};

Shown Lines(const AreaDetails& d, std::uint16_t region, std::uint16_t edition, std::vector<AreaMapDetailLine>* all = nullptr) {
    AreaMapDetailLine out[AREA_MAP_DETAIL_LINES];
    const int n = AreaMap_BuildDetailLines(&d, region, edition, out);
    Shown s;
    for (int i = 0; i < n; ++i) {
        s.firstLabels.push_back(out[i].labels[0]);
        s.highs.push_back(out[i].high);
        if (all != nullptr) all->push_back(out[i]);
    }
    return s;
}

TEST(AreaMapDetailLines, SlotsInOrderWithTheirLabelsPerRegionAndEdition) {
    const AreaDetails d = Everything();
    std::vector<AreaMapDetailLine> lines;
    const Shown first = Lines(d, 0, 2, &lines);
    EXPECT_EQ(first.firstLabels, (std::vector<int>{17, 18, 19, 20, 14, 12, 15, 15, 16}));
    EXPECT_EQ(first.highs, (std::vector<int>{5, 4, 7, 12, 15, 30, 9, 11, 45}));
    // The kind line is followed by its time labels (bits 1 and 4); the edition line is one text.
    EXPECT_EQ(lines[5].labels[1], 17);
    EXPECT_EQ(lines[5].labels[2], 19);
    EXPECT_EQ(lines[5].labels[3], 0);
    EXPECT_EQ(lines[4].joined, 1);
    EXPECT_EQ(lines[4].rate, -1);
    // Level lines: no stand-in label for all three times, the first time label otherwise.
    EXPECT_EQ(lines[6].emptyLabel, 0);
    EXPECT_EQ(lines[7].emptyLabel, 18);

    // Second generation: the value-8 line shows its highest level 4 higher.
    EXPECT_EQ(Lines(d, 0, 1).highs[3], 16);

    // Third region: no day or night lines, only the value-8 line is labelled, kinds without times.
    lines.clear();
    const Shown third = Lines(d, 2, 2, &lines);
    EXPECT_EQ(third.firstLabels, (std::vector<int>{0, 20, 14, 12, 15, 15, 16}));
    EXPECT_EQ(lines[3].labels[1], 0);

    // Edition 6 reads its own kind and edition slots: the other editions' ones are not shown.
    EXPECT_EQ(Lines(d, 2, 6).firstLabels, (std::vector<int>{0, 20, 15, 15, 16}));
}

TEST(AreaMapDetailLines, BoxGrowsUpwardFromItsBottom) {
    EXPECT_EQ(AreaMap_DetailsBoxHeight(0, 3), 44);
    EXPECT_EQ(AreaMap_DetailsBoxHeight(1, 3), 56);
    EXPECT_EQ(AreaMap_DetailsBoxHeight(0, 0), 8);
}

} // namespace
} // namespace KorvaneTest
