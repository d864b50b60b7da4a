# A session on other content: the build's assets with the banner at the top of the screen, given to
# the program as its assets folder, and the session that shows the audience banner there.
include(${CMAKE_CURRENT_LIST_DIR}/no_shard_environment.cmake)
file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE}/assets DESTINATION ${WORK})
file(READ ${WORK}/assets/game.json json)
string(REPLACE "\"banner_position\": \"BOTTOM\"" "\"banner_position\": \"TOP\"" top "${json}")
if(top STREQUAL json)
  message(FATAL_ERROR "game.json has no \"banner_position\": \"BOTTOM\" to change")
endif()
file(WRITE ${WORK}/assets/game.json "${top}")
set(ENV{WRECKFIELD_ASSETS} ${WORK}/assets)
execute_process(COMMAND ${PROGRAM} check ${CMAKE_CURRENT_LIST_DIR}/content/audience_banner_top.session
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL 0)
  message(FATAL_ERROR "the banner at the top: exit ${status}\n${out}${err}")
endif()
