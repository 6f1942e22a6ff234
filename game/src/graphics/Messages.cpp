// Message tables: the resident groups, loading and freeing groups of the current set, lookups that
// stay inside the loaded table, '#NN' expansion and the application's translations.

#include "game/graphics/Messages.h"

#include "AssetSetDetail.h"
#include "../core/BigEndian.h"
#include "../core/FormatCheck.h"
#include "game/core/Application.h"
#include "game/graphics/AssetSet.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/RomAssetTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

// Resolves a message group and index to a C string and expands its placeholders from the arguments
// stored in the current asset set. Two groups live outside any set: Message_LoadResident fills
// sResident, and BindResidentMessages lends those blocks to a set's archive so that calls going
// through the archive find them too. Lookups ask the application's text hook first and the loaded
// table second. Arguments must be set before a text is expanded, because expansion reads them at
// that moment.
char gMessageNumberFormat[MESSAGE_NUMBER_FORMAT_BYTES] = {};

namespace {

constexpr std::uint32_t kMessagesAsset = 2;
constexpr std::int32_t kFirstTextSlot = ASSET_SET_LAST_NUMBER_SLOT + 1;

struct ResidentGroups {
    std::uint8_t* groupA = nullptr; // group 0
    std::uint8_t* groupB = nullptr; // group 65
};

ResidentGroups sResident;

// Resident groups are answered from sResident, so their texts can be read with no asset set; other
// groups must already be loaded in the set's message archive.
std::uint8_t* TableOf(std::int32_t group) {
    if (group == MESSAGE_RESIDENT_GROUP_A) {
        return sResident.groupA;
    }
    if (group == MESSAGE_RESIDENT_GROUP_B) {
        return sResident.groupB;
    }
    return static_cast<std::uint8_t*>(ArchiveEntry_GetLoaded(Assets_GetArchive(ASSET_ARCHIVE_MESSAGES), group));
}

// The counts and offsets come from the user's image: a text is handed out only when it and its
// terminator lie inside the loaded block.
const char* TextOf(const std::uint8_t* table, std::int32_t index) {
    const std::uint64_t size = Heap_GetBlockSizeChecked(table);
    if (size < 4 || index >= static_cast<std::int64_t>(Game::ReadBe32(table))) {
        return nullptr;
    }
    // A table is a big-endian count followed by one 32-bit offset per text, measured from the
    // table's start. Index 3 has its offset at 4 + 4 * 3 = 16, so the block must hold at least 20
    // bytes.
    const std::uint64_t at = 4 + 4 * static_cast<std::uint64_t>(index);
    if (at + 4 > size) {
        return nullptr;
    }
    const std::uint32_t offset = Game::ReadBe32(table + at);
    if (offset >= size || std::memchr(table + offset, 0, size - offset) == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<const char*>(table + offset);
}

const char* UsableNumberFormat() {
    // The terminator is looked for first, so FormatTakes is not given an unterminated array. When
    // this returns null, number placeholders print nothing.
    const bool terminated = std::memchr(gMessageNumberFormat, 0, sizeof gMessageNumberFormat) != nullptr;
    return terminated && Game::FormatTakes(gMessageNumberFormat, "i") ? gMessageNumberFormat : nullptr;
}

class Output {
  public:
    // One byte is held back for the terminator: a length of 8 allows 7 characters, and End then
    // writes at index 7 at most. The length must be at least 1.
    Output(char* buffer, std::int32_t length) : mBuffer(buffer), mLimit(length - 1) {}
    void Put(char c) {
        if (mWritten < mLimit) {
            mBuffer[mWritten++] = c;
        }
    }
    void Put(const char* text) {
        for (; *text != '\0' && !Full(); ++text) {
            Put(*text);
        }
    }
    bool Full() const { return mWritten >= mLimit; }
    void End() { mBuffer[mWritten] = '\0'; }

  private:
    char* mBuffer;
    std::int32_t mLimit;
    std::int32_t mWritten = 0;
};

std::int32_t PortGroupSize(std::int32_t group) {
    const auto size = Game_Application()->Enh_GetPortMessageGroupSize;
    return size != nullptr ? size(group) : 0;
}

void Translate(std::uint32_t group, std::uint8_t* table) {
    const auto copy = Game_Application()->Lang_CopyTranslatedGroup;
    // A size of 0 skips the copy; one beyond 32 bits is clamped to what the hook's parameter can
    // hold.
    const std::uint64_t size = table != nullptr ? Heap_GetBlockSizeChecked(table) : 0;
    if (copy != nullptr && size != 0) {
        copy(group, table, static_cast<std::uint32_t>(std::min<std::uint64_t>(size, std::numeric_limits<std::uint32_t>::max())));
    }
}

} // namespace

namespace Game {

void BindResidentMessages(AssetArchive* messages) {
    // An archive too short for a group is left unchanged: group 65 needs a count of at least 66.
    if (sResident.groupA != nullptr && messages->count > MESSAGE_RESIDENT_GROUP_A) {
        messages->entries[MESSAGE_RESIDENT_GROUP_A].handle = Handle_Register(sResident.groupA);
    }
    if (sResident.groupB != nullptr && messages->count > MESSAGE_RESIDENT_GROUP_B) {
        messages->entries[MESSAGE_RESIDENT_GROUP_B].handle = Handle_Register(sResident.groupB);
    }
}

bool IsResidentMessageTable(const void* table) {
    // Before loading, both members are null, so without the null test a missing table would count
    // as resident.
    return table != nullptr && (table == sResident.groupA || table == sResident.groupB);
}

// Drops the pointers without freeing the blocks.
void ForgetResidentMessages() {
    sResident = ResidentGroups{};
}

} // namespace Game

extern "C" {

void Message_LoadResident(void) {
    const std::uint32_t offset = RomAssetTable_GetOffset(kMessagesAsset);
    AssetArchive* archive = offset != 0 ? AssetArchive_Open(offset, 0, 2, 1) : nullptr;
    if (archive != nullptr) {
        sResident.groupB = static_cast<std::uint8_t*>(AssetArchive_LoadEntry(archive, MESSAGE_RESIDENT_GROUP_B));
        sResident.groupA = static_cast<std::uint8_t*>(AssetArchive_LoadEntry(archive, MESSAGE_RESIDENT_GROUP_A));
        AssetArchive_Close(archive);
    }
    // One missing group is enough for the warning; the other stays usable.
    if (sResident.groupA == nullptr || sResident.groupB == nullptr) {
        std::fprintf(stderr, "[text] the game's resident messages could not be loaded; names and options show "
                             "no text\n");
    }
}

void Message_ApplyTranslations(void) {
    Translate(MESSAGE_RESIDENT_GROUP_B, sResident.groupB);
    Translate(MESSAGE_RESIDENT_GROUP_A, sResident.groupA);
    AssetArchive* archive = Assets_GetArchive(ASSET_ARCHIVE_MESSAGES);
    if (archive == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < archive->count; ++n) {
        auto* table = static_cast<std::uint8_t*>(AssetArchive_GetLoadedEntry(archive, n));
        // Resident tables bound into the archive were translated above; skipping them keeps them
        // from reaching the hook twice.
        if (table != nullptr && !Game::IsResidentMessageTable(table)) {
            Translate(n, table);
        }
    }
}

int32_t Message_LoadGroup(int32_t n) {
    // The archive is tried even for a group the application supplies; either source alone makes
    // the result 1.
    const bool loaded = ArchiveEntry_Acquire(Assets_GetArchive(ASSET_ARCHIVE_MESSAGES), n, 1) != nullptr;
    return loaded || PortGroupSize(n) != 0 ? 1 : 0;
}

int32_t Message_FreeGroup(int32_t n) {
    const std::int32_t portSize = PortGroupSize(n);
    AssetArchive* archive = Assets_GetArchive(ASSET_ARCHIVE_MESSAGES);
    // The resident groups are bound into every set; freeing one would free everything above it too.
    const bool resident = Game::IsResidentMessageTable(ArchiveEntry_GetLoaded(archive, n));
    const std::int32_t freed = resident ? 0 : ArchiveEntry_Free(archive, n);
    // A nonzero application size takes precedence over the archive's result, but the archive entry
    // has been dealt with by then.
    return portSize != 0 ? portSize : freed;
}

const char* Message_Get(int32_t group, int32_t index) {
    // The hook is asked before the range check, so it also sees negative groups and indices; a
    // null from it falls through to the table.
    if (const auto portText = Game_Application()->Enh_GetMentorText) {
        if (const char* text = portText(group, index)) {
            return text;
        }
    }
    if (group < 0 || index < 0) {
        return nullptr;
    }
    const std::uint8_t* table = TableOf(group);
    return table != nullptr ? TextOf(table, index) : nullptr;
}

char* Message_Expand(char* buffer, int32_t length, int32_t group, int32_t index) {
    const char* text = Message_Get(group, index);
    if (text == nullptr) {
        return nullptr;
    }
    // Without a buffer the caller gets the stored text itself, placeholders unexpanded, and must
    // not write through the pointer.
    if (buffer == nullptr) {
        return const_cast<char*>(text);
    }
    Message_ExpandPlaceholders(buffer, length, text);
    return buffer;
}

char* Message_ExpandInto(char* buffer, int32_t length, int32_t group, int32_t index) {
    return Message_Expand(buffer, length, group, index);
}

void Message_ExpandPlaceholders(char* buffer, int32_t length, const char* text) {
    if (buffer == nullptr || length < 1) {
        return;
    }
    // Resident messages are read without a set: their placeholders then have nothing to show.
    const AssetSet* set = Assets_Get();
    Output out(buffer, length);
    for (const char* p = text; *p != '\0' && !out.Full();) {
        if (*p != '#') {
            out.Put(*p++);
            continue;
        }
        // A '#' with fewer than two characters after it ends the text: "Cost #1" comes out as
        // "Cost ".
        if (p[1] == '\0' || p[2] == '\0') {
            break;
        }
        const std::int32_t slot = 10 * (static_cast<unsigned char>(p[1]) - '0') + (static_cast<unsigned char>(p[2]) - '0');
        // Moving past the placeholder before the checks (for "#07", slot 10 * 0 + 7 = 7) makes an
        // unusable one vanish from the output.
        p += 3;
        if (set == nullptr || slot < 1 || slot >= ASSET_SET_ARGUMENTS) {
            continue;
        }
        if (slot < kFirstTextSlot) {
            if (const char* format = UsableNumberFormat()) {
                char number[32];
                std::snprintf(number, sizeof number, format, set->arguments[slot].number);
                out.Put(number);
            }
        } else if (const char* argument = set->arguments[slot].text) {
            // Argument text is copied as it is, so a '#' inside it is not expanded again.
            out.Put(argument);
        }
    }
    out.End();
}

int32_t Message_SetArgNumber(int32_t slot, int32_t value) {
    AssetSet* set = Assets_Get();
    // Negative values are refused, so the stored unsigned number reads the same through a signed
    // format.
    if (slot < 1 || slot >= kFirstTextSlot || value < 0 || set == nullptr ||
        set->archives[ASSET_ARCHIVE_MESSAGES] == nullptr) {
        return 0;
    }
    set->arguments[slot].number = static_cast<std::uint32_t>(value);
    return 1;
}

int32_t Message_SetArgString(int32_t slot, const char* text) {
    AssetSet* set = Assets_Get();
    if (slot < kFirstTextSlot || slot >= ASSET_SET_ARGUMENTS || set == nullptr) {
        return 0;
    }
    // Keeps the pointer, not a copy: the text must stay valid for as long as messages may be
    // expanded with it. Null is accepted and shows nothing.
    set->arguments[slot].text = text;
    return 1;
}

} // extern "C"
