// The Cartlink cards: what a card reads from synthetic handheld headers and saves with computed sums,
// the trainer-name table, the save name's cut, and the card's buttons on a GUI host without platform
// with a fake save editor.

#include "LauncherHarness.h"

#include "port/launcher/LumoCartridge.h"
#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace L = Port::Launcher;
using Bytes = std::vector<std::uint8_t>;

// 336 header bytes: the 16-byte title at 0x134 (the region letter is its 15th byte) and the
// destination byte at 0x14A.
std::string Header(const std::string& title, char region, std::uint8_t destination, std::size_t size = 336) {
    // Bytes not set below stay zero, so a title shorter than its field is followed by zeros. A
    // size of 335 is one byte short of a whole header yet still covers the offsets written here;
    // below 0x14B the last write would fall outside the string.
    std::string bytes(size, '\0');
    // As many bytes are replaced as inserted, so the length stays at `size`. "ZANTREL MORVIC" has
    // 14 characters and fills 0x134 to 0x141, which leaves 0x142 free for a region letter.
    bytes.replace(0x134, title.size(), title);
    if (region != 0) {
        bytes[0x142] = region;
    }
    bytes[0x14A] = static_cast<char>(destination);
    return bytes;
}

// "ASH", ID 12345.
void PutTrainer(Bytes& save, std::size_t name, std::size_t id) {
    // Capital letters count up from 0x80 for A: S is 0x80 + 18 = 0x92 and H is 0x80 + 7 = 0x87.
    // The 0x50 ends the name.
    save[name] = 0x80;
    save[name + 1] = 0x92;
    save[name + 2] = 0x87;
    save[name + 3] = 0x50;
    // The ID is stored high byte first: 0x3039 is 12345.
    save[id] = 0x30;
    save[id + 1] = 0x39;
}

// The name at 0x2598 and the ID at 0x2605 both lie in the summed range, so the trainer must be
// written before the loop runs. `size` has to be at least 0x3524, or the sum byte at 0x3523 falls
// outside the vector.
std::string FirstGenerationSave(std::size_t size = 0x8000, bool good = true) {
    Bytes save(size, 0x11);
    PutTrainer(save, 0x2598, 0x2605);
    std::uint8_t sum = 0;
    for (std::size_t i = 0x2598; i <= 0x3522; ++i) {
        sum = static_cast<std::uint8_t>(sum + save[i]);
    }
    // The stored byte is the complement of the sum, which wraps at 8 bits. `~` binds before `^`,
    // so a bad save differs from a good one in the lowest bit of this one byte, and the trainer
    // data stays intact.
    save[0x3523] = static_cast<std::uint8_t>(~sum ^ (good ? 0 : 1));
    return std::string(save.begin(), save.end());
}

// Summed from 0x2009 to `last`, the sum stored little-endian at `word`.
std::string SecondGenerationSave(std::size_t last, std::size_t word, std::size_t size = 0x8000) {
    // Here the ID comes first, at 0x2009, and the name follows its two bytes at 0x200B. `word`
    // must lie outside the summed range, because storing the sum inside it would change what was
    // summed.
    Bytes save(size, 0x22);
    PutTrainer(save, 0x200B, 0x2009);
    std::uint16_t sum = 0;
    for (std::size_t i = 0x2009; i <= last; ++i) {
        sum = static_cast<std::uint16_t>(sum + save[i]);
    }
    // Low byte first: a sum of 0x1234 is stored as 0x34, 0x12.
    save[word] = static_cast<std::uint8_t>(sum);
    save[word + 1] = static_cast<std::uint8_t>(sum >> 8);
    return std::string(save.begin(), save.end());
}

