/*
 * Runs the whole quiz as the game would start it, from a made-up cartridge image through the
 * session's dispatch on the game thread. The constructor puts in the question bank, and
 * AddRaceTables adds the pictures, messages and layout. A test that needs these must call it
 * before Play, which loads the asset table from the image. FrontEndChooses scripts what is played,
 * and DispatchOverBest wraps a dispatch in writing and rereading the saved best score.
 */
#include "QuizWiringFixture.h"

#include "QuizTables.h"

#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/zantrel_quiz/Quiz.h"
#include "game/graphics/ModelLoader.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include "support/GameGraphicsData.h"

#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Groups the quiz loads: the subjects, right and wrong answers.
constexpr std::uint16_t kSubjects = 8, kRight = 9, kWrong = 6, kNodeImages = 60;
// Subjects, right answers and wrong answers share this length, so that subject i has its partner
// at index i of the right answers.
constexpr int kSubjectCount = 30;

std::vector<std::uint16_t> Choices(std::uint16_t group) {
    std::vector<std::uint16_t> words;
    for (int i = 0; i < kSubjectCount; ++i) {
        words.push_back(group);
        words.push_back(static_cast<std::uint16_t>(i));
    }
    words.push_back(QUIZ_LIST_END);
    return words;
}

// The bank's archive: the first level's questions ask which answer goes with a subject named in the
// question; every other entry is an empty choice list.
Bytes BankArchive() {
    std::vector<Bytes> entries(QUIZ_BANK_ENTRIES, Bytes{0xFF, 0xFF});
    // The scripts below refer to these entries by number: 300 for the subjects, 301 for the right
    // answers and 302 for the wrong ones.
    entries[300] = QuizBankEntry(Choices(kSubjects));
    entries[301] = QuizBankEntry(Choices(kRight));
    entries[302] = QuizBankEntry(Choices(kWrong));
    for (int e = 456; e <= 478; ++e) {
        // Asks with message 100 of group 57, whose #12 is filled by the subject drawn from entry
        // 300.
        entries[e] = QuizBankEntry(
            {QuizCmd(0), 57, 100, QuizCmd(1), 12, 300, QuizCmd(3), 301, QuizCmd(4), 302, QUIZ_LIST_END});
    }
    return ArchiveFile(entries, 0);
}

std::vector<std::string> Lines(const std::string& prefix, int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
        lines.push_back(prefix + std::to_string(i));
    }
    return lines;
}

} // namespace

QuizWiring::QuizWiring() : MgWiringTest(QUIZ_NAME, gQuizFragment.entry) {
    // The quiz's state is global, so it is reset before the test and again after it, keeping one
    // test's game out of the next.
    Quiz_ResetForTests();
    mRom.Put(QUIZ_BANK_ROM_START, BankArchive());
}

QuizWiring::~QuizWiring() {
    Quiz_ResetForTests();
}

void QuizWiring::AddRaceTables() {
    std::vector<SyntheticImage> digits(10, MakeImage(24, 32, 0, 2));
    const Bytes images = SparseArchive(
        512,
        {{276, ImageGroupFile({MakeImage(640, 128, 0, 0)})},
         {153, ImageGroupFile({MakeImage(8, 8, 0, 2), MakeImage(8, 8, 0, 2), MakeImage(8, 8, 0, 2)})},
         {QUIZ_DIGIT_IMAGES, ImageGroupFile(digits)},
         {kNodeImages, ImageGroupFile({MakeImage(16, 8, 0, 2)})}},
        ImageGroupFile({}));
    std::vector<std::string> question = Lines("line ", 760);
    question[100] = "Which goes with #12?";
    const Bytes messages = SparseArchive(512,
                                         {{57, MessageTableFile(question)},
                                          {58, MessageTableFile(Lines("prompt ", 400))},
                                          {kSubjects, MessageTableFile(Lines("subject ", kSubjectCount))},
                                          {kRight, MessageTableFile(Lines("right ", kSubjectCount))},
                                          {kWrong, MessageTableFile(Lines("wrong ", kSubjectCount))}},
                                         MessageTableFile({}));
    const Bytes layouts = SparseArchive(
        256, {{QUIZ_RACE_LAYOUT, QuizLayoutFile(QuizRaceParts(kNodeImages, 57))}}, Bytes(4, 0));
    Bytes table(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0);
    // Words 1, 2 and 3 of the table hold where the image, message and layout archives were put;
    // the others stay zero.
    PutBe32(table, 4 * 1, mRom.Add(images));
    PutBe32(table, 4 * 2, mRom.Add(messages));
    PutBe32(table, 4 * 3, mRom.Add(layouts));
    mRom.Put(ROM_ASSET_TABLE_ROM_START, table);
}

void QuizWiring::FrontEndChooses(std::uint32_t number, std::function<void(MgSession&)> setUp) {
    // The handler runs after this function has returned, so it keeps its own copies of number and
    // setUp.
    mOverlays.OnRun("fragment63", [this, number, setUp](std::uint32_t, void* pointer) -> std::uint32_t {
        // Only the first run chooses a game; later runs answer with the end number, or the
        // dispatch would be given the same game again.
        if (mFrontEndRuns++ != 0) {
            return MG_NUMBER_END;
        }
        setUp(*static_cast<MgSession*>(pointer));
        return number;
    });
}

void QuizWiring::Play(const std::function<void()>& body, int maxRetraces) {
    OnGameThread(
        [&] {
            // Pads, asset table and loader thread have to be ready before the body, and the thread
            // is stopped once the body is done.
            Pad_Init();
            RomAssetTable_Load();
            ModelLoader_StartThread();
            body();
            ModelLoader_StopThreadForTests();
        },
        maxRetraces);
}

int QuizWiring::DispatchOverBest(std::uint8_t earlier, int maxRetraces) {
    // Stays -1 if the bank cannot be read back, which no stored score can be mistaken for.
    int best = -1;
    Play(
        [earlier, &best] {
            // The bank leaves memory with the test's tag each time.
            constexpr std::int32_t kTag = GAME_TAG('T', 'E', 'S', 'T');
            Heap_PushTag(kTag);
            // The earlier best is written to the save before the dispatch, so the quiz has a score
            // to beat.
            Save_EnsureBankLoaded(3);
            Save_SetAcademyExtra(0, earlier);
            Save_SealRecord(19, 0);
            Save_WriteBank(3);
            Heap_PopTag(kTag);
            MgSession_Dispatch(0);
            Heap_PushTag(kTag);
            if (Save_EnsureBankLoaded(3) != 0) {
                best = Save_GetAcademyExtra(0);
            }
            Heap_PopTag(kTag);
        },
        maxRetraces);
    return best;
}

void QuizWiring::ChooseASeriesGameThatEndsTied(std::uint8_t humans) {
    FrontEndChooses(5, [humans](MgSession& session) {
        session.seriesMode = 2;
        session.humans = humans;
        session.game = 5;
        // Two leaders, entries 1 and 3, are what makes the series tied.
        session.entries[1].flags = MG_FLAG_LEADER;
        session.entries[3].flags = MG_FLAG_LEADER;
    });
}

} // namespace KorvaneTest
