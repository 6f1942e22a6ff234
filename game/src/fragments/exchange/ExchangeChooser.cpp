// The exchange's partner chooser: the cartridge figures, their readiness, the row of candidates
// with its cursor, the move of the chosen one to the partner slot and the yes/no question.
//
// Index: 1. readiness and figures / 2. opening and layout / 3. per frame and input /
//        4. the question / 5. figure animation / 6. drawing

#include "game/fragments/exchange/ExchangeChooser.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Random.h"
#include "game/core/Video.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/Lifting.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kUp = 0x0800, kDown = 0x0400, kLeft = 0x0200, kRight = 0x0100;
constexpr std::uint64_t kPrimColour = 0xFA000000u;
constexpr std::uint64_t kEnvColour = 0xFB000000u;
constexpr std::int16_t kPartnerX = 519, kPartnerY = 178;
// Centres of the three candidate places, 142 pixels apart. The drawing code repeats that spacing
// as a literal, so the two must change together.
constexpr std::int16_t kCandidateX[3] = {178, 320, 462};
constexpr std::int16_t kCandidateY = 357;
// Slots of the chooser's widgets, used as indices both into gLabWidgets and into the record's own
// slot list.
constexpr std::uint8_t kMain = 0, kCandidates = 1, kBar = 2, kQuestion = 3;

ExchangeChooserState& C() {
    return gExchangeChooser;
}

std::uint16_t Pressed() {
    return PadStatePtrs[0] != nullptr ? PadStatePtrs[0]->pressed : 0;
}

std::int32_t Near(double x) {
    return static_cast<std::int32_t>(std::lround(x));
}

// Turns a duration counted at 60 frames a second into frames at the current video rate. At 50 a
// second, 20 becomes 16.67 and rounds to 17, and 1 becomes 0.83 and stays 1.
std::uint8_t PerRate(std::int32_t frames) {
    return static_cast<std::uint8_t>(Near(frames * Video_GetFramesPerSecond() / 60.0));
}

void Show(ExchangeCartFigure& f, bool shown) {
    // Changes bit 0 of the node's flags and leaves the others as they are.
    f.object.node.flags = static_cast<std::uint8_t>(shown ? f.object.node.flags | 1u : f.object.node.flags & ~1u);
}

// Sets the state and the node's flag together: the state stops PlaceObject from being called for
// the figure, the flag governs the node. The port is left alone, so a figure can be hidden and
// still belong to a cartridge.
void Hide(ExchangeCartFigure& f) {
    f.state = EXCHANGE_FIGURE_HIDDEN;
    Show(f, false);
}

// Puts a figure in a fixed pose and clears the roll and stretch that Wobble or the shrinking left
// on it.
void Rest(ExchangeCartFigure& f, std::int16_t x, std::int16_t y) {
    f.state = EXCHANGE_FIGURE_RESTING;
    f.x = x;
    f.y = y;
    f.roll = 0;
    f.scaleX = f.scaleY = 1.0f;
    Show(f, true);
}

void Push(std::uint8_t slot, std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, LabCallback update,
          LabCallback draw, LabCallback opened, LabCallback closed) {
    LabLib_PushWidgetAt(nullptr, LAB_WIDGET_SIZED, x, y, 0, 1, 230, 255, 240, update, draw, opened, closed, 0, 0,
                        slot);
    // The size is written after the push because the push call itself takes only a position.
    gLabWidgets[slot].target.w = w;
    gLabWidgets[slot].target.h = h;
    if (C().record != nullptr) C().record->slots[slot] = &gLabWidgets[slot];
}

// Closing callback of the main widget. It undoes what Exchange_OpenChooser did: input goes back on
// and the record is freed. The pointer is cleared as well, because the other functions test it to
// see whether a record exists.
void MainClosed() {
    gLabInputEnabled = 1;
    if (C().record != nullptr) Pool_FreeSystem(C().record);
    C().record = nullptr;
}

// Runs once the candidate row has opened. Each path that closes the row sets gLabPanelsShown back
// to 1.
void HidePanels() {
    gLabPanelsShown = 0;
}

