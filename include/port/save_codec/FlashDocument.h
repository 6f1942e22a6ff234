#pragma once

// The flash save as a JSON document and back, record by record over the layout of FlashLayout.h:
//   {"format": "zantvelodra-us-flashram", "version": 2,
//    "teams": six modes of ten slots, "boxes": 14, "item_boxes": 2, "continue", "progress",
//    "academy", "mail", "mail_slots", "rules", "matches", "match", "named_teams", "gift_list_a",
//    "gift_list_b", "gift_flags",
//    "_banks": [{"bank", "tail", ["backup_tail"]} x 4]}
// Each record value is its body's object with "_footer" ("valid", "pending" or {"raw": the six
// footer bytes}) and, when the backup copy differs, "_backup" (the whole copy in hex). The places
// of an item list are {"item", "quantity"}: list 0 numbers its items as the second-generation
// handheld games do, list 1 as the first. Encoding
// the document of an image gives back that image byte for byte.

#include "port/save_codec/Document.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/FlashLayout.h"
#include "port/save_codec/Values.h"

#include <cstdint>
#include <functional>
#include <string>

namespace velodra_save {

inline constexpr const char* kFlashFormat = "zantvelodra-us-flashram";
inline constexpr int kFlashDocumentVersion = 2;

// `image` must be kFlashImageSize bytes (CheckFlashSize).
velodra_save::Document DecodeFlash(const Bytes& image);
Bytes EncodeFlash(const velodra_save::Document& document);

// One copy of one record as a value, without "_backup".
velodra_save::Document DecodeRecord(const Bytes& image, const FlashRecord& record, bool backup);
// A record's value as DecodeFlash gives it: its primary copy, with "_backup" when the copies differ.
velodra_save::Document DecodedRecordValue(const Bytes& image, const FlashRecord& record);
// The record's bytes, footer included: sealed for a "_footer" of "valid" (the default), the six raw
// bytes of an object "_footer", pending for anything else.
Bytes EncodeRecord(const FlashRecord& record, const velodra_save::Document& value);
// Encodes the value (sealed, with bit 1 of "flags" cleared, when `seal` is set) into both copies,
// unless both already hold those bytes.
void StoreRecord(Bytes& image, const FlashRecord& record, const velodra_save::Document& value, bool seal);
// The value at the record's path; a FieldError names the step that is missing or of the wrong kind.
const velodra_save::Document& RecordValue(const velodra_save::Document& document, const FlashRecord& record);
// The layout entry of a path; "no record " and the path as compact JSON otherwise.
const FlashRecord& FindFlashRecord(const velodra_save::Document& path);

// Decodes the image, lets `edit` change the document, then stores (sealed) every record whose value
// changed. Other records and the tails keep their bytes.
void EditFlash(Bytes& image, const std::function<void(velodra_save::Document&)>& edit);

// The bytes, when there are exactly kFlashImageSize of them.
const Bytes& CheckFlashSize(const Bytes& bytes);
// The whole regular file, of at most `limit` bytes; an Error names the path and what was found there
// instead (a folder, a FIFO or a device, a larger file), and nothing else is read.
Bytes ReadFileBytes(const std::string& path, std::uint64_t limit);
// The flash save: a file of the chip's size.
Bytes ReadFlashFile(const std::string& path);
// A Cartlink (Lumetta) save: the battery RAM and a clock's record after it at most.
Bytes ReadLumoSaveFile(const std::string& path);

} // namespace velodra_save
