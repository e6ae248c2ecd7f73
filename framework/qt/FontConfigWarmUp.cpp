#include "framework/qt/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace fw::qt {

FontConfigWarmUp::FontConfigWarmUp() : m_read(std::async(std::launch::async, [] { FcInit(); }).share()) {}

FontConfigWarmUp::~FontConfigWarmUp() {
    m_read.wait();
}

} // namespace fw::qt
