/*
 * Turns the run that the graph view displays into a one-line correction map and has the TKVolcomp
 * component merge it into an existing map file. Apply checks the displayed axis, error type and
 * run, then reads the existing file through a TKVolcomp.Volcomp object and takes that map's start
 * and increment along the axis. BuildLine uses them to lay the run out in the map's direction. The
 * line then fills a TKVolcomp.CompMap under index 6 × axis + type, and MergeMap writes the new
 * file.
 */
#include "errormap/VolcompCorrection.h"

#include "document/OrvaneDoc.h"
#include "errormap/MapComponent.h"
#include "errormap/MapToolSupport.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sys/stat.h>

namespace {

constexpr int kTypes = 6;
// The count reaches the component as a 16-bit value, so a run with more positions than this is
// refused rather than cut short.
constexpr int kMaxPositions = std::numeric_limits<int16_t>::max();

// Any aom other than X or Y yields z.
double Along(const CCmmPos& p, int aom) {
    return aom == AOM_X ? p.x : aom == AOM_Y ? p.y : p.z;
}

// The same file by its identity when both exist; by name when the new one does not yet.
bool SameFile(const std::string& a, const std::string& b) {
    // Comparing device and inode catches two spellings of one existing file, such as a relative
    // path or a link. If either stat fails, only the exact strings are compared.
    struct stat sa, sb;
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return a == b;
}

// X, Y or Z of a point the map hands out, by its property name.
bool PointOf(CMapComponent& map, const char* name, int aom, double& value) {
    // Reads map.<name> as an object, then its X, Y or Z property; false at any step that fails or
    // yields no object.
    fw::Variant v;
    fw::DispatchPtr object;
    if (!map.Get(name, v) || !v.ToObject(object) || !object)
        return false;
    CMapComponent point;
    point.Attach(object);
    const char* coordinate = aom == AOM_X ? "X" : aom == AOM_Y ? "Y" : "Z";
    return point.Get(coordinate, v) && v.ToDouble(value);
}

// X, Y and Z all carry v and R is 0, so whichever coordinate belongs to the corrected axis holds
// v.
bool MakePoint(CMapComponent& point, double v) {
    return point.CreateOrTell("TKVolcomp.Point", "TKVolcomp") &&
           point.Send("XYZR", {fw::Variant(v), fw::Variant(v), fw::Variant(v), fw::Variant(0.0)});
}

// The place in the document's list of the axis a slot stands for: its first line of that axis.
int FirstLineOf(const COrvaneDoc& doc, int aom) {
    // -1 when no line of the document has that axis.
    for (int i = 0; i < doc.GetAxisCount(); ++i)
        if (doc.GetAxis(i).GetAOM() == aom)
            return i;
    return -1;
}

std::string LineName(const CAxisData& axis) {
    const enAxisType type = axis.GetAxisType();
    // An axis named "X" of rigid type becomes "X (Rigid)"; types other than rigid and deflection
    // get no suffix.
    const char* kind = type == AT_RIGID ? " (Rigid)" : type == AT_DEFLECTION ? " (Deflection)" : "";
    return axis.GetAxisName() + kind;
}

// Type 0 gets the linear note, types 1 and 2 the straightness note, every higher type the angular
// note.
const char* MergeNote(int type) {
    if (type == 0)
        return "Because this was a linear correction the changes have been added to the existing map.";
    if (type <= 2)
        return "Because this was a straightness correction the changes have been added to the existing map\n"
               "and the original slope has been restored.";
    return "Because this was an angular correction the changes replace the existing map values.";
}

} // namespace

