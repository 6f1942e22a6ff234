// The game's flash save. Even first byte: a base image (blank, erased, or random records by seed),
// then a 17-bit offset, then bytes spliced in there; the image must come back byte for byte through
// the document's JSON text, an edit that changes nothing and the document encoded against itself
// must change no byte, taking a monster out of a box must change only that box, and a repair must
// either refuse the image or leave every record with two equal sound copies. Odd first byte: a
// record of the layout, then a JSON value for it, which EncodeRecord may refuse only with the
// codec's or the standard exceptions; what it writes must decode and encode to the same bytes.
#include "FuzzSeeds.h"

#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashEdit.h"
#include "port/save_codec/FlashRepair.h"
#include "port/save_codec/Values.h"

#include "support/FlashImages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

using nlohmann::json;
using velodra_save::Bytes;
using velodra_save::FlashLayout;
using velodra_save::FlashRecord;

[[noreturn]] void Fail(const char* what, std::size_t at) {
    std::fprintf(stderr, "%s (at %zu)\n", what, at);
    std::abort();
}

Bytes BaseImage(std::uint8_t choice) {
    switch (choice % 4) {
    case 0:
        return velodra_save::NewFlashImage();
    case 1:
        return Bytes(velodra_save::kFlashImageSize, 0xFF);
    default:
        return KorvaneTest::FlashImageGenerator(choice).Image();
    }
}

// The last monster taken out of the first box that holds one: only that box's two copies change,
// both sound and alike, and the box reads back with one entry fewer.
void CheckBoxRemoval(const Bytes& image, const json& document, std::size_t at) {
    const json& boxes = document.at("boxes");
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const json& entries = boxes[i].at("entries");
        if (entries.empty() || boxes[i].contains("count_raw")) {
            continue; // a stored count above the capacity stays as stored
        }
        json edited = document;
        edited["boxes"][i]["entries"].erase(entries.size() - 1);
        const Bytes result = velodra_save::EncodeEdit(document, edited);
        const FlashRecord& box = velodra_save::FindFlashRecord(json::array({"boxes", i}));
        for (std::size_t b = 0; b < result.size(); ++b) {
            const bool inBox = (b >= box.PrimaryAt() && b < box.PrimaryAt() + box.type->size) ||
                               (b >= box.BackupAt() && b < box.BackupAt() + box.type->size);
            if (!inBox && result[b] != image[b]) {
                Fail("removing a box entry changed another record", b);
            }
        }
        const Bytes primary = velodra_save::ReadRecordCopy(result, box, false);
        if (primary != velodra_save::ReadRecordCopy(result, box, true) ||
            velodra_save::FooterState(primary) != "valid" ||
            velodra_save::DecodeRecord(result, box, false).at("entries").size() != entries.size() - 1) {
            Fail("a box with an entry removed was not stored sound", at);
        }
        return;
    }
}

void CheckImage(KorvaneFuzz::Input& input) {
    Bytes image = BaseImage(input.Byte());
    const std::size_t at = (std::size_t{input.Byte()} << 16 | std::size_t{input.Byte()} << 8 | input.Byte()) %
                           velodra_save::kFlashImageSize;
    const std::string_view splice = input.Take(velodra_save::kFlashImageSize - at);
    std::copy(splice.begin(), splice.end(), image.begin() + static_cast<std::ptrdiff_t>(at));

    const json document = json::parse(velodra_save::DecodeFlash(image).dump());
    if (velodra_save::EncodeFlash(document) != image) {
        Fail("an image did not come back", at);
    }
    if (velodra_save::EncodeEdit(document, document) != image) {
        Fail("encoding an unchanged document against itself changed the image", at);
    }
    CheckBoxRemoval(image, document, at);
    Bytes edited = image;
    velodra_save::EditFlash(edited, [](json&) {});
    if (edited != image) {
        Fail("an edit that changed nothing changed the image", at);
    }
    Bytes repaired = image;
    try {
        velodra_save::RepairFlash(repaired);
    } catch (const velodra_save::Error&) {
        if (repaired != image) {
            Fail("a refused repair changed the image", at);
        }
        return;
    }
    for (const FlashRecord& record : FlashLayout()) {
        if (velodra_save::ChooseFlashCopy(repaired, record) != "primary" ||
            velodra_save::ReadRecordCopy(repaired, record, false) !=
                velodra_save::ReadRecordCopy(repaired, record, true)) {
            Fail("a repaired record is not sound in both copies", record.PrimaryAt());
        }
    }
}

