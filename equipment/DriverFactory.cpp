/*
 * Looks up the creators that Register stored for an equipment type and runs the one for the slot
 * asked for. Each step hands back null when the type is out of range or its slot has no creator,
 * so callers test only the returned pointer.
 */
#include "equipment/DriverFactory.h"

namespace {

template <class Base> std::unique_ptr<Base> Call(const std::function<std::unique_ptr<Base>()>& creator) {
    // An empty std::function yields null instead of throwing.
    return creator ? creator() : nullptr;
}

} // namespace

const CDriverFactory::Creators* CDriverFactory::Find(int type) const {
    // Type 0, negative types and types above EQUIP_TYPE_LAST give null. The array has
    // EQUIP_TYPE_LAST + 1 entries, so a valid type is its own index.
    return type > 0 && type <= EQUIP_TYPE_LAST ? &m_creators[size_t(type)] : nullptr;
}

bool CDriverFactory::IsAvailable(int type) const {
    const Creators* c = Find(type);
    return c && (c->cmm || c->laser1D || c->laser6D || c->level);
}

std::unique_ptr<CCMMCtrl> CDriverFactory::CreateCmm(int type) const {
    const Creators* c = Find(type);
    return c ? Call(c->cmm) : nullptr;
}

std::unique_ptr<CLaser1D> CDriverFactory::CreateLaser1D(int type) const {
    const Creators* c = Find(type);
    return c ? Call(c->laser1D) : nullptr;
}

std::unique_ptr<CLaser6D> CDriverFactory::CreateLaser6D(int type) const {
    const Creators* c = Find(type);
    return c ? Call(c->laser6D) : nullptr;
}

std::unique_ptr<CLevelCtrl> CDriverFactory::CreateLevel(int type) const {
    const Creators* c = Find(type);
    return c ? Call(c->level) : nullptr;
}