CVolcompCorrection::Line CVolcompCorrection::BuildLine(const CAxisData& axis, int run, int type,
                                                       double mapIncrement) {
    Line line;
    double inc = axis.GetIncrement();
    // Example: an increment of 5 on a negative-direction axis becomes -5. Against a map increment
    // of +10, along is false; with start 100 and length 400 the line starts at -300 with increment
    // +5. A map increment of 0 always counts as along.
    if (axis.GetADS() == ADS_NEGATIVE)
        inc = -inc;
    const bool along = !((inc > 0 && mapIncrement < 0) || (inc < 0 && mapIncrement > 0));
    line.start = Along(axis.GetStartPos(type), axis.GetAOM());
    // Against the map's direction the line starts at the run's far end.
    if (!along)
        line.start += inc > 0 ? axis.GetAxisLenght() : -axis.GetAxisLenght();
    line.increment = along ? inc : -inc;

    const int n = axis.GetCount(run, RUN_OUTWARD);
    line.values.assign(size_t(std::max(n, 0)), 0.0);
    // Turned round, the first measured point goes to slot n-1 and the last to slot 0.
    auto position = [&](int k) { return along ? k : n - 1 - k; };
    int k = 0;
    // If the outward list is shorter than n, its missing slots stay 0.
    for (CAxisData::Position p = axis.GetHeadPosition(run, RUN_OUTWARD); !p.IsNull() && k < n; ++k)
        line.values[size_t(position(k))] = axis.GetNext(run, p, RUN_OUTWARD).GetData(type);
    // A return list longer than the outward one has nothing to be averaged with.
    k = 0;
    for (CAxisData::Position p = axis.GetHeadPosition(run, RUN_RETURN); !p.IsNull() && k < n; ++k) {
        double& stored = line.values[size_t(position(k))];
        // The k-th return entry is averaged into the same slot as the k-th outward entry; a slot
        // with no return entry keeps the outward value alone.
        stored = (axis.GetNext(run, p, RUN_RETURN).GetData(type) + stored) / 2.0;
    }
    return line;
}

