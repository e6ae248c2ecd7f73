#include "views/ReportSheet.h"

#include "document/OrvaneDoc.h"
#include "framework/core/Format.h"
#include "views/EnglishDate.h"

#include <algorithm>

CReportSheet::Header CReportSheet::MakeHeader(const COrvaneDoc& document) {
    const CCalInfo info = document.GetCalInfo();
    const CCmmCalibrationTemplate calTemplate = document.GetCalTemplate();
    Header h;
    h.today = EnglishDateNow("%B %d, %Y");
    h.calDate = EnglishDate("Calibration Date: %A, %B %d, %Y", info.GetCalDate());
    h.calTime = EnglishDate("Calibration Time: %H:%M", info.GetCalDate());
    h.lines[0] = "Calibrator\t: " + info.GetCalPersonel();
    h.lines[1] = "Serial No.\t: " + info.GetCmmSerialNo();
    // Family and configuration, each only when the template names it, so no comma stands alone.
    std::string description = calTemplate.GetFamily();
    if (!description.empty() && !calTemplate.GetConfiguration().empty())
        description += ", ";
    h.lines[2] = "Description\t: " + description + calTemplate.GetConfiguration();
    return h;
}

namespace {

// A run of 0 % sends the CMM no speed of its own (the controller keeps what it had), so the
// report has no percent to give.
std::string SpeedLine(const char* label, uint32_t percent) {
    return std::string(label) +
           "\t: " + (percent ? fw::Format("%i %%", int(percent)) : CRunStatus::kNotMeasured);
}

// A mean temperature of no reading (a run without sensors) is not shown as one of 0 degrees.
std::string MeanTemperatureText(double mean) {
    return IsTemperatureReading(mean) ? fw::FormatShown("%4.2f", mean) : CRunStatus::kNotMeasured;
}

} // namespace

CReportSheet::Block CReportSheet::MakeBlock(const CAxisData& axis, const COrvaneDoc& document) {
    Block b;
    b.name = axis.GetAxisName();
    b.setup = {fw::Format("Start Offset\t: %i mm", int(axis.GetStartOffset())),
               fw::Format("Stop Offset\t: %i mm", int(axis.GetStopOffset())),
               SpeedLine("Velocity", axis.GetPerVel()), SpeedLine("Acceleration", axis.GetPerAccel())};
    double positive = 0.0;
    double negative = 0.0;
    axis.GetLimits(positive, negative);
    const char* sense = axis.GetADS() == ADS_POSITIVE   ? "Positive"
                        : axis.GetADS() == ADS_NEGATIVE ? "Negative"
                                                        : "";
    b.labels = {"Negative Software Limit", "Positive Software Limit", "Step Increment", "Direction Sense"};
    b.values = {fw::FormatShown(": %.2f mm", negative), fw::FormatShown(": %.2f mm", positive),
                fw::FormatShown(": %.3f mm", axis.GetIncrement()), std::string(": ") + sense};
    for (int t = 0; t < kNoOfDataTypes; ++t) {
        double mean = 0.0;
        double largest = 0.0;
        int run = 0;
        axis.GetHysteresis(t, mean, largest, run);
        // Without a measurement every figure would read as a measured zero.
        if (!axis.GetRunStatus().IsMeasured(t)) {
            b.stats[size_t(t)].fill(CRunStatus::kNotMeasured);
            continue;
        }
        b.stats[size_t(t)] = {MeanTemperatureText(axis.GetAvgAirTemperature(t)),
                              MeanTemperatureText(axis.GetAvgMatTemperature(t)),
                              fw::FormatShown("%+2.2f", mean),
                              fw::FormatShown("%+2.2f (%i)", largest, run),
                              fw::FormatShown("%+2.2f", axis.GetSlope(t)),
                              fw::FormatShown("%+2.2f", axis.GetDrift(t))};
    }
    const COpticalOffsetData offsets = document.GetCalTemplate().GetOpticalOffsetData();
    const int a = axis.GetAOM() == AOM_Y ? 1 : axis.GetAOM() == AOM_Z ? 2 : 0;
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 3; ++c)
            b.offsets[size_t(t)][size_t(c)] =
                fw::FormatShown("%4.1f", offsets.GetOffsetData(t * 12 + a * 3 + c));
    return b;
}

std::vector<CReportSheet::Place> CReportSheet::Places(int blocks, int pageHeight) {
    std::vector<Place> places;
    Place at{0, kHeaderHeight};
    bool pageEmpty = true;
    for (int i = 0; i < blocks; ++i) {
        // A block that does not fit goes to the top of the next page; one that fits no page
        // still gets a page of its own.
        if (pageHeight > 0 && at.top + kBlockHeight > pageHeight && !pageEmpty)
            at = {at.page + 1, 0};
        places.push_back(at);
        pageEmpty = false;
        at.top += kBlockStep;
    }
    return places;
}

int CReportSheet::SheetHeight(int blocks, int letterHeight) {
    // The last table and the 10 units of the drawing area's top margin below it.
    const int needed = blocks > 0 ? 10 + kHeaderHeight + (blocks - 1) * kBlockStep + kBlockHeight + 10 : 0;
    return std::max(letterHeight, needed);
}
