/*
 * Exercises the correction dialog through its widgets. ListChooser answers the dialog's browse
 * buttons from a queue and records every request. The fixture finds the browse buttons by object
 * name, the OK button by its caption and the two path fields in child order. The tests check that
 * OK stays disabled until both paths are filled and that the browse requests carry the expected
 * titles, filters and folders. They also check that OK closes the dialog only after the correction
 * succeeds, and that the screen catalogue builds this dialog.
 */
#include "errormap/ui/DlgVolcompCorrect.h"

#include "errormap/VolcompCorrection.h"
#include "screens/ErrorMapScreens.h"
#include "tests/common/BuildTree.h"
#include "tests/errormap/CorrectionFixture.h"

#include <QLineEdit>
#include <QPushButton>

using namespace errormap_test;

namespace {

// The dialog's "..." buttons answered from a list of paths.
class ListChooser : public CFileChooser {
public:
    // Always declines, yet the new-map field still fills below, so both browse buttons go through
    // ChooseFile, as the three recorded requests confirm.
    bool ChooseSaveFile(const std::string&, const std::string&, const std::string&, std::string&) override {
        return false;
    }
    // Records the request even when nothing is answered, then hands out the answers front first.
    // An empty queue returns false like a cancelled dialog and leaves chosenPath untouched.
    bool ChooseFile(const Request& r, std::string& chosenPath) override {
        requests.push_back(r);
        if (answers.empty())
            return false;
        chosenPath = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    std::vector<std::string> answers;
    std::vector<Request> requests;
};

class DlgVolcompCorrectTest : public CorrectionContextTest {
protected:
    QPushButton* Button(CDlgVolcompCorrect& dialog, const char* name) {
        return dialog.findChild<QPushButton*>(name);
    }
    QPushButton* Ok(CDlgVolcompCorrect& dialog) {
        // Compares the caption with '&' removed, so a keyboard mnemonic in the label does not hide
        // the button.
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text().remove('&') == "OK")
                return b;
        return nullptr;
    }
    std::vector<QString> Fields(CDlgVolcompCorrect& dialog) {
        std::vector<QString> texts;
        // Child order puts the existing-map field before the new-map field, which the expectations
        // below rely on.
        for (QLineEdit* e : dialog.findChildren<QLineEdit*>())
            texts.push_back(e->text());
        return texts;
    }

    ListChooser chooser;
};

} // namespace

TEST_F(DlgVolcompCorrectTest, TheBrowseButtonsFillTheFieldsAndOkWaitsForBoth) {
    const auto doc =
        Document(YAxis(std::vector<double>(kN, 1.0), std::vector<double>(kN, 1.0), kPitch), kPitch);
    CDlgVolcompCorrect dialog(*doc, nullptr, &chooser);
    dialog.show();
    // The dialog is not modal, which lets the test click its buttons after show() returns.
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), "Apply Corrections to a Volcomp Map");
    ASSERT_TRUE(Ok(dialog));
    EXPECT_FALSE(Ok(dialog)->isEnabled());

    // With the queue still empty, this request is recorded but fills nothing, which is why three
    // requests are counted.
    Button(dialog, "browseNew")->click(); // cancelled
    chooser.answers = {Path("old.cmp"), Path("new.cmp")};
    Button(dialog, "browseExisting")->click();
    EXPECT_EQ(Fields(dialog), (std::vector<QString>{QString::fromStdString(Path("old.cmp")), ""}));
    EXPECT_FALSE(Ok(dialog)->isEnabled());
    Button(dialog, "browseNew")->click();
    EXPECT_EQ(Fields(dialog), (std::vector<QString>{QString::fromStdString(Path("old.cmp")),
                                                    QString::fromStdString(Path("new.cmp"))}));
    EXPECT_TRUE(Ok(dialog)->isEnabled());

    ASSERT_EQ(chooser.requests.size(), 3u);
    // Index 1 is the existing-map browse, made after the cancelled one.
    const CFileChooser::Request& existing = chooser.requests[1];
    EXPECT_EQ(existing.title, "Browse for Volumetric Compensation File...");
    EXPECT_EQ(existing.filter, "VolComp File (*.cmp) |*.cmp||");
    EXPECT_EQ(existing.defaultExt, ".cmp");
    EXPECT_EQ(existing.initialFolder, m_folder + "/data");
    EXPECT_TRUE(existing.open && existing.fileMustExist);
    // The new-map browse asks for a save-style choice: not an open dialog and no file that must
    // already exist.
    EXPECT_FALSE(chooser.requests[2].open || chooser.requests[2].fileMustExist);
}

TEST_F(DlgVolcompCorrectTest, OkClosesOnlyOnceTheNewMapIsWritten) {
    const std::vector<double> values(kN, 1.0e-3);
    // Two runs make Apply refuse with kSingleRun before any component is needed, so no library is
    // registered yet.
    CAxisData twoRuns = YAxis(values, values, kPitch);
    AddRun(twoRuns, 1, values, values, kPitch);
    const auto refused = Document(twoRuns, kPitch);
    chooser.answers = {Path("old.cmp"), Path("new.cmp")};
    CDlgVolcompCorrect dialog(*refused, nullptr, &chooser);
    dialog.show();
    Button(dialog, "browseExisting")->click();
    Button(dialog, "browseNew")->click();
    Ok(dialog)->click();
    // A refused correction keeps the dialog open with both paths still filled, so another OK can
    // follow.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{CVolcompCorrection::kSingleRun});
    EXPECT_EQ(Fields(dialog).size(), 2u);
    EXPECT_EQ(Fields(dialog)[1], QString::fromStdString(Path("new.cmp")));

    Register(TKVOLCOMP_LIBRARY);
    const auto good = Document(YAxis(values, values, kPitch), kPitch);
    CDlgVolcompCorrect second(*good, nullptr, &chooser);
    // The first dialog consumed both answers, so the queue is refilled for the second.
    chooser.answers = {Path("old.cmp"), Path("new.cmp")};
    second.show();
    Button(second, "browseExisting")->click();
    Button(second, "browseNew")->click();
    Ok(second)->click();
    EXPECT_FALSE(second.isVisible());
    // OK accepts only once Apply has written new.cmp.
    EXPECT_EQ(second.result(), QDialog::Accepted);
    EXPECT_NE(ReadFileText(Path("new.cmp")), "<missing>");
}

TEST_F(DlgVolcompCorrectTest, TheScreenCatalogueShowsTheDialog) {
    const ScreenCatalog screens = ErrorMapScreens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].className, "CDlgVolcompCorrect");
    // The catalogue's factory returns a new widget; the unique_ptr deletes it at the end of the
    // test.
    std::unique_ptr<QWidget> widget(screens[0].create());
    ASSERT_TRUE(dynamic_cast<CDlgVolcompCorrect*>(widget.get()));
    widget->show();
    // A positive width after show() shows that the dialog built from the catalogue lays out.
    EXPECT_GT(widget->width(), 0);
}
