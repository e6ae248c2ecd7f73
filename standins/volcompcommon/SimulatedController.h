#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The serial port of a CMM controller as the stand-ins simulate it: the files the controller holds
// lie in "<stand-in folder>/COM<port>/"; a transfer to the controller writes the file there, a
// transfer from it reads the file, and every transfer appends one line to
// "<stand-in folder>/controller.log" ("<what>: COM<port> sent|received <file>, <n> bytes"), so a test
// sees what the program asked for.
class SimulatedController {
public:
    explicit SimulatedController(std::string folder);

    // Ports 1 to 255.
    static bool IsValidPort(int port);
    std::string PortFolder(int port) const;
    std::string LogPath() const;

    // False with the reason in error.
    bool Send(int port, const std::string& controllerFile, const std::vector<uint8_t>& bytes,
              const std::string& what, std::string& error) const;
    bool Receive(int port, const std::string& controllerFile, std::vector<uint8_t>& bytes,
                 const std::string& what, std::string& error) const;

private:
    bool CheckPort(int port, const std::string& controllerFile, std::string& error) const;
    void Log(const std::string& line) const;

    std::string m_folder;
};
