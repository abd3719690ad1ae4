# A thin front: README.md describes the targets, and the scripts and CMake do the work.

# The settings reach the scripts through the environment and unexpanded, so any path is safe.
SETTINGS := BUILD_DIR OUT KERNEL KERNEL_BSS_SIZE XZ_EMBEDDED_DIR LIBFDT_DIR
$(foreach name,$(SETTINGS),$(eval override $(name) := $$(value $(name))))
override BUILD_DIR := $(or $(BUILD_DIR),build)
export $(SETTINGS)
MAKEOVERRIDES :=

.PHONY: run test bench image setup clean
.NOTPARALLEL:

run: setup
	@tools/build-code.sh "$$BUILD_DIR" test_programs
	@tests/demo.sh "$$BUILD_DIR/arm" "$$BUILD_DIR/demo"

test: setup
	@tools/build-code.sh "$$BUILD_DIR" test_programs
	@tools/build-host.sh "$$BUILD_DIR" all
	@ctest --test-dir "$$BUILD_DIR/host" --parallel "$$(nproc)" --output-on-failure --no-tests=error

bench: setup
	@tools/build-code.sh "$$BUILD_DIR" test_programs
	@tools/build-host.sh "$$BUILD_DIR" bench
	@"$$BUILD_DIR/host/bench"

image:
	@image/make-image.sh "$$BUILD_DIR" "$$KERNEL" "$$KERNEL_BSS_SIZE" "$${OUT:-$$BUILD_DIR/kelvo.img}"

setup:
	@tools/setup.sh

clean:
	rm -rf -- $(addprefix "$$BUILD_DIR"/,arm host demo libraries kelvo.elf kelvo.img)
