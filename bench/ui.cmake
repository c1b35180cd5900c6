# The typing test from a typed character to the repainted passage.
tocko_add_benchmark(typing_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/typing_bench.cpp
  LIBS tocko_ui Qt6::Test)
