// The Files & help page: the setup check and its findings, the flash save with its kept copies,
// export and folder buttons, the debug options, troubleshooting actions and where the files are.
// Every action answers in the page's one notice line. Sections: texts; the folder opener and the
// build text; the page.

#include "port/launcher/LauncherWindow.h"

#include "kit/core/Context.h"
#include "kit/utils/MessageBox.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/engine/SignalHandlers.h"
#include "port/enhancements/Enhancements.h"
#include "port/launcher/DiagnosticsReport.h"
#include "port/launcher/SaveImportExport.h"
#include "port/launcher/StartChecks.h"
#include "port/RomCheck.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace Port::Launcher {

// ---- Texts --------------------------------------------------------------------------------------------

namespace {

// Separator that SaveFileLine sets between name, size and age.
constexpr const char* kDot = "\xC2\xB7";
// Errors and notices share these places, errors first; the rest are only counted.
constexpr std::size_t kShownFindings = 3;

// A slot counts only when it is enabled and has a ROM path; either alone is not enough.
int CartridgesInUse(const LauncherSettings& settings) {
    int n = 0;
    for (const CartSlot& cart : settings.carts) {
        n += cart.enabled && !cart.rom.empty() ? 1 : 0;
    }
    return n;
}

} // namespace

// Builds the lines from results gathered earlier. The first is about the ROM, where an empty
// romCheck means accepted; then come up to three findings and a count of the rest, or one ready
// line when there are none.
std::vector<SetupStatusLine> SetupStatusLines(const LauncherSettings& settings, const std::string& romCheck,
                                              const std::vector<std::string>& errors,
                                              const std::vector<std::string>& notices) {
    std::vector<SetupStatusLine> lines;
    if (romCheck.empty() && AnyRomAccepted()) {
        // The switch lets any file through unhashed: nothing is known of which dump it is.
        lines.push_back({kNoticeColour, "Velodra 2 ROM: accepted without its check (PORT_ANY_ROM)."});
    } else if (romCheck.empty()) {
        lines.push_back({Palette::kOk, "Velodra 2 ROM: Zantrel Velodra 2 (USA), the expected dump."});
    } else if (romCheck == kNoDigestVerdict) {
        // Tested before the general case, which with no ROM chosen would ask for one that this
        // build could not check.
        lines.push_back({Palette::kError,
                         "Velodra 2 ROM: this build was made without the release's SHA-1 digest, so it cannot "
                         "check this or any image. Build it with KORVANE_ROM_SHA1 set to the digest, as the "
                         "README says."});
    } else {
        lines.push_back(
            {Palette::kError, "Velodra 2 ROM: " + (settings.rom.empty() ? std::string("none chosen yet.") : romCheck)});
    }
    const std::size_t found = errors.size() + notices.size();
    // The index runs through the errors and on into the notices. With two errors and three
    // notices, i = 2 takes notices[0], and the line after the loop says 2 more.
    for (std::size_t i = 0; i < std::min(found, kShownFindings); ++i) {
        if (i < errors.size()) {
            lines.push_back({Palette::kError, errors[i]});
        } else {
            lines.push_back({kNoticeColour, notices[i - errors.size()]});
        }
    }
    if (found > kShownFindings) {
        lines.push_back(
            {Palette::kDimText, std::to_string(found - kShownFindings) + " more: press Check again after fixing these."});
    }
    // Looks at the findings only, so this line can stand below a ROM error.
    if (found == 0) {
        const int n = CartridgesInUse(settings);
        lines.push_back({Palette::kOk, n == 0 ? std::string("Save folder ready. No Cartlink in use.")
                                              : "Save folder and " + std::to_string(n) + " Lumetta cartridge" +
                                                    (n == 1 ? "" : "s") + " ready."});
    }
    return lines;
}

// Whole units, rounded down: 59 s is "just now", 3599 s is 59 min, 7200 s is 2 h. A negative age,
// from a file time ahead of the clock, also falls in the first case.
std::string SaveAgeText(long long seconds) {
    char text[48];
    if (seconds < 60) {
        return "just now";
    }
    if (seconds <= 3599) {
        std::snprintf(text, sizeof text, "%lld min ago", seconds / 60);
    } else if (seconds <= 86399) {
        std::snprintf(text, sizeof text, "%lld h ago", seconds / 3600);
    } else {
        std::snprintf(text, sizeof text, "%lld days ago", seconds / 86400);
    }
    return text;
}

