#pragma once

// What the card library shows to the programs that link it; everything else stays inside it.
#define TALLYPORT_API __attribute__((visibility("default")))
