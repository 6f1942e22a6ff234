/*
 * Codecs for record bodies of a fixed size. One kind passes everything on to a structure codec
 * that must have the body's exact size; the other is a list with a header, a count and room for a
 * fixed number of entries. Decoding a list shows only the counted entries and keeps non-zero bytes
 * behind them as text, and encoding puts those bytes back, so data outside the live entries is not
 * lost. Lists that do not fit their body are refused when the codec is made.
 */
#include "port/save_codec/RecordBodies.h"

#include "CodecDetail.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/LittleInt.h"
#include "port/save_codec/LumoText.h"
#include "port/save_codec/Values.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace velodra_save {

using json = velodra_save::Document;

namespace {

// The name starts at byte 4 and takes 12 bytes, so it ends at 16, where either the box name or the
// first entry begins.
constexpr std::size_t kNameLength = 12;
constexpr std::size_t kBoxNameAt = 16;
constexpr std::size_t kBoxNameLength = 16;

std::size_t CheckedSize(std::size_t size, const std::shared_ptr<const StructCodec>& structure) {
    if (!structure || structure->Size() != size) {
        throw std::invalid_argument("a " + std::to_string(size) + "-byte body needs a structure of its size");
    }
    return size;
}

// The header is 16 bytes, or 32 with a box name. ListBody's constructor works out mEntriesAt from
// the same choice, so the two must be changed together.
std::shared_ptr<const StructCodec> MakeHeader(ListHeader header) {
    std::vector<Field> fields = {
        {0, "flags", LeU8Ptr()},
        {1, "count", LeU8Ptr()},
        {2, "value", LeU16Ptr()},
        {4, "name", std::make_shared<TextCodec>(kNameLength, true)},
    };
    if (header == ListHeader::kNameAndBoxName) {
        fields.push_back({kBoxNameAt, "box_name", std::make_shared<TextCodec>(kBoxNameLength, true)});
        return MakeStruct(kBoxNameAt + kBoxNameLength, std::move(fields), false);
    }
    return MakeStruct(kBoxNameAt, std::move(fields), false);
}

} // namespace

// The base is initialised before mStructure, so CheckedSize sees the pointer before it is moved
// from.
StructBody::StructBody(std::size_t size, std::shared_ptr<const StructCodec> structure)
    : Codec(CheckedSize(size, structure)), mStructure(std::move(structure)) {}

json StructBody::Decode(const std::uint8_t* at) const {
    return mStructure->Decode(at);
}

Bytes StructBody::Encode(const json& value) const {
    return mStructure->Encode(value);
}

// The entries start at byte 2; byte 1 belongs to neither field.
std::shared_ptr<const StructBody> FlaggedArrayBody(std::size_t size, CodecPtr element, std::size_t count) {
    auto structure = MakeStruct(
        size, {{0, "flags", LeU8Ptr()}, {2, "entries", MakeArray(std::move(element), count)}}, false);
    return std::make_shared<StructBody>(size, std::move(structure));
}

ListBody::ListBody(std::size_t size, CodecPtr element, std::size_t capacity, ListHeader header)
    : Codec(size), mElement(std::move(element)), mCapacity(capacity),
      mEntriesAt(header == ListHeader::kName ? kBoxNameAt : kBoxNameAt + kBoxNameLength), mUsed(0),
      mHeader(MakeHeader(header)) {
    if (!mElement) {
        throw std::invalid_argument("a list needs an element codec");
    }
    // The element is checked for null first because its size is needed here. With a box name, 20
    // entries of 60 bytes end at 32 + 20 * 60 = 1232, and the body must be at least that long.
    mUsed = mEntriesAt + capacity * mElement->Size();
    if (mUsed > size) {
        throw std::invalid_argument("a list of " + std::to_string(capacity) + " entries does not fit " +
                                    std::to_string(size) + " bytes");
    }
}

