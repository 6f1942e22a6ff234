/*
 * Runs the academy's pages one update at a time, with sound, video waits and save flash replaced
 * by the test's own. LayoutWriter packs big-endian layout files in memory, and AddAcademyLayouts
 * registers the ones the common pages use. A test opens a page with Open, drives it with Press or
 * Idle, and then reads the layout nodes or the recorded cues and music. Those recordings are
 * static because the hooks are plain functions, so the constructor empties them for each test.
 * CreatureTablesKept separately saves, zeroes and restores the global creature tables.
 */
#include "AcademyPageFixture.h"

#include "game/audio/SoundCues.h"
#include "game/core/Heap.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyHall.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/CreatureData.h"
#include "game/save/CreatureTables.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace KorvaneTest {

namespace {

constexpr std::uint16_t kGroupCode = 16, kBoxCode = 17, kImageCode = 18, kTextCode = 19;
constexpr std::uint32_t kPageTag = GAME_TAG('T', 'E', 'S', 'T');

std::vector<std::int32_t> sCues;

void OnCue(std::int32_t cue) {
    sCues.push_back(cue);
}

// Returns at once, so library code that waits for a video frame does not block a test that has no
// video running.
void NoVideoWait() {}

// Takes exactly four characters, so a name must have at least that many; short ones are filled up
// with underscores, as in "eye_".
std::uint32_t NameOf(const char* s) {
    return UI_NAME(s[0], s[1], s[2], s[3]);
}

std::uint32_t Be32(const std::uint8_t* c) {
    // Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    return static_cast<std::uint32_t>(c[0]) << 24 | static_cast<std::uint32_t>(c[1]) << 16 |
           static_cast<std::uint32_t>(c[2]) << 8 | c[3];
}

} // namespace

namespace {

struct Table {
    void* at;
    std::size_t bytes;
};
// The entries must be real arrays, or sizeof would give the size of a pointer. Saving and
// restoring both go through this list, so its order is also the layout of the saved bytes.
const Table kCreatureTables[] = {
    {gSpeciesData, sizeof gSpeciesData},         {gGen1SpeciesData, sizeof gGen1SpeciesData},
    {gSpeciesLines, sizeof gSpeciesLines},       {gMoveData, sizeof gMoveData},
    {gMachineMovesGen1, sizeof gMachineMovesGen1}, {gMachineMovesGen2, sizeof gMachineMovesGen2},
    {gSpeciesOrder, sizeof gSpeciesOrder},       {gTypeChart, sizeof gTypeChart},
};

} // namespace

CreatureTablesKept::CreatureTablesKept() {
    for (const Table& t : kCreatureTables) {
        const auto* bytes = static_cast<const std::uint8_t*>(t.at);
        // The tables are appended one after another, each saved before it is cleared, and a test
        // then starts from all zeroes.
        mSaved.insert(mSaved.end(), bytes, bytes + t.bytes);
        std::memset(t.at, 0, t.bytes);
    }
}

CreatureTablesKept::~CreatureTablesKept() {
    // The running offset finds each table's bytes again, as sizes and order are the same as when
    // they were saved.
    std::size_t at = 0;
    for (const Table& t : kCreatureTables) {
        std::memcpy(t.at, mSaved.data() + at, t.bytes);
        at += t.bytes;
    }
}

std::vector<std::string> AcademyPageTest::sMusic;
std::vector<std::uint32_t> AcademyPageTest::sVoices;

// ---- layout files -----------------------------------------------------------------------------

std::size_t LayoutWriter::Node(std::uint16_t code, std::size_t size, const char* name, std::int16_t x,
                               std::int16_t y, std::int16_t w, std::int16_t h) {
    // Every node starts with the same 16 bytes: the code at 0, the name at 4 and the position and
    // size from 8 on. Resizing fills the new bytes with zero, so fields that are not written read
    // as 0. An offset is returned rather than a pointer, because the next node may move the
    // buffer.
    const std::size_t at = mBytes.size();
    mBytes.resize(at + size);
    PutBe16(mBytes, at, code);
    PutBe32(mBytes, at + 4, NameOf(name));
    PutBe16(mBytes, at + 8, static_cast<std::uint16_t>(x));
    PutBe16(mBytes, at + 10, static_cast<std::uint16_t>(y));
    PutBe16(mBytes, at + 12, static_cast<std::uint16_t>(w));
    PutBe16(mBytes, at + 14, static_cast<std::uint16_t>(h));
    return at;
}

LayoutWriter& LayoutWriter::Group(const char* name, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
    Node(kGroupCode, 16, name, x, y, w, h);
    return *this;
}

LayoutWriter& LayoutWriter::Box(const char* name, std::int16_t x, std::int16_t y) {
    // A box is always 200 by 40, and the 36 bytes after its header stay zero.
    Node(kBoxCode, 52, name, x, y, 200, 40);
    return *this;
}

LayoutWriter& LayoutWriter::Image(const char* name, std::int16_t x, std::int16_t y, std::uint16_t group,
                                  std::uint16_t index) {
    // An image adds its group and index at 16 and 18, right after the header.
    const std::size_t at = Node(kImageCode, 24, name, x, y, 16, 8);
    PutBe16(mBytes, at + 16, group);
    PutBe16(mBytes, at + 18, index);
    return *this;
}

