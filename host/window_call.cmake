# The host's dispatcher of window channel calls. It knows no Qt and no platform, so the Linux
# host, the Win32 host and their tests all link the same library.
add_library(tocko_window_call STATIC ${CMAKE_CURRENT_LIST_DIR}/window_call_handler.cpp)
target_link_libraries(tocko_window_call PUBLIC tocko_channel)
target_include_directories(tocko_window_call PUBLIC ${PROJECT_SOURCE_DIR})
