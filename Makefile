# make run   install what is missing, build, start the program
# make test  install what is missing, build, run every test on a private X server
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

BUILD_PACKAGES = cmake make g++ pkg-config qt6-base-dev libx11-dev libxtst-dev \
                 libgtest-dev libgmock-dev xvfb xterm xauth imagemagick x11-utils xdg-utils \
                 fonts-dejavu-core
TEST_PACKAGES = $(BUILD_PACKAGES) googletest libbenchmark-dev xdotool openbox \
                x11-xserver-utils desktop-file-utils clang-14 libclang-rt-14-dev lintian dpkg-dev \
                g++-mingw-w64-x86-64 wine wine64

.PHONY: run test build deps test-deps fuzz bench clean

deps:
	@tools/install-deps.sh $(BUILD_PACKAGES)

test-deps:
	@tools/install-deps.sh $(TEST_PACKAGES)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: deps
	@$(MAKE) --no-print-directory build
	@tools/run.sh $(BUILD)

test: test-deps
	@$(MAKE) --no-print-directory build
	@tools/test.sh $(BUILD)

# make bench   the figures of the real program and of the run tick, each beside its target
bench: test-deps
	@$(MAKE) --no-print-directory build
	@tools/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) build-*

# make fuzz [FUZZ_SECONDS=600]   every fuzz target for a set time; never part of make test
fuzz: test-deps
	@fuzz/run.sh $(or $(FUZZ_SECONDS),600) $(BUILD)-fuzz
