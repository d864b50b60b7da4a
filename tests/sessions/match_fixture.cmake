# Plays the built-in session with seed 7 on a fresh data folder and compares its JSON trace, byte
# for byte, with the trace kept in fixtures/ from an earlier build: reshaping the runtime must not
# change what the game does. After a change that is meant to alter the trace, record it again with
#   wreckfield play --seed 7 --trace json --fresh --data <folder> > tests/sessions/fixtures/builtin_seed_7.jsonl
# and say in the commit why the trace changed.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PROGRAM} play --seed 7 --trace json --fresh --data ${WORK}/phone
                RESULT_VARIABLE status OUTPUT_FILE ${WORK}/trace.jsonl)
if(NOT status STREQUAL 0)
  message(FATAL_ERROR "play exited with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/trace.jsonl ${FIXTURE} RESULT_VARIABLE differ)
if(NOT differ STREQUAL 0)
  message(FATAL_ERROR "the trace differs from the kept one: diff ${FIXTURE} ${WORK}/trace.jsonl")
endif()
