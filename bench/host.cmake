# The quiet rules' focus watcher: from a window manager's property change to the watcher's report.
# Run on an X server: bash tests/with_xvfb.sh 640x480x24 build/bin/quiet_reaction_bench
if(NOT WIN32)
  tocko_add_benchmark(quiet_reaction_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/quiet_reaction_bench.cpp
    LIBS tocko_host_platform)
endif()
