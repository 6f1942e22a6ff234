/*
 * Keeps named, typed variables in one in-memory table and moves them to and from the "CVars" part
 * of the settings. Load builds a fresh table from the settings and then from the old text file,
 * and swaps it in; the setters change records in place through Slot, and SaveVariables copies the
 * table out before writing it to the settings. Getters take mMutex shared, while whatever changes
 * the table takes it exclusively. Changing a variable does not write it out: that takes a Save,
 * which an open SaveBatch puts off until the last batch ends.
 */
#include "kit/config/ConsoleVariable.h"

#include "kit/config/Config.h"
#include "kit/core/Context.h"
#include "kit/log/Log.h"
#include "kit/utils/filesystemtools/RegularFile.h"
#include "kit/utils/StringHelper.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include <unistd.h>

namespace Kit {

// What the component's helpers may do with a record's text.
struct CVarAccess {
    // Needs the record to itself, by the exclusive lock or because the table is still private to
    // Load; that is why a relaxed store is enough. Dropping mText does not invalidate pointers
    // GetString gave out, since KeepHandedOutText holds its own reference to those texts.
    static void ClearValue(CVar& record) {
        record.mText.reset();
        record.mPersistentText.store(nullptr, std::memory_order_relaxed);
        record.StringValue = nullptr;
    }

    // StringValue points into the text that mText owns, so the two must change together. The
    // pointer is read before the move, after which the parameter is empty. A cached persistent
    // text is not reset here: the record is expected to come from Slot, which has cleared it.
    static void SetText(CVar& record, std::shared_ptr<const std::string> text) {
        record.Type = ConsoleVariableType::String;
        record.StringValue = text->c_str();
        record.mText = std::move(text);
    }

    static const char* PersistentText(const CVar& record, std::string_view name);
};

namespace {

using Json = nlohmann::json;

// The old format's files were a few kilobytes of "name = value" lines.
constexpr std::uint64_t kLargestLegacyFile = 1ull << 20;

// What SaveVariables writes below a colour's key, plus the dot, so a part can be appended
// directly: "gTint" and ".R" give "gTint.R". A part added to the saved form must be added here
// too, or ClearVariable would leave it behind.
constexpr std::array<const char*, 5> kColorParts = {".A", ".B", ".G", ".R", ".Type"};

// Being transparent, together with std::equal_to<>, lets the map be searched by string_view
// without building a std::string for each lookup.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>()(text);
    }
};

// The texts GetString has handed out: for each variable name the last kKeptTexts distinct ones,
// the most recently handed out last. A caller of GetString (C code of the game among them) cannot
// tell when it is done with the pointer, so a text is kept while the name hands out fewer than
// kKeptTexts others, whatever happens to the variable meanwhile; the bound keeps a variable that
// changes all the time from growing memory. Never destroyed, which keeps the texts valid for code
// running during static destruction too.
const char* KeepHandedOutText(std::string_view name, const std::shared_ptr<const std::string>& text) {
    // Has its own mutex because GetString holds the table's lock only shared, so several readers
    // can arrive here at once.
    struct Kept {
        std::mutex mutex;
        std::unordered_map<std::string, std::deque<std::shared_ptr<const std::string>>, TextHash,
                           std::equal_to<>>
            byName;
    };
    static Kept* sKept = new Kept();
    std::lock_guard lock(sKept->mutex);
    auto it = sKept->byName.find(name);
    if (it == sKept->byName.end()) {
        it = sKept->byName.emplace(std::string(name), std::deque<std::shared_ptr<const std::string>>()).first;
    }
    std::deque<std::shared_ptr<const std::string>>& texts = it->second;
    // Texts are compared by content, not by address. A variable that alternates between two values
    // therefore takes up two entries, however often it changes.
    const auto same =
        std::find_if(texts.begin(), texts.end(),
                     [&](const std::shared_ptr<const std::string>& kept) { return *kept == *text; });
    // An equal text already kept is preferred to the new one, so pointers given out earlier and
    // now are the same. The shared_ptr is copied before the erase below, which destroys the entry
    // that "same" refers to.
    std::shared_ptr<const std::string> handedOut = same != texts.end() ? *same : text;
    if (same != texts.end()) {
        texts.erase(same);
    }
    // Goes to the back even when it was kept before. With "a", "b" kept, handing out "a" again
    // gives "b", "a", so "b" is the next one to be dropped.
    texts.push_back(handedOut);
    if (texts.size() > ConsoleVariable::kKeptTexts) {
        texts.pop_front();
    }
    return handedOut->c_str();
}

