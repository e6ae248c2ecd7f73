#pragma once

// Puts the program's 6-D laser on the stand-in with steady plausible readings (a laser at rest near
// the middle of an X axis, slightly off the beam, in a warm lab) and keeps the stand-in's library
// loaded while it lives. A laser already on the stand-in only gets the readings; the link stays when
// the object goes, so the pictures after it see the laser connected.
class StandinLaser {
public:
    StandinLaser();
    ~StandinLaser();
    StandinLaser(const StandinLaser&) = delete;
    StandinLaser& operator=(const StandinLaser&) = delete;

private:
    void* m_handle = nullptr;
};
