// The X server going away under the program: a private Xvfb is started and ended under a client.

#include "port/engine/DisplayLoss.h"

#include "support/Requirements.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using OpenDisplay = void* (*)(const char* name);
using Sync = int (*)(void* display, int discard);

std::optional<std::string> MissingXvfb() {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
        return "Xvfb is not installed";
    }
    if (::dlopen("libX11.so.6", RTLD_NOW) == nullptr) {
        return "the X library is not installed";
    }
    return std::nullopt;
}

// Xvfb on a display of its own choosing; its number is read from the descriptor it writes it to.
struct PrivateServer {
    pid_t pid = -1;
    std::string display;

    PrivateServer() {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "64x64x24",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') {
            display += c;
        }
        ::close(fds[0]);
        display = ":" + display;
    }
    ~PrivateServer() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }
};

TEST(DisplayLoss, AnXServerGoingAwayEndsTheProgramWithAClearLine) {
    KORVANE_REQUIRE(MissingXvfb());
    GTEST_FLAG_SET(death_test_style, "fast");
    PrivateServer server;
    ASSERT_GT(server.display.size(), 1u) << "Xvfb did not start";
    void* library = ::dlopen("libX11.so.6", RTLD_NOW);
    const auto open = reinterpret_cast<OpenDisplay>(::dlsym(library, "XOpenDisplay"));
    const auto sync = reinterpret_cast<Sync>(::dlsym(library, "XSync"));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(sync, nullptr);
    // Without the program's handler the X library ends the process with exit(), after its own
    // lines, and the destructors that exit() runs crash the real program.
    EXPECT_EXIT(
        {
            Port::WatchForDisplayLoss();
            void* display = open(server.display.c_str());
            if (display == nullptr) {
                std::_Exit(5);
            }
            ::kill(server.pid, SIGTERM);
            for (;;) {
                sync(display, 0);
            }
        },
        testing::ExitedWithCode(1),
        "^Korvane lost its display " + server.display +
            ": the X server ended or closed the connection. Korvane ends here.\n$");
}

} // namespace
