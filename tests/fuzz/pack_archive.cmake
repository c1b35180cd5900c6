# The fuzz targets compile the pack room's own sources (and those of the catalog and the audio
# engine, whose decoder checks the sounds a manifest slices) with the sanitizers.
get_target_property(pack_sources tocko_packs SOURCES)
list(TRANSFORM pack_sources PREPEND ${PROJECT_SOURCE_DIR}/app/packs/)
get_target_property(catalog_sources tocko_catalog SOURCES)
list(TRANSFORM catalog_sources PREPEND ${PROJECT_SOURCE_DIR}/app/catalog/)
get_target_property(audio_sources tocko_audio SOURCES)
list(TRANSFORM audio_sources PREPEND ${PROJECT_SOURCE_DIR}/audio/)
get_target_property(sdl_sources tocko_sdl_subsystems SOURCES)
list(TRANSFORM sdl_sources PREPEND ${PROJECT_SOURCE_DIR}/audio/)
get_target_property(loudness_sources tocko_loudness SOURCES)
list(TRANSFORM loudness_sources PREPEND ${PROJECT_SOURCE_DIR}/app/loudness/)
get_target_property(key_sources tocko_keys SOURCES)
list(TRANSFORM key_sources PREPEND ${PROJECT_SOURCE_DIR}/keys/)
set(room_sources ${pack_sources} ${catalog_sources} ${audio_sources} ${sdl_sources} ${loudness_sources}
    ${key_sources})
tocko_add_fuzzer(pack_archive
  SOURCES pack_archive_fuzzer.cpp ${room_sources}
  PACKAGES Qt6Core libzip libdeflate sndfile sdl2 libebur128
  DICTIONARY pack_archive.dict)

tocko_add_fuzzer(pack_manifest
  SOURCES pack_manifest_fuzzer.cpp ${room_sources}
  PACKAGES Qt6Core libzip libdeflate sndfile sdl2 libebur128
  DICTIONARY pack_manifest.dict)
