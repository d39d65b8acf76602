# Runs every fuzz target on its corpus, as a fuzzing run starts, with a home folder of its own, and
# fails when one writes there: the user's machine root is under it. Leaks are the replays' business
# (Fuzz.Rejoue_*): here the leak checker stays off, as its tracer, stopping a program that loaded
# the converter plug-ins, was once seen to die of its own signal 11 after a clean run.
#
#   cmake -DCIBLES=<folder of the fuzz programs> -DCORPUS=<fuzz/corpus> -DMAISON=<scratch folder> -P racine_utilisateur.cmake

cmake_minimum_required(VERSION 3.25)

file(GLOB programmes "${CIBLES}/fuzz_*")
if(NOT programmes)
  message(FATAL_ERROR "aucune cible de fuzzing dans ${CIBLES}")
endif()
set(fautes "")
foreach(p IN LISTS programmes)
  get_filename_component(nom "${p}" NAME)
  string(REGEX REPLACE "^fuzz_" "" corpus "${nom}")
  file(REMOVE_RECURSE "${MAISON}")
  file(MAKE_DIRECTORY "${MAISON}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=VZ_MACHINE HOME=${MAISON} ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME=${MAISON}/.local/share
            QT_QPA_PLATFORM=offscreen "${p}" -runs=0 "${CORPUS}/${corpus}"
    RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE sortie)
  if(NOT code EQUAL 0)
    list(APPEND fautes "${nom} : code ${code}\n${sortie}")
  endif()
  file(GLOB_RECURSE ecrits RELATIVE "${MAISON}" "${MAISON}/*")
  if(ecrits)
    list(JOIN ecrits ", " liste)
    list(APPEND fautes "${nom} écrit chez l'utilisateur : ${liste}")
  endif()
endforeach()
file(REMOVE_RECURSE "${MAISON}")
if(fautes)
  list(JOIN fautes "\n" texte)
  message(FATAL_ERROR "${texte}")
endif()
