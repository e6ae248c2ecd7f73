/*
 * Runs the straightness-indicator test. Read takes one sample from the indicator callback and,
 * when there is a laser, from the laser, for the gauges. Record averages count samples into a
 * timestamped row of strings with four decimals, and Save writes the rows tab-separated. Each
 * laser sample follows the same order: Capture, then the status and value getters.
 */
#include "equipment/ui/StrIndRecorder.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "instruments/Laser1D.h"
#include "instruments/ResultCodes.h"

#include <chrono>
#include <ctime>

namespace {

constexpr unsigned kCaptureLive = CAPTURE_VALUE;

std::string TimeOfDay() {
    // The time comes from the context's clock rather than directly from the system clock, and is
    // shown as local HH:MM:SS.
    const std::time_t t = std::chrono::system_clock::to_time_t(fw::Context().clock->Now());
    std::tm local{};
    localtime_r(&t, &local);
    char text[16] = {};
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

} // namespace

CStrIndRecorder::Live CStrIndRecorder::Read() {
    Live live;
    std::string error;
    // The indicator is read even without a laser. A failure only clears indicatorValid; its error
    // text is not kept.
    live.indicatorValid = m_indicator(live.indicator, error);
    if (!m_laser)
        return live;
    live.haveLaser = true;
    m_laser->Capture(kCaptureLive);
    m_laser->GetIntensityIFM(live.intensity);
    enStatusIFM status = STATUS_IFM_NORMAL;
    m_laser->GetStatusIFM(live.laserError, status);
    m_laser->GetValueIFM(live.laser);
    enSensorRange range = SENSOR_IN_RANGE;
    m_laser->GetRangeIFM(range);
    // laserOk depends only on the status. laserValid also needs the sensor in range, so a laser
    // that reports an error is never valid.
    live.laserOk = status == STATUS_IFM_NORMAL;
    live.laserValid = live.laserOk && range == SENSOR_IN_RANGE;
    if (!live.laserOk)
        m_laser->Reset(RESET_ZERO);
    return live;
}

void CStrIndRecorder::Zero() {
    if (m_laser)
        m_laser->Reset(RESET_ZERO);
}

bool CStrIndRecorder::Record(unsigned count) {
    // A count of 0 would give rows of 0 / 0.
    if (count == 0 || count > kMaxCount) {
        fw::MessageBox(kCountRefused, fw::MB_OK | fw::MB_ICONSTOP);
        return false;
    }
    double indicatorSum = 0.0;
    double laserSum = 0.0;
    for (unsigned i = 0; i < count; ++i) {
        // The same variable takes the indicator reading first and then the laser's, each added to
        // its own sum before being overwritten.
        double value = 0.0;
        std::string error;
        // A failed read would otherwise count the last good value again.
        if (!m_indicator(value, error)) {
            fw::MessageBox("Indicator error\n\n" + error, fw::MB_OK | fw::MB_ICONSTOP);
            return false;
        }
        indicatorSum += value;
        if (!m_laser)
            continue;
        m_laser->Capture(kCaptureLive);
        std::string text;
        enStatusIFM status = STATUS_IFM_NORMAL;
        m_laser->GetStatusIFM(text, status);
        // The value is read before the status is checked, but it is summed only when the status is
        // normal.
        m_laser->GetValueIFM(value);
        if (status != STATUS_IFM_NORMAL) {
            fw::MessageBox("Laser error\n\n" + text, fw::MB_OK | fw::MB_ICONSTOP);
            m_laser->Reset(RESET_ZERO);
            return false;
        }
        laserSum += value;
    }
    // The sums are divided only here, after every sample passed. For example, count 4 with laser
    // readings 0.1, 0.2, 0.3 and 0.4 gives "0.2500". Without a laser, laserSum stays 0 and the
    // laser column is "0.0000".
    m_rows.push_back(
        {TimeOfDay(), fw::Format("%.4f", laserSum / count), fw::Format("%.4f", indicatorSum / count)});
    return true;
}

void CStrIndRecorder::DeleteRow(size_t row) {
    // An index past the end is ignored.
    if (row < m_rows.size())
        m_rows.erase(m_rows.begin() + std::ptrdiff_t(row));
}

bool CStrIndRecorder::Save(const std::string& path) const {
    std::string text;
    for (const Row& row : m_rows)
        text += row.time + '\t' + row.laser + '\t' + row.indicator + '\n';
    // Written whole or not at all, so a failed save leaves an old file as it was.
    if (!fw::WriteFileAtomic(path, text)) {
        fw::MessageBox(fw::Format("File could not be opened:\n %s", path.c_str()),
                       fw::MB_OK | fw::MB_ICONSTOP);
        return false;
    }
    return true;
}
