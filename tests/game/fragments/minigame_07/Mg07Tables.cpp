/*
 * Fills the global game data with simple, regular values on construction and empties it on
 * destruction. The constructor first resets everything, so a field it doesn't set, such as the
 * sprite and digit-frame tables, stays zero until a test fills it.
 */
#include "Mg07Tables.h"

#include <algorithm>
#include <iterator>

namespace KorvaneTest {

Mg07Tables::Mg07Tables() {
    CountData& d = gCountData;
    d = CountData{};
    const CountKindInfo moving{1.0f, {0, 0}, 6, 2, 0, 400, 300, 600};
    const CountKindInfo still{1.0f, {0, 0}, 0, 0, 0, 300, 0, 200};
    for (int k = 0; k < COUNT_KINDS; ++k) {
        d.kinds[k] = k == 3 || k == 4 ? still : moving;
    }
    std::fill(std::begin(d.shadows), std::end(d.shadows), CountKindShadow{0.5f, 5.0f, 10.0f});
    std::fill(std::begin(d.questions1), std::end(d.questions1), 0);
    std::fill(std::begin(d.questions2), std::end(d.questions2), 10);
    std::fill(std::begin(d.questions3), std::end(d.questions3), 3);
    std::fill(std::begin(d.questions4), std::end(d.questions4), 8);
    for (int i = 0; i < 15; ++i) {
        d.pool5[i] = i;
    }
    d.vars.paradeBase = 0;
    d.vars.digitMode = 2;
    d.vars.level = 1;
    std::fill(std::begin(d.depthGap), std::end(d.depthGap), 100);
    // Distance, elevation in radians, height looked at and field of view: from set to set the
    // camera comes closer and drops lower, from about 40 degrees at 3000 to about 5 at 1200.
    d.cameraSets[0] = CountCamera{3000.0f, 0.7f, 0.0f, 40.0f};
    d.cameraSets[1] = CountCamera{2000.0f, 0.35f, 50.0f, 30.0f};
    d.cameraSets[2] = CountCamera{1800.0f, 0.17f, 80.0f, 30.0f};
    d.cameraSets[3] = CountCamera{1200.0f, 0.09f, 120.0f, 25.0f};
    std::fill(std::begin(d.clickers), std::end(d.clickers), CountClickerFrames{1, 0});
    for (auto& block : d.cpuThresholds) {
        for (auto& row : block) {
            const int thresholds[7] = {20, 50, 90, 130, 170, 190, 200};
            std::copy(std::begin(thresholds), std::end(thresholds), std::begin(row));
        }
    }
    for (int k = 0; k < 7; ++k) {
        d.cpuOffsets[k] = k - 3;
    }
}

Mg07Tables::~Mg07Tables() {
    // This clears the data rather than restoring what was there before, so two tables must not be
    // alive at once.
    gCountData = CountData{};
}

} // namespace KorvaneTest
