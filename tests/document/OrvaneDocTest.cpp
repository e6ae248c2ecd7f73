/*
 * Exercises the calibration document class end to end: the exact bytes it writes, what it restores
 * on opening, which damaged or unusual files it refuses and with which message, and how the save
 * command picks a path, writes numbered copies and reports failures. Every test runs on
 * DocFixture, which installs an application context with a scripted prompt, a recording main
 * window, laser-alive flags and settings whose data folder is a fresh folder, and gives the
 * document a scripted file chooser and a recording view. Files are built by serializing a document
 * in memory with Image, patched byte by byte where a test needs damage, and written with the
 * framework's atomic write. Prompt and chooser answers are queued before the call that consumes
 * them, and tests clear the recordings they check beforehand.
 */
#include "document/OrvaneDoc.h"

#include "app/AppData.h"
#include "app/CommandIds.h"
#include "document/DocumentView.h"
#include "document/FileChooser.h"
#include "document/UpdateHints.h"
#include "framework/core/AppContext.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Paths.h"
#include "framework/core/ScriptedPrompt.h"
#include "framework/core/StringTable.h"
#include "tests/common/NoFileMayGrow.h"
#include "tests/common/SystemCallFaults.h"
#include "tests/common/TestHome.h"
#include "tests/document/ArchiveBytes.h"
#include "tests/document/RecordFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// The error-map library is not linked here: a map object that only knows its machine type.
class CErrorMap {
public:
    explicit CErrorMap(int machineType) : machineType(machineType) {}
    int machineType;
};

namespace {

namespace Paths = fw::Paths;

// Loaded once at namespace scope and compared against whole prompt texts, or used as the head of a
// longer message, in the save tests below.
const std::string kSaveFailedText = fw::LoadString(63003);

using archive_bytes::FileBytes;

// The reference for what a save writes: the document serialized into an in-memory archive. Tests
// compare files on disk with it byte for byte and patch copies of it to build damaged files.
std::vector<uint8_t> Image(const COrvaneDoc& doc) {
    fw::ArchiveWriter ar;
    doc.Serialize(ar);
    return ar.TakeBytes();
}

// The unnamed stream is flushed and closed when the full statement ends, so the file is complete
// before the next line looks at it.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Stands in for the save dialog. Each call records the proposed path, checks the filter and
// default extension the document passes, and takes the next queued answer. An empty queue or a
// nullopt entry acts as Cancel; for example answers = {nullopt} makes the first call return false
// and empty the queue, and any later call also returns false.
class ScriptedChooser : public CFileChooser {
public:
    bool ChooseSaveFile(const std::string& proposedPath, const std::string& filter,
                        const std::string& defaultExt, std::string& chosenPath) override {
        proposed.push_back(proposedPath);
        EXPECT_EQ(filter, "Orvane Files (*.ovd)");
        EXPECT_EQ(defaultExt, ".ovd");
        // A nullopt answer is consumed, but an empty queue is left as it is.
        if (answers.empty() || !answers.front()) {
            if (!answers.empty())
                answers.pop_front();
            return false;
        }
        chosenPath = *answers.front();
        answers.pop_front();
        return true;
    }
    std::deque<std::optional<std::string>> answers; // nullopt: cancel
    // Every path the document proposed, in call order; an empty list shows the dialog was never
    // opened.
    std::vector<std::string> proposed;
};

// Records the update hints the document sends, in order; tests clear the list before the action
// whose hints they check.
class RecordingView : public CDocumentView {
public:
    void OnUpdate(CDocumentView*, int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};

// Builds an error-map hook that appends each requested model to models. A negative model yields an
// owner with no map and no deleter, so the document ends up without a map; any other model yields
// a heap map of the given machine type, freed by the deleter lambda. The machineType hook reads
// the field back.
ErrorMapHook FakeErrorMaps(int machineType, std::vector<int>* models) {
    ErrorMapHook hook;
    hook.create = [machineType, models](int model) {
        models->push_back(model);
        if (model < 0)
            return ErrorMapHook::Owner(nullptr, nullptr);
        return ErrorMapHook::Owner(new CErrorMap(machineType), [](CErrorMap* map) { delete map; });
    };
    hook.machineType = [](const CErrorMap& map) { return map.machineType; };
    return hook;
}

// The serial doubles as the file base name, and the wizard kind is what the tests below rely on
// for the automatic path <data folder>/<serial>/<serial>.ovd.
CCalInfo WizardInfo(const std::string& serial) {
    CCalInfo info;
    info.SetCmmSerialNo(serial);
    info.SetFileBaseName(serial);
    info.SetKind(CCalInfo::kKindCalibrationWizard);
    return info;
}

// A document wired to a recording main window, a scripted prompt and file chooser, and settings
// whose data folder is a fresh folder.
class DocFixture : public ::testing::Test {
protected:
    // The data folder is set before the context is installed, so any path the document derives
    // from the settings points into the fresh folder. The laser lambdas capture this, so a test
    // can flip the flags later and the document sees the new values.
    DocFixture() {
        m_app.SetDefFilePath(m_dataFolder);
        fw::AppContext c;
        c.prompt = &prompt;
        c.mainWindow = &frame;
        c.appData = &m_app;
        c.is6dLaserAlive = [this] { return laser6dAlive; };
        c.is1dLaserAlive = [this] { return laser1dAlive; };
        // emplace installs the scoped context for the fixture's lifetime; it is declared before
        // doc, so doc is destroyed first while the context is still in place.
        m_scope.emplace(c);
        doc.SetFileChooser(&chooser);
        doc.AddView(&view);
    }
    // The view is a fixture member; detaching it here keeps the document from holding a pointer to
    // a view it outlives in the destructor order.
    ~DocFixture() override { doc.RemoveView(&view); }

    // A calibration wizard document for serial SN1 with one measured axis.
    void StartWizardDocument() {
        doc.SetModifiedFlag(false); // whatever came before is not to be saved
        // NewDocument has to succeed before Initialize, or the rest of the fixture data would be
        // laid over an unknown state.
        ASSERT_TRUE(doc.NewDocument());
        CCmmCalibrationTemplate plan;
        plan.GetAxisList().push_back(fixtures::PlannedAxis(AOM_X, AT_RIGID, "X - Axis"));
        // The true argument empties the runs of the planned axes, and Initialize also numbers the
        // axes from 1 and sets the automatic path, which makes the SN1 folder under the data
        // folder.
        doc.Initialize(plan, WizardInfo("SN1"), true);
        CAxisData measured = fixtures::MeasuredAxis(AOM_X, AT_RIGID, "X - Axis", 1, 3);
        // Id 1 is the id Initialize gave the planned X axis, so SetAxisData replaces that axis
        // instead of appending a second one.
        measured.SetId(1);
        doc.SetAxisData(&measured, false);
    }

    // Only the message texts, in call order, so one equality check covers both the count and the
    // wording of the prompts.
    std::vector<std::string> PromptTexts() const {
        std::vector<std::string> texts;
        for (const auto& call : prompt.Calls())
            texts.push_back(call.text);
        return texts;
    }

    // Declared first so it is initialized before the constructor body hands it to the settings.
    std::string m_dataFolder = testing_support::MakeTempFolder("data");
    CAppData m_app;
    fw::ScriptedPrompt prompt;
    fw::RecordingMessageSink frame;
    bool laser6dAlive = false;
    bool laser1dAlive = false;
    // Optional only so the context can be built in the constructor body after the settings are
    // filled.
    std::optional<fw::ScopedContext> m_scope;
    ScriptedChooser chooser;
    RecordingView view;
    COrvaneDoc doc;
};

using OrvaneDoc = DocFixture;
using DocumentFile = DocFixture;
using SaveCommand = DocFixture;

// Pins the whole layout of an empty document: its size and the leading fields.
TEST_F(DocumentFile, NewDocumentIs902BytesWithItsLayout) {
    ASSERT_TRUE(doc.NewDocument());
    const std::string path = m_dataFolder + "/new.ovd";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const std::vector<uint8_t> bytes = FileBytes(path);
    // The size is asserted first so the slices below never read past the end.
    ASSERT_EQ(bytes.size(), 902u);
    const std::vector<uint8_t> head = {0x00, 0x00, 0x80, 0x3F, // version 1.0
                                       0,    0,    0,    0,    0,    0,
                                       0,    0,    0,    0,    0,    0, // no axes, two spare values
                                       0,    0,    0,    0,             // display data type
                                       0xFF, 0xFF, 0xFF, 0xFF,          // display axis type -1
                                       0x0A, 0x00, 0x00, 0x00,          // display slot 10
                                       0x00, 0x00, 0x00, 0x00,          // display index
                                       0xFF, 0xFF, 0x03, 0x00, 0x17, 0x00};
    // The first bytes are the header fields in the order the existing comments name them.
    ASSERT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(head.size())), head);
    // The 23 bytes right after the header spell the class name of the stored template.
    EXPECT_EQ(std::string(bytes.begin() + long(head.size()), bytes.begin() + long(head.size()) + 23),
              "CCmmCalibrationTemplate");
}

