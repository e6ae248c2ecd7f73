#pragma once

// The 6-D laser's task object: the current reading, and the high-speed recording that runs on the
// device and is fetched record by record. "false" means the call failed, with the library's error
// number in err. The manager that created it deletes it.
class CSimTaskLMS {
public:
    virtual bool MONgetData(int start, unsigned mask, double* record, int count, int& err) = 0;
    virtual bool DRretrieveRecord(double* record, int count, int& err) = 0;
    // 1..6; 1 and 2: idle.
    virtual int MONgetTaskStatus() = 0;
    virtual bool DCsetup(int start, unsigned mask, int& err) = 0;
    virtual bool EXsetNumberExec(unsigned records, int& err) = 0;
    virtual bool EVsetTimerStore(unsigned periodMs, int& err) = 0;

protected:
    ~CSimTaskLMS() = default;
};
