#include "document/OrvaneDoc.h"

#include "app/AppData.h"
#include "app/CommandIds.h"
#include "document/RecordFile.h"
#include "document/TemplateRanges.h"
#include "document/UpdateHints.h"
#include "framework/core/AppContext.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Two records alike in everything their file holds. Writing drops stale flags of the record it
// writes, so copies are written.
bool SameRecord(CAxisData a, CAxisData b) {
    fw::ArchiveWriter first, second;
    a.Write(first);
    b.Write(second);
    return first.Bytes() == second.Bytes();
}

constexpr size_t kMinBytesPerAxis = 2; // a tagged axis is at least its tag
const char* const kExt = COrvaneDoc::kFileExtension;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool Ask(const std::function<bool()>& query) {
    return query && query();
}

// The base of the numbered copies of a file named base + ".ovd" in the folder: the base itself when
// "#" with the largest number and ".ovd" fit the folder's file-name limit behind it, else its first
// bytes that leave room for them and for "~" with eight hex digits of a digest of the whole base
// (the cut ending on a whole character). Two long names alike in their first bytes so keep their
// copies apart, and a file of any name the folder takes gets its copies under one name.
std::string CopyBase(const std::string& folder, const std::string& base) {
    constexpr size_t kRoom = 1 + 10 + 4; // "#", the digits of INT_MAX, ".ovd"
    constexpr size_t kDigest = 1 + 8;    // "~" and the digest
    const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    const size_t nameMax = limit > long(kRoom + kDigest) ? size_t(limit) : size_t(NAME_MAX);
    if (base.size() + kRoom <= nameMax)
        return base;
    size_t cut = nameMax - kRoom - kDigest;
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
        --cut;
    // FNV-1a: the same name gives the same digest in every run of the program.
    uint32_t digest = 2166136261u;
    for (const char c : base)
        digest = (digest ^ static_cast<unsigned char>(c)) * 16777619u;
    return base.substr(0, cut) + fw::Format("~%08x", unsigned(digest));
}

// The number n of a file named "<base>#<n>.ovd", or -1 for any other name.
int CopyNumber(const std::string& name, const std::string& base) {
    const std::string ext = kExt;
    if (name.size() <= base.size() + 1 + ext.size() || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '#' || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return -1;
    const std::string digits = name.substr(base.size() + 1, name.size() - base.size() - 1 - ext.size());
    long long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
        if (n >= INT_MAX)
            return -1;
    }
    return int(n);
}

} // namespace

COrvaneDoc::COrvaneDoc(ErrorMapHook errorMaps)
    : CDocumentBase(kUntitledName, kFileFilter, kFileExtension), m_errorMaps(std::move(errorMaps)) {}

COrvaneDoc::~COrvaneDoc() = default;

void COrvaneDoc::Initialize(const CCmmCalibrationTemplate& calTemplate, const CCalInfo& calInfo,
                            bool clearRuns) {
    m_template = calTemplate;
    m_axes.clear();
    ++m_axesRevision;
    m_highestAxisId = 0;
    for (const CAxisData& planned : calTemplate.GetAxisList()) {
        CAxisData axis(planned);
        if (clearRuns)
            for (int run = 0; run < CAxisData::GetMaxNoOfRuns(); ++run)
                axis.RemoveAll(run);
        axis.SetId(GenerateNewAxisId());
        m_axes.push_back(std::move(axis));
    }
    ModifyCalInfo(calInfo);
    InitializeErrorMap(0);
}

void COrvaneDoc::ModifyCalInfo(const CCalInfo& calInfo) {
    m_calInfo = calInfo;
    SetModifiedFlag(true);
    UpdateAllViews(hint::kRedraw);
    CreateFilePath();
}

void COrvaneDoc::AppendComments(const std::string& line) {
    CCalInfo info = m_calInfo;
    info.SetComments(info.GetComments() + line);
    ModifyCalInfo(info);
}

void COrvaneDoc::NoteCalInfo(const CCalInfo& calInfo) {
    m_calInfo = calInfo;
    UpdateAllViews(hint::kRedraw);
}

CAxisData COrvaneDoc::GetAxisData(int32_t id) const {
    for (const CAxisData& axis : m_axes)
        if (axis.GetId() == id)
            return axis;
    return CAxisData();
}