// Fills every part the file holds, saves, reopens and compares both the file and a second
// serialization.
TEST_F(DocumentFile, FullDocumentRoundTripsByteForByte) {
    ASSERT_TRUE(doc.NewDocument());
    doc.Initialize(fixtures::FilledTemplate(), WizardInfo("SN7"), true);
    int id = 0;
    for (CAxisData axis : {fixtures::MeasuredAxis(AOM_X, AT_RIGID, "X - Axis", 3, 6),
                           fixtures::MeasuredAxis(AOM_Y, AT_DEFLECTION, "Y - Axis", 2, 4)}) {
        axis.SetId(++id);
        doc.SetAxisData(&axis, false);
    }
    CFixCorrData fix(1, 2, 3, 4, 5, 6);
    fix.SetSerialNo("SN7");
    doc.SetFixCorrData(fix);
    doc.SetDisplayDataType(4);
    doc.SetDisplayAxisSlot(AXIS_Y);
    doc.SetDisplayAxisType(AT_DEFLECTION);
    doc.SetDisplayAxisIndex(1);

    const std::string path = m_dataFolder + "/full.ovd";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const std::vector<uint8_t> saved = FileBytes(path);
    // The file holds exactly the in-memory serialization, so the save adds nothing around it.
    EXPECT_EQ(saved, Image(doc));

    COrvaneDoc other;
    ASSERT_TRUE(other.OpenDocument(path));
    // The sizes already match before the display selection is reset, because the selection fields
    // have fixed width.
    EXPECT_EQ(Image(other).size(), saved.size());
    ASSERT_EQ(other.GetAxisCount(), 2);
    EXPECT_EQ(other.GetAxis(0).GetCount(2, RUN_RETURN), 6);
    EXPECT_EQ(other.GetCalInfo(), doc.GetCalInfo());
    EXPECT_EQ(other.GetFixCorrData(), fix);
    // A value from the template's parameter map survives the round trip.
    EXPECT_EQ(other.GetCalTemplate().GetParMapCal().at("ACCEL"), "5");
    // Opening resets the display selection to the first axis, so compare with that applied.
    doc.SetDisplayDataType(0);
    doc.SetDisplayAxisSlot(AXIS_X);
    doc.SetDisplayAxisType(AT_RIGID);
    doc.SetDisplayAxisIndex(0);
    EXPECT_EQ(Image(other), Image(doc));
    // New ids continue after the highest one read.
    EXPECT_EQ(other.GenerateNewAxisId(), 3);
}

// The steps a document reads take memory it keeps for the next file it reads: reading the file
// again puts them where they were, and every copy of them (each record handed out is one) lives on
// once the document and its memory are gone.
TEST_F(DocumentFile, StepsReadAgainLieWhereTheyLayAndCopiesOfThemOutliveTheDocument) {
    // One axis with 500 steps per run, large enough that reading it takes memory of its own.
    ASSERT_TRUE(doc.NewDocument());
    CAxisData measured = fixtures::MeasuredAxis(AOM_X, AT_RIGID, "X - Axis", 3, 500);
    measured.SetId(1);
    doc.SetAxisData(&measured, false);
    const std::string path = m_dataFolder + "/steps.ovd";
    ASSERT_TRUE(doc.OnSaveDocument(path));

    auto other = std::make_unique<COrvaneDoc>();
    ASSERT_TRUE(other->OpenDocument(path));
    // The address of the first step as read the first time.
    const CStepData* first = &other->FindDisplayAxis()->GetSteps(2, RUN_RETURN)[0];
    CAxisData copy = other->GetAxis(0);
    CAxisData assigned;
    assigned = *other->FindDisplayAxis();
    // The second open of the same file must put the first step back at the address held in first.
    ASSERT_TRUE(other->OpenDocument(path));
    EXPECT_EQ(&other->FindDisplayAxis()->GetSteps(2, RUN_RETURN)[0], first);
    // Destroying the document frees the memory it kept; the copy and the assigned axis must not
    // share that storage.
    other.reset();
    for (const CAxisData* kept : {&copy, &assigned}) {
        EXPECT_EQ(kept->GetSteps(2, RUN_RETURN).size(), 500u);
        EXPECT_EQ(kept->GetAt(2, kept->FindIndex(2, 499, RUN_OUTWARD), RUN_OUTWARD),
                  measured.GetAt(2, measured.FindIndex(2, 499, RUN_OUTWARD), RUN_OUTWARD));
    }
    // The copy can still grow after the document is gone: run 0 outward goes from 500 steps to
    // 501.
    copy.AddTail(0, CStepData(), RUN_OUTWARD, DTB_ALL);
    EXPECT_EQ(copy.GetCount(0, RUN_OUTWARD), 501);
}

// Version 2.0 is accepted and read as 1.0; any other version in the first four bytes is refused.
TEST_F(DocumentFile, Version2OpensAndSavesAs1AndOtherVersionsAreRefused) {
    ASSERT_TRUE(doc.NewDocument());
    doc.Initialize(fixtures::FilledTemplate(), WizardInfo("SN2"), false);
    std::vector<uint8_t> image = Image(doc);
    const std::string two = m_dataFolder + "/two.ovd";
    float version = 2.0f;
    // The first four bytes of the image are the version as a float.
    std::memcpy(image.data(), &version, 4);
    ASSERT_TRUE(fw::WriteFileAtomic(two, image));

    COrvaneDoc other;
    ASSERT_TRUE(other.OpenDocument(two));
    EXPECT_EQ(other.GetFileVersion(), 1.0f);
    EXPECT_EQ(other.GetAxisCount(), 2);
    // Serializing the document read from a 2.0 file writes version 1.0 again.
    std::vector<uint8_t> again = Image(other);
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.begin() + 4),
              (std::vector<uint8_t>{0, 0, 0x80, 0x3F}));

    // Each bad version is tried on the document that just opened the 2.0 file, so the checks show
    // a refused file clears what was there.
    for (float bad : {1.5f, 0.0f, 3.0f}) {
        std::memcpy(image.data(), &bad, 4);
        const std::string path = m_dataFolder + "/bad.ovd";
        ASSERT_TRUE(fw::WriteFileAtomic(path, image));
        // Cleared per case so the single message counted belongs to this case.
        prompt.Clear();
        EXPECT_FALSE(other.OpenDocument(path)) << bad;
        EXPECT_EQ(other.GetAxisCount(), 0) << bad;
        EXPECT_EQ(other.GetCalInfo().GetCmmSerialNo(), "") << bad;
        EXPECT_EQ(other.GetCalTemplate().GetAxisList().size(), 0u) << bad;
        EXPECT_EQ(other.GetTitle(), COrvaneDoc::kUntitledName);
        EXPECT_EQ(other.GetPathName(), "");
        ASSERT_EQ(prompt.Calls().size(), 1u) << bad;
        // The message names the path of the refused file.
        EXPECT_NE(prompt.Calls()[0].text.find(path), std::string::npos);
    }
}

// The special files and the oversized file are refused before reading, and the document that was
// open keeps its path and axis.
TEST_F(DocumentFile, OnlyARegularFileWithinTheLimitIsOpenedAndTheDocumentStays) {
    StartWizardDocument();
    const std::string kept = m_dataFolder + "/kept.ovd";
    ASSERT_TRUE(doc.OnSaveDocument(kept));
    // Opening the saved file sets the path that each refused open must leave in place.
    ASSERT_TRUE(doc.OpenDocument(kept));
    const std::string fifo = m_dataFolder + "/fifo.ovd";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = m_dataFolder + "/huge.ovd";
    ASSERT_TRUE(fw::WriteFileAtomic(huge, std::string("x")));
    // Truncating a one-byte file to 3 GB makes it that large without writing data, above the 256
    // MB limit the message names.
    ASSERT_EQ(truncate(huge.c_str(), off_t(3) << 30), 0); // 3 GB, sparse
    struct Case {
        std::string path;
        const char* cause;
    } cases[] = {
        {fifo, "It is not a regular file."},
        {"/dev/zero", "It is not a regular file."},
        {huge, "The file is larger than 256 MB."},
    };
    // /dev/zero and the FIFO are refused by file type, so no read blocks or runs without end.
    for (const Case& c : cases) {
        prompt.Clear();
        EXPECT_FALSE(doc.OpenDocument(c.path)) << c.path;
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{"Failed to open document.\n\n" + c.path +
                                                          "\n\nCause: " + c.cause});
        EXPECT_EQ(doc.GetPathName(), kept) << c.path;
        EXPECT_EQ(doc.GetAxisCount(), 1) << c.path;
    }
}

// A relative path with a newline is stored as the absolute path, while the title shows the newline
// as '?'.
TEST_F(DocumentFile, OpeningKeepsTheAbsolutePathAndATitleOnOneLine) {
    StartWizardDocument();
    // Canonical because the stored path is resolved, and the temporary folder may sit behind a
    // link.
    const std::string folder = fw::Paths::Canonical(m_dataFolder);
    const std::string odd = folder + "/two\nlines.ovd";
    ASSERT_TRUE(doc.OnSaveDocument(odd));
    // The working folder is changed for the scope of this object, so the relative name below
    // resolves inside the data folder.
    testing_support::ScopedWorkingFolder here(folder);
    COrvaneDoc other;
    EXPECT_TRUE(other.OpenDocument("two\nlines.ovd"));
    EXPECT_EQ(other.GetPathName(), odd);
    EXPECT_EQ(other.GetTitle(), "two?lines");
}

