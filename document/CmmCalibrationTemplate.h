#pragma once

#include "devices/CMMTypes.h"
#include "document/AxisData.h"
#include "document/OpticalOffsetData.h"
#include "document/StdDeflection.h"
#include "framework/core/Serializable.h"

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <vector>

// The calibration template: the plan of the axes to measure, the machine model and constants a
// CMM is checked against, the alignment and high-speed settings, the controller parameters, the
// optical offsets of the laser optics and the standard deflections of the machine family.
// Stands alone in a ".cct" file.
class CCmmCalibrationTemplate : public fw::Serializable {
public:
    using ParameterMap = std::map<std::string, std::string>;

    const char* ClassName() const override { return "CCmmCalibrationTemplate"; }
    unsigned Schema() const override { return 3; }
    // The axes are written without their runs.
    void Write(fw::ArchiveWriter& ar) const override;
    // A fault anywhere inside raises the archive error to the caller.
    void Read(fw::ArchiveReader& ar, unsigned schema) override;

    // Tells the operator that a template could not be read, with the reader's message.
    static void ReportReadError(const std::exception& error);

    // Everything cleared; the two use flags keep their values.
    void Empty();

    // The planned axes, edited in place by the template editor.
    std::vector<CAxisData>& GetAxisList() { return m_axes; }
    const std::vector<CAxisData>& GetAxisList() const { return m_axes; }

    void SetGeneralInfo(const std::string& description, const std::string& comments,
                        const std::string& configuration, const std::string& family,
                        const std::string& creator);
    const std::string& GetDescription() const { return m_description; }
    const std::string& GetComments() const { return m_comments; }
    const std::string& GetConfiguration() const { return m_configuration; }
    const std::string& GetFamily() const { return m_family; }
    const std::string& GetCreator() const { return m_creator; }

    void SetCompModels(int32_t volCompModel, int32_t tempCompModel);
    int32_t GetVolCompModel() const { return m_volCompModel; }
    int32_t GetTempCompModel() const { return m_tempCompModel; }
    void SetTempCompEnabled(int32_t enabled) { m_tempCompEnabled = enabled; }
    int32_t GetTempCompEnabled() const { return m_tempCompEnabled; }

    // Index 0 the CMM's maximum velocity, 1 its maximum acceleration; another index stores
    // nothing and reads -1.0.
    void SetCmmConst(int index, double value);
    double GetCmmConst(int index) const;

    // Percent 1..100; anything else stores 0 (unset).
    void SetAlignPerVel(uint32_t percent);
    void SetAlignPerAccel(uint32_t percent);
    void SetAlignTolerance(uint32_t translational, uint32_t angular);
    uint32_t GetAlignPerVel() const { return m_alignPerVel; }
    uint32_t GetAlignPerAccel() const { return m_alignPerAccel; }
    uint32_t GetAlignTolTrans() const { return m_alignTolTrans; }
    uint32_t GetAlignTolAng() const { return m_alignTolAng; }
    void GetAlignTolerance(uint32_t& translational, uint32_t& angular) const;

    void SetDwellTime(uint32_t ms) { m_dwellTime = ms; }
    uint32_t GetDwellTime() const { return m_dwellTime; }
    void SetHighSpeedParams(uint32_t p1, uint32_t p2, uint32_t p3);
    void GetHighSpeedParams(uint32_t& p1, uint32_t& p2, uint32_t& p3) const;
    int32_t IsHighSpeedParmsUsed() const { return m_highSpeedUsed; }
    void UseStdDeflection(int32_t use) { m_stdDeflectionUsed = use; }
    int32_t IsStdDeflectionUsed() const { return m_stdDeflectionUsed; }

    COpticalOffsetData GetOpticalOffsetData() const { return m_opticalOffsets; }
    void SetOpticalOffsetData(const COpticalOffsetData& offsets) { m_opticalOffsets = offsets; }
    CStdDeflection GetStdDeflection() const { return m_stdDeflection; }
    void SetStdDeflection(const CStdDeflection& deflection) { m_stdDeflection = deflection; }

    // Edited in place by the advanced-parameters dialog.
    ParameterMap& GetParMapAlign() { return m_parMapAlign; }
    ParameterMap& GetParMapCal() { return m_parMapCal; }

    // The machine style the volumetric model implies: 129 vertical, 130 horizontal, 144 vertical
    // with a moving table, 0 for any other model.
    int GetMachineType() const;
    // The velocity (acceleration) percent of the last axis measuring X, Y and Z; -1.0 where no
    // axis measures and in every further component.
    tagCMMAXES GetPerMaxVel() const;
    tagCMMAXES GetPerMaxAccel() const;
    // Sets the limits of every axis from the CMM's travel when all of them fit; else changes nothing.
    bool SetCmmLimits(const tagCMMLIMITS& limits);
    // Whether the axes fit the CMM's travel, its temperature compensation is the template's and
    // its X maximum velocity and acceleration are the template's to within 1.0.
    bool IsCmmCompatible(const tagCMMLIMITS& limits, const tagCMMAXES& maxVel, const tagCMMAXES& maxAccel,
                         int32_t tempCompType) const;
    // The name of a temperature-compensation model: "Non", "Linear", "Parametric", "?" for another.
    static const char* TempCompText(int32_t model);
    // What keeps the template from fitting the CMM, one line per property that differs, with the
    // template's and the CMM's value ("Pos. SW Limit X: template 1200.00 (+/- 25.00), CMM
    // 1190.00"); empty exactly when IsCmmCompatible holds.
    std::vector<std::string> CmmMismatches(const tagCMMLIMITS& limits, const tagCMMAXES& maxVel,
                                           const tagCMMAXES& maxAccel, int32_t tempCompType) const;

private:
    static bool LimitsOf(const CAxisData& axis, const tagCMMLIMITS& limits, double& positive,
                         double& negative);
    static void WriteMap(fw::ArchiveWriter& ar, const ParameterMap& map);
    static void ReadMap(fw::ArchiveReader& ar, ParameterMap& map);
    void ReadSchema1(fw::ArchiveReader& ar);
    tagCMMAXES PercentsByAxis(uint32_t (CAxisData::*get)() const) const;

    std::vector<CAxisData> m_axes;
    int32_t m_volCompModel = -1;
    int32_t m_tempCompModel = -1;
    COpticalOffsetData m_opticalOffsets;
    std::string m_description;
    std::string m_comments;
    std::string m_configuration;
    std::string m_family;
    std::string m_creator;
    double m_cmmVelocity = 0.0;
    double m_cmmAccel = 0.0;
    uint32_t m_alignPerVel = 0;
    uint32_t m_alignPerAccel = 0;
    uint32_t m_alignTolTrans = 0;
    uint32_t m_alignTolAng = 0;
    uint32_t m_spare = 0;
    ParameterMap m_parMapAlign;
    ParameterMap m_parMapCal;
    int32_t m_highSpeedUsed = 1;
    uint32_t m_highSpeedParam3 = 350;
    uint32_t m_dwellTime = 2000;
    uint32_t m_highSpeedParam2 = 300;
    uint32_t m_highSpeedParam1 = 1000;
    int32_t m_stdDeflectionUsed = 1;
    CStdDeflection m_stdDeflection;
    int32_t m_tempCompEnabled = 0;
};