void COrvaneDoc::SetAxisData(const CAxisData* axis, bool save) {
    if (!axis)
        return;
    auto matches = [axis](const CAxisData& a) {
        if (axis->GetId() == 0)
            return a.GetAOM() == axis->GetAOM() && a.GetAxisType() == axis->GetAxisType();
        return a.GetId() == axis->GetId();
    };
    auto it = std::find_if(m_axes.begin(), m_axes.end(), matches);
    // A measured run is never dropped: an axis the document does not hold yet is appended.
    bool changed = true;
    if (it != m_axes.end()) {
        changed = !SameRecord(*it, *axis);
        *it = *axis;
    } else {
        m_axes.push_back(*axis);
    }
    AfterAxisChange(save, changed);
}

void COrvaneDoc::SetAxisDataAt(int index, const CAxisData& axis, bool save) {
    if (index < 0 || index >= int(m_axes.size()))
        return;
    const bool changed = !SameRecord(m_axes[size_t(index)], axis);
    m_axes[size_t(index)] = axis;
    AfterAxisChange(save, changed);
}

void COrvaneDoc::AddTailAxisData(const CAxisData* axis, bool save) {
    if (!axis)
        return;
    m_axes.push_back(*axis);
    AfterAxisChange(save);
}

void COrvaneDoc::AddHeadAxisData(const CAxisData* axis, bool save) {
    if (!axis)
        return;
    m_axes.insert(m_axes.begin(), *axis);
    AfterAxisChange(save);
}

void COrvaneDoc::AfterAxisChange(bool save, bool changed) {
    ++m_axesRevision;
    // A stored run must not be lost to a close that does not ask; an axis handed back as it was
    // is no change.
    if (changed)
        SetModifiedFlag(true);
    if (save)
        OnFileSave();
    UpdateAllViews(hint::kRedraw);
}

bool COrvaneDoc::StdDeflectionsOnY() const {
    // Bit value 1 of the machine type is the vertical bridge (129), whose beam flexes along Y.
    return m_errorMap && m_template.IsStdDeflectionUsed() && m_errorMaps.machineType &&
           (m_errorMaps.machineType(*m_errorMap) & 1);
}

CAxisData COrvaneDoc::GetAxis(enAxis slot, enAxisType type) const {
    enAxisOfMeasurement aom;
    switch (slot) {
    case AXIS_X:
    case AXIS_X1:
    case AXIS_X2:
        aom = AOM_X;
        break;
    case AXIS_Y:
    case AXIS_Y1:
    case AXIS_Y2:
        aom = AOM_Y;
        break;
    case AXIS_Z:
        aom = AOM_Z;
        break;
    case AXIS_D:
        if (StdDeflectionsOnY())
            for (const CAxisData& axis : m_axes)
                if (axis.GetAOM() == AOM_Y)
                    return axis;
        return CAxisData();
    default:
        return CAxisData();
    }
    for (const CAxisData& axis : m_axes)
        if (axis.GetAOM() == aom && axis.GetAxisType() == type)
            return axis;
    return CAxisData();
}

CAxisData COrvaneDoc::GetAxis(enAxis slot) const {
    auto first = [this](auto&& pred) {
        for (const CAxisData& axis : m_axes)
            if (pred(axis))
                return axis;
        return CAxisData();
    };
    auto measuring = [&first](enAxisOfMeasurement aom, int type) {
        return first(
            [=](const CAxisData& a) { return a.GetAOM() == aom && (type < 0 || a.GetAxisType() == type); });
    };
    switch (slot) {
    case AXIS_X:
        return measuring(AOM_X, -1);
    case AXIS_Y:
        return measuring(AOM_Y, -1);
    case AXIS_Z:
        return measuring(AOM_Z, -1);
    case AXIS_D:
        if (!m_errorMap)
            return CAxisData();
        if (StdDeflectionsOnY())
            return measuring(AOM_Y, -1);
        return first([](const CAxisData& a) { return a.GetAxisType() == AT_DEFLECTION_LINE; });
    case AXIS_X1:
        return measuring(AOM_X, AT_DEFLECTION_1);
    case AXIS_X2:
        return measuring(AOM_X, AT_DEFLECTION_2);
    case AXIS_Y1:
        return measuring(AOM_Y, AT_DEFLECTION_1);
    case AXIS_Y2:
        return measuring(AOM_Y, AT_DEFLECTION_2);
    default:
        return CAxisData();
    }
}

