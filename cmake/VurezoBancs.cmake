# The benchmarks' targets (bench/). In the benchmarks' own build (VZ_BUILD_BENCH, what bench/tous
# builds in Release) each benchmark is a program of its own. In the tests' build, where they only
# run once on a small size (test Bancs.TousEnPetit), they are one program, vz_bancs, that holds
# every benchmark's translation unit, each one's `main` renamed after it, and runs the benchmark
# its program name names: each bench_xxx is a hard link to it in the benchmark's folder, so that
# it runs there, restarts itself (/proc/self/exe, applicationFilePath) and is found by bench/tous
# as before. One link of the libraries instead of one per benchmark: most of their build time.
# Hard links and not symbolic ones: a benchmark that restarts itself by its own path must find
# its name there again. A benchmark's own names stay in its anonymous namespace: two benchmarks
# that defined the same class outside it would share one of the two definitions there.

if(VZ_BUILD_BENCH)
  set(VZ_BANCS_UNIQUE OFF)
else()
  set(VZ_BANCS_UNIQUE ON)
endif()

# vz_add_bench(<name> <sources>... LIBS <libraries>... [DEFINITIONS <definitions>...]
#              [DEPENDS <targets>...]): the benchmark <name>, its sources compiled with the
# definitions, linked with the libraries, built after the targets DEPENDS names (what it reads
# from the build: plug-ins, masters, pictures).
function(vz_add_bench name)
  cmake_parse_arguments(A "" "" "LIBS;DEFINITIONS;DEPENDS" ${ARGN})
  if(NOT VZ_BANCS_UNIQUE)
    add_executable(${name} ${A_UNPARSED_ARGUMENTS})
    set(cible ${name})
  else()
    # The one program calls this benchmark's main by another name (vz_bancs_programme): each
    # source is compiled through a file of the build that renames it, then includes the source
    # by a path relative to itself (as the unity batches do). Not by a definition on the command
    # line: GCC then refuses the precompiled header, which defines no `main`.
    set(sources "")
    foreach(s IN LISTS A_UNPARSED_ARGUMENTS)
      get_filename_component(s "${s}" ABSOLUTE)
      get_filename_component(base "${s}" NAME)
      set(fichier "${CMAKE_CURRENT_BINARY_DIR}/bancs/${name}/${base}")
      file(RELATIVE_PATH relatif "${CMAKE_CURRENT_BINARY_DIR}/bancs/${name}" "${s}")
      string(CONCAT contenu "// ${base} in the program of every benchmark, written by the build (cmake/VurezoBancs.cmake).\n"
                    "#define main vzbanc_${name}\n#include \"${relatif}\"\n")
      vz_ecrit_si_change("${fichier}" "${contenu}")
      set_source_files_properties("${s}" PROPERTIES HEADER_FILE_ONLY ON)
      list(APPEND sources "${s}" "${fichier}")
    endforeach()
    set(cible ${name}_objets)
    add_library(${cible} OBJECT ${sources})
    set_property(GLOBAL APPEND PROPERTY VZ_BANCS ${name})
    set_property(GLOBAL PROPERTY VZ_BANC_DOSSIER_${name} ${CMAKE_CURRENT_BINARY_DIR})
    set_property(GLOBAL PROPERTY VZ_BANC_DEPENDANCES_${name} ${A_DEPENDS})
  endif()
  vz_apply_common(${cible})
  target_link_libraries(${cible} PRIVATE ${A_LIBS})
  if(A_DEFINITIONS)
    target_compile_definitions(${cible} PRIVATE ${A_DEFINITIONS})
  endif()
  if(A_DEPENDS AND NOT VZ_BANCS_UNIQUE)
    add_dependencies(${cible} ${A_DEPENDS})
  endif()
  # A benchmark of windows reuses the windows' precompiled header: the widget headers are most of
  # its compile time. The others take the logic's with every target that chose none.
  vz_dependances_atteintes(${cible} atteintes)
  if(Qt6::Widgets IN_LIST atteintes)
    vz_precompile(${cible} WIDGETS)
  endif()
endfunction()

# vz_bancs_programme(): in the tests' build, the one program of every benchmark declared so far
# and its hard links, each a target named after its benchmark. Called once, after the folders.
function(vz_bancs_programme)
  if(NOT VZ_BANCS_UNIQUE)
    return()
  endif()
  get_property(bancs GLOBAL PROPERTY VZ_BANCS)
  list(SORT bancs)
  set(declarations "")
  set(table "")
  foreach(b IN LISTS bancs)
    string(APPEND declarations "int vzbanc_${b}(int argc, char** argv);\n")
    string(APPEND table "    { \"${b}\", vzbanc_${b} },\n")
  endforeach()
  set(contenu "// Every benchmark in one program, written by the build (cmake/VurezoBancs.cmake): it runs
// the one its program name names.

#include <cstdio>
#include <cstring>

${declarations}
namespace {

struct Banc
{
    const char* nom;
    int (*principal)(int, char**);
};

const Banc kBancs[] = {
${table}};

} // namespace

int main(int argc, char** argv)
{
    const char* chemin = argc > 0 && argv[0] ? argv[0] : \"\";
    const char* barre = std::strrchr(chemin, '/');
    const char* nom = barre ? barre + 1 : chemin;
    for (const Banc& b : kBancs)
        if (std::strcmp(nom, b.nom) == 0) return b.principal(argc, argv);
    std::fprintf(stderr, \"vz_bancs : « %s » n'est pas un benchmark ; lancez l'un de ses liens :\\n\", nom);
    for (const Banc& b : kBancs)
        std::fprintf(stderr, \"  %s\\n\", b.nom);
    return 2;
}
")
  set(fichier ${CMAKE_CURRENT_BINARY_DIR}/vz_bancs.cpp)
  vz_ecrit_si_change(${fichier} "${contenu}")
  add_executable(vz_bancs ${fichier})
  set_target_properties(vz_bancs PROPERTIES AUTOMOC OFF)
  target_compile_options(vz_bancs PRIVATE ${VZ_WARNINGS})
  foreach(b IN LISTS bancs)
    target_link_libraries(vz_bancs PRIVATE ${b}_objets)
  endforeach()
  # The links, all made by one command whenever the program is made again: the linker writes a
  # new file, which an old link would not name. A copy where the folder takes no hard link.
  set(liens "")
  set(script "")
  foreach(b IN LISTS bancs)
    get_property(dossier GLOBAL PROPERTY VZ_BANC_DOSSIER_${b})
    list(APPEND liens ${dossier}/${b})
    string(APPEND script "file(REMOVE [==[${dossier}/${b}]==])\n"
      "file(CREATE_LINK [==[$<TARGET_FILE:vz_bancs>]==] [==[${dossier}/${b}]==] COPY_ON_ERROR)\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/liens_bancs.cmake CONTENT "${script}")
  add_custom_command(OUTPUT ${liens}
    COMMAND ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_BINARY_DIR}/liens_bancs.cmake
    DEPENDS vz_bancs ${CMAKE_CURRENT_BINARY_DIR}/liens_bancs.cmake
    COMMENT "Liens des benchmarks vers vz_bancs"
    VERBATIM)
  # Each benchmark stays a target of its own name, built with what it reads from the build.
  foreach(b IN LISTS bancs)
    get_property(dossier GLOBAL PROPERTY VZ_BANC_DOSSIER_${b})
    get_property(dependances GLOBAL PROPERTY VZ_BANC_DEPENDANCES_${b})
    add_custom_target(${b} ALL DEPENDS ${dossier}/${b})
    if(dependances)
      add_dependencies(${b} ${dependances})
    endif()
  endforeach()
endfunction()
