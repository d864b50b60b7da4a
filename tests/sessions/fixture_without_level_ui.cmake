# The kept output of the built-in session (FIXTURE) with its level and ui events taken out is,
# byte for byte, the kept output without them (WITHOUT): the one recorded before the trace had
# those two kinds. So recording the level's milestones and the panels shown and hidden added those
# events and changed no other line, and a later change to them alone leaves WITHOUT as it is.
#
# After a change that is meant to alter other events as well, record FIXTURE again (see
# match_fixture.cmake), then write WITHOUT from it, so that its diff shows what changed besides
# the level and ui events:
#   grep -v -e '"kind":"level"' -e '"kind":"ui"' tests/sessions/fixtures/builtin_seed_7.jsonl \
#     > tests/sessions/fixtures/builtin_seed_7_without_level_ui.jsonl
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${FIXTURE} kept)
# A JSON line of the trace writes its kind as "kind":"…" right after its clocks; a runner's note
# that mentions such text has its quotes escaped, so only the events themselves match.
foreach(kind level ui)
  string(FIND "${kept}" "\"kind\":\"${kind}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${FIXTURE} has no ${kind} event: it is not the output with level and ui events")
  endif()
endforeach()
string(REGEX REPLACE "[^\n]*\"kind\":\"(level|ui)\"[^\n]*\n" "" rest "${kept}")
file(WRITE ${WORK}/without_level_ui.jsonl "${rest}")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/without_level_ui.jsonl ${WITHOUT}
                RESULT_VARIABLE differ)
if(NOT differ STREQUAL 0)
  message(FATAL_ERROR "without its level and ui events, the kept output is not the one kept without them: "
                      "diff ${WITHOUT} ${WORK}/without_level_ui.jsonl")
endif()
