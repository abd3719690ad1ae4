// Counts a boot's instructions in QEMU, and measures the image's size and its use of memory.
#include <cstdio>
#include <future>

#include "tests/arm/instruction_counter.h"
#include "tests/machine/board.h"
#include "tests/support/devicetree.h"
#include "tests/support/qemu.h"

namespace {

constexpr uint32_t full_size = 21'578'444;

// The shipped decoder's instructions divided by the baseline's. This and the next limit apply to
// the largest kernel.
constexpr double most_against_baseline = 0.82;
constexpr double most_percent_beyond_decoder = 1;
constexpr uint32_t most_bytes_before_payload = 49'152;

Bytes read_toolchain_file(const std::string& question) {
    const std::string line = output_of({"arm-none-eabi-gcc", question});
    // The compiler answers with a path and a line end, which must not become part of the file
    // name.
    return read_file(line.substr(0, line.find('\n')));
}

// The test kernel, then five parts of the compiler to three of its ARM library. That mixture
// compresses to about a quarter, as a real kernel does.
Bytes make_kernel(uint32_t size) {
    constexpr size_t slice = 32 * KiB;
    const Bytes compiler = read_toolchain_file("-print-prog-name=cc1");
    const Bytes library = read_toolchain_file("-print-libgcc-file-name");
    const size_t compiler_code_start = 2 * MiB; // past its symbols and relocations
    Bytes ballast;
    // Each turn adds 160 KiB of compiler and 96 KiB of library, so 1 MiB takes four turns. Both
    // positions move on, so no slice is used twice.
    for (size_t i = 0; ballast.size() < size; ++i)
        ballast += compiler.substr(compiler_code_start + 5 * slice * i, 5 * slice) +
                   library.substr(3 * slice * i, 3 * slice);

    const std::filesystem::path code = arm_program_dir / "kernel.flat";
    // Leaves room for the test kernel's code, so that code and ballast together have the size
    // asked for.
    ballast.resize(size - std::filesystem::file_size(code));
    const TempDir dir;
    output_of({source_dir / "tests/arm/kernel/seal.sh", code, write_file(dir / "ballast", ballast),
               dir / "kernel"});
    return read_file(dir / "kernel");
}

// An image loaded at the run address has to move itself first.
KernelReport boot_and_count(const Bytes& file) {
    LoaderRequest request = {
        .load_address = virt_ram_start + 0x8000, .r0 = 0, .r1 = MACHINE_TYPE_COUNT_INSTRUCTIONS};
    // This goes together with r1: the machine type has the loader start the counter, and the
    // option makes it count instructions.
    request.machine = request.machine + Command{"-icount", "shift=0"};
    request.devicetree = make_devicetree({memory_node({virt_ram_start, 512 * MiB})});
    request.r2 = request.devicetree_address();
    KernelReport report = run_test_loader(file, request);
    // A count from a failed boot would mean nothing. The exception passes through the futures and
    // comes out of get.
    if (report.exit_status != 0)
        throw std::runtime_error("the boot failed:\n" + report.output);
    return report;
}

// The loader's and the kernel's own share is already taken off both instruction counts.
struct Measurement {
    uint32_t kernel_size;
    size_t payload_size;
    double instructions, baseline_instructions, percent_beyond_decoder;
};

// Links three images around the same payload, so that their counts differ by the decoder and not
// by the data.
Measurement measure(uint32_t size) {
    const Bytes payload = pack_payload(make_kernel(size));
    const auto boot_with = [&](const Command& linker_arguments) {
        // Copies its captures, because the task outlives this call: linker_arguments refers to a
        // temporary that is gone once the statement that started the boot ends.
        return std::async(std::launch::async, [=] {
            return boot_and_count(link_image(payload, linker_arguments).file);
        });
    };
    auto shipped = boot_with({});
    auto baseline = boot_with({arm_program_dir / "libbaseline_decoder.a"});
    // The linker sends calls of xz_dec_run to the probe's wrapper. This has an image of its own,
    // as the probe's instructions would otherwise add to the total.
    auto probed = boot_with({"--wrap=xz_dec_run", arm_program_dir / "libdecoder_probe.a"});

    // The counter also sees the loader's jump and the kernel's first instructions. Starting the
    // bare kernel counts just those.
    const uint64_t overhead = boot_and_count(test_kernel_image().kernel).number("instructions");
    const double total = shipped.get().number("instructions") - overhead;
    const double in_decoder = probed.get().number("instructions in the decoder");
    // The last value is the share spent outside the decoder: of 1000 instructions with 995 in the
    // decoder, 0.5 percent.
    return {size, payload.size(), total,
            static_cast<double>(baseline.get().number("instructions") - overhead),
            100 * (total - in_decoder) / total};
}

// The furthest stores of a boot on the simulated machine. Neither depends on the kernel's size.
void print_memory_use() {
    Board board(test_kernel_image());
    board.write(Board::spare_memory, make_devicetree({memory_node({Board::ram_start, 64 * MiB})}));
    board.set_reg(2, Board::spare_memory);
    const uint32_t stack_top = board["boot_stack_top"];
    uint32_t stack_use = 0;
    uint32_t work_use = 0;
    // The stack grows down from stack_top, so its lowest store shows the depth: one at stack_top -
    // 200 means 200 bytes. Work memory grows up from the same address, so there the end of the
    // highest store counts.
    board.access_watcher = [&](uint32_t address, uint32_t size, bool is_store) {
        // Clearing the variables runs on into the first 12 bytes of the stack, at most.
        if (is_store && address >= board["boot_stack"] + 12 && address < stack_top)
            stack_use = std::max(stack_use, stack_top - address);
        if (is_store && address >= stack_top)
            work_use = std::max(work_use, address + size - stack_top);
    };
    // Memory below the arena's top when the decoder is entered counts as used, even where nothing
    // is ever stored.
    board.watch(board["xz_dec_run"], [&] {
        work_use = std::max(work_use, board.read_word(board["boot_arena_top"]) - stack_top);
    });
    board.boot();
    // The limits here and in the next line are plain text and don't follow a change of the real
    // sizes.
    std::printf("work memory used:          %6u of 65536 bytes\n", work_use);
    std::printf("stack used:                %6u of  4096 bytes\n", stack_use);
}

} // namespace

