#pragma once

#include "kit/resource/File.h"
#include "support/FakeResourceManager.h"
#include "support/LogCapture.h"
#include "support/ResourceFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {

// The bytes of a loaded file as text, or "<none>" when nothing was loaded.
inline std::string Content(const std::shared_ptr<Kit::File>& file) {
    return file && file->Buffer ? std::string(file->Buffer->begin(), file->Buffer->end()) : "<none>";
}

// A temporary folder, a resource manager stand-in with its archive manager, and the log.
class ArchiveFixture : public ::testing::Test {
  protected:
    TempDir mDir;
    std::shared_ptr<FakeResourceManager> mFake = FakeResourceManager::Create();
    LogCapture mLog;
};

} // namespace KorvaneTest