// The text is const and shared, so the table, copies of a record and the handed-out list can hold
// the same characters without copying them again.
std::shared_ptr<const std::string> MakeText(std::string_view text) {
    return std::make_shared<const std::string>(text);
}

// The record under the name, created when missing, with its previous value (and text) released.
template <typename Table>
CVar& Slot(Table& table, std::string_view name) {
    auto it = table.find(name);
    if (it == table.end()) {
        it = table.emplace(std::string(name), nullptr).first;
    }
    if (!it->second) {
        // Also covers a name that is present with a null record, so the reference returned below
        // is valid in both cases.
        it->second = std::make_shared<CVar>();
    }
    // Type keeps its old value until the caller assigns, so each use of Slot must be followed by
    // an assignment before the lock is released.
    CVarAccess::ClearValue(*it->second);
    return *it->second;
}

// This and the other Assign helpers set Type together with the value, because the getters choose
// the member to read by Type alone. They do not release a text, which Slot has already done.
void AssignInteger(CVar& record, std::int32_t value) {
    record.Type = ConsoleVariableType::Integer;
    record.IntegerValue = value;
}

void AssignFloat(CVar& record, float value) {
    record.Type = ConsoleVariableType::Float;
    record.FloatValue = value;
}

void AssignColor(CVar& record, RgbaColor value) {
    record.Type = ConsoleVariableType::Color;
    record.ColorValue = value;
}

void AssignColor24(CVar& record, RgbColor value) {
    record.Type = ConsoleVariableType::Color24;
    record.Color24Value = value;
}

// A stored colour part: a number (a float truncated) keeps its low 8 bits, a boolean is 0 or 1;
// anything else, or a missing part, is 0.
std::uint8_t ColorPart(const Json& object, const char* part) {
    const auto it = object.find(part);
    if (it == object.end()) {
        return 0;
    }
    // Tested before is_number_integer, which is true for unsigned numbers as well; this way values
    // above the signed 64-bit range are read as what they are. Only the low byte stays: 300
    // becomes 44, and -1 in the branch below becomes 255.
    if (it->is_number_unsigned()) {
        return static_cast<std::uint8_t>(it->get<std::uint64_t>());
    }
    if (it->is_number_integer()) {
        return static_cast<std::uint8_t>(it->get<std::int64_t>());
    }
    if (it->is_number_float()) {
        const double value = std::trunc(it->get<double>());
        // Converting a double that does not fit into an int64 is undefined, so infinities, NaN and
        // magnitudes from 9.0e18 up give 0. Within the limit 2.9 has become 2 and -1.5 has become
        // -1, which is stored as 255.
        return std::isfinite(value) && std::fabs(value) < 9.0e18
                   ? static_cast<std::uint8_t>(static_cast<std::int64_t>(value))
                   : 0;
    }
    if (it->is_boolean()) {
        return it->get<bool>() ? 1 : 0;
    }
    return 0;
}

// Either kind of colour serves both getters; an RGB colour is opaque.
std::optional<RgbaColor> ColorOf(const CVar* record) {
    if (record != nullptr && record->Type == ConsoleVariableType::Color) {
        return record->ColorValue;
    }
    if (record != nullptr && record->Type == ConsoleVariableType::Color24) {
        return RgbaColor{record->Color24Value.r, record->Color24Value.g, record->Color24Value.b, 255};
    }
    return std::nullopt;
}

