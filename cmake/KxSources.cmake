# Collects the .cpp and .h files below a folder.
function(kx_collect_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# One Qt Test executable per area. Tests run on the offscreen platform with
# the shared fixture, which sets up private ODBC ini files before anything else.
function(kx_add_test name)
  cmake_parse_arguments(ARG "CORE_ONLY" "" "SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_CORE_ONLY)
    target_link_libraries(${name} PRIVATE kxtestsupport Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE kxtestsupport kxapp Qt6::Test)
  endif()
  add_dependencies(${name} standin-driver)
  add_test(NAME ${name} COMMAND ${name})
  # The longest program, the record panes' keys, takes nearly three minutes
  # on a loaded 8-core machine; the sanitizers slow every test severalfold.
  if(KX_SANITIZE)
    set(timeout 1800)
  else()
    set(timeout 600)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KX_STANDIN_DRIVER=$<TARGET_FILE:standin-driver>;KX_DATA_DIR=${CMAKE_SOURCE_DIR}/data"
    TIMEOUT ${timeout})
endfunction()
