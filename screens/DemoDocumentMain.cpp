#include "screens/DemoDocument.h"

#include <cstdio>
#include <cstring>

namespace {

void Usage(std::FILE* to, const char* program) {
    std::fprintf(to,
                 "Usage: %s [--] <document.ovd>\n"
                 "Writes the demonstration document to the file named.\n",
                 program);
}

} // namespace

// orvane_demo_document [--] <path.ovd>: writes the demonstration document.
int main(int argc, char** argv) {
    const char* path = nullptr;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        Usage(stdout, argv[0]);
        return 0;
    }
    if (argc == 2 && argv[1][0] != '-')
        path = argv[1];
    else if (argc == 3 && std::strcmp(argv[1], "--") == 0)
        path = argv[2];
    if (path == nullptr || *path == '\0') {
        // An option it does not know is never taken for a file name to write.
        Usage(stderr, argv[0]);
        return 2;
    }
    if (!CDemoDocument::Write(path)) {
        std::fprintf(stderr, "The demonstration document %s could not be written.\n", path);
        return 1;
    }
    return 0;
}
