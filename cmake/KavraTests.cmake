# The tests are compiled into one program per layer (kavra_<layer>_tests in build/tests/), not one
# per folder: on two cores every test program's link of the Qt layers costs seconds, and a change
# to a widget relinked dozens of them.
#
#   kavra_test_layer(<layer> [QT] LIBS <libraries>)          in tests/CMakeLists.txt, before the folders
#                                                            (see below for PCH)
#   kavra_add_tests(<layer> [SOURCES <files>] [EXCEPT <files>] [LIBS ...] [DEFINITIONS ...]
#                   [DEPENDS <targets>] [INCLUDES <folders>])  in a folder of tests/
#
# Without SOURCES a folder gives every *_test.cpp it holds, so a new test file needs no CMake
# change; EXCEPT leaves out the ones another layer takes. DEFINITIONS are added to the whole layer
# program, so one name must keep one value across folders. A layer that was not declared (its
# libraries are not built, e.g. without Qt) takes nothing.

# The layer programs in the order they were declared; tests/CMakeLists.txt discovers their tests.
set_property(GLOBAL PROPERTY KAVRA_TEST_LAYERS "")

# Headers every test file of a layer reads, compiled once per layer (-DKAVRA_TEST_PCH=ON): parsing
# GoogleTest and the Qt widget headers was about 45 % of the compile time of a Qt test file and 30 %
# of a server test file's. Off until a whole build and test run with it has been made.
option(KAVRA_TEST_PCH "Precompile the common headers of each test program" OFF)
set(kavra_test_pch <gtest/gtest.h> <algorithm> <chrono> <filesystem> <functional> <memory> <optional> <string>
    <thread> <vector>)
set(kavra_test_qt_pch <QApplication> <QDir> <QFile> <QImage> <QPainter> <QSignalSpy> <QString> <QTemporaryDir>
    <QTest> <QTimer> <QWidget>)

#   kavra_test_layer(<layer> [QT] LIBS <libraries> [PCH <more headers>])
function(kavra_test_layer layer)
  cmake_parse_arguments(ARG "QT" "" "LIBS;PCH" ${ARGN})
  set(target kavra_${layer}_tests)
  if(ARG_QT)
    add_executable(${target} "${CMAKE_SOURCE_DIR}/tests/support/qt_test_main.cpp")
    target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Widgets Qt6::Test)
  else()
    add_executable(${target} "${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp")
  endif()
  if(KAVRA_TEST_PCH)
    target_precompile_headers(${target} PRIVATE ${kavra_test_pch} ${ARG_PCH})
    if(ARG_QT)
      target_precompile_headers(${target} PRIVATE ${kavra_test_qt_pch})
    endif()
  endif()
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest)
  set_property(GLOBAL APPEND PROPERTY KAVRA_TEST_LAYERS ${layer})
endfunction()

function(kavra_add_tests layer)
  cmake_parse_arguments(ARG "" "" "SOURCES;EXCEPT;LIBS;DEFINITIONS;DEPENDS;INCLUDES" ${ARGN})
  set(target kavra_${layer}_tests)
  if(NOT TARGET ${target})
    return()
  endif()
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
         "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  endif()
  if(ARG_EXCEPT)
    list(REMOVE_ITEM ARG_SOURCES ${ARG_EXCEPT})
  endif()
  set(sources "")
  foreach(source IN LISTS ARG_SOURCES)
    if(IS_ABSOLUTE "${source}")
      list(APPEND sources "${source}")
    else()
      list(APPEND sources "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
    endif()
  endforeach()
  # A helper file shared by two folders of one layer is compiled once.
  get_property(taken GLOBAL PROPERTY KAVRA_TEST_SOURCES_${layer})
  if(taken)
    list(REMOVE_ITEM sources ${taken})
  endif()
  set_property(GLOBAL APPEND PROPERTY KAVRA_TEST_SOURCES_${layer} ${sources})
  target_sources(${target} PRIVATE ${sources})
  if(ARG_LIBS)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  endif()
  if(ARG_DEFINITIONS)
    target_compile_definitions(${target} PRIVATE ${ARG_DEFINITIONS})
  endif()
  if(ARG_INCLUDES)
    target_include_directories(${target} PRIVATE ${ARG_INCLUDES})
  endif()
  # Made by a folder that may come later: kavra_test_layer_dependencies() adds the ones that exist.
  set_property(GLOBAL APPEND PROPERTY KAVRA_TEST_DEPENDS_${layer} ${ARG_DEPENDS})
endfunction()

# Once every folder is read: what each layer's tests need built before they run.
function(kavra_test_layer_dependencies layer)
  get_property(dependencies GLOBAL PROPERTY KAVRA_TEST_DEPENDS_${layer})
  list(REMOVE_DUPLICATES dependencies)
  foreach(dependency IN LISTS dependencies)
    if(TARGET ${dependency})
      add_dependencies(kavra_${layer}_tests ${dependency})
    endif()
  endforeach()
endfunction()
