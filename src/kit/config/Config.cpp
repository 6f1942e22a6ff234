#include "kit/config/Config.h"

#include "kit/log/Log.h"
#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/RegularFile.h"
#include "kit/utils/StringHelper.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <vector>

namespace Kit {
namespace {

using Json = nlohmann::json;

// Two saves never write the temporary file at once, whichever Config they belong to.
std::mutex& SaveMutex() {
    static std::mutex sMutex;
    return sMutex;
}

// The reference tokens of a flattened key, unescaped the way the JSON library's flatten escapes
// member names ("~1" for "/", "~0" for "~"); keys made by FormatNestedKey contain neither.
std::vector<std::string> PointerTokens(const std::string& pointer) {
    std::vector<std::string> tokens;
    std::size_t start = pointer.find('/');
    while (start != std::string::npos) {
        const std::size_t end = pointer.find('/', start + 1);
        std::string token =
            pointer.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        ReplaceAllInPlace(token, "~1", "/");
        ReplaceAllInPlace(token, "~0", "~");
        tokens.push_back(std::move(token));
        start = end;
    }
    return tokens;
}

std::optional<std::size_t> ArrayIndex(const std::string& token) {
    if (token.empty() || token.size() > 18 || (token.size() > 1 && token[0] == '0') || !IsNumber(token)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::stoull(token));
}

// The member of `node` for one reference token, created on the way as the JSON library's unflatten
// does (a "0" under nothing starts an array). Where that library would throw, this one decides: a
// leaf in the way makes room for the deeper value, a name where an array stands turns the array into
// an object keyed by the indices, and no index beyond the document's size is honoured, so odd keys
// never cost a huge array.
Json& ChildForToken(Json& node, const std::string& token, std::size_t maxIndex) {
    if (node.is_null()) {
        node = token == "0" ? Json::array() : Json::object();
    } else if (node.is_array()) {
        if (const std::optional<std::size_t> index = ArrayIndex(token); index && *index <= maxIndex) {
            return node[*index];
        }
        Json object = Json::object();
        for (std::size_t i = 0; i < node.size(); ++i) {
            object[std::to_string(i)] = std::move(node[i]);
        }
        node = std::move(object);
    } else if (!node.is_object()) {
        node = Json::object();
    }
    if (node.is_array()) {
        return node[0];
    }
    return node[token];
}

std::size_t PointerDepth(const std::string& pointer) {
    return static_cast<std::size_t>(std::count(pointer.begin(), pointer.end(), '/'));
}

// What a warning shows of a key that may be kilobytes long.
std::string Shown(const std::string& key) {
    return key.size() <= 80 ? key : key.substr(0, 80) + "...";
}

// Flattened keys are sorted, so a parent always comes before its leaves.
Json Unflatten(const Json& flattened) {
    Json result;
    if (!flattened.is_object()) {
        return result;
    }
    for (const auto& [pointer, value] : flattened.items()) {
        Json* node = &result;
        for (const std::string& token : PointerTokens(pointer)) {
            node = &ChildForToken(*node, token, flattened.size());
        }
        *node = value;
    }
    return result;
}

} // namespace

Config::Config(std::string path, std::shared_ptr<Window> window)
    : Component("Config"), mFlattenedJson(Json::object()), mNestedJson(Json::object()),
      mPath(std::move(path)), mWindow(std::move(window)) {
    Reload();
    MarkInitialized();
}

Config::~Config() {
    KIT_LOG_TRACE("destruct config");
}

std::size_t Config::JsonNestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') {
            break;
        }
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::size_t Config::ZeroByteAt(std::string_view text) {
    return text.find('\0');
}

std::string Config::FormatNestedKey(const std::string& key) {
    std::string pointer;
    for (const std::string& piece : SplitString(key, ".")) {
        pointer += '/';
        pointer += piece;
    }
    return pointer;
}

