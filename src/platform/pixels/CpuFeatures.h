#pragma once
// What the processor running the program can do beyond the baseline x86-64
// the program is built for; the pixel loops with a wider build pick it by
// this, once.
namespace dw::platform {

// AVX2 is there (false off x86).
bool CpuHasAvx2();
// AVX-512 Foundation is there (false off x86).
bool CpuHasAvx512();

}  // namespace dw::platform
