// The academy's layouts and page switch over layouts and backgrounds of the test's own and pages
// that record their calls, and the drawing helpers its pages share, drawn into a frame.

#include "../academy_shared_library/AcademyFixture.h"
#include "../../save/SaveFixture.h"

#include "game/core/Heap.h"
#include "game/core/Language.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace PagesCases {
namespace {

// The newest heap mark's tag as four characters; "" without one.
std::string LatestTag() {
    // The state points at the body of the newest mark, just past its block header, so the tag is
    // read by stepping back over one HeapBlockHeader to the mark itself and taking the header's
    // user word.
    const HeapTagMarkBody* mark = Heap_GetState()->latestMark;
    if (mark == nullptr) {
        return "";
    }
    const auto tag = static_cast<std::uint32_t>(
        reinterpret_cast<const HeapTagMark*>(reinterpret_cast<const std::uint8_t*>(mark) - sizeof(HeapBlockHeader))
            ->header.userWord);
    // The tag's first character is in the top byte, so GAME_TAG('W', 'A', 'L', 'L') comes out as
    // "WALL".
    return {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16), static_cast<char>(tag >> 8),
            static_cast<char>(tag)};
}

// The hooks are plain functions with no argument for the fixture, so they reach its vectors
// through these two pointers. The fixture's constructor sets them and its destructor clears them;
// a hook that runs outside that span would dereference null.
std::vector<std::string>* sPops = nullptr;
std::vector<std::string>* sCalls = nullptr;

// Each pop waits for the video first: the tag it is about to pop is the newest.
void NotePop() {
    sPops->push_back(LatestTag());
}

// The page number is part of the function's type, because an init is handed only its argument.
// Each page so gets a recorder of its own, and "init 7 0" names both the page and the argument it
// received.
template <int N>
void RecordInit(std::int32_t argument) {
    sCalls->push_back("init " + std::to_string(N) + " " + std::to_string(argument));
}

template <int N>
void RecordDraw() {
    sCalls->push_back("draw " + std::to_string(N));
}

// A layout of a group named as given with panels "WP00".. of 40 x 20 at (10 + 50 i, 30).
Bytes LayoutFile(std::uint32_t name, int panels, std::uint32_t extra = 0) {
    Bytes l;
    auto node = [&](std::uint16_t code, std::size_t size, std::uint32_t n, std::int16_t x, std::int16_t y,
                    std::int16_t w, std::int16_t h) {
        // The offset is taken before the resize, which fills the new bytes with zeros. Fields that
        // are not written, such as bytes 2 and 3, are therefore 0.
        const std::size_t at = l.size();
        l.resize(at + size);
        PutBe16(l, at, code);
        PutBe32(l, at + 4, n);
        PutBe16(l, at + 8, static_cast<std::uint16_t>(x));
        PutBe16(l, at + 10, static_cast<std::uint16_t>(y));
        PutBe16(l, at + 12, static_cast<std::uint16_t>(w));
        PutBe16(l, at + 14, static_cast<std::uint16_t>(h));
    };
    auto code = [&](std::uint16_t c) {
        const std::size_t at = l.size();
        l.resize(at + 4);
        PutBe16(l, at, c);
    };
    node(16, 16, name, 0, 0, 640, 480);
    // The panels and the extra node lie between codes 1 and 2, which makes them children of the
    // root; code 0 ends the file.
    code(1);
    for (int i = 0; i < panels; ++i) {
        // With two panels this gives "WP00" at x 10 and "WP01" at x 60. The two digits hold for up
        // to 100 panels.
        node(16, 16, UI_NAME('W', 'P', '0' + i / 10, '0' + i % 10), static_cast<std::int16_t>(10 + 50 * i), 30, 40, 20);
    }
    // A name of 0 means that no extra node is wanted.
    if (extra != 0) {
        node(16, 16, extra, 0, 0, 8, 8);
    }
    code(2);
    code(0);
    return l;
}

