// The academy overlay on the running engine over a synthetic cartridge image holding its archive,
// with pages of the test's own that record their calls and scripted pads: its exits with their
// fades and results, the first page by how it was entered, input held back in a page's first
// frames and during a switch, the save record sealed on leaving, and its place in the game flow.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include "support/AudioCmdCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace FrameCases {
namespace {

constexpr std::uint32_t kArchiveStart = 0x47B920;
constexpr std::uint32_t kSegmentStart = 0x446E30, kSegmentEnd = 0x447D00;

class AcademyRun;
AcademyRun* sRun = nullptr;

// Notes the page when it differs from the last one noted.
void Seen(int page, std::vector<int>* pages) {
    if (pages->empty() || pages->back() != page) {
        pages->push_back(page);
    }
}

// One update of a page as the page saw it.
struct PageUpdate {
    int page;
    std::uint16_t held;
};

class AcademyRun : public ModeTest {
  public:
    void OnInit(int page, std::int32_t argument) {
        mCalls.push_back("init " + std::to_string(page) + (argument != 0 ? " " + std::to_string(argument) : ""));
    }
    std::uint16_t OnUpdate(int page) {
        mUpdates.push_back({page, gAcademyPad.held});
        const int call = ++mUpdateCalls[page];
        const auto script = mScripts.find(page);
        return script != mScripts.end() ? script->second(call) : static_cast<std::uint16_t>(page);
    }
    void OnDraw(int page) {
        mDraws.push_back(page);
        mFills.push_back(Screen_GetCurrent() != nullptr ? Screen_GetCurrent()->fillColor : 0);
    }

  protected:
    AcademyRun() {
        sRun = this;
        // The academy archive: 14 entries of big-endian words 0x0102, 0x0304 + entry.
        std::vector<Bytes> entries;
        for (std::uint8_t i = 0; i < ACADEMY_TABLE_COUNT; ++i) {
            entries.push_back(Bytes{0x01, 0x02, 0x03, static_cast<std::uint8_t>(0x04 + i)});
        }
        mRom.Put(kArchiveStart, ArchiveFile(entries, 0));
        mRom.Put(kSegmentStart, Pattern(kSegmentEnd - kSegmentStart));
        mOverlays.Link("fragment44", &Academy_Main);
        Stub<0>();
        Stub<1>();
        Stub<2>();
        Stub<3>();
        Stub<4>();
        Stub<5>();
        Stub<31>();
        Stub<36>();
    }
    ~AcademyRun() override {
        Academy_ResetForTests();
        AcademyLib_ResetForTests();
        Pad_ResetForTests();
        sRun = nullptr;
    }

    template <int N>
    static void Init(std::int32_t argument) {
        sRun->OnInit(N, argument);
    }
    template <int N>
    static std::uint16_t Update() {
        return sRun->OnUpdate(N);
    }
    template <int N>
    static void Draw() {
        sRun->OnDraw(N);
    }
    template <int N>
    void Stub() {
        gAcademyPages[N].init = Init<N>;
        gAcademyPages[N].update = Update<N>;
        gAcademyPages[N].draw = Draw<N>;
    }

    // The academy's entry on the game thread with the pads started; its result.
    std::uint32_t Enter(std::uint32_t entry, AcademyLink* link, const std::vector<PadFrame>& pads = {},
                        const std::function<void()>& after = {}) {
        ScriptedPads scripted(pads);
        std::uint32_t result = 0xFFFF;
        AudioCmdCapture::Mark();
        OnGameThread([&] {
            Pad_Init();
            result = Academy_Main(entry, link);
            if (after) {
                after();
            }
        });
        return result;
    }
    // The page sets the exit code on its nth update.
    void ExitAt(int page, int call, std::int32_t code) {
        mScripts[page] = [page, call, code](int n) {
            if (n == call) {
                gAcademy.exitCode = code;
            }
            return static_cast<std::uint16_t>(page);
        };
    }
    int UpdatesOf(int page) const {
        int n = 0;
        for (const PageUpdate& u : mUpdates) {
            n += u.page == page ? 1 : 0;
        }
        return n;
    }

