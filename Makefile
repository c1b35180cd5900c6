# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
PACKAGES := $(shell sed -e 's/\#.*//' debian-packages.txt | tr -s ' \n' ' ')

.PHONY: all deps configure build test bench run package clean

all: build

deps:
	@bash tools/install_packages.sh $(PACKAGES)
	@# The build fetches a typeface and icons with npm; Debian's npm serves where Node.js is not installed.
	@command -v npm >/dev/null || bash tools/install_packages.sh npm

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
		cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE); \
	fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The benchmarks are built too: a smoke test runs each once.
test: build
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	ctest --test-dir $(BUILD_DIR) -j $(JOBS) --output-on-failure --timeout 900

bench: build
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	bash bench/run.sh $(BUILD_DIR)

run: build
	bash tools/run.sh $(BUILD_DIR)

# The .deb in $(BUILD_DIR), then the checks a distribution would run on it.
package: build
	cd $(BUILD_DIR) && cpack -G DEB
	lintian --fail-on error $(BUILD_DIR)/tocko-tap_*.deb
	desktop-file-validate $(BUILD_DIR)/packaging/app.tockotap.TockoTap.desktop
	appstreamcli validate --no-net $(BUILD_DIR)/packaging/app.tockotap.TockoTap.metainfo.xml

clean:
	rm -rf $(BUILD_DIR)
