// One player's Cartlink card: the handheld ROM and battery save chosen for that player's controller,
// the edition and region its header names, and the trainer its save holds. Everything is read again
// from disk at every draw, so a file changed on disk shows at once. Sections: names and titles; the
// inspection; the card.

#include "port/launcher/LauncherWindow.h"

#include "kit/log/Log.h"
#include "port/launcher/LumoCartridge.h"
#include "port/launcher/StartChecks.h"

#include "kit/utils/filesystemtools/RegularFile.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace Port::Launcher {

// ---- Names and titles ---------------------------------------------------------------------------------

namespace {

// 336 is 0x150, which covers every header byte read below, the last at 0x14A. A file that yields
// less is not treated as a cartridge.
constexpr std::size_t kHeaderBytes = 336;
// Every check of a save lies in its first 32 KiB; a bigger file is never read whole.
constexpr std::size_t kSaveHead = 32768;
// A cartridge and a save are looked at only up to what such files can be: the largest Lumetta
// cartridge, and the largest battery RAM one has with a clock's record after it.
constexpr std::uint64_t kLargestCartridge = 8u << 20;
// 131072 + 48 = 131120 bytes.
constexpr std::uint64_t kLargestSave = (128u << 10) + 48;
// 13604 is 0x3524, one more than the position of the checksum byte at 0x3523, so a save of this
// length can be checked in full.
constexpr std::size_t kFirstGenerationSave = 13604;

struct EditionTitles {
    const char* id;
    const char* english;
    const char* german;
};
// Placeholder product names of the seven editions.
constexpr EditionTitles kTitles[] = {
    {"morvic", "Lumetta Morvic", "Lumetta Morvic-Edition"},
    {"dalvine", "Lumetta Dalvine", "Lumetta Dalvine-Edition"},
    {"pavrin", "Lumetta Pavrin", "Lumetta Pavrin"},
    {"ostrel", "Lumetta Ostrel", "Lumetta Ostrel-Edition"},
    {"aurix", "Lumetta Aurix", "Lumetta Aurix (DE)"},
    {"argolin", "Lumetta Argolin", "Lumetta Argolin-Edition"},
    {"quartzel", "Lumetta Quartzel", "Lumetta Quartzel-Edition"},
};

// Null for an edition that is not in the table, the empty one included.
const EditionTitles* FindTitles(const std::string& edition) {
    for (const EditionTitles& titles : kTitles) {
        if (edition == titles.id) {
            return &titles;
        }
    }
    return nullptr;
}

// Decides whether the header is read for a region letter and which of the two save layouts is
// tried. An unknown or empty edition counts as first generation.
bool SecondGeneration(const std::string& edition) {
    return edition == "aurix" || edition == "argolin" || edition == "quartzel";
}

// The high byte comes first: 0x30 0x39 gives 12345 and 0x00 0x2A gives 00042. The largest value,
// 65535, still has five digits. The caller must make sure that at + 1 lies inside the save.
std::string FiveDigits(const std::vector<std::uint8_t>& save, std::size_t at) {
    char text[8];
    std::snprintf(text, sizeof text, "%05d", (save[at] << 8) | save[at + 1]);
    return text;
}

} // namespace

std::string DecodeLumoName(const std::vector<std::uint8_t>& save, std::size_t offset) {
    std::string name;
    // Reads 11 bytes at most and stops at the end of the save, so a name without an end mark
    // cannot run on.
    for (std::size_t i = offset; i < save.size() && i < offset + 11; ++i) {
        const std::uint8_t byte = save[i];
        if (byte == 0x00 || byte == 0x50) {
            break;
        }
        if (byte == 0x7F) {
            name += ' ';
        } else if (byte >= 0x80 && byte <= 0x99) {
            // 0x8B is 11 past 0x80 and gives L. A byte outside all of these ranges is dropped and
            // adds nothing to the name.
            name += static_cast<char>('A' + (byte - 0x80));
        } else if (byte >= 0xA0 && byte <= 0xB9) {
            name += static_cast<char>('a' + (byte - 0xA0));
        } else if (byte >= 0xC0 && byte <= 0xC5) {
            static constexpr const char* kUmlauts[] = {"\xC3\x84", "\xC3\x96", "\xC3\x9C",
                                                       "\xC3\xA4", "\xC3\xB6", "\xC3\xBC"};
            // Each of these adds two UTF-8 bytes, so the name can be longer in bytes than in
            // characters.
            name += kUmlauts[byte - 0xC0];
        } else if (byte >= 0xF6) {
            // 0xF6 gives 0 and 0xFF gives 9, so the range needs no upper test.
            name += static_cast<char>('0' + (byte - 0xF6));
        }
    }
    return name;
}

