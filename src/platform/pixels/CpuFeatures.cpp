/*
 * Asks the processor once per feature, at the first call, and keeps the answer in a function-local
 * static.
 */
#include "platform/pixels/CpuFeatures.h"

namespace dw::platform {

bool CpuHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

bool CpuHasAvx512() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = __builtin_cpu_supports("avx512f");
  return has;
#else
  return false;
#endif
}

}  // namespace dw::platform
