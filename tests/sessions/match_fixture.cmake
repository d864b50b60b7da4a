# Plays the built-in session with seed 7 on a fresh data folder and compares its JSON output, byte
# for byte, with the output kept in fixtures/: a change to the runtime or the game that is not
# meant to change what the game does must leave it as it was.
#
# The kept output was first recorded before the runtime was reshaped, and recorded again when the
# ad network layer joined the build (its persistent objects, its placements and analytics events),
# when the session went on through the vehicle and level screens into the first level, and when
# it went on to play that level to its end (the level's cars driving, the autopilot, the result),
# when the dump of a level that has ended came to read its counts as the player saw them end, and
# when the trace gained the level's milestones and the panels shown and hidden (kinds level and ui,
# and nothing else: fixture_without_level_ui.cmake holds it to the output kept without them).
# The line below still takes out of a kept output from before the reshaping the host stand-in's
# object ("HostStandIn"), which the world's message queue replaced.
#
# After a change that is meant to alter the output, record it again with
#   wreckfield play --seed 7 --trace json --fresh --data <folder> > tests/sessions/fixtures/builtin_seed_7.jsonl
# and say in the commit why it changed; a change to other events than the level and ui ones also
# writes fixtures/builtin_seed_7_without_level_ui.jsonl again (fixture_without_level_ui.cmake).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PROGRAM} play --seed 7 --trace json --fresh --data ${WORK}/phone
                RESULT_VARIABLE status OUTPUT_FILE ${WORK}/trace.jsonl)
if(NOT status STREQUAL 0)
  message(FATAL_ERROR "play exited with ${status}")
endif()
file(READ ${FIXTURE} kept)
string(REPLACE "\\n  + HostStandIn\\n" "\\n" kept "${kept}")
file(WRITE ${WORK}/expected.jsonl "${kept}")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/trace.jsonl ${WORK}/expected.jsonl
                RESULT_VARIABLE differ)
if(NOT differ STREQUAL 0)
  message(FATAL_ERROR "the output differs from the kept one: diff ${WORK}/expected.jsonl ${WORK}/trace.jsonl")
endif()
