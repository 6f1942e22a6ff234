// The academy's two documents: the choice (page 21) and the reader (page 22).

#include "game/fragments/vevov_zantrel_academy/AcademyBreeding.h"

#include "AcademyAccess.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/AcademyTopics.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/WindowBoxes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Lets the player pick one of two documents and read it page by page in a window. The choice
// stores the picked layout in gAcademyDocs, and the reader opens that layout and hangs its content
// under the window node of a separate frame layout. Callbacks then supply, while the nodes are
// drawn, what the update works with: the window's position, the clipping and the greatest scroll.
// Scrolling itself is just a change of the content node's y. Each screen's init has to run before
// its update and draw, since it looks up the nodes they use.
AcademyDocsState gAcademyDocs = {};

namespace {

using AcademyDetail::Name;

// The update functions return page numbers: their own page to stay, another one to leave.
constexpr std::uint16_t kChoicePage = 21, kReaderPage = 22, kBack = 7;
constexpr std::uint16_t kChoiceLayout = 122, kTitleLayout = 53, kFrameLayout = 132;
constexpr std::uint16_t kFirstDocument = 70, kSecondDocument = 39;
constexpr std::uint16_t kTitleTexts = 54, kTitleText = 16;
constexpr std::int32_t kMoveCue = 1, kBackCue = 3, kOpenCue = 192, kPageCue = 196;
constexpr std::int16_t kStep = 20;
// What the maximum is until the end mark has been drawn once.
constexpr std::int32_t kUnmeasured = 480;
constexpr std::int32_t kFont = 16;

struct DocColours {
    std::uint32_t primitive, environment;
};
constexpr DocColours kSecondCorners = {0x147D32FFu, 0x64DB64FFu};
constexpr DocColours kFirstCorners = {0xE6DC64FFu, 0x643C00FFu};
constexpr std::int16_t kCornerOrientations[4] = {6, 2, 6, 2};
constexpr std::int16_t kOrientation = 6;

AcademyDocsState& S() {
    return gAcademyDocs;
}

void EmptyTextPass() {
    Text_Begin();
    Text_SetFont(kFont, 0);
    Text_SetColor(255, 255, 255, 255);
    Text_End();
}

// This is also the length of one page in AcademyDocs_ReaderUpdate.
std::int16_t WindowHeight() {
    return S().window != nullptr ? S().window->height : 0;
}

// The content is drawn only inside the window.
void ContentCallback(std::int32_t event, UiNode*) {
    if (event == UI_EVENT_DRAW && S().window != nullptr) {
        const AcademyDocsState& s = S();
        AcademyLib_SetScissor(s.windowX, s.windowY, s.windowX + s.window->width,
                              s.windowY + s.window->height);
    }
}

// Finds out how far the document can scroll from the text node that closes it. Binding sets the
// provisional maximum, and each draw of the node replaces it with the measured one.
void EndCallback(std::int32_t event, UiNode* node) {
    AcademyDocsState& s = S();
    if (event == UI_EVENT_BOUND) {
        s.maxScroll = kUnmeasured;
        return;
    }
    if (event != UI_EVENT_DRAW || node->type != UI_NODE_TEXT) {
        return;
    }
    // The type test above makes this cast valid, as only a text node has the group, index and line
    // height read here.
    const auto* text = reinterpret_cast<const UiTextNode*>(node);
    const char* message = Message_Get(text->group, text->index);
    const std::int32_t lines = message != nullptr ? Text_CountLines(message) : 0;
    // The start of the text's last line, less the window height. Three lines of 16 at y 400 in a
    // window 160 high give 48 + 400 - 16 - 160 = 272. The minimum of 1 keeps a short document at y
    // 0 from counting as read to the end.
    s.maxScroll =
        std::max<std::int32_t>(1, lines * text->lineHeight + node->y - text->lineHeight - WindowHeight());
}

// Notes where the window is drawn, because ContentCallback needs screen coordinates for its
// scissor while the node holds only its own offset.
void WindowCallback(std::int32_t event, UiNode* node) {
    if (event == UI_EVENT_DRAW) {
        std::int32_t draw[2];
        UiNode_GetDrawPos(draw);
        S().windowX = static_cast<std::int16_t>(draw[0] + node->x);
        S().windowY = static_cast<std::int16_t>(draw[1] + node->y);
    }
}

void BackgroundCallback(std::int32_t event, UiNode* node) {
    if (event != UI_EVENT_DRAW) {
        return;
    }
    const std::uint16_t layout = S().layout;
    const auto* colours =
        static_cast<const std::uint8_t*>(AcademyDetail::LiftedData(gAcademyData.docsWindowColours));
    if (colours == nullptr || (layout != kSecondDocument && layout != kFirstDocument)) {
        return;
    }
    // Each document has six bytes, two colour triples, and those of the second document come first
    // in the table.
    const std::uint8_t* pair = colours + (layout == kSecondDocument ? 0 : 6);
    std::int32_t draw[2];
    UiNode_GetDrawPos(draw);
    Window_DrawBackground(draw[0] + node->x, draw[1] + node->y, node->width, node->height, pair, pair + 3);
}

// Takes the node out of its parent's ring and puts it at the end of the window's.
void MoveUnder(UiNode* parent, UiNode* node, UiNode* window) {
    // A node that is its own neighbour is the only child, so the parent is left with none.
    // Otherwise the neighbours are joined, and firstChild moves on if it pointed at this node.
    if (node->next == node) {
        parent->firstChild = nullptr;
    } else {
        node->previous->next = node->next;
        node->next->previous = node->previous;
        if (parent->firstChild == node) {
            parent->firstChild = node->next;
        }
    }
    // Closed into a ring of one first, so that no link to its former siblings is left when the
    // window takes it.
    node->previous = node->next = node;
    UiNode_AddChild(window, node);
}

} // namespace

