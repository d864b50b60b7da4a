# What the session tests that run the program several times share: run(EXPECTED ARGS...) runs
# ${PROGRAM} with ARGS, fails unless it exits EXPECTED, and leaves its standard output in `out` and
# everything it printed in `printed`; expect_printed(TEXT) fails unless `printed` holds TEXT.
function(run expected)
  execute_process(COMMAND ${PROGRAM} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL expected)
    message(FATAL_ERROR "wreckfield ${ARGN} exited with ${status}, expected ${expected}\n${out}${err}")
  endif()
  set(printed "${out}${err}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_printed text)
  string(FIND "${printed}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the output does not say \"${text}\":\n${printed}")
  endif()
endfunction()
