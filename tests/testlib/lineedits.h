#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

namespace testlib {

// The fields of a shown `dialog` whose text does not show from its start: each field with a
// text has its cursor at the beginning, and so has each one Tab brings the focus to (its
// whole text selected). The line edits inside Qt's own widgets (a date edit's) are theirs.
// Each fault as "name: what".
inline QStringList fieldsNotFromTheStart(QWidget *dialog)
{
    QStringList faults;
    const auto name = [](const QLineEdit *edit) {
        return edit->objectName().isEmpty() ? edit->text().left(20) : edit->objectName();
    };
    for (const QLineEdit *edit : dialog->findChildren<QLineEdit *>())
        if (!edit->objectName().startsWith(QLatin1String("qt_")) && !edit->text().isEmpty() && edit->cursorPosition() != 0)
            faults << QStringLiteral("%1: cursor at %2").arg(name(edit)).arg(edit->cursorPosition());
    const int fields = int(dialog->findChildren<QWidget *>().size());
    for (int i = 0; i < fields && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const auto *edit = qobject_cast<const QLineEdit *>(QApplication::focusWidget());
        if (edit && !edit->objectName().startsWith(QLatin1String("qt_")) && !edit->text().isEmpty() &&
            (edit->cursorPosition() != 0 || edit->selectedText() != edit->text()))
            faults << QStringLiteral("%1 after Tab: cursor at %2, selected «%3»")
                          .arg(name(edit))
                          .arg(edit->cursorPosition())
                          .arg(edit->selectedText());
    }
    faults.removeDuplicates();
    return faults;
}

} // namespace testlib
