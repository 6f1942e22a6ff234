// Input recording, replay, sync points, the bot and planner pipes, the pad read and the frame
// waits. A deterministic run depends only on the pads the game reads at each retrace, so this is
// what makes a run reproducible and scriptable.
//
// Sections: 1. text helpers / 2. switches and state / 3. recording parser / 4. replay file and
// recorded settings / 5. recording file / 6. sync points / 7. planner / 8. bot / 9. per-retrace
// entries / 10. pad read / 11. frame waits / 12. resets for tests.

#include "port/runtime/InputAutomation.h"

#include "port/runtime/ApplicationHooks.h"
#include "port/runtime/BootScene.h"
#include "port/runtime/CrossCheck.h"
#include "port/runtime/DiagnosticFiles.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/PadStates.h"
#include "port/runtime/RecordingEnd.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/TaskRunner.h"
#include "port/runtime/Threads.h"
#include "port/runtime/Timers.h"

#include "kit/core/Context.h"
#include "kit/utils/filesystemtools/RegularFile.h"
#include "libtessaro/bridge/consolevariablebridge.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Port {

namespace {

// ---- 1. text helpers -----------------------------------------------------------------------------

constexpr std::uint64_t kUnbounded = ~std::uint64_t{0};
constexpr std::size_t kReplyLine = 256; // replies are read up to 255 characters a line
constexpr std::size_t kBotSnapshot = 8192;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void SkipBlanks(std::string_view& s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Decimal numbers as the C library's scanf reads them (blanks first, an optional sign), with
// overflow saturating rather than undefined: recordings and replies are outside input.
bool ReadMagnitude(std::string_view& s, bool& negative, unsigned long long& magnitude) {
    SkipBlanks(s);
    negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.front() < '0' || s.front() > '9') {
        return false;
    }
    magnitude = 0;
    bool overflow = false;
    while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
        const unsigned digit = static_cast<unsigned>(s.front() - '0');
        if (magnitude > (ULLONG_MAX - digit) / 10) {
            overflow = true;
        } else {
            magnitude = magnitude * 10 + digit;
        }
        s.remove_prefix(1);
    }
    if (overflow) {
        magnitude = ULLONG_MAX;
    }
    return true;
}

bool ReadUnsigned(std::string_view& s, unsigned long long& out) {
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!ReadMagnitude(s, negative, magnitude)) {
        return false;
    }
    out = negative ? 0 - magnitude : magnitude;
    return true;
}

bool ReadSigned(std::string_view& s, long long& out) {
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!ReadMagnitude(s, negative, magnitude)) {
        return false;
    }
    if (negative) {
        out = magnitude > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MIN : -static_cast<long long>(magnitude);
    } else {
        out = magnitude > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(magnitude);
    }
    return true;
}

