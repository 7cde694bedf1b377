/*
 * Tests the core of the main window through its menus, the scripted host's clipboard and the
 * model. One test types formulas and compares the text that paracopy puts on the clipboard, one
 * clicks two menu items that switch each other off, and one toggles a function's flag through a
 * menu built from the defined rows. A click is made by calling the item's action directly.
 */
#include "core/params/para.h"
#include "core/shell/mother.h"
#include "terms/terms_fixture.h"

#include <gtest/gtest.h>

namespace lorimund::testing {
namespace {

using MotherTest = TermsFixture;

TEST_F(MotherTest, CopiesTheFormulasWithOrWithoutTheirParameters)
{
    mother &main = app->mainWindow();
    // Old text is put there first, so that an empty clipboard afterwards proves it was overwritten
    // and not just left alone.
    host.clipboardText = QStringLiteral("alt");
    main.paracopy(0);
    EXPECT_EQ(host.clipboardText, QString()) << "only empty rows: an empty text";

    typeRows({QStringLiteral("f(x) = a*x + b"), QStringLiteral("g(t) = t^2 - a")});
    // The slots of a and b are looked up by name, so the rows that use them have to be typed
    // first.
    app->paraWindow(model().findParam(QStringLiteral("a"))).setWert(-2);
    app->paraWindow(model().findParam(QStringLiteral("b"))).setWert(1.5);
    const struct {
        int mode;
        const char *text;
    } cases[] = {
        {0, "f(x)=a*x + b\r\ng(t)=t^2 - a"},
        // Negative values in brackets, numbers in the user's notation (German here).
        {1, "f(x)=(-2)*x + 1,5\r\ng(t)=t^2 - (-2)"},
    };
    for (const auto &c : cases) {
        main.paracopy(c.mode);
        EXPECT_EQ(host.clipboardText, QString::fromUtf8(c.text)) << c.mode;
    }
}

TEST_F(MotherTest, GraphHeightAndIndividualGraphWindowExcludeEachOther)
{
    mother &main = app->mainWindow();
    const auto gri = [&] { return main.menu.isChecked(QStringLiteral("mn_gri")); };
    const auto ghm = [&] { return main.menu.isChecked(QStringLiteral("mn_ghm")); };
    ASSERT_FALSE(gri());
    ASSERT_FALSE(ghm());
    const struct {
        const char *click;
        bool gri, ghm;
    } steps[] = {
        {"mn_gri", true, false},  {"mn_ghm", false, true}, {"mn_gri", true, false},
        {"mn_gri", false, false}, {"mn_ghm", false, true}, {"mn_ghm", false, false},
    };
    // The steps build on each other and cannot be reordered: the second click turns mn_ghm on and
    // mn_gri off, while the fourth clicks an item that is already on and leaves both off.
    for (const auto &s : steps) {
        main.menu.find(QString::fromLatin1(s.click))->action();
        EXPECT_EQ(gri(), s.gri) << s.click;
        EXPECT_EQ(ghm(), s.ghm) << s.click;
    }
}

TEST_F(MotherTest, FunctionMenuListsTheDefinedFunctionsAndTogglesTheirFamilyFlag)
{
    mother &main = app->mainWindow();
    int shown = 0;
    QObject::connect(&main, &mother::pop3Requested, &main, [&shown] { ++shown; });
    typeRows({QStringLiteral("f(x) = a*x"), QString(), QStringLiteral("h(x) = x^2")});
    // Set before fktmenu builds the menu, so that the item for h starts out checked.
    model().doc.fn[2].def.familyAllowed = true;
    main.fktmenu();
    EXPECT_EQ(shown, 1);
    // The empty row 1 gets no item, so item 1 stands for fn[2] and not fn[1].
    ASSERT_EQ(main.pop3Menu.items.size(), 2u);
    EXPECT_EQ(main.pop3Menu.items[0].caption, QStringLiteral("f"));
    EXPECT_FALSE(main.pop3Menu.items[0].isChecked());
    EXPECT_EQ(main.pop3Menu.items[1].caption, QStringLiteral("h"));
    EXPECT_TRUE(main.pop3Menu.items[1].isChecked());

    main.pop3Menu.items[0].action();
    EXPECT_TRUE(model().doc.fn[0].def.familyAllowed);
    EXPECT_TRUE(main.pop3Menu.items[0].isChecked());
    main.pop3Menu.items[1].action();
    EXPECT_FALSE(model().doc.fn[2].def.familyAllowed);
}

} // namespace
} // namespace lorimund::testing
