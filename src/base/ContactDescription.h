#pragma once

// One record of Opis.frd, as the contact base hands it out. Texts are
// NUL-terminated Windows-1250 bytes in the base's copy of the file, which owns
// them.
struct ContactDescription
{
    int nLevelFrom = 1; // lowest special-ability level it fits
    int nLevelTo = 10; // highest special-ability level it fits
    char cSex = 'n'; // 'm' male, 'k' female, 'n' either; any other as read
    int nChance = 100; // percent; applied only when chances are on
    int nTextLength = 0; // bytes of pszText
    int nFemaleTextLength = 0; // bytes of pszFemaleText
    const char* pszText = nullptr; // the text
    const char* pszFemaleText = nullptr; // the text for a woman, or null
};
