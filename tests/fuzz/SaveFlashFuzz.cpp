// The game's flash save. Even first byte: a base image (blank, erased, or random records by seed),
// then a 17-bit offset, then bytes spliced in there. The first record or bank tail the splice
// reaches is checked on its own: its value, through JSON text, must encode back to both its copies
// byte for byte, and the copy a repair trusts must be the first sound one. Records are decoded and
// encoded one by one in the document too, so this is the whole image's round trip a record at a
// time, without decoding all 111 of them for every input; the whole-image edit and repair
// properties are the unit and property tests'. Odd first byte: a
// record of the layout, then a JSON value for it, which EncodeRecord may refuse only with the
// codec's or the standard exceptions; what it writes must decode and encode to the same bytes.
#include "FuzzSeeds.h"

#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashRepair.h"
#include "port/save_codec/Values.h"

#include "support/FlashImages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using velodra_save::FlashLayout;
using velodra_save::FlashRecord;

[[noreturn]] void Fail(const char* what, std::size_t at) {
    std::fprintf(stderr, "%s (at %zu)\n", what, at);
    std::abort();
}

// Made once each: the random ones cost more than the checks.
const Bytes& BaseImage(std::uint8_t choice) {
    static std::map<std::uint8_t, Bytes> images;
    const auto kind = static_cast<std::uint8_t>(choice % 4);
    const std::uint8_t key = kind < 2 ? kind : choice;
    auto [at, made] = images.try_emplace(key);
    if (made) {
        at->second = kind == 0   ? velodra_save::NewFlashImage()
                     : kind == 1 ? Bytes(velodra_save::kFlashImageSize, 0xFF)
                                 : KorvaneTest::FlashImageGenerator(choice).Image();
    }
    return at->second;
}

bool Overlaps(std::size_t at, std::size_t size, std::size_t first, std::size_t end) {
    return at < end && first < at + size;
}

// The record's value as the document holds it, through JSON text, gives back both its copies.
void CheckRecordCopies(const Bytes& image, const FlashRecord& record) {
    const json value = json::parse(velodra_save::DecodedRecordValue(image, record).dump());
    const Bytes primary = velodra_save::ReadRecordCopy(image, record, false);
    const Bytes backup = velodra_save::ReadRecordCopy(image, record, true);
    if (velodra_save::EncodeRecord(record, value) != primary) {
        Fail("a record did not come back", record.PrimaryAt());
    }
    if ((value.contains("_backup") ? velodra_save::FromHex(value.at("_backup").get<std::string>())
                                   : primary) != backup) {
        Fail("a record's backup copy did not come back", record.BackupAt());
    }
    const std::string_view choice = velodra_save::ChooseFlashCopy(image, record);
    const bool primarySound = velodra_save::FooterState(primary) == "valid";
    const bool backupSound = velodra_save::FooterState(backup) == "valid";
    if (choice != (primarySound ? "primary" : backupSound ? "backup" : "reset")) {
        Fail("a repair would trust the wrong copy", record.PrimaryAt());
    }
}

void CheckTail(const Bytes& image, std::size_t at, std::size_t size) {
    const std::string text = json(velodra_save::RawToText(image.data() + at, size)).dump();
    const Bytes back =
        velodra_save::RawFromText(json::parse(text).get<std::string>(), static_cast<std::int64_t>(size));
    if (!std::equal(back.begin(), back.end(), image.begin() + static_cast<std::ptrdiff_t>(at)) ||
        back.size() != size) {
        Fail("a bank tail did not come back", at);
    }
}

void CheckImage(KorvaneFuzz::Input& input) {
    Bytes image = BaseImage(input.Byte());
    const std::size_t at = (std::size_t{input.Byte()} << 16 | std::size_t{input.Byte()} << 8 | input.Byte()) %
                           velodra_save::kFlashImageSize;
    const std::string_view splice = input.Take(velodra_save::kFlashImageSize - at);
    std::copy(splice.begin(), splice.end(), image.begin() + static_cast<std::ptrdiff_t>(at));

    // The first record or bank tail the splice reaches, in either copy; what it reaches beyond that
    // is other inputs' work.
    // Without a splice, the record at the offset as the base holds it.
    const std::size_t reach = std::max<std::size_t>(splice.size(), 1);
    std::size_t firstAt = velodra_save::kFlashImageSize;
    const auto reaches = [&](std::size_t copy, std::size_t size) {
        const bool earlier = Overlaps(at, reach, copy, copy + size) && std::max(copy, at) < firstAt;
        if (earlier) {
            firstAt = std::max(copy, at);
        }
        return earlier;
    };
    const FlashRecord* record = nullptr;
    std::size_t tail = 0;
    std::size_t tailSize = 0;
    for (const FlashRecord& each : FlashLayout()) {
        for (const std::size_t copy : {each.PrimaryAt(), each.BackupAt()}) {
            if (reaches(copy, each.type->size)) {
                record = &each;
            }
        }
    }
    for (std::size_t bank = 0; bank < velodra_save::kFlashBankCount; ++bank) {
        const std::size_t start = bank * velodra_save::kFlashBankSize + velodra_save::kFlashTailStart[bank];
        const std::size_t size = velodra_save::kFlashBankSize - velodra_save::kFlashTailStart[bank];
        for (const std::size_t copy : {start, start + velodra_save::kFlashBackupOffset}) {
            if (reaches(copy, size)) {
                record = nullptr;
                tail = copy;
                tailSize = size;
            }
        }
    }
    if (record != nullptr) {
        CheckRecordCopies(image, *record);
    } else if (tailSize != 0) {
        CheckTail(image, tail, tailSize);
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
    static const Bytes blank = velodra_save::NewFlashImage();
    Bytes image = blank;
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
