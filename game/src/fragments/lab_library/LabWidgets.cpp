// The Lab's widget windows: the six slots, the layouts of the window kinds and the open and close
// animation with its sounds.

#include "game/fragments/lab_library/LabWidgets.h"

#include "LabRounding.h"

#include "game/audio/SoundCues.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Takes each window from free through opening, open and closing back to free. A push fills a slot
// and works out its target rectangle; LabLib_UpdateWidgets then runs the callbacks of the open
// slots and moves the busy slots' counters on, and ApplyGeometry turns a counter into the drawn
// rectangle. That counter is the only clock: negative during the delay, rising to the step count
// while opening, lifted above it by a close request, and falling to 0 while closing.
// LabLib_InitWidgets has to run first, as it frees the slots and sets the step count.
constexpr std::int32_t kFrontScreen = 7;
// The exchange, the cartridge choice and the front screen tick while a window opens.
constexpr std::int32_t kTickScreensStart = 5;
// The storage PC, the book, the zoom view and the area map.
constexpr std::int32_t kStorageScreensEnd = 4;

// Largest x + w for clamp mode 1; the next constant is the largest y + h for clamp mode 2.
constexpr std::int32_t kRightLimit = 592;
constexpr std::int32_t kBottomLimit = 427;

// Rounded windows take 4 steps at either video rate; the other styles follow gLabWidgetSteps.
constexpr std::int32_t kRoundedSteps = 4;
constexpr std::int32_t kRoundedMin = 32;
constexpr std::int32_t kBarWidth = 14;
constexpr std::int32_t kBarHeight = 12;

struct Colour {
    std::uint8_t r, g, b;
};
// The storage screens' note colour, and the alert colour.
constexpr Colour kNoteColour = {219, 220, 180};
constexpr Colour kAlertColour = {255, 170, 140};

// Colour also selects sound: PlayOpenedCues compares a window's tint with the constants above, so
// changing the tint passed to a push can change what is heard.
bool Is(const LabWidgetSlot& slot, Colour c) {
    return slot.r == c.r && slot.g == c.g && slot.b == c.b;
}

std::int32_t Screen() {
    return GameFlow_GetLabScreen();
}

// The bar animation splits this count in two equal halves, so gLabWidgetSteps has to stay even.
std::int32_t StepsOf(const LabWidgetSlot& slot) {
    return slot.style == LAB_STYLE_ROUNDED ? kRoundedSteps : gLabWidgetSteps;
}

// Counts text lines, not labels: three labels of which one has two lines give 4.
std::int32_t LineCount(const char* const* labels, std::int32_t count) {
    std::int32_t lines = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        lines += Text_CountLines(labels[i]);
    }
    return lines;
}

// lines x the font's height + (lines - 1) x gap.
std::int32_t BlockHeight(std::int32_t lines, std::uint32_t font, std::int32_t gap) {
    // Three lines of height 16 with a gap of 4 give 48 + 8 = 56. Zero lines give minus one gap.
    return lines * Text_GetCurrentFontHeight(static_cast<std::int32_t>(font)) + (lines - 1) * gap;
}

// The order matters: the size comes from the labels, the anchor needs the size, the clamp needs
// the anchored position, and the text origin needs the final one.
void LayoutMenu(LabWidgetSlot& slot) {
    auto* sel = static_cast<LabOptionSelector*>(slot.content);
    LabRect& t = slot.target;
    sel->widestLabel = LabLib_MaxTextWidth(sel->labels, sel->count, sel->font, sel->spacing);
    t.w = static_cast<std::uint16_t>(sel->widestLabel + sel->padLeft + sel->padRight);
    t.h = static_cast<std::uint16_t>(sel->padTop + sel->padBottom +
                                     BlockHeight(LineCount(sel->labels, sel->count), sel->font, sel->lineGap));
    // On entry t.x and t.y are the anchor point; afterwards they are the top left corner. A second
    // layout of the same target would therefore shift it again.
    LabLib_AnchorRect(slot.anchor, t.w, t.h, &t.x, &t.y);
    // Each mode checks one edge only. In mode 1, x 500 with width 120 ends at 620, so x becomes
    // 472.
    if (sel->clamp == 1 && t.x + t.w > kRightLimit) {
        t.x = static_cast<std::int16_t>(kRightLimit - t.w);
    } else if (sel->clamp == 2 && t.y + t.h > kBottomLimit) {
        t.y = static_cast<std::int16_t>(kBottomLimit - t.h);
    }
    // The text's reference point: left edge, middle or last pixel column of the widest label. With
    // t.x 100, padLeft 10 and a widest label of 61 it is 110, 140 or 170.
    std::int32_t textX = t.x + sel->padLeft;
    if (sel->alignment == 1) {
        textX += sel->widestLabel / 2;
    } else if (sel->alignment == 2) {
        textX += sel->widestLabel - 1;
    }
    sel->textX = static_cast<std::int16_t>(textX);
    sel->textY = static_cast<std::int16_t>(t.y + sel->padTop);
}

