#include "errormap/QmxConversion.h"

#include "cmm/CMMCtrl.h"
#include "equipment/EquipmentMgr.h"
#include "errormap/ErrorMap.h"
#include "errormap/MapComponent.h"
#include "errormap/MapToolSupport.h"
#include "errormap/VolCompTNK.h"
#include "framework/core/AppContext.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

const char* const kNoController =
    "To create a QMX format map Orvane requires\na connection to the controller so "
    "that the limits can be read.\nUse the Equipment manager to connect to the "
    "machine!";
const char* const kNoLimits = "The software limits could not be read from the controller.";
const char* const kNoTempFile = "The temporary file for the QMX conversion could not be created.";

int Fail(const std::string& message) {
    fw::MessageBox(message, fw::MB_ICONHAND);
    return 0;
}

// A private temporary VolComp file that is removed when the conversion ends; without one, Why says
// why not.
class TempCmp {
public:
    TempCmp() {
        const std::string folder = fw::Paths::PrivateFolder(&m_why);
        if (folder.empty())
            return;
        std::string path = fw::Paths::Join(folder, "Temp.XXXXXX.cmp");
        const int fd = mkstemps(path.data(), 4);
        if (fd < 0) {
            m_why = fw::SystemErrorText(errno);
            return;
        }
        close(fd);
        m_path = path;
    }
    ~TempCmp() {
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    TempCmp(const TempCmp&) = delete;
    TempCmp& operator=(const TempCmp&) = delete;
    const std::string& Path() const { return m_path; }
    const std::string& Why() const { return m_why; }

private:
    std::string m_path;
    std::string m_why;
};

bool SetPoint(CMapComponent& point, double x, double y, double z, double r) {
    return point.Send("XYZR", {fw::Variant(x), fw::Variant(y), fw::Variant(z), fw::Variant(r)});
}

} // namespace

CQmxConversion::CQmxConversion() : m_controller(&ConnectedController) {}

CQmxConversion::CQmxConversion(ControllerSource controller) : m_controller(std::move(controller)) {}

int CQmxConversion::operator()(CErrorMap& map, const std::string& datPath) const {
    const TempCmp temp;
    if (temp.Path().empty())
        return Fail(fw::Format("%s\n\nCause: %s", kNoTempFile, temp.Why().c_str()));
    // The file was just made for this conversion: it is replaced without a question.
    CVolCompTNK writer(CVolCompFile::PathCheck{false, false});
    writer.SetErrorMap(&map);
    if (!writer.Write(temp.Path()))
        return 0;

    CMapComponent tk;
    if (!tk.Create("TKVolcomp.Volcomp"))
        return Fail(CMapComponent::MissingText("TKVolcomp"));
    std::string tempPath = temp.Path();
    int32_t first = 0;
    int32_t second = 0;
    if (!tk.Call("ReadCompFile",
                 {fw::Variant::Ref(tempPath), fw::Variant::Ref(first), fw::Variant::Ref(second)}))
        return 0;

    CMapComponent qmx;
    if (!qmx.Create("QMXVolcomp.Volcomp"))
        return Fail(CMapComponent::MissingText("QMXVolcomp"));
    CMapComponent plus;
    CMapComponent minus;
    if (!plus.Create("TKVolcomp.Point") || !minus.Create("TKVolcomp.Point"))
        return Fail(CMapComponent::MissingText("TKVolcomp"));

    CCMMCtrl* controller = m_controller ? m_controller() : nullptr;
    if (!controller || !controller->IsConnected())
        return Fail(kNoController);
    // A map converted within limits that were never read would be a wrong map.
    tagCMMLIMITS limits;
    if (controller->GetLimits(limits, LIMITS_SOFTWARE) != CMM_READY)
        return Fail(kNoLimits);
    if (!SetPoint(plus, limits.xPlus, limits.yPlus, limits.zPlus, limits.wPlus) ||
        !SetPoint(minus, limits.xMinus, limits.yMinus, limits.zMinus, limits.wMinus))
        return 0;

    fw::DispatchPtr plusObject = plus.Object();
    fw::DispatchPtr minusObject = minus.Object();
    if (!qmx.PutRef("TnkLimitsPlus", {fw::Variant::Ref(plusObject)}) ||
        !qmx.PutRef("TnkLimitsMinus", {fw::Variant::Ref(minusObject)}) ||
        !qmx.Call("ConvertTnkToQmx", {fw::Variant(tk.Object())}))
        return 0;
    // A refused or failed write is no export.
    if (!qmx.Call("WriteCompFile", {fw::Variant(datPath)}))
        return 0;
    return 1;
}
