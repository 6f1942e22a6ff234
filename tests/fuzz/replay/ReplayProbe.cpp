// A target for checking the replay main itself: each input names the fault it should show, so that
// a replay that stops feeding inputs, pads them or loses a report fails these checks.
//   "ok..."        nothing
//   "overread"     reads the byte just past the input
//   "fail"         exits with a failure, as a sanitizer does after its report
//   "hang"         never returns
//   "long:<n>"     fails unless the input reached the target cut to at most n bytes
//   "scratch"      makes its scratch folder, a file in it, and prints the folder's path
//   "scratch-kill" the same, then dies by SIGKILL
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds&) {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (input == "overread") {
        volatile std::uint8_t past = data[size];
        (void)past;
    } else if (input == "fail") {
        std::_Exit(1);
    } else if (input == "hang") {
        for (;;) {
            ::pause();
        }
    } else if (input == "scratch" || input == "scratch-kill") {
        const std::filesystem::path& folder = KorvaneFuzz::ScratchFolder();
        KorvaneFuzz::WriteFile((folder / "input").native(), {data, data + size});
        std::printf("scratch folder: %s\n", folder.c_str());
        std::fflush(stdout);
        if (input == "scratch-kill") {
            ::kill(::getpid(), SIGKILL);
        }
    } else if (input.rfind("long:", 0) == 0) {
        if (size > std::strtoul(input.c_str() + 5, nullptr, 10)) {
            std::_Exit(1);
        }
    }
    return 0;
}
