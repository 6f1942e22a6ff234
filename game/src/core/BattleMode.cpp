/*
 * Translates a battle mode, with its room, row and flag, into the numbers other code needs: match
 * kind, table index, category, scene variant and text ids. The mode word holds a group in its high
 * byte and a variant in its low byte, and most functions branch on one or both. They are largely
 * plain lookups that answer -1, or 0xFFFF where a mode is expected, for input they do not cover.
 * The shared state is the two kind tables and the variant masks, all zero at start.
 * BattleMode_FormatTitle builds on BattleMode_GetTitleMessage, and BattleMode_GetTable lets the
 * installed application answer first.
 */
#include "game/core/BattleMode.h"

#include "game/core/Application.h"
#include "game/graphics/Messages.h"

#include <cstdint>
#include <cstring>

// Indexed by room - 1 for rooms 1 to 4, and read by BattleMode_GetKind for variant 1; the next
// table serves variant 2.
int16_t gBattleKindsOfVariant1[4] = {};
int16_t gBattleKindsOfVariant2[4] = {};
// One mask per mode group, starting at group 1, so group 3 uses entry 2. The bits are compared
// with a mode's low byte.
uint16_t gBattleVariantMasks[BATTLE_VARIANT_MASKS] = {};

namespace {

// Mode 0x220 is group 2, variant 32.
int Group(uint16_t mode) {
    return mode >> 8;
}

int Variant(uint16_t mode) {
    return mode & 0xFF;
}

// Entry room - 1 of a 4-entry table for rooms 1..4, else missing.
template <typename T>
int32_t ByCupRoom(const T* table, int32_t room, int32_t missing) {
    return room >= 1 && room <= 4 ? table[room - 1] : missing;
}

// A value by index from a table, missing outside it.
template <std::size_t N>
int32_t ByIndex(const int16_t (&table)[N], int32_t index, int32_t first, int32_t missing) {
    // The parameter first is the index that entry 0 stands for: with first 5, index 9 reads entry
    // 4. It is compared before the subtraction, so a very negative index cannot overflow.
    return index >= first && index - first < static_cast<int32_t>(N) ? table[index - first] : missing;
}

} // namespace

