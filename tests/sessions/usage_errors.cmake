# What the program refuses before it plays anything, each with exit status 2 and the files it was
# given left alone; and what --fresh may empty.
include(${CMAKE_CURRENT_LIST_DIR}/no_shard_environment.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/a-folder)
file(WRITE ${WORK}/one.session "launch\nframes 1\nset int Level 3\n")
file(WRITE ${WORK}/fresh.session "launch\nexpect prefs Level absent\n")

include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)

# A folder is not a script.
run(2 check ${WORK}/a-folder)
expect_printed("is a folder, not a script file")
run(2 play --data ${WORK}/phone ${WORK}/a-folder)

# A JUnit report's missing folders are made, as the shots' folder is.
run(0 check --junit ${WORK}/made/deeper/report.xml ${WORK}/one.session)
if(NOT EXISTS ${WORK}/made/deeper/report.xml)
  message(FATAL_ERROR "check did not make the JUnit report's folder")
endif()
# One that cannot be written: its folder cannot be made, it is a folder, the disk is full.
run(2 check --junit ${WORK}/one.session/report.xml ${WORK}/one.session)
expect_printed("cannot write the JUnit report")
run(2 check --junit ${WORK}/a-folder ${WORK}/one.session)
if(EXISTS /dev/full)
  run(2 check --junit /dev/full ${WORK}/one.session)
  expect_printed("cannot write the JUnit report /dev/full")
endif()

# --fresh refuses a folder of other files and leaves them there.
file(WRITE ${WORK}/documents/letter.txt "keep me")
run(2 play --fresh --data ${WORK}/documents ${WORK}/one.session)
expect_printed("--fresh empties only a folder")
if(NOT EXISTS ${WORK}/documents/letter.txt)
  message(FATAL_ERROR "--fresh deleted a file it did not make")
endif()

# It empties a phone this program made, and an empty folder.
run(0 play --data ${WORK}/phone ${WORK}/one.session)
file(WRITE ${WORK}/phone/persistent/cache.png "x")
run(0 check --fresh --data ${WORK}/phone ${WORK}/fresh.session)
if(EXISTS ${WORK}/phone/persistent/cache.png)
  message(FATAL_ERROR "--fresh left a file of the phone behind")
endif()
file(MAKE_DIRECTORY ${WORK}/empty)
run(0 check --fresh --data ${WORK}/empty ${WORK}/fresh.session)

# -j gives each script a phone of its own, --data one phone for all: not both.
run(2 check -j 2 --data ${WORK}/phone ${WORK}/one.session ${WORK}/fresh.session)
expect_printed("give one of the two")
run(0 check --data ${WORK}/empty ${WORK}/one.session)

# A shard that is none, by option or by the environment, is refused before anything runs.
run(2 check --shard 3/2 ${WORK}/one.session)
expect_printed("--shard is K/N")
set(ENV{CI_NODE_INDEX} 1)
run(2 check ${WORK}/one.session)
expect_printed("the environment sets CI_NODE_INDEX without CI_NODE_TOTAL")
set(ENV{CI_NODE_TOTAL} 2)
run(0 check ${WORK}/one.session ${WORK}/fresh.session)
expect_printed("shard 1 of 2 (CI_NODE_INDEX/CI_NODE_TOTAL): 1 of 2 scripts")
unset(ENV{CI_NODE_INDEX})
unset(ENV{CI_NODE_TOTAL})

# A key the launch's platform has no key for is a script error before anything runs.
file(WRITE ${WORK}/keys.session "launch\nkey A tap\n")
run(2 check ${WORK}/keys.session)
expect_printed("keys.session:2: an Android phone has no keyboard")
run(0 check --platform desktop ${WORK}/keys.session)

# A flavour or a platform is one the game has: any other name is refused with the names it has, on
# the command line as a usage error and on a script's launch line as a script error with its line,
# before the phone is touched.
run(2 play --data ${WORK}/named-phone --platform windows ${WORK}/one.session)
expect_printed("platform is android, desktop or iphone, found 'windows'")
run(2 check --data ${WORK}/named-phone --flavor premium ${WORK}/one.session)
expect_printed("flavor is channel or store, found 'premium'")
run(2 dump --data ${WORK}/named-phone --platform Android)
expect_printed("platform is android, desktop or iphone, found 'Android'")
file(WRITE ${WORK}/launch-flavor.session "# a flavour the game does not have\nlaunch flavor=premium\nset int Ran 1\n")
run(2 play --data ${WORK}/named-phone ${WORK}/launch-flavor.session)
expect_printed("launch-flavor.session:2: flavor is channel or store, found 'premium'")
file(WRITE ${WORK}/launch-platform.session "launch platform=web seed=3\nset int Ran 1\n")
run(2 check --data ${WORK}/named-phone ${WORK}/launch-platform.session)
expect_printed("launch-platform.session:1: platform is android, desktop or iphone, found 'web'")
if(EXISTS ${WORK}/named-phone)
  message(FATAL_ERROR "a refused flavour or platform touched the phone")
endif()
run(0 check --flavor store --platform iphone ${WORK}/one.session)

