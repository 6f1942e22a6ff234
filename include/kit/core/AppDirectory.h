#pragma once

#include <string>

namespace Kit::Detail {

// The rule behind Context::GetAppDirectoryPath, with the executable's base folder given (null when
// there is none); the environment is read on each call. Throws std::runtime_error when neither
// KIT_HOME, APPIMAGE nor a base folder names the application folder.
std::string ResolveAppDirectory(const char* basePath);

} // namespace Kit::Detail
