# The program's picture options: `check --junit` writes a failed step's shot beside the report and
# names it there; `play --shots --film` writes the script's shots and a film; a shots folder that
# cannot be made is a usage error. Scripts are named relative to tests/sessions, so their files'
# names are known.
include(${CMAKE_CURRENT_LIST_DIR}/no_shard_environment.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/report)

function(run expected)
  execute_process(COMMAND ${PROGRAM} ${ARGN} WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL expected)
    message(FATAL_ERROR "wreckfield ${ARGN} exited with ${status}, expected ${expected}\n${out}${err}")
  endif()
  set(out "${out}${err}" PARENT_SCOPE)
endfunction()

function(require_file file)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} was not written")
  endif()
endfunction()

# check: the failure's shot beside the JUnit report, named after the script and line; the
# script's own shots are not kept without --shots.
run(1 check -j 2 --junit ${WORK}/report/r.xml --fresh pictures/menu_failure.session)
set(shot ${WORK}/report/pictures_menu_failure-line8.png)
require_file(${shot})
file(READ ${WORK}/report/r.xml xml)
string(FIND "${xml}" "screenshot: ${shot}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the JUnit report does not name ${shot}")
endif()
file(GLOB kept ${WORK}/report/*)
list(LENGTH kept count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "check wrote other files beside its report than the failure's shot: ${kept}")
endif()

# check --shots: the scripts' shots in a folder named after each, the failures' in the folder.
run(1 check --shots ${WORK}/check-shots pictures/menu_failure.session)
require_file(${WORK}/check-shots/pictures_menu_failure/entry.png)
require_file(${WORK}/check-shots/pictures_menu_failure/menu.png)
require_file(${WORK}/check-shots/pictures_menu_failure-line8.png)

# play: shots, the view alone, the failure's shot and the film.
run(1 play pictures/level_drive.session --fresh --data ${WORK}/phone --shots ${WORK}/shots --film ${WORK}/film.gif
    --film-interval 0.2)
foreach(f panel.png driving.png driving-view.png pictures_level_drive-line20.png)
  require_file(${WORK}/shots/${f})
endforeach()
require_file(${WORK}/film.gif)
string(FIND "${out}" "film: ${WORK}/film.gif (" at)
if(at EQUAL -1)
  message(FATAL_ERROR "play did not say where the film went:\n${out}")
endif()

# A shots folder that is a file, a film interval and a screen out of range are usage errors.
file(WRITE ${WORK}/not-a-folder "")
run(2 play pictures/menu_failure.session --fresh --data ${WORK}/phone --shots ${WORK}/not-a-folder)
run(2 play pictures/menu_failure.session --fresh --data ${WORK}/phone --film ${WORK}/f.gif --film-interval 0)
run(2 play pictures/menu_failure.session --fresh --data ${WORK}/phone --screen 12x5)

# A film that cannot be written is a usage error before anything runs, and what stands at its name
# is left alone.
file(MAKE_DIRECTORY ${WORK}/film-folder.gif/inside)
run(2 play level_won_by_autopilot.session --fresh --data ${WORK}/phone --film ${WORK}/film-folder.gif)
string(FIND "${out}" "cannot write the film ${WORK}/film-folder.gif: it is not a file" at)
if(at EQUAL -1)
  message(FATAL_ERROR "play did not refuse a film it could not write:\n${out}")
endif()
if(NOT IS_DIRECTORY ${WORK}/film-folder.gif/inside)
  message(FATAL_ERROR "the film replaced the folder at its name")
endif()
