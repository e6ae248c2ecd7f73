#pragma once

#include <QDialog>

#include <array>
#include <string>

class CNumEdit;
class QLabel;
class QLineEdit;

// "Fixture Squareness Correction Data": the three skews and three squareness values of a fixture,
// shown in microradians or arcseconds and always handed in and out in microradians, and the
// fixture's four-digit serial number where one is required. Controls carry object names
// ("value0".."value5", "unit0".., "serial", "switchUnits", "ok") for the tests.
class CDlgFixCorrData : public QDialog {
    Q_OBJECT
public:
    static constexpr int kValues = 6;
    static constexpr int kSerialChars = 4;

    explicit CDlgFixCorrData(QWidget* parent = nullptr);

    // Skew X, Y, Z, squareness YX, XZ, YZ, in microradians.
    void SetValues(const std::array<double, kValues>& values);
    const std::array<double, kValues>& GetValues() const { return m_values; }
    void SetSerialNo(const std::string& serial);
    std::string GetSerialNo() const { return m_serialNo; }
    // Set at construction; the properties dialog clears it.
    void SetSerialRequired(bool required);
    bool IsMicroradians() const { return m_microradians; }

    void OnSwitchUnits();

protected:
    void accept() override;

private:
    void Show();
    void OnEdited(int index);

    std::array<double, kValues> m_values{};
    std::array<CNumEdit*, kValues> m_edits{};
    std::array<QLabel*, kValues> m_units{};
    QLineEdit* m_serial;
    std::string m_serialNo;
    bool m_serialRequired = true;
    bool m_microradians = true;
};