// A template cut short fails the whole open and leaves the reading document empty and unmodified.
TEST_F(DocumentFile, DamagedTemplateFailsTheOpenAndLeavesTheDocumentEmpty) {
    ASSERT_TRUE(doc.NewDocument());
    doc.Initialize(fixtures::FilledTemplate(), WizardInfo("SN3"), false);
    std::vector<uint8_t> image = Image(doc);
    // Cut inside the template: the parameter maps are near its end.
    const std::string path = m_dataFolder + "/cut.ovd";
    // Dropping the last 700 bytes cuts into the template, whose parameter maps lie near the end of
    // the image.
    ASSERT_TRUE(fw::WriteFileAtomic(path, std::vector<uint8_t>(image.begin(), image.end() - 700)));
    COrvaneDoc other;
    EXPECT_FALSE(other.OpenDocument(path));
    EXPECT_EQ(other.GetAxisCount(), 0);
    EXPECT_EQ(other.GetCalTemplate().GetDescription(), "");
    EXPECT_FALSE(other.IsModified());

    // A file that cannot be read leaves the document as it was.
    prompt.QueueAnswer(fw::IDNO);
    EXPECT_FALSE(doc.OpenDocument(m_dataFolder + "/missing.ovd"));
    EXPECT_EQ(doc.GetAxisCount(), 2);
}

// The document image of a document holding one axis, with that axis listed `repeats` times more
// as back-references to it (index 2: class CAxisData is 1, the first axis 2).
std::vector<uint8_t> WithAxisListedAgain(const COrvaneDoc& doc, int repeats) {
    // Patches the image of a one-axis document: offset 4 holds the axis count and the axis object
    // starts at offset 8. With repeats = 1 the count becomes 2 and the two bytes 2, 0 follow the
    // axis before the rest of the image.
    const std::vector<uint8_t> image = Image(doc);
    CAxisData axis = doc.GetAxis(0);
    // Set so the axis on its own is written as it stands in the image, which the check below
    // confirms before any splicing.
    axis.SetRunsPresent(1);
    fw::ArchiveWriter alone;
    alone.WriteObject(&axis);
    // End of the axis object in the image: 8 header bytes plus the length of its standalone
    // encoding.
    const size_t axisEnd = 8 + alone.Bytes().size();
    EXPECT_TRUE(std::equal(alone.Bytes().begin(), alone.Bytes().end(), image.begin() + 8));
    std::vector<uint8_t> bytes(image.begin(), image.begin() + long(axisEnd));
    const int32_t count = 1 + repeats;
    std::memcpy(bytes.data() + 4, &count, 4);
    for (int i = 0; i < repeats; ++i) {
        // Each pair is the back-reference index 2 written as two bytes, one listing per repeat.
        bytes.push_back(2);
        bytes.push_back(0);
    }
    // The rest of the document follows the added listings unchanged.
    bytes.insert(bytes.end(), image.begin() + long(axisEnd), image.end());
    return bytes;
}

// The bytes of one axis written as an object, used to compare axes in full rather than field by
// field.
std::vector<uint8_t> AxisBytes(const CAxisData& axis) {
    fw::ArchiveWriter ar;
    ar.WriteObject(&axis);
    return ar.TakeBytes();
}

// A back-reference to the first axis opens as an independent second axis with every field,
// including a changed data type text.
TEST_F(DocumentFile, AnAxisListedAgainOpensAsASecondWholeAxis) {
    StartWizardDocument();
    CAxisData measured = doc.GetAxis(0);
    measured.SetDataTypeText(DT_LINEAR, "laser 1");
    doc.SetAxisData(&measured, false);
    const std::string path = m_dataFolder + "/twice.ovd";
    ASSERT_TRUE(fw::WriteFileAtomic(path, WithAxisListedAgain(doc, 1)));

    COrvaneDoc other;
    ASSERT_TRUE(other.OpenDocument(path));
    ASSERT_EQ(other.GetAxisCount(), 2);
    EXPECT_EQ(other.GetAxis(1).GetAxisName(), "X - Axis");
    EXPECT_EQ(other.GetAxis(1).GetDataTypeText(DT_LINEAR), "laser 1");
    EXPECT_EQ(other.GetAxis(1).GetCount(0, RUN_OUTWARD), 3);
    // The second axis is byte for byte the first one, and the first is byte for byte the axis that
    // was saved.
    EXPECT_EQ(AxisBytes(other.GetAxis(1)), AxisBytes(other.GetAxis(0)));
    EXPECT_EQ(AxisBytes(other.GetAxis(0)), AxisBytes(doc.GetAxis(0)));
}

// A few changed bytes of a document put an absurd length, limit, position or smoothing weight
// into an axis; the document is refused naming the axis and the field, and the values the
// program writes itself at the ends of the ranges open.
TEST_F(DocumentFile, AnAbsurdLengthLimitPositionOrWeightIsRefusedNamingTheAxisAndTheField) {
    // Each case puts a marker into one field, replaces its bytes in the image with the damage and
    // expects the message naming the axis and the field; an empty cause means the file opens.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        std::function<void(CAxisData&, double)> set; // puts the marker where the damage goes
        double damage;
        const char* cause; // empty: the document opens
    } cases[] = {
        {"linear start position", [](CAxisData& a, double v) { a.SetStartPos(DT_LINEAR, CCmmPos(v, 0, 0)); },
         -1.797e307,
         "the Linear Start Position X of the X - Axis is -1.797e+307; a machine position lies within -100000 "
         "to 100000 mm"},
        {"pitch start position", [](CAxisData& a, double v) { a.SetStartPos(DT_PITCH, CCmmPos(0, 0, v)); },
         nan,
         "the Pitch Start Position Z of the X - Axis is nan; a machine position lies within -100000 to "
         "100000 mm"},
        {"actual positive limit",
         [](CAxisData& a, double v) {
             a.SetNominalLimits(v, -250.0, 100.0);
             a.SetLimits(v, -250.0);
         },
         -2.74e306,
         "the Actual Positive Limit of the X - Axis is -2.74e+306; a travel limit lies within -100000 to "
         "100000 mm"},
        {"increment", [](CAxisData& a, double v) { a.SetNominalIncrement(v); }, inf,
         "the Nominal Increment of the X - Axis is inf; the template editor takes -1000 to 1000"},
        {"smoothing weight", [](CAxisData& a, double v) { a.SetSMWeightFactor(DT_LINEAR, 1, v); }, 2e307,
         "the Linear Smoothing Weight W1, W2 of the X - Axis is 2e+307; the template editor takes 0 to 100"},
        {"positions at the ends of the range",
         [](CAxisData& a, double v) { a.SetStartPos(DT_LINEAR, CCmmPos(v, -100000.0, 0)); }, 100000.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWizardDocument();
        // A marker of its own in the file, replaced by the damage as a changed byte would.
        const double marker = 1234.5678;
        CAxisData axis = doc.GetAxis(0);
        c.set(axis, marker);
        doc.SetAxisData(&axis, false);
        double positive = 0.0, negative = 0.0;
        doc.GetAxis(0).GetLimits(positive, negative);
        // For the limit case the value searched for is the positive limit as the document holds it
        // after SetAxisData, which may differ from the marker passed in.
        const double stored = std::string(c.what) == "actual positive limit" ? positive : marker;
        std::vector<uint8_t> bytes = Image(doc);
        uint8_t from[8], to[8];
        std::memcpy(from, &stored, 8);
        std::memcpy(to, &c.damage, 8);
        // The first occurrence is replaced, as one damaged field would be.
        const auto at = std::search(bytes.begin(), bytes.end(), std::begin(from), std::end(from));
        ASSERT_NE(at, bytes.end());
        std::copy(std::begin(to), std::end(to), at);
        const std::string path = m_dataFolder + "/damaged.ovd";
        ASSERT_TRUE(fw::WriteFileAtomic(path, bytes));

        prompt.Clear();
        COrvaneDoc other;
        // Values at the ends of the ranges, ±100000 mm here, must open without any message.
        if (!*c.cause) {
            EXPECT_TRUE(other.OpenDocument(path));
            EXPECT_EQ(PromptTexts(), std::vector<std::string>{});
            continue;
        }
        EXPECT_FALSE(other.OpenDocument(path));
        EXPECT_EQ(other.GetAxisCount(), 0);
        ASSERT_EQ(prompt.Calls().size(), 1u);
        EXPECT_EQ(prompt.Calls()[0].text, "Failed to open document.\n\n" + path +
                                              "\n\nCause: The file has an unexpected format: " + c.cause);
    }
}

// The bytes with the first 8-byte copy of each value "from" (in the bytes as they were) changed to
// its "to", as a few changed bytes of a file do.
std::vector<uint8_t> Damaged(const std::vector<uint8_t>& bytes,
                             const std::vector<std::pair<double, double>>& changes) {
    // Searches the bytes as they were, not the copy being changed, so one change cannot create or
    // hide a match for the next. Swapping limits p and n with {p, n}, {n, p} needs that: searching
    // the changed copy for n could find the n just written over p.
    std::vector<uint8_t> damaged = bytes;
    for (const auto& [from, to] : changes) {
        uint8_t find[8];
        std::memcpy(find, &from, 8);
        const auto at = std::search(bytes.begin(), bytes.end(), std::begin(find), std::end(find));
        EXPECT_NE(at, bytes.end()) << from;
        if (at != bytes.end())
            std::memcpy(damaged.data() + (at - bytes.begin()), &to, 8);
    }
    return damaged;
}

