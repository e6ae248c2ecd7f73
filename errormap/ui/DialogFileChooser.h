#pragma once

#include "document/FileChooser.h"

class QWidget;

// The file dialog of a command's request, shown as the program's own file dialog over a window.
class CDialogFileChooser : public CFileChooser {
public:
    explicit CDialogFileChooser(QWidget* parent) : m_parent(parent) {}

    bool ChooseSaveFile(const std::string& proposedPath, const std::string& filter,
                        const std::string& defaultExt, std::string& chosenPath) override;
    bool ChooseFile(const Request& request, std::string& chosenPath) override;

private:
    QWidget* m_parent;
};
