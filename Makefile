# make run   install what is missing, build, start the program
# make test  install what is missing, build, run every test on a private X server
# make check the Linux tests only, on a private X server: the quick check before a commit
# make test-fresh  make test on a bare Debian 12 root, from the committed main branch
# make windows  the Windows program as a zip (cross-built; Qt for Windows built once)
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# The windows' face is Liberation Sans (fonts-liberation2); the tests also look at the
# windows in DejaVu Sans and Nimbus Sans, and every tool a test or script runs is listed
# (headless GNOME and KDE Plasma among them: mutter, kwin-wayland, pipewire, the portals).
BUILD_PACKAGES = cmake make g++ pkg-config qt6-base-dev libx11-dev libxtst-dev \
                 libgtest-dev libgmock-dev xvfb xterm xauth imagemagick x11-utils xdg-utils \
                 fonts-liberation2 fonts-dejavu-core libwayland-dev wayland-protocols \
                 libxkbcommon-dev qt6-wayland plasma-wayland-protocols
# The Windows program: MinGW-w64 with the posix thread model, and what builds Qt for it;
# NSIS for the installer, xz for the archive of Qt's source.
WINDOWS_PACKAGES = $(BUILD_PACKAGES) g++-mingw-w64-x86-64-posix ninja-build dpkg-dev zip nsis \
                   xz-utils
TEST_PACKAGES = $(WINDOWS_PACKAGES) googletest libbenchmark-dev xdotool openbox sway xwayland grim weston \
                x11-xserver-utils x11-xkb-utils desktop-file-utils clang-14 clang-format-14 \
                libclang-rt-14-dev clang-tidy-14 lintian \
                g++-mingw-w64-x86-64 wine wine64 unzip fonts-urw-base35 libxml2-utils \
                shared-mime-info man-db libgdk-pixbuf2.0-bin librsvg2-common dbus at-spi2-core \
                valgrind gdb git trayer \
                mutter pipewire wireplumber xdg-desktop-portal xdg-desktop-portal-gnome \
                kwin-wayland xdg-desktop-portal-kde qtwayland5

.PHONY: run test check test-fresh build deps test-deps windows-deps windows fuzz bench clean

deps:
	@tools/install-deps.sh $(BUILD_PACKAGES)

test-deps:
	@tools/install-deps.sh $(TEST_PACKAGES)

windows-deps:
	@tools/install-deps.sh $(WINDOWS_PACKAGES)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: deps
	@$(MAKE) --no-print-directory build
	@tools/run.sh $(BUILD)

# The test build treats warnings in our code as errors; a plain make build only shows them.
test: test-deps
	@$(MAKE) --no-print-directory $(BUILD)/CMakeCache.txt
	@cmake -S . -B $(BUILD) -DVANTORELLO_WERROR=ON >/dev/null
	@$(MAKE) --no-print-directory build
	@tools/test.sh $(BUILD)

# make check   the Linux tests of the usual build only (about two minutes): no sanitized
# second build, no Windows build and no tests under wine; make test runs all of them
check: test-deps
	@$(MAKE) --no-print-directory $(BUILD)/CMakeCache.txt
	@cmake -S . -B $(BUILD) -DVANTORELLO_WERROR=ON >/dev/null
	@$(MAKE) --no-print-directory build
	@tools/with-xvfb.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# make test-fresh   make test as on a new machine: a bare Debian 12 root made by debootstrap,
# a clean clone of the committed main branch, nothing else installed (as root)
test-fresh:
	@tools/test-fresh.sh

# make bench   the figures of the real program and of the run tick, each beside its target
bench: test-deps
	@$(MAKE) --no-print-directory build
	@tools/bench.sh $(BUILD)

# make windows   build-win32/vantorello-VERSION-windows-x64.zip, the installer beside it
# (-setup.exe) and the source of the Qt they ship (-qt-source.tar.xz); builds Qt once
windows: windows-deps
	@tools/build-windows.sh build-win32 >/dev/null
	@tools/package-windows.sh build-win32 "$$(tools/build-qt-windows.sh --path)"
	@tools/installer-windows.sh build-win32
	@tools/qt-source-windows.sh build-win32 "$$(tools/build-qt-windows.sh --path)"

clean:
	rm -rf $(BUILD) build-*

# make fuzz [FUZZ_SECONDS=600]   every fuzz target for a set time; never part of make test
fuzz: test-deps
	@fuzz/run.sh $(or $(FUZZ_SECONDS),600) $(BUILD)-fuzz
