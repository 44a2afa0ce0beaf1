#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CContactBase;
class CRandomSource;
struct LevelCurve;

// What the program's own code is measured against: the obvious way to do the
// same work, giving the same results.

// The contact base as a straightforward loader keeps it: each file read with
// std::getline, each kept line a std::string of its own, the level index a
// vector per level.
struct PlainBase
{
    struct Description
    {
        int nLevelFrom = 1;
        int nLevelTo = 10;
        char cSex = 'n';
        int nChance = 100;
        std::string strText;
        std::string strFemaleText;
        bool bFemaleText = false;
    };

    std::vector<std::string> surnames;
    std::vector<std::string> maleNames;
    std::vector<std::string> femaleNames;
    std::vector<Description> descriptions;
    std::vector<int> levelIndex[11];

    // Reads Nazw.frd, Imiona.frd and Opis.frd from strDirectory (ending with
    // a separator) by the data files' rules. False when a file cannot be opened.
    bool Load(const std::string& strDirectory);

    // Whether base holds the same tables, texts and level index.
    bool SameAs(const CContactBase& base) const;
};

// How a competent straightforward generator keeps a level's pool of
// descriptions still to draw.
enum class PlainPools
{
    Vector, // the level's index in a vector; a drawn one erased from it
    Fenwick, // the level's index with a Fenwick tree of 0/1 over its positions
};

// A generation written plainly but with care: the curve's level looked up in a
// table made once for the 32768 random numbers, the pools as above, the
// contacts put in report order with std::stable_sort, and the report formatted
// (numbers with std::to_chars) into a std::string handed to sink in blocks of
// 64 KB, converted to UTF-8 byte by byte through a table when bUtf8. It draws
// the same random numbers in the same order as the program, for options under
// which every eligible description can be drawn (the draw has no other end).
// Windows-1250 as UTF-8 appended to strOut byte by byte: ASCII as it is,
// any other byte's sequence from a table of strings.
void PlainAppendUtf8(std::string_view cp1250, std::string& strOut);

using PlainSink = std::function<void(std::string_view block)>;
void PlainGenerate(const CContactBase& base, const LevelCurve& special, const LevelCurve& reliability, bool bUseChances,
    CRandomSource& random, int nCount, PlainPools pools, bool bUtf8, const PlainSink& sink);
