#pragma once

#include "document/AxisData.h"
#include "document/AxisSlot.h"
#include "document/CalInfo.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/DocumentBase.h"
#include "document/ErrorMapHook.h"
#include "document/FixCorrData.h"
#include "framework/core/BlockArena.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CDlgAxisMeasSetup;
class CDlgSmoothing;
class CPsCalWiz1d;
class CPsCalWiz6d;

// The calibration document: the template, fixture correction, calibration information and axis
// records of one CMM calibration, the selection all views display, and the error map computed
// from the records. Saved as an ".ovd" file, with a numbered copy of every saved version.
class COrvaneDoc : public CDocumentBase {
public:
    static constexpr const char* kUntitledName = "Untitled Calibration Document";
    static constexpr const char* kFileFilter = "Orvane Files (*.ovd)";
    static constexpr const char* kFileExtension = ".ovd";
    // Asked before a save would overwrite what another program wrote to the document's file.
    static constexpr const char* kChangedOnDisk =
        "The file \"%s\" was changed by another program since you opened it.\n\nYes: Overwrite it\nNo: "
        "Save As...\nCancel: do not save now";

    struct ReportScroll {
        int32_t x = 0;
        int32_t y = 0;
    };

    explicit COrvaneDoc(ErrorMapHook errorMaps = {});
    ~COrvaneDoc() override;

    // Record access: every argument and result is a copy.
    int32_t GenerateNewAxisId() { return ++m_highestAxisId; }
    // Takes over the template and its axes (each with a new id, without runs when clearRuns is
    // set) and the calibration information, and builds the error map of the template's model.
    void Initialize(const CCmmCalibrationTemplate& calTemplate, const CCalInfo& calInfo, bool clearRuns);
    // Replaces the calibration information and builds the automatic file path from it.
    void ModifyCalInfo(const CCalInfo& calInfo);
    // Replaces the calibration information with the same record plus notes of its own (the data
    // pages' start and end lines), which alone do not make the document modified.
    void NoteCalInfo(const CCalInfo& calInfo);
    // A run's log line after the comments; the document counts as changed.
    void AppendComments(const std::string& line);
    // The first axis with that id; an empty axis when none has it.
    CAxisData GetAxisData(int32_t id) const;
    // Stores a measured axis over the first match (id 0: same axis of measurement and type; else
    // the same id), or appends it when nothing matches; saves when asked.
    void SetAxisData(const CAxisData* axis, bool save);
    // Stores an edited copy back over the axis at that list position (nothing outside the list).
    void SetAxisDataAt(int index, const CAxisData& axis, bool save);
    void AddTailAxisData(const CAxisData* axis, bool save);
    void AddHeadAxisData(const CAxisData* axis, bool save);
    // The axis feeding an error-map slot, for one axis type or for any; an empty axis when none.
    CAxisData GetAxis(enAxis slot, enAxisType type) const;
    CAxisData GetAxis(enAxis slot) const;
    // The axis at that list position, or an empty axis.
    CAxisData GetAxis(int index) const;
    // The axis at that list position where the document holds it, or null; valid as long as
    // AxesRevision() stays.
    const CAxisData* FindAxis(int index) const;
    CAxisData GetDisplayAxis() const { return GetAxis(int(m_displayAxisIndex)); }
    // The displayed axis where the document holds it, or null; it stays valid and unchanged only
    // as long as AxesRevision() does.
    const CAxisData* FindDisplayAxis() const;
    // What the runs of the displayed axis hold, read in place: the command update pass asks it
    // many times a second, so it must not copy the axis with its steps.
    CRunStatus GetDisplayRunStatus() const;
    int GetAxisCount() const { return int(m_axes.size()); }
    // Whether any axis holds a measured step.
    bool HoldsMeasuredData() const;
    // Changes with every change of the axis list or of an axis in it, so a view can tell whether
    // the copy it shows is still the document's.
    uint64_t AxesRevision() const { return m_axesRevision; }
    // AutomaticPath(DataRoot(), base name) becomes the path when the base name is safe and the next
    // save is still to ask; false when no path was made.
    bool CreateFilePath();
    // The folder calibrations are kept in: the settings' default file path, else the data folder.
    static std::string DataRoot();
    // "<root>/<base>" and "<root>/<base>/<base>.ovd" of a calibration, the record's Latin-1 base
    // name in the file system's UTF-8; empty when the base name is not one plain file-name part.
    static std::string AutomaticFolder(std::string_view root, std::string_view base);
    static std::string AutomaticPath(std::string_view root, std::string_view base);

