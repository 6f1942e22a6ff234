// The languages' costs over a synthetic US image and table: the first Lang_SetTextLanguage of a run
// (reading and parsing an 18,000-row translation table, the slot sizes of eight builds per group, one
// archive), a later change (one archive and the character table), the translated sort of the first
// name list, and an announcer load from a 64 MiB image while the sound driver's thread keeps trying
// the switch.

#include "port/RomCheck.h"
#include "port/language/Announcer.h"
#include "port/language/Language.h"
#include "port/language/NameOrders.h"
#include "port/language/Translation.h"
#include "port/runtime/RomImage.h"

#include "BenchRuns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t kGroups = 331;
constexpr std::uint32_t kMessages = 18000;

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    if (bytes.size() < at + 4) {
        bytes.resize(at + 4);
    }
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

std::uint32_t EntriesOf(std::uint32_t group) {
    return kMessages / kGroups + (group < kMessages % kGroups ? 1 : 0);
}

std::vector<std::uint8_t> UsImage() {
    std::vector<std::uint8_t> archive(16 + 16 * kGroups, 0);
    PutWord(archive, 12, kGroups);
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        archive.resize((archive.size() + 15) & ~std::size_t{15});
        const std::size_t start = archive.size();
        const std::uint32_t n = EntriesOf(g);
        PutWord(archive, start, n);
        archive.resize(start + 4 + 4 * n);
        for (std::uint32_t i = 0; i < n; ++i) {
            PutWord(archive, start + 4 + 4 * i, static_cast<std::uint32_t>(archive.size() - start));
            const std::string text = "The trainer sends out #26! Message " + std::to_string(i);
            archive.insert(archive.end(), text.begin(), text.end());
            archive.push_back(0);
        }
        PutWord(archive, 16 + 16 * g, static_cast<std::uint32_t>(start));
        PutWord(archive, 20 + 16 * g, static_cast<std::uint32_t>(archive.size() - start));
    }
    PutWord(archive, 8, static_cast<std::uint32_t>(archive.size()));
    std::vector<std::uint8_t> image(0x1D70000, 0);
    image.insert(image.end(), archive.begin(), archive.end());
    return image;
}

// Seven languages for every message; Japanese and Korean cells draw from a few thousand characters.
std::string TranslationTable() {
    std::string csv = "id,md5,address,es,fr,de,it,pt,jp,ko,note\n";
    std::uint32_t ideograph = 0;
    const auto wide = [&ideograph](std::uint32_t base, int count) {
        std::string s;
        for (int k = 0; k < count; ++k) {
            const std::uint32_t c = base + (ideograph++ % 1500);
            s += static_cast<char>(0xE0 | c >> 12);
            s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
        return s;
    };
    char id[16];
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        for (std::uint32_t i = 0; i < EntriesOf(g); ++i) {
            std::snprintf(id, sizeof id, "T%03X_%03u", g, i);
            csv += id;
            csv += ",0123456789abcdef,0x1D70000,";
            csv += "El entrenador env\xC3\xADa a #26,";
            csv += "\"L'entra\xC3\xAEneur envoie #26, c\xC5\x93ur\",";
            csv += "Der Trainer schickt #26 \xE2\x80\x94 los,";
            csv += "L'allenatore manda #26,";
            csv += "O treinador envia #26 \xC3\xA3,";
            csv += wide(0x4E00, 12) + ",";
            csv += wide(0xAC00, 10) + ",\n";
        }
    }
    return csv;
}

// The program's data folder with the table, for the whole run; the image installed.
struct Setup {
    Setup() {
        char folder[] = "/tmp/korvane-language-bench-XXXXXX";
        home = ::mkdtemp(folder);
        std::filesystem::create_directories(home + "/translation");
        std::ofstream(home + "/translation/en.csv", std::ios::binary) << TranslationTable();
        std::ofstream(home + "/translation/port.csv", std::ios::binary) << "id,en,jp\nOPTIONS_TEXT_LANGUAGE,Language,x\n";
        ::setenv("KIT_HOME", home.c_str(), 1);
        Port::SetRomImageForTests(UsImage());
    }
    ~Setup() {
        Port::ResetLanguagesForTests();
        Port::SetRomImageForTests({});
        std::filesystem::remove_all(home);
    }
    std::string home;
};

// The "[language]" line of every call would drown the results.
struct QuietErrors {
    QuietErrors() : saved(::dup(2)) {
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(null);
    }
    ~QuietErrors() {
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
    }
    int saved;
};

void BM_FirstTextLanguage(benchmark::State& state) {
    Setup setup;
    QuietErrors quiet;
    for (auto _ : state) {
        state.PauseTiming();
        Port::ResetLanguagesForTests();
        state.ResumeTiming();
        if (!Lang_SetTextLanguage("fr").empty()) {
            state.SkipWithError("the language did not load");
            break;
        }
    }
}
BENCHMARK(BM_FirstTextLanguage)->Unit(benchmark::kMillisecond)->Iterations(KorvaneBench::Iterations(5));