void CheckRecord(KorvaneFuzz::Input& input) {
    const FlashRecord& record = FlashLayout()[input.Byte() % FlashLayout().size()];
    const std::string_view text = input.Rest();
    const json value = json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        return;
    }
    Bytes bytes;
    try {
        bytes = velodra_save::EncodeRecord(record, value);
    } catch (const std::exception&) {
        return;
    }
    if (bytes.size() != record.type->size) {
        Fail("a record of the wrong size", record.PrimaryAt());
    }
    Bytes image = velodra_save::NewFlashImage();
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(record.PrimaryAt()));
    const json decoded = json::parse(velodra_save::DecodeRecord(image, record, false).dump());
    if (velodra_save::EncodeRecord(record, decoded) != bytes) {
        Fail("a written record does not come back", record.PrimaryAt());
    }
}

std::string Splice(std::uint8_t base, std::size_t at, const Bytes& bytes) {
    std::string seed(1, '\0');
    seed += static_cast<char>(base);
    seed += static_cast<char>(at >> 16);
    seed += static_cast<char>(at >> 8);
    seed += static_cast<char>(at);
    seed.append(bytes.begin(), bytes.end());
    return seed;
}

std::string RecordSeed(std::size_t index, const json& value) {
    return std::string(1, '\1') + static_cast<char>(index) + value.dump();
}

std::size_t IndexOf(const json& path) {
    const FlashRecord& record = velodra_save::FindFlashRecord(path);
    return static_cast<std::size_t>(&record - FlashLayout().data());
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    const FlashRecord& box = velodra_save::FindFlashRecord(json::array({"boxes", 0}));
    seeds.Add("splice-blank", Splice(0, 0, {}));
    seeds.Add("splice-erased-box", Splice(1, box.PrimaryAt(), velodra_save::BlankRecord(*box.type)));
    seeds.Add("splice-random-records", Splice(2, 49568, Bytes{0x01, 0x00, 0x00, 0x00, 0x07}));
    Bytes pending = velodra_save::BlankRecord(*box.type);
    KorvaneTest::SealFlashCopy(pending.data(), pending.size(), false);
    seeds.Add("splice-pending-backup", Splice(0, box.BackupAt(), pending));
    Bytes overCount = velodra_save::BlankRecord(*box.type);
    overCount[1] = 40;
    overCount[1234] = 9;
    KorvaneTest::SealFlashCopy(overCount.data(), overCount.size());
    seeds.Add("splice-count-and-tail", Splice(3, box.PrimaryAt(), overCount));

    const json document = velodra_save::DecodeFlash(KorvaneTest::FlashImageGenerator(7).Image());
    for (const json& path :
         {json::array({"teams", 0, 0}), json::array({"boxes", 3}), json::array({"continue"}),
          json::array({"progress"}), json::array({"named_teams"}), json::array({"mail"}),
          json::array({"item_boxes", 1})}) {
        const FlashRecord& record = velodra_save::FindFlashRecord(path);
        std::string name = velodra_save::FlashRecordPath(record);
        std::replace(name.begin(), name.end(), '/', '-');
        seeds.Add("record-" + name, RecordSeed(IndexOf(path), velodra_save::RecordValue(document, record)));
    }
    seeds.Add("record-team-built",
              RecordSeed(IndexOf(json::array({"teams", 1, 2})),
                         {{"flags", "0x3"},
                          {"name", "TEAM"},
                          {"entries",
                           {{{"species", 25}, {"moves", {1, {{"move", 2}, {"pp_up", 3}}}}, {"level", 40}}}},
                          {"count_raw", 9},
                          {"_footer", "pending"}}));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    if ((input.Byte() & 1) == 0) {
        CheckImage(input);
    } else {
        CheckRecord(input);
    }
    return 0;
}
