// The korvane program's start-up boxes under a private X server without GLX: no OpenGL window can
// open, the program says so in a line and a box, and a quit signal then ends it.

#include "support/Requirements.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using KorvaneTest::TempDir;

std::optional<std::string> MissingXvfb() {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
        return "Xvfb is not installed";
    }
    return std::nullopt;
}

// What a descriptor gives until it ends or `done` is in it; false when nothing came for 60 s.
bool ReadUntil(int fd, std::string& text, const std::string& done) {
    char buffer[4096];
    while (done.empty() || text.find(done) == std::string::npos) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 60000) <= 0) {
            return false;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return done.empty();
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// A child whose standard error (and output) the test reads, killed if the test gives up on it.
struct Child {
    pid_t pid = -1;
    int output = -1;

    Child(const std::string& program, const std::vector<std::string>& arguments, const std::vector<std::string>& env) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::dup2(fds[1], STDERR_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            for (const std::string& assignment : env) {
                ::putenv(const_cast<char*>(assignment.c_str()));
            }
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        output = fds[0];
    }
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            Wait();
        }
        if (output >= 0) {
            ::close(output);
        }
    }
    int Wait() {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
        return status;
    }
};

TEST(StartupBox, TheNoWindowBoxEndsOnAQuitSignal) {
    KORVANE_REQUIRE(MissingXvfb());
    // Xvfb without GLX, on a display of its own choosing read from the descriptor it writes it to.
    int displayPipe[2];
    ASSERT_EQ(::pipe(displayPipe), 0);
    const std::string fd = std::to_string(displayPipe[1]);
    Child server("/usr/bin/env",
                 {"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-extension", "GLX", "-screen", "0", "640x480x24"}, {});
    ::close(displayPipe[1]);
    std::string number;
    ASSERT_TRUE(ReadUntil(displayPipe[0], number, "\n")) << "Xvfb did not start";
    ::close(displayPipe[0]);
    number.pop_back();

    TempDir home;
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        Child program(KORVANE_PROGRAM, {"--launcher"},
                      {"DISPLAY=:" + number, "KIT_HOME=" + home.Path().native(), "PORT_NO_SHADER_WARMUP=1",
                       "SDL_VIDEODRIVER=x11", "XDG_SESSION_TYPE=x11"});
        std::string output;
        ASSERT_TRUE(ReadUntil(program.output, output, "Korvane could not open a window: ")) << output;
        // The line comes before the box; from the line on a quit signal ends the program, box or not.
        ASSERT_EQ(::kill(program.pid, signal), 0);
        ASSERT_TRUE(ReadUntil(program.output, output, "")) << "still running after the signal:\n" << output;
        const int status = program.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << output;
    }
}

} // namespace
