/*
 * Tests DpapiFileStore in a per-process folder under the Windows temporary directory. A value over
 * 10 KB must survive between separate store objects on the same folder, and overwrite and remove
 * must work. A missing folder must read as absent. Key names must not reach outside the folder,
 * and the stored bytes must not contain the plain value. A damaged file must raise an error whose
 * message does not carry the secret.
 */
#include "host/platform/win32/dpapi_file_store.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <windows.h>

using zelto::win32::DpapiFileStore;
namespace fs = std::filesystem;

namespace {

// Twenty local lines of about 500 bytes each: the size the Credential Manager refuses.
std::string twentyLines()
{
    std::string value = "[";
    for (int i = 0; i < 20; ++i) {
        // Each entry holds 440 copies of a different letter, so the twenty entries differ and
        // together pass 10 KB.
        value += (i ? ",\n" : "\n") + std::string("{\"id\":\"line-") + std::to_string(i) +
                 "\",\"kind\":\"xtream\",\"user\":\"viewer\",\"pass\":\"secret\",\"note\":\"" +
                 std::string(440, static_cast<char>('a' + i)) + "\"}";
    }
    return value + "\n]";
}

std::string fileText(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    // Reads the raw bytes; a missing file gives an empty string.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class DpapiFileStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps parallel runs apart. The secure_storage folder itself is never
        // created here, so each store starts without it.
        folder = fs::path(temp) / ("zelto-store-" + std::to_string(GetCurrentProcessId())) / "secure_storage";
        // Leftovers from an earlier run with the same id are cleared first.
        fs::remove_all(folder.parent_path());
    }
    void TearDown() override { fs::remove_all(folder.parent_path()); }

    fs::path folder;
};

} // namespace

TEST_F(DpapiFileStoreTest, KeepsATenKilobyteValueAcrossStoresAndRemovesIt)
{
    const std::string value = twentyLines();
    ASSERT_GT(value.size(), 10000u);
    // The writing store is a temporary object that is gone before the read, so the value can only
    // come from the file.
    DpapiFileStore(folder).Write("local_lines", value);
    EXPECT_EQ(DpapiFileStore(folder).Read("local_lines"), value);

    DpapiFileStore store(folder);
    store.Write("local_lines", "[]");
    EXPECT_EQ(store.Read("local_lines"), "[]");
    store.Remove("local_lines");
    EXPECT_EQ(store.Read("local_lines"), std::nullopt);
    EXPECT_NO_THROW(store.Remove("local_lines"));
}

TEST_F(DpapiFileStoreTest, MissingFolderReadsNothingAndRemovesQuietly)
{
    DpapiFileStore store(folder);
    EXPECT_EQ(store.Read("refresh_token"), std::nullopt);
    EXPECT_NO_THROW(store.Remove("refresh_token"));
}

TEST_F(DpapiFileStoreTest, FilesHoldNoPlainValueAndNoKeyLeavesTheFolder)
{
    DpapiFileStore store(folder);
    // A key that climbs out of the folder as a path; the store must still keep it inside.
    store.Write("../../escape", "token-1234567890");
    const fs::path path = store.PathFor("../../escape");
    // The key maps to a file directly in the folder.
    EXPECT_EQ(path.parent_path(), folder);
    EXPECT_EQ(fileText(path).find("token-1234567890"), std::string::npos);
    EXPECT_EQ(store.Read("../../escape"), "token-1234567890");
    // Exactly one file exists, so nothing was written anywhere else inside the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(DpapiFileStoreTest, DamagedFileIsAFailureWithoutTheValue)
{
    DpapiFileStore store(folder);
    store.Write("profile_token", "pt-secret");
    // The protected bytes are replaced with plain text that cannot be unprotected.
    std::ofstream(store.PathFor("profile_token"), std::ios::binary | std::ios::trunc) << "not protected";
    try {
        store.Read("profile_token");
        FAIL() << "a damaged file must not read";
    } catch (const std::runtime_error &error) {
        // The error text must not contain the secret.
        EXPECT_EQ(std::string(error.what()).find("pt-secret"), std::string::npos);
    }
}
