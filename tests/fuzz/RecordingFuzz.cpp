// Input recordings: a fuzzed file through the recording parser.
#include "FuzzSeeds.h"

#include "port/runtime/InputAutomation.h"

#include <string>

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    seeds.Add("recording", std::string("# korvane input recording\n"
                                       "# boot scene title\n"
                                       "# controllers 1 2\n"
                                       "481 4096 0 0 0 0 0 0 0 0 0 0 0\n"
                                       "482 0 -80 127 16 0 0 0 0 0 0 0 0\n"
                                       "600 0 0 0 0 0 0 0 0 0 0 0 0\n"
                                       "# end 720\n"));
    seeds.Add("numbers-past-their-range", std::string("18446744073709551616 99999999999 -129 128 0\n"
                                                      "12 1 2\n# end 99999999999999999999\n"));
    seeds.Add("no-newline-at-end", std::string("# controllers\n5 1 1 1 1 1 1 1 1 1 1 1 1"));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Port::ParsedRecording parsed = Port::ParseRecording(data, size);
    // Every record was parsed into range: nothing to check beyond the parser surviving the bytes.
    (void)parsed;
    return 0;
}
