#pragma once

#include "kit/core/Component.h"
#include "kit/debug/CrashHandlerCallback.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Kit {

// Turns a fatal signal into a crash report. Constructing one installs the process's handlers: SIGILL,
// SIGABRT, SIGFPE and SIGSEGV write the report (signal, registers, a symbolised traceback, the
// callback's text), show a message box (ShowErrorMessageBox), log the report at critical level and end the
// process with status 1; SIGINT, SIGTERM and SIGQUIT ask the window system's event loop to quit. The handlers
// use the crash handler most recently added to a component list; with none alive a fault ends the process at
// once with status 1 and no report. When the last crash handler alive is destroyed, the handlers the
// process had before the first one are put back (a handler someone installed over ours stays).
class CrashHandler : public Component {
  public:
    // The report holds at most this many characters; the byte after the last one is always zero.
    static constexpr std::size_t kReportCapacity = 32767;

    CrashHandler();
    explicit CrashHandler(CrashHandlerCallback callback);
    ~CrashHandler() override;

    // Replaces the callback; empty removes it.
    void SetCrashCallback(CrashHandlerCallback callback) { mCallback = callback; }

    void OnAdded(bool forced) override;

    // The report as it stands (zero-terminated) and its length.
    const char* GetReport() const { return mOutBuffer.get(); }
    std::size_t GetReportLength() const { return static_cast<std::size_t>(mOutBufferSize); }

    // Appends the text, cut where the report is full.
    void AppendStr(const char* text);
    // As AppendStr, then a line feed while there is room for it.
    void AppendLine(const char* text);
    // Appends characters until the report is full.
    void AppendStrTrunc(const char* text);
    // Whether the whole text still fits.
    bool CheckStrLen(const char* text) const;

    // The register block of the interrupted thread ("Registers:" and one line per register).
    void PrintRegisters(const void* signalContext);
    // Lets the callback add its text, then logs the whole report as one critical message.
    void PrintCommon();

  private:
    friend struct CrashReport;

    void InstallHandlers();
    void RestoreHandlers();
    void AppendChar(char c);

    CrashHandlerCallback mCallback = nullptr;
    std::unique_ptr<char[]> mOutBuffer;
    std::uint64_t mOutBufferSize = 0;
    // Reserved up front so that a fault allocates nothing to capture its stack.
    std::unique_ptr<void*[]> mFrames;
};

} // namespace Kit