json ListBody::Decode(const std::uint8_t* at) const {
    json list = mHeader->Decode(at);
    const auto countMember = list.find("count");
    const std::int64_t count = countMember->get<std::int64_t>();
    // The count is dropped because the number of entries already tells it; it returns as
    // "count_raw" only when the two differ.
    list.erase(countMember);
    // The stored count is a byte and may exceed the capacity. With room for 6 and a count of 255,
    // six entries are read and "count_raw" keeps 255.
    const std::size_t used = std::min(static_cast<std::size_t>(count), mCapacity);
    const std::size_t step = mElement->Size();
    json entries = json::array();
    entries.get_ref<json::array_t&>().reserve(used);
    for (std::size_t i = 0; i < used; ++i) {
        entries.push_back(mElement->Decode(at + mEntriesAt + i * step));
    }
    list.emplace("entries", std::move(entries));
    if (used != static_cast<std::size_t>(count)) {
        list.emplace("count_raw", count);
    }
    // Slots past the count can still hold old bytes. They are kept as text and not decoded, and
    // left out when all are zero.
    const std::size_t spareAt = mEntriesAt + used * step;
    if (!AllZero(at + spareAt, mUsed - spareAt)) {
        list.emplace("_unused_entries", RawToText(at + spareAt, mUsed - spareAt));
    }
    if (!AllZero(at + mUsed, Size() - mUsed)) {
        list.emplace("_tail", RawToText(at + mUsed, Size() - mUsed));
    }
    return list;
}

Bytes ListBody::Encode(const json& value) const {
    Bytes bytes(Size());
    static const json kNoEntries = json::array();
    const json* member = MemberPtr(value, "entries");
    const json& entries = member ? *member : kNoEntries;
    const std::size_t count = CountElements(entries);
    if (count > mCapacity) {
        throw Error("at most " + std::to_string(mCapacity) + " entries");
    }

    // The header's fields straight from the list's members, "count" from the entries.
    const json* countRaw = MemberPtr(value, "count_raw");
    // A "count_raw" wins over the number of entries, and a "count" member in the value is not
    // looked at. This object must outlive the loop, since countValue may refer to it.
    const json counted(count);
    const json& countValue = countRaw ? *countRaw : counted;
    for (const Field& field : mHeader->Fields()) {
        if (const json* member = field.name == "count" ? &countValue : MemberPtr(value, field.name)) {
            InField(field.name, [&] { EncodeInto(bytes, field.offset, *field.codec, *member); });
        }
    }

    const std::size_t step = mElement->Size();
    const std::size_t spareAt = mEntriesAt + count * step;
    if (const json* unused = MemberPtr(value, "_unused_entries")) {
        // Only the spare slots are written: a longer text is cut there, a shorter one leaves zeros.
        const Bytes raw =
            InField("_unused_entries", [&] { return RawFromText(StringRef(*unused), -1, mUsed - spareAt); });
        std::copy(raw.begin(), raw.end(), bytes.begin() + static_cast<std::ptrdiff_t>(spareAt));
    }
    // The count was checked against the capacity, so no entry reaches past mUsed. Entries, spare
    // slots and tail do not overlap, and their order here only settles which error comes first.
    for (std::size_t i = 0; i < count; ++i) {
        InField("entries", [&] {
            const json& entry = RequiredElement(entries, i);
            InElement(i, [&] { EncodeInto(bytes, mEntriesAt + i * step, *mElement, entry); });
        });
    }
    // Unlike the spare slots, the tail is asked for at its exact length, from mUsed to the end of
    // the body.
    if (const json* tail = MemberPtr(value, "_tail")) {
        const Bytes raw = InField("_tail", [&] {
            return RawFromText(StringRef(*tail), static_cast<std::int64_t>(Size() - mUsed));
        });
        std::copy(raw.begin(), raw.end(), bytes.begin() + static_cast<std::ptrdiff_t>(mUsed));
    }
    return bytes;
}

} // namespace velodra_save
