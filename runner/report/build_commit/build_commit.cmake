# Writes OUTPUT, a source that defines runner::build_commit_text(): the commit of the source tree
# the program is built from (git's short name of HEAD, "-modified" after it when tracked files
# differ from it), or "" when git or the tree's history is not there. Run at every build; the file
# is replaced only when its text changes, so an unchanged commit rebuilds nothing.
set(commit "")
find_program(git_program git)
if(git_program)
  execute_process(COMMAND ${git_program} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE head RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(status EQUAL 0 AND head MATCHES "^[0-9a-f]+$")
    set(commit "${head}")
    execute_process(COMMAND ${git_program} -C ${SOURCE_DIR} diff --quiet HEAD --
                    RESULT_VARIABLE changed OUTPUT_QUIET ERROR_QUIET)
    if(changed EQUAL 1)
      string(APPEND commit "-modified")
    endif()
  endif()
endif()
set(text "// Written by runner/report/build_commit/build_commit.cmake at build time.\n")
string(APPEND text "namespace runner {\nconst char* build_commit_text() { return \"${commit}\"; }\n}  // namespace runner\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
