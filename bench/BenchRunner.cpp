/*
 * Runs the registered benchmarks through a reporter that stands in front of the one the command
 * line chose and counts failed runs as results pass by. RunBenchmarks reads the count once the run
 * is over and turns it into the exit status.
 */
#include "BenchRunner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace KorvaneBench {

namespace {

// Hands everything to the reporter the command line chose, noting which runs ended in an error.
class ErrorNotingReporter final : public benchmark::BenchmarkReporter {
  public:
    explicit ErrorNotingReporter(benchmark::BenchmarkReporter* display) : mDisplay(display) {}

    // A false answer keeps the library from running any benchmark, so the display reporter's own
    // is passed on.
    bool ReportContext(const Context& context) override { return mDisplay->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                ++mErrors;
            }
        }
        mDisplay->ReportRuns(runs);
    }
    void Finalize() override { mDisplay->Finalize(); }

    int Errors() const { return mErrors; }

  private:
    benchmark::BenchmarkReporter* mDisplay;
    int mErrors = 0;
};

} // namespace

int RunBenchmarks(int* argc, char** argv) {
    benchmark::Initialize(argc, argv);
    // Initialize has taken the flags it knows out of argv and lowered argc, so anything left after
    // the program's name is unknown.
    if (benchmark::ReportUnrecognizedArguments(*argc, argv)) {
        return 1;
    }
    // The library owns the default display reporter.
    ErrorNotingReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.Errors() > 0) {
        std::fprintf(stderr, "%d benchmark run(s) ended in an error\n", reporter.Errors());
        return 1;
    }
    return 0;
}

} // namespace KorvaneBench
