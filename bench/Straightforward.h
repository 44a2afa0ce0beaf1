#pragma once

#include <string>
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

// A generation as it is first written: one ordered set per level as its pool,
// the k-th element found by walking the set, the curve evaluated at every
// attempt, the report appended piece by piece to a string. It draws the same
// random numbers in the same order as the program, for options under which
// every eligible description can be drawn (the draw has no other end).
std::string PlainGenerate(const CContactBase& base, const LevelCurve& special, const LevelCurve& reliability,
    bool bUseChances, CRandomSource& random, int nCount);
