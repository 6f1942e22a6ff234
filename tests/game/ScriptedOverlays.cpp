/*
 * Stands in for the program's overlays by building a registry whose entries lead back into one
 * object. The constructor writes a block per name into the cartridge image, fills the registry and
 * installs the tables. When the engine runs an overlay, its entry calls Enter on the current
 * object with the overlay's index, and Enter logs the run and picks the answer. The tables hold
 * pointers into this object's vectors, so methods that change them install the tables again. One
 * object can be current at a time.
 */
#include "ScriptedOverlays.h"

#include "game/core/Segments.h"

#include "port/runtime/Overlays.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace KorvaneTest {

namespace {

constexpr std::size_t kMaxOverlays = 96;

ScriptedOverlays* sCurrent = nullptr;

// An entry isn't told which overlay it belongs to, so each index gets a function of its own with
// the number compiled in.
template <std::size_t N>
std::uint32_t Entry(std::uint32_t argument, void* pointer) {
    return sCurrent->Enter(N, argument, pointer);
}

template <std::size_t... N>
constexpr std::array<FragmentEntryFunction, sizeof...(N)> MakeEntries(std::index_sequence<N...>) {
    return {&Entry<N>...};
}

// One entry per possible index, made at compile time; this is why the number of names has a fixed
// ceiling.
constexpr auto kEntries = MakeEntries(std::make_index_sequence<kMaxOverlays>{});

// Slots start at 1, which leaves 0 free for SlotOf to mean that there is no such overlay.
std::uint32_t Slot(std::size_t index) {
    return static_cast<std::uint32_t>(index + 1);
}

} // namespace

ScriptedOverlays::ScriptedOverlays(GameRomBuilder& rom, const std::vector<std::string>& names)
    : mRom(rom), mNames(names) {
    if (names.size() > kMaxOverlays) {
        throw std::invalid_argument("too many scripted overlays");
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        OverlayBlockSpec spec;
        spec.jumpSlot = static_cast<int>(Slot(i));
        mRomStarts.push_back(rom.Add(OverlayBlock(spec)));
        mSlots.push_back(Slot(i));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Each slot has a window of 1 MiB: slot 1 starts at 0x81100000 and slot 20 at 0x82400000.
        // The registry keeps a pointer to the name's characters, so mNames must not change after
        // this.
        const std::uint32_t base = 0x81000000u + (Slot(i) << 20);
        mRegistry.push_back({mRomStarts[i], base, kEntries[i], mNames[i].c_str(), mRomStarts[i] + 64});
    }
    // A zeroed entry closes the list and isn't included in fragmentCount.
    mRegistry.push_back({0, 0, nullptr, nullptr, 0});
    mTables.fragments = mRegistry.data();
    mTables.fragmentCount = static_cast<std::uint32_t>(names.size());
    mTables.displayCommandType = -1;
    Port_InstallGameTables(&mTables);
    sCurrent = this;
}

ScriptedOverlays::~ScriptedOverlays() {
    sCurrent = nullptr;
    Port_InstallGameTables(nullptr);
    Port::ResetOverlaysForTests();
}

void ScriptedOverlays::Script(const std::string& name, std::vector<std::uint32_t> results) {
    mScripts[name] = std::move(results);
}

void ScriptedOverlays::OnRun(const std::string& name, Action action) {
    mActions[name] = std::move(action);
}

std::size_t ScriptedOverlays::IndexOf(const std::string& name) const {
    const auto at = std::find(mNames.begin(), mNames.end(), name);
    if (at == mNames.end()) {
        throw std::invalid_argument("no scripted overlay " + name);
    }
    return static_cast<std::size_t>(at - mNames.begin());
}

void ScriptedOverlays::Link(const std::string& name, FragmentEntryFunction entry) {
    mRegistry[IndexOf(name)].entry = entry;
    Port_InstallGameTables(&mTables);
}

