/*
 * Gives CLaser6D its defaulted destructor, defined out of line.
 */
#include "instruments/Laser6D.h"

CLaser6D::~CLaser6D() = default;
