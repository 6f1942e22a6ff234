/*
 * Writes a zip archive with one entry into a temporary folder, then reopens it read-only and
 * compares the entry with the original text.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>

TEST(ZipSmoke, WritesAndReadsBackAnEntry) {
    KorvaneTest::TempDir dir;
    const std::string path = (dir / "test.vek").string();
    const std::string payload = "shader body\n";

    int err = 0;
    zip_t* out = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(out, nullptr) << err;
    // The final 0 leaves the buffer with the caller. libzip reads it only when the archive is
    // closed, so payload must live until then.
    zip_source_t* src = zip_source_buffer(out, payload.data(), payload.size(), 0);
    ASSERT_NE(src, nullptr);
    ASSERT_GE(zip_file_add(out, "shaders/a.glsl", src, ZIP_FL_ENC_UTF_8), 0);
    // The archive is written to disk here, so it must succeed before the file is reopened.
    ASSERT_EQ(zip_close(out), 0);

    zip_t* in = zip_open(path.c_str(), ZIP_RDONLY, &err);
    ASSERT_NE(in, nullptr) << err;
    zip_stat_t st;
    ASSERT_EQ(zip_stat(in, "shaders/a.glsl", 0, &st), 0);
    // The size recorded is the uncompressed one, so the whole entry fits in one read.
    std::string back(st.size, '\0');
    zip_file_t* f = zip_fopen(in, "shaders/a.glsl", 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(zip_fread(f, back.data(), back.size()), static_cast<zip_int64_t>(payload.size()));
    zip_fclose(f);
    zip_close(in);
    EXPECT_EQ(back, payload);
}
