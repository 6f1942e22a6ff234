// The model viewer's pages and their buttons, the species list, the size survey and the popups.

#include "game/fragments/model_viewer/ModelViewer.h"

#include "game/audio/SoundVoices.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/graphics/Animation.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Turns pad input into changes of the viewer's state: the page, its edited value, the species list
// and the popups. Page input changes the page first and then applies left and right to the page
// just reached. Changes of species, colour or variant end in a model request, and the fields for
// the loaded colour and variant keep track of what was asked for. The survey walks the species by
// itself, one animation a call, and collects the largest sizes for the drawing. Popups run as
// small state machines whose outcome stays readable until it is changed from outside.
constexpr std::int32_t kLastCrySpecies = 251;
constexpr std::int32_t kXzLast = 251;
constexpr std::int32_t kXzStep = 10;
constexpr std::int32_t kXzMax = 4000;

// Right gives 1, left -1, and both together cancel to 0.
std::int32_t Direction(std::uint16_t buttons) {
    return ((buttons & PAD_BUTTON_D_RIGHT) != 0 ? 1 : 0) - ((buttons & PAD_BUTTON_D_LEFT) != 0 ? 1 : 0);
}

std::int32_t AnimCount(const ModelViewerState& s) {
    return ModelViewer_AnimCount(&s);
}

// Without a loader or a current model the count is 0, which makes page 2 ignore left and right.
std::int32_t TexAnimCount(const ModelViewerState& s) {
    const ModelHeader* h = s.loader != nullptr ? s.loader->currentModel : nullptr;
    return h != nullptr ? h->texAnimCount : 0;
}

// The remainder of a negative number is negative in C++, hence the added count: -1 of 5 becomes 4,
// and 5 of 5 becomes 0. A count of 0 or less returns the value as it is and avoids a division by
// zero.
std::int32_t Wrap(std::int32_t value, std::int32_t count) {
    return count > 0 ? (value % count + count) % count : value;
}

// A new species shows its plain colours.
void ChangeSpecies(ModelViewerState& s, std::int32_t species) {
    // Page 0 calls this on each input step, even with no direction pressed; without this test the
    // same model would be requested over and over.
    if (species == s.species) {
        return;
    }
    // The request is given no species number, so the field has to be set before the call.
    s.species = species;
    // The edit value is kept. On the colour pages it then differs from the loaded 0, unless it is
    // 0 itself, and RequestColour applies it to the new species.
    s.colourLoaded = 0;
    s.variant = 0;
    ModelViewer_RequestSpecies(&s, 0, 0);
}

// A changed colour edit value is loaded, and counts as loaded once the loader took the request.
void RequestColour(ModelViewerState& s) {
    if (s.colourEdit == s.colourLoaded) {
        return;
    }
    s.variant = 0;
    // A refused request leaves the loaded value unchanged, so the next call on a colour page tries
    // again.
    if (ModelViewer_RequestSpecies(&s, s.colourEdit, 0) != 0) {
        s.colourLoaded = s.colourEdit;
    }
}

// Stepping past one limit lands on the opposite limit, so holding a direction cycles through the
// whole range.
std::int32_t ShadeStep(std::int32_t value, std::int32_t step) {
    value += step;
    return value < -MODEL_VIEWER_SHADE_LIMIT  ? MODEL_VIEWER_SHADE_LIMIT
           : value > MODEL_VIEWER_SHADE_LIMIT ? -MODEL_VIEWER_SHADE_LIMIT
                                              : value;
}

// Replaces one byte of the packed word. Masking the value stops the sign bits of a negative number
// from spilling into higher bytes: -2 at shift 16 turns 0x01020304 into 0x01FE0304.
void SetByte(std::int32_t& word, std::int32_t shift, std::int32_t value) {
    const std::uint32_t mask = 0xFFu << shift;
    word = static_cast<std::int32_t>((static_cast<std::uint32_t>(word) & ~mask) |
                                     (static_cast<std::uint32_t>(value) & 0xFFu) << shift);
}

// The mode decides what StepPlayMode does at the end: 0 plays once, 1 repeats, 2 alternates with
// animation 0. The selection is copied, so browsing further does not disturb what is playing.
void Play(ModelViewerState& s, std::int32_t mode) {
    s.playMode = mode;
    s.playingAnim = s.animIndex;
    if (s.object != nullptr) {
        Obj_LoadAnimation(s.loader, s.object, s.playingAnim);
    }
}

