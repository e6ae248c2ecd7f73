#pragma once

#include "document/AxisData.h"
#include "document/DocumentClasses.h"
#include "framework/core/ArchiveReader.h"
#include "tests/document/ArchiveBytes.h"

#include <functional>
#include <string>
#include <vector>

namespace archive_bytes {

// The fields of a stored axis record, with the values of a new record.
struct AxisFields {
    int32_t id = 0, axisType = -1, rollMethod = -1, aom = 3, aoa = 3, ads = 2;
    std::string name;
    double nominalIncrement = 0.0;
    uint32_t startOffset = 0, stopOffset = 0, hysteresis = 0;
    int32_t incrementCorrection = 0;
    uint32_t reqRuns = 0, samples = 0, preAvg = 0, velocity = 0, acceleration = 0;
    double stabilityLinear = 0.0, stabilityAngle = 0.0;
    double actualPos = 0.0, actualNeg = 0.0, nominalPos = 0.0, nominalNeg = 0.0, tolerance = 0.0;
    double scaleExp = 0.0, sensorHead = 100.0;
    // W0, W1, W2 per data type; schemas before 7 store only the first triple.
    std::vector<double> weights = {100, 0, 0, 100, 0, 0, 100, 0, 0, 100, 0, 0, 100, 0, 0, 100, 0, 0};
    std::vector<double> startPos = std::vector<double>(24, 0.0); // X, Y, Z, W per data type
    int32_t laserAligned = 1;
    std::vector<std::string> texts = std::vector<std::string>(6);
    int32_t runsPresent = 1;
    // Emits the runs and the run status; unset: the schema's form of empty runs and a new status.
    std::function<void(Builder&, unsigned schema)> runs;
    std::vector<uint32_t> measOrder = std::vector<uint32_t>(6, 0);
    int32_t volcomp = 0;
    double temperature = 0.0; // every value of the temperature table
};

// The table of a new run status, without its class tag.
inline void EmptyStatusTable(Builder& b) {
    b.U32(8).U32(6);
    for (int r = 0; r < 8; ++r) {
        b.U32(0);
        for (int t = 0; t < 6; ++t)
            b.I32(0).U32(0);
    }
}

// The empty runs of a record of that schema and a new run status.
inline void EmptyRuns(Builder& b, unsigned schema, uint32_t reqRuns) {
    const uint32_t runs = schema <= 2 ? reqRuns : 8;
    for (uint32_t r = 0; r < runs; ++r)
        b.U16(0).U16(0); // return and outward list: inline counts (schema 1) or object-list counts
    if (schema != 1)
        b.NewClass("CRunStatus", 1);
    EmptyStatusTable(b);
}

// The data of an axis record of the given schema (without its class tag), field by field as the
// file layout lists them.
inline Builder AxisRecord(const AxisFields& f, unsigned schema) {
    Builder b;
    if (schema >= 2)
        b.I32(f.id);
    b.I32(f.axisType).I32(f.rollMethod).I32(f.aom).I32(f.aoa).I32(f.ads);
    b.Str(f.name);
    b.F64(f.nominalIncrement);
    b.U32(f.startOffset).U32(f.stopOffset).U32(f.hysteresis).I32(f.incrementCorrection);
    b.U32(f.reqRuns).U32(f.samples).U32(f.preAvg).U32(f.velocity).U32(f.acceleration);
    b.F64(f.stabilityLinear).F64(f.stabilityAngle);
    b.F64s({f.actualPos, f.actualNeg, f.nominalPos, f.nominalNeg, f.tolerance, f.scaleExp, f.sensorHead});
    for (size_t i = 0; i < (schema == 7 ? 18u : 3u); ++i)
        b.F64(f.weights[i]);
    for (double v : f.startPos)
        b.F64(v);
    if (schema >= 3)
        b.I32(f.laserAligned);
    for (const std::string& t : f.texts)
        b.Str(t);
    if (schema >= 4)
        b.I32(f.runsPresent);
    if (schema < 4 || f.runsPresent == 1) {
        if (f.runs)
            f.runs(b, schema);
        else
            EmptyRuns(b, schema, f.reqRuns);
    }
    if (schema >= 2) {
        b.U32(uint32_t(f.measOrder.size()));
        for (uint32_t v : f.measOrder)
            b.U32(v);
    }
    if (schema >= 4)
        b.I32(f.volcomp);
    if (schema >= 6)
        for (int i = 0; i < 8 * 6 * 32; ++i)
            b.F64(f.temperature);
    return b;
}

// A tagged axis record of that schema.
inline Builder TaggedAxis(const AxisFields& f, unsigned schema) {
    return Builder().NewClass("CAxisData", uint16_t(schema)).Append(AxisRecord(f, schema));
}

// Reads one tagged axis with the document's classes.
inline CAxisData ReadAxis(const Bytes& bytes) {
    fw::ArchiveReader in(bytes, DocumentClasses());
    auto axis = in.ReadObjectAs<CAxisData>();
    if (!axis || !in.AtEnd())
        throw fw::ArchiveException(fw::ArchiveException::BadFormat, "test fixture not read whole");
    return *axis;
}

} // namespace archive_bytes
