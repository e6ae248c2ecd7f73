#pragma once

#include "cmm/CmmPos.h"
#include "document/CalInfo.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/StepList.h"
#include "document/TemplateRanges.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

class COrvaneDoc;

// Moves calibration data between the document and text files: imports the ASCII data files of
// the earlier ZIR calibration program into a template, a calibration information and axis records
// with one run each, and exports the axes, runs and steps as tab-separated text, which the
// spreadsheet export hands to the spreadsheet program. One translator serves one import or export.
class CTransAsciiOrvane {
public:
    // The operation a message of the translator names after "Error: ".
    static constexpr const char* kImporting = "Importing ASCII data file";
    static constexpr const char* kExporting = "Exporting ASCII data file";

    CTransAsciiOrvane();
    ~CTransAsciiOrvane();
    CTransAsciiOrvane(const CTransAsciiOrvane&) = delete;
    CTransAsciiOrvane& operator=(const CTransAsciiOrvane&) = delete;

    // Reads a ZIR file into the translator's template and calibration information; false with the
    // message in the error text when the file cannot be taken.
    bool ImportAsciiData(const std::string& path);
    // Writes the template's axes, runs and steps; false whenever the file was not written whole:
    // after a check that showed its own message or question (the error text stays empty) or when
    // writing failed (the error text holds the message).
    bool ExportAsciiData(const std::string& path);
    // Shows the error text in an error box; nothing when there is none.
    void ReportError() const;
    const std::string& GetErrorText() const { return m_errorText; }

    void SetCalInfo(const CCalInfo& calInfo) { m_calInfo = calInfo; }
    CCalInfo GetCalInfo() const { return m_calInfo; }
    void SetCalTemplate(const CCmmCalibrationTemplate& calTemplate) { m_template = calTemplate; }
    CCmmCalibrationTemplate GetCalTemplate() const { return m_template; }

    // The document's import command after its file dialog: on success the document takes the
    // imported template, calibration information and runs; on failure it is left as it was and
    // the error is shown.
    static bool ImportIntoDocument(COrvaneDoc& doc, const std::string& path);
    // The document's ASCII export command after its file dialog.
    static bool ExportDocument(const COrvaneDoc& doc, const std::string& path);
    // The spreadsheet export: the document's data go to a new private file, then the program the
    // desktop has registered for the workbook starts with the workbook and that file; without the
    // workbook the file is CSV, opened by the desktop's program for CSV. True when the program was
    // started; otherwise the file is removed again.
    static bool ExportToSpreadsheet(const COrvaneDoc& doc, const std::string& workbook = WorkbookPath());
    // "ExcelImport.xls" in the program's data folder.
    static std::string WorkbookPath();

private:
    // The translator a document export works on: the document's axes in a copy of its template.
    static void LoadFromDocument(CTransAsciiOrvane& translator, const COrvaneDoc& doc);

    void Import();
    void ReadHeader(int& style, int& deflectionAxis, int& runType);
    void ReadStandardDeflections();
    void ReadOpticsOffsets();
    void ReadStatus();
    void ReadRawData(int axisNo, CAxisData& axis);
    void ReadDeflectionLine(int deflectionAxis);
    void ReadMeasuredData(CAxisData& axis, const CCmmPos& fixed);
    bool WriteAsciiData(const std::string& path);
    // The export's text: tab-separated with a header line per run (the ASCII export), or CSV with
    // one header row and one row per step.
    std::string AsciiText() const;
    std::string CsvText() const;
    // Every run of every axis that has outward steps, with its outward steps in the order taken and
    // its return steps from the far end back, both read in place.
    struct ReturnSteps {
        std::reverse_iterator<CStepList::const_iterator> first, last;
        auto begin() const { return first; }
        auto end() const { return last; }
    };
    using RunVisitor =
        std::function<void(const CAxisData&, int run, const CStepList& outward, const ReturnSteps& back)>;
    void VisitRuns(const RunVisitor& visit) const;

    // The text primitives of the import; each reads from the file's text.
    std::string ReadLine();
    // Where a refusal stands: "Line <n>, field "<field>": ", the line read last unless one is given.
    std::string Place(const std::string& field, int line = 0) const;
    // The line and field of the file that a value of an axis (0 X, 1 Y, 2 Z, 3 D) came from; empty
    // for a value no line of the file holds.
    std::string PlaceOf(const CTemplateRanges::Outside& outside, int axis) const;
    // Refuses the import for a value the axis cannot hold, naming its line and field.
    [[noreturn]] void Refuse(const CTemplateRanges::Outside& outside, int axis) const;
    // Holds the axis, as it stands, to the ranges every template and document holds to.
    void CheckRanges(int axis) const;
    // A field the import takes as a number: the whole field a finite number (an integer for
    // Whole); anything else refuses the import, naming the line and the field.
    double Number(const std::string& text, const std::string& field, int line = 0) const;
    int Whole(const std::string& text, const std::string& field, int line = 0) const;
    std::string ExtractParameter(const char* keyword);
    bool FindSection(const char* keyword);
    void ExtractXYZ(const char* keyword, double values[3]);
    void ExtractStatus(const char* keyword, int values[6]);
    CCmmPos ExtractStartPos();
    void ExtractEnvData();
    int ExtractStandardDeflection(double coefficients[5]);
    // A date "Wed Jun 30 21:49:08 1993" as local time; fallback when it cannot be read.
    static int64_t StringToTime(const std::string& text, int64_t fallback);

    std::string m_errorText;
    std::string m_operation;
    CCalInfo m_calInfo;
    CCmmCalibrationTemplate m_template;
    std::string m_fileName;
    // The file's text while an import runs, where the reading stands and the number of the line
    // read last.
    std::string m_text;
    size_t m_position = 0;
    int m_lineNo = 0;

    // What the import gathers before it goes into the template.
    struct ImportState;
    std::unique_ptr<ImportState> m_import;
};
