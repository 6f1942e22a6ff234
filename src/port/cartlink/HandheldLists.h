#pragma once

// What both generations' translations share: the shape of a handheld monster list (count,
// species with 0xFF after the last, data, OT names, nicknames) and the species-name rows.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Port::Detail {

struct HandheldListShape {
    std::size_t capacity;
    std::size_t dataSize;
    std::size_t nameWidth;

    std::size_t Data(std::size_t i) const { return capacity + 2 + i * dataSize; }
    std::size_t OtName(std::size_t i) const { return Data(capacity) + i * nameWidth; }
    std::size_t Nickname(std::size_t i) const { return OtName(capacity) + i * nameWidth; }
};

// The list's records, each starting as `blank` (whose fields are already at their sizes); none
// when the count byte is 0 or above the capacity.
template <class Record>
std::vector<Record> ParseHandheldList(const std::uint8_t* list, const HandheldListShape& shape,
                                      const Record& blank) {
    const std::size_t count = list[0];
    if (count == 0 || count > shape.capacity) {
        return {};
    }
    std::vector<Record> records(count, blank);
    for (std::size_t i = 0; i < count; ++i) {
        Record& record = records[i];
        record.listSpecies = list[1 + i];
        std::copy_n(list + shape.Data(i), shape.dataSize, record.data.begin());
        std::copy_n(list + shape.OtName(i), shape.nameWidth, record.otName.begin());
        std::copy_n(list + shape.Nickname(i), shape.nameWidth, record.nickname.begin());
    }
    return records;
}

// Count, species with 0xFF after the last, each record's data and names; the places of unused
// entries keep what they held.
template <class Record>
void WriteHandheldList(std::uint8_t* list, const std::vector<Record>& records,
                       const HandheldListShape& shape) {
    const std::size_t count = std::min(records.size(), shape.capacity);
    list[0] = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Record& record = records[i];
        list[1 + i] = record.listSpecies;
        std::copy_n(record.data.begin(), shape.dataSize, list + shape.Data(i));
        std::copy_n(record.otName.begin(), shape.nameWidth, list + shape.OtName(i));
        std::copy_n(record.nickname.begin(), shape.nameWidth, list + shape.Nickname(i));
    }
    list[1 + count] = 0xFF;
}

// The row of a species (1..rows), or null when it is out of range or all zeros (not known here).
template <std::size_t N>
const std::array<std::uint8_t, N>* SpeciesNameRow(std::span<const std::array<std::uint8_t, N>> rows,
                                                  int species, std::size_t rowCount) {
    if (species < 1 || static_cast<std::size_t>(species) > std::min(rows.size(), rowCount)) {
        return nullptr;
    }
    const std::array<std::uint8_t, N>& row = rows[static_cast<std::size_t>(species - 1)];
    return std::all_of(row.begin(), row.end(), [](std::uint8_t b) { return b == 0; }) ? nullptr : &row;
}

} // namespace Port::Detail
