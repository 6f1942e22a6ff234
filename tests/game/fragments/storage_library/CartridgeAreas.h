#pragma once

// A cartridge in one port whose areas are lists of entries in their game form that the test (or
// benchmark) holds, with the capacities and entry sizes of the real kinds; record streams go
// through it while it is installed. Writes are noted in the log given ("write 33 0": kind, group).

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {

class CartridgeAreas {
  public:
    using Area = std::vector<std::vector<std::uint8_t>>;

    explicit CartridgeAreas(std::int32_t port, std::vector<std::string>* log = nullptr);
    ~CartridgeAreas();
    CartridgeAreas(const CartridgeAreas&) = delete;
    CartridgeAreas& operator=(const CartridgeAreas&) = delete;

    Area& Of(std::int32_t kind, std::int32_t group = 0) { return mAreas[{kind, group}]; }
    // Appends the entry's bytes.
    void Put(std::int32_t kind, std::int32_t group, const void* entry);
    static std::int32_t EntrySize(std::int32_t kind);

  private:
    static CartridgeAreas* sCurrent;
    Area* Find(std::int32_t kind, std::int32_t port, std::int32_t group);

    std::int32_t mPort;
    std::vector<std::string>* mLog;
    std::map<std::pair<std::int32_t, std::int32_t>, Area> mAreas;
    friend struct CartridgeAreasOps;
};

} // namespace KorvaneTest
