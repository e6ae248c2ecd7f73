/*
 * Builds the bridge's limits and position forms for the screen-shot tool on a machine that reports
 * one fixed position and one fixed set of limits. Each form owns its machine, and the limits form
 * its settings store, through OwnedBy, which deletes them when the form is destroyed.
 */
#include "screens/BridgeScreens.h"

#include "bridge/ui/FrmLimits.h"
#include "bridge/ui/FrmPosition.h"
#include "framework/core/MemorySettingsStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// A machine standing still at a fixed place, for the pictures.
class StillMachine : public BridgeAccess {
public:
    int32_t ReadPosition(double& x, double& y, double& z) override {
        x = 103.5;
        y = 20.0;
        z = -40.0;
        return 0;
    }
    int32_t ReadLimits(std::array<double, 6>& limits) override {
        limits = {150.0, 200.0, 50.0, -250.0, -200.0, -250.0};
        return 0;
    }
    // Calls start once on the calling thread and returns at once; the stop flag is never read.
    void ServeUntil(const std::function<void()>& start, const std::atomic<bool>&) override { start(); }
};

// The machine (and settings) of a picture live as long as its form.
template <class T> T& OwnedBy(QWidget* form) {
    auto* object = new T();
    // The lambda runs when the form emits destroyed, so the object is deleted with its form and
    // not before.
    QObject::connect(form, &QObject::destroyed, [object] { delete object; });
    return *object;
}

} // namespace

ScreenCatalog BridgeScreens() {
    return {
        {"frmLimits",
         [] {
             auto* form = new frmLimits();
             form->Load(&OwnedBy<StillMachine>(form), OwnedBy<fw::MemorySettingsStore>(form));
             form->txtX[0]->setText("150");
             form->txtX[1]->setText("-250");
             form->txtY[0]->setText("200");
             form->txtY[1]->setText("-200");
             form->txtZ[0]->setText("50");
             // Z's two limits are both 50 and so do not cross zero, the case the message below
             // names.
             form->txtZ[1]->setText("50");
             form->lblMessage->setText("The limits for Z must cross zero!");
             return static_cast<QWidget*>(form);
         }},
        {"frmPosition",
         [] {
             auto* form = new frmPosition();
             std::string error;
             form->Setup(&OwnedBy<StillMachine>(form), {100.0, 20.0, -40.0}, error);
             // One Tick is run by hand, then timUpdate is stopped so no later tick changes the
             // form.
             form->Tick();
             form->timUpdate->stop();
             return static_cast<QWidget*>(form);
         }},
    };
}