CAxisData COrvaneDoc::GetAxis(int index) const {
    const CAxisData* axis = FindAxis(index);
    return axis ? *axis : CAxisData();
}

const CAxisData* COrvaneDoc::FindAxis(int index) const {
    return index >= 0 && size_t(index) < m_axes.size() ? &m_axes[size_t(index)] : nullptr;
}

const CAxisData* COrvaneDoc::FindDisplayAxis() const {
    const size_t index = size_t(m_displayAxisIndex);
    return m_displayAxisIndex >= 0 && index < m_axes.size() ? &m_axes[index] : nullptr;
}

bool COrvaneDoc::HoldsMeasuredData() const {
    for (const CAxisData& axis : m_axes)
        for (int run = 0; run < CAxisData::GetMaxNoOfRuns(); ++run)
            if (!axis.IsEmpty(run, RUN_OUTWARD) || !axis.IsEmpty(run, RUN_RETURN))
                return true;
    return false;
}

void COrvaneDoc::SelectDisplayAxis(int32_t id, int32_t type) {
    const auto it =
        std::find_if(m_axes.begin(), m_axes.end(), [id](const CAxisData& a) { return a.GetId() == id; });
    if (it == m_axes.end())
        return;
    static const enAxis kSlots[] = {AXIS_X, AXIS_Y, AXIS_Z};
    const enAxisOfMeasurement aom = it->GetAOM();
    if (aom >= AOM_X && aom <= AOM_Z)
        m_displayAxisSlot = kSlots[aom];
    // As a pick in the axis tree leaves it.
    m_displayAxisType = AT_RIGID;
    m_displayAxisIndex = int32_t(it - m_axes.begin());
    if (type >= 0 && type <= kNoOfDataTypes)
        m_displayDataType = type;
    UpdateAllViews(hint::kDisplaySelection);
}

CRunStatus COrvaneDoc::GetDisplayRunStatus() const {
    const CAxisData* axis = FindDisplayAxis();
    return axis ? axis->GetRunStatus() : CRunStatus();
}

bool COrvaneDoc::CreateFilePath() {
    if (m_promptForPath == 0)
        return false;
    // The name comes from the operator or the controller: it may only ever name one folder below
    // the data folder.
    const std::string base = m_calInfo.GetFileBaseName();
    const std::string root = DataRoot();
    const std::string path = AutomaticPath(root, base);
    if (path.empty())
        return false;
    const std::string folder = AutomaticFolder(root, base);
    // A folder that cannot be made is named when the file is saved.
    fw::Paths::MakeFolders(folder);
    m_automaticFolder = folder;
    SetPathName(path, false);
    return true;
}

std::string COrvaneDoc::DataRoot() {
    const CAppData* settings = fw::Context().appData;
    return settings && !settings->GetDefFilePath().empty() ? settings->GetDefFilePath()
                                                           : fw::Paths::DataFolder();
}

std::string COrvaneDoc::AutomaticFolder(std::string_view root, std::string_view base) {
    return fw::Paths::JoinRecordName(root, base);
}

std::string COrvaneDoc::AutomaticPath(std::string_view root, std::string_view base) {
    const std::string folder = AutomaticFolder(root, base);
    return folder.empty() ? folder : fw::Paths::Join(folder, fw::Paths::RecordName(base) + kExt);
}

void COrvaneDoc::InitializeErrorMap(int deleteOnly) {
    m_errorMap.reset();
    if (deleteOnly == 0 && m_errorMaps.create)
        m_errorMap = m_errorMaps.create(m_template.GetVolCompModel());
}

void COrvaneDoc::SetModifiedFlag(bool modified) {
    CDocumentBase::SetModifiedFlag(modified);
    if (!m_calInfo.GetCmmSerialNo().empty())
        SetTitle(GetTitle());
}

void COrvaneDoc::SetTitle(const std::string& title) {
    std::string shown = title;
    if (shown != GetUntitledName() && IsModified() && (shown.empty() || shown.back() != '*'))
        shown += '*';
    CDocumentBase::SetTitle(shown);
}

