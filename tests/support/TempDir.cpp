/*
 * Gives tests scratch state that is undone at the end of a scope: a fresh temporary folder, and
 * environment variables that get their old value back or are unset again. DeathTestHome joins the
 * two by pointing KIT_HOME at its own folder. The environment belongs to the whole process, so
 * guards on the same variable must end in reverse order of creation.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace KorvaneTest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
    // mkdtemp replaces the six X in place, so afterwards pattern holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    mPath = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests may leave read-only folders behind; make them writable so removal can't fail half way.
    for (auto it = std::filesystem::recursive_directory_iterator(mPath, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Done before the iterator advances, since advancing is what opens a subfolder.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(mPath, ec);
}

std::filesystem::path TempDir::Write(const std::filesystem::path& rel, std::string_view bytes) const {
    auto path = mPath / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return path;
}

// A missing file gives an empty string, the same as an empty file.
std::string TempDir::Read(const std::filesystem::path& rel) const {
    std::ifstream in(mPath / rel, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

DeathTestHome::DeathTestHome() {
    // The child of a "threadsafe" death test is this binary again, told which test to run.
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) {
        // The child inherits KIT_HOME from its parent and so shares that folder; with mDir left
        // empty, its destructor doesn't touch the variable.
        return;
    }
    if (const char* old = std::getenv("KIT_HOME")) {
        mOld = old;
    }
    mDir.emplace();
    setenv("KIT_HOME", mDir->Path().c_str(), 1);
}

DeathTestHome::~DeathTestHome() {
    if (!mDir) {
        return;
    }
    if (mOld) {
        setenv("KIT_HOME", mOld->c_str(), 1);
    } else {
        unsetenv("KIT_HOME");
    }
}

std::filesystem::path DeathTestHome::Path() const {
    // Read from the environment because mDir is empty in a death test's child.
    const char* home = std::getenv("KIT_HOME");
    return home != nullptr ? std::filesystem::path(home) : std::filesystem::path();
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : mName(std::move(name)) {
    if (const char* old = std::getenv(mName.c_str())) {
        mOld = old;
    }
    if (value) {
        setenv(mName.c_str(), value->c_str(), 1);
    } else {
        unsetenv(mName.c_str());
    }
}

ScopedEnv::~ScopedEnv() {
    // mOld tells a variable that was set to an empty string from one that wasn't set.
    if (mOld) {
        setenv(mName.c_str(), mOld->c_str(), 1);
    } else {
        unsetenv(mName.c_str());
    }
}

} // namespace KorvaneTest
