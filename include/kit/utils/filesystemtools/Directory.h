#pragma once

#include <string>

namespace Kit {

// Creates the folder and every missing parent. Logs an error and returns false when it cannot;
// true when the folder exists afterwards.
bool CreateDirectory(const std::string& path);

} // namespace Kit
