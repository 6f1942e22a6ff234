#pragma once

#include "kit/config/Color.h"
#include "kit/core/Component.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Kit {

class Config;
struct CVarAccess;

enum class ConsoleVariableType : std::int32_t {
    Integer = 0,
    Float = 1,
    String = 2,
    Color = 3,
    Color24 = 4,
};

// One console variable: its type and the member of the value that type makes valid. A string
// variable owns its text; StringValue points into it.
class CVar {
  public:
    CVar() = default;
    CVar(const CVar& other);
    CVar& operator=(const CVar& other);

    ConsoleVariableType Type = ConsoleVariableType::Integer;
    union {
        std::int32_t IntegerValue;
        float FloatValue;
        const char* StringValue = nullptr;
        RgbaColor ColorValue;
        RgbColor Color24Value;
    };

  private:
    friend struct CVarAccess;

    std::shared_ptr<const std::string> mText;
    // The current text as GetString handed it out (see ConsoleVariable::kKeptTexts); set on first
    // use, never copied with the record.
    mutable std::atomic<const char*> mPersistentText = nullptr;
};

// The program's typed settings by name, kept in memory and persisted under "CVars" of the settings
// file. Setting changes memory only; Save writes the file.
//
// One lock guards the table, so any thread may read and set variables while others do. Get hands
// out a copy of the record as it was.
//
// GetString hands out text that stays valid while the caller uses it, however the variable changes
// meanwhile: the last kKeptTexts distinct texts handed out for each variable name are kept, for the
// rest of the process (past clearing the variable, reloading and destroying this component). A text
// goes only once kKeptTexts other texts of that name have been handed out after it; a caller that
// keeps a text for long copies it.
class ConsoleVariable : public Component {
  public:
    static constexpr std::size_t kKeptTexts = 32;

    // The settings may be empty: then loading, saving and clearing do nothing.
    explicit ConsoleVariable(std::shared_ptr<Config> config);
    ~ConsoleVariable() override;
    // The settings the variables are saved to; may be empty.
    const std::shared_ptr<Config>& GetConfig() const { return mConfig; }

    // A copy of the variable's record, or empty when there is no such variable.
    std::shared_ptr<const CVar> Get(const char* name) const;

    // The value when the variable exists with that type (an RGBA colour serves an RGB request and
    // the other way round), otherwise the default.
    std::int32_t GetInteger(const char* name, std::int32_t defaultValue) const;
    float GetFloat(const char* name, float defaultValue) const;
    // See above for how long the text lives.
    const char* GetString(const char* name, const char* defaultValue) const;
    RgbaColor GetColor(const char* name, RgbaColor defaultValue) const;
    RgbColor GetColor24(const char* name, RgbColor defaultValue) const;

    // Create the variable when needed and give it the type and value.
    void SetInteger(const char* name, std::int32_t value);
    void SetFloat(const char* name, float value);
    void SetString(const char* name, const char* value);
    void SetColor(const char* name, RgbaColor value);
    void SetColor24(const char* name, RgbColor value);

    // Set the default only when no variable of that name exists, whatever its type.
    void RegisterInteger(const char* name, std::int32_t defaultValue);
    void RegisterFloat(const char* name, float defaultValue);
    void RegisterString(const char* name, const char* defaultValue);
    void RegisterColor(const char* name, RgbaColor defaultValue);
    void RegisterColor24(const char* name, RgbColor defaultValue);

    // Removes the variable and its keys in the settings (in memory; the caller saves).
    void ClearVariable(const char* name);
    // Erases everything stored under "CVars." + prefix, saves, and loads again: changes not saved
    // before are lost, also outside the block.
    void ClearBlock(const char* prefix);
    // The target takes the source's type and value; nothing happens when there is no source.
    void CopyVariable(const char* source, const char* target);

    // Rebuilds the table from the settings file (re-read, so unsaved settings are lost) and takes in
    // a legacy cvars.cfg of the application folder once.
    void Load();
    // Writes every variable into the settings and saves the file.
    void Save();

    // While a batch is open, saves are only noted; the last batch to end saves once if any was
    // asked for. A burst of changes that each save (a controller's default mappings: over a hundred
    // on a first start) then writes and flushes the file once instead of each time.
    class SaveBatch {
      public:
        explicit SaveBatch(ConsoleVariable& variables);
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

      private:
        ConsoleVariable& mVariables;
    };

  private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>()(name);
        }
    };
    using Table = std::unordered_map<std::string, std::shared_ptr<CVar>, NameHash, std::equal_to<>>;

    // Runs under the exclusive lock with the variable's record, created when it is missing; the
    // record comes in holding no text.
    template <typename Assign>
    void Set(const char* name, Assign&& assign);
    template <typename Assign>
    void Register(const char* name, Assign&& assign);
    // What the table holds under the name, or null; the caller holds the lock.
    const CVar* Find(const char* name) const;
    bool SaveVariables();

    mutable std::shared_mutex mMutex;
    Table mVariables;
    std::shared_ptr<Config> mConfig;
    // The legacy file was found to be no file it can read, and said so (once a run).
    std::atomic<bool> mLegacyRefused{false};
    // Open save batches, and whether a save was asked for meanwhile; under their own lock.
    std::mutex mBatchMutex;
    int mBatchDepth = 0;
    bool mBatchSavePending = false;
};

} // namespace Kit
