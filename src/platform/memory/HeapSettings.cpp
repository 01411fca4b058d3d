#include "platform/memory/HeapSettings.h"

#include <malloc.h>

namespace {

constexpr int kKeptTopBytes = 4 * 1024 * 1024;

}  // namespace

void HeapSettingsApply()
{
    mallopt(M_TOP_PAD, kKeptTopBytes);
}
