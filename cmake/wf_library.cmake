# wf_library(NAME DEPS ...): a static library from every .cpp under the folder NAME/.
# A folder with no sources yet becomes an interface library, so the graph stays whole
# while subsystems are still being written.
function(wf_library name)
  cmake_parse_arguments(WF "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${WF_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${WF_DEPS})
  endif()
endfunction()
