#pragma once
// Checks of what file permissions refuse, made as root too: permissions do not bind the superuser,
// who runs CI, so the body runs in a child process that has dropped to an unprivileged user.

#include <filesystem>
#include <functional>
#include <vector>

namespace KorvaneTest {

// Runs `body` as the user "nobody" when this process is the superuser, else here. As root: a child
// process is given `owned` (each path and all it holds), drops its groups, group and user for
// good, runs `body` and ends. A failure GoogleTest records in the child, an exception out of the
// body, or a child that ends before the body returned (exit in the body, a crash) fails the calling
// test; a skip in the body (GTEST_SKIP) skips it, as it does when the body runs here, and the
// caller goes on after this call in both. The body's output is the child's, on the same streams.
void AsUnprivilegedUser(const std::vector<std::filesystem::path>& owned, const std::function<void()>& body);

} // namespace KorvaneTest
