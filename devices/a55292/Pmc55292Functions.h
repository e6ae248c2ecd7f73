#pragma once

#include <cstdint>

// The entry points of the Agilent 55292A USB expansion box library ("pmc55292api") as this program
// calls them. Every function returns 0 on success and a code of the library otherwise. A box is
// addressed by its handle, a board by the box's handle and its slot (0 or 1).
extern "C" {

// Fills handles[i] and the board kinds of slot 0 and slot 1 of each box found (0 compensation board,
// 1 10887 PCAL board); count holds the room on entry and the number of boxes found on return.
int A55292Find(uint32_t* handles, uint16_t* slot0Kinds, uint16_t* slot1Kinds, int32_t* count);

int A55292PcalOpen(uint32_t box, uint16_t slot);
int A55292PcalClose(uint32_t box, uint16_t slot);
int A55292PcalInit(uint32_t box, uint16_t slot);
int A55292PcalSetTimeout(uint32_t box, uint16_t slot, int32_t milliseconds);
int A55292PcalSetSampleMode(uint32_t box, uint16_t slot, int32_t mode, int32_t trigger, int32_t clock,
                            int32_t averaging);
int A55292PcalSetUnits(uint32_t box, uint16_t slot, int32_t units);
int A55292PcalSetOptics(uint32_t box, uint16_t slot, int32_t optics);
// The sign of the wavelength (nm) selects the counting direction.
int A55292PcalSetLambda(uint32_t box, uint16_t slot, double lambda);
// The reading restarts from the preset.
int A55292PcalResetLaser(uint32_t box, uint16_t slot, double preset);
int A55292PcalSetTCN(uint32_t box, uint16_t slot, int32_t compensationNumber);
// The current reading and beam intensity; 29 while the laser is cold. velocity, timeStamp and
// reserved may be null.
int A55292PcalGetCurState(uint32_t box, uint16_t slot, double* position, double* velocity,
                          uint32_t* timeStamp, double* intensity, uint32_t* flags, uint32_t* reserved);

int A55292CompSelfCal(uint32_t box, uint16_t slot);
// The compensation number of a material expansion coefficient (per degree Celsius).
int A55292CompTCN(uint32_t box, uint16_t slot, float coefficient, int32_t sensors,
                  int32_t* compensationNumber);
int A55292CompAirHumid_r(uint32_t box, uint16_t slot, float* percent);
int A55292CompAirTempC_r(uint32_t box, uint16_t slot, float* celsius);
int A55292CompAirPresMM_r(uint32_t box, uint16_t slot, float* mmHg);
// Sensor 1 to 3; 4 when the sensor is not attached.
int A55292CompMatTempC_r(uint32_t box, uint16_t slot, int32_t sensor, float* celsius);
}
