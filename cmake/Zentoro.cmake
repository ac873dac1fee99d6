# Build helpers shared by every folder.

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

# A static library of shared units, compiled into each deliverable that uses it.
function(zo_add_unit_library name)
  add_library(${name} STATIC ${ARGN})
  zo_target_defaults(${name})
endfunction()

# A deliverable shared object: no "lib" prefix (zoSale.so), loaded by bare name with dlopen,
# finds its siblings through RUNPATH $ORIGIN, and may leave no symbol undefined.
function(zo_add_deliverable name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so"
    BUILD_RPATH "\$ORIGIN" INSTALL_RPATH "\$ORIGIN")
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,--enable-new-dtags)
  zo_target_defaults(${name})
endfunction()

# A test executable, placed beside the deliverables so that its bare-name loads find them.
function(zo_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  zo_target_defaults(${name})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  set_target_properties(${name} PROPERTIES BUILD_RPATH "\$ORIGIN")
  target_link_options(${name} PRIVATE -Wl,--enable-new-dtags)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZENTORO_SCHEMA_DIR=${CMAKE_SOURCE_DIR}/db/schema;ZENTORO_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZENTORO_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
