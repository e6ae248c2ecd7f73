#pragma once

#include <array>
#include <string>
#include <vector>

class CCmmCalibrationTemplate;

// The axis table of the template editor: one row of 24 texts per visible axis of the template
// (the extra lines of the flexible models stay hidden and are derived on saving). The texts, not
// the axis records, are the editing state until the template is rebuilt.
class CTemplateTable {
public:
    enum Column {
        kRole,
        kName,
        kType,
        kIncrement,
        kSensorOffset,
        kStartOffset,
        kStopOffset,
        kHysteresis,
        kExpCoeff,
        kRoll,
        kRuns,
        kSamples,
        kPreAvg,
        kSmooth,
        kW0,
        kW1,
        kW2,
        kPosLimit,
        kNegLimit,
        kTolerance,
        kLinWindow,
        kAngWindow,
        kVelocity,
        kAccel,
        kColumns
    };
    using Row = std::array<std::string, kColumns>;

    struct Heading {
        const char* text; // the column's caption, as messages name it
        int width;
        // What the table's header shows (UTF-8): the caption broken over lines, with its unit under
        // it, so the table stays narrow enough to show every column.
        const char* header;
    };
    static const std::array<Heading, kColumns>& Headings();

    // The model numbers the editor offers, at their list positions; 4 and 5 are listed but refused.
    static const std::vector<std::string>& ModelNames();
    static constexpr int kModelColumnFlexXY = 8;

    // "Primary", "Secondary" or "Tertiary" of an axis name under a model; empty for another name.
    static std::string RoleOf(int model, const std::string& axisName);

    // Rows for every visible axis of the template; answers the increment-correction flag of the
    // last of them (true when there is none).
    bool Load(const CCmmCalibrationTemplate& calTemplate);

    // Replaces the rows and the template's axes by those of the model, with the default texts, and
    // sets the template's models (model, tempModel) and default measurement order. A model without
    // a build (4, 5 or an unknown number) is refused before anything is touched.
    static bool CanBuild(int model);
    bool Build(int model, int tempModel, CCmmCalibrationTemplate& calTemplate);

    // Moves a row with its axis record one place up (down); false when it cannot move.
    bool MoveUp(int row, CCmmCalibrationTemplate& calTemplate);
    bool MoveDown(int row, CCmmCalibrationTemplate& calTemplate);

    std::vector<Row>& Rows() { return m_rows; }
    const std::vector<Row>& Rows() const { return m_rows; }
    int Count() const { return int(m_rows.size()); }

private:
    bool Swap(int upper, CCmmCalibrationTemplate& calTemplate);
    std::vector<Row> m_rows;
};
