/*
 * Checks stored list orders and builds the preset sort menu. A stored order must equal a known
 * text, because it is appended to SQL as it stands.
 */
#include "signals/SignalSort.h"

#include "core/data/M_ErrorLog.h"

QString SignalSortTextChecked(const QString& stored, const QString& source)
{
    if (stored.isEmpty() || kSignalSortTexts.contains(stored))
        return stored;
    ELogFailure(0, "Unknown list order ignored: " + stored, source);
    return QString();
}

QList<PresetSortChoice> PresetSortChoices()
{
    QList<PresetSortChoice> choices = {
        {"All Ascending", {1, 2, 3, 4, 5}, true}, {"All Decending", {1, 2, 3, 4, 5}, false}, {"-", {}, true}};
    const QStringList attributes = {"Type", "System", "Format/Coding", "Modulate", "Transport"};
    // Two entries per attribute, so five attributes and the three entries above give 13.
    for (int col = 1; col <= int(attributes.size()); ++col) {
        choices.append({attributes[col - 1] + " Ascending", {col}, true});
        choices.append({attributes[col - 1] + " Decending", {col}, false});
    }
    return choices;
}
