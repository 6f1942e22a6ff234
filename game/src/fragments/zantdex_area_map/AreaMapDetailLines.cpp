// The details panel's lines: which of the selection's slots are shown, with which labels, levels
// and rate words.

#include "game/fragments/zantdex_area_map/AreaMap.h"
#include "game/fragments/zantdex_area_map/AreaMapScreen.h"

#include <cstdint>

namespace {

// In the order of time bits 0, 1 and 2, so that a bit's number is also its index here.
constexpr std::int16_t kTimeLabels[3] = {17, 18, 19};
constexpr std::int16_t kValue8Label = 20;
// The first of three in a row: kinds 1, 2 and 3 use 11, 12 and 13.
constexpr std::int16_t kKindLabel = 11;
constexpr std::int16_t kEditionLabel = 14;
constexpr std::int16_t kLevelLabel = 15;
constexpr std::int16_t kRangeLabel = 16;
constexpr std::uint16_t kEdition6 = 6;

// Appends to the caller's array without a bound check. The slots can give at most 12 lines: 3
// timed, 1 untimed, 1 edition, 3 kinds, 3 levels and 1 range.
struct Lines {
    AreaMapDetailLine* out;
    std::int32_t count = 0;
    AreaMapDetailLine& Add(std::uint8_t low, std::uint8_t high, std::int16_t rate) {
        AreaMapDetailLine& l = out[count++];
        l = AreaMapDetailLine{};
        l.low = low;
        l.high = high;
        l.rate = rate;
        return l;
    }
};

// The label of the lowest bit set: bits of 6 give label 18. No bit gives 0, which means no label.
std::int16_t FirstTimeLabel(std::uint8_t bits) {
    for (int i = 0; i < 3; ++i) {
        if ((bits & (1 << i)) != 0) return kTimeLabels[i];
    }
    return 0;
}

} // namespace

extern "C" {

// Walks the slots in a fixed order, skips the empty ones and returns the number of lines written.
// It relies on unused slots being zero, and details must not be null.
int32_t AreaMap_BuildDetailLines(const AreaDetails* details, uint16_t region, uint16_t edition,
                                 AreaMapDetailLine out[AREA_MAP_DETAIL_LINES]) {
    const std::uint8_t* d = details->bytes;
    Lines lines{out};
    const bool third = region == 2;

    // Time slots: time byte, species, lowest, highest, rate.
    const std::int32_t timed[3] = {AREA_DETAILS_MORNING, AREA_DETAILS_DAY, AREA_DETAILS_NIGHT};
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t* s = d + timed[i];
        // Region 2 shows no times, so it uses just the first slot. An entry with time byte 7 sits
        // in all three slots and gives three labelled lines elsewhere, but one unlabelled line
        // here.
        if ((i > 0 && third) || (s[0] & (1 << i)) == 0) continue;
        AreaMapDetailLine& l = lines.Add(s[2], s[3], s[4]);
        if (!third) l.labels[0] = kTimeLabels[i];
    }
    if (const std::uint8_t* s = d + AREA_DETAILS_UNTIMED; (s[0] & 8) != 0) {
        // Widens the upper level for these editions: a slot of 10 to 10 is shown as 10 to 14.
        const int extra = AreaMap_IsSecondGeneration(edition) ? 4 : 0;
        lines.Add(s[2], static_cast<std::uint8_t>(s[3] + extra), s[4]).labels[0] = kValue8Label;
    }

    // Edition slot: edition code, species, level.
    const std::uint8_t* e = d + (edition == kEdition6 ? AREA_DETAILS_EDITION6 : AREA_DETAILS_EDITION_OTHER);
    if (e[1] != 0) {
        // This slot has no rate, and -1 tells the drawing code to leave the rate word out.
        AreaMapDetailLine& l = lines.Add(e[2], e[2], -1);
        l.labels[0] = kEditionLabel;
        l.joined = 1;
    }

    // Kind slots: kind, lowest, highest, time bits, species, rate.
    const std::int32_t kinds = edition == kEdition6 ? AREA_DETAILS_KIND_EDITION6 : AREA_DETAILS_KIND_OTHER;
    for (int k = 0; k < 3; ++k) {
        const std::uint8_t* s = d + kinds + 6 * k;
        if (s[4] == 0) continue;
        AreaMapDetailLine& l = lines.Add(s[1], s[2], s[5]);
        l.labels[0] = static_cast<std::int16_t>(kKindLabel + k);
        if (third) continue;
        int n = 1;
        for (int b = 0; b < 3; ++b) {
            // The times follow the kind's own label and fill at most labels 1 to 3. Kind 2 with
            // time bits 5 gives 12, 17, 19.
            if ((s[3] & (1 << b)) != 0) l.labels[n++] = kTimeLabels[b];
        }
    }

    // Level-list slots: time bits, species, level, rate.
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t* s = d + AREA_DETAILS_LEVELS + 4 * i;
        if (s[1] == 0) continue;
        AreaMapDetailLine& l = lines.Add(s[2], s[2], s[3]);
        l.labels[0] = kLevelLabel;
        // Stands in for the level label when that text is empty. With all three bits set there is
        // no time to single out, so none is given.
        if ((s[0] & 7) != 7) l.emptyLabel = FirstTimeLabel(s[0]);
    }

    // Range slot: species, lowest, highest, rate.
    if (const std::uint8_t* s = d + AREA_DETAILS_RANGE; s[0] != 0) {
        lines.Add(s[1], s[2], s[3]).labels[0] = kRangeLabel;
    }
    return lines.count;
}

// The 20 or 8 is the offset at which DrawDetails starts its lines. Three lines under a name give
// 20 + 36 = 56.
int32_t AreaMap_DetailsBoxHeight(int32_t hasSubAreaName, int32_t lines) {
    return (hasSubAreaName != 0 ? 20 : 8) + 12 * lines;
}

} // extern "C"