void ColourPage(ModelViewerState& s, std::int32_t page, std::int32_t dir, std::uint16_t pressed) {
    if (page == 4) {
        if (dir != 0) {
            // The hue is the signed low half of the edit value, so it must be sign-extended before
            // it is stepped.
            std::int32_t hue = static_cast<std::int16_t>(s.colourEdit & 0xFFFF);
            hue += MODEL_VIEWER_HUE_STEP * dir;
            // Past a limit the hue goes to one step inside the opposite limit, as if both limits
            // were the same point on a circle.
            if (hue < -MODEL_VIEWER_HUE_LIMIT) {
                hue = MODEL_VIEWER_HUE_LIMIT - MODEL_VIEWER_HUE_STEP;
            } else if (hue > MODEL_VIEWER_HUE_LIMIT) {
                hue = -(MODEL_VIEWER_HUE_LIMIT - MODEL_VIEWER_HUE_STEP);
            }
            // The two shade bytes in the upper half are carried over unchanged.
            s.colourEdit =
                static_cast<std::int32_t>((static_cast<std::uint32_t>(s.colourEdit) & 0xFFFF0000u) |
                                          (static_cast<std::uint32_t>(hue) & 0xFFFFu));
        }
        // Bounds use the same scale as the hue shown on the page, the stored value divided by 64.
        const auto bound = static_cast<std::int16_t>(static_cast<std::int16_t>(s.colourEdit & 0xFFFF) >> 6);
        if (s.species > MODEL_VIEWER_START_SPECIES && (pressed & PAD_BUTTON_C_LEFT) != 0) {
            Species_SetHueBound(s.species, 0, bound);
        }
        if (s.species > MODEL_VIEWER_START_SPECIES && (pressed & PAD_BUTTON_C_RIGHT) != 0) {
            Species_SetHueBound(s.species, 1, bound);
        }
        // Stores the whole edit value, hue and both shade bytes, as the palette id of this
        // species.
        if ((pressed & PAD_BUTTON_A) != 0) {
            Species_SetAltPaletteId(s.species, s.colourEdit);
        }
    } else if (dir != 0) {
        const std::int32_t shift = page == 5 ? 24 : 16;
        const std::int32_t value =
            static_cast<std::int8_t>((static_cast<std::uint32_t>(s.colourEdit) >> shift) & 0xFF);
        SetByte(s.colourEdit, shift, ShadeStep(value, dir));
    }
    // Reached without a button press too, which is what retries a refused request and recolours a
    // newly chosen species.
    RequestColour(s);
}

void XzPage(ModelViewerState& s, std::int32_t dir, std::uint16_t pressed) {
    if (s.adjustable == nullptr || s.species < MODEL_VIEWER_XZ_FIRST || s.species > kXzLast) {
        return;
    }
    // The check above keeps this index from going negative. The reference below writes straight
    // into the table.
    SpeciesXzEntry& e = s.xzTable[s.species - MODEL_VIEWER_XZ_FIRST];
    std::int16_t& value = s.xzSelect == 0 ? e.x : e.z;
    if (dir != 0) {
        value = static_cast<std::int16_t>(std::clamp(value + kXzStep * dir, 0, kXzMax));
    }
    // Switching comes after the step, so a direction pressed together with C-left still moves the
    // coordinate that was selected before.
    if ((pressed & PAD_BUTTON_C_LEFT) != 0) {
        s.xzSelect ^= 1;
    }
    if ((pressed & PAD_BUTTON_A) != 0) {
        const std::uint32_t start = RomAssetTable_GetOffset(9);
        // The whole table is written, so edits made to other species go out as well. The end
        // address is exclusive.
        ModelViewer_WriteRom(s.xzTable, start, start + sizeof s.xzTable);
    }
}

// One survey species: its model measured, then its largest animation.
void NextSurveySpecies(ModelViewerState& s) {
    ModelViewerSurvey& v = s.survey;
    // Model and animation count as loaded together, so the sum takes the model and its largest
    // animation. A strict comparison keeps the first species when two are equal.
    const std::int32_t sum = v.measuredModel + v.measuredAnim;
    if (sum > v.sumBytes) {
        v.sumBytes = sum;
        v.sumSpecies = s.species;
    }
    // Zero tells the next survey step to load and measure a new model.
    v.nextAnim = 0;
    ++s.species;
}

} // namespace

