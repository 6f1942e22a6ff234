// The first-generation save read into its document, and the description of a save. Sections:
//   lists and flags
//   the document
//   description
#include "port/save_codec/Gen1Save.h"

#include "Gen1SaveDetail.h"
#include "port/save_codec/LumoSave.h"
#include "port/save_codec/MonCodec.h"

#include <algorithm>

namespace velodra_save::zantrel {

using json = velodra_save::Document;
using namespace gen1;

namespace {

std::uint16_t ReadU16(const Bytes& image, std::size_t at) {
    // The high byte comes first: 0x12 0x34 reads as 0x1234, which is 4660.
    return static_cast<std::uint16_t>(image[at] << 8 | image[at + 1]);
}

// Six decimal digits, the first byte's high nibble the most significant; 0 for a digit above 9.
std::int64_t ReadMoney(const Bytes& image) {
    std::int64_t money = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::uint8_t pair = image[kMoney + i];
        // A high digit above 9 starts at 0xA0, so one comparison covers it; the low digit needs
        // the mask. A single bad digit voids the whole amount.
        if (pair > 0x9F || (pair & 0x0F) > 9) {
            return 0;
        }
        // Each byte adds two decimal digits: 0x12 0x34 0x56 gives 12, then 1234, then 123456.
        money = money * 100 + (pair >> 4) * 10 + (pair & 0x0F);
    }
    return money;
}

} // namespace

// ---- lists and flags ----

json DecodeGen1MonList(const Gen1ListLayout& layout, std::span<const std::uint8_t> list) {
    // Must come before the count is read, because an empty span has no first byte.
    CheckBytes(list.size(), layout.totalSize, "a monster list");
    json monsters = json::array();
    const std::size_t count = list[0];
    // A count beyond the capacity cannot describe this layout and would lead the loop past the
    // list, so it reads as an empty list and not as an error.
    if (count == 0 || count > layout.capacity) {
        return monsters;
    }
    monsters.get_ref<json::array_t&>().reserve(count);
    // The record codec's form: the stored 33 bytes, the nickname, the trainer's name.
    std::array<std::uint8_t, kMonRecordSize> form{};
    for (std::size_t i = 0; i < count; ++i) {
        // The step is the layout's record size, but just the stored 33 bytes are copied. A party
        // record is longer, and the level and stats it keeps behind them are left out of the
        // document; the encoder computes them again.
        const auto record =
            list.begin() + static_cast<std::ptrdiff_t>(layout.recordsOffset + i * layout.recordSize);
        std::copy_n(record, kGen1BoxRecordSize, form.begin());
        std::copy_n(list.begin() + static_cast<std::ptrdiff_t>(layout.nicknamesOffset + i * kNameLength),
                    kNameLength, form.begin() + kGen1BoxRecordSize);
        // The list keeps nicknames and trainer names in two separate columns, while the codec
        // wants them behind the record: the nickname at 33, the trainer's name at 44.
        std::copy_n(list.begin() + static_cast<std::ptrdiff_t>(layout.trainerNamesOffset + i * kNameLength),
                    kNameLength, form.begin() + kGen1BoxRecordSize + kNameLength);
        monsters.push_back(MonCodec::Instance().Decode(form.data()));
    }
    return monsters;
}

json DecodeItemList(std::span<const std::uint8_t> list, std::size_t capacity) {
    // One count byte, two bytes an item and one end marker: 42 bytes for a capacity of 20.
    CheckBytes(list.size(), 2 * capacity + 2, "an item list");
    json items = json::array();
    const std::size_t count = list[0];
    // The count alone bounds the loop, as the end marker is not looked at. An impossible count
    // gives an empty list.
    if (count > capacity) {
        return items;
    }
    for (std::size_t i = 0; i < count; ++i) {
        json item = json::object();
        // Pairs start behind the count byte, so item 0 is in bytes 1 and 2 and item 1 in bytes 3
        // and 4.
        item.emplace("item", list[1 + 2 * i]);
        item.emplace("quantity", list[2 + 2 * i]);
        items.push_back(std::move(item));
    }
    return items;
}

json DecodeDexFlags(std::span<const std::uint8_t> flags) {
    CheckBytes(flags.size(), kFlagBytes, "a species flag field");
    // A longer span is cut to the 19 bytes of the field, whose 152 bits leave one over after 151
    // species.
    return DecodeSpeciesFlags(flags.first(kFlagBytes), kSpeciesCount);
}

