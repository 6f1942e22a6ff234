#pragma once

#include <cstddef>
#include <string>

namespace Kit {

// Writes the bytes to a temporary file in the target's folder, flushes it to disk and renames it
// over the target, so readers see the old content or the new, never a part. An existing target
// keeps its permissions. False, with the target untouched, on any failure; errorText then says why.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string* errorText = nullptr);

enum class AtomicWriteStatus { Written, CannotCreate, WriteFailed, CannotReplace };

// The same through a temporary file of a fixed name, for files whose temporary name is part of
// their format; the status tells which step failed.
AtomicWriteStatus WriteFileAtomicallyThrough(const std::string& path, const std::string& tempPath,
                                             const void* data, std::size_t size,
                                             std::string* errorText = nullptr);

} // namespace Kit
