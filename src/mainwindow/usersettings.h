// The user's own settings, kept between sessions: the recent sets, whether the last one
// opens at start, the start/stop key. An ini file in the user's configuration folder
// (XDG_CONFIG_HOME on Linux), the registry on Windows.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include "platform/keycombination.h"

namespace vantorello {

class UserSettings {
  public:
    UserSettings();

    // Newest first, at most mostRecent, each once.
    QStringList recentSets() const;
    void addRecentSet(const QString& path);
    void removeRecentSet(const QString& path);
    static constexpr int mostRecent = 5;

    bool openLastAtStart() const;
    void setOpenLastAtStart(bool on);

    // F6 unless another was chosen; a stored text that names no key that can be one (a
    // hand-edited file) is F6 too.
    KeyCombination startStopKey() const;
    void setStartStopKey(const KeyCombination& key);

  private:
    QSettings m_settings;
};

} // namespace vantorello
