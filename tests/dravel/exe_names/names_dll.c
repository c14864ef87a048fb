/* A small 32-bit DLL: exports by name and one by ordinal alone (names_dll.def),
   imports by name from KERNEL32.dll and by ordinal from partner.dll. */
#include <windows.h>

int __stdcall PartnerCall(int x);

int Add(int a, int b) { return a + b; }

HANDLE OpenFor(const wchar_t* path) { return CreateFileW(path, GENERIC_READ, 0, 0, OPEN_EXISTING, 0, 0); }

int Hidden(int x) { return x * 3; }

int CallPartner(int x) { return PartnerCall(x) + (int)GetTickCount(); }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance, (void)reason, (void)reserved;
    return TRUE;
}
