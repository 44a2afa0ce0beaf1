# cmake -DDATA=<Dane folder> -DOUTPUT=<file.cpp> -P EmbedBase.cmake
# Writes the three data files as byte arrays behind ShippedBase.h.
set(text "// Made by EmbedBase.cmake from the data files: do not edit.\n#include \"web/ShippedBase.h\"\n\nnamespace\n{\n")
foreach(pair "Descriptions;Opis.frd" "FirstNames;Imiona.frd" "Surnames;Nazw.frd")
  list(GET pair 0 name)
  list(GET pair 1 file)
  file(READ "${DATA}/${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # Sixteen bytes a line.
  string(REGEX REPLACE "(................................)" "\\1\n" bytes "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
  # One spare byte: an empty file still gives an array.
  string(APPEND text "const char k${name}[${size} + 1] = {\n${bytes}0 };\n")
endforeach()
string(APPEND text "}\n\nnamespace ShippedBase\n{\n")
foreach(name Descriptions FirstNames Surnames)
  string(APPEND text "std::string_view ${name}()\n{\n    return std::string_view(k${name}, sizeof k${name} - 1);\n}\n")
endforeach()
string(APPEND text "}\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
