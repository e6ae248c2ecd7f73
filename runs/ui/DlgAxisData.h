#pragma once

#include "document/AxisData.h"
#include "runs/AxisDataText.h"

#include <QDialog>

#include <array>

class CFileChooser;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The axis data editor ("Axis Data Dialog"): the values of one run and error kind of an axis as
// text, out-run and in-run side by side with the nominal positions, the kind's start position and
// the run's temperatures; Invert negates the values, Import reads a measured curve from a file.
// The caller sets the axis copy, runs the dialog and takes the copy back on OK.
class CDlgAxisData : public QDialog {
public:
    static constexpr const char* kImportFilter =
        "Import Measurement Data (*.txt) |*.txt|All Files (*.*) |*.*||";
    static constexpr const char* kImportTitle = "Browse for comma separated (Nom,Actual) Measurement Data...";

    // chooser: the file dialog of the import; none disables the import.
    explicit CDlgAxisData(CFileChooser* chooser = nullptr, QWidget* parent = nullptr);

    void SetAxisData(const CAxisData& axis) { m_axis = axis; }
    const CAxisData& GetAxisData() const { return m_axis; }
    // The error kind (0..5) shown when the dialog opens; -1 none.
    void SetErrorKind(int kind) { m_kind = kind; }
    int ErrorKind() const { return m_kind; }
    // The run (0..7) shown when the dialog opens; -1 none.
    void SetRun(int run) { m_run = run; }
    int Run() const { return m_run; }

    QAbstractButton* KindRadio(int kind) const;
    QAbstractButton* RunRadio(int run) const;
    QPlainTextEdit* OutRunText() const { return m_out; }
    QPlainTextEdit* InRunText() const { return m_in; }
    QPlainTextEdit* NominalText() const { return m_nominal; }
    QPlainTextEdit* TemperatureText() const { return m_temps; }
    QLineEdit* StartPos(int i) const { return m_start[size_t(i)]; }
    QPushButton* InvertButton() const { return m_invert; }
    QPushButton* ImportButton() const { return m_import; }
    QPushButton* OkButton() const { return m_ok; }
    QLabel* AxisLabel() const { return m_label; }
    QLabel* OutCaption() const { return m_outCaption; }
    QLabel* InCaption() const { return m_inCaption; }

    void setVisible(bool visible) override;
    void accept() override;

    void OnRadioClicked();
    void OnBnClickedButtonInvert();
    void OnBnClickedButtonImport();

private:
    void BuildControls();
    // Axis to texts for the selection the radios show.
    void WriteAxisData();
    // Texts to the axis for the selection shown; false (and the operator told) on a bad line.
    bool ReadAxisData();
    CAxisDataText::Texts Texts() const;
    void CheckRadios();

    CAxisData m_axis;
    CFileChooser* m_chooser;
    int m_kind = -1;
    int m_run = -1;
    bool m_initialized = false;
    QButtonGroup* m_kinds = nullptr;
    QButtonGroup* m_runs = nullptr;
    QPlainTextEdit* m_out = nullptr;
    QPlainTextEdit* m_in = nullptr;
    QPlainTextEdit* m_nominal = nullptr;
    QPlainTextEdit* m_temps = nullptr;
    QPlainTextEdit* m_sensors = nullptr;
    std::array<QLineEdit*, 3> m_start{};
    QLabel* m_label = nullptr;
    QLabel* m_outCaption = nullptr;
    QLabel* m_inCaption = nullptr;
    QPushButton* m_invert = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_ok = nullptr;
};
