// Whole flash images built from random records and damaged the ways real saves are: the document
// round trip, edits and the repair must hold for every one of them. The seed is printed;
// KORVANE_FLASH_SEED=<n> runs one chosen image, KORVANE_TEST_DEPTH=<n> n times as many. Each image
// damages about a quarter of its records in every way the generator knows, so a few dozen images
// already meet each kind many times.
#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashRepair.h"

#include "support/CaseCount.h"
#include "support/FlashImages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using velodra_save::FlashLayout;
using velodra_save::FlashRecord;

std::vector<std::uint64_t> Seeds() {
    if (const char* chosen = std::getenv("KORVANE_FLASH_SEED")) {
        return {std::strtoull(chosen, nullptr, 0)};
    }
    std::vector<std::uint64_t> seeds;
    const auto count = static_cast<std::uint64_t>(KorvaneTest::CaseCount(32));
    for (std::uint64_t i = 0; i < count; ++i) {
        seeds.push_back(0xF1A5'0000 + i);
    }
    return seeds;
}

// Where two images differ, as a list of byte ranges no wider than needed for a message.
bool OnlyInside(const Bytes& before, const Bytes& after, const FlashRecord& record) {
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool inside = (i >= record.PrimaryAt() && i < record.PrimaryAt() + record.type->size) ||
                            (i >= record.BackupAt() && i < record.BackupAt() + record.type->size);
        if (!inside && before[i] != after[i]) {
            return false;
        }
    }
    return true;
}

TEST(FlashProperty, DamagedImagesRoundTripEditAndRepair) {
    for (const std::uint64_t seed : Seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " (KORVANE_FLASH_SEED to run it alone)");
        KorvaneTest::FlashImageGenerator generator(seed);
        Bytes image = generator.Image();
        if (generator.Below(8) != 0) {
            generator.Damage(image);
        }

        // Through JSON text and back, byte for byte.
        const json document = velodra_save::DecodeFlash(image);
        ASSERT_EQ(velodra_save::EncodeFlash(json::parse(document.dump())), image);

        Bytes unchanged = image;
        velodra_save::EditFlash(unchanged, [](json&) {});
        ASSERT_EQ(unchanged, image);

        const FlashRecord& record = FlashLayout()[generator.Below(FlashLayout().size())];
        Bytes edited = image;
        velodra_save::EditFlash(edited, [&](json& doc) {
            json& value = const_cast<json&>(velodra_save::RecordValue(doc, record));
            value["flags"] = value.at("flags").get<int>() ^ 1;
        });
        ASSERT_TRUE(OnlyInside(image, edited, record)) << velodra_save::FlashRecordPath(record);
        ASSERT_EQ(velodra_save::ReadRecordCopy(edited, record, false),
                  velodra_save::ReadRecordCopy(edited, record, true));
        ASSERT_EQ(velodra_save::ChooseFlashCopy(edited, record), "primary");

        Bytes repaired = image;
        velodra_save::RepairFlash(repaired);
        for (const velodra_save::FlashHealthEntry& entry : velodra_save::FlashHealth(repaired)) {
            ASSERT_EQ(entry.primary + entry.backup, "validvalid") << entry.path;
        }
        for (const FlashRecord& each : FlashLayout()) {
            ASSERT_EQ(velodra_save::ReadRecordCopy(repaired, each, false),
                      velodra_save::ReadRecordCopy(repaired, each, true))
                << each.path;
        }
        ASSERT_TRUE(velodra_save::RepairFlash(repaired).empty());
    }
    std::printf("[flash] images from seeds 0x%llx.. (KORVANE_FLASH_SEED=<n> for one)\n",
                static_cast<unsigned long long>(Seeds().front()));
}

} // namespace
