#include "stub/graphics/key_wait.h"

#include "stub/firmware.h"

namespace {

EFI_STATUS wait_for_key_or_timer(EFI_EVENT timer, uint32_t microseconds, EFI_INPUT_KEY* key) {
    constexpr uint64_t ticks_per_microsecond = 10;
    EFI_STATUS status =
        stub_boot_services()->SetTimer(timer, TimerRelative, microseconds * ticks_per_microsecond);
    if (status != EFI_SUCCESS)
        return status;

    EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = stub_system_table->ConIn;
    EFI_EVENT events[] = {input->WaitForKey, timer};
    UINTN signalled = 0;
    status =
        stub_boot_services()->WaitForEvent(sizeof(events) / sizeof(events[0]), events, &signalled);
    if (status != EFI_SUCCESS)
        return status;
    return signalled == 0 ? input->ReadKeyStroke(input, key) : EFI_TIMEOUT;
}

} // namespace

EFI_STATUS stub_read_key_with_timeout(uint32_t microseconds, EFI_INPUT_KEY* key) {
    if (stub_system_table->ConIn == nullptr)
        return EFI_UNSUPPORTED;

    EFI_EVENT timer = nullptr;
    EFI_STATUS status = stub_boot_services()->CreateEvent(EVT_TIMER, 0, nullptr, nullptr, &timer);
    if (status != EFI_SUCCESS)
        return status;
    status = wait_for_key_or_timer(timer, microseconds, key);
    stub_boot_services()->CloseEvent(timer);
    return status;
}
