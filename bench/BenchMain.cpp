// The entry of every benchmark binary. Standard output carries the results alone, so that a report
// in a machine format (--benchmark_format=json) stays whole: what the code under measure logs goes
// to the error stream.
//
// A benchmark that ends with SkipWithError, a setup that failed, makes the binary exit with 1:
// Google Benchmark itself only prints the error and exits with 0, so a broken benchmark would pass
// scripts/bench and the test tree's run of each binary.

#include <benchmark/benchmark.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Hands everything to the reporter the command line chose, noting which runs ended in an error.
class ErrorNotingReporter final : public benchmark::BenchmarkReporter {
  public:
    explicit ErrorNotingReporter(benchmark::BenchmarkReporter* display) : mDisplay(display) {}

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

int main(int argc, char** argv) {
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("bench", std::make_shared<spdlog::sinks::stderr_sink_mt>()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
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