    std::map<int, std::function<std::uint16_t(int call)>> mScripts;
    std::map<int, int> mUpdateCalls;
    std::vector<std::string> mCalls;
    std::vector<PageUpdate> mUpdates;
    std::vector<int> mDraws;
    std::vector<std::uint16_t> mFills;
    ControllerServer mServer;
    ScopedEnv mPads{"PORT_PADS", "1"};
};

TEST_F(AcademyRun, EachExitFadesOutAndTellsTheRunnerWhatComesNext) {
    struct Case {
        const char* what;
        std::int32_t exitCode;
        std::uint32_t result;
        std::uint16_t fill;
        bool musicFades;
        int framesAfter;
    };
    // Five frames of fade after the frame that leaves; a battle waits ten frames and one more first.
    const Case cases[] = {
        {"leave: white, the music fading", ACADEMY_EXIT_LEAVE, 0, 0xFFFF, true, 5},
        {"a battle: ten frames, then black with the music", ACADEMY_EXIT_BATTLE, 1, 0x0001, true, 16},
        {"the quiz: white, the music going on", ACADEMY_EXIT_QUIZ, 2, 0xFFFF, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mUpdates.clear();
        mUpdateCalls.clear();
        mDraws.clear();
        mFills.clear();
        ExitAt(1, 10, c.exitCode);
        EXPECT_EQ(Enter(ACADEMY_ENTRY_FIRST, nullptr), c.result);
        const std::vector<QueuedCmd> sound = AudioCmdCapture::Take();
        const bool fades = std::any_of(sound.begin(), sound.end(), [](const QueuedCmd& q) { return q.word >> 24 == 0x83; });
        EXPECT_EQ(fades, c.musicFades);
        EXPECT_EQ(static_cast<int>(mDraws.size()) - 10, c.framesAfter) << "the page's frame is drawn, then the fade";
        EXPECT_EQ(mFills.back(), c.fill);
        EXPECT_EQ(UpdatesOf(1), static_cast<int>(mDraws.size()));
    }
}

TEST_F(AcademyRun, TheFirstPageFollowsHowTheAcademyWasEntered) {
    struct Case {
        const char* what;
        std::uint32_t entry;
        std::uint8_t course;
        std::uint16_t quizKind;
        std::uint8_t quizCourse, test;
        std::string firstCall;
    };
    const Case cases[] = {
        {"first entry: the entrance", ACADEMY_ENTRY_FIRST, 0, 0, 0, 0, "init 1"},
        {"back from a class battle: its page", ACADEMY_ENTRY_FROM_BATTLE, 2, 0, 0, 0, "init 31"},
        {"back from a battle of no course: the hall", ACADEMY_ENTRY_FROM_BATTLE, 5, 0, 0, 0, "init 36"},
        {"back from the hall's quiz", ACADEMY_ENTRY_FROM_QUIZ, 0, 3, 0, 0, "init 36"},
        {"back from a lesson's test", ACADEMY_ENTRY_FROM_QUIZ, 0, 4, 1, 1, "init 36"},
        {"back from a lesson's quiz: its lessons", ACADEMY_ENTRY_FROM_QUIZ, 0, 5, 1, 0, "init 4 3"},
        {"back from the quiz of no course: no page", ACADEMY_ENTRY_FROM_QUIZ, 0, 4, 3, 0, ""},
        {"another entry: no page", 7, 0, 0, 0, 0, ""},
    };
    for (const int page : {0, 1, 4, 31, 36}) {
        ExitAt(page, 1, ACADEMY_EXIT_LEAVE);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mCalls.clear();
        mUpdates.clear();
        mUpdateCalls.clear();
        std::uint8_t quiz[36] = {};
        std::memcpy(quiz, &c.quizKind, sizeof c.quizKind);
        quiz[ACADEMY_QUIZ_COURSE] = c.quizCourse;
        quiz[ACADEMY_QUIZ_LESSON] = 6;
        quiz[ACADEMY_QUIZ_TEST] = c.test;
        AcademyLink link{};
        link.roomIndex = c.course;
        link.quizBuffer = quiz;
        EXPECT_EQ(Enter(c.entry, &link), 0u);
        EXPECT_EQ(mCalls, c.firstCall.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.firstCall});
        ASSERT_FALSE(mUpdates.empty());
        EXPECT_EQ(mUpdates[0].page, c.firstCall.empty() ? 0 : std::stoi(c.firstCall.substr(5)));
    }
}

TEST_F(AcademyRun, PagesHearNoInputWhileTheScreenFadesInInTheirFirstFramesOrDuringASwitch) {
    // A held every frame; page 1 switches to page 2 on its 12th update, which leaves on its 12th.
    mScripts[1] = [](int n) { return static_cast<std::uint16_t>(n == 12 ? 2 : 1); };
    ExitAt(2, 12, ACADEMY_EXIT_QUIZ);
    std::vector<PadFrame> pads(60, Port1(PAD_BUTTON_A));
    EXPECT_EQ(Enter(ACADEMY_ENTRY_FIRST, nullptr, pads), 2u);
    std::vector<bool> heard;
    for (const PageUpdate& u : mUpdates) {
        heard.push_back(u.held != 0);
    }
    // Page 1: the fade-in's five frames (its first four among them) hear nothing; page 2: its frames
    // during the switch (its first four among them) and one more hear nothing.
    std::vector<bool> expected;
    for (int i = 0; i < 12; ++i) {
        expected.push_back(i >= 5);
    }
    expected.back() = true;
    for (int i = 0; i < 12; ++i) {
        expected.push_back(i >= 5);
    }
    ASSERT_GE(heard.size(), expected.size());
    EXPECT_EQ(std::vector<bool>(heard.begin(), heard.begin() + 24), expected);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"init 1", "init 2"}));
    // The switch asked in page 1's 12th update comes after that frame's drawing.
    EXPECT_EQ(std::vector<int>(mDraws.begin() + 11, mDraws.begin() + 13), (std::vector<int>{1, 2}));
}