LayoutWriter& LayoutWriter::Text(const char* name, std::int16_t x, std::int16_t y, std::uint16_t group,
                                 std::uint16_t index) {
    const std::size_t at = Node(kTextCode, 36, name, x, y, 64, 12);
    // The two colours differ, so a mix-up of the first and second would show. The message group
    // and index come last, at 32 and 34.
    PutBe32(mBytes, at + 20, 0x10203040u);
    PutBe32(mBytes, at + 24, 0x50607080u);
    PutBe16(mBytes, at + 32, group);
    PutBe16(mBytes, at + 34, index);
    return *this;
}

LayoutWriter& LayoutWriter::Down() {
    // A four-byte mark with code 1 makes the nodes that follow children of the one before, until
    // the matching Up with code 2.
    const std::size_t at = mBytes.size();
    mBytes.resize(at + 4);
    PutBe16(mBytes, at, 1);
    return *this;
}

LayoutWriter& LayoutWriter::Up() {
    const std::size_t at = mBytes.size();
    mBytes.resize(at + 4);
    PutBe16(mBytes, at, 2);
    return *this;
}

LayoutWriter& LayoutWriter::Images(const std::vector<const char*>& names) {
    for (const char* name : names) {
        Image(name);
    }
    return *this;
}

LayoutWriter& LayoutWriter::Texts(const std::vector<const char*>& names) {
    for (const char* name : names) {
        Text(name);
    }
    return *this;
}

Bytes LayoutWriter::Done() const {
    // Works on a copy and closes it with four zero bytes, a code of 0, so the writer itself stays
    // unfinished and can go on.
    Bytes b = mBytes;
    b.resize(b.size() + 4, 0);
    return b;
}

// ---- the pages --------------------------------------------------------------------------------

AcademyPageTest::AcademyPageTest() : AcademyTest(0x80000) {
    // The order matters: old save state is dropped first, then the test's flash goes in, and only
    // then can bank 3 be loaded from it.
    Save_ResetForTests();
    mFlash.Install();
    Port::ResetSaveFileWriterForTests();
    EXPECT_EQ(Save_EnsureBankLoaded(3), 1);
    AcademyLib_SetVideoWaitForTests(&NoVideoWait);
    // The cues are emptied before the listener goes in, so nothing from an earlier test is left
    // over.
    sCues.clear();
    Sound_SetCueListenerForTests(&OnCue);
    sMusic.clear();
    sVoices.clear();
    ResetAcademy();
    // No loader thread answers the species page's model.
    SpeciesData_SetModelRequestsForTests(0);
    Heap_PushTag(kPageTag);
}

// The hooks are global and would outlive the test, so each is set back to null or its default. The
// heap tag popped here must be the one the constructor pushed.
AcademyPageTest::~AcademyPageTest() {
    Heap_PopTag(kPageTag);
    SpeciesData_SetModelRequestsForTests(1);
    Sound_SetCueListenerForTests(nullptr);
    Academy_ResetForTests();
    AcademyLib_SetVideoWaitForTests(nullptr);
    Save_ResetForTests();
    Port::ResetSaveFileWriterForTests();
}

// This is apart from the constructor so that a test decides when to register the layouts. It has
// to run before a page that uses them is opened.
void AcademyPageTest::AddAcademyLayouts() {
    AddLayout(53, LayoutWriter().Group("TITL").Down().Images({"tit1", "tit2"}).Text("titl").Up().Done());
    AddLayout(210, LayoutWriter()
                       .Group("ENTR")
                       .Down()
                       .Image("eye_")
                       .Group("back", 0, 100)
                       .Down()
                       .Images({"csr0", "csr1"})
                       .Texts({"txt0", "txt1"})
                       .Box("wnd0")
                       .Text("msg_", 0, 0, 54, 0)
                       .Up()
                       .Up()
                       .Done());
    AddLayout(27, LayoutWriter().Group("PLAI").Done());
    AddLayout(32, LayoutWriter()
                      .Group("GRID")
                      .Down()
                      .Images({"te_1", "te_2", "te_3", "te_4", "te_5", "te_6"})
                      .Texts({"it_f", "po_f", "wa_f", "ai_f", "ta_f", "so_f"})
                      .Images({"item", "zant", "waza", "aish", "tama", "sosa", "book"})
                      .Up()
                      .Done());
    AddLayout(76, LayoutWriter().Group("HELP").Down().Box("sha3").Text("slif").Image("eye_").Up().Done());
    AddLayout(206, LayoutWriter()
                       .Group("HALL")
                       .Down()
                       .Box("win_")
                       .Text("msg_", 0, 0, 54, 0)
                       .Images({"te_1", "te_2", "te_3", "te_4", "te_5", "te_6", "te_7", "te_8", "te_9", "te10",
                                "te11", "te12"})
                       .Images({"oha1", "oha2", "oha3", "qiz1", "qiz2", "qiz3", "btl1", "btl2", "btl3"})
                       .Images({"str1", "str2", "str3", "str4", "str5", "str6", "ads1", "ads2", "ads3"})
                       .Image("copr", 100, 40)
                       .Image("argo", 140, 40)
                       .Image("auri", 180, 40)
                       .Images({"r_l_", "r_r_", "sanl", "sanr", "hlc0", "hlc1", "hlc2", "vlc0", "vlc1", "vlc2",
                                "vlc3", "eye_", "dp_1", "dp_2", "dp_3"})
                       .Texts({"dc_1", "dc_2", "dc_3"})
                       .Up()
                       .Done());
    AddLayout(155, LayoutWriter().Group("BTNS").Down().Image("abtn").Image("medl", 400, 300).Up().Done());
}

