# Run by ctest (test "Construction.LienSanitiseurs"). The sanitizer and fuzz builds link shared
# libraries whose calls into the sanitizer runtime stay undefined until they are loaded, so the
# check of undefined symbols at link time must go through VZ_LIEN_SANS_INDEFINI
# (VurezoSanitize.cmake), which leaves it out there. A flag written by hand in a CMake file would
# break those builds, which the normal build and its tests never see; this check refuses it.
#
#   cmake -DRACINE=<source root> -P VerifieLienSanitiseurs.cmake

cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE fichiers RELATIVE "${RACINE}" "${RACINE}/CMakeLists.txt" "${RACINE}/*/CMakeLists.txt"
     "${RACINE}/cmake/*.cmake")
set(fautes "")
foreach(f IN LISTS fichiers)
  # Build folders of the tree hold CMake files of their own.
  if(f MATCHES "^build" OR f MATCHES "^cmake/(VurezoSanitize|VerifieLienSanitiseurs).cmake$")
    continue()
  endif()
  file(STRINGS "${RACINE}/${f}" lignes REGEX "no-undefined|-z,?defs")
  foreach(l IN LISTS lignes)
    if(NOT l MATCHES "^[ \t]*#")
      string(STRIP "${l}" l)
      list(APPEND fautes "${f}: ${l}")
    endif()
  endforeach()
endforeach()
if(fautes)
  list(JOIN fautes "\n" texte)
  message(FATAL_ERROR "Undefined symbols checked at link time outside VZ_LIEN_SANS_INDEFINI, "
                      "which breaks the sanitizer builds:\n${texte}")
endif()
