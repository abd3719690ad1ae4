/*
 * Runs the HYP stub's code on the emulated board and compares CP15 traces, registers and the
 * processor mode. One half covers installation, which must do nothing outside HYP mode and
 * otherwise reset the HYP controls. The other half calls the stub from supervisor mode through the
 * vectors that the fixture puts in HVBAR, without running the installer first.
 */
#include <gtest/gtest.h>

#include "tests/machine/board.h"

namespace {

TEST(HypStub, InstallDoesNothingOutsideHypMode) {
    Board board(small_image());
    Machine::Registers expected = board.registers();
    // The routine reports the mode it found in r4: 0x13 is supervisor, 0x1a is HYP.
    expected[4] = 0x13;
    board.call(board["boot_hyp_stub_install"]);
    EXPECT_EQ(board.registers(), expected);
    EXPECT_EQ(board.cp15.trace, "");
}

TEST(HypStub, InstallMakesHypModeNeutral) {
    struct Row {
        uint32_t id_pfr1, writable_hsre_bits;
        std::string gic_trace;
    };
    const std::string enable = " ICC_HSRE? ICC_HSRE=0xb isb ICC_HSRE?";
    // The top four bits of ID_PFR1 tell whether the GIC registers exist. In the last row bit 0 of
    // ICC_HSRE does not stick, and the read-back must keep the routine away from ICH_HCR.
    for (const Row& row : {Row{0x0fffffff, 0xf, ""},
                           {0x10000000, 0xf, enable + " ICH_HCR=0x0"},
                           {0x10000000, 0xe, enable}}) {
        Board board(small_image());
        board.prepare(Mode::hyp);
        board.cp15.registers["ID_PFR1"] = row.id_pfr1;
        board.cp15.registers["ICC_HSRE"] = 0x2;
        board.cp15.writable_hsre_bits = row.writable_hsre_bits;
        // Only the low five bits survive: 0xfe6 & 0x1f = 6. Likewise SCTLR, 0x00ff0fd0, loses bits
        // 20, 19, 8 and 7 and gains bit 5, which gives 0xe70e70.
        board.cp15.registers["HDCR"] = 0xfe6;
        board.cp15.registers["SCTLR"] = 0x00ff0fd0;
        board.cp15.registers["MPIDR"] = 0x80000102;
        Machine::Registers expected = board.registers();

        board.call(board["boot_hyp_stub_install"]);
        EXPECT_EQ(board.cp15.trace,
                  "HVBAR=" + hex(board["boot_hyp_stub_vectors"]) +
                      " HCR=0x0 HCPTR=0x0 HSTR=0x0 HSCTLR=0x0 HDCR? HDCR=0x6 SCTLR? SCTLR=0xe70e70"
                      " MIDR? VPIDR=0x412fc0f1 MPIDR? VMPIDR=0x80000102 ID_PFR1?" +
                      row.gic_trace);
        expected[4] = 0x1a;
        // r7 is the one scratch register, so its final value is accepted as it is.
        expected[7] = board.reg(7);
        EXPECT_EQ(board.registers(), expected);
        EXPECT_EQ(board.mode(), Mode::hyp);
    }
}

class HypCall : public testing::Test {
protected:
    HypCall() { board.cp15.registers["HVBAR"] = board["boot_hyp_stub_vectors"]; }

    Board board{small_image()};
};

TEST_F(HypCall, SetsTheVectorBase) {
    Machine::Registers expected = board.registers();
    // r0 returns 0 for success, and the new base has moved on to r1.
    expected[0] = 0;
    expected[1] = 0x12345660;
    board.call(board["boot_hyp_set_vectors"], {0x12345660});
    EXPECT_EQ(board.cp15.trace, "HVBAR=0x12345660");
    EXPECT_EQ(board.registers(), expected);
    EXPECT_EQ(board.mode(), Mode::supervisor);
}

TEST_F(HypCall, JumpsInHypMode) {
    board.watch(Board::spare_memory, [&] { board.stop(); });
    board.set_reg(0, Board::spare_memory);
    EXPECT_EQ(board.run(board["boot_hyp_jump"]), Machine::Stop::requested);
    EXPECT_EQ(board.mode(), Mode::hyp);
}

TEST_F(HypCall, RefusesAnUnknownCode) {
    // The call is assembled by hand because the codes are normally set by the image's own
    // wrappers; r0 carries the unknown code 2, and the error value comes back in r0.
    board.write(Board::spare_memory, le32(0xe1400070) + le32(0xe1a0f00e)); // hvc 0; mov pc, lr
    EXPECT_EQ(board.call(Board::spare_memory, {2}), 0x0badca11U);
    EXPECT_EQ(board.cp15.trace, "");
    EXPECT_EQ(board.mode(), Mode::supervisor);
}

} // namespace
