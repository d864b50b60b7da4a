# The library graph of the project.
#
# wf_library(NAME [FOLDER dir] DEPS ...): a static library from every .cpp under the folder (NAME
# unless FOLDER says otherwise). A folder with no sources yet becomes an interface library, so the
# graph stays whole while subsystems are still being written.
#
# Every library is also a node of the graph that tests/project/library_graph_test.cpp checks the
# tree against: a file of a library may include headers of its own library and of the libraries
# its DEPS name, nothing else (not what those bring along), and every library it names there is
# one it includes from. wf_graph_node() adds a node for code that is built some other way (the
# session runner). wf_write_library_graph() writes the table for that test: one line per node,
# "name folder dep dep ...", with the dependencies that are nodes themselves.

function(wf_graph_node name folder)
  set_property(GLOBAL APPEND PROPERTY WF_GRAPH_NODES "${name}")
  set_property(GLOBAL PROPERTY WF_GRAPH_FOLDER_${name} "${folder}")
  set_property(GLOBAL PROPERTY WF_GRAPH_DEPS_${name} "${ARGN}")
endfunction()

function(wf_library name)
  cmake_parse_arguments(WF "" "FOLDER" "DEPS" ${ARGN})
  if(NOT WF_FOLDER)
    set(WF_FOLDER ${name})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${WF_FOLDER}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${WF_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${WF_DEPS})
  endif()
  wf_graph_node(${name} ${WF_FOLDER} ${WF_DEPS})
endfunction()

function(wf_write_library_graph file)
  get_property(nodes GLOBAL PROPERTY WF_GRAPH_NODES)
  set(text "")
  foreach(node ${nodes})
    get_property(folder GLOBAL PROPERTY WF_GRAPH_FOLDER_${node})
    get_property(deps GLOBAL PROPERTY WF_GRAPH_DEPS_${node})
    set(line "${node} ${folder}")
    foreach(dep ${deps})
      if(dep IN_LIST nodes)
        string(APPEND line " ${dep}")
      endif()
    endforeach()
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
