// The model viewer's frame: the scene with the play modes and the frame step, the picture, the info
// panel with each page's lines, and the popups.

#include "game/fragments/model_viewer/ModelViewer.h"

#include "../../core/FormatCheck.h"

#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/graphics/Animation.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/WindowBoxes.h"
#include "game/save/CreatureTables.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// Draws one frame of the model viewer from its state: the object tree, the species picture, the
// info panel and the popups, in that order, so later parts cover earlier ones. Drawing also moves
// state on: it steps the effect clock, reloads or swaps an animation that has ended, and toggles
// the panel with R. The panel picks its lines by page number and shows the values that the page
// input edits. Texts follow the current language, and formats that come from data are checked
// against their arguments before use. The popup input takes its item counts from the boxes here.
ViewerPopupBox gModelViewerPopupBoxes[MODEL_VIEWER_POPUPS] = {
    {50, 50, 130, 180, 1},
    {50, 50, 180, 74, 2},
    {50, 50, 180, 50, 2},
};

namespace {

constexpr std::uint16_t kBackground = 0x5295;
constexpr std::int32_t kLineX = 20;
constexpr std::int32_t kLineY = 50;
constexpr std::int32_t kLineStep = 14;
constexpr std::uint8_t kPopupTop[3] = {0, 0, 30};
constexpr std::uint8_t kPopupBottom[3] = {0, 0, 150};
// Tested in the flags of the playing animation's record; when it is set, page 1 shows one more
// line.
constexpr std::int32_t kAnimFlagLine = 0x8;

// "だみーくん"
constexpr const char* kDummyJapanese = "\xA4\xC0\xA4\xDF\xA1\xBC\xA4\xAF\xA4\xF3";

bool English() {
    return Lang_IsEnglish() != 0;
}

const char* Pick(const char* english, const char* japanese) {
    return English() ? english : japanese;
}

// Entry 0 holds the English texts and entry 1 the Japanese ones.
const ModelViewerTexts& Texts() {
    return gModelViewerTexts[English() ? 0 : 1];
}

// A format of the overlay's data, used only when it takes exactly these arguments.
const char* DataFormat(const char* format, const char* kinds) {
    // The kinds string lists the arguments in order, so "is" is an integer followed by a string.
    // Null tells the caller to leave the line out or print a plain fallback, because a format that
    // expects other arguments would make the print read values that were not passed.
    return format != nullptr && Game::FormatTakes(format, kinds) ? format : nullptr;
}

void Line(std::int32_t x, std::int32_t y, const char* text) {
    // Null draws nothing, so callers can hand over table entries without testing them first.
    if (text != nullptr) {
        Text_DrawAligned(x, y, 0, text);
    }
}

// Numbers outside 1 to MODEL_VIEWER_PICTURES do not reach the name lookup. Species 0, which page 0
// can select, therefore shows the dummy name, as does a species whose lookup gives null.
const char* NameOr(std::int32_t species, const char* dummy) {
    const char* name = species >= 1 && species <= MODEL_VIEWER_PICTURES ? Species_GetName(species) : nullptr;
    return name != nullptr ? name : dummy;
}

// Rounds up, so a started kilobyte counts in full: 1,024 bytes give 1, 1,025 give 2, and 0 stays
// 0.
std::int32_t Kilobytes(std::int32_t bytes) {
    return (bytes + 1023) / 1024;
}

// Acts once the playing animation has reached its end. Mode 0 does nothing, mode 1 loads the same
// animation again, and mode 2 swaps between animation 0 and the selected one. With animIndex 3,
// mode 2 plays 3, 0, 3, 0 and so on; a selection changed meanwhile is picked up the next time
// animation 0 ends.
void StepPlayMode(ModelViewerState& s) {
    if (s.object == nullptr || s.playingAnim < 0 || s.playMode == 0 || !Obj_IsAnimAtEnd(s.object)) {
        return;
    }
    if (s.playMode == 2) {
        s.playingAnim = s.playingAnim == 0 ? s.animIndex : 0;
    }
    Obj_LoadAnimation(s.loader, s.object, s.playingAnim);
}

void DrawPageLines(const ModelViewerState& s) {
    const ModelViewerTexts& t = Texts();
    const char* dummy = Pick("DummyMon", kDummyJapanese);
    const SceneObject* object = s.object;
    switch (s.page) {
    case 0:
        if (const char* f = DataFormat(t.page0Format, "is")) {
            Text_Print(30, kLineY, f, s.species, NameOr(s.species, kDummyJapanese));
        }
        break;
    case 1: {
        const bool playing = object != nullptr && object->animRecord != nullptr && s.playingAnim >= 0;
        // The frame number needs both a playing animation and an accepted format; otherwise the
        // index stands alone. The index shown is the selection, which may differ from the
        // animation that is playing.
        if (const char* f = DataFormat(t.page1Format, "ii"); playing && f != nullptr) {
            Text_Print(kLineX, kLineY, f, s.animIndex, Obj_GetNextAnimFrame(object));
        } else {
            Text_Print(kLineX, kLineY, "%2d", s.animIndex);
        }
        if (playing &&
            (Anim_GetFlags(static_cast<const AnimRecord*>(object->animRecord)) & kAnimFlagLine) != 0) {
            Text_PushPrimColor(0, 0, 255, 255, 255);
            Line(kLineX, kLineY + kLineStep, t.page1FlagLine);
            Text_PopPrimColor();
        }
        // A frameStep of 0 or more is frame-by-frame mode, where one line replaces the help for
        // starting animations. The literal heights keep to the 14-unit grid that starts at 50: 78,
        // 92, 106 and 120.
        if (s.frameStep >= 0) {
            Line(kLineX, 78, Pick("<TEX,0> Slow-Motion", "<TEX,0> \xA4\xB3\xA4\xDE\xA4\xAA\xA4\xAF\xA4\xEA"));
        } else {
            for (std::int32_t i = 0; i < 3; ++i) {
                Line(kLineX, 78 + kLineStep * i, t.page1Help[i]);
            }
            Line(kLineX, 120, English() ? "<TEX,8> With" : t.page1With);
        }
        break;
    }
    case 2:
        if (object != nullptr && object->texAnimRecord != nullptr && s.playingTexAnim >= 0) {
            Text_Print(kLineX, kLineY, "%2d : %3d", s.texAnimIndex, object->texAnimFrame);
        } else {
            Text_Print(kLineX, kLineY, "%2d : ---", s.texAnimIndex);
        }
        break;
    case 3: {
        const ModelViewerSurvey& v = s.survey;
        Text_Print(kLineX, 50, "Sum %d : %s : %dK", v.sumSpecies, NameOr(v.sumSpecies, dummy),
                   Kilobytes(v.sumBytes));
        Text_Print(kLineX, 70, "Model %d : %s : %dK", v.modelSpecies, NameOr(v.modelSpecies, dummy),
                   Kilobytes(v.modelBytes));
        Text_Print(kLineX, 90, "Anime %d : %s : %dK", v.animSpecies, NameOr(v.animSpecies, dummy),
                   Kilobytes(v.animBytes));
        break;
    }
    case 4:
        Text_Print(kLineX, 50, "%3d", ModelViewer_ShownHue(s.colourEdit));
        Text_Print(kLineX, 64, "MIN %3d", static_cast<std::int16_t>(Species_GetHueBound(s.species, 0)));
        Text_Print(kLineX, 78, "MAX %3d", static_cast<std::int16_t>(Species_GetHueBound(s.species, 1)));
        Line(kLineX, 92,
             Pick("<TEX,3>Set MIN", "<TEX,3>\xA4\xB5\xA4\xA4\xA4\xB7\xA4\xE7\xA4\xA6\xA4\xC1\xA4\xCE"
                                    "\xA5\xBB\xA5\xC3\xA5\xC8"));
        Line(kLineX, 106,
             Pick("<TEX,5>Set MAX",
                  "<TEX,5>\xA4\xB5\xA4\xA4\xA4\xC0\xA4\xA4\xA4\xC1\xA4\xCE\xA5\xBB\xA5\xC3\xA5\xC8"));
        Line(kLineX, 120, English() ? "<TEX,0>Set Rare Zantrel Color" : t.rareColour);
        break;
    case 5:
    case 6:
        // Page 5 shows bits 24 to 31 and page 6 bits 16 to 23. The cast to a signed byte restores
        // the sign, so 0xFE reads as -2, as ColourPage stored it.
        Text_Print(kLineX, 50, "%3d",
                   static_cast<std::int8_t>(
                       (static_cast<std::uint32_t>(s.colourEdit) >> (s.page == 5 ? 24 : 16)) & 0xFF));
        break;
    case 7:
        if (s.adjustable != nullptr && s.species >= MODEL_VIEWER_XZ_FIRST && s.species <= 251) {
            std::int16_t x = 0;
            std::int16_t z = 0;
            // Copying the bytes avoids any demand on the alignment or declared type of the storage
            // at these offsets.
            std::memcpy(&x, s.adjustable + 26, sizeof x);
            std::memcpy(&z, s.adjustable + 28, sizeof z);
            // Blue drops to 0 for the selected coordinate, which turns it yellow. White is set
            // again before the help lines, which would otherwise keep the colour of Z.
            Text_SetColor(255, 255, s.xzSelect == 0 ? 0 : 255, 255);
            Text_Print(30, 50, "X %4d", x);
            Text_SetColor(255, 255, s.xzSelect == 1 ? 0 : 255, 255);
            Text_Print(30, 64, "Z %4d", z);
            Text_SetColor(255, 255, 255, 255);
            Line(30, 78, Pick("<TEX,3>Change X-Z", "<TEX,3>X-Z\xA4\xCE\xA4\xAD\xA4\xEA\xA4\xAB\xA4\xA8"));
            Line(30, 92,
                 Pick("<TEX,0>Write All Data to ROM",
                      "<TEX,0>\xA4\xBC\xA4\xF3\xA5\xC7\xA1\xBC\xA5\xBF\xA4\xF2"
                      "\xA5\xED\xA5\xE0\xA4\xCB\xA4\xAB\xA4\xAD\xA4\xB3\xA4\xE0"));
        } else {
            Line(30, 50,
                 Pick("Can not Control", "\xA4\xC1\xA4\xE7\xA4\xA6\xA4\xBB\xA4\xA4\xA4\xC7\xA4\xAD\xA4\xDE"
                                         "\xA4\xBB\xA4\xF3"));
        }
        break;
    case 8:
        Text_Print(kLineX, 50, "%3d", s.freeBytes[0]);
        break;
    case 9:
        Text_Print(kLineX, 50, "%d", s.freeBytes[1]);
        break;
    case 10: {
        // The id packs a signed hue in its low 16 bits, S in bits 16 to 23 and L in bits 24 to 31.
        // For 0x05FE0080 the lines read H 2, L 5 and S -2: 0x80 >> 6 is 2, and the byte 0xFE is -2
        // once signed.
        const std::int32_t id = Species_GetAltPaletteId(s.species);
        Text_Print(kLineX, 50, "%d", s.variant);
        Text_Print(kLineX, 64, "H %3d", static_cast<std::int16_t>(id & 0xFFFF) >> 6);
        Text_Print(kLineX, 78, "L %3d", id >> 24);
        Text_Print(kLineX, 92, "S %3d",
                   static_cast<std::int8_t>((static_cast<std::uint32_t>(id) >> 16) & 0xFF));
        break;
    }
    case 11:
        Text_Print(kLineX, 50, "%d", s.freeBytes[2]);
        break;
    default:
        break;
    }
}

// Positions are relative to the full-size box, so DrawPopups calls this after the popup has
// finished growing.
void DrawPopupContent(const ModelViewerState& s, std::int32_t i, const ViewerPopupBox& box) {
    const ModelViewerTexts& t = Texts();
    const ViewerPopup& p = s.popups[i];
    Text_Begin();
    Text_SetFont(32, 0);
    Text_UseDirectGlyphs();
    if (i == MODEL_VIEWER_POPUP_LIST) {
        Line(box.x + 10, box.y + 2, t.listTitle);
        const char* format = DataFormat(t.listFormat, "is");
        // A rejected format is null and ends the loop before its first row, leaving the title and
        // the help.
        for (std::int32_t row = 0; row < MODEL_VIEWER_LIST_ROWS && format != nullptr; ++row) {
            const std::int32_t at = s.listFirst + row;
            // Keep this lookup equal to the one in ModelViewer_SpeciesListInput, or the species
            // chosen would not be the one shown on the row. Outside list mode the position itself
            // is the species number.
            const std::int32_t species = s.listMode != 0 ? (ListOrder_GetSpeciesAt(at) & 0xFF) : at;
            Text_SetColor(255, 255, row == s.listCursor ? 0 : 255, 255);
            Text_Print(box.x + 10, box.y + 16 + kLineStep * row, format, species,
                       NameOr(species, Pick("DummyMon", kDummyJapanese)));
        }
        Text_SetColor(255, 255, 255, 255);
        Line(box.x + 10, box.y + 16 + kLineStep * MODEL_VIEWER_LIST_ROWS, t.listHelp);
    } else {
        // Save and quit share this branch: a question, then two rows. The save rows sit 40 and 54
        // below the top of the box, the quit rows 20 and 32.
        const bool save = i == MODEL_VIEWER_POPUP_SAVE;
        Text_PushPrimColor(0, save ? 0 : 255, save ? 255 : 0, 0, 255);
        Line(box.x + 10, box.y + 10,
             save ? Pick("Save current data to ROM?",
                         "\xA5\xC7\xA1\xBC\xA5\xBF\xA4\xF2\xA5\xED\xA5\xE0\xA4\xCB"
                         "\xA5\xBB\xA1\xBC\xA5\xD6\xA4\xB7\xA4\xDE\xA4\xB9")
                  : Pick("Quit ?",
                         "\xA4\xB7\xA4\xE5\xA4\xA6\xA4\xEA\xA4\xE7\xA4\xA6\xA4\xB7\xA4\xDE\xA4\xB9\xA4\xAB"
                         "\xA1\xA9"));
        Text_PopPrimColor();
        const char* const* rows = save ? t.saveRows : t.quitRows;
        for (std::int32_t row = 0; row < 2; ++row) {
            Text_SetColor(255, 255, row == p.cursor ? 0 : 255, 255);
            Line(box.x + 20, box.y + (save ? 40 : 20) + (save ? 14 : 12) * row, rows[row]);
        }
        Text_SetColor(255, 255, 255, 255);
    }
    Text_End();
}

void DrawPopups(const ModelViewerState& s) {
    for (std::int32_t i = 0; i < MODEL_VIEWER_POPUPS; ++i) {
        const ViewerPopup& p = s.popups[i];
        // Chosen and cancelled popups are not skipped, so they stay on screen until their state is
        // changed.
        if (p.state == VIEWER_POPUP_CLOSED || p.state == VIEWER_POPUP_SHUT || p.grow <= 0) {
            continue;
        }
        const ViewerPopupBox& box = gModelViewerPopupBoxes[i];
        // The window scales in eighths about the centre of its box. For the 130 by 180 box at (50,
        // 50), a grow of 4 gives 65 by 90 at (82, 95).
        const std::int32_t w = box.width * p.grow / 8;
        const std::int32_t h = box.height * p.grow / 8;
        Window_Draw(box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h, kPopupTop, kPopupBottom);
        if (p.grow == 8) {
            DrawPopupContent(s, i, box);
        }
    }
}

} // namespace

