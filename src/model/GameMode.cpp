/*
 * Maps each GameMode to the server's name and back through the single table names, so both
 * directions use the same pairs; hasItems separates item runs from route runs.
 */
#include "model/GameMode.h"

namespace gameMode {

namespace {

struct Named
{
    GameMode mode;
    const char16_t *name;
};

constexpr Named names[] = {
    {GameMode::Free, u"Running"},
    {GameMode::School, u"IsSchool"},
    {GameMode::Together, u"YuePao"},
    {GameMode::Race, u"GameRace"},
};

} // namespace

QString serverName(GameMode mode)
{
    for (const Named &named : names)
        if (named.mode == mode)
            return QString::fromUtf16(named.name);
    // A mode missing from the table gives an empty text.
    return {};
}

std::optional<GameMode> fromServerName(const QString &name)
{
    for (const Named &named : names)
        if (name == QStringView(named.name))
            return named.mode;
    return std::nullopt;
}

bool hasItems(GameMode mode)
{
    return mode == GameMode::Free || mode == GameMode::Together;
}

} // namespace gameMode
