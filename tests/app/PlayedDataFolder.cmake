# Plays the shipped "Game Play" headless on a new data folder (mission 0 chosen), then reads
# the save file it left with --save-info: the README's commands, as a user runs them.
#   cmake -DZUMBREL=path/to/zumbrel -DWORK=scratch/folder -P PlayedDataFolder.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/prefs.json" "{\"Activity\": 0}\n")
execute_process(COMMAND "${ZUMBREL}" --headless --autoplay --scene "Game Play" --seconds 40 --data-dir "${WORK}" --seed 1
                RESULT_VARIABLE played ERROR_VARIABLE log)
if(NOT played EQUAL 0)
  message(FATAL_ERROR "the headless run failed (${played}):\n${log}")
endif()
if(NOT log MATCHES "Mission 0 Activity Completed")
  message(FATAL_ERROR "mission 0 did not complete:\n${log}")
endif()
execute_process(COMMAND "${ZUMBREL}" --save-info "${WORK}/Zumbrel.Data"
                RESULT_VARIABLE read OUTPUT_VARIABLE info ERROR_VARIABLE why)
if(NOT read EQUAL 0)
  message(FATAL_ERROR "--save-info failed (${read}): ${why}")
endif()
if(NOT info MATCHES "\"PlayerCoins\"")
  message(FATAL_ERROR "--save-info printed no game record:\n${info}")
endif()
file(REMOVE_RECURSE "${WORK}")
