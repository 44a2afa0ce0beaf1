#pragma once

#include "generation/GeneratedContact.h"

#include <cstddef>
#include <memory>
#include <vector>

// What one generation made: the contacts in report order (highest special
// ability first) and how many were asked for. It holds the memory its texts
// lie in, so it stays valid whatever happens to the base afterwards.
struct ContactList
{
    std::vector<GeneratedContact> contacts;
    int nRequested = 0;
    // How many descriptions the user's constraints and the exclusions left
    // for the draw; -1 when there were none.
    int nAvailable = -1;
    std::shared_ptr<const void> pTexts;
    // Descriptions that rerolls took out of the report: no later reroll of
    // it brings them back.
    std::vector<int> discarded;

    // Fewer contacts than asked for: the report ends with the shortage note.
    bool IsShort() const { return nRequested > 0 && contacts.size() < static_cast<std::size_t>(nRequested); }
};
