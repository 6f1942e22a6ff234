#pragma once

#include "orro/interpreter/CommandMarks.h"
#include "orro/interpreter/CustomShaders.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/HostRuntimeServices.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RenderTiming.h"
#include "orro/interpreter/RunLoop.h"

#include "support/DisplayListBuilder.h"
#include "support/NullRenderingAPI.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace KorvaneTest {

// Every process-wide part of the interpreter back to its start state.
void ResetInterpreterProcessState();

// The calls the interpreter made into work that other code does (triangles, textures, targets,
// rectangles), as the probe records them.
struct RecordedSeam {
    std::string name;
    std::vector<std::int64_t> args;
};
std::vector<RecordedSeam>& RecordedSeams();
inline bool operator==(const RecordedSeam& a, const RecordedSeam& b) {
    return a.name == b.name && a.args == b.args;
}
inline std::ostream& operator<<(std::ostream& out, const RecordedSeam& s) {
    out << s.name << "(";
    for (auto a : s.args) {
        out << a << ",";
    }
    return out << ")";
}

// An environment switch for one scope; every switch is read again on both sides of it.
class ScopedSwitch {
  public:
    ScopedSwitch(const char* name, const char* value) : mName(name) {
        setenv(name, value, 1);
        Orro::EnvSwitch::ResetAllForTests();
    }
    ~ScopedSwitch() {
        unsetenv(mName.c_str());
        Orro::EnvSwitch::ResetAllForTests();
    }
    ScopedSwitch(const ScopedSwitch&) = delete;
    ScopedSwitch& operator=(const ScopedSwitch&) = delete;

  private:
    std::string mName;
};

// A current interpreter on the null rendering API with a 320 x 240 picture in a 320 x 240 window.
class InterpreterTest : public ::testing::Test {
  protected:
    InterpreterTest();
    ~InterpreterTest() override;

    void Run(DisplayListBuilder& list, const Orro::MatrixOverrideMap* overrides = nullptr) {
        Orro::gfx_step(mInterpreter.get(), list.Data(), overrides);
    }
    // The recorded calls of one name.
    std::vector<std::vector<std::int64_t>> SeamsNamed(const std::string& name) const;

    NullRenderingAPI mApi;
    std::shared_ptr<Orro::Interpreter> mInterpreter;
};

} // namespace KorvaneTest
