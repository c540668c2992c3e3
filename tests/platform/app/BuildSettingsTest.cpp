/*
 * Tests BuildSettings, which gives the server and share-site addresses and the keys of the bundled
 * Info.json resource. An environment variable overrides the built-in address. EnvironmentOverride
 * sets or unsets a variable for one scope and puts back its previous state when destroyed, so loop
 * cases do not leak into each other or into later tests. The address tests run once for each
 * variable and reader pair.
 */
#include "platform/app/BuildSettings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using platform::BuildSettings;

namespace {

// Sets an environment variable for the test and puts back what was there.
class EnvironmentOverride
{
public:
    EnvironmentOverride(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
    {
        // A null QByteArray unsets the variable, while an empty one leaves it set but empty.
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    // This puts back exactly what was there: a variable that was unset is removed, not left empty.
    ~EnvironmentOverride() { m_wasSet ? qputenv(m_name, m_previous) : qunsetenv(m_name); }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_previous;
};

struct AddressSetting
{
    const char *environmentVariable;
    QString (*read)();
};

class BuildSettingsAddressTest : public ::testing::TestWithParam<AddressSetting>
{
};

TEST_P(BuildSettingsAddressTest, EnvironmentOverridesWithoutTrailingSlash)
{
    // Every trailing slash is stripped, not just one: "api//" becomes "api".
    const struct
    {
        QByteArray environment;
        QString expected;
    } cases[] = {
        {"http://127.0.0.1:9000", "http://127.0.0.1:9000"},
        {"http://127.0.0.1:9000/", "http://127.0.0.1:9000"},
        {"https://example.com/api//", "https://example.com/api"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.environment.toStdString());
        EnvironmentOverride environment(GetParam().environmentVariable, c.environment);
        EXPECT_EQ(GetParam().read(), c.expected);
    }
}

TEST_P(BuildSettingsAddressTest, BuiltInAddressWithoutOverride)
{
    // An unset variable and an empty one both fall back to the built-in address, which also has no
    // trailing slash.
    for (const QByteArray &unset : {QByteArray(), QByteArray("")}) {
        EnvironmentOverride environment(GetParam().environmentVariable, unset);
        const QString address = GetParam().read();
        EXPECT_TRUE(address.startsWith("http")) << address.toStdString();
        EXPECT_FALSE(address.endsWith('/'));
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, BuildSettingsAddressTest,
                         ::testing::Values(AddressSetting{"RUNQUEST_BASE_URL", &BuildSettings::baseUrl},
                                           AddressSetting{"RUNQUEST_SHARE_SITE", &BuildSettings::shareSite}),
                         [](const auto &info) { return std::string(info.param.environmentVariable); });

TEST(BuildSettingsTest, InfoKeysComeFromTheBundledInfoJson)
{
    // The test compares against the resource file itself, so it holds whatever values the bundle
    // carries.
    QFile file(":/resources/Info.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject info = QJsonDocument::fromJson(file.readAll()).object();

    EXPECT_FALSE(BuildSettings::appId().isEmpty());
    EXPECT_EQ(BuildSettings::appId(), info.value("appId").toString());
    EXPECT_FALSE(BuildSettings::urlScheme().isEmpty());
    EXPECT_EQ(BuildSettings::urlScheme(), info.value("urlScheme").toString());
    // An unknown key gives an empty string.
    EXPECT_TRUE(BuildSettings::infoValue("noSuchKey").isEmpty());
}

} // namespace
