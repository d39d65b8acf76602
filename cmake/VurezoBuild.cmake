# Build helpers shared by every folder.

include(VurezoSanitize)

find_program(VZ_CCACHE ccache)
if(VZ_CCACHE)
  # Precompiled headers and ccache get on together only with these sloppiness settings. In its
  # depend mode ccache takes a unit's inputs from the compiler's dependency file (ninja asks for
  # one) instead of running the preprocessor first: a miss, every unit of a fresh build, then costs
  # a few percent more than the compiler alone instead of a third more.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_DEPEND=1 ${VZ_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Linking with lld when the compiler can: the tests' and the program's links are the part of a
# fresh build that cannot run in parallel, and lld does them several times faster than ld.
option(VZ_LLD "Link with lld when available" ON)
if(VZ_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld VZ_LLD_DISPONIBLE)
  if(VZ_LLD_DISPONIBLE)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Unity builds: each target of ours compiles its sources by batches of VZ_UNITY_LOT files, each
# batch one translation unit, so that the headers, the precompiled header and the inline code of
# Qt and of the standard library are compiled once per batch instead of once per file. The files
# of one batch share a translation unit, so the batches are made at configure time by
# cmake/lots_unity.py, which never puts together two files that define the same file-local name
# (anonymous namespace, static, const, a class or a macro of the file); files are taken in name
# order, each into the first batch where it fits. A local name added to a file after configuring
# that meets another of its batch is a redefinition error: running cmake again remakes the
# batches. A `using namespace` of one file also reaches the files after it in its batch.
# VZ_UNITY=OFF builds file by file.
#
# The batch files are ours, not CMake's (whose batch files name their sources by absolute path):
# each includes its sources by a path relative to itself, so that two checkouts of the tree, each
# building in its own build/, compile identical batches and share the compiler cache.
option(VZ_UNITY "Compile each target by batches of files (unity build)" ON)
set(VZ_UNITY_LOT 16 CACHE STRING "Files per unity batch")
if(VZ_UNITY)
  # The system's interpreter first: a wrapper (pyenv) costs a second per call, one call a target.
  find_program(VZ_PYTHON python3 HINTS /usr/bin)
  if(NOT VZ_PYTHON)
    message(STATUS "python3 absent : compilation fichier par fichier")
    set(VZ_UNITY OFF)
  endif()
endif()

set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/cmake/lots_unity.py)

# vz_ecrit_si_change(<file> <content>): a file the build writes at configure time, written only
# when its content changes, so that configuring again recompiles nothing.
function(vz_ecrit_si_change fichier contenu)
  set(ancien "")
  if(EXISTS "${fichier}")
    file(READ "${fichier}" ancien)
  endif()
  if(NOT ancien STREQUAL contenu)
    file(WRITE "${fichier}" "${contenu}")
  endif()
endfunction()

