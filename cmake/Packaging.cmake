# `make package`: the Debian package of the installed tree (bin/, lib/tocko-tap/, share/) under /usr.
# Dependencies come from dpkg-shlibdeps over the program and its library.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tocko-tap)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGE_CONTACT "The TockoTap developers <maintainers@tockotap.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mechanical keyboard sounds for every key you press")
# The synopsis above heads it; CPack indents each line and marks the empty one as a paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "TockoTap answers every key pressed anywhere on the desktop with a recorded
mechanical-switch sound from the chosen pack, tuned with a volume rail and a
tone pad. It runs in the notification area, imports sound packs from zip
files and keeps profiles of pack, volume and tone.

On Wayland sessions it reads the keyboard devices directly; the udev rule in
/usr/share/tocko-tap/udev grants the user at the seat read access to them.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tockotap.app)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt draws the captions in Manrope from the system, and needs its platform plugins to show a window
# (libqt6gui6 only recommends them).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-manrope, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
