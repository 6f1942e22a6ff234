// The flash save document. Sections:
//   records: one copy to a value and a value to bytes
//   the whole image
//   editing record by record
#include "port/save_codec/FlashDocument.h"

#include "CodecDetail.h"
#include "FlashDetail.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/SaveMonEntry.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace velodra_save {

using json = velodra_save::Document;

namespace {

// The same number as the "continue" record's kind in FlashTypes(). DecodeRecord and EncodeRecord
// give that kind alone special handling for its monster entries.
constexpr int kContinueKind = 21;
// Offset of the "zantrel" array in ContinueBody. DecodeRecord reads monsters straight from the
// record's bytes here, so the two must change together.
constexpr std::size_t kContinueEntriesAt = 36;

// Does plain pointer arithmetic without a bounds check, so callers run CheckFlashSize on the image
// first. The pointer lives only as long as the image's buffer.
const std::uint8_t* CopyAt(const Bytes& image, const FlashRecord& record, bool backup) {
    return image.data() + (backup ? record.BackupAt() : record.PrimaryAt());
}

// Gives the short words "valid" or "pending" for footers that WriteFlashFooter can rebuild from
// the body. For the rest it keeps the six bytes as hex, so that EncodeRecord can put them back
// unchanged.
json FooterValue(const std::uint8_t* copy, std::size_t size) {
    const std::string_view state = FooterState(copy, size);
    if (state != "invalid") {
        return std::string(state);
    }
    return json{{"raw", ToHex(copy + size - kFlashFooterSize, kFlashFooterSize)}};
}

// Puts a decoded value where its path says, making the objects and arrays on the way. The integers
// of a path only say "the next element": records arrive in layout order.
void Place(json& document, const json& path, json value) {
    json* at = &document;
    // Stops one step short of the end. Each missing container takes its kind from the step after
    // it: in ["teams", 0, 2], "teams" becomes an array because 0 follows, and element 0 becomes an
    // array because 2 follows.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const json& step = path[i];
        const auto container = path[i + 1].is_number() ? json::value_t::array : json::value_t::object;
        if (step.is_string()) {
            const std::string& key = step.get_ref<const std::string&>();
            auto member = at->find(key);
            if (member == at->end()) {
                member = at->emplace(key, container).first;
            }
            at = &member.value();
        } else {
            const auto index = step.get<std::size_t>();
            // An index at or past the end appends one element and does not fill gaps. The result
            // has the right positions only because the layout lists lower indices first.
            if (index >= at->size()) {
                at->push_back(json(container));
                at = &at->back();
            } else {
                at = &(*at)[index];
            }
        }
    }
    const json& last = path.back();
    if (last.is_string()) {
        (*at)[last.get_ref<const std::string&>()] = std::move(value);
    } else {
        // The last index is not looked at. Box 0 must therefore come before box 1 in the layout,
        // or the boxes would trade places in the document.
        at->push_back(std::move(value));
    }
}

// Overwrites in place and never grows the image. The caller must make sure that `at` plus the
// length of `bytes` stays inside it.
void CopyInto(Bytes& image, std::size_t at, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
}

// Bytes from the end of a bank's last record area to the end of the bank; the start is counted
// from the beginning of that bank.
std::size_t TailLength(std::size_t bank) {
    return kFlashBankSize - kFlashTailStart[bank];
}

// The member `key` of an object, raw text of `length` bytes.
Bytes RawMember(const json& object, const char* key, std::int64_t length) {
    const json& text = RequiredMember(object, key);
    return InField(key, [&] { return RawFromText(StringRef(text), length); });
}

} // namespace

// ---- records ----

json DecodeRecord(const Bytes& image, const FlashRecord& record, bool backup) {
    // Must come before CopyAt, whose offsets are valid only in an image of full size.
    CheckFlashSize(image);
    const std::uint8_t* copy = CopyAt(image, record, backup);
    const FlashRecordType& type = *record.type;
    json value = type.body->Decode(copy);
    // The body codecs cover the record without its last six bytes (410 of 416 for "continue"), so
    // the footer is decoded apart and added under its own key.
    value["_footer"] = FooterValue(copy, type.size);
    if (type.kind == kContinueKind) {
        // The stored count is a signed 16-bit number that can hold anything, so it is clamped
        // before it bounds the loop. Bytes FF FF read as -1 and give no monsters; a number above
        // kContinueEntries gives that many.
        const std::int64_t count =
            std::clamp<std::int64_t>(value["count"].get<std::int64_t>(), 0, kContinueEntries);
        json& entries = value["zantrel"];
        // Only the counted entries become monster objects. Those behind them stay raw text, which
        // keeps whatever bytes the unused slots hold.
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            // The raw text holds these very bytes.
            entries[i] = zantrel::SaveMonEntry::Instance().Decode(copy + kContinueEntriesAt +
                                                                  i * zantrel::kSaveMonEntrySize);
        }
    }
    return value;
}

