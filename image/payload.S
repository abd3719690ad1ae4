@ The output of pack-payload.sh: one XZ stream, then the kernel's length. Neither is aligned.
        .section .payload, "a"
        .global boot_payload, boot_payload_size_word, boot_payload_end

boot_payload:
        .incbin PAYLOAD_FILE
boot_payload_end:
        .set    boot_payload_size_word, boot_payload_end - 4
