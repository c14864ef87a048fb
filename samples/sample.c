/* Source of sample.bin: ordinary 32-bit code for the disassembler to list.
   Rebuild with make_sample.sh. */
typedef unsigned int u32;

/* Keeps both sums below 65521 and packs b into the high half, a into the low; one byte 1 gives
   a=2, b=2, result 0x20002. */
u32 checksum(const unsigned char *data, u32 length) {
    u32 a = 1, b = 0;
    for (u32 i = 0; i < length; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

/* Sorts ascending in place: each word shifts the larger ones before it one place right; a count of
   0 or 1 changes nothing. */
void sort_words(u32 *words, int count) {
    for (int i = 1; i < count; ++i) {
        u32 key = words[i];
        int j = i - 1;
        while (j >= 0 && words[j] > key) {
            words[j + 1] = words[j];
            --j;
        }
        words[j + 1] = key;
    }
}

/* Returns the digit count, e.g. 2 with value 31 for "1f", or -1 at a non-hex character without
   writing value; an empty string stores 0. */
int parse_hex(const char *text, u32 *value) {
    u32 v = 0;
    int digits = 0;
    for (; *text; ++text, ++digits) {
        char c = *text;
        if (c >= '0' && c <= '9') v = v * 16 + (u32)(c - '0');
        else if (c >= 'A' && c <= 'F') v = v * 16 + (u32)(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f') v = v * 16 + (u32)(c - 'a' + 10);
        else return -1;
    }
    *value = v;
    return digits;
}

double mean(const double *values, int count) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += values[i];
    /* No values give 0.0 rather than a division by zero. */
    return count ? sum / count : 0.0;
}

float scale(float x, float factor) { return x * factor + 0.5f; }

static char *copy_string(char *to, const char *from) {
    char *start = to;
    while ((*to++ = *from++) != 0) {}
    return start;
}

u32 hash_name(const char *name) {
    char buffer[64];
    copy_string(buffer, name);
    u32 h = 2166136261u;
    for (const char *p = buffer; *p; ++p) h = (h ^ (unsigned char)*p) * 16777619u;
    return h;
}

int dispatch(int op, int a, int b) {
    switch (op) {
        case 0: return a + b;
        case 1: return a - b;
        case 2: return a * b;
        /* Division by zero gives 0; any other op shifts by b's low five bits, so b=33 shifts by 1. */
        case 3: return b ? a / b : 0;
        case 4: return a & b;
        case 5: return a | b;
        case 6: return a ^ b;
        default: return a << (b & 31);
    }
}