class AcademyPagesTest : public AcademyTest {
  protected:
    AcademyPagesTest() {
        // Both pointers are set before the wait hook is installed, so that no pop can reach
        // NotePop while they are null.
        sPops = &mPops;
        sCalls = &mCalls;
        AcademyLib_SetVideoWaitForTests(NotePop);
        // Twelve layouts exist for ten slots, so an eleventh open is refused for want of a slot
        // and not for want of a file.
        for (std::uint32_t n = 1; n <= 12; ++n) {
            AddLayout(n, LayoutFile(UI_NAME('L', 'A', 'Y', 'A' + n), 2));
        }
        // Layout 137 has no panels, just the picture node that the root lookup treats specially.
        AddLayout(137, LayoutFile(UI_NAME('L', '1', '3', '7'), 0, UI_NAME('p', 'i', 'c', '0')));
        AddEntry8(16, Bytes(64, 0x42));
        // A mark of the test's own lies under all that the cases push. mMark is the depth
        // including it, so a depth back at mMark shows that each region opened later has been
        // popped.
        Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
        mMark = Heap_GetState()->markDepth;
    }
    ~AcademyPagesTest() override {
        // This pop needs the test's mark to be the newest again, so a case has to leave its own
        // regions closed or to the reset's care. The pointers are cleared last, while the vectors
        // they lead to still exist.
        Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
        Academy_ResetForTests();
        sPops = nullptr;
        sCalls = nullptr;
    }

    std::vector<std::string> mPops;
    std::vector<std::string> mCalls;
    std::uint32_t mMark = 0;
};

TEST_F(AcademyPagesTest, LayoutsOpenOnceIntoTenSlotsWithTaggedRegions) {
    AcademyLayoutSlot* first = Academy_OpenLayout(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->serial, 1);
    EXPECT_EQ(first->manual, 0);
    ASSERT_NE(first->root, nullptr);
    // The mask is compared with both bits, not with zero, so a root that has just one of the two
    // fails.
    EXPECT_EQ(first->root->flags & (UI_NODE_ACTIVE | UI_NODE_SHOWN), UI_NODE_ACTIVE | UI_NODE_SHOWN);
    EXPECT_EQ(LatestTag(), "#L01");
    EXPECT_EQ(Academy_OpenLayout(1), nullptr) << "open already";
    EXPECT_EQ(Academy_OpenLayoutManual(1), nullptr);
    EXPECT_EQ(Academy_GetLayoutRoot(1), first->root);
    EXPECT_EQ(Academy_GetLayoutRoot(2), nullptr);

    for (std::uint16_t n = 2; n <= 10; ++n) {
        // Even layouts are opened manually and odd ones plainly, which shows that both kinds share
        // the ten slots and one run of serials.
        AcademyLayoutSlot* slot = n % 2 == 0 ? Academy_OpenLayoutManual(n) : Academy_OpenLayout(n);
        ASSERT_NE(slot, nullptr) << n;
        EXPECT_EQ(slot->serial, n);
        EXPECT_EQ(slot->manual, n % 2 == 0 ? 1 : 0);
    }
    EXPECT_EQ(LatestTag(), "#L10");
    EXPECT_EQ(Academy_OpenLayout(11), nullptr) << "an eleventh";
    EXPECT_EQ(gAcademyLayoutCount, 10);
    EXPECT_EQ(gAcademyPanels.count, 0) << "no background, no panels";

    // The root is kept before the close, since afterwards the slots are free and no longer lead to
    // it.
    UiNode* root = first->root;
    Academy_CloseLayouts();
    EXPECT_EQ(mPops, (std::vector<std::string>{"#L10", "#L09", "#L08", "#L07", "#L06", "#L05", "#L04", "#L03",
                                               "#L02", "#L01"}))
        << "newest first, each after the video wait";
    EXPECT_EQ(Heap_GetState()->markDepth, mMark);
    EXPECT_EQ(gAcademyLayoutCount, 0);
    EXPECT_EQ(root->flags & UI_NODE_ACTIVE, 0);
    for (const AcademyLayoutSlot& slot : gAcademyLayouts) {
        EXPECT_EQ(slot.serial, 0);
    }
    EXPECT_EQ(Academy_OpenLayout(1)->serial, 1) << "serials start again";
}

TEST_F(AcademyPagesTest, AFreeSlotIsTakenInSlotOrderAndThePanelsOfAPageWithABackgroundCollected) {
    // The fixture's address serves as a background that is merely not null. Nothing here draws it;
    // it only turns on the collecting of panels, which the case above shows to be off without one.
    gAcademy.background = this;
    ASSERT_NE(Academy_OpenLayout(1), nullptr);
    EXPECT_EQ(gAcademyPanels.count, 2);
    ASSERT_NE(Academy_OpenLayoutManual(2), nullptr);
    EXPECT_EQ(gAcademyPanels.count, 2) << "a layout the page draws has no panels of the frame's";

    // Layout 137 never shows its picture node, found through the root each time.
    ASSERT_NE(Academy_OpenLayout(137), nullptr);
    UiNode* picture = UiNode_FindByName(Academy_GetLayoutRoot(137), UI_NAME('p', 'i', 'c', '0'));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->flags & UI_NODE_ACTIVE, 0);
    // The bit is set again by hand to show that the lookup itself clears it on each call, not just
    // the opening of the layout.
    picture->flags |= UI_NODE_ACTIVE;
    Academy_GetLayoutRoot(137);
    EXPECT_EQ(picture->flags & UI_NODE_ACTIVE, 0);
}