# A command line that cannot be parsed is a usage error too, whatever is wrong with it; help is not.
foreach(line "check" "bogus" "check -j 0 ${WORK}/one.session" "play --seed abc ${WORK}/one.session"
             "play --flavor nope ${WORK}/one.session" "play --screen 0x0 ${WORK}/one.session"
             "check --no-such-option ${WORK}/one.session")
  separate_arguments(words UNIX_COMMAND "${line}")
  run(2 ${words})
endforeach()
run(0 --help)
run(0 check --help)

# A served folder that is not there is the script's error, with its line, before anything runs.
file(WRITE ${WORK}/serve-missing.session "launch\nset int Ran 1\nserve folder no-such-folder\n")
run(2 check --data ${WORK}/serve-phone ${WORK}/serve-missing.session)
expect_printed("serve-missing.session:3: serve folder takes a folder beside the script")
if(EXISTS ${WORK}/serve-phone/settings.db)
  message(FATAL_ERROR "a script with a missing served folder ran")
endif()
run(2 play --data ${WORK}/serve-phone ${WORK}/serve-missing.session)

# A session serves one folder: a second `serve folder` is the script's error too, naming the first.
file(MAKE_DIRECTORY ${WORK}/site-a ${WORK}/site-b)
file(WRITE ${WORK}/serve-twice.session "launch\nserve folder site-a\nset int Ran 1\nserve folder site-b\n")
run(2 check --data ${WORK}/serve-twice-phone ${WORK}/serve-twice.session)
expect_printed("serve-twice.session:4: serve folder comes once in a session, and line 2 has it already")
if(EXISTS ${WORK}/serve-twice-phone/settings.db)
  message(FATAL_ERROR "a script serving two folders ran")
endif()

# A frame rate is a number of frames per second from 1 to 1000: more would make a second of game
# time last minutes, and what is not a number is no rate.
foreach(rate 1e9 1001 0 0.5 -60 nan inf abc "" 60fps " 60")
  run(2 play --data ${WORK}/rate-phone --frame-rate "${rate}" ${WORK}/one.session)
  expect_printed("--frame-rate")
endforeach()
if(EXISTS ${WORK}/rate-phone)
  message(FATAL_ERROR "a refused frame rate touched the phone")
endif()
run(0 play --data ${WORK}/rate-phone --frame-rate 1000 ${WORK}/one.session)
run(0 check --frame-rate 1 ${WORK}/one.session)

# The privacy passphrase file is read once, before anything runs: it must be a regular file with
# 16 ASCII letters and digits (and at most a line break); anything else is a usage error for play
# and check alike, the phone untouched. A pipe nobody writes is refused without waiting on it.
file(WRITE ${WORK}/pass-empty.txt "")
file(WRITE ${WORK}/pass-short.txt "Abc123Abc123Abc\n")
file(WRITE ${WORK}/pass-long.txt "Abc123Abc123Abc12\n")
file(WRITE ${WORK}/pass-blank.txt "Abc123Abc123 bc1\n")
file(WRITE ${WORK}/pass-wide.txt "Abc123Abc123Abcé\n")
file(WRITE ${WORK}/pass-lines.txt "Abc123Abc123Abc1\n\n")
foreach(bad empty short long blank wide lines)
  run(2 play --data ${WORK}/pass-phone --privacy-passphrase-file ${WORK}/pass-${bad}.txt ${WORK}/one.session)
  expect_printed("must hold 16 ASCII letters and digits")
  run(2 check --privacy-passphrase-file ${WORK}/pass-${bad}.txt ${WORK}/one.session)
endforeach()
run(2 check --privacy-passphrase-file ${WORK}/no-such-passphrase.txt ${WORK}/one.session)
expect_printed("cannot read the passphrase file")
run(2 check --privacy-passphrase-file ${WORK}/a-folder ${WORK}/one.session)
find_program(MKFIFO mkfifo)
if(MKFIFO)
  execute_process(COMMAND ${MKFIFO} ${WORK}/pass-fifo)
  execute_process(COMMAND ${PROGRAM} check --privacy-passphrase-file ${WORK}/pass-fifo ${WORK}/one.session
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(NOT status STREQUAL "2")
    message(FATAL_ERROR "a passphrase pipe nobody writes: exit ${status}, expected 2 at once\n${out}${err}")
  endif()
  set(printed "${out}${err}")
  expect_printed("is not a regular file")
endif()
if(EXISTS ${WORK}/pass-phone)
  message(FATAL_ERROR "a refused passphrase file touched the phone")
endif()
file(WRITE ${WORK}/pass-good.txt "Abc123Abc123Abc1\r\n")
run(0 check --privacy-passphrase-file ${WORK}/pass-good.txt ${WORK}/one.session)

# A film that cannot be written is found before anything runs, like a shots folder.
file(WRITE ${WORK}/a-file "not a folder")
run(2 play --data ${WORK}/film-phone --film ${WORK}/a-file/level.gif ${WORK}/one.session)
expect_printed("cannot write the film")
run(2 check --film ${WORK}/a-folder ${WORK}/one.session)
expect_printed("it is not a file")
if(EXISTS /dev/null)
  run(2 check --film /dev/null ${WORK}/one.session)
endif()
if(EXISTS ${WORK}/film-phone)
  message(FATAL_ERROR "a refused film touched the phone")
endif()
run(0 check --film ${WORK}/films/new/level.gif ${WORK}/one.session)
