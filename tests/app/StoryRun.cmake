# The README's headless story: `zumbrel --headless --autoplay --seconds 3600` on a new data
# folder plays missions 0 to 9 in order and goes on into the random chain, each completion
# followed by the time it took, and leaves "UnlockLevel" at 10.
#   cmake -DZUMBREL=path/to/zumbrel -DWORK=scratch/folder -P StoryRun.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${ZUMBREL}" --headless --autoplay --seconds 3600 --data-dir "${WORK}" --seed 1
                RESULT_VARIABLE played ERROR_VARIABLE log)
if(NOT played EQUAL 0)
  message(FATAL_ERROR "the headless run failed (${played}):\n${log}")
endif()
# Missions 0-9 completed in order, each with its time.
set(rest "${log}")
foreach(m RANGE 0 9)
  string(FIND "${rest}" "Mission ${m} Activity Start" start)
  string(FIND "${rest}" "Mission ${m} Activity Completed\n" done)
  string(FIND "${rest}" "Mission ${m} took " took)
  if(start LESS 0 OR done LESS start OR took LESS done)
    message(FATAL_ERROR "mission ${m} was not started, completed and timed in order:\n${log}")
  endif()
  string(SUBSTRING "${rest}" ${took} -1 rest)
endforeach()
# The chain goes on after the ninth.
if(NOT rest MATCHES "Mission [1-7] Activity Completed")
  message(FATAL_ERROR "no mission of the random chain was completed after mission 9:\n${rest}")
endif()
if(log MATCHES "Activity Failed")
  message(FATAL_ERROR "a mission failed on the way:\n${log}")
endif()
file(READ "${WORK}/prefs.json" prefs)
string(JSON unlock GET "${prefs}" UnlockLevel)
if(NOT unlock EQUAL 10)
  message(FATAL_ERROR "\"UnlockLevel\" is ${unlock} after the story, not 10:\n${prefs}")
endif()
file(REMOVE_RECURSE "${WORK}")
