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
#include <vector>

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

const char* const kConverterFailed = "%s could not %s.\n\nCause: %s";

// A component's own text of its failure, or what the program knows when the component says nothing.
std::string Cause(const CMapComponent& component) {
    return component.ErrorText().empty() ? std::string("The component gave no reason.")
                                         : component.ErrorText();
}

// A private temporary file (".cmp", ".dat") that is removed when the conversion ends; without one,
// Why says why not.
class TempFile {
public:
    explicit TempFile(const std::string& extension) {
        const std::string folder = fw::Paths::PrivateFolder(&m_why);
        if (folder.empty())
            return;
        std::string path = fw::Paths::Join(folder, "Temp.XXXXXX" + extension);
        const int fd = mkstemps(path.data(), int(extension.size()));
        if (fd < 0) {
            m_why = fw::SystemErrorText(errno);
            return;
        }
        close(fd);
        m_path = path;
    }
    ~TempFile() {
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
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
    const TempFile temp(".cmp");
    if (temp.Path().empty())
        return Fail(fw::Format("%s\n\nCause: %s", kNoTempFile, temp.Why().c_str()));
    // The converter writes the QMX map beside the VolComp file; the program then puts it in place
    // whole, so a full or read-only folder is told with the file's name and the system's cause.
    const TempFile converted(".dat");
    if (converted.Path().empty())
        return Fail(fw::Format("%s\n\nCause: %s", kNoTempFile, converted.Why().c_str()));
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
    if (!tk.Try("ReadCompFile",
                {fw::Variant::Ref(tempPath), fw::Variant::Ref(first), fw::Variant::Ref(second)}))
        return Fail(fw::Format(kConverterFailed, "TKVolcomp", "read the VolComp map", Cause(tk).c_str()));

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
        !qmx.PutRef("TnkLimitsMinus", {fw::Variant::Ref(minusObject)}))
        return 0;
    if (!qmx.Try("ConvertTnkToQmx", {fw::Variant(tk.Object())}))
        return Fail(fw::Format(kConverterFailed, "QMXVolcomp", "convert the map", Cause(qmx).c_str()));
    // A refused or failed write is no export.
    if (!qmx.Try("WriteCompFile", {fw::Variant(converted.Path())}))
        return Fail(fw::Format(kConverterFailed, "QMXVolcomp", "write the QMX map", Cause(qmx).c_str()));
    std::vector<uint8_t> bytes;
    std::string error;
    if (!fw::ReadFileBytes(converted.Path(), bytes, &error))
        return Fail(fw::Format(kConverterFailed, "QMXVolcomp", "write the QMX map", error.c_str()));
    if (!fw::WriteFileAtomic(datPath, bytes, &error))
        return Fail(fw::Format(CVolCompFile::kNotWrittenFormat, datPath.c_str(), error.c_str()));
    return 1;
}