extern "C" {

void AcademyDocs_ResetChoice(void) {
    // Kept apart from AcademyDocs_ChoiceInit, which leaves the choice alone: returning from the
    // reader finds the same document selected.
    S().choice = 0;
}

void AcademyDocs_ChoiceInit(void) {
    AcademyDocsState& s = S();
    Academy_OpenLayout(kChoiceLayout);
    Academy_OpenLayout(kTitleLayout);
    UiNode* root = Academy_GetLayoutRoot(kChoiceLayout);
    const std::uint32_t cursors[2] = {Name("yub1"), Name("yub2")};
    const std::uint32_t labels[2] = {Name("m_20"), Name("c_20")};
    const std::uint32_t pictures[2] = {Name("sou1"), Name("sou2")};
    for (int i = 0; i < 2; ++i) {
        s.cursors[i] = AcademyLib_FindNode(root, cursors[i]);
        UiNode_SetCallback(s.cursors[i], reinterpret_cast<std::uintptr_t>(&Academy_SwayCursorCallback), 0);
        s.labels[i] = AcademyLib_FindNode(root, labels[i]);
        s.pictureNodes[i] = AcademyLib_FindNode(root, pictures[i]);
        AcademyLib_BindNodeCopy(root, pictures[i], &s.pictures[i]);
    }
    UiNode* title = Academy_GetLayoutRoot(kTitleLayout);
    AcademyLib_BindNodePair(title, Name("tit1"), Name("tit2"), &s.title);
    AcademyDetail::SetText(AcademyLib_FindNode(title, Name("titl")), kTitleTexts, kTitleText);
}

uint16_t AcademyDocs_ChoiceUpdate(void) {
    AcademyDocsState& s = S();
    const std::uint16_t pressed = gAcademyPad.pressed;
    std::uint16_t page = kChoicePage;
    if ((pressed & PAD_BUTTON_A) != 0) {
        Academy_PlaySound(kOpenCue);
        // This is how the choice reaches the reader: AcademyDocs_ReaderInit opens this layout, and
        // the window and corner colours depend on it.
        s.layout = s.choice == 1 ? kSecondDocument : kFirstDocument;
        page = kReaderPage;
    } else if ((pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        page = kBack;
    } else if ((pressed & PAD_BUTTON_D_LEFT) != 0) {
        if (s.choice != 0) {
            Academy_PlaySound(kMoveCue);
        }
        s.choice = 0;
    } else if ((pressed & PAD_BUTTON_D_RIGHT) != 0) {
        if (s.choice != 1) {
            Academy_PlaySound(kMoveCue);
        }
        s.choice = 1;
    }
    const int chosen = s.choice == 1 ? 1 : 0;
    // Both entries go back to their plain look before the chosen one is highlighted, so a change
    // of choice needs no record of the previous one.
    for (int i = 0; i < 2; ++i) {
        AcademyDetail::ShowNode(s.cursors[i], false);
        AcademyDetail::SetTextColours(s.labels[i], AcademyDetail::kLabelFirst, AcademyDetail::kLabelSecond);
        if (s.pictureNodes[i] != nullptr) {
            AcademyLib_ResetNodeTransform(&s.pictures[i], s.pictureNodes[i]);
        }
    }
    AcademyDetail::ShowNode(s.cursors[chosen], true);
    AcademyDetail::SetTextColours(s.labels[chosen], AcademyDetail::kLabelChosen, AcademyDetail::kLabelChosen);
    if (const auto* scale =
            static_cast<const float*>(AcademyDetail::LiftedData(gAcademyData.docsButtonScale));
        scale != nullptr && s.pictureNodes[chosen] != nullptr) {
        s.pictures[chosen].scaleX = s.pictures[chosen].scaleY = scale[0];
    }
    return page;
}

void AcademyDocs_ChoiceDraw(void) {
    EmptyTextPass();
}

void AcademyDocs_ReaderInit(void) {
    AcademyDocsState& s = S();
    s.scrollState = 0;
    s.target = 0;
    s.maxScroll = kUnmeasured;
    s.window = nullptr;
    s.content = nullptr;
    Academy_OpenLayout(kFrameLayout);
    Academy_OpenLayoutManual(s.layout);
    UiNode* document = Academy_GetLayoutRoot(s.layout);
    UiNode* root = Academy_GetLayoutRoot(kFrameLayout);
    s.content = document != nullptr ? document->firstChild : nullptr;
    UiNode_SetCallback(s.content, reinterpret_cast<std::uintptr_t>(&ContentCallback), 0);
    // Looked up while the content still hangs under the document; after MoveUnder a search from
    // there no longer reaches the content.
    UiNode_SetCallback(AcademyLib_FindNode(document, Name("endl")),
                       reinterpret_cast<std::uintptr_t>(&EndCallback), 0);

    s.window = AcademyLib_FindNode(root, Name("wi_1"));
    UiNode_SetCallback(s.window, reinterpret_cast<std::uintptr_t>(&WindowCallback), 0);
    // Without a window the content stays where it is. A content node implies a document, so
    // MoveUnder gets a valid parent.
    if (s.window != nullptr && s.content != nullptr) {
        MoveUnder(document, s.content, s.window);
    }
    AcademyLib_BindNodePair(root, Name("rbn1"), Name("rbn2"), &s.ribbon);
    UiNode_SetCallback(AcademyLib_FindNode(root, Name("nuno")),
                       reinterpret_cast<std::uintptr_t>(&BackgroundCallback), 0);
    const std::uint32_t corners[4] = {Name("ho_1"), Name("ho_2"), Name("ho_3"), Name("ho_4")};
    for (int i = 0; i < 4; ++i) {
        AcademyLib_BindFx(root, corners[i], &s.corners[i], 10);
    }
    AcademyLib_BindFx(root, Name("ki_1"), &s.edges[0], 10);
    AcademyLib_BindFx(root, Name("ki_3"), &s.edges[1], 10);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya_2"), &s.arrowUp);
    AcademyLib_BindNodeCopyDeferred(root, Name("yaji"), &s.arrowDown);
    s.aMarkNode = AcademyLib_FindNode(root, Name("abtn"));
    AcademyLib_BindNodeCopy(root, Name("abtn"), &s.aMark);
    AcademyLib_BindFx(root, Name("kage"), &s.shadow, 10);
}

uint16_t AcademyDocs_ReaderUpdate(void) {
    AcademyDocsState& s = S();
    AcademyLib_AllowPanelRedraw();
    if (s.content == nullptr) {
        // A document without a tree can only be left.
        if ((gAcademyPad.pressed & PAD_BUTTON_B) != 0) {
            Academy_PlaySound(kBackCue);
            return kChoicePage;
        }
        return kReaderPage;
    }
    // A reference into the node, so each change moves the drawn text. y falls as the reader goes
    // down, and the end is reached at -maxScroll or below.
    std::int16_t& y = s.content->y;
    // State 2 scrolls down, 1 up and 0 is rest; buttons are read only at rest. The target has to
    // be passed, not just met: from 0 to -160 in steps of 20, the eighth update reaches -160 and
    // the ninth overshoots, is set back and ends the scroll.
    if (s.scrollState == 2) {
        y = static_cast<std::int16_t>(y - kStep);
        if (y < s.target) {
            y = s.target;
            s.scrollState = 0;
        }
    } else if (s.scrollState == 1) {
        y = static_cast<std::int16_t>(y + kStep);
        if (y > s.target) {
            y = s.target;
            s.scrollState = 0;
        }
    } else {
        const std::uint16_t pressed = gAcademyPad.pressed;
        if ((pressed & PAD_BUTTON_B) != 0) {
            Academy_PlaySound(kBackCue);
            return kChoicePage;
        }
        // Tested before paging because A has two uses: at the end it closes the document, before
        // that it turns the page like the down button.
        if ((pressed & PAD_BUTTON_A) != 0 && y <= -s.maxScroll) {
            Academy_PlaySound(kOpenCue);
            return kChoicePage;
        }
        if ((pressed & PAD_BUTTON_D_UP) != 0 && y < 0) {
            Academy_PlaySound(kPageCue);
            s.scrollState = 1;
            s.target = static_cast<std::int16_t>(y + WindowHeight());
        } else if ((pressed & (PAD_BUTTON_D_DOWN | PAD_BUTTON_A)) != 0 && -s.maxScroll < y) {
            Academy_PlaySound(kPageCue);
            s.scrollState = 2;
            // A page is one window height and isn't cut at the maximum. With maxScroll 272 and a
            // height of 160 the stops are 0, -160 and -320, which is why the end test uses <=.
            // Paging up returns over the same stops.
            s.target = static_cast<std::int16_t>(y - WindowHeight());
        }
    }

    const DocColours corners = s.layout == kSecondDocument ? kSecondCorners : kFirstCorners;
    for (int i = 0; i < 4; ++i) {
        AcademyLib_FxSetOriented(&s.corners[i], corners.primitive, corners.environment,
                                 kCornerOrientations[i]);
    }
    for (AcademyNodeFx& edge : s.edges) {
        AcademyLib_FxSetOriented(&edge, 0xFFFFFFFFu, 0x000000FFu, kOrientation);
    }
    AcademyLib_FxSetOriented(&s.shadow, 0x00000080u, 0x00000040u, kOrientation);

    const auto step = static_cast<std::uint16_t>(gAcademy.frameCount);
    AcademyLib_SquashNodeDown(&s.arrowUp, step);
    AcademyLib_SquashNodeUp(&s.arrowDown, step);
    // The A mark shows only at rest on the last page, the same condition under which A closes the
    // document.
    const bool atEnd = y <= -s.maxScroll && s.scrollState == 0;
    AcademyDetail::ShowNode(s.aMarkNode, atEnd);
    if (atEnd) {
        AcademyLib_PulseNodeScale(&s.aMark, step);
    }
    return kReaderPage;
}

void AcademyDocs_ReaderDraw(void) {
    AcademyDocsState& s = S();
    EmptyTextPass();
    if (s.content == nullptr) {
        return;
    }
    // Each arrow is drawn only while there is text left in its direction, by the same limits that
    // the update uses for paging.
    if (s.content->y < 0) {
        AcademyLib_DrawDeferredStrip(&s.arrowUp);
    }
    if (-s.maxScroll < s.content->y) {
        AcademyLib_DrawDeferredStrip(&s.arrowDown);
    }
}

} // extern "C"

namespace AcademyDetail {

// Drops the node pointers along with the choice, so the init functions have to run again before
// the next update.
void ResetDocs() {
    gAcademyDocs = AcademyDocsState{};
}

} // namespace AcademyDetail
