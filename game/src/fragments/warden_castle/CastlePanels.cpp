// The castle's panels: the name panel, the second (faces) panel and the trainer cards in a pool of
// sixteen records; the manager that slides them in, unfolds and folds the cards and slides them
// out; and every record's own slide, resize, move and content cross-fade.
//
//   1. records / 2. layout and set-up / 3. single-panel starts / 4. manager operations /
//   5. the frame step

#include "CastleInternal.h"

#include "game/audio/SoundCues.h"
#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/Images.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Game::Castle;

extern "C" {
// Runs the castle's panels as two layers of state machine. The manager holds the overall state,
// such as sliding in, unfolding or resting, and starts movements; each record in the pool then
// carries out its own slide, resize, move or fade. Castle_SetupPanels resets the pool, stores the
// layout and adds the panels, in that order, because new records copy the layout. After that
// Castle_UpdatePanels is called once a frame and the requests change the manager's state. A
// request made in the wrong state is dropped, so callers ask Castle_PanelsResting,
// Castle_CardsShown or Castle_PanelsIdle first.
CastlePanelTimings gCastlePanelTimings;
CastlePanel gCastlePanels[CASTLE_PANELS];
CastlePanelManager gCastlePanelManager;
}

namespace {

constexpr std::int32_t kPanelGroups[] = {75, 133};
constexpr std::int16_t kScreenWidth = 640;
constexpr std::int16_t kScreenHeight = 480;
constexpr std::int32_t kGrowCue = 4;
constexpr std::int32_t kShrinkCue = 6;
constexpr std::int32_t kGrewCue = 272;
constexpr std::int32_t kShrankCue = 275;
constexpr std::int32_t kCardsOpenCue = 273;
constexpr std::int32_t kCardsClosedCue = 274;
constexpr std::int32_t kCardRaise = 25;
// Indices into gCastlePanelTimings.frames, so their order has to match that array.
enum : std::int32_t { kSlideIn, kResize, kMove, kSlideOut, kContent, kStagger };

CastlePanelManager& M() {
    return gCastlePanelManager;
}

// A negative length counts as 0. The steps test ++timer < n before dividing by n, so a length of 0
// finishes at once and does not divide by zero.
std::int32_t Frames(std::int32_t which) {
    return std::max<std::int32_t>(gCastlePanelTimings.frames[which], 0);
}
float EaseA(float t) {
    return UiLib_Ease(gCastlePanelTimings.curveA, t);
}
float EaseB(float t) {
    return UiLib_Ease(gCastlePanelTimings.curveB, t);
}
std::int16_t Round(float v) {
    return static_cast<std::int16_t>(std::lround(v));
}

// The side panels came from, and the other one.
std::int16_t ComeFromX() {
    return (M().flags & CASTLE_PANELS_FROM_LEFT) != 0 ? -kScreenWidth : kScreenWidth;
}

CastlePanel* NamePanel() {
    return Castle_FindPanel(CASTLE_PANEL_MAIN, 0);
}
CastlePanel* SecondPanel() {
    return Castle_FindPanel(CASTLE_PANEL_MAIN, 1);
}
// A missing name panel counts as resting, so that the manager cannot wait for it for ever.
bool NameRests() {
    const CastlePanel* p = NamePanel();
    return p == nullptr || p->state == CASTLE_PANEL_RESTING;
}
// The two states in which Castle_PanelMoveTo accepts a panel.
bool Still(const CastlePanel* p) {
    return p->state == CASTLE_PANEL_HIDDEN || p->state == CASTLE_PANEL_RESTING;
}

// The record is cleared but stays free until FillCommon gives it a group, so a second call before
// that would return the same one. A full pool gives null, and the functions that add panels then
// do nothing.
CastlePanel* NewPanel() {
    CastlePanel* p = Castle_AllocPanel();
    if (p != nullptr) {
        std::memset(p, 0, sizeof *p);
    }
    return p;
}

void FillCommon(CastlePanel* p, std::int32_t group, std::int32_t id, std::int32_t order, const std::uint8_t* colour) {
    p->group = static_cast<std::int16_t>(group);
    p->id = static_cast<std::int16_t>(id);
    p->order = static_cast<std::int16_t>(order);
    // -1 means that no fade is running. The 0 left by clearing the record would start one, and at
    // its end the empty new fields would replace the panel's content.
    p->contentTimer = -1;
    p->alpha = 255;
    if (colour != nullptr) {
        std::memcpy(p->colour, colour, 4);
    }
    std::memcpy(p->fromColour, p->colour, 4);
    std::memcpy(p->toColour, p->colour, 4);
}

// Changes just the main text: colour, argument, second text and picture are handed back as they
// are, so they do not fade.
void StartContent(CastlePanel* p, std::int32_t group, std::int32_t text) {
    Castle_SetPanelContent(p->id, p->colour, p->argText, group, text, p->text2, p->picture);
}

// A name of 0, a missing tree or a missing node gives zeros, so an area may leave out nodes it
// does not need.
void NodePos(std::uint32_t name, std::int16_t* out, std::int16_t* size = nullptr) {
    const UiNode* node = name != 0 && gCastleScreen.tree != nullptr ? UiNode_Find(gCastleScreen.tree, name) : nullptr;
    out[0] = node != nullptr ? node->x : 0;
    out[1] = node != nullptr ? node->y : 0;
    if (size != nullptr) {
        size[0] = node != nullptr ? node->width : 0;
        size[1] = node != nullptr ? node->height : 0;
    }
}

// ---- 5. The frame step --------------------------------------------------------------------------

void StepRecord(CastlePanel& p) {
    // Every movement follows the same pattern. With n = 10 the first step is at 0.1 and the ninth
    // at 0.9; the tenth sets the exact end value and the closing state, so no rounding error from
    // the easing is left behind.
    switch (p.state) {
    case CASTLE_PANEL_SLIDING_IN: {
        const std::int32_t n = Frames(kSlideIn);
        if (++p.timer < n) {
            const float t = static_cast<float>(p.timer) / static_cast<float>(n);
            // The offset shrinks from awayX to 0: with 640 and an eased value of 0.25 it is 640 -
            // 160 = 480. The panel's own x and y do not change during a slide.
            p.offsetX = Round(p.awayX - EaseA(t) * p.awayX);
            p.offsetY = Round(p.awayY - EaseB(t) * p.awayY);
        } else {
            p.state = CASTLE_PANEL_RESTING;
            p.timer = 0;
            p.offsetX = p.offsetY = 0;
        }
        break;
    }
    case CASTLE_PANEL_RESIZING: {
        const std::int32_t n = Frames(kResize);
        if (++p.timer < n) {
            const float t = static_cast<float>(p.timer) / static_cast<float>(n);
            p.width = Round(p.resizeFrom + EaseA(t) * (p.resizeTo - p.resizeFrom));
        } else {
            p.state = CASTLE_PANEL_RESTING;
            p.timer = 0;
            p.width = p.resizeTo;
            // The closing cue follows the direction of the change. A resize to the same width runs
            // its full time but is silent here and at its start.
            if (p.resizeTo > p.resizeFrom) {
                Sound_PlayCue(kGrewCue);
            } else if (p.resizeTo < p.resizeFrom) {
                Sound_PlayCue(kShrankCue);
            }
        }
        break;
    }
    case CASTLE_PANEL_MOVING: {
        const std::int32_t n = Frames(kMove);
        if (++p.timer < n) {
            const float t = static_cast<float>(p.timer) / static_cast<float>(n);
            p.x = Round(p.fromX + EaseA(t) * (p.toX - p.fromX));
            p.y = Round(p.fromY + EaseB(t) * (p.toY - p.fromY));
        } else {
            p.state = CASTLE_PANEL_RESTING;
            p.timer = 0;
            p.x = p.toX;
            p.y = p.toY;
        }
        break;
    }
    case CASTLE_PANEL_SLIDING_OUT: {
        const std::int32_t n = Frames(kSlideOut);
        if (++p.timer < n) {
            const float t = static_cast<float>(p.timer) / static_cast<float>(n);
            p.offsetX = Round(EaseA(t) * p.awayX);
            p.offsetY = Round(EaseB(t) * p.awayY);
        } else {
            p.state = CASTLE_PANEL_HIDDEN;
            p.timer = 0;
            // The offset stays at the far end; the next slide in sets it anew.
            p.offsetX = p.awayX;
            p.offsetY = p.awayY;
        }
        break;
    }
    default:
        break;
    }
    // The fade has its own timer beside the state, so a panel can change its content while it
    // slides or moves.
    if (p.contentTimer >= 0) {
        const std::int32_t n = Frames(kContent);
        if (++p.contentTimer < n) {
            const float t = static_cast<float>(p.contentTimer) / static_cast<float>(n);
            if (std::memcmp(p.toColour, p.fromColour, 3) != 0) {
                for (int c = 0; c < 3; ++c) {
                    p.colour[c] = static_cast<std::uint8_t>(
                        std::clamp<int>(Round(p.fromColour[c] + EaseA(t) * (p.toColour[c] - p.fromColour[c])), 0, 255));
                }
                p.colour[3] = 255;
            }
            // This is the alpha of the old content; the drawing gives the new content the
            // remainder.
            p.alpha = Round(255.0f - 255.0f * EaseB(t));
        } else {
            // The new content becomes the current one in the same step that sets alpha back to
            // 255, so the old one does not show again at full strength.
            std::memcpy(p.colour, p.toColour, 4);
            p.textGroup = p.newTextGroup;
            p.text = p.newText;
            p.text2 = p.newText2;
            p.picture = p.newPicture;
            p.alpha = 255;
            p.contentTimer = -1;
        }
    }
}

void StepUnfold() {
    CastlePanelManager& m = M();
    // In the cup format the application gets the step by pointer and may carry out the whole step
    // itself; a nonzero answer means there is nothing left to do here.
    if (CupMode() && Game::Ask(&GameApplication::Enh_WdcCupUnfoldStep, 0, &m.step) != 0) {
        return;
    }
    CastlePanel* name = NamePanel();
    switch (m.step) {
    case 0:
        if (!NameRests()) {
            return;
        }
        // Only the width changes first; the cards stay hidden until step 1 finds the name panel
        // resting at exactly this width. The second panel drops out below at the same time and is
        // not waited for.
        Castle_PanelResize(name, m.cardPanelWidth);
        if (CastlePanel* second = SecondPanel(); second != nullptr && second->state == CASTLE_PANEL_RESTING) {
            Castle_PanelSlideOut(second, 1);
        }
        m.flags |= CASTLE_PANELS_CLIP_SECOND;
        m.step = 1;
        return;
    case 1: {
        if (name != nullptr && (name->state != CASTLE_PANEL_RESTING || name->width != m.cardPanelWidth)) {
            return;
        }
        if (name != nullptr) {
            StartContent(name, m.textGroup, m.textIndex);
        }
        const bool below = (m.flags & CASTLE_PANELS_BELOW_CARDS) != 0;
        // The cards lie above the name panel in the order of their ids. With panelY 100, height 60
        // and three cards, below puts the cards at 100, 160 and 220 and the name at 280. Otherwise
        // the name stays at 100 and the cards go to -80, -20 and 40.
        const std::int32_t c = m.panelY;
        const std::int32_t d = below ? c + m.cardCount * m.panelHeight : c;
        if (name != nullptr && Still(name)) {
            const std::int16_t to[2] = {m.panelX, static_cast<std::int16_t>(d)};
            // This runs even when the target is the present position. The name panel then stays in
            // its moving state for as long as the cards travel, and the last step waits for the
            // name panel alone.
            Castle_PanelMoveTo(name, to);
        }
        const std::int32_t n = below ? 0 : m.cardCount;
        for (CastlePanel& p : gCastlePanels) {
            if (p.group == CASTLE_PANEL_CARD && Still(&p)) {
                const std::int16_t to[2] = {m.panelX, static_cast<std::int16_t>(c + (p.id - n) * m.panelHeight)};
                Castle_PanelMoveTo(&p, to);
            }
        }
        m.step = 2;
        return;
    }
    default:
        if (NameRests()) {
            m.state = CASTLE_PANELS_CARDS;
            m.timer = 0;
            m.flags &= static_cast<std::uint16_t>(~CASTLE_PANELS_CLIP_SECOND);
            if (m.cardCount > 0) {
                Sound_PlayCue(kCardsOpenCue);
            }
        }
        return;
    }
}

void StepFold() {
    CastlePanelManager& m = M();
    if (CupMode() && Game::Ask(&GameApplication::Enh_WdcCupFoldStep, 0, &m.step) != 0) {
        return;
    }
    CastlePanel* name = NamePanel();
    switch (m.step) {
    case 0: {
        const std::int16_t home[2] = {m.panelX, m.panelY};
        if (name != nullptr) {
            // argText still holds the leader's name message, because the text shown during
            // unfolding replaced the text but not the argument. That is what brings the name back.
            StartContent(name, kMessages, name->argText);
            if (Still(name)) {
                Castle_PanelMoveTo(name, home);
            }
        }
        if (CastlePanel* second = SecondPanel(); second != nullptr && second->state == CASTLE_PANEL_HIDDEN) {
            Castle_PanelSlideIn(second, 1);
        }
        m.flags |= CASTLE_PANELS_CLIP_SECOND;
        // The cards return to the name panel's home and disappear behind it, since their order is
        // lower.
        for (CastlePanel& p : gCastlePanels) {
            if (p.group == CASTLE_PANEL_CARD && Still(&p)) {
                Castle_PanelMoveTo(&p, home);
            }
        }
        m.step = 1;
        return;
    }
    case 1: {
        if (!NameRests()) {
            return;
        }
        Castle_PanelResize(name, m.panelWidth);
        bool removed = false;
        // Removing a card clears its record in place and shifts no others, so the loop over the
        // pool can go on. By now the cards lie under the name panel, and their going is not seen.
        for (CastlePanel& p : gCastlePanels) {
            if (p.group == CASTLE_PANEL_CARD) {
                Castle_RemoveCard(p.id);
                removed = true;
            }
        }
        m.step = 2;
        if (removed) {
            Sound_PlayCue(kCardsClosedCue);
        }
        return;
    }
    default:
        if (NameRests()) {
            m.state = CASTLE_PANELS_RESTING;
            m.timer = 0;
            m.flags &= static_cast<std::uint16_t>(~CASTLE_PANELS_CLIP_SECOND);
        }
        return;
    }
}

void StepSlideOut() {
    CastlePanelManager& m = M();
    CastlePanel* list[CASTLE_PANELS + 1];
    std::int32_t cards = 0;
    // Collects the cards by id, not by their place in the pool, and puts the name panel last, so
    // that the cards leave first in a fixed order.
    for (std::int32_t id = 0; id < CASTLE_PANELS; ++id) {
        if (CastlePanel* card = Castle_FindPanel(CASTLE_PANEL_CARD, id)) {
            list[cards++] = card;
        }
    }
    std::int32_t n = cards;
    if (CastlePanel* name = NamePanel()) {
        list[n++] = name;
    }
    const std::int32_t before = m.timer++;
    const std::int32_t stagger = Frames(kStagger);
    // One more panel may start after each stagger interval. With a stagger of 4 and three cards,
    // frames 0 to 3 allow one panel, 4 to 7 two, 8 to 11 three, and from 12 on the name panel goes
    // as well. A stagger of 0 releases them together.
    const std::int32_t starting = stagger > 0 ? std::min(cards, before / stagger) + 1 : n;
    // Kind 1 sends the panels back to the side they came from, any other kind out through the
    // opposite side.
    const std::int32_t direction = m.outKind == 1 ? 2 : 0;
    for (std::int32_t i = 0; i < std::min(starting, n); ++i) {
        CastlePanel* p = list[i];
        // Panels already on their way are passed over; one that is still busy is tried again in
        // the next frame.
        if (p->state != CASTLE_PANEL_RESTING) {
            continue;
        }
        Castle_PanelSlideOut(p, direction);
        // The other main panels leave together with the name panel. They are not in the list, so
        // the end of the slide does not wait for them.
        if (p->group == CASTLE_PANEL_MAIN) {
            for (CastlePanel& other : gCastlePanels) {
                if (other.group == CASTLE_PANEL_MAIN && &other != p && other.state == CASTLE_PANEL_RESTING) {
                    Castle_PanelSlideOut(&other, direction);
                }
            }
        }
    }
    // With no cards and no name panel this stays true, and the manager becomes idle at once.
    bool allHidden = true;
    for (std::int32_t i = 0; i < n; ++i) {
        allHidden = allHidden && list[i]->state == CASTLE_PANEL_HIDDEN;
    }
    if (allHidden) {
        m.state = CASTLE_PANELS_IDLE;
    }
}

} // namespace

