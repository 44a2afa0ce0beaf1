#pragma once

// One contact drawn by a generation. pszText points into the contact base.
struct GeneratedContact
{
    int nSurnameIndex = 0;
    int nFirstNameIndex = 0; // into the male names when cSex is 'm', else the female ones
    char cSex = 'n'; // 'm' or 'k' (or a description's unknown code, carried over)
    int nSpecialAbility = 1;
    int nReliability = 1;
    const char* pszText = nullptr;
};
