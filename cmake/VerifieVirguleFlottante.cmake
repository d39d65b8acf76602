# The flags that change how doubles compute: a folder whose numbers must come out bit for bit
# (the VAT return: exact comparisons, a rounding threshold, 18 digits written) refuses them.
#   vz_refuse_virgule_flottante_relachee(<folder> <flags...>): a configuration error naming the flag.
# As a script, for its own test: cmake -DDRAPEAUX="-O2 -ffast-math" -P cmake/VerifieVirguleFlottante.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.25)
endif()
set(VZ_DRAPEAUX_VIRGULE_FLOTTANTE
  -ffast-math -Ofast -funsafe-math-optimizations -fassociative-math -freciprocal-math
  -ffinite-math-only -fno-signed-zeros -fno-trapping-math -ffp-model=fast -ffp-model=aggressive
  -ffp-contract=fast -fcx-limited-range -mfpmath=387 -mfpmath=both -fexcess-precision=fast
  -fapprox-func -menable-unsafe-fp-math)

function(vz_refuse_virgule_flottante_relachee dossier)
  set(drapeaux "${ARGN}")
  separate_arguments(drapeaux)
  foreach(d IN LISTS drapeaux)
    if(d IN_LIST VZ_DRAPEAUX_VIRGULE_FLOTTANTE)
      message(FATAL_ERROR "${dossier} : le drapeau ${d} change la sémantique des nombres à virgule flottante ; "
                          "les montants de la déclaration de TVA doivent rester exacts au bit près.")
    endif()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  vz_refuse_virgule_flottante_relachee("essai" "${DRAPEAUX}")
  message(STATUS "drapeaux acceptés : ${DRAPEAUX}")
endif()
