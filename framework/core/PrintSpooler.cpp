#include "framework/core/PrintSpooler.h"

#include "framework/core/AppContext.h"
#include "framework/core/Process.h"

namespace fw {

namespace {

// lp copies the whole PDF to the spooler before it ends; a spooler that has not taken it by then
// is not going to. The bound holds for the hand-over of the PDF to lp as for lp's own end.
constexpr int kSpoolerWaitMs = 60000;

std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

std::vector<std::string> PrintSpooler::Arguments(const Job& job) {
    std::vector<std::string> args{
        "lp", "-d", job.printer, "-t", job.title, "-n", std::to_string(job.copies < 1 ? 1 : job.copies)};
    if (job.copies > 1 && job.collate)
        args.insert(args.end(), {"-o", "collate=true"});
    if (!job.sides.empty())
        args.insert(args.end(), {"-o", "sides=" + job.sides});
    if (job.monochrome)
        args.insert(args.end(), {"-o", "print-color-mode=monochrome"});
    if (!job.pages.empty())
        args.insert(args.end(), {"-P", job.pages});
    return args;
}

std::string PrintSpooler::Submit(const Job& job, const std::string& pdf) {
    std::string said;
    // The windows go on painting while lp takes the job; at the bound lp is ended, so the job
    // given up is not printed later after all.
    const Process::Result run = Process::RunBounded(Arguments(job), pdf, kSpoolerWaitMs, *Context().clock,
                                                    Context().keepWindowsPainted, said);
    if (!run.started)
        return "the print system's program \"lp\" could not be started: " + run.errorText;
    if (!run.finished)
        return "the print system did not take the job within a minute, so the print was given up";
    if (run.exitCode != 0) {
        said = WithoutLineEnd(said);
        return said.empty()
                   ? "the print system refused the job (lp ended with " + std::to_string(run.exitCode) + ")"
                   : "the print system refused the job: " + said;
    }
    return {};
}

} // namespace fw
