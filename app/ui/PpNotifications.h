#pragma once

#include "framework/qt/NoticeSender.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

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
    QPushButton* m_test;
    // Declared last: it goes first, waiting for a test still under way while the controls exist.
    fw::qt::NoticeSender m_sender;
};
