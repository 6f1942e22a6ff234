#pragma once

// Running a benchmark binary's benchmarks so that an error fails it. A benchmark that ends with
// SkipWithError (a setup that failed) is only printed by Google Benchmark, which then exits with 0,
// so a broken benchmark would pass scripts/bench and the test tree's run of each binary.

namespace KorvaneBench {

// Initialises Google Benchmark from the command line, runs the benchmarks it picks with the display
// reporter it asks for and shuts the library down. Returns the binary's exit status: 1 when an
// argument is not recognised or any run ended in an error, 0 otherwise.
int RunBenchmarks(int* argc, char** argv);

} // namespace KorvaneBench
