/*
 * Checks and builds what a calibration setup needs: the typed serial number and name, the CMM's
 * facts, and the template files in a folder. ReadCmm gathers the CMM's limits, top speeds,
 * accelerations and temperature model, along with the names of any it could not read. IsCompatible
 * and NotFitting compare a template with those facts. FindTemplates loads each template file
 * through LoadTemplate and sorts it into compatible, unreadable or out of range. ShortAxes,
 * MakeCalInfo and DocumentPath give the travel warning, the record and the path used afterwards.
 */
#include "runs/CalInfoChecks.h"

#include "cmm/CMMCtrl.h"
#include "document/OrvaneDoc.h"
#include "document/RecordFile.h"
#include "document/TemplateRanges.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"
#include "runs/CmmSetupReads.h"

#include <algorithm>
#include <dirent.h>

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

std::string CCalInfoChecks::TrimRight(const std::string& text) {
    // Only trailing spaces and tabs are removed; "Ab \t" gives "Ab", and a text of blanks only
    // gives an empty text.
    const size_t end = text.find_last_not_of(" \t");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

bool CCalInfoChecks::SerialNo(const std::string& serial) {
    // The serial also becomes the file base name, so it must be a safe path component.
    return serial.size() > 2 && fw::Paths::IsSafeComponent(serial);
}

bool CCalInfoChecks::Personel(const std::string& name) {
    const std::string trimmed = TrimRight(name);
    // The name needs more than two characters and a space after its first character: "A B" passes,
    // while "Ann" and " AB" fail.
    return trimmed.size() > 2 && trimmed.find(' ', 1) != std::string::npos;
}

CCalInfoChecks::CmmFacts CCalInfoChecks::ReadCmm(CCMMCtrl* cmm) {
    CmmFacts facts;
    // Without a CMM the facts hold default values with nothing listed as unread.
    if (!cmm)
        return facts;
    cmm->MarkErrorsRead();
    using Reads = CCmmSetupReads;
    if (!Reads::ReadTwice([&] { return cmm->GetLimits(facts.limits, LIMITS_SOFTWARE); }))
        facts.unread.push_back("its software limits");
    tagCMMAXES& v = facts.maxVel;
    if (!Reads::ReadTwice([&] { return cmm->GetMaxVel(v.x, v.y, v.z, v.w, v.a5, v.a6); }))
        facts.unread.push_back("its maximum speeds");
    tagCMMAXES& a = facts.maxAccel;
    if (!Reads::ReadTwice([&] { return cmm->GetMaxAccel(a.x, a.y, a.z, a.w, a.a5, a.a6); }))
        facts.unread.push_back("its maximum accelerations");
    enTempCompType type = TEMPCOMP_NONE;
    if (!Reads::ReadTwice([&] { return cmm->GetTempComp(type); }))
        facts.unread.push_back("its temperature compensation model");
    // A failed read leaves TEMPCOMP_NONE here, but the unread list still names it.
    facts.tempComp = int32_t(type);
    return facts;
}

bool CCalInfoChecks::IsCompatible(const CCmmCalibrationTemplate& calTemplate, const CmmFacts& cmm) {
    // Any unread fact makes every template incompatible.
    return cmm.unread.empty() &&
           calTemplate.IsCmmCompatible(cmm.limits, cmm.maxVel, cmm.maxAccel, cmm.tempComp);
}

std::string CCalInfoChecks::NotReadText(const CmmFacts& facts, CCMMCtrl* cmm) {
    if (facts.unread.empty())
        return {};
    return CCmmSetupReads::WithCmmText(fw::Format(fw::LoadString(ids::kStrWizardCmmNotRead).c_str(),
                                                  CCmmSetupReads::Listed(facts.unread).c_str()),
                                       cmm);
}

std::string CCalInfoChecks::NotFitting(const std::string& name, const CCmmCalibrationTemplate& calTemplate,
                                       const CmmFacts& cmm) {
    std::string lines;
    for (const std::string& line :
         calTemplate.CmmMismatches(cmm.limits, cmm.maxVel, cmm.maxAccel, cmm.tempComp))
        lines += "   " + line + "\n";
    return fw::Format(kMadeNotCompatible, name.c_str(), lines.c_str());
}

CCalInfoChecks::LoadResult CCalInfoChecks::LoadTemplate(const std::string& folder, const std::string& name,
                                                        CCmmCalibrationTemplate& calTemplate,
                                                        std::string& error) {
    // The name is checked before it is joined to the folder and opened.
    if (!EndsWith(name, kTemplateExtension) || !fw::Paths::IsSafeComponent(name))
        return kNotATemplateName;
    std::shared_ptr<CCmmCalibrationTemplate> read;
    // A failed read counts as an open failure, and a thrown exception counts as damage.
    try {
        if (!doc::ReadRecordFile(fw::Paths::Join(folder, name), read, &error))
            return kOpenFailed;
    } catch (const std::exception& e) {
        error = e.what();
        return kDamaged;
    }
    if (!read) {
        error = "The file holds no template.";
        return kDamaged;
    }
    // A file is no template of the editor's until its values are: 2147483647 samples per step
    // would never let a run end.
    if (std::string outside = CTemplateRanges::Check(*read); !outside.empty()) {
        error = std::move(outside);
        return kOutOfRange;
    }
    calTemplate = *read;
    return kLoaded;
}

CCalInfoChecks::TemplateList CCalInfoChecks::FindTemplates(const std::string& folder, const CmmFacts& cmm) {
    TemplateList list;
    std::vector<std::string> names;
    // A folder that cannot be opened gives empty lists, and subfolders with the extension are
    // skipped.
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (EndsWith(name, kTemplateExtension) && !fw::Paths::IsFolder(fw::Paths::Join(folder, name)))
                names.push_back(name);
        }
        closedir(dir);
    }
    // Sorting puts each list in name order.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        CCmmCalibrationTemplate candidate;
        std::string error;
        const LoadResult result = LoadTemplate(folder, name, candidate, error);
        // Names that are refused as template names, and templates that load but do not fit, appear
        // in no list.
        if (result == kLoaded && IsCompatible(candidate, cmm))
            list.compatible.push_back(name);
        else if (result == kOpenFailed || result == kDamaged)
            list.unreadable.push_back(name);
        else if (result == kOutOfRange)
            list.outOfRange.push_back(fw::Format(kOutOfRangeTemplate, name.c_str(), error.c_str()));
    }
    return list;
}

