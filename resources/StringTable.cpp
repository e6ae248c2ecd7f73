/*
 * Maps fixed numeric ids to English texts for dialogs, menus, file filters and messages, and
 * serves them through LoadString and HasString. The texts sit in a constant array of id and text
 * pairs. On the first lookup, Table copies them into a hash map keyed by id, and every later call
 * searches that map. Many texts hold printf-style fields such as %s, %i or %.10g, which LoadString
 * returns unfilled for the caller to format, and \n escapes that split a message over lines.
 */
#include "framework/core/StringTable.h"

#include <unordered_map>

namespace {

// One row of the text table: the id a caller looks up and the text returned for it. Rows in
// kStrings are written as aggregate initialisers, so field order matters: id first, then text.
struct StringEntry {
    // Key of the row. The lookup map is keyed on it, so two rows sharing an id would collapse into
    // one entry.
    unsigned id;
    // Points at a string literal, which lives for the whole program, so the map and its callers
    // can hold the pointer without copying or freeing it.
    const char* text;
};

// The texts, grouped by the part of the program that shows them. Order does not matter.
const StringEntry kStrings[] = {
    // --- application ---
    {61500, "Defaults"},

    // --- message box ---
    {9001, "&OK"},
    {9002, "&Cancel"},
    {9003, "&Abort"},
    {9004, "&Retry"},
    {9005, "&Ignore"},
    {9006, "&Yes"},
    {9007, "&No"},
    {9008, "Yes to &all"},
    {9009, "No to a&ll"},
    {9010, "&Help"},
    {9011, "&Continue"},
    {9012, "&Skip"},
    {9013, "Skip &all"},
    {9014, "Ignore &all"},
    {9015, "Don't display this &message again."},
    {9016, "Don't ask this &question again."},
    {9017, "&Sign up"},

    // --- document ---
    {63003,
     "The file could not be saved to the default file directory.\nPlease go to the Tools | Options... dialog "
     "and verify the validity\n of the \"Default File Path\" by clicking on the \"Browse...\" button\nand "
     "re-selecting the folder.\nOptionally you can try the \"Save As...\" command in the File menu."},
    {63009,
     "The file could not be saved to the folder\n%s\n\nPlease check that the folder exists and that you "
     "may write to it,\nor try the \"Save As...\" command in the File menu."},
    {61607, "Error"},
    {61678, "No Template (imported)"},
    {61679, "No personnel specified (imported)"},
    {61680, "Imported data file"},
    {63080, "The file contains no data."},
    {63081, "Incorrect file format."},
    {63082, "No parameter found in current line."},
    {63085, "The data file has been corrupted or improperly modified."},
    {63086, "The CMM type specified in the data file is not\n supported by this version of Orvane."},
    {63120, "System Error Loading Application"},
    {63502, "You are about to import an version of a\nZIR data file that has not been tested."},
    {65469, "The file could not be saved because there is an existing read-only file with the same "
            "name.\nPlease select a different file name."},
    {65470, "A file with the same file name already exists.\nDo you want to overwrite the existing file?"},
    {65790, "Line %i, field \"%s\": "},
    {65791, "\"%s\" is not a finite number.\nNothing was imported."},
    {65792, "\"%s\" is not a whole number.\nNothing was imported."},
    {65793, "\"%s\" is no increment: a run steps by an increment other than 0.\nNothing was imported."},
    {65794, "The %s.\nNothing was imported."},
    {65795, "an axis that holds runs has it above its Actual Negative Limit of %.10g mm"},
    {65796, "an axis that holds runs steps by an increment above 0 mm"},
    {65797, "an axis takes at most %i steps each way of a run, so its travel of %.10g mm between the "
            "offsets needs an increment of at least %.10g mm"},

    // document commands
    {61667, "Import"},
    {62002, "Browse for fixture correction file..."},
    {62006, "Browse for ASCII data file..."},
    {62094, "Select Data for Errormap Calculation..."},
    {62201, "(ASCII) Text Files (*.txt) | *.txt||"},
    {62204, "Fixture Correction Data Files (*.fcd) | *.fcd||"},

    // --- errormap ---
    {61668, "Export"},
    {62008, "Export CMM volumetric compensation file..."},
    {62003, "Browse for Volumetric Compensation File..."},
    {62206, "T&K VolComp File (*.cmp) |*.cmp|QMX VolComp File (*.dat) |*.dat||"},
    {61524, ".cmp"},
    {61523, ".dat"},
    {63072, "The VolComp file could not be exported."},
    {65725, "The error map was not calculated"},
    {65726, "The compensation file was not written"},
    {65727, "%s because run %i of the %s holds\n%s at step %i of the %s (%.3f mm along the axis).\n%s\n"
            "Delete that error of the run (Graph > Delete Selected Error of) and measure it again."},
    {65728, "%s because run %i of the %s holds\n%s at step %i of the %s (%.3f mm along the axis):\n"
            "it changed by %.4f mm from step %i, %.3f mm away.\n%s\n"
            "Delete that error of the run (Graph > Delete Selected Error of) and measure it again."},
    {65781, "The %s takes only %i steps in each direction of a run: the error map needs at least %i steps "
            "per axis, so F9 cannot calculate a map from its data."},

    // --- instruments ---
    {63006, "The following error has been reported by the CMM while reading the current position:\n\n"},
    {65710, "The connection to the CMM controller was lost%s.\n\nCheck that the controller is switched on and its "
            "cable is plugged in, then connect the CMM again: Tools > Equipment Manager (F10), the CMM, Connect."},
    {65711, "The CMM controller did not answer %s in time%s. The line to it is still connected: the next "
            "command tries again."},
    {65712, "The CMM controller kept sending: %i lines came without the end of its answer or a pause. Check "
            "that the controller's line and the port are set to the same speed."},
    {65713, "the status request"},
    {65714, "the command \"%s\""},
    {65715, "The CMM controller sent a damaged answer to the status request: \"%s\" is not a status. The "
            "line to it is still connected: the next command tries again."},
    {65716, "The CMM controller answered that it is busy: the machine is still moving or homing. Wait until "
            "it stands still, then connect the CMM again."},
    {61566, "CMM Error"},
    {65060,
     "The current LASER configuration file does not match\nthe connected API LASER (Serial No.: %s).\n\n"
     "Please select the appropriate file."},
    {62200, "Configuration Files (*.cnf) | *.cnf||"},
    {65200, "CMM connection not alive."},
    {65204, "Not Connected"},
    {65250, "CMM initialization error."},
    {65050, "Initialization error."},
    {65090, "Initialization error"},
    {65093, "Initialization error"},
    {65784, "Orvane is reading the properties of the selected equipment..."},

    // --- cmm ---
    {65464, "The following configured sensor(s)\nare not working properly:\n\n"},
    {65465, "Part Sensor"},
    {61602, "X - Axis"},
    {61603, "Y - Axis"},
    {61604, "Z - Axis"},

    // --- runs ---
    {61585, "Waiting..."},
    {61587, "Waiting..."},
    {61658, "Run %i of %i: Executing step %i of %i of the out-run (est. %i min remaining)..."},
    {61659, "Run %i of %i: Executing step %i of %i of the in-run  (est. %i min remaining)..."},
    {62141, "The current version of Orvane supports up to eight runs. At this point you have completed eight "
            "runs. If you wish to collect more data for this axis, please delete at least one run first."},
    {65490,
     "The offline laser measures no sideways move, so the sign test of this run cannot see the machine "
     "move across the axis: straightness and roll cannot be measured with it.\nConnect a laser that "
     "measures straightness and start the run again."},
    {63007, "During the process of setting the velocities\nthe following error has been reported from\nthe "
            "CMM:\n\n"},
    {63008,
     "During the process of setting the accelerations\nthe following error has been reported from\nthe "
     "CMM:\n\n"},
    {65466, "LASER: Averaging, Current Sample = %i"},
    {65467, "Data collection for the current axis done.\nElapsed time %i minutes and %i seconds."},
    {65468, "Run %i of %i: Executing step %i of %i of the out-run..."},
    {65720, "Run %i was already complete and was kept."},
    {65721, "The CMM could not be given up at the end of the data collection:\n\n%s\n\nShould it not answer "
            "now, connect it again in Tools > Equipment Manager."},
    {65722, "The 1-D laser could not be given up at the end of the data collection:\n\n%s\n\nShould it not "
            "answer now, connect it again in Tools > Equipment Manager."},
    {65723,
     "Step %i of the %s of run %i gave %s at %s:\nit changed by %.4f mm from step %i, %.3f mm away.\n%s%s\n"
     "The run was stopped and not kept. Check the beam and the alignment of the laser,\nthen measure the "
     "run again."},
    {65724, "No machine's error changes between two neighbouring steps by more than 1 % of the travel\n"
            "between them and 0.05 mm, so this reading cannot be right: the laser may have stopped\n"
            "following the machine, or its beam was lost."},
    {65740, "The CMM controller did not give %s.\n\nThe dialog leaves what could not be read unset: Start reads "
            "the compensation again, and a probe pin field left empty must be filled in before a test."},
    {65741, "Data collection aborted!\nThe CMM controller did not give %s, read again for this test: the test "
            "would not be stored with the compensation the controller really uses."},
    {65742, "The CMM controller did not give %s.\n\nThe templates cannot be checked against the CMM: connect "
            "it again (Tools > Equipment Manager) and open the wizard again."},
    {65743, "The CMM controller did not give whether its temperature compensation is on: the laser's "
            "expansion compensation cannot be set to match it, and the run is not started."},
    {65744, "The CMM controller did not give the state of its temperature sensors: the calibration cannot "
            "rely on sensors it did not report on."},
    {65745, "The CMM controller did not give whether its volumetric compensation is on: the positions it "
            "reports cannot be scaled to the machine's, and the run is stopped."},
    {65746, "The CMM controller did not give whether it is in emergency stop: the machine is not moved "
            "on a state it did not report, and data collection stops."},
    {65798, "The calibration file %s exists already.\n\nA new, empty calibration document takes its place; "
            "the existing file is kept as its numbered copy %s in the same folder.\n\nClick OK to start "
            "the new calibration, or Cancel to go back."},
    {65799, "The existing calibration file %s cannot be kept as a numbered copy.\n\nCause: %s\n\nNothing "
            "was written: load the existing data, or enter another serial number."},
    {65760, "Data collection stopped on a fault: the run was not completed"},
    {65761, "Data collection aborted: run %i was complete and was kept"},
    {65783, "Start the run anyway?"},

    // --- shell ---
    {62040, "Standard Toolbar"},
    {62041, "Monitor Toolbar"},
    {62042, "Graph Toolbar for Measured Data"},
    {62043, "Report Toolbar"},
    {62044, "Import\\Export Toolbar "},
    {62045, "Table Toolbar"},
    {62046, "Views Toolbar"},
    {62047, "Graph Toolbar for Errormap"},
    {62048, "1-D LASER Toolbar"},
    {61830, "Abort Data Collection"},
    {65437, "Data collection finished"},
    {62138, "Orvane is currently collecting calibration data.\nIf you want to exit the application,\nwait until data "
            "collection is finished\nor cancel the data collection first."},
    {63501, "The data collection wizard is currently open.\nAre you sure to exit Orvane?"},
    {63230, "A problem occurred. Try to open a new file. If that\ndoesn't work, please close the application and run "
            "it again."},
    {63231, "Problem: CMainFrame::SwitchToView() can not find any views!"},
    {63232, "Problem creating a view in CMainFrame::SwitchToView()"},
    {62145, "Changing paper orientation for default printer to portrait.\nPlease wait..."},
    {62146, "Changing paper orientation for default printer to landscape.\nPlease wait..."},
    {65717, "The CMM was connected again after Direct Comm: any command left unfinished in the terminal "
            "program was thrown away, not carried out."},
    {65785, "Orvane is reading the CMM for the calibration wizard..."},

    // --- views ---

    // --- docdialogs ---
    {65782, "Save the template anyway?"},

    // --- exporter ---
    {62202, "VolComp File (*.cmp) |*.cmp||"},
};

// Returns the id-to-text map, building it once on the first call from either lookup function;
// every later call returns the same object.
const std::unordered_map<unsigned, const char*>& Table() {
    // A function-local static with a lambda initialiser: C++ runs the lambda once, on first entry,
    // and makes other threads that arrive meanwhile wait for it, so concurrent first lookups all
    // see a complete map. Being const, the map is only read afterwards.
    static const std::unordered_map<unsigned, const char*> table = [] {
        // Built in a local and returned by value so that the static itself can be const; the
        // result is moved or elided into place rather than copied entry by entry.
        std::unordered_map<unsigned, const char*> t;
        // Visits every row in listing order. emplace never overwrites an existing key, so if two
        // rows carried the same id the one listed first would win and the later one would be
        // dropped silently.
        for (const StringEntry& e : kStrings)
            t.emplace(e.id, e.text);
        return t;
    }();
    // Because the map is never modified after construction, references and iterators into it stay
    // valid for the rest of the program.
    return table;
}

} // namespace

namespace fw {

// Returns a copy of the text stored under id, or an empty string when no row has that id. For a
// text with format fields the caller gets the raw pattern: the row "Line %i, field \"%s\": " comes
// back with its %i and %s unchanged, ready to be passed to a formatting call together with the
// line number and field name.
std::string LoadString(unsigned id) {
    // A single hash lookup; Table() builds the map first if this is the first call in the program.
    auto it = Table().find(id);
    // The std::string constructor copies the characters out of the literal, so the caller owns and
    // may change its result. A miss yields a default-constructed empty string rather than an error
    // or exception.
    return it == Table().end() ? std::string() : std::string(it->second);
}

// Tells whether any row carries this id, which LoadString's empty result on a miss cannot show by
// itself.
bool HasString(unsigned id) {
    // count on a map with unique keys is only ever 0 or 1, so this is a plain presence test.
    return Table().count(id) != 0;
}

} // namespace fw
