/*
 * Gives each interpreter test a fresh process state, an interpreter of its own and a log of the
 * calls that pass the seams. Construction resets the process-wide parts, installs the recording
 * probe and makes a new interpreter current on the null rendering API. The probe appends to one
 * shared log, which tests read whole or filtered by name. Destruction resets again, so little is
 * carried into the next test.
 */
#include "InterpreterFixture.h"

#include "orro/interpreter/DrawTraces.h"
#include "orro/interpreter/ElementTracking.h"
#include "orro/interpreter/FrameAnalysis.h"
#include "orro/interpreter/TextureMemory.h"

namespace KorvaneTest {
namespace {

// Copies the count arguments into a vector, so the log does not depend on the call's own array.
void Record(const Orro::SeamCall& call) {
    RecordedSeams().push_back(
        RecordedSeam{call.name, std::vector<std::int64_t>(call.args, call.args + call.count)});
}

} // namespace

std::vector<RecordedSeam>& RecordedSeams() {
    static std::vector<RecordedSeam> seams;
    return seams;
}

void ResetInterpreterProcessState() {
    Orro::EnvSwitch::ResetAllForTests();
    Orro::ResetRunLoopDiagnosticsForTests();
    Orro::ResetHostRuntimeServicesForTests();
    Orro::ResetCustomShadersForTests();
    Orro::ResetTextureDiagnosticsForTests();
    Orro::SetAddressResolver(nullptr);
    Orro::SetMonotonicClock(nullptr);
    Orro::SetProgramCreatedHook(nullptr);
    Orro::SetSeamProbeForTests(nullptr);
    Orro::ResetTriangleAssemblyForTests();
    Orro::ResetDrawTracesForTests();
    Orro::ResetFrameLifecycleForTests();
    Orro::ResetWidescreenForTests();
    Orro::ResetElementTablesForTests();
    Orro::ResetRenderTargetQueueForTests();
    Orro::GetCommandMarks() = Orro::CommandMarks{};
    Orro::ResetFrameAnalysisForTests();
    Orro::ResetElementTrackingForTests();
    RecordedSeams().clear();
}

InterpreterTest::InterpreterTest() {
    ResetInterpreterProcessState();
    // Has to come after the reset, which removes the probe. A test that resets again in its body
    // records no seams from then on unless it installs the probe anew.
    Orro::SetSeamProbeForTests(Record);
    mInterpreter = std::make_shared<Orro::Interpreter>();
    Orro::SetCurrentInterpreter(mInterpreter);
    Orro::Interpreter& in = *mInterpreter;
    in.SetRenderingApi(&mApi);
    in.mWindowWidth = in.mPictureWidth = in.mOutputWidth = 320;
    in.mWindowHeight = in.mPictureHeight = in.mOutputHeight = 240;
    in.mAspect = 320.0f / 240.0f;
}

InterpreterTest::~InterpreterTest() {
    mInterpreter.reset();
    ResetInterpreterProcessState();
}

std::vector<std::vector<std::int64_t>> InterpreterTest::SeamsNamed(const std::string& name) const {
    std::vector<std::vector<std::int64_t>> calls;
    for (const RecordedSeam& seam : RecordedSeams()) {
        if (seam.name == name) {
            calls.push_back(seam.args);
        }
    }
    return calls;
}

} // namespace KorvaneTest