// An axis that holds runs was measured between its actual limits and by its increment: a file
// that says otherwise is refused naming the axis and the field, while an axis without runs keeps
// what it has.
TEST_F(DocumentFile, AnAxisWithRunsWhoseLimitsOrIncrementNoRunCouldHaveIsRefused) {
    // A second axis without runs, increment 0 and unset limits must still open, while the axis
    // with runs is checked against its limits and increment.
    StartWizardDocument();
    // A marker increment of its own, and a second axis without runs whose limits were never set
    // and whose increment is 0, as the ZIR import leaves an unmeasured deflection line.
    const double increment = 123.25;
    // The marker increment 123.25 gives the byte search a value of its own to replace.
    CAxisData measured = doc.GetAxis(0);
    measured.SetNominalIncrement(increment);
    doc.SetAxisData(&measured, false);
    CAxisData unmeasured;
    unmeasured.SetId(2);
    doc.AddTailAxisData(&unmeasured, false);
    double positive = 0.0, negative = 0.0;
    measured.GetLimits(positive, negative);
    // The exchange case below depends on the two limits being distinct, with the positive one
    // higher.
    ASSERT_GT(positive, negative);

    // The travel of 999.8 mm and at most 100000 steps give the minimum increment 999.8 / 100000 =
    // 0.009998 mm quoted here.
    const std::string travel =
        "an axis takes at most 100000 steps each way of a run, so its travel of 999.8 mm "
        "between the offsets needs an increment of at least 0.009998 mm";
    // 999.8 / 100002 is just below the minimum and refused; 999.8 / 100000 is exactly the minimum
    // and opens, so the bound is inclusive.
    const struct {
        const char* what;
        std::vector<std::pair<double, double>> changes;
        std::string cause; // empty: the document opens
    } cases[] = {
        {"the actual limits exchanged",
         {{positive, negative}, {negative, positive}},
         fw::Format(
             "the Actual Positive Limit of the X - Axis is %.10g; an axis that holds runs has it above its "
             "Actual Negative Limit of %.10g mm",
             negative, positive)},
        {"both actual limits 0.1 mm",
         {{positive, 0.1}, {negative, 0.1}},
         "the Actual Positive Limit of the X - Axis is 0.1; an axis that holds runs has it above its Actual "
         "Negative Limit of 0.1 mm"},
        {"an increment of 0",
         {{increment, 0.0}},
         "the Nominal Increment of the X - Axis is 0; an axis that holds runs steps by an increment above 0 "
         "mm"},
        {"an increment of 1e-300",
         {{increment, 1e-300}},
         "the Nominal Increment of the X - Axis is 1e-300; " + travel},
        {"an increment a little too small for the travel",
         {{increment, 999.8 / 100002.0}},
         fw::Format("the Nominal Increment of the X - Axis is %.10g; ", 999.8 / 100002.0) + travel},
        {"the largest step count a run takes", {{increment, 999.8 / 100000.0}}, ""},
        {"as written", {}, ""},
    };
    // Built once; each case damages its own copy, so no case sees another's changes.
    const std::vector<uint8_t> image = Image(doc);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_dataFolder + "/damaged.ovd";
        ASSERT_TRUE(fw::WriteFileAtomic(path, Damaged(image, c.changes)));
        prompt.Clear();
        COrvaneDoc other;
        if (c.cause.empty()) {
            EXPECT_TRUE(other.OpenDocument(path));
            EXPECT_EQ(other.GetAxisCount(), 2);
            EXPECT_EQ(PromptTexts(), std::vector<std::string>{});
            continue;
        }
        EXPECT_FALSE(other.OpenDocument(path));
        EXPECT_EQ(other.GetAxisCount(), 0);
        EXPECT_EQ(PromptTexts(),
                  std::vector<std::string>{"Failed to open document.\n\n" + path +
                                           "\n\nCause: The file has an unexpected format: " + c.cause});
    }
}

// Back-references are two bytes each but stand for a whole axis, so 200 of them describe far more
// data than the file holds; the open is refused.
TEST_F(DocumentFile, AxesListedAgainBeyondTheFilesSizeAreADamagedFile) {
    StartWizardDocument();
    const std::string path = m_dataFolder + "/expanding.ovd";
    // Each listing stands for a whole axis of some 13 KB in 2 bytes of the file.
    ASSERT_TRUE(fw::WriteFileAtomic(path, WithAxisListedAgain(doc, 200)));
    prompt.Clear();
    COrvaneDoc other;
    EXPECT_FALSE(other.OpenDocument(path));
    EXPECT_EQ(other.GetAxisCount(), 0);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    // rfind with position 0 tests that the text starts with the message head.
    EXPECT_EQ(prompt.Calls()[0].text.rfind("Failed to open document.\n\n" + path + "\n\nCause: ", 0), 0u);
    EXPECT_NE(prompt.Calls()[0].text.find("expand"), std::string::npos) << prompt.Calls()[0].text;
}

TEST_F(DocumentFile, SavingLeavesTheRunsOfTheDocumentAsTheyWere) {
    // Run 1 is chosen for the error map before it holds a step: the file stores the flag cleared,
    // the document keeps it.
    StartWizardDocument();
    CAxisData measured = doc.GetAxis(0);
    measured.SetRequiredSteps(1, 6);
    measured.SetUsageInEM(1, DT_LINEAR, 1);
    doc.SetAxisData(&measured, false);
    // The whole axis is captured, so any change a save makes to the axis the document keeps shows
    // up, not only the run flag.
    const std::vector<uint8_t> before = AxisBytes(doc.GetAxis(0));
    const std::string path = m_dataFolder + "/kept.ovd";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(doc.GetAxis(0).GetRunStatus().IsUsedInEM(1, DT_LINEAR), 1);
    EXPECT_EQ(AxisBytes(doc.GetAxis(0)), before);

    COrvaneDoc other;
    ASSERT_TRUE(other.OpenDocument(path));
    EXPECT_EQ(other.GetAxis(0).GetRunStatus().IsUsedInEM(1, DT_LINEAR), 0);
}

