#pragma once

// What the announcer tests share: the settings behind gPort.Announcer, other regions' images with
// their announcer written as sparse 64 MiB files and made known by their digest, and the sound
// driver's two tables as the game's data holds them.

#include "port/RomCheck.h"
#include "port/language/Announcer.h"
#include "port/language/Language.h"

#include "LanguageFixtures.h"

#include <map>
#include <string>

namespace KorvaneTest {

// The game's own announcer entries (5, 6, 8) in its tables: font i at 0x1000 * (i + 1), bank i at
// 0x800 * (i + 1). Font 6 is not the size of the images' font 6.
inline constexpr std::uint32_t kGameFontSizes[3] = {0x30, 0x99, 0x10};
inline constexpr std::uint32_t kGameBankSizes[3] = {0x55, 0x66, 0x77};

struct GameAudioTables {
    LanguageBytes fonts = LanguageBytes(16 + 16 * 9, 0);
    LanguageBytes banks = LanguageBytes(16 + 16 * 9, 0);

    GameAudioTables() {
        for (int i = 0; i < 3; ++i) {
            const std::size_t at = 16 + 16 * (i == 2 ? 8 : 5 + i);
            PutBe32(fonts, at, 0x1000u * (i + 1));
            PutBe32(fonts, at + 4, kGameFontSizes[i]);
            PutBe32(banks, at, 0x800u * (i + 1));
            PutBe32(banks, at + 4, kGameBankSizes[i]);
        }
    }
    static std::size_t Entry(int i) { return 16 + 16 * (i == 2 ? 8 : 5 + i); }
    std::uint32_t FontOffset(int i) const { return Word(fonts.data() + Entry(i)); }
    std::uint32_t BankOffset(int i) const { return Word(banks.data() + Entry(i)); }
    std::uint32_t BankSize(int i) const { return Word(banks.data() + Entry(i) + 4); }
};

// The sound driver's side: one try for the switch.
struct Switch {
    std::uint32_t fontAddress[3] = {};
    std::uint32_t fontSize[3] = {};
    std::uint32_t bankAddress[3] = {};
    std::uint32_t bankSize[3] = {};
    int taken = 0;
};

inline Switch Take() {
    Switch s;
    s.taken = Lang_TakeAnnouncerSwitch(s.fontAddress, s.fontSize, s.bankAddress, s.bankSize);
    return s;
}

class AnnouncerTest : public LanguageTest {
  protected:
    // Writes the image for the code's record and makes its digest the record's; returns its path.
    std::string Image(const std::string& code, const AnnouncerImage& image, const std::string& name = "") {
        const std::string path = (mHome / (name.empty() ? code + ".z64" : name)).string();
        image.Write(path, *Lang_FindRomRecord(code));
        mDigests[code] = Port_Sha1File(path);
        Port::SetLanguageRomDigestsForTests(mDigests);
        return path;
    }

    // The image list of the start-up: English first.
    void Offer(const LanguageRomList& images) {
        LanguageRomList& list = Lang_GetLanguageRomList();
        list.assign(1, {"en", (mHome / "us.z64").string()});
        list.insert(list.end(), images.begin(), images.end());
    }

    std::string Load(const std::string& code) {
        testing::internal::CaptureStderr();
        const std::string message = Lang_LoadAnnouncer(code);
        mSaid = testing::internal::GetCapturedStderr();
        return message;
    }

    ScopedSettings mSettings{mHome.Path()};
    std::map<std::string, std::string> mDigests;
    std::string mSaid;
};

// The slot bytes the default AnnouncerImage gives: font 5, bank 5, font 6, bank 6, font 8, bank 8,
// each padded to 16.
inline LanguageBytes DefaultSlotBytes(std::uint8_t fontFill = 0xF0, std::uint8_t bankFill = 0xB0) {
    const AnnouncerImage image;
    LanguageBytes bytes;
    for (int i = 0; i < 3; ++i) {
        bytes.insert(bytes.end(), image.entries[i].fontSize, static_cast<std::uint8_t>(fontFill + i));
        bytes.resize((bytes.size() + 15) & ~std::size_t{15});
        bytes.insert(bytes.end(), image.entries[i].bankSize, static_cast<std::uint8_t>(bankFill + i));
        bytes.resize((bytes.size() + 15) & ~std::size_t{15});
    }
    return bytes;
}

} // namespace KorvaneTest