// ---- the document ----

json DecodeGen1Save(const Gen1Save& save) {
    const Bytes& image = save.Image();
    const std::span<const std::uint8_t> bytes(image);

    json boxes = json::array();
    boxes.get_ref<json::array_t&>().reserve(kGen1BoxCount);
    for (int n = 0; n < kGen1BoxCount; ++n) {
        // ViewBox supplies the working area for the current box, and an empty list for the others
        // while the banks are not initialised. Entry n is therefore box n, which the edit relies
        // on when it compares by position.
        boxes.push_back(DecodeGen1MonList(kGen1BoxLayout, save.ViewBox(n)));
    }

    // A failed checksum is reported through the envelope and is not tested here, so the fields
    // below are read either way.
    json document = LumoSaveEnvelope(kGen1SaveFormat, save.ChecksumValid());

    json trainer = json::object();
    trainer.emplace("name", NameCodec().Decode(image.data() + kPlayerName));
    trainer.emplace("rival", NameCodec().Decode(image.data() + kRivalName));
    trainer.emplace("id", ReadU16(image, kTrainerId));
    trainer.emplace("money", ReadMoney(image));
    trainer.emplace("badges", image[kBadges]);
    trainer.emplace("voltikin_happiness", image[kHappiness]);
    json playtime = json::object();
    playtime.emplace("hours", image[kHours]);
    playtime.emplace("minutes", image[kMinutes]);
    playtime.emplace("seconds", image[kSeconds]);
    trainer.emplace("playtime", std::move(playtime));
    document.emplace("trainer", std::move(trainer));

    json dex = json::object();
    dex.emplace("owned", DecodeDexFlags(bytes.subspan(kOwned, kFlagBytes)));
    dex.emplace("seen", DecodeDexFlags(bytes.subspan(kSeen, kFlagBytes)));
    document.emplace("zantdex", std::move(dex));

    document.emplace("bag", DecodeItemList(bytes.subspan(kBag, 2 * kBagCapacity + 2), kBagCapacity));
    document.emplace("pc_items", DecodeItemList(bytes.subspan(kPcItems, 2 * kPcCapacity + 2), kPcCapacity));
    document.emplace("party",
                     DecodeGen1MonList(kGen1PartyLayout, bytes.subspan(kParty, kGen1PartyLayout.totalSize)));
    document.emplace("current_box", save.CurrentBox());
    document.emplace("boxes", std::move(boxes));
    return document;
}

// ---- description ----

json DescribeGen1Save(const std::string& cartridgePath, const std::string& savePath) {
    std::string title = "Zantrel (Lumetta)";
    std::string kind;
    const std::string joined = cartridgePath + savePath;
    bool german = false;
    for (const char* mark : {"Germany", "(G)", "_de.", "_de/"}) {
        // Either path may carry the mark, and the match is case-sensitive.
        german = german || joined.find(mark) != std::string::npos;
    }
    // The header title is 16 bytes at 0x134; a file that reaches its first byte has one.
    constexpr std::size_t kTitleLength = 16;
    if (!cartridgePath.empty()) {
        const CartridgeHeader header = ReadCartridgeHeader(cartridgePath);
        if (header.read > kCartridgeTitleAt) {
            std::string headerTitle(reinterpret_cast<const char*>(header.bytes.data() + kCartridgeTitleAt),
                                    kTitleLength);
            // Only ASCII letters are raised, independent of the locale, so that title bytes
            // outside that range stay as they are.
            std::transform(headerTitle.begin(), headerTitle.end(), headerTitle.begin(), [](char c) {
                return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            });
            // The first row whose word occurs anywhere in the title wins, so the order of the rows
            // matters when two words could match.
            const auto row =
                std::find_if(kGen1Editions.begin(), kGen1Editions.end(), [&](const Gen1EditionRow& r) {
                    return headerTitle.find(r.searchWord) != std::string::npos;
                });
            // Without a match the general title and the empty kind set above remain.
            if (row != kGen1Editions.end()) {
                kind = row->kind;
                title = german ? row->germanTitle : row->englishTitle;
            }
        }
    }
    json description = json::object();
    description.emplace("title", std::move(title));
    description.emplace("kind", std::move(kind));
    // The language comes from the paths alone, so it is set even when no cartridge was given.
    description.emplace("lang", german ? "de" : "en");
    return description;
}

} // namespace velodra_save::zantrel
