#pragma once

// What the tests of the academy's pages share: layouts of the test's own written as layout files,
// bank 3 of a save on a flash of the test's own, the cues the pages play, a scripted music driver,
// and the page switch and updates driven with the buttons of the test's choice.

#include "../academy_shared_library/AcademyFixture.h"
#include "../../save/FakeFlash.h"

#include "game/graphics/UiNodes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

// A layout file: nodes one after another, Down and Up around a node's children.
class LayoutWriter {
  public:
    LayoutWriter& Group(const char* name, std::int16_t x = 0, std::int16_t y = 0, std::int16_t w = 0, std::int16_t h = 0);
    LayoutWriter& Box(const char* name, std::int16_t x = 0, std::int16_t y = 0);
    LayoutWriter& Image(const char* name, std::int16_t x = 0, std::int16_t y = 0, std::uint16_t group = 0,
                        std::uint16_t index = 0);
    LayoutWriter& Text(const char* name, std::int16_t x = 0, std::int16_t y = 0, std::uint16_t group = 0,
                       std::uint16_t index = 0);
    LayoutWriter& Down();
    LayoutWriter& Up();
    // Nodes of one kind under the group, all at (0, 0).
    LayoutWriter& Images(const std::vector<const char*>& names);
    LayoutWriter& Texts(const std::vector<const char*>& names);
    Bytes Done() const;

  private:
    std::size_t Node(std::uint16_t code, std::size_t size, const char* name, std::int16_t x, std::int16_t y,
                     std::int16_t w, std::int16_t h);
    Bytes mBytes;
};

// The resident creature tables (species, moves, machines, level-up lists, list order, type chart)
// as the test found them, put back when it ends; emptied for the test to fill its own rows.
class CreatureTablesKept {
  public:
    CreatureTablesKept();
    ~CreatureTablesKept();
    CreatureTablesKept(const CreatureTablesKept&) = delete;
    CreatureTablesKept& operator=(const CreatureTablesKept&) = delete;

  private:
    std::vector<std::uint8_t> mSaved;
};

class AcademyPageTest : public AcademyTest {
  protected:
    AcademyPageTest();
    ~AcademyPageTest() override;

    // Layouts 53 (the title bar), 210 and 27 (entrance), 32 and 76 (library), 206 and 155 (hall).
    void AddAcademyLayouts();
    // The overlay as a fresh load holds it, with the test's music driver.
    void ResetAcademy();
    // The page through the page table, as the frame switches to it.
    void Open(std::uint16_t page);
    // One update with these buttons pressed (and repeated); the page it asks for.
    std::uint16_t Press(std::uint16_t buttons = 0);
    // Updates with nothing pressed until the nth; the last one's answer.
    std::uint16_t Idle(int n);

    // A node of an open layout by name; fails the test when it is missing.
    static UiNode* Node(std::uint16_t layout, const char* name);
    static bool Shown(std::uint16_t layout, const char* name);
    static std::uint16_t TextIndex(std::uint16_t layout, const char* name);
    // A text node's two colours, R in the top byte.
    static std::vector<std::uint32_t> Colours(std::uint16_t layout, const char* name);

    // Levels whose three classes are all done.
    static void Master(std::initializer_list<int> levels);
    std::vector<std::int32_t> TakeCues();

    FakeFlash mFlash;
    // What the music driver is asked, and the active voices it answers in turn (0 once used up).
    static std::vector<std::string> sMusic;
    static std::vector<std::uint32_t> sVoices;

  private:
    static std::uint32_t NextVoices();
    static void PlayMusic(std::int32_t song);
    static void StopMusic(std::int32_t frames);
};

} // namespace KorvaneTest
