/*
 * Gives the shader source tests a running resource manager and short ways to build shader text
 * from a pair of ids. A test calls Start first, then Fs, Vs or Vk, which decode the ids into
 * features and pass them to the matching builder. The builders also rely on process-wide state,
 * which is reset before and after each test so that none leaks into the next.
 */
#pragma once

#include "ShaderTestApi.h"
#include "kit/resource/BuiltInArchive.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"
#include "orro/interpreter/CustomShaders.h"
#include "orro/interpreter/ShaderFeatures.h"
#include "orro/shaders/ShaderFormula.h"
#include "orro/shaders/ShaderSource.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OrroShaderTest {

namespace B = Orro::ShaderFeatureBits;

// All sixteen bits of the custom shader field set stands for no custom shader; zero there would be
// an id.
inline constexpr std::uint64_t kNoCustom = 0xFFFFull << B::kCustomShaderShift;

// Operand codes of one cycle, A lowest: colour A, B, C, D then alpha A, B, C, D.
constexpr std::uint64_t Cycle(int ca, int cb, int cc, int cd, int aa, int ab, int ac, int ad) {
    // Each code must lie in 0 to 15, since nothing masks it and 16 would spill into the next
    // operand. The cast comes before the shift because a code of 8 or more moved up 28 bits does
    // not fit a 32-bit int. Callers shift a second cycle up by 32.
    return std::uint64_t(ca) | std::uint64_t(cb) << 4 | std::uint64_t(cc) << 8 | std::uint64_t(cd) << 12 |
           std::uint64_t(aa) << 16 | std::uint64_t(ab) << 20 | std::uint64_t(ac) << 24 | std::uint64_t(ad) << 28;
}

inline Orro::ShaderFeatures Decode(std::uint64_t id0, std::uint64_t id1) {
    Orro::ShaderFeatures f;
    Orro::DecodeShaderId(id0, id1, f);
    return f;
}

// A resource manager over the real built-in archive (or a stand-in zip) and an optional user
// archive folder that ranks above it, as mods do.
class ShaderSourceFixture : public ::testing::Test {
  protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override {
        ResetProcessState();
        // The pool is null in a test that never called Start.
        if (mPool) {
            mPool->GetThreadPool()->Wait();
        }
    }

    static void ResetProcessState() {
        Orro::ResetShaderSourceStateForTests();
        Orro::ResetCustomShadersForTests();
    }

    // builtIn: null for the program's own archive, else the bytes of a zip standing in for it.
    void Start(const std::map<std::string, std::string>& userFiles = {},
               const std::vector<char>* builtIn = nullptr) {
        // A second Start replaces pool and manager but keeps the folder, so user files written
        // earlier remain visible unless overwritten.
        mPool = std::make_shared<Kit::ThreadPool>(2);
        mManager = std::make_shared<Kit::ResourceManager>(mPool);
        if (builtIn == nullptr) {
            Kit::RegisterBuiltInArchive(*mManager);
        } else {
            mManager->SetBuiltInArchive(Kit::kBuiltInArchiveName, reinterpret_cast<const std::uint8_t*>(builtIn->data()),
                                        builtIn->size());
        }
        nlohmann::json paths = nlohmann::json::array();
        // Created even without user files, so the path given to Init exists.
        std::filesystem::create_directories(mDir / "user");
        for (const auto& [path, text] : userFiles) {
            mDir.Write(std::filesystem::path("user") / path, text);
        }
        paths.push_back((mDir / "user").string());
        mManager->Init({{"archivePaths", paths}, {"validHashes", nlohmann::json::array()}});
        // Includes are loaded by path alone, with no manager argument, so the manager has to be
        // set beforehand.
        Orro::SetShaderIncludeResourceManager(mManager);
    }

    std::string Fs(std::uint64_t id0, std::uint64_t id1) {
        const Orro::ShaderFeatures f = Decode(id0, id1);
        return Orro::BuildFsShader(mApi, mManager.get(), f);
    }
    std::string Vs(std::uint64_t id0, std::uint64_t id1) {
        const Orro::ShaderFeatures f = Decode(id0, id1);
        return Orro::BuildVsShader(mApi, mManager.get(), f);
    }
    // dual asks for the second colour output used in dual-source blending; the two flags before it
    // stay fixed.
    std::string Vk(std::uint64_t id0, std::uint64_t id1, bool vertex, bool dual = true) {
        const Orro::ShaderFeatures f = Decode(id0, id1);
        return Orro::BuildShaderSource(mManager.get(), f, vertex, true, false, dual);
    }

    // Declared first and so destroyed last, after the manager that has an archive folder inside
    // it.
    KorvaneTest::TempDir mDir;
    KorvaneTest::LogCapture mLog;
    ShaderTestApi mApi;
    std::shared_ptr<Kit::ThreadPool> mPool;
    std::shared_ptr<Kit::ResourceManager> mManager;
};

} // namespace OrroShaderTest
