#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace KorvaneTest {

namespace {

void GiveTo(const std::filesystem::path& path, uid_t uid, gid_t gid) {
    if (::lchown(path.c_str(), uid, gid) != 0) {
        std::fprintf(stderr, "cannot hand %s to the unprivileged user: %s\n", path.c_str(),
                     std::strerror(errno));
        std::_Exit(3);
    }
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) {
        for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
            GiveTo(entry.path(), uid, gid);
        }
    }
}

// Where GoogleTest records what is asserted now: the running case's result, else (in a suite's
// set-up) the suite's, else the whole run's.
const testing::TestResult& CurrentResult() {
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    if (const testing::TestInfo* test = unit.current_test_info(); test != nullptr) {
        return *test->result();
    }
    if (const testing::TestSuite* suite = unit.current_test_suite(); suite != nullptr) {
        return suite->ad_hoc_test_result();
    }
    return unit.ad_hoc_test_result();
}

// What the body recorded after the first `from` parts (those are the caller's, from before the
// fork): "failed", else "skipped" and the skips' messages, else "passed".
std::string Verdict(const testing::TestResult& result, int from) {
    std::string skips;
    bool skipped = false;
    for (int i = from; i < result.total_part_count(); ++i) {
        const testing::TestPartResult& part = result.GetTestPartResult(i);
        if (part.failed()) {
            return "failed";
        }
        if (part.skipped()) {
            skipped = true;
            if (*part.message() != '\0') {
                skips += skips.empty() ? "" : "; ";
                skips += part.message();
            }
        }
    }
    return skipped ? "skipped " + skips : "passed";
}

void WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

void AsUnprivilegedUser(const std::vector<std::filesystem::path>& owned, const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    const struct passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
    const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
    // The child's verdict, written only once the body has returned: a body that ends the child
    // itself (exit, a path of the program's that stops it) never passes.
    int verdict[2];
    ASSERT_EQ(::pipe2(verdict, O_CLOEXEC), 0) << std::strerror(errno);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(verdict[0]);
        ::close(verdict[1]);
        FAIL() << "cannot start the unprivileged run: " << std::strerror(error);
    }
    if (child == 0) {
        ::close(verdict[0]);
        for (const auto& path : owned) {
            GiveTo(path, uid, gid);
        }
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
            ::setresuid(uid, uid, uid) != 0 || ::geteuid() != uid || ::setresuid(0, 0, 0) == 0) {
            std::fprintf(stderr, "cannot drop to the unprivileged user: %s\n", std::strerror(errno));
            std::_Exit(3);
        }
        const testing::TestResult& result = CurrentResult();
        const int before = result.total_part_count();
        // An exception must not reach GoogleTest here: it would go on with the run's other cases in
        // this child, as the unprivileged user.
        try {
            body();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the unprivileged run threw: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "the unprivileged run threw something other than a std::exception";
        }
        WriteAll(verdict[1], Verdict(result, before));
        std::fflush(nullptr);
        // No exit handlers: they belong to the parent, and a leak check here would judge its memory.
        std::_Exit(0);
    }
    ::close(verdict[1]);
    const std::string said = ReadAll(verdict[0]);
    ::close(verdict[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (said.empty()) {
        ADD_FAILURE() << "the unprivileged run ended (status " << status
                      << ") before its body returned; its output is above";
    } else if (said == "failed") {
        ADD_FAILURE() << "the unprivileged run failed; its output is above";
    } else if (!ended) {
        ADD_FAILURE() << "the unprivileged run's body returned, but the run then ended with status "
                      << status;
    } else if (said.rfind("skipped", 0) == 0) {
        GTEST_SKIP() << "the unprivileged run was skipped" << (said.size() > 8 ? ": " + said.substr(8) : "");
    }
}

} // namespace KorvaneTest
