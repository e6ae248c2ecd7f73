/*
 * Turns '|'-separated label and pattern texts into Qt's ';;'-joined name filters.
 */
#include "shell/FileFilter.h"

#include "framework/qt/QtText.h"

#include <QStringList>

QString CFileFilter::ToQt(const std::string& filter) {
    // Pairs of label and pattern separated by '|'; a plain label stands alone.
    const QStringList parts = fw::qt::ToQString(filter).split('|');
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString label = parts[i].trimmed();
        if (label.isEmpty())
            continue;
        // A label that already holds '(' is kept as it is and its pattern part is skipped;
        // "Text|*.txt;*.csv" gives "Text (*.txt *.csv)".
        if (i + 1 < parts.size() && !label.contains('(')) {
            entries << QString("%1 (%2)").arg(label, parts[i + 1].trimmed().replace(';', ' '));
            ++i;
        } else {
            entries << label;
            ++i;
        }
    }
    // A text with no nonempty label is passed through whole.
    if (entries.isEmpty())
        entries << fw::qt::ToQString(filter);
    return entries.join(";;");
}