TEST_F(AcademyPagesTest, WithTheHeapFullALayoutOpensNothing) {
    // Room for the layout's tag and hardly more: once it is pushed no arena fits.
    constexpr std::int32_t kLeft = 40;
    // Each round asks for all but 72 bytes, as an allocation takes more from the heap than was
    // asked for. With 1000 bytes free the request is 928. The free count is read anew each time,
    // and the two asserts below check that 32 to 40 bytes remain.
    for (std::int32_t want = Heap_GetFreeBytes() - kLeft - 32; want > 0; want = Heap_GetFreeBytes() - kLeft - 32) {
        if (Heap_Alloc(static_cast<std::uint32_t>(want), 0) == nullptr) {
            break;
        }
    }
    ASSERT_GE(Heap_GetFreeBytes(), 32) << "the tag's mark fits";
    ASSERT_LE(Heap_GetFreeBytes(), kLeft);
    const std::int16_t depth = gAcademyTagDepth;
    EXPECT_EQ(Academy_OpenLayout(1), nullptr);
    EXPECT_EQ(gAcademyLayoutCount, 0);
    EXPECT_EQ(gAcademyLayouts[0].serial, 0) << "the slot is free again";
    EXPECT_EQ(Heap_GetState()->markDepth, mMark) << "its tag popped";
    EXPECT_EQ(gAcademyTagDepth, depth);
    // The recorded pop proves that the tag had been pushed before the arena failed, so the failure
    // path really had something to undo.
    EXPECT_EQ(mPops, std::vector<std::string>{"#L01"});
}

TEST_F(AcademyPagesTest, ASwitchClosesTheOldPageAndOpensTheNewOnesRegionBackgroundAndInit) {
    // Only the init entries are replaced. The backgrounds still come from the table: entry 16 for
    // page 7 and none for page 9.
    gAcademyPages[7].init = RecordInit<7>;
    gAcademyPages[9].init = RecordInit<9>;
    Academy_SetPage(7);
    EXPECT_EQ(mCalls, std::vector<std::string>{"init 7 0"});
    EXPECT_EQ(LatestTag(), "WALL");
    EXPECT_NE(gAcademy.background, nullptr) << "entry 16 of asset 8";
    // The lesson reader's two regions inside the page's, its layouts inside those.
    AcademyLib_PushTag(GAME_TAG('O', 'G', 'S', 'C'));
    // The flag is set by hand beside each push, so that the state agrees with the heap when the
    // switch closes the page.
    gAcademy.ogscOpen = 1;
    AcademyLib_PushTag(GAME_TAG('R', 's', 'c', 'Z'));
    gAcademy.rscZOpen = 1;
    Academy_OpenLayout(1);
    Academy_OpenLayoutManual(2);
    // A count other than 0 makes it visible whether a switch resets it: it has to survive the
    // switch to the same page and be 0 after the one to page 9.
    gAcademy.pageFrames = 30;

    Academy_SetPage(7);
    EXPECT_EQ(mCalls.size(), 1u) << "the same page: nothing";
    EXPECT_EQ(gAcademyLayoutCount, 2);
    EXPECT_EQ(gAcademy.pageFrames, 30);

    // Dropping the earlier pops leaves just those of the switch to page 9.
    mPops.clear();
    Academy_SetPage(9);
    // Tags form a stack, so the regions have to close from the inside out: the layouts, then the
    // reader's two regions, and last the page's own.
    EXPECT_EQ(mPops, (std::vector<std::string>{"#L02", "#L01", "RscZ", "OGSC", "WALL"}));
    EXPECT_EQ(gAcademyLayoutCount, 0) << "manual layouts too";
    EXPECT_EQ(gAcademyPanels.count, 0);
    EXPECT_EQ(gAcademy.pageId, 9);
    EXPECT_EQ(gAcademy.pageFrames, 0);
    EXPECT_EQ(gAcademy.background, nullptr);
    EXPECT_EQ(LatestTag(), "WALL");
    // One mark more than the test's own: the new page's WALL region, with nothing left over from
    // page 7.
    EXPECT_EQ(Heap_GetState()->markDepth, mMark + 1);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"init 7 0", "init 9 0"}));
}