bool COrvaneDoc::SaveModified() {
    if (!IsModified())
        return true;
    const int answer = fw::MessageBox("The calibration file has been modified.\nWould you like to save it?",
                                      fw::MB_YESNOCANCEL | fw::MB_ICONEXCLAMATION);
    if (answer == fw::IDCANCEL)
        return false;
    // The changes must survive a save that did not work: the close stops.
    if (answer == fw::IDYES)
        return OnFileSave();
    return true;
}

void COrvaneDoc::ResetDisplay() {
    m_displayDataType = 0;
    m_displayAxisType = AT_NONE;
    m_displayAxisSlot = AXIS_NONE;
    m_displayAxisIndex = 0;
    m_emTruncation = m_removeSlope = m_removeHysteresis = 0;
    m_smoothAverageLine = m_averageLine = m_offsetLines = 0;
}

bool COrvaneDoc::OnNewDocument() {
    if (!CDocumentBase::OnNewDocument())
        return false;
    m_promptForPath = 1;
    m_fileVersion = 1.0f;
    m_spare[0] = m_spare[1] = 0;
    m_template.Empty();
    m_fixCorr.Reset();
    m_calInfo.Empty();
    m_axes.clear();
    ++m_axesRevision;
    m_highestAxisId = 0;
    ResetDisplay();
    m_reportScroll = {};
    InitializeErrorMap(1);
    UpdateAllViews(hint::kDocumentLoaded);
    const fw::AppContext& context = fw::Context();
    if (Ask(context.is6dLaserAlive))
        context.mainWindow->Post(cmd::kViewLaser6D);
    else if (Ask(context.is1dLaserAlive))
        context.mainWindow->Post(cmd::kViewLaser1D);
    return true;
}

bool COrvaneDoc::OnOpenDocument(const std::string& path) {
    if (!CDocumentBase::OnOpenDocument(path))
        return false;
    m_promptForPath = 0;
    ResetDisplay();
    if (!m_axes.empty()) {
        const CAxisData& first = m_axes.front();
        if (first.GetAOM() >= AOM_X && first.GetAOM() <= AOM_Z)
            m_displayAxisSlot = enAxis(first.GetAOM());
        m_displayAxisType = first.GetAxisType();
    }
    m_reportScroll = {};
    fw::Context().mainWindow->Post(cmd::kViewGraph);
    UpdateAllViews(hint::kDocumentLoaded);
    return true;
}

void COrvaneDoc::OnDocumentWritten(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteNumberedCopy(path, &bytes);
    // What saves killed half-way left in the document's folder (an image as large as a document, a
    // half-made copy) goes with the next save that succeeds.
    fw::RemoveStaleTemporaries(FolderOf(path), {fw::kSaveTemporaryPrefix, fw::kCopyTemporaryPrefix});
}

void COrvaneDoc::DeleteContents() {
    m_template.Empty();
    m_calInfo.Empty();
    m_axes.clear();
    ++m_axesRevision;
    m_highestAxisId = 0;
    SetModifiedFlag(false);
    ResetDisplay();
    InitializeErrorMap(1);
    CDocumentBase::DeleteContents();
}

bool COrvaneDoc::OnFileSave() {
    const std::string path = GetPathName();
    // A document that has never had a file: the operator picks one.
    if (path.empty())
        return OnFileSaveAs();

    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        const int error = errno;
        if ((error == ENOENT || error == ENOTDIR) && !AutomaticFolderUsable(FolderOf(path)))
            return false;
        if (error == ENOENT && fw::Paths::IsFolder(FolderOf(path))) {
            // The automatic file of a new calibration: written without a question.
            if (!DoSave(path)) {
                ReportSaveFailure(path, fw::MB_ICONINFORMATION);
                return false;
            }
            m_promptForPath = 0;
            return true;
        }
        ReportSaveFailure(path, fw::MB_ICONERROR, fw::SystemErrorText(error));
        return false;
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        if (!DoSave({})) {
            fw::MessageBox(ids::kStrSaveToDefaultFolderFailed, fw::MB_ICONERROR);
            return false;
        }
        return true;
    }
    if (m_promptForPath) {
        if (!DoSave({}))
            return false;
        m_promptForPath = 0;
        return true;
    }
    // Another instance or program saved the file since this document read or wrote it: saving
    // over it without a word would lose what it wrote.
    if (ChangedOnDiskSince(path)) {
        const int answer =
            fw::MessageBox(fw::Format(kChangedOnDisk, fw::Paths::DisplayText(path, 200).c_str()),
                           fw::MB_YESNOCANCEL | fw::MB_ICONEXCLAMATION | fw::MB_DEFBUTTON3);
        if (answer == fw::IDNO)
            return OnFileSaveAs();
        if (answer != fw::IDYES)
            return false;
    }
    if (!AutomaticFolderUsable(FolderOf(path)))
        return false;
    if (!DoSave(path)) {
        ReportSaveFailure(path, fw::MB_ICONERROR);
        return false;
    }
    return true;
}

