#pragma once

#include <QIcon>
#include <QListWidget>

// A list of choices drawn as 36-pixel rows, each with an icon and its text: either the item's own
// icon or one standard icon for every row.
class CIconListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CIconListBox(QWidget* parent = nullptr);

    // Adds a row with the text; with a standard icon set, that icon is kept with the row.
    int AddString(const QString& text);
    // Adds a row with an empty text and the icon.
    int AddIcon(const QIcon& icon);
    // A null icon (an icon that failed to load) is ignored.
    void SetStandardIcon(const QIcon& icon);

    const QIcon& StandardIcon() const { return m_standardIcon; }
    // The icon a row shows: the standard icon when one is set, else the row's own.
    QIcon RowIcon(int row) const;

private:
    QIcon m_standardIcon;
};
