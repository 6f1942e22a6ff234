// The summary bars' snapshot: the battle tracker's picture of both sides with every text the bars
// show already in UTF-8, so that the GUI thread reads no game table; and the bars' colour tables.

#include "port/enhancements/BattleTracker.h"
#include "port/enhancements/Exchange.h"
#include "port/enhancements/SummaryBars.h"

#include "game/fragments/battle/BattleState.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"
#include "port/language/PortText.h"
#include "port/runtime/GameRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kCards = 6;
// These are codes of the game's own character set, so they are compared with a nickname before it
// is turned into UTF-8.
constexpr std::uint8_t kMaleSign = 169;
constexpr std::uint8_t kFemaleSign = 190;
constexpr std::uint8_t kParalysed = 0x40;
constexpr std::size_t kNicknameBytes = 11;

// #RRGGBB.
constexpr std::uint32_t kStatusColours[7] = {0xFFFFFF, 0x96C8FF, 0xA040C8, 0x5A148C, 0xF8D830, 0x40E0D0, 0xE03020};
// Index 18 doubles as the fallback: the snapshot gives it to slots without a known move, and
// SummaryBars_TypeColour uses it for an index out of range.
constexpr std::uint32_t kTypeColours[19] = {0xA8A878, 0xC03028, 0xA890F0, 0xA040A0, 0xE0C068, 0xB8A038, 0xA8B820,
                                            0x705898, 0xB8B8D0, 0xF08030, 0x6890F0, 0x78C850, 0xF8D030, 0xF85888,
                                            0x98D8D8, 0x7038F8, 0x705848, 0xEE99AC, 0x68A090};

// #RRGGBB to the GUI's 0x00BBGGRR, each channel passed through `channel`.
template <typename Channel>
std::uint32_t ToGui(std::uint32_t rgb, Channel channel) {
    const std::uint32_t r = channel((rgb >> 16) & 0xFF);
    const std::uint32_t g = channel((rgb >> 8) & 0xFF);
    const std::uint32_t b = channel(rgb & 0xFF);
    return b << 16 | g << 8 | r;
}

// Built on the game's threads only, one at a time; kept off their stacks.
SummaryBarsSnapshot sSnapshot;

// Writes the nickname to `out`, which must hold ENH_SNAPSHOT_TEXT bytes. The local buffer is one
// zeroed byte longer than the field, so a nickname filling all 11 bytes still ends.
void NameOf(const MonRecord& mon, int gender, char* out) {
    char name[kNicknameBytes + 1] = {};
    std::memcpy(name, mon.nickname, kNicknameBytes);
    const std::size_t length = std::strlen(name);
    // The bars draw the sign themselves; a sign that contradicts the gender stays part of the name.
    const std::uint8_t sign = gender == 1 ? kMaleSign : kFemaleSign;
    // The length test keeps a nickname that is nothing but the sign from becoming empty.
    if (gender != 0 && length > 1 && static_cast<std::uint8_t>(name[length - 1]) == sign) {
        name[length - 1] = '\0';
    }
    PortText_GameToUtf8(name, out, ENH_SNAPSHOT_TEXT);
}

// Packs the Speed to show, the low bound in the lower 16 bits and the high bound in the upper. A
// mon in play gets its battle stat or a modified estimate, a paralysed one outside play a modified
// estimate, the rest the tracker's plain estimate.
std::uint32_t ShownSpeed(int side, int index, const TrackedCard& card, const MonRecord& mon, int activeCard) {
    const BattleTracker& tracker = gBattleTracker;
    const BattleSide* record = tracker.orderSelectMode == 0 ? gBattle.sides[side] : nullptr;
    // The card counts as in play only when the tracker and the battle name the same member; during
    // order selection the battle's side record is not consulted.
    const bool inPlay = index == activeCard && (card.flags & TRACKED_ACTIVE) != 0 && record != nullptr &&
                        record->inPlay == tracker.activeMember[side];
    if (inPlay) {
        const Battler* battler = gBattle.battlers[side];
        if (side == tracker.viewer && (card.flags & TRACKED_TRANSFORMED) == 0 && battler != nullptr) {
            return SpeedRange_Exact(battler->stats[2]);
        }
        return SpeedRange_Effective(TrackedCard_EffectiveSpeed(&card), Enh_SpeedModifier(side));
    }
    if ((mon.status & kParalysed) != 0) {
        return SpeedRange_Effective(TrackedCard_EffectiveSpeed(&card), SpeedModifier_Make(0, 1));
    }
    return TrackedCard_EffectiveSpeed(&card);
}

} // namespace

