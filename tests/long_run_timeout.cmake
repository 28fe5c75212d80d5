# Read by ctest as it runs, after the lists of discovered tests: the long
# run's time limit follows GHOSTTRAIL_LONG_RUN_SECONDS as it is set then,
# with the room the default 40 s run has under every test's 300 s for
# starting, ending and the sanitizers' leak check.
set(long_run LongRunTest.RandomInputAndRebuildsLeaveNothingBehind)
list(FIND app_tests_TESTS ${long_run} found)
if(found GREATER -1 AND "$ENV{GHOSTTRAIL_LONG_RUN_SECONDS}" MATCHES "^([0-9]+)(\\.[0-9]*)?$")
    math(EXPR limit "${CMAKE_MATCH_1} + 260")
    if(limit GREATER 300)
        set_tests_properties(${long_run} PROPERTIES TIMEOUT ${limit})
    endif()
endif()