// The old file keeps its bytes and the document stays modified when serialization throws out of
// memory.
TEST_F(DocumentFile, ASaveThatRunsOutOfMemoryFailsAndKeepsTheOldFile) {
    // A document whose image does not fit into memory.
    class TooBig : public CDocumentBase {
    public:
        TooBig() : CDocumentBase("Untitled", "Orvane Files (*.ovd)", ".ovd") {}
        void Serialize(fw::ArchiveWriter& ar) const override {
            // Writes some bytes before throwing, so a partly built image exists when the save
            // fails.
            ar.WriteInt32(1);
            throw std::bad_alloc();
        }
        void Serialize(fw::ArchiveReader&) override {}
    } big;
    const std::string path = m_dataFolder + "/old.ovd";
    ASSERT_TRUE(fw::WriteFileAtomic(path, std::string("old")));
    big.SetModifiedFlag(true);
    EXPECT_FALSE(big.OnSaveDocument(path));
    // The error is kept on the document for its caller to show.
    EXPECT_EQ(big.GetLastSaveError(), "There is not enough memory to write the document.");
    EXPECT_TRUE(big.IsModified());
    EXPECT_EQ(FileBytes(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

// Opening resets the display to the first axis with data type 0, clears prompt-for-path, and posts
// one graph command and one loaded hint.
TEST_F(DocumentFile, OpeningSelectsTheFirstAxisAndTheGraph) {
    ASSERT_TRUE(doc.NewDocument());
    CCmmCalibrationTemplate plan;
    plan.GetAxisList() = {fixtures::PlannedAxis(AOM_Y, AT_DEFLECTION, "Y"),
                          fixtures::PlannedAxis(AOM_X, AT_RIGID, "X")};
    doc.Initialize(plan, WizardInfo("SN4"), false);
    // The data type 3 is saved in the file, but the open replaces it with 0.
    doc.SetDisplayDataType(3);
    const std::string path = m_dataFolder + "/y.ovd";
    ASSERT_TRUE(doc.OnSaveDocument(path));

    frame.Clear();
    view.hints.clear();
    COrvaneDoc other;
    // The shared view is moved to the second document so the hints recorded are those of the open.
    other.AddView(&view);
    ASSERT_TRUE(other.OpenDocument(path));
    EXPECT_EQ(other.GetDisplayAxisSlot(), AXIS_Y);
    EXPECT_EQ(other.GetDisplayAxisType(), AT_DEFLECTION);
    EXPECT_EQ(other.GetDisplayDataType(), 0);
    EXPECT_EQ(other.GetDisplayAxisIndex(), 0);
    EXPECT_EQ(other.GetPromptForPath(), 0);
    EXPECT_EQ(other.GetTitle(), "y");
    EXPECT_EQ(other.GetPathName(), path);
    EXPECT_FALSE(other.IsModified());
    // Exactly one command, kViewGraph, reaches the main window, and it is posted rather than sent.
    EXPECT_EQ(frame.Ids(), std::vector<uint32_t>{cmd::kViewGraph});
    EXPECT_TRUE(frame.Records()[0].posted);
    EXPECT_EQ(view.hints, std::vector<int>{hint::kDocumentLoaded});
    // Detached before the document goes out of scope, since the view outlives it.
    other.RemoveView(&view);
}

// NewDocument clears everything Initialize and the setters filled, and posts the 6D laser view if
// that laser is alive, else the 1D one, else nothing.
TEST_F(OrvaneDoc, NewDocumentStartsOverAndAsksForTheLaserView) {
    struct Case {
        bool alive6d, alive1d;
        std::vector<uint32_t> posted;
    };
    // With both lasers alive only the 6D view is posted.
    const Case cases[] = {
        {true, true, {cmd::kViewLaser6D}}, {false, true, {cmd::kViewLaser1D}}, {false, false, {}}};
    for (const Case& c : cases) {
        std::vector<int> models;
        doc.SetErrorMapHook(FakeErrorMaps(129, &models));
        doc.Initialize(fixtures::FilledTemplate(), WizardInfo("SN5"), false);
        doc.SetFixCorrData(CFixCorrData(1, 1, 1, 1, 1, 1));
        doc.SetReportScroll({5, 6});
        doc.SetRemoveSlope(1);
        ASSERT_NE(doc.GetErrorMap(), nullptr);
        laser6dAlive = c.alive6d;
        laser1dAlive = c.alive1d;
        frame.Clear();
        view.hints.clear();
        // Initialize left the document modified, so NewDocument first asks; No discards the
        // changes.
        prompt.QueueAnswer(fw::IDNO); // do not save the changes
        ASSERT_TRUE(doc.NewDocument());
        EXPECT_EQ(frame.Ids(), c.posted);
        EXPECT_EQ(view.hints, std::vector<int>{hint::kDocumentLoaded});
        EXPECT_EQ(doc.GetErrorMap(), nullptr);
        EXPECT_EQ(doc.GetAxisCount(), 0);
        EXPECT_EQ(doc.GetFixCorrData(), CFixCorrData());
        // A new template's model is -1, so no map is built for it.
        EXPECT_EQ(doc.GetCalTemplate().GetVolCompModel(), -1);
        EXPECT_EQ(doc.GetRemoveSlope(), 0);
        EXPECT_EQ(doc.GetReportScroll().x, 0);
        EXPECT_EQ(doc.GetDisplayAxisSlot(), AXIS_NONE);
        EXPECT_EQ(doc.GetPromptForPath(), 1);
        EXPECT_EQ(doc.GetPathName(), "");
        EXPECT_EQ(doc.GetTitle(), COrvaneDoc::kUntitledName);
        EXPECT_FALSE(doc.IsModified());
        // Ids start over at 1.
        EXPECT_EQ(doc.GenerateNewAxisId(), 1);
    }
}

// Initialize renumbers the axes from 1, optionally empties runs, builds the map for the template's
// model, sets the automatic path and sends one redraw hint.
TEST_F(OrvaneDoc, InitializeNumbersTheAxesAndBuildsTheMap) {
    std::vector<int> models;
    doc.SetErrorMapHook(FakeErrorMaps(129, &models));
    CCmmCalibrationTemplate plan = fixtures::FilledTemplate();
    plan.GetAxisList()[0] = fixtures::MeasuredAxis(AOM_X, AT_RIGID, "X - Axis", 2, 3);
    // Id 17 is replaced by the position-based id 1.
    plan.GetAxisList()[0].SetId(17);
    view.hints.clear();

    doc.Initialize(plan, WizardInfo("SN6"), true);
    ASSERT_EQ(doc.GetAxisCount(), 2);
    EXPECT_EQ(doc.GetAxis(0).GetId(), 1);
    EXPECT_EQ(doc.GetAxis(1).GetId(), 2);
    EXPECT_TRUE(doc.GetAxis(0).IsEmpty(1, RUN_OUTWARD));
    // The hook is asked once, for the model the template carries.
    EXPECT_EQ(models, std::vector<int>{1});
    EXPECT_NE(doc.GetErrorMap(), nullptr);
    EXPECT_EQ(doc.GetCalTemplate().GetDescription(), "Bridge 10-12-8");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.hints, std::vector<int>{hint::kRedraw});
    EXPECT_EQ(doc.GetPathName(), m_dataFolder + "/SN6/SN6.ovd");
    EXPECT_TRUE(Paths::IsFolder(m_dataFolder + "/SN6"));
    // Setting the path leaves the untitled title as it was.
    EXPECT_EQ(doc.GetTitle(), COrvaneDoc::kUntitledName); // the path leaves the title alone

    // Keeping the runs.
    doc.Initialize(plan, WizardInfo("SN6"), false);
    EXPECT_EQ(doc.GetAxis(0).GetCount(1, RUN_OUTWARD), 3);
    EXPECT_EQ(doc.GetAxis(0).GetId(), 1);
    // A model without a class gives no map.
    plan.SetCompModels(-1, 0);
    doc.Initialize(plan, WizardInfo("SN6"), false);
    EXPECT_EQ(doc.GetErrorMap(), nullptr);
}

// Each unsafe base name is refused by CreateFilePath, and nothing is made outside the data folder.
TEST_F(OrvaneDoc, FilePathOnlyFromASafeBaseName) {
    const char* unsafe[] = {"", "..", "../escape", "a/b", "a\\b", "x\ny", "SN..1"};
    for (const char* base : unsafe) {
        CCalInfo info = WizardInfo("SN");
        info.SetFileBaseName(base);
        // The path is cleared before each name so a refusal shows as an empty path rather than a
        // stale one.
        doc.SetPathName("", false);
        doc.ModifyCalInfo(info);
        EXPECT_FALSE(doc.CreateFilePath()) << base;
        EXPECT_EQ(doc.GetPathName(), "") << base;
    }
    EXPECT_FALSE(Paths::Exists(Paths::Join(m_dataFolder, "..") + "/escape"));
    EXPECT_FALSE(Paths::Exists(m_dataFolder + "/a"));

    // Spaces and hyphens are accepted in a base name.
    CCalInfo info = WizardInfo("SN 8-A");
    doc.ModifyCalInfo(info);
    EXPECT_EQ(doc.GetPathName(), m_dataFolder + "/SN 8-A/SN 8-A.ovd");
    // After the first save (or an open) the path stays the one the document has.
    doc.SetPromptForPath(0);
    doc.SetPathName("", false);
    EXPECT_FALSE(doc.CreateFilePath());
}

// Storing an axis identical to the one held is not a change; any field the file holds, even a
// temperature reading, is.
TEST_F(OrvaneDoc, AnAxisHandedBackAsItWasIsNoChange) {
    CCmmCalibrationTemplate plan;
    plan.GetAxisList() = {fixtures::PlannedAxis(AOM_X, AT_RIGID, "X")};
    doc.Initialize(plan, WizardInfo("SN9"), false);
    doc.SetModifiedFlag(false);
    CAxisData axis = doc.GetAxis(0);
    doc.SetAxisData(&axis, false);
    doc.SetAxisDataAt(0, axis, false);
    EXPECT_FALSE(doc.IsModified());

    axis.SetStartOffset(axis.GetStartOffset() + 1);
    doc.SetAxisDataAt(0, axis, false);
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    axis.SetTempReading(0, DT_LINEAR, 0, 21.5);
    doc.SetAxisData(&axis, false);
    EXPECT_TRUE(doc.IsModified()) << "whatever its file holds counts";
}

// SetAxisData replaces the axis with the same id, or for id 0 the first axis with the same axis of
// measurement and type, or else appends; the saving flag saves at once.
TEST_F(OrvaneDoc, SetAxisDataReplacesTheFirstMatchOrAppends) {
    CCmmCalibrationTemplate plan;
    plan.GetAxisList() = {fixtures::PlannedAxis(AOM_X, AT_RIGID, "X1"),
                          fixtures::PlannedAxis(AOM_X, AT_RIGID, "X2"),
                          fixtures::PlannedAxis(AOM_Y, AT_RIGID, "Y")};
    doc.Initialize(plan, WizardInfo("SN9"), false);

    // Id 0 (the single-axis dialog): the first axis with the same axis of measurement and type.
    CAxisData measured = fixtures::MeasuredAxis(AOM_X, AT_RIGID, "measured X", 1, 2);
    measured.SetId(0);
    view.hints.clear();
    doc.SetAxisData(&measured, false);
    EXPECT_EQ(doc.GetAxis(0).GetAxisName(), "measured X");
    EXPECT_EQ(doc.GetAxis(1).GetAxisName(), "X2");
    EXPECT_EQ(view.hints, std::vector<int>{hint::kRedraw});

    // By id.
    measured.SetAxisName("second");
    measured.SetId(2);
    doc.SetAxisData(&measured, false);
    EXPECT_EQ(doc.GetAxisData(2).GetAxisName(), "second");

    // An unknown id is appended, saved when asked, and the views hear of it.
    doc.SetModifiedFlag(false);
    measured.SetId(42);
    measured.SetAxisName("unknown");
    view.hints.clear();
    // The true argument saves to the automatic path at once, which clears the modified flag.
    doc.SetAxisData(&measured, true);
    ASSERT_EQ(doc.GetAxisCount(), 4);
    EXPECT_EQ(doc.GetAxis(3).GetAxisName(), "unknown");
    EXPECT_TRUE(Paths::Exists(m_dataFolder + "/SN9/SN9.ovd"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.hints, std::vector<int>{hint::kRedraw});

    // Stored without saving: the document is modified, so a close asks.
    measured.SetId(3);
    doc.SetAxisData(&measured, false);
    EXPECT_TRUE(doc.IsModified());
    view.hints.clear();
    // A null axis is ignored, with no hint sent.
    doc.SetAxisData(nullptr, true);
    EXPECT_TRUE(view.hints.empty());

    CAxisData head = fixtures::PlannedAxis(AOM_Z, AT_RIGID, "Z head");
    doc.AddHeadAxisData(&head, false);
    doc.AddTailAxisData(&head, false);
    EXPECT_EQ(doc.GetAxis(0).GetAxisName(), "Z head");
    EXPECT_EQ(doc.GetAxis(5).GetAxisName(), "Z head");
    // Out-of-range ids and indices give an empty axis: the count is 4 + 2 = 6, so index 6 and
    // index -1 are both past the list.
    EXPECT_EQ(doc.GetAxisData(99).GetId(), 0); // none: an empty axis
    EXPECT_EQ(doc.GetAxis(6).GetAxisName(), "");
    EXPECT_EQ(doc.GetAxis(-1).GetAxisName(), "");
}

// GetAxis by slot picks the first axis for that slot, or with a type the first axis of that type;
// X1, X2, Y1 and Y2 fall back to the rigid axis of their parent.
TEST_F(OrvaneDoc, AxisForEachErrorMapSlot) {
    CCmmCalibrationTemplate plan;
    plan.GetAxisList() = {fixtures::PlannedAxis(AOM_X, AT_DEFLECTION, "X flex"),
                          fixtures::PlannedAxis(AOM_X, AT_RIGID, "X rigid"),
                          fixtures::PlannedAxis(AOM_Y, AT_RIGID, "Y rigid"),
                          fixtures::PlannedAxis(AOM_Z, AT_RIGID, "Z rigid"),
                          fixtures::PlannedAxis(AOM_Z, AT_DEFLECTION_LINE, "D line"),
                          fixtures::PlannedAxis(AOM_X, AT_DEFLECTION_1, "X1"),
                          fixtures::PlannedAxis(AOM_X, AT_DEFLECTION_2, "X2"),
                          fixtures::PlannedAxis(AOM_Y, AT_DEFLECTION_1, "Y1"),
                          fixtures::PlannedAxis(AOM_Y, AT_DEFLECTION_2, "Y2")};
    // A model of 0 is not negative, so FakeErrorMaps builds a map once a hook is set below.
    plan.SetCompModels(0, 0);

    struct Case {
        enAxis slot;
        const char* any;   // GetAxis(slot)
        const char* rigid; // GetAxis(slot, rigid)
    };
    // Without an error map, D gives nothing.
    const Case noMap[] = {{AXIS_X, "X flex", "X rigid"},
                          {AXIS_Y, "Y rigid", "Y rigid"},
                          {AXIS_Z, "Z rigid", "Z rigid"},
                          {AXIS_W, "", ""},
                          {AXIS_D, "", ""},
                          {AXIS_X1, "X1", "X rigid"},
                          {AXIS_X2, "X2", "X rigid"},
                          {AXIS_Y1, "Y1", "Y rigid"},
                          {AXIS_Y2, "Y2", "Y rigid"},
                          {AXIS_NONE, "", ""}};
    doc.Initialize(plan, WizardInfo("SN10"), false);
    for (const Case& c : noMap) {
        EXPECT_EQ(doc.GetAxis(c.slot).GetAxisName(), c.any) << c.slot;
        EXPECT_EQ(doc.GetAxis(c.slot, AT_RIGID).GetAxisName(), c.rigid) << c.slot;
    }
    EXPECT_EQ(doc.GetAxis(AXIS_X1, AT_DEFLECTION_1).GetAxisName(), "X1");

    // D with a map: the first Y axis when standard deflections are used and the machine type has
    // bit value 1 (the vertical bridge, 129), else the deflection line.
    struct DCase {
        int machineType;
        int32_t useStd;
        const char* any;
        const char* typed;
    };
    // Only machine type 129 with standard deflections maps D to the first Y axis; the other cases
    // use the deflection line.
    const DCase dCases[] = {{129, 1, "Y rigid", "Y rigid"},
                            {129, 0, "D line", ""},
                            {130, 1, "D line", ""},
                            {144, 1, "D line", ""}};
    for (const DCase& c : dCases) {
        std::vector<int> models;
        doc.SetErrorMapHook(FakeErrorMaps(c.machineType, &models));
        plan.UseStdDeflection(c.useStd);
        doc.Initialize(plan, WizardInfo("SN10"), false);
        ASSERT_NE(doc.GetErrorMap(), nullptr);
        EXPECT_EQ(doc.GetAxis(AXIS_D).GetAxisName(), c.any) << c.machineType << c.useStd;
        EXPECT_EQ(doc.GetAxis(AXIS_D, AT_DEFLECTION).GetAxisName(), c.typed) << c.machineType << c.useStd;
    }
    // Display index 2 is the third planned axis.
    doc.SetDisplayAxisIndex(2);
    EXPECT_EQ(doc.GetDisplayAxis().GetAxisName(), "Y rigid");
}

// The star is added only for a titled, modified document, and only once.
TEST_F(OrvaneDoc, TitleOfAModifiedDocumentShowsAStar) {
    doc.SetModifiedFlag(true);
    EXPECT_EQ(doc.GetTitle(), COrvaneDoc::kUntitledName);
    StartWizardDocument();
    // Saving a wizard document sets the title from the file name and clears the modified flag.
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_EQ(doc.GetTitle(), "SN1");
    doc.SetModifiedFlag(true);
    EXPECT_EQ(doc.GetTitle(), "SN1*");
    doc.SetModifiedFlag(true);
    EXPECT_EQ(doc.GetTitle(), "SN1*");
    // Setting the untitled name drops the star too.
    doc.SetTitle(COrvaneDoc::kUntitledName);
    EXPECT_EQ(doc.GetTitle(), COrvaneDoc::kUntitledName);
}

// SaveModified asks only for a modified document: No continues, Cancel stops, and Yes continues
// only when the save succeeds.
TEST_F(OrvaneDoc, SaveModifiedAsksAndStopsWhenTheSaveFails) {
    EXPECT_TRUE(doc.SaveModified()); // nothing changed: no question
    EXPECT_TRUE(prompt.Calls().empty());

    StartWizardDocument();
    const std::string question = "The calibration file has been modified.\nWould you like to save it?";
    prompt.QueueAnswer(fw::IDNO);
    EXPECT_TRUE(doc.SaveModified());
    prompt.QueueAnswer(fw::IDCANCEL);
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(prompt.Calls().size(), 2u);
    EXPECT_EQ(prompt.Calls()[0].text, question);
    // The question is shown with Yes, No and Cancel buttons and the exclamation icon.
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_YESNOCANCEL | fw::MB_ICONEXCLAMATION));

    // Yes, and the automatic folder is gone: the close must not go on.
    const std::string folder = m_dataFolder + "/SN1";
    // The folder is still empty here, since nothing was saved yet; a file in its place makes the
    // automatic save fail.
    rmdir(folder.c_str());
    WriteText(folder, "a file where the folder was");
    prompt.QueueAnswer(fw::IDYES);
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_TRUE(doc.IsModified());

    // With the folder back, Yes saves into it and clears the modified flag.
    unlink(folder.c_str());
    Paths::MakeFolders(folder);
    prompt.QueueAnswer(fw::IDYES);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(Paths::Exists(folder + "/SN1.ovd"));
}

// A wizard document with prompt-for-path 1 and no file at its path is saved there without a
// dialog, and each save also writes a numbered copy with the same bytes.
TEST_F(SaveCommand, NewWizardDocumentIsWrittenWithoutADialogAndNumbered) {
    StartWizardDocument();
    const std::string folder = m_dataFolder + "/SN1";
    ASSERT_EQ(doc.GetPathName(), folder + "/SN1.ovd");
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_TRUE(chooser.proposed.empty());
    EXPECT_TRUE(prompt.Calls().empty());
    EXPECT_EQ(doc.GetPromptForPath(), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(FileBytes(folder + "/SN1.ovd"), Image(doc));
    // The first save writes copy #1.
    EXPECT_EQ(FileBytes(folder + "/SN1#1.ovd"), Image(doc));

    doc.SetModifiedFlag(true);
    // The second save writes copy #2 and nothing beyond it.
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_TRUE(chooser.proposed.empty());
    EXPECT_TRUE(Paths::Exists(folder + "/SN1#2.ovd"));
    EXPECT_FALSE(Paths::Exists(folder + "/SN1#3.ovd"));
}

// The copy number is one above the highest <base>#<n>.ovd in the document's folder. Here SN1#3 and
// SN1#10 count; SN1#x, the .bak name, the SN10 name, the upper-case extension, the number with
// eleven digits and the copy in the parent do not, so the next copy is #11.
TEST_F(SaveCommand, NumberedCopyGoesOneAboveTheHighestInItsFolder) {
    StartWizardDocument();
    const std::string folder = m_dataFolder + "/SN1";
    for (const char* name : {"SN1#3.ovd", "SN1#10.ovd", "SN1#x.ovd", "SN1#12.ovd.bak", "SN10#50.ovd",
                             "SN1#20.OVD", "SN1#99999999999.ovd"})
        WriteText(folder + "/" + name, "older");
    // Copies elsewhere do not count.
    WriteText(m_dataFolder + "/SN1#40.ovd", "older");
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_TRUE(Paths::Exists(folder + "/SN1#11.ovd"));
    EXPECT_FALSE(Paths::Exists(folder + "/SN1#1.ovd"));
    // The existing copy #10 keeps its bytes.
    EXPECT_EQ(FileBytes(folder + "/SN1#10.ovd"), (std::vector<uint8_t>{'o', 'l', 'd', 'e', 'r'}));

    // A name with characters a pattern would read as wildcards is matched as it stands.
    CCalInfo info = WizardInfo("S[N]*");
    // Prompt-for-path 1 lets ModifyCalInfo set a new automatic path for the new serial.
    doc.SetPromptForPath(1);
    doc.ModifyCalInfo(info);
    const std::string odd = m_dataFolder + "/S[N]*";
    // SN#7.ovd would match S[N]* read as a pattern; only the literal S[N]*#2 counts, so the next
    // copy is #3.
    WriteText(odd + "/SN#7.ovd", "other");
    WriteText(odd + "/S[N]*#2.ovd", "older");
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_TRUE(Paths::Exists(odd + "/S[N]*#3.ovd"));
}

// With prompt-for-path 1 and a file already at the automatic path, the save goes to Save As,
// proposing that path. Cancel leaves the file untouched and writes no copy.
TEST_F(SaveCommand, ExistingFileWithPromptForPathOpensSaveAs) {
    StartWizardDocument();
    const std::string path = doc.GetPathName();
    WriteText(path, "earlier calibration");
    chooser.answers = {std::nullopt};
    EXPECT_FALSE(doc.OnFileSave());
    ASSERT_EQ(chooser.proposed, std::vector<std::string>{path});
    EXPECT_EQ(FileBytes(path).size(), 19u); // untouched
    EXPECT_FALSE(Paths::Exists(m_dataFolder + "/SN1/SN1#1.ovd"));
    EXPECT_TRUE(prompt.Calls().empty());
    EXPECT_EQ(doc.GetPromptForPath(), 1);
    EXPECT_TRUE(doc.IsModified());

    const std::string chosen = m_dataFolder + "/chosen.ovd";
    chooser.answers = {chosen};
    // The chosen path becomes the document's path and title, and its copy is numbered next to it.
    EXPECT_TRUE(doc.OnFileSave());
    EXPECT_EQ(doc.GetPathName(), chosen);
    EXPECT_EQ(doc.GetTitle(), "chosen");
    EXPECT_EQ(doc.GetPromptForPath(), 0);
    EXPECT_TRUE(Paths::Exists(m_dataFolder + "/chosen#1.ovd"));
    EXPECT_EQ(FileBytes(path).size(), 19u);
}

// With prompt-for-path 0 a read-only file produces an error message and then Save As; the locked
// file keeps its 6 bytes either way.
TEST_F(SaveCommand, ReadOnlyFileGoesToSaveAs) {
    StartWizardDocument();
    doc.SetPromptForPath(0);
    const std::string path = doc.GetPathName();
    WriteText(path, "locked");
    chmod(path.c_str(), 0444);
    chooser.answers = {std::nullopt};
    EXPECT_FALSE(doc.OnFileSave());
    EXPECT_EQ(chooser.proposed.size(), 1u);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{kSaveFailedText});
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONERROR));
    EXPECT_EQ(FileBytes(path).size(), 6u);

    chooser.answers = {m_dataFolder + "/copy.ovd"};
    EXPECT_TRUE(doc.OnFileSave());
    EXPECT_TRUE(Paths::Exists(m_dataFolder + "/copy.ovd"));
    EXPECT_EQ(FileBytes(path).size(), 6u);
}