TEST(CartlinkCardInfo, TitlesRegionsAndTrainersComeFromTheHeaderAndAValidSave) {
    KorvaneTest::TempDir dir;
    const std::string gen1 = FirstGenerationSave();
    // Both saves hold the same trainer and filler. They differ in where the summed range ends and
    // where the sum lies, so a card shows the trainer only when it applies the layout that belongs
    // to the title in the header.
    const std::string aurixSave = SecondGenerationSave(0x2D68, 0x2D69);
    const std::string quartzelSave = SecondGenerationSave(0x2B82, 0x2D0D);
    // An empty `save` means that no save path is passed, and an empty `trainer` that the ID must
    // be empty too. The sum byte of a first-generation save has index 0x3523 = 13603, so the copy
    // cut to 13,603 bytes lacks just that byte. "(Germany)" in the path changes the
    // first-generation title only; the second generation goes by the region letter.
    const struct {
        const char* what;
        std::string header;
        const char* romName;
        std::string save;
        const char* title;
        const char* trainer;
    } cases[] = {
        {"first generation", Header("ZANTREL MORVIC", 0, 1), "morvic.lumo", gen1, "Lumetta Morvic", "ASH"},
        {"its German dump by the path", Header("ZANTREL MORVIC", 0, 1), "Morvic (Germany).lumo", gen1,
         "Lumetta Morvic-Edition", "ASH"},
        {"Japanese: no trainer", Header("ZANTREL MORVIC", 0, 0), "jp.lumo", gen1, "Lumetta Morvic (Japan)", ""},
        {"a bad sum", Header("ZANTREL MORVIC", 0, 1), "bad.lumo", FirstGenerationSave(0x8000, false),
         "Lumetta Morvic", ""},
        {"13,603 bytes", Header("ZANTREL MORVIC", 0, 1), "short.lumo", gen1.substr(0, 13603), "Lumetta Morvic", ""},
        {"unknown with a valid first-generation save", Header("SYNTHETIC", 0, 1), "x.lumo", gen1, "SYNTHETIC", "ASH"},
        {"nothing but spaces", Header("", 0, 1), "blank.lumo", "", "Unknown cartridge", ""},
        {"second generation in German", Header("ZANTREL_AXR", 'D', 1), "aurix.lumo", aurixSave,
         "Lumetta Aurix (DE)", "ASH"},
        {"the path does not make it German", Header("ZANTREL_AXR", 'E', 1), "Aurix (Germany).lumo", aurixSave,
         "Lumetta Aurix", "ASH"},
        {"a save over 32 KiB", Header("ZANTREL_AXR", 'E', 1), "big.lumo",
         SecondGenerationSave(0x2D68, 0x2D69, 0x20000), "Lumetta Aurix", "ASH"},
        {"quartzel's own range", Header("ZT_QUARTZL", 'E', 1), "q.lumo", quartzelSave, "Lumetta Quartzel", "ASH"},
        {"aurix summed as quartzel", Header("ZANTREL_AXR", 'E', 1), "a.lumo", quartzelSave, "Lumetta Aurix", ""},
        {"Korean", Header("ZANTREL_RZN", 'K', 1), "k.lumo", SecondGenerationSave(0x2D68, 0x2D69),
         "Lumetta Argolin (Korea)", ""},
        {"a header too short", Header("ZANTREL MORVIC", 0, 1, 335), "cut.lumo", gen1, "Not a Lumetta ROM", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string rom = dir.Write(std::string("roms/") + c.romName, c.header).native();
        // Cases with a save overwrite the same slot.sav, while the ROMs keep names of their own
        // because the path is part of what is tested.
        const std::string save = c.save.empty() ? std::string() : dir.Write("saves/slot.sav", c.save).native();
        const L::CartlinkCardInfo info = L::InspectCartlinkCard(rom, save);
        EXPECT_EQ(info.title, c.title);
        EXPECT_EQ(info.trainer, c.trainer);
        // Name and ID come as a pair: a save that is refused must not leave an ID on the card
        // without a name.
        EXPECT_EQ(info.trainerId, *c.trainer != '\0' ? "12345" : "");
    }
    EXPECT_EQ(L::InspectCartlinkCard("", "").title, "") << "no ROM, no title";
}

// The dot means "this slot plays": never green beside a file the Cartlink cannot serve.
TEST(CartlinkCardInfo, TheDotWarnsOfAFileThatIsNoKnownCartridge) {
    KorvaneTest::TempDir dir;
    // The notice colour does not depend on the switch: an unrecognised title gets it while off as
    // well. Only a known edition tells on from off, by kOk against kDimText.
    const struct {
        const char* what;
        std::string header;
        bool enabled;
        std::uint32_t colour;
    } cases[] = {
        {"a known edition, on", Header("ZANTREL MORVIC", 0, 1), true, L::Palette::kOk},
        {"a known edition, off", Header("ZANTREL MORVIC", 0, 1), false, L::Palette::kDimText},
        {"not a Lumetta ROM, on", Header("ZANTREL MORVIC", 0, 1, 335), true, L::kNoticeColour},
        {"an unknown cartridge, on", Header("", 0, 1), true, L::kNoticeColour},
        {"another game's title, off", Header("SYNTHETIC", 0, 1), false, L::kNoticeColour},
    };
    for (const auto& c : cases) {
        const L::CartlinkCardInfo info = L::InspectCartlinkCard(dir.Write("rom.lumo", c.header).native(), "");
        EXPECT_EQ(L::CardDotColour(c.enabled, info), c.colour) << c.what;
    }
}

// A ROM or a save that is no such file is looked at no further, at once, and left as it was.
TEST(CartlinkCardInfo, WhatIsNoCartridgeOrSaveIsNotRead) {
    const std::uint64_t bound =
        KorvaneTest::LauncherLanguageBound("the launcher's Cartlink cartridge and save");
    const std::string gen1 = FirstGenerationSave();
    for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        // The same two paths are used for each kind, so each kind needs a fresh folder.
        KorvaneTest::TempDir dir;
        const std::filesystem::path rom = dir / "rom.lumo";
        // The result is kept in a named variable so that it lives until the end of the iteration,
        // past the checks below.
        const KorvaneTest::HostileMade madeRom = KorvaneTest::MakeHostile(kind, rom, bound);
        // The save passed along is a valid one, so the title can only be due to the ROM path.
        EXPECT_EQ(L::InspectCartlinkCard(rom.native(), dir.Write("slot.sav", gen1).native()).title,
                  "Not a Lumetta ROM");
        // Looks at the path again after the inspection: the same kind must still be there, neither
        // replaced nor altered.
        EXPECT_EQ(KorvaneTest::HostileFound(rom, bound), KorvaneTest::HostileName(kind));
        const std::filesystem::path save = dir / "hostile.sav";
        const KorvaneTest::HostileMade madeSave = KorvaneTest::MakeHostile(kind, save, bound);
        // Now the ROM is good and the save is the odd one: the title must still be found, and only
        // the trainer stays empty.
        const L::CartlinkCardInfo info = L::InspectCartlinkCard(
            dir.Write("good.lumo", Header("ZANTREL MORVIC", 0, 1)).native(), save.native());
        EXPECT_EQ(info.title, "Lumetta Morvic");
        EXPECT_EQ(info.trainer, "");
    }
}

