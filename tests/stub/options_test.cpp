#include "tests/stub/host_firmware.h"

namespace {

class Options : public HostFirmware {
protected:
    // The settings that the line changes.
    static std::string parse(const char* line) {
        restart();
        EXPECT_EQ(stub_parse_command_line(line), EFI_SUCCESS);
        EXPECT_TRUE(stub_options.nokaslr);
        return (stub_options.log_level != 7
                    ? "level=" + std::to_string(stub_options.log_level) + " "
                    : "") +
               (stub_options.noinitrd ? "noinitrd " : "") +
               (stub_options.novamap ? "novamap " : "") +
               (stub_options.disable_early_pci_dma ? "no-dma " : "");
    }
};

TEST_F(Options, WordsSetWhatTheyName) {
    const std::pair<const char*, const char*> rows[] = {
        {nullptr, ""},
        {" \t ", ""},
        {"QUIET quieter efi=DEBUG,debugs,nochunk efi video nokaslr", ""},
        {"  quiet=0 noinitrd=0", "level=4 noinitrd "},
        {"\"quiet\"\xa0noinitrd", "level=4 noinitrd "},
        {"other=\"a quiet b\"", ""},
        {"quiet efi=debug", "level=10 "},
        {"efi=debug quiet", "level=4 "},
        {"efi=\",debug,,novamap\"", "level=10 novamap "},
        {"efi=\"debug, novamap\"", "level=10 "},
        {"efi=novamap efi", "novamap "},
        {"efi=novamap efi=", ""},
        {"efi=novamap,disable_early_pci_dma efi=nochunk", "no-dma "},
        {"efi=no_disable_early_pci_dma,disable_early_pci_dma", ""},
        {"efi=disable_early_pci_dma efi=no_disable_early_pci_dma", ""},
        {"noinitrd -- quiet", "noinitrd "},
        {"--=x quiet", "level=4 "},
    };
    for (const auto& [line, settings] : rows)
        EXPECT_EQ(parse(line), settings) << line;
}

TEST_F(Options, LastValidVideoItemWins) {
    using Request = std::tuple<uint32_t, uint32_t, uint32_t, int32_t, int>;
    const Request none = {stub_video_none, 0, 0, 0, 0};
    const std::pair<std::string, Request> rows[] = {
        {"", none},
        {"mode=5", {stub_video_mode_number, 5, 0, 0, 0}},
        {"mode=0x10", {stub_video_mode_number, 16, 0, 0, 0}},
        {"mode=010", {stub_video_mode_number, 8, 0, 0, 0}},
        {"mode=", {stub_video_mode_number, 0, 0, 0, 0}},
        {"01024x768", {stub_video_resolution, 1024, 768, -1, 0}},
        {"0x768-rgb", {stub_video_resolution, 0, 768, 0, 0}},
        {"1x2-24,1024x768-bgr", {stub_video_resolution, 1024, 768, 1, 0}},
        {"800x600-288", {stub_video_resolution, 800, 600, -1, 32}},
        {"1024X768,1024x,x768,1x2-,1x2-rgbx,1x2-RGB,1x2-8b,mode=3x,autox,lists", none},
        {"auto,list,foo", {stub_video_list, 0, 0, 0, 0}},
        {",,auto,,", {stub_video_auto, 0, 0, 0, 0}},
        {"1024x768,mode=2", {stub_video_mode_number, 2, 768, -1, 0}},
        {"list video=efifb:9x video=other:auto", {stub_video_list, 0, 0, 0, 0}},
    };
    for (const auto& [value, expected] : rows) {
        parse(("video=efifb:" + value).c_str());
        const auto& [kind, mode_or_width, height, pixel_format, depth] = stub_video_request;
        EXPECT_EQ(Request(kind, mode_or_width, height, pixel_format, depth), expected) << value;
    }
}

} // namespace