// Decodes the primary copy and adds the backup only when the two differ. A missing "_backup"
// therefore means both copies are identical, which is how EncodeFlash reads it.
json DecodedRecordValue(const Bytes& image, const FlashRecord& record) {
    json value = DecodeRecord(image, record, false);
    const std::uint8_t* backup = CopyAt(image, record, true);
    // Compares the whole record including the footer, so copies with equal bodies but different
    // footers also count as different.
    if (std::memcmp(CopyAt(image, record, false), backup, record.type->size) != 0) {
        value["_backup"] = ToHex(backup, record.type->size);
    }
    return value;
}

// The reverse of DecodeRecord for one copy. It does not look at "_backup"; callers decide what
// goes into the second copy.
Bytes EncodeRecord(const FlashRecord& record, const json& value) {
    const FlashRecordType& type = *record.type;
    Bytes bytes(type.size, 0);
    if (type.kind == kContinueKind && value.is_object() && value.contains("zantrel")) {
        // Copied, which recurses as deep as the value.
        CheckPartDepth(value, record.path.size() + 1);
        // The body codec takes raw text for each monster entry, so the objects are turned back
        // into text in a copy, leaving the caller's value as it was.
        json raw = value;
        std::size_t index = 0;
        for (json& entry : raw["zantrel"]) {
            if (entry.is_object()) {
                const Bytes mon = InField("zantrel", [&] {
                    return InElement(index, [&] { return zantrel::SaveMonEntry::Instance().Encode(entry); });
                });
                entry = RawToText(mon.data(), mon.size());
            }
            // Counts entries that were already raw text too, so the index passed to InElement is
            // the real position in the array.
            ++index;
        }
        EncodeInto(bytes, 0, *type.body, raw);
    } else {
        EncodeInto(bytes, 0, *type.body, value);
    }
    // A value without "_footer" gets a valid one. The static gives the reference below something
    // that outlives this call.
    static const json kValid = "valid";
    const json* footerMember = MemberPtr(value, "_footer");
    const json& footer = footerMember ? *footerMember : kValid;
    if (footer.is_object()) {
        const Bytes raw = InField("_footer", [&] {
            const json& text = RequiredMember(footer, "raw");
            return InField("raw", [&] { return FromHex(StringRef(text)); });
        });
        // The size is checked before copying, because a longer text would write past the end of
        // the record's buffer.
        if (raw.size() != kFlashFooterSize) {
            throw Error("footer must be 6 bytes");
        }
        CopyInto(bytes, type.size - kFlashFooterSize, raw);
    } else {
        // Runs after the body is in place, since the checksum covers it. A footer that is neither
        // an object nor "valid" is written as pending.
        WriteFlashFooter(bytes.data(), bytes.size(), footer == "valid");
    }
    return bytes;
}

// Writes the same bytes to both copies. With `seal` the record also gets a fresh valid footer and
// loses bit 1 of its flags: flags 3 become 1.
void StoreRecord(Bytes& image, const FlashRecord& record, const json& value, bool seal) {
    CheckFlashSize(image);
    json stored = value;
    if (seal && stored.is_object()) {
        // Replaces a pending or raw footer, which would otherwise be written back with a checksum
        // that need not fit the edited body.
        stored["_footer"] = "valid";
        if (const auto flags = stored.find("flags"); flags != stored.end()) {
            *flags = ToInt(*flags) & ~std::int64_t{2};
        }
    }
    // Encoding finishes before the image is touched, so a value that is refused leaves both copies
    // as they were.
    const Bytes bytes = EncodeRecord(record, stored);
    const std::size_t size = bytes.size();
    // Both copies have to match for the early return. If only the primary does, the backup is
    // still brought into line.
    if (std::memcmp(bytes.data(), CopyAt(image, record, false), size) == 0 &&
        std::memcmp(bytes.data(), CopyAt(image, record, true), size) == 0) {
        return;
    }
    CopyInto(image, record.PrimaryAt(), bytes);
    CopyInto(image, record.BackupAt(), bytes);
}

// Returns a reference into `document`, valid while that document lives and is not changed.
const json& RecordValue(const json& document, const FlashRecord& record) {
    const json* at = &document;
    std::size_t taken = 0;
    try {
        for (const json& step : record.path) {
            at = step.is_string() ? &RequiredMember(*at, step.get_ref<const std::string&>())
                                  : &RequiredElement(*at, step.get<std::size_t>());
            ++taken;
        }
    } catch (const FieldError& error) {
        // The error names the step that failed; the steps before it go in front.
        std::string before;
        // If ["teams", 3, 5] fails at its last step, two steps were taken and the prefix is
        // "teams/3".
        for (std::size_t i = 0; i < taken; ++i) {
            const json& step = record.path[i];
            before += (i == 0 ? "" : "/") +
                      (step.is_string() ? step.get<std::string>() : std::to_string(step.get<std::size_t>()));
        }
        // The first step failed, so there is nothing to put in front and the error goes on as it
        // is.
        if (before.empty()) {
            throw;
        }
        throw error.Within(before);
    }
    return *at;
}

// Compares whole paths, so ["boxes"] alone finds nothing. The reference points into the layout,
// which lasts as long as the program.
const FlashRecord& FindFlashRecord(const json& path) {
    for (const FlashRecord& record : FlashLayout()) {
        if (record.path == path) {
            return record;
        }
    }
    // The replace handler substitutes invalid UTF-8 where dump would otherwise throw, so this
    // error is the one that gets out.
    throw Error("no record " + path.dump(-1, ' ', false, json::error_handler_t::replace));
}

