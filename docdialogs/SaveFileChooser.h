#pragma once

#include "document/FileChooser.h"

class QWidget;

// The document's file dialogs: the save dialog and the dialogs the import and export commands
// describe, all in the program's file dialog.
class CSaveFileChooser : public CFileChooser {
public:
    explicit CSaveFileChooser(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    bool ChooseSaveFile(const std::string& proposedPath, const std::string& filter,
                        const std::string& defaultExt, std::string& chosenPath) override;
    bool ChooseFile(const Request& request, std::string& chosenPath) override;

private:
    QWidget* m_parent;
};