int CVolcompCorrection::Apply(const COrvaneDoc& doc, const std::string& existingPath,
                              const std::string& newPath) {
    // The axis comes from the display slot, which stands for the first line of its axis, while the
    // shown index may point to another line.
    const CAxisData axis = doc.GetAxis(doc.GetDisplayAxisSlot());
    const int type = doc.GetDisplayDataType();
    const int aom = axis.GetAOM();
    // Only the X, Y and Z lines of a map take a correction of the six error types.
    if (aom < AOM_X || aom > AOM_Z || type < 0 || type >= kTypes)
        return RefuseMapTool(kNoData);
    // Index of the line in the map: six types per axis, so an aom of 1 with type 2 gives 8.
    const int16_t index = int16_t(kTypes * aom + type);

    const CRunStatus status = axis.GetRunStatus();
    int run = -1;
    int used = 0;
    // Counts the runs marked as used in the error map for this type. run keeps the last one found,
    // which matters only when exactly one is marked.
    for (int r = 0; r < CRunStatus::GetMaxRuns(); ++r)
        if (status.IsUsedInEM(r, type) == 1) {
            run = r;
            ++used;
        }
    // The slot stands for the first line of its axis; when the graph shows another line (a second
    // axis of the same name), every answer says which line and run it speaks of.
    std::string source;
    const int shown = doc.GetDisplayAxisIndex();
    if (shown >= 0 && shown < doc.GetAxisCount() && FirstLineOf(doc, aom) != shown) {
        source = "This correction takes the first " + LineName(axis) + " of the document";
        if (used == 1)
            source += fw::Format(", run %i", run + 1);
        source += ", not the " + LineName(doc.GetDisplayAxis()) + " that the graph shows.\n\n";
    }
    // Refusals from here on carry the source note, except kSamePath.
    if (used == 0)
        return RefuseMapTool(source + kNoData);
    if (used > 1)
        return RefuseMapTool(source + kSingleRun);
    // Only types 0 to 2 need the run to have been measured with Volcomp on; angular types skip
    // this check.
    if (type <= 2 && !axis.GetUsesVolcomp())
        return RefuseMapTool(source + kNoVolcomp);
    // Checked before any component is made, so no map is read when the new name would overwrite
    // the existing file.
    if (SameFile(existingPath, newPath))
        return RefuseMapTool(kSamePath);
    // BuildLine sizes its values by this same outward count, so the Value loop below stays within
    // them.
    const int n = axis.GetCount(run, RUN_OUTWARD);
    if (n < 1 || n > kMaxPositions)
        return RefuseMapTool(source + kNoData);

    CMapComponent volcomp;
    if (!volcomp.CreateOrTell("TKVolcomp.Volcomp", "TKVolcomp"))
        return 0;
    std::string existing = existingPath;
    int32_t machineType = 0;
    int32_t increments = 0;
    if (!volcomp.Try("ReadCompFile", {fw::Variant::Ref(existing), fw::Variant::Ref(machineType),
                                      fw::Variant::Ref(increments)}))
        return MapComponentFailed("The existing Volcomp file " + existingPath + " could not be read.",
                                  volcomp);
    // After ReadCompFile, the component's Map property supplies the existing map's start and
    // increment.
    fw::Variant mapValue;
    fw::DispatchPtr mapObject;
    if (!volcomp.Get("Map", mapValue) || !mapValue.ToObject(mapObject) || !mapObject)
        return 0;
    CMapComponent map;
    map.Attach(mapObject);
    double mapIncrement = 0.0;
    double mapStart = 0.0;
    // Only the coordinate of this axis is taken; mapIncrement decides in BuildLine whether the run
    // is turned round.
    if (!PointOf(map, "Increment", aom, mapIncrement) || !PointOf(map, "Start", aom, mapStart))
        return 0;

    const Line line = BuildLine(axis, run, type, mapIncrement);
    CMapComponent correction, start, increment;
    if (!correction.CreateOrTell("TKVolcomp.CompMap", "TKVolcomp") || !MakePoint(start, line.start) ||
        !MakePoint(increment, line.increment))
        return 0;
    // The objects go over by reference, so they are held in locals for the calls.
    fw::DispatchPtr startObject = start.Object();
    fw::DispatchPtr incrementObject = increment.Object();
    int16_t count = int16_t(n);
    if (!correction.PutRef("Start", {fw::Variant::Ref(startObject)}) ||
        !correction.PutRef("Increment", {fw::Variant::Ref(incrementObject)}) ||
        !correction.Put("NoIncrements", {fw::Variant::Ref(count)}))
        return 0;

    // Compared after the line is turned round, so a run measured backwards is judged by its far
    // end. A map start of 0 against a line start of 15.2 warns of a 15 mm difference, and the
    // correction still goes ahead.
    const double difference = std::fabs(mapStart - line.start);
    if (difference > kStartTolerance)
        fw::MessageBox(
            fw::FormatShown("Warning:The Start position of the measured data is %3.0f mm different to the "
                            "start position of the specified volcomp file.\n",
                            difference),
            fw::MB_ICONHAND);

    // Values go in map order, each under the line index of this axis and type.
    for (int16_t p = 0; p < count; ++p) {
        int16_t lineIndex = index;
        int16_t position = p;
        double value = line.values[size_t(p)];
        if (!correction.Put(
                "Value", {fw::Variant::Ref(lineIndex), fw::Variant::Ref(position), fw::Variant::Ref(value)}))
            return 0;
    }

    int16_t mergeIndex = index;
    fw::DispatchPtr correctionObject = correction.Object();
    std::string target = newPath;
    // MergeMap gets the same index, so the correction lands on the matching line of the loaded map
    // before the result is written to target.
    if (!volcomp.Try("MergeMap", {fw::Variant::Ref(mergeIndex), fw::Variant::Ref(correctionObject),
                                  fw::Variant::Ref(target)}))
        return MapComponentFailed("The new Volcomp file " + newPath + " could not be created.", volcomp);

    // On success the source note is repeated, so the operator knows which line and run were used.
    fw::MessageBox(source +
                       "The new error map has been created.\nYou should check this map by comparing it "
                       "with the original\nand then download it to the controller.\n\n" +
                       MergeNote(type),
                   fw::MB_ICONINFORMATION);
    return 1;
}
