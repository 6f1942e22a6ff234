// The front end's reading of text from the cartridge: the guide's talk text code by code (markup
// tags, two-byte characters, a text cut short) and a creature's short name from its nickname field.
// Input: the message's bytes (a zero is put after them, as message groups end each text).
#include "FuzzSeeds.h"

#include "game/fragments/minigame_front_end/MgGuide.h"
#include "game/fragments/minigame_front_end/MgSelect.h"

#include <string>

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    const std::string cases[] = {
        "Hello <TEX,6><TEX,7><TEX,8> players!",
        "\xA1\xA3\xA4\xD4 <COL,1>red<COL,0>.",
        "an unclosed <TEX",
        "cut \xA4",
        "PIKACHU\xA4\xD4\xA4\xAB",
    };
    int n = 0;
    for (const std::string& c : cases) {
        seeds.Add("case-" + std::to_string(n++), c);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    static MgGuide guide;
    gMgGuide = &guide;
    MgGuide_ClearText();
    MgGuide_SetText(text.c_str());
    // Every call reads at least one byte or ends the speaking: never more calls than bytes.
    for (std::size_t calls = 0; calls <= size && MgGuide_NextCode() != 0; ++calls) {
    }
    MgGuideFace face{};
    face.mouthImage = -1;
    MgGuide_TalkMouthStep(&face, gMgGuideFace0Mouths, 6, 2, 1);
    std::uint8_t nickname[12] = {};
    for (std::size_t i = 0; i < sizeof nickname && i < size; ++i) {
        nickname[i] = data[i];
    }
    char name[9];
    MgSelect_ShortName(name, nickname, sizeof nickname);
    gMgGuide = nullptr;
    return 0;
}
