#pragma once

// What the flash save's files share: the record kinds with their bodies.

#include "CodecDetail.h"
#include "port/save_codec/Document.h"
#include "port/save_codec/FlashLayout.h"

namespace velodra_save {

struct FlashRecordTypes {
    FlashRecordType team;
    FlashRecordType box;
    FlashRecordType itemBox;
    FlashRecordType academy;
    FlashRecordType progress;
    FlashRecordType continueRecord;
    FlashRecordType mail;
    FlashRecordType mailSlots;
    FlashRecordType rules;
    FlashRecordType matches;
    FlashRecordType match;
    FlashRecordType namedTeams;
    FlashRecordType giftListA;
    FlashRecordType giftListB;
    FlashRecordType giftFlags;
};

// Built on first use and kept to the end.
const FlashRecordTypes& FlashTypes();

// Where the continue record keeps its monster entries, and how many.
inline constexpr std::size_t kContinueEntries = 6;

// step's result, with the record's path text in front of a refused value's path.
template <typename Step>
decltype(auto) InRecord(const FlashRecord& record, Step&& step) {
    return InPath([&record] { return FlashRecordPath(record); }, std::forward<Step>(step));
}

// An edited value stored into both copies of its record, sealed and without its "_backup".
void StoreEditedRecord(Bytes& image, const FlashRecord& record, const velodra_save::Document& value);

} // namespace velodra_save