extern "C" {

// Returns 3 for A with Z held, 2 for A alone, 1 for B and 0 otherwise. A wins over B, and it is
// reported even when the page has already acted on it.
int32_t ModelViewer_HandlePage(ModelViewerState* state, uint16_t pressed, uint16_t repeated, uint16_t held) {
    ModelViewerState& s = *state;
    if ((repeated & PAD_BUTTON_D_UP) != 0) {
        s.page = s.page == 0 ? MODEL_VIEWER_PAGES - 1 : s.page - 1;
    } else if ((repeated & PAD_BUTTON_D_DOWN) != 0) {
        s.page = s.page == MODEL_VIEWER_PAGES - 1 ? 0 : s.page + 1;
    }
    const std::int32_t dir = Direction(repeated);
    switch (s.page) {
    case 0:
        ChangeSpecies(s, std::clamp(s.species + dir, 0, MODEL_VIEWER_LAST_SPECIES));
        break;
    case 1:
        // The selection is locked during frame-by-frame mode, when frameStep is not -1.
        if (dir != 0 && AnimCount(s) > 0 && s.frameStep == -1) {
            s.animIndex = Wrap(s.animIndex + dir, AnimCount(s));
        }
        if ((pressed & PAD_BUTTON_A) != 0) {
            Play(s, 0);
            if (s.species >= 1 && s.species <= kLastCrySpecies) {
                Sound_PlayBattleCry(0, s.species, s.animIndex, 0, 0);
            }
        } else if ((pressed & PAD_BUTTON_C_LEFT) != 0) {
            Play(s, 1);
        } else if ((pressed & PAD_BUTTON_C_RIGHT) != 0) {
            Play(s, 2);
        }
        break;
    case 2:
        if (dir != 0 && TexAnimCount(s) > 0) {
            s.texAnimIndex = Wrap(s.texAnimIndex + dir, TexAnimCount(s));
        }
        if ((pressed & PAD_BUTTON_A) != 0 && s.object != nullptr) {
            s.playingTexAnim = s.texAnimIndex;
            Obj_SetTexAnimation(s.object, s.playingTexAnim);
        }
        break;
    case 4:
    case 5:
    case 6:
        ColourPage(s, s.page, dir, pressed);
        break;
    case 7:
        XzPage(s, dir, pressed);
        break;
    case 8:
        // The byte wraps at both ends: 0 minus 1 becomes 255, and 255 plus 1 becomes 0.
        s.freeBytes[0] = static_cast<std::uint8_t>(s.freeBytes[0] + dir);
        break;
    case 9:
        if (dir < 0 || s.freeBytes[1] < 2) {
            s.freeBytes[1] = static_cast<std::uint8_t>(s.freeBytes[1] + dir);
        }
        break;
    case 10: {
        const std::int32_t variant = std::clamp(s.variant + dir, 0, 1);
        if (variant != s.variant) {
            s.variant = variant;
            // The loaded colour is passed along, so switching the variant keeps it.
            ModelViewer_RequestSpecies(&s, s.colourLoaded, s.variant);
        }
        break;
    }
    case 11:
        if (dir < 0 || s.freeBytes[2] < 15) {
            s.freeBytes[2] = static_cast<std::uint8_t>(s.freeBytes[2] + dir);
        }
        break;
    default:
        break;
    }
    if ((pressed & PAD_BUTTON_A) != 0) {
        return (held & PAD_BUTTON_Z) != 0 ? 3 : 2;
    }
    return (pressed & PAD_BUTTON_B) != 0 ? 1 : 0;
}

void ModelViewer_SpeciesListInput(ModelViewerState* state, uint16_t pressed, uint16_t repeated) {
    ModelViewerState& s = *state;
    if ((pressed & PAD_BUTTON_C_RIGHT) != 0) {
        s.listMode ^= 1;
    }
    s.listFirst += 10 * Direction(repeated);
    if ((repeated & PAD_BUTTON_D_UP) != 0) {
        // The cursor moves inside the visible rows first; at the edge the list scrolls beneath it
        // instead.
        if (s.listCursor > 0) {
            --s.listCursor;
        } else {
            --s.listFirst;
        }
    }
    if ((repeated & PAD_BUTTON_D_DOWN) != 0) {
        if (s.listCursor < MODEL_VIEWER_LIST_ROWS - 1) {
            ++s.listCursor;
        } else {
            ++s.listFirst;
        }
    }
    // One clamp after all the moves brings back any overshoot from paging or scrolling.
    s.listFirst = std::clamp(s.listFirst, 0, MODEL_VIEWER_LIST_LAST_FIRST);
    if (s.popups[MODEL_VIEWER_POPUP_LIST].state == VIEWER_POPUP_CHOSEN) {
        const std::int32_t row = s.listFirst + s.listCursor;
        // While the popup stays chosen this repeats, but ChangeSpecies ignores the species it
        // already has.
        ChangeSpecies(s, s.listMode != 0 ? (ListOrder_GetSpeciesAt(row) & 0xFF) : row);
    }
}

// Returns 1 once the species number has passed the last one. A species with three animations takes
// three calls: the first measures the model and animation 0, the third also moves on. With a
// 40,000-byte model and animations of 9,000, 12,000 and 7,000 bytes, its sum is 52,000.
int32_t ModelViewer_SurveyStep(ModelViewerState* state) {
    ModelViewerState& s = *state;
    ModelViewerSurvey& v = s.survey;
    if (s.species > MODEL_VIEWER_LAST_SPECIES) {
        return 1;
    }
    if (v.nextAnim == 0) {
        s.colourLoaded = 0;
        s.variant = 0;
        if (ModelViewer_RequestSpecies(&s, 0, 0) != 0) {
            ModelViewer_PollModel(&s, 1, 1);
        }
        v.measuredModel = ModelViewer_ModelBytes(&s);
        if (v.measuredModel > v.modelBytes) {
            v.modelBytes = v.measuredModel;
            v.modelSpecies = s.species;
        }
        v.measuredAnim = 0;
        // Without animations there is nothing to step through, so the model alone makes the sum.
        if (AnimCount(s) == 0) {
            NextSurveySpecies(s);
            return s.species > MODEL_VIEWER_LAST_SPECIES ? 1 : 0;
        }
    }
    if (v.nextAnim < AnimCount(s)) {
        if (s.object != nullptr) {
            Obj_LoadAnimation(s.loader, s.object, v.nextAnim);
        }
        const std::int32_t bytes = ModelViewer_AnimBytes(&s, v.nextAnim);
        if (bytes > v.animBytes) {
            v.animBytes = bytes;
            v.animSpecies = s.species;
        }
        v.measuredAnim = std::max(v.measuredAnim, bytes);
        ++v.nextAnim;
    }
    if (v.nextAnim >= AnimCount(s)) {
        NextSurveySpecies(s);
    }
    return s.species > MODEL_VIEWER_LAST_SPECIES ? 1 : 0;
}

// Growth starts at 0, and ModelViewer_StepPopups needs eight calls to open the popup fully. The
// index must be a valid popup, as it is not checked.
void ModelViewer_OpenPopup(ModelViewerState* state, int32_t popup, int32_t cursor) {
    ViewerPopup& p = state->popups[popup];
    p.state = VIEWER_POPUP_OPENING;
    p.grow = 0;
    p.cursor = static_cast<std::int16_t>(cursor);
}

void ModelViewer_StepPopups(ModelViewerState* state, uint16_t pressed, uint16_t repeated) {
    for (std::int32_t i = 0; i < MODEL_VIEWER_POPUPS; ++i) {
        ViewerPopup& p = state->popups[i];
        // At least one item keeps the cursor at 0 in a box that lists none.
        const std::int32_t items = std::max<std::int32_t>(gModelViewerPopupBoxes[i].items, 1);
        switch (p.state) {
        case VIEWER_POPUP_OPENING:
            if (++p.grow >= 8) {
                p.grow = 8;
                p.state = VIEWER_POPUP_OPEN;
            }
            break;
        case VIEWER_POPUP_OPEN:
            // Input counts once the popup is fully open, so the press that opened it cannot also
            // choose an item while it grows.
            if ((repeated & PAD_BUTTON_D_UP) != 0) {
                p.cursor = static_cast<std::int16_t>(Wrap(p.cursor - 1, items));
            }
            if ((repeated & PAD_BUTTON_D_DOWN) != 0) {
                p.cursor = static_cast<std::int16_t>(Wrap(p.cursor + 1, items));
            }
            if ((pressed & PAD_BUTTON_A) != 0) {
                p.state = VIEWER_POPUP_CHOSEN;
            } else if ((pressed & PAD_BUTTON_B) != 0) {
                p.state = VIEWER_POPUP_CANCELLED;
            }
            break;
        case VIEWER_POPUP_CLOSING:
            if (--p.grow <= 0) {
                p.grow = 0;
                p.state = VIEWER_POPUP_SHUT;
            }
            break;
        // Chosen, cancelled, shut and closed popups wait here. Nothing in this function leaves
        // those states, so the code that reads the outcome has to set the next one.
        default:
            break;
        }
    }
}

// Ignores the shade bytes and divides the signed low half by 64, rounding down: 128 gives 2 and
// 0xFFC0, which is -64, gives -1.
int32_t ModelViewer_ShownHue(int32_t colourEdit) {
    return static_cast<std::int16_t>(colourEdit & 0xFFFF) >> 6;
}

} // extern "C"