void LayoutTwoLists(LabWidgetSlot& slot) {
    auto* menu = static_cast<LabTwoListMenu*>(slot.content);
    LabRect& t = slot.target;
    const bool front = Screen() == kFrontScreen;
    // Both columns share the wider list's width, at least 40. Lists 52 and 30 wide without the
    // wide flag give an inner width of 104 and a window of 142, or 146 on the front screen.
    const std::int32_t widest =
        std::max({40, static_cast<std::int32_t>(LabLib_MaxTextWidth(menu->listA.labels, menu->listA.count,
                                                                    menu->font, menu->spacing)),
                  static_cast<std::int32_t>(
                      LabLib_MaxTextWidth(menu->listB.labels, menu->listB.count, menu->font, menu->spacing))});
    menu->columnWidth = static_cast<std::uint16_t>(widest);
    menu->innerWidth = static_cast<std::uint16_t>(widest + (menu->wide != 0 ? 74 : 52));
    t.w = static_cast<std::uint16_t>(menu->innerWidth + 38 + (front ? 4 : 0));
    // Chosen by number of labels, listA on a tie; the line count of that list then sets the
    // height.
    const LabMenuList& longer = menu->listA.count < menu->listB.count ? menu->listB : menu->listA;
    t.h = static_cast<std::uint16_t>(BlockHeight(LineCount(longer.labels, longer.count), menu->font, menu->lineGap) +
                                     (front ? 36 : 25));
    LabLib_AnchorRect(slot.anchor, t.w, t.h, &t.x, &t.y);
}

void LayoutPrompt(LabWidgetSlot& slot) {
    auto* prompt = static_cast<LabPrompt*>(slot.content);
    LabRect& t = slot.target;
    prompt->widestChoice =
        LabLib_MaxTextWidth(prompt->choices, prompt->choiceCount, prompt->choicesFont, prompt->choicesSpacing);
    const std::int32_t messageHeight =
        BlockHeight(Text_CountLines(prompt->message), prompt->messageFont, prompt->messageLineGap);
    const std::int32_t choicesHeight =
        BlockHeight(LineCount(prompt->choices, prompt->choiceCount), prompt->choicesFont, prompt->choicesLineGap);
    const std::int32_t messageWidth = Text_Measure(static_cast<std::int32_t>(prompt->messageFont),
                                                   prompt->messageSpacing, prompt->message);
    // A message 200 wide over choices 60 wide gives max(200, 68) + 25 = 225, and a highlight of
    // 200. With both blocks 40 high the window is 123 high, the highlight starts at 57 and the
    // choices at 67.
    t.w = static_cast<std::uint16_t>(std::max(messageWidth, prompt->widestChoice + 8) + 25);
    t.h = static_cast<std::uint16_t>(messageHeight + choicesHeight + 43);
    LabLib_AnchorRect(slot.anchor, t.w, t.h, &t.x, &t.y);
    prompt->messageX = static_cast<std::int16_t>(t.x + 11);
    prompt->messageY = static_cast<std::int16_t>(t.y + 11);
    prompt->highlightX = static_cast<std::int16_t>(t.x + 11);
    prompt->highlightY = static_cast<std::int16_t>(t.y + messageHeight + 17);
    prompt->highlightWidth = static_cast<std::uint16_t>(t.w - 25);
    prompt->choicesY = static_cast<std::int16_t>(t.y + messageHeight + 27);
    // Same three reference points as in LayoutMenu: for a widest choice of 60 the offsets from t.x
    // are 15, 45 and 74.
    std::int32_t choicesX = t.x + 15;
    if (prompt->choicesAlignment == 1) {
        choicesX = t.x + prompt->widestChoice / 2 + 15;
    } else if (prompt->choicesAlignment == 2) {
        choicesX = t.x + prompt->widestChoice + 14;
    }
    prompt->choicesX = static_cast<std::int16_t>(choicesX);
}

