// What every fuzz target shares: quiet logging and the seed writer.
#include "FuzzSeeds.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace KorvaneFuzz {

void Seeds::Add(const std::string& name, std::string_view bytes) {
    std::filesystem::create_directories(mFolder);
    // Made seeds are "seed-*"; findings kept beside them are named otherwise and never rewritten.
    const std::filesystem::path path = mFolder / ("seed-" + name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write seed %s\n", path.c_str());
        std::exit(1);
    }
}

} // namespace KorvaneFuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Damaged input makes the code under test log on nearly every run; formatting and printing those
    // lines would be most of the work. The messages themselves are covered by the unit tests.
    spdlog::set_level(spdlog::level::off);
    if (const char* folder = std::getenv("KORVANE_FUZZ_WRITE_SEEDS"); folder != nullptr && *folder != '\0') {
        KorvaneFuzz::Seeds seeds(folder);
        KorvaneFuzzWriteSeeds(seeds);
        std::exit(0);
    }
    return 0;
}