std::string SaveFileLine(const std::string& savePath) {
    const std::string gap = std::string("  ") + kDot + "  ";
    std::string line = FileNameOrDash(savePath);
    std::error_code error;
    // An empty path never reaches file_size and leaves error clear, hence the separate test for it
    // below.
    const std::uintmax_t size = savePath.empty() ? 0 : fs::file_size(savePath, error);
    if (savePath.empty() || error) {
        return line + gap + "not created yet";
    }
    line += gap + std::to_string(size / 1024) + " KB" + gap + "changed ";
    const fs::file_time_type changed = fs::last_write_time(savePath, error);
    if (!error) {
        // Both times come from the file clock, whose epoch need not be that of the system clock.
        const auto age = fs::file_time_type::clock::now() - changed;
        line += SaveAgeText(std::chrono::duration_cast<std::chrono::seconds>(age).count());
    }
    return line;
}

// Looks in the folder named after the save, "a.sav.backups" for "a.sav". When it cannot be opened
// or holds no copies, the line explains when one is made instead of giving a count.
std::string SaveCopiesLine(const std::string& savePath) {
    std::error_code error;
    fs::directory_iterator it(savePath + ".backups", error);
    if (error) {
        // The copies folder comes with the first save of a run after the save exists: only a save
        // not made yet waits for the game's first save.
        std::error_code missing;
        return !savePath.empty() && fs::exists(savePath, missing)
                   ? "A copy of the save is kept the first time the game saves in each run (the last five)."
                   : "The game creates it the first time it saves.";
    }
    // Only the copies count: a temporary that a killed copy left behind is none.
    long n = 0;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) {
            break;
        }
        // Separate from the loop's error, so an entry that cannot be examined is passed over and
        // the count goes on.
        std::error_code entryError;
        if (it->path().extension() == ".bak" && it->is_regular_file(entryError) && !entryError) {
            ++n;
        }
    }
    if (n == 0) {
        return "A copy of the save is kept the first time the game saves in each run (the last five).";
    }
    return std::to_string(n) + " earlier cop" + (n == 1 ? "y" : "ies") +
           " kept (one per run that saved, the last five).";
}

// ---- The folder opener and the build text -------------------------------------------------------------

std::string FolderUrl(const std::string& path) {
    std::error_code error;
    // The URL needs a full path; if none can be worked out, the text is used as it came.
    fs::path absolute = fs::absolute(path, error);
    if (error) {
        absolute = path;
    }
    std::string url = "file://";
    for (const char c : absolute.string()) {
        // Unsigned, because a negative char would be widened to FFFFFFC3 or the like and not fit
        // the two digits of an escape.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            std::string_view("/:-._~").find(c) != std::string_view::npos) {
            url += c;
        } else if (c == '\\') {
            url += '/';
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            url += escaped;
        }
    }
    return url;
}

// Makes the folder first, so the button also works before anything was saved there. If that or the
// opening fails, a message box shows the path to find by hand.
void OpenFolder(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (!error && SDL_OpenURL(FolderUrl(path).c_str())) {
        return;
    }
    const std::string text = "Folder: " + path +
                             "\nOpen this location in your system's file browser. On Android, use your file "
                             "manager's app-files view.";
    // Nothing polls the quit flag while the box waits.
    const BlockingWait wait;
    char lines[4096];
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Launcher files",
                             Kit::BreakMessageBoxLines(text.c_str(), lines, sizeof lines), nullptr);
}

// Clang defines __GNUC__ too, so it has to be tested first or it would be reported as GCC.
std::string BuildText() {
#if defined(__clang__)
    const std::string compiler = "Clang " + std::to_string(__clang_major__) + "." + std::to_string(__clang_minor__) +
                                 "." + std::to_string(__clang_patchlevel__);
#elif defined(__GNUC__)
    const std::string compiler = "GCC " + std::to_string(__GNUC__) + "." + std::to_string(__GNUC_MINOR__) + "." +
                                 std::to_string(__GNUC_PATCHLEVEL__);
#else
    const std::string compiler = "an unknown compiler";
#endif
    return std::string(KORVANE_VERSION) + " (" + KORVANE_SYSTEM + "/" + KORVANE_PROCESSOR + ", " + compiler + ")";
}

// ---- The page -----------------------------------------------------------------------------------------