# vz_unity(<target>): the target's C++ sources compiled by batches (see VZ_UNITY above). A file
# that moc reads for its own meta-objects (Q_OBJECT, an included .moc) is compiled alone. The
# batched files stay among the target's sources, marked as headers, so that IDEs and the include
# check still see them.
function(vz_unity target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dossier ${target} SOURCE_DIR)
  set(cpp "")
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.cpp$" AND NOT s MATCHES "^\\$<")
      if(NOT IS_ABSOLUTE "${s}")
        set(s "${dossier}/${s}")
      endif()
      file(STRINGS "${s}" meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|\\.moc\"" LIMIT_COUNT 1)
      if(NOT meta)
        list(APPEND cpp "${s}")
      endif()
    endif()
  endforeach()
  list(LENGTH cpp n)
  if(n LESS 2)
    return()
  endif()
  execute_process(
    COMMAND ${VZ_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/lots_unity.py ${PROJECT_SOURCE_DIR}
            ${PROJECT_BINARY_DIR}/lots_unity.json ${VZ_UNITY_LOT} ${cpp}
    OUTPUT_VARIABLE lots RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "lots_unity.py a échoué pour ${target}")
  endif()
  string(REPLACE "\n" ";" lots "${lots}")
  set(numeros "")
  foreach(ligne IN LISTS lots)
    if(ligne MATCHES "^([0-9]+)\\|(.*)$")
      list(APPEND lot_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
      list(APPEND numeros ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES numeros)
  get_target_property(binaire ${target} BINARY_DIR)
  set(rep "${binaire}/lots/${target}")
  get_property(deja GLOBAL PROPERTY VZ_SOURCES_EN_LOT)
  foreach(i IN LISTS numeros)
    list(LENGTH lot_${i} taille)
    if(taille LESS 2)
      continue()
    endif()
    set(contenu "// Batch ${i} of ${target}, written by the build (cmake/VurezoBuild.cmake, vz_unity).\n")
    foreach(s IN LISTS lot_${i})
      if(s IN_LIST deja)
        message(FATAL_ERROR "${s} est compilé par deux cibles : il ne peut entrer dans un lot")
      endif()
      list(APPEND deja "${s}")
      file(RELATIVE_PATH relatif "${rep}" "${s}")
      string(APPEND contenu "#include \"${relatif}\"\n")
    endforeach()
    set(fichier "${rep}/lot${i}.cpp")
    vz_ecrit_si_change("${fichier}" "${contenu}")
    set_source_files_properties(${lot_${i}} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE "${fichier}")
  endforeach()
  set_property(GLOBAL PROPERTY VZ_SOURCES_EN_LOT "${deja}")
  # In a batch every file is an included one, for which GCC warns of a class with a base or member
  # of a type of the file's anonymous namespace (a test's parameters, a tree of the file), as it
  # would in a header; within one file, as here, that is sound.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# The build prints no warning; CI's build keeps it so (VZ_WERROR=ON makes each an error).
option(VZ_WERROR "Treat compiler warnings as errors" OFF)
set(VZ_WARNINGS -Wall -Wextra)
if(VZ_WERROR)
  list(APPEND VZ_WARNINGS -Werror)
endif()

# Headers that nearly every translation unit includes, compiled once for the whole build per
# kind of target (logic, windows, tests of each) and reused by every target of that kind: one
# precompiled header per target would cost the build tens of them, 150 MB and seconds each.
set(VZ_PCH_CORE <QString> <QStringList> <QByteArray> <QVariant> <QList> <QHash> <QMap>
                <memory> <string> <vector> <functional> <optional>)
set(VZ_PCH_WIDGETS ${VZ_PCH_CORE} <QWidget> <QApplication>)

# Tests are compiled without optimisation: their translation units are mostly assertion macros,
# on which the optimiser spends two thirds of their compile time for no gain (the code they test is
# in the libraries, optimised). Nor with line tables, a fifth of what is left: a failing test names
# its file and line itself, and a crash's backtrace keeps the libraries' lines. Every target that
# reuses a test precompiled header is compiled at the level the header was made with (a mismatch
# can crash GCC).
set(VZ_OPTIM_TESTS $<$<CONFIG:RelWithDebInfo,Release>:-O0 -g0>)

# vz_precompile(<target> CORE|WIDGETS|TEST_CORE|TEST_WIDGETS): the target reuses the shared
# precompiled header of its kind, made on first use by a library that holds nothing else.
function(vz_precompile target genre)
  set(porteur vz_pch_${genre})
  string(TOLOWER ${porteur} porteur)
  if(NOT TARGET ${porteur})
    set(vide ${PROJECT_BINARY_DIR}/pch/${porteur}.cpp)
    if(NOT EXISTS ${vide})
      file(WRITE ${vide} "// Holds the shared precompiled header only.\n")
    endif()
    add_library(${porteur} STATIC ${vide})
    set_target_properties(${porteur} PROPERTIES AUTOMOC OFF)
    target_compile_options(${porteur} PRIVATE ${VZ_WARNINGS})
    # clang writes the header's time into it unless told not to, and ccache then misses every
    # unit that reads it.
    target_compile_options(${porteur} PRIVATE $<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>)
    target_compile_definitions(${porteur} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
    if(genre MATCHES "^TEST_")
      target_compile_options(${porteur} PRIVATE ${VZ_OPTIM_TESTS})
    endif()
    if(genre STREQUAL "CORE")
      target_link_libraries(${porteur} PUBLIC Qt6::Core)
      target_precompile_headers(${porteur} PRIVATE ${VZ_PCH_CORE})
    elseif(genre STREQUAL "WIDGETS")
      target_link_libraries(${porteur} PUBLIC Qt6::Widgets)
      target_precompile_headers(${porteur} PRIVATE ${VZ_PCH_WIDGETS})
    elseif(genre STREQUAL "TEST_CORE")
      target_link_libraries(${porteur} PUBLIC Qt6::Core GTest::gtest)
      target_precompile_headers(${porteur} PRIVATE ${VZ_PCH_CORE} <gtest/gtest.h>)
    else()
      target_link_libraries(${porteur} PUBLIC Qt6::Widgets GTest::gtest)
      target_precompile_headers(${porteur} PRIVATE ${VZ_PCH_WIDGETS} <gtest/gtest.h>)
    endif()
  endif()
  # A precompiled header is only good for the optimisation level it was made with.
  if(genre MATCHES "^TEST_")
    target_compile_options(${target} PRIVATE ${VZ_OPTIM_TESTS})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${porteur})
endfunction()

# vz_precompile_restants(): every target of ours that chose no precompiled header (helper programs,
# the test mains, the fuzz replays, the programs' mains) reuses the logic's, made with the same
# flags as theirs: most of such a unit's time is the Qt headers. Called once every target exists.
# A target with C sources keeps none (the header is C++), nor do the libraries that hide their
# symbols and the fuzzing programs, compiled with options the header was not made with.
function(vz_precompile_restants)
  get_property(cibles GLOBAL PROPERTY VZ_CIBLES)
  foreach(cible IN LISTS cibles)
    get_target_property(reprise ${cible} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(propres ${cible} PRECOMPILE_HEADERS)
    get_target_property(visibilite ${cible} CXX_VISIBILITY_PRESET)
    get_target_property(sources ${cible} SOURCES)
    set(sources_c ${sources})
    list(FILTER sources_c INCLUDE REGEX "\\.c$")
    if(reprise OR propres OR sources_c OR visibilite OR cible MATCHES "^fuzz_")
      continue()
    endif()
    vz_precompile(${cible} CORE)
  endforeach()
endfunction()

# vz_moc_si_besoin(<target>): moc runs only for a target one of whose sources or folder's headers
# declares a Qt meta-object (Q_OBJECT, Q_GADGET, Q_NAMESPACE); the others have no moc step and no
# generated translation unit to compile.
function(vz_moc_si_besoin target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dossier ${target} SOURCE_DIR)
  file(GLOB entetes "${dossier}/*.h")
  foreach(s IN LISTS sources entetes)
    if(NOT IS_ABSOLUTE "${s}")
      set(s "${dossier}/${s}")
    endif()
    if(EXISTS "${s}")
      file(STRINGS "${s}" meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(meta)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        return()
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

function(vz_apply_common target)
  vz_moc_si_besoin(${target})
  if(VZ_UNITY)
    vz_unity(${target})
  endif()
  target_compile_options(${target} PRIVATE ${VZ_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
  # Every target of ours has its includes checked (vz_ecrit_manifeste_inclusions).
  set_property(GLOBAL APPEND PROPERTY VZ_CIBLES ${target})
endfunction()

# Adds the subfolders of DIR that hold a CMakeLists.txt, in name order.
function(vz_add_subdirectories dir)
  file(GLOB children RELATIVE ${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${dir}/${child})
    endif()
  endforeach()
endfunction()

# The folders above the platform that hold a CMakeLists.txt, in build order: the subsystems
# named in VZ_ORDRE_DOSSIERS first, any other subsystem folder (a new one) after them in name
# order, then the shell proper (shell/, on top of every subsystem), tools/ and apps/. The tests
# mirror the same list.
set(VZ_ORDRE_DOSSIERS core company dialogs session)
function(vz_dossiers_metier resultat)
  set(derniers shell tools apps)
  file(GLOB enfants RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/*)
  list(SORT enfants)
  set(dossiers)
  foreach(d ${VZ_ORDRE_DOSSIERS})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${d}/CMakeLists.txt)
      list(APPEND dossiers ${d})
    endif()
  endforeach()
  foreach(d ${enfants})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${d}/CMakeLists.txt AND NOT d IN_LIST VZ_ORDRE_DOSSIERS
       AND NOT d IN_LIST derniers AND NOT d MATCHES "^(platform|tests|bench|fuzz|build.*)$")
      list(APPEND dossiers ${d})
    endif()
  endforeach()
  foreach(d ${derniers})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${d}/CMakeLists.txt)
      list(APPEND dossiers ${d})
    endif()
  endforeach()
  set(${resultat} ${dossiers} PARENT_SCOPE)
endfunction()

# vz_add_library(<target> [WIDGETS] [SHARED] [SOURCES ...] [DEPS ...] [PRIVATE_DEPS ...])
# A static library; without SOURCES, every .cpp of the folder (not recursive). SHARED makes a
# shared library: the platform layers that must be one per process (the program and the server
# library it loads share them) are built so. Every library links Qt, whose targets make the code
# position-independent, so the static business libraries also link into the server library Velnor.
# The shared ones are built into build/lib.
function(vz_add_library name)
  cmake_parse_arguments(A "WIDGETS;SHARED" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  if(A_SHARED)
    add_library(${name} SHARED ${A_SOURCES})
    # All in one folder: every process looks each library it needs (Qt's and the system's too)
    # up along its run path, one failed open per folder before the system's, so one folder
    # instead of one per library saves hundreds of them at every start of a program or test.
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  vz_apply_common(${name})
  if(A_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
    vz_precompile(${name} WIDGETS)
  else()
    target_link_libraries(${name} PUBLIC Qt6::Core)
    vz_precompile(${name} CORE)
  endif()
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  if(NOT A_WIDGETS)
    set_property(GLOBAL APPEND PROPERTY VZ_CIBLES_LOGIQUE ${name})
  endif()
endfunction()

# vz_add_test(<target> [GUI | FENETRES] [UN_PAR_PROCESSUS] [ISOLES suite...] [SOURCES ...] [DEPS ...])
# A GoogleTest program; GUI tests get a QApplication on the offscreen platform,
# the others a QCoreApplication. FENETRES tests (windows over business logic) are GUI tests
# with the windows' screen installed (core::installeEcranFenetres), as the program has it. The
# test mains pin the time zone and the locale (tests/support/environnement.h).
# Their environment asks the data engine to copy each base design after its first making
# (VZ_MODELES_BASES, core/schema.h): most cases start from a new company.
# Each suite of several cases is one ctest, "<target>:<suite>.*", that runs its cases in one
# process, one after the other (cmake/DecouvreTests.cmake); the cases of the suites named after
# ISOLES, and of every suite with UN_PAR_PROCESSUS, each run in a process of their own and are
# their own ctest, "<suite>.<case>" (a case that must start from a fresh process: one that ends
# its own process or needs what only a process's start sets up).
function(vz_add_test name)
  cmake_parse_arguments(A "GUI;FENETRES;UN_PAR_PROCESSUS" "" "SOURCES;DEPS;ISOLES" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${A_SOURCES})
  vz_apply_common(${name})
  if(A_FENETRES)
    target_link_libraries(${name} PRIVATE vz_testmain_fenetres)
    vz_precompile(${name} TEST_WIDGETS)
  elseif(A_GUI)
    target_link_libraries(${name} PRIVATE vz_testmain_gui)
    vz_precompile(${name} TEST_WIDGETS)
  else()
    target_link_libraries(${name} PRIVATE vz_testmain_core)
    vz_precompile(${name} TEST_CORE)
  endif()
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  if(A_UN_PAR_PROCESSUS)
    set(A_ISOLES "*")
  endif()
  vz_decouvre_tests(${name} "${A_ISOLES}"
    "ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;VZ_MODELES_BASES=1]==] TIMEOUT 300")
endfunction()

# vz_decouvre_tests(<target> <isolated suites> <properties>): ctest lists the cases of the test
# program when it starts, whenever the program is newer than the list (cmake/DecouvreTests.cmake).
function(vz_decouvre_tests name isoles proprietes)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  set(liste "${base}_tests.cmake")
  set(script "${PROJECT_SOURCE_DIR}/cmake/DecouvreTests.cmake")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"if(EXISTS [==[$<TARGET_FILE:${name}>]==])
  if(NOT EXISTS [==[${liste}]==] OR NOT [==[${liste}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${name}>]==]
     OR NOT [==[${liste}]==] IS_NEWER_THAN [==[${script}]==]
     OR NOT [==[${liste}]==] IS_NEWER_THAN \${CMAKE_CURRENT_LIST_FILE})
    set(VZ_PROGRAMME [==[$<TARGET_FILE:${name}>]==])
    set(VZ_CIBLE ${name})
    set(VZ_DOSSIER [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(VZ_LISTE [==[${liste}]==])
    set(VZ_ISOLES [==[${isoles}]==])
    set(VZ_PROPRIETES [===[${proprietes}]===])
    include([==[${script}]==])
  endif()
  include([==[${liste}]==])
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# vz_add_tool(<target> SOURCES ... DEPS ...): a command-line program.
function(vz_add_tool name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  vz_apply_common(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
endfunction()

# The libraries a target reaches through what it declares (its own links, then what each
# library passes on), in `out`.
function(vz_dependances_atteintes cible out)
  set(vues "")
  get_target_property(a_voir ${cible} LINK_LIBRARIES)
  if(NOT a_voir)
    set(a_voir "")
  endif()
  while(a_voir)
    list(POP_FRONT a_voir dep)
    if(dep MATCHES "^\\$<" OR NOT TARGET ${dep} OR dep IN_LIST vues)
      continue()
    endif()
    list(APPEND vues ${dep})
    get_target_property(suivantes ${dep} INTERFACE_LINK_LIBRARIES)
    if(suivantes)
      list(APPEND a_voir ${suivantes})
    endif()
  endwhile()
  set(${out} ${vues} PARENT_SCOPE)
endfunction()

# Writes the manifest the include check reads (cmake/VerifieInclusions.cmake): one line per
# target of ours (library, tool, program, test), "target|kind|folder|declared|widgets|sources":
# its kind (logic for a library without widgets, test under tests/, code otherwise), its folder,
# the targets of ours it declares itself (never those it reaches through them), the widget
# libraries a logic library reaches, and the files whose includes are read.
function(vz_ecrit_manifeste_inclusions fichier)
  get_property(logiques GLOBAL PROPERTY VZ_CIBLES_LOGIQUE)
  get_property(cibles GLOBAL PROPERTY VZ_CIBLES)
  set(fenetres Qt6::Widgets vz_forms vz_qorctl vz_qorcmn)
  set(contenu "")
  foreach(cible IN LISTS cibles)
    get_target_property(dossier ${cible} SOURCE_DIR)
    file(RELATIVE_PATH dossier "${PROJECT_SOURCE_DIR}" "${dossier}")
    if(dossier MATCHES "^tests(/|$)")
      set(genre test)
    elseif(cible IN_LIST logiques)
      set(genre logique)
    else()
      set(genre code)
    endif()
    get_target_property(liens ${cible} LINK_LIBRARIES)
    set(declares "")
    foreach(dep IN LISTS liens)
      if(dep IN_LIST cibles AND NOT dep IN_LIST declares)
        list(APPEND declares ${dep})
      endif()
    endforeach()
    set(interdits "")
    if(genre STREQUAL "logique")
      vz_dependances_atteintes(${cible} atteintes)
      foreach(dep IN LISTS atteintes)
        if(dep IN_LIST fenetres)
          list(APPEND interdits ${dep})
        endif()
      endforeach()
    endif()
    foreach(liste declares interdits)
      if(NOT ${liste})
        set(${liste} "-")
      endif()
    endforeach()
    get_target_property(sources ${cible} SOURCES)
    # The headers of a test folder are not among its sources.
    get_target_property(d ${cible} SOURCE_DIR)
    file(GLOB entetes "${d}/*.h")
    list(APPEND sources ${entetes})
    list(REMOVE_DUPLICATES sources)
    set(absolues "")
    foreach(s IN LISTS sources)
      if(NOT IS_ABSOLUTE "${s}")
        set(s "${d}/${s}")
      endif()
      # The unity batches (vz_unity) are the build's own files.
      if(s MATCHES "^${PROJECT_BINARY_DIR}/")
        continue()
      endif()
      list(APPEND absolues "${s}")
    endforeach()
    string(REPLACE ";" "," declares "${declares}")
    string(REPLACE ";" "," interdits "${interdits}")
    string(REPLACE ";" "," absolues "${absolues}")
    string(APPEND contenu "${cible}|${genre}|${dossier}|${declares}|${interdits}|${absolues}\n")
  endforeach()
  file(WRITE "${fichier}" "${contenu}")
endfunction()
