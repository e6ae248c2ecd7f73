// Reads arbitrary text as a ".cmp" map of the TKVolcomp stand-in, writes it back, reads that and
// merges each line of the first map into it: a damaged file may only ever be refused.
#include "standins/tkvolcomp/CmpMap.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CmpMap map;
    std::string error;
    if (!map.Parse(text, error))
        return 0;
    CmpMap copy;
    if (!copy.Parse(map.Text(), error))
        return 0;
    for (int index = 0; index < 18; ++index)
        copy.Merge(index, map, error);
    copy.SetIncrements(map.increments / 2);
    return 0;
}
