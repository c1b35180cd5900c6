# Handling one decoded key event up to the queued voice command, with the pack preloaded.
tocko_add_benchmark(dispatch_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dispatch_bench.cpp
  LIBS tocko_sound)
add_dependencies(dispatch_bench pack_recordings)

# What the selected built-in pack keeps loaded and weighs on disk, from the delivered recordings.
tocko_add_benchmark(pack_memory_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pack_memory_bench.cpp
  LIBS tocko_sound)
add_dependencies(pack_memory_bench pack_recordings)
