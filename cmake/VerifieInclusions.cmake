# Run by ctest (test "Inclusions.DependancesDeclarees"): every `#include "folder/file.h"` of a
# library, tool or test reaches a folder whose library the target declares, directly or through
# the libraries it declares; and a logic library (declared without WIDGETS) reaches no
# widget library. The root include path would otherwise let any target include anything that
# compiles. The manifest is written at configure time by vz_ecrit_manifeste_inclusions.
#
#   cmake -DMANIFESTE=<file> -DRACINE=<source root> -P VerifieInclusions.cmake

cmake_minimum_required(VERSION 3.25)

file(STRINGS "${MANIFESTE}" lignes)
set(fautes "")
set(nombre 0)
foreach(ligne IN LISTS lignes)
  string(REPLACE "|" ";" champs "${ligne}")
  list(GET champs 0 cible)
  list(GET champs 1 genre)
  list(GET champs 2 permis)
  list(GET champs 3 interdits)
  list(GET champs 4 sources)
  string(REPLACE "," ";" permis "${permis}")
  string(REPLACE "," ";" interdits "${interdits}")
  string(REPLACE "," ";" sources "${sources}")
  if(NOT interdits STREQUAL "-")
    string(APPEND fautes "${cible}: a logic library linked with ${interdits}\n")
  endif()
  foreach(source IN LISTS sources)
    if(NOT EXISTS "${source}")
      continue()
    endif()
    file(STRINGS "${source}" inclusions REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(inclusion IN LISTS inclusions)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" chemin "${inclusion}")
      math(EXPR nombre "${nombre} + 1")
      get_filename_component(dossier "${chemin}" DIRECTORY)
      # A file of the same folder, named without its folder.
      if(dossier STREQUAL "")
        continue()
      endif()
      # The tests share the helpers of tests/.
      if(genre STREQUAL "test" AND chemin MATCHES "^tests/")
        continue()
      endif()
      if(NOT dossier IN_LIST permis)
        file(RELATIVE_PATH relatif "${RACINE}" "${source}")
        string(APPEND fautes "${relatif}: includes \"${chemin}\", but ${cible} does not declare the library of ${dossier}/\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(nombre EQUAL 0)
  message(FATAL_ERROR "No include was read: the manifest ${MANIFESTE} is empty or wrong.")
endif()
if(fautes)
  message(FATAL_ERROR "Includes outside the declared dependencies:\n${fautes}")
endif()
message(STATUS "${nombre} includes, each within the declared dependencies.")
