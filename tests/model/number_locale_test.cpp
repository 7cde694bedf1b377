#include "core/model/number_text.h"

#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace lorimund;

namespace {

struct LocaleCase {
    const char *environment; // LC_ALL of the program's start
    const char *shown;       // one half and 100000,5 as the program shows them
};

// C and POSIX name no region: the German format, as every text of the program is German.
const LocaleCase kCases[] = {
    {"C", "0,5 100000,5"},
    {"POSIX", "0,5 100000,5"},
    {"C.UTF-8", "0,5 100000,5"},
    {"en_US.UTF-8", "0.5 100000.5"},
    {"de_DE.UTF-8", "0,5 100000,5"},
};

} // namespace

TEST(NumberLocale, GermanWhenTheLocaleNamesNoRegionElseTheUsersOwn)
{
    for (const LocaleCase &c : kCases) {
        SCOPED_TRACE(c.environment);
        const QString name = QString::fromLatin1(c.environment).section(QLatin1Char('.'), 0, 0);
        QLocale::setDefault(numberLocaleFor(QLocale(name)));
        EXPECT_EQ(numberText(0.5) + QLatin1Char(' ') + numberText(100000.5), QString::fromLatin1(c.shown));
        bool ok = false;
        EXPECT_EQ(numberFromText(numberText(0.5), &ok), 0.5);
        EXPECT_TRUE(ok);
    }
    QLocale::setDefault(QLocale::c());
}

// The decision is made once at start-up from the environment the program was started in.
TEST(NumberLocale, StartUpDecidesFromTheEnvironment)
{
    for (const LocaleCase &c : kCases) {
        SCOPED_TRACE(c.environment);
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LANG"));
        env.remove(QStringLiteral("LC_NUMERIC"));
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.environment));
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(LORIMUND_NUMBER_LOCALE_PROBE), QStringList());
        ASSERT_TRUE(probe.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), QString::fromLatin1(c.shown));
    }
}