// The is_string test must come before get_ref, which throws when the stored type differs. The
// comparison is exact, so "rgba" is not "RGBA".
bool HasType(const Json& object, const char* type) {
    const auto it = object.find("Type");
    return it != object.end() && it->is_string() && it->get_ref<const std::string&>() == type;
}

// Flattens nested objects into dotted names: with prefix "gA", a member "B" becomes "gA.B". An
// object marked as a colour becomes a single variable instead of being descended into; one without
// a known "Type" ends up as separate variables such as "gA.R". Nulls and arrays found as members
// set nothing. A name met twice keeps the later value.
template <typename Table>
void Walk(Table& table, const Json& value, std::string prefix) {
    if (!value.is_object() && !value.is_array()) {
        return;
    }
    if (!prefix.empty()) {
        prefix += '.';
    }
    for (const auto& item : value.items()) {
        const std::string name = prefix + item.key();
        const Json& member = item.value();
        if (member.is_object() && HasType(member, "RGBA")) {
            AssignColor(Slot(table, name), {ColorPart(member, "R"), ColorPart(member, "G"),
                                            ColorPart(member, "B"), ColorPart(member, "A")});
        } else if (member.is_object() && HasType(member, "RGB")) {
            AssignColor24(Slot(table, name),
                          {ColorPart(member, "R"), ColorPart(member, "G"), ColorPart(member, "B")});
        } else if (member.is_object()) {
            Walk(table, member, name);
        } else if (member.is_string()) {
            CVarAccess::SetText(Slot(table, name), MakeText(member.get_ref<const std::string&>()));
        } else if (member.is_boolean()) {
            AssignInteger(Slot(table, name), member.get<bool>() ? 1 : 0);
        } else if (member.is_number_unsigned()) {
            // Only the low 32 bits are kept, so 4294967295 is stored as -1. As in ColorPart, the
            // unsigned case has to precede the integer one.
            AssignInteger(Slot(table, name), static_cast<std::int32_t>(member.get<std::uint64_t>()));
        } else if (member.is_number_integer()) {
            AssignInteger(Slot(table, name), static_cast<std::int32_t>(member.get<std::int64_t>()));
        } else if (member.is_number_float()) {
            AssignFloat(Slot(table, name), static_cast<float>(member.get<double>()));
        }
    }
}

// True when the whole text (but trailing white space) reads as a T.
template <typename T>
bool ReadsAs(const std::string& text, T& value) {
    // For "3.5" an integer read stops at ".5", so the end is not reached and the answer is false,
    // while a float read takes it all. Skipping white space before the end test lets the '\r' of a
    // CRLF line pass.
    std::istringstream in(text);
    in >> value;
    if (in.fail()) {
        return false;
    }
    in >> std::ws;
    return in.eof();
}

// Lines "name = value" of the old text format. Returns how many lines set a variable.
template <typename Table>
std::size_t ImportLegacyLines(Table& table, const std::string& text) {
    std::size_t imported = 0;
    for (const std::string& line : SplitString(text, "\n")) {
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string> pieces = SplitString(line, " = ");
        // A line without " = " has no value and is skipped; it does not count as imported.
        if (pieces.size() < 2) {
            continue;
        }
        const std::string& name = pieces[0];
        const std::string& value = pieces[1];
        bool set = false;
        // A '#' marks a colour only when there is no quote, so a quoted text may contain '#'. The
        // digits are read as one RGBA number, highest byte first: "#FF8000FF" gives R 255, G 128,
        // B 0, A 255. The cut at '\r' handles CRLF lines; without one, find gives npos and the
        // whole text stays.
        if (!value.empty() && !Contains(value, "\"") && Contains(value, "#")) {
            std::string digits = RemoveAll(value, "#");
            digits = digits.substr(0, digits.find('\r'));
            const auto rgba = static_cast<std::uint32_t>(StrToULL(digits, 16));
            AssignColor(Slot(table, name),
                        {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                         static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)});
            set = true;
        } else if (!value.empty() && Contains(value, "\"")) {
            CVarAccess::SetText(Slot(table, name), MakeText(RemoveAll(value, "\"")));
            set = true;
        }
        // A number is a float first and an integer when it also reads as one, so "3" ends as 3.
        if (float asFloat = 0.0f; ReadsAs(value, asFloat)) {
            AssignFloat(Slot(table, name), asFloat);
            set = true;
        }
        if (std::int32_t asInteger = 0; ReadsAs(value, asInteger)) {
            AssignInteger(Slot(table, name), asInteger);
            set = true;
        }
        // Counts lines, not assignments: "gX = 3" is assigned as a float and again as an integer
        // but adds 1.
        imported += set ? 1 : 0;
    }
    return imported;
}

} // namespace

