# Build helpers shared by every folder.

set(ZO_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

set(ZO_WARNINGS -Wall -Wextra -Wshadow -Wsuggest-override -Wcast-qual -Wformat=2
    -Wno-missing-field-initializers)
set(ZO_DEFINES QT_NO_KEYWORDS QT_DISABLE_DEPRECATED_BEFORE=0x060000)

# Every target is built with hidden symbols: the foundation units are compiled into each
# deliverable and each keeps its own globals; only the extern "C" exports marked ZO_EXPORT
# leave a library.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

function(zo_target_defaults target)
  target_compile_options(${target} PRIVATE ${ZO_WARNINGS})
  target_compile_definitions(${target} PRIVATE ${ZO_DEFINES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ENABLE_SANITIZERS)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# The target finds the deliverables beside it: RUNPATH $ORIGIN (new dtags, so LD_LIBRARY_PATH
# still comes first).
function(zo_runpath_origin target)
  set_target_properties(${target} PROPERTIES BUILD_RPATH "\$ORIGIN" INSTALL_RPATH "\$ORIGIN")
  target_link_options(${target} PRIVATE -Wl,--enable-new-dtags)
endfunction()

# A static library of shared units, compiled into each deliverable that uses it.
function(zo_add_unit_library name)
  add_library(${name} STATIC ${ARGN})
  zo_target_defaults(${name})
endfunction()

# A deliverable shared object: no "lib" prefix (zoSale.so), loaded by bare name with dlopen,
# finds its siblings through RUNPATH $ORIGIN, and may leave no symbol undefined.
function(zo_add_deliverable name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so")
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  zo_runpath_origin(${name})
  zo_target_defaults(${name})
endfunction()

# The load unit of a deliverable, generated from cmake/LibraryLoad.cpp.in: while the library
# loads it installs the message boxes, runs the binding units in the order given (the names of
# foundation/binding: zoDa, zoSc, ...), loads the library's globals and then calls the optional
# AFTER function, declared in the INCLUDE header.
#   zo_add_load_unit(zoSecurity BINDINGS zoDa zoLg AFTER zo::sc::ReadModuleName INCLUDE security/ScGeneral.h)
function(zo_add_load_unit target)
  cmake_parse_arguments(L "" "AFTER;INCLUDE" "BINDINGS" ${ARGN})
  if(NOT L_BINDINGS)
    message(FATAL_ERROR "zo_add_load_unit(${target}): BINDINGS is empty")
  endif()
  set(ZO_LOAD_TARGET ${target})
  set(ZO_LOAD_INCLUDES "")
  set(bindings "")
  foreach(b IN LISTS L_BINDINGS)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/foundation/binding/${b}Header.h)
      message(FATAL_ERROR "zo_add_load_unit(${target}): no binding unit foundation/binding/${b}Header.h")
    endif()
    string(APPEND ZO_LOAD_INCLUDES "#include \"foundation/binding/${b}Header.h\"\n")
    list(APPEND bindings "&${b}::binding()")
  endforeach()
  list(JOIN bindings ", " ZO_LOAD_BINDINGS)
  if(L_INCLUDE)
    string(APPEND ZO_LOAD_INCLUDES "#include \"${L_INCLUDE}\"\n")
  endif()
  set(ZO_LOAD_AFTER "")
  if(L_AFTER)
    set(ZO_LOAD_AFTER "        ${L_AFTER}();\n")
  endif()
  set(unit ${CMAKE_CURRENT_BINARY_DIR}/${target}_LibraryLoad.cpp)
  configure_file(${ZO_CMAKE_DIR}/LibraryLoad.cpp.in ${unit} @ONLY)
  target_sources(${target} PRIVATE ${unit})
  target_link_libraries(${target} PRIVATE zo_foundation_ui)
endfunction()

# A program (or a tool the suites start), placed beside the deliverables it loads by bare name.
#   zo_add_program(name SOURCES ... LIBS ... [DEPENDS targets built with it])
function(zo_add_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  zo_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  zo_runpath_origin(${name})
  if(P_DEPENDS)
    add_dependencies(${name} ${P_DEPENDS})
  endif()
endfunction()

# A test executable, placed beside the deliverables so that its bare-name loads find them.
function(zo_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  zo_target_defaults(${name})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  zo_runpath_origin(${name})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZENTORO_SCHEMA_DIR=${CMAKE_SOURCE_DIR}/db/schema;ZENTORO_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZENTORO_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
