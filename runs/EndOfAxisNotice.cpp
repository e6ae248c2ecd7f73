#include "runs/EndOfAxisNotice.h"

#include "app/AppData.h"
#include "framework/core/AppContext.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

namespace {

const char kNotSent[] = "\n\nThe notice could not be sent:\n";
const char kToldOnce[] = "\nThis is not told again until Orvane is started again.";

} // namespace

void CEndOfAxisNotice::Show(const std::string& text) {
    fw::AppContext& context = fw::Context();
    if (!context.sendNotice) {
        fw::MessageBox(text, fw::MB_OK | fw::MB_ICONINFORMATION);
        return;
    }
    const std::string destination = context.appData ? context.appData->GetNotifyDestination() : std::string();
    // The sending program ends within moments (its wait is bounded): the operator's box waits for
    // it, so that a notice that did not go is told in the same box, not in a second one.
    context.sendNotice(destination, text, [text](const fw::Notifier::Result& outcome) {
        const Box box = BoxFor(text, outcome, fw::Context().noticeServiceMissingTold);
        fw::MessageBox(box.text, box.style);
    });
}

CEndOfAxisNotice::Box CEndOfAxisNotice::BoxFor(const std::string& text, const fw::Notifier::Result& outcome,
                                               bool& missingTold) {
    if (outcome.sent || (outcome.serviceMissing && missingTold))
        return {text, fw::MB_OK | fw::MB_ICONINFORMATION};
    // The failure follows after one empty line, also after a notice that ends its last line.
    std::string told = text;
    while (!told.empty() && told.back() == '\n')
        told.pop_back();
    told += kNotSent + outcome.error;
    if (outcome.serviceMissing) {
        missingTold = true;
        told += kToldOnce;
    }
    return {told, fw::MB_OK | fw::MB_ICONEXCLAMATION};
}
