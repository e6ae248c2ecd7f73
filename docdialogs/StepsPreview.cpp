/*
 * Builds throwaway axis records for a template row at its longest and shortest travel and words
 * their step counts for the editor. Planned fills a fresh CAxisData from the row's text cells, and
 * LongestTravel and ShortestTravel choose the limits. Line formats one travel, and StepsPreview
 * decides whether to show both lines, a step-limit warning or nothing.
 */
#include "docdialogs/StepsPreview.h"

#include "document/AxisData.h"
#include "document/StepCheck.h"
#include "framework/core/Format.h"

#include <algorithm>

namespace {

using T = CTemplateTable;

CAxisData Planned(const T::Row& row, bool incrementCorrection, double positive, double negative) {
    CAxisData axis;
    axis.SetNominalIncrement(fw::ToDouble(row[T::kIncrement]));
    // Negative offsets become 0 through max before the unsigned cast, so they never wrap round to
    // large unsigned values.
    axis.SetStartOffset(uint32_t(std::max(0, fw::ToInt(row[T::kStartOffset]))));
    axis.SetStopOffset(uint32_t(std::max(0, fw::ToInt(row[T::kStopOffset]))));
    axis.SetHysteresisIncrement(uint32_t(std::max(0, fw::ToInt(row[T::kHysteresis]))));
    axis.SetIncrementCorrection(incrementCorrection ? 1 : 0);
    axis.SetNominalLimits(fw::ToDouble(row[T::kPosLimit]), fw::ToDouble(row[T::kNegLimit]),
                          fw::ToDouble(row[T::kTolerance]));
    axis.SetLimits(positive, negative);
    return axis;
}

std::string Line(const char* label, const CAxisData& axis, bool incrementCorrection) {
    const double length = axis.GetMeasuredAxisLength();
    const int steps = axis.GetNoOfSteps();
    if (incrementCorrection)
        return fw::FormatShown("%s %5.3f mm -> %3.4f mm corrected increment length (%i steps)", label, length,
                               axis.GetIncrement(), steps);
    // Without increment correction, a nonzero remainder shows as the leftover length and one extra
    // step.
    const double remainder = axis.GetRemainderIncrement();
    if (remainder != 0.0)
        return fw::FormatShown("%s %5.3f mm (+ %3.3f mm) -> %i (+ 1) steps", label, length, remainder, steps);
    return fw::FormatShown("%s %5.3f mm -> %i steps", label, length, steps);
}

} // namespace

std::string StepsPreview(const T::Row& row, bool incrementCorrection) {
    // A needed cell that is empty or holds only spaces keeps the preview empty.
    for (int column : {T::kStartOffset, T::kStopOffset, T::kHysteresis, T::kPosLimit, T::kNegLimit,
                       T::kTolerance, T::kIncrement})
        if (row[column].find_first_not_of(' ') == std::string::npos)
            return {};
    CAxisData longest = LongestTravel(row, incrementCorrection);
    const CAxisData shortest = ShortestTravel(row, incrementCorrection);
    // Only the longest travel is tested against the per-run limit, and it is tested by its exact
    // step count.
    if (longest.GetNoOfStepsExact() > double(CStepCheck::kMaxStepsPerRun)) {
        longest.SetAxisName(row[T::kName]);
        return CStepCheck::NoStepText(longest);
    }
    if (longest.GetNoOfSteps() <= 1 || shortest.GetNoOfSteps() <= 1)
        return {};
    return Line("Max. measured length:", longest, incrementCorrection) + "\n" +
           Line("Min.  measured length:", shortest, incrementCorrection);
}

CAxisData LongestTravel(const T::Row& row, bool incrementCorrection) {
    // Half the tolerance widens both limits: positive 500, negative -500 and tolerance 2 give 501
    // and -501, while ShortestTravel gives 499 and -499.
    const double half = fw::ToDouble(row[T::kTolerance]) / 2.0;
    return Planned(row, incrementCorrection, fw::ToDouble(row[T::kPosLimit]) + half,
                   fw::ToDouble(row[T::kNegLimit]) - half);
}

CAxisData ShortestTravel(const T::Row& row, bool incrementCorrection) {
    const double half = fw::ToDouble(row[T::kTolerance]) / 2.0;
    return Planned(row, incrementCorrection, fw::ToDouble(row[T::kPosLimit]) - half,
                   fw::ToDouble(row[T::kNegLimit]) + half);
}
