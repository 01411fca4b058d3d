/*
 * Sets three thresholds of glibc's malloc, in bytes, for the whole process.
 */
#include "platform/memory/HeapSettings.h"

#include <malloc.h>

namespace {

constexpr int kMiB = 1024 * 1024;

}  // namespace

void HeapSettingsApply()
{
    mallopt(M_MMAP_THRESHOLD, 32 * kMiB);
    mallopt(M_TRIM_THRESHOLD, 64 * kMiB);
    mallopt(M_TOP_PAD, 4 * kMiB);
}
