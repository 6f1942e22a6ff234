/*
 * Gathers the steps that cartridge save formats share: size and entry checks, the document's
 * opening members, the ROM header, species flags and name copying. Species s lives in bit s - 1,
 * counted from the lowest bit of the first byte. ForEachFlagged is the single reader of that
 * layout and WriteSpeciesFlags its mirror, so a change to one needs the same change in the other.
 */
#include "port/save_codec/LumoSave.h"

#include "CodecDetail.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/LumoText.h"

#include "kit/utils/filesystemtools/RegularFile.h"

#include <algorithm>
#include <vector>

namespace velodra_save::zantrel {

using json = velodra_save::Document;

void CheckLumoSaveSize(std::string_view what, std::size_t size) {
    if (size != kLumoSaveSize) {
        throw Error("a " + std::string(what) + " save is " + std::to_string(kLumoSaveSize) + " bytes, got " +
                    std::to_string(size));
    }
}

json LumoSaveEnvelope(std::string_view format, bool valid) {
    json document = json::object();
    document.emplace("format", format);
    document.emplace("valid", valid);
    return document;
}

CartridgeHeader ReadCartridgeHeader(const std::string& path) {
    // The header of a regular file no larger than a Lumetta cartridge: a FIFO chosen as the ROM never
    // holds the editor's frame.
    CartridgeHeader header;
    std::vector<std::uint8_t> head;
    if (Kit::ReadRegularFileHead(path, kLargestCartridge, header.bytes.size(), head).Read()) {
        std::copy(head.begin(), head.end(), header.bytes.begin());
        // The file may be shorter than the header, so this count tells how many leading bytes came
        // from it.
        header.read = head.size();
    }
    return header;
}

namespace {

// `visit` of each species flagged, in ascending order.
template <typename Visit>
void ForEachFlagged(std::span<const std::uint8_t> flags, int speciesCount, Visit&& visit) {
    // The smaller bound wins, so a short flag field is not read past its end and spare bits in the
    // last byte are not taken for species.
    const int limit = std::min<int>(speciesCount, static_cast<int>(flags.size() * 8));
    for (int s = 1; s <= limit; ++s) {
        const auto bit = static_cast<std::size_t>(s - 1);
        if ((flags[bit / 8] >> (bit % 8) & 1) != 0) {
            visit(s);
        }
    }
}

} // namespace

std::set<std::int32_t> ReadSpeciesFlags(std::span<const std::uint8_t> flags, int speciesCount) {
    std::set<std::int32_t> species;
    ForEachFlagged(flags, speciesCount, [&](int s) { species.insert(species.end(), s); });
    return species;
}

json DecodeSpeciesFlags(std::span<const std::uint8_t> flags, int speciesCount) {
    std::size_t count = 0;
    // The first pass only counts, so that the list is allocated once before the second pass fills
    // it.
    ForEachFlagged(flags, speciesCount, [&](int) { ++count; });
    json list = json::array();
    json::array_t& species = list.get_ref<json::array_t&>();
    species.reserve(count);
    ForEachFlagged(flags, speciesCount, [&](int s) { species.emplace_back(s); });
    return list;
}

void WriteSpeciesFlags(std::span<std::uint8_t> flags, const std::set<std::int32_t>& species,
                       int speciesCount) {
    // Clearing first makes the set the whole truth: a species missing from it loses its flag, and
    // spare bits become zero.
    std::fill(flags.begin(), flags.end(), std::uint8_t{0});
    const auto bits = static_cast<std::int64_t>(flags.size() * 8);
    for (const std::int32_t s : species) {
        // A number with no bit in the field is skipped without an error.
        if (s < 1 || s > speciesCount || s > bits) {
            continue;
        }
        // Species 10 has bit 9, which is mask 2 in byte 1.
        const auto bit = static_cast<std::size_t>(s - 1);
        flags[bit / 8] = static_cast<std::uint8_t>(flags[bit / 8] | 1 << (bit % 8));
    }
}

const json& CheckEntryCount(const json& value, std::size_t count) {
    const std::size_t found = CountElements(value);
    if (found != count) {
        throw Error("expected " + std::to_string(count) + " entries, got " + std::to_string(found));
    }
    return value;
}

} // namespace velodra_save::zantrel

namespace velodra_save {

void CopyNameThroughTerminator(const std::uint8_t* name, std::size_t length, std::uint8_t* field) {
    const std::uint8_t* end = std::find(name, name + length, kLumoTerminator);
    // The terminator is copied too, and the field's bytes after it keep their old values. A name
    // without one is copied at full length, so the field needs room for `length` bytes.
    std::copy(name, end == name + length ? end : end + 1, field);
}

} // namespace velodra_save
