#pragma once

#include <string>
#include <vector>

namespace fw {

// Hands a finished print (a PDF) to the system's print spooler as one job, through its "lp"
// program, so that a queue that refuses the job or a print system that is not there is told with
// the spooler's own words instead of being lost.
class PrintSpooler {
public:
    struct Job {
        std::string printer; // the queue's name
        std::string title;   // the job's name, as the queue lists it
        int copies = 1;
        bool collate = false;
        std::string sides; // "two-sided-long-edge", "two-sided-short-edge", empty for the queue's own
        bool monochrome = false;
        std::string pages; // "2-5", empty for every page
    };

    // lp's argument list for the job; the PDF goes to its standard input.
    static std::vector<std::string> Arguments(const Job& job);
    // Empty when the spooler took the job, else its cause. A spooler that has not taken the job
    // within a minute on the program's clock is given up; the windows paint meanwhile.
    static std::string Submit(const Job& job, const std::string& pdf);
};

} // namespace fw
