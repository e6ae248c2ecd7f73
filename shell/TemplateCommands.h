#pragma once

#include "framework/qt/CommandTarget.h"

#include <string>
#include <vector>

class CCmmCalibrationTemplate;
class QWidget;

// The application's calibration-template and fixture-correction commands: the template editor
// for a new or a stored template, the comparison of the stored templates with the connected CMM,
// the conversion of first-version templates, and the fixture-correction files of the laser folder.
class CTemplateCommands : public fw::qt::CommandTarget {
public:
    explicit CTemplateCommands(QWidget* owner) : m_owner(owner) {}
    void SetOwner(QWidget* owner) { m_owner = owner; }

    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;

private:
    void OnCreate();
    void OnEdit();
    void OnCompare();
    void OnConvertFromV1();
    void OnFixtureCreate();
    void OnFixtureEdit();
    // Runs the editor on the template with the settings' calibrators; OK takes its list back.
    void RunEditor(const CCmmCalibrationTemplate& calTemplate, const std::string& folder);
    // The open dialog of the command; empty after Cancel.
    std::string ChooseFile(const char* name, const std::string& title, const std::string& folder,
                           const std::string& filter, const std::string& suffix);

    QWidget* m_owner;
};
