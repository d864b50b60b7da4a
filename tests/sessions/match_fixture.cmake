# Plays the built-in session with seed 7 on a fresh data folder and compares its JSON output, byte
# for byte, with the output kept in fixtures/: a change of the runtime or of the game that alters
# what the first session does shows up here.
#
# After a change that is meant to alter the output, record it again with
#   wreckfield play --seed 7 --trace json --fresh --data <folder> > tests/sessions/fixtures/builtin_seed_7.jsonl
# and say in the commit why it changed. (Last recorded when the session went on through the
# vehicle and level screens into the first level.)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PROGRAM} play --seed 7 --trace json --fresh --data ${WORK}/phone
                RESULT_VARIABLE status OUTPUT_FILE ${WORK}/trace.jsonl)
if(NOT status STREQUAL 0)
  message(FATAL_ERROR "play exited with ${status}")
endif()
file(READ ${FIXTURE} kept)
file(WRITE ${WORK}/expected.jsonl "${kept}")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/trace.jsonl ${WORK}/expected.jsonl
                RESULT_VARIABLE differ)
if(NOT differ STREQUAL 0)
  message(FATAL_ERROR "the output differs from the kept one: diff ${WORK}/expected.jsonl ${WORK}/trace.jsonl")
endif()
