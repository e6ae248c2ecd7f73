#pragma once

// The functions of the Renishaw device library that drives the PCM card. Functions that return
// int give nonzero on success. The reading is a text: one sign character (0xAB minus, '+' or a
// blank plus) and the magnitude as a decimal number, in mm (linear and straightness), mm/s
// (velocity) or radians (angle). Environment values are doubles: humidity in percent,
// temperatures in degrees Celsius, air pressure in millibar.
extern "C" {
int rdvLoadDevice(const char* module);
int rdvInitialise(void);
int rdvSetEc10Off(void);
int rdvSetEc10On(void);
double rdvGetExpansionCoefficient(void);
int rdvSetExpansionCoefficient(double ppmPerDegree);
int rdvSetCounterValues(long count);
int rdvSetDatum(void);
int rdvResetBoard(void);
int rdvGetBeam(void); // 0..31
unsigned long rdvGetDeviceStatus(void);
int rdvToggleDirectionSense(void);
int rdvSetLongTermAveraging(void);
int rdvSetShortTermAveraging(void);
int rdvSetLinearMode(int averaging);
int rdvSetVelocityMode(int averaging);
int rdvSetAngleMode(int averaging);
int rdvSetStraightMode(int averaging);
int rdvGetHumidity(double* percent);
int rdvGetAirTemp(double* celsius);
int rdvGetMaterialTemp(int sensor, double* celsius); // sensors 1..3
int rdvGetAirPressure(double* millibar);
int rdvGetReading(char* text, int size);
}
