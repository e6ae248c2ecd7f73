#pragma once

#include <string>
#include <vector>

class CThermalReadings;

// A thermal-model text file of the controller software, rewritten with the mean material
// temperatures of the measured runs: a Corrdata file (first line "CORRDATA", coefficient lines
// "name t1 sensorA sensorB coefficient" inside BEGIN/END blocks) or a Serv file (stone and rail
// sensors on lines 11 and 12, their temperature differences on lines 15 and 16). The file is
// outside input: it may have any number of lines and tokens.
class CThermalModelFile {
public:
    enum class Kind { Corrdata, Serv };

    static constexpr const char* kReadError = "File Read Error";

    // The rewritten lines, or false with the message for the operator.
    static bool Rewrite(const std::vector<std::string>& lines, const CThermalReadings& readings, Kind& kind,
                        std::vector<std::string>& result, std::string& message);
    // The name of the updated file: "Corrdata.txt" or "QmElvan.asc".
    static const char* OutputName(Kind kind);

    // The lines of a file's text, without their line ends.
    static std::vector<std::string> Lines(const std::string& text);
    // A line split at blanks.
    static std::vector<std::string> Tokens(const std::string& line);

private:
    static bool RewriteCorrdata(const std::vector<std::string>& lines, const CThermalReadings& readings,
                                std::vector<std::string>& result, std::string& message);
    static bool RewriteServ(const std::vector<std::string>& lines, const CThermalReadings& readings,
                            std::vector<std::string>& result, std::string& message);
};
