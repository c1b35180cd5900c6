# Handling one decoded key event up to the queued voice command, with the pack preloaded.
tocko_add_benchmark(dispatch_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dispatch_bench.cpp
  LIBS tocko_sound)
