/*
 * Checks the two tables through which the runtime calls into the application: the frame hooks and
 * the application hooks. Without an application the entries are still callable but do nothing,
 * apart from the runtime's own audio task. Installed entries replace these defaults one by one,
 * and the fixture restores both tables after each test.
 */
#include "port/runtime/ApplicationHooks.h"
#include "port/runtime/AudioTaskInterpreter.h"
#include "port/runtime/FrameHooks.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace KorvaneTest {
namespace {

int sDraws = 0;
// Counts its calls and ignores the list, so a test can pass null.
bool CountDraw(Orro::DisplayCommand*) {
    ++sDraws;
    return true;
}
bool ServeEverything(std::uint64_t, void*, std::uint64_t) {
    return true;
}

// Has the same name as the runtime's global struct, which is why the tests write
// ::ApplicationHooks for the latter.
class ApplicationHooks : public ::testing::Test {
  protected:
    ~ApplicationHooks() override {
        Port::ResetFrameHooksForTests();
        Port_InstallApplicationHooks(nullptr);
    }
};

// The runtime alone draws nothing and asks nothing of the application, but runs its own tasks.
TEST_F(ApplicationHooks, WithoutTheApplicationEveryApplicationEntryDoesNothing) {
    Port::ResetFrameHooksForTests();
    const Port::FrameHooks& frame = Port::GetFrameHooks();
    EXPECT_FALSE(frame.drawGameFrame(nullptr));
    EXPECT_FALSE(frame.mustDrawFrame(nullptr));
    // The calls without a result just have to return, which shows that the entries are not null.
    frame.interpolateFrames(nullptr, true);
    frame.interpReset();
    frame.requestStopShot(1);
    EXPECT_EQ(frame.runAudioTask, &Port_RunAudioTask);

    const ::ApplicationHooks* hooks = Port_ApplicationHooks();
    char byte = 0;
    EXPECT_FALSE(hooks->readRomExtension(0x04000000, &byte, 1));
    EXPECT_EQ(hooks->tickAnalogToDigital(), 0);
    hooks->interpRecordMatrix(&byte, 0);
    hooks->interpBumpGeneration();
}

TEST_F(ApplicationHooks, InstalledEntriesReplaceTheRuntimesAndNullEntriesKeepThem) {
    // Value-initialised, so the entries not set below are null and keep the runtime's versions.
    Port::FrameHooks frame{};
    frame.drawGameFrame = CountDraw;
    Port::InstallFrameHooks(frame);
    sDraws = 0;
    EXPECT_TRUE(Port::GetFrameHooks().drawGameFrame(nullptr));
    EXPECT_EQ(sDraws, 1);
    EXPECT_FALSE(Port::GetFrameHooks().mustDrawFrame(nullptr));
    EXPECT_EQ(Port::GetFrameHooks().runAudioTask, &Port_RunAudioTask);

    ::ApplicationHooks hooks{};
    hooks.readRomExtension = ServeEverything;
    Port_InstallApplicationHooks(&hooks);
    char byte = 0;
    EXPECT_TRUE(Port_ApplicationHooks()->readRomExtension(0x04000000, &byte, 1));
    EXPECT_EQ(Port_ApplicationHooks()->tickAnalogToDigital(), 0);
    // Installing null brings the defaults back, so the extension read is refused again.
    Port_InstallApplicationHooks(nullptr);
    EXPECT_FALSE(Port_ApplicationHooks()->readRomExtension(0x04000000, &byte, 1));
}

} // namespace
} // namespace KorvaneTest
