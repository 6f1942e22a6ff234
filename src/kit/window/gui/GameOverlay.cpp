/*
 * Draws short-lived notifications over the whole viewport and manages the fonts they are written
 * in. PostNotification stores an entry, and DrawFrame paints the live ones from the bottom right
 * corner upwards, fading each and shortening its life a step per frame. Fonts arrive as resources
 * through LoadFont, are checked against their own table directory and are then added to ImGui's
 * atlas; SetCurrentFont picks one by name, and both measuring and drawing ask GetOverlayFont for
 * it. OnInit has to run before fonts are loaded, because it registers the factory for font
 * resources.
 */
#include "kit/window/gui/GameOverlay.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/log/Log.h"
#include "kit/resource/ResourceLoader.h"
#include "kit/resource/ResourceManager.h"
#include "kit/window/gui/Gui.h"
#include "kit/window/gui/resource/Font.h"
#include "kit/window/gui/resource/FontFactory.h"
#include "kit/window/Window.h"

#include <imgui_internal.h>
#include <stb_truetype.h>

#include <cfloat>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace Kit {

// Stops the build when a change to the header alters the combined window flags.
static_assert(GameOverlay::kWindowFlags == 0x3038F);

namespace {

// Font files store numbers with the high byte first: the bytes 1 and 2 give 258. The caller makes
// sure that the bytes exist.
std::uint32_t ReadU16(const unsigned char* at) {
    return (std::uint32_t{at[0]} << 8) | at[1];
}

std::uint32_t ReadU32(const unsigned char* at) {
    // Each byte is widened to unsigned before the shift, because a shift by 24 could otherwise
    // reach the sign bit of an int.
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

// Compares exactly four bytes; a string comparison would stop at the zero bytes that some tags
// contain.
bool HasTag(const unsigned char* at, const char* tag) {
    return std::memcmp(at, tag, 4) == 0;
}

// The font parser trusts every count and offset in the file, so before it sees the bytes their
// table directory, the tables it lists and the parts of them the parser reads when it opens a font
// must all lie inside the data.
bool IsFontDirectoryInside(const unsigned char* bytes, std::uint64_t size) {
    if (size < 12) {
        return false;
    }
    std::uint64_t start = 0;
    if (HasTag(bytes, "ttcf")) {
        // A collection starts with a longer header: version at 4, number of fonts at 8, offset of
        // the first font at 12, hence at least 16 bytes. The count must also stay positive as a
        // signed 32-bit number.
        const std::uint32_t version = ReadU32(bytes + 4);
        if (size < 16 || (version != 0x00010000 && version != 0x00020000) || ReadU32(bytes + 8) == 0 ||
            ReadU32(bytes + 8) > 0x7FFFFFFF) {
            return false;
        }
        start = ReadU32(bytes + 12);
    } else if (!HasTag(bytes, "1\0\0\0") && !HasTag(bytes, "typ1") && !HasTag(bytes, "OTTO") &&
               !HasTag(bytes, "\0\1\0\0")) {
        return false;
    }
    // start is compared with size first, because the unsigned subtraction would wrap round if
    // start were larger.
    if (start > size || size - start < 12) {
        return false;
    }
    const std::uint64_t tableCount = ReadU16(bytes + start + 4);
    const std::uint64_t directory = start + 12;
    // Each directory record takes 16 bytes, so 10 tables need 160 bytes after the header.
    if (tableCount * 16 > size - directory) {
        return false;
    }
    for (std::uint64_t i = 0; i < tableCount; ++i) {
        const unsigned char* record = bytes + directory + 16 * i;
        const std::uint64_t offset = ReadU32(record + 8);
        const std::uint64_t length = ReadU32(record + 12);
        // Ordered like the test on start: the subtraction is valid once offset is known not to
        // exceed size.
        if (offset > size || length > size - offset) {
            return false;
        }
        // What opening the font reads of these tables without looking at their lengths.
        std::uint64_t needed = 0;
        if (HasTag(record, "head")) {
            needed = 54;
        } else if (HasTag(record, "hhea")) {
            needed = 36;
        } else if (HasTag(record, "maxp")) {
            needed = 6;
        } else if (HasTag(record, "cmap")) {
            // The count of encodings lies in the first four bytes, so these must exist before it
            // is read.
            if (length < 4) {
                return false;
            }
            const std::uint64_t encodings = ReadU16(bytes + offset + 2);
            // A header of 4 bytes and 8 for each encoding: two encodings need 20. If the table is
            // shorter, the loop does not start and the length test below rejects the font. Each
            // encoding's own offset must also fall inside the table.
            needed = 4 + 8 * encodings;
            for (std::uint64_t e = 0; e < encodings && needed <= length; ++e) {
                if (ReadU32(bytes + offset + 4 + 8 * e + 4) >= length) {
                    return false;
                }
            }
        }
        if (length < needed) {
            return false;
        }
    }
    return true;
}

// Whether the bytes hold a font the GUI library can make glyphs from. The library takes anything
// else for a programming error (an assertion, or a read past the bytes where assertions are off), so
// a bad font file is turned away here instead. It wants more than 100 bytes in any case.
bool IsUsableFont(const std::vector<char>& data) {
    if (data.size() <= 100) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    if (!IsFontDirectoryInside(bytes, data.size())) {
        return false;
    }
    // Index 0 is the same first font whose directory was checked above.
    const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0) {
        return false;
    }
    stbtt_fontinfo info;
    return stbtt_InitFont(&info, bytes, offset) != 0;
}

} // namespace

