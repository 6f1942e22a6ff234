// The question engine at its largest: a race question whose subject list, correct answers and wrong
// answers hold 499 items each (500 pairs with the end word), every text its own, chosen against a
// full history of 1,024 answers of its own key; and a frame of the race's answering step with its
// layout drawn, four players' icons bouncing and shaking and the time bar, the answers given again
// once every icon has come to rest (every run, however brief, goes on past that). On a heap and
// asset set of the benchmark's own.

#include "../../FrameSounds.h"
#include "../../LoadedImageGroups.h"
#include "BenchRuns.h"

#include "QuizTables.h"

#include "game/core/Random.h"
#include "game/fragments/zantrel_quiz/Quiz.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kGroup = 90;
constexpr std::int16_t kEntry = 460;
// Four times the longest an icon moves after an answer (its shake of 30 frames).
constexpr long kMostFramesToRest = 120;

void BM_QuizBuildQuestionFromFullListsAndHistory(benchmark::State& state) {
    KorvaneBench::DrawBenchHeap heap;
    heap.forget = [] { Quiz_ResetForTests(); };
    AssetSet* set = Assets_Init(0);
    auto* messages = static_cast<AssetArchive*>(Heap_Alloc(16 + 16 * 128, 0));
    std::memset(messages, 0, 16 + 16 * 128);
    messages->count = 128;
    set->archives[ASSET_ARCHIVE_MESSAGES] = messages;
    std::vector<std::string> texts;
    for (int i = 0; i < 3 * QUIZ_LIST_CAPACITY; ++i) {
        texts.push_back("Answer number " + std::to_string(i));
    }
    const KorvaneTest::Bytes table = KorvaneTest::MessageTableFile(texts);
    void* data = Heap_Alloc(static_cast<std::uint32_t>(table.size()), 0);
    std::memcpy(data, table.data(), table.size());
    messages->entries[kGroup].handle = Handle_Register(data);

    // Lists 300, 301 and 302 with every item its own message, and the question's script.
    std::vector<std::uint16_t> lists[3];
    for (int l = 0; l < 3; ++l) {
        for (int i = 0; i < QUIZ_LIST_CAPACITY; ++i) {
            lists[l].push_back(kGroup);
            lists[l].push_back(static_cast<std::uint16_t>(l * QUIZ_LIST_CAPACITY + i));
        }
        lists[l].push_back(QUIZ_LIST_END);
    }
    const std::vector<std::uint16_t> script = {0x8001, 12, 300, 0x8003, 301, 0x8004, 302, QUIZ_LIST_END};
    QuizInfo info{};
    info.mode = QUIZ_MODE_RACE;
    info.players = 1;
    Quiz_ResetState(&info);
    for (int l = 0; l < 3; ++l) {
        gQuiz.bank[300 + l] = lists[l].data();
        gQuiz.bankWords[300 + l] = static_cast<std::uint32_t>(lists[l].size());
    }
    gQuiz.bank[kEntry] = script.data();
    gQuiz.bankWords[kEntry] = static_cast<std::uint32_t>(script.size());
    gQuiz.pool[0] = kEntry;
    gQuiz.poolCount = 1;
    Random_SetSeed(12345);
    for (auto _ : state) {
        // Every subject but one asked already: the choice walks the history and the order.
        for (int h = 0; h < QUIZ_HISTORY_ENTRIES; ++h) {
            gQuiz.kaitou_rireki[h] = {kEntry, static_cast<std::int16_t>(h % (QUIZ_LIST_CAPACITY - 1))};
        }
        Quiz_BuildQuestion();
        benchmark::DoNotOptimize(gQuiz.answers);
    }
    state.counters["subject"] = gQuiz.subject;
}
BENCHMARK(BM_QuizBuildQuestionFromFullListsAndHistory)->Unit(benchmark::kMicrosecond);

void BM_QuizRaceAnsweringFrameWithFourIconsAndTheTimeBar(benchmark::State& state) {
    KorvaneBench::DrawBenchHeap heap;
    heap.forget = [] { Quiz_ResetForTests(); };
    Gfx_CreateDynamicBuffers(0x10000, 0);
    AssetSet* set = Assets_Init(0);
    AssetArchive* images = KorvaneBench::PutImageArchive(set, 300);
    KorvaneBench::PutLoadedGroup(images, 60, {KorvaneTest::MakeImage(16, 8, 0, 2)});
    auto* layouts = static_cast<AssetArchive*>(Heap_Alloc(16 + 16 * 256, 0));
    std::memset(layouts, 0, 16 + 16 * 256);
    layouts->count = 256;
    set->archives[ASSET_ARCHIVE_LAYOUTS] = layouts;
    const KorvaneTest::Bytes layout = KorvaneTest::QuizLayoutFile(KorvaneTest::QuizRaceParts(60, 57));
    void* data = Heap_Alloc(static_cast<std::uint32_t>(layout.size()), 0);
    std::memcpy(data, layout.data(), layout.size());
    layouts->entries[QUIZ_RACE_LAYOUT].handle = Handle_Register(data);

    QuizInfo info{};
    info.mode = QUIZ_MODE_RACE;
    info.level = 1;
    info.players = 0x0F;
    Quiz_ResetState(&info);
    QuizRace_BuildLayout();
    Quiz_BindSharedNodes();
    Quiz_InitQuestionPool();
    Quiz_BuildQuestion();
    Quiz_ShuffleAnswers();
    Quiz_ShowAnswers();
    gQuizRace.current = 26;
    const KorvaneBench::FrameSoundDrops drops;
    // The players answer: the right ones' icons bounce, the wrong ones' shake, the time bar is full.
    const auto answer = [] {
        for (int p = 0; p < QUIZ_PLAYERS; ++p) {
            Quiz_StartIconAnimation(p, (p & 1) != 0 ? QUIZ_ICON_WRONG : QUIZ_ICON_CORRECT);
        }
        Quiz_ResetTimeBar();
        gQuizRace.answerFrames = 0;
    };
    answer();
    long answers = 0;
    KorvaneBench::StateCycle cycle(state);
    const auto frame = [&] {
        ++gQuiz.frame;
        benchmark::DoNotOptimize(QuizRace_Update(26));
        Quiz_DrawMode(26);
        Quiz_DrawTimeBar();
        benchmark::DoNotOptimize(gDlCursor);
        Gfx_SwapDynamicBuffers();
        KorvaneBench::TakeFrameSounds();
        const bool rest = std::all_of(std::begin(gQuiz.iconSlots), std::end(gQuiz.iconSlots),
                                      [](const QuizIconSlot& s) { return s.state == QUIZ_ICON_IDLE; });
        if (rest) {
            cycle.Untimed([&] {
                answer();
                ++answers;
            });
        }
    };
    for (auto _ : state) {
        frame();
    }
    state.counters["segments"] = gQuiz.segments;
    cycle.RunOnPastAnEnd(answers, kMostFramesToRest, frame, "the icons did not come to rest");
    drops.FailOnDrops(state);
}
BENCHMARK(BM_QuizRaceAnsweringFrameWithFourIconsAndTheTimeBar)->Unit(benchmark::kMicrosecond);

} // namespace
