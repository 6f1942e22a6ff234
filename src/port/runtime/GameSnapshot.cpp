#include "port/runtime/CrossCheck.h"

#include "port/runtime/GameInterface.h"
#include "port/runtime/Overlays.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

// The snapshot the bot script reads once per retrace. The game writes the members of the records it
// keeps (the mini-game session, the front end's selection, mini-games 5 and 8); the members of the
// others are written as 0 so the script sees the same keys. The quiz's answer comes from the
// reader the quiz sets.

namespace {

// Members are only started with at least this much room, so none is cut mid-way in practice.
constexpr std::size_t kMemberRoom = 64;

class SnapshotWriter {
  public:
    SnapshotWriter(char* buffer, std::size_t size) : mBuffer(buffer), mSize(size) {
        if (mSize > 0) {
            mBuffer[0] = '\0';
        }
    }

    bool HasRoom() const { return mSize - mLength >= kMemberRoom; }
    std::size_t Length() const { return mLength; }

    void Int(const char* key, long long value) {
        if (HasRoom()) {
            Print("%s\"%s\":%lld", Comma(), key, value);
        }
    }
    void Unsigned(const char* key, unsigned long long value) {
        if (HasRoom()) {
            Print("%s\"%s\":%llu", Comma(), key, value);
        }
    }
    void String(const char* key, const char* value) {
        if (HasRoom()) {
            Print("%s\"%s\":\"%s\"", Comma(), key, value);
        }
    }
    // Snapshot_AppendIntArray: the integers in brackets, joined by commas, no blanks.
    void IntArray(const char* key, const long long* values, std::size_t count) {
        if (!HasRoom()) {
            return;
        }
        Print("%s\"%s\":[", Comma(), key);
        for (std::size_t i = 0; i < count; ++i) {
            Print(i == 0 ? "%lld" : ",%lld", values[i]);
        }
        Print("]");
    }
    void Zeros(const char* key, std::size_t count) {
        static const long long kZeros[48] = {};
        IntArray(key, kZeros, count);
    }

  private:
    const char* Comma() {
        const char* comma = mFirst ? "" : ",";
        mFirst = false;
        return comma;
    }
    // Moves on by what was written, never by what the print wanted.
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        const std::size_t remaining = mSize - mLength;
        if (remaining <= 1) {
            return;
        }
        va_list args;
        va_start(args, format);
        const int wanted = std::vsnprintf(mBuffer + mLength, remaining, format, args);
        va_end(args);
        if (wanted < 0) {
            mBuffer[mLength] = '\0';
            return;
        }
        mLength += static_cast<std::size_t>(wanted) < remaining ? static_cast<std::size_t>(wanted) : remaining - 1;
    }

    char* mBuffer;
    std::size_t mSize;
    std::size_t mLength = 0;
    bool mFirst = true;
};

// Set by the game's thread while the quiz runs, read by the retrace thread's snapshot.
std::atomic<SnapshotQuizFn> sQuizReader{nullptr};

} // namespace

struct SnapshotSink {
    SnapshotWriter* writer;
};

namespace {

void AppendGameFields(SnapshotWriter& out) {
    if (!out.HasRoom()) {
        return;
    }
    const LastFragmentRecord last = Port_LastFragment();
    out.String("FRAG", last.name != nullptr ? last.name : "");
    out.Unsigned("FRAG_ROM", last.romOffset);
    out.Unsigned("FRAG_TICK", last.retraceCount);
    SnapshotSink sink{&out};
    const GameInterface& game = *Port_Game();
    if (game.Snapshot_SessionFields == nullptr || game.Snapshot_SessionFields(&sink) == 0) {
        for (const char* key : {"MG_kind", "MG_level", "MG_humans", "MG_game", "MG_goal"}) {
            out.Int(key, 0);
        }
        out.Zeros("MG_tokens", 4);
        out.Int("MG_played", 0);
        out.Zeros("MG_round", 6);
    }
    const SnapshotQuizFn quiz = sQuizReader.load();
    out.Int("QZ_answer", quiz != nullptr ? quiz() : 0);
    // Only while the front end's selection record exists.
    if (game.Snapshot_SelectionFields != nullptr) {
        game.Snapshot_SelectionFields(&sink);
    }
}

void AppendMiniGameFields(SnapshotWriter& out) {
    if (!out.HasRoom()) {
        return;
    }
    const LastFragmentRecord last = Port_LastFragment();
    if (last.name == nullptr) {
        return;
    }
    // The game writes the members of the overlays it keeps records of itself.
    SnapshotSink sink{&out};
    const auto fields = Port_Game()->Snapshot_MiniGameFields;
    if (fields != nullptr && fields(last.name, &sink) != 0) {
        return;
    }
    if (std::strcmp(last.name, "fragment54") == 0) {
        for (const char* key : {"P_mode", "P_tick", "P_goal", "P_input", "P_next"}) {
            out.Int(key, 0);
        }
        out.Zeros("P_lamp", 5);
        for (const char* key : {"P_com", "P_power", "P_latch", "P_anim"}) {
            out.Zeros(key, 4);
        }
    } else if (std::strcmp(last.name, "fragment55") == 0) {
        for (const char* key : {"T_mode", "T_winner", "T_time", "T_b388", "T_b3d0", "T_b394"}) {
            out.Int(key, 0);
        }
        for (const char* key : {"T_prog100", "T_state", "T_flag8", "T_rank"}) {
            out.Zeros(key, 4);
        }
    }
}

} // namespace

extern "C" void Snapshot_PutInt(SnapshotSink* sink, const char* key, long long value) {
    if (sink != nullptr && sink->writer != nullptr) {
        sink->writer->Int(key, value);
    }
}

extern "C" void Snapshot_PutIntArray(SnapshotSink* sink, const char* key, const long long* values, size_t count) {
    if (sink != nullptr && sink->writer != nullptr) {
        sink->writer->IntArray(key, values, count);
    }
}

extern "C" void Snapshot_SetQuizReader(SnapshotQuizFn read) {
    sQuizReader.store(read);
}

extern "C" size_t Snapshot_Write(char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    SnapshotWriter out(buffer, size);
    for (const char* key :
         {"D_8650C5E4", "D_8650C4DC", "D_8650D9D4", "D_8650C5E8", "D_8650C5EC", "D_8650C610", "D_8650C494"}) {
        out.Int(key, 0);
    }
    out.Zeros("D_8650C45C", 4);
    out.Zeros("F53_cut_points", 4);
    out.Zeros("F53_score", 4);
    out.Zeros("F53_timing", 4);
    AppendGameFields(out);
    AppendMiniGameFields(out);
    return out.Length();
}
