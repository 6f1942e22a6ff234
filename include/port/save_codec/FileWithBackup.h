#pragma once

#include "port/save_codec/Values.h"

#include <string>

namespace velodra_save {

// Keeps what the file held as path + ".bak" and replaces the file with the bytes. Each of the two
// is written whole under a temporary name (path + ".bak.tmp", path + ".tmp"), forced to disk and
// renamed into place, the folder flushed after: at every instant each name holds its old or its
// new content, whole. Throws Error ("cannot write " and the name, or "cannot replace " and the
// path, then ": " and the system's reason); after a failed backup the file is not touched.
void WriteFileWithBackup(const std::string& path, const Bytes& bytes);

} // namespace velodra_save
