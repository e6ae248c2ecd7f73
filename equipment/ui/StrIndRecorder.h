#pragma once

#include <functional>
#include <string>
#include <vector>

class CLaser1D;

// What the straightness-indicator test against the laser computes: the live readings of the
// indicator (the probe amplifier) and the 1-D laser, the recorded rows (time, laser mean,
// indicator mean, each the mean of N readings) and the ".dat" file of the rows. The test works
// without a laser; then only the indicator is read and the laser column is 0. Errors are told to
// the operator.
class CStrIndRecorder {
public:
    static constexpr unsigned kMaxCount = 100;
    static constexpr const char* kCountRefused = "The averaging count must be a number from 1 to 100.";

    // Reads the indicator: true with its value, false with the reason.
    using ReadIndicator = std::function<bool(double& value, std::string& error)>;

    struct Row {
        std::string time;
        std::string laser;
        std::string indicator;
    };
    // One look at both devices for the gauges.
    struct Live {
        bool indicatorValid = false;
        double indicator = 0.0;
        bool haveLaser = false;
        int intensity = 0;
        bool laserValid = false; // the value is in range
        bool laserOk = false;    // the laser reported no error; else laserError holds its text
        double laser = 0.0;
        std::string laserError;
    };

    CStrIndRecorder(ReadIndicator indicator, CLaser1D* laser)
        : m_indicator(std::move(indicator)), m_laser(laser) {}

    Live Read();
    // Zeroes the laser's counter, when there is a laser.
    void Zero();
    // Takes count readings of both and appends their means as a row; false (and no row) when the
    // count is 0 or above 100 or a device failed.
    bool Record(unsigned count);

    const std::vector<Row>& Rows() const { return m_rows; }
    void DeleteRow(size_t row);
    void DeleteAll() { m_rows.clear(); }

    // Writes one "time\tlaser\tindicator" line per row, replacing the file; false (told) when it
    // cannot be written.
    bool Save(const std::string& path) const;

private:
    ReadIndicator m_indicator;
    CLaser1D* m_laser;
    std::vector<Row> m_rows;
};