// Other kinds keep the pushed position as it is, with neither anchor nor clamp.
void Layout(LabWidgetSlot& slot) {
    switch (slot.kind) {
    case LAB_WIDGET_MENU:
        LayoutMenu(slot);
        break;
    case LAB_WIDGET_TWO_LIST_MENU:
        LayoutTwoLists(slot);
        break;
    case LAB_WIDGET_PROMPT:
        LayoutPrompt(slot);
        break;
    default:
        break;
    }
}

// Sets a slot up for a new window but leaves its index alone. The content must already hold its
// labels, fonts and paddings, because the layout reads them and writes results back into it.
// Update and draw may be null; opened and closed are called without a test, so a caller with
// nothing to do there passes a function such as LabLib_NoOp.
void Fill(LabWidgetSlot& slot, void* content, std::uint32_t kind, std::int16_t x, std::int16_t y,
          std::uint32_t anchor, std::uint32_t style, std::uint8_t r, std::uint8_t g, std::uint8_t b,
          LabCallback update, LabCallback draw, LabCallback opened, LabCallback closed, std::uint8_t delay,
          std::uint8_t layer) {
    slot.content = content;
    slot.kind = kind;
    // A kind-3 pusher writes the size after the push.
    slot.target = LabRect{x, y, 0, 0};
    slot.anchor = anchor;
    slot.style = style;
    slot.r = r;
    slot.g = g;
    slot.b = b;
    slot.update = update;
    slot.draw = draw;
    slot.opened = opened;
    slot.closed = closed;
    slot.layer = layer;
    slot.updateOn = 1;
    slot.contentOn = 1;
    slot.visible = 1;
    slot.drawn = LabRect{};
    slot.state = LAB_WIDGET_OPENING;
    // The delay becomes a negative start value, so it has to be 128 or less to fit the signed
    // byte.
    slot.counter = static_cast<std::int8_t>(-delay);
    // Last, because it reads the kind, content, anchor and target stored above.
    Layout(slot);
}

// On screens 0 to 3 cue 74 sounds for each opened window, with 80 added for a note-coloured one
// that is not rounded. On the other screens only an alert-coloured window is heard.
void PlayOpenedCues(const LabWidgetSlot& slot) {
    const std::int32_t screen = Screen();
    if (screen < kStorageScreensEnd) {
        Sound_PlayCue(74);
        if (slot.style != LAB_STYLE_ROUNDED && Is(slot, kNoteColour)) {
            Sound_PlayCue(80);
        }
    }
    if (Is(slot, kAlertColour)) {
        Sound_PlayCue(screen < kStorageScreensEnd ? 97 : 5);
    }
}

// (to - from) x c / n + from, the quotient rounded half away from zero.
std::uint16_t Interpolate(std::int32_t full, std::int32_t from, std::int32_t c, std::int32_t n) {
    // From 32 to 134 in 4 steps, step 1 is 102 / 4 = 25.5, rounded to 26, so 58. A target smaller
    // than the start gives a negative difference and shrinks toward it.
    return static_cast<std::uint16_t>(LabRound::Quotient((full - from) * c, n) + from);
}

// The drawn rectangle of counter c, or the end of the opening or of the closing.
void ApplyGeometry(LabWidgetSlot& slot) {
    const std::int32_t c = slot.counter;
    const std::int32_t steps = StepsOf(slot);
    const LabRect& t = slot.target;
    // Reached only by closing, since an opening window has already counted to 1 when it gets here.
    // The slot is freed before the callback, so closed() may push a new window into it; nothing
    // may touch the slot after that call.
    if (c == 0) {
        slot.state = LAB_WIDGET_FREE;
        slot.closed();
        return;
    }
    // The exact target is copied, and the state is already open when opened() runs.
    if (c == steps && slot.state == LAB_WIDGET_OPENING) {
        slot.state = LAB_WIDGET_OPEN;
        slot.drawn = t;
        PlayOpenedCues(slot);
        slot.opened();
        return;
    }
    LabRect& d = slot.drawn;
    if (slot.style == LAB_STYLE_ROUNDED) {
        d.w = Interpolate(t.w, kRoundedMin, c, kRoundedSteps);
        d.h = Interpolate(t.h, kRoundedMin, c, kRoundedSteps);
    } else {
        // Widens as a bar first, then grows up and down.
        const std::int32_t half = steps / 2;
        // With 8 steps, a target of 114 x 100 has widths 39, 64, 89 and 114 at height 12, then
        // heights 34, 56 and 78 before the full size. Closing runs the same sizes backwards.
        if (c <= half) {
            d.w = Interpolate(t.w, kBarWidth, c, half);
            d.h = kBarHeight;
        } else {
            d.w = t.w;
            d.h = Interpolate(t.h, kBarHeight, c - half, half);
        }
    }
    // Keeps the window centred on its target while it grows: x 100, target width 114 and drawn
    // width 39 give 100 + 57 - 19 = 138.
    d.x = static_cast<std::int16_t>(t.x + t.w / 2 - d.w / 2);
    d.y = static_cast<std::int16_t>(t.y + t.h / 2 - d.h / 2);
}