    CCmmCalibrationTemplate GetCalTemplate() const { return m_template; }
    void SetCalTemplate(const CCmmCalibrationTemplate& calTemplate) { m_template = calTemplate; }
    CFixCorrData GetFixCorrData() const { return m_fixCorr; }
    void SetFixCorrData(const CFixCorrData& fixCorr) { m_fixCorr = fixCorr; }
    CCalInfo GetCalInfo() const { return m_calInfo; }

    int32_t GetPromptForPath() const { return m_promptForPath; }
    void SetPromptForPath(int32_t prompt) { m_promptForPath = prompt; }
    float GetFileVersion() const { return m_fileVersion; }
    void SetFileVersion(float version) { m_fileVersion = version; }

    // The display selection that every view shows.
    int32_t GetDisplayDataType() const { return m_displayDataType; }
    void SetDisplayDataType(int32_t type) { m_displayDataType = type; }
    enAxisType GetDisplayAxisType() const { return m_displayAxisType; }
    void SetDisplayAxisType(enAxisType type) { m_displayAxisType = type; }
    enAxis GetDisplayAxisSlot() const { return m_displayAxisSlot; }
    void SetDisplayAxisSlot(enAxis slot) { m_displayAxisSlot = slot; }
    int32_t GetDisplayAxisIndex() const { return m_displayAxisIndex; }
    void SetDisplayAxisIndex(int32_t index) { m_displayAxisIndex = index; }
    // Shows the axis with that id in every view: its list position, its CMM axis and, when type is
    // 0..6, that error type become the display selection, announced with the display hint. An id
    // the document does not hold changes nothing.
    void SelectDisplayAxis(int32_t id, int32_t type = -1);
    int32_t GetEMTruncation() const { return m_emTruncation; }
    void SetEMTruncation(int32_t on) { m_emTruncation = on; }
    int32_t GetRemoveSlope() const { return m_removeSlope; }
    void SetRemoveSlope(int32_t on) { m_removeSlope = on; }
    int32_t GetRemoveHysteresis() const { return m_removeHysteresis; }
    void SetRemoveHysteresis(int32_t on) { m_removeHysteresis = on; }
    int32_t GetSmoothAverageLine() const { return m_smoothAverageLine; }
    void SetSmoothAverageLine(int32_t on) { m_smoothAverageLine = on; }
    int32_t GetAverageLine() const { return m_averageLine; }
    void SetAverageLine(int32_t on) { m_averageLine = on; }
    int32_t GetOffsetLines() const { return m_offsetLines; }
    void SetOffsetLines(int32_t on) { m_offsetLines = on; }
    ReportScroll GetReportScroll() const { return m_reportScroll; }
    void SetReportScroll(ReportScroll position) { m_reportScroll = position; }

    // The windows the document started; the window layer sets and clears them.
    CPsCalWiz6d* GetWizard6d() const { return m_wizard6d; }
    void SetWizard6d(CPsCalWiz6d* wizard) { m_wizard6d = wizard; }
    CPsCalWiz1d* GetWizard1d() const { return m_wizard1d; }
    void SetWizard1d(CPsCalWiz1d* wizard) { m_wizard1d = wizard; }
    CDlgAxisMeasSetup* GetAxisMeasDialog() const { return m_axisMeasDialog; }
    void SetAxisMeasDialog(CDlgAxisMeasSetup* dialog) { m_axisMeasDialog = dialog; }
    CDlgSmoothing* GetSmoothingDialog() const { return m_smoothingDialog; }
    void SetSmoothingDialog(CDlgSmoothing* dialog) { m_smoothingDialog = dialog; }

    // The error map: at most one, made for the template's model by the hook, or null.
    CErrorMap* GetErrorMap() const { return m_errorMap.get(); }
    void SetErrorMapHook(ErrorMapHook errorMaps) { m_errorMaps = std::move(errorMaps); }
    // Discards the map; with deleteOnly 0 builds a new one for the template's model.
    void InitializeErrorMap(int deleteOnly);

    using CDocumentBase::UpdateAllViews;
    void UpdateAllViews(int hint) { CDocumentBase::UpdateAllViews(nullptr, hint); }