TEST_F(AcademyRun, LeavingSealsTheAcademyRecordAndTheTablesAreInHostOrder) {
    mScripts[1] = [](int n) {
        if (n == 1) {
            Save_SetAcademyByte(5, 9);
        }
        if (n == 8) {
            gAcademy.exitCode = ACADEMY_EXIT_LEAVE;
        }
        return static_cast<std::uint16_t>(1);
    };
    std::vector<std::uint16_t> tables;
    Enter(ACADEMY_ENTRY_FIRST, nullptr, {}, [&] {
        // The bank went with the academy's region: read back what it wrote to the flash.
        Heap_PushTag(GAME_TAG('R', 'E', 'A', 'D'));
        ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
        EXPECT_EQ(Save_GetAcademyByte(5), 9);
        EXPECT_EQ(Save_AcademyAddress(0)[0] & 2, 0) << "sealed: its dirty bit cleared";
        Heap_PopTag(GAME_TAG('R', 'E', 'A', 'D'));
        for (std::uint16_t* table : gAcademyTables) {
            tables.push_back(table != nullptr ? table[1] : 0);
        }
    });
    ASSERT_EQ(tables.size(), 14u);
    EXPECT_EQ(tables[0], 0x0304);
    EXPECT_EQ(tables[13], 0x0311);
}

TEST_F(AcademyRun, TheGameFlowRunsTheAcademyAndItsQuizWithTheLibraryMapped) {
    mOverlays.Link("fragment43", &AcademyLib_Main);
    // The entrance asks for the quiz; back from it the hall leaves.
    ExitAt(1, 6, ACADEMY_EXIT_QUIZ);
    ExitAt(36, 6, ACADEMY_EXIT_LEAVE);
    ScriptedPads pads({});
    OnGameThread([] { Pad_Init(); });
    EXPECT_EQ(Turn(GAME_STATE_ACADEMY), GAME_STATE_HUB);
    EXPECT_EQ(Log(), std::vector<std::string>{"fragment45 0"});
    EXPECT_EQ(mCalls, (std::vector<std::string>{"init 1", "init 36"}));
}

TEST_F(AcademyRun, TheEntranceLeadsToTheHallTheClassBattlesAndTheLibraryAndBackAndBLeaves) {
    // The academy's own pages, over a cartridge image without their layouts.
    Academy_ResetForTests();
    static std::vector<int>* seen = nullptr;
    static AcademyPageUpdate real[ACADEMY_PAGE_COUNT] = {};
    std::vector<int> pages;
    seen = &pages;
    for (const int page : {1, 7, 31, 36}) {
        real[page] = gAcademyPages[page].update;
    }
    gAcademyPages[1].update = [] { return Seen(1, seen), real[1](); };
    gAcademyPages[7].update = [] { return Seen(7, seen), real[7](); };
    gAcademyPages[31].update = [] { return Seen(31, seen), real[31](); };
    gAcademyPages[36].update = [] { return Seen(36, seen), real[36](); };
    // The slide of the first visit, then A on the hall; in the hall two steps right and A into the
    // class battles, B back to the hall and B to the entrance; Right and A into the library, B back
    // and B to leave. Each press comes after the page has started to listen.
    std::vector<PadFrame> pads(190, Port1(0));
    for (const auto& [frame, buttons] : std::vector<std::pair<int, std::uint16_t>>{
             {40, PAD_BUTTON_A}, {60, PAD_BUTTON_D_RIGHT}, {65, PAD_BUTTON_D_RIGHT}, {70, PAD_BUTTON_A},
             {90, PAD_BUTTON_B}, {110, PAD_BUTTON_B}, {130, PAD_BUTTON_D_RIGHT}, {135, PAD_BUTTON_A},
             {155, PAD_BUTTON_B}, {175, PAD_BUTTON_B}}) {
        pads[frame] = Port1(buttons);
    }
    EXPECT_EQ(Enter(ACADEMY_ENTRY_FIRST, nullptr, pads), 0u);
    EXPECT_EQ(pages, (std::vector<int>{1, 36, 31, 36, 1, 7, 1}));
    seen = nullptr;
}

} // namespace
} // namespace FrameCases
} // namespace KorvaneTest
