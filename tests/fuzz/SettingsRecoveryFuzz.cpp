// The launcher's repair of the settings file at start-up, on settings and backup files from users
// and hand edits. Byte 0 says which of the settings file, its ".bak" and its ".broken" exist, bytes
// 1 and 2 how many of the remaining bytes are the settings file's; the rest is the backup's (the
// ".broken" file holds a marker). Whatever they hold, afterwards: a settings file that is a JSON
// object (nested at most 32 levels, without a zero byte) is left as it was, reported on by nothing,
// and copied into ".bak"; any other is set aside as ".broken" with its bytes, reported on, and
// replaced by the backup when that is a JSON object, else gone; a missing one is restored from a
// good backup; the backup is never changed then; and no temporary file is left.
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "port/launcher/SettingsRecovery.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const char* what, const std::string& report) {
    std::fprintf(stderr, "%s\nreport: %s\n", what, report.c_str());
    std::abort();
}

void Put(const fs::path& path, std::optional<std::string_view> bytes) {
    std::error_code ignored;
    fs::remove(path, ignored);
    if (bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    }
}

std::optional<std::string> Held(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How deeply a parsed document nests, walked without recursion.
std::size_t Depth(const nlohmann::json& document) {
    std::size_t deepest = 0;
    std::vector<std::pair<const nlohmann::json*, std::size_t>> open{{&document, 0}};
    while (!open.empty()) {
        const auto [value, depth] = open.back();
        open.pop_back();
        if (value->is_structured()) {
            deepest = std::max(deepest, depth + 1);
            for (const nlohmann::json& child : *value) {
                open.emplace_back(&child, depth + 1);
            }
        }
    }
    return deepest;
}

// The check's own rule, from the JSON library alone: strict JSON, no comments, an object, nested at
// most as deeply as the settings component takes, and no zero byte anywhere. The library stops
// reading at a zero byte as at the end, so it would take "{}" and junk after it for an object; the
// program counts such a file as damaged.
bool IsSettingsObject(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) {
        return false;
    }
    const nlohmann::json document = nlohmann::json::parse(
        bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/false);
    return !document.is_discarded() && document.is_object() && Depth(document) <= 32;
}

std::string Seed(std::uint8_t present, std::string_view settings, std::string_view backup) {
    std::string seed(1, static_cast<char>(present));
    seed += static_cast<char>(settings.size() >> 8);
    seed += static_cast<char>(settings.size() & 0xFF);
    seed.append(settings);
    seed.append(backup);
    return seed;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    const std::string good = R"({"Window": {"Width": 800}, "CVars": {"gName": "Player"}})";
    seeds.Add("good-no-backup", Seed(1, good, ""));
    seeds.Add("good-other-backup", Seed(3, good, R"({"Window": {"Width": 801}})"));
    seeds.Add("truncated-good-backup", Seed(3, R"({"Window": {"Wid)", good));
    seeds.Add("array-no-backup", Seed(5, "\xEF\xBB\xBF [1, 2]", ""));
    seeds.Add("empty-empty-backup", Seed(3, "", ""));
    seeds.Add("comment-broken-backup", Seed(7, "{\"Window\": 1 /* width */}", "{"));
    seeds.Add("bom-and-space", Seed(1, "\xEF\xBB\xBF \r\n\t{}", ""));
    seeds.Add("no-settings-good-backup", Seed(2, "", good));
    // Within the target's 8 KiB inputs, still far deeper than settings nest.
    seeds.Add("nested-4000-good-backup",
              Seed(3, "{\"CVars\":" + std::string(4000, '[') + std::string(4000, ']') + "}", good));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path settings = KorvaneFuzz::ScratchFolder() / "korvane.cfg.json";
    static const fs::path backup = KorvaneFuzz::ScratchFolder() / "korvane.cfg.json.bak";
    static const fs::path broken = KorvaneFuzz::ScratchFolder() / "korvane.cfg.json.broken";
    KorvaneFuzz::Input input(data, size);
    const std::uint8_t present = input.Byte();
    const std::size_t settingsSize = std::size_t{input.Byte()} << 8 | input.Byte();
    const std::string settingsBytes(input.Take(settingsSize));
    const std::string backupBytes(input.Rest());
    Put(settings, (present & 1) != 0 ? std::optional<std::string_view>(settingsBytes) : std::nullopt);
    Put(backup, (present & 2) != 0 ? std::optional<std::string_view>(backupBytes) : std::nullopt);
    Put(broken, (present & 4) != 0 ? std::optional<std::string_view>("earlier") : std::nullopt);

    const std::string report = Port::Launcher::LoadConfigWithRecovery(settings.native());

    const std::optional<std::string> settingsAfter = Held(settings);
    const std::optional<std::string> backupAfter = Held(backup);
    const std::optional<std::string> backupBefore =
        (present & 2) != 0 ? std::optional<std::string>(backupBytes) : std::nullopt;
    if ((present & 1) == 0) {
        const bool restorable = (present & 2) != 0 && IsSettingsObject(backupBytes);
        if (restorable ? report.empty() || settingsAfter != backupBytes : !report.empty() || settingsAfter) {
            Fail("without a settings file, a good backup was not restored (or another was)", report);
        }
        if (backupAfter != backupBefore) {
            Fail("without a settings file the backup changed", report);
        }
    } else if (IsSettingsObject(settingsBytes)) {
        if (!report.empty() || settingsAfter != settingsBytes || backupAfter != settingsBytes) {
            Fail("a good settings file was not kept as it is, with its backup", report);
        }
    } else {
        const bool restorable = (present & 2) != 0 && IsSettingsObject(backupBytes);
        if (!report.starts_with("korvane.cfg.json is ") || !report.ends_with(".")) {
            Fail("a broken settings file was not reported", report);
        }
        if (Held(broken) != settingsBytes) {
            Fail("the broken settings file was not set aside whole", report);
        }
        if (restorable ? settingsAfter != backupBytes : settingsAfter.has_value()) {
            Fail("the settings file is neither the good backup nor gone", report);
        }
        if (backupAfter != backupBefore) {
            Fail("a repair changed the backup", report);
        }
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(KorvaneFuzz::ScratchFolder())) {
        if (entry.path().filename().native().starts_with(".korvane-")) {
            Fail("a temporary file was left behind", report);
        }
    }
    return 0;
}