// A path in a folder that does not exist is not created; the message ends with the system's text
// for ENOENT and no dialog opens.
TEST_F(SaveCommand, PathThatCannotBeCheckedShowsTheSystemText) {
    StartWizardDocument();
    const std::string path = m_dataFolder + "/no such folder/SN1.ovd";
    doc.SetPathName(path);
    EXPECT_FALSE(doc.OnFileSave());
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{kSaveFailedText + "\n\n" + path +
                                                      "\n\nCause: " + fw::SystemErrorText(ENOENT)});
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONERROR));
    EXPECT_FALSE(Paths::Exists(m_dataFolder + "/no such folder"));
    EXPECT_TRUE(chooser.proposed.empty());
    EXPECT_TRUE(doc.IsModified());
}

// For the automatic folder the message carries the system's own reason, captured from errno
// instead of assumed, so the test holds whatever error the system gives.
TEST_F(SaveCommand, AutomaticFolderThatCannotBeMadeOrWrittenIsNamedByTheSystemsText) {
    // Made where no one may make folders, and a folder that exists but takes no files.
    const std::string unmakable = "/sys/orvane-data";
    ASSERT_NE(mkdir(unmakable.c_str(), 0777), 0);
    const int notMade = errno;
    ASSERT_NE(access("/proc/self", W_OK | X_OK), 0);
    const int notWritable = errno;
    const struct Case {
        std::string root, serial, folder;
        int error;
    } cases[] = {{unmakable, "SN1", unmakable + "/SN1", notMade},
                 {"/proc", "self", "/proc/self", notWritable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // The new root takes effect on the next Initialize, which StartWizardDocument calls.
        m_app.SetDefFilePath(c.root);
        StartWizardDocument();
        // The serial self makes the automatic path /proc/self/self.ovd, in an existing folder that
        // takes no new files.
        doc.ModifyCalInfo(WizardInfo(c.serial));
        ASSERT_EQ(doc.GetPathName(), c.folder + "/" + c.serial + ".ovd");
        prompt.Clear();
        EXPECT_FALSE(doc.OnFileSave());
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{kSaveFailedText + "\n\n" + doc.GetPathName() +
                                                          "\n\nCause: " + fw::SystemErrorText(c.error)});
        EXPECT_TRUE(doc.IsModified());
    }

    // A folder of the automatic file that went away meanwhile is made again.
    m_app.SetDefFilePath(m_dataFolder);
    StartWizardDocument();
    const std::string folder = m_dataFolder + "/SN1";
    // The automatic folder removed after Initialize is made again by the save, without a message.
    ASSERT_EQ(rmdir(folder.c_str()), 0);
    prompt.Clear();
    EXPECT_TRUE(doc.OnFileSave());
    EXPECT_TRUE(prompt.Calls().empty());
    EXPECT_TRUE(Paths::Exists(folder + "/SN1.ovd"));
}

