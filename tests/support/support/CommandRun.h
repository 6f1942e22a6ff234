#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace KorvaneTest {

// What a shell command printed (standard output; add 2>&1 for the errors) and its exit status, -1
// when it did not exit normally or could not be started.
struct CommandRun {
    int status = -1;
    std::string output;
};

inline CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    std::FILE* program = ::popen(command.c_str(), "r");
    if (program == nullptr) {
        return run;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, program)) > 0;) {
        run.output.append(buffer, n);
    }
    const int status = ::pclose(program);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace KorvaneTest