void PushCandidateRow() {
    Push(kCandidates, 94, 218, 455, 167, LabLib_NoOp, LabLib_NoOp, HidePanels, LabLib_NoOp);
    Push(kBar, 91, 399, 460, 49, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
}

// Restarts the pulse of the empty partner panel. The tween lives in the record, so the record has
// to be allocated and zeroed first.
void StartPulse() {
    if (C().record == nullptr) return;
    const std::uint8_t one = PerRate(1), twenty = PerRate(20);
    LabLib_TweenInit(&C().record->pulse, 0, 170, 70, one, twenty, one, twenty);
}

std::uint16_t WobbleSpeed(std::int32_t figure) {
    if (gExchangeChooserData.wobbleSpeeds == 0) return 0;
    const auto* p = static_cast<const std::uint8_t*>(Port_LiftPointer(gExchangeChooserData.wobbleSpeeds));
    // The table holds 16-bit numbers with the high byte first. Putting them together byte by byte
    // gives the same result on any host. Without a table the speed is 0, so phase1 stays put and
    // the sideways swing stops.
    return p != nullptr ? static_cast<std::uint16_t>(p[2 * figure] << 8 | p[2 * figure + 1]) : 0;
}

void Wobble(ExchangeCartFigure& f, std::int32_t i) {
    // Candidates start at figure 1 while the cursor starts at 0, so cursor 2 points at figure 3.
    // The pointed figure swings at double speed and half as wide again.
    const bool pointed = i - 1 == C().cursor;
    const std::uint16_t speed = static_cast<std::uint16_t>(WobbleSpeed(i) * (pointed ? 2 : 1));
    const float amplitude = pointed ? 1.5f : 1.0f, wobble = pointed ? 0.06f : 0.02f;
    const std::uint16_t base = pointed ? 0x3000 : 0x2000;
    const float s1 = Math_SinS(f.phase1);
    // The position is worked out from restX each time and not from the last x, so rounding cannot
    // make the figure drift. The swing is 6 pixels either way, or 9 for the pointed figure.
    f.x = static_cast<std::int16_t>(f.restX - static_cast<std::int32_t>(6.0f * amplitude * s1));
    f.roll = static_cast<std::int16_t>(1536.0f * amplitude * s1);
    f.scaleX = 1.0f + wobble * Math_SinS(f.phase2);
    f.scaleY = 1.0f + wobble * Math_CosS(f.phase2);
    // The phases are 16-bit angles in which 65536 is a full turn; the cast lets them wrap.
    f.phase1 = static_cast<std::uint16_t>(f.phase1 + speed);
    // The random part adds 0 to 240 in steps of 16 to the base step. The base has those bits
    // clear, so the OR acts as an addition. At 0x2000 alone a stretch cycle would take eight
    // frames; the random part keeps the figures from stretching in step.
    f.phase2 = static_cast<std::uint16_t>(f.phase2 + (base | ((Random_NextU16() << 4) & 0xF0)));
}

void PlaceObject(ExchangeCartFigure& f) {
    SceneObject& o = f.object;
    // Turns screen pixels, with y downwards from the top left, into scene units around the centre
    // with y upwards. The partner slot at (519, 178) becomes (199, 62).
    o.position = Vec3f{static_cast<float>(f.x - 320), static_cast<float>(240 - f.y), -579.0f};
    o.rotation.z = f.roll;
    o.alpha = static_cast<std::uint8_t>(f.alpha);
    // scaleZ is a common factor on both axes, while scaleX and scaleY carry the animation. The
    // object's own z scale is not written here.
    o.scale.x = f.scaleX * f.scaleZ;
    o.scale.y = f.scaleY * f.scaleZ;
}

void CloseChooser() {
    // Setting the phase first makes Exchange_ChooserUpdate return at once while the widget is
    // closing. Only the main widget is closed here: the row and the bar went when the figure began
    // to move, and the question is closed by its own input. MainClosed then frees the record.
    C().phase = EXCHANGE_CHOOSER_CLOSED_PHASE;
    LabLib_CloseWidget(kMain, 0);
    gLabPanelsShown = 1;
}

const char* Text(std::int32_t group, std::int32_t index) {
    // A missing message becomes an empty string, so the result can go straight into snprintf and
    // the draw calls.
    const char* t = Message_Get(group, index);
    return t != nullptr ? t : "";
}

void FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint8_t alpha) {
    Game::Put(kPrimColour, Game::Rgba(0, 0, 0, alpha));
    LabLib_FillRectClipped(x, y, w, h, 0);
}

