// glibc refuses packed relative relocations (DT_RELR) in a program that does not name its
// GLIBC_ABI_DT_RELR version, and lld before 15 packs them without naming it: one reference to the
// version's own symbol makes the link record the need (kept from the linker's collection of
// unreferenced sections).
extern "C" char GLIBC_ABI_DT_RELR[];
__asm__(".symver GLIBC_ABI_DT_RELR, GLIBC_ABI_DT_RELR@GLIBC_ABI_DT_RELR");
[[gnu::used, gnu::retain]] static char* const kestrowRelrNeed = GLIBC_ABI_DT_RELR;
