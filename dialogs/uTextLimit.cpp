#include "dialogs/uTextLimit.h"

#include <QLineEdit>
#include <QVariant>

#include <algorithm>

namespace {

constexpr auto LimitProperty = "dolmiraTypedLimit";

// The limit LimitTyping set, or Qt's own for a field without one.
int typedLimit(const QLineEdit *edit)
{
    const QVariant limit = edit->property(LimitProperty);
    return limit.isValid() ? limit.toInt() : QLineEdit().maxLength();
}

} // namespace

void LimitTyping(QLineEdit *edit, int limit)
{
    edit->setProperty(LimitProperty, limit);
    edit->setMaxLength(limit);
    // As the user shortens a longer stored text, the room shrinks with it, down to the limit.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        edit->setMaxLength(std::max(typedLimit(edit), int(text.size())));
    });
}

void ShowStoredText(QLineEdit *edit, const QString &text)
{
    // QLineEdit cuts text longer than its maximum length: make room before setting it.
    edit->setMaxLength(std::max(typedLimit(edit), int(text.size())));
    edit->setText(text);
}