// The first call after a change registers the text with KeepHandedOutText; later ones take only
// the atomic load. Callers hold the table's lock at least shared, so mText cannot change
// meanwhile. Two readers racing here get the same pointer, as the second finds an equal text
// already kept. The release store pairs with the acquire load, so a reader that sees the pointer
// also sees the characters.
const char* CVarAccess::PersistentText(const CVar& record, std::string_view name) {
    if (const char* text = record.mPersistentText.load(std::memory_order_acquire)) {
        return text;
    }
    static const auto kNoText = std::make_shared<const std::string>();
    const char* text = KeepHandedOutText(name, record.mText ? record.mText : kNoText);
    record.mPersistentText.store(text, std::memory_order_release);
    return text;
}

// Relies on the members' default initialisers and leaves the copying to the assignment, so the
// rules for the text and its cached pointer stand in one place.
CVar::CVar(const CVar& other) {
    *this = other;
}

CVar& CVar::operator=(const CVar& other) {
    if (this != &other) {
        Type = other.Type;
        // The value is copied as bytes without asking which kind Type selects. For a string that
        // copies the pointer, which stays valid because the copy shares ownership of the text
        // through mText.
        std::memcpy(static_cast<void*>(&StringValue), static_cast<const void*>(&other.StringValue),
                    sizeof(StringValue));
        mText = other.mText;
        // A copy hands out its text anew: the one cached belongs to the source's name.
        mPersistentText.store(nullptr, std::memory_order_relaxed);
    }
    return *this;
}

// Loads before marking the component initialized, so whoever waits for IsInitialized finds the
// stored values in place.
ConsoleVariable::ConsoleVariable(std::shared_ptr<Config> config)
    : Component("ConsoleVariables"), mConfig(std::move(config)) {
    Load();
    MarkInitialized();
}

ConsoleVariable::~ConsoleVariable() {
    KIT_LOG_TRACE("destruct console variables");
}

// Takes no lock: the caller must hold mMutex, and the pointer is good only while it does. The name
// must not be null, since string_view measures its length.
const CVar* ConsoleVariable::Find(const char* name) const {
    const auto it = mVariables.find(std::string_view(name));
    return it != mVariables.end() ? it->second.get() : nullptr;
}

// Returns a copy, so the caller may keep it after the lock is gone; it does not follow later
// changes. Null means there is no such variable.
std::shared_ptr<const CVar> ConsoleVariable::Get(const char* name) const {
    std::shared_lock lock(mMutex);
    const CVar* record = Find(name);
    return record != nullptr ? std::make_shared<const CVar>(*record) : nullptr;
}

// No conversion takes place: a variable held as a float gives the default here, just as a missing
// one does. GetFloat and GetString are equally strict.
std::int32_t ConsoleVariable::GetInteger(const char* name, std::int32_t defaultValue) const {
    std::shared_lock lock(mMutex);
    const CVar* record = Find(name);
    return record != nullptr && record->Type == ConsoleVariableType::Integer ? record->IntegerValue
                                                                             : defaultValue;
}

