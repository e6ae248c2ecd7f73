/*
 * Builds, on the first call only, the table the archive reader uses to accept stored records: each
 * record class of the document with the schema numbers a file may carry for it.
 */
#include "document/DocumentClasses.h"

#include "document/AxisData.h"
#include "document/CalInfo.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/FixCorrData.h"
#include "document/OpticalOffsetData.h"
#include "document/RunStatus.h"
#include "document/StdDeflection.h"
#include "document/StepData.h"
#include "document/WeatherData.h"

const fw::ClassRegistry& DocumentClasses() {
    // A function-local static is set up once, even when the first calls come from several threads,
    // and later calls return that same table.
    static const fw::ClassRegistry registry = [] {
        fw::ClassRegistry r;
        r.Register<CWeatherData>({1});
        r.Register<CStepData>({2});
        r.Register<CRunStatus>({1});
        r.Register<CAxisData>({1, 2, 3, 4, 5, 6, 7});
        r.Register<CCmmCalibrationTemplate>({1, 2, 3});
        r.Register<CStdDeflection>({1});
        r.Register<COpticalOffsetData>({1});
        r.Register<CFixCorrData>({1});
        r.Register<CCalInfo>({1, 2});
        return r;
    }();
    return registry;
}