extern "C" void Enh_PublishBattleSnapshot(void) {
    const BattleTracker& tracker = gBattleTracker;
    SummaryBarsSnapshot& snapshot = sSnapshot;
    std::memset(&snapshot, 0, sizeof snapshot);
    snapshot.viewer = tracker.viewer;
    snapshot.orderSelect = tracker.orderSelectMode;
    for (int s = 0; s < 2; ++s) {
        const TrackedSide& side = tracker.sides[s];
        snapshot.sides[s] = side;
        const std::int32_t member = tracker.activeMember[s];
        // No card has index -1, so without a valid active member no card is treated as in play.
        const int activeCard = member >= 0 && member < kCards ? tracker.memberCard[s][member] : -1;
        for (int i = 0; i < side.cardCount && i < kCards; ++i) {
            const TrackedCard& card = side.cards[i];
            // Set before the record check below, since the cleared value 0 is a real index in the
            // colour table.
            for (int m = 0; m < 4; ++m) {
                snapshot.moveTypes[s][i][m] = 18;
            }
            snapshot.shownSpecies[s][i] = card.shownSpecies;
            snapshot.modelReady[s][i] = CardModel_IsReady(s, i) != 0 ? 1 : 0;
            const MonRecord* mon = TrackedCard_Record(s, i);
            if (mon == nullptr) {
                // The card keeps its species and model state; the clearing above leaves its texts
                // empty and its Speed 0.
                continue;
            }
            const std::int32_t gender = Species_GetGender(mon->species, mon->dvWord);
            snapshot.gender[s][i] = static_cast<std::uint8_t>(gender);
            NameOf(*mon, gender, snapshot.names[s][i]);
            for (int m = 0; m < 4; ++m) {
                const std::uint16_t move = card.moves[m];
                // Move numbers start at 1 and the name messages at 0, so move 251 reads message
                // 250. A number outside the range leaves an empty name and type 18.
                if (move >= 1 && move <= 251) {
                    PortText_GameToUtf8(Message_Get(6, move - 1), snapshot.moveNames[s][i][m], ENH_SNAPSHOT_TEXT);
                    snapshot.moveTypes[s][i][m] = static_cast<std::uint8_t>(Enh_TypeIconIndex(Move_GetType(move)));
                }
            }
            snapshot.shownSpeed[s][i] = ShownSpeed(s, i, card, *mon, activeCard);
            if (card.item != 0) {
                PortText_GameToUtf8(Item_GetName(card.item), snapshot.itemNames[s][i], ENH_SNAPSHOT_TEXT);
            }
        }
    }
    Enh_PublishSummaryBars(&snapshot);
}

// Opaque, and white for a code out of range. Code 1 is 0x96C8FF in the table and comes out as
// 0xFFFFC896, red and blue having changed places.
extern "C" uint32_t SummaryBars_StatusColour(int32_t code) {
    const std::uint32_t rgb = kStatusColours[code >= 0 && code <= 6 ? code : 0];
    return 0xFF000000u | ToGui(rgb, [](std::uint32_t c) { return c; });
}

// Leaves the alpha byte zero for the caller to fill in. Each channel moves two fifths of the way
// to white: 120 becomes 120 + 2 * 135 / 5 = 174, and 255 stays 255.
extern "C" uint32_t SummaryBars_TypeColour(int32_t index) {
    const std::uint32_t rgb = kTypeColours[index >= 0 && index <= 18 ? index : 18];
    return ToGui(rgb, [](std::uint32_t c) { return c + 2 * (255 - c) / 5; });
}

extern "C" int32_t SummaryBars_BarWidth(int32_t hp, int32_t maxHp, int32_t full) {
    if (hp <= 0 || maxHp <= 0) {
        return 0;
    }
    if (hp >= maxHp) {
        return full;
    }
    // The product is taken in 64 bits so that it cannot overflow. It rounds down: 1 of 714 HP on a
    // full width of 480 gives 0, which is raised to 1 so that a mon with HP left still shows a
    // sliver.
    const auto width = static_cast<std::int32_t>(static_cast<std::int64_t>(full) * hp / maxHp);
    return width < 1 ? 1 : width;
}

// Chooses how text fits its box, with a value for the drawing code: 0 as it is, 1 each space
// narrowed by the value, 2 the font scaled by it, 3 shifted left by it. Past a tenth of the box
// width the text scrolls; below that, narrowing is tried before scaling.
extern "C" BoxTextFit SummaryBars_FitMode(int32_t spaces, float textWidth, float boxWidth, float spaceWidth, float size,
                                          double time) {
    const float overflow = textWidth - boxWidth;
    if (boxWidth <= 0.0f || overflow <= 0.0f) {
        return {0, 0.0f};
    }
    if (overflow > 0.1f * boxWidth) {
        constexpr double kRest = 0.75;
        // The text moves two font sizes a second and rests 0.75 s at each end. Size 10 and
        // overflow 40 give a travel of 2 s and a round trip of 5.5 s; at 1.75 s, and again at 4.5
        // s on the way back, the shift is 20.
        const double travel = size > 0.0f ? overflow / (2.0 * size) : 1.0;
        const double half = kRest + travel;
        double t = std::fmod(time, 2.0 * half);
        if (t < 0.0) {
            t += 2.0 * half;
        }
        const double phase = std::clamp((std::fmod(t, half) - kRest) / travel, 0.0, 1.0);
        return {3, static_cast<float>(overflow * (t < half ? phase : 1.0 - phase))};
    }
    // No space gives up more than half its width. Three spaces of width 5 can absorb 7.5, so an
    // overflow of 6 takes 2 from each.
    if (spaces > 0 && overflow <= 0.5f * static_cast<float>(spaces) * spaceWidth) {
        return {1, overflow / static_cast<float>(spaces)};
    }
    return {2, boxWidth / textWidth};
}
