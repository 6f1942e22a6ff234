#include "port/save_codec/ItemNames.h"

namespace velodra_save {

// Stand-in names: the games' own item names are their data, which this program does not carry.
// Names stand at the ids the games give an item, each unique and upper case, so lookups by name and
// the "_name" of a decoded slot behave as they do with the real table.
const std::array<std::string_view, kItemNameCount> ItemNames = {
    "",         "ITEM 1",   "ITEM 2",   "ITEM 3",   "ITEM 4",   "ITEM 5",   "ITEM 6",   "",
    "ITEM 8",   "ITEM 9",   "ITEM 10",  "ITEM 11",  "ITEM 12",  "ITEM 13",  "ITEM 14",  "ITEM 15",
    "ITEM 16",  "ITEM 17",  "ITEM 18",  "ITEM 19",  "ITEM 20",  "ITEM 21",  "ITEM 22",  "ITEM 23",
    "ITEM 24",  "ITEM 25",  "ITEM 26",  "ITEM 27",  "ITEM 28",  "ITEM 29",  "ITEM 30",  "ITEM 31",
    "ITEM 32",  "ITEM 33",  "ITEM 34",  "ITEM 35",  "ITEM 36",  "ITEM 37",  "ITEM 38",  "ITEM 39",
    "ITEM 40",  "ITEM 41",  "ITEM 42",  "ITEM 43",  "",         "ITEM 45",  "ITEM 46",  "ITEM 47",
    "ITEM 48",  "ITEM 49",  "",         "ITEM 51",  "ITEM 52",  "ITEM 53",  "ITEM 54",  "ITEM 55",
    "ITEM 56",  "ITEM 57",  "ITEM 58",  "",         "ITEM 60",  "ITEM 61",  "ITEM 62",  "ITEM 63",
    "ITEM 64",  "ITEM 65",  "ITEM 66",  "ITEM 67",  "ITEM 68",  "ITEM 69",  "ITEM 70",  "ITEM 71",
    "ITEM 72",  "ITEM 73",  "ITEM 74",  "ITEM 75",  "ITEM 76",  "ITEM 77",  "ITEM 78",  "ITEM 79",
    "ITEM 80",  "ITEM 81",  "ITEM 82",  "ITEM 83",  "",         "",         "",         "",
    "",         "",         "",         "",         "",         "",         "",         "",
    "",         "",         "",         "",         "",         "",         "",         "",
    "",         "",         "",         "",         "",         "",         "",         "",
    "",         "",         "",         "",         "",         "",         "",         "",
    "",         "",         "",         "",         "",         "",         "",         "",
    "",         "",         "",         "",         "",         "",         "",         "",
    "",         "",         "",         "",         "",         "",         "",         "",
    "",         "",         "",         "",         "",         "",         "",         "",
    "",         "",         "",         "",         "",         "",         "",         "",
    "",         "",         "",         "",         "",         "",         "",         "",
    "",         "",         "",         "",         "",         "",         "",         "",
    "",         "",         "",         "",         "",         "",         "",         "",
    "",         "",         "",         "",         "",         "",         "",         "",
    "",         "",         "",         "",         "ITEM 196", "ITEM 197", "ITEM 198", "ITEM 199",
    "ITEM 200", "ITEM 201", "ITEM 202", "ITEM 203", "ITEM 204", "ITEM 205", "ITEM 206", "ITEM 207",
    "ITEM 208", "ITEM 209", "ITEM 210", "ITEM 211", "ITEM 212", "ITEM 213", "ITEM 214", "ITEM 215",
    "ITEM 216", "ITEM 217", "ITEM 218", "ITEM 219", "ITEM 220", "ITEM 221", "ITEM 222", "ITEM 223",
    "ITEM 224", "ITEM 225", "ITEM 226", "ITEM 227", "ITEM 228", "ITEM 229", "ITEM 230", "ITEM 231",
    "ITEM 232", "ITEM 233", "ITEM 234", "ITEM 235", "ITEM 236", "ITEM 237", "ITEM 238", "ITEM 239",
    "ITEM 240", "ITEM 241", "ITEM 242", "ITEM 243", "ITEM 244", "ITEM 245", "ITEM 246", "ITEM 247",
    "ITEM 248", "ITEM 249", "ITEM 250",
};

} // namespace velodra_save
