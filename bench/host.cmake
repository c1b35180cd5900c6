# The quiet rules' focus watcher: from a window manager's property change to the watcher's report.
# Run on an X server: bash tests/with_xvfb.sh 640x480x24 build/bin/quiet_reaction_bench
if(NOT WIN32)
  tocko_add_benchmark(quiet_reaction_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/quiet_reaction_bench.cpp
    LIBS tocko_host_platform)
  # The password-field rule: from a Qt field's AT-SPI focus event to the watcher's report, and the
  # watcher's start against a bus launcher that never answers.
  # Run with an X server and an accessibility bus (see the file's first lines).
  tocko_add_benchmark(password_reaction_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/password_reaction_bench.cpp
    LIBS tocko_host_platform Qt6::Widgets)
  # The yardstick that host_latency_footprint.py runs beside the host program: XInput2 keys and one
  # click a key through SDL, nothing else. A plain program, not a Google Benchmark.
  find_package(X11 REQUIRED COMPONENTS Xi)
  add_executable(key_sound_floor EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/key_sound_floor.cpp)
  target_link_libraries(key_sound_floor PRIVATE PkgConfig::SDL2 X11::X11 X11::Xi)
  add_dependencies(benchmarks key_sound_floor)
endif()