    void SetModifiedFlag(bool modified = true) override;
    void SetTitle(const std::string& title) override;
    // Asks whether to save changes; false (the close stops) on Cancel or when the save fails.
    bool SaveModified() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    void DeleteContents() override;

    // The save command; true when the document was written.
    bool OnFileSave();
    // Save As: the operator picks the file.
    bool OnFileSaveAs();

    void Serialize(fw::ArchiveWriter& ar) const override;
    void Serialize(fw::ArchiveReader& ar) override;

    // Before a new document replaces an ".ovd" file it did not open, the file is kept as a numbered
    // copy. NumberedCopyFor names the copy that will keep it: the newest numbered copy when that
    // holds the same bytes, else the one above the highest number; empty, with the system's reason
    // in error, when the file cannot be read or numbered.
    std::string NumberedCopyFor(const std::string& path, std::string* error = nullptr) const;
    // Makes sure that a numbered copy holds the file (copy names it); false, with the reason in
    // error, when none can.
    bool KeepNumberedCopy(const std::string& path, std::string* copy = nullptr,
                          std::string* error = nullptr) const;

private:
    void ResetDisplay();
    void StoreAxis(const CAxisData& axis, bool atHead);
    void AfterAxisChange(bool save, bool changed = true);
    // Whether the D slot is the Y axis: standard deflections on a vertical bridge's map.
    bool StdDeflectionsOnY() const;
    void OnDocumentWritten(const std::string& path, const std::vector<uint8_t>& bytes) override;
    // The copy "<base>#<n>.ovd" beside the saved file, one above the highest number there, of the
    // bytes written (or, without them, of the file as it is); the base is cut short where the copy's
    // name would pass the file-name limit.
    void WriteNumberedCopy(const std::string& path, const std::vector<uint8_t>* written) const;
    // Where the numbered copy of the file goes, with the bytes it takes (written, or read from the
    // file) and the file's permissions; held when unlessNewestSame finds them in the newest copy.
    struct NumberedCopy {
        std::string path;
        bool held = false;
        const std::vector<uint8_t>* written = nullptr;
        std::vector<uint8_t> read;
        unsigned mode = 0;
        std::string error;
        const std::vector<uint8_t>& Bytes() const { return written ? *written : read; }
    };
    NumberedCopy PlanNumberedCopy(const std::string& path, const std::vector<uint8_t>* written,
                                  bool unlessNewestSame) const;
    // Message 63003 with the file and the system's reason why the save to it failed.
    // The failed save of path, told with the folder it goes to: the default data folder's own
    // message inside that folder, else one that names the document's folder; cause: the save's own
    // when empty.
    void ReportSaveFailure(const std::string& path, unsigned icon, const std::string& cause = {}) const;
    // False, with the system's text for the folder shown, when the folder is that of the automatic
    // file and cannot be made or written; true for any other folder.
    bool AutomaticFolderUsable(const std::string& folder) const;

    int32_t m_promptForPath = 1;
    // The folder CreateFilePath made for the automatic file.
    std::string m_automaticFolder;
    int32_t m_spare[2] = {0, 0};
    CCmmCalibrationTemplate m_template;
    CFixCorrData m_fixCorr;
    // The memory of the step lists the document reads from its files, kept for the next file it
    // reads: declared before the axes, so it outlives them.
    fw::BlockArena m_stepArena;
    std::vector<CAxisData> m_axes;
    uint64_t m_axesRevision = 0;
    CCalInfo m_calInfo;
    int32_t m_displayDataType = 0;
    enAxisType m_displayAxisType = AT_NONE;
    enAxis m_displayAxisSlot = AXIS_NONE;
    int32_t m_displayAxisIndex = 0;
    int32_t m_emTruncation = 0;
    int32_t m_removeSlope = 0;
    int32_t m_removeHysteresis = 0;
    int32_t m_smoothAverageLine = 0;
    int32_t m_averageLine = 0;
    int32_t m_offsetLines = 0;
    ReportScroll m_reportScroll;
    ErrorMapHook m_errorMaps;
    ErrorMapHook::Owner m_errorMap{nullptr, nullptr};
    CPsCalWiz6d* m_wizard6d = nullptr;
    CPsCalWiz1d* m_wizard1d = nullptr;
    CDlgAxisMeasSetup* m_axisMeasDialog = nullptr;
    CDlgSmoothing* m_smoothingDialog = nullptr;
    int32_t m_highestAxisId = 0;
    float m_fileVersion = 1.0f;
};
