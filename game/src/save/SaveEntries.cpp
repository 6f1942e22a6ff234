// Reading and writing one entry of a save record's list by kind, with the overwrite-or-append rule.

#include "game/save/SaveEntries.h"

#include "game/save/Monsters.h"
#include "game/save/SaveRecords.h"

#include <cstdint>
#include <cstring>

namespace {

// Where a kind's list starts in its record and the size of one stored entry.
struct ListPlace {
    std::uint32_t start;
    std::uint32_t size;
};

constexpr ListPlace kLists[SAVE_KIND_LAST - SAVE_KIND_FIRST + 1] = {
    {16, 60}, {32, 60},  {16, 2},   {2, 1},   {0, 0},  {0, 0},  {2, 47}, {2, 47},
    {4, 72},  {8, 1152}, {8, 1152}, {4, 376}, {2, 20}, {2, 16}, {4, 1},
};

// The stored entry at the position, or null for a record not in memory.
std::uint8_t* StoredEntry(std::int32_t kind, std::int32_t index, std::int32_t position) {
    std::uint8_t* r = Save_GetRecordAddress(kind, index, 0);
    if (r == nullptr) {
        return nullptr;
    }
    const ListPlace& list = kLists[kind - SAVE_KIND_FIRST];
    return r + list.start + list.size * static_cast<std::uint32_t>(position);
}

// The entry forms with 16-bit fields are copied out of the bank bytes and back, so that no field
// is read in place from a byte offset.
template <typename Stored>
Stored Take(const std::uint8_t* bytes) {
    Stored stored;
    std::memcpy(&stored, bytes, sizeof stored);
    return stored;
}

template <typename Stored>
void Put(std::uint8_t* bytes, const Stored& stored) {
    std::memcpy(bytes, &stored, sizeof stored);
}

} // namespace

extern "C" {

int32_t Save_ReadEntry(int32_t kind, int32_t index, int32_t position, void* out) {
    if (position < 0 || position >= Save_GetEntryCount(kind, index)) {
        return 0;
    }
    const std::uint8_t* e = StoredEntry(kind, index, position);
    if (e == nullptr) {
        return 0;
    }
    switch (kind) {
    case SAVE_KIND_TEAM:
    case SAVE_KIND_BOX:
        Mon_LoadFromSaveEntry(static_cast<MonRecord*>(out), reinterpret_cast<const SaveMonEntry*>(e));
        break;
    case SAVE_KIND_MAIL:
    case SAVE_KIND_MAIL_SLOTS:
        Mail_UnpackEntry(static_cast<MailGameForm*>(out), reinterpret_cast<const MailEntry*>(e));
        break;
    case SAVE_KIND_RULES:
        if (Save_UnpackRules(static_cast<BattleRules*>(out), e) == 0) {
            return -1;
        }
        break;
    case SAVE_KIND_NAMED_TEAMS: {
        const auto stored = Take<NamedTeamEntry>(e);
        Save_UnpackNamedTeam(static_cast<NamedTeam*>(out), &stored);
        break;
    }
    case SAVE_KIND_GIFT_LIST_A: {
        const auto stored = Take<GiftEntryA>(e);
        Save_UnpackGiftEntryA(static_cast<GiftFormA*>(out), &stored);
        break;
    }
    case SAVE_KIND_GIFT_LIST_B: {
        const auto stored = Take<GiftEntryB>(e);
        Save_UnpackGiftEntryB(static_cast<GiftFormB*>(out), &stored);
        break;
    }
    default:
        // Item words, academy and gift-flag bytes, and the stored part of a match record, as they are.
        std::memcpy(out, e, kLists[kind - SAVE_KIND_FIRST].size);
        break;
    }
    return 1;
}

int32_t Save_WriteEntry(int32_t kind, int32_t index, int32_t position, const void* in) {
    std::uint8_t* r = Save_GetRecordAddress(kind, index, 0);
    const std::int32_t count = Save_GetEntryCount(kind, index);
    const bool append = position == count && static_cast<std::uint32_t>(count) < Save_GetKindEntryCount(kind);
    if (r == nullptr || position < 0 || (position >= count && !append)) {
        return 0;
    }
    std::uint8_t* e = StoredEntry(kind, index, position);
    switch (kind) {
    case SAVE_KIND_TEAM:
    case SAVE_KIND_BOX:
        Mon_PackSaveEntry(reinterpret_cast<SaveMonEntry*>(e), static_cast<const MonRecord*>(in));
        break;
    case SAVE_KIND_MAIL:
    case SAVE_KIND_MAIL_SLOTS:
        Mail_PackEntry(reinterpret_cast<MailEntry*>(e), static_cast<const MailGameForm*>(in));
        break;
    case SAVE_KIND_RULES:
        Save_PackRules(e, static_cast<const BattleRules*>(in));
        break;
    case SAVE_KIND_NAMED_TEAMS: {
        auto stored = Take<NamedTeamEntry>(e);
        Save_PackNamedTeam(static_cast<const NamedTeam*>(in), &stored);
        Put(e, stored);
        break;
    }
    case SAVE_KIND_GIFT_LIST_A: {
        auto stored = Take<GiftEntryA>(e);
        Save_PackGiftEntryA(static_cast<const GiftFormA*>(in), &stored);
        Put(e, stored);
        break;
    }
    case SAVE_KIND_GIFT_LIST_B: {
        auto stored = Take<GiftEntryB>(e);
        Save_PackGiftEntryB(static_cast<const GiftFormB*>(in), &stored);
        Put(e, stored);
        break;
    }
    default:
        std::memcpy(e, in, kLists[kind - SAVE_KIND_FIRST].size);
        break;
    }
    if (append) {
        Save_IncrementEntryCount(kind, index);
    }
    r[0] |= SAVE_RECORD_DIRTY;
    return 1;
}

} // extern "C"
