/* A tiny Windows program whose entry point is not the first byte of .text. */
static int twice(int x) { return x + x; }
int helper(int x) { return twice(x) + 1; }
int start(void) { return helper(20) + 1; }
