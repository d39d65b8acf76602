# Run by ctest (test "Sources.SansRenvoiAuxTextesDeConception"). The sources speak as this
# program's own: no comment, test or build file sends its reader to the design texts the program
# was first written from ("the Part's ...", "Part 3.124", "the spec"). A line that does is refused here,
# with its file and line.
#
#   cmake -DRACINE=<source root> -P VerifieRegleMaison.cmake

cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE fichiers RELATIVE "${RACINE}"
  "${RACINE}/*.cpp" "${RACINE}/*.h" "${RACINE}/*.cmake" "${RACINE}/*CMakeLists.txt" "${RACINE}/*.md"
  "${RACINE}/*.py" "${RACINE}/*.sh")
# The references "Part 1.2", "the Part", "Part's" (not "DatePart's" nor "aPart"), "the spec", "specification".
set(motif "(^|[^A-Za-z])([Tt]he Part([^A-Za-z]|$)|Part's|Parts? [0-9]+\\.[0-9]+|[Tt]he spec([^A-Za-z]|$)|[Ss]pecification)")
set(fautes "")
foreach(f IN LISTS fichiers)
  if(f MATCHES "^(build|\\.git/)" OR f STREQUAL "cmake/VerifieRegleMaison.cmake")
    continue()
  endif()
  file(STRINGS "${RACINE}/${f}" lignes REGEX "Part|spec|Spec")
  foreach(l IN LISTS lignes)
    if(l MATCHES "${motif}")
      string(STRIP "${l}" l)
      list(APPEND fautes "${f}: ${l}")
    endif()
  endforeach()
endforeach()
if(fautes)
  list(JOIN fautes "\n" texte)
  message(FATAL_ERROR "These lines send their reader to the design texts instead of saying it as the program's own:\n${texte}")
endif()
