// The second-generation save read into its document, and the edition of a cartridge. Sections:
//   lists and flags
//   the document
//   edition
#include "port/save_codec/Gen2Save.h"

#include "Gen1SaveDetail.h"
#include "port/save_codec/Gen1Save.h"
#include "port/save_codec/Gen2MonList.h"
#include "port/save_codec/Gen2Tables.h"
#include "port/save_codec/LumoSave.h"

#include <string_view>
#include <utility>

namespace velodra_save::zantrel {

using gen1::CheckBytes;
using json = velodra_save::Document;

namespace {

// Reads an unsigned number with its highest byte first: 01 86 A0 at width 3 gives 100000. A width
// above 4 would push the first bytes out of the 32-bit result. WriteBig in the encoder is the
// counterpart.
std::uint32_t ReadBig(const Bytes& image, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = value << 8 | image[at + i];
    }
    return value;
}

} // namespace

// ---- lists and flags ----

json DecodeGen2ItemList(std::span<const std::uint8_t> list, std::size_t capacity, bool withQuantities) {
    if (withQuantities) {
        // The first generation's lists of pairs have this form.
        return DecodeItemList(list, capacity);
    }
    // Without quantities a list takes one count byte, one byte for each item and one end byte,
    // hence capacity + 2. The span may run on beyond that: DecodeGen2Save passes everything from
    // the list's offset to the end of the image.
    CheckBytes(list.size(), capacity + 2, "an item list");
    json items = json::array();
    const std::size_t count = list[0];
    // A count beyond the capacity yields an empty list and no error. The check also keeps the loop
    // within the bytes checked above.
    if (count > capacity) {
        return items;
    }
    for (std::size_t i = 0; i < count; ++i) {
        json item = json::object();
        item.emplace("item", list[1 + i]);
        // This form stores no quantity, so 1 is supplied; EncodeGen2ItemList does not read it back
        // when it writes such a list.
        item.emplace("quantity", 1);
        items.push_back(std::move(item));
    }
    return items;
}

json DecodeGen2DexFlags(std::span<const std::uint8_t> flags) {
    // The length is checked first because first() on a shorter span is undefined.
    CheckBytes(flags.size(), kGen2FlagBytes, "a species flag field");
    return DecodeSpeciesFlags(flags.first(kGen2FlagBytes), kGen2SpeciesCount);
}

// ---- the document ----

json DecodeGen2Save(const Gen2Save& save) {
    // The keys and value forms built here are those ApplyEdit looks up and compares, so a change
    // to either must be made in both. "quartzel", "playtime" and "current_box" are for reading
    // only: ApplyEdit has no step that writes them.
    const Gen2Layout& layout = save.Layout();
    const Bytes& image = save.Image();
    const std::span<const std::uint8_t> bytes(image);

    json boxes = json::array();
    for (int n = 0; n < kGen2BoxCount; ++n) {
        // The position in the array is the box number. Box takes the current one from its working
        // copy.
        boxes.push_back(DecodeGen2MonList(kGen2BoxLayout, save.Box(n)));
    }
    json tmhm = json::array();
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(kGen2TmHmCount); ++slot) {
        tmhm.push_back(image[layout.tmhm + slot]);
    }

    // A checksum that does not match is recorded in the envelope and does not stop the decoding.
    json document = LumoSaveEnvelope(kGen2SaveFormat, save.ChecksumValid());
    document.emplace("quartzel", save.Quartzel());

    json trainer = json::object();
    trainer.emplace("name", DecodeGen2Name(image.data() + layout.playerName));
    trainer.emplace("rival", DecodeGen2Name(image.data() + layout.rivalName));
    trainer.emplace("id", ReadBig(image, layout.trainerId, 2));
    trainer.emplace("money", ReadBig(image, layout.money, 3));
    // Unlike the numbers around them, the badges have their low byte first: FF 01 gives 0x1FF, or
    // 511. ApplyEdit splits them the same way.
    trainer.emplace("badges", image[layout.badges] | image[layout.badges + 1] << 8);
    json playtime = json::object();
    playtime.emplace("hours", ReadBig(image, layout.hours, 2));
    playtime.emplace("minutes", image[layout.minutes]);
    playtime.emplace("seconds", image[layout.seconds]);
    trainer.emplace("playtime", std::move(playtime));
    document.emplace("trainer", std::move(trainer));

    json dex = json::object();
    dex.emplace("owned", DecodeGen2DexFlags(bytes.subspan(layout.owned, kGen2FlagBytes)));
    dex.emplace("seen", DecodeGen2DexFlags(bytes.subspan(layout.seen, kGen2FlagBytes)));
    document.emplace("zantdex", std::move(dex));

    // The item lists get an open-ended span, since the decoder stops at the count; the capacity
    // given here must agree with the table in ApplyEdit.
    document.emplace("bag", DecodeGen2ItemList(bytes.subspan(layout.bag), kGen2BagCapacity, true));
    document.emplace("key_items",
                     DecodeGen2ItemList(bytes.subspan(layout.keyItems), kGen2KeyItemCapacity, false));
    document.emplace("balls", DecodeGen2ItemList(bytes.subspan(layout.balls), kGen2BallCapacity, true));
    document.emplace("pc_items",
                     DecodeGen2ItemList(bytes.subspan(layout.pcItems), kGen2PcItemCapacity, true));
    document.emplace("tmhm", std::move(tmhm));
    document.emplace("party", DecodeGen2MonList(kGen2PartyLayout, bytes.subspan(layout.party)));
    document.emplace("current_box", save.CurrentBox());
    document.emplace("boxes", std::move(boxes));
    return document;
}

// ---- edition ----

std::string Gen2RomEdition(const std::string& path) {
    constexpr std::size_t kDestination = 0x14A;
    constexpr std::size_t kRegion = 0x142;
    constexpr std::size_t kTitleLength = 15;
    const CartridgeHeader header = ReadCartridgeHeader(path);
    // A header not read in full is turned away first, before its bytes are looked at. A zero
    // destination byte or a region byte of J or K also gives the empty edition.
    if (header.read != kCartridgeHeaderSize || header.bytes[kDestination] == 0 ||
        header.bytes[kRegion] == 'J' || header.bytes[kRegion] == 'K') {
        return "";
    }
    // The length is given explicitly, so the view needs no terminator and zero bytes within the
    // title do not cut it short.
    const std::string_view title(reinterpret_cast<const char*>(header.bytes.data() + kCartridgeTitleAt),
                                 kTitleLength);
    // The same spellings the Cartlink and the launcher tell these cartridges by.
    for (const auto& [word, edition] :
         {std::pair{"ZT_QUARTZL", "quartzel"}, std::pair{"ZANTREL_AXR", "aurix"},
          std::pair{"ZANTREL_RZN", "argolin"}}) {
        // The word may stand anywhere in the title, and the first pair that matches decides.
        if (title.find(word) != std::string_view::npos) {
            return edition;
        }
    }
    return "";
}

} // namespace velodra_save::zantrel
