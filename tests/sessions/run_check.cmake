# Runs `wreckfield check SCRIPT` and passes when its exit status is EXPECTED.
include(${CMAKE_CURRENT_LIST_DIR}/no_shard_environment.cmake)
execute_process(COMMAND ${PROGRAM} check ${SCRIPT} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status STREQUAL EXPECTED)
  message(FATAL_ERROR "wreckfield check ${SCRIPT} exited with ${status}, expected ${EXPECTED}")
endif()