int main() {
    std::vector<std::future<Measurement>> runs;
    // The full size must stay last, as the targets are checked on the last result. Running in
    // parallel doesn't disturb the counts, since they don't depend on the host's speed.
    for (const uint32_t size : {1 * MiB, 8 * MiB, full_size})
        runs.push_back(std::async(std::launch::async, measure, size));

    std::puts(
        "From the image's first instruction to the kernel's, with a move, on QEMU's Cortex-A15.");
    std::puts("Instructions, not cycles. Baseline: the same decoder at -O2, bytewise CRC-32.\n");
    std::puts("  kernel  payload instructions per byte   baseline ratio beyond the decoder");
    Measurement last = {};
    // Taken in the order started, so the rows go by size whichever run ends first.
    for (auto& run : runs) {
        last = run.get();
        std::printf("%8u %8zu %12.0f %8.1f %10.0f %5.3f %17.2f%%\n", last.kernel_size,
                    last.payload_size, last.instructions, last.instructions / last.kernel_size,
                    last.baseline_instructions, last.instructions / last.baseline_instructions,
                    last.percent_beyond_decoder);
    }

    // The symbol's value serves as the number of bytes in front of it.
    const uint32_t before_payload = test_kernel_image()["boot_payload"];
    std::printf("\nbytes before the payload:  %6u of %u allowed\n", before_payload,
                most_bytes_before_payload);
    print_memory_use();

    // A ratio of exactly 0.82 passes, but exactly 1 percent beyond the decoder fails. Memory use
    // is printed and not checked.
    if (last.instructions > most_against_baseline * last.baseline_instructions ||
        last.percent_beyond_decoder >= most_percent_beyond_decoder ||
        before_payload > most_bytes_before_payload) {
        std::printf(
            "\nA target is missed: at full size, a ratio of at most %.2f and less than %.0f%% "
            "beyond the decoder; and the size above.\n",
            most_against_baseline, most_percent_beyond_decoder);
        // Makes the program fail for a script that runs it; falling off the end of main returns 0.
        return 1;
    }
}
