// The handheld layout's pages around its home screen, and the header's tool buttons both layouts
// share. Sections: the page switch; the handheld frame; the tool buttons.

#include "port/launcher/LauncherWindow.h"

#include "port/enhancements/Enhancements.h"

#include <cstdlib>

namespace Port::Launcher {

namespace {

// Page content starts here, 11 units under the header's dividing line, which ends at 51.
constexpr float kTop = 62.0f;
constexpr float kWidth = 928.0f;
// Ends at 62 + 430 = 492, level with the bottom of the Back button on other pages (444 + 48).
constexpr float kFilesHelpHeight = 430.0f;
// Ends at 62 + 438 = 500, which leaves the hint line at 512 free.
constexpr float kEditorHeight = 438.0f;

// What DrawHandheld needs to frame a page. A null title stands for the home screen, which gets no
// page name and a different hint line.
struct PageInfo {
    const char* title;
    // The default focus among the page's own items (the header's tool button comes before them);
    // -1: the page sets it itself.
    int navDefault;
    // Whether DrawHandheld adds the shared Back button under the page. The language page has false
    // here because it draws its own.
    bool back;
};

// The numbers are those passed to SwitchPage and held in mPage, so this table and the switches
// there, in PageClosedItself and in DrawHandheld must agree. A number without a case, such as 0 or
// 4, is treated as home.
PageInfo InfoOf(int page) {
    switch (page) {
    case 1:
        return {"Cartlink", 0, true};
    case 2:
        return {"Controls", 0, true};
    case 3:
        return {"Files & help", 1, false};
    case 5:
        return {"Graphics", 1, true};
    case 6:
        return {"Sound", 1, true};
    case 7:
        return {"Enhancements", 1, true};
    case 8:
        return {"Cheats", 1, true};
    case 9:
        return {"Save editor", 1, true};
    case 10:
        return {"Lumetta save", 0, false};
    case 11:
        return {"Language", -1, false};
    default:
        return {nullptr, -1, false};
    }
}

} // namespace

// ---- The page switch ----------------------------------------------------------------------------------

void LauncherWindow::SwitchPage(int page) {
    // Closes everything first and then opens at most one panel, so two open flags can never be
    // left set together. A page with an open flag needs its case below: otherwise PageClosedItself
    // would find the flag false on the next frame and send the user home. mFilesHelpOpen is not
    // touched here, so callers look after it.
    mPage = page;
    mControlsOpen = false;
    mGraphicsOpen = false;
    mSoundOpen = false;
    mEnhancementsOpen = false;
    mCheatsOpen = false;
    mProgressOpen = false;
    mProgressLoaded = false;
    mCheatCodesLoaded = false;
    switch (page) {
    case 2:
        mControlsOpen = true;
        break;
    case 5:
        mGraphicsOpen = true;
        break;
    case 6:
        mSoundOpen = true;
        break;
    case 7:
        mEnhancementsOpen = true;
        break;
    case 8:
        mCheatsOpen = true;
        break;
    case 9:
        mProgressOpen = true;
        break;
    default:
        break;
    }
    // The old index belongs to the old page's items, so the focus starts out as none.
    mNavFocus = -1;
    mNavRects.clear();
    // The items the page just left drew this frame are no targets on the new one.
    mNavReset = true;
}

// ---- The handheld frame -------------------------------------------------------------------------------

namespace {

// Pages 2 and 5 to 9 have an open flag that can be cleared while mPage still names the page. A
// false flag then means the page is done. The others have no such flag and never report closed
// here.
bool PageClosedItself(int page, bool controls, bool graphics, bool sound, bool enhancements, bool cheats,
                      bool progress) {
    switch (page) {
    case 2:
        return !controls;
    case 5:
        return !graphics;
    case 6:
        return !sound;
    case 7:
        return !enhancements;
    case 8:
        return !cheats;
    case 9:
        return !progress;
    default:
        return false;
    }
}

} // namespace

void LauncherWindow::DrawHandheld() {
    // Order matters in this function. The tool button may switch the page, so it runs before mPage
    // is examined, and it is drawn ahead of the page so that it takes the first navigation index.
    // NavFinish comes last, after all items are registered.
    NavStep();
    DecideAutoPlay();
    ToolButtons();

    // Home has nowhere to go back to, and the editor handles the press itself in the branch below.
    if (mNavBack && mPage != 0 && mPage != 10) {
        // The tool button toggles this flag. If it stayed set after leaving page 3, the next press
        // would count as closing and lead home instead of opening the page.
        mFilesHelpOpen = false;
        SwitchPage(0);
        // The press is used up here, so nothing later in the frame reacts to it a second time.
        mNavBack = false;
    } else if (PageClosedItself(mPage, mControlsOpen, mGraphicsOpen, mSoundOpen, mEnhancementsOpen, mCheatsOpen,
                                mProgressOpen)) {
        SwitchPage(0);
    } else if (mPage == 10) {
        if (mNavBack) {
            mNavBack = false;
            // The editor decides what Back means for it. Only when it is no longer open does the
            // page change, which the test below also catches if it closed in some other way.
            Editor().Back();
        }
        // Leaving the editor returns to the Cartlink page it was opened from.
        if (!Editor().IsOpen()) {
            SwitchPage(1);
        }
    }
    // Whatever opened the editor, its page takes over before anything of the old page is drawn in
    // this frame.
    if (Editor().IsOpen() && mPage != 10) {
        SwitchPage(10);
        mNavReset = true;
    }

    const LauncherFonts& fonts = CurrentFonts();
    // Read once, after the switches above. If the page changes while it is being drawn, the title,
    // Back button and hint of this frame still belong to the page that was drawn.
    const PageInfo info = InfoOf(mPage);
    Label("korvane", fonts.title, Palette::kText, 24.0f, 14.0f);
    if (info.title != nullptr) {
        Label(info.title, fonts.text, Palette::kDimText, 220.0f, 17.0f);
    }
    ImGui::GetWindowDrawList()->AddRectFilled(Snap(0.0f, 50.0f), Snap(960.0f, 51.0f), PackedColour(Palette::kChip));

    // The page's first item: the focus starts on the page, not on the header's tool button.
    const int firstPageItem = static_cast<int>(mNavRects.size());
    switch (mPage) {
    case 1:
        // Four cards, 222 wide and 236 apart, at x = 16, 252, 488 and 724; the last ends at 946.
        for (int port = 0; port < 4; ++port) {
            CartlinkCard(port, 16.0f + 236.0f * static_cast<float>(port), kTop, 222.0f);
        }
        break;
    case 2:
        ControlsPage(kTop, kWidth);
        break;
    case 3:
        FilesHelpPage(kTop, kWidth, kFilesHelpHeight);
        break;
    case 5:
        GraphicsPage(kTop, kWidth);
        break;
    case 6:
        SoundPage(kTop, kWidth);
        break;
    case 7:
        EnhancementsPage(kTop, kWidth);
        break;
    case 8:
        CheatsPage(kTop, kWidth);
        break;
    case 9:
        ProgressPage(kTop, kWidth);
        break;
    case 10:
        // Before the editor draws, so that the item it marks as its default keeps the mark.
        mNavDefault = 0;
        EditorPanel(16.0f, kTop, kWidth, kEditorHeight);
        break;
    case 11:
        LanguagePage();
        break;
    default:
        HomeScreen();
        break;
    }
    // Turns the page's own item number into an index over all items. On Graphics, with the tool
    // button at index 0, the page starts at 1 and its default 1 becomes index 2. Pages with -1
    // have already set the focus while drawing, and the editor's was set before its panel.
    if (info.navDefault >= 0 && mPage != 10) {
        mNavDefault = firstPageItem + info.navDefault;
    }
    if (info.back) {
        // Back is blocked while a control is being captured (mCaptureIndex of 0 or more). The
        // index is tested again after the click because navigation can activate a disabled button.
        ImGui::BeginDisabled(mPage == 2 && mCaptureIndex >= 0);
        if (Button("Back", fonts.button, 16.0f, 444.0f, 160.0f, 48.0f) && mCaptureIndex < 0) {
            SwitchPage(0);
        }
        ImGui::EndDisabled();
    }

    if (mPage != 10) {
        DrawNotice();
    }
    const bool home = info.title == nullptr;
    Label(home ? "A  select     D-pad  move     touch works too" : "A  select     D-pad  move     B  back",
          fonts.small, Palette::kDimText, 24.0f, 512.0f);
    NavFinish();
}

// ---- The tool buttons ---------------------------------------------------------------------------------

namespace {

constexpr std::uint32_t kCheatsOn = 0x8A5A12;
constexpr std::uint32_t kCheatsOnHovered = 0xA06A1A;

} // namespace

void LauncherWindow::ToolButtons() {
    const bool handheld = HandheldMode();
    const bool capture = mCaptureIndex >= 0;
    // Nothing here may be used during a capture. In the other layout an open editor blocks the
    // buttons too; in this one the button stays usable.
    ImGui::BeginDisabled(capture || (!handheld && Editor().IsOpen()));
    const bool filesHelp = Button("Files & help", nullptr, handheld ? 800.0f : 900.0f, 8.0f, 144.0f, 30.0f);

    if (!handheld && mSettings->debug) {
        // The highlight tells the user that cheats are active while their page is closed. On the
        // page itself it is left out.
        const bool cheatsOn = Cheats_AnyActive() && !mCheatsOpen;
        // ImGui builds the ID from the part after "###" only, so the button stays the same item
        // while its text changes between "Players" and "Cheats".
        const bool cheats =
            ColorButton(mCheatsOpen ? "Players###tool-cheats" : "Cheats###tool-cheats",
                        cheatsOn ? kCheatsOn : Palette::kChip,
                        cheatsOn ? kCheatsOnHovered : Palette::kChipHovered, 790.0f, 8.0f, 100.0f, 30.0f);
        if (ImGui::IsItemHovered()) {
            ShowTooltip(Cheats_AnyActive()
                            ? "Cheats are on (they are kept for the next start). Click to see or "
                              "turn them off."
                            : "Battle cheats for each player and Lumetta cheat codes (all off)");
        }
        if (cheats && !capture) {
            // A second press closes the panel again. All the other panels are closed with it,
            // since this layout has no SwitchPage call to do so.
            mCheatsOpen = !mCheatsOpen;
            mProgressOpen = false;
            mSoundOpen = false;
            mEnhancementsOpen = false;
            mFilesHelpOpen = false;
            mControlsOpen = false;
            mGraphicsOpen = false;
            mCheatCodesLoaded = false;
        }

        const bool progress =
            Button(mProgressOpen ? "Players###tool-progress" : "Save editor###tool-progress", nullptr, 670.0f,
                   8.0f, 110.0f, 30.0f);
        if (ImGui::IsItemHovered()) {
            ShowTooltip("Velodra 2 progress in the active save: castle, cups, Rival, round, Free Battle "
                        "stages");
        }
        if (progress && !capture) {
            mProgressOpen = !mProgressOpen;
            // Marks the progress as not loaded on opening and on closing alike, so data from an
            // earlier visit is not taken as current.
            mProgressLoaded = false;
            mSoundOpen = false;
            mEnhancementsOpen = false;
            mFilesHelpOpen = false;
            mControlsOpen = false;
            mCheatsOpen = false;
            mGraphicsOpen = false;
        }
    }
    ImGui::EndDisabled();

    // The variable opens the page once: mOpenedTools is set on the first pass, and without it the
    // toggle below would flip the page open and shut every frame. A normal press sets it too.
    const bool openTools = !mOpenedTools && std::getenv("PORT_LAUNCHER_OPEN_TOOLS") != nullptr;
    if (openTools || (filesHelp && !capture)) {
        mOpenedTools = true;
        mFilesHelpOpen = !mFilesHelpOpen;
        mCheatsOpen = false;
        mProgressOpen = false;
        // The page checks the setup again when it opens.
        mRomCheckText.clear();
        mSetupChecked = false;
        mFilesNotice.clear();
        if (handheld) {
            // Here the page number has to follow the flag just toggled: 3 when it was opened, home
            // when it was closed.
            SwitchPage(mFilesHelpOpen ? 3 : 0);
        }
    }
}

} // namespace Port::Launcher
