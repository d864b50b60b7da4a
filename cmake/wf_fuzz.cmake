# Fuzzing. With -DWF_FUZZ=ON (clang only) the whole build is instrumented for libFuzzer and runs
# under AddressSanitizer and UndefinedBehaviorSanitizer, and tests/fuzz builds each harness as a
# libFuzzer program (`make fuzz` runs them). Without it the same harnesses build as small
# programs that run their seed corpus once, as CTest tests.
option(WF_FUZZ "Build the fuzz harnesses as libFuzzer programs (needs clang); instruments the whole build" OFF)
if(WF_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "WF_FUZZ needs clang: configure a new build folder with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
