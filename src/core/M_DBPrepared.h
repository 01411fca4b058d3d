#pragma once
#include <QString>
#include <functional>
#include <optional>

// What `copy` answers, which makes a new file from the prepared file `prepared` of the program
// folder; nothing, as when the folder has none, when the prepared file proves damaged (it cannot
// be read as a database): that is logged with `source`, without a popup, and `copy` leaves no
// file behind then.
std::optional<bool> DBFromPreparedUnlessDamaged(const QString& prepared, const QString& source,
                                                const std::function<std::optional<bool>()>& copy);
