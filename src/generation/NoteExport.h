#pragma once

#include "generation/ContactList.h"

#include <string>
#include <string_view>
#include <vector>

// Notes for Obsidian (plain Markdown files in a folder): one note per contact,
// with YAML front matter that Obsidian shows as typed properties (tags,
// number, name, sex, special ability, reliability) and the description as its
// text, and an index note that links them all. Everything here is UTF-8.
class CNoteExport final
{
public:
    struct Folder
    {
        std::string strPath; // created when missing
        std::string_view svTitle = "Kontakty"; // the index note's name and heading
        bool bForce = false; // replace notes that exist; otherwise nothing is written
    };

    // Writes the notes and the index into folder.strPath, each file as
    // --output writes one. Without bForce, a name that exists already stops
    // it before anything is written (EEXIST), and a file that appears
    // meanwhile is not replaced either. False with the file and the errno.
    static bool WriteFolder(const ContactList& list, const Folder& folder, std::string& strFailedPath, int& nError);

    // The notes' names (without .md), in the list's order: the number, with
    // leading zeros up to the widest, and the name.
    static std::vector<std::string> NoteNames(const ContactList& list);
    // The index note's name: the title, or the title and " (indeks)" where a
    // note has that name.
    static std::string IndexName(std::string_view svTitle, const std::vector<std::string>& noteNames);

    static std::string Note(const GeneratedContact& contact);
    static std::string Index(
        const ContactList& list, const std::vector<std::string>& noteNames, std::string_view svTitle);

    // A file name that every common system takes and Obsidian can link to:
    // no / \ : * ? " < > | # ^ [ ] and no control characters (each becomes
    // _), no leading dot (a hidden file), no trailing dot or blank, not a
    // device name of Windows (CON, NUL, COM1...), not empty, at most 120
    // bytes, valid UTF-8.
    static std::string SafeFileName(std::string_view svUtf8);
};
