# The screens: one home-state change applied to the shown frame, and the first paint of a fresh
# process.
tocko_add_benchmark(ui_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_bench.cpp
  LIBS tocko_ui)

# The typing test from a typed character to the repainted passage.
tocko_add_benchmark(typing_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/typing_bench.cpp
  LIBS tocko_ui Qt6::Test)

# The window's longest stall while a 20 MB pack is imported through the Studio section.
tocko_add_benchmark(studio_import_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/studio_import_bench.cpp ${PROJECT_SOURCE_DIR}/tests/packs/pack_fixture.cpp
  LIBS tocko_ui PkgConfig::LIBZIP)
