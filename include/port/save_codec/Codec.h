#pragma once

// Field codecs: small immutable objects that know their width in bytes, turn those bytes into a JSON
// value (Decode) and a JSON value back into exactly those bytes (Encode). A save layout is a tree of
// them, built once and shared through pointers to const, so one codec serves many layouts and
// threads at once. Decoding and encoding again gives back every byte, also those no field names:
// a structure carries them as raw text under RawGapKey. Integers are big-endian.

#include "port/save_codec/Document.h"
#include "port/save_codec/Values.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velodra_save {

class Codec {
  public:
    explicit Codec(std::size_t size) : mSize(size) {}
    virtual ~Codec() = default;
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;

    // Reads exactly Size() bytes at `at` and accepts every byte pattern.
    virtual velodra_save::Document Decode(const std::uint8_t* at) const = 0;
    // Exactly Size() bytes, or throws; the value is never changed.
    virtual Bytes Encode(const velodra_save::Document& value) const = 0;

    std::size_t Size() const { return mSize; }

  private:
    const std::size_t mSize;
};

using CodecPtr = std::shared_ptr<const Codec>;

// The program's only big-endian integer codecs, made on first use and kept to the end. They decode
// to integers and encode integers, booleans, floating-point numbers (truncated) and strings in base
// 0 ("0x10", "0o20", "0b10000", "1_6"); a value outside the width fails with "argument out of range".
CodecPtr U8Ptr();
CodecPtr U16Ptr();
CodecPtr I16Ptr();
CodecPtr U32Ptr();

// A big-endian IEEE single. A NaN or an infinity decodes to {"raw": 8 hex digits}, which JSON text
// keeps; encoding rounds a number to nearest, ties to even, and takes {"raw"} of exactly 4 bytes.
class F32Codec final : public Codec {
  public:
    F32Codec() : Codec(4) {}
    velodra_save::Document Decode(const std::uint8_t* at) const override;
    Bytes Encode(const velodra_save::Document& value) const override;
};

// Bytes without a meaning of their own, as raw text of exactly its size.
class RawCodec final : public Codec {
  public:
    explicit RawCodec(std::size_t size) : Codec(size) {}
    velodra_save::Document Decode(const std::uint8_t* at) const override;
    Bytes Encode(const velodra_save::Document& value) const override;
};

// An array of its size numbers, one a byte.
class BytesCodec final : public Codec {
  public:
    explicit BytesCodec(std::size_t size) : Codec(size) {}
    velodra_save::Document Decode(const std::uint8_t* at) const override;
    Bytes Encode(const velodra_save::Document& value) const override;
};

// An item slot of the first-generation games: id byte and quantity byte, as {"item", "quantity"}
// with "_name" for the reader. "item" may be given as a name, matched without case.
class ItemCodec final : public Codec {
  public:
    ItemCodec() : Codec(2) {}
    velodra_save::Document Decode(const std::uint8_t* at) const override;
    Bytes Encode(const velodra_save::Document& value) const override;
};

// `count` elements of one codec, one after the other.
class ArrayCodec final : public Codec {
  public:
    ArrayCodec(CodecPtr element, std::size_t count);
    velodra_save::Document Decode(const std::uint8_t* at) const override;
    Bytes Encode(const velodra_save::Document& value) const override;

    const CodecPtr& Element() const { return mElement; }
    std::size_t Count() const { return mCount; }

  private:
    CodecPtr mElement;
    std::size_t mCount;
};

// One member of a structure: its place, its JSON key and its codec.
struct Field {
    std::size_t offset = 0;
    std::string name;
    CodecPtr codec;
};

// A byte range of a structure that no field covers.
struct RawGap {
    std::size_t start = 0;
    std::size_t length = 0;
};

// "_raw_" and the start in upper-case hexadecimal, at least four digits: _raw_0001, _raw_0F58.
std::string RawGapKey(std::size_t start);

// Named fields at fixed offsets. The gaps between them decode under their RawGapKey when they hold a
// byte that is not zero and are left out when they are all zero. A nullable structure of zero bytes
// decodes to null. Encoding starts from zeros; a field or gap missing from the object stays zero,
// and members that name neither are ignored.
class StructCodec final : public Codec {
  public:
    // Fields may come in any order; they must lie inside the structure, not overlap and have names
    // of their own (std::invalid_argument otherwise: a layout mistake, not a document's).
    StructCodec(std::size_t size, std::vector<Field> fields, bool nullable);
    velodra_save::Document Decode(const std::uint8_t* at) const override;
    Bytes Encode(const velodra_save::Document& value) const override;

    // In offset order.
    const std::vector<Field>& Fields() const { return mFields; }
    const std::vector<RawGap>& Gaps() const { return mGaps; }
    bool Nullable() const { return mNullable; }

  private:
    // A field or a gap, by its index, in the order of their keys: a decode adds the members in that
    // order and an encode finds them in one walk over the object.
    struct Slot {
        std::string_view key;
        bool gap = false;
        std::size_t index = 0;
        bool shadowed = false; // a gap whose key a field has: the field's member is decoded
    };

    std::vector<Field> mFields;
    std::vector<RawGap> mGaps;
    std::vector<std::string> mGapKeys; // RawGapKey of each gap, made once
    std::vector<Slot> mSlots;
    velodra_save::Document mFieldKeys; // an object of the fields' keys, each null
    bool mNullable;
};

std::shared_ptr<const StructCodec> MakeStruct(std::size_t size, std::vector<Field> fields, bool nullable);
std::shared_ptr<const ArrayCodec> MakeArray(CodecPtr element, std::size_t count);

} // namespace velodra_save
