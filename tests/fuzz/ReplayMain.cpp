// A fuzz target's main in the test trees, where there is no libFuzzer: it runs the target once over
// every file of the corpus folders it is given, as `-runs=0` does, so that the kept seeds and
// findings run in the sanitizer tree the tests are built in, without a clang tree of their own.
//
//   fuzz_<target> [-max_len=N] [-timeout=S] <folder or file>...
//
// Each input is copied into a buffer of exactly its size, so that reading past its end is caught,
// and cut to max_len as libFuzzer cuts it. An input running longer than the timeout ends the run.
// Memory caps come from the sanitizer's own options (hard_rss_limit_mb, max_allocation_size_mb).
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// The input being run, for the timeout's message; written before each run, read by the handler.
char sCurrent[4096] = "";
unsigned sTimeoutSeconds = 0;

void OnTimeout(int) {
    static const char prefix[] = "fuzz replay: timeout after ";
    char line[sizeof(sCurrent) + 128];
    const int n = std::snprintf(line, sizeof(line), "%s%u s on %s\n", prefix, sTimeoutSeconds, sCurrent);
    if (n > 0) {
        (void)!::write(STDERR_FILENO, line, static_cast<std::size_t>(std::min<int>(n, sizeof(line) - 1)));
    }
    ::_exit(70);
}

bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool StartsWith(const char* arg, const char* prefix, const char*& value) {
    const std::size_t n = std::strlen(prefix);
    if (std::strncmp(arg, prefix, n) != 0) {
        return false;
    }
    value = arg + n;
    return true;
}

void RunOne(const std::string& name, const std::vector<std::uint8_t>& bytes, std::size_t maxLen) {
    const std::size_t size = maxLen != 0 ? std::min(bytes.size(), maxLen) : bytes.size();
    std::snprintf(sCurrent, sizeof(sCurrent), "%s", name.c_str());
    // Exactly the input's size on the heap (none for the empty input, yet a pointer of its own, as
    // libFuzzer hands it): one byte past it is outside the allocation.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[size]);
    if (size != 0) {
        std::memcpy(copy.get(), bytes.data(), size);
    }
    if (sTimeoutSeconds != 0) {
        ::alarm(sTimeoutSeconds);
    }
    // What the target returns only steers libFuzzer's corpus; a finding is a crash or a report.
    (void)LLVMFuzzerTestOneInput(copy.get(), size);
    ::alarm(0);
}

} // namespace

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);

    std::size_t maxLen = 0;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        if (StartsWith(argv[i], "-max_len=", value)) {
            maxLen = std::strtoul(value, nullptr, 10);
        } else if (StartsWith(argv[i], "-timeout=", value)) {
            sTimeoutSeconds = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        } else if (argv[i][0] == '-') {
            // libFuzzer's other flags (-runs=0, -artifact_prefix=...) mean nothing to a single pass.
        } else {
            std::error_code error;
            if (std::filesystem::is_directory(argv[i], error)) {
                for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i])) {
                    if (entry.is_regular_file()) {
                        inputs.push_back(entry.path());
                    }
                }
            } else if (std::filesystem::is_regular_file(argv[i], error)) {
                inputs.emplace_back(argv[i]);
            } else {
                std::fprintf(stderr, "fuzz replay: no file or folder %s\n", argv[i]);
                return 1;
            }
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (sTimeoutSeconds != 0) {
        std::signal(SIGALRM, OnTimeout);
    }

    // The empty input first, as libFuzzer runs it, then every file.
    RunOne("(empty input)", {}, maxLen);
    std::vector<std::uint8_t> bytes;
    for (const auto& path : inputs) {
        if (!ReadFile(path, bytes)) {
            std::fprintf(stderr, "fuzz replay: cannot read %s\n", path.c_str());
            return 1;
        }
        RunOne(path.string(), bytes, maxLen);
    }
    std::printf("fuzz replay: %zu inputs run\n", inputs.size() + 1);
    return 0;
}
