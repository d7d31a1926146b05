#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zelto::win32 {

// Secrets in files of one folder, one per key, each protected with DPAPI for the current user.
// A file's name is the key's UTF-8 bytes in hexadecimal, so no key can reach outside the
// folder. Failures throw std::runtime_error, whose text never holds a value.
class DpapiFileStore
{
public:
    explicit DpapiFileStore(std::filesystem::path folder);

    std::optional<std::string> Read(const std::string &key) const;
    void Write(const std::string &key, const std::string &value) const;
    void Remove(const std::string &key) const;

    std::filesystem::path PathFor(const std::string &key) const;

private:
    std::filesystem::path m_folder;
};

} // namespace zelto::win32
