#include "screens/Laser1DScreens.h"

#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Messages.h"
#include "runs/Align1dRequest.h"
#include "views/OrvaneViewLaser1D.h"

#include <QVBoxLayout>

namespace {

// What the monitor shows below its buttons in a picture.
enum class Info1d { kSystem, kLaserAlign, kLevelAlign, kCommLog };

// A monitor on a document of its own, with the offline devices when none are connected.
class Laser1DShot : public QWidget {
public:
    explicit Laser1DShot(Info1d info) : m_equipment(fw::Context().equipment) {
        CEquipmentMgr* equipment = m_equipment;
        if (equipment && !equipment->GetLaser1D())
            equipment->InitializeEquipment(EQUIP_OFFLINE_LASER, 1);
        if (equipment && !equipment->GetCMMCtrl())
            equipment->InitializeEquipment(EQUIP_OFFLINE_CMM, 1);
        // The roll of an axis measured directly is aligned on the level, here the manual one.
        if (info == Info1d::kLevelAlign && equipment && !equipment->GetLevelCtrl() &&
            equipment->InitializeEquipment(EQUIP_MANUAL_LEVEL, 1) == 1)
            m_ownLevel = true;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new COrvaneViewLaser1D(m_document, equipment, {}, this);
        layout->addWidget(m_view);
        resize(1100, 700);
        if (info == Info1d::kLaserAlign || info == Info1d::kLevelAlign) {
            CAlign1dRequest request;
            request.axis.SetAOM(AOM_X);
            request.axis.SetADS(ADS_POSITIVE);
            request.axis.SetNominalLimits(800.0, 0.0, 10.0);
            request.axis.SetLimits(800.0, 0.0);
            if (info == Info1d::kLevelAlign) {
                m_document.SetDisplayDataType(DT_ROLL);
                request.axis.SetRollMethod(RM_DIRECT);
            }
            m_view->OnFrameMessage(fw::Message{fw::msg::kAlign1dStart, 0, 0, request});
        }
        if (info == Info1d::kCommLog)
            m_view->Presenter().OnToggleCommLog();
        for (int t = 3; t >= 1; --t)
            m_view->Presenter().OnTimer(t);
    }

    ~Laser1DShot() override {
        // The later pictures see the devices as they were; the view goes before its level.
        delete m_view;
        if (m_ownLevel)
            m_equipment->Disconnect(EQUIP_MANUAL_LEVEL);
    }
    Laser1DShot(const Laser1DShot&) = delete;
    Laser1DShot& operator=(const Laser1DShot&) = delete;

private:
    CEquipmentMgr* m_equipment;
    bool m_ownLevel = false;
    COrvaneDoc m_document;
    COrvaneViewLaser1D* m_view;
};

} // namespace

ScreenCatalog Laser1DScreens() {
    return {
        {"COrvaneViewLaser1D", [] { return new Laser1DShot(Info1d::kSystem); }},
        {"COrvaneViewLaser1D_CommLog", [] { return new Laser1DShot(Info1d::kCommLog); }},
        {"COrvaneViewLaser1D_LevelAlign", [] { return new Laser1DShot(Info1d::kLevelAlign); }},
        {"CAlignWiz1d", [] { return new Laser1DShot(Info1d::kLaserAlign); }},
    };
}