void Config::Reload() {
    if (mPath == "None") {
        std::lock_guard lock(mMutex);
        mFlattenedJson = Json::object();
        mReadFormValid = false;
        return;
    }
    // What cannot even be looked at (a loop of links, no permission on a folder of the path) is an
    // unreadable file: said, and the start goes on with empty settings.
    std::string text;
    const RegularFileRead read = ReadRegularFile(mPath, kMaxFileSize, text);
    // A link to a file that is not there (removed, or on a disk not mounted) is the user's: these
    // settings did not come from that file, so none of this run's saves makes it or goes over it.
    // Said once: a read again (the console variables read the file as they start) finds it kept.
    std::string keptLink;
    if (read.status == RegularFileStatus::Missing) {
        if (const LinkedPlace place = PlaceThroughLink(mPath); place.dangling) {
            keptLink = place.file;
            std::unique_lock lock(mMutex);
            const bool told = mKeptLink == keptLink;
            lock.unlock();
            if (!told) {
                KIT_LOG_ERROR("The settings file {} is a link to {}, which does not exist: the settings "
                              "start from their defaults and are not saved in this run; the link is kept",
                              mPath, keptLink);
            }
        }
    }
    if (read.status == RegularFileStatus::Missing || read.status == RegularFileStatus::Folder ||
        read.status == RegularFileStatus::NotRegular) {
        std::lock_guard lock(mMutex);
        mFlattenedJson = Json::object();
        mReadFormValid = false;
        mKeptLink = std::move(keptLink);
        return;
    }
    Json nested = Json::object();
    Json flattened = Json::object();
    if (!read.Read()) {
        KIT_LOG_ERROR("Failed to read config file {}: it {}", mPath, read.Clause());
    } else if (const std::size_t zero = ZeroByteAt(text); zero != std::string::npos) {
        KIT_LOG_ERROR("Failed to parse config file {}: it holds a zero byte at byte {} of {}", mPath, zero,
                      text.size());
    } else if (JsonNestingDepth(text) > kMaxDepth) {
        KIT_LOG_ERROR("Failed to parse config file {}: it nests deeper than {} levels", mPath, kMaxDepth);
    } else {
        try {
            nested = Json::parse(text, nullptr, true, false);
            flattened = nested.flatten();
        } catch (const Json::exception& e) {
            KIT_LOG_ERROR("Failed to parse config file {}: {}", mPath, e.what());
            nested = Json::object();
            flattened = Json::object();
        } catch (const std::exception& e) {
            KIT_LOG_ERROR("Unexpected error loading config file {}: {}", mPath, e.what());
            nested = Json::object();
            flattened = Json::object();
        }
    }
    std::lock_guard lock(mMutex);
    mNestedJson = std::move(nested);
    mFlattenedJson = std::move(flattened);
    mReadFormValid = false;
    mKeptLink.clear();
}

bool Config::Save() {
    std::lock_guard saveLock(SaveMutex());
    std::string text;
    {
        std::lock_guard lock(mMutex);
        mNestedJson = ReadForm();
        if (mPath == "None") {
            return false;
        }
        if (!mKeptLink.empty()) {
            // Said when it was read.
            mSaveError = "The settings could not be saved to " + mPath + ": it is a link to " + mKeptLink +
                         ", which does not exist; the link was kept as it is.";
            return false;
        }
        try {
            text = mNestedJson.dump(4, ' ', false, Json::error_handler_t::strict);
        } catch (const Json::exception& e) {
            KIT_LOG_ERROR("Failed to save config file {}: {}", mPath, e.what());
            mSaveError = "The settings could not be saved to " + mPath + ": " + e.what() + ".";
            return false;
        }
    }
    // A settings file that is a link (into a synced or a dotfiles folder) is written through, its
    // temporary beside the file it names.
    std::string why;
    const AtomicWriteStatus written =
        WriteFileAtomicallyThrough(mPath, mPath + ".tmp", text.data(), text.size(), &why);
    const std::string reason = std::strerror(errno);
    if (written == AtomicWriteStatus::Written) {
        std::lock_guard lock(mMutex);
        mSaveError.clear();
        return true;
    }
    // The log has the writer's words (the step, the file, the system's reason); the user the
    // system's reason. What is no file was kept as it was; a file keeps what it held.
    const bool notAFile = written == AtomicWriteStatus::NotAFile;
    KIT_LOG_ERROR("Failed to save config file {}: {}{}", mPath, why,
                  notAFile ? "" : "; the previous file was kept");
    // Kept for the user interface, which has its own place to say it.
    std::lock_guard lock(mMutex);
    mSaveError = "The settings could not be saved to " + mPath + ": " +
                 (notAFile ? why + "." : reason + "; the previous file was kept.");
    return false;
}