std::string_view TrimLineEnd(std::string_view s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// A reply line, printed as read (with a line end added when it had none).
void PrintUnknownReply(const char* tag, const char* line) {
    const std::size_t length = std::strlen(line);
    std::fprintf(stderr, "[%s] unknown reply: %s%s", tag, line, length > 0 && line[length - 1] == '\n' ? "" : "\n");
}

const char* Env(const char* name) {
    return std::getenv(name);
}

// ---- 2. switches and state -----------------------------------------------------------------------

struct SyncPoint {
    std::uint64_t frame = 0;
    std::string name;
};

// How a wait on a script ended: what was asked for was done, the script's end was met (its end of
// the pipe closed, or an error), or a quit was asked for meanwhile.
enum class ScriptWait { Done, Ended, Quit };

// The system's ends of a script's pair of pipes, neither of them blocking: each wait is a poll that
// a quit ends too, so that a script which stops answering never holds the program's end. Replies
// are read as the C library's fgets reads them into kReplyLine bytes.
class ScriptEnds {
  public:
    ScriptEnds() = default;
    ScriptEnds(const ScriptEnds&) = delete;
    ScriptEnds& operator=(const ScriptEnds&) = delete;
    ~ScriptEnds() { Close(); }

    // Takes the two open descriptors, and a byte already read from the reply end (or -1).
    void Take(int out, int in, int byte) {
        Close();
        mOut = out;
        mIn = in;
        if (byte >= 0) {
            mHeld.push_back(static_cast<char>(byte));
        }
    }
    void Close() {
        for (int* fd : {&mOut, &mIn}) {
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
        }
        mHeld.clear();
        mAtEnd = false;
    }

    // Writes all of the text.
    ScriptWait Send(std::string_view text) {
        while (!text.empty()) {
            const ssize_t written = ::write(mOut, text.data(), text.size());
            if (written > 0) {
                text.remove_prefix(static_cast<std::size_t>(written));
                continue;
            }
            if (written < 0 && errno == EINTR) {
                continue;
            }
            // EPIPE (SIGPIPE being ignored): the script went away.
            if (written == 0 || errno != EAGAIN) {
                return ScriptWait::Ended;
            }
            if (const ScriptWait ready = WaitFor(mOut, POLLOUT); ready != ScriptWait::Done) {
                return ready;
            }
        }
        return ScriptWait::Done;
    }

    // The next reply into `line`: up to its "\n" and that included, or the first kReplyLine - 1
    // characters of a longer one, or what the last one holds without its "\n".
    ScriptWait Read(char (&line)[kReplyLine]) {
        for (;;) {
            const std::size_t end = mHeld.find('\n');
            if (end != std::string::npos || mHeld.size() >= kReplyLine - 1 || (mAtEnd && !mHeld.empty())) {
                const std::size_t n =
                    std::min(end != std::string::npos ? end + 1 : mHeld.size(), kReplyLine - 1);
                std::memcpy(line, mHeld.data(), n);
                line[n] = '\0';
                mHeld.erase(0, n);
                return ScriptWait::Done;
            }
            if (mAtEnd) {
                return ScriptWait::Ended;
            }
            if (const ScriptWait ready = WaitFor(mIn, POLLIN); ready != ScriptWait::Done) {
                return ready;
            }
            char chunk[4096];
            const ssize_t got = ::read(mIn, chunk, sizeof chunk);
            if (got > 0) {
                mHeld.append(chunk, static_cast<std::size_t>(got));
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                mAtEnd = true;
            }
        }
    }

  private:
    // Until the descriptor is ready for the events (or in a state the next call tells: its other
    // end gone, an error), or a quit is asked for.
    static ScriptWait WaitFor(int fd, short events) {
        const int wake = QuitWakeDescriptor();
        for (;;) {
            if (QuitRequested()) {
                return ScriptWait::Quit;
            }
            pollfd ready[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
            // Without the wake-up descriptor the quit flag is looked at again every slice.
            const int count = ::poll(ready, 2, wake >= 0 ? -1 : 100);
            if (count < 0 && errno != EINTR) {
                return ScriptWait::Ended;
            }
            if (count > 0 && ready[1].revents != 0) {
                return ScriptWait::Quit;
            }
            if (count > 0 && ready[0].revents != 0) {
                return ScriptWait::Done;
            }
        }
    }

    int mOut = -1;
    int mIn = -1;
    std::string mHeld; // read from the reply end and not handed out yet
    bool mAtEnd = false;
};

struct InputState {
    // Recording (retrace thread; the end line also from the main thread, through stdio's lock).
    std::FILE* recording = nullptr;
    ControllerPad lastRecorded[kControllerPadPorts] = {};
    bool recordedAny = false;

    // Replay list, under the replay mutex.
    std::mutex replayMutex;
    bool replayActive = false;
    std::vector<ReplayRecord> replay;
    std::size_t nextRecord = 0;
    ControllerPad replayed[kControllerPadPorts] = {};
    std::uint64_t replayEnd = 0;

    // Sync points: fixed after the set-up, the index and flag are shared with the phase marks.
    std::vector<SyncPoint> syncPoints;
    std::atomic<std::size_t> syncIndex{0};
    std::atomic<bool> syncReached{false};
    std::uint64_t holdStart = 0;
    std::FILE* syncLog = nullptr;

    // Planner, under the planner mutex.
    std::mutex plannerMutex;
    bool plannerOpened = false; // tried once
    bool plannerOn = false;
    ScriptEnds planner;
    std::uint64_t plannerIdle = 1500;
    std::uint64_t lastRequest = 0;
    std::atomic<std::uint64_t> pollFrame{0};

    // Bot: the retrace thread's alone.
    bool botTried = false;
    bool botOn = false;
    ScriptEnds bot;
    std::uint64_t botFrom = 0;

    // Switches read once.
    bool autostartRead = false;
    bool autostart = false;
    std::uint64_t autostartPeriod = 5000;
    bool autoA = false;

    // Pad read: game threads, one at a time.
    std::atomic<std::uint8_t> extraEdge[kControllerPadPorts] = {};
    std::uint8_t extraHeld[kControllerPadPorts] = {};
};

InputState& State() {
    // Never destroyed: the retrace thread may still work while the process ends.
    static InputState* const sState = new InputState;
    return *sState;
}

// The replayed file's contents, read once on first use (the set-up or a recorded setting).
struct ReplayFile {
    std::once_flag once;
    bool named = false;
    bool readable = false;
    std::string path;
    ParsedRecording parsed;
};

std::unique_ptr<ReplayFile> sReplayFile = std::make_unique<ReplayFile>();

struct SettingCache {
    std::mutex mutex;
    std::map<std::string, bool> values;
};

SettingCache& Settings() {
    static SettingCache* const sSettings = new SettingCache;
    return *sSettings;
}

void CloseFile(std::FILE*& file) {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}

// How long a script has to open its ends of the bot's or the planner's pipes.
constexpr std::chrono::milliseconds kScriptConnectTime{5000};
std::atomic<std::int64_t> sScriptConnectMilliseconds{kScriptConnectTime.count()};

void CloseDescriptor(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Whether a writer has opened the FIFO read through `fd` (opened without waiting). The read end
// alone cannot tell "no writer yet" from "a writer that has written nothing" by reading blocking
// (both would wait or end), so: data or a writer that came and went shows in poll; a writer with
// nothing written yet makes a read that would wait; no writer ever makes it read the end. A byte
// read on the way is handed back in `byte`.
bool WriterConnected(int fd, int& byte, int& error) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 0) > 0 && (ready.revents & (POLLIN | POLLHUP)) != 0) {
        return true;
    }
    unsigned char c = 0;
    const ssize_t got = ::read(fd, &c, 1);
    if (got == 1) {
        byte = c;
        return true;
    }
    if (got < 0 && errno == EAGAIN) {
        return true;
    }
    if (got < 0 && errno != EINTR) {
        error = errno;
    }
    return false;
}

