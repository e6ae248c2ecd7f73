/*
 * Builds a modal table of check boxes, one per data type and run, with an axis choice above it and
 * a per-run "All" row below it, over a CSelectDataModel copy of the selection. Every click goes to
 * the model first, and ShowAxis then repaints every radio button and box from the model, so the
 * widgets keep no state of their own. After exec returns, the caller reads the edited table and
 * axis through GetTable and GetAxis.
 */
#include "docdialogs/DlgSelectData.h"

#include "framework/qt/QtText.h"
#include "widgets/FitText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One label per type row of the grid, in the order of the type index t.
constexpr const char* kTypeNames[CDataSelection::kTypes] = {"Linear", "Hor. Str.", "Ver. Str.",
                                                            "Roll",   "Pitch",     "Yaw"};

// Maps the model's three-way state onto Qt's; any value other than ticked or indeterminate shows
// as unchecked.
Qt::CheckState ToQt(CSelectDataModel::Check check) {
    switch (check) {
    case CSelectDataModel::kTicked:
        return Qt::Checked;
    case CSelectDataModel::kIndeterminate:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

} // namespace

CDlgSelectData::CDlgSelectData(const CDataSelection& table, int axis, QWidget* parent)
    : QDialog(parent), m_model(table, axis) {
    setWindowTitle("Select Data");
    auto* layout = new QVBoxLayout(this);
    auto* axes = new QGroupBox("Axis", this);
    auto* axesRow = new QHBoxLayout(axes);
    for (int a = 0; a < CDataSelection::kAxes; ++a) {
        // The ampersand makes X, Y or Z the keyboard mnemonic; the radios share the group box as
        // parent, so Qt keeps only one of them checked.
        auto* radio = new QRadioButton(QString("&%1").arg(QChar("XYZ"[a])), axes);
        radio->setObjectName(QString("axis%1").arg(a));
        axesRow->addWidget(radio);
        m_axes[size_t(a)] = radio;
        // Switching the axis in the model is followed by a full redraw, because the box states are
        // read again for the new axis.
        connect(radio, &QRadioButton::clicked, this, [this, a] {
            m_model.SelectAxis(a);
            ShowAxis();
        });
    }
    axesRow->addStretch();
    layout->addWidget(axes);

    auto* runs = new QGroupBox("Runs", this);
    auto* grid = new QGridLayout(runs);
    // Row 0 numbers the runs from 1. The type rows follow at 1..kTypes and the "All" row at kTypes
    // + 1, each shifted one column right of the label column.
    for (int r = 0; r < CDataSelection::kRuns; ++r) {
        auto* header = new QLabel(QString::number(r + 1), runs);
        header->setAlignment(Qt::AlignCenter);
        grid->addWidget(header, 0, r + 1);
    }
    for (int t = 0; t < CDataSelection::kTypes; ++t) {
        grid->addWidget(new QLabel(kTypeNames[t], runs), t + 1, 0);
        for (int r = 0; r < CDataSelection::kRuns; ++r) {
            auto* box = new QCheckBox(runs);
            // Object names let the controls be found by name, e.g. "box_2_0" for type 2, run 0.
            box->setObjectName(QString("box_%1_%2").arg(t).arg(r));
            grid->addWidget(box, t + 1, r + 1, Qt::AlignCenter);
            m_boxes[size_t(t)][size_t(r)] = box;
            connect(box, &QCheckBox::clicked, this, [this, t, r] { OnTypeClicked(t, r); });
        }
    }
    grid->addWidget(new QLabel("All", runs), CDataSelection::kTypes + 1, 0);
    for (int r = 0; r < CDataSelection::kRuns; ++r) {
        auto* all = new QCheckBox(runs);
        all->setObjectName(QString("all_%1").arg(r));
        grid->addWidget(all, CDataSelection::kTypes + 1, r + 1, Qt::AlignCenter);
        m_all[size_t(r)] = all;
        connect(all, &QCheckBox::clicked, this, [this, r] { OnAllClicked(r); });
    }
    layout->addWidget(runs);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Initial paint from the model; without it the boxes would stay unchecked until the first
    // click.
    ShowAxis();
}

void CDlgSelectData::SetTitle(const std::string& title) {
    // An empty title keeps "Select Data".
    if (title.empty())
        return;
    setWindowTitle(fw::qt::ToQString(title));
    FitWindowTitle(this);
}

void CDlgSelectData::ShowAxis() {
    // Rewrites every control from the model, including the one just clicked, so a change the model
    // refuses or spreads to other boxes is shown at once.
    m_axes[size_t(m_model.Axis())]->setChecked(true);
    for (int t = 0; t < CDataSelection::kTypes; ++t)
        for (int r = 0; r < CDataSelection::kRuns; ++r) {
            const CSelectDataModel::Box state = m_model.TypeBox(t, r);
            QCheckBox* box = m_boxes[size_t(t)][size_t(r)];
            // Only a stored "partly" shows the third state; a click makes the box two-state again.
            box->setTristate(state.check == CSelectDataModel::kIndeterminate);
            box->setCheckState(ToQt(state.check));
            box->setEnabled(state.enabled);
        }
    for (int r = 0; r < CDataSelection::kRuns; ++r) {
        const CSelectDataModel::Box state = m_model.AllBox(r);
        // An "All" box has only two states here: anything but ticked, including indeterminate,
        // shows unchecked.
        m_all[size_t(r)]->setChecked(state.check == CSelectDataModel::kTicked);
        m_all[size_t(r)]->setEnabled(state.enabled);
    }
}

// Runs after Qt has toggled the box, so checkState is already the new state. A tristate box
// (stored partly) moves on to Checked when clicked and so becomes ticked; every state other than
// Checked is sent as cleared.
void CDlgSelectData::OnTypeClicked(int type, int run) {
    QCheckBox* box = m_boxes[size_t(type)][size_t(run)];
    m_model.SetType(
        type, run, box->checkState() == Qt::Checked ? CSelectDataModel::kTicked : CSelectDataModel::kCleared);
    ShowAxis();
}

void CDlgSelectData::OnAllClicked(int run) {
    // isChecked already reflects the click; the redraw then shows whatever SetAll changed in the
    // model.
    m_model.SetAll(run, m_all[size_t(run)]->isChecked());
    ShowAxis();
}
