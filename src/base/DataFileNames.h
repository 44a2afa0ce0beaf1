#pragma once

#include <array>

// The three data files of a contact base, in the one order every front end
// lists them.
enum class DataFileId
{
    Descriptions, // Opis.frd
    FirstNames, // Imiona.frd
    Surnames // Nazw.frd
};

inline constexpr std::array<DataFileId, 3> kDataFileIds { DataFileId::Descriptions, DataFileId::FirstNames,
    DataFileId::Surnames };

// The file's name in a Dane folder.
constexpr const char* DataFileName(DataFileId file)
{
    switch (file) {
    case DataFileId::Descriptions: return "Opis.frd";
    case DataFileId::FirstNames: return "Imiona.frd";
    case DataFileId::Surnames: return "Nazw.frd";
    }
    return "";
}
