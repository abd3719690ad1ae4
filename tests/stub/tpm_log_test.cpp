#include <gtest/gtest.h>

#include "tests/firmware/devices.h"

namespace {

Bytes sha1_event(const Bytes& data) {
    return lay_out({{4, le32(1)}, {28, le32(data.size()) + data}});
}

Bytes edited(Bytes bytes, size_t offset, const Bytes& replacement) {
    return bytes.replace(offset, replacement.size(), replacement);
}

Bytes record(uint32_t version, const Bytes& log, uint32_t final_events_size = 0) {
    return le32(log.size()) + le32(final_events_size) + little_endian(version, 1) + log +
           Bytes(3, '\0');
}

TEST(TpmLog, IsCopiedAsFarAsItCanBeSized) {
    struct Row {
        const char* what;
        uint32_t format;
        Bytes earlier_events, last_event;
        enum {
            whole,
            without_last,
            no_table
        } copy;
    };
    const Bytes first = spec_id_event();
    const Bytes event = agile_event("data");
    const size_t size_field = event.size() - 8;
    const Row rows[] = {
        {"crypto-agile", 2, first + event, agile_event("last one"), Row::whole},
        {"no data", 2, first, agile_event(""), Row::whole},
        {"first event alone", 2, "", first, Row::without_last},
        {"no type and no data", 2, first, agile_event("", 0), Row::without_last},
        {"unknown algorithm", 2, first, agile_event("data", 1, 0x000c), Row::without_last},
        {"wrong digest count", 2, first, edited(event, 8, le32(1)), Row::without_last},
        {"first event's PCR", 2, edited(first, 0, "\1"), event, Row::without_last},
        {"first event's type", 2, edited(first, 4, "\4"), event, Row::without_last},
        {"first event's digest", 2, edited(first, 27, "\1"), event, Row::without_last},
        {"first event's signature", 2, edited(first, 47, "x"), event, Row::without_last},
        {"size that wraps", 2, first, edited(event, size_field, le32(-70)), Row::no_table},
        {"SHA-1", 1, sha1_event("first"), sha1_event("last one"), Row::whole},
        {"SHA-1 size that wraps", 1, "", edited(sha1_event(""), 28, le32(-40)), Row::no_table},
        {"neither format", 3, first, event, Row::no_table},
    };
    for (const Row& row : rows) {
        Firmware firmware;
        const Bytes log = row.earlier_events + row.last_event;
        add_tpm(firmware, {row.format, log, row.earlier_events.size()});
        firmware.boot();
        const Bytes expected =
            record(row.format, row.copy == Row::whole ? log : row.earlier_events);
        EXPECT_EQ(firmware.table(guid::tpm_log), row.copy == Row::no_table ? "" : expected)
            << row.what;
        EXPECT_EQ(firmware.errors(), Strings{}) << row.what;
    }
}

TEST(TpmLog, LastEntryBeforeTheFirstGivesNoTable) {
    Firmware firmware;
    add_tpm(firmware, {1, sha1_event("only"), -32});
    firmware.boot();
    EXPECT_FALSE(firmware.tables.contains(guid::tpm_log));
}

TEST(TpmLog, FinalEventsAreSummedUpToTheFirstThatCannotBeSized) {
    struct Row {
        uint32_t format;
        uint64_t count;
        Bytes events;
        size_t size;
    };
    const Bytes event = agile_event("data");
    const Row rows[] = {
        {2, 2, event + event + event, 2 * event.size()},
        {2, INT32_MAX, event + agile_event("", 0) + event, event.size()},
        {2, 2, event + edited(event, event.size() - 8, le32(-8)), event.size()},
        {2, uint64_t{1} << 32, event, 0},
        {2, 0x80000000, event, 0},
        {1, 1, event, 0},
    };
    for (const Row& row : rows) {
        Firmware firmware;
        add_tpm(firmware, {row.format, spec_id_event(), std::nullopt});
        firmware.tables[guid::final_events] =
            firmware.memory.place(little_endian(1, 8) + little_endian(row.count, 8) + row.events);
        firmware.boot();
        EXPECT_EQ(firmware.table(guid::tpm_log), record(row.format, "", row.size)) << &row - rows;
    }
}

} // namespace
