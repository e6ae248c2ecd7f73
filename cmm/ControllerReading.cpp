/*
 * Checks each reply field in three steps (whole number, finite, fits a float) and records why a
 * field failed, naming the reading and quoting the whole reply. Numbers and Positive build on
 * Number, and Failed tells whether any field failed.
 */
#include "cmm/ControllerReading.h"

#include "framework/core/DeviceReading.h"
#include "framework/core/Format.h"

CControllerReading::CControllerReading(std::string what, std::string reply)
    : m_what(std::move(what)), m_reply(std::move(reply)) {}

bool CControllerReading::Number(std::string_view field, double& value) {
    bool whole = false;
    const double v = fw::ToDouble(field, &whole);
    if (!whole) {
        Fail(field, "is not a number");
        return false;
    }
    if (!fw::AllFinite({v})) {
        Fail(field, "is not a finite number");
        return false;
    }
    if (!fw::FitsFloat(v)) {
        Fail(field, "lies beyond the range of a controller's values");
        return false;
    }
    value = v;
    return true;
}

bool CControllerReading::Numbers(const std::vector<std::string>& fields, std::vector<double>& values) {
    // Reads into a copy, so a failure midway leaves the caller's values as they were.
    std::vector<double> read(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        if (!Number(fields[i], read[i]))
            return false;
    values = std::move(read);
    return true;
}

bool CControllerReading::Positive(std::string_view field, double& value) {
    double v = 0.0;
    if (!Number(field, v))
        return false;
    // A value too small for a float would reach the controller as a zero.
    if (v <= 0.0 || float(v) <= 0.0f) {
        // For example 1e-50 is above zero as a double but becomes 0.0f, so it fails here.
        Fail(field, "is not above zero");
        return false;
    }
    value = v;
    return true;
}

void CControllerReading::Fail(std::string_view field, const char* why) {
    // A later failure keeps the first cause, so Numbers reports the field it stopped at.
    if (!m_cause.empty())
        return;
    m_cause = fw::Format("The CMM controller sent a %s that cannot be used: the field \"%.*s\" of its reply "
                         "\"%s\" %s.",
                         m_what.c_str(), int(field.size()), field.data(), m_reply.c_str(), why);
}
