// The ARM architecture's registers, under the architecture's names. For assembly and C++.
#pragma once

// Program status registers.
#define PSR_MODE_MASK 0x1f
#define PSR_MODE_USER 0x10
#define PSR_MODE_SUPERVISOR 0x13
#define PSR_MODE_HYP 0x1a
#define PSR_MODE_PRIVILEGED_BITS 0x03 // both clear in user mode, and only there
#define PSR_F (1 << 6)
#define PSR_I (1 << 7)
#define PSR_A (1 << 8)

// Every CP15 register and operation below is its encoding: opc1, CRn, CRm, opc2.

// Identification.
#define MIDR 0, c0, c0, 0
#define CTR 0, c0, c0, 1
#define MPIDR 0, c0, c0, 5
#define ID_PFR1 0, c0, c1, 1
#define ID_MMFR0 0, c0, c1, 4
#define ID_MMFR1 0, c0, c1, 5

#define CTR_FORMAT_ARMV7 0x80000000
#define CTR_DMINLINE_SHIFT 16 // ARMv7 format
#define CTR_DMINLINE_MASK (0xf << CTR_DMINLINE_SHIFT)
#define CTR_DLEN_SHIFT 12 // ARMv4 to ARMv6 format
#define CTR_DLEN_MASK (0x3 << CTR_DLEN_SHIFT)
#define CTR_DM (1 << 14)
#define CTR_DSIZE_SHIFT 18
#define CTR_DSIZE_MASK (0x7 << CTR_DSIZE_SHIFT)
#define ID_PFR1_GIC_MASK 0xf0000000
#define ID_MMFR0_VMSA_MASK 0xf
#define ID_MMFR0_VMSA_LPAE 5
#define ID_MMFR1_L1_HARVARD_MASK (0xf << 16)

// Control.
#define SCTLR 0, c1, c0, 0

#define SCTLR_M (1 << 0)
#define SCTLR_A (1 << 1)
#define SCTLR_C (1 << 2)
#define SCTLR_W (1 << 3)
#define SCTLR_P (1 << 4)
#define SCTLR_D (1 << 5)       // up to ARMv6
#define SCTLR_CP15BEN (1 << 5) // from ARMv7
#define SCTLR_ITD (1 << 7)
#define SCTLR_SED (1 << 8)
#define SCTLR_I (1 << 12)
#define SCTLR_RR (1 << 14)
#define SCTLR_WXN (1 << 19)
#define SCTLR_UWXN (1 << 20)
#define SCTLR_U (1 << 22)
#define SCTLR_TRE (1 << 28)

// Address translation.
#define TTBR0 0, c2, c0, 0
#define TTBCR 0, c2, c0, 2
#define DACR 0, c3, c0, 0

#define TTBCR_N_MASK 0x7
#define TTBCR_PD0 (1 << 4)
#define TTBCR_EAE 0x80000000
#define DACR_ALL_MANAGER 0xffffffff
#define DACR_D0_CLIENT_OTHERS_MANAGER 0xfffffffd

// Section descriptors of the short-descriptor format.
#define SECTION_SHIFT 20
#define SECTION_SIZE (1 << SECTION_SHIFT)
#define SECTION_TYPE 0x2
#define SECTION_B (1 << 2)
#define SECTION_C (1 << 3)
#define SECTION_XN (1 << 4) // before ARMv6: no meaning, but must be set
#define SECTION_AP_FULL_ACCESS (0x3 << 10)

// Protection units up to ARMv5. A unified unit has the data-side registers only.
#define MPU_DATA_CACHEABLE 0, c2, c0, 0
#define MPU_INSTRUCTION_CACHEABLE 0, c2, c0, 1
#define MPU_BUFFERABLE 0, c3, c0, 0
#define MPU_DATA_PERMISSIONS 0, c5, c0, 0
#define MPU_INSTRUCTION_PERMISSIONS 0, c5, c0, 1
#define MPU_DATA_REGION7 0, c6, c7, 0
#define MPU_INSTRUCTION_REGION7 0, c6, c7, 1

// Maintenance operations and barriers.
#define ICIALLU 0, c7, c5, 0
#define CP15ISB 0, c7, c5, 4
#define BPIALL 0, c7, c5, 6
#define CP15DSB 0, c7, c10, 4
#define DCCIMVAC 0, c7, c14, 1
#define DCCISW 0, c7, c14, 2
#define TLBIALL 0, c8, c7, 0

// Maintenance operations that ARMv7 dropped or renamed.
#define INVALIDATE_V3_CACHE 0, c7, c0, 0
#define INVALIDATE_DCACHE 0, c7, c6, 0
#define INVALIDATE_BOTH_CACHES 0, c7, c7, 0
#define CLEAN_INVALIDATE_DCACHE 0, c7, c14, 0
#define TEST_CLEAN_INVALIDATE_DCACHE 0, c7, c14, 3
#define CLEAN_INVALIDATE_UNIFIED_CACHE 0, c7, c15, 0
#define DRAIN_WRITE_BUFFER CP15DSB

// Virtualization extensions.
#define VPIDR 4, c0, c0, 0
#define VMPIDR 4, c0, c0, 5
#define HSCTLR 4, c1, c0, 0
#define HCR 4, c1, c1, 0
#define HDCR 4, c1, c1, 1
#define HCPTR 4, c1, c1, 2
#define HSTR 4, c1, c1, 3
#define HVBAR 4, c12, c0, 0

#define HSCTLR_M (1 << 0)
#define HSCTLR_C (1 << 2)
#define HSCTLR_CP15BEN (1 << 5)
#define HSCTLR_TE (1 << 30)
#define HDCR_HPMN_MASK 0x1f
#define HVBAR_ALIGNMENT 32

// GICv3 CPU interface.
#define ICC_HSRE 4, c12, c9, 5
#define ICH_HCR 4, c12, c11, 0

#define ICC_HSRE_SRE (1 << 0)
#define ICC_HSRE_ENABLE (1 << 3)

// Semihosting.
#define SEMIHOSTING_SVC 0x123456
#define SEMIHOSTING_ENTER_SUPERVISOR 0x17
