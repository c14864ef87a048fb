/* The peer for compare_peers.sh: decodes and formats every instruction of a
 * file of 32-bit code with Zydis and writes rows shaped like dravel-list's
 * (offset, tab, bytes, tab, text) through one large buffer. Bytes that do not
 * decode are written as one "db" row each and skipped. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <Zydis/Zydis.h>

/* kRowMax bounds one row: 8 offset digits, a tab, two digits per instruction byte (at most 15
   bytes), a tab, up to 96 bytes of text and a newline, which is about 137 bytes. */
enum { kBufferSize = 1 << 20, kRowMax = 256 };

/* Rows are built directly in gOut, and gUsed counts the bytes written so far until Flush sends
   them to stdout. */
static char* gOut;
static size_t gUsed;

static void Flush(void) {
    fwrite(gOut, 1, gUsed, stdout);
    gUsed = 0;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: zydis_list FILE\n");
        return 2;
    }
    FILE* in = fopen(argv[1], "rb");
    if (!in) {
        perror(argv[1]);
        return 2;
    }
    fseek(in, 0, SEEK_END);
    const long size = ftell(in);
    fseek(in, 0, SEEK_SET);
    /* An empty file still asks for one byte, so a null result can only mean failure. */
    uint8_t* data = malloc(size > 0 ? (size_t)size : 1);
    if (!data || fread(data, 1, (size_t)size, in) != (size_t)size) {
        fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    fclose(in);
    gOut = malloc(kBufferSize);

    ZydisDecoder decoder;
    /* The decoder uses 32-bit legacy mode and a 32-bit stack, to match a file of 32-bit code, and
       prints in Intel syntax. */
    ZydisDecoderInit(&decoder, ZYDIS_MACHINE_MODE_LEGACY_32, ZYDIS_STACK_WIDTH_32);
    ZydisFormatter formatter;
    ZydisFormatterInit(&formatter, ZYDIS_FORMATTER_STYLE_INTEL);
    static const char kHex[] = "0123456789ABCDEF";

    ZydisDecodedInstruction instruction;
    ZydisDecodedOperand operands[ZYDIS_MAX_OPERAND_COUNT];
    size_t offset = 0;
    while (offset < (size_t)size) {
        /* Flushing while less than kRowMax is left means no row ever runs past the buffer's end. */
        if (gUsed + kRowMax > kBufferSize) Flush();
        char* row = gOut + gUsed;
        /* Length stays 1 for bytes that fail to decode, so the loop moves on one byte and tries
           again. */
        size_t length = 1;
        int decoded = ZYAN_SUCCESS(
            ZydisDecoderDecodeFull(&decoder, data + offset, (size_t)size - offset, &instruction, operands));
        if (decoded) length = instruction.length;
        /* The offset is written as eight hex digits, highest nibble first: 0x1A2B gives 00001A2B. */
        for (int i = 0; i < 8; ++i) row[i] = kHex[(offset >> (28 - 4 * i)) & 15];
        char* at = row + 8;
        *at++ = '\t';
        for (size_t i = 0; i < length; ++i) {
            *at++ = kHex[data[offset + i] >> 4];
            *at++ = kHex[data[offset + i] & 15];
        }
        *at++ = '\t';
        if (decoded) {
            /* The runtime address is the file offset, so relative targets print as offsets in the
               file; the text is NUL-terminated, which is why strlen is used. */
            ZydisFormatterFormatInstruction(&formatter, &instruction, operands, instruction.operand_count_visible, at,
                                            96, offset, ZYAN_NULL);
            at += strlen(at);
        } else {
            /* No terminator is copied here; the newline below ends the row. */
            memcpy(at, "db", 2);
            at += 2;
        }
        *at++ = '\n';
        gUsed = (size_t)(at - gOut);
        offset += length;
    }
    /* Writes out the last, partly filled buffer. */
    Flush();
    free(gOut);
    free(data);
    return 0;
}
