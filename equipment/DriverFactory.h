#pragma once

#include "cmm/CMMCtrl.h"
#include "equipment/EquipmentTable.h"
#include "instruments/Laser1D.h"
#include "instruments/Laser6D.h"
#include "instruments/LevelCtrl.h"

#include <array>
#include <functional>
#include <memory>
#include <type_traits>

// Creates the driver of an equipment type for the equipment manager (and, for the texts of its
// dialog, a temporary driver of a type that is not connected). A type whose driver is not built
// into the program has no creator: it is reported as not available.
class CDriverFactory {
public:
    // Makes T the driver of the type. T must be a driver of the type's slot (a CMM driver for a
    // CMM type, a 1-D laser for a 1-D laser type ...); otherwise nothing is registered and the
    // result is false.
    template <class T> bool Register(int type);

    bool IsAvailable(int type) const;
    // A new driver of the type, or null when its driver is not available or the type belongs
    // to another slot.
    std::unique_ptr<CCMMCtrl> CreateCmm(int type) const;
    std::unique_ptr<CLaser1D> CreateLaser1D(int type) const;
    std::unique_ptr<CLaser6D> CreateLaser6D(int type) const;
    std::unique_ptr<CLevelCtrl> CreateLevel(int type) const;

private:
    template <class Base> using Creator = std::function<std::unique_ptr<Base>()>;
    struct Creators {
        Creator<CCMMCtrl> cmm;
        Creator<CLaser1D> laser1D;
        Creator<CLaser6D> laser6D;
        Creator<CLevelCtrl> level;
    };
    template <class Base, class T>
    bool Put(int type, enEquipCategory category, Creator<Base> Creators::*slot);
    const Creators* Find(int type) const;

    std::array<Creators, EQUIP_TYPE_LAST + 1> m_creators;
};

template <class Base, class T>
bool CDriverFactory::Put(int type, enEquipCategory category, Creator<Base> Creators::*slot) {
    if (EquipTypeInfoOf(type).category != category)
        return false;
    m_creators[size_t(type)] = Creators{};
    m_creators[size_t(type)].*slot = [] { return std::unique_ptr<Base>(std::make_unique<T>()); };
    return true;
}

template <class T> bool CDriverFactory::Register(int type) {
    if constexpr (std::is_base_of_v<CCMMCtrl, T>)
        return Put<CCMMCtrl, T>(type, EQUIP_CATEGORY_CMM, &Creators::cmm);
    else if constexpr (std::is_base_of_v<CLaser1D, T>)
        return Put<CLaser1D, T>(type, EQUIP_CATEGORY_LASER_1D, &Creators::laser1D);
    else if constexpr (std::is_base_of_v<CLaser6D, T>)
        return Put<CLaser6D, T>(type, EQUIP_CATEGORY_LASER_6D, &Creators::laser6D);
    else {
        static_assert(std::is_base_of_v<CLevelCtrl, T>, "a driver is a CMM driver, a laser or a level");
        return Put<CLevelCtrl, T>(type, EQUIP_CATEGORY_LEVEL, &Creators::level);
    }
}
