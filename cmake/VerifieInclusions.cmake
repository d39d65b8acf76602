# Run by ctest (test "Inclusions.DependancesDeclarees"). The root include path would let any
# target include anything that compiles; this check keeps every target to what it declares and
# to the layers of cmake/Couches.cmake. It refuses:
#   - an `#include "folder/file.h"` of a folder that is neither the target's own nor that of a
#     library the target declares itself (a library reached only through another does not count);
#   - an include, or a declared library, of a layer above the target's own;
#   - in a logic library, an include of a windows folder or of a widget library, and a link that
#     reaches a widget library;
#   - a target, or an included folder, of a folder that no layer names.
# A target that declares the exchange engine QORECX (a converter plug-in) may include
# exchange/qorecxservices.h, the engine's C services, and nothing else of exchange/.
# The manifest is written at configure time by vz_ecrit_manifeste_inclusions (VurezoBuild.cmake).
#
#   cmake -DMANIFESTE=<file> -DRACINE=<source root> [-DCOUCHES=<table>] -P VerifieInclusions.cmake
#
# COUCHES defaults to the table of the tree, cmake/Couches.cmake. Each fault is one line of the
# message, which is not wrapped.

cmake_minimum_required(VERSION 3.25)

if(NOT COUCHES)
  set(COUCHES "${RACINE}/cmake/Couches.cmake")
endif()
include("${COUCHES}")

# The rank of each top-level folder, and the name of its layer.
set(rang 0)
foreach(ligne IN LISTS VZ_COUCHES)
  string(REGEX MATCH "^([^:]+):(.*)$" _ "${ligne}")
  set(nom "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" dossiers)
  string(REGEX REPLACE "[ \t]+" ";" dossiers "${dossiers}")
  foreach(d IN LISTS dossiers)
    set(rang_${d} ${rang})
    set(couche_${d} "${nom}")
  endforeach()
  math(EXPR rang "${rang} + 1")
endforeach()

# The layer of a folder "a/b/c" is that of "a", in <var>_rang and <var>_couche; both empty when
# no layer names it.
function(couche_de dossier var)
  string(REGEX REPLACE "/.*$" "" racine "${dossier}")
  if(DEFINED rang_${racine})
    set(${var}_rang ${rang_${racine}} PARENT_SCOPE)
    set(${var}_couche "${couche_${racine}}" PARENT_SCOPE)
  else()
    set(${var}_rang "" PARENT_SCOPE)
    set(${var}_couche "" PARENT_SCOPE)
  endif()
endfunction()

# A windows folder or a widget library, which a logic library never includes.
function(est_fenetres dossier var)
  set(oui FALSE)
  if(dossier MATCHES "(^|/)fenetres(/|$)" OR dossier IN_LIST VZ_DOSSIERS_WIDGETS)
    set(oui TRUE)
  endif()
  set(${var} ${oui} PARENT_SCOPE)
endfunction()

file(STRINGS "${MANIFESTE}" lignes)
# First pass: each target's folder.
foreach(ligne IN LISTS lignes)
  string(REPLACE "|" ";" champs "${ligne}")
  list(GET champs 0 cible)
  list(GET champs 2 dossier)
  set(dossier_${cible} "${dossier}")
endforeach()

set(fautes "")
set(nombre 0)
foreach(ligne IN LISTS lignes)
  string(REPLACE "|" ";" champs "${ligne}")
  list(GET champs 0 cible)
  list(GET champs 1 genre)
  list(GET champs 2 dossier)
  list(GET champs 3 declares)
  list(GET champs 4 interdits)
  list(GET champs 5 sources)
  string(REPLACE "," ";" declares "${declares}")
  string(REPLACE "," ";" interdits "${interdits}")
  string(REPLACE "," ";" sources "${sources}")
  if(NOT interdits STREQUAL "-")
    string(APPEND fautes "  ${cible}: a logic library linked with ${interdits}\n")
  endif()
  couche_de("${dossier}" ici)
  if(ici_rang STREQUAL "")
    string(APPEND fautes "  ${cible}: its folder ${dossier}/ is in no layer of cmake/Couches.cmake\n")
    continue()
  endif()
  set(permis "${dossier}")
  foreach(dep IN LISTS declares)
    if(dep STREQUAL "-" OR NOT DEFINED dossier_${dep})
      continue()
    endif()
    list(APPEND permis "${dossier_${dep}}")
    couche_de("${dossier_${dep}}" la)
    if(NOT la_rang STREQUAL "" AND la_rang GREATER ici_rang)
      string(APPEND fautes "  ${cible}: declares ${dep}, of the layer ${la_couche} above its own (${ici_couche})\n")
    endif()
  endforeach()
  foreach(source IN LISTS sources)
    if(NOT EXISTS "${source}")
      continue()
    endif()
    file(RELATIVE_PATH relatif "${RACINE}" "${source}")
    file(STRINGS "${source}" inclusions REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(inclusion IN LISTS inclusions)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" chemin "${inclusion}")
      math(EXPR nombre "${nombre} + 1")
      get_filename_component(inclus "${chemin}" DIRECTORY)
      # A file of the same folder, named without its folder.
      if(inclus STREQUAL "")
        continue()
      endif()
      # The tests share the helpers of tests/.
      if(genre STREQUAL "test" AND chemin MATCHES "^tests/")
        continue()
      endif()
      # What links the engine QORECX (a converter plug-in) includes its C services, and nothing
      # else of exchange/.
      if(chemin STREQUAL "exchange/qorecxservices.h" AND "QORECX" IN_LIST declares)
        continue()
      endif()
      if(NOT inclus IN_LIST permis)
        string(APPEND fautes "  ${relatif}: includes \"${chemin}\", but ${cible} does not declare the library of ${inclus}/\n")
        continue()
      endif()
      couche_de("${inclus}" la)
      if(la_rang STREQUAL "")
        string(APPEND fautes "  ${relatif}: includes \"${chemin}\", whose folder is in no layer of cmake/Couches.cmake\n")
      elseif(la_rang GREATER ici_rang)
        string(APPEND fautes "  ${relatif}: includes \"${chemin}\", of the layer ${la_couche} above its own (${ici_couche})\n")
      endif()
      if(genre STREQUAL "logique")
        est_fenetres("${inclus}" fenetres)
        if(fenetres)
          string(APPEND fautes "  ${relatif}: includes \"${chemin}\", but ${cible} is a logic library: it never includes windows\n")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(fautes)
  message(FATAL_ERROR "Includes outside the declared dependencies or the layers:\n${fautes}")
endif()
if(nombre EQUAL 0)
  message(FATAL_ERROR "No include was read: the manifest ${MANIFESTE} is empty or wrong.")
endif()
message(STATUS "${nombre} includes, each within the declared dependencies and the layers.")
