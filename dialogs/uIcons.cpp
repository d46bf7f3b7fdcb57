#include "dialogs/uIcons.h"

#include <QHash>

QIcon ColorIcon(int index)
{
    static const char *const names[] = {"export",  "create", "open",     "saveas",      "close", "exit",
                                        "list",    "husband", "wife",    "claim",       "settings",
                                        "about",   "unallocated", "add", "edit",        "delete"};
    static QHash<int, QIcon> cache;
    if (index < 0 || index >= int(std::size(names)))
        return {};
    auto it = cache.find(index);
    if (it == cache.end())
        it = cache.insert(index, QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(names[index]))));
    return *it;
}
