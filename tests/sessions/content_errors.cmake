# Content that is not right stops every command that launches the game before anything runs, with
# exit status 2 and every problem listed by file, line and column; `lint` lists them alone; and
# --assets points each command at other content (WRECKFIELD_ASSETS too, when --assets is not given).
include(${CMAKE_CURRENT_LIST_DIR}/no_shard_environment.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/one.session "launch\nframes 1\n")
file(READ ${SOURCE}/assets/game.json shipped)

# A content folder: the shipped game.json with `from` replaced by `to` (first place only).
function(content name from to)
  string(FIND "${shipped}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the shipped game.json has no ${from}")
  endif()
  string(LENGTH "${from}" length)
  string(SUBSTRING "${shipped}" 0 ${at} before)
  math(EXPR after_at "${at} + ${length}")
  string(SUBSTRING "${shipped}" ${after_at} -1 after)
  file(MAKE_DIRECTORY ${WORK}/${name})
  file(WRITE ${WORK}/${name}/game.json "${before}${to}${after}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)

content(two-commas "\"price\": 1500," "\"price\": 1500,,")
content(misspelt "\"matchtime\": 120," "\"matchtme\": 120,")
content(price-text "\"price\": 3000," "\"price\": \"3000\",")
content(renamed "\"game_id\": \"wreckfield\"" "\"game_id\": \"crashfield\"")

# Each of the issue's cases, for every command: a syntax error with its line and column, a
# misspelt key with a suggestion, a value of the wrong type (once a crash, exit 3, in every script).
foreach(command "play;--fresh;--data;${WORK}/phone" "check" "dump;--fresh;--data;${WORK}/phone"
                "balance;--runs;1;--levels;1;--vehicles;1")
  set(script "")
  if(command MATCHES "^(play|check)")
    set(script ${WORK}/one.session)
  endif()
  run(2 ${command} --assets ${WORK}/two-commas ${script})
  expect_printed("${WORK}/two-commas/game.json:34:23: expected a key in double quotes, found ','")
  expect_printed("nothing ran")
  run(2 ${command} --assets ${WORK}/misspelt ${script})
  expect_printed("\"gameplay.levels[0].matchtme\" is not a key the game knows; did you mean \"matchtime\"?")
  expect_printed("\"gameplay.levels[0].matchtime\" is missing")
  run(2 ${command} --assets ${WORK}/price-text ${script})
  expect_printed("\"frontend.vehicles[2].price\" is the string \"3000\", expected a whole number")
  run(2 ${command} --assets ${WORK}/nowhere ${script})
  expect_printed("${WORK}/nowhere: no such assets folder")
  run(2 ${command} --assets ${WORK}/one.session ${script})
  expect_printed("is not a folder")
  run(2 ${command} --assets ${WORK} ${script})
  expect_printed("the assets folder has no game.json")
endforeach()
if(EXISTS ${WORK}/phone)
  message(FATAL_ERROR "a phone was made for content that was refused")
endif()

# lint: every problem on standard output, 0 when there is none.
run(0 lint --assets ${SOURCE}/assets)
expect_printed("assets: no problems in game.json and scenes/")
run(2 lint --assets ${WORK}/misspelt)
expect_printed("${WORK}/misspelt/game.json:")
expect_printed("2 problems")

# Other content is what launches: its game id is what the game stores.
file(COPY ${SOURCE}/assets/Resources ${SOURCE}/assets/StreamingAssets DESTINATION ${WORK}/renamed)
file(WRITE ${WORK}/id.session "launch\nframes 1\nexpect prefs GameId == \"crashfield\"\n")
run(0 check --assets ${WORK}/renamed ${WORK}/id.session)
set(ENV{WRECKFIELD_ASSETS} ${WORK}/renamed)
run(0 check ${WORK}/id.session)
run(2 lint --assets ${WORK}/misspelt)  # --assets wins over the variable
set(ENV{WRECKFIELD_ASSETS} ${WORK}/misspelt)
run(2 check ${WORK}/id.session)
expect_printed("${WORK}/misspelt/game.json:")
unset(ENV{WRECKFIELD_ASSETS})
