# Run by ctest (test "Sources.MontantSigneParSonAssistant"). The signed amount of a line is
# Sens x Nz(Signe, 1) x Montant: older rows carry a positive amount with Signe -1, and a row whose
# Signe is empty must count as 1, not drop out of a sum. Queries take the expression from
# core::SqlMontantSigne and its kin (core/montantsigne.h); an SQL text that multiplies by Sens or
# Signe itself is refused here, so that the rule is written once.
#
#   cmake -DRACINE=<source root> -P VerifieMontantSigne.cmake

cmake_minimum_required(VERSION 3.25)

# Files that must write the rule themselves, with their reason.
set(permis
    # The helpers themselves.
    core/montantsigne.cpp
    core/montantsigne.h
)

file(GLOB_RECURSE fichiers RELATIVE "${RACINE}" "${RACINE}/*.cpp" "${RACINE}/*.h")
set(fautes "")
foreach(f IN LISTS fichiers)
  # Build folders, tests and benches (whose baselines write their own SQL on purpose) are not
  # the program.
  if(f MATCHES "^(build|tests/|bench/|fuzz/)" OR f IN_LIST permis)
    continue()
  endif()
  file(STRINGS "${RACINE}/${f}" lignes REGEX "\"")
  foreach(l IN LISTS lignes)
    if(l MATCHES "^[ \t]*//")
      continue()
    endif()
    # In SQL ("Sens * ", "* Nz(Signe", "* Ecr.Signe") or in the code reading a row
    # (nombre(rs, QStringLiteral("Signe")) * ...).
    if(l MATCHES "(^|[^A-Za-z0-9_])(Sens|Signe)\\]?[ \t]*\\*" OR
       l MATCHES "(Sens|Signe)\"\\)+[ \t]*\\*" OR
       l MATCHES "\\*[ \t]*-?[A-Za-z_:]+\\([A-Za-z_]+, QStringLiteral\\(\"(Sens|Signe)\"" OR l MATCHES "\\*[ \t]*Nz\\(([A-Za-z0-9_]+\\.)?(Sens|Signe)" OR l MATCHES "\\*[ \t]*[-(]?([A-Za-z0-9_]+\\.)?\\[?(Sens|Signe)([^A-Za-z0-9_]|$)")
      string(STRIP "${l}" l)
      list(APPEND fautes "${f}: ${l}")
    endif()
  endforeach()
endforeach()
if(fautes)
  list(JOIN fautes "\n" texte)
  message(FATAL_ERROR "An SQL text multiplies by Sens or Signe without core::SqlMontantSigne "
                      "(core/montantsigne.h):\n${texte}")
endif()
