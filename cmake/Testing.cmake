# plimb2_add_test(NAME n SOURCES ... LIBS ... LABELS ...)
# A GoogleTest binary, run by CTest as one test and labelled by subsystem.
# A test with the label "threads" also belongs to the target threads_tests,
# which the ThreadSanitizer build builds and runs alone.
enable_testing()
find_package(GTest REQUIRED)

# Under clang every test binary reuses one precompiled GoogleTest header (a test source spends
# a good part of its compile parsing it). One precompiled header per target would cost more than
# it saves; a shared one needs the same compile flags, so its target is a test-like executable.
option(PLIMB2_TEST_PCH "Test binaries share a precompiled GoogleTest header (clang)" ON)
function(plimb2_test_pch_target out)
  if(NOT PLIMB2_TEST_PCH OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  if(NOT TARGET plimb2_test_pch)
    add_executable(plimb2_test_pch ${PROJECT_SOURCE_DIR}/tests/support/GTestPrecompiled.cpp)
    target_link_libraries(plimb2_test_pch PRIVATE GTest::gtest GTest::gtest_main Threads::Threads)
    target_precompile_headers(plimb2_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/GTestPrecompiled.h)
    # ccache takes a precompiled header's users only when told that the header's macros and time
    # stamps may be trusted. The header holds the build folder's paths, so only builds in the
    # same folder share these objects.
    target_compile_options(plimb2_test_pch PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    plimb2_test_pch_launcher(plimb2_test_pch)
  endif()
  set(${out} plimb2_test_pch PARENT_SCOPE)
endfunction()

function(plimb2_test_pch_launcher target)
  if(PLIMB2_CCACHE AND CMAKE_CXX_COMPILER_LAUNCHER STREQUAL PLIMB2_CCACHE)
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
      env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${PLIMB2_CCACHE})
  endif()
endfunction()

function(plimb2_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  # The users' plug-in takes the user's instance lock; tests take the lock of their own folder.
  if("plimb2_plugin" IN_LIST T_LIBS)
    message(FATAL_ERROR "${T_NAME}: tests link plimb2_plugin_testing, not plimb2_plugin")
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  plimb2_test_pch_target(pch)
  if(pch)
    target_precompile_headers(${T_NAME} REUSE_FROM ${pch})
    plimb2_test_pch_launcher(${T_NAME})
  endif()
  # A time-out only ends a test that hangs: it lies far above what a busy machine makes of the
  # test. With the whole suite on 16 jobs beside other work (load 20 to 34), tests that take half
  # a minute alone took up to 112 s.
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  # Without a previous run's timings CTest starts tests by COST: the long ones (a larger timeout)
  # first, so that none of them is left running alone at the end of a parallel run.
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT} COST ${T_TIMEOUT})
  # No test reads or writes the preferences of the user who runs it: each has its own folder.
  set(config "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}.config")
  file(MAKE_DIRECTORY "${config}")
  set_property(TEST ${T_NAME} APPEND PROPERTY ENVIRONMENT "XDG_CONFIG_HOME=${config}")
  if("threads" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY PLIMB2_THREADS_TESTS ${T_NAME})
  endif()
endfunction()

function(plimb2_finish_threads_target)
  get_property(tests GLOBAL PROPERTY PLIMB2_THREADS_TESTS)
  add_custom_target(threads_tests)
  if(tests)
    add_dependencies(threads_tests ${tests})
  endif()
endfunction()

# plimb2_folder_library(name): a static library of every .cpp in the calling folder (not its
# subfolders), so that work in one folder never has to edit a list elsewhere. Callers add their
# own target_link_libraries.
function(plimb2_folder_library name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC Threads::Threads)
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt (one folder per area).
macro(plimb2_add_area_folders)
  file(GLOB _areas LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _areas)
  foreach(_area IN LISTS _areas)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_area} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_area}/CMakeLists.txt)
      add_subdirectory(${_area})
    endif()
  endforeach()
endmacro()
