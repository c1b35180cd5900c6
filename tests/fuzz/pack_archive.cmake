# The fuzz targets compile the pack room's own sources (and those of the catalog and the audio
# engine, whose decoder checks the sounds a manifest slices) with the sanitizers.
get_target_property(pack_sources tocko_packs SOURCES)
list(TRANSFORM pack_sources PREPEND ${PROJECT_SOURCE_DIR}/app/packs/)
get_target_property(catalog_sources tocko_catalog SOURCES)
list(TRANSFORM catalog_sources PREPEND ${PROJECT_SOURCE_DIR}/app/catalog/)
get_target_property(audio_sources tocko_audio SOURCES)
list(TRANSFORM audio_sources PREPEND ${PROJECT_SOURCE_DIR}/audio/)
tocko_add_fuzzer(pack_archive
  SOURCES pack_archive_fuzzer.cpp ${pack_sources} ${catalog_sources} ${audio_sources}
  PACKAGES Qt6Core libzip libdeflate sndfile sdl2
  DICTIONARY pack_archive.dict)

tocko_add_fuzzer(pack_manifest
  SOURCES pack_manifest_fuzzer.cpp ${pack_sources} ${catalog_sources} ${audio_sources}
  PACKAGES Qt6Core libzip libdeflate sndfile sdl2
  DICTIONARY pack_manifest.dict)
