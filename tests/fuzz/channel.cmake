tocko_add_fuzzer(channel_decoder
  SOURCES channel_decoder_fuzzer.cpp ${PROJECT_SOURCE_DIR}/channel/standard_codec.cpp
  DICTIONARY channel_decoder.dict)

get_target_property(channel_sources tocko_channel SOURCES)
get_target_property(key_sources tocko_keys SOURCES)
list(TRANSFORM key_sources PREPEND ${PROJECT_SOURCE_DIR}/keys/)
list(TRANSFORM channel_sources PREPEND ${PROJECT_SOURCE_DIR}/channel/)
tocko_add_fuzzer(window_call
  SOURCES window_call_fuzzer.cpp ${PROJECT_SOURCE_DIR}/host/window_call_handler.cpp ${channel_sources}
          ${key_sources}
  DICTIONARY channel_decoder.dict)
