#pragma once

// How a test or a demonstration scripts the simulated Renishaw device library. It holds one
// simulated PCM card with its laser; these functions, exported beside the device functions, set
// what the card answers and give the log of the device calls the program made.
extern "C" {
// Back to a healthy laser (beam 31, no status bits, 20 degrees, 50 %, 1013.25 mbar, coefficient
// 11.5, reading 0) with the log and every failure cleared.
void ReniDevSim_Reset(void);
// "beam", "status", "reading", "humidity", "airtemp", "mattemp1" to "mattemp3", "pressure",
// "expansion"; an unknown name is ignored.
void ReniDevSim_Set(const char* name, double value);
// The exact text the next readings give, instead of one made from the reading value; an empty
// text goes back to the reading value.
void ReniDevSim_SetReadingText(const char* text);
// A device function that fails from now on ("rdvLoadDevice", "rdvGetHumidity" ...).
void ReniDevSim_Fail(const char* function);
// Every device call so far, one line each ("rdvSetCounterValues(12)"); valid until the next call.
const char* ReniDevSim_Log(void);
}
