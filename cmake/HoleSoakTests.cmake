# The quick forms of the soaks (scripts/soak-saves.py, scripts/soak.py) on the game built in this tree:
# 20 kills on one data folder, and 100 levels in one process (in the ASan tree its exit is
# leak-checked). The 100 levels are the small fixture level of the replay test, won in about 5 s:
# the shipped levels' pilot runs cost the sanitizer tree some 10 s each. The full forms are `make
# soak-saves` and `make soak` (the game's own list). They take longest of all the tests, so a high
# COST starts them first when the tests run in parallel.

find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME SaveSoak.TwentyKillsLoseAndCorruptNoSave
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/soak-saves.py --binary $<TARGET_FILE:hole>
      --runs 20 --seed 18)
  add_test(NAME Soak.HundredLevelsInOneProcessEndCleanly
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/soak.py --binary $<TARGET_FILE:hole>
      --levels 100 --level-file ${CMAKE_SOURCE_DIR}/tests/app/replay/level.json)
  set_tests_properties(SaveSoak.TwentyKillsLoseAndCorruptNoSave Soak.HundredLevelsInOneProcessEndCleanly
    PROPERTIES COST 10000 TIMEOUT 1200 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
else()
  message(WARNING "No Python 3: the soak tests (SaveSoak, Soak) are not registered")
endif()
