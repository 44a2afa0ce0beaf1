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
    std::shared_ptr<const void> pTexts;

    // Fewer contacts than asked for: the report ends with the shortage note.
    bool IsShort() const { return nRequested > 0 && contacts.size() < static_cast<std::size_t>(nRequested); }
};
