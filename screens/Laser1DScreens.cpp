#include "screens/Laser1DScreens.h"

#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Messages.h"
#include "runs/Align1dRequest.h"
#include "views/OrvaneViewLaser1D.h"

#include <QVBoxLayout>

namespace {

// A monitor on a document of its own, with the offline devices when none are connected.
class Laser1DShot : public QWidget {
public:
    explicit Laser1DShot(bool aligning) {
        CEquipmentMgr* equipment = fw::Context().equipment;
        if (equipment && !equipment->GetLaser1D())
            equipment->InitializeEquipment(EQUIP_OFFLINE_LASER, 1);
        if (equipment && !equipment->GetCMMCtrl())
            equipment->InitializeEquipment(EQUIP_OFFLINE_CMM, 1);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new COrvaneViewLaser1D(m_document, equipment, {}, this);
        layout->addWidget(m_view);
        resize(1100, 700);
        if (aligning) {
            CAlign1dRequest request;
            request.axis.SetAOM(AOM_X);
            request.axis.SetADS(ADS_POSITIVE);
            request.axis.SetNominalLimits(800.0, 0.0, 10.0);
            request.axis.SetLimits(800.0, 0.0);
            m_view->OnFrameMessage(fw::Message{fw::msg::kAlign1dStart, 0, 0, request});
        }
        for (int t = 3; t >= 1; --t)
            m_view->Presenter().OnTimer(t);
    }

private:
    COrvaneDoc m_document;
    COrvaneViewLaser1D* m_view;
};

} // namespace

ScreenCatalog Laser1DScreens() {
    return {
        {"COrvaneViewLaser1D", [] { return new Laser1DShot(false); }},
        {"CAlignWiz1d", [] { return new Laser1DShot(true); }},
    };
}
