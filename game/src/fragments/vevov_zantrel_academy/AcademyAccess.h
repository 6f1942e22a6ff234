#pragma once

// What the academy overlay's files share: its data in the overlay's image, the resets of a
// visit's state, and the few node writes every page makes.

#include "../academy_shared_library/AcademyLibAccess.h"

#include "game/graphics/UiNodes.h"

#include <cstddef>
#include <cstdint>

struct LessonReader;
struct SpeciesGrid;
struct AcademyTextItem;

namespace AcademyDetail {

// Host bytes at the console address of the overlay's data, or null while nothing is lifted there;
// the library reads its own data the same way.
using AcademyLibDetail::LiftedData;
// A call of one of the overlay's display lists; nothing while it is not lifted.
inline void CallOverlayList(std::uint32_t address) {
    AcademyLibDetail::CallLibraryList(address);
}

// The species grids' loaders and the type lists as the overlay's data starts them.
void ResetSpecies();
// The entrance's, the library menu's, the hall's and the class battles' state as a fresh load of the overlay holds it.
void ResetEntrance();
void ResetLibraryMenu();
void ResetHall();
void ResetClass();
void ResetLessonReader();
void ResetSpeciesSearch();
void ResetSpeciesResults();
void ResetSpeciesData();
void ResetEvolutionChart();
void ResetSpeciesMoves();
void ResetMoveIndex();
void ResetMoveLearners();
void ResetTypePages();
void ResetItemIndex();
void ResetAcademyItems();
void ResetDocs();
void ResetBreedIndex();
void ResetBreedLists();
void ResetBreedPartners();
// The number through the format at the console address; the empty text for a format that is not
// lifted or not a number's.
void PrintNumber(char* out, std::size_t size, std::uint32_t format, std::int32_t value);
// The same for a format of one text, or of none when the text is null.
void PrintText(char* out, std::size_t size, std::uint32_t format, const char* text);
void PrintTexts(char* out, std::size_t size, std::uint32_t format, const char* first, const char* second);
// Text the overlay's data holds at the console address; the empty text while it is not lifted.
const char* LiftedText(std::uint32_t address);
// The accuracy byte as a percentage, rounded to the nearest.
std::int32_t AccuracyPercent(std::uint8_t accuracy);
// A fill of the text node's message after the type report of a node of another type, whose record
// has no such fields and keeps them.
void SetLabel(UiNode* node, std::uint16_t group, std::uint16_t index, const char* source, std::int32_t line);
// The grid record as the species grid's template fills it (6 columns of 85 x 65 cells), placed at
// the window node, its size the node's unless given, with its visible rows and the cells' x offset.
void FillSpeciesGrid(SpeciesGrid& g, const UiNode* window, std::int16_t width, std::int16_t height,
                     std::int16_t visibleRows, std::int32_t cellX);
// The overlay's list records at the address, as many as the page holds, with their texts; none
// while the list is not lifted.
std::int16_t LoadTextItems(std::uint32_t address, AcademyTextItem* items, std::int16_t max);
// A list node's callback: its content hidden at binding, the list drawn at the node, with the
// highlight brackets around the chosen item or without.
void ListNodeCallback(std::int32_t event, UiNode* node, AcademyTextItem* items, std::int16_t count,
                      std::int16_t cursor, bool brackets = true);
// What a course's layout binds, by its id; a menu loaded hidden binds nothing.
void BindLessonLayout(LessonReader* reader, std::int32_t id, UiNode* root, const void* layout, bool shown);

// A node hidden or shown (its bit 0); a missing node is left alone.
inline void ShowNode(UiNode* node, bool shown) {
    if (node == nullptr) {
        return;
    }
    node->flags = static_cast<std::uint16_t>(shown ? node->flags | UI_NODE_ACTIVE : node->flags & ~UI_NODE_ACTIVE);
}

// A text node's message; nothing for a node of another type, whose record has no such fields.
inline void SetTextIndex(UiNode* node, std::uint16_t index) {
    if (node != nullptr && node->type == UI_NODE_TEXT) {
        reinterpret_cast<UiTextNode*>(node)->index = index;
    }
}
inline void SetText(UiNode* node, std::uint16_t group, std::uint16_t index) {
    if (node != nullptr && node->type == UI_NODE_TEXT) {
        reinterpret_cast<UiTextNode*>(node)->group = group;
        reinterpret_cast<UiTextNode*>(node)->index = index;
    }
}

// A text node's two colours, R in the top byte.
inline void SetTextColours(UiNode* node, std::uint32_t first, std::uint32_t second) {
    if (node == nullptr || node->type != UI_NODE_TEXT) {
        return;
    }
    auto* text = reinterpret_cast<UiTextNode*>(node);
    for (int i = 0; i < 4; ++i) {
        text->colour1[i] = static_cast<std::uint8_t>(first >> (24 - 8 * i));
        text->colour2[i] = static_cast<std::uint8_t>(second >> (24 - 8 * i));
    }
}

// The labels' colours on the academy's menus: normal, and the chosen one's.
constexpr std::uint32_t kLabelFirst = 0xC3A05AFFu;
constexpr std::uint32_t kLabelSecond = 0xE1C38CFFu;
constexpr std::uint32_t kLabelChosen = 0xFFFF00FFu;

// Node names of four characters.
constexpr std::uint32_t Name(const char (&s)[5]) {
    return UI_NAME(s[0], s[1], s[2], s[3]);
}

} // namespace AcademyDetail
