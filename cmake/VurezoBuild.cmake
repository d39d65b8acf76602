# Build helpers shared by every folder.

include(VurezoSanitize)

find_program(VZ_CCACHE ccache)
if(VZ_CCACHE)
  # Precompiled headers and ccache get on together only with these sloppiness settings.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${VZ_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

set(VZ_WARNINGS -Wall -Wextra)

# Headers that nearly every translation unit includes, compiled once per target.
set(VZ_PCH_CORE <QString> <QStringList> <QByteArray> <QVariant> <QList> <QHash> <QMap>
                <memory> <string> <vector> <functional> <optional>)
set(VZ_PCH_WIDGETS ${VZ_PCH_CORE} <QWidget> <QApplication>)

function(vz_apply_common target)
  target_compile_options(${target} PRIVATE ${VZ_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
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
# order, then tools/ and apps/. The tests mirror the same list.
set(VZ_ORDRE_DOSSIERS core shell company dialogs)
function(vz_dossiers_metier resultat)
  set(derniers tools apps)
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

# vz_add_library(<target> [WIDGETS] [SOURCES ...] [DEPS ...] [PRIVATE_DEPS ...])
# A static library; without SOURCES, every .cpp of the folder (not recursive).
function(vz_add_library name)
  cmake_parse_arguments(A "WIDGETS" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  vz_apply_common(${name})
  if(A_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
    target_precompile_headers(${name} PRIVATE ${VZ_PCH_WIDGETS})
  else()
    target_link_libraries(${name} PUBLIC Qt6::Core)
    target_precompile_headers(${name} PRIVATE ${VZ_PCH_CORE})
  endif()
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# vz_add_test(<target> [GUI] [SOURCES ...] [DEPS ...])
# A GoogleTest program; GUI tests get a QApplication on the offscreen platform,
# the others a QCoreApplication. Each test case is its own ctest. The test mains pin
# the time zone and the locale (tests/support/environnement.h).
function(vz_add_test name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${A_SOURCES})
  vz_apply_common(${name})
  if(A_GUI)
    target_link_libraries(${name} PRIVATE vz_testmain_gui)
    target_precompile_headers(${name} PRIVATE ${VZ_PCH_WIDGETS} <gtest/gtest.h>)
  else()
    target_link_libraries(${name} PRIVATE vz_testmain_core)
    target_precompile_headers(${name} PRIVATE ${VZ_PCH_CORE} <gtest/gtest.h>)
  endif()
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  # A case's ctest name is the name its suite gives it (vztest::NomLisible), never its printed value.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# vz_add_tool(<target> SOURCES ... DEPS ...): a command-line program.
function(vz_add_tool name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  vz_apply_common(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
endfunction()
