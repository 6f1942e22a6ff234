// The generic field codecs. Sections:
//   helpers shared with the codec's other files (CodecDetail.h)
//   integers and the four shared instances
//   floats, raw bytes, byte lists, item slots
//   arrays and structures
#include "port/save_codec/Codec.h"

#include "CodecDetail.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/ItemNames.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace velodra_save {

using json = velodra_save::Document;

// ---- helpers shared with the codec's other files ----

std::int64_t IntFieldValue(const json& value, std::size_t width, bool isSigned) {
    const std::int64_t number =
        value.is_string() ? ParseInt(value.get_ref<const std::string&>(), 0) : ToInt(value);
    const unsigned bits = static_cast<unsigned>(width * 8);
    // The limits follow from the width: two bytes allow -32,768 to 32,767 signed, or 0 to 65,535
    // unsigned. A number outside them is refused, not cut down to its low bytes.
    const std::int64_t low = isSigned ? -(std::int64_t{1} << (bits - 1)) : 0;
    const std::int64_t high = isSigned ? (std::int64_t{1} << (bits - 1)) - 1 : (std::int64_t{1} << bits) - 1;
    if (number < low || number > high) {
        throw Error("argument out of range");
    }
    return number;
}

// Counts as a range-for over the value would visit: nothing for null, one for a plain number or
// string. The list encoders compare this with their length before they loop, so a single number is
// accepted where one element is expected.
std::size_t CountElements(const json& value) {
    if (value.is_null()) {
        return 0;
    }
    if (value.is_array() || value.is_object()) {
        return value.size();
    }
    return 1;
}

void EncodeInto(Bytes& into, std::size_t offset, const Codec& codec, const json& value) {
    const Bytes bytes = codec.Encode(value);
    // Tested before the copy, so a codec that breaks its size promise cannot write into
    // neighbouring fields or past the buffer. It is a logic_error and not an Error because the
    // codec is at fault, not the document.
    if (bytes.size() != codec.Size() || offset + bytes.size() > into.size()) {
        throw std::logic_error("a " + std::to_string(codec.Size()) + "-byte codec returned " +
                               std::to_string(bytes.size()) + " bytes");
    }
    std::copy(bytes.begin(), bytes.end(), into.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Null means either no such member or no object at all. The pointer leads into value and is good
// only while that stays unchanged.
const json* MemberPtr(const json& value, std::string_view key) {
    if (value.is_object()) {
        if (const auto found = value.find(key); found != value.end()) {
            return &*found;
        }
    }
    return nullptr;
}

namespace {

// FNV-1a: names are a few bytes long.
std::uint64_t NameHash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037u;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    }
    return hash;
}

} // namespace

// Builds a hash table with linear probing. Its size is a power of two, so a mask replaces the
// division, and at least twice the number of names: 20 names give 64 slots. The free slots are
// what ends a search for an unknown name.
NameReadings::NameReadings(const std::vector<std::pair<std::string_view, std::int32_t>>& names) {
    std::size_t size = 16;
    while (size < 2 * names.size()) {
        size *= 2;
    }
    mSlots.resize(size);
    for (const auto& [name, reading] : names) {
        std::size_t at = NameHash(name) & (size - 1);
        // Stops at a free slot or at the same name. In the second case nothing is stored, so the
        // first reading of a repeated name stays.
        while (mSlots[at].used && mSlots[at].name != name) {
            at = (at + 1) & (size - 1);
        }
        if (!mSlots[at].used) {
            mSlots[at] = Slot{name, reading, true};
        }
    }
}

const std::int32_t* NameReadings::Find(std::string_view name) const {
    const std::size_t mask = mSlots.size() - 1;
    // Must probe exactly as the constructor does, with the same hash, mask and step, or stored
    // names would not be found. The first unused slot proves the name absent.
    for (std::size_t at = NameHash(name) & mask; mSlots[at].used; at = (at + 1) & mask) {
        if (CompareKeys(mSlots[at].name, name) == 0) {
            return &mSlots[at].reading;
        }
    }
    return nullptr;
}