void COrvaneDoc::ReportSaveFailure(const std::string& path, unsigned icon, const std::string& cause) const {
    const std::string why = !cause.empty()               ? cause
                            : GetLastSaveError().empty() ? "unknown"
                                                         : GetLastSaveError();
    const std::string folder = FolderOf(path);
    const std::string root = DataRoot();
    const bool inDataFolder =
        folder == root || (folder.size() > root.size() && folder.compare(0, root.size(), root) == 0 &&
                           (root.back() == '/' || folder[root.size()] == '/'));
    ReportFileFailure(inDataFolder ? fw::LoadString(ids::kStrSaveToDefaultFolderFailed)
                                   : fw::Format(fw::LoadString(ids::kStrSaveToFolderFailed).c_str(),
                                                fw::Paths::ToLatin1(folder).c_str()),
                      path, why, icon);
}

bool COrvaneDoc::AutomaticFolderUsable(const std::string& folder) const {
    if (m_automaticFolder.empty() || folder != m_automaticFolder)
        return true;
    // The folder may have gone since the path was made, or never have been made at all.
    int error = 0;
    if (!fw::Paths::MakeFolders(folder, 0777, &error)) {
        ReportSaveFailure(GetPathName(), fw::MB_ICONERROR, fw::SystemErrorText(error));
        return false;
    }
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        ReportSaveFailure(GetPathName(), fw::MB_ICONERROR, fw::SystemErrorText(errno));
        return false;
    }
    return true;
}

bool COrvaneDoc::OnFileSaveAs() {
    if (!DoSave({}))
        return false;
    m_promptForPath = 0;
    return true;
}

std::string COrvaneDoc::NumberedCopyFor(const std::string& path, std::string* error) const {
    NumberedCopy copy = PlanNumberedCopy(path, nullptr, true);
    if (error)
        *error = copy.error;
    return copy.path;
}

bool COrvaneDoc::KeepNumberedCopy(const std::string& path, std::string* copy, std::string* error) const {
    NumberedCopy plan = PlanNumberedCopy(path, nullptr, true);
    if (copy)
        *copy = plan.path;
    if (error)
        *error = plan.error;
    if (plan.path.empty())
        return false;
    return plan.held || fw::WriteFileOnce(plan.path, plan.Bytes(), mode_t(plan.mode), error);
}

void COrvaneDoc::WriteNumberedCopy(const std::string& path, const std::vector<uint8_t>* written) const {
    const NumberedCopy copy = PlanNumberedCopy(path, written, false);
    // A failed copy is no failure of the save.
    if (!copy.path.empty())
        fw::WriteFileOnce(copy.path, copy.Bytes(), mode_t(copy.mode));
}

COrvaneDoc::NumberedCopy COrvaneDoc::PlanNumberedCopy(const std::string& path,
                                                      const std::vector<uint8_t>* written,
                                                      bool unlessNewestSame) const {
    NumberedCopy copy;
    const std::string ext = kExt;
    const std::string name = path.substr(path.rfind('/') + 1);
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) {
        copy.error = fw::SystemErrorText(EINVAL);
        return copy;
    }
    const std::string folder = FolderOf(path);
    const std::string base = CopyBase(folder, name.substr(0, name.size() - ext.size()));

    int highest = 0;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            highest = std::max(highest, CopyNumber(entry->d_name, base));
        closedir(dir);
    }
    if (highest == INT_MAX - 1) {
        copy.error = fw::SystemErrorText(EOVERFLOW);
        return copy;
    }
    // A save hands over the bytes it has just written; reading them back would double its I/O.
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        copy.error = fw::SystemErrorText(errno);
        return copy;
    }
    if (!written && !fw::ReadFileBytes(path, copy.read, &copy.error))
        return copy;
    copy.written = written;
    // The copy gets the permissions of the file.
    copy.mode = unsigned(st.st_mode & 07777);
    std::vector<uint8_t> newest;
    const std::string newestPath =
        fw::Paths::Join(folder, fw::Format("%s#%i%s", base.c_str(), highest, kExt));
    copy.held =
        unlessNewestSame && highest > 0 && fw::ReadFileBytes(newestPath, newest) && newest == copy.Bytes();
    copy.path = copy.held ? newestPath
                          : fw::Paths::Join(folder, fw::Format("%s#%i%s", base.c_str(), highest + 1, kExt));
    return copy;
}