// ---- the whole image ----

json DecodeFlash(const Bytes& image) {
    CheckFlashSize(image);
    json document = json::object();
    document.emplace("format", kFlashFormat);
    document.emplace("version", kFlashDocumentVersion);
    // Layout order matters here, because Place appends array elements as they come.
    for (const FlashRecord& record : FlashLayout()) {
        Place(document, record.path, DecodedRecordValue(image, record));
    }
    // The tails are the bytes of each bank behind its records. Keeping them as raw text lets
    // EncodeFlash restore them.
    json banks = json::array();
    for (std::size_t bank = 0; bank < kFlashBankCount; ++bank) {
        const std::uint8_t* tail = image.data() + bank * kFlashBankSize + kFlashTailStart[bank];
        const std::uint8_t* backupTail = tail + kFlashBackupOffset;
        json entry = json::object();
        entry.emplace("bank", bank);
        entry.emplace("tail", RawToText(tail, TailLength(bank)));
        // As with records, the second tail is stored only when it differs from the first.
        if (std::memcmp(tail, backupTail, TailLength(bank)) != 0) {
            entry.emplace("backup_tail", RawToText(backupTail, TailLength(bank)));
        }
        banks.push_back(std::move(entry));
    }
    document.emplace("_banks", std::move(banks));
    return document;
}

Bytes EncodeFlash(const json& document) try {
    // Bytes that neither a record nor a tail covers keep this 0xFF, the same filler NewFlashImage
    // uses.
    Bytes image(kFlashImageSize, 0xFF);
    const json& banks = RequiredMember(document, "_banks");
    // Banks are matched by position, not by their "bank" member. A shorter list leaves the
    // remaining tails at 0xFF, and extra elements are ignored.
    for (std::size_t bank = 0; bank < kFlashBankCount && bank < CountElements(banks); ++bank) {
        const auto length = static_cast<std::int64_t>(TailLength(bank));
        InField("_banks", [&] {
            const json& entry = RequiredElement(banks, bank);
            InElement(bank, [&] {
                const Bytes tail = RawMember(entry, "tail", length);
                const Bytes backupTail =
                    entry.contains("backup_tail") ? RawMember(entry, "backup_tail", length) : tail;
                const std::size_t at = bank * kFlashBankSize + kFlashTailStart[bank];
                CopyInto(image, at, tail);
                CopyInto(image, at + kFlashBackupOffset, backupTail);
            });
        });
    }
    for (const FlashRecord& record : FlashLayout()) {
        const json& value = RecordValue(document, record);
        const Bytes bytes = InRecord(record, [&] { return EncodeRecord(record, value); });
        CopyInto(image, record.PrimaryAt(), bytes);
        if (const json* backupText = MemberPtr(value, "_backup")) {
            const Bytes backup = InRecord(
                record, [&] { return InField("_backup", [&] { return FromHex(StringRef(*backupText)); }); });
            // CopyInto does not check lengths, so a backup of another size would spill into the
            // neighbouring record or leave part of this one unwritten.
            if (backup.size() != bytes.size()) {
                throw Error("_backup of " + FlashRecordPath(record) + " has the wrong size");
            }
            CopyInto(image, record.BackupAt(), backup);
        } else {
            CopyInto(image, record.BackupAt(), bytes);
        }
    }
    return image;
} catch (const json::exception& error) {
    // What a hostile document makes the JSON library throw leaves as the codec's own refusal.
    throw LibraryFieldError(error);
}

// ---- editing record by record ----

void EditFlash(Bytes& image, const std::function<void(json&)>& edit) {
    json document = DecodeFlash(image);
    // The state before the edit, against which each record is compared afterwards.
    const json kept = document;
    edit(document);
    CheckDocumentDepth(document);
    for (const FlashRecord& record : FlashLayout()) {
        const json& value = RecordValue(document, record);
        // Only changed records are stored, so an untouched one keeps its bytes, including a
        // differing backup or a pending footer. Changes outside the layout's records, such as in
        // "_banks", are not carried into the image.
        if (value != RecordValue(kept, record)) {
            InRecord(record, [&] { StoreEditedRecord(image, record, value); });
        }
    }
}

// Drops "_backup" because the edited value replaces both copies, then stores with sealing on.
void StoreEditedRecord(Bytes& image, const FlashRecord& record, const json& value) {
    json changed = value;
    if (changed.is_object()) {
        changed.erase("_backup");
    }
    StoreRecord(image, record, changed, true);
}

// Demands the exact size, on which the unchecked offsets elsewhere rely. It hands back its
// argument so that the check can stand inside an expression.
const Bytes& CheckFlashSize(const Bytes& bytes) {
    if (bytes.size() != kFlashImageSize) {
        throw Error("a Zantrel Velodra FlashRAM image is " + std::to_string(kFlashImageSize) +
                    " bytes, got " + std::to_string(bytes.size()));
    }
    return bytes;
}

} // namespace velodra_save
