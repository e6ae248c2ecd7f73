#pragma once

#include <array>
#include <string>

// The position of the stand-in controller's machine, published for the laser stand-ins whose optics
// ride on that machine: "cmmcontroller.ini" in the stand-ins' folder, the one line
// "position = x y z w". The controller has it written whenever its machine comes to rest and says
// the machine is ready only once it is there, so a laser read after that answer sees the machine
// where the controller said it stands; the file goes when the controller ends.
class CMachinePositionFile {
public:
    static constexpr const char* kName = "cmmcontroller.ini";

    // folder: the stand-ins' folder.
    explicit CMachinePositionFile(const std::string& folder);

    const std::string& Path() const { return m_path; }
    // Writes the position unless it is the one written last. A new file of the user's is written
    // whole and renamed over the old one, so a reader never meets half a line; nothing is followed.
    // False, with the system's words in error when given, when it could not be written.
    bool Publish(const std::array<double, 4>& position, std::string* error = nullptr);
    void Remove();

    // The machine's X, Y and Z; false while no controller publishes its machine there.
    static bool Read(const std::string& folder, std::array<double, 3>& position);

private:
    std::string m_path;
    std::string m_written;
};
