#pragma once

#include "framework/qt/CommandTarget.h"

class QWidget;

// The application's calibration-template and fixture-correction commands. Creating, editing and
// comparing templates and the fixture-correction files need their editors, which this program
// does not have yet: those commands stay disabled. Converting first-version templates works.
class CTemplateCommands : public fw::qt::CommandTarget {
public:
    explicit CTemplateCommands(QWidget* owner) : m_owner(owner) {}

    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;

private:
    void OnConvertFromV1();

    QWidget* m_owner;
};
