/*
 * Declares the device manager the library hands out. Every interface call is routed to one
 * CSimulatedLaser that the manager references but does not own. The identity getters each forward
 * to Copy with the getter's name minus "get", which is the key the laser's identity map uses.
 */
#pragma once

#include "instruments/api6d/SimMgrLMS.h"
#include "standins/winnerlms/SimTask.h"

#include <memory>
#include <vector>

class CSimulatedLaser;

// A device manager of the stand-in: the simulated laser's link, configuration, environment and
// tasks. It owns the tasks it created and the configuration record it loaded last.
class CSimManager final : public CSimMgrLMS {
public:
    // The laser must outlive the manager and every task it creates.
    explicit CSimManager(CSimulatedLaser& laser);
    ~CSimManager();
    // Number of managers alive in the whole process, across all lasers.
    static long Alive();

    void Destroy() override;

    void setLaserMode(int mode) override;
    bool strap(const char* port, int baudRate, int dataBits, int stopBits, int parity, int& err) override;
    bool unstrap(int& err) override;
    bool reset(int kind, int& err) override;
    int alive() override;
    void errorMsg(int err, char* text, int size) override;
    const tagWinnerConfig* config(const char* path, int& err) override;
    CSimTaskLMS* createSimTask(int& err) override;
    bool startSimTask(CSimTaskLMS* task, int& err) override;
    bool deleteSimTask(CSimTaskLMS* task, int& err) override;
    bool taskEnvironment(tagWinnerEnvironment environment, int& err) override;

    // The buffer rules of CopyText apply. A field the laser does not know gives an empty text.
    void getWinnerDriverObject(char* text, int size) override { Copy("WinnerDriverObject", text, size); }
    void getWinnerDriverRevision(char* text, int size) override { Copy("WinnerDriverRevision", text, size); }
    void getWinnerDriverPlatform(char* text, int size) override { Copy("WinnerDriverPlatform", text, size); }
    void getWinnerApiObject(char* text, int size) override { Copy("WinnerApiObject", text, size); }
    void getWinnerApiRevision(char* text, int size) override { Copy("WinnerApiRevision", text, size); }
    void getWinnerApiRelease(char* text, int size) override { Copy("WinnerApiRelease", text, size); }
    void getName(char* text, int size) override { Copy("Name", text, size); }
    void getProductDescription(char* text, int size) override { Copy("ProductDescription", text, size); }
    void getManufacturerId(char* text, int size) override { Copy("ManufacturerId", text, size); }
    void getSensorType(char* text, int size) override { Copy("SensorType", text, size); }
    void getModelNumber(char* text, int size) override { Copy("ModelNumber", text, size); }
    void getLicenseOwner(char* text, int size) override { Copy("LicenseOwner", text, size); }
    void getSerialNumber(char* text, int size) override { Copy("SerialNumber", text, size); }
    void getMonthOfManufacture(char* text, int size) override { Copy("MonthOfManufacture", text, size); }
    void getYearOfManufacture(char* text, int size) override { Copy("YearOfManufacture", text, size); }

private:
    // Copies the laser's identity text for field into the caller's buffer.
    void Copy(const char* field, char* text, int size) const;
    // Tells whether the pointer is one of this manager's own tasks, by pointer comparison.
    bool Owns(CSimTaskLMS* task) const;

    CSimulatedLaser& m_laser;
    // The record config returns a pointer to. It is overwritten by each successful load and lives
    // as long as the manager.
    tagWinnerConfig m_config;
    // Owned tasks. Erasing one or destroying the manager destroys them.
    std::vector<std::unique_ptr<CSimTask>> m_tasks;
};