// The window is kept as a weak reference, so the overlay does not extend its life and has to lock
// it at each use.
GameOverlay::GameOverlay(std::shared_ptr<Context> context, std::shared_ptr<ResourceManager> resourceManager,
                         std::shared_ptr<ConsoleVariable> consoleVariables, std::shared_ptr<Window> window)
    : Component("GameOverlay", context), mResourceManager(std::move(resourceManager)),
      mConsoleVariables(std::move(consoleVariables)), mWindow(window) {}

GameOverlay::~GameOverlay() {
    KIT_LOG_TRACE("destruct game overlay");
}

void GameOverlay::OnInit(const nlohmann::json& initJson) {
    Component::OnInit(initJson);
    RequireDependency(mResourceManager, "ResourceManager");
    RequireDependency(mConsoleVariables, "ConsoleVariable");
    if (mWindow.expired()) {
        throw std::runtime_error("Component '" + GetName() +
                                 "' requires dependency 'Window' to exist before use");
    }
    if (const std::shared_ptr<ResourceLoader> loader = mResourceManager->GetResourceLoader()) {
        loader->RegisterResourceFactory(std::make_shared<ResourceFactoryBinaryFontV0>(),
                                        ResourceFormat::Binary, "Font", kResourceTypeFont, 0);
    }
}

// The text is cut at 1023 characters. The running number makes each key unique, so equal messages
// stand side by side. A duration of zero or less gives an entry that is not drawn.
void GameOverlay::PostNotification(float duration, bool /*shadow*/, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    Entry entry;
    entry.Kind = kNotification;
    entry.Text = text;
    entry.Duration = duration;
    entry.Remaining = duration;
    mEntries.insert_or_assign("NotificationID:" + std::to_string(mNextNotification++), std::move(entry));
    mNeedsCleanup = true;
}

void GameOverlay::DrawFrame() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos, ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(viewport->Size, ImGuiCond_Always);
    ImGui::Begin("GameOverlay", nullptr, kWindowFlags);

    PurgeExpiredNotifications();

    const float width = ViewportWidth();
    const float height = ViewportHeight();
    float offset = 0.0f;
    // The test on Remaining also guards the division below: a live entry started with a Duration
    // above zero. The opacity is the share of life left, so 4 of 10 gives 0.4. Life is counted in
    // drawn frames, not by the clock.
    for (auto& [key, entry] : mEntries) {
        if (entry.Kind != kNotification || !(entry.Remaining > 0.0f)) {
            continue;
        }
        const float alpha = entry.Remaining / entry.Duration;
        const float textWidth = MeasureText(entry.Text.c_str()).x;
        // Right-aligned: the text's width is taken off the viewport's width, and each further
        // entry sits one line step higher.
        DrawText(width - textWidth - kMargin, height - kMargin - offset, ImVec4(1.0f, 1.0f, 1.0f, alpha),
                 entry.Text);
        offset += kLineStep;
        entry.Remaining -= kFrameStep;
    }

    ImGui::End();
}

// Draws the text twice, first in black one pixel down and to the right as a shadow, then in its
// colour on top. The shadow takes the same opacity, so both fade together. Positions are relative
// to the current window, which DrawFrame lays over the viewport.
void GameOverlay::DrawText(float x, float y, const ImVec4& colour, const std::string& text) {
    ImFont* font = GetOverlayFont();
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::PushFont(font, font->LegacySize);

    ImGui::SetCursorPos(ImVec2(x + 1.0f, y + 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.0f, 0.0f, 0.0f, colour.w));
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    ImGui::PopStyleColor();

    ImGui::SetCursorPos(ImVec2(x, y));
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());

    ImGui::PopFont();
    ImGui::PopStyleColor();
}

// Falls back to ImGui's default font when the chosen name is not loaded, so a stored name may
// refer to a font that is yet to come.
ImFont* GameOverlay::GetOverlayFont() const {
    if (mCurrentFont != "Default") {
        const auto it = mFonts.find(mCurrentFont);
        if (it != mFonts.end() && it->second != nullptr) {
            return it->second;
        }
    }
    return ImGui::GetDefaultFont();
}

// If loading fails or yields another type, the cast gives null, and AddFont logs that and leaves
// the fonts unchanged.
void GameOverlay::LoadFont(const std::string& name, const ResourceIdentifier& identifier, float size) {
    auto initData = std::make_shared<ResourceInitData>();
    initData->Type = kResourceTypeFont;
    initData->Identifier = identifier;
    AddFont(name,
            std::dynamic_pointer_cast<Font>(mResourceManager->LoadResource(identifier, false, initData)),
            size);
}