void TrainerCard(std::int32_t x, std::int32_t port, std::uint8_t alpha) {
    // Callers pass a figure's port without testing it. A figure without a cartridge has port -1
    // and draws no card.
    if (port < 0 || port > 3) return;
    const ExchangePortInfo& info = gExchangePorts[port];
    Text_SetColor(255, 255, 255, alpha);
    Text_SetFont(16, 0);
    Text_DrawAligned(x, 123, 1, info.trainerName);
    char line[64];
    std::snprintf(line, sizeof line, "%s %05d", Text(13, 9), info.trainerId);
    Text_SetFont(4, 0);
    Text_DrawAligned(x, 155, 1, line);
}

void BobbingArrows() {
    const ImageRecord* image = Image_Get(324, 0);
    // The phase moves on even when the picture cannot be loaded. At 4096 a call, a full swing
    // takes 16 draws.
    C().arrowPhase = static_cast<std::uint16_t>(C().arrowPhase + 4096);
    if (image == nullptr || Image_LoadTexture(image) == 0) return;
    const std::int32_t d = static_cast<std::int32_t>(2.0f * Math_SinS(C().arrowPhase));
    const std::int32_t w = image->width, half = image->height / 2;
    for (std::int32_t part = 0; part < 2; ++part) {
        const std::int32_t y = 104 + part * half, t = part * half * 32;
        Gfx_DrawTexRect(290 + d, y, w, half, 0, t, 1024, 1024, 0);
        // The second arrow is the first one mirrored: it starts at the last texel column and steps
        // backwards with -1024. Its offset has the opposite sign, so the pair moves together and
        // apart by up to 2 pixels each.
        Gfx_DrawTexRect(290 - d + 12 + 36, y, w, half, (w - 1) * 32, t, -1024, 1024, 0);
    }
}

} // namespace

// Figure 0 is the cartridge of side 0, and the figures after it are candidates in port order. A
// port below 0 marks an unused entry, and that has to be tested before the port is used as an
// index.
ExchangeCartFigure gExchangeFigures[EXCHANGE_FIGURES];
ExchangeChooserState gExchangeChooser;
ExchangeChooserData gExchangeChooserData;

