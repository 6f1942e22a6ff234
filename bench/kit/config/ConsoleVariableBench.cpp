#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A table the size of a configured program's: a few hundred variables.
std::shared_ptr<Kit::ConsoleVariable> FilledVariables() {
    auto variables = std::make_shared<Kit::ConsoleVariable>(nullptr);
    for (int i = 0; i < 400; ++i) {
        variables->SetInteger(("gArea" + std::to_string(i % 20) + ".Key" + std::to_string(i)).c_str(), i);
    }
    variables->SetString("gPort.TextLanguage", "english");
    return variables;
}

} // namespace

// The renderer's and the game's per-frame reads; several threads read at once.
static void BM_ConsoleVariableGetInteger(benchmark::State& state) {
    static const std::shared_ptr<Kit::ConsoleVariable> sVariables = FilledVariables();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sVariables->GetInteger("gArea7.Key207", 0));
    }
}
BENCHMARK(BM_ConsoleVariableGetInteger)->Threads(1)->Threads(4);

static void BM_ConsoleVariableGetString(benchmark::State& state) {
    static const std::shared_ptr<Kit::ConsoleVariable> sVariables = FilledVariables();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sVariables->GetString("gPort.TextLanguage", ""));
    }
}
BENCHMARK(BM_ConsoleVariableGetString)->Threads(1)->Threads(4);

static void BM_ConsoleVariableSetInteger(benchmark::State& state) {
    const std::shared_ptr<Kit::ConsoleVariable> variables = FilledVariables();
    std::int32_t value = 0;
    for (auto _ : state) {
        variables->SetInteger("gArea7.Key207", ++value);
    }
}
BENCHMARK(BM_ConsoleVariableSetInteger);

// A raw settings lookup walks the nested form kept since the last change: its cost does not grow
// with the settings.
static void BM_ConfigGetInt(benchmark::State& state) {
    Kit::Config config("None", nullptr);
    for (int i = 0; i < state.range(0); ++i) {
        config.SetInt("CVars.gArea" + std::to_string(i % 20) + ".Key" + std::to_string(i), i);
    }
    config.SetInt("Window.Width", 800);
    for (auto _ : state) {
        benchmark::DoNotOptimize(config.GetInt("Window.Width", 640));
    }
}
BENCHMARK(BM_ConfigGetInt)->Arg(16)->Arg(400);