TEST_F(SaveCommand, WriteFailuresNameTheDocumentsFolderTheFileAndTheSystemsReason) {
    // The process file system refuses new files, whoever runs the test; a full disk refuses to let
    // a file grow (here: no file may grow at all).
    struct Case {
        std::string path;
        int32_t promptForPath;
        unsigned icon;
        bool full;
    };
    StartWizardDocument();
    ASSERT_TRUE(doc.OnFileSave());
    const std::string saved = doc.GetPathName();
    // Each case gives the path, the prompt-for-path value to set, the icon the message must carry
    // and whether file growth is blocked.
    std::vector<Case> cases = {
        {"/proc/self/SN1.ovd", 1, fw::MB_ICONINFORMATION, false}, // a new file that cannot be made
        {"/proc/self/comm", 0, fw::MB_ICONERROR, false},          // an existing file that cannot be replaced
        {saved, 0, fw::MB_ICONERROR, true},                       // a disk that is full
    };
    // A read-only folder of the operator's outside the data folder (the superuser writes anywhere).
    const std::string locked = testing_support::MakeTempFolder("locked");
    WriteText(locked + "/SN1.ovd", "kept");
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    // The superuser can write into a read-only folder, so that case is added only for others.
    if (geteuid() != 0)
        cases.push_back({locked + "/SN1.ovd", 0, fw::MB_ICONERROR, false});
    for (const Case& c : cases) {
        StartWizardDocument();
        doc.SetPathName(c.path);
        doc.SetPromptForPath(c.promptForPath);
        prompt.Clear();
        bool saved = true;
        {
            // The block on growing files holds only for this save and ends before the checks run.
            const std::optional<testing_support::NoFileMayGrow> full =
                c.full ? std::optional<testing_support::NoFileMayGrow>(std::in_place) : std::nullopt;
            saved = doc.OnFileSave();
        }
        EXPECT_FALSE(saved) << c.path;
        ASSERT_EQ(prompt.Calls().size(), 1u) << c.path;
        const std::string text = prompt.Calls()[0].text;
        // The default data folder's message only for a document in that folder.
        const std::string what =
            c.full ? kSaveFailedText
                   : fw::Format(fw::LoadString(63009).c_str(), c.path.substr(0, c.path.rfind('/')).c_str());
        const std::string head = what + "\n\n" + c.path + "\n\nCause: ";
        EXPECT_EQ(text.substr(0, head.size()), head) << text;
        // More than three characters follow the head, so the system's reason is there, whatever
        // its wording.
        EXPECT_GT(text.size(), head.size() + 3) << "the system's reason: " << text;
        if (c.full) {
            EXPECT_EQ(text.substr(head.size()), fw::SystemErrorText(EFBIG));
        }
        EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK, c.icon) << c.path;
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetPromptForPath(), c.promptForPath);
    }
    chmod(locked.c_str(), 0755);
    // Permissions are restored first so the file can be read, and it still holds the 4 bytes
    // written before.
    EXPECT_EQ(FileBytes(locked + "/SN1.ovd").size(), 4u) << "the file is as it was";
}

// A save checks whether the file changed on disk since this document last opened or saved it, and
// asks before overwriting: Cancel stops, No goes to Save As, Yes overwrites.
TEST_F(SaveCommand, AFileChangedByAnotherProgramIsNotOverwrittenWithoutAsking) {
    StartWizardDocument();
    ASSERT_TRUE(doc.OnFileSave());
    const std::string path = doc.GetPathName();
    // A second instance of the program on the same file.
    COrvaneDoc other;
    other.SetFileChooser(&chooser);
    ASSERT_TRUE(other.OpenDocument(path));
    other.SetModifiedFlag(true);
    // The file is as this document opened it, so the save does not ask.
    EXPECT_TRUE(other.OnFileSave()) << "unchanged on disk since it was opened: no question";
    EXPECT_TRUE(prompt.Calls().empty());

    // The first one deletes a run and saves; the second saves its own change.
    CAxisData axis = doc.GetAxis(0);
    axis.DeleteRun(0);
    doc.SetAxisDataAt(0, axis, false);
    // The second document's save changed the file after the first one saved, so the first is asked
    // too; the queued Yes lets it go on.
    prompt.QueueAnswer(fw::IDYES); // should the first be asked
    ASSERT_TRUE(doc.OnFileSave());
    ASSERT_EQ(prompt.Calls().size(), 1u) << "the second one's save was a change on disk too";
    prompt.Clear();
    const std::vector<uint8_t> firsts = FileBytes(path);
    const std::string question =
        fw::Format(COrvaneDoc::kChangedOnDisk, Paths::DisplayText(path, 200).c_str());

    other.SetModifiedFlag(true);
    prompt.QueueAnswer(fw::IDCANCEL);
    EXPECT_FALSE(other.OnFileSave());
    ASSERT_EQ(PromptTexts(), std::vector<std::string>{question});
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_TYPEMASK, unsigned(fw::MB_YESNOCANCEL));
    EXPECT_EQ(FileBytes(path), firsts) << "Cancel keeps what the other program saved";
    EXPECT_TRUE(other.IsModified());

    prompt.Clear();
    prompt.QueueAnswer(fw::IDNO);
    const std::string elsewhere = m_dataFolder + "/SN1 mine.ovd";
    // No leads to Save As, answered with a new path that becomes the document's own.
    chooser.answers = {elsewhere};
    EXPECT_TRUE(other.OnFileSave());
    EXPECT_EQ(FileBytes(path), firsts) << "Save As leaves it too";
    EXPECT_EQ(FileBytes(elsewhere), Image(other));
    EXPECT_EQ(other.GetPathName(), elsewhere);

    // Reopening the first path resets what the second document knows of the file, and the first
    // document's save then changes it again.
    ASSERT_TRUE(other.OpenDocument(path));
    ASSERT_TRUE(doc.OnFileSave()); // the first one saves again
    other.SetModifiedFlag(true);
    prompt.Clear();
    prompt.QueueAnswer(fw::IDYES);
    EXPECT_TRUE(other.OnFileSave());
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{question});
    EXPECT_EQ(FileBytes(path), Image(other)) << "Overwrite it";
    prompt.Clear();
    // The file now holds this document's own save, so no question is asked.
    EXPECT_TRUE(other.OnFileSave());
    EXPECT_TRUE(prompt.Calls().empty()) << "its own save is no change by another program";
}

