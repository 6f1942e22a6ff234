#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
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

} // namespace

void AsUnprivilegedUser(const std::vector<std::filesystem::path>& owned, const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    const struct passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
    const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        for (const auto& path : owned) {
            GiveTo(path, uid, gid);
        }
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
            ::setresuid(uid, uid, uid) != 0 || ::geteuid() != uid || ::setresuid(0, 0, 0) == 0) {
            std::fprintf(stderr, "cannot drop to the unprivileged user: %s\n", std::strerror(errno));
            std::_Exit(3);
        }
        body();
        std::fflush(nullptr);
        // No exit handlers: they belong to the parent, and a leak check here would judge its memory.
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the unprivileged run failed (status " << status << "); its output is above";
}

} // namespace KorvaneTest
