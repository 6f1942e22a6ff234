/*
 * Checks how the interpreter gathers triangles into batches, builds shader programs on demand or
 * ahead of time, and reports timing, along with some small host services. Triangles are reserved
 * and committed as records without contents and stay in the interpreter's buffer until a
 * submission passes them to the recording backend, whose counters and call log are then compared.
 * Time comes from a hand-driven clock that the backend's callbacks move forward, which makes
 * durations exact. Clock, environment switches and several marks belong to the process, so tests
 * set them up explicitly.
 */
#include "InterpreterFixture.h"

#include "orro/interpreter/CommandMarks.h"

#include <cstdlib>
#include <stdexcept>

namespace KorvaneTest {
namespace {

// A clock that moves only when told to, counting its reads.
std::int64_t sNow = 0;
int sReads = 0;
// Counts in nanoseconds: moving sNow by 2,500,000 is reported as 2.5 ms.
std::int64_t TestClock() {
    ++sReads;
    return sNow;
}

class VertexBuffer : public InterpreterTest {
  protected:
    // The statics outlive a test, so time and read count start afresh here before the clock is
    // installed.
    VertexBuffer() {
        sNow = 1000000000;
        sReads = 0;
        Orro::SetMonotonicClock(TestClock);
    }
    // A null value removes the variable. The switches are reset after the change so that the new
    // environment takes effect, and a test that turns one on has to turn it off again.
    static void SetSwitch(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
        Orro::EnvSwitch::ResetAllForTests();
    }
    // recordFloats is the size of one vertex, so a triangle takes three times as much: 36 floats
    // by default. Reserving and committing belong together, and either limit, room or triangle
    // count, may cause a submission on the way.
    void AddTriangles(std::size_t count, std::size_t recordFloats = 12) {
        for (std::size_t i = 0; i < count; ++i) {
            mInterpreter->ReserveTriangle(recordFloats);
            mInterpreter->CommitTriangle(recordFloats);
        }
    }
};

// Not even the primitive depth may be sent, although a batch with triangles sends it before
// drawing.
TEST_F(VertexBuffer, AnEmptyBatchMakesNoBackendCallAtAll) {
    mApi.LogCalls = true;
    mInterpreter->SubmitVertexBuffer();
    EXPECT_TRUE(mApi.Calls.empty());
}

TEST_F(VertexBuffer, TheTwoHundredFiftySixthTriangleSubmitsAndTheNextStartsANewBatch) {
    mApi.LogCalls = true;
    mInterpreter->mDisplay->primDepth = 0x7FFF;
    AddTriangles(255);
    EXPECT_EQ(mApi.DrawCalls, 0u);
    AddTriangles(1);
    // The depth goes out once, directly before the draw: 0x7FFF is the full scale and becomes 1.
    // The float count is 256 * 36 = 9216.
    EXPECT_EQ(mApi.Calls, (std::vector<std::string>{"SetPrimDepth 1", "DrawTriangles 9216 256"}));
    AddTriangles(1);
    EXPECT_EQ(mInterpreter->mVertexBufferTriangles, 1u);
    EXPECT_EQ(mInterpreter->mVertexBufferFloats, 36u);
}

TEST_F(VertexBuffer, ATriangleThatWouldNotFitIsPrecededByASubmission) {
    // 48-float records: 170 triangles fill 24,480 floats; the next would run past the end.
    AddTriangles(170, 48);
    EXPECT_EQ(mApi.DrawCalls, 0u);
    // Each triangle needs 3 * 48 = 144 floats, so this one would end at 24,624. The batch is far
    // below 256 triangles; lack of room alone sends the 170 that wait, and the new one starts the
    // next batch with its 144 floats.
    AddTriangles(1, 48);
    EXPECT_EQ(mApi.DrawCalls, 1u);
    EXPECT_EQ(mApi.DrawnTriangles, 170u);
    EXPECT_EQ(mInterpreter->mVertexBufferFloats, 144u);
}

TEST_F(VertexBuffer, TheSkipDrawingMarkEmptiesTheBatchWithoutDrawing) {
    mApi.LogCalls = true;
    AddTriangles(3);
    // The batch must still be emptied while drawing is skipped, or the skipped triangles would be
    // drawn with a later batch.
    Orro::SetSkipDrawing(true);
    mInterpreter->SubmitVertexBuffer();
    EXPECT_TRUE(mApi.Calls.empty());
    EXPECT_EQ(mInterpreter->mVertexBufferFloats, 0u);
    EXPECT_EQ(mInterpreter->mVertexBufferTriangles, 0u);
}

TEST_F(VertexBuffer, WithoutTimingNoClockIsReadAndNoTriangleCounted) {
    // Both switches are cleared because the environment the tests run in might have them set.
    SetSwitch("PORT_TRACE_RENDER_TIMING", nullptr);
    SetSwitch("PORT_TRACE_RENDER_SPIKES", nullptr);
    AddTriangles(5);
    mInterpreter->SubmitVertexBuffer();
    mInterpreter->FindOrBuildProgram(1, 2);
    EXPECT_EQ(sReads, 0);
    EXPECT_EQ(Orro::GetRenderTimingTotals().triangles, 0u);
    EXPECT_EQ(Orro::GetRenderTimingTotals().draw.count, 0u);
}

TEST_F(VertexBuffer, TimingIsAddedAlsoWhenTheDrawThrowsAndTheBatchIsKept) {
    SetSwitch("PORT_TRACE_RENDER_TIMING", "1");
    // The callback spends 2.5 ms and then throws, so the time can be recorded only if the
    // measurement also ends when the exception leaves the call.
    mApi.OnDraw = [] {
        sNow += 2500000;
        throw std::runtime_error("device lost");
    };
    AddTriangles(4);
    EXPECT_THROW(mInterpreter->SubmitVertexBuffer(), std::runtime_error);
    SetSwitch("PORT_TRACE_RENDER_TIMING", nullptr);
    const Orro::RenderTimingTotals& totals = Orro::GetRenderTimingTotals();
    EXPECT_EQ(totals.draw.count, 1u);
    EXPECT_DOUBLE_EQ(totals.draw.milliseconds, 2.5);
    EXPECT_EQ(totals.triangles, 4u);
    // The exception gets out before the buffer is emptied, so the four triangles are still there.
    EXPECT_EQ(mInterpreter->mVertexBufferTriangles, 4u);
}

TEST_F(VertexBuffer, AProgramIsBuiltOnlyOnAMissAndTheHookHearsOfIt) {
    // Static so that the hook can reach it without a capture. It keeps its contents between runs
    // of the test, hence the clear.
    static std::vector<Orro::ShaderIdPair> heard;
    heard.clear();
    Orro::SetProgramCreatedHook([](std::uint64_t a, std::uint64_t b) { heard.push_back({a, b}); });
    mApi.LogCalls = true;
    Orro::ShaderProgram* first = mInterpreter->FindOrBuildProgram(0x11, 0x22);
    EXPECT_EQ(mInterpreter->mApiState.currentProgram, first);
    Orro::ShaderProgram* second = mInterpreter->FindOrBuildProgram(0x33, 0x44);
    EXPECT_EQ(mInterpreter->FindOrBuildProgram(0x11, 0x22), first);
    // Finding an existing program returns it without making it current; the one built last stays
    // current.
    EXPECT_EQ(mInterpreter->mApiState.currentProgram, second);
    // Ids are logged in decimal, 0x11 as 17. Each build first unloads the current program, even
    // when there is none, and the third lookup adds no line.
    EXPECT_EQ(mApi.Calls, (std::vector<std::string>{"UnloadShader 0", "CreateAndLoadNewShader 17 34",
                                                    "UnloadShader 1", "CreateAndLoadNewShader 51 68"}));
    EXPECT_EQ(heard, (std::vector<Orro::ShaderIdPair>{{0x11, 0x22}, {0x33, 0x44}}));
}

TEST_F(VertexBuffer, ABackendThatPrebuildsKeepsTheListAndReportsTheProgress) {
    mApi.PrebuildsAsync = true;
    mApi.PrebuildProgress = 0.25f;
    std::vector<Orro::ShaderIdPair> list{{1, 2}, {3, 4}};
    mInterpreter->SetWarmupShaders(list);
    // The backend has the list, so the interpreter's own stays empty, progress is the backend's
    // figure, and a step builds nothing.
    EXPECT_TRUE(mInterpreter->mWarmupList.empty());
    EXPECT_EQ(mApi.PrebuildList.size(), 2u);
    EXPECT_FLOAT_EQ(mInterpreter->GetWarmupProgress(), 0.25f);
    mInterpreter->StepWarmup();
    EXPECT_EQ(mApi.ShadersCreated, 0u);
}

TEST_F(VertexBuffer, WarmUpBuildsForFourMillisecondsAStepAndAtLeastOneProgram) {
    mApi.OnCreateShader = [](const Orro::ShaderIdPair&) { sNow += 3000000; };
    std::vector<Orro::ShaderIdPair> list;
    for (std::uint64_t i = 1; i <= 5; ++i) {
        list.push_back({i, i});
    }
    mInterpreter->SetWarmupShaders(list);
    EXPECT_TRUE(list.empty());
    EXPECT_FLOAT_EQ(mInterpreter->GetWarmupProgress(), 0.0f);
    // Made directly through the backend, so that there is a current program for the step to clear.
    // It also costs 3 ms of clock time, which the total reported at the end includes.
    mInterpreter->mApiState.currentProgram = mApi.CreateAndLoadNewShader(99, 99);
    mApi.ShadersCreated = 0;
    mInterpreter->StepWarmup();
    // 3 ms after the first build: go on; 6 ms after the second: stop.
    EXPECT_EQ(mApi.ShadersCreated, 2u);
    // Two of five programs are done.
    EXPECT_FLOAT_EQ(mInterpreter->GetWarmupProgress(), 0.4f);
    EXPECT_EQ(mInterpreter->mApiState.currentProgram, nullptr);

    // A build longer than the budget still happens, one a step.
    mApi.OnCreateShader = [](const Orro::ShaderIdPair&) { sNow += 10000000; };
    mInterpreter->StepWarmup();
    EXPECT_EQ(mApi.ShadersCreated, 3u);

    SetSwitch("PORT_TRACE_SHADERS", "1");
    mApi.CacheStatus = "cache: 3 hits";
    testing::internal::CaptureStderr();
    mInterpreter->StepWarmup();
    mInterpreter->StepWarmup();
    const std::string err = testing::internal::GetCapturedStderr();
    SetSwitch("PORT_TRACE_SHADERS", nullptr);
    EXPECT_EQ(mApi.ShadersCreated, 5u);
    // Building took 2 * 3 + 3 * 10 = 36 ms. The 3 ms of the directly made program fall after the
    // list was set, so the elapsed time is 39 ms.
    EXPECT_NE(err.find("[shader] warm-up done: 5 programs in 39 ms (36 ms building); cache: 3 hits\n"),
              std::string::npos)
        << err;
    EXPECT_TRUE(mInterpreter->mWarmupList.empty());
    EXPECT_FLOAT_EQ(mInterpreter->GetWarmupProgress(), 1.0f);
}

TEST_F(VertexBuffer, ProgramsAlreadyBuiltNeverStartTheTimeCheck) {
    std::vector<Orro::ShaderIdPair> list;
    for (std::uint64_t i = 1; i <= 50; ++i) {
        mApi.CreateAndLoadNewShader(i, 0);
        list.push_back({i, 0});
    }
    list.push_back({100, 0});
    list.push_back({101, 0});
    // Set after the fifty programs exist, so just the last two cost time, each more than the 4 ms
    // budget.
    mApi.OnCreateShader = [](const Orro::ShaderIdPair&) { sNow += 5000000; };
    mApi.ShadersCreated = 0;
    mInterpreter->SetWarmupShaders(list);
    sReads = 0;
    mInterpreter->StepWarmup();
    EXPECT_EQ(mApi.ShadersCreated, 1u);
    // The step passes over the 50 known programs, builds one and stops, with the index on the last
    // entry.
    EXPECT_EQ(mInterpreter->mWarmupNext, 51u);
    mInterpreter->StepWarmup();
    EXPECT_TRUE(mInterpreter->mWarmupList.empty());
}

TEST_F(VertexBuffer, ARunStepsTheWarmUp) {
    std::vector<Orro::ShaderIdPair> list{{7, 8}};
    mInterpreter->SetWarmupShaders(list);
    DisplayListBuilder root;
    root.EndDl();
    // A display list holding nothing but its end command is enough to advance the warm-up.
    Run(root);
    EXPECT_EQ(mApi.ShadersCreated, 1u);
    EXPECT_TRUE(mInterpreter->mWarmupList.empty());
}

TEST_F(VertexBuffer, TextureResourceOfANullPathIsEmpty) {
    EXPECT_EQ(mInterpreter->LoadTextureResource(nullptr), nullptr);
}

TEST_F(VertexBuffer, HostRuntimeServices) {
    EXPECT_EQ(Port_ColorImageStamp(0x80100000), 0u);
    Orro::StampColorImage(0x80100000);
    Orro::StampColorImage(0x80200000);
    Orro::StampColorImage(0x80100000);
    // Stamps come from one rising counter shared by all addresses. The first address was stamped
    // first and third, so it holds 3; an address not yet stamped gives 0.
    EXPECT_EQ(Port_ColorImageStamp(0x80100000), 3u);
    EXPECT_EQ(Port_ColorImageStamp(0x80200000), 2u);

    // Static because the registry keeps the array's bounds, which must remain valid after the test
    // returns.
    static const std::uint16_t words[8] = {};
    RegisterWordArray(words, sizeof words, 2);
    const auto& registry = Orro::GetWordArrayRegistry();
    ASSERT_EQ(registry.arrays.size(), 1u);
    EXPECT_EQ(registry.arrays[0].end - registry.arrays[0].begin, 16u);
    EXPECT_EQ(registry.arrays[0].unit, 2);
    // Registering an array leaves the list marked as unsorted.
    EXPECT_FALSE(registry.sorted);

    Orro::SetWidePatternUsed(true);
    EXPECT_TRUE(Port_LastFrameWide());
    DisplayListBuilder root;
    root.EndDl();
    // The mark set above describes the last frame; a run that uses no wide pattern takes it back.
    Run(root);
    EXPECT_FALSE(Port_LastFrameWide());

    static std::uint64_t retraces;
    retraces = 41;
    Orro::SetRetraceCountSource([] { return ++retraces; });
    // The source is called at the moment of asking, so 41 is raised to 42 first.
    EXPECT_EQ(Orro::GetRetraceCount(), 42u);
}

TEST_F(VertexBuffer, DestroyingTheCurrentInterpreterClearsTheCurrentPointer) {
    EXPECT_EQ(Orro::GetCurrentInterpreter(), mInterpreter.get());
    auto other = std::make_shared<Orro::Interpreter>();
    // Destroying an interpreter that is not the current one must leave the pointer alone; only the
    // end of the current one clears it.
    other.reset();
    EXPECT_EQ(Orro::GetCurrentInterpreter(), mInterpreter.get());
    mInterpreter.reset();
    EXPECT_EQ(Orro::GetCurrentInterpreter(), nullptr);
}

TEST_F(VertexBuffer, TheRenderLineReportsTheRun) {
    SetSwitch("PORT_TRACE_RENDER_TIMING", "1");
    static std::uint64_t frame = 7;
    Orro::SetRetraceCountSource([] { return frame; });
    DisplayListBuilder root;
    root.EndDl();
    testing::internal::CaptureStderr();
    Run(root);
    const std::string err = testing::internal::GetCapturedStderr();
    SetSwitch("PORT_TRACE_RENDER_TIMING", nullptr);
    // The clock stands still during the run, so every duration is 0.00, and the empty list leaves
    // every count at 0. The frame number comes from the retrace source.
    EXPECT_NE(err.find("[render] frame 7 setup=0.00 list=0.00 upload=0.00/0 draw=0.00/0 shader=0.00/0\n"),
              std::string::npos)
        << err;
}

} // namespace
} // namespace KorvaneTest