TEST(CartlinkCardInfo, NamesDecodeTheirTableAndLongSaveNamesAreCut) {
    // The first 11 bytes give a space, A, Z, a, z and the six umlauts. The last two, 0xF6 and
    // 0xFF, would decode to 0 and 9, so their absence shows the limit.
    const Bytes name = {0x7F, 0x80, 0x99, 0xA0, 0xB9, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xF6, 0xFF};
    EXPECT_EQ(L::DecodeLumoName(name, 0), " AZaz\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC") << "11 bytes at most";
    EXPECT_EQ(L::DecodeLumoName({0xF6, 0xFF, 0x01, 0x50, 0x80}, 0), "09") << "others left out; 0x50 ends";
    // 0x00 ends a name as 0x50 does; were it merely left out, 0x81 would add a B.
    EXPECT_EQ(L::DecodeLumoName({0x80, 0x00, 0x81}, 0), "A");
    // The second argument is the offset of the first character. The name also ends where the bytes
    // do, without an end mark.
    EXPECT_EQ(L::DecodeLumoName({0x80, 0x81}, 1), "B");

    // 18 characters are shown whole. From 19 on, the first 15 are kept and three dots added, which
    // makes 18 again.
    EXPECT_EQ(L::CardSaveName("/s/" + std::string(18, 'a')), std::string(18, 'a'));
    EXPECT_EQ(L::CardSaveName("/s/" + std::string(19, 'a')), std::string(15, 'a') + "...");
    // The two-byte letter is the 15th character, so a cut after 15 bytes would split it.
    EXPECT_EQ(L::CardSaveName("/s/" + std::string(19, 'a').replace(14, 1, "\xC3\xA9")),
              std::string(14, 'a') + "\xC3\xA9...")
        << "characters, not bytes";
    EXPECT_EQ(L::CardSaveName(""), "-");
}

// ---- The card's buttons -------------------------------------------------------------------------------

class OpenRecorder final : public L::EditorLink {
  public:
    // Reports itself closed throughout and refuses each save, so the launcher's own page stays in
    // front and further clicks reach the cards. What the launcher handed over is kept in the
    // fields for the test to read.
    bool IsOpen() override { return false; }
    void DrawIn(const Port::SaveEditorHost&, ImVec2, ImVec2) override {}
    bool Back() override { return false; }
    bool OpenLumoSave(const std::string& flash, const std::vector<Port::LumoEditorSlot>& given, int chosen,
                      std::string& error) override {
        flashPath = flash;
        slots = given;
        slot = chosen;
        error = "nothing to edit";
        return false;
    }
    std::string flashPath;
    std::vector<Port::LumoEditorSlot> slots;
    // -1 is no valid slot, so it shows that the editor was never asked.
    int slot = -1;
};

