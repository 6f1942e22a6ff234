#include "orro/interpreter/ElementTables.h"

namespace Orro {
namespace {

std::int32_t sReplayMark = 0;

} // namespace

ElementTables& GetElementTables() {
    static ElementTables tables;
    return tables;
}

std::int32_t GetReplayMark() {
    return sReplayMark;
}

void SetReplayMark(std::int32_t mark) {
    sReplayMark = mark;
}

void ResetElementTablesForTests() {
    GetElementTables() = ElementTables{};
    sReplayMark = 0;
}

} // namespace Orro
