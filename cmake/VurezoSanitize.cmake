# Build options for finding memory and undefined-behaviour faults; neither is on by default.
#
# VZ_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer on every target, in a build
#   folder of its own (build-asan); any report stops the test that met it.
# VZ_BUILD_FUZZ: the fuzz targets of fuzz/ (libFuzzer), built with clang; implies the sanitizers.

option(VZ_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VZ_BUILD_FUZZ "Build the fuzz targets (clang and libFuzzer, run on demand)" OFF)

if(VZ_SANITIZE OR VZ_BUILD_FUZZ)
  set(VZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${VZ_SANITIZERS})
  add_link_options(${VZ_SANITIZERS})
endif()

# Shared libraries and plug-ins link with -Wl,--no-undefined, so that a symbol they miss fails the
# link instead of their loading. Under the sanitizers clang puts the runtime in the executables only,
# and a library's calls into it stay undefined until it is loaded: there the check is left out.
if(VZ_SANITIZE OR VZ_BUILD_FUZZ)
  set(VZ_LIEN_SANS_INDEFINI "")
else()
  set(VZ_LIEN_SANS_INDEFINI -Wl,--no-undefined)
endif()

if(VZ_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VZ_BUILD_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  # Coverage feedback everywhere; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
