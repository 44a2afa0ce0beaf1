#pragma once

#include <string_view>

// One contact of a report, as every front end and writer sees it. The texts
// are Windows-1250 bytes in the contact base's memory, which the list that
// holds the contact keeps alive.
struct GeneratedContact
{
    int nNumber = 0; // its number in the report, from 1
    int nSpecialAbility = 1; // 1..10
    int nReliability = 1; // 1..10
    int nDescription = -1; // the description drawn, an index into the base it came from
    char cSex = 'n'; // 'm' or 'k' (or a description's unknown code, carried over)
    std::string_view svFirstName; // empty when the base has no name for the sex
    std::string_view svSurname; // empty when the base has no surname
    std::string_view svText; // the description's text, its female line for a woman where it has one
};
