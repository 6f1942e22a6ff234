// Script pipes: fuzzed reply lines of the bot and the planner, read from files in place of pipes.
// Input: the bot's replies, a zero byte, the planner's replies.
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "port/runtime/InputAutomation.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// Truncating drops what a longer earlier input left in the file. The stream flushes and closes as
// the function returns, so the bytes are in place before the automation is started.
void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    // The zero byte is added as a char of its own, since a string literal used in a concatenation
    // ends at its first zero and would lose the planner's half.
    seeds.Add("both", std::string("pad 1 16 -5 7\nok\nstop\nok\npad 4 0 127 -128\nok\n") + '\0' +
                          "p 100 16 5\npoll 3\nok\nstop 50\nok\np 2 1 1\nok\n");
    seeds.Add("unknown-and-bare", std::string("hello\npad 9 1 1 1\npad 1\nok") + '\0' + "p\npoll\nok");
    seeds.Add("long-line", std::string(600, 'p') + "\nok\n" + '\0' + std::string(300, '9') + "\nok\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first zero byte divides the input and goes to neither side; later ones stay in the
    // planner's replies. For "ok", zero, "p" the split is 2, giving the bot "ok" and the planner
    // "p". Without a zero byte the bot gets the whole input and the planner an empty file.
    const std::size_t split = input.find('\0');
    const std::filesystem::path& folder = KorvaneFuzz::ScratchFolder();
    WriteFile(folder / "bot", input.substr(0, split));
    WriteFile(folder / "planner", split == std::string_view::npos ? std::string_view() : input.substr(split + 1));
    // The static's initialiser runs on the first input only: the variables name the files, and
    // later inputs change just their contents.
    static const bool environment = [&] {
        setenv("PORT_BOT_IN", (folder / "bot").c_str(), 1);
        setenv("PORT_BOT_OUT", "/dev/null", 1);
        setenv("PORT_BOT_FROM", "0", 1);
        setenv("PORT_PLANNER_IN", (folder / "planner").c_str(), 1);
        setenv("PORT_PLANNER_OUT", "/dev/null", 1);
        setenv("PORT_PLANNER_IDLE", "0", 1);
        return true;
    }();
    (void)environment;

    Port::ResetInputAutomationForTests();
    Port_PlannerOpen();
    // Eight rounds let replies be taken over several frames, each round starting from zeroed pads.
    for (int retrace = 0; retrace < 8; ++retrace) {
        Port_InputBeforePads();
        ControllerPad pads[kControllerPadPorts] = {};
        Port_InputOnPads(pads);
    }
    Port::ResetInputAutomationForTests();
    return 0;
}