void GameOverlay::LoadFont(const std::string& name, const std::string& path, float size) {
    auto initData = std::make_shared<ResourceInitData>();
    initData->Type = kResourceTypeFont;
    initData->Identifier = ResourceIdentifier(path);
    AddFont(name,
            std::dynamic_pointer_cast<Font>(mResourceManager->LoadResourceByPath(path, false, initData)),
            size);
}

void GameOverlay::AddFont(const std::string& name, const std::shared_ptr<Font>& font, float size) {
    // The null test must come first, since the next one reads the font's data. Without an ImGui
    // context there is no atlas to add to.
    if (!font || !IsUsableFont(font->Data) || ImGui::GetCurrentContext() == nullptr) {
        KIT_LOG_ERROR("Failed to load font: {}", name);
        return;
    }
    ImFontConfig config;
    // The resource keeps the bytes.
    config.FontDataOwnedByAtlas = false;
    ImFont* guiFont = ImGui::GetIO().Fonts->AddFontFromMemoryTTF(
        font->Data.data(), static_cast<int>(font->Data.size()), size, &config, nullptr);
    if (guiFont == nullptr) {
        KIT_LOG_ERROR("Failed to load font: {}", name);
        return;
    }
    mFonts[name] = guiFont;
    // Holds the resource because the atlas merely points at its bytes; dropping this reference
    // could free them while they are still in use.
    mFontResources[name] = font;
}

// Accepts just a name that has been loaded, stores it in the console variable and asks the Gui to
// save in the next frame. If the window is already gone, the choice still applies but no save is
// requested.
void GameOverlay::SetCurrentFont(const std::string& name) {
    const auto it = mFonts.find(name);
    if (it == mFonts.end() || it->second == nullptr) {
        KIT_LOG_ERROR("Failed to set current font: {}", name);
        return;
    }
    mCurrentFont = name;
    mConsoleVariables->SetString("gOverlayFont", name.c_str());
    if (const std::shared_ptr<Window> window = mWindow.lock()) {
        if (const std::shared_ptr<Gui> gui = window->GetGui()) {
            gui->SaveConsoleVariablesNextFrame();
        }
    }
}

void GameOverlay::DrawFontSelector() {
    ImGui::TextUnformatted("Overlays Text Font");
    if (ImGui::BeginCombo("##TextFont", mCurrentFont.c_str())) {
        std::string chosen;
        for (const auto& [name, font] : mFonts) {
            if (ImGui::Selectable(name.c_str(), name == mCurrentFont)) {
                chosen = name;
            }
        }
        ImGui::EndCombo();
        // Applied after the list is closed, so mCurrentFont stays the same while the entries are
        // compared with it.
        if (!chosen.empty()) {
            SetCurrentFont(chosen);
        }
    }
}

ImVec2 GameOverlay::MeasureText(const char* text) {
    return MeasureTextRange(text, nullptr, false, -1.0f);
}

// Measures in the overlay font, the one DrawText uses, so the widths match what is drawn. A null
// text has no width but the height of one line. A negative wrapWidth means no wrapping.
ImVec2 GameOverlay::MeasureTextRange(const char* text, const char* textEnd, bool hideAfterDoubleHash,
                                     float wrapWidth) {
    ImFont* font = GetOverlayFont();
    const float size = font->LegacySize;
    if (text == nullptr) {
        return ImVec2(0.0f, size);
    }
    if (hideAfterDoubleHash) {
        // Ends the measured part at "##", as ImGui does for widget labels.
        textEnd = ImGui::FindRenderedTextEnd(text, textEnd);
    } else if (textEnd == nullptr) {
        textEnd = text + std::strlen(text);
    }
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrapWidth, text, textEnd);
    // Rounds the width up to whole pixels: 12.3 becomes 13, while 12 stays 12.
    extent.x = static_cast<float>(static_cast<int>(extent.x + 0.99999f));
    return extent;
}

float GameOverlay::ViewportWidth() {
    return ImGui::GetMainViewport()->Size.x;
}

float GameOverlay::ViewportHeight() {
    return ImGui::GetMainViewport()->Size.y;
}

void GameOverlay::RemoveAllNotifications() {
    // Entries of another kind stay in the map.
    std::erase_if(mEntries, [](const auto& item) { return item.second.Kind == kNotification; });
}

// Runs once after a post, in the next DrawFrame; until then expired entries may remain in the map,
// and DrawFrame skips them by the same test on Remaining.
void GameOverlay::PurgeExpiredNotifications() {
    if (!mNeedsCleanup) {
        return;
    }
    // Whatever is no longer drawn is expired, a lifetime that is not a number included.
    std::erase_if(mEntries, [](const auto& item) {
        return item.second.Kind == kNotification && !(item.second.Remaining > 0.0f);
    });
    mNeedsCleanup = false;
}

// Returns 0 until ImGui knows the window, which it does after the first DrawFrame. Once found, the
// ID is kept and the search by name is not repeated.
ImGuiID GameOverlay::GetWindowId() {
    if (mWindowId == 0 && ImGui::GetCurrentContext() != nullptr) {
        if (const ImGuiWindow* window = ImGui::FindWindowByName("GameOverlay")) {
            mWindowId = window->ID;
        }
    }
    return mWindowId;
}

} // namespace Kit
