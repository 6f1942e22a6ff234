#pragma once

// Flash images the page tests open, each made by the codec from its blank image: a blank save, one
// whose team slot has a broken primary copy, one whose progress record's mirror copy differs, and
// one with a saved run; and an editor opened on one of them without a window.

#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashLayout.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/MonEdit.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "support/TempDir.h"

#include "EditorFixtures.h"
#include "EditorHeadlessHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace KorvaneTest {

using velodra_save::Bytes;

// A flash entry as the monster dialog builds one.
inline velodra_save::Document FlashMon(int species, int level, const char* nickname) {
    return velodra_save::ValidateFlashMonEdit({{"species", species},
                                               {"level", level},
                                               {"nickname", nickname},
                                               {"ot_name", "ROWAN"},
                                               {"moves", velodra_save::Document::array({{{"move", 1}}})}})
        .at("mon");
}

inline const velodra_save::FlashRecord& RecordOf(const velodra_save::Document& path) {
    return velodra_save::FindFlashRecord(path);
}

// Both copies of a record in an image, primary first, each checked to carry a valid footer.
inline std::array<const std::uint8_t*, 2> SoundCopies(const Bytes& image, const velodra_save::Document& path) {
    const velodra_save::FlashRecord& record = RecordOf(path);
    const std::array<const std::uint8_t*, 2> copies = {image.data() + record.PrimaryAt(),
                                                       image.data() + record.BackupAt()};
    for (const std::uint8_t* copy : copies) {
        EXPECT_EQ(velodra_save::FooterState(copy, record.type->size), "valid") << path.dump();
    }
    return copies;
}

// Team slot 4 of the Zant Cup, registered with one member, in both copies.
inline Bytes TeamImage() {
    Bytes image = velodra_save::NewFlashImage();
    velodra_save::EditFlash(image, [](velodra_save::Document& document) {
        velodra_save::Document& slot = document["teams"][2][3];
        slot["flags"] = 1;
        slot["name"] = "ROWAN";
        slot["value"] = 7;
        slot["entries"] = velodra_save::Document::array({FlashMon(25, 50, "SPARK")});
    });
    return image;
}

// The team of TeamImage with its primary copy's checksum broken: the mirror copy is sound.
inline Bytes BrokenFooterImage() {
    Bytes image = TeamImage();
    image[RecordOf({"teams", 2, 3}).PrimaryAt() + 20] ^= 0x5A;
    return image;
}

// The progress record's mirror copy sealed over other values: both copies sound, but they differ.
inline Bytes DivergedMirrorImage() {
    Bytes image = velodra_save::NewFlashImage();
    Bytes other = image;
    velodra_save::EditFlash(other, [](velodra_save::Document& document) {
        document["progress"]["round_entries"][0]["rival_defeated"] = 1;
    });
    const velodra_save::FlashRecord& record = RecordOf({"progress"});
    std::copy_n(other.begin() + static_cast<std::ptrdiff_t>(record.BackupAt()), record.type->size,
                image.begin() + static_cast<std::ptrdiff_t>(record.BackupAt()));
    return image;
}

// A Zant Cup run in its second division before its third battle, with `members` members.
inline Bytes RunImage(int members = 1) {
    Bytes image = velodra_save::NewFlashImage();
    velodra_save::EditFlash(image, [members](velodra_save::Document& document) {
        velodra_save::Document& run = document["continue"];
        run["session"]["mode_code"] = 0x001;
        run["session"]["room"] = 2;
        run["session"]["row"] = 2;
        run["session"]["row_count"] = 8;
        run["session"]["player_name"] = "ROWAN";
        run["session"]["trainer_id"] = 4242;
        run["count"] = members;
        for (int i = 0; i < members; ++i) {
            run["zantrel"][static_cast<std::size_t>(i)] = FlashMon(1 + i, 30, "RUNNER");
        }
    });
    return image;
}

// An editor opened on a flash image, drawn without a window.
struct FlashPage {
    TempDir dir;
    std::string path;
    Port::SaveEditor editor;
    Port::SaveEditor::Impl& state = editor.State();
    EditorHeadlessHost host{editor};

    explicit FlashPage(const Bytes& image, const std::string& page = "overview")
        : path(WriteFileBytes(dir, "korvane.flash", image)) {
        EXPECT_TRUE(editor.Open(path, {}, -1));
        state.mPage = page;
        host.CaptureText = true;
        host.Frame();
    }

    velodra_save::Document& Doc() { return state.mDoc; }
};

} // namespace KorvaneTest
