#pragma once

class RS232;

// Tells a serial line that hung up from one that is merely quiet. A read finds neither any data:
// only the device can say that it is gone (an adapter unplugged, the far end of a pseudo-terminal
// closed), so a driver whose read timed out asks it before it calls the line lost.
class CSerialLineCheck {
public:
    // 0 while the port's device is still there, else the port's code for what failed.
    static int Gone(RS232& port);
    // True for a code of the port that means its line is gone for good.
    static bool IsGoneCode(int code);
};
