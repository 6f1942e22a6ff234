// The start-up shader warm-up. Sections: list state and parsing; the recording hook; the
// warm-up window; Begin, Step and the loop.

#include "port/shader_warmup/ShaderWarmup.h"

#include "kit/resource/File.h"
#include "kit/resource/ResourceManager.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/utils/filesystemtools/RegularFile.h"
#include "kit/window/gui/Gui.h"
#include "kit/window/gui/GuiWindow.h"
#include "libtessaro/bridge/resourcebridge.h"
#include "orro/Orro3dWindow.h"
#include "orro/interpreter/DisplayCommand.h"
#include "orro/interpreter/Interpreter.h"
#include "port/engine/EngineStartup.h"
#include "port/engine/SignalHandlers.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace Port {
namespace {

constexpr std::uint64_t kFoldedFrom = 0xFFFFFFFE00000000ull;
constexpr std::uint64_t kFoldMask = 0x1FFFFFFFFull;

std::string sListPath;
std::set<Orro::ShaderIdPair> sSeen;

bool TraceOn() {
    return std::getenv("PORT_TRACE_SHADERS") != nullptr || std::getenv("PORT_TRACE_PACING") != nullptr;
}

// The full-window screen shown while the programs are built. It draws into the foreground draw
// list rather than a GUI window, so it covers everything and ignores its own visibility.
class ShaderWarmupWindow : public Kit::GuiWindow {
  public:
    ShaderWarmupWindow() : Kit::GuiWindow("", true, "Shader warm-up") {}

    void Draw() override {
        const ImGuiViewport* viewport = ImGui::GetMainViewport();
        ImDrawList* draw = ImGui::GetForegroundDrawList();
        const float x = viewport->Pos.x;
        const float y = viewport->Pos.y;
        const float w = viewport->Size.x;
        const float h = viewport->Size.y;
        draw->AddRectFilled(ImVec2(x, y), ImVec2(x + w, y + h), 0xFF000000);
        const float barWidth = std::min(0.7f * w, 320.0f);
        const float barLeft = x + (w - barWidth) * 0.5f;
        const float barTop = y + h * 0.5f;
        const char* text = "Preparing shaders";
        const float textWidth = ImGui::CalcTextSize(text).x;
        draw->AddText(ImVec2(x + (w - textWidth) * 0.5f, barTop - 24.0f), 0xFFFFFFFF, text);
        draw->AddRectFilled(ImVec2(barLeft, barTop), ImVec2(barLeft + barWidth, barTop + 8.0f), 0xFF373737);
        draw->AddRectFilled(ImVec2(barLeft, barTop), ImVec2(barLeft + barWidth * mProgress, barTop + 8.0f),
                            0xFFFFA262);
    }
    void DrawElement() override {}
    void UpdateElement() override {}

    float mProgress = 0.0f;
};

std::shared_ptr<ShaderWarmupWindow> sWarmupWindow;

// More than the lines of every program the game could make: a larger file is no list of ours.
constexpr std::uint64_t kLargestList = 16ull << 20;
// A list path that holds something else (a FIFO, a device, a folder, an oversized file) is neither
// read nor written for the rest of the run.
bool sListRefused = false;

// The recorded list's whole lines: a last line without its "\n" is an append cut short, whose
// numbers would read as another program.
std::string ReadRecordedList(const std::string& path) {
    std::string text;
    const Kit::RegularFileRead read = Kit::ReadRegularFile(path, kLargestList, text);
    if (read.status != Kit::RegularFileStatus::Missing && !read.Read()) {
        sListRefused = true;
        std::fprintf(stderr, "[shader] the shader list %s %s; it is neither read nor added to\n", path.c_str(),
                     read.Clause().c_str());
    }
    return Kit::WholeLines(std::move(text));
}

std::string ShippedListText() {
    const std::shared_ptr<Kit::ResourceManager> manager = ResourceBridgeGetResourceManager();
    const std::shared_ptr<Kit::ArchiveManager> archives = manager ? manager->GetArchiveManager() : nullptr;
    const std::shared_ptr<Kit::File> file = archives ? archives->LoadFile("port/shader_warmup.txt") : nullptr;
    if (!file || !file->Buffer) {
        return {};
    }
    return std::string(file->Buffer->begin(), file->Buffer->end());
}

std::shared_ptr<Orro::Interpreter> WindowInterpreter(const std::shared_ptr<Orro::Orro3dWindow>& window) {
    return window ? window->GetInterpreterWeak().lock() : nullptr;
}

// A picture of the GUI alone: the list ends at once.
bool DrawWarmupFrame(Orro::Orro3dWindow& window, Orro::DisplayCommand* list) {
    static const Orro::MatrixOverrideMap kNoReplacements;
    return window.DrawFrame(list, kNoReplacements);
}

} // namespace