// Shared by the tests in this process, so the fixture sets it back to zero.
int sDialogs = 0;
void CountDialog(const L::DialogFilters&, const std::string&) {
    ++sDialogs;
}

class CartlinkCards : public KorvaneTest::LauncherFixture {
  protected:
    CartlinkCards() {
        // The launcher is given a bare pointer to a member. The destructor body takes it back
        // before that member is destroyed, and so before the base fixture is torn down.
        L::SetEditorForTests(&editor);
        L::SetFileDialogShowerForTests(CountDialog);
        sDialogs = 0;
    }
    ~CartlinkCards() override { L::SetEditorForTests(nullptr); }

    // Card 0 of the desktop row: x 16, width (1028 - 42) / 4.
    static constexpr float kWidth = (1028.0f - 42.0f) / 4.0f;
    OpenRecorder editor;
};

TEST_F(CartlinkCards, OnWithoutARomAsksForOneAndEditSaveHandsFourSlotsToTheEditor) {
    Harness.Frame();
    Click(16.0f + kWidth - 50.0f, 75.0f);
    EXPECT_FALSE(Settings.carts[0].enabled) << "switched on without a ROM: it stays off";
    EXPECT_EQ(sDialogs, 1) << "and the ROM dialog opens";
    // The counting function never answers the dialog, so its request is dropped here before the
    // cards are used again.
    L::ForgetFileDialogRequest();

    Settings.debug = true;
    Settings.save = (Harness.Dir / "saves/korvane.flash").native();
    // The save is left empty on purpose: the path expected below is derived from the ROM's,
    // morvic.lumo giving morvic.sav in the same folder.
    Settings.carts[0] = {true, Harness.Dir.Write("roms/morvic.lumo", Header("ZANTREL MORVIC", 0, 1)).native(), ""};
    // This slot has a save of its own, so the empty savePath expected below shows that it was
    // withheld and not merely unset.
    Settings.carts[2] = {false, "/roms/third.lumo", "/saves/third.sav"};
    Harness.Frame();
    Click(16.0f + kWidth - 50.0f, 58.0f + 346.0f);
    ASSERT_EQ(editor.slots.size(), 4u);
    EXPECT_EQ(editor.slot, 0);
    EXPECT_EQ(editor.flashPath, "") << "no flash save made yet";
    // The flash path is handed over only once the file exists, so the same click is made before
    // and after writing it.
    Harness.Dir.Write("saves/korvane.flash", std::string(131072, '\0'));
    Click(16.0f + kWidth - 50.0f, 58.0f + 346.0f);
    EXPECT_EQ(editor.flashPath, Settings.save) << "the flash save the launcher shows, for the editor's flash pages";
    EXPECT_EQ(editor.slots[0].ownerLabel, "Player 1");
    EXPECT_EQ(editor.slots[0].savePath, (Harness.Dir / "roms/morvic.sav").native()) << "beside the ROM";
    EXPECT_EQ(editor.slots[2].savePath, "") << "only the card's own save";
    EXPECT_EQ(editor.slots[2].romPath, "/roms/third.lumo");

    // "x" empties the slot, its save too.
    Settings.carts[0].save = "/saves/mine.sav";
    Click(16.0f + kWidth / 2.0f + 53.0f, 58.0f + 195.0f);
    EXPECT_FALSE(Settings.carts[0].enabled);
    EXPECT_EQ(Settings.carts[0].rom, "");
    EXPECT_EQ(Settings.carts[0].save, "");
}


// ---- The cartridge picture ----------------------------------------------------------------------------