void BM_LaterTextLanguageChange(benchmark::State& state) {
    Setup setup;
    QuietErrors quiet;
    if (!Lang_SetTextLanguage("fr").empty()) {
        state.SkipWithError("the language did not load");
        return;
    }
    const char* const codes[] = {"jp", "de"};
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Lang_SetTextLanguage(codes[next++ % 2]));
    }
}
BENCHMARK(BM_LaterTextLanguageChange)->Unit(benchmark::kMillisecond);

void BM_TranslatedSortOfTheFirstNameList(benchmark::State& state) {
    Setup setup;
    QuietErrors quiet;
    if (!Lang_SetTextLanguage("fr").empty()) {
        state.SkipWithError("the language did not load");
        return;
    }
    std::uint8_t order[256] = {};
    std::uint8_t rank[256] = {};
    for (auto _ : state) {
        Lang_SortNamePair(0, order, rank);
        benchmark::DoNotOptimize(order);
    }
}
BENCHMARK(BM_TranslatedSortOfTheFirstNameList)->Unit(benchmark::kMicrosecond);

// A Spanish image of 64 MiB whose bytes are no zeros, with announcer fonts of 64 KiB and sample
// banks of 2 MiB at its record's tables.
std::string WriteAnnouncerImage(const std::string& folder) {
    const LanguageRomRecord& record = *Lang_FindRomRecord("es");
    std::vector<std::uint8_t> image(0x4000000);
    std::uint32_t x = 2463534242u;
    for (std::size_t i = 0; i < image.size(); i += 4) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        std::memcpy(image.data() + i, &x, 4);
    }
    for (const std::uint32_t entry : {5u, 6u, 8u}) {
        PutWord(image, record.soundFontTableOffset + 16 + 16 * entry, 0x10000 * entry);
        PutWord(image, record.soundFontTableOffset + 20 + 16 * entry, 0x10000);
        PutWord(image, record.sampleBankTableOffset + 16 + 16 * entry, 0x200000 * entry);
        PutWord(image, record.sampleBankTableOffset + 20 + 16 * entry, 0x200000);
    }
    const std::string path = folder + "/es.z64";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                static_cast<std::streamsize>(image.size()));
    Port::SetLanguageRomDigestsForTests({{"es", Port_Sha1(image.data(), image.size())}});
    return path;
}

// Each iteration loads the image into a slot (the file in the page cache after the first read);
// the sound driver's thread tries the switch all the while: take_max_us is its slowest try (the
// scheduler's pauses included), take_p999_us the bound of 99.9 % of them.
void BM_AnnouncerLoadWhileTheDriverTries(benchmark::State& state) {
    Setup setup;
    QuietErrors quiet;
    const std::string path = WriteAnnouncerImage(setup.home);
    Lang_GetLanguageRomList() = {{"en", ""}, {"es", path}};
    std::uint8_t fonts[16 + 16 * 9] = {};
    std::uint8_t banks[16 + 16 * 9] = {};
    Lang_PatchAnnouncerTables(fonts, banks);
    if (!Lang_LoadAnnouncer("es").empty() || !Lang_LoadAnnouncer("en").empty()) {
        state.SkipWithError("the announcer did not load");
        return;
    }

    std::atomic<bool> running{true};
    // Tries by whole microseconds (the last bucket holds the slower ones); the driver's alone.
    std::vector<std::uint64_t> tries(1001, 0);
    std::int64_t slowest = 0;
    std::thread driver([&] {
        std::uint32_t address[3], size[3], bank[3], bankSize[3];
        while (running.load(std::memory_order_relaxed)) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(Lang_TakeAnnouncerSwitch(address, size, bank, bankSize));
            const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now() - start)
                                        .count();
            slowest = std::max(slowest, ns);
            ++tries[std::min<std::int64_t>(ns / 1000, 1000)];
        }
    });
    for (auto _ : state) {
        const std::string error = Lang_LoadAnnouncer("es");
        state.PauseTiming();
        Lang_LoadAnnouncer("en");
        state.ResumeTiming();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    running = false;
    driver.join();
    std::uint64_t total = 0;
    for (const std::uint64_t n : tries) {
        total += n;
    }
    std::uint64_t seen = 0;
    std::size_t p999 = 0;
    while (p999 < tries.size() && (seen += tries[p999]) * 1000 < total * 999) {
        ++p999;
    }
    state.counters["take_max_us"] = static_cast<double>(slowest) / 1000.0;
    state.counters["take_p999_us"] = static_cast<double>(p999 + 1);
    state.counters["tries"] = static_cast<double>(total);
}
BENCHMARK(BM_AnnouncerLoadWhileTheDriverTries)->Unit(benchmark::kMillisecond)->Iterations(KorvaneBench::Iterations(10))->UseRealTime();

} // namespace