// ---- The inspection -----------------------------------------------------------------------------------

CartlinkCardInfo InspectCartlinkCard(const std::string& romPath, const std::string& savePath) {
    // The result is filled step by step, and an early return keeps what was found so far. A failed
    // save read therefore still leaves the title and edition.
    CartlinkCardInfo info;
    const std::vector<std::uint8_t> header = ReadFileHead(romPath, kHeaderBytes, kLargestCartridge);
    if (header.size() < kHeaderBytes) {
        // A slot without a path gets no title at all; the message is for a file that was chosen
        // but cannot be read as a ROM.
        info.title = romPath.empty() ? "" : "Not a Lumetta ROM";
        return info;
    }
    info.headerRead = true;
    std::string raw(16, ' ');
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint8_t byte = header[0x134 + i];
        // Unprintable bytes become spaces, so zero padding at the end is trimmed together with
        // real spaces below.
        raw[i] = byte >= 32 && byte <= 126 ? static_cast<char>(byte) : ' ';
    }
    info.edition = ReadLumoEdition(header);
    info.destination = header[0x14A];
    const bool second = SecondGeneration(info.edition);
    bool german = false;
    if (second) {
        // Only second-generation headers are read for a region letter. For the others info.region
        // keeps its initial value.
        info.region = static_cast<char>(header[0x142]);
        german = info.region == 'D';
    } else {
        // For the first generation the German title depends on the path alone. The whole path is
        // searched, so a folder name counts as well.
        german = romPath.find("Germany") != std::string::npos || romPath.find("(G)") != std::string::npos;
    }
    bool japanese = false;
    if (const EditionTitles* titles = FindTitles(info.edition)) {
        info.title = german ? titles->german : titles->english;
        if (info.region == 'K') {
            info.title += " (Korea)";
        } else if (info.region == 'J' || (!second && info.destination == 0)) {
            info.title += " (Japan)";
            // Set only for an edition found in the table. It keeps the first-generation save check
            // below from running on a Japanese cartridge.
            japanese = true;
        }
    } else {
        // For a title of nothing but spaces, npos + 1 wraps to 0 and the substring is empty; the
        // next test then puts in the fallback.
        info.title = raw.substr(0, raw.find_last_not_of(' ') + 1);
        if (raw.find_last_not_of(' ') == std::string::npos) {
            info.title = "Unknown cartridge";
        }
    }

    if (savePath.empty()) {
        return info;
    }
    std::vector<std::uint8_t> save;
    const Kit::RegularFileRead read = Kit::ReadRegularFileHead(savePath, kLargestSave, kSaveHead, save);
    if (!read.Read()) {
        return info;
    }
    // This is the size of the whole file, while the vector holds at most its first 32 KiB. Both
    // are tested below, the vector because it is indexed directly.
    const std::uint64_t size = read.size;
    if (second && info.region != 'J' && info.region != 'K' && size >= kSaveHead && save.size() >= kSaveHead) {
        const bool quartzel = info.edition == "quartzel";
        // One edition ends its summed range earlier and keeps the stored sum elsewhere. For the
        // other two the sum directly follows the range.
        const std::size_t last = quartzel ? 0x2B82 : 0x2D68;
        const std::size_t word = quartzel ? 0x2D0D : 0x2D69;
        std::uint16_t sum = 0;
        for (std::size_t i = 0x2009; i <= last; ++i) {
            // The sum wraps at 16 bits, which the comparison with the stored 16-bit value relies
            // on.
            sum = static_cast<std::uint16_t>(sum + save[i]);
        }
        // The stored sum has its low byte first, so 0x34 0x12 is 0x1234, unlike the trainer's
        // number, which has its high byte first.
        if (sum == static_cast<std::uint16_t>(save[word] | (save[word + 1] << 8))) {
            // Name and number are filled in only when the sum matches. Otherwise both stay empty
            // and the card shows a dash for each.
            info.trainer = DecodeLumoName(save, 0x200B);
            info.trainerId = FiveDigits(save, 0x2009);
        }
    } else if (!second && !japanese && size >= kFirstGenerationSave && save.size() >= kFirstGenerationSave) {
        std::uint8_t sum = 0;
        for (std::size_t i = 0x2598; i <= 0x3522; ++i) {
            // This layout uses an 8-bit sum that wraps at 256.
            sum = static_cast<std::uint8_t>(sum + save[i]);
        }
        // The stored byte must be the complement of the sum: a sum of 0x3C needs 0xC3, since the
        // two together give 0xFF.
        if ((sum ^ save[0x3523]) == 0xFF) {
            info.trainer = DecodeLumoName(save, 0x2598);
            info.trainerId = FiveDigits(save, 0x2605);
        }
    }
    return info;
}

