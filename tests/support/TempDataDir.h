#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

// A data directory of its own for one test, removed afterwards. Files are
// written byte for byte.
class CTempDataDir final
{
public:
    CTempDataDir()
    {
        std::random_device device;
        m_path = std::filesystem::temp_directory_path()
            / ("merovil-test-" + std::to_string(device()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(m_path);
    }
    ~CTempDataDir()
    {
        std::error_code error;
        std::filesystem::permissions(
            m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(m_path, error);
        if (!error)
            return;
        // Windows deletes no read-only file, and a test may have made some.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, error))
            std::filesystem::permissions(
                entry.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(m_path, error);
    }
    CTempDataDir(const CTempDataDir&) = delete;
    CTempDataDir& operator=(const CTempDataDir&) = delete;

    void Write(const std::string& strName, std::string_view bytes) const
    {
        // The name is UTF-8, as the program's own paths are.
        std::ofstream file(m_path / std::filesystem::path(std::u8string(strName.begin(), strName.end())),
            std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // The three files at once.
    void WriteBase(std::string_view surnames, std::string_view firstNames, std::string_view descriptions) const
    {
        Write("Nazw.frd", surnames);
        Write("Imiona.frd", firstNames);
        Write("Opis.frd", descriptions);
    }

    const std::filesystem::path& Path() const { return m_path; }

    // The directory as LoadBase wants it, with a trailing separator.
    std::string Directory() const { return m_path.string() + "/"; }

private:
    std::filesystem::path m_path;
};

// A fixture folder under tests/data, without a trailing separator.
inline std::string DataDir(const char* pszName)
{
    return std::string(MEROVIL_TEST_DATA) + "/" + pszName;
}
