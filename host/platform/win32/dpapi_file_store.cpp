/*
 * Keeps secrets as DPAPI-sealed files named after the hex of their key. Write seals a value and
 * replaces the key's file through a partial file, Read opens and unseals the file, and Remove
 * deletes it. Bytes pass between std::string and the system's DATA_BLOB through blobOf and
 * takeBlob. Every failure goes through fail, whose message names only the operation.
 */
#include "host/platform/win32/dpapi_file_store.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <windows.h>

#include <dpapi.h>

namespace zelto::win32 {

namespace {

[[noreturn]] void fail(const std::string &what)
{
    throw std::runtime_error("secure storage could not " + what);
}

std::string hex(const std::string &bytes)
{
    // Each byte becomes two lowercase digits, high half first, so the key "ab" gives 6162 and a
    // file name holds only hex digits.
    static const char digits[] = "0123456789abcdef";
    std::string result;
    for (const unsigned char byte : bytes) {
        result.push_back(digits[byte >> 4]);
        result.push_back(digits[byte & 0x0f]);
    }
    return result;
}

DATA_BLOB blobOf(const std::string &bytes)
{
    // The blob points into the string without copying, so the string must outlive the blob; the
    // const_cast only fits the system's non-const field.
    return {static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE *>(const_cast<char *>(bytes.data()))};
}

// Takes the bytes out of a blob the system allocated, wiping it before it is freed.
std::string takeBlob(DATA_BLOB &blob)
{
    std::string bytes(reinterpret_cast<const char *>(blob.pbData), blob.cbData);
    SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
    return bytes;
}

std::string protect(const std::string &value)
{
    DATA_BLOB plain = blobOf(value);
    DATA_BLOB sealed{};
    // CRYPTPROTECT_UI_FORBIDDEN makes the call fail instead of prompting the user.
    if (!CryptProtectData(&plain, L"Zelto TV", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &sealed))
        fail("protect a value");
    return takeBlob(sealed);
}

std::string unprotect(const std::string &sealedBytes)
{
    DATA_BLOB sealed = blobOf(sealedBytes);
    DATA_BLOB plain{};
    if (!CryptUnprotectData(&sealed, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &plain))
        fail("read a value: it cannot be unprotected");
    return takeBlob(plain);
}

} // namespace

DpapiFileStore::DpapiFileStore(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::filesystem::path DpapiFileStore::PathFor(const std::string &key) const
{
    return m_folder / (hex(key) + ".dpapi");
}

std::optional<std::string> DpapiFileStore::Read(const std::string &key) const
{
    std::ifstream file(PathFor(key), std::ios::binary);
    // A file that cannot be opened reads as no value rather than as an error.
    if (!file)
        return std::nullopt;
    const std::string sealed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        fail("read a value");
    return unprotect(sealed);
}

void DpapiFileStore::Write(const std::string &key, const std::string &value) const
{
    std::error_code error;
    // A failure to make the folder is not reported here; it shows up when the partial file cannot
    // be written.
    std::filesystem::create_directories(m_folder, error);
    const std::filesystem::path target = PathFor(key);
    std::filesystem::path partial = target;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        const std::string sealed = protect(value);
        if (!file.write(sealed.data(), static_cast<std::streamsize>(sealed.size())) || !file.flush())
            fail("write a value");
    }
    // A replaced file is never half written: the old value stays until the new one is whole.
    if (!MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fail("write a value");
}

void DpapiFileStore::Remove(const std::string &key) const
{
    // A file or folder that is already gone counts as removed, so removing an absent key is no
    // error.
    if (DeleteFileW(PathFor(key).c_str()))
        return;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
        fail("remove a value");
}

} // namespace zelto::win32