std::uint32_t CardDotColour(bool enabled, const CartlinkCardInfo& info) {
    // Green says "this slot plays": a file that is no cartridge the Cartlink knows cannot.
    if (!info.headerRead || info.edition.empty()) {
        return kNoticeColour;
    }
    // A recognised cartridge in a slot that is switched off gets the dim colour.
    return enabled ? Palette::kOk : Palette::kDimText;
}

std::string CardSaveName(const std::string& savePath) {
    const std::string name = FileNameOrDash(savePath);
    // Characters, not bytes: a name is never cut inside one.
    std::size_t characters = 0;
    // Stays at the full length unless a 16th character turns up, whose first byte then becomes the
    // cut.
    std::size_t cut = name.size();
    for (std::size_t i = 0; i < name.size(); ++i) {
        // UTF-8 continuation bytes are not counted, so a two-byte character counts once.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) {
            if (characters == 15) {
                cut = i;
            }
            ++characters;
        }
    }
    // Up to 18 characters are shown whole. A name of 20 keeps its first 15 and gets three dots, 18
    // in all.
    return characters > 18 ? name.substr(0, cut) + "..." : name;
}

// ---- The card -----------------------------------------------------------------------------------------

namespace {

constexpr std::uint32_t kPlayerColours[4] = {0xF0B429, 0xE5484D, 0x3B82F6, 0x8E7FD3};

} // namespace