float ConsoleVariable::GetFloat(const char* name, float defaultValue) const {
    std::shared_lock lock(mMutex);
    const CVar* record = Find(name);
    return record != nullptr && record->Type == ConsoleVariableType::Float ? record->FloatValue
                                                                           : defaultValue;
}

// The pointer outlives both the lock and a later change of the variable, within the bound
// KeepHandedOutText keeps. When there is no string under the name, the caller's own defaultValue
// pointer comes back.
const char* ConsoleVariable::GetString(const char* name, const char* defaultValue) const {
    std::shared_lock lock(mMutex);
    const CVar* record = Find(name);
    return record != nullptr && record->Type == ConsoleVariableType::String
               ? CVarAccess::PersistentText(*record, name)
               : defaultValue;
}

RgbaColor ConsoleVariable::GetColor(const char* name, RgbaColor defaultValue) const {
    std::shared_lock lock(mMutex);
    return ColorOf(Find(name)).value_or(defaultValue);
}

// Goes through ColorOf like GetColor, so a stored RGBA colour also serves here and just loses its
// alpha.
RgbColor ConsoleVariable::GetColor24(const char* name, RgbColor defaultValue) const {
    std::shared_lock lock(mMutex);
    if (const std::optional<RgbaColor> color = ColorOf(Find(name))) {
        return {color->r, color->g, color->b};
    }
    return defaultValue;
}

// The callable runs with the exclusive lock held, so it must not call back into this component:
// the mutex is not recursive. It gets a cleared record and has to assign type and value.
template <typename Assign>
void ConsoleVariable::Set(const char* name, Assign&& assign) {
    std::unique_lock lock(mMutex);
    assign(Slot(mVariables, name));
}

// Looks up and creates under one exclusive lock, so two threads registering the same name cannot
// both find it missing. An existing variable is left alone even when it has another type, which
// lets loaded values win over registered defaults.
template <typename Assign>
void ConsoleVariable::Register(const char* name, Assign&& assign) {
    std::unique_lock lock(mMutex);
    if (Find(name) == nullptr) {
        assign(Slot(mVariables, name));
    }
}

void ConsoleVariable::SetInteger(const char* name, std::int32_t value) {
    Set(name, [value](CVar& record) { AssignInteger(record, value); });
}

void ConsoleVariable::SetFloat(const char* name, float value) {
    Set(name, [value](CVar& record) { AssignFloat(record, value); });
}

// The value must not be null. The lambda is mutable because it moves its captured text into the
// record.
void ConsoleVariable::SetString(const char* name, const char* value) {
    // The copy is made before the lock is taken.
    Set(name,
        [text = MakeText(value)](CVar& record) mutable { CVarAccess::SetText(record, std::move(text)); });
}

void ConsoleVariable::SetColor(const char* name, RgbaColor value) {
    Set(name, [value](CVar& record) { AssignColor(record, value); });
}

void ConsoleVariable::SetColor24(const char* name, RgbColor value) {
    Set(name, [value](CVar& record) { AssignColor24(record, value); });
}

void ConsoleVariable::RegisterInteger(const char* name, std::int32_t defaultValue) {
    Register(name, [defaultValue](CVar& record) { AssignInteger(record, defaultValue); });
}

void ConsoleVariable::RegisterFloat(const char* name, float defaultValue) {
    Register(name, [defaultValue](CVar& record) { AssignFloat(record, defaultValue); });
}

// Unlike SetString, this builds the text inside the callable, so nothing is allocated when the
// variable already exists.
void ConsoleVariable::RegisterString(const char* name, const char* defaultValue) {
    Register(name, [defaultValue](CVar& record) { CVarAccess::SetText(record, MakeText(defaultValue)); });
}

void ConsoleVariable::RegisterColor(const char* name, RgbaColor defaultValue) {
    Register(name, [defaultValue](CVar& record) { AssignColor(record, defaultValue); });
}