extern "C" {

// ---- 1. Records ---------------------------------------------------------------------------------

void Castle_ResetPanels(void) {
    for (const std::int32_t group : kPanelGroups) {
        Image_LoadGroup(group);
    }
    // This also clears the layout, the flags and the clip box, so they have to be set again
    // afterwards and before panels are added.
    gCastlePanelManager = CastlePanelManager{};
    std::memset(gCastlePanels, 0, sizeof gCastlePanels);
}

CastlePanel* Castle_AllocPanel(void) {
    for (CastlePanel& p : gCastlePanels) {
        if (p.group == CASTLE_PANEL_FREE) {
            return &p;
        }
    }
    return nullptr;
}

CastlePanel* Castle_FindPanel(int32_t group, int32_t id) {
    for (CastlePanel& p : gCastlePanels) {
        if (p.group != CASTLE_PANEL_FREE && p.group == group && p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

// Position and size are copied from the manager here, so a later layout does not move an existing
// panel. The order, 50 for id 0 and 60 for id 1, keeps main panels in front of the cards, which
// use id + 1.
void Castle_AddMainPanel(int32_t id, const uint8_t* colour, int32_t text, int32_t text2, void* picture) {
    CastlePanel* p = NewPanel();
    if (p == nullptr) {
        return;
    }
    const CastlePanelManager& m = M();
    FillCommon(p, CASTLE_PANEL_MAIN, id, 10 * id + 50, colour);
    p->x = m.panelX;
    p->y = m.panelY;
    p->width = m.panelWidth;
    p->height = m.panelHeight;
    p->textGroup = kMessages;
    // The text is kept as the argument too, so that folding can restore it after another text was
    // shown.
    p->text = p->argText = static_cast<std::int16_t>(text);
    p->text2 = static_cast<std::int16_t>(text2);
    p->picture = picture;
    ++M().mainCount;
}

void Castle_AddPicturePanel(int32_t id, const uint8_t* colour, int32_t text, void* picture1, void* picture2,
                            void* picture3, void* extraPicture) {
    CastlePanel* p = NewPanel();
    if (p == nullptr) {
        return;
    }
    const CastlePanelManager& m = M();
    FillCommon(p, CASTLE_PANEL_MAIN, id, 10 * id + 50, colour);
    p->style = 1;
    p->x = m.picturePanelPos[0];
    p->y = m.picturePanelPos[1];
    p->width = m.picturePanelSize[0];
    p->height = m.picturePanelSize[1];
    p->textGroup = kMessages;
    p->text = p->argText = static_cast<std::int16_t>(text);
    // -1 leaves the second line empty; a picture panel shows its faces there instead of a
    // trainer's name.
    p->text2 = -1;
    p->pictures[0] = picture1;
    p->pictures[1] = picture2;
    p->pictures[2] = picture3;
    p->extraPicture = extraPicture;
    p->picture = extraPicture;
    ++M().mainCount;
}

void Castle_AddTrainerCard(int32_t id, int32_t last, int32_t text, int32_t text2, void* picture) {
    const CastlePanel* name = NamePanel();
    std::uint8_t colour[4] = {255, 255, 255, 255};
    if (name != nullptr) {
        std::memcpy(colour, name->colour, 4);
    }
    // Cards get lighter the further they are from the name panel. With four trainers last is 3, so
    // cards 0, 1 and 2 are raised by 75, 50 and 25. The clamp holds bright channels at 255: 200 +
    // 75 becomes 255.
    const std::int32_t raise = kCardRaise * (last - id);
    for (int c = 0; c < 3; ++c) {
        colour[c] = static_cast<std::uint8_t>(std::clamp(colour[c] + raise, 0, 255));
    }
    CastlePanel* p = NewPanel();
    if (p == nullptr) {
        return;
    }
    const CastlePanelManager& m = M();
    FillCommon(p, CASTLE_PANEL_CARD, id, id + 1, colour);
    // A card starts at the name panel's home, already at the narrowed or widened card width, and
    // moves out from there during unfolding.
    p->x = m.panelX;
    p->y = m.panelY;
    p->width = m.cardPanelWidth;
    p->height = m.panelHeight;
    p->textGroup = kClassMessages;
    p->text = p->argText = static_cast<std::int16_t>(text);
    p->text2 = static_cast<std::int16_t>(text2);
    p->picture = picture;
    ++M().cardCount;
}

void Castle_RemoveCard(int32_t id) {
    if (CastlePanel* p = Castle_FindPanel(CASTLE_PANEL_CARD, id)) {
        // Clearing the record also frees it, since its group goes back to zero.
        std::memset(p, 0, sizeof *p);
        --M().cardCount;
    }
}

int32_t Castle_SetPanelContent(int32_t id, const uint8_t* colour, int32_t argText, int32_t newTextGroup,
                               int32_t newText, int32_t newText2, void* newPicture) {
    // Reaches main panels only; a card's id is not looked up here. Returns 0 when there is no such
    // panel.
    CastlePanel* p = Castle_FindPanel(CASTLE_PANEL_MAIN, id);
    if (p == nullptr) {
        return 0;
    }
    // The fade starts from the colour now shown, which may be halfway through an earlier fade, so
    // a restart does not make the colour jump. A null colour keeps the present one.
    std::memcpy(p->fromColour, p->colour, 4);
    if (colour != nullptr) {
        std::memcpy(p->toColour, colour, 4);
    } else {
        std::memcpy(p->toColour, p->colour, 4);
    }
    // Unlike the other fields this takes effect at once, so an old text that uses the argument
    // already shows the new one during the fade.
    p->argText = static_cast<std::int16_t>(argText);
    p->newTextGroup = static_cast<std::int16_t>(newTextGroup);
    p->newText = static_cast<std::int16_t>(newText);
    p->newText2 = static_cast<std::int16_t>(newText2);
    p->newPicture = newPicture;
    p->contentTimer = 0;
    return 1;
}

void Castle_ShowSecondPanel(void) {
    if (CastlePanel* p = SecondPanel(); p != nullptr && p->state == CASTLE_PANEL_HIDDEN) {
        Castle_PanelSlideIn(p, 1);
        M().flags |= CASTLE_PANELS_CLIP_SECOND;
    }
}

void Castle_HideSecondPanel(void) {
    CastlePanelManager& m = M();
    // While the manager slides the panels in or out, folds them or shows the cards, it looks after
    // the second panel itself.
    if (m.state != CASTLE_PANELS_RESTING && m.state != CASTLE_PANELS_UNFOLDING) {
        return;
    }
    if (CastlePanel* p = SecondPanel(); p != nullptr && p->state == CASTLE_PANEL_RESTING) {
        Castle_PanelSlideOut(p, 1);
        // Lets the clip box apply while the panel crosses its edge. It has an effect only in areas
        // that set a clip box.
        m.flags |= CASTLE_PANELS_CLIP_SECOND;
    }
}

// ---- 2. Layout and set-up -----------------------------------------------------------------------

void Castle_SetPanelLayout(const int16_t* pos, int32_t width, int32_t height, int32_t cardPanelWidth,
                           const int16_t* namePos, const int16_t* secondPos, const int16_t* picturePos,
                           int32_t belowCards, int32_t fromLeft) {
    CastlePanelManager& m = M();
    m.panelX = pos[0];
    m.panelY = pos[1];
    m.panelWidth = static_cast<std::int16_t>(width);
    m.panelHeight = static_cast<std::int16_t>(height);
    m.cardPanelWidth = static_cast<std::int16_t>(cardPanelWidth);
    std::memcpy(m.nameTextPos, namePos, sizeof m.nameTextPos);
    std::memcpy(m.secondTextPos, secondPos, sizeof m.secondTextPos);
    std::memcpy(m.picturePos, picturePos, sizeof m.picturePos);
    // Replaces these two bits and keeps the others, so a clip box set earlier remains in force.
    m.flags = static_cast<std::uint16_t>((m.flags & ~(CASTLE_PANELS_BELOW_CARDS | CASTLE_PANELS_FROM_LEFT)) |
                                         (belowCards != 0 ? CASTLE_PANELS_BELOW_CARDS : 0) |
                                         (fromLeft != 0 ? CASTLE_PANELS_FROM_LEFT : 0));
}

void Castle_SetPicturePanelLayout(const int16_t* pos, int32_t width, int32_t height, const int16_t* textPos,
                                  const int16_t* picturePos1, const int16_t* picturePos2,
                                  const int16_t* picturePos3, const int16_t* extraPos) {
    CastlePanelManager& m = M();
    std::memcpy(m.picturePanelPos, pos, sizeof m.picturePanelPos);
    m.picturePanelSize[0] = static_cast<std::int16_t>(width);
    m.picturePanelSize[1] = static_cast<std::int16_t>(height);
    std::memcpy(m.picturePanelTextPos, textPos, sizeof m.picturePanelTextPos);
    std::memcpy(m.picturePanelPicturePos[0], picturePos1, sizeof m.picturePanelPicturePos[0]);
    std::memcpy(m.picturePanelPicturePos[1], picturePos2, sizeof m.picturePanelPicturePos[1]);
    std::memcpy(m.picturePanelPicturePos[2], picturePos3, sizeof m.picturePanelPicturePos[2]);
    std::memcpy(m.picturePanelExtraPos, extraPos, sizeof m.picturePanelExtraPos);
}

void Castle_SetPanelClip(const int16_t* pos, int32_t width, int32_t height) {
    CastlePanelManager& m = M();
    m.clipBox[0] = pos[0];
    m.clipBox[1] = pos[1];
    m.clipBox[2] = static_cast<std::int16_t>(width);
    m.clipBox[3] = static_cast<std::int16_t>(height);
    m.flags |= CASTLE_PANELS_CLIPPED;
}

void Castle_SetupPanels(void) {
    const CastleState& s = gCastleState;
    const CastleLeader* leader = CursorLeader();
    // Set exactly when leader is, so the null check on leader further down covers the slot as
    // well.
    const CastleLeaderSlot* slot = leader != nullptr ? &gCastleSlots[s.cursor] : nullptr;
    std::uint8_t colour[4] = {255, 255, 255, 255};
    if (slot != nullptr && slot->panelColourNode != nullptr) {
        std::memcpy(colour, reinterpret_cast<const UiTextNode*>(slot->panelColourNode)->colour1, 4);
    }
    Castle_ResetPanels();
    std::int16_t pos[2], size[2], name[2], second[2], picture[2], cardSize[2], cardPos[2];
    NodePos(UI_NAME('K', '_', 'W', 'I'), pos, size);
    NodePos(UI_NAME('G', '_', 'N', 'M'), name);
    NodePos(UI_NAME('T', '_', '0', '1'), second);
    NodePos(UI_NAME('K', '0', '0', '0'), picture);
    // Without this node the cards use the panel's own width, and the resize during unfolding
    // changes nothing and makes no sound.
    const bool hasCardWidth = gCastleScreen.tree != nullptr && UiNode_Find(gCastleScreen.tree, UI_NAME('k', '_', 'w', '0')) != nullptr;
    NodePos(UI_NAME('k', '_', 'w', '0'), cardPos, cardSize);
    const CastleAreaTable* t = s.areaTable;
    Castle_SetPanelLayout(pos, size[0], size[1], hasCardWidth ? cardSize[0] : size[0], name, second, picture,
                          t != nullptr ? t->panelBelowCards : 0, t != nullptr ? t->slideFromLeft : 0);
    if (t != nullptr && t->clipNode != 0) {
        std::int16_t clipPos[2], clipSize[2];
        NodePos(t->clipNode, clipPos, clipSize);
        Castle_SetPanelClip(clipPos, clipSize[0], clipSize[1]);
    }
    std::int16_t ppos[2], psize[2], ptext[2], p1[2], p2[2], p3[2], pextra[2];
    NodePos(t != nullptr ? t->pictureNode : 0, ppos, psize);
    NodePos(t != nullptr ? t->pictureTextNode : 0, ptext);
    NodePos(t != nullptr ? t->picture1Node : 0, p1);
    NodePos(t != nullptr ? t->picture2Node : 0, p2);
    NodePos(t != nullptr ? t->picture3Node : 0, p3);
    NodePos(t != nullptr ? t->pictureExtraNode : 0, pextra);
    Castle_SetPicturePanelLayout(ppos, psize[0], psize[1], ptext, p1, p2, p3, pextra);
    // The layout is stored even when the cursor has no leader; only the panels are left out.
    if (leader == nullptr) {
        return;
    }
    const RoundTrainer* last = LastTrainer(slot->trainers);
    const std::int32_t n = TrainerCount(slot->trainers);
    // The name panel stands for the last trainer, with that trainer's name and face. The stored
    // name numbers are one higher than the message index, so 0 becomes -1, which prints nothing.
    Castle_AddMainPanel(0, colour, leader->nameText, last != nullptr ? last->nameText - 1 : -1,
                        n > 0 ? slot->faces[n - 1] : nullptr);
    if (leader->secondPanel != 0) {
        Castle_AddPicturePanel(1, colour, leader->nameText, slot->faces[0], slot->faces[1], slot->faces[2],
                               slot->faces[3]);
    }
    Game::Tell(&GameApplication::Enh_WdcCupAddPanels);
}

void Castle_MakeCards(void) {
    const CastleLeader* leader = CursorLeader();
    if (leader == nullptr || (CupMode() && Game::Ask(&GameApplication::Enh_WdcCupCardsUnfold, 0, static_cast<std::int32_t>(gCastleState.cursor)) != 0)) {
        return;
    }
    const CastleLeaderSlot& slot = gCastleSlots[gCastleState.cursor];
    const std::int32_t n = TrainerCount(slot.trainers);
    // One card for each trainer but the last, who is already on the name panel: four trainers make
    // cards 0 to 2. They must exist before unfolding reaches step 1, which places them by their
    // count.
    for (std::int32_t j = 0; j + 1 < n; ++j) {
        const RoundTrainer& row = slot.trainers->rows[j];
        Castle_AddTrainerCard(j, n - 1, row.classText - 1, row.nameText - 1, slot.faces[j]);
    }
}

// ---- 3. Single-panel starts ---------------------------------------------------------------------

void Castle_PanelSlideIn(CastlePanel* p, int32_t fromBelow) {
    if (p == nullptr || p->state != CASTLE_PANEL_HIDDEN) {
        return;
    }
    p->state = CASTLE_PANEL_SLIDING_IN;
    p->timer = 0;
    p->awayX = fromBelow == 1 ? 0 : ComeFromX();
    p->awayY = fromBelow == 1 ? kScreenHeight : 0;
    // Set right away because the panel counts as visible from now on; otherwise it could be drawn
    // once at its resting place before the first step.
    p->offsetX = p->awayX;
    p->offsetY = p->awayY;
}

void Castle_PanelResize(CastlePanel* p, int32_t width) {
    if (p == nullptr || p->state != CASTLE_PANEL_RESTING) {
        return;
    }
    p->state = CASTLE_PANEL_RESIZING;
    p->resizeTo = static_cast<std::int16_t>(width);
    p->resizeFrom = p->width;
    p->timer = 0;
    if (p->resizeTo > p->resizeFrom) {
        Sound_PlayCue(kGrowCue);
    } else if (p->resizeTo < p->resizeFrom) {
        Sound_PlayCue(kShrinkCue);
    }
}

void Castle_PanelMoveTo(CastlePanel* p, const int16_t* pos) {
    // Hidden panels are accepted as well. The move makes them visible and ends in the resting
    // state, which is how new cards appear.
    if (p == nullptr || (p->state != CASTLE_PANEL_HIDDEN && p->state != CASTLE_PANEL_RESTING)) {
        return;
    }
    p->state = CASTLE_PANEL_MOVING;
    p->timer = 0;
    p->fromX = p->x;
    p->fromY = p->y;
    p->toX = pos[0];
    p->toY = pos[1];
}

void Castle_PanelSlideOut(CastlePanel* p, int32_t direction) {
    if (p == nullptr || p->state != CASTLE_PANEL_RESTING) {
        return;
    }
    p->state = CASTLE_PANEL_SLIDING_OUT;
    p->timer = 0;
    // Direction 1 goes down, 2 back to the side the panels came from, and any other value to the
    // opposite side.
    if (direction == 1) {
        p->awayX = 0;
        p->awayY = kScreenHeight;
    } else {
        p->awayX = static_cast<std::int16_t>(direction == 2 ? ComeFromX() : -ComeFromX());
        p->awayY = 0;
    }
}

// ---- 4. Manager operations ----------------------------------------------------------------------

void Castle_ShowPanels(void) {
    if (M().state == CASTLE_PANELS_IDLE) {
        M().state = CASTLE_PANELS_SLIDING_IN;
    }
}

int32_t Castle_PanelsResting(void) {
    return M().state == CASTLE_PANELS_RESTING ? 1 : 0;
}

void Castle_UnfoldCards(int32_t textGroup, int32_t textIndex) {
    CastlePanelManager& m = M();
    if (m.state != CASTLE_PANELS_RESTING) {
        return;
    }
    m.state = CASTLE_PANELS_UNFOLDING;
    m.step = 0;
    m.timer = 0;
    // Kept until step 1, when the name panel has its new width and takes this text.
    m.textGroup = static_cast<std::int16_t>(textGroup);
    m.textIndex = static_cast<std::int16_t>(textIndex);
}

int32_t Castle_CardsShown(void) {
    return M().state == CASTLE_PANELS_CARDS ? 1 : 0;
}

void Castle_FoldCards(void) {
    CastlePanelManager& m = M();
    if (m.state == CASTLE_PANELS_CARDS) {
        m.state = CASTLE_PANELS_FOLDING;
        m.step = 0;
        m.timer = 0;
    }
}

void Castle_HidePanels(int32_t kind) {
    CastlePanelManager& m = M();
    if (m.state == CASTLE_PANELS_RESTING || m.state == CASTLE_PANELS_CARDS) {
        m.state = CASTLE_PANELS_SLIDING_OUT;
        m.timer = 0;
        m.outKind = static_cast<std::int16_t>(kind);
        // From here on the second panel leaves sideways with the name panel, so the clip box must
        // no longer cut it.
        m.flags &= static_cast<std::uint16_t>(~CASTLE_PANELS_CLIP_SECOND);
    }
}

int32_t Castle_PanelsIdle(void) {
    return M().state == CASTLE_PANELS_IDLE ? 1 : 0;
}

void Castle_UpdatePanels(void) {
    CastlePanelManager& m = M();
    switch (m.state) {
    case CASTLE_PANELS_SLIDING_IN: {
        if (NameRests()) {
            m.state = CASTLE_PANELS_RESTING;
            break;
        }
        // Not null here, since NameRests counts a missing panel as resting and the branch above
        // has then been taken.
        CastlePanel* name = NamePanel();
        // True in the first frame only: the slide changes the panel's state, and later frames just
        // wait for it to rest. The second panel and the cup's panels start in the same frame.
        if (name->state == CASTLE_PANEL_HIDDEN) {
            Castle_PanelSlideIn(name, 0);
            if (CastlePanel* second = SecondPanel(); second != nullptr && second->state == CASTLE_PANEL_HIDDEN) {
                Castle_PanelSlideIn(second, 0);
            }
            Game::Tell(&GameApplication::Enh_WdcCupSlideInPanels);
        }
        break;
    }
    case CASTLE_PANELS_UNFOLDING:
        StepUnfold();
        break;
    case CASTLE_PANELS_FOLDING:
        StepFold();
        break;
    case CASTLE_PANELS_SLIDING_OUT:
        StepSlideOut();
        break;
    default:
        break;
    }
    // Records step after the manager, so a movement started above takes its first step in the same
    // frame, while its end is noticed by the manager one frame later.
    for (CastlePanel& p : gCastlePanels) {
        if (p.group != CASTLE_PANEL_FREE) {
            StepRecord(p);
        }
    }
}

} // extern "C"
