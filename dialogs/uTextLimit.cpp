#include "dialogs/uTextLimit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QVariant>

#include <algorithm>

namespace {

constexpr auto LimitProperty = "dolmiraTypedLimit";
constexpr auto FromStartProperty = "dolmiraFromStart";

// The limit a line edit has until one is set (QLineEdit's documented default).
constexpr int QtLineEditLimit = 32767;

// The limit LimitTyping set, or Qt's own for a field without one.
int typedLimit(const QLineEdit *edit)
{
    const QVariant limit = edit->property(LimitProperty);
    return limit.isValid() ? limit.toInt() : QtLineEditLimit;
}

// Tab into a field selects its whole text with the cursor at the end, which scrolls a long
// text to its end: the field selects it the other way round, so that its start shows.
class FromStartOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            auto *edit = static_cast<QLineEdit *>(watched);
            if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
                !edit->hasSelectedText() && edit->inputMask().isEmpty())
                edit->setSelection(int(edit->text().size()), -int(edit->text().size()));
        }
        return false;
    }
};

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
    // A long text shows from its start, also once the field takes the focus.
    edit->setCursorPosition(0);
    if (!edit->property(FromStartProperty).toBool()) {
        edit->setProperty(FromStartProperty, true);
        edit->installEventFilter(new FromStartOnFocus(edit));
    }
}
