#pragma once

// Mini-game 8's game data as a test's table set gives it: a course of scale 2 (lanes 240 wide,
// units of 12) with short segments, a row list for every entry of the pattern table (one obstacle
// row each unless a test gives its own), kind sizes, chance tables and settings that let a race
// reach its goal in a few hundred frames.

#include <cstdint>
#include <initializer_list>
#include <vector>

struct MgSession;

namespace KorvaneTest {

// What the entry sets up for the session before its loop, without its screen, pictures and text:
// the race's state, the results panel and the opening screen (each given the session), the count,
// the after-game menu, the timer and the scene of the installed layout.
void Mg08BeginWithoutScreen(MgSession* session);

// One pattern row: column, row distance, kind, safe columns 1 to 3.
struct Mg08Row {
    std::uint8_t column, distance, kind, safe1, safe2, safe3;
};

class Mg08Course {
  public:
    // Installs the data; pattern number p's entries each hold one row of kind p % 9 in column
    // 4 + p % 5 (safe columns 1, 9, 17), at distance 0.
    Mg08Course();
    // Every table of the game back to zeros.
    ~Mg08Course();
    Mg08Course(const Mg08Course&) = delete;
    Mg08Course& operator=(const Mg08Course&) = delete;

    // The rows of table entry i, the end marker added; an empty list is a pattern that ends at once.
    void SetRows(int entry, std::initializer_list<Mg08Row> rows);
    // No row list at all.
    void ClearEntry(int entry);
    // A scene layout: a group linking the game's own groups and the library's shared group, named
    // through segments bound to the game's record, the shared group and the list.
    void InstallLayout();

  private:
    std::vector<std::vector<std::uint8_t>> mRows;
    std::vector<std::uint32_t> mLayout;
};

} // namespace KorvaneTest