// The null values are placeholders; what matters is the set of keys.
json KeyTemplate(std::initializer_list<std::string_view> keys) {
    json object = json::object();
    for (const std::string_view key : keys) {
        object.emplace(key, nullptr);
    }
    return object;
}

// ORs the bytes together and tests the result once per block. For 40 bytes that is one block of
// 32, then the last 8 singly. A size of 0 gives true.
bool AllZero(const std::uint8_t* at, std::size_t size) {
    // In blocks of a fixed length, which the compiler tests many bytes at a time.
    constexpr std::size_t kBlock = 32;
    std::size_t i = 0;
    for (; i + kBlock <= size; i += kBlock) {
        std::uint8_t any = 0;
        for (std::size_t k = 0; k < kBlock; ++k) {
            any |= at[i + k];
        }
        if (any != 0) {
            return false;
        }
    }
    std::uint8_t any = 0;
    for (; i < size; ++i) {
        any |= at[i];
    }
    return any == 0;
}

namespace {

[[noreturn]] void ThrowByteRange() {
    throw Error("byte must be in range(0, 256)");
}

std::uint8_t ByteValue(const json& value) {
    const std::int64_t number = ToInt(value);
    if (number < 0 || number > 255) {
        ThrowByteRange();
    }
    return static_cast<std::uint8_t>(number);
}

// ---- integers ----

class IntCodec final : public Codec {
  public:
    IntCodec(std::size_t width, bool isSigned) : Codec(width), mSigned(isSigned) {}

    json Decode(const std::uint8_t* at) const override {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < Size(); ++i) {
            value = value << 8 | at[i];
        }
        const unsigned bits = static_cast<unsigned>(Size() * 8);
        if (mSigned && (value >> (bits - 1) & 1) != 0) {
            // Extends the sign into the upper bits: the bytes FF FE read as 0xFFFE, their top bit
            // is set, and filling in the bits above 16 gives -2.
            value |= ~std::uint64_t{0} << bits;
        }
        return static_cast<std::int64_t>(value);
    }

    Bytes Encode(const json& value) const override {
        // The cast wraps a negative number to its two's complement, whose low bytes are the ones
        // to store: -2 in two bytes becomes FF FE. IntFieldValue has already checked the range.
        const auto number = static_cast<std::uint64_t>(IntFieldValue(value, Size(), mSigned));
        Bytes bytes(Size());
        for (std::size_t i = 0; i < Size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(number >> (8 * (Size() - 1 - i)));
        }
        return bytes;
    }

  private:
    bool mSigned;
};

} // namespace

CodecPtr U8Ptr() {
    // Built on the first call and shared from then on; the codec has no changing state, so any
    // number of fields can use it.
    static const CodecPtr codec = std::make_shared<IntCodec>(1, false);
    return codec;
}

CodecPtr U16Ptr() {
    static const CodecPtr codec = std::make_shared<IntCodec>(2, false);
    return codec;
}

CodecPtr I16Ptr() {
    static const CodecPtr codec = std::make_shared<IntCodec>(2, true);
    return codec;
}

CodecPtr U32Ptr() {
    static const CodecPtr codec = std::make_shared<IntCodec>(4, false);
    return codec;
}

// ---- floats, raw bytes, byte lists, item slots ----

json F32Codec::Decode(const std::uint8_t* at) const {
    const std::uint32_t bits =
        std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
    const float number = std::bit_cast<float>(bits);
    // A document written as JSON text holds neither NaN nor the infinities (they would come back as
    // null and fail to encode), so those keep their bits.
    if (!std::isfinite(number)) {
        return json{{"raw", ToHex(at, 4)}};
    }
    // Every finite float fits a double exactly, so Encode gets the same bits back when it narrows
    // the number.
    return static_cast<double>(number);
}

