# The Win32 backend's sources: the host's build on Windows and the cross build of its tests under
# Wine (tests/win32) both take them from here.
set(win32_backend_sources
  ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/foreground_watcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fullscreen_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/low_level_hooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_window_sink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_registry_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uia_focus_handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uia_password_watcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win32_platform_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xinput_rumble.cpp)
