#include "port/save_codec/FlashEdit.h"

#include "CodecDetail.h"
#include "FlashDetail.h"
#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/RecordBodies.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace velodra_save {

using json = velodra_save::Document;

namespace {

std::size_t EntryCount(const json& list) {
    const json* entries = MemberPtr(list, "entries");
    return entries != nullptr ? CountElements(*entries) : 0;
}

// The working box with "_unused_entries" holding what its freed slots held in the image, so that
// removing monsters from a sound box leaves their bytes behind the remaining ones as the game does;
// none when there is nothing to keep.
std::optional<json> KeepFreedSlots(const Bytes& image, std::size_t index, const json& baseBox,
                                   const json& box) {
    if (GetOr(baseBox, "_footer", nullptr) != "valid" || !box.is_object() ||
        MemberPtr(box, "_unused_entries") != nullptr) {
        return std::nullopt;
    }
    const std::size_t count = EntryCount(box);
    if (count >= EntryCount(baseBox)) {
        return std::nullopt;
    }
    const FlashRecord& record = FindFlashRecord(json::array({"boxes", index}));
    const auto& body = dynamic_cast<const ListBody&>(*record.type->body);
    const std::size_t from = body.EntriesOffset() + count * body.Element().Size();
    const std::uint8_t* copy = image.data() + record.PrimaryAt();
    if (from >= body.UsedLength() || AllZero(copy + from, body.UsedLength() - from)) {
        return std::nullopt;
    }
    // Copied, which recurses as deep as the box.
    CheckPartDepth(box, 3);
    json kept = box;
    kept["_unused_entries"] = RawToText(copy + from, body.UsedLength() - from);
    return kept;
}

} // namespace

bool FooterValid(const json& value) {
    const json* footer = MemberPtr(value, "_footer");
    return footer != nullptr && *footer == "valid";
}

Bytes EncodeEdit(const json& base, const json& edited) try {
    // The records are checked for depth in their comparisons, the rest of both documents at the end.
    NestingCheck nesting(base, edited);
    Bytes image = EncodeFlash(base);
    const json& baseBoxes = RequiredMember(base, "boxes");
    const json& boxes = RequiredMember(edited, "boxes");
    std::vector<std::optional<json>> keptBoxes(std::min(baseBoxes.size(), boxes.size()));
    for (std::size_t i = 0; i < keptBoxes.size(); ++i) {
        keptBoxes[i] = InField("boxes", [&] {
            return KeepFreedSlots(image, i, RequiredElement(baseBoxes, i), RequiredElement(boxes, i));
        });
    }
    for (const FlashRecord& record : FlashLayout()) {
        const json* value = &RecordValue(edited, record);
        if (record.type == &FlashTypes().box) {
            if (const auto i = record.path.at(1).get<std::size_t>(); i < keptBoxes.size() && keptBoxes[i]) {
                value = &*keptBoxes[i];
            }
        }
        // Base is the decoding of its image, so a record equal to base's decodes from the image as it
        // stands; comparing with base spares decoding every record the user left alone.
        if (nesting.Equal(*value, RecordValue(base, record), record.path.size() + 1) ||
            *value == DecodedRecordValue(image, record)) {
            continue;
        }
        InRecord(record, [&] { StoreEditedRecord(image, record, *value); });
    }
    nesting.Finish();
    return image;
} catch (const json::exception& error) {
    // What a hostile document makes the JSON library throw leaves as the codec's own refusal.
    throw LibraryFieldError(error);
}

} // namespace velodra_save
