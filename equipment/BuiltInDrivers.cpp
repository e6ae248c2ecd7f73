/*
 * Builds the factory that the default CEquipmentMgr constructor uses, with one line for each
 * equipment type that has a driver in the program. Register checks each driver's base class
 * against the category of its type. It returns false, and this function ignores that result, when
 * they do not match. A type that is not registered here has no creator, so the equipment manager
 * reports it as not available. If the same type is registered twice, the later line replaces the
 * earlier one, because Put resets the whole Creators entry.
 */
#include "equipment/BuiltInDrivers.h"

#include "cmm/brenmoor/ProtocolBrenmoor.h"
#include "cmm/distributed/ProtocolDistributedController.h"
#include "cmm/kavor/ProtocolKavor.h"
#include "cmm/kavortcp/ProtocolKavorTcpip.h"
#include "cmm/offline/ProtocolOffline.h"
#include "cmm/ventrix/ProtocolVentrix.h"
#include "instruments/api6d/LaserApi6D.h"
#include "instruments/hp5518a/LaserHp5518A.h"
#include "instruments/hpusb/LaserHpUSB.h"
#include "instruments/levels/LevelFederal.h"
#include "instruments/levels/LevelManual.h"
#include "instruments/levels/LevelWyler.h"
#include "instruments/offline/LaserOffline.h"
#include "instruments/renishaw/LaserRenDX10.h"
#include "instruments/renishaw/LaserRenML10.h"
#include "instruments/renishaw/LaserRenPCM10.h"
#include "instruments/sendaro/LaserSendaro.h"

CDriverFactory BuiltInDrivers() {
    // The factory is returned by value, and the manager moves it into its own member.
    CDriverFactory factory;
    factory.Register<CProtocolKavor>(EQUIP_KAVOR_RS232);
    factory.Register<CLaserApi6D>(EQUIP_API6D_RS232);
    factory.Register<CLaserHp5518A>(EQUIP_HP_RS232);
    factory.Register<CProtocolBrenmoor>(EQUIP_BRENMOOR_RS232);
    factory.Register<CProtocolOffline>(EQUIP_OFFLINE_CMM);
    factory.Register<CLaserOffline>(EQUIP_OFFLINE_LASER);
    factory.Register<CLevelFederal>(EQUIP_FEDERAL_RS232);
    factory.Register<CLevelManual>(EQUIP_MANUAL_LEVEL);
    factory.Register<CLevelWyler>(EQUIP_WYLER_RS232);
    factory.Register<CProtocolKavorTcpip>(EQUIP_KAVOR_TCPIP);
    factory.Register<CProtocolDistributedController>(EQUIP_DISTRIBUTED_TCPIP);
    factory.Register<CLaserHpUSB>(EQUIP_HP_USB);
    factory.Register<CLaserSendaro>(EQUIP_HP5530_USB);
    factory.Register<CLaserRenML10>(EQUIP_RENISHAW_PC10);
    factory.Register<CLaserRenPCM10>(EQUIP_RENISHAW_PCM10);
    factory.Register<CLaserRenDX10>(EQUIP_RENISHAW_USB);
    factory.Register<CProtocolVentrix>(EQUIP_VENTRIX_COM);
    return factory;
}