void AcademyPageTest::ResetAcademy() {
    // The reset comes first, since the sound hooks and the first-visit flag set below have to
    // survive it.
    Academy_ResetForTests();
    // It is static because the hall is given its address, which has to stay valid after this
    // function returns.
    static const AcademyHallSound kSound = {&NextVoices, &PlayMusic, &StopMusic};
    AcademyHall_SetSoundForTests(&kSound);
    gAcademy.firstVisit = 1;
}

void AcademyPageTest::Open(std::uint16_t page) {
    Academy_SetPage(page);
}

std::uint16_t AcademyPageTest::Press(std::uint16_t buttons) {
    // The buttons go in as both pressed and repeated, so a page reacts whichever of the two it
    // reads. They are cleared after the update, which makes each call a single press, and the
    // frame count is moved on by hand. The returned page is only the one asked for: the test opens
    // it itself.
    gAcademyPad.pressed = buttons;
    gAcademyPad.repeated = buttons;
    const std::uint16_t next = Academy_UpdatePage();
    gAcademyPad.pressed = 0;
    gAcademyPad.repeated = 0;
    ++gAcademy.frameCount;
    return next;
}

std::uint16_t AcademyPageTest::Idle(int n) {
    // With n = 0 no update runs and the current page comes back.
    std::uint16_t next = gAcademy.pageId;
    for (int i = 0; i < n; ++i) {
        next = Press(0);
    }
    return next;
}

UiNode* AcademyPageTest::Node(std::uint16_t layout, const char* name) {
    UiNode* node = UiNode_FindByName(Academy_GetLayoutRoot(layout), NameOf(name));
    // A missing node fails the test but does not end it, because a function that returns a value
    // cannot use ASSERT. The helpers below therefore check for null themselves.
    EXPECT_NE(node, nullptr) << name << " in layout " << layout;
    return node;
}

bool AcademyPageTest::Shown(std::uint16_t layout, const char* name) {
    const UiNode* node = Node(layout, name);
    return node != nullptr && (node->flags & UI_NODE_ACTIVE) != 0;
}

std::uint16_t AcademyPageTest::TextIndex(std::uint16_t layout, const char* name) {
    const UiNode* node = Node(layout, name);
    // The type is checked before the cast, as only text nodes have an index. A missing node or one
    // of another type gives 0xFFFF.
    return node != nullptr && node->type == UI_NODE_TEXT ? reinterpret_cast<const UiTextNode*>(node)->index : 0xFFFF;
}

std::vector<std::uint32_t> AcademyPageTest::Colours(std::uint16_t layout, const char* name) {
    const UiNode* node = Node(layout, name);
    // An empty list, for a missing node or one that is not text, matches no expected pair of
    // colours.
    if (node == nullptr || node->type != UI_NODE_TEXT) {
        return {};
    }
    const auto* text = reinterpret_cast<const UiTextNode*>(node);
    return {Be32(text->colour1), Be32(text->colour2)};
}

// Passes each given level in all three sets of class results, which lie three apart: level 1 sets
// results 1, 4 and 7.
void AcademyPageTest::Master(std::initializer_list<int> levels) {
    for (const int n : levels) {
        Save_SetAcademyClassResult(n, 1);
        Save_SetAcademyClassResult(3 + n, 1);
        Save_SetAcademyClassResult(6 + n, 1);
    }
}

std::vector<std::int32_t> AcademyPageTest::TakeCues() {
    std::vector<std::int32_t> cues;
    // The swap leaves the record empty, so each cue is reported once and the next call returns
    // only newer ones.
    cues.swap(sCues);
    return cues;
}

std::uint32_t AcademyPageTest::NextVoices() {
    // Answers come from the front of a queue that the test fills, one for each call, and are 0
    // once it is empty.
    if (sVoices.empty()) {
        return 0;
    }
    const std::uint32_t n = sVoices.front();
    sVoices.erase(sVoices.begin());
    return n;
}

void AcademyPageTest::PlayMusic(std::int32_t song) {
    // Starts and stops go into one list as text, such as "play 12" or "stop 30", so a test can
    // compare their order too.
    sMusic.push_back("play " + std::to_string(song));
}

void AcademyPageTest::StopMusic(std::int32_t frames) {
    sMusic.push_back("stop " + std::to_string(frames));
}

} // namespace KorvaneTest
