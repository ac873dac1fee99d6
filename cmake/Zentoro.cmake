# Build helpers shared by every folder.

set(ZO_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

set(ZO_WARNINGS -Wall -Wextra -Wshadow -Wsuggest-override -Wcast-qual -Wformat=2
    -Wno-missing-field-initializers)
set(ZO_DEFINES QT_NO_KEYWORDS QT_DISABLE_DEPRECATED_BEFORE=0x060000)

# The sanitizers' settings for the suites (and the programs they start): leaks are reported
# except those the suppressions file lists, which lie inside other projects' libraries. The leak
# checker does not scan thread-local storage (use_tls=0): the checker of this compiler reads the
# dynamic thread-local blocks of glibc 2.36 wrongly and crashes at exit (its tracer takes a fault);
# without the scan, memory that only thread-local storage holds is counted as leaked, so the
# suppressions name the libraries that keep such memory.
set(ZO_SANITIZER_ENV
  "ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:check_initialization_order=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=use_tls=0:suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")

# Every target is built with hidden symbols: the foundation units are compiled into each
# deliverable and each keeps its own globals; only the extern "C" exports marked ZO_EXPORT
# leave a library.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

function(zo_target_defaults target)
  target_compile_options(${target} PRIVATE ${ZO_WARNINGS})
  if(ZO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE ${ZO_DEFINES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ENABLE_SANITIZERS)
    # Undefined behaviour stops the program as an address fault does, so a suite fails on it.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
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

# A deliverable shared object: no "lib" prefix (zoSale.so), loaded with dlopen from the
# folder of the deliverable that asks, finds its siblings through RUNPATH $ORIGIN, and may leave no symbol undefined.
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

# A program (or a tool the suites start), placed beside the deliverables it loads from its own folder.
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

# Folders of files that travel beside the program, installed on every build by the target name.
# Without KEEP_FOLDERS each folder's files (the templates) go into the program's folder, where the
# Report Editor saves them: a shipped file is installed only where the file is missing or is still
# the copy the build installed last, so a template the shop saved is never overwritten
# (cmake/InstallProgramFiles.cmake; its record is kept in the build tree's program-files/). With
# KEEP_FOLDERS each folder goes as it is (schema/ into bin/schema), overwritten on every build:
# the schema scripts are the program's own and must be exactly those it was built with.
#   zo_add_program_files(zo_sale_templates templates)
#   zo_add_program_files(zo_schema_files KEEP_FOLDERS schema demo)
function(zo_add_program_files name)
  cmake_parse_arguments(F "KEEP_FOLDERS" "" "" ${ARGN})
  set(commands "")
  foreach(dir IN LISTS F_UNPARSED_ARGUMENTS)
    set(dest ${CMAKE_BINARY_DIR}/bin)
    if(F_KEEP_FOLDERS)
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${dest}/${dir})
    else()
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -DFROM=${CMAKE_CURRENT_SOURCE_DIR}/${dir} -DTO=${dest}
        -DRECORD=${CMAKE_BINARY_DIR}/program-files -P ${ZO_CMAKE_DIR}/InstallProgramFiles.cmake)
    endif()
  endforeach()
  add_custom_target(${name} ALL ${commands})
endfunction()

# A module's deliverable: the library of its windows, module unit and exports, linked to its
# logic target and the libraries given, with its load unit (BINDINGS, AFTER and INCLUDE as
# zo_add_load_unit takes them) and, with TEMPLATES, the module's templates/ folder copied beside
# the program by the target <name>_templates (zoSale: zo_sale_templates).
#   zo_add_module(zoSale SOURCES ... LIBS sale_core zo_report BINDINGS zoDa zoIn TEMPLATES)
function(zo_add_module name)
  cmake_parse_arguments(M "TEMPLATES" "AFTER;INCLUDE" "SOURCES;LIBS;BINDINGS" ${ARGN})
  zo_add_deliverable(${name} ${M_SOURCES})
  target_link_libraries(${name} PRIVATE ${M_LIBS})
  set(load_args BINDINGS ${M_BINDINGS})
  if(M_AFTER)
    list(APPEND load_args AFTER ${M_AFTER})
  endif()
  if(M_INCLUDE)
    list(APPEND load_args INCLUDE ${M_INCLUDE})
  endif()
  zo_add_load_unit(${name} ${load_args})
  if(M_TEMPLATES)
    string(REGEX REPLACE "^zo" "" module ${name})
    string(TOLOWER ${module} module)
    zo_add_program_files(zo_${module}_templates templates)
    add_dependencies(${name} zo_${module}_templates)
  endif()
endfunction()

# A test executable, placed beside the deliverables so that its loads (from its own folder) find them;
# DEPENDS names what it loads at run time (deliverables, tools, the files beside the program),
# built before it.
#   zo_add_test(tst_x SOURCES tst_x.cpp LIBS sale_core zo_testsupport LABELS sale DEPENDS zoSale)
function(zo_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;DEPENDS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  zo_target_defaults(${name})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  zo_runpath_origin(${name})
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Windows are shown offscreen, on a screen of a common desktop's size (1366 x 768).
  set(env "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/screen-1366x768.json;ZENTORO_SCHEMA_DIR=${CMAKE_SOURCE_DIR}/db/schema;ZENTORO_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZENTORO_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  if(ENABLE_SANITIZERS)
    list(APPEND env ${ZO_SANITIZER_ENV})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
endfunction()
