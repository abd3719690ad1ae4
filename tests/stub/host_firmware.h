// Just enough firmware for the stub's text handling to run on the host: a console, and a pool whose
// blocks the sanitizers watch.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "stub/firmware.h"
#include "stub/graphics/video_request.h"
#include "stub/options.h"

class HostFirmware : public testing::Test {
protected:
    HostFirmware() {
        console_.OutputString = [](EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL*, const CHAR16* text) {
            outputs.emplace_back(text);
            return EFI_SUCCESS;
        };
        services_.AllocatePool = [](EFI_MEMORY_TYPE, UINTN size, void** block) {
            *block = std::malloc(size);
            return EFI_SUCCESS;
        };
        services_.FreePool = [](void* block) {
            std::free(block);
            return EFI_SUCCESS;
        };
        table_.ConOut = &console_;
        table_.BootServices = &services_;
        stub_system_table = &table_;
        restart();
    }

    // As when the image has just been loaded.
    static void restart() {
        outputs.clear();
        stub_options = {};
        stub_video_request = {};
    }

    // What the console shows, for text that is all ASCII.
    static std::string shown() {
        std::string text;
        for (const std::u16string& output : outputs)
            text.append(output.begin(), output.end());
        return text;
    }

    static inline std::vector<std::u16string> outputs; // one for each call of OutputString

private:
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL console_ = {};
    EFI_BOOT_SERVICES services_ = {};
    EFI_SYSTEM_TABLE table_ = {};
};
