tocko_add_benchmark(install_bench
  SOURCES install_bench.cpp ${PROJECT_SOURCE_DIR}/tests/packs/pack_fixture.cpp
  LIBS tocko_packs PkgConfig::LIBZIP)
# It runs the tocko-pack program itself.
add_dependencies(install_bench tocko_pack)

tocko_add_benchmark(mechvibes_import_bench
  SOURCES mechvibes_import_bench.cpp
  LIBS tocko_packs PkgConfig::SNDFILE)