void ConsoleVariable::RegisterColor24(const char* name, RgbColor defaultValue) {
    Register(name, [defaultValue](CVar& record) { AssignColor24(record, defaultValue); });
}

// Removes the variable from both the table and the settings. The second part is needed because
// SaveVariables only sets keys: an entry left in the settings could come back with the next Load.
// Without a settings object nothing happens, in the table either.
void ConsoleVariable::ClearVariable(const char* name) {
    if (!mConfig) {
        return;
    }
    const std::string key = std::string("CVars.") + name;
    bool isColor = false;
    {
        std::unique_lock lock(mMutex);
        const CVar* record = Find(name);
        // Remembered in a local because the record is destroyed below, while the settings are
        // changed only after the table's lock is released.
        isColor = record != nullptr && (record->Type == ConsoleVariableType::Color ||
                                        record->Type == ConsoleVariableType::Color24);
        if (isColor) {
            // Parts of a colour object that was loaded without a known "Type".
            for (const char* part : kColorParts) {
                mVariables.erase(std::string(name) + part);
            }
        }
        if (const auto it = mVariables.find(std::string_view(name)); it != mVariables.end()) {
            mVariables.erase(it);
        }
    }
    if (isColor) {
        for (const char* part : kColorParts) {
            mConfig->Erase(key + part);
        }
    }
    mConfig->Erase(key);
}

// The table is not filtered by prefix but rebuilt from the settings after the block is erased
// there. Variables set and not yet saved therefore do not survive this call.
void ConsoleVariable::ClearBlock(const char* prefix) {
    if (!mConfig) {
        return;
    }
    mConfig->EraseBlock(std::string("CVars.") + prefix);
    Load();
}

void ConsoleVariable::CopyVariable(const char* source, const char* target) {
    std::unique_lock lock(mMutex);
    const CVar* record = Find(source);
    if (record == nullptr) {
        return;
    }
    // Copied before Slot runs, because Slot clears the target: with source and target the same
    // name, the value would otherwise be gone. A missing source leaves the target as it was.
    const CVar copy = *record;
    Slot(mVariables, target) = copy;
}

// Must be called without mMutex held, since it takes it exclusively for the swap. Settings are
// read first and the old file second, so where both name a variable the old file's value stays.
void ConsoleVariable::Load() {
    if (!mConfig) {
        return;
    }
    mConfig->Reload();
    // Built aside and swapped in, so readers never see a half-loaded table.
    Table variables;
    const Json settings = mConfig->GetJson();
    if (settings.is_object()) {
        if (const auto it = settings.find("CVars"); it != settings.end()) {
            Walk(variables, *it, "");
        }
    }

    // Read with a bound and never waited on: a FIFO, a device or a huge file where the old file was
    // is said once and left as it is.
    const std::string legacyPath = Context::GetPathRelativeToAppDirectory("cvars.cfg");
    // Empty means no old file was read, which ends the work after the swap. Zero means one was
    // read but set nothing; there is then nothing to save, and the file is still deleted.
    std::optional<std::size_t> imported;
    std::string text;
    if (const RegularFileRead read = ReadRegularFile(legacyPath, kLargestLegacyFile, text); read.Read()) {
        imported = ImportLegacyLines(variables, text);
    } else if (read.status != RegularFileStatus::Missing && !mLegacyRefused.exchange(true)) {
        KIT_LOG_WARN("The old console variables file {} {}: it is not imported and is left as it is",
                     legacyPath, read.Clause());
    }
    {
        std::unique_lock lock(mMutex);
        mVariables = std::move(variables);
    }
    if (!imported) {
        return;
    }
    // The old file goes only once what it held is safe in the settings file.
    if (*imported > 0 && (mConfig->GetPath() == "None" || !SaveVariables())) {
        // With the settings' own reason: a save refused for a reason said once is not logged again.
        const std::string why =
            mConfig->GetPath() == "None" ? "there is no settings file" : mConfig->GetSaveError();
        KIT_LOG_WARN("Kept {}: its variables could not be saved to the settings file ({})", legacyPath, why);
        return;
    }
    // Only the file that was read goes: unlink never takes a folder put there since.
    if (::unlink(legacyPath.c_str()) != 0 && errno != ENOENT) {
        KIT_LOG_WARN("Could not delete {}: {}", legacyPath, std::strerror(errno));
    }
}

