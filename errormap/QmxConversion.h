#pragma once

#include <functional>
#include <string>

class CCMMCtrl;
class CErrorMap;

// The QMX controller map (".dat") of a computed error map: the map is written as a VolComp file
// into a private temporary file, read by the TKVolcomp map component, converted by the QMXVolcomp
// component within the software limits of the connected controller and written to the target.
// Callable as the export's ".dat" writer.
class CQmxConversion {
public:
    // The connected controller, or null.
    using ControllerSource = std::function<CCMMCtrl*()>;

    // With the controller of the application's equipment manager.
    CQmxConversion();
    explicit CQmxConversion(ControllerSource controller);

    // 1 when the ".dat" file was written; 0 after the operator was told why not. The temporary
    // VolComp file is removed afterwards.
    int operator()(CErrorMap& map, const std::string& datPath) const;

private:
    ControllerSource m_controller;
};
