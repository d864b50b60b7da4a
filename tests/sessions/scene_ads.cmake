# A session on other content: the build's assets with the scene files of
# tests/sessions/content/scene_ads/scenes laid over them, given to the program as its assets
# folder, and the session that shows the drop-in ad components those files place.
include(${CMAKE_CURRENT_LIST_DIR}/no_shard_environment.cmake)
file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE}/assets DESTINATION ${WORK})
# Each overlay file replaces the build's file of its name whatever the two files' times:
# file(COPY) skips a file whose copy has the same time, and a fresh checkout gives both the same.
set(overlay ${CMAKE_CURRENT_LIST_DIR}/content/scene_ads/scenes)
file(GLOB_RECURSE overlay_files RELATIVE ${overlay} ${overlay}/*)
foreach(name ${overlay_files})
  file(COPY_FILE ${overlay}/${name} ${WORK}/assets/scenes/${name})
endforeach()
set(ENV{WRECKFIELD_ASSETS} ${WORK}/assets)
execute_process(COMMAND ${PROGRAM} check ${CMAKE_CURRENT_LIST_DIR}/content/scene_ads.session
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL 0)
  message(FATAL_ERROR "the scene-triggered ads: exit ${status}\n${out}${err}")
endif()