extern "C" {

// Groups 0 to 2 are decided by the variant, groups 3 to 6 by the group alone. The flag turns 12
// into 13, and BattleMode_GetSceneVariant maps both to scene 8.
int32_t BattleMode_GetKind(uint16_t mode, int32_t room, int32_t flag) {
    switch (Group(mode)) {
    case 0:
    case 1:
    case 2:
        switch (Variant(mode)) {
        case 0:
            return 0;
        case 1:
            return ByCupRoom(gBattleKindsOfVariant1, room, -1);
        case 2:
            return ByCupRoom(gBattleKindsOfVariant2, room, -1);
        case 3:
            return flag != 0 ? 13 : 12;
        case 16:
            return 14;
        case 32:
            return 5;
        default:
            return -1;
        }
    case 3:
        return 6;
    case 4:
        return 12;
    case 5:
        return flag != 0 ? 13 : 12;
    case 6:
        return 11;
    default:
        return -1;
    }
}

// The built-in results cover 5 to 71 without a gap, and just groups 2 and 5 share theirs. Changing
// one formula can therefore run into its neighbour's range.
int32_t BattleMode_GetTable(uint16_t mode, int32_t room, int32_t flag) {
    // A negative answer from the application means it has no table of its own, and the built-in
    // rules below decide.
    if (const GameApplication* app = Game_Application(); app->Enh_GetWdcTableIndex != nullptr) {
        if (const int32_t index = app->Enh_GetWdcTableIndex(mode, room, flag); index >= 0) {
            return index;
        }
    }
    const bool f = flag != 0;
    const bool cupRoom = room >= 1 && room <= 4;
    if (mode >= 0x700) {
        return -1;
    }
    switch (Group(mode)) {
    case 0:
        switch (Variant(mode)) {
        case 0:
            return f ? 38 : 11;
        case 1:
            // Room 3 gives 9, or 36 with the flag set.
            return cupRoom ? (f ? 33 + room : 6 + room) : -1;
        case 2:
            return cupRoom ? (f ? 64 + room : 60 + room) : -1;
        case 3:
            return f ? 39 : 12;
        default:
            return -1;
        }
    case 3:
        // Rooms 5 to 24 give 13 to 32, or 40 to 59 with the flag set.
        return room >= 5 && room <= 24 ? (f ? room + 35 : room + 8) : -1;
    case 4:
        return room >= 25 && room <= 27 ? room + 44 : -1;
    case 6:
        return f ? 60 : 33;
    case 2:
    case 5:
        return f ? 6 : 5;
    default:
        return -1;
    }
}

int32_t BattleMode_GetTableForward(uint16_t mode, int32_t room, int32_t flag) {
    return BattleMode_GetTable(mode, room, flag);
}

int32_t BattleMode_GetCategory(uint16_t mode, int32_t room, int32_t row) {
    if (mode >= 0x300 && mode <= 0x6FF) {
        switch (Group(mode)) {
        case 4:
            return 27;
        case 5:
            return 28;
        case 6:
            return 29;
        default:
            break;
        }
        // Only group 3 gets this far. Room 14 changes category by row: rows 0 to 3 give 9 to 12,
        // any other row 9. Its place in the table below is -1 because this test catches it first.
        if (room == 14) {
            return row >= 0 && row <= 3 ? row + 9 : 9;
        }
        static const int16_t kCastle[] = {0,  1,  2,  3,  5,  4,  8,  6,  7,  -1,
                                          13, 14, 15, 18, 16, 17, 19, 20, 21, 22};
        return ByIndex(kCastle, room, 5, -1);
    }
    // Compares the whole mode word, so it covers variants 0 to 3 of group 0 alone. Mode 0x101
    // falls through to 28.
    if (mode <= 3) {
        static const int16_t kCups[] = {23, 25, 24, 26};
        return kCups[mode];
    }
    return 28;
}

int32_t BattleMode_GetGroupIndex(uint16_t mode, int32_t room) {
    if (mode > 0x6FF) {
        return -1;
    }
    switch (Group(mode)) {
    case 2:
        // Group 2 has its own index in room 5 alone; in other rooms it is judged by its variant,
        // as groups 0 and 1 are.
        if (room == 5) {
            return 0;
        }
        [[fallthrough]];
    case 0:
    case 1: {
        static const int16_t kVariants[] = {1, 2, -1, 3};
        return ByIndex(kVariants, Variant(mode), 0, -1);
    }
    case 3:
        return 4;
    case 6:
        return 5;
    default:
        return -1;
    }
}

// Cups count from 1, and the last two are crossed: cup 3 is mode 3 and cup 4 is mode 2.
int32_t BattleMode_CupToMode(int32_t cup) {
    static const int16_t kModes[] = {0, 1, 3, 2};
    return ByIndex(kModes, cup, 1, 0xFFFF);
}

// An unknown kind gives 0, which is also the proper answer for kinds 6 and 7, so callers cannot
// tell the two apart.
int32_t BattleMode_GetSceneVariant(int32_t kind) {
    static const int16_t kVariants[] = {9, 4, 5, 6, 7, 16, 0, 0, 1, 2, 3, 15, 8, 8, 17};
    return ByIndex(kVariants, kind, 0, 0);
}

int32_t BattleMode_GetRoomGroup(int32_t room) {
    if (room >= 5 && room <= 13) {
        return 0;
    }
    if (room == 14 || room == 15) {
        return 1;
    }
    return room >= 16 && room <= 24 ? 2 : -1;
}

int32_t BattleMode_GetRoomTextId(int32_t room) {
    static const int16_t kTexts[] = {90, 91, 92, 93, 57, 58, 59, 60, 61, 62, 63, 64,
                                     65, 66, 79, 69, 72, 68, 70, 71, 67, 73, 74, 82};
    return ByIndex(kTexts, room, 1, -1);
}

int32_t BattleMode_GetTitleTextId(uint16_t mode) {
    if (mode >= 0x300 && mode <= 0x3FF) {
        return 94;
    }
    static const int16_t kCups[] = {85, 83, 84, 86};
    return ByIndex(kCups, mode, 0, -1);
}

int32_t BattleMode_GetDefaultMode(int32_t index) {
    static const int16_t kModes[] = {0x220, 0, 1, 3, 0x300, 0x600};
    return ByIndex(kModes, index, 0, 0xFFFF);
}

int32_t BattleMode_IsExtraRoom(int32_t room) {
    return room == 69 || room == 70 || room == 71 ? 1 : 0;
}

int32_t BattleMode_RoomToIndex(int32_t room) {
    return room >= 1 && room <= 4 ? room - 1 : -1;
}

// Widened to 64 bits because adding 1 to the largest 32-bit value would overflow.
int32_t BattleMode_IsNextOf(int32_t a, int32_t b) {
    return static_cast<std::int64_t>(a) + 1 == b ? 1 : 0;
}

void BattleMode_ResetVariantMasks(void) {
    std::memset(gBattleVariantMasks, 0, sizeof gBattleVariantMasks);
}

// Hands out a pointer into the shared table, so writing through it changes what
// BattleMode_IsVariantEnabled answers. Only bare group codes from 0x100 to 0x700 are accepted;
// 0x301 gives null.
uint16_t* BattleMode_GetVariantMask(int32_t groupCode) {
    if (groupCode < 0x100 || groupCode > 0x700 || (groupCode & 0xFF) != 0) {
        return nullptr;
    }
    return &gBattleVariantMasks[(groupCode >> 8) - 1];
}

// One shared bit is enough: mode 0x303 is enabled if bit 0 or bit 1 of its group's mask is set. A
// mode with low byte 0 is never enabled.
int32_t BattleMode_IsVariantEnabled(int32_t mode) {
    if (mode < 0x100 || mode > 0x7FF) {
        return 0;
    }
    return (gBattleVariantMasks[(mode >> 8) - 1] & mode & 0xFF) != 0 ? 1 : 0;
}

int32_t BattleMode_GetTitleMessage(uint16_t mode, int32_t room, int32_t row, int32_t rowCount,
                                   int32_t* argument) {
    *argument = -1;
    if (mode >= 0x300 && mode <= 0x3FF) {
        switch (room) {
        case 11:
            *argument = row + 1;
            return 75;
        case 14:
            *argument = row + 1;
            return 78;
        case 15:
            return 80;
        case 24:
            return 81;
        default:
            // The last row has a text of its own without a number; earlier rows show theirs
            // counted from 1.
            if (row + 1 == rowCount) {
                return 77;
            }
            *argument = row + 1;
            return 76;
        }
    }
    if (mode > 0xFF) {
        return -1;
    }
    // With 8 rows, row 7 gives 87, row 6 gives 88, and row 5 gives 75 with the number 6.
    if (row + 1 == rowCount) {
        return 87;
    }
    if (row + 2 == rowCount) {
        return 88;
    }
    *argument = row + 1;
    return 75;
}

char* BattleMode_FormatTitle(char* destination, int32_t length, uint16_t mode, int32_t room, int32_t row,
                             int32_t rowCount) {
    // Emptied first, so a mode without a title leaves an empty string behind the null result.
    if (destination != nullptr && length > 0) {
        destination[0] = '\0';
    }
    int32_t argument;
    const int32_t message = BattleMode_GetTitleMessage(mode, room, row, rowCount, &argument);
    if (message < 0) {
        return nullptr;
    }
    // A negative argument means the text takes no number, and message argument 1 keeps its earlier
    // value.
    if (argument >= 0) {
        Message_SetArgNumber(1, argument);
    }
    Message_Expand(destination, length, BATTLE_TITLE_GROUP, message);
    return destination;
}

} // extern "C"
