#pragma once

#include <string>

// Who made the program and where to find it: the one place that holds these.
// Texts are UTF-8; the windows and the About box show them as they stand.
namespace Credits
{
inline constexpr char kTitle[] = "Merovil for Ferrodome ver.2.1 RC0";

inline constexpr char kAuthorFirstName[] = "Jan";
inline constexpr char kAuthorNickname[] = "Quorvin";
inline constexpr char kAuthorSurname[] = "Kos";
inline constexpr char kAuthorEmail[] = "jk@example.org";

inline constexpr char kCoauthorFirstName[] = "Anna";
inline constexpr char kCoauthorNickname[] = "Vesper";
inline constexpr char kCoauthorSurname[] = "Nowak";
inline constexpr char kCoauthorEmail[] = "vesper@example.org";

inline constexpr char kWebsite[] = "https://example.org/";

// The manual, opened from the working directory.
inline constexpr char kManualFile[] = "opis.html";

// "First 'Nickname' Surname (e-mail)", as the About box shows a person.
inline std::string PersonLine(
    const char* pszFirstName, const char* pszNickname, const char* pszSurname, const char* pszEmail)
{
    return std::string(pszFirstName) + " '" + pszNickname + "' " + pszSurname + " (" + pszEmail + ")";
}

inline std::string AuthorLine()
{
    return PersonLine(kAuthorFirstName, kAuthorNickname, kAuthorSurname, kAuthorEmail);
}

inline std::string CoauthorLine()
{
    return PersonLine(kCoauthorFirstName, kCoauthorNickname, kCoauthorSurname, kCoauthorEmail);
}

// The main window's caption: the title and the author credit.
inline std::string MainCaption()
{
    return std::string(kTitle) + " (by " + kAuthorFirstName + " " + kAuthorSurname + " - " + kAuthorEmail + ")";
}
}
