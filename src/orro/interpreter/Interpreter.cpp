// The interpreter record: construction, the current interpreter, the vertex batch and its
// submission, program lookup, the start-up shader warm-up and the render-timing totals.

#include "orro/interpreter/Interpreter.h"

#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/CommandMarks.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/GfxDebugger.h"
#include "orro/interpreter/RenderTiming.h"

#include "kit/resource/ResourceManager.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace Orro {
namespace {

// Keeps the state behind the interpreter's free functions and the parts of the interpreter that
// hand work to the rendering backend. Triangle data is written into a batch through
// ReserveTriangle and CommitTriangle, and SubmitVertexBuffer draws it and empties it when it fills
// up or when a state change needs it gone. Programs are looked up by a pair of ids and built on a
// miss, while the warm-up builds a list of them ahead of time in short steps. Draws and builds add
// to shared timing totals when tracing is on.
std::weak_ptr<Interpreter> sCurrentWeak;
// Set together with the weak pointer above. This raw copy avoids a lock on each access and does
// not keep the interpreter alive, so the destructor clears it.
Interpreter* sCurrent = nullptr;
Kit::ResourceManager* sResourceManager = nullptr;
ProgramCreatedHookFn sProgramCreatedHook;
MonotonicClock sClock = nullptr;
SeamProbe sSeamProbe = nullptr;

EnvSwitch sTraceRenderTiming("PORT_TRACE_RENDER_TIMING");
EnvSwitch sTraceRenderSpikes("PORT_TRACE_RENDER_SPIKES");
EnvSwitch sTraceShaders("PORT_TRACE_SHADERS");
EnvSwitch sTracePacing("PORT_TRACE_PACING");

double MillisecondsSince(std::int64_t t0) {
    return static_cast<double>(MonotonicNanoseconds() - t0) / 1000000.0;
}

// Adds the time since construction to an accumulator when the scope ends, also on an exception.
class TimingScope {
  public:
    // When timing is off the stored pointer stays null, so neither the constructor nor the
    // destructor reads the clock.
    TimingScope(bool on, TimingAccumulator& into) : mInto(on ? &into : nullptr) {
        if (mInto != nullptr) {
            mStart = MonotonicNanoseconds();
        }
    }
    ~TimingScope() {
        if (mInto != nullptr) {
            mInto->milliseconds += MillisecondsSince(mStart);
            ++mInto->count;
        }
    }
    TimingScope(const TimingScope&) = delete;
    TimingScope& operator=(const TimingScope&) = delete;

  private:
    TimingAccumulator* mInto;
    std::int64_t mStart = 0;
};

} // namespace

// --- Process-wide services ------------------------------------------------------------------

RenderTimingTotals& GetRenderTimingTotals() {
    static RenderTimingTotals totals;
    return totals;
}

bool RenderTimingEnabled() {
    // Either switch turns the collecting on, since both need the totals.
    return sTraceRenderTiming.IsSet() || sTraceRenderSpikes.IsSet();
}

void SetMonotonicClock(MonotonicClock clock) {
    sClock = clock;
}