TEST_F(AcademyPagesTest, ThePageTableGivesEachPageItsBackgroundAndItsUpdateAndDraw) {
    // Backgrounds: 4 for the entrance and the hall, 14 for the lessons and class battles, 16 for
    // the library's pages.
    struct Case {
        std::uint16_t page;
        std::int16_t background;
        std::int32_t argument;
    };
    // A background of -1 means that the page has none. The argument is handed to the page's init
    // and tells pages 3, 4 and 5 apart, which share background 14.
    const Case cases[] = {{1, 4, 0},   {2, -1, 0},  {3, 14, 2},  {4, 14, 3},  {5, 14, 4},  {6, -1, 0},
                          {7, 16, 0},  {9, -1, 0},  {12, -1, 0}, {13, 16, 0}, {16, 16, 0}, {17, -1, 0},
                          {23, 16, 0}, {24, -1, 0}, {30, -1, 0}, {31, 14, 0}, {32, -1, 0}, {36, 4, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(gAcademyPages[c.page].background, c.background) << c.page;
        EXPECT_EQ(gAcademyPages[c.page].initArgument, c.argument) << c.page;
    }

    // A page without an update stays; page 32 asks for a battle and stays too, drawing as page 31.
    gAcademy.pageId = 6;
    // An update answers with the page to show next, so a page's own number means no switch.
    EXPECT_EQ(Academy_UpdatePage(), 6);
    gAcademy.pageId = 32;
    EXPECT_EQ(Academy_UpdatePage(), 32);
    EXPECT_EQ(gAcademy.exitCode, ACADEMY_EXIT_BATTLE);
    // One recorder is enough for both pages, as page 32 draws through the entry of page 31. The
    // log therefore holds "draw 31" twice, and the draw for id 40 adds nothing.
    gAcademyPages[31].draw = RecordDraw<31>;
    Academy_DrawPage();
    gAcademy.pageId = 31;
    Academy_DrawPage();
    gAcademy.pageId = 40;
    EXPECT_EQ(Academy_UpdatePage(), 40) << "an id past the table";
    Academy_DrawPage();
    EXPECT_EQ(mCalls, (std::vector<std::string>{"draw 31", "draw 31"}));
}

TEST_F(AcademyPagesTest, TheSwayingArrowAndCursorAndThePictureOfTwentyEightStrips) {
    SyntheticSineTable sines;
    AddImageGroup(166, {MakeImage(40, 25, 0, 2)});
    AddImageGroup(9, {MakeImage(12, 10, 0, 2)});
    gAcademy.arrowPicture = Image_Get(166, 0);
    struct Case {
        std::int32_t frame;
        int sway;
    };
    // A sixteenth of a turn a frame: 0, then 10 sin 90 degrees.
    for (const Case c : {Case{0, 0}, Case{4, 10}, Case{20, 10}, Case{12, -10}}) {
        // A frame is 22.5 degrees: frame 4 is 90 degrees and sways by 10, frame 12 is 270 degrees
        // and sways by -10, and frame 20 is a full turn past frame 4.
        gAcademy.frameCount = c.frame;
        Mark();
        Academy_DrawSwayArrow(100, 50);
        const std::vector<DisplayCommand> d = Drawn();
        ASSERT_GE(d.size(), 3u);
        // Only the last three commands are compared, since the loading of the picture comes before
        // its rectangle. The 40 x 25 picture keeps its size, and 1024 is a step of one texel a
        // pixel.
        EXPECT_EQ(std::vector<DisplayCommand>(d.end() - 3, d.end()),
                  TexRect(100 + c.sway, 50, 140 + c.sway, 75, 0, 0, 1024, 1024))
            << c.frame;
    }

    // The cursor: the node's picture at its place, swaying in quarter pixels, mirrored by its bit 0.
    UiNode* root = Root();
    UiNode* base = Group(root, UI_NAME('b', 'a', 's', 'e'), 100, 50);
    // Positions add up through the parents: 100 + 20 and 50 + 10 give (120, 60), which is (480,
    // 240) in quarter pixels. The picture is 12 x 10, while the node is given a width of 30.
    UiNode* cursor = Image(base, UI_NAME('c', 's', 'r', '0'), 20, 10, 9, 0, 30, 10);
    UiNode_SetCallback(cursor, reinterpret_cast<std::uintptr_t>(&Academy_SwayCursorCallback), 0);
    EXPECT_EQ(cursor->flags & UI_NODE_SHOWN, 0);
    gAcademy.frameCount = 2;
    // The three words of a texture rectangle, with corners already in quarter pixels so that a
    // sway of part of a pixel can be checked. The casts to 16 bits keep a negative step from
    // spilling into the upper half.
    const auto quarter = [](int x0, int y0, int x1, int y1, int s, int ds) {
        return std::vector<DisplayCommand>{
            {0xE4000000u | std::uint64_t(x1) << 12 | std::uint64_t(y1), std::uint64_t(x0) << 12 | std::uint64_t(y0)},
            {0xE1000000u, std::uint64_t(static_cast<std::uint16_t>(s)) << 16},
            {0xF1000000u, std::uint64_t(static_cast<std::uint16_t>(ds)) << 16 | 1024}};
    };
    // 10 sin 45 degrees: 7.07 pixels, 28 quarter pixels.
    for (const bool mirrored : {false, true}) {
        // Mirrored, the picture is read from right to left: the start is 30 * 32 = 960, in 1/32
        // texels and by the node's width, and the step turns to -1024. The rectangle on the screen
        // stays the same.
        cursor->mirror = mirrored ? 1 : 0;
        Mark();
        UiNode_Draw(root);
        const std::vector<DisplayCommand> d = Drawn();
        ASSERT_GE(d.size(), 3u);
        EXPECT_EQ(std::vector<DisplayCommand>(d.end() - 3, d.end()),
                  quarter(480 + 28, 240, 480 + 28 + 48, 280, mirrored ? 30 * 32 : 0, mirrored ? -1024 : 1024));
    }
    // The callback expects an image node. Given a group it reports the node's name and type on
    // stderr, which is captured around the draw.
    UiNode* group = Group(base, UI_NAME('g', 'r', 'p', '0'), 0, 0);
    UiNode_SetCallback(group, reinterpret_cast<std::uintptr_t>(&Academy_SwayCursorCallback), 0);
    ::testing::internal::CaptureStderr();
    Mark();
    UiNode_Draw(root);
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("vevov_zantrel_academy/fragment44_1EE290:621: node 'grp0' is type 0"), std::string::npos)
        << report;

    std::vector<std::uint16_t> pixels(96 * 112);
    Mark();
    // Each strip is 4 rows of 96 pixels, 384 in all, and 112 / 4 makes 28 strips. The last one
    // starts at pixel 27 * 384 and covers y from 40 + 27 * 4 = 148 to 152.
    Academy_DrawPicture96x112(30, 40, pixels.data());
    const std::vector<DisplayCommand> d = Drawn();
    const std::vector<DisplayCommand> loads = OfOp(d, 0xFD);
    ASSERT_EQ(loads.size(), 28u);
    EXPECT_EQ(loads[27].w1, reinterpret_cast<std::uintptr_t>(pixels.data() + 27 * 384));
    EXPECT_EQ(OfOp(d, 0xFA), (std::vector<DisplayCommand>{{0xFA000000u, 0xFFFFFFFFu}}));
    EXPECT_EQ(std::vector<DisplayCommand>(d.end() - 3, d.end()), TexRect(30, 148, 126, 152, 0, 0, 1024, 1024));
}

