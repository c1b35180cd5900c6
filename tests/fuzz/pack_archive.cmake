file(GLOB pack_sources ${PROJECT_SOURCE_DIR}/app/pack_*.cpp)
tocko_add_fuzzer(pack_archive
  SOURCES pack_archive_fuzzer.cpp ${pack_sources} ${PROJECT_SOURCE_DIR}/app/sound_pack.cpp
  PACKAGES Qt6Core libzip
  DICTIONARY pack_archive.dict)

tocko_add_fuzzer(pack_manifest
  SOURCES pack_manifest_fuzzer.cpp ${pack_sources} ${PROJECT_SOURCE_DIR}/app/sound_pack.cpp
  PACKAGES Qt6Core libzip
  DICTIONARY pack_manifest.dict)
