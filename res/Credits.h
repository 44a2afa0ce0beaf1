#pragma once

// Who made the program and where to find it: the one place that holds these.
// Texts are UTF-8; the windows and the About box show them as they stand.
namespace Credits
{
inline constexpr char kTitle[] = "Merovil for Ferrodome ver.2.1 RC0";

inline constexpr char kAuthorFirstName[] = "Jan";
inline constexpr char kAuthorNickname[] = "Quorvin";
inline constexpr char kAuthorSurname[] = "Kowalski";
inline constexpr char kAuthorEmail[] = "quorvin@example.org";

inline constexpr char kCoauthorFirstName[] = "Anna";
inline constexpr char kCoauthorNickname[] = "Vesper";
inline constexpr char kCoauthorSurname[] = "Nowak";
inline constexpr char kCoauthorEmail[] = "vesper@example.org";

inline constexpr char kWebsite[] = "https://vantablok.example.org/";

// The manual, opened from the working directory.
inline constexpr char kManualFile[] = "opis.html";
}