// Temporary files two hours old are removed by the next save, while a fresh one, which may belong
// to a save under way, is kept.
TEST_F(SaveCommand, TemporaryFilesThatKilledSavesLeftGoWithTheNextSave) {
    StartWizardDocument();
    ASSERT_TRUE(doc.OnFileSave());
    const std::string folder = m_dataFolder + "/SN1";
    const auto leave = [&](const std::string& name, time_t age) {
        WriteText(folder + "/" + name, std::string(1000, 'x'));
        // Both access and modification times are set back by age seconds.
        const timespec times[2] = {{time(nullptr) - age, 0}, {time(nullptr) - age, 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, (folder + "/" + name).c_str(), times, 0), 0);
    };
    leave(".save.Ab12Cd", 7200);
    leave(".copy.Ef34Gh", 7200);
    leave(".save.Ij56Kl", 0); // another instance's save under way
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_FALSE(Paths::Exists(folder + "/.save.Ab12Cd"));
    EXPECT_FALSE(Paths::Exists(folder + "/.copy.Ef34Gh"));
    EXPECT_TRUE(Paths::Exists(folder + "/.save.Ij56Kl"));
}

// Two documents whose names use all 255 bytes save in place, and each keeps its own numbered
// copies under a shortened base.
TEST_F(SaveCommand, DocumentsUnderTheLongestNameTheFolderTakesAreSavedInPlaceEachWithItsOwnCopies) {
    StartWizardDocument();
    // 255 bytes, the limit of a file name: "A", 124 two-byte characters, one character that tells
    // the two documents apart and ".ovd". The copies' base is cut before the character that would
    // not fit and carries a digest of the whole name, so the two series never mix.
    std::string common = "A";
    // 124 two-byte characters after "A" give 249 bytes; the last two-byte character and ".ovd"
    // bring the name to 255.
    for (int i = 0; i < 124; ++i)
        common += "\xc3\xa4";
    const std::string folder = m_dataFolder + "/long";
    ASSERT_TRUE(Paths::MakeFolders(folder));
    const auto copiesOf = [&](const std::string& name) {
        std::map<std::string, std::vector<uint8_t>> copies;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string file = entry.path().filename().string();
            if (file != name)
                copies[file] = FileBytes(entry.path().string());
        }
        return copies;
    };

    std::map<std::string, std::vector<uint8_t>> before;
    for (const std::string last : {"\xc3\xb6", "\xc3\xbc"}) {
        const std::string base = common + last;
        SCOPED_TRACE(base);
        const std::string path = folder + "/" + base + ".ovd";
        ASSERT_EQ(base.size() + 4, 255u);
        {
            // Written directly rather than saved, so the document can open a file already at the
            // long path.
            const std::vector<uint8_t> image = Image(doc);
            std::FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr) << "the file system takes the name";
            std::fwrite(image.data(), 1, image.size(), file);
            std::fclose(file);
        }
        doc.SetModifiedFlag(false);
        ASSERT_TRUE(doc.OpenDocument(path));
        ASSERT_EQ(doc.GetPathName(), path);

        std::vector<std::vector<uint8_t>> saved;
        for (const int save : {1, 2}) {
            SCOPED_TRACE(save);
            CAxisData axis = doc.GetAxis(0);
            // The name changes with each save, so every save changes the document and its copies
            // differ.
            axis.SetAxisName(base.substr(250) + " saved " + std::to_string(save));
            doc.SetAxisData(&axis, false);
            ASSERT_TRUE(doc.IsModified());
            EXPECT_TRUE(doc.OnFileSave());
            EXPECT_EQ(PromptTexts(), std::vector<std::string>{});
            EXPECT_FALSE(doc.IsModified());
            EXPECT_EQ(FileBytes(path), Image(doc));
            saved.push_back(Image(doc));
        }
        // This document's copies are numbered 1 and 2 under one base and hold its own saves.
        std::map<std::string, std::vector<uint8_t>> own;
        // Leaves out the copies of the first document and its own file, so only this document's
        // copies remain.
        for (const auto& [file, bytes] : copiesOf(base + ".ovd"))
            if (!before.count(file) && file != common + "\xc3\xb6.ovd")
                own[file] = bytes;
        ASSERT_EQ(own.size(), 2u) << "the document's two copies, no temporary file";
        const std::string first = own.begin()->first;
        const std::string copyBase = first.substr(0, first.rfind('#'));
        // The copy base keeps the first 231 bytes of the name.
        EXPECT_EQ(copyBase.compare(0, 231, base, 0, 231), 0) << copyBase;
        // 15 bytes stay free for '#', up to ten digits and ".ovd": 1 + 10 + 4 = 15.
        EXPECT_LE(copyBase.size() + 15, 255u);
        EXPECT_EQ(own[copyBase + "#1.ovd"], saved[0]);
        EXPECT_EQ(own[copyBase + "#2.ovd"], saved[1]);
        before.insert(own.begin(), own.end());
    }
    // Two copies for each of the two documents.
    EXPECT_EQ(before.size(), 4u);
}

TEST_F(SaveCommand, TheNumberedCopyIsMadeWhereHardLinksAreRefused) {
    StartWizardDocument();
    // Links are refused only for this save and allowed again before the assertion, which could end
    // the test early.
    testing_support::SystemCallFaults::RefuseLinks(true);
    const bool saved = doc.OnFileSave();
    testing_support::SystemCallFaults::RefuseLinks(false);
    ASSERT_TRUE(saved);
    EXPECT_EQ(FileBytes(m_dataFolder + "/SN1/SN1#1.ovd"), Image(doc));
}

// An untitled document goes to the dialog, proposing the untitled name with the extension.
TEST_F(SaveCommand, SaveAsAndAnUntitledSaveAskForTheFile) {
    ASSERT_TRUE(doc.NewDocument());
    doc.SetModifiedFlag(true);
    chooser.answers = {std::nullopt};
    EXPECT_FALSE(doc.OnFileSave());
    EXPECT_EQ(chooser.proposed, std::vector<std::string>{"Untitled Calibration Document.ovd"});

    const std::string chosen = m_dataFolder + "/plain.ovd";
    chooser.answers = {chosen};
    EXPECT_TRUE(doc.OnFileSaveAs());
    EXPECT_EQ(doc.GetPathName(), chosen);
    EXPECT_EQ(doc.GetPromptForPath(), 0);
    EXPECT_TRUE(Paths::Exists(m_dataFolder + "/plain#1.ovd"));

    // A write that fails behind the dialog is reported there.
    chooser.answers = {std::string("/proc/self/x.ovd")};
    EXPECT_FALSE(doc.OnFileSaveAs());
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text.rfind("Failed to save document.", 0), 0u);
    EXPECT_EQ(doc.GetPathName(), chosen);

    // Without a file dialog (no windows) nothing is saved.
    doc.SetFileChooser(nullptr);
    EXPECT_FALSE(doc.OnFileSaveAs());
}

// DeleteContents empties the axes, cal info, template and map and resets the offset lines, but the
// fixture correction stays and the document is left unmodified.
TEST_F(OrvaneDoc, DeleteContentsKeepsTheFixtureCorrection) {
    std::vector<int> models;
    doc.SetErrorMapHook(FakeErrorMaps(129, &models));
    doc.Initialize(fixtures::FilledTemplate(), WizardInfo("SN11"), false);
    doc.SetFixCorrData(CFixCorrData(1, 2, 3, 4, 5, 6));
    doc.SetOffsetLines(1);
    doc.DeleteContents();
    EXPECT_EQ(doc.GetAxisCount(), 0);
    EXPECT_EQ(doc.GetCalInfo().GetCmmSerialNo(), "");
    EXPECT_EQ(doc.GetCalTemplate().GetDescription(), "");
    EXPECT_EQ(doc.GetFixCorrData(), CFixCorrData(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(doc.GetOffsetLines(), 0);
    EXPECT_EQ(doc.GetErrorMap(), nullptr);
    EXPECT_FALSE(doc.IsModified());
}

} // namespace
