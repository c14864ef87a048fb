/* A small i386 program with functions of its own and calls through the PLT. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int Twice(int x) { return x + x; }

int Helper(const char* text) { return Twice((int)strlen(text)) + 1; }

void Copy(char* to, const char* from, size_t size) { memcpy(to, from, size); }

int main(int argc, char** argv) {
    char buffer[64];
    Copy(buffer, argv[0], argc > 0 ? 16 : 0);
    buffer[16] = 0;
    printf("%d\n", Helper(buffer));
    return atoi(argc > 1 ? argv[1] : "0");
}
