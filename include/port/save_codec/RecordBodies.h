#pragma once

// The bodies of the flash save's records: everything before a record's six-byte footer. A body is
// a codec like any other (same contract, immutable, shared), so a layout can nest them.
//   StructBody        one structure over the whole body
//   FlaggedArrayBody  a flags byte, then a fixed array from byte 2
//   ListBody          the game's list header (flags, entry count, value, name, and for a box its
//                     box name), room for `capacity` entries, then a tail
// Integers are little-endian, as the game stores them.

#include "port/save_codec/Codec.h"
#include "port/save_codec/Document.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace velodra_save {

class StructBody final : public Codec {
  public:
    // The structure must be exactly `size` bytes (std::invalid_argument otherwise).
    StructBody(std::size_t size, std::shared_ptr<const StructCodec> structure);
    velodra_save::Document Decode(const std::uint8_t* at) const override;
    Bytes Encode(const velodra_save::Document& value) const override;

    const StructCodec& Structure() const { return *mStructure; }

  private:
    std::shared_ptr<const StructCodec> mStructure;
};

// (0, "flags", a byte) and (2, "entries", `count` elements); byte 1 and whatever follows the array
// are gaps of the structure.
std::shared_ptr<const StructBody> FlaggedArrayBody(std::size_t size, CodecPtr element, std::size_t count);

enum class ListHeader {
    kName,           // u8 flags, u8 count, u16 value, 12-byte name; entries from byte 16
    kNameAndBoxName, // the same, then a 16-byte box name; entries from byte 32
};

// Decodes to {"flags", "value", "name", ["box_name"], "entries"} with the entries in use, plus
// "count_raw" when the stored count is above the capacity, "_unused_entries" when the entry slots
// behind the count hold a byte that is not zero, and "_tail" when the bytes behind the last slot do.
// Encoding writes the number of entries as the count unless "count_raw" is given.
class ListBody final : public Codec {
  public:
    ListBody(std::size_t size, CodecPtr element, std::size_t capacity, ListHeader header);
    velodra_save::Document Decode(const std::uint8_t* at) const override;
    // More entries than the capacity fail with "at most N entries"; a "_tail" of another length
    // than the tail with "raw field must be N bytes, got M".
    Bytes Encode(const velodra_save::Document& value) const override;

    std::size_t Capacity() const { return mCapacity; }
    std::size_t EntriesOffset() const { return mEntriesAt; }
    // Where the entry slots end and the tail begins.
    std::size_t UsedLength() const { return mUsed; }
    const Codec& Element() const { return *mElement; }

  private:
    CodecPtr mElement;
    std::size_t mCapacity;
    std::size_t mEntriesAt;
    std::size_t mUsed;
    std::shared_ptr<const StructCodec> mHeader;
};

} // namespace velodra_save
