# The inspector's page built into the runner, as the report's is (runner/report/html/assets.cmake):
# every page file of this folder becomes bytes of runner::inspector_assets().
file(GLOB inspector_page_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.html ${CMAKE_CURRENT_LIST_DIR}/*.css
     ${CMAKE_CURRENT_LIST_DIR}/*.js)
set(inspector_assets_source ${CMAKE_CURRENT_BINARY_DIR}/inspector_assets.cpp)
string(REPLACE ";" "|" inspector_page_list "${inspector_page_files}")
add_custom_command(
  OUTPUT ${inspector_assets_source}
  COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${inspector_assets_source}" "-DINPUTS=${inspector_page_list}"
          -DFUNCTION=inspector_assets -DHEADER=runner/inspect/inspector_assets.h
          -P ${CMAKE_CURRENT_LIST_DIR}/../../report/html/embed.cmake
  DEPENDS ${inspector_page_files} ${CMAKE_CURRENT_LIST_DIR}/../../report/html/embed.cmake
  COMMENT "Building the inspector's page into the runner"
  VERBATIM)
target_sources(runner PRIVATE ${inspector_assets_source})
