# The report's page built into the runner: every file of this folder but the CMake scripts becomes
# bytes of a generated source (embed.cmake writes it), which the runner library compiles, so the
# program writes a report with nothing beside it. runner/CMakeLists.txt includes this file.
file(GLOB report_page_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.html ${CMAKE_CURRENT_LIST_DIR}/*.css
     ${CMAKE_CURRENT_LIST_DIR}/*.js ${CMAKE_CURRENT_LIST_DIR}/*.json)
set(report_assets_source ${CMAKE_CURRENT_BINARY_DIR}/report_assets.cpp)
# The list goes to the script joined with '|', which no shell reads as the end of a command.
string(REPLACE ";" "|" report_page_list "${report_page_files}")
add_custom_command(
  OUTPUT ${report_assets_source}
  COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${report_assets_source}" "-DINPUTS=${report_page_list}"
          -P ${CMAKE_CURRENT_LIST_DIR}/embed.cmake
  DEPENDS ${report_page_files} ${CMAKE_CURRENT_LIST_DIR}/embed.cmake
  COMMENT "Building the report's page into the runner"
  VERBATIM)
target_sources(runner PRIVATE ${report_assets_source})