// Null for an index past the last slot; callers test for it.
LabWidgetSlot* SlotOf(std::uint8_t slot) {
    return slot < LAB_WIDGET_SLOTS ? &gLabWidgets[slot] : nullptr;
}

} // namespace

extern "C" {

void LabLib_NoOp(void) {}

// Drops whatever was open without calling its closed callback. Fields other than index and state
// keep old values until the next push.
void LabLib_InitWidgets(void) {
    for (std::uint8_t i = 0; i < LAB_WIDGET_SLOTS; ++i) {
        gLabWidgets[i].index = i;
        gLabWidgets[i].state = LAB_WIDGET_FREE;
    }
    // Fewer steps at 50 frames per second keep the animation about as long as at the faster rate:
    // 6 / 50 is 0.12 s, 8 / 60 is 0.13 s.
    gLabWidgetSteps = static_cast<std::int8_t>(Video_GetFramesPerSecond() == 50 ? 6 : 8);
    gLabMessageBox = LabMessageBox{LAB_MESSAGE_BOX_HIDDEN, 0, 320, 240};
}

// Takes the lowest free slot and returns its index, or LAB_WIDGET_NONE with nothing changed when
// all are busy. Within a drawing pass a higher slot comes later, so it covers lower ones on the
// same layer.
uint8_t LabLib_PushWidget(void* content, uint32_t kind, int16_t x, int16_t y, uint32_t anchor, uint32_t style,
                          uint8_t r, uint8_t g, uint8_t b, LabCallback update, LabCallback draw,
                          LabCallback opened, LabCallback closed, uint8_t delay, uint8_t layer) {
    for (std::uint8_t i = 0; i < LAB_WIDGET_SLOTS; ++i) {
        if (gLabWidgets[i].state == LAB_WIDGET_FREE) {
            Fill(gLabWidgets[i], content, kind, x, y, anchor, style, r, g, b, update, draw, opened, closed, delay,
                 layer);
            return i;
        }
    }
    return LAB_WIDGET_NONE;
}

// Does nothing when the slot is busy or out of range, and gives the caller no sign of it.
void LabLib_PushWidgetAt(void* content, uint32_t kind, int16_t x, int16_t y, uint32_t anchor, uint32_t style,
                         uint8_t r, uint8_t g, uint8_t b, LabCallback update, LabCallback draw,
                         LabCallback opened, LabCallback closed, uint8_t delay, uint8_t layer, uint8_t slot) {
    LabWidgetSlot* s = SlotOf(slot);
    if (s == nullptr || s->state != LAB_WIDGET_FREE) {
        return;
    }
    Fill(*s, content, kind, x, y, anchor, style, r, g, b, update, draw, opened, closed, delay, layer);
}

// Fills a record the caller owns, without looking at its state. LabLib_UpdateWidgets steps only
// gLabWidgets, so a record elsewhere has to be passed to LabLib_AnimateWidget by its owner.
void LabLib_InitWidgetRecord(void* content, uint32_t kind, int16_t x, int16_t y, uint32_t anchor,
                             uint32_t style, uint8_t r, uint8_t g, uint8_t b, LabCallback update,
                             LabCallback draw, LabCallback opened, LabCallback closed, uint8_t delay,
                             uint8_t layer, LabWidgetSlot* record) {
    Fill(*record, content, kind, x, y, anchor, style, r, g, b, update, draw, opened, closed, delay, layer);
}

// Only requests the close; LabLib_AnimateWidget carries it out. The sum works for an open window,
// whose counter rests on the step count: with 8 steps and 3 extra frames it becomes 12, three
// updates pass and the fourth starts the closing. For a free or invalid slot the result is slot 0,
// not null, so it does not show whether anything was closed.
LabWidgetSlot* LabLib_CloseWidget(uint8_t slot, uint8_t extraFrames) {
    LabWidgetSlot* s = SlotOf(slot);
    if (s == nullptr || s->state == LAB_WIDGET_FREE) {
        return &gLabWidgets[0];
    }
    s->counter = static_cast<std::int8_t>(s->counter + extraFrames + 1);
    return s;
}

void LabLib_AnimateWidget(LabWidgetSlot* slot) {
    const std::int32_t steps = StepsOf(*slot);
    switch (slot->state) {
    case LAB_WIDGET_OPENING: {
        // Counter 0 is the first moving frame, so the sound waits for the delay to run out.
        if (slot->counter == 0 && Screen() >= kTickScreensStart) {
            Sound_PlayCue(4);
        }
        const std::int32_t waited = slot->counter;
        // With a delay of 3 the counter goes from -3 to 0 over three updates with nothing drawn
        // anew; the fourth makes it 1 and sets the first size.
        slot->counter = static_cast<std::int8_t>(slot->counter + 1);
        if (waited < 0) {
            return;
        }
        break;
    }
    case LAB_WIDGET_OPEN:
        // CloseWidget raised the counter above the step count: count down to it, then close.
        if (slot->counter <= steps) {
            return;
        }
        slot->counter = static_cast<std::int8_t>(slot->counter - 1);
        if (slot->counter != steps) {
            return;
        }
        slot->state = LAB_WIDGET_CLOSING;
        Sound_PlayCue(Screen() < kStorageScreensEnd ? 91 : 6);
        // A second decrement in the same update, so the first closing frame is already one step
        // smaller than the open window.
        slot->counter = static_cast<std::int8_t>(slot->counter - 1);
        break;
    case LAB_WIDGET_CLOSING:
        slot->counter = static_cast<std::int8_t>(slot->counter - 1);
        // Runs down to 0, where ApplyGeometry frees the slot.
        break;
    default:
        return;
    }
    ApplyGeometry(*slot);
}

void LabLib_StepClosingWidget(uint8_t slot) {
    LabWidgetSlot* s = SlotOf(slot);
    if (s != nullptr && s->state == LAB_WIDGET_CLOSING && s->counter == StepsOf(*s)) {
        LabLib_AnimateWidget(s);
    }
}

// All update callbacks run before any counter moves, so a close or push made by one takes effect
// in the same call. A closed callback in the second loop that pushes into a later slot has that
// window stepped in this pass; one in its own slot waits for the next.
void LabLib_UpdateWidgets(void) {
    for (LabWidgetSlot& slot : gLabWidgets) {
        if (slot.state == LAB_WIDGET_OPEN && slot.updateOn != 0 && slot.update != nullptr) {
            slot.update();
        }
    }
    for (LabWidgetSlot& slot : gLabWidgets) {
        if (slot.state != LAB_WIDGET_FREE) {
            LabLib_AnimateWidget(&slot);
        }
    }
}

uint8_t LabLib_CountBusyWidgets(void) {
    return static_cast<std::uint8_t>(std::count_if(std::begin(gLabWidgets), std::end(gLabWidgets),
                                                   [](const LabWidgetSlot& s) { return s.state != LAB_WIDGET_FREE; }));
}

// Windows still waiting their delay are counted, but an open one that is counting down to its
// close is not.
uint8_t LabLib_CountAnimatingWidgets(void) {
    return static_cast<std::uint8_t>(
        std::count_if(std::begin(gLabWidgets), std::end(gLabWidgets), [](const LabWidgetSlot& s) {
            return s.state == LAB_WIDGET_OPENING || s.state == LAB_WIDGET_CLOSING;
        }));
}

int32_t LabLib_IsLayerBusy(uint8_t layer) {
    return std::any_of(std::begin(gLabWidgets), std::end(gLabWidgets),
                       [layer](const LabWidgetSlot& s) { return s.state != LAB_WIDGET_FREE && s.layer == layer; })
               ? 1
               : 0;
}

// Anchors 0 to 8 form a 3 x 3 grid: the remainder by 3 picks the column, the quotient the row. For
// a point at 300, 200 and a size of 100 x 50, anchor 4 gives 250, 175 and anchor 8 gives 201, 151,
// where the + 1 makes the point the last pixel inside. Values above 8 act like 0, top left.
void LabLib_AnchorRect(uint32_t anchor, uint16_t w, uint16_t h, int16_t* x, int16_t* y) {
    if (anchor == 0 || anchor > 8) {
        return;
    }
    switch (anchor % 3) {
    case 1:
        *x = static_cast<std::int16_t>(*x - w / 2);
        break;
    case 2:
        *x = static_cast<std::int16_t>(*x - w + 1);
        break;
    default:
        break;
    }
    switch (anchor / 3) {
    case 1:
        *y = static_cast<std::int16_t>(*y - h / 2);
        break;
    case 2:
        *y = static_cast<std::int16_t>(*y - h + 1);
        break;
    default:
        break;
    }
}

} // extern "C"