namespace picture {

int sDecodes = 0;
std::vector<bool> sShiny;

// A 2 x 1 picture, whatever the bytes.
bool FakeDecode(std::span<const std::uint8_t> rom, L::LumoCoverPicture& picture, bool shiny) {
    ++sDecodes;
    sShiny.push_back(shiny);
    picture.width = 2;
    picture.height = 1;
    // The second pixel carries the low two bits of the file size, so a test can tell from the
    // picture which contents were decoded.
    picture.pixels = {1, static_cast<std::uint8_t>(rom.size() & 3)};
    return true;
}

class CartridgePictures : public ::testing::Test {
  protected:
    CartridgePictures() {
        // The decoder and the kept pictures outlive a single test. Both are reset at either end,
        // so no picture from another test counts as a hit here and no fake one is left behind.
        L::SetPictureDecoderForTests(FakeDecode);
        L::ResetCartridgePicturesForTests();
        sDecodes = 0;
        sShiny.clear();
    }
    ~CartridgePictures() override {
        L::SetPictureDecoderForTests(nullptr);
        L::ResetCartridgePicturesForTests();
    }
    KorvaneTest::TempDir dir;
};

TEST_F(CartridgePictures, EightAreKeptByPathSizeAndTimeAndATouchedFileKeepsItsColours) {
    KorvaneTest::ScopedEnv shiny("PORT_LAUNCHER_SHINY", "1");
    std::vector<std::string> roms;
    for (int i = 0; i < 9; ++i) {
        roms.push_back(dir.Write("rom" + std::to_string(i) + ".lumo", std::string(10 + i, 'r')).native());
    }
    // Fills the eight places with one decode each; the ninth file is held back for the eviction
    // below.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(L::CachedCartridgePicture(roms[i]).width, 2);
    }
    L::CachedCartridgePicture(roms[3]);
    EXPECT_EQ(sDecodes, 8) << "a hit decodes nothing";
    EXPECT_TRUE(L::CachedCartridgePicture(roms[3]).shiny) << "PORT_LAUNCHER_SHINY=1: every new picture";

    // The file grows from 13 to 40 bytes, so its size alone tells the change, even if both writes
    // get the same time. The low bits go from 1 to 0.
    dir.Write("rom3.lumo", std::string(40, 'r'));
    EXPECT_EQ(L::CachedCartridgePicture(roms[3]).pixels[1], 40 & 3);
    EXPECT_EQ(sDecodes, 9) << "a changed file decodes again";

    L::CachedCartridgePicture(roms[8]);
    L::CachedCartridgePicture(roms[0]);
    EXPECT_EQ(sDecodes, 11) << "the ninth evicted the oldest, which decodes again";

    // The fake decoder reports width 2 for whatever it is given, so a width of 0 means that it was
    // not called.
    const std::string empty = dir.Write("empty.lumo", "").native();
    EXPECT_EQ(L::CachedCartridgePicture(empty).width, 0);
    EXPECT_EQ(L::CachedCartridgePicture("/no/such.lumo").width, 0);
    EXPECT_EQ(sDecodes, 11) << "nothing to read is never decoded";
}

TEST_F(CartridgePictures, ShinyZeroIsAsUnsetAndTheArithmeticFitsTheLabel) {
    KorvaneTest::ScopedEnv shiny("PORT_LAUNCHER_SHINY", "0");
    int rare = 0;
    // The names differ, so each file is a new picture with its own draw. At one in 8192, twenty in
    // a row would mean that "0" was taken as on.
    for (int i = 0; i < 20; ++i) {
        rare += L::CachedCartridgePicture(dir.Write("r" + std::to_string(i), "x").native()).shiny ? 1 : 0;
    }
    EXPECT_LT(rare, 20) << "one in 8192, not always";

    // The label is 82 high at scale 1, so a 56-pixel picture is enlarged by 82 / 56, about 1.46.
    // That is kept as a fraction, while at scale 2 the factor is cut to a whole number. The height
    // would allow 51 x 20 a factor of 4.1, so its 2 comes from the width.
    EXPECT_NEAR(L::PictureMagnification(56, 56, 1.0f), 82.0f / 56.0f, 1e-5);
    EXPECT_FLOAT_EQ(L::PictureMagnification(56, 56, 2.0f), 2.0f) << "2.92 drawn as 2";
    EXPECT_FLOAT_EQ(L::PictureMagnification(51, 20, 1.0f), 2.0f) << "width-bound";

    // With 30 ticks at 60 a second, a round is 2 seconds of rest and half a second of movement.
    // 149 / 60 seconds is tick 149 - 120 = 29, the last one; at 2.5 the rest begins again, and at
    // 4.5 the next movement.
    const struct {
        double seconds;
        int tick;
    } ticks[] = {{0.0, -1}, {119.0 / 60.0, -1}, {2.0, 0}, {149.0 / 60.0, 29}, {2.5, -1}, {2.5 + 2.0, 0}};
    for (const auto& t : ticks) {
        EXPECT_EQ(L::PictureAnimationTick(t.seconds, 30), t.tick) << t.seconds;
    }
    EXPECT_EQ(L::PictureAnimationTick(1000.0, 0), -1) << "no animation";
}

} // namespace picture

} // namespace