extern "C" {

// ---- 1. readiness and figures -------------------------------------------------------------------

int32_t Exchange_ClassOf(const ExchangePortInfo* info) {
    // Class 0 is the only one that can be chosen as a partner. Classes 1 to 4 are shown but
    // refused, each with its own message. Class -1 means there is no cartridge to show, and the
    // per-frame update drops such a figure.
    switch (info->loadState) {
    case 0:
        if (info->gen2Flag == 0) return 4;
        return info->savedAtAllowedPlace != 0 ? 0 : 3;
    case 2: return 1;
    case 3:
    case 5: return 2;
    default: return -1;
    }
}

int16_t Exchange_LabelPicture(int32_t klass, int32_t gameId) {
    static constexpr std::int16_t kByGame[7] = {2, 6, 5, 1, 8, 4, 7};
    // Class 1 has its own picture whatever the game, so it is tested first. Otherwise ids 1 to 6
    // index the table, for example id 4 gives picture 8, and any other id gives picture 2.
    if (klass == 1) return 3;
    return gameId >= 1 && gameId <= 6 ? kByGame[gameId] : 2;
}

void Exchange_ReadPorts(void) {
    for (std::int32_t port = 0; port < 4; ++port) {
        ExchangePortInfo& info = gExchangePorts[port];
        info.loadState = Cartlink_GetLoadState(port);
        info.gameId = static_cast<std::uint8_t>(Cartlink_GetGameId(port));
        info.savedAtAllowedPlace = static_cast<std::uint8_t>(Cartlink_IsSavedAtAllowedPlace(port));
        info.gen2Flag = static_cast<std::uint8_t>(Cartlink_HasGen2Flag(port));
        // Starts as zeros, so if the call writes nothing the port ends up with ID 0 and an empty
        // name.
        std::uint8_t card[16] = {};
        Cartlink_GetTrainerCard(port, card);
        std::memcpy(&info.trainerId, card, 2);
        std::memcpy(info.trainerName, card + 2, sizeof info.trainerName);
        // The name is copied as a fixed run of bytes; ending it here makes it fit for printing and
        // drawing.
        info.trainerName[sizeof info.trainerName - 1] = '\0';
    }
}

void Exchange_BuildFigures(void) {
    ExchangeChooserState& c = C();
    // Takes the largest arena the heap can give, less 64 bytes and rounded down to 16, because the
    // size of the built trees is not known beforehand. Shrinking it afterwards returns the rest.
    // With 10007 bytes free, 9943 remain and 9936 are asked for.
    const std::int32_t free = Heap_GetFreeBytes() - 64;
    if (Arena* arena = free > 0 ? Arena_Create(static_cast<std::uint32_t>(free) & ~15u, 0) : nullptr) {
        c.root = gExchangeChooserData.rootList != 0 ? Geo_Build(arena, gExchangeChooserData.rootList) : nullptr;
        c.model = gExchangeChooserData.modelList != 0 ? Geo_Build(arena, gExchangeChooserData.modelList) : nullptr;
        Arena_ShrinkToFit(arena);
    }
    c.phase = EXCHANGE_CHOOSER_CLOSED_PHASE;
    // Side 0's port and the model must be in place before Exchange_SetUpFigures, which reads the
    // port to pick figure 0 and attaches the model to each figure in use.
    gExchange.sidePorts[0] = static_cast<std::uint8_t>(Cartlink_GetActivePort());
    gExchange.sidePorts[1] = EXCHANGE_NO_PORT;
    c.cursor = 0;
    Exchange_SetUpFigures();
}

void Exchange_SetUpFigures(void) {
    for (ExchangeCartFigure& f : gExchangeFigures) {
        f.state = EXCHANGE_FIGURE_HIDDEN;
        f.port = -1;
        f.klass = 0;
    }
    Exchange_ReadPorts();
    // Counting starts at 1 because entry 0 is kept for side 0's own cartridge, which gets it
    // whatever its class. Say side 0 is port 2 and port 1 is empty: port 0 becomes figure 1, port
    // 2 figure 0 and port 3 figure 2, and the count is 3.
    std::int32_t n = 1;
    for (std::int32_t port = 0; port < 4; ++port) {
        const std::int32_t klass = Exchange_ClassOf(&gExchangePorts[port]);
        std::int32_t index;
        if (port == gExchange.sidePorts[0]) {
            index = 0;
        } else if (klass != -1 && n < EXCHANGE_FIGURES) {
            index = n++;
        } else {
            continue;
        }
        ExchangeCartFigure& f = gExchangeFigures[index];
        f.port = static_cast<std::int16_t>(port);
        f.klass = klass;
        // A cartridge that cannot be chosen is drawn half transparent.
        f.alpha = klass == 0 ? 255 : 128;
        f.label = Exchange_LabelPicture(klass, gExchangePorts[port].gameId);
        f.scaleZ = 1.0f;
    }
    C().figureCount = static_cast<std::uint8_t>(n);
    for (std::int32_t i = 0; i < EXCHANGE_FIGURES; ++i) {
        ExchangeCartFigure& f = gExchangeFigures[i];
        if (f.port < 0) continue;
        Obj_InitInScene(&f.object);
        Obj_AttachModel(&f.object, 0, -1, C().model);
        // Exchange_DrawFigureLabel finds its figure through this id, so it must stay equal to the
        // index in gExchangeFigures.
        f.object.id = static_cast<std::uint16_t>(i);
        Show(f, false);
    }
}

// ---- 2. opening and layout ----------------------------------------------------------------------

void Exchange_OpenChooser(void) {
    ExchangeChooserState& c = C();
    // Repeated at each opening, because the cartridges may have changed since the figures were
    // built.
    Exchange_SetUpFigures();
    c.record = static_cast<ExchangeChooser*>(Pool_AllocSystem(sizeof(ExchangeChooser)));
    // The allocation may fail, and the code that uses the record tests for that. The zero fill
    // also keeps inputOn off until the widgets and the pulse are set up.
    if (c.record != nullptr) std::memset(c.record, 0, sizeof(ExchangeChooser));
    Exchange_LayOutFigures();
    c.cursor = 0;
    Push(kMain, 65, 62, 513, 142, Exchange_ChooserUpdate, Exchange_ChooserDraw, LabLib_NoOp, MainClosed);
    PushCandidateRow();
    StartPulse();
    gLabInputEnabled = 0;
    if (c.record != nullptr) c.record->inputOn = 1;
}

void Exchange_LayOutFigures(void) {
    // Gives back the port held for the previous partner. This function also runs when the question
    // was answered with no, and then another cartridge may be picked.
    if (gExchange.sidePorts[1] != EXCHANGE_NO_PORT) Cartlink_ReleasePort(gExchange.sidePorts[1]);
    gExchange.sidePorts[1] = EXCHANGE_NO_PORT;
    Rest(gExchangeFigures[0], 246, 178);
    C().phase = EXCHANGE_CHOOSING;
    C().phaseTimer = 0;
    for (std::int32_t i = 1; i < EXCHANGE_FIGURES; ++i) {
        ExchangeCartFigure& f = gExchangeFigures[i];
        if (f.port < 0) continue;
        f.state = EXCHANGE_FIGURE_APPEARING;
        f.frames = 8;
        f.x = kCandidateX[i - 1];
        f.y = kCandidateY;
        // The figure starts with no width and is opened by Exchange_AnimateFigures over the 8
        // frames set above.
        f.scaleX = 0.0f;
        f.scaleY = 1.0f;
        f.roll = 0;
        Show(f, true);
    }
}

// ---- 3. per frame and input ---------------------------------------------------------------------

void Exchange_ChooserUpdate(void) {
    ExchangeChooserState& c = C();
    if (c.phase == EXCHANGE_CHOOSER_CLOSED_PHASE) return;
    // The ports are read again each frame, so a cartridge that finishes loading changes class and
    // one that is gone loses its figure. The remaining figures keep their places, which can leave
    // a gap in the row.
    Exchange_ReadPorts();
    for (ExchangeCartFigure& f : gExchangeFigures) {
        if (f.port < 0) continue;
        f.klass = Exchange_ClassOf(&gExchangePorts[f.port]);
        if (f.klass == -1) {
            f.port = -1;
            Hide(f);
        }
    }
    // Timer and figure both start at 8, but the figure is animated in the same frame as the key
    // press while the timer first drops in the next. The figure therefore arrives, and sets side
    // 1's port, one frame before the question opens. The question relies on that port.
    if (c.phase == EXCHANGE_MOVING && --c.phaseTimer <= 0) {
        c.phase = EXCHANGE_CONFIRMING;
        c.option = 0;
        LabLib_PushWidgetAt(nullptr, LAB_WIDGET_SIZED, 197, 241, 0, 1, 230, 255, 240, Exchange_ConfirmPartnerInput,
                            Exchange_ConfirmPartnerDraw, LabLib_NoOp, Exchange_ConfirmPartnerClosed, 0, 0, kQuestion);
        gLabWidgets[kQuestion].target.w = 249;
        gLabWidgets[kQuestion].target.h = 121;
        if (c.record != nullptr) c.record->slots[kQuestion] = &gLabWidgets[kQuestion];
    }
    // Keys count only when the row widget is in state 2 and inputOn is set. The message panel for
    // a refused cartridge is handed the address of the same flag.
    if (c.phase == EXCHANGE_CHOOSING && gLabWidgets[kCandidates].state == 2 && c.record != nullptr &&
        c.record->inputOn != 0) {
        Exchange_ChooserInput();
    }
    Exchange_AnimateFigures();
}

void Exchange_ChooserInput(void) {
    ExchangeChooserState& c = C();
    // The number is thrown away; the call only steps the generator, so later random values depend
    // on how many frames were spent choosing.
    Random_NextU16();
    const std::uint16_t pressed = Pressed();
    if ((pressed & kA) != 0 && c.cursor >= 0) {
        const std::int32_t chosen = c.cursor + 1;
        ExchangeCartFigure& f = gExchangeFigures[chosen];
        // A place whose cartridge has gone can still be under the cursor; it answers with a sound
        // and nothing else.
        if (f.port < 0 || f.klass == -1) {
            Sound_PlayCue(5);
        } else if (f.klass != 0) {
            ExchangeChooser* r = c.record;
            // Messages 9 to 12 of group 52 explain classes 1 to 4.
            MsgPanel_Open(Text(52, 8 + f.klass), 321, 301, 4, 255, 170, 140, 0, 1, r != nullptr ? &r->windowFlag : nullptr,
                          r != nullptr ? &r->inputOn : nullptr, MsgPanel_OnOpenedDefault, LabLib_NoOp);
        } else {
            Sound_PlayCue(143);
            c.phase = EXCHANGE_MOVING;
            c.phaseTimer = 8;
            f.state = EXCHANGE_FIGURE_MOVING;
            // The slide starts from where the wobble last put the figure, not from its centre, so
            // it does not jump.
            f.restX = f.x;
            f.frames = 8;
            f.scaleX = f.scaleY = 1.0f;
            // Starts at 1, because figure 0 stays where it is throughout.
            for (std::int32_t i = 1; i < EXCHANGE_FIGURES; ++i) {
                if (i != chosen && gExchangeFigures[i].port >= 0) {
                    gExchangeFigures[i].state = EXCHANGE_FIGURE_SHRINKING;
                    gExchangeFigures[i].frames = 8;
                }
            }
            LabLib_CloseWidget(kCandidates, 0);
            LabLib_CloseWidget(kBar, 0);
            gLabPanelsShown = 1;
            // The chosen port is claimed here; Exchange_LayOutFigures releases it again if the
            // answer is no.
            Cartlink_RequirePort(f.port);
        }
        return;
    }
    if ((pressed & kB) != 0) {
        Sound_PlayCue(3);
        c.phase = EXCHANGE_CHOOSER_CLOSED_PHASE;
        for (ExchangeCartFigure& f : gExchangeFigures) Hide(f);
        LabLib_CloseWidget(kMain, 0);
        LabLib_CloseWidget(kCandidates, 0);
        LabLib_CloseWidget(kBar, 0);
        gLabPanelsShown = 1;
        return;
    }
    if (c.cursor < 0) return;
    if ((pressed & kLeft) != 0 && c.cursor > 0) {
        --c.cursor;
        Sound_PlayCue(1);
    } else if ((pressed & kRight) != 0 && c.cursor < c.figureCount - 2) {
        // The last cursor place is figureCount - 2, since the count includes figure 0 and the
        // cursor starts at 0. With a count of 4 it runs from 0 to 2; with only one candidate it
        // cannot move.
        ++c.cursor;
        Sound_PlayCue(1);
    }
}

// ---- 4. the question ----------------------------------------------------------------------------

void Exchange_ConfirmPartnerInput(void) {
    ExchangeChooserState& c = C();
    const std::uint16_t pressed = Pressed();
    bool no = false;
    if ((pressed & kA) != 0) {
        LabLib_CloseWidget(kQuestion, 0);
        if (c.option == 0) {
            Sound_PlayCue(15);
            // On yes, side 1's port stays set as the outcome of the choice; only the figures and
            // the widget go. The other candidates have already shrunk away.
            Hide(gExchangeFigures[0]);
            for (std::int32_t i = 1; i < EXCHANGE_FIGURES; ++i) {
                if (gExchangeFigures[i].port == gExchange.sidePorts[1]) Hide(gExchangeFigures[i]);
            }
            CloseChooser();
            return;
        }
        no = true;
    } else if ((pressed & kB) != 0) {
        LabLib_CloseWidget(kQuestion, 0);
        // B has to record "no" in the option as well, because Exchange_ConfirmPartnerClosed looks
        // only at the option to decide whether to lay the row out again.
        c.option = 1;
        no = true;
    }
    if (no) {
        Sound_PlayCue(3);
        for (std::int32_t i = 1; i < EXCHANGE_FIGURES; ++i) {
            ExchangeCartFigure& f = gExchangeFigures[i];
            if (f.port >= 0 && f.port == gExchange.sidePorts[1]) {
                // The figure fades while the question closes; the new layout waits for the closing
                // callback.
                f.state = EXCHANGE_FIGURE_FADING;
                f.frames = 8;
            }
        }
        if (c.record != nullptr) LabLib_TweenSetFrame(&c.record->pulse, 0);
        return;
    }
    if ((pressed & kUp) != 0 && c.option == 1) {
        c.option = 0;
        Sound_PlayCue(1);
    } else if ((pressed & kDown) != 0 && c.option == 0) {
        c.option = 1;
        Sound_PlayCue(1);
    }
}

void Exchange_ConfirmPartnerClosed(void) {
    // After a yes the option is 0 and nothing more is done. After a no the figures appear again
    // and the row and bar are pushed anew, since both were closed when the move began. The main
    // widget has stayed open.
    if (C().option != 1) return;
    Exchange_LayOutFigures();
    PushCandidateRow();
}

void Exchange_ConfirmPartnerDraw(void) {
    ExchangeChooserState& c = C();
    Text_Begin();
    Text_SetFont(16, 1);
    Text_DrawString(Text_GetState(), 216, 254, Text(52, 6), 1);
    Text_DrawString(Text_GetState(), 274, 290, Text(52, 7), 1);
    Text_DrawString(Text_GetState(), 274, 322, Text(52, 8), 1);
    Text_End();
    c.cursorPhase = static_cast<std::uint16_t>(c.cursorPhase + 4096);
    // The 32 pixels per option match the two answer lines at 290 and 322. The sine sways the
    // cursor 3 pixels either way.
    UiCursor_Draw(234 + static_cast<std::int32_t>(3.0f * Math_SinS(c.cursorPhase)), 290 + 32 * c.option);
}

// ---- 5. figure animation ------------------------------------------------------------------------

void Exchange_AnimateFigures(void) {
    for (std::int32_t i = 0; i < C().figureCount && i < EXCHANGE_FIGURES; ++i) {
        ExchangeCartFigure& f = gExchangeFigures[i];
        // Odd figures start half a turn apart from even ones, so neighbours begin by leaning to
        // opposite sides.
        const std::uint16_t offset = (i & 1) != 0 ? 0x8000 : 0;
        switch (f.state) {
        case EXCHANGE_FIGURE_APPEARING:
            --f.frames;
            // The count is lowered first, so the width runs from 1/8 to 8/8 in eight frames with
            // no frame at zero.
            f.scaleX = static_cast<float>(8 - f.frames) / 8.0f;
            if (f.frames <= 0) {
                f.state = EXCHANGE_FIGURE_WOBBLING;
                f.frames = 0;
                f.restX = f.x;
                f.phase1 = f.phase2 = offset;
                f.scaleX = 1.0f;
            }
            break;
        case EXCHANGE_FIGURE_WOBBLING: Wobble(f, i); break;
        case EXCHANGE_FIGURE_MOVING: {
            const std::int32_t n = --f.frames;
            // Interpolates from the start towards the partner slot as n falls from 7 to 0. From x
            // 178 the first step gives 519 - 341 * 7 / 8 = 221, and y is 178 + 179 * 7 / 8 = 334.
            // The 179 is kCandidateY - kPartnerY and must follow them.
            f.x = static_cast<std::int16_t>(kPartnerX - (kPartnerX - f.restX) * n / 8);
            f.y = static_cast<std::int16_t>(kPartnerY + 179 * n / 8);
            if (n <= 0) {
                Rest(f, kPartnerX, kPartnerY);
                f.alpha = f.klass == 0 ? 255 : 128;
                // From here on the partner's trainer card is drawn, and the question knows which
                // figure it is about.
                gExchange.sidePorts[1] = static_cast<std::uint8_t>(f.port);
            }
            break;
        }
        case EXCHANGE_FIGURE_FADING: {
            // The count stops at 0, so the figure stays fully transparent until the question has
            // closed. The first step gives 7 * 255 / 8 = 223.
            const std::int32_t n = f.frames > 0 ? --f.frames : 0;
            f.alpha = static_cast<std::uint16_t>(n * 255 / 8);
            break;
        }
        case EXCHANGE_FIGURE_SHRINKING:
            // Wobble writes scaleX as well, so the shrinking width has to be set after it.
            Wobble(f, i);
            --f.frames;
            f.scaleX = f.frames * 0.125f;
            if (f.frames <= 0) Hide(f);
            break;
        default: break;
        }
        // A figure hidden during this very frame is skipped too, so its object keeps its last
        // position.
        if (f.state != EXCHANGE_FIGURE_HIDDEN) PlaceObject(f);
    }
}

// ---- 6. drawing ---------------------------------------------------------------------------------

int32_t Exchange_DrawFigureLabel(int32_t event, SceneNode* node) {
    // Acts on event 5 alone; the other events pass through untouched.
    if (event != 5 || node == nullptr) return 0;
    const SceneObject* object = gSceneDraw.object;
    const std::int32_t index = object != nullptr ? object->id : 0;
    // The mask keeps the index within 0 to 3 whatever id the object carries.
    const ExchangeCartFigure& f = gExchangeFigures[index & 3];
    Game::Put(kEnvColour, Game::Rgba(255, 255, 255, object != nullptr ? object->alpha : 255));
    if (f.port >= 0) {
        if (const ImageRecord* label = Image_Get(57, f.label)) {
            // Binds segment 15 (0x3C / 4) to the label's pixels; the command below does the same
            // for segment 14 and the port number. The model's own list reads its textures through
            // these segments, so they have to be set before it runs. A picture that is not found
            // leaves its segment as it was.
            Game::Put(0xDB06003Cu, Game::PointerWord(Image_GetPixels(label)));
        }
        if (const ImageRecord* number = Image_Get(260, f.port)) {
            Game::Put(0xDB060038u, Game::PointerWord(Image_GetPixels(number)));
        }
    }
    // The node hands its own list on after this, with the segments bound.
    return 0;
}

void Exchange_ChooserDraw(void) {
    ExchangeChooserState& c = C();
    if (gExchangeChooserData.windowList != 0) {
        if (const void* list = Port_LiftPointer(gExchangeChooserData.windowList)) {
            Gfx_CallList(static_cast<const DisplayCommand*>(list));
        }
    }
    FillRect(84, 108, 199, 76, 170);
    // The panel behind the partner is steady during the move and the question. While choosing, it
    // is drawn further down with the pulse as its alpha.
    if (c.phase == EXCHANGE_MOVING || c.phase == EXCHANGE_CONFIRMING) FillRect(357, 108, 199, 76, 170);
    const bool row = c.phase == EXCHANGE_CHOOSING && gLabWidgets[kCandidates].state == 2;
    if (row) {
        for (std::int32_t i = 0; i < 3; ++i) {
            // A place without a cartridge gets a lighter shade than a filled one.
            FillRect(113 + 142 * i, 235, 130, 130, gExchangeFigures[i + 1].port >= 0 ? 170 : 100);
        }
        if (c.record != nullptr) {
            FillRect(357, 108, 199, 76, static_cast<std::uint8_t>(LabLib_TweenValue(&c.record->pulse)));
        }
    }
    BobbingArrows();
    Text_Begin();
    Text_SetFont(8, 1);
    Text_DrawAligned(319, 79, 1, Text(52, 2));
    if (c.phase == EXCHANGE_CHOOSING) {
        if (gLabWidgets[kBar].state == 2) Text_DrawAligned(319, 412, 1, Text(52, 3));
        // The loop depends on row, so names appear only together with the boxes behind them and
        // not while the row is opening.
        for (std::int32_t i = 0; row && i < 3; ++i) {
            const ExchangeCartFigure& f = gExchangeFigures[i + 1];
            if (f.port < 0) continue;
            const std::int32_t x = 178 + 142 * i;
            char line[64];
            // Classes 1 and 2 show fixed texts in place of the name and ID number; classes 0, 3
            // and 4 show what was read from the cartridge.
            if (f.klass == 1 || f.klass == 2) {
                Text_SetFont(8, 1);
                Text_DrawAligned(x, 243, 1, Text(52, 4));
                std::snprintf(line, sizeof line, "%s %s", Text(13, 9), Text(52, 5));
            } else {
                Text_SetFont(8, 1);
                Text_DrawAligned(x, 243, 1, gExchangePorts[f.port].trainerName);
                std::snprintf(line, sizeof line, "%s %05d", Text(13, 9), gExchangePorts[f.port].trainerId);
            }
            Text_SetFont(4, 0);
            Text_DrawAligned(x, 267, 1, line);
        }
    }
    TrainerCard(150, gExchangeFigures[0].port, gExchangeFigures[0].klass != 0 ? 128 : 255);
    // Side 1's port is set only when the moving figure arrives, so the partner's card appears at
    // the end of the slide.
    if (gExchange.sidePorts[1] != EXCHANGE_NO_PORT) TrainerCard(423, gExchange.sidePorts[1], 255);
    Text_End();
    if (c.root != nullptr) Obj_DrawTree(c.root);
    if (row && c.cursor >= 0) {
        c.cursorPhase = static_cast<std::uint16_t>(c.cursorPhase + 4096);
        // The 142-pixel step matches the spacing of the boxes above, so the cursor keeps the same
        // distance from each.
        UiCursor_Draw(123 + 142 * c.cursor + static_cast<std::int32_t>(3.0f * Math_SinS(c.cursorPhase)), 317);
    }
}

uint32_t gExchangeRomStart;
uint32_t gExchangeCallbackAddresses[EXCHANGE_CODE_ADDRESSES];
CodeAddressEntry gExchangeCodeAddresses[EXCHANGE_CODE_ADDRESSES];

void Exchange_BindCodeAddresses(void) {
    // Pairs the ROM start and a callback address with the native function that takes its place.
    // The values are copied at the time of the call, so both globals have to be filled in first.
    gExchangeCodeAddresses[0] = {gExchangeRomStart, gExchangeCallbackAddresses[0],
                                 reinterpret_cast<GameFunction>(&Exchange_DrawFigureLabel)};
}

} // extern "C"
