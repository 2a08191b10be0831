# Run by the ctest entry upward_call (see CMakeLists.txt here), with
# -DBUILD_DIR=<build tree>.
function(build target out_failed out_log)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
  set(${out_failed} ${failed} PARENT_SCOPE)
  set(${out_log} "${log}" PARENT_SCOPE)
endfunction()

build(shopdesk_upwardcall_sales failed log)
if(failed)
  message(FATAL_ERROR "The call does not even link over shopdesk_sales:\n${log}")
endif()
build(shopdesk_upwardcall_finance failed log)
if(NOT failed)
  message(FATAL_ERROR "A library over shopdesk_finance linked a call into sales")
endif()
if(NOT log MATCHES "undefined reference to `shopdesk::settleSalesOrder")
  message(FATAL_ERROR "The library over shopdesk_finance failed, but not on its call into sales:\n${log}")
endif()
message(STATUS "A library over shopdesk_finance cannot call settleSalesOrder of sales")
