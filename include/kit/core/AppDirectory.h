#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Kit::Detail {

// The rule behind Context::GetAppDirectoryPath, with the executable's base folder given (null when
// there is none); the environment is read on each call. Throws std::runtime_error when neither
// KIT_HOME, APPIMAGE nor a base folder names the application folder.
std::string ResolveAppDirectory(const char* basePath);

// The worker count of the default assembly: processors - 1 - reserved, at least 1. A processor count
// the system could not tell (below 1) counts as 1.
std::size_t DefaultWorkerCount(long processorsOnline, std::int32_t reservedThreads);

} // namespace Kit::Detail
