#pragma once

#include "document/FileChooser.h"

// The file dialogs of a command, passed on to the program's chooser, with a note of whether the
// operator chose a file: an export that then writes nothing has failed rather than been cancelled.
class CNotingFileChooser : public CFileChooser {
public:
    explicit CNotingFileChooser(CFileChooser& inner) : m_inner(inner) {}

    bool ChooseSaveFile(const std::string& proposedPath, const std::string& filter,
                        const std::string& defaultExt, std::string& chosenPath) override;
    bool ChooseFile(const Request& request, std::string& chosenPath) override;

    // Whether a file was chosen since the last Forget.
    bool Chosen() const { return m_chosen; }
    void Forget() { m_chosen = false; }

private:
    bool Note(bool chosen, const std::string& path);

    CFileChooser& m_inner;
    bool m_chosen = false;
};
