// What the round screen shows of the mode: its banner, the round banner, the title and the round
// line, by mode group (the cups in group 0, the castle's rooms 5..24 in group 3).

#include "game/fragments/round_flow/RoundScreen.h"

#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"

#include <cstdint>
#include <cstring>

namespace {

// Rooms 5..24 index the three room tables below as room - 5, so each table needs 20 entries in
// room order. Room 11 reads entry 6: banner {107, 1} and title 63. A table given too few values
// would still compile and end in zeros.
constexpr std::int32_t kFirstRoom = 5;
constexpr std::int32_t kLastRoom = 24;
constexpr std::int32_t kRooms = kLastRoom - kFirstRoom + 1;
constexpr std::int16_t kRoomBannerGroup[kRooms] = {96, 96, 96, 96, 96, 96, 107, 96, 96, 94,
                                                   114, 98, 98, 98, 98, 98, 98, 98, 98, 106};
constexpr std::int16_t kRoomBannerIndex[kRooms] = {5, 4, 6, 2, 7, 0, 1, 1, 3, 0, 0, 2, 7, 1, 5, 4, 3, 0, 6, 0};
constexpr std::int16_t kRoomTitle[kRooms] = {57, 58, 59, 60, 61, 62, 63, 64, 65, 66,
                                             79, 69, 72, 68, 70, 71, 67, 73, 74, 82};
constexpr std::int16_t kCupBanner[4] = {1, 4, 2, 6};
constexpr std::int16_t kCupTitle[4] = {85, 83, 84, 86};
// Indexed by room - 1, for rooms 1..4, while the two tables above go by the mode's variant. Room 3
// gives image 0.
constexpr std::int16_t kCupClass[4] = {1, 3, 0, 2};
constexpr std::int32_t kLineGroup = 18;

// The group sits in bits 8..15 and the variant in bits 0..7: 0x0310 is group 3, variant 16. Higher
// bits are dropped.
std::int32_t Group(std::int32_t modeCode) {
    return (modeCode >> 8) & 0xFF;
}
std::int32_t Variant(std::int32_t modeCode) {
    return modeCode & 0xFF;
}
// The mask in Variant leaves no negative value, so the upper bound alone keeps the cup tables in
// range.
bool IsCup(std::int32_t modeCode) {
    return Group(modeCode) == 0 && Variant(modeCode) <= 3;
}
bool IsRoom(std::int32_t room) {
    return room >= kFirstRoom && room <= kLastRoom;
}

// A round outside the digit table gives digit 0 instead of a read past its end.
std::int16_t Digit(const std::int16_t* digits, std::int32_t round) {
    return round >= 0 && round < ROUND_BANNER_DIGITS ? digits[round] : 0;
}

// The round banner of the two-player and rental groups: the cup's number, or the group's own image.
std::int32_t GroupOneBanner(std::int32_t variant, RoundImageRef* out) {
    // out is written without a null test and needs room for one entry. An unlisted variant returns
    // 0 and leaves it untouched.
    if (variant <= 3) {
        out[0] = {110, kCupBanner[variant]};
    } else if (variant == 16) {
        out[0] = {91, 0};
    } else if (variant == 32) {
        out[0] = {100, 0};
    } else {
        return 0;
    }
    return 1;
}

} // namespace

