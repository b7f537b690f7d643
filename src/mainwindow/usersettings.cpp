#include "usersettings.h"

namespace vantorello {

namespace {

const QString recentKey = QStringLiteral("recent/sets");
const QString openLastKey = QStringLiteral("recent/openLastAtStart");
const QString startStopKeyKey = QStringLiteral("keys/startStop");

} // namespace

UserSettings::UserSettings()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vantorello"),
                 QStringLiteral("vantorello")) {}

QStringList UserSettings::recentSets() const {
    QStringList sets;
    // Whatever else a hand-edited file holds there, only names, each once, and no more.
    for (const QString& path : m_settings.value(recentKey).toStringList())
        if (!path.isEmpty() && !sets.contains(path) && sets.size() < mostRecent)
            sets.append(path);
    return sets;
}

void UserSettings::addRecentSet(const QString& path) {
    QStringList sets = recentSets();
    sets.removeAll(path);
    sets.prepend(path);
    while (sets.size() > mostRecent)
        sets.removeLast();
    m_settings.setValue(recentKey, sets);
}

void UserSettings::removeRecentSet(const QString& path) {
    QStringList sets = recentSets();
    sets.removeAll(path);
    m_settings.setValue(recentKey, sets);
}

bool UserSettings::openLastAtStart() const {
    return m_settings.value(openLastKey, false).toBool();
}

void UserSettings::setOpenLastAtStart(bool on) {
    m_settings.setValue(openLastKey, on);
}

KeyCombination UserSettings::startStopKey() const {
    const auto key =
        KeyCombination::fromText(m_settings.value(startStopKeyKey).toString().toStdString());
    return key && key->unsuitability().empty() ? *key : KeyCombination();
}

void UserSettings::setStartStopKey(const KeyCombination& key) {
    m_settings.setValue(startStopKeyKey, QString::fromStdString(key.text()));
}

} // namespace vantorello
