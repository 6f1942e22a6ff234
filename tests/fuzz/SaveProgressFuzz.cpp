// The launcher's progress patcher over flash saves a user picks. First byte: bits 0..1 the base image
// (erased, blank, or random records by the next byte), bits 2 and 3 seal the primary and the backup
// copy of the progress record, bit 4 makes the backup the primary's twin, bit 5 cuts the file to the
// length of the input. Then the 96 bytes of each copy. A file of the wrong size must be refused and
// never saved; any other must load, and storing back the values it gave must leave the image as it
// was but for the two copies, which both become the first sound copy (the new game's record, sealed,
// when neither is) with the same values.
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "port/save_codec/FlashLayout.h"
#include "port/save_codec/ProgressPatcher.h"

#include "support/FlashImages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Image = std::vector<std::uint8_t>;
using Port::ProgressPatcher;

constexpr std::size_t kPrimary = 0xC1A0;
constexpr std::size_t kBackup = 0x1C1A0;
constexpr std::size_t kSize = ProgressPatcher::kRecordSize;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

Image BaseImage(std::uint8_t choice, std::uint8_t seed) {
    switch (choice & 3) {
    case 0:
        return Image(ProgressPatcher::kImageSize, 0xFF);
    case 1:
        return velodra_save::NewFlashImage();
    default:
        return KorvaneTest::FlashImageGenerator(seed).Image();
    }
}

const std::string& ScratchFile() {
    static const std::string path = (KorvaneFuzz::ScratchFolder() / "progress.flash").string();
    return path;
}

void WriteFile(const Image& bytes) {
    std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Image NewGameRecord() {
    Image record(kSize, 0);
    record[0] = 1;
    record[5] = 1;
    record[14] = 0x80;
    record[15] = 0x1F;
    KorvaneTest::SealFlashCopy(record.data(), record.size());
    return record;
}

bool Sound(const std::uint8_t* copy) {
    return velodra_save::FooterState(copy, kSize) == "valid";
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    const auto seed = [](std::uint8_t flags, std::uint8_t base, std::uint8_t primaryFill,
                         std::uint8_t backupFill) {
        std::string bytes;
        bytes += static_cast<char>(flags);
        bytes += static_cast<char>(base);
        bytes.append(kSize, static_cast<char>(primaryFill));
        bytes.append(kSize, static_cast<char>(backupFill));
        return bytes;
    };
    seeds.Add("erased", seed(0, 0, 0xFF, 0xFF));
    seeds.Add("blank-save", seed(1, 0, 0, 0));
    seeds.Add("random-records", seed(2, 9, 0, 0));
    seeds.Add("sealed-twins", seed(0x14 | 2, 3, 0x21, 0));
    seeds.Add("broken-primary-sound-backup", seed(0x08 | 3, 5, 0x41, 0x42));
    seeds.Add("both-sealed", seed(0x0C, 0, 0x7F, 0x80));
    seeds.Add("cut-short", seed(0x20, 0, 1, 2));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    const std::uint8_t flags = input.Byte();
    Image image = BaseImage(flags, input.Byte());
    for (const std::size_t at : {kPrimary, kBackup}) {
        const std::string_view copy = input.Take(kSize);
        std::copy(copy.begin(), copy.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if ((flags & 0x10) != 0) {
        std::copy_n(image.begin() + kPrimary, kSize, image.begin() + kBackup);
    }
    for (const auto& [bit, at] : {std::pair{0x04, kPrimary}, std::pair{0x08, kBackup}}) {
        if ((flags & bit) != 0) {
            KorvaneTest::SealFlashCopy(image.data() + at, kSize);
        }
    }
    if ((flags & 0x20) != 0) {
        image.resize(std::min(image.size(), size));
    }
    WriteFile(image);

    ProgressPatcher patcher;
    std::string error;
    if (image.size() != ProgressPatcher::kImageSize) {
        if (patcher.Load(ScratchFile(), &error) ||
            error != "Not a Velodra 2 save: it must be 128 KiB (this file is " +
                         std::to_string(image.size()) + " bytes)") {
            Fail("a file of the wrong size was not refused");
        }
        if (patcher.Save(ScratchFile())) {
            Fail("a refused file was saved over");
        }
        return 0;
    }
    if (!patcher.Load(ScratchFile(), &error)) {
        Fail("a whole image did not load");
    }
    const Port::ProgressValues values = patcher.GetProgress();
    patcher.SetProgress(values);
    if (!(patcher.GetProgress() == values)) {
        Fail("the values changed on the way through the record");
    }

    Image expected = image;
    Image record = NewGameRecord();
    for (const std::size_t at : {kPrimary, kBackup}) {
        if (Sound(image.data() + at)) {
            record.assign(image.begin() + static_cast<std::ptrdiff_t>(at),
                          image.begin() + static_cast<std::ptrdiff_t>(at + kSize));
            break;
        }
    }
    if (patcher.HasRecord() != (Sound(image.data() + kPrimary) || Sound(image.data() + kBackup))) {
        Fail("a sound copy was missed or an unsound one taken");
    }
    for (const std::size_t at : {kPrimary, kBackup}) {
        std::copy(record.begin(), record.end(), expected.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (patcher.Image() != expected) {
        Fail("storing the loaded values back changed more than the record's copies");
    }
    return 0;
}
