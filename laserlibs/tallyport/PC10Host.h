#pragma once

class CardDriver;

namespace fw {
class Clock;
class Prompt;
} // namespace fw

// What the card library takes from the program that uses it: the card's kernel driver (none: the
// card cannot be opened), the clock its waits run on and the prompt its error boxes go to (none:
// the library's own clock, and error texts on standard error).
struct PC10Host {
    CardDriver* driver = nullptr;
    fw::Clock* clock = nullptr;
    fw::Prompt* prompt = nullptr;
};