std::string Config::GetSaveError() const {
    std::lock_guard lock(mMutex);
    return mSaveError;
}

const Json& Config::ReadForm() const {
    if (!mReadFormValid) {
        mReadForm = Unflatten(mFlattenedJson);
        mReadFormValid = true;
    }
    return mReadForm;
}

Json Config::GetNestedJson(const std::string& key) const {
    const std::vector<std::string> pieces = SplitString(key, ".");
    std::lock_guard lock(mMutex);
    if (!mFlattenedJson.is_object()) {
        return mFlattenedJson;
    }
    const Json& working = ReadForm();
    if (pieces.size() <= 1) {
        if (working.is_object()) {
            if (auto it = working.find(key); it != working.end()) {
                return *it;
            }
        }
        return nullptr;
    }
    // A piece that cannot be followed is skipped; the walk goes on from where it stands.
    static const Json sNull;
    const Json* current = &working;
    for (const std::string& piece : pieces) {
        const bool isObject = current->is_object();
        const auto it = isObject ? current->find(piece) : current->end();
        const bool found = isObject && it != current->end();
        if (found) {
            current = &*it;
        } else if (piece == "*") {
            current = &sNull;
        }
    }
    return *current;
}

Json Config::GetJson() const {
    std::lock_guard lock(mMutex);
    return mNestedJson;
}

std::string Config::GetString(const std::string& key, const std::string& defaultValue) const {
    const Json value = GetNestedJson(key);
    if (value.is_string() && !value.get_ref<const std::string&>().empty()) {
        return value.get<std::string>();
    }
    return defaultValue;
}

float Config::GetFloat(const std::string& key, float defaultValue) const {
    const Json value = GetNestedJson(key);
    return value.is_number_float() ? static_cast<float>(value.get<double>()) : defaultValue;
}

bool Config::GetBool(const std::string& key, bool defaultValue) const {
    const Json value = GetNestedJson(key);
    return value.is_boolean() ? value.get<bool>() : defaultValue;
}

std::int32_t Config::GetInt(const std::string& key, std::int32_t defaultValue) const {
    const Json value = GetNestedJson(key);
    if (value.is_number_unsigned()) {
        return static_cast<std::int32_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        return static_cast<std::int32_t>(value.get<std::int64_t>());
    }
    return defaultValue;
}

std::uint32_t Config::GetUInt(const std::string& key, std::uint32_t defaultValue) const {
    const Json value = GetNestedJson(key);
    return value.is_number_unsigned() ? static_cast<std::uint32_t>(value.get<std::uint64_t>()) : defaultValue;
}

bool Config::Contains(const std::string& key) const {
    return !GetNestedJson(key).is_null();
}

void Config::SetString(const std::string& key, const std::string& value) {
    SetLeaf(key, value);
}

void Config::SetFloat(const std::string& key, float value) {
    SetLeaf(key, static_cast<double>(value));
}

void Config::SetBool(const std::string& key, bool value) {
    SetLeaf(key, value);
}

void Config::SetInt(const std::string& key, std::int32_t value) {
    SetLeaf(key, static_cast<std::int64_t>(value));
}

void Config::SetUInt(const std::string& key, std::uint32_t value) {
    SetLeaf(key, static_cast<std::uint64_t>(value));
}

