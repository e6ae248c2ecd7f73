#include "document/DocumentClasses.h"

#include "document/StepData.h"
#include "document/WeatherData.h"

const fw::ClassRegistry& DocumentClasses() {
    static const fw::ClassRegistry registry = [] {
        fw::ClassRegistry r;
        r.Register<CWeatherData>({1});
        r.Register<CStepData>({2});
        return r;
    }();
    return registry;
}
