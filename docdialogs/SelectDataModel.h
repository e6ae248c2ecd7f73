#pragma once

#include "document/DataSelection.h"

// The boxes of the data-selection dialog over its flag table: the shown CMM axis, one box per data
// type and run (disabled without data, else cleared, ticked or indeterminate) and one "All" box
// per run. The dialog forwards clicks and reads the states back.
class CSelectDataModel {
public:
    enum Check { kCleared = 0, kTicked = 1, kIndeterminate = 2 };
    struct Box {
        bool enabled = false;
        Check check = kCleared;
    };

    // An axis outside 0..2 shows X.
    CSelectDataModel(const CDataSelection& table, int axis);

    int Axis() const { return m_axis; }
    // Shows another axis; the boxes' states already live in the table.
    void SelectAxis(int axis);
    Box TypeBox(int type, int run) const;
    Box AllBox(int run) const;
    // A click on a type box sets it to the state the box now shows.
    void SetType(int type, int run, Check check);
    // A click on the "All" box: every type of the run that has data takes its state.
    void SetAll(int run, bool ticked);
    const CDataSelection& Table() const { return m_table; }

private:
    CDataSelection m_table;
    int m_axis = 0;
};
