#include "port/save_codec/Gen1Tables.h"

namespace velodra_save::zantrel {

// Stand-ins: the handheld games' own type names are their data, which this program does not carry.
// The names stand at the 15 codes the games name.
const std::array<std::string_view, kGen1TypeTableSize> TypeNames = {
    "Type 0", "Type 1", "Type 2",  "Type 3",  "Type 4",  "Type 5",  "",        "Type 7",  "Type 8",
    "",       "",       "",        "",        "",        "",        "",        "",        "",
    "",       "",       "Type 20", "Type 21", "Type 22", "Type 23", "Type 24", "Type 25", "Type 26",
};

} // namespace velodra_save::zantrel
