/*
 * Builds QEMU command lines, runs them to their end and turns the printed report into named
 * findings. run_test_loader puts a patched loader, the image and perhaps a devicetree into guest
 * memory, then goes through run_qemu to wait_for_report, which does the parsing.
 */
#include "tests/support/qemu.h"

#include <sstream>
#include <stdexcept>

namespace {

Command place_file(const std::filesystem::path& file, uint32_t address,
                   const std::string& more_options = "") {
    return {"-device",
            "loader,force-raw=on,file=" + file.string() + ",addr=" + hex(address) + more_options};
}

} // namespace

Command qemu_command() {
    return {"qemu-system-arm", "-m",   "512",          "-nic",      "none", "-display", "none",
            "-monitor",        "none", "-semihosting", "-no-reboot"};
}

std::string KernelReport::operator[](const std::string& name) const {
    return findings.contains(name) ? findings.at(name) : "missing";
}

// Base 0 lets the prefix decide: "0x10" gives 16 and "16" gives 16 too.
uint64_t KernelReport::number(const std::string& name) const {
    if (!findings.contains(name))
        throw std::runtime_error("the kernel did not report " + name + ":\n" + output);
    return std::stoull(findings.at(name), nullptr, 0);
}

KernelReport wait_for_report(Process& qemu) {
    KernelReport report = {qemu.wait_for_exit(), qemu.output(), {}};
    const size_t start = report.output.find("Kelvo test kernel");
    // Without the banner nothing is parsed, so every lookup gives "missing".
    std::istringstream lines(start == std::string::npos ? "" : report.output.substr(start));
    for (std::string line; std::getline(lines, line);) {
        // The first ": " splits the line: "  a: b: c" stores "b: c" under "a". A repeated name
        // keeps its last value.
        const size_t colon = line.find(": ");
        if (line.starts_with("  ") && colon != std::string::npos)
            report.findings[line.substr(2, colon - 2)] = line.substr(colon + 2);
    }
    return report;
}

KernelReport run_qemu(const Command& arguments) {
    Process qemu(qemu_command() + arguments);
    return wait_for_report(qemu);
}

KernelReport run_test_loader(const Bytes& image_file, const LoaderRequest& request) {
    // With RAM at 0x40000000 the loader lands at 0x52b00000, the devicetree at 0x52c00000 and the
    // image at 0x53000000.
    const uint32_t loader_address = request.ram_start + 299 * MiB;
    const uint32_t staged_address = request.ram_start + 304 * MiB;

    Bytes parameters;
    for (const uint32_t word :
         {staged_address, request.load_address, static_cast<uint32_t>(image_file.size()),
          request.entry_offset, request.mode, request.sctlr_bits, request.r0, request.r1,
          request.r2})
        parameters += le32(word);
    Bytes loader = read_file(arm_program_dir / "loader.flat");
    // The words overwrite what follows the loader's first four bytes, in the order listed above,
    // and shift nothing.
    loader.replace(4, parameters.size(), parameters);

    // Must outlive the run, since the arguments only name the files in it.
    const TempDir dir;
    Command arguments =
        request.machine +
        place_file(write_file(dir / "loader", loader), loader_address, ",cpu-num=0") +
        place_file(write_file(dir / "image", image_file), staged_address);
    if (!request.devicetree.empty())
        arguments = arguments + place_file(write_file(dir / "devicetree", request.devicetree),
                                           request.devicetree_address());
    return run_qemu(arguments);
}
