# How long the build spends synthesising the built-in recordings (all of them, in memory).
tocko_add_benchmark(recordings_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/recordings_bench.cpp
  LIBS tocko_synth_core)
