// Starts up the number locale as the program does and prints one half and one tenth of
// a million as the program shows them; the locale test runs it under chosen environments.
#include "core/model/number_text.h"

#include <cstdio>

int main()
{
    lorimund::setUpNumberLocale();
    const QString text = lorimund::numberText(0.5) + QLatin1Char(' ') + lorimund::numberText(100000.5);
    std::puts(text.toUtf8().constData());
    return 0;
}
