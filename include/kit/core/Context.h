#pragma once

#include "kit/core/Component.h"
#include "kit/core/TickableList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Kit {

class ControlDeck;
class Window;
struct AudioSettings;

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
    // The platform's standard assembly. Adds, in this order: the logger (log file "logs/<name>.log",
    // initialised at once), the settings file (settingsFile, relative to the application folder), the
    // console variables, a thread pool of processors - 1 - reservedThreads workers (at least 1), the
    // resource manager, the control deck, a crash handler, the console, the window, the audio output,
    // the event registry and the file drop. The resource manager starts on the archive paths, or when
    // there are none on the settings "Game.Main Archive" (default: the application folder) and
    // "Game.Patches Archive" (default: its "mods" folder); then the console, window, file drop and
    // audio are initialised and a Bridge child is told. Empty, after a line that says why, when the
    // logger cannot start, the deck or window is missing, or no resource archive can be opened.
    static std::shared_ptr<Context>
    CreateDefaultInstance(const std::string& name, const std::string& shortName,
                          const std::string& settingsFile, const std::vector<std::string>& archivePaths,
                          const std::unordered_set<std::uint32_t>& validHashes, std::int32_t reservedThreads,
                          AudioSettings audioSettings, std::shared_ptr<Window> window,
                          std::shared_ptr<ControlDeck> controlDeck);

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
