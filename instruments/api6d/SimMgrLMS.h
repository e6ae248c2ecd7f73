#pragma once

#include "instruments/api6d/WinnerTypes.h"

class CSimTaskLMS;

// The 6-D laser's device manager: the serial link, resets, the configuration, the environment,
// the task objects and the identity texts. "false" (or null) means the call failed, with the
// library's error number in err; errorMsg gives its text. Texts are copied into the caller's
// buffer of the given size, always ended. Given back with Destroy.
class CSimMgrLMS {
public:
    virtual void Destroy() = 0;

    virtual void setLaserMode(int mode) = 0;
    // Stop-bit code 0 one, 1 one and a half, 2 two; parity code 0 N, 1 O, 2 E, 3 M, 4 S.
    virtual bool strap(const char* port, int baudRate, int dataBits, int stopBits, int parity, int& err) = 0;
    virtual bool unstrap(int& err) = 0;
    virtual bool reset(int kind, int& err) = 0;
    // 0 when the device does not answer.
    virtual int alive() = 0;
    virtual void errorMsg(int err, char* text, int size) = 0;
    // Loads path + ".cnf"; the record stays the manager's. Null on failure.
    virtual const tagWinnerConfig* config(const char* path, int& err) = 0;
    virtual CSimTaskLMS* createSimTask(int& err) = 0;
    virtual bool startSimTask(CSimTaskLMS* task, int& err) = 0;
    virtual bool deleteSimTask(CSimTaskLMS* task, int& err) = 0;
    virtual bool taskEnvironment(tagWinnerEnvironment environment, int& err) = 0;

    virtual void getWinnerDriverObject(char* text, int size) = 0;
    virtual void getWinnerDriverRevision(char* text, int size) = 0;
    virtual void getWinnerDriverPlatform(char* text, int size) = 0;
    virtual void getWinnerApiObject(char* text, int size) = 0;
    virtual void getWinnerApiRevision(char* text, int size) = 0;
    virtual void getWinnerApiRelease(char* text, int size) = 0;
    virtual void getName(char* text, int size) = 0;
    virtual void getProductDescription(char* text, int size) = 0;
    virtual void getManufacturerId(char* text, int size) = 0;
    virtual void getSensorType(char* text, int size) = 0;
    virtual void getModelNumber(char* text, int size) = 0;
    virtual void getLicenseOwner(char* text, int size) = 0;
    virtual void getSerialNumber(char* text, int size) = 0;
    virtual void getMonthOfManufacture(char* text, int size) = 0;
    virtual void getYearOfManufacture(char* text, int size) = 0;

protected:
    ~CSimMgrLMS() = default;
};