extern "C" {

// Writes the warning form and returns 1 from MODEL_VIEWER_SUM_WARNING bytes upward, else the plain
// form and 0. The bytes are added before rounding, so the sum can be less than the two rounded
// parts: 1,500 and 1,500 bytes show as 2K each but add up to 3K.
int32_t ModelViewer_FormatSumLine(char* buffer, int32_t size, int32_t modelBytes, int32_t animBytes,
                                  int32_t capacity) {
    const std::int32_t sum = modelBytes + animBytes;
    if (sum >= MODEL_VIEWER_SUM_WARNING) {
        std::snprintf(buffer, static_cast<std::size_t>(size),
                      "<COL1,PUSH,255,0,0,255>Sum %3dK/%3dK<COL1,POP>", Kilobytes(sum), 152);
        return 1;
    }
    std::snprintf(buffer, static_cast<std::size_t>(size), "Sum %3dK/%3dK", Kilobytes(sum),
                  Kilobytes(capacity));
    return 0;
}

void ModelViewer_DrawFrame(ModelViewerState* state) {
    ModelViewerState& s = *state;
    Screen_BeginFrame();
    Gfx_ClearRenderTarget(&gDlCursor, kBackground);
    // Frame by frame, the effect clock moves only for a pending step.
    if (s.frameStep < 0) {
        Gfx_TickEffectClock();
    } else if (s.frameStep == 1) {
        Gfx_TickEffectClock();
        s.frameStep = 0;
    }
    // Runs before the tree is drawn, so an animation loaded here is already in place for this
    // frame.
    StepPlayMode(s);
    if (s.tree != nullptr) {
        Obj_DrawTree(s.tree);
    }
    if (s.pictures != nullptr && s.species >= 1 && s.species <= MODEL_VIEWER_PICTURES) {
        // Pictures are stored back to back from species 1. The byte size is halved because the
        // pointer counts 16-bit texels.
        Gfx_DrawImage16(160, 30, 40, 40, s.pictures + (s.species - 1) * (MODEL_VIEWER_PICTURE_BYTES / 2), 40,
                        0);
    }
    // Toggled before the test below, so the panel appears or vanishes in the same frame as the
    // press.
    if ((PadStatePtrs[0]->pressed & PAD_BUTTON_R) != 0) {
        s.infoShown ^= 1;
    }
    if (s.infoShown != 0) {
        ModelViewer_DrawInfo(&s);
    }
    DrawPopups(s);
    Screen_EndFrame();
}

void ModelViewer_DrawInfo(const ModelViewerState* state) {
    const ModelViewerState& s = *state;
    Text_Begin();
    Text_SetLineHeight(14);
    Text_SetFont(32, 0);
    Text_UseTwoColorGlyphs();
    Text_SetColor(255, 255, 255, 255);
    Text_SetPrimColor(0, 0, 255, 255);
    // The remainder keeps the index inside the title table.
    Line(30, 30, Texts().pageTitles[s.page % MODEL_VIEWER_PAGES]);
    Text_UseDirectGlyphs();
    DrawPageLines(s);
    const std::int32_t model = ModelViewer_ModelBytes(&s);
    const std::int32_t anim = ModelViewer_AnimBytes(&s, s.playingAnim);
    Text_Print(30, 180, "MODEL %3dK", Kilobytes(model));
    Text_Print(30, 192, "ANIME %3dK", Kilobytes(anim));
    // The warning form with three-digit numbers takes 46 characters and a terminator, because its
    // colour tags count too. The formatter is given the buffer size and cuts longer text.
    char sum[64];
    ModelViewer_FormatSumLine(sum, sizeof sum, model, anim, s.loader != nullptr ? s.loader->capacity : 0);
    Line(30, 204, sum);
    Line(30, 216,
         Pick("<TEX,7>Message ON/OFF",
              "<TEX,7>\xA5\xE1\xA5\xC3\xA5\xBB\xA1\xBC\xA5\xB8\xA4\xCE\xA5\xAA\xA5\xF3\xA5\xAA\xA5\xD5"));
    Text_End();
}

} // extern "C"
