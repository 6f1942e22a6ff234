#pragma once

// Overlays of the program's registry played by the test: each name gets a small overlay block in
// the synthetic cartridge image, a slot of its own and an entry that logs the run ("name argument")
// and answers from the name's script (its results in order, then 0) or its action. Overlays that
// are only loaded, never run, log nothing. Installs the registry while it lives.

#include "support/GameRomBuilder.h"

#include "port/runtime/GameTables.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace KorvaneTest {

class ScriptedOverlays {
  public:
    struct Run {
        std::string name;
        std::uint32_t argument;
        void* pointer;
    };
    using Action = std::function<std::uint32_t(std::uint32_t argument, void* pointer)>;

    ScriptedOverlays(GameRomBuilder& rom, const std::vector<std::string>& names);
    ~ScriptedOverlays();
    ScriptedOverlays(const ScriptedOverlays&) = delete;
    ScriptedOverlays& operator=(const ScriptedOverlays&) = delete;

    void Script(const std::string& name, std::vector<std::uint32_t> results);
    // Runs instead of the script; its answer is the result.
    void OnRun(const std::string& name, Action action);
    // The overlay's registry entry becomes the program's own entry: its runs are no longer logged.
    void Link(const std::string& name, FragmentEntryFunction entry);
    // The overlay moves to the ROM range and slot the program's own tables give it (its block is
    // written there into the image).
    void Place(const std::string& name, std::uint32_t romStart, std::uint32_t romEnd, std::uint32_t slot);
    // A compiled function of the overlay at the offset into its window; its console address.
    std::uint32_t AddFunction(const std::string& name, std::uint32_t offset, GameFunction function);
    // Game functions and data by console address in the same table set (a battle's move handlers
    // and scripts, say); the data must outlive the set.
    void SetGameAddresses(std::vector<GameAddressEntry> functions, std::vector<GameAddressEntry> data);
    // The slot the overlay is loaded into.
    std::uint32_t SlotOf(const std::string& name) const;
    // Whether the overlay is loaded into its slot now.
    bool Loaded(const std::string& name) const;

    // "name argument" per run, in order; other lines the test adds with Note.
    std::vector<std::string> Log() const { return mLog; }
    const std::vector<Run>& Runs() const { return mRuns; }
    void Note(std::string line) { mLog.push_back(std::move(line)); }
    void Clear();

    std::uint32_t Enter(std::size_t index, std::uint32_t argument, void* pointer);

  private:
    // Throws for a name the set does not have.
    std::size_t IndexOf(const std::string& name) const;

    GameRomBuilder& mRom;
    std::vector<std::string> mNames;
    std::vector<std::uint32_t> mRomStarts;
    std::vector<std::uint32_t> mSlots;
    std::vector<FragmentRegistryEntry> mRegistry;
    std::vector<CodeAddressEntry> mFunctions;
    std::vector<GameAddressEntry> mGameFunctions;
    std::vector<GameAddressEntry> mGameData;
    GameTables mTables{};
    std::map<std::string, std::vector<std::uint32_t>> mScripts;
    std::map<std::string, Action> mActions;
    std::vector<std::string> mLog;
    std::vector<Run> mRuns;
};

} // namespace KorvaneTest
