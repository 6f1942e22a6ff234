// The handheld cheat codes a user types in the launcher or a setting holds. Whatever the text, the
// parse keeps at most 32 codes, each for an address in C000..DFFF with a one-byte value, reads no
// further than the text's end, and the codes it took, written out again, parse to the same list.
#include "FuzzSeeds.h"

#include "port/enhancements/Cheats.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::string Written(const std::vector<LumoCheatCode>& codes) {
    std::string text;
    for (const LumoCheatCode code : codes) {
        char token[16];
        std::snprintf(token, sizeof token, "01%02X%02X%02X ", code >> 16 & 0xFF, code & 0xFF, code >> 8 & 0xFF);
        text += token;
    }
    return text;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    seeds.Add("mixed", "01ff-00c0, 01FF00E0;91FF00C0 0112FFDF 01FF00C\n0163-12-D1\t");
    std::string many;
    for (int i = 0; i < 34; ++i) {
        many += "0101" + std::to_string(10 + i) + "C0,";
    }
    seeds.Add("more-than-32", many);
    seeds.Add("separators-only", " ,; \r\n\v\f");
    seeds.Add("bad-digits", "01GG00C0 0100ffbf 010000E0 01--00--C0--00 ----");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The parser takes a C string: exactly the input, ended after its last byte.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> rejected;
    const std::vector<LumoCheatCode> codes = Cheats_ParseLumoCodes(text.c_str(), &rejected);
    if (codes.size() > CHEATS_LUMO_MAX_CODES) {
        Fail("more than 32 codes kept");
    }
    for (const LumoCheatCode code : codes) {
        const LumoCheatCode address = code & 0xFFFF;
        if (address < 0xC000 || address > 0xDFFF || code >> 24 != 0) {
            Fail("a kept code outside C000..DFFF or with more than a byte of value");
        }
    }
    for (const std::string& token : rejected) {
        if (token.empty()) {
            Fail("an empty token rejected");
        }
    }
    if (Cheats_ParseLumoCodes(text.c_str(), nullptr) != codes) {
        Fail("the codes depend on whether the rejected tokens are asked for");
    }
    std::vector<std::string> again;
    if (Cheats_ParseLumoCodes(Written(codes).c_str(), &again) != codes || !again.empty()) {
        Fail("the kept codes, written out, do not parse to the same list");
    }
    return 0;
}
