// The entry of every benchmark binary. Standard output carries the results alone, so that a report
// in a machine format (--benchmark_format=json) stays whole: what the code under measure logs goes
// to the error stream. A run that ends in an error fails the binary (BenchRunner.h).

#include "BenchRunner.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>

int main(int argc, char** argv) {
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("bench", std::make_shared<spdlog::sinks::stderr_sink_mt>()));
    return KorvaneBench::RunBenchmarks(&argc, argv);
}
