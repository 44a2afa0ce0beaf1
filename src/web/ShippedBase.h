#pragma once

#include <string_view>

// The contact base shipped in Dane/, built into the page: each file's bytes.
namespace ShippedBase
{
std::string_view Descriptions(); // Opis.frd
std::string_view FirstNames(); // Imiona.frd
std::string_view Surnames(); // Nazw.frd
}