extern "C" {

// Returns 1 and fills out, or returns 0 and leaves it as it was. out may be null when just the
// answer matters. The cup and room tests come before the table reads, which have no bounds check
// of their own.
int32_t Round_GetModeBanner(int32_t modeCode, int32_t room, RoundImageRef* out) {
    RoundImageRef ref{};
    switch (Group(modeCode)) {
    case 0:
        if (!IsCup(modeCode)) {
            return 0;
        }
        ref = {110, kCupBanner[Variant(modeCode)]};
        break;
    case 1:
        ref = {92, 0};
        break;
    case 2:
        ref = {93, 0};
        break;
    case 3:
        if (!IsRoom(room)) {
            return 0;
        }
        ref = {kRoomBannerGroup[room - kFirstRoom], kRoomBannerIndex[room - kFirstRoom]};
        break;
    case 4:
        ref = {108, 0};
        break;
    case 5:
        ref = {112, 1};
        break;
    case 6:
        ref = {105, 0};
        break;
    case 7:
        ref = {99, 0};
        break;
    default:
        return 0;
    }
    if (out != nullptr) {
        *out = ref;
    }
    return 1;
}

int32_t Round_GetModeBannerGroup(int32_t modeCode, int32_t room) {
    RoundImageRef ref{};
    return Round_GetModeBanner(modeCode, room, &ref) != 0 ? ref.group : -1;
}

// Returns the number of images written to out, which must hold three: a cup in room 1..4 can give
// a class image, the word and a digit. Rounds count from 0. In a line-up of 8, round 7 takes {110,
// 3}, round 6 {110, 5}, and round 2 takes {110, 0} with its digit.
int32_t Round_GetRoundBanner(int32_t modeCode, int32_t room, int32_t round, int32_t lineupCount, RoundImageRef* out) {
    const bool last = round + 1 == lineupCount;
    const bool secondToLast = round + 2 == lineupCount;
    const bool early = round >= 0 && round <= 5;
    std::int32_t n = 0;
    switch (Group(modeCode)) {
    case 0:
        if (!IsCup(modeCode)) {
            return 0;
        }
        if (room >= 1 && room <= 4) {
            out[n++] = {87, kCupClass[room - 1]};
        }
        // The last two rounds are tested before the numbered ones, so in a line-up of 6 round 5
        // gets the last round's image and no digit.
        if (last) {
            out[n++] = {110, 3};
        } else if (secondToLast) {
            out[n++] = {110, 5};
        } else if (early) {
            out[n++] = {110, 0};
            out[n++] = {101, Digit(gRoundBannerDigits, round)};
        }
        return n;
    case 1:
    case 2:
    case 7:
        return GroupOneBanner(Variant(modeCode), out);
    case 3:
        // These rooms have images of their own, so they are tested before the last round, which
        // would otherwise replace them.
        if (room == 11) {
            out[n++] = {107, 0};
            out[n++] = {101, Digit(gRoundCastleBannerDigits, round)};
        } else if (room == 14) {
            out[n++] = {111, 1};
            out[n++] = {101, Digit(gRoundCastleBannerDigits, round)};
        } else if (room == 15) {
            out[n++] = {114, 1};
        } else if (room == 24) {
            out[n++] = {106, 1};
        } else if (last) {
            out[n++] = {111, 0};
        } else if (early) {
            out[n++] = {111, 2};
            out[n++] = {101, Digit(gRoundCastleBannerDigits, round)};
        }
        return n;
    default:
        return 0;
    }
}

// Names one group although a banner can draw on several: a cup's 110 and room 11's 107 are the
// groups Round_GetModeBannerGroup gives for them, and the digits of group 101 are named by
// neither.
int32_t Round_GetRoundBannerGroup(int32_t modeCode, int32_t room) {
    switch (Group(modeCode)) {
    case 0:
        return IsCup(modeCode) ? 87 : -1;
    case 1:
    case 2:
    case 7:
        return Variant(modeCode) == 16 ? 91 : Variant(modeCode) == 32 ? 100 : 110;
    case 3:
        return room == 15 ? 114 : room == 24 ? 106 : 111;
    default:
        return -1;
    }
}

int32_t Round_LoadModeBannerGroup(int32_t modeCode, int32_t room) {
    const std::int32_t group = Round_GetModeBannerGroup(modeCode, room);
    // A mode without a banner has group -1, which must not reach the image loader; it counts as 0
    // here.
    return group >= 0 ? Image_LoadGroup(group) : 0;
}

int32_t Round_LoadRoundBannerGroup(int32_t modeCode, int32_t room) {
    const std::int32_t group = Round_GetRoundBannerGroup(modeCode, room);
    return group >= 0 ? Image_LoadGroup(group) : 0;
}

int32_t Round_GetTitleTextId(int32_t modeCode, int32_t room) {
    if (IsCup(modeCode)) {
        return kCupTitle[Variant(modeCode)];
    }
    if (Group(modeCode) == 3 && IsRoom(room)) {
        return kRoomTitle[room - kFirstRoom];
    }
    return -1;
}

// Returns 1 when the line was written. Castle rooms take one message; group 0 joins a class text
// and a stage text, or shows whichever of them exists.
int32_t Round_FormatRoundLine(char* buffer, int32_t length, int32_t modeCode, int32_t room, int32_t round,
                              int32_t lineupCount) {
    if (buffer == nullptr || length <= 0) {
        return 0;
    }
    // Emptied first, so that the returns further down which write nothing still leave a valid
    // empty string.
    buffer[0] = 0;
    const bool last = round + 1 == lineupCount;
    Message_SetArgNumber(1, round + 1);
    if (Group(modeCode) == 3) {
        // The four special rooms win over the last round, as they do in Round_GetRoundBanner.
        const std::int32_t message = room == 11   ? 75
                                     : room == 14 ? 78
                                     : room == 15 ? 80
                                     : room == 24 ? 81
                                     : last       ? 77
                                                  : 76;
        return Message_Expand(buffer, length, kLineGroup, message) != nullptr ? 1 : 0;
    }
    // Lets through each variant of group 0, not just the four cups.
    if (modeCode < 0 || modeCode > 0xFF) {
        return 0;
    }
    char classText[128] = {};
    char stageText[128] = {};
    // Rooms 1..4 take messages 90..93; another room has no class text.
    const bool hasClass = room >= 1 && room <= 4 &&
                          Message_Expand(classText, sizeof classText, kLineGroup, 89 + room) != nullptr;
    const std::int32_t stage = last ? 87 : round + 2 == lineupCount ? 88 : 75;
    Message_SetArgNumber(1, round + 1);
    const bool hasStage = Message_Expand(stageText, sizeof stageText, kLineGroup, stage) != nullptr;
    if (hasClass && hasStage) {
        // Message 56 takes both texts as arguments, so they are expanded into local buffers first.
        Message_SetArgString(10, classText);
        Message_SetArgString(11, stageText);
        return Message_Expand(buffer, length, kLineGroup, 56) != nullptr ? 1 : 0;
    }
    const char* alone = hasClass ? classText : hasStage ? stageText : nullptr;
    if (alone == nullptr) {
        return 0;
    }
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand.
    // length is at least 1 here.
    std::strncpy(buffer, alone, static_cast<std::size_t>(length) - 1);
    buffer[length - 1] = 0;
    return 1;
}

RoundMenuOption* Round_GetMenuOptions(int32_t kind) {
    // Kinds 1 and 4 share list 1. The result points into the global table, so a change made
    // through it shows for each kind that uses the list.
    static constexpr std::int8_t kList[ROUND_MENU_KINDS] = {0, 1, 2, 3, 1, 4, 5, 6};
    return kind >= 0 && kind < ROUND_MENU_KINDS ? gRoundMenuOptions[kList[kind]] : nullptr;
}

} // extern "C"