void LauncherWindow::RunSetupCheck() {
    // The results go into members, so the page can draw them at every frame without repeating the
    // check.
    const SetupIssues issues =
        CheckCartlinkSetup(Kit::Context::GetAppDirectoryPath(), mSettings->save, CartSlotsForCheck(*mSettings));
    mSetupErrors = issues.errors;
    mSetupNotices = issues.warnings;
    mRomCheckText = CheckRom(*mSettings);
    mSetupChecked = true;
}

// The notice sits 30 above the card's foot unless the columns reach too far down. With top 50 and
// height 400 that is 420; contents ending at 430 push it to 444.
float FilesNoticeTop(float top, float height, float contentBottom) {
    return std::max(top + height - 30.0f, contentBottom + 14.0f);
}

// The line lies 18 below the label's top; callers start their contents 26 below it, so the two
// distances belong together.
void LauncherWindow::SectionHeader(const char* label, float x, float y, float width) {
    Label(label, CurrentFonts().small, Palette::kDimText, x, y);
    ImGui::GetWindowDrawList()->AddRectFilled(Snap(x, y + 18.0f), Snap(x + width, y + 19.0f),
                                              PackedColour(Palette::kChip));
}

// Draws and handles the page in one pass: a button acts in the frame that draws it, while y (left
// column) and ry (right column) move down past each item. Actions leave their answer in
// mFilesNotice, which is drawn last and so shows in the same frame. There is no early return,
// since the split draw list has to be merged at the end.
void LauncherWindow::FilesHelpPage(float top, float width, float height) {
    using namespace Palette;
    LauncherSettings& settings = *mSettings;
    const LauncherFonts& fonts = CurrentFonts();
    const bool handheld = HandheldMode();
    const float row = handheld ? 34.0f : 26.0f;
    // The card starts at 16 with margins of 14 and a gap of 14 between the columns. A width of 842
    // gives columns of 400, at 30 to 430 and 444 to 844, inside a card that ends at 858.
    const float column = (width - 42.0f) / 2.0f;
    const float right = 44.0f + column;
    ImDrawList* drawList = ImGui::GetWindowDrawList();

    // 1. Card and header. The card goes under the contents once their end is known (channel 0), so
    // that it can grow to hold the notice line in a row of its own.
    drawList->ChannelsSplit(2);
    drawList->ChannelsSetCurrent(1);
    Label("FILES & HELP", fonts.text, kText, 30.0f, top + 14.0f);
    Label("Check your setup, manage the Velodra 2 save, get help.", fonts.small, kDimText, 146.0f, top + 15.0f);
    // Only noted here; the page closes at the end, after the channels are merged.
    bool done = DoneButton("Done##files-help", nullptr, 16.0f + width - 108.0f, top + 9.0f, 94.0f, 26.0f);
    drawList->AddRectFilled(Snap(16.0f, top + 44.0f), Snap(16.0f + width, top + 45.0f), PackedColour(kChip));

    // 2. The check, at the first draw and after a frame that changed the settings.
    if (!mSetupChecked || mDirty) {
        // Has to come before the status lines, which read what it stores.
        RunSetupCheck();
    }

    // 3. Setup.
    SectionHeader("SETUP", 30.0f, top + 56.0f, column);
    float y = top + 82.0f;
    for (const SetupStatusLine& line : SetupStatusLines(settings, mRomCheckText, mSetupErrors, mSetupNotices)) {
        drawList->AddCircleFilled(Snap(35.0f, y + 8.0f), 4.0f * mScale, PackedColour(line.colour));
        const float textHeight = TextBlock(line.text.c_str(), fonts.small, kText, 46.0f, y, column - 16.0f);
        // Wrapped text makes its line taller and pushes everything below it down; text 14 high
        // still takes 22.
        y += std::max(textHeight, 18.0f) + 4.0f;
    }

    // 4. Check again.
    if (Button("Check again", nullptr, 30.0f, y, 120.0f, row)) {
        // The status lines above are already drawn, so new findings show from the next frame,
        // while the notice shows in this one.
        RunSetupCheck();
        // Stricter than the ready line in the list: the ROM must have been accepted too.
        mFilesNotice = mRomCheckText.empty() && mSetupErrors.empty() && mSetupNotices.empty()
                           ? "Checked: everything is ready."
                           : "Checked.";
    }
    y += row + 18.0f;

    // 5.-8. The save.
    SectionHeader("VELODRA 2 SAVE", 30.0f, y, column);
    y += 26.0f;
    // This line and the next ask the file system at each draw, so a new save or copy shows without
    // pressing Check again.
    y += TextBlock(SaveFileLine(settings.save).c_str(), fonts.text, kText, 30.0f, y, column);
    y += 4.0f;
    y += TextBlock(SaveCopiesLine(settings.save).c_str(), fonts.small, kDimText, 30.0f, y, column);
    y += 6.0f;
    if (Button("Export save", nullptr, 30.0f, y, 110.0f, row)) {
        std::string written;
        std::string message;
        // The path in written is used only on success and message only on failure. On a handheld
        // the notice leaves the path out.
        if (ExportRawSave(settings.save, Kit::Context::GetAppDirectoryPath(), written, message)) {
            mFilesNotice = handheld ? std::string("Exported. Choose where to keep the copy.")
                                    : "Exported to " + written;
            mFilesNotice += " The active save is unchanged.";
        } else {
            mFilesNotice = message;
        }
    }
    // With handheld tested first, the button is neither drawn nor active there.
    if (!handheld && Button("Show in folder", nullptr, 146.0f, y, 120.0f, row)) {
        OpenFolder(fs::path(settings.save).parent_path().string());
    }
    y += row + 18.0f;

    // 9. Debug.
    if (settings.debug) {
        SectionHeader("DEBUG", 30.0f, y, column);
        y += 26.0f;
        // The console variable is the store for this option: it is read at each draw and written
        // on a change, and mDirty is left alone.
        bool weakCom = CVarGetInteger("gLauncher.DebugWeakCom", 0) != 0;
        if (Checkbox("COM Zantrel at 1 HP (one hit wins a round)", weakCom, 30.0f, y)) {
            CVarSetInteger("gLauncher.DebugWeakCom", weakCom ? 1 : 0);
        }
        y += row;
        if (handheld) {
            // Both buttons are called before either result is tested; joined directly with ||, a
            // press on the first would leave the second undrawn. In ImGui labels the text after
            // ### alone makes the id, so it stays the same when "(on)" appears.
            const bool cheats =
                Button(Cheats_AnyActive() ? "Cheats (on)###files-cheats" : "Cheats###files-cheats", nullptr,
                       30.0f, y, 120.0f, row);
            const bool progress = Button("Save editor##files-progress", nullptr, 156.0f, y, 120.0f, row);
            if (cheats || progress) {
                mFilesHelpOpen = false;
                SwitchPage(cheats ? 8 : 9);
                // Cancels a Done press in the same frame, which would otherwise switch to page 0
                // after this switch.
                done = false;
            }
            y += row + 8.0f;
        }
        Label("Main menu > Options opens the debug menu (Battle Debug: its last row)", fonts.small, kDimText, 30.0f, y);
        y += 18.0f;
    }

    // 10. Troubleshooting.
    SectionHeader("TROUBLESHOOTING", right, top + 56.0f, column);
    float ry = top + 82.0f;
    // Draws one button with its description beside it, moves ry on and tells whether it was
    // pressed. A single line is centred on the button, 6 down in a row of 26 and 10 in one of 34;
    // text with a line break starts at its top.
    const auto actionRow = [&](const char* label, const char* description) {
        const bool activated = Button(label, nullptr, right, ry, 170.0f, row);
        const bool lines = std::string_view(description).find('\n') != std::string_view::npos;
        TextBlock(description, fonts.small, kDimText, right + 180.0f, ry + (lines ? 0.0f : (row - 14.0f) / 2.0f),
                  column - 180.0f);
        ry += row + 8.0f;
        return activated;
    };
    if (actionRow("Export diagnostics", "A report on this setup for a bug report.\nRead it before you share it.")) {
        std::string written;
        std::string message;
        // Takes both the renderer in the settings and the current one, since a choice made here is
        // for the next start.
        if (WriteDiagnosticsReport(Kit::Context::GetAppDirectoryPath(), BuildText(), RendererName(settings.renderer),
                                   RendererName(CurrentBackend()), written, message)) {
            mFilesNotice = handheld ? std::string("Report written. Choose where to keep it.") : "Report written: " + written;
        } else {
            mFilesNotice = message;
        }
    }
    // The row comes last in the condition, so it takes space only when it is offered. After a
    // press autoPlay is off, and from the next frame the rows below move up.
    if (!handheld && settings.autoPlay &&
        actionRow("Turn off Auto-play", "Auto-play skips this launcher.\nHold Shift while starting to see it.")) {
        settings.autoPlay = false;
        mDirty = true;
        mFilesNotice = "Auto-play is off: the launcher shows at every start.";
    }
    // With a single backend there is nothing to switch to, so the row is left out.
    if (!handheld && OfferedBackends().size() >= 2 &&
        actionRow("Use the safe renderer",
                  "If the game window stays black or crashes:\nswitches to the most compatible one.")) {
        settings.renderer = 2;
        // With Auto-play left on, the next start would skip the launcher, where the choice could
        // be changed again.
        settings.autoPlay = false;
        mDirty = true;
        mFilesNotice = std::string("Next start uses ") + RendererName(2) + ". Auto-play is off.";
    }

    // 11. Where the files are.
    ry += 6.0f;
    SectionHeader("WHERE YOUR FILES ARE", right, ry, column);
    ry += 26.0f;
    if (handheld) {
        // The folder this program really keeps its files in, as on the desktop (there is no folder
        // button to reach it from a pad).
        ry += TextBlock(Kit::Context::GetAppDirectoryPath().c_str(), fonts.small, kText, right, ry, column);
        ry += 6.0f;
        ry += TextBlock("saves/ the Velodra 2 and Lumetta saves   imported/ the files you picked   exports/ and "
                        "diagnostics/ what Export wrote",
                        fonts.small, kDimText, right, ry, column);
    } else {
        const std::string appFolder = Kit::Context::GetAppDirectoryPath();
        ry += TextBlock(appFolder.c_str(), fonts.small, kText, right, ry, column) + 6.0f;
        ry += TextBlock("saves/ the Velodra 2 and Lumetta saves   exports/ and diagnostics/ what Export wrote   "
                        "korvane.cfg.json the settings",
                        fonts.small, kDimText, right, ry, column) +
              6.0f;
        if (Button("Open folder", nullptr, right, ry, 110.0f, row)) {
            OpenFolder(appFolder);
        }
        const float hint = TextBlock("Start with --launcher to skip Auto-play, --safe-mode to reset the renderer.",
                                     fonts.small, kDimText, right + 120.0f, ry + 6.0f, column - 120.0f);
        // The hint starts 6 below the button's top, so the taller of the two ends the column: a
        // hint of 28 gives 34 against a row of 26.
        ry += std::max(row, hint + 6.0f);
    }

    // 12. The notice line, on one line, in its own row under both columns.
    float bottom = top + height;
    // The notice spans both columns, so it has to clear the longer one.
    mFilesColumnsBottom = std::max(y, ry);
    if (!mFilesNotice.empty()) {
        const float ny = FilesNoticeTop(top, height, mFilesColumnsBottom);
        mFilesNoticeTop = ny;
        drawList->AddRectFilled(Snap(16.0f, ny - 6.0f), Snap(16.0f + width, ny - 5.0f), PackedColour(kChip));
        std::string notice = mFilesNotice;
        // A message may hold line breaks, which would split the line. Long text can still wrap,
        // hence the measured height below.
        std::replace(notice.begin(), notice.end(), '\n', ' ');
        const float noticeHeight = TextBlock(notice.c_str(), fonts.small, kText, 30.0f, ny, width - 28.0f);
        // The card keeps its given height unless the notice needs more: with top 50 and height
        // 400, a notice at 444 that is 14 high ends the card at 470 instead of 450.
        bottom = std::max(bottom, ny + noticeHeight + 12.0f);
    }
    // Channel 0 comes first in the merge, so the panel, though painted last, lies under the
    // contents.
    drawList->ChannelsSetCurrent(0);
    const ImVec2 cardMin = Snap(16.0f, top);
    const ImVec2 cardMax = Snap(16.0f + width, bottom);
    drawList->AddRectFilled(cardMin, cardMax, PackedColour(kPanel), 8.0f * mScale);
    drawList->AddRect(cardMin, cardMax, PackedColour(kChip), 8.0f * mScale, 0, 1.0f);
    drawList->ChannelsMerge();

    // Left until the drawing is finished. A handheld also switches to page 0; otherwise only the
    // flag is cleared.
    if (done) {
        mFilesHelpOpen = false;
        if (handheld) {
            SwitchPage(0);
        }
    }
}

} // namespace Port::Launcher
