/*
 * Builds a driver factory holding the two offline drivers, each under its equipment code.
 */
#include "instruments/equipment/BuiltInDrivers.h"

#include "cmm/offline/ProtocolOffline.h"
#include "instruments/offline/LaserOffline.h"

CDriverFactory BuiltInDrivers() {
    CDriverFactory factory;
    factory.Register<CProtocolOffline>(EQUIP_OFFLINE_CMM);
    factory.Register<CLaserOffline>(EQUIP_OFFLINE_LASER);
    return factory;
}
