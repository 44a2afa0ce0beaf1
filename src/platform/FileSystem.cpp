#include "platform/FileSystem.h"

#include <random>

namespace FileSystem
{
// char8_t makes the path convert from UTF-8 everywhere; a path made from
// char would take the system's narrow code page.
std::filesystem::path PathFromUtf8(std::string_view svPath)
{
    return std::filesystem::path(std::u8string(svPath.begin(), svPath.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string str = path.u8string();
    return std::string(str.begin(), str.end());
}

bool Exists(const std::string& strPath)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(PathFromUtf8(strPath), error));
}

std::filesystem::path MakeUniqueFolder(
    const std::filesystem::path& folder, std::string_view svPrefix, std::error_code& error)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int nTry = 0; nTry < 100; ++nTry) {
        std::string strName(svPrefix);
        for (int i = 0; i < 6; ++i)
            strName += kLetters[pick(device)];
        std::filesystem::path path = folder / strName;
        // False without an error: the name is taken.
        if (std::filesystem::create_directory(path, error))
            return path;
        if (error)
            return std::filesystem::path();
    }
    error = std::make_error_code(std::errc::file_exists);
    return std::filesystem::path();
}
}
