# The suite core_without_widgets: builds each probe of tests/foundation/CMakeLists.txt in turn and
# passes when every one is refused for its reason (a widget header not found, a widget symbol not
# linked). Run as: cmake -DBUILD_DIR=<build folder> -P CoreWidgetProbes.cmake

set(probes
    "zo_core_probe_QWidget|QWidget: No such file or directory"
    "zo_core_probe_QMessageBox|QMessageBox: No such file or directory"
    "zo_core_probe_QtWidgets|QtWidgets: No such file or directory"
    "zo_core_probe_link|undefined reference to .QWidget::show\\(\\)")
set(failures "")
foreach(probe IN LISTS probes)
  string(REPLACE "|" ";" parts "${probe}")
  list(GET parts 0 target)
  list(GET parts 1 expected)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    string(APPEND failures "${target} was built: widgets reach the logic targets\n")
  elseif(NOT out MATCHES "${expected}")
    string(APPEND failures "${target} failed for another reason than /${expected}/:\n${out}\n")
  else()
    message(STATUS "${target}: refused (${expected})")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