class AcademySave : public SaveTest {
  protected:
    AcademySave() {
        // The save has to be formatted before bank 3 is loaded, and the bank loaded before a case
        // sets the academy level.
        Format();
        EXPECT_EQ(Save_EnsureBankLoaded(3), 1);
    }
    ~AcademySave() override {
        // The language is global state, so it is put back for the tests that follow.
        Lang_SetEnglish(0);
        Academy_ResetForTests();
    }
};

TEST_F(AcademySave, ExtendedInformationIsOnInJapaneseOrWhenUnlockedWithEveryMedal) {
    struct Case {
        const char* what;
        bool english;
        std::uint8_t unlock;
        std::uint8_t level;
        bool on;
    };
    const Case cases[] = {
        {"Japanese texts", false, 0, 0, true},
        {"English, locked", true, 0, 7, false},
        {"English, unlocked, two medals", true, 1, 3, false},
        {"English, unlocked, every medal", true, 1, 7, true},
        {"English, unlocked by another bit", true, 2, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lang_SetEnglish(c.english ? 1 : 0);
        // Values 1 and 2 tell the bits apart: bit 0 unlocks the information, bit 1 alone does not.
        gAcademy.unlockFlags[3] = c.unlock;
        Save_SetAcademyLevel(c.level);
        EXPECT_EQ(Academy_IsExtendedInfoOn() != 0, c.on);
        // The medals depend on the level alone. In the locked English case all are earned (level
        // 7) and the information is still off; with Japanese texts it is on at level 0.
        EXPECT_EQ(Academy_AreAllMedalsEarned() != 0, c.level == 7);
    }
}

} // namespace
} // namespace PagesCases
} // namespace KorvaneTest