void Config::SetLeaf(const std::string& key, Json value) {
    const std::string pointer = FormatNestedKey(key);
    if (PointerDepth(pointer) > kMaxDepth) {
        KIT_LOG_WARN("Setting {} not stored: settings nest at most {} levels", Shown(key), kMaxDepth);
        return;
    }
    std::lock_guard lock(mMutex);
    if (!mFlattenedJson.is_object()) {
        mFlattenedJson = Json::object();
    }
    auto& leaves = mFlattenedJson.get_ref<Json::object_t&>();
    // A nested document cannot hold a leaf that is also the parent of another: the newer one wins.
    const std::string below = pointer + "/";
    for (auto it = leaves.lower_bound(below); it != leaves.end() && it->first.starts_with(below);) {
        it = leaves.erase(it);
    }
    leaves.erase(std::string());
    for (std::size_t slash = pointer.find('/', 1); slash != std::string::npos;
         slash = pointer.find('/', slash + 1)) {
        leaves.erase(pointer.substr(0, slash));
    }
    leaves[pointer] = std::move(value);
    mReadFormValid = false;
}

void Config::Erase(const std::string& key) {
    const std::string pointer = FormatNestedKey(key);
    std::lock_guard lock(mMutex);
    if (mFlattenedJson.is_object() && mFlattenedJson.erase(pointer) > 0) {
        mReadFormValid = false;
    }
}

void Config::SetBlock(const std::string& key, const Json& value) {
    ChangeBlock(key, &value);
}

void Config::EraseBlock(const std::string& key) {
    ChangeBlock(key, nullptr);
}

void Config::ChangeBlock(const std::string& key, const Json* value) {
    {
        std::lock_guard lock(mMutex);
        Json working = ReadForm();
        Json* parent = &working;
        std::string member = key;
        bool reached = true;
        if (key.find('.') != std::string::npos) {
            // Only a path whose every earlier piece exists is changed.
            const std::vector<std::string> pieces = SplitString(key, ".");
            for (std::size_t i = 0; i + 1 < pieces.size() && reached; ++i) {
                auto it = parent->is_object() ? parent->find(pieces[i]) : parent->end();
                reached = parent->is_object() && it != parent->end();
                if (reached) {
                    parent = &*it;
                }
            }
            member = pieces.back();
        }
        if (reached && value != nullptr && (parent->is_object() || parent->is_null())) {
            (*parent)[member] = *value;
        } else if (reached && value == nullptr && parent->is_object()) {
            parent->erase(member);
        }
        mFlattenedJson = working.flatten();
        mReadFormValid = false;
    }
    Save();
}

void Config::Copy(const std::string& sourceKey, const std::string& targetKey) {
    Json value;
    {
        std::lock_guard lock(mMutex);
        if (!mFlattenedJson.is_object()) {
            return;
        }
        const auto it = mFlattenedJson.find(FormatNestedKey(sourceKey));
        if (it == mFlattenedJson.end()) {
            return;
        }
        value = *it;
    }
    SetLeaf(targetKey, std::move(value));
}

bool Config::RegisterVersionUpdater(const std::shared_ptr<ConfigVersionUpdater>& updater) {
    if (!updater) {
        return false;
    }
    std::lock_guard lock(mMutex);
    return mVersionUpdaters.emplace(updater->GetVersion(), updater).second;
}

void Config::RunVersionUpdates() {
    std::vector<std::shared_ptr<ConfigVersionUpdater>> updaters;
    {
        std::lock_guard lock(mMutex);
        for (const auto& [version, updater] : mVersionUpdaters) {
            updaters.push_back(updater);
        }
    }
    const auto storedVersion = [this] {
        const Json stored = GetNestedJson("ConfigVersion");
        return stored.is_number_unsigned() ? stored.get<std::uint64_t>() : 0;
    };
    // The stored version is read before every updater, so one that sets a higher version itself
    // makes the updaters up to that version skip; its version is therefore never lowered afterwards.
    for (const std::shared_ptr<ConfigVersionUpdater>& updater : updaters) {
        if (storedVersion() < updater->GetVersion()) {
            updater->Update(*this);
            if (storedVersion() < updater->GetVersion()) {
                SetUInt("ConfigVersion", updater->GetVersion());
            }
        }
    }
    Save();
}

} // namespace Kit
