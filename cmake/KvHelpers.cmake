# Shared helpers for module CMakeLists files.

# kv_discover_tests(<target> [VAR=value...]): one ctest entry per test case, each run with
# KV_SOURCE_DIR, KV_BIN_DIR and the given variables. gtest_discover_tests cannot pass a list
# through ENVIRONMENT, so the variables are set by an include file that runs after discovery.
# A test case may take five minutes, ten under the sanitizers, which run the same work some
# three to five times slower.
function(kv_discover_tests name)
  if(KV_SANITIZE)
    set(timeout 600)
  else()
    set(timeout 300)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 TEST_LIST ${name}_TESTS PROPERTIES TIMEOUT ${timeout})
  set(env "KV_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "KV_BIN_DIR=${CMAKE_BINARY_DIR}/bin" ${ARGN})
  list(JOIN env ";" env_joined)
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_env.cmake)
  file(WRITE ${env_file}
    "foreach(kv_test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${kv_test}\" PROPERTIES ENVIRONMENT \"${env_joined}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()

# kv_build_tree (kv/build_tree.h): how a test or tool run from the build finds the
# source tree and the build's outputs. Flags that named this machine's folders
# would keep every clone from reusing another's compiled objects, so the only
# path compiled in is the source tree's place relative to the bin folder.
file(RELATIVE_PATH kv_source_dir_from_bin ${CMAKE_BINARY_DIR}/bin ${CMAKE_SOURCE_DIR})
add_library(kv_build_tree INTERFACE)
target_include_directories(kv_build_tree INTERFACE ${CMAKE_CURRENT_LIST_DIR}/include)
target_compile_definitions(kv_build_tree INTERFACE KV_SOURCE_DIR_FROM_BIN="${kv_source_dir_from_bin}")

# Most of a test file's compile is spent parsing GoogleTest and, for the Qt
# tests, the Qt Widgets headers, so every test program takes them from one of two
# precompiled headers: the Qt one for the tests on fw_test's QApplication main,
# the plain one for all others. A precompiled header is only valid with the same
# code model, hence -fPIC on every test object (the Qt libraries ask for it on
# their users anyway, so without it some tests would be PIE and others PIC). The
# headers are named with angle brackets only: the generated header then reads
# the same in every build folder, so the compiler cache serves the precompiled
# header, and with it the objects made with it, to a clone in another folder.
set(kv_test_pch_plain
  <gtest/gtest.h> <algorithm> <chrono> <cstdint> <cstring> <functional> <map> <memory> <string>
  <string_view> <thread> <vector>)
set(kv_test_pch_qt ${kv_test_pch_plain}
  <QApplication> <QAction> <QComboBox> <QDir> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QMdiArea>
  <QPushButton> <QTableView> <QTimer> <QWidget>)

# In the optimised build a test object's full debug information (variable
# tracking through inlined GoogleTest code) costs a third of its compile time;
# line tables still give a failing test's backtrace its files and lines.
set(kv_test_compile_options -fPIC $<$<CONFIG:RelWithDebInfo>:-g1>)
if(KV_TEST_PCH)
  # GCC 12 forgets that code restored from a precompiled header comes from a
  # system header when it warns after inlining, and the known false positives
  # about std::string's copies in its library headers then reach the tests.
  list(APPEND kv_test_compile_options -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
endif()

# kv_test_pch(<test target> <kind> <libs...>): the test reuses the precompiled header of
# <kind> (plain or qt), made the first time by a program with nothing of its own that
# links <libs> as the tests do, so that its compile flags are theirs.
function(kv_test_pch name kind)
  target_compile_options(${name} PRIVATE ${kv_test_compile_options})
  if(NOT KV_TEST_PCH)
    return()
  endif()
  set(owner kv_test_pch_${kind})
  if(NOT TARGET ${owner})
    set(source ${CMAKE_BINARY_DIR}/pch/${owner}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The owner of the tests' precompiled header: it has no code of its own.\n")
    add_executable(${owner} ${source})
    set_target_properties(${owner} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
    target_link_libraries(${owner} PRIVATE ${ARGN})
    target_compile_options(${owner} PRIVATE ${kv_test_compile_options})
    target_precompile_headers(${owner} PRIVATE ${kv_test_pch_${kind}})
  endif()
  target_precompile_headers(${name} REUSE_FROM ${owner})
endfunction()

# kv_add_test(<name> SOURCES <files...> [LIBS <targets...>] [ENV <VAR=value...>])
# One GoogleTest binary; each test case becomes one ctest entry.
function(kv_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  kv_test_pch(${name} plain GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  kv_discover_tests(${name} ${ARG_ENV})
endfunction()

# kv_add_test_nomain: same, but the test supplies its own main() (e.g. fw/test's QApplication main).
function(kv_add_test_nomain name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  if(fw_test IN_LIST ARG_LIBS)
    kv_test_pch(${name} qt fw_test GTest::gtest GTest::gmock Threads::Threads)
  else()
    kv_test_pch(${name} plain GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  endif()
  kv_discover_tests(${name} ${ARG_ENV})
endfunction()

# kv_link_qt_test(<target>): QTest's key and mouse input for a test program. Qt6::Test
# also hands its users their own source and build folders as compile definitions
# (for QFINDTESTDATA, which no test uses); those would keep another clone from
# reusing the objects, so they are left out.
function(kv_link_qt_test name)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  get_target_property(definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${definitions}")
  target_link_libraries(${name} PRIVATE Qt6::Test)
endfunction()

# kv_add_fuzz(<name> SOURCES <files...> [LIBS <targets...>] CORPUS <dir>)
# The source defines LLVMFuzzerTestOneInput. Under the fuzz preset it becomes a libFuzzer
# program; otherwise it is linked with a replay main and every seed file of CORPUS is run as a test.
function(kv_add_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(KV_FUZZ)
    # The leak check's suppressions, for the fuzz programs only.
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/lsan_suppressions.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    add_test(NAME fuzz_replay_${name} COMMAND ${name} ${ARG_CORPUS})
    set_tests_properties(fuzz_replay_${name} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# kv_add_bench(<name> SOURCES <files...> [LIBS <targets...>]) — a benchmark program, never a test.
function(kv_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Threads::Threads)
endfunction()

# kv_add_version(<target>): the deliverable carries its version record (read by the
# workstation's GetVersionInfo) and exports it as <target>_version.
function(kv_add_version target)
  if(NOT TARGET ${target})
    return()
  endif()
  string(MAKE_C_IDENTIFIER "${target}" ident)
  set(version "${PROJECT_VERSION}")
  if(NOT version)
    set(version "0.0.0.0")
  endif()
  set(source ${CMAKE_BINARY_DIR}/version/${target}_version.c)
  file(CONFIGURE OUTPUT ${source} CONTENT
"/* Generated: the version record of ${target}. */
__attribute__((visibility(\"default\"), used)) const char ${ident}_version[] = \"\\x01KVVERSION\\x02\" \"${version}\";
")
  target_sources(${target} PRIVATE ${source})
  # A C file: the test programs' precompiled headers are C++ only.
  set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
