# Target helpers: every library and test of the project goes through these,
# so warnings, defines and test registration stay the same everywhere.

set(NORVANE_COMPILE_DEFINITIONS
  QT_NO_CAST_TO_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_USE_QSTRINGBUILDER
  QT_NO_KEYWORDS
  QT_NO_FOREACH)

function(_norvane_common_target target)
  target_compile_definitions(${target} PRIVATE ${NORVANE_COMPILE_DEFINITIONS})
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
  elseif(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8)
  endif()
endfunction()

# norvane_add_module(<name> SOURCES ... [DEPENDS ...] [PUBLIC_DEPENDS ...] [RESOURCES ...])
# Builds the static library norvane_<name>; the include root is src/.
function(norvane_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PUBLIC_DEPENDS;RESOURCES" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "norvane_add_module(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "norvane_add_module(${name}): SOURCES is required")
  endif()
  set(target norvane_${name})
  add_library(${target} STATIC ${ARG_SOURCES} ${ARG_RESOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPENDS} PRIVATE ${ARG_DEPENDS})
  _norvane_common_target(${target})
endfunction()

# norvane_add_test(<name> SOURCES ... [DEPENDS ...] [GUI])
# One GoogleTest executable; every test is registered with CTest. GUI tests
# run on the offscreen platform.
function(norvane_add_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;DEPENDS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "norvane_add_test(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(target test_${name})
  add_executable(${target} ${ARG_SOURCES})
  if(ARG_GUI)
    set(main norvane_testmain_gui)
  else()
    set(main norvane_testmain)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} norvane_testsupport ${main} GTest::gtest GTest::gmock)
  _norvane_common_target(${target})
  # Every test prints Qt's texts readably when an assertion fails.
  set(impresion ${PROJECT_SOURCE_DIR}/tests/support/ImpresionQt.h)
  if(MSVC)
    target_compile_options(${target} PRIVATE /FI${impresion})
  else()
    target_compile_options(${target} PRIVATE -include ${impresion})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(env "NORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(ARG_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}")
endfunction()
