#pragma once

#include "document/AxisData.h"
#include "document/AxisSlot.h"
#include "document/ErrorMapHook.h"
#include "errormap/VolCompFile.h"

#include <functional>
#include <string>
#include <vector>

class CErrorMap;
class CFileChooser;
class COrvaneDoc;

// The document's commands that belong to its error map: Calculate Error Map (F9), which feeds the
// document's records into its map and computes it, and the export of a compensation file, which
// computes a map of its own and writes it as a VolComp file (".cmp") or converts it into a
// controller map (".dat"). The main program and the export deliverables differ only in the
// options: how the writer treats an existing file and whether ".dat" maps can be made.
class CErrorMapCommands {
public:
    // Converts a computed map into the ".dat" file at path; 1 on success, 0 after the operator was
    // told why not.
    using DatWriter = std::function<int(CErrorMap& map, const std::string& path)>;
    using MapFactory = std::function<ErrorMapHook::Owner(int volCompModel)>;

    struct Options {
        CVolCompFile::PathCheck pathCheck;
        // Without one a ".dat" target is refused with a message, and nothing is written.
        DatWriter datWriter;
        // The map of a template's model; the program's models unless a caller brings its own.
        MapFactory createMap;
    };

    static constexpr const char* kDatNotSupported = "DAT maps not currently supported.";

    // The kind of file an export path asks for, by its extension in any case.
    enum class Target { Cmp, Dat, Other };
    static Target TargetOf(const std::string& path);

    CErrorMapCommands();
    explicit CErrorMapCommands(Options options);

    // Calculate Error Map is enabled exactly when the document has a map object.
    static bool OnUpdateCalibrationCalculateVolcomp(const COrvaneDoc& doc);
    // Feeds the document's axes, optical offsets, fixture correction, standard deflections and
    // serial number into its map and computes it: 1 and hint 94 to every view on success, else
    // the map's message (exclamation icon) and 0; 0 at once without a map, and 0 with the message
    // of ReadingsBeyondBound when a run it would use holds a reading that cannot be right.
    static int OnCalibrationCalculateVolcomp(COrvaneDoc& doc);

    // A line a map is fed with: its slot and the document's record for it.
    struct MapLine {
        enAxis slot;
        CAxisData axis;
    };
    // The lines Calculate Error Map feeds into the document's map, and those the export feeds
    // into a map of its own (none for a model the export does not build).
    static std::vector<MapLine> CalculatedLines(const COrvaneDoc& doc);
    static std::vector<MapLine> ExportedLines(const COrvaneDoc& doc);
    // The first run of the lines that holds a reading that cannot be right (beyond what any
    // machine's error can be, or changed from its neighbour by more than any machine's can), named
    // with its axis, run and step, the likely cause and what to do, after what was not done (the
    // string notDone); empty when there is none.
    static std::string ReadingsBeyondBound(const std::vector<MapLine>& lines, unsigned notDone);
    // The export's refusal of such a document, told before anything is asked or written.
    static std::string ExportRefusal(const COrvaneDoc& doc);

    // The results of CreateCompFile2.
    static constexpr int kNotWritten = 0;
    static constexpr int kWritten = 1;
    // The operator answered No to replacing the file there: it stays, and nothing more is said.
    static constexpr int kKept = 2;

    // Builds and computes a map of its own from the document and writes the file; the extension of
    // path (".cmp" or ".dat", in any case) chooses the format. kWritten when the file was written;
    // kKept when the operator kept the file there; kNotWritten when anything failed, the operator
    // having been told where it failed (a path with another extension is told nothing); a document
    // a run of which holds a reading that cannot be right is refused as ExportRefusal tells.
    int CreateCompFile2(const COrvaneDoc& doc, const std::string& path) const;

    // The export commands are enabled when the document has a map object and no 6-D wizard is open.
    static bool OnUpdateFileExportVolcomp(const COrvaneDoc& doc);
    // After ExportRefusal and ConfirmUnmeasured, the export dialog, proposing ".cmp" (or ".dat"),
    // then CreateCompFile2; a failure ends with "The VolComp file could not be exported.", a file
    // the operator kept ends it as a cancel does. The file written, else empty.
    std::string OnFileExportVolcompCmp(COrvaneDoc& doc, CFileChooser& chooser) const;
    std::string OnFileExportVolcompDat(COrvaneDoc& doc, CFileChooser& chooser) const;

    // The components of the map (each data type of X, Y and Z) that no run measures for it, which
    // the map takes as zero: "Y-axis Roll", ...
    static std::vector<std::string> UnmeasuredComponents(const COrvaneDoc& doc);
    // Before a map leaves the program: names the unmeasured components and asks whether to go on;
    // true at once when every component is measured.
    static bool ConfirmUnmeasured(const COrvaneDoc& doc);
    static constexpr const char* kUnmeasuredQuestion =
        "These components of the error map were not measured and are taken as zero:\n\n%s\n"
        "Export the error map all the same?";

    // The folder the export dialogs open in: the document's file base name under the default data
    // folder, created when missing; the data folder itself when the base name is empty or not one
    // safe folder name.
    static std::string ExportFolder(const COrvaneDoc& doc);

    // The inputs the calculation and the export share: the template's optical offsets, the fixture
    // correction, the template's standard deflections and their use flag, the CMM serial number.
    static void SetDocumentInputs(CErrorMap& map, const COrvaneDoc& doc);

private:
    std::string ExportWithDialog(COrvaneDoc& doc, CFileChooser& chooser, int filterIndex) const;

    Options m_options;
};
