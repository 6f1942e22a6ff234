#pragma once

#include "kit/core/Component.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace Kit {

class Config;
class Window;

// One step of upgrading an older settings file: rewrites what settings of versions below GetVersion
// looked like into their current form.
class ConfigVersionUpdater {
  public:
    explicit ConfigVersionUpdater(std::uint32_t version) : mVersion(version) {}
    virtual ~ConfigVersionUpdater() = default;

    virtual void Update(Config& config) = 0;
    std::uint32_t GetVersion() const { return mVersion; }

  private:
    std::uint32_t mVersion;
};

// The settings file (korvane.cfg.json). Values are addressed by dotted keys, each dot one level of
// nesting in the file. The setters change memory only; Save writes the file atomically, so a failed
// save leaves the previous file as it was. A path of "None" means no file at all.
//
// Every operation takes the component's lock, so the main thread and the game's threads may use one
// Config at the same time. Saves are serialised process-wide and write what was current when they
// began; the disk write itself runs outside the component's lock.
class Config : public Component {
  public:
    Config(std::string path, std::shared_ptr<Window> window);
    ~Config() override;

    // "A.B.C" -> "/A/B/C". Nothing is escaped.
    static std::string FormatNestedKey(const std::string& key);

    // Levels a setting nests at most. The file is written indented, so its size grows with the
    // square of the depth: a two-kilobyte legacy file of slashes once made fifteen megabytes. Deeper
    // settings are neither stored nor loaded (with a warning); the real ones nest a few levels.
    static constexpr std::size_t kMaxDepth = 32;
    // How deeply a JSON text nests its arrays and objects, in one pass over the text that builds
    // nothing: a file deeper than kMaxDepth is refused before the JSON library's recursive parts
    // (flattening, writing) could run out of stack on it. The JSON library takes a zero byte as the
    // end of its input, so the count ends there too: it judges what the parser reads.
    static std::size_t JsonNestingDepth(std::string_view text);
    // The offset of the first zero byte in a settings file's text, or npos. No settings file the
    // program writes holds one; the parser would stop at it and take what follows for nothing, so
    // such a file is damaged, whatever comes before.
    static std::size_t ZeroByteAt(std::string_view text);
    // The largest settings file read; the program's own are a few kilobytes.
    static constexpr std::uint64_t kMaxFileSize = 67108864;

    const std::string& GetPath() const { return mPath; }

    // Reads the file again; what was not saved is lost. Nothing there, a folder or a FIFO gives
    // empty settings; a file that cannot be read (nor even looked at: a loop of links) is logged and
    // gives them too. A link to a file that is not there gives them with a line, and is kept from
    // the saves until a later read finds a file. It never throws.
    void Reload();
    // Writes the settings to the file. True when the file was written (false for the path "None" and
    // on every failure, which is logged; the previous file is then kept). Callers may ignore it. A
    // link at the path is written through, to the file it names; a FIFO, a device or a loop of links
    // there is refused and kept, and so is a link to no file found by the read (not logged again).
    bool Save();
    // Why the last save failed, in the user's words (the file, the system's reason, the old file
    // kept); empty once a save wrote the file, and before any.
    std::string GetSaveError() const;

    nlohmann::json GetNestedJson(const std::string& key) const;
    // The nested form as last read or saved; the setters do not refresh it.
    nlohmann::json GetJson() const;

    // The stored value when it has the getter's JSON type, otherwise the default.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    bool GetBool(const std::string& key, bool defaultValue = false) const;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
    std::uint32_t GetUInt(const std::string& key, std::uint32_t defaultValue = 0) const;
    bool Contains(const std::string& key) const;

    // A leaf replaces whatever stood at its key, and any stored value that could not be nested
    // together with it (a leaf at one of its parent keys, or leaves below its own key).
    void SetString(const std::string& key, const std::string& value);
    void SetFloat(const std::string& key, float value);
    void SetBool(const std::string& key, bool value);
    void SetInt(const std::string& key, std::int32_t value);
    void SetUInt(const std::string& key, std::uint32_t value);
    // Removes only a leaf stored under exactly this key.
    void Erase(const std::string& key);
    // Both save at once.
    void SetBlock(const std::string& key, const nlohmann::json& value);
    void EraseBlock(const std::string& key);
    // Copies one leaf (not a subtree).
    void Copy(const std::string& sourceKey, const std::string& targetKey);

    // False, and nothing added, when an updater for that version is registered already.
    bool RegisterVersionUpdater(const std::shared_ptr<ConfigVersionUpdater>& updater);
    // Runs, in ascending order, every updater newer than the stored "ConfigVersion", then saves.
    void RunVersionUpdates();

  private:
    void SetLeaf(const std::string& key, nlohmann::json value);
    // Walks the dotted key through the nested form and stores (or with an empty value removes) the
    // member at its end, then flattens the result back and saves.
    void ChangeBlock(const std::string& key, const nlohmann::json* value);
    // The nested form of the current leaves, rebuilt only after they changed. Under the lock.
    const nlohmann::json& ReadForm() const;

    mutable std::mutex mMutex;
    nlohmann::json mFlattenedJson;
    nlohmann::json mNestedJson;
    // What reads look values up in: the leaves nested, kept until a leaf changes.
    mutable nlohmann::json mReadForm;
    mutable bool mReadFormValid = false;
    const std::string mPath;
    std::map<std::uint32_t, std::shared_ptr<ConfigVersionUpdater>> mVersionUpdaters;
    std::shared_ptr<Window> mWindow;
    std::string mSaveError; // under mMutex
    // The file a link at the path named when the read found none there; empty otherwise. Under mMutex.
    std::string mKeptLink;
};

} // namespace Kit
