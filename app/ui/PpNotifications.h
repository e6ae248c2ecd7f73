#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The "Notifications" page of the Options sheet: where the end-of-run notices go, and a test.
class CPpNotifications : public QWidget {
public:
    explicit CPpNotifications(QWidget* parent = nullptr);
    void Show(const std::string& destination);
    std::string Destination() const;

private:
    void OnTest();

    QLineEdit* m_destination;
    QLabel* m_delivery;
};