// Addresses already given out by AddFunction keep the old ROM start and slot, so an overlay has to
// be placed before its functions are added.
void ScriptedOverlays::Place(const std::string& name, std::uint32_t romStart, std::uint32_t romEnd,
                             std::uint32_t slot) {
    const std::size_t index = IndexOf(name);
    OverlayBlockSpec spec;
    spec.jumpSlot = static_cast<int>(slot);
    // The loader reads the whole range.
    spec.imageSize = romEnd - romStart;
    mRom.Put(romStart, OverlayBlock(spec));
    mRomStarts[index] = romStart;
    mSlots[index] = slot;
    mRegistry[index].romOffset = romStart;
    mRegistry[index].consoleBase = 0x81000000u + (slot << 20);
    mRegistry[index].romEnd = romEnd;
    Port_InstallGameTables(&mTables);
}

void ScriptedOverlays::SetGameAddresses(std::vector<GameAddressEntry> functions,
                                        std::vector<GameAddressEntry> data) {
    const auto byAddress = [](const GameAddressEntry& a, const GameAddressEntry& b) {
        return a.address < b.address;
    };
    // Both tables are put in address order whatever order the caller used, then kept in members
    // because the installed set points at their elements.
    std::sort(functions.begin(), functions.end(), byAddress);
    std::sort(data.begin(), data.end(), byAddress);
    mGameFunctions = std::move(functions);
    mGameData = std::move(data);
    mTables.functions = mGameFunctions.data();
    mTables.functionCount = static_cast<std::uint32_t>(mGameFunctions.size());
    mTables.data = mGameData.data();
    mTables.dataCount = static_cast<std::uint32_t>(mGameData.size());
    Port_InstallGameTables(&mTables);
}

std::uint32_t ScriptedOverlays::AddFunction(const std::string& name, std::uint32_t offset,
                                            GameFunction function) {
    const std::size_t index = IndexOf(name);
    // For an overlay in slot 64 and offset 0x100 this gives 0x85000100.
    const std::uint32_t address = 0x81000000u + (mSlots[index] << 20) + offset;
    mFunctions.push_back({mRomStarts[index], address, function});
    // Kept ordered by ROM offset, then by address, after every addition.
    std::sort(mFunctions.begin(), mFunctions.end(), [](const CodeAddressEntry& a, const CodeAddressEntry& b) {
        return std::tie(a.romOffset, a.consoleAddress) < std::tie(b.romOffset, b.consoleAddress);
    });
    // The push may have moved the vector's storage, so the pointer is taken anew along with the
    // count.
    mTables.codeAddresses = mFunctions.data();
    mTables.codeAddressCount = static_cast<std::uint32_t>(mFunctions.size());
    Port_InstallGameTables(&mTables);
    return address;
}

// Unlike IndexOf, an unknown name isn't an error here: it gives 0, and Loaded then answers false.
std::uint32_t ScriptedOverlays::SlotOf(const std::string& name) const {
    const auto at = std::find(mNames.begin(), mNames.end(), name);
    return at != mNames.end() ? mSlots[static_cast<std::size_t>(at - mNames.begin())] : 0;
}

bool ScriptedOverlays::Loaded(const std::string& name) const {
    const std::uint32_t slot = SlotOf(name);
    return slot != 0 && FragmentSlot_GetBase(slot) != nullptr;
}

// Forgets the recorded runs only; scripts keep their remaining results and actions stay in place.
void ScriptedOverlays::Clear() {
    mLog.clear();
    mRuns.clear();
}

std::uint32_t ScriptedOverlays::Enter(std::size_t index, std::uint32_t argument, void* pointer) {
    const std::string& name = mNames[index];
    // Logged before the action runs, so notes or nested runs from the action come after this line.
    // The argument is shown as signed: 0xFFFFFFFF reads "-1".
    mLog.push_back(name + " " + std::to_string(static_cast<std::int32_t>(argument)));
    mRuns.push_back({name, argument, pointer});
    // An action takes precedence, and the name's script isn't used up meanwhile.
    if (const auto action = mActions.find(name); action != mActions.end()) {
        return action->second(argument, pointer);
    }
    std::vector<std::uint32_t>& script = mScripts[name];
    if (script.empty()) {
        return 0;
    }
    // A script of 7 and 9 answers 7, then 9, then 0 for every later run.
    const std::uint32_t result = script.front();
    script.erase(script.begin());
    return result;
}

} // namespace KorvaneTest