void ConsoleVariable::Save() {
    SaveVariables();
}

// Batches nest and are counted per component, not per thread, so an open batch also puts off saves
// asked for by other threads. It keeps a reference, so the variables must outlive it.
ConsoleVariable::SaveBatch::SaveBatch(ConsoleVariable& variables) : mVariables(variables) {
    const std::lock_guard lock(mVariables.mBatchMutex);
    ++mVariables.mBatchDepth;
}

ConsoleVariable::SaveBatch::~SaveBatch() {
    bool save = false;
    {
        const std::lock_guard lock(mVariables.mBatchMutex);
        // The pending flag is read and cleared only when the depth reaches 0, thanks to the short
        // circuit. With two nested batches and a save inside the inner one, the depth goes from 2
        // to 1 without a write, and the outer one writes on going from 1 to 0.
        save = --mVariables.mBatchDepth == 0 && std::exchange(mVariables.mBatchSavePending, false);
    }
    // Done after the lock is released, because SaveVariables takes mBatchMutex itself. Without a
    // request during the batch nothing is written.
    if (save) {
        mVariables.SaveVariables();
    }
}

// Returns false without settings or when the settings fail to save. Inside a batch, true means
// only that the save has been noted for later.
bool ConsoleVariable::SaveVariables() {
    if (!mConfig) {
        return false;
    }
    {
        const std::lock_guard lock(mBatchMutex);
        if (mBatchDepth > 0) {
            mBatchSavePending = true;
            return true;
        }
    }
    // The copies share the texts of the records, so StringValue stays valid below even if another
    // thread changes a variable in the meantime.
    std::vector<std::pair<std::string, CVar>> variables;
    {
        std::shared_lock lock(mMutex);
        variables.reserve(mVariables.size());
        for (const auto& [name, record] : mVariables) {
            variables.emplace_back(name, *record);
        }
    }
    // The settings take their own lock; the table's is not held meanwhile.
    for (const auto& [name, record] : variables) {
        const std::string key = "CVars." + name;
        switch (record.Type) {
        case ConsoleVariableType::Integer:
            mConfig->SetInt(key, record.IntegerValue);
            break;
        case ConsoleVariableType::Float:
            mConfig->SetFloat(key, record.FloatValue);
            break;
        case ConsoleVariableType::String:
            mConfig->SetString(key, record.StringValue);
            break;
        // Written as separate keys with a "Type" that Walk recognises on loading. A variable
        // "gTint" of 255, 128, 0, 255 becomes CVars.gTint.R = 255, .G = 128, .B = 0, .A = 255 and
        // .Type = "RGBA".
        case ConsoleVariableType::Color:
            mConfig->SetUInt(key + ".R", record.ColorValue.r);
            mConfig->SetUInt(key + ".G", record.ColorValue.g);
            mConfig->SetUInt(key + ".B", record.ColorValue.b);
            mConfig->SetUInt(key + ".A", record.ColorValue.a);
            mConfig->SetString(key + ".Type", "RGBA");
            break;
        case ConsoleVariableType::Color24:
            mConfig->SetUInt(key + ".R", record.Color24Value.r);
            mConfig->SetUInt(key + ".G", record.Color24Value.g);
            mConfig->SetUInt(key + ".B", record.Color24Value.b);
            mConfig->SetString(key + ".Type", "RGB");
            break;
        }
    }
    return mConfig->Save();
}

} // namespace Kit