std::string CCalInfoChecks::ShortAxes(const CCmmCalibrationTemplate& calTemplate,
                                      const tagCMMLIMITS& limits) {
    // Travel per axis is plus less minus, so limits of 500 and -20 give 520.
    const double travel[3] = {double(limits.xPlus) - double(limits.xMinus),
                              double(limits.yPlus) - double(limits.yMinus),
                              double(limits.zPlus) - double(limits.zMinus)};
    std::string lines;
    for (const CAxisData& axis : calTemplate.GetAxisList()) {
        const int aom = int(axis.GetAOM());
        if (axis.GetAxisType() != AT_RIGID || aom < AOM_X || aom > AOM_Z)
            continue;
        double positive = 0.0, negative = 0.0, tolerance = 0.0;
        axis.GetNominalLimits(positive, negative, tolerance);
        const double length = positive - negative;
        // A rigid X, Y or Z axis is reported when its nominal length exceeds the travel by more
        // than 0.001. For example, length 600 on 520 of travel gives -80.
        const double difference = travel[aom] - length;
        if (difference < -0.001)
            lines += fw::FormatShown(kShortAxisLine[aom], length, difference);
    }
    // The intro is added only when at least one axis is short.
    return lines.empty() ? lines : kShortAxesIntro + lines;
}

CCalInfo CCalInfoChecks::MakeCalInfo(const std::string& personel, const std::string& serial,
                                     const std::string& templateName, int sliderPosition) {
    CCalInfo info;
    info.SetCalPersonel(personel);
    info.SetCmmSerialNo(serial);
    info.SetFileBaseName(serial);
    info.SetMachineTemplate(templateName);
    // Humidity is the slider position times kHumidityStep.
    info.SetHumidity(sliderPosition * kHumidityStep);
    info.SetKind(CCalInfo::kKindCalibrationWizard);
    return info;
}

std::string CCalInfoChecks::DocumentPath(const std::string& dataFolder, const std::string& serial) {
    return COrvaneDoc::AutomaticPath(dataFolder, serial);
}
