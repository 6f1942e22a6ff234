// The question engine at its largest: a race question whose subject list, correct answers and wrong
// answers hold 499 items each (500 pairs with the end word), every text its own, chosen against a
// full history of 1,024 answers of its own key, on a heap and asset set of the benchmark's own.

#include "../../LoadedImageGroups.h"

#include "game/core/Random.h"
#include "game/fragments/zantrel_quiz/Quiz.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kGroup = 90;
constexpr std::int16_t kEntry = 460;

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

} // namespace
