// Kit::GlobMatch: a fuzzed mask against a fuzzed name. Input: mask, a zero byte, name.
#include "FuzzSeeds.h"

#include "kit/resource/archive/GlobMatch.h"

#include <string>

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    const char* const cases[][2] = {
        {"*.json", "textures/a.json"}, {"tex?ures/*", "textures/x"}, {"[a-c]*[!0-9]", "b12x"},
        {"[]x]", "]"},                 {"a\\*b", "a*b"},             {"[", "["},
        {"**/*.bin", "a/b/c.bin"},     {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
    };
    int n = 0;
    for (const auto& c : cases) {
        seeds.Add("case-" + std::to_string(n++), std::string(c[0]) + '\0' + c[1]);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string pattern = input.substr(0, split);
    const std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);
    // Both are C strings to the matcher: a zero byte in the name ends it there.
    Kit::GlobMatch(pattern.c_str(), text.c_str());
    Kit::GlobMatch(text.c_str(), pattern.c_str());
    return 0;
}