Bytes F32Codec::Encode(const json& value) const {
    // The counterpart of Decode's form for NaN and the infinities: the four bytes are taken as
    // they stand, with no conversion that could change them.
    if (value.is_object()) {
        const json& text = RequiredMember(value, "raw");
        Bytes raw = InField("raw", [&] { return FromHex(StringRef(text)); });
        if (raw.size() != 4) {
            ThrowRawLength(4, raw.size());
        }
        return raw;
    }
    // Each kind converts straight to single precision: going through double first would round an
    // integer twice.
    float number = 0;
    switch (value.type()) {
    case json::value_t::number_integer:
        number = static_cast<float>(value.get<std::int64_t>());
        break;
    case json::value_t::number_unsigned:
        number = static_cast<float>(value.get<std::uint64_t>());
        break;
    case json::value_t::number_float:
        number = static_cast<float>(value.get<double>());
        break;
    default:
        // Strings, booleans, null and arrays end up here; unlike the integer codecs, this one does
        // not parse text.
        ThrowWrongKind("a number", value);
    }
    const auto bits = std::bit_cast<std::uint32_t>(number);
    return Bytes{static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                 static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
}

json RawCodec::Decode(const std::uint8_t* at) const {
    return RawToText(at, Size());
}

Bytes RawCodec::Encode(const json& value) const {
    return RawFromText(StringRef(value), static_cast<std::int64_t>(Size()));
}

json BytesCodec::Decode(const std::uint8_t* at) const {
    json values = json::array();
    for (std::size_t i = 0; i < Size(); ++i) {
        values.push_back(at[i]);
    }
    return values;
}

Bytes BytesCodec::Encode(const json& value) const {
    // The count is checked before any element, so a list of the wrong length is reported as such
    // even when it also holds a bad value.
    if (CountElements(value) != Size()) {
        throw Error("expected " + std::to_string(Size()) + " values");
    }
    Bytes bytes;
    bytes.reserve(Size());
    for (const json& element : value) {
        bytes.push_back(ByteValue(element));
    }
    return bytes;
}

namespace {

// The names upper-cased once, for lookups by name.
const std::array<std::string, kItemNameCount>& UpperItemNames() {
    // Filled by the lambda on the first call, once for the whole run, so a lookup has to
    // upper-case just the name it searches for.
    static const std::array<std::string, kItemNameCount> names = [] {
        std::array<std::string, kItemNameCount> upper;
        for (std::size_t id = 0; id < kItemNameCount; ++id) {
            upper[id] = ToUpper(ItemNames[id]);
        }
        return upper;
    }();
    return names;
}

} // namespace

json ItemCodec::Decode(const std::uint8_t* at) const {
    json slot = json::object();
    slot.emplace("item", at[0]);
    slot.emplace("quantity", at[1]);
    if (at[0] < kItemNameCount && !ItemNames[at[0]].empty()) {
        // An extra for human readers, added when the id has a name. Encode ignores it, so editing
        // this member alone changes nothing; the item member decides.
        slot["_name"] = ItemNames[at[0]];
    }
    return slot;
}

Bytes ItemCodec::Encode(const json& value) const {
    const json& item = RequiredMember(value, "item");
    std::int64_t id = -1;
    if (item.is_string()) {
        const std::string key = ToUpper(item.get_ref<const std::string&>());
        const auto& names = UpperItemNames();
        // Compares without regard to case, and the id < 0 test ends the search at the first match,
        // so the lowest id wins if names repeat. Ids without a name are passed over.
        for (std::size_t i = 0; i < kItemNameCount && id < 0; ++i) {
            if (!ItemNames[i].empty() && names[i] == key) {
                id = static_cast<std::int64_t>(i);
            }
        }
        if (id < 0) {
            // With the replace handler, invalid UTF-8 in the name is substituted; the default
            // handler would throw an exception of its own and hide this message.
            throw Error("unknown item " + item.dump(-1, ' ', false, json::error_handler_t::replace));
        }
    } else {
        id = ToInt(item);
    }
    // For ids given as numbers, which may be anything; an id found by name is an index into the
    // table.
    if (id < 0 || id > 255) {
        ThrowByteRange();
    }
    return Bytes{static_cast<std::uint8_t>(id), ByteValue(RequiredMember(value, "quantity"))};
}

// ---- arrays and structures ----

namespace {

// Runs while the base class is being initialised, before the element is moved into its member. A
// null element is therefore caught before its size is asked for.
std::size_t ElementSize(const CodecPtr& element) {
    if (!element) {
        throw std::invalid_argument("an array needs an element codec");
    }
    return element->Size();
}

} // namespace

ArrayCodec::ArrayCodec(CodecPtr element, std::size_t count)
    : Codec(ElementSize(element) * count), mElement(std::move(element)), mCount(count) {}

json ArrayCodec::Decode(const std::uint8_t* at) const {
    json values = json::array();
    const std::size_t step = mElement->Size();
    for (std::size_t i = 0; i < mCount; ++i) {
        // Elements lie back to back: with 4-byte elements, index 3 is read at offset 12.
        values.push_back(mElement->Decode(at + i * step));
    }
    return values;
}

Bytes ArrayCodec::Encode(const json& value) const {
    const std::size_t found = CountElements(value);
    if (found != mCount) {
        throw Error("expected " + std::to_string(mCount) + " entries, got " + std::to_string(found));
    }
    Bytes bytes(Size());
    std::size_t index = 0;
    for (const json& element : value) {
        // The element is encoded inside InElement, which is given the index, and EncodeInto
        // confirms that the element fills exactly its own step.
        InElement(index, [&] { EncodeInto(bytes, index * mElement->Size(), *mElement, element); });
        ++index;
    }
    return bytes;
}

std::string RawGapKey(std::size_t start) {
    char key[32];
    // Upper-case hexadecimal, padded to at least four digits: a gap that starts at 26 gets the key
    // _raw_001A. Encode finds the gap's bytes by this key, so changing the format would make
    // existing documents lose them.
    std::snprintf(key, sizeof key, "_raw_%04zX", start);
    return key;
}

StructCodec::StructCodec(std::size_t size, std::vector<Field> fields, bool nullable)
    : Codec(size), mFields(std::move(fields)), mNullable(nullable) {
    // In offset order one pass can find both overlaps and gaps, as end then marks how far the
    // bytes are covered.
    std::stable_sort(mFields.begin(), mFields.end(),
                     [](const Field& a, const Field& b) { return a.offset < b.offset; });
    std::size_t end = 0;
    for (const Field& field : mFields) {
        if (!field.codec) {
            throw std::invalid_argument("field \"" + field.name + "\" has no codec");
        }
        // The offset is compared with size before the subtraction, which therefore cannot wrap
        // around; adding offset and length instead could overflow.
        if (field.offset < end || field.offset > size || field.codec->Size() > size - field.offset) {
            throw std::invalid_argument("field \"" + field.name + "\" at " + std::to_string(field.offset) +
                                        " overlaps another or ends past the " + std::to_string(size) +
                                        "-byte structure");
        }
        if (end < field.offset) {
            // Bytes no field covers are recorded so that they survive decoding and encoding. In an
            // 8-byte structure with 2-byte fields at 0 and 4, the gaps are 2 bytes at 2 and, from
            // the test after the loop, 2 bytes at 6.
            mGaps.push_back({end, field.offset - end});
        }
        end = field.offset + field.codec->Size();
    }
    if (end < size) {
        mGaps.push_back({end, size - end});
    }
    for (const RawGap& gap : mGaps) {
        mGapKeys.push_back(RawGapKey(gap.start));
    }
    // Two fields of one name would share one member: the second's bytes would be lost.
    std::vector<std::string_view> names;
    for (const Field& field : mFields) {
        names.push_back(field.name);
    }
    std::sort(names.begin(), names.end());
    if (const auto twice = std::adjacent_find(names.begin(), names.end()); twice != names.end()) {
        throw std::invalid_argument("two fields are named \"" + std::string(*twice) + "\"");
    }
    for (std::size_t i = 0; i < mFields.size(); ++i) {
        // Fields and gaps share one list, sorted by key below. Decode adds its members in that
        // order, and Encode depends on it to match all keys in a single walk.
        mSlots.push_back({mFields[i].name, false, i});
    }
    for (std::size_t i = 0; i < mGaps.size(); ++i) {
        mSlots.push_back({mGapKeys[i], true, i});
    }
    // A field before a gap of its key.
    std::stable_sort(mSlots.begin(), mSlots.end(),
                     [](const Slot& a, const Slot& b) { return CompareKeys(a.key, b.key) < 0; });
    for (std::size_t i = 1; i < mSlots.size(); ++i) {
        // A gap whose key equals a field's name gives way to the field: Decode leaves the gap out,
        // so the member keeps the field's value.
        mSlots[i].shadowed = mSlots[i].gap && mSlots[i].key == mSlots[i - 1].key;
    }
    mFieldKeys = json::object();
    for (const Field& field : mFields) {
        mFieldKeys.emplace(field.name, nullptr);
    }
}

json StructCodec::Decode(const std::uint8_t* at) const {
    // The null is reversible, since Encode turns a value that is not an object into zero bytes.
    if (mNullable && AllZero(at, Size())) {
        return nullptr;
    }
    json object;
    Members members(object, mFieldKeys);
    for (const Slot& slot : mSlots) {
        if (!slot.gap) {
            const Field& field = mFields[slot.index];
            members.Add(slot.key, field.codec->Decode(at + field.offset));
            continue;
        }
        const RawGap& gap = mGaps[slot.index];
        // A gap of zeros is left out to keep the document short. Nothing is lost, because Encode
        // starts from zeroed bytes and a missing member leaves them so.
        if (!slot.shadowed && !AllZero(at + gap.start, gap.length)) {
            members.Add(slot.key, RawToText(at + gap.start, gap.length));
        }
    }
    return object;
}

Bytes StructCodec::Encode(const json& value) const {
    Bytes bytes(Size());
    if (!value.is_object()) {
        return bytes;
    }
    // The member of each field, then of each gap, found in one walk over the object's keys.
    constexpr std::size_t kOnStack = 48;
    // Left uninitialised on purpose: the fill below clears just the entries in use. Structures of
    // up to 48 slots need no heap allocation for this table.
    std::array<const json*, kOnStack> onStack;
    std::vector<const json*> onHeap;
    const json** found = onStack.data();
    if (mSlots.size() > kOnStack) {
        onHeap.resize(mSlots.size());
        found = onHeap.data();
    }
    std::fill_n(found, mSlots.size(), nullptr);
    const json::object_t& object = value.get_ref<const json::object_t&>();
    auto member = object.begin();
    for (const Slot& slot : mSlots) {
        int order = 0;
        // A merge of two sorted sequences, which works only if the object keeps its keys in the
        // order of CompareKeys. Members that match no slot, such as unknown names, are stepped
        // over without an error.
        while (member != object.end() && (order = CompareKeys(member->first, slot.key)) < 0) {
            ++member;
        }
        if (member == object.end()) {
            break;
        }
        if (order == 0) {
            // Fields take the first entries and gaps follow them: with 3 fields, gap 1 is stored
            // at index 4.
            found[slot.gap ? mFields.size() + slot.index : slot.index] = &member->second;
        }
    }
    // Encoding runs by offset and not by key, so of several bad fields the one nearest the start
    // of the structure is reported. A field without a member keeps its zero bytes.
    for (std::size_t i = 0; i < mFields.size(); ++i) {
        if (const json* fieldValue = found[i]) {
            const Field& field = mFields[i];
            InField(field.name, [&] { EncodeInto(bytes, field.offset, *field.codec, *fieldValue); });
        }
    }
    for (std::size_t i = 0; i < mGaps.size(); ++i) {
        if (const json* text = found[mFields.size() + i]) {
            const RawGap& gap = mGaps[i];
            const Bytes raw = InField(mGapKeys[i], [&] {
                // The gap's length is passed along as the length expected of the text.
                return RawFromText(StringRef(*text), static_cast<std::int64_t>(gap.length));
            });
            std::copy(raw.begin(), raw.end(), bytes.begin() + static_cast<std::ptrdiff_t>(gap.start));
        }
    }
    return bytes;
}

std::shared_ptr<const StructCodec> MakeStruct(std::size_t size, std::vector<Field> fields, bool nullable) {
    return std::make_shared<StructCodec>(size, std::move(fields), nullable);
}

std::shared_ptr<const ArrayCodec> MakeArray(CodecPtr element, std::size_t count) {
    return std::make_shared<ArrayCodec>(std::move(element), count);
}

} // namespace velodra_save
