// Connection strings come from the settings and from other programs' files: any
// text must parse without harm, and a value written into a string must read back
// unchanged while every other entry stays as it was, so that no value can add,
// hide or change an entry. Code's SQL translation must take any text too.

#include <tabex/TabexConnectionString.h>

#include "dialect/TabexDialect.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = input.indexOf(u'\n');
    const QString text = cut < 0 ? input : input.left(cut);
    const QString value = cut < 0 ? QString() : input.mid(cut + 1);

    TabexConnectionString cs(text);
    const QString keys[] = {QStringLiteral("Provider"), QStringLiteral("Data Source"),
        QStringLiteral("Initial Catalog"), QStringLiteral("User ID"), QStringLiteral("Password")};
    QString before[5];
    for (int i = 0; i < 5; ++i)
        before[i] = cs.Get(keys[i]);
    cs.GetMode();
    cs.IsIntegratedSecurity();
    cs.GetShowText();
    (void)TabexDialect::Translate(input);

    // A clean string with one value set from the input.
    TabexConnectionString clean(QStringLiteral("Provider=PostgreSQL;Data Source=s;Password=p"));
    clean.SetUser(value);
    if (clean.GetUser() != value || clean.GetPassword() != QLatin1String("p")
        || clean.GetDataSource() != QLatin1String("s"))
        abort();
    if (!clean.GetTextWithoutPassword().isEmpty()
        && !TabexConnectionString(clean.GetTextWithoutPassword()).GetPassword().isEmpty())
        abort();
    return 0;
}
