#include "screens/DemoDocument.h"

#include <cstdio>

// orvane_demo_document <path.ovd>: writes the demonstration document.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <document.ovd>\n", argv[0]);
        return 2;
    }
    if (!CDemoDocument::Write(argv[1])) {
        std::fprintf(stderr, "The demonstration document %s could not be written.\n", argv[1]);
        return 1;
    }
    return 0;
}
