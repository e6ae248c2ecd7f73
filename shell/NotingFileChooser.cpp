/*
 * Passes each dialog on to the wrapped chooser, and Note records whether any of these calls chose
 * a non-empty path.
 */
#include "shell/NotingFileChooser.h"

bool CNotingFileChooser::ChooseSaveFile(const std::string& proposedPath, const std::string& filter,
                                        const std::string& defaultExt, std::string& chosenPath) {
    return Note(m_inner.ChooseSaveFile(proposedPath, filter, defaultExt, chosenPath), chosenPath);
}

bool CNotingFileChooser::ChooseFile(const Request& request, std::string& chosenPath) {
    return Note(m_inner.ChooseFile(request, chosenPath), chosenPath);
}

bool CNotingFileChooser::Note(bool chosen, const std::string& path) {
    // The flag stays set until Forget, so a later cancel does not clear it.
    m_chosen = m_chosen || (chosen && !path.empty());
    return chosen;
}
