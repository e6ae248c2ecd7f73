#pragma once

#include <QDialog>

#include <string>
#include <vector>

class COrvaneDoc;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// "Calibration Properties": the calibration personnel, the machine's serial number, the comments
// and the calibration device of the document, and two buttons that show the document's template
// (read-only) and edit its fixture correction. Controls carry object names ("calibrator",
// "serial", "comments", "device", "template", "fixture", "ok") for the tests.
class CDlgProperties : public QDialog {
    Q_OBJECT
public:
    // The document the two buttons work on; without one they are disabled.
    explicit CDlgProperties(COrvaneDoc* doc = nullptr, QWidget* parent = nullptr);

    void SetCalibrator(const std::string& name);
    void SetSerialNo(const std::string& serial);
    void SetComments(const std::string& comments);
    void SetDevice(const std::string& device);
    // Most recent first.
    void SetCalibratorList(const std::vector<std::string>& names);

    std::string GetCalibrator() const { return m_calibratorText; }
    std::string GetSerialNo() const { return m_serialText; }
    std::string GetComments() const { return m_commentsText; }
    const std::vector<std::string>& GetCalibratorList() const { return m_calibrators; }

    void OnTemplate();
    void OnFixture();

protected:
    void accept() override;

private:
    COrvaneDoc* m_doc;
    QComboBox* m_calibrator;
    QLineEdit* m_serial;
    QPlainTextEdit* m_comments;
    QLabel* m_device;
    std::vector<std::string> m_calibrators;
    std::string m_calibratorText;
    std::string m_serialText;
    std::string m_commentsText;
};
