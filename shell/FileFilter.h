#pragma once

#include <QString>

#include <string>

// The program's filter texts ("Configuration Files (*.cnf) | *.cnf||") as a Qt file-dialog filter.
class CFileFilter {
public:
    static QString ToQt(const std::string& filter);
};
