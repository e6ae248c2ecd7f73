#pragma once

// The jog-box keys that the 1-D laser view passes on to the data page of the 1-D calibration wizard
// when no alignment is going. The page implements it beside its message handling.
class CDataPage1dKeys {
public:
    virtual ~CDataPage1dKeys() = default;
    // A 1-D run of the page is going; the page takes no keys then.
    virtual bool IsCollecting() const = 0;
    virtual void SetCmmKeyDone() = 0;
    virtual void SetCmmKeyPrint() = 0;
    virtual void SetCmmKeyToggle() = 0;
};