// Opens a script's pair of pipes: `outPath` for writing, `inPath` for reading. Neither open waits on
// the script: the input end is opened at once (so that a script which opens its write end first gets
// on) and the output end is tried until a reader is there, both until the deadline. A script that
// never opens an end, or dies between its two opens, so leaves the game running with `reason` said.
// From then on the script paces the game: its replies are waited for, until a quit.
bool OpenScriptPipes(const char* outPath, const char* inPath, ScriptEnds& ends, std::string& reason) {
    int outFd = -1;
    int inFd = ::open(inPath, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const auto fail = [&](const std::string& why) {
        CloseDescriptor(outFd);
        CloseDescriptor(inFd);
        reason = why;
        return false;
    };
    if (inFd < 0) {
        return fail(std::string(inPath) + ": " + std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(inFd, &status) != 0) {
        return fail(std::string(inPath) + ": " + std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        return fail(std::string(inPath) + " is a folder");
    }
    // Replies come through a FIFO or from a file; a device would give them without end (/dev/zero) or
    // none ever (a terminal that nobody types into).
    if (!S_ISFIFO(status.st_mode) && !S_ISREG(status.st_mode)) {
        return fail(std::string(inPath) + " is neither a FIFO nor a regular file");
    }
    // A file of replies is read as it is; only a FIFO waits for its script.
    bool inConnected = !S_ISFIFO(status.st_mode);
    int byte = -1;
    const std::int64_t milliseconds = sScriptConnectMilliseconds.load(std::memory_order_relaxed);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (outFd < 0) {
            outFd = ::open(outPath, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
            // ENXIO: a FIFO that nothing reads yet.
            if (outFd < 0 && errno != ENXIO) {
                return fail(std::string(outPath) + ": " + std::strerror(errno));
            }
        }
        int error = 0;
        if (!inConnected) {
            inConnected = WriterConnected(inFd, byte, error);
            if (error != 0) {
                return fail(std::string(inPath) + ": " + std::strerror(error));
            }
        }
        if (outFd >= 0 && inConnected) {
            break;
        }
        if (QuitRequested()) {
            return fail("the program is ending");
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            char seconds[32];
            std::snprintf(seconds, sizeof(seconds), "%.3g", static_cast<double>(milliseconds) / 1000.0);
            return fail(std::string("no script opened its end of ") + (outFd < 0 ? outPath : inPath) +
                        " within " + seconds + " s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ends.Take(outFd, inFd, byte);
    return true;
}

// ---- 3. recording parser -------------------------------------------------------------------------

bool ParseInputLine(std::string_view line, ReplayRecord& record) {
    unsigned long long frame = 0;
    if (!ReadUnsigned(line, frame)) {
        return false;
    }
    record.frame = frame;
    for (ControllerPad& pad : record.pads) {
        long long values[3] = {};
        for (long long& value : values) {
            if (!ReadSigned(line, value)) {
                return false;
            }
        }
        pad = ControllerPad{};
        pad.button = static_cast<std::uint16_t>(values[0]);
        pad.stickX = static_cast<std::int8_t>(values[1]);
        pad.stickY = static_cast<std::int8_t>(values[2]);
    }
    return true;
}

} // namespace

ParsedRecording ParseRecording(const void* data, std::size_t size) {
    ParsedRecording parsed;
    if (data == nullptr) {
        return parsed;
    }
    std::string_view text(static_cast<const char*>(data), size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = end == std::string_view::npos ? text : text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (StartsWith(line, "#")) {
            if (std::string_view rest = line; StartsWith(rest, "# end")) {
                rest.remove_prefix(5);
                unsigned long long value = 0;
                if (ReadUnsigned(rest, value)) {
                    parsed.endLine = value;
                }
                continue;
            }
            if (parsed.comments.size() < kKeptRecordingComments) {
                parsed.comments.emplace_back(line.substr(0, kKeptCommentLength));
            }
            if (StartsWith(line, "# boot scene ")) {
                parsed.bootScene = std::string(TrimLineEnd(line.substr(13)));
            } else if (StartsWith(line, "# controllers ")) {
                parsed.controllers = std::string(line.substr(14));
            }
            continue;
        }
        ReplayRecord record;
        if (ParseInputLine(line, record)) {
            if (parsed.records.size() == kLargestReplayChanges) {
                parsed.records = {};
                parsed.tooManyChanges = true;
                return parsed;
            }
            parsed.records.push_back(record);
        }
    }
    return parsed;
}

namespace {

// ---- 4. replay file and recorded settings --------------------------------------------------------

// Hours of play recorded change by change are a few megabytes; a larger file is no recording.
constexpr std::uint64_t kLargestReplay = 256ull << 20;

ReplayFile& Replay() {
    ReplayFile& file = *sReplayFile;
    std::call_once(file.once, [&file] {
        const char* path = Env("PORT_REPLAY");
        if (path == nullptr) {
            return;
        }
        file.named = true;
        file.path = path;
        // A FIFO or a device named by mistake is refused rather than waited on or read without end.
        std::string bytes;
        const Kit::RegularFileRead read = Kit::ReadRegularFile(path, kLargestReplay, bytes);
        if (read.status == Kit::RegularFileStatus::Missing) {
            std::fprintf(stderr, "[input] cannot read replay file %s\n", path);
            return;
        }
        if (!read.Read()) {
            std::fprintf(stderr, "[input] cannot read replay file %s: it %s\n", path, read.Clause().c_str());
            return;
        }
        file.parsed = ParseRecording(bytes.data(), bytes.size());
        if (file.parsed.tooManyChanges) {
            std::fprintf(stderr, "[input] cannot read replay file %s: it holds more than %zu input changes\n",
                         path, kLargestReplayChanges);
            file.parsed = {};
            return;
        }
        file.readable = true;
    });
    return file;
}

struct RecordedSettingRow {
    const char* switchName;
    const char* line;
    const char* label;
};

constexpr RecordedSettingRow kRecordedSettings[] = {
    {"PORT_GAME_AUDIO", "# game audio", "game sound"},
    {"PORT_LOAD_WAITS", "# load waits", "Vantix load waits"},
    {"PORT_PACED_LOGO_HOLD", "# paced logo hold", "paced logo hold"},
    {"PORT_ZERO_LOGO_HOLD", "# zero logo hold", "the Vantix logo's one-second hold"},
    {"PORT_CLNK_TIMING", "# clnk timing", "Cartlink timing"},
};

bool DecideRecordedSetting(const char* switchName, const char* line, const char* label) {
    if (const char* value = Env(switchName); value != nullptr) {
        return std::strtol(value, nullptr, 10) != 0;
    }
    const ReplayFile& replay = Replay();
    if (!replay.named) {
        return true;
    }
    if (replay.readable) {
        for (const std::string& comment : replay.parsed.comments) {
            if (StartsWith(comment, line)) {
                return true;
            }
        }
    }
    std::fprintf(stderr, "[replay] %s off (the replayed recording predates it)\n", label);
    return false;
}

// ---- 5. recording file ---------------------------------------------------------------------------

bool SamePath(const std::string& a, const std::string& b) {
    if (a == b) {
        return true;
    }
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

std::string RecordingPath(const ReplayFile& replay) {
    if (const char* path = Env("PORT_RECORD"); path != nullptr) {
        if (path[0] == '\0') {
            return {};
        }
        // The replayed file is never written over.
        if (replay.named && SamePath(path, replay.path)) {
            return Kit::Context::GetPathRelativeToAppDirectory("last_input_continued.rec");
        }
        return path;
    }
    const std::string fallback = Kit::Context::GetPathRelativeToAppDirectory("last_input.rec");
    if (replay.named && SamePath(fallback, replay.path)) {
        return Kit::Context::GetPathRelativeToAppDirectory("last_input_continued.rec");
    }
    return fallback;
}

void WriteRecordingLine(const char* line) {
    InputState& state = State();
    std::fputs(line, state.recording);
    std::fflush(state.recording);
}

void OpenRecording(const ReplayFile& replay) {
    InputState& state = State();
    const std::string path = RecordingPath(replay);
    if (path.empty()) {
        return;
    }
    std::FILE* file = Port_OpenDiagnosticFile(path.c_str(), "input", "input recording");
    if (file == nullptr) {
        return;
    }
    std::string header = "# zantvelodra input recording v1: frame, then button stick_x stick_y for pads 1-4\n";
    for (const RecordedSettingRow& row : kRecordedSettings) {
        if (Port_RecordedSetting(row.switchName, row.line, row.label)) {
            header += row.line;
            header += '\n';
        }
    }
    if (const char* scene = BootScene_Get(); scene != nullptr && scene[0] != '\0') {
        header += "# boot scene ";
        header += scene;
        header += '\n';
    }
    if (const std::uint32_t plugged = Port_PluggedControllerMask(); plugged != 1) {
        header += "# controllers";
        for (int port = 1; port <= 4; ++port) {
            if ((plugged & (1u << (port - 1))) != 0) {
                header += ' ';
                header += static_cast<char>('0' + port);
            }
        }
        header += '\n';
    }
    state.recording = file;
    state.recordedAny = false;
    WriteRecordingLine(header.c_str());
    Port_SetRecordingCrashDescriptor(fileno(file));
}

bool PadsDiffer(const ControllerPad* a, const ControllerPad* b) {
    for (int i = 0; i < kControllerPadPorts; ++i) {
        if (a[i].button != b[i].button || a[i].stickX != b[i].stickX || a[i].stickY != b[i].stickY) {
            return true;
        }
    }
    return false;
}

void Record(const ControllerPad* pads, std::uint64_t frame, std::uint64_t retrace) {
    InputState& state = State();
    if (state.recording == nullptr) {
        return;
    }
    if (!state.recordedAny || PadsDiffer(pads, state.lastRecorded)) {
        char line[160];
        int length = std::snprintf(line, sizeof(line), "%llu", static_cast<unsigned long long>(frame));
        for (int i = 0; i < kControllerPadPorts; ++i) {
            length += std::snprintf(line + length, sizeof(line) - static_cast<std::size_t>(length), " %d %d %d",
                                    static_cast<int>(pads[i].button), static_cast<int>(pads[i].stickX),
                                    static_cast<int>(pads[i].stickY));
        }
        std::snprintf(line + length, sizeof(line) - static_cast<std::size_t>(length), "\n");
        WriteRecordingLine(line);
    }
    std::memcpy(state.lastRecorded, pads, sizeof(state.lastRecorded));
    state.recordedAny = true;
    if (frame % 600 == 0) {
        char line[32];
        Port_FormatRecordingEnd(line, retrace);
        WriteRecordingLine(line);
    }
}

// ---- 6. sync points ------------------------------------------------------------------------------

void ReadSyncPoints() {
    InputState& state = State();
    if (const char* value = Env("PORT_SYNC"); value != nullptr) {
        std::string_view items(value);
        while (!items.empty()) {
            const std::size_t comma = items.find(',');
            const std::string_view item = items.substr(0, comma);
            items.remove_prefix(comma == std::string_view::npos ? items.size() : comma + 1);
            const std::size_t colon = item.find(':');
            if (colon == std::string_view::npos) {
                continue;
            }
            std::string_view number = item.substr(0, colon);
            unsigned long long frame = 0;
            ReadUnsigned(number, frame);
            state.syncPoints.push_back({frame, std::string(item.substr(colon + 1))});
        }
    }
    if (const char* log = Env("PORT_SYNC_LOG"); log != nullptr) {
        state.syncLog = Port_OpenDiagnosticFile(log, "sync", "sync log");
    }
    std::fprintf(stderr, "[sync] %zu sync points\n", state.syncPoints.size());
}

void StepSyncPoints(std::uint64_t retrace) {
    InputState& state = State();
    const std::size_t index = state.syncIndex.load(std::memory_order_acquire);
    if (index >= state.syncPoints.size()) {
        return;
    }
    const SyncPoint& point = state.syncPoints[index];
    const std::uint64_t frame = Port_GetGameFrame();
    if (point.frame >= frame) {
        state.holdStart = retrace;
        return;
    }
    const std::uint64_t waited = retrace - state.holdStart;
    const bool reached = state.syncReached.load(std::memory_order_acquire);
    if (!reached && waited <= 6000) {
        AddSyncWait();
        return;
    }
    if (state.syncLog != nullptr) {
        std::fprintf(state.syncLog, "sync %zu %s %llu waited %llu%s\n", index, point.name.c_str(),
                     static_cast<unsigned long long>(point.frame), static_cast<unsigned long long>(waited),
                     reached ? "" : " timeout");
        std::fflush(state.syncLog);
    }
    state.syncReached.store(false, std::memory_order_release);
    state.syncIndex.store(index + 1, std::memory_order_release);
}

// ---- 7. planner ----------------------------------------------------------------------------------

// The line said when a script's wait ends otherwise than by a reply: the script's end (a write its
// end no longer takes, EPIPE with SIGPIPE ignored, or the end of its replies), or the program's.
void SayScriptGone(const char* tag, ScriptWait why) {
    if (why == ScriptWait::Quit) {
        std::fprintf(stderr, "[%s] the program is ending: no longer waiting for the script\n", tag);
    } else {
        std::fprintf(stderr, "[%s] the script closed its pipe\n", tag);
    }
}

// Under the planner mutex: the script's end, or the program's, turns the planner off for good, its
// pipes closed.
void EndPlanner(ScriptWait why) {
    InputState& state = State();
    SayScriptGone("planner", why);
    state.plannerOn = false;
    state.planner.Close();
}

// Under the planner mutex, with the planner on.
void PlannerExchange(const char* event, std::uint64_t frame) {
    InputState& state = State();
    // A "poll" or "cmd" request would carry the planner's state block before the "?"; this system
    // has none.
    state.lastRequest = frame;
    if (const ScriptWait sent =
            state.planner.Send(std::string(event) + " " + std::to_string(frame) + "\n?\n");
        sent != ScriptWait::Done) {
        EndPlanner(sent);
        return;
    }
    char buffer[kReplyLine];
    for (;;) {
        if (const ScriptWait read = state.planner.Read(buffer); read != ScriptWait::Done) {
            EndPlanner(read);
            return;
        }
        std::string_view reply(buffer);
        if (StartsWith(reply, "ok")) {
            return;
        }
        unsigned long long values[3] = {};
        std::string_view rest = reply;
        if (StartsWith(rest, "p") && (rest.remove_prefix(1), ReadUnsigned(rest, values[0])) &&
            ReadUnsigned(rest, values[1]) && ReadUnsigned(rest, values[2])) {
            if (values[0] <= frame) {
                std::fprintf(stderr, "[planner] press at %llu is not after frame %llu\n", values[0],
                             static_cast<unsigned long long>(frame));
            }
            Port_InsertPlannedPress(values[0], static_cast<std::uint16_t>(static_cast<std::uint32_t>(values[1])),
                                    static_cast<std::uint32_t>(values[2]));
            continue;
        }
        rest = reply;
        if (StartsWith(rest, "poll") && (rest.remove_prefix(4), ReadUnsigned(rest, values[0]))) {
            state.pollFrame.store(values[0], std::memory_order_release);
            continue;
        }
        rest = reply;
        if (StartsWith(rest, "stop") && (rest.remove_prefix(4), ReadUnsigned(rest, values[0]))) {
            SetStopFrame(values[0]);
            continue;
        }
        PrintUnknownReply("planner", buffer);
    }
}

void StepPlanner(std::uint64_t frame) {
    InputState& state = State();
    std::lock_guard lock(state.plannerMutex);
    if (!state.plannerOn) {
        return;
    }
    // Unsigned: a poll frame of 0 never polls.
    if (state.pollFrame.load(std::memory_order_acquire) - 1 < frame) {
        state.pollFrame.store(0, std::memory_order_release);
        PlannerExchange("poll", frame);
    } else if (frame >= state.lastRequest + state.plannerIdle) {
        PlannerExchange("idle", frame);
    }
}

// ---- 8. bot --------------------------------------------------------------------------------------

void OpenBot() {
    InputState& state = State();
    state.botTried = true;
    const char* out = Env("PORT_BOT_OUT");
    const char* in = Env("PORT_BOT_IN");
    if (out == nullptr || in == nullptr) {
        return;
    }
    if (std::string reason; !OpenScriptPipes(out, in, state.bot, reason)) {
        std::fprintf(stderr, "[bot] cannot open %s / %s: %s; going on without the bot\n", out, in,
                     reason.c_str());
        return;
    }
    if (const char* from = Env("PORT_BOT_FROM"); from != nullptr) {
        std::string_view number(from);
        unsigned long long value = 0;
        if (ReadUnsigned(number, value)) {
            state.botFrom = value;
        }
    }
    state.botOn = true;
    std::fprintf(stderr, "[bot] on, from frame %llu\n", static_cast<unsigned long long>(state.botFrom));
}

void StepBot(ControllerPad* pads, std::uint64_t frame) {
    InputState& state = State();
    if (!state.botTried) {
        OpenBot();
    }
    if (!state.botOn || frame < state.botFrom) {
        return;
    }
    static char snapshot[kBotSnapshot];
    Snapshot_Write(snapshot, sizeof(snapshot));
    ScriptWait wait = state.bot.Send("{\"frame\":" + std::to_string(frame) + ",\"v\":{" + snapshot + "}}\n");
    std::memset(pads, 0, sizeof(ControllerPad) * kControllerPadPorts);
    char buffer[kReplyLine];
    for (;;) {
        if (wait == ScriptWait::Done) {
            wait = state.bot.Read(buffer);
        }
        if (wait != ScriptWait::Done) {
            // The script's end, or the program's: the bot is off for good, its pipes closed.
            SayScriptGone("bot", wait);
            state.botOn = false;
            state.bot.Close();
            return;
        }
        std::string_view reply(buffer);
        if (StartsWith(reply, "ok")) {
            return;
        }
        if (StartsWith(reply, "stop")) {
            SetStopFrame(frame + 1);
            continue;
        }
        long long values[4] = {};
        std::string_view rest = reply;
        if (StartsWith(rest, "pad") && (rest.remove_prefix(3), ReadSigned(rest, values[0])) &&
            ReadSigned(rest, values[1]) && ReadSigned(rest, values[2]) && ReadSigned(rest, values[3]) &&
            values[0] >= 1 && values[0] <= kControllerPadPorts) {
            ControllerPad& pad = pads[values[0] - 1];
            pad.button = static_cast<std::uint16_t>(values[1]);
            pad.stickX = static_cast<std::int8_t>(values[2]);
            pad.stickY = static_cast<std::int8_t>(values[3]);
            continue;
        }
        PrintUnknownReply("bot", buffer);
    }
}

// ---- 9. per-retrace steps ------------------------------------------------------------------------

void Autostart(ControllerPad* pads, std::uint64_t frame) {
    InputState& state = State();
    if (!state.autostartRead) {
        state.autostartRead = true;
        if (const char* value = Env("PORT_AUTOSTART"); value != nullptr) {
            state.autostart = true;
            const long period = std::strtol(value, nullptr, 10);
            state.autostartPeriod = period < 1 ? 5000 : static_cast<std::uint64_t>(period);
        }
        state.autoA = Env("PORT_AUTOA") != nullptr;
    }
    // From game frame 481 on, Start (and A) for 150 ms of every period.
    if (!state.autostart || frame * 1000 <= 480059) {
        return;
    }
    const std::uint64_t ms = frame * 1000 / 60;
    if (ms % state.autostartPeriod < 150) {
        pads[0].button |= state.autoA ? 0x9000 : kPadButtonStart;
    }
}

void ApplyReplay(ControllerPad* pads, std::uint64_t frame) {
    InputState& state = State();
    std::lock_guard lock(state.replayMutex);
    if (!state.replayActive || frame > state.replayEnd) {
        return;
    }
    while (state.nextRecord < state.replay.size() && state.replay[state.nextRecord].frame <= frame) {
        std::memcpy(state.replayed, state.replay[state.nextRecord].pads, sizeof(state.replayed));
        ++state.nextRecord;
    }
    std::memcpy(pads, state.replayed, sizeof(state.replayed));
    if (frame == state.replayEnd) {
        std::fprintf(stderr, "[input] replay finished at frame %llu, live input from here\n",
                     static_cast<unsigned long long>(frame));
    }
}

} // namespace

} // namespace Port

extern "C" {

void Port_InputSetUp(void) {
    using namespace Port;
    InputState& state = State();
    ReplayFile& replay = Replay();
    bool planner = false;
    if (replay.readable) {
        BootScene_CheckRecorded(replay.path.c_str(),
                              replay.parsed.bootScene ? replay.parsed.bootScene->c_str() : nullptr);
    }
    planner = Port_PlannerOpen();
    {
        std::lock_guard lock(state.replayMutex);
        if (replay.readable) {
            state.replay = replay.parsed.records;
            state.replayEnd = replay.parsed.endLine;
            if (!state.replay.empty()) {
                state.replayEnd = std::max(state.replayEnd, state.replay.back().frame);
            }
        }
        // The planner's presses go through the replay list, file or not.
        state.replayActive = replay.readable || planner;
        if (planner) {
            state.replayEnd = kUnbounded;
        }
    }
    if (replay.readable) {
        std::fprintf(stderr, "[input] replaying %zu input changes from %s (until frame %llu)\n",
                     replay.parsed.records.size(), replay.path.c_str(),
                     static_cast<unsigned long long>(state.replayEnd));
    }
    OpenRecording(replay);
    ReadSyncPoints();
}

void Port_InputBeforePads(void) {
    const std::uint64_t retrace = Port_GetRetraceCount();
    Port::StepSyncPoints(retrace);
    Port::StepPlanner(Port_GetGameFrame());
}

void Port_InputOnPads(ControllerPad* pads) {
    const std::uint64_t frame = Port_GetGameFrame();
    Port::Autostart(pads, frame);
    Port::ApplyReplay(pads, frame);
    Port::StepBot(pads, frame);
    Port::Record(pads, frame, Port_GetRetraceCount());
}

void Port_RecordingEnd(void) {
    Port::InputState& state = Port::State();
    if (state.recording == nullptr) {
        return;
    }
    char line[32];
    Port_FormatRecordingEnd(line, Port_GetRetraceCount());
    Port::WriteRecordingLine(line);
}

bool Port_RecordedSetting(const char* switchName, const char* line, const char* label) {
    Port::SettingCache& cache = Port::Settings();
    std::lock_guard lock(cache.mutex);
    const auto found = cache.values.find(switchName);
    if (found != cache.values.end()) {
        return found->second;
    }
    const bool on = Port::DecideRecordedSetting(switchName, line, label);
    cache.values.emplace(switchName, on);
    return on;
}

uint32_t Port_PluggedControllerMask(void) {
    std::uint32_t mask = 1;
    const auto addDigits = [&mask](std::string_view text) {
        for (const char c : text) {
            if (c >= '1' && c <= '4') {
                mask |= 1u << (c - '1');
            }
        }
    };
    if (const char* value = Port::Env("PORT_CONTROLLERS"); value != nullptr) {
        addDigits(value);
        return mask;
    }
    if (const Port::ReplayFile& replay = Port::Replay(); replay.readable) {
        if (replay.parsed.controllers) {
            addDigits(*replay.parsed.controllers);
        }
        return mask;
    }
    for (int port = 2; port <= 4; ++port) {
        const std::string name = "gPort.Controller" + std::to_string(port) + ".PluggedIn";
        if (CVarGetInteger(name.c_str(), 0) != 0) {
            mask |= 1u << (port - 1);
        }
    }
    return mask;
}

bool Port_PlannerOpen(void) {
    Port::InputState& state = Port::State();
    std::lock_guard lock(state.plannerMutex);
    if (state.plannerOpened) {
        return state.plannerOn;
    }
    state.plannerOpened = true;
    const char* out = Port::Env("PORT_PLANNER_OUT");
    const char* in = Port::Env("PORT_PLANNER_IN");
    if (out == nullptr || in == nullptr) {
        return false;
    }
    if (std::string reason; !Port::OpenScriptPipes(out, in, state.planner, reason)) {
        std::fprintf(stderr, "[planner] cannot open %s / %s: %s; going on without the planner\n", out, in,
                     reason.c_str());
        return false;
    }
    if (const char* idle = Port::Env("PORT_PLANNER_IDLE"); idle != nullptr) {
        std::string_view number(idle);
        unsigned long long value = 0;
        if (Port::ReadUnsigned(number, value)) {
            state.plannerIdle = value;
        }
    }
    state.plannerOn = true;
    std::fputs("[planner] on\n", stderr);
    return true;
}

void Port_InsertPlannedPress(uint64_t frame, uint16_t buttons, uint64_t duration) {
    Port::InputState& state = Port::State();
    std::lock_guard lock(state.replayMutex);
    // Records before the next one to apply are never looked at again: a long run with the planner
    // keeps only what is still to come.
    state.replay.erase(state.replay.begin(),
                       state.replay.begin() + static_cast<std::ptrdiff_t>(state.nextRecord));
    state.nextRecord = 0;
    const auto insert = [&state](const Port::ReplayRecord& record) {
        auto at = state.replay.begin() + static_cast<std::ptrdiff_t>(state.nextRecord);
        at = std::find_if(at, state.replay.end(), [&](const Port::ReplayRecord& r) { return r.frame > record.frame; });
        state.replay.insert(at, record);
    };
    Port::ReplayRecord press;
    press.frame = frame;
    press.pads[0].button = buttons;
    insert(press);
    // Saturated: a release wrapped past the last frame would land before its press.
    Port::ReplayRecord release;
    release.frame = duration > UINT64_MAX - frame ? UINT64_MAX : frame + duration;
    insert(release);
}

void Port_MarkPhase(const char* name) {
    if (name == nullptr) {
        return;
    }
    Port::InputState& state = Port::State();
    const std::size_t index = state.syncIndex.load(std::memory_order_acquire);
    if (index < state.syncPoints.size() && state.syncPoints[index].name == name) {
        state.syncReached.store(true, std::memory_order_release);
    }
    const bool cmd = std::strcmp(name, "cmd") == 0;
    const bool move = std::strcmp(name, "move") == 0;
    if (!cmd && !move) {
        return;
    }
    std::lock_guard lock(state.plannerMutex);
    if (!state.plannerOn) {
        return;
    }
    const std::uint64_t frame = Port_GetGameFrame();
    if (cmd) {
        Port::PlannerExchange("cmd", frame);
    } else {
        if (const Port::ScriptWait sent = state.planner.Send("move " + std::to_string(frame) + "\n");
            sent != Port::ScriptWait::Done) {
            Port::EndPlanner(sent);
        }
    }
}

// ---- 10. pad read ----------------------------------------------------------------------------------

void Port_ReadPads(ControllerPad* pads) {
    const bool keepExtra = Port_ApplicationHooks()->tickAnalogToDigital() != 0;
    if (Port_IsDeterministic() != 0) {
        Port::CopyPacedPads(pads);
    } else {
        Port::CopyLivePads(pads);
    }
    Port::InputState& state = Port::State();
    for (int port = 0; port < kControllerPadPorts; ++port) {
        const bool down = (pads[port].button & kPadButtonLZ) != 0;
        if (down) {
            state.extraEdge[port].store(state.extraHeld[port] == 0 ? 1 : 0, std::memory_order_relaxed);
            pads[port].button = static_cast<std::uint16_t>(pads[port].button & ~kPadButtonLZ);
            if (!keepExtra) {
                pads[port].button |= kPadButtonZ;
            }
        } else {
            state.extraEdge[port].store(0, std::memory_order_relaxed);
        }
        state.extraHeld[port] = down ? 1 : 0;
    }
}

uint8_t Port_ExtraButtonPressed(int32_t port) {
    if (port < 0 || port >= kControllerPadPorts) {
        return 0;
    }
    return Port::State().extraEdge[port].load(std::memory_order_relaxed);
}

// ---- 11. frame waits -------------------------------------------------------------------------------

namespace {

void WaitTicks(std::uint64_t ticks) {
    if (Port_IsDeterministic() == 0) {
        port_osYieldThread();
        return;
    }
    // A queue of the calling thread's own, so two waiting threads never take each other's message.
    thread_local MessageQueue queue;
    thread_local std::uint64_t slot;
    port_osCreateMesgQueue(&queue, &slot, 1);
    port_osSetTimer(nullptr, ticks, 0, &queue, 0);
    Port_RecvMesg64(&queue, nullptr, 1);
}

} // namespace

bool Port_CartlinkTimingEnabled(void) {
    return Port_RecordedSetting("PORT_CLNK_TIMING", "# clnk timing", "Cartlink timing");
}

void Port_CartlinkTimingWait(void) {
    if (Port_CartlinkTimingEnabled()) {
        WaitTicks(8192);
    }
}

void Port_SleepOneFrame(void) {
    WaitTicks(PORT_TICKS_PER_RETRACE);
}

} // extern "C"

// ---- 12. resets for tests ----------------------------------------------------------------------------

namespace Port {

void ResetInputAutomationForTests() {
    InputState& state = State();
    Port_SetRecordingCrashDescriptor(-1);
    CloseFile(state.recording);
    state.recordedAny = false;
    std::memset(state.lastRecorded, 0, sizeof(state.lastRecorded));
    {
        std::lock_guard lock(state.replayMutex);
        state.replayActive = false;
        state.replay.clear();
        state.nextRecord = 0;
        std::memset(state.replayed, 0, sizeof(state.replayed));
        state.replayEnd = 0;
    }
    state.syncPoints.clear();
    state.syncIndex.store(0);
    state.syncReached.store(false);
    state.holdStart = 0;
    CloseFile(state.syncLog);
    {
        std::lock_guard lock(state.plannerMutex);
        state.plannerOpened = false;
        state.plannerOn = false;
        state.planner.Close();
        state.plannerIdle = 1500;
        state.lastRequest = 0;
        state.pollFrame.store(0);
    }
    state.botTried = false;
    state.botOn = false;
    state.bot.Close();
    state.botFrom = 0;
    state.autostartRead = false;
    state.autostart = false;
    state.autostartPeriod = 5000;
    state.autoA = false;
    for (int port = 0; port < kControllerPadPorts; ++port) {
        state.extraEdge[port].store(0);
        state.extraHeld[port] = 0;
    }
    sReplayFile = std::make_unique<ReplayFile>();
    sScriptConnectMilliseconds.store(kScriptConnectTime.count());
    {
        std::lock_guard lock(Settings().mutex);
        Settings().values.clear();
    }
}

void SetScriptConnectTimeForTests(std::chrono::milliseconds time) {
    sScriptConnectMilliseconds.store(time.count());
}

std::size_t ReplayRecordsHeldForTests() {
    InputState& state = State();
    std::lock_guard lock(state.replayMutex);
    return state.replay.size();
}

} // namespace Port