const std::string& ShaderListPath() {
    return sListPath;
}

void ResetShaderWarmupForTests() {
    sListPath.clear();
    sListRefused = false;
    sSeen.clear();
    sWarmupWindow.reset();
    Orro::SetProgramCreatedHook(nullptr);
}

} // namespace Port

void Port_ParseShaderList(const std::string& text, std::vector<Orro::ShaderIdPair>& list) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        unsigned long long first = 0;
        unsigned long long second = 0;
        if (std::sscanf(line.c_str(), "%llx %llx", &first, &second) < 2) {
            continue;
        }
        if (second >= Port::kFoldedFrom) {
            second &= Port::kFoldMask;
        }
        const Orro::ShaderIdPair pair{first, second};
        if (Port::sSeen.insert(pair).second) {
            list.push_back(pair);
        }
    }
}

void Port_RecordShaderProgram(std::uint64_t first, std::uint64_t second) {
    if (!Port::sSeen.insert(Orro::ShaderIdPair{first, second}).second) {
        return;
    }
    if (Port::sListRefused || Port::sListPath.empty()) {
        return;
    }
    // Opened for every line, so each program is on disk as soon as it exists; a line is added
    // whole or not at all.
    char line[40];
    std::snprintf(line, sizeof line, "%016lx %016lx\n", static_cast<unsigned long>(first),
                  static_cast<unsigned long>(second));
    (void)Kit::AppendLineToList(Port::sListPath, line);
}

void Port_ShaderWarmupBegin() {
    const char* listSwitch = std::getenv("PORT_SHADER_LIST");
    Port::sListPath = listSwitch != nullptr ? std::string(listSwitch) : Port_AppFilePath("shaders.txt");
    Port::sListRefused = false;

    std::vector<Orro::ShaderIdPair> list;
    Port_ParseShaderList(Port::ShippedListText(), list);
    const std::size_t shipped = list.size();
    Port_ParseShaderList(Port::ReadRecordedList(Port::sListPath), list);

    // Recording runs for the whole process, also when the warm-up itself is off.
    Orro::SetProgramCreatedHook(Port_RecordShaderProgram);

    const bool off = std::getenv("PORT_NO_SHADER_WARMUP") != nullptr;
    if (Port::TraceOn()) {
        std::fprintf(stderr, "[shader] warm-up: %zu programs (%zu shipped, %zu from %s)%s\n", list.size(), shipped,
                     list.size() - shipped, Port::sListPath.c_str(), off ? ", off" : "");
    }
    if (off) {
        return;
    }
    const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow();
    const std::shared_ptr<Orro::Interpreter> interpreter = Port::WindowInterpreter(window);
    // A window that did not open has no rendering backend to build with.
    if (!interpreter || interpreter->GetRenderingApi() == nullptr) {
        return;
    }
    interpreter->SetWarmupShaders(list);
    if (interpreter->GetWarmupProgress() >= 1.0f) {
        return;
    }
    Port::sWarmupWindow = std::make_shared<Port::ShaderWarmupWindow>();
    Port::sWarmupWindow->Init(nlohmann::json::object());
    window->GetGui()->AddGuiWindow(Port::sWarmupWindow);
}

bool Port_ShaderWarmupStep() {
    if (!Port::sWarmupWindow) {
        return false;
    }
    const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow();
    const std::shared_ptr<Orro::Interpreter> interpreter = Port::WindowInterpreter(window);
    Orro::DisplayCommand list[1] = {{0xDF000000ull, 0}};
    // A quit signal ends the warm-up as a closed window does.
    const auto running = [&] { return window && window->IsRunning() && !Port::QuitSignalReceived(); };
    if (running() && interpreter) {
        window->HandleEvents();
        if (running()) {
            Port::sWarmupWindow->mProgress = interpreter->GetWarmupProgress();
            const bool drawn = Port::DrawWarmupFrame(*window, list);
            if (!drawn || Port::sWarmupWindow->mProgress < 1.0f) {
                return true;
            }
        }
    }
    if (window) {
        window->GetGui()->RemoveGuiWindow(Port::sWarmupWindow->GetName());
    }
    Port::sWarmupWindow.reset();
    if (running() && Port::TraceOn()) {
        std::fprintf(stderr, "[shader] startup warm-up complete; starting intro\n");
    }
    return false;
}

bool Port_ShaderWarmup() {
    Port_ShaderWarmupBegin();
    while (Port_ShaderWarmupStep()) {
        SDL_Delay(1);
    }
    const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow();
    return window && window->IsRunning() && !Port::QuitSignalReceived();
}
