#pragma once

#include "kit/core/Component.h"
#include "kit/core/TickableList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kit {

// The root of the application's object tree, one per process: a component whose children are the
// application's services. Its own Context is itself. It also knows the application's folders.
//
// Destroying it saves the window's state and the settings: the window writes its state into the
// settings, every child but the logger is removed, the settings file is saved, and the logger goes
// last so that the others can log while they are destroyed.
class Context : public Component {
  public:
    // Use CreateInstance; the constructor alone leaves the Context without its self reference.
    Context(const std::string& name, const std::string& shortName);
    ~Context() override;

    // A new, empty Context whose Context is itself.
    static std::shared_ptr<Context> CreateInstance(const std::string& name, const std::string& shortName);
    // A new Context holding the components: each is added, then initialised with an empty JSON
    // object, before the next one is added. An exception from an Init leaves here.
    static std::shared_ptr<Context> CreateInstance(const std::string& name, const std::string& shortName,
                                                   const std::vector<std::shared_ptr<Component>>& components);

    // The application folder: KIT_HOME ("~" and "~/" meaning the home folder), else the folder of
    // APPIMAGE, else the executable's base folder (with its trailing "/"), each made absolute and
    // normalised lexically. The environment is read on every call. Throws std::runtime_error when
    // none of them is available.
    static std::string GetAppDirectoryPath();
    // The folder and the path joined by "/", not normalised.
    static std::string GetPathRelativeToAppDirectory(const std::string& path);
    // The running executable's folder, or "." when it cannot be read.
    static std::string GetExecutableDirectoryPath();
    static std::string GetPathRelativeToExecutableDirectory(const std::string& path);
    // The path in the application folder, else beside the executable, wherever anything exists
    // under that name; otherwise "./" followed by the path.
    static std::string LocateFileAcrossAppDirectories(const std::string& path);

    // The application's short name, used for file names.
    const std::string& GetShortName() const { return mShortName; }
    // Seconds since construction as of the last UpdateElapsedSeconds.
    double GetElapsedSeconds() const { return mElapsedSeconds; }
    double UpdateElapsedSeconds();

    // The tickable components that take part in the tick pass, in their sorted order.
    TickableList& GetTickableList() { return mTickableList; }
    const TickableList& GetTickableList() const { return mTickableList; }
    // Updates the elapsed seconds, then dispatches phase 0 to every tickable of the list, then phase 1,
    // then phase 2, each phase over a snapshot of the list taken when it begins.
    void Tick();

  private:
    std::string mShortName;
    std::int64_t mStartTime;
    double mElapsedSeconds = 0.0;
    TickableList mTickableList;
};

} // namespace Kit