std::int64_t MonotonicNanoseconds() {
    // A clock set through SetMonotonicClock replaces the steady clock for all timing here, the
    // warm-up budget included, so it must count in nanoseconds and not run backwards.
    if (sClock != nullptr) {
        return sClock();
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetCurrentInterpreter(const std::shared_ptr<Interpreter>& interpreter) {
    // Takes no ownership: the caller must keep the interpreter alive. An empty pointer clears both
    // copies.
    sCurrentWeak = interpreter;
    sCurrent = interpreter.get();
}

Interpreter* GetCurrentInterpreter() {
    return sCurrent;
}

Kit::ResourceManager* GetInterpreterResourceManager() {
    return sResourceManager;
}

std::shared_ptr<Kit::Component> GetInterpreterOwner() {
    // The lock holds the interpreter while its owner is read. If either is gone the result is
    // null.
    const std::shared_ptr<Interpreter> interpreter = sCurrentWeak.lock();
    if (!interpreter) {
        return nullptr;
    }
    return interpreter->mOwner.lock();
}

std::int32_t CreateFramebufferTarget(std::uint32_t width, std::uint32_t height, std::uint32_t nativeWidth,
                                     std::uint32_t nativeHeight, bool resizeWithWindow,
                                     bool keepProportions) {
    // With no current interpreter there is nothing to create the target in, and -1 tells the
    // caller so.
    if (sCurrent == nullptr) {
        return -1;
    }
    return sCurrent->CreateFramebuffer(width, height, nativeWidth, nativeHeight, resizeWithWindow,
                                       keepProportions);
}

void SetProgramCreatedHook(ProgramCreatedHookFn hook) {
    sProgramCreatedHook = std::move(hook);
}

void SetSeamProbeForTests(SeamProbe probe) {
    sSeamProbe = probe;
}

namespace Detail {
bool SeamProbeSet() {
    return sSeamProbe != nullptr;
}
void NoteSeam(const SeamCall& call) {
    if (sSeamProbe != nullptr) {
        sSeamProbe(call);
    }
}
} // namespace Detail

// --- Construction ---------------------------------------------------------------------------

Interpreter::Interpreter()
    : mGeometry(std::make_unique<GeometryState>()), mDisplay(std::make_unique<DisplayProcessorState>()),
      mVertexBuffer(new float[kVertexBufferFloats]), mLastCombiner(mCombiners.end()) {
    // make_unique value-initialises: the geometry record is all zero, every vertex slot's
    // orthographic flag and edge x included; the display record's resource scales start at 1.
}

Interpreter::~Interpreter() {
    // Another interpreter may have become current since, and its pointer must stay.
    if (sCurrent == this) {
        sCurrent = nullptr;
    }
}

void Interpreter::SetNativeDimensions(float width, float height) {
    mNativeWidth = static_cast<std::int32_t>(width);
    mNativeHeight = static_cast<std::int32_t>(height);
}

void Interpreter::SetResourceManager(std::shared_ptr<Kit::ResourceManager> manager) {
    mResourceManager = std::move(manager);
    sResourceManager = mResourceManager.get();
}

// --- Vertex batch ---------------------------------------------------------------------------

void Interpreter::SubmitVertexBuffer() {
    // Callers submit before any state change without checking first, so an empty batch has to cost
    // nothing.
    if (mVertexBufferFloats == 0) {
        return;
    }
    if (!IsSkipDrawing()) {
        // The depth is scaled so that 32767 becomes 1.0, and it is set right before the draw
        // because it applies to the whole batch.
        mRenderingApi->SetPrimDepth(static_cast<float>(mDisplay->primDepth) / 32767.0f);
        const bool timing = RenderTimingEnabled();
        RenderTimingTotals& totals = GetRenderTimingTotals();
        if (timing) {
            totals.triangles += mVertexBufferTriangles;
        }
        TimingScope scope(timing, totals.draw);
        mRenderingApi->DrawTriangles(mVertexBuffer.get(), mVertexBufferFloats, mVertexBufferTriangles);
    }
    // The counters are reset also when drawing is skipped. The batch is then dropped, and the
    // buffer can't fill up with triangles that are never drawn.
    mVertexBufferFloats = 0;
    mVertexBufferTriangles = 0;
}

float* Interpreter::ReserveTriangle(std::size_t recordFloats) {
    // A program's record can be longer than the 32 floats the batch was sized for; such triangles
    // start a new batch rather than run past the end.
    if (mVertexBufferFloats + 3 * recordFloats > kVertexBufferFloats) {
        SubmitVertexBuffer();
    }
    // The pointer is good only until the next submission. The caller writes three records of
    // recordFloats floats there and then calls CommitTriangle with the same size.
    return mVertexBuffer.get() + mVertexBufferFloats;
}

void Interpreter::CommitTriangle(std::size_t recordFloats) {
    // The count moves on before the limit is tested, so the triangle just written is part of the
    // batch that goes out.
    mVertexBufferFloats += 3 * recordFloats;
    if (++mVertexBufferTriangles >= kMaxBatchTriangles) {
        SubmitVertexBuffer();
    }
}

// --- Programs -------------------------------------------------------------------------------

ShaderProgram* Interpreter::FindOrBuildProgram(std::uint64_t id0, std::uint64_t id1) {
    // A found program is returned without being loaded or made current, and the lookup is left out
    // of the shader timing.
    if (ShaderProgram* found = mRenderingApi->LookupShader(id0, id1)) {
        return found;
    }
    TimingScope scope(RenderTimingEnabled(), GetRenderTimingTotals().shader);
    // The old program is unloaded before the new one is created, because creating also loads. The
    // current program is then updated to match what the backend has bound.
    mRenderingApi->UnloadShader(mApiState.currentProgram);
    ShaderProgram* program = mRenderingApi->CreateAndLoadNewShader(id0, id1);
    mApiState.currentProgram = program;
    if (sProgramCreatedHook) {
        sProgramCreatedHook(id0, id1);
    }
    return program;
}

// --- Warm-up --------------------------------------------------------------------------------

void Interpreter::SetWarmupShaders(std::vector<ShaderIdPair>& list) {
    // A backend that builds in the background takes the job, and the stepwise list here stays
    // empty.
    if (mRenderingApi->PrebuildShadersAsync(list)) {
        return;
    }
    mWarmupList = std::move(list);
    // A moved-from vector has an unspecified content, so the clear makes sure the caller gets an
    // empty one back.
    list.clear();
    mWarmupNext = 0;
    mWarmupStart = MonotonicNanoseconds();
    mWarmupBuildMs = 0.0;
}

float Interpreter::GetWarmupProgress() {
    // No list means the backend builds by itself or the stepwise warm-up is over, so the backend's
    // own figure is used. This also avoids a division by zero.
    if (mWarmupList.empty()) {
        return mRenderingApi->GetPrebuildProgress();
    }
    return static_cast<float>(mWarmupNext) / static_cast<float>(mWarmupList.size());
}

void Interpreter::StepWarmup() {
    if (mWarmupNext >= mWarmupList.size()) {
        return;
    }
    const bool doneLine = sTraceShaders.IsSet() || sTracePacing.IsSet();
    // Just under 4 ms a step. With builds of 1.5 ms each, the checks see 1.5 and 3.0 ms and go on,
    // then 4.5 ms and stop, so a step can overrun by one build.
    constexpr std::int64_t kBudgetNs = 3999999;
    const std::int64_t t0 = MonotonicNanoseconds();
    mRenderingApi->UnloadShader(mApiState.currentProgram);
    bool built = false;
    while (mWarmupNext < mWarmupList.size()) {
        // The clock is read only once something was built, so found programs cost no time check
        // and every step builds at least one.
        if (built && MonotonicNanoseconds() - t0 > kBudgetNs) {
            break;
        }
        // The index moves on before the lookup, so a program that is already there is passed over
        // once and not tried again.
        const ShaderIdPair pair = mWarmupList[mWarmupNext++];
        if (mRenderingApi->LookupShader(pair.id0, pair.id1) != nullptr) {
            continue;
        }
        ShaderProgram* program = mRenderingApi->CreateAndLoadNewShader(pair.id0, pair.id1);
        // Creating a program loads it too, so each is unloaded at once and none is left bound for
        // the next.
        mRenderingApi->UnloadShader(program);
        built = true;
    }
    // Nothing is loaded after a step, and a draw that follows must not take the earlier program
    // for still bound.
    mApiState.currentProgram = nullptr;
    mWarmupBuildMs += MillisecondsSince(t0);
    if (mWarmupNext < mWarmupList.size()) {
        return;
    }
    if (doneLine) {
        const std::string status = mRenderingApi->GetShaderCacheStatus();
        std::fprintf(stderr, "[shader] warm-up done: %zu programs in %.0f ms (%.0f ms building)%s%s\n",
                     mWarmupList.size(), MillisecondsSince(mWarmupStart), mWarmupBuildMs,
                     status.empty() ? "" : "; ", status.c_str());
    }
    // Cleared only after the line above has printed the list's size. From here GetWarmupProgress
    // asks the backend again.
    mWarmupList.clear();
    mWarmupNext = 0;
}

// --- Resources ------------------------------------------------------------------------------

std::shared_ptr<Kit::IResource> Interpreter::LoadTextureResource(const char* path) {
    // Without a path or a manager the answer is the same null pointer, so callers need one check.
    if (path == nullptr || !mResourceManager) {
        return nullptr;
    }
    return mResourceManager->LoadResourceProcessByPath(path, false, nullptr);
}

} // namespace Orro