void COrvaneDoc::Serialize(fw::ArchiveWriter& ar) const {
    ar.WriteFloat(m_fileVersion);
    ar.WriteInt32(int32_t(m_axes.size()));
    for (const CAxisData& axis : m_axes) {
        // A save never changes the document the views show: an axis whose writing would change it
        // (its runs-present flag, or stale used flags that writing a run status clears) is written
        // from a copy. The other records change nothing when they are written.
        if (axis.GetRunsPresent() == 1 && !axis.GetRunStatus().WriteClearsUsage()) {
            ar.WriteObject(&axis);
            continue;
        }
        CAxisData measured(axis);
        measured.SetRunsPresent(1);
        ar.WriteObject(&measured);
    }
    ar.WriteInt32(m_spare[0]);
    ar.WriteInt32(m_spare[1]);
    ar.WriteInt32(m_displayDataType);
    ar.WriteInt32(m_displayAxisType);
    ar.WriteInt32(m_displayAxisSlot);
    ar.WriteInt32(m_displayAxisIndex);
    ar.WriteObject(&m_template);
    ar.WriteObject(&m_fixCorr);
    ar.WriteObject(&m_calInfo);
}

void COrvaneDoc::Serialize(fw::ArchiveReader& ar) {
    ar.SetArena(&m_stepArena);
    const float version = ar.ReadFloat();
    if (version != 1.0f && version != 2.0f)
        throw fw::ArchiveException(fw::ArchiveException::BadSchema,
                                   fw::Format("document version %g", version));
    const uint32_t count = doc::ReadCount32(ar, kMinBytesPerAxis);
    // The file may list an axis again (a back-reference to the object read before): the reader's
    // object moves over the first time, and a later listing copies the axis it became.
    std::map<const CAxisData*, size_t> listed;
    ++m_axesRevision;
    for (uint32_t i = 0; i < count; ++i) {
        if (std::shared_ptr<CAxisData> axis = ar.ReadObjectAs<CAxisData>()) {
            m_highestAxisId = std::max(m_highestAxisId, axis->GetId());
            const auto [at, first] = listed.emplace(axis.get(), m_axes.size());
            if (first) {
                m_axes.push_back(std::move(*axis));
            } else {
                CAxisData again(m_axes[at->second]);
                m_axes.push_back(std::move(again));
            }
        }
    }
    m_spare[0] = ar.ReadInt32();
    m_spare[1] = ar.ReadInt32();
    m_displayDataType = ar.ReadInt32();
    m_displayAxisType = enAxisType(ar.ReadInt32());
    m_displayAxisSlot = enAxis(ar.ReadInt32());
    m_displayAxisIndex = ar.ReadInt32();
    if (std::shared_ptr<CCmmCalibrationTemplate> read = ar.ReadObjectAs<CCmmCalibrationTemplate>())
        m_template = *read;
    if (std::shared_ptr<CFixCorrData> read = ar.ReadObjectAs<CFixCorrData>())
        m_fixCorr = *read;
    if (std::shared_ptr<CCalInfo> read = ar.ReadObjectAs<CCalInfo>())
        m_calInfo = *read;
    // A damaged file's absurd length, limit or position would reach the map and the compensation
    // file as if measured; the document is refused naming the axis and the field.
    for (const CAxisData& axis : m_axes)
        if (const std::optional<CTemplateRanges::Outside> outside = CTemplateRanges::AxisValueOutside(axis))
            throw fw::ArchiveException(fw::ArchiveException::BadFormat,
                                       "the " + outside->Describe(axis.GetAxisName().empty()
                                                                      ? std::string("axis")
                                                                      : axis.GetAxisName()));
    m_fileVersion = 1.0f;
    InitializeErrorMap(0);
}
