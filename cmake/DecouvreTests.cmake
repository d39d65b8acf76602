# Registers the cases of one GoogleTest program with ctest, when ctest starts and the program is
# newer than the list it wrote last (vz_add_test, cmake/VurezoBuild.cmake). Included by the
# program's include file with these variables set:
#   VZ_PROGRAMME   the test program
#   VZ_CIBLE       its target name, which prefixes the name of each suite's ctest
#   VZ_DOSSIER     the folder the cases run in
#   VZ_LISTE       the ctest file written here
#   VZ_ISOLES      suites whose cases each run in a process of their own; `*` for every suite
#   VZ_PROPRIETES  properties given to every ctest
#
# A suite of several cases is one ctest, "<target>:<suite>.*", that runs its cases in one process:
# starting a test program (loading Qt and our libraries) costs more than most cases. Its output
# names every case; a failing case is named by GoogleTest's "[  FAILED  ]" lines. A suite of one
# case, and each case of an isolated suite, is its own ctest named after the case, "<suite>.<case>".
# A case skipped alone is reported skipped; a suite is reported skipped only when all its cases
# were (the test mains print VZ_TOUS_SAUTES then, tests/support/lancement.h).

set(VZ_TOUS_SAUTES "Tous les cas lancés ont été sautés")

execute_process(
  COMMAND "${VZ_PROGRAMME}" --gtest_list_tests
  WORKING_DIRECTORY "${VZ_DOSSIER}"
  TIMEOUT 60
  OUTPUT_VARIABLE sortie
  ERROR_VARIABLE erreurs
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${VZ_PROGRAMME} --gtest_list_tests a échoué (${code}) :\n${sortie}\n${erreurs}")
endif()

string(REPLACE "\n" ";" lignes "${sortie}")
set(suites "")
foreach(ligne IN LISTS lignes)
  if(ligne MATCHES "^([^ #]+)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cas_${suite} "")
  elseif(ligne MATCHES "^  ([^ #]+)( *#.*)?$")
    list(APPEND cas_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "")
function(vz_ajoute nom filtre saut)
  string(APPEND script
    "add_test([==[${nom}]==] [==[${VZ_PROGRAMME}]==] [==[--gtest_filter=${filtre}]==])\n"
    "set_tests_properties([==[${nom}]==] PROPERTIES WORKING_DIRECTORY [==[${VZ_DOSSIER}]==]"
    " SKIP_REGULAR_EXPRESSION [==[${saut}]==] ${VZ_PROPRIETES})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()
# ctest reads this file without the project's policies: no `IN_LIST` here.
list(FIND VZ_ISOLES "*" toutes_isolees)
foreach(suite IN LISTS suites)
  list(LENGTH cas_${suite} n)
  list(FIND VZ_ISOLES "${suite}" isolee)
  if(n GREATER 1 AND toutes_isolees EQUAL -1 AND isolee EQUAL -1)
    vz_ajoute("${VZ_CIBLE}:${suite}.*" "${suite}.*" "${VZ_TOUS_SAUTES}")
    # Longer than one case may take: the cases of the suite one after the other.
    math(EXPR delai "300 + 30 * ${n}")
    string(APPEND script "set_tests_properties([==[${VZ_CIBLE}:${suite}.*]==] PROPERTIES TIMEOUT ${delai})\n")
  else()
    foreach(cas IN LISTS cas_${suite})
      vz_ajoute("${suite}.${cas}" "${suite}.${cas}" "\\[  SKIPPED \\]")
    endforeach()
  endif()
endforeach()
# Written beside, then renamed into place: two ctest runs that start together (./test runs the
# journeys beside the other tests) may both list a program, and neither may read half a file.
string(RANDOM LENGTH 12 suffixe)
file(WRITE "${VZ_LISTE}.${suffixe}" "${script}")
file(RENAME "${VZ_LISTE}.${suffixe}" "${VZ_LISTE}")
