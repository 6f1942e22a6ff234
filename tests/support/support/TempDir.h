#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace KorvaneTest {

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return mPath / rel; }

    // Writes a file below the folder, creating its parent folders.
    std::filesystem::path Write(const std::filesystem::path& rel, std::string_view bytes) const;
    std::string Read(const std::filesystem::path& rel) const;

  private:
    std::filesystem::path mPath;
};

// The program's data folder (KIT_HOME) for a test whose death tests run the program's own set-up,
// which writes files there (an input recording): a folder of the test's own instead of the build
// tree. A death test's child that runs the test again from its start ("threadsafe") keeps the
// folder its parent made, which the parent removes.
class DeathTestHome {
  public:
    DeathTestHome();
    ~DeathTestHome();
    DeathTestHome(const DeathTestHome&) = delete;
    DeathTestHome& operator=(const DeathTestHome&) = delete;

    std::filesystem::path Path() const;

  private:
    std::optional<TempDir> mDir;
    std::optional<std::string> mOld;
};

// Sets (or with nullopt unsets) an environment variable for the lifetime of the object.
class ScopedEnv {
  public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string mName;
    std::optional<std::string> mOld;
};

} // namespace KorvaneTest
