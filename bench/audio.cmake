# Mixing cost of one device buffer at full polyphony: ours, and OpenAL Soft's on the same workload.
find_library(OPENAL_LIBRARY openal)
tocko_add_benchmark(audio_mix_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_mix_bench.cpp
  LIBS tocko_audio ${OPENAL_LIBRARY})
