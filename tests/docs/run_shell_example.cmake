# Runs the fenced sh block of PAGE whose first line is the comment "# FIRST", as a reader would at
# the top of the source tree: in WORK, which holds a copy of the build's assets/ and links to the
# build (build/) and the tests (tests/), with a data home of its own. Fails when the page has no
# such block, when a command of it fails, or when CHECK (a file under WORK) lacks EXPECT after it.
include(${CMAKE_CURRENT_LIST_DIR}/example_block.cmake)
example_block(${PAGE} sh "# ${FIRST}" commands)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK} ${WORK}/data)
file(COPY ${SOURCE}/assets DESTINATION ${WORK})
file(CREATE_LINK ${BINARY} ${WORK}/build SYMBOLIC)
file(CREATE_LINK ${SOURCE}/tests ${WORK}/tests SYMBOLIC)
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/data sh -e -x -c "${commands}"
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status)
set(found "")
if(EXISTS ${WORK}/${CHECK})
  file(READ ${WORK}/${CHECK} found)
endif()
file(REMOVE_RECURSE ${WORK})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the example '${FIRST}' of ${PAGE} failed: ${status}")
endif()
string(FIND "${found}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "after the example '${FIRST}' of ${PAGE}, ${CHECK} lacks ${EXPECT}")
endif()