void LauncherWindow::CartlinkCard(int slot, float x, float y, float width) {
    using namespace Palette;
    // A reference into the settings, so the changes below act on them directly. The file dialogs
    // get the address of its path fields for the same reason.
    CartSlot& cart = mSettings->carts[static_cast<std::size_t>(slot)];
    const LauncherFonts& fonts = CurrentFonts();
    // The mask keeps the index inside the four colours.
    const std::uint32_t colour = kPlayerColours[slot & 3];
    const float cx = width / 2.0f;
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    // The cards use the same button labels, and ImGui tells widgets apart by their ids, so each
    // card needs its own scope. PopID at the end must be reached on every path, so do not return
    // early in between.
    ImGui::PushID(slot);

    const ImVec2 min = Snap(x, y);
    const ImVec2 max = Snap(x + width, y + 366.0f);
    drawList->AddRectFilled(min, max, PackedColour(kPanel), 8.0f * mScale);
    drawList->AddRect(min, max, PackedColour(kChip), 8.0f * mScale, 0, 1.0f);
    drawList->AddRectFilled(min, Snap(x + width, y + 3.0f), PackedColour(colour), 8.0f * mScale,
                            ImDrawFlags_RoundCornersTop);
    const std::string player = "PLAYER " + std::to_string(slot + 1);
    Label(player.c_str(), fonts.text, colour, x + 12.0f, y + 14.0f);

    // A copy, so that a tick the slot cannot accept leaves the setting as it was.
    bool on = cart.enabled;
    if (Checkbox("On", on, x + width - 56.0f, y + 11.0f)) {
        // Switching off is always accepted, switching on only with a ROM. Without one the tick
        // opens the file dialog and the slot stays off.
        if (!on || !cart.rom.empty()) {
            cart.enabled = on;
        } else {
            OpenFileDialog(&cart.rom, kHandheldRomFilters, cart.rom, DialogPurpose::StorePath);
        }
    }

    const std::string savePath = CartSavePath(cart);
    const CartlinkCardInfo info = InspectCartlinkCard(cart.rom, savePath);
    // Only a slot that has a ROM but is switched off is faded; an empty slot is drawn at full
    // strength.
    const float fade = !cart.enabled && !cart.rom.empty() ? 0.45f : 1.0f;
    DrawCartridgePicture(cart.rom, info.edition, fade, x + (width - 128.0f) / 2.0f, y + 40.0f);

    if (!cart.rom.empty()) {
        if (Button("Change ROM", nullptr, x + cx - 70.0f, y + 182.0f, 100.0f, 26.0f)) {
            OpenFileDialog(&cart.rom, kHandheldRomFilters, cart.rom, DialogPurpose::StorePath);
        }
        if (Button("x", nullptr, x + cx + 36.0f, y + 182.0f, 34.0f, 26.0f)) {
            // Resets the whole slot, the save path and the on state included. The title and
            // trainer were read before this, so the rest of this draw still shows the old
            // cartridge.
            cart = {};
            mDirty = true;
        }
        drawList->AddCircleFilled(Snap(x + 17.0f, y + 225.0f), 4.0f * mScale,
                                  PackedColour(CardDotColour(cart.enabled, info)));
        Label(info.title.c_str(), fonts.button, kText, x + 26.0f, y + 214.0f);
    } else {
        if (Button("Load ROM", nullptr, x + cx - 45.0f, y + 182.0f, 90.0f, 26.0f)) {
            OpenFileDialog(&cart.rom, kHandheldRomFilters, cart.rom, DialogPurpose::StorePath);
        }
        Label("No cartridge", fonts.button, kDimText, x + 12.0f, y + 214.0f);
    }

    Label("Trainer", fonts.text, kDimText, x + 12.0f, y + 246.0f);
    Label("ID", fonts.text, kDimText, x + 12.0f, y + 266.0f);
    Label(info.trainer.empty() ? "-" : info.trainer.c_str(), fonts.text, kText, x + 72.0f, y + 246.0f);
    Label(info.trainerId.empty() ? "-" : info.trainerId.c_str(), fonts.text, kText, x + 72.0f, y + 266.0f);
    Label("Save", fonts.text, kDimText, x + 12.0f, y + 300.0f);
    Label(CardSaveName(savePath).c_str(), fonts.small, kText, x + 52.0f, y + 300.0f);
    if (Button("Change", nullptr, x + width - 76.0f, y + 294.0f, 66.0f, 26.0f)) {
        // With no save chosen, the path now in use is filled in first, so that the dialog starts
        // from it.
        if (cart.save.empty()) {
            cart.save = savePath;
        }
        OpenFileDialog(&cart.save, kHandheldSaveFilters, cart.save, DialogPurpose::StorePath);
    }

    // Editing needs debug mode, a save path and a recognised edition. A destination of 0 rules it
    // out for both generations, whereas the title takes it as Japanese only for the first.
    const bool editable = mSettings->debug && !savePath.empty() && !info.edition.empty() && info.headerRead &&
                          info.destination != 0 && info.region != 'J' && info.region != 'K';
    // The footer is shorter when the edit button shares its row.
    const std::string footer = (editable ? "Controller " : "Cartlink \xC2\xB7 controller ") + std::to_string(slot + 1);
    Label(footer.c_str(), fonts.small, kDimText, x + 12.0f, y + 340.0f);
    // When editing is not possible, the button is not drawn at all, because && skips the call.
    if (editable && Button("Edit save", nullptr, x + width - 90.0f, y + 333.0f, 80.0f, 26.0f)) {
        std::vector<LumoEditorSlot> slots;
        for (int i = 0; i < 4; ++i) {
            const CartSlot& other = mSettings->carts[static_cast<std::size_t>(i)];
            // All four players are listed with their ROMs, but only this card's slot carries a
            // save path; the others pass an empty one.
            slots.push_back({"Player " + std::to_string(i + 1), i == slot ? savePath : std::string(), other.rom});
        }
        std::string error;
        // The editor's flash pages show the save the launcher shows, once the game has made it.
        std::error_code missing;
        // The overload with an error code does not throw. When the file is not there, an empty
        // path is passed instead.
        const std::string flash = fs::is_regular_file(mSettings->save, missing) ? mSettings->save : std::string();
        if (!Editor().OpenLumoSave(flash, slots, slot, error)) {
            KIT_LOG_ERROR("save editor: cannot open the Lumetta save: {}", error);
        }
    }
    ImGui::PopID();
}

} // namespace Port::Launcher
