# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps asan tsan bench clean web-deps web web-test serve-web

deps:
	./scripts/install-deps

# The libraries of the browser build, built once into the user's cache (`make test` builds them
# through `make web`; the first run takes minutes, a later one nothing). `cmake --preset web` finds them.
web-deps:
	./scripts/install-web-deps
	JOBS=$(JOBS) ./scripts/build-web-deps

# The browser page in build/web/ (index.html, offroad.js, offroad.wasm, the content package) and
# its Node twin for the acceptance scripts, both from the same tree as the desktop build.
web: web-deps
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

# The web part of `make test`: the acceptance scripts under Node, then a real browser. A machine
# where emscripten or chromium cannot be installed skips it and says why.
web-test:
	@if ./scripts/install-web-deps; then $(MAKE) --no-print-directory web && ./tests/web/node-scripts build-web/bin $(JOBS) && ./tests/web/run; \
	else echo "make test: the web build is skipped: its tools cannot be installed here (see above)"; fi

# Serves build/web/ on 127.0.0.1 (WEB_PORT, 8000 unless set). WEB_LAN=1 binds every interface, to
# play it from a phone on the same network (anyone on that network can then reach it).
WEB_PORT ?= 8000
serve-web:
	./scripts/serve-web --port $(WEB_PORT) $(if $(WEB_LAN),--lan)

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

play: build
	./build/bin/offroad

# Every test, then the same suites again under the sanitizers, built by Clang where release is GCC.
test: build
	ctest --preset release -j $(JOBS)
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	$(MAKE) --no-print-directory web-test

# The ad network's threads under ThreadSanitizer: the ad and consent tests, latency on (kept out of
# `make test`, the instrumented build takes a while).
tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS) --target game_tests engine_tests
	TSAN_OPTIONS=halt_on_error=1 ./build-tsan/bin/game_tests --gtest_filter='AdNetworkThreads.*:AdsManager*:Banner*:PanelTriggers.*:ConsentStep.*:AnalyticsStartup.*'
	TSAN_OPTIONS=halt_on_error=1 ./build-tsan/bin/engine_tests --gtest_filter='AdNetwork*'

bench: build
	for b in build/bin/bench_*; do $$b; done
	# The frames again in a window on a virtual X server: there they go straight into the window.
	# A machine where the X server cannot start skips them (77).
	SDL_VIDEODRIVER=x11 tests/e2e/with-xvfb build/bin/bench_render_frame \
	  --benchmark_filter='ModeOverFloor|RealFrame|Loaded|Memory' || [ $$? -eq 77 ]
	# The scene switch's growth counted rather than timed (a machine without valgrind skips it).
	bench/count-scene-switch || [ $$? -eq 77 ]

clean:
	rm -rf build build-debug build-asan build-tsan build-web
