#pragma once

namespace fw {

// How the program's heap treats large blocks, set once at the start of a program before it reads
// any document. By default the heap maps every block of a few hundred kilobytes afresh and gives
// freed memory back to the system, so each document read after another touches fresh pages, which
// the system must clear first; that costs as much as reading the file. Kept, the memory a document
// let go serves the next one. The memory the program holds is that of its largest document.
class HeapSettings {
public:
    // Blocks up to the heap's largest threshold come from the heap, and freed memory stays with the
    // program; false when the heap refused a setting (the program works on as before).
    static bool KeepFreedMemory();
};

} // namespace fw
