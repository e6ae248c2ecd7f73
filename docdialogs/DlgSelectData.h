#pragma once

#include "docdialogs/SelectDataModel.h"

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QRadioButton;

// "Select Data": which runs of each data type of the CMM axes X, Y and Z go into the error map.
// Controls carry object names ("axis0".."axis2", "box_<type>_<run>", "all_<run>", "ok").
class CDlgSelectData : public QDialog {
    Q_OBJECT
public:
    CDlgSelectData(const CDataSelection& table, int axis, QWidget* parent = nullptr);

    // A title replaces "Select Data".
    void SetTitle(const std::string& title);
    const CDataSelection& GetTable() const { return m_model.Table(); }
    int GetAxis() const { return m_model.Axis(); }

private:
    void ShowAxis();
    void OnTypeClicked(int type, int run);
    void OnAllClicked(int run);

    CSelectDataModel m_model;
    std::array<QRadioButton*, CDataSelection::kAxes> m_axes{};
    std::array<std::array<QCheckBox*, CDataSelection::kRuns>, CDataSelection::kTypes> m_boxes{};
    std::array<QCheckBox*, CDataSelection::kRuns> m_all{};
};
